#include "skin/win/WebBrowser.h"

#include <windows.h>
#include <ole2.h>
#include <exdisp.h>
#include <exdispid.h>
#include <mshtml.h>
#include <mshtmdid.h>
#include <mshtmhst.h>
#include <docobj.h>
#include <ocidl.h>
#include <oleidl.h>

#include <cstddef>
#include <utility>

#include "skin/core/UiWindowCore.h"

namespace {

// The group of the commands a document asks its host about (CGID_DocHostCommandHandler).
const GUID kDocHostCommandHandler = {0xf38bc242, 0xb950, 0x11d1, {0x89, 0x18, 0x00, 0xc0, 0x4f, 0xc2, 0xc8, 0x36}};

RECT ToRect(const UiRect& rc) {
    RECT r;
    r.left = rc.left;
    r.top = rc.top;
    r.right = rc.right;
    r.bottom = rc.bottom;
    return r;
}

// A BSTR owned for the length of a call.
class Bstr {
public:
    explicit Bstr(const wchar_t* text) : m_b(SysAllocString(text)) {}
    ~Bstr() { SysFreeString(m_b); }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    BSTR Get() const { return m_b; }

private:
    BSTR m_b;
};

// Event arguments arrive last-first: rgvarg[0] is the final parameter.
VARIANT* EventArg(DISPPARAMS* params, UINT index) {
    if (!params || !params->rgvarg || index >= params->cArgs) return nullptr;
    return &params->rgvarg[params->cArgs - 1 - index];
}

// The browser passes most VARIANT parameters by reference (VT_BYREF|VT_VARIANT);
// the handler gets the VARIANT that holds the value.
VARIANT* ValueOf(VARIANT* v) {
    if (v && V_VT(v) == (VT_BYREF | VT_VARIANT) && V_VARIANTREF(v)) return V_VARIANTREF(v);
    return v;
}

IDispatch* DispatchOf(VARIANT* v) {
    v = ValueOf(v);
    if (!v) return nullptr;
    if (V_VT(v) == VT_DISPATCH) return V_DISPATCH(v);
    if (V_VT(v) == (VT_BYREF | VT_DISPATCH) && V_DISPATCHREF(v)) return *V_DISPATCHREF(v);
    return nullptr;
}

// An out-flag the browser reads back after the call. When it did not come by
// reference, `spare` stands in so the handler always has somewhere to write.
VARIANT_BOOL* BoolRefOf(VARIANT* v, VARIANT_BOOL* spare) {
    if (v && V_VT(v) == (VT_BYREF | VT_BOOL) && V_BOOLREF(v)) return V_BOOLREF(v);
    *spare = VARIANT_FALSE;
    return spare;
}

long LongOf(VARIANT* v) {
    VARIANT tmp;
    VariantInit(&tmp);
    long value = 0;
    if (v && SUCCEEDED(VariantChangeType(&tmp, v, 0, VT_I4))) value = V_I4(&tmp);
    VariantClear(&tmp);
    return value;
}

VARIANT_BOOL BoolOf(VARIANT* v) {
    VARIANT tmp;
    VariantInit(&tmp);
    VARIANT_BOOL value = VARIANT_FALSE;
    if (v && SUCCEEDED(VariantChangeType(&tmp, v, 0, VT_BOOL))) value = V_BOOL(&tmp);
    VariantClear(&tmp);
    return value;
}

BSTR BstrOf(VARIANT* v) {
    v = ValueOf(v);
    if (!v) return nullptr;
    if (V_VT(v) == VT_BSTR) return V_BSTR(v);
    if (V_VT(v) == (VT_BYREF | VT_BSTR) && V_BSTRREF(v)) return *V_BSTRREF(v);
    return nullptr;
}

}  // namespace

