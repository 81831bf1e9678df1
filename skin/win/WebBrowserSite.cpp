// The answers of the web browser control's site: what the hosted object learns
// of its window and rectangle, the page's look and menus, script errors, and the
// ambient properties. Every answer that needs the control asks it through
// m_owner, and answers as a bare host once the control has let go.
#include "skin/win/WebBrowserSite.h"

#include <mshtmdid.h>

#include <cstddef>

namespace {

// The group of the commands a document asks its host about (CGID_DocHostCommandHandler).
const GUID kDocHostCommandHandler = {0xf38bc242, 0xb950, 0x11d1, {0x89, 0x18, 0x00, 0xc0, 0x4f, 0xc2, 0xc8, 0x36}};

// What the page gets as its drop target: one that takes nothing. A file or link
// dropped on the page would otherwise be opened by the browser in the game's place.
class CRefusingDropTarget final : public ComObject<IDropTarget> {
public:
    CRefusingDropTarget() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IDropTarget)) return E_NOINTERFACE;
        *ppv = static_cast<IDropTarget*>(this);
        AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject*, DWORD, POINTL, DWORD* effect) override { return Refuse(effect); }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD* effect) override { return Refuse(effect); }
    HRESULT STDMETHODCALLTYPE DragLeave() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Drop(IDataObject*, DWORD, POINTL, DWORD* effect) override { return Refuse(effect); }

private:
    ~CRefusingDropTarget() override = default;  // only Release deletes
    static HRESULT Refuse(DWORD* effect) {
        if (!effect) return E_INVALIDARG;
        *effect = DROPEFFECT_NONE;
        return S_OK;
    }
};

}  // namespace

HRESULT STDMETHODCALLTYPE CWinBrowserSite::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IOleClientSite))
        *ppv = static_cast<IOleClientSite*>(this);
    else if (IsEqualIID(riid, IID_IOleWindow) || IsEqualIID(riid, IID_IOleInPlaceSite))
        *ppv = static_cast<IOleInPlaceSite*>(this);
    else if (IsEqualIID(riid, IID_IOleInPlaceUIWindow) || IsEqualIID(riid, IID_IOleInPlaceFrame))
        *ppv = static_cast<IOleInPlaceFrame*>(this);
    else if (IsEqualIID(riid, __uuidof(IDocHostUIHandler))) *ppv = static_cast<IDocHostUIHandler*>(this);
    else if (IsEqualIID(riid, IID_IOleCommandTarget)) *ppv = static_cast<IOleCommandTarget*>(this);
    else if (IsEqualIID(riid, IID_IDispatch)) *ppv = static_cast<IDispatch*>(this);
    else return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CWinBrowserSite::QueryStatus(const GUID* group, ULONG, OLECMD*, OLECMDTEXT*) {
    return group && !IsEqualGUID(*group, kDocHostCommandHandler) ? OLECMDERR_E_UNKNOWNGROUP : OLECMDERR_E_NOTSUPPORTED;
}

