// The web browser control itself: creating the browser object and activating it
// in place in the window, its rectangle and visibility, navigation, the page policy
// and the events as the window hears them, the page's keys, and letting go of it all
// again in an order that survives re-entry. The object's site is in
// WebBrowserSite.cpp, its event sink in WebBrowserEvents.cpp.
#include "skin/win/WebBrowser.h"

#include <windows.h>
#include <ole2.h>
#include <exdisp.h>
#include <mshtml.h>
#include <mshtmhst.h>
#include <ocidl.h>
#include <oleidl.h>

#include <utility>

#include "skin/core/UiWindowCore.h"
#include "skin/win/Scoped.h"
#include "skin/win/WebBrowserEvents.h"
#include "skin/win/WebBrowserSite.h"

namespace {

// A BSTR owned for the length of a call.
using ScopedBstr = ScopedResource<UiNullEmptyTraits<BSTR, &::SysFreeString>>;
ScopedBstr Bstr(const wchar_t* text) {
    return ScopedBstr(::SysAllocString(text));
}

// NewWindow3's flag for a window the player asked for (a click, not a script).
constexpr DWORD kNewWindowUserInitiated = 0x2;  // NWMF_USERINITED

// Keys typed in a page with which the browser would open a window or a dialog of
// its own: a new window (Ctrl+N), open an address (Ctrl+O, Ctrl+L), print
// (Ctrl+P), each with Shift too. A game client has no use for any of them. Ctrl
// with Alt is AltGr, which types letters on many layouts: left to the page.
bool IsBrowserWindowKey(const MSG& msg) {
    if (msg.message != WM_KEYDOWN) return false;
    if (::GetKeyState(VK_CONTROL) >= 0 || ::GetKeyState(VK_MENU) < 0) return false;
    return msg.wParam == 'N' || msg.wParam == 'O' || msg.wParam == 'L' || msg.wParam == 'P';
}

}  // namespace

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
    // A file or link dropped on the page would be opened in the game's place.
    m_browser->put_RegisterAsDropTarget(VARIANT_FALSE);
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

void CWinWebBrowserUI::Stop() {
    if (m_browser) m_browser->Stop();
}

void CWinWebBrowserUI::ShowPage(bool show) {
    if (const HWND hwnd = GetHostWindow()) ::ShowWindow(hwnd, show ? SW_SHOWNA : SW_HIDE);
}

CDuiString CWinWebBrowserUI::GetDocumentTitle() {
    if (!m_browser) return CDuiString();
    ComPtr<IDispatch> document;
    if (FAILED(m_browser->get_Document(document.Put())) || !document) return CDuiString();
    ComPtr<IHTMLDocument2> html;
    if (FAILED(document.As(html)) || !html) return CDuiString();
    BSTR text = nullptr;
    if (FAILED(html->get_title(&text))) return CDuiString();
    CDuiString title = text ? CDuiString(std::wstring(text, ::SysStringLen(text))) : CDuiString();
    ::SysFreeString(text);
    return title;
}

bool CWinWebBrowserUI::IsTopLevel(IDispatch* page) const {
    if (!page || !m_browser) return false;
    // COM identity: the same object answers IUnknown with the same pointer.
    ComPtr<IUnknown> a, b;
    if (FAILED(page->QueryInterface(IID_IUnknown, a.PutVoid())) || FAILED(m_browser.As(b))) return false;
    return a.Get() == b.Get();
}

void CWinWebBrowserUI::OnBeforeNavigate(IDispatch* page, const std::wstring& url, VARIANT_BOOL* cancel) {
    UiPageNavigation navigation;
    navigation.url = url;
    navigation.topLevel = IsTopLevel(page);
    // The page is the one thing here nobody vouches for: whether it or one of its
    // frames asks, an address the policy refuses is stopped before any window
    // hears of it.
    if (!PolicyAllows(navigation)) {
        *cancel = VARIANT_TRUE;
        return;
    }
    if (CWebBrowserEventHandler* h = m_handler; h && !h->BeforeNavigate2(navigation)) *cancel = VARIANT_TRUE;
}

void CWinWebBrowserUI::OnNavigateComplete(IDispatch* page, const std::wstring& url) {
    InstallUIHandler(page);
    const bool top = IsTopLevel(page);
    if (CWebBrowserEventHandler* h = m_handler) h->NavigateComplete2(url, top);
}

void CWinWebBrowserUI::OnDocumentComplete(IDispatch*) {
    StyleTopDocumentBody();
}

void CWinWebBrowserUI::OnNavigateError(IDispatch* page, const std::wstring& url, long status, VARIANT_BOOL* cancel) {
    UiPageFailure failure;
    failure.url = url;
    failure.topLevel = IsTopLevel(page);
    failure.status = status;
    if (CWebBrowserEventHandler* h = m_handler; h && h->NavigateError(failure)) *cancel = VARIANT_TRUE;
}

void CWinWebBrowserUI::OnNewWindow(const std::wstring& url, DWORD flags) {
    UiNewWindowRequest request;
    request.url = url;
    request.byPlayer = (flags & kNewWindowUserInitiated) != 0;
    if (CWebBrowserEventHandler* h = m_handler) h->NewWindow3(request);
}

void CWinWebBrowserUI::OnTitleChange(const std::wstring& title) {
    if (CWebBrowserEventHandler* h = m_handler) h->TitleChange(CDuiString(title));
}

bool CWinWebBrowserUI::TranslateAccelerator(MSG* msg) {
    if (!msg || !m_object || msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST) return false;
    // Only keys typed into the page: the skinned window keeps its own keys.
    HWND host = GetHostWindow();
    if (!host || (msg->hwnd != host && !IsChild(host, msg->hwnd))) return false;
    if (IsBrowserWindowKey(*msg)) return true;  // used up: the browser never sees it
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