// COM interfaces declare no destructor; our objects are deleted only by their
// own Release, never through an interface pointer, so the warning does not apply.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// The container side of the hosted object: client site, in-place site and frame,
// the document's UI handler, and the ambient properties (the site's IDispatch).
// Reference counted by COM; the control holds one reference and clears the back
// pointer before it goes away, after which every call answers as a bare host.
class CWinBrowserSite final : public IOleClientSite,
                              public IOleInPlaceSite,
                              public IOleInPlaceFrame,
                              public IDocHostUIHandler,
                              public IOleCommandTarget,
                              public IDispatch {
public:
    explicit CWinBrowserSite(CWinWebBrowserUI* owner) : m_owner(owner) {}
    void Detach() { m_owner = nullptr; }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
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
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG refs = --m_refs;
        if (refs == 0) delete this;
        return refs;
    }

    // IOleCommandTarget: the browser asks its host what to do about some events of
    // the page. The host answers one: a script error shows no dialog and the page's
    // scripts keep running. Everything else is the browser's own business.
    HRESULT STDMETHODCALLTYPE QueryStatus(const GUID* group, ULONG, OLECMD*, OLECMDTEXT*) override {
        return group && !IsEqualGUID(*group, kDocHostCommandHandler) ? OLECMDERR_E_UNKNOWNGROUP
                                                                     : OLECMDERR_E_NOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE Exec(const GUID* group, DWORD id, DWORD, VARIANT*, VARIANT* out) override {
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

    // IOleClientSite
    HRESULT STDMETHODCALLTYPE SaveObject() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker** ppmk) override {
        if (ppmk) *ppmk = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** ppContainer) override {
        if (ppContainer) *ppContainer = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT STDMETHODCALLTYPE ShowObject() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnShowWindow(WINBOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override { return E_NOTIMPL; }

    // IOleWindow (shared by the in-place site and the frame)
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* phwnd) override {
        if (!phwnd) return E_POINTER;
        *phwnd = m_owner ? m_owner->GetOwnerWindow() : nullptr;
        return *phwnd ? S_OK : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(WINBOOL) override { return E_NOTIMPL; }

    // IOleInPlaceSite
    HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override { return m_owner ? S_OK : S_FALSE; }
    HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnUIActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame** ppFrame, IOleInPlaceUIWindow** ppDoc,
                                               LPRECT lprcPosRect, LPRECT lprcClipRect,
                                               LPOLEINPLACEFRAMEINFO lpFrameInfo) override {
        if (ppFrame) {
            *ppFrame = static_cast<IOleInPlaceFrame*>(this);
            AddRef();
        }
        // No separate document window: the frame window is the document window.
        if (ppDoc) *ppDoc = nullptr;
        RECT rc = m_owner ? ToRect(m_owner->GetPos()) : RECT{0, 0, 0, 0};
        if (lprcPosRect) *lprcPosRect = rc;
        if (lprcClipRect) *lprcClipRect = rc;
        if (lpFrameInfo) {
            lpFrameInfo->cb = sizeof(OLEINPLACEFRAMEINFO);
            lpFrameInfo->fMDIApp = FALSE;
            lpFrameInfo->hwndFrame = m_owner ? m_owner->GetOwnerWindow() : nullptr;
            lpFrameInfo->haccel = nullptr;
            lpFrameInfo->cAccelEntries = 0;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Scroll(SIZE) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnUIDeactivate(WINBOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE DiscardUndoState() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DeactivateAndUndo() override { return E_NOTIMPL; }
    // The layout owns the rectangle: whatever the object asks for, it gets the control's.
    HRESULT STDMETHODCALLTYPE OnPosRectChange(LPCRECT) override {
        if (m_owner) m_owner->ApplyObjectRects();
        return S_OK;
    }

    // IOleInPlaceUIWindow: no toolbars, no borders to negotiate.
    HRESULT STDMETHODCALLTYPE GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
    HRESULT STDMETHODCALLTYPE RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
    HRESULT STDMETHODCALLTYPE SetBorderSpace(LPCBORDERWIDTHS) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override { return S_OK; }

    // IOleInPlaceFrame: no menus to merge, no status bar.
    HRESULT STDMETHODCALLTYPE InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RemoveMenus(HMENU) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetStatusText(LPCOLESTR) override { return S_OK; }
    // Same signature in IOleInPlaceFrame and IDocHostUIHandler: one answer for both.
    HRESULT STDMETHODCALLTYPE EnableModeless(WINBOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

    // IDocHostUIHandler
    // S_OK means "handled": the page never shows its context menu.
    HRESULT STDMETHODCALLTYPE ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetHostInfo(DOCHOSTUIINFO* pInfo) override {
        if (!pInfo) return E_POINTER;
        if (pInfo->cbSize < offsetof(DOCHOSTUIINFO, pchHostCss)) return E_INVALIDARG;
        pInfo->dwFlags = DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_SCROLL_NO;
        pInfo->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
        return S_OK;
    }
    // S_FALSE: the host shows no menus or toolbars of its own for the page.
    HRESULT STDMETHODCALLTYPE ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*, IOleInPlaceFrame*,
                                     IOleInPlaceUIWindow*) override {
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE HideUI() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE UpdateUI() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnDocWindowActivate(WINBOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnFrameWindowActivate(WINBOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, WINBOOL) override { return S_OK; }
    // S_FALSE: the browser handles its own keys.
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG, const GUID*, DWORD) override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE GetOptionKeyPath(LPOLESTR* pchKey, DWORD) override {
        if (pchKey) *pchKey = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetDropTarget(IDropTarget*, IDropTarget** ppDropTarget) override {
        if (ppDropTarget) *ppDropTarget = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetExternal(IDispatch** ppDispatch) override {
        if (ppDispatch) *ppDispatch = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE TranslateUrl(DWORD, LPWSTR, LPWSTR* ppchURLOut) override {
        if (ppchURLOut) *ppchURLOut = nullptr;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE FilterDataObject(IDataObject*, IDataObject** ppDORet) override {
        if (ppDORet) *ppDORet = nullptr;
        return S_FALSE;
    }

    // IDispatch: ambient properties the object asks its site for.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pctinfo) override {
        if (pctinfo) *pctinfo = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) override {
        if (ppTInfo) *ppTInfo = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID dispIdMember, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* pVarResult,
                                     EXCEPINFO*, UINT*) override {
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

private:
    ~CWinBrowserSite() = default;  // only Release deletes

    ULONG m_refs = 1;
    CWinWebBrowserUI* m_owner;
};

// Receives DWebBrowserEvents2 and passes them to the control and its handler.
class CWinBrowserEventSink final : public IDispatch {
public:
    explicit CWinBrowserEventSink(CWinWebBrowserUI* owner) : m_owner(owner) {}
    void Detach() { m_owner = nullptr; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) ||
            IsEqualIID(riid, DIID_DWebBrowserEvents2)) {
            *ppv = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG refs = --m_refs;
        if (refs == 0) delete this;
        return refs;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pctinfo) override {
        if (pctinfo) *pctinfo = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) override {
        if (ppTInfo) *ppTInfo = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }

    HRESULT STDMETHODCALLTYPE Invoke(DISPID dispIdMember, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        // A handler may delete the control (and so detach us) while we are in
        // here: keep ourselves alive and look at m_owner again after each call out.
        AddRef();
        Dispatch(dispIdMember, params);
        Release();
        return S_OK;
    }

private:
    ~CWinBrowserEventSink() = default;  // only Release deletes

    CWebBrowserEventHandler* Handler() const { return m_owner ? m_owner->GetWebBrowserEventHandler() : nullptr; }

    // Each event the control passes on: its id, the arguments it must carry, and
    // what passes it on (the handler gets the values, the out-flags always writable).
    struct Route {
        DISPID id;
        UINT arguments;
        void (CWinBrowserEventSink::*pass)(DISPPARAMS* params);
    };

    void Dispatch(DISPID id, DISPPARAMS* params) {
        static const Route kRoutes[] = {
            {DISPID_BEFORENAVIGATE2, 7, &CWinBrowserEventSink::BeforeNavigate2},
            {DISPID_NAVIGATECOMPLETE2, 2, &CWinBrowserEventSink::NavigateComplete2},
            {DISPID_DOCUMENTCOMPLETE, 2, &CWinBrowserEventSink::DocumentComplete},
            {DISPID_NAVIGATEERROR, 5, &CWinBrowserEventSink::NavigateError},
            {DISPID_NEWWINDOW3, 5, &CWinBrowserEventSink::NewWindow3},
            {DISPID_COMMANDSTATECHANGE, 2, &CWinBrowserEventSink::CommandStateChange},
        };
        if (!m_owner || !params) return;
        for (const Route& r : kRoutes) {
            if (r.id != id) continue;
            if (params->cArgs >= r.arguments) (this->*r.pass)(params);
            return;
        }
    }

    void BeforeNavigate2(DISPPARAMS* params) {
        VARIANT_BOOL spare = VARIANT_FALSE;
        if (CWebBrowserEventHandler* h = Handler())
            h->BeforeNavigate2(DispatchOf(EventArg(params, 0)), ValueOf(EventArg(params, 1)),
                               ValueOf(EventArg(params, 2)), ValueOf(EventArg(params, 3)), ValueOf(EventArg(params, 4)),
                               ValueOf(EventArg(params, 5)), BoolRefOf(EventArg(params, 6), &spare));
    }
    void NavigateComplete2(DISPPARAMS* params) {
        IDispatch* page = DispatchOf(EventArg(params, 0));
        m_owner->InstallUIHandler(page);
        if (!m_owner) return;
        // Copy the name: the handler may delete the control that owns it.
        CDuiString name = m_owner->GetName();
        if (CWebBrowserEventHandler* h = Handler()) h->NavigateComplete2(page, ValueOf(EventArg(params, 1)), name);
    }
    void DocumentComplete(DISPPARAMS* params) {
        m_owner->StyleTopDocumentBody();
        if (!m_owner) return;
        if (CWebBrowserEventHandler* h = Handler())
            h->DocumentComplete(DispatchOf(EventArg(params, 0)), ValueOf(EventArg(params, 1)));
    }
    void NavigateError(DISPPARAMS* params) {
        VARIANT_BOOL spare = VARIANT_FALSE;
        if (CWebBrowserEventHandler* h = Handler())
            h->NavigateError(DispatchOf(EventArg(params, 0)), ValueOf(EventArg(params, 1)),
                             ValueOf(EventArg(params, 2)), ValueOf(EventArg(params, 3)),
                             BoolRefOf(EventArg(params, 4), &spare));
    }
    void NewWindow3(DISPPARAMS* params) {
        VARIANT* first = EventArg(params, 0);
        IDispatch** ppDisp = (first && V_VT(first) == (VT_BYREF | VT_DISPATCH)) ? V_DISPATCHREF(first) : nullptr;
        VARIANT_BOOL spare = VARIANT_FALSE;
        if (CWebBrowserEventHandler* h = Handler())
            h->NewWindow3(ppDisp, BoolRefOf(EventArg(params, 1), &spare),
                          static_cast<DWORD>(LongOf(EventArg(params, 2))), BstrOf(EventArg(params, 3)),
                          BstrOf(EventArg(params, 4)));
    }
    void CommandStateChange(DISPPARAMS* params) {
        if (CWebBrowserEventHandler* h = Handler())
            h->CommandStateChange(LongOf(EventArg(params, 0)), BoolOf(EventArg(params, 1)));
    }

    ULONG m_refs = 1;
    CWinWebBrowserUI* m_owner;
};

#pragma GCC diagnostic pop

CWinWebBrowserUI::CWinWebBrowserUI() = default;

CWinWebBrowserUI::~CWinWebBrowserUI() {
    ReleaseControl();
}

HWND CWinWebBrowserUI::GetOwnerWindow() const {
    // Once hosted, the window we were activated in: the tree may be half torn
    // down by the time the object is closed.
    if (m_ownerWindow) return m_ownerWindow;
    CUiWindowCore* manager = GetManager();
    return manager ? static_cast<HWND>(manager->GetNativeWindow()) : nullptr;
}

bool CWinWebBrowserUI::DoCreateControl() {
    ReleaseControl();
    HWND owner = GetOwnerWindow();
    if (!owner) return false;
    m_ownerWindow = owner;
    if (!CreateObject()) return false;
    AttachSite();
    RECT rc = ToRect(GetPos());
    HRESULT hr = m_object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, m_site, 0, owner, &rc);
    if (SUCCEEDED(hr)) hr = m_object.As(m_browser);
    if (FAILED(hr) || !m_browser) {
        ReleaseControl();
        return false;
    }
    ApplyObjectRects();
    if (!IsVisible()) OnVisibilityChanged(false);

    if (IsAutoNavigation() && !GetHomePage().IsEmpty()) {
        Navigate2(L"about:blank");
        Navigate2(GetHomePage().c_str());
    }
    // Events are connected only now, after the first navigations were requested.
    ConnectEvents();
    // The page's own shortcuts: keys for our window's chain reach us through its manager.
    m_keyManager = CPaintManagerUI::FromWindow(m_ownerWindow);
    if (m_keyManager) m_keyManager->AddTranslateAccelerator(this);
    return true;
}

bool CWinWebBrowserUI::CreateObject() {
    CLSID clsid;
    const wchar_t* text = m_clsid.c_str();
    HRESULT hr = (text[0] == L'{') ? CLSIDFromString(text, &clsid) : CLSIDFromProgID(text, &clsid);
    if (FAILED(hr)) return false;
    hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IOleObject,
                          m_object.PutVoid());
    if (SUCCEEDED(hr) && m_object) return true;
    m_object.Reset();
    return false;
}

void CWinWebBrowserUI::AttachSite() {
    m_site = new CWinBrowserSite(this);
    // The OLE protocol: some objects want their site before they are initialised
    // (the web browser says so in its misc status), others after.
    DWORD misc = 0;
    m_object->GetMiscStatus(DVASPECT_CONTENT, &misc);
    ComPtr<IPersistStreamInit> persist;
    m_object.As(persist);
    if (misc & OLEMISC_SETCLIENTSITEFIRST) {
        m_object->SetClientSite(m_site);
        if (persist) persist->InitNew();
    } else {
        if (persist) persist->InitNew();
        m_object->SetClientSite(m_site);
    }
}

void CWinWebBrowserUI::ConnectEvents() {
    ComPtr<IConnectionPointContainer> container;
    if (FAILED(m_object.As(container)) ||
        FAILED(container->FindConnectionPoint(DIID_DWebBrowserEvents2, m_eventPoint.Put())) || !m_eventPoint) {
        return;
    }
    m_sink = new CWinBrowserEventSink(this);
    if (FAILED(m_eventPoint->Advise(m_sink, &m_eventCookie))) {
        m_eventCookie = 0;
        m_eventPoint.Reset();
    }
}

void CWinWebBrowserUI::ReleaseControl() {
    if (m_keyManager) {
        m_keyManager->RemoveTranslateAccelerator(this);
        m_keyManager = nullptr;
    }
    // Take everything out of the members first: a call below may come back into
    // this control (a site callback, an event) and must find it empty.
    ComPtr<IConnectionPoint> point = std::move(m_eventPoint);
    DWORD cookie = m_eventCookie;
    m_eventCookie = 0;
    CWinBrowserEventSink* sink = m_sink;
    m_sink = nullptr;
    CWinBrowserSite* site = m_site;
    m_site = nullptr;
    ComPtr<IOleObject> object = std::move(m_object);
    m_browser.Reset();

    if (point && cookie) point->Unadvise(cookie);
    if (sink) sink->Detach();
    if (object) {
        ComPtr<IOleInPlaceObject> inPlace;
        if (SUCCEEDED(object.As(inPlace)) && inPlace) inPlace->InPlaceDeactivate();
        object->Close(OLECLOSE_NOSAVE);
        object->SetClientSite(nullptr);
    }
    if (site) site->Detach();
    point.Reset();
    object.Reset();
    if (sink) sink->Release();
    if (site) site->Release();
    m_ownerWindow = nullptr;
}

void CWinWebBrowserUI::ApplyObjectRects() {
    if (!m_object) return;
    ComPtr<IOleInPlaceObject> inPlace;
    if (FAILED(m_object.As(inPlace)) || !inPlace) return;
    RECT rc = ToRect(GetPos());
    inPlace->SetObjectRects(&rc, &rc);
}

void CWinWebBrowserUI::OnPlaced(const UiRect&) {
    ApplyObjectRects();
}

void CWinWebBrowserUI::OnVisibilityChanged(bool visible) {
    HWND hwnd = GetHostWindow();
    if (hwnd) ShowWindow(hwnd, visible ? SW_SHOWNA : SW_HIDE);
}

HWND CWinWebBrowserUI::GetHostWindow() const {
    if (!m_object) return nullptr;
    ComPtr<IOleWindow> window;
    HWND hwnd = nullptr;
    if (SUCCEEDED(m_object.As(window)) && window && SUCCEEDED(window->GetWindow(&hwnd))) return hwnd;
    return nullptr;
}

void CWinWebBrowserUI::Navigate2(const wchar_t* url) {
    if (!m_browser || !url) return;
    VARIANT target;
    VariantInit(&target);
    V_VT(&target) = VT_BSTR;
    V_BSTR(&target) = SysAllocString(url);
    // Optional arguments go as empty VARIANTs rather than null pointers.
    VARIANT empty;
    VariantInit(&empty);
    m_browser->Navigate2(&target, &empty, &empty, &empty, &empty);
    VariantClear(&target);
}

void CWinWebBrowserUI::Refresh() {
    if (m_browser) m_browser->Refresh();
}

IWebBrowser2* CWinWebBrowserUI::GetWebBrowser2() {
    return m_browser.Get();
}

bool CWinWebBrowserUI::TranslateAccelerator(MSG* msg) {
    if (!msg || !m_object || msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST) return false;
    // Only keys typed into the page: the skinned window keeps its own keys.
    HWND host = GetHostWindow();
    if (!host || (msg->hwnd != host && !IsChild(host, msg->hwnd))) return false;
    ComPtr<IOleInPlaceActiveObject> active;
    if (FAILED(m_object.As(active)) || !active) return false;
    return active->TranslateAccelerator(msg) == S_OK;
}

void CWinWebBrowserUI::InstallUIHandler(IDispatch* pDisp) {
    if (!m_site) return;
    // The page (or frame) that completed; the top browser when it does not say.
    ComPtr<IWebBrowser2> page;
    if (pDisp) pDisp->QueryInterface(__uuidof(IWebBrowser2), page.PutVoid());
    if (!page) page = m_browser;
    if (!page) return;
    ComPtr<IDispatch> document;
    if (FAILED(page->get_Document(document.Put())) || !document) return;
    ComPtr<ICustomDoc> custom;
    if (FAILED(document.As(custom)) || !custom) return;
    custom->SetUIHandler(static_cast<IDocHostUIHandler*>(m_site));
}

void CWinWebBrowserUI::StyleTopDocumentBody() {
    if (!m_browser) return;
    ComPtr<IDispatch> document;
    if (FAILED(m_browser->get_Document(document.Put())) || !document) return;
    ComPtr<IHTMLDocument2> html;
    if (FAILED(document.As(html)) || !html) return;
    ComPtr<IHTMLElement> body;
    if (FAILED(html->get_body(body.Put())) || !body) return;
    ComPtr<IHTMLBodyElement> bodyElement;
    if (SUCCEEDED(body.As(bodyElement)) && bodyElement) bodyElement->put_scroll(Bstr(L"no").Get());
    ComPtr<IHTMLStyle> style;
    if (FAILED(body->get_style(style.Put())) || !style) return;
    style->put_overflow(Bstr(L"hidden").Get());
    style->put_border(Bstr(L"none").Get());
    style->put_borderStyle(Bstr(L"none").Get());
}