HRESULT STDMETHODCALLTYPE CWinBrowserSite::Exec(const GUID* group, DWORD id, DWORD, VARIANT*, VARIANT* out) {
    if (!group) return OLECMDERR_E_NOTSUPPORTED;
    if (!IsEqualGUID(*group, kDocHostCommandHandler)) return OLECMDERR_E_UNKNOWNGROUP;
    if (id != OLECMDID_SHOWSCRIPTERROR) return OLECMDERR_E_NOTSUPPORTED;
    if (out) {
        VariantClear(out);
        V_VT(out) = VT_BOOL;
        V_BOOL(out) = VARIANT_TRUE;  // keep running the page's scripts
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CWinBrowserSite::GetMoniker(DWORD, DWORD, IMoniker** ppmk) {
    if (ppmk) *ppmk = nullptr;
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CWinBrowserSite::GetContainer(IOleContainer** ppContainer) {
    if (ppContainer) *ppContainer = nullptr;
    return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE CWinBrowserSite::GetWindow(HWND* phwnd) {
    if (!phwnd) return E_POINTER;
    *phwnd = m_owner ? m_owner->SiteWindow() : nullptr;
    return *phwnd ? S_OK : E_FAIL;
}

HRESULT STDMETHODCALLTYPE CWinBrowserSite::CanInPlaceActivate() {
    return m_owner ? S_OK : S_FALSE;
}

HRESULT STDMETHODCALLTYPE CWinBrowserSite::GetWindowContext(IOleInPlaceFrame** ppFrame, IOleInPlaceUIWindow** ppDoc,
                                                            LPRECT lprcPosRect, LPRECT lprcClipRect,
                                                            LPOLEINPLACEFRAMEINFO lpFrameInfo) {
    if (ppFrame) {
        *ppFrame = static_cast<IOleInPlaceFrame*>(this);
        AddRef();
    }
    // No separate document window: the frame window is the document window.
    if (ppDoc) *ppDoc = nullptr;
    RECT rc = m_owner ? ToRect(m_owner->SiteRect()) : RECT{0, 0, 0, 0};
    if (lprcPosRect) *lprcPosRect = rc;
    if (lprcClipRect) *lprcClipRect = rc;
    if (lpFrameInfo) {
        lpFrameInfo->cb = sizeof(OLEINPLACEFRAMEINFO);
        lpFrameInfo->fMDIApp = FALSE;
        lpFrameInfo->hwndFrame = m_owner ? m_owner->SiteWindow() : nullptr;
        lpFrameInfo->haccel = nullptr;
        lpFrameInfo->cAccelEntries = 0;
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CWinBrowserSite::OnPosRectChange(LPCRECT) {
    if (m_owner) m_owner->SiteRectsChanged();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CWinBrowserSite::GetHostInfo(DOCHOSTUIINFO* pInfo) {
    if (!pInfo) return E_POINTER;
    if (pInfo->cbSize < offsetof(DOCHOSTUIINFO, pchHostCss)) return E_INVALIDARG;
    // DPI aware: the engine draws the page at the window's scale itself (the client
    // is not stretched by the system, so the page would be small otherwise).
    pInfo->dwFlags = DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_SCROLL_NO | DOCHOSTUIFLAG_DPI_AWARE;
    pInfo->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CWinBrowserSite::GetOptionKeyPath(LPOLESTR* pchKey, DWORD) {
    if (pchKey) *pchKey = nullptr;
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CWinBrowserSite::GetDropTarget(IDropTarget*, IDropTarget** ppDropTarget) {
    if (!ppDropTarget) return E_POINTER;
    // Not answering (E_NOTIMPL) would leave the browser's own target in place,
    // which opens whatever is dropped.
    *ppDropTarget = new CRefusingDropTarget();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CWinBrowserSite::GetExternal(IDispatch** ppDispatch) {
    if (ppDispatch) *ppDispatch = nullptr;
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CWinBrowserSite::TranslateUrl(DWORD, LPWSTR, LPWSTR* ppchURLOut) {
    if (ppchURLOut) *ppchURLOut = nullptr;
    return S_FALSE;
}

HRESULT STDMETHODCALLTYPE CWinBrowserSite::FilterDataObject(IDataObject*, IDataObject** ppDORet) {
    if (ppDORet) *ppDORet = nullptr;
    return S_FALSE;
}

HRESULT STDMETHODCALLTYPE CWinBrowserSite::Invoke(DISPID dispIdMember, REFIID, LCID, WORD, DISPPARAMS*,
                                                  VARIANT* pVarResult, EXCEPINFO*, UINT*) {
    if (dispIdMember == DISPID_AMBIENT_DLCONTROL) {
        if (!pVarResult) return E_POINTER;
        VariantInit(pVarResult);
        V_VT(pVarResult) = VT_I4;
        V_I4(pVarResult) = DLCTL_DLIMAGES | DLCTL_VIDEOS;  // 0x30: pictures and videos load
        return S_OK;
    }
    // Not answering lets the object use its own default for every other ambient.
    return DISP_E_MEMBERNOTFOUND;
}
