// The Win32 web browser control in a real window: creation at the first
// placement, the first navigations and the event connection after them,
// cancelling a navigation from the handler, how browser events reach the
// handler, the page window following the control, and class ids that cannot be
// created.
//
// Wine here has no HTML engine: the browser object is created, navigates and
// announces its navigations (BeforeNavigate2), but pages never render and end in
// NavigateError, so NavigateComplete2 and DocumentComplete are driven by hand
// through the control's own event connection.
#include <gtest/gtest.h>

#include <windows.h>
#include <ole2.h>
#include <exdisp.h>
#include <exdispid.h>
#include <mshtmdid.h>
#include <mshtmhst.h>
#include <ocidl.h>
#include <olectl.h>
#include <docobj.h>
#include <shobjidl.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/NavigationPolicy.h"
#include "skin/core/UiControls.h"
#include "skin/core/UiDialogBuilder.h"
#include "skin/core/UiWindowCore.h"
#include "skin/win/ComPtr.h"
#include "skin/win/ControlFactory.h"
#include "skin/win/WebBrowser.h"

namespace {

// Nothing listens there: the navigation is announced, then fails.
const wchar_t kHome[] = L"http://127.0.0.1:9/home";

// What a window hears from its page, as plain values.
class RecordingHandler : public CWebBrowserEventHandler {
public:
    bool BeforeNavigate2(const UiPageNavigation& n) override {
        before.push_back(n.url);
        log.push_back(L"before " + Where(n.topLevel) + L" " + n.url);
        return cancelUrl.empty() || n.url != cancelUrl;
    }
    void NavigateComplete2(const std::wstring& url, bool topLevel) override {
        log.push_back(L"complete " + Where(topLevel) + L" " + url);
    }
    bool NavigateError(const UiPageFailure& f) override {
        errors.push_back(f.url);
        log.push_back(L"error " + Where(f.topLevel) + L" " + f.url + L" " + std::to_wstring(f.status));
        return coverErrors;
    }
    void NewWindow3(const UiNewWindowRequest& r) override {
        log.push_back(L"newwindow " + r.url + (r.byPlayer ? L" player" : L" script"));
    }
    void TitleChange(const CDuiString& title) override { log.push_back(L"title " + title); }

    static std::wstring Where(bool topLevel) { return topLevel ? L"page" : L"frame"; }

    std::wstring cancelUrl;
    bool coverErrors = false;
    std::vector<std::wstring> before;
    std::vector<std::wstring> errors;
    std::vector<std::wstring> log;
};

void Pump(DWORD ms, bool (*done)(const RecordingHandler&) = nullptr, const RecordingHandler* h = nullptr) {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (done && done(*h)) return;
        Sleep(10);
    }
}

bool HomeFailed(const RecordingHandler& h) {
    for (const std::wstring& u : h.errors)
        if (u == kHome) return true;
    return false;
}

bool HomeAnnounced(const RecordingHandler& h) {
    for (const std::wstring& u : h.before)
        if (u == kHome) return true;
    return false;
}

std::wstring Location(IWebBrowser2* browser) {
    BSTR location = nullptr;
    std::wstring text = L"<none>";
    if (browser && SUCCEEDED(browser->get_LocationURL(&location)) && location) text = location;
    SysFreeString(location);
    return text;
}

// The control's own connection to the browser's events, as the browser sees it.
std::vector<ComPtr<IDispatch>> EventConnections(IConnectionPoint* point) {
    std::vector<ComPtr<IDispatch>> sinks;
    ComPtr<IEnumConnections> connections;
    if (!point || FAILED(point->EnumConnections(connections.Put())) || !connections) return sinks;
    CONNECTDATA data;
    ULONG fetched = 0;
    while (connections->Next(1, &data, &fetched) == S_OK && fetched == 1) {
        ComPtr<IDispatch> sink;
        data.pUnk->QueryInterface(IID_IDispatch, sink.PutVoid());
        // Windows hands each sink out with a reference for the caller, Wine 8 without
        // one: leaving it alone is safe with both (at worst a leak in a test).
        sinks.push_back(sink);
    }
    return sinks;
}

ComPtr<IConnectionPoint> EventPoint(IWebBrowser2* browser) {
    ComPtr<IConnectionPoint> point;
    ComPtr<IConnectionPointContainer> container;
    if (browser && SUCCEEDED(browser->QueryInterface(IID_IConnectionPointContainer, container.PutVoid())))
        container->FindConnectionPoint(DIID_DWebBrowserEvents2, point.Put());
    return point;
}

// Raises one event on a sink the way the browser does: arguments last-first.
void Raise(IDispatch* sink, DISPID id, std::vector<VARIANT> argsInOrder) {
    std::vector<VARIANT> reversed(argsInOrder.rbegin(), argsInOrder.rend());
    DISPPARAMS params = {};
    params.rgvarg = reversed.data();
    params.cArgs = static_cast<UINT>(reversed.size());
    sink->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
}

VARIANT ByRef(VARIANT* inner) {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_BYREF | VT_VARIANT;
    V_VARIANTREF(&v) = inner;
    return v;
}

VARIANT Dispatch(IDispatch* d) {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_DISPATCH;
    V_DISPATCH(&v) = d;
    return v;
}

VARIANT BoolRef(VARIANT_BOOL* b) {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_BYREF | VT_BOOL;
    V_BOOLREF(&v) = b;
    return v;
}

VARIANT Long(long value) {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_I4;
    V_I4(&v) = value;
    return v;
}

// Owns a VT_BSTR VARIANT for the length of a test.
struct BstrVariant {
    explicit BstrVariant(const wchar_t* text) {
        VariantInit(&v);
        V_VT(&v) = VT_BSTR;
        V_BSTR(&v) = SysAllocString(text);
    }
    ~BstrVariant() { VariantClear(&v); }
    BstrVariant(const BstrVariant&) = delete;
    BstrVariant& operator=(const BstrVariant&) = delete;
    VARIANT v;
};

// A policy that lets every navigation go, for the tests that are about the events.
class OpenPolicy final : public IUiPagePolicy {
public:
    bool MayNavigate(const UiPageNavigation&) const override { return true; }
};
const OpenPolicy kOpenPolicy;

// A plain top-level window for the controls to live in.
class WebBrowserTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
        WNDCLASSW wc = {};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"OrvantaWebBrowserTestHost";
        RegisterClassW(&wc);  // fails harmlessly when an earlier test registered it
        hwnd = CreateWindowExW(0, wc.lpszClassName, L"web browser test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800,
                               600, nullptr, nullptr, wc.hInstance, nullptr);
        ASSERT_NE(hwnd, nullptr);
        core = std::make_unique<CUiWindowCore>();
        core->SetNativeWindow(hwnd);
    }
    void TearDown() override {
        if (hwnd) DestroyWindow(hwnd);
        Pump(50);
        core.reset();  // deletes the tree, and so the browser, after its window went
        CoUninitialize();
    }

    // Lays out `browser` alone in a vertical root over the whole client area.
    void Place(CWinWebBrowserUI* browser) {
        auto* root = new CVerticalLayoutUI;
        root->Add(browser);
        core->AttachRoot(root);
        RECT rc;
        GetClientRect(hwnd, &rc);
        core->SetClientSize(rc.right, rc.bottom);
        core->LayoutIfNeeded();
    }
    // The site a placed browser's object was given; null when there is none.
    static ComPtr<IOleClientSite> SiteOf(CWinWebBrowserUI* browser) {
        ComPtr<IOleObject> object;
        ComPtr<IOleClientSite> site;
        IWebBrowser2* web = browser->GetWebBrowser2();
        if (web && SUCCEEDED(web->QueryInterface(IID_IOleObject, object.PutVoid()))) object->GetClientSite(site.Put());
        return site;
    }

    CWinWebBrowserUI* NewHomeBrowser(RecordingHandler* handler) {
        auto* browser = new CWinWebBrowserUI;
        browser->SetName(L"web");
        browser->SetHomePage(kHome);
        browser->SetAutoNavigation(true);
        browser->SetPagePolicy(&ClientNavigationPolicy());
        if (handler) browser->SetWebBrowserEventHandler(handler);
        return browser;
    }

    HWND hwnd = nullptr;
    std::unique_ptr<CUiWindowCore> core;
};

TEST_F(WebBrowserTest, FirstPlacementRequestsBlankThenHomeAndOnlyThenListens) {
    RecordingHandler handler;
    CWinWebBrowserUI* browser = NewHomeBrowser(&handler);
    EXPECT_EQ(browser->GetWebBrowser2(), nullptr) << "created before its first placement";

    Place(browser);
    ASSERT_TRUE(browser->IsCreated());
    IWebBrowser2* web = browser->GetWebBrowser2();
    ASSERT_NE(web, nullptr);
    // Wine carries out a browser's very first navigation at once and queues the
    // next: right after creation the page is about:blank with the home page pending.
    EXPECT_EQ(Location(web), L"about:blank");
    // ...and about:blank was announced before the control listened, so the
    // handler hears the home page only.
    EXPECT_TRUE(handler.before.empty());
    Pump(4000, HomeFailed, &handler);
    ASSERT_EQ(handler.before.size(), 1u) << "about:blank announced after the events were connected?";
    EXPECT_EQ(handler.before[0], kHome);
    EXPECT_EQ(Location(web), kHome);
    ASSERT_EQ(EventConnections(EventPoint(web).Get()).size(), 1u);
}

TEST_F(WebBrowserTest, CancelInBeforeNavigate2StopsTheNavigation) {
    struct Case {
        bool cancel;
        const wchar_t* location;  // where the browser ends up
        bool fails;               // NavigateError for the home page
    };
    const Case cases[] = {{true, L"about:blank", false}, {false, kHome, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cancel ? "cancelled" : "not cancelled");
        RecordingHandler handler;
        if (c.cancel) handler.cancelUrl = kHome;
        // Each case has a tree of its own; attaching the next deletes this one.
        CWinWebBrowserUI* browser = NewHomeBrowser(&handler);
        Place(browser);
        ASSERT_NE(browser->GetWebBrowser2(), nullptr);
        Pump(4000, HomeAnnounced, &handler);
        ASSERT_TRUE(HomeAnnounced(handler));
        Pump(c.fails ? 4000 : 1500, HomeFailed, &handler);  // time for a navigation that goes on to end
        EXPECT_EQ(HomeFailed(handler), c.fails);
        EXPECT_EQ(Location(browser->GetWebBrowser2()), c.location);
        core->AttachRoot(nullptr);
    }
}

TEST_F(WebBrowserTest, EventsReachTheHandlerInTheirOrderAsPlainValues) {
    RecordingHandler handler;
    auto* browser = new CWinWebBrowserUI;  // no home page: the browser stays quiet
    browser->SetName(L"web");
    browser->SetPagePolicy(&kOpenPolicy);
    browser->SetWebBrowserEventHandler(&handler);
    Place(browser);
    IWebBrowser2* web = browser->GetWebBrowser2();
    ASSERT_NE(web, nullptr);
    ComPtr<IConnectionPoint> point = EventPoint(web);
    std::vector<ComPtr<IDispatch>> sinks = EventConnections(point.Get());
    ASSERT_EQ(sinks.size(), 1u);
    IDispatch* sink = sinks[0].Get();
    // A frame's events name the frame's own browser object: any other dispatch.
    ComPtr<IDispatch> frameObject;
    ASSERT_TRUE(SUCCEEDED(SiteOf(browser).As(IID_IDispatch, frameObject)));

    // A BSTR with a NUL inside: the whole text goes on, as the browser reads it.
    const std::wstring withNul(L"http://example.test/a\0b", 23);
    BstrVariant url(L"http://example.test/a"), frame(L"top"), headers(L"X: 1"), context(L"http://example.test/");
    VARIANT nulUrl;
    VariantInit(&nulUrl);
    V_VT(&nulUrl) = VT_BSTR;
    V_BSTR(&nulUrl) = SysAllocStringLen(withNul.data(), static_cast<UINT>(withNul.size()));
    VARIANT flags = Long(64), postData, status = Long(404), frameStatus = Long(-2146697211);
    VariantInit(&postData);
    VARIANT_BOOL cancel = VARIANT_FALSE;
    Raise(sink, DISPID_BEFORENAVIGATE2,
          {Dispatch(web), ByRef(&url.v), ByRef(&flags), ByRef(&frame.v), ByRef(&postData), ByRef(&headers.v),
           BoolRef(&cancel)});
    VARIANT_BOOL frameCancel = VARIANT_FALSE;
    Raise(sink, DISPID_BEFORENAVIGATE2,
          {Dispatch(frameObject.Get()), ByRef(&nulUrl), ByRef(&flags), ByRef(&frame.v), ByRef(&postData),
           ByRef(&headers.v), BoolRef(&frameCancel)});
    Raise(sink, DISPID_NAVIGATECOMPLETE2, {Dispatch(web), ByRef(&url.v)});
    Raise(sink, DISPID_NAVIGATECOMPLETE2, {Dispatch(frameObject.Get()), ByRef(&url.v)});
    Raise(sink, DISPID_DOCUMENTCOMPLETE, {Dispatch(web), ByRef(&url.v)});
    Raise(sink, DISPID_COMMANDSTATECHANGE, {Long(CSC_NAVIGATEBACK), Long(0)});  // nobody's business
    VARIANT_BOOL errorCancel = VARIANT_FALSE;
    Raise(sink, DISPID_NAVIGATEERROR,
          {Dispatch(web), ByRef(&url.v), ByRef(&frame.v), ByRef(&status), BoolRef(&errorCancel)});
    VARIANT_BOOL frameErrorCancel = VARIANT_FALSE;
    handler.coverErrors = true;
    Raise(
        sink, DISPID_NAVIGATEERROR,
        {Dispatch(frameObject.Get()), ByRef(&url.v), ByRef(&frame.v), ByRef(&frameStatus), BoolRef(&frameErrorCancel)});
    IDispatch* newPage = nullptr;
    VARIANT ppDisp;
    VariantInit(&ppDisp);
    V_VT(&ppDisp) = VT_BYREF | VT_DISPATCH;
    V_DISPATCHREF(&ppDisp) = &newPage;
    VARIANT_BOOL newCancel = VARIANT_FALSE;
    Raise(sink, DISPID_NEWWINDOW3, {ppDisp, BoolRef(&newCancel), Long(6), context.v, url.v});
    BstrVariant title(L"Orvanta \x2014 server 1");
    Raise(sink, DISPID_TITLECHANGE, {title.v});

    const std::vector<std::wstring> expected = {
        L"before page http://example.test/a",      L"before frame " + withNul,
        L"complete page http://example.test/a",    L"complete frame http://example.test/a",
        L"error page http://example.test/a 404",   L"error frame http://example.test/a -2146697211",
        L"newwindow http://example.test/a player", L"title Orvanta \x2014 server 1",
    };
    EXPECT_EQ(handler.log, expected);
    EXPECT_EQ(cancel, VARIANT_FALSE) << "cancel set without the handler asking";
    EXPECT_EQ(frameCancel, VARIANT_FALSE);
    EXPECT_EQ(errorCancel, VARIANT_FALSE) << "the engine's error page refused without the handler asking";
    EXPECT_EQ(frameErrorCancel, VARIANT_TRUE) << "the handler's answer did not reach the browser";
    EXPECT_EQ(newCancel, VARIANT_TRUE);
    EXPECT_EQ(newPage, nullptr);

    handler.cancelUrl = L"http://example.test/a";
    Raise(sink, DISPID_BEFORENAVIGATE2,
          {Dispatch(web), ByRef(&url.v), ByRef(&flags), ByRef(&frame.v), ByRef(&postData), ByRef(&headers.v),
           BoolRef(&cancel)});
    EXPECT_EQ(cancel, VARIANT_TRUE) << "the handler's refusal did not reach the browser";
    VariantClear(&nulUrl);

    // Deleting the control disconnects it, and the sink it leaves behind
    // (still held here) no longer reaches the control or its handler.
    core->AttachRoot(nullptr);
    EXPECT_TRUE(EventConnections(point.Get()).empty()) << "still connected after the control went";
    const size_t seen = handler.log.size();
    Raise(sink, DISPID_NAVIGATECOMPLETE2, {Dispatch(web), ByRef(&url.v)});
    Raise(sink, DISPID_DOCUMENTCOMPLETE, {Dispatch(web), ByRef(&url.v)});
    EXPECT_EQ(handler.log.size(), seen);
}

// Where a page may send itself or a frame is the policy's, which the control
// enforces before the window's handler: an address the policy refuses is cancelled
// and never reaches the handler; one it lets go reaches the handler as the browser
// gave it, cancel untouched. A control given no policy lets nothing go.
TEST_F(WebBrowserTest, ThePolicyIsEnforcedBeforeTheHandlerForPageAndFrames) {
    struct Row {
        const wchar_t* url;
        bool allowed;  // by the client's policy
    };
    const Row rows[] = {
        {L"file:///C:/Windows/win.ini", false},
        {L"  FILE://localhost/c$/", false},
        {L"\\\\server\\share\\setup.exe", false},
        {L"//server/share/page.html", false},
        {L"C:\\Windows\\System32\\calc.exe", false},
        {L"res://ieframe.dll/navcancl.htm", false},
        {L"search-ms:query=secret&crumb=location:C%3A%5C", false},
        {L"ms-settings:privacy", false},
        {L"mk:@MSITStore:C:\\x.chm::/a.htm", false},
        {L"shell:startup", false},
        {L"mailto:a@example.test", false},
        {L"http://example.test/a", true},
        {L"HTTPS://example.test/b?x=file:", true},
        {L"about:blank", true},
        {L"javascript:void(0)", true},
        {L"", true},  // a frame with no source stays where it is
    };
    for (const bool withPolicy : {true, false}) {
        RecordingHandler handler;
        auto* browser = new CWinWebBrowserUI;  // no home page: the browser stays quiet
        if (withPolicy) browser->SetPagePolicy(&ClientNavigationPolicy());
        browser->SetWebBrowserEventHandler(&handler);
        Place(browser);
        IWebBrowser2* web = browser->GetWebBrowser2();
        ASSERT_NE(web, nullptr);
        std::vector<ComPtr<IDispatch>> sinks = EventConnections(EventPoint(web).Get());
        ASSERT_EQ(sinks.size(), 1u);
        ComPtr<IDispatch> frameObject;
        ASSERT_TRUE(SUCCEEDED(SiteOf(browser).As(IID_IDispatch, frameObject)));
        struct Where {
            const char* what;
            IDispatch* page;
            const wchar_t* frameName;
        };
        const Where wheres[] = {{"top level", web, L""}, {"frame", frameObject.Get(), L"inner"}};
        for (const Where& w : wheres) {
            for (const Row& r : rows) {
                SCOPED_TRACE(testing::Message() << (withPolicy ? "policy, " : "no policy, ") << w.what << " "
                                                << testing::PrintToString(std::wstring(r.url)));
                const bool allowed = withPolicy && r.allowed;
                handler.before.clear();
                BstrVariant url(r.url), frame(w.frameName), headers(L"");
                VARIANT flags = Long(0), postData;
                VariantInit(&postData);
                VARIANT_BOOL cancel = VARIANT_FALSE;
                Raise(sinks[0].Get(), DISPID_BEFORENAVIGATE2,
                      {Dispatch(w.page), ByRef(&url.v), ByRef(&flags), ByRef(&frame.v), ByRef(&postData),
                       ByRef(&headers.v), BoolRef(&cancel)});
                EXPECT_EQ(cancel, allowed ? VARIANT_FALSE : VARIANT_TRUE);
                EXPECT_EQ(handler.before, allowed ? std::vector<std::wstring>{r.url} : std::vector<std::wstring>{});
            }
        }
        core->AttachRoot(nullptr);
    }
}

// A page never gets a browser window of its own, whatever the window's handler
// does: the control refuses every request, then tells the handler the address and
// whether the player asked for it (what opens outside is the window's decision).
TEST_F(WebBrowserTest, NewWindowsAreRefusedAndTheHandlerHearsWhoAsked) {
    struct Row {
        const char* what;
        DWORD flags;
        const wchar_t* url;
        bool byPlayer;
    };
    const Row rows[] = {
        {"the player's click", NWMF_USERINITED, L"https://example.test/news", true},
        {"the player's first click", NWMF_USERINITED | NWMF_FIRST, L"http://example.test/a?b=c", true},
        {"a script", 0, L"http://example.test/popup", false},
        {"a script's first", NWMF_FIRST, L"https://example.test/popup", false},
        {"a script while the page unloads", NWMF_UNLOADING, L"https://example.test/bye", false},
        {"the player's click to a file", NWMF_USERINITED, L"file:///C:/Windows/win.ini", true},
    };
    for (bool withHandler : {true, false}) {
        RecordingHandler handler;
        auto* browser = new CWinWebBrowserUI;  // no home page: the browser stays quiet
        browser->SetPagePolicy(&ClientNavigationPolicy());
        if (withHandler) browser->SetWebBrowserEventHandler(&handler);
        Place(browser);
        IWebBrowser2* web = browser->GetWebBrowser2();
        ASSERT_NE(web, nullptr);
        std::vector<ComPtr<IDispatch>> sinks = EventConnections(EventPoint(web).Get());
        ASSERT_EQ(sinks.size(), 1u);
        for (const Row& r : rows) {
            SCOPED_TRACE(testing::Message() << r.what << (withHandler ? ", handler" : ", no handler"));
            handler.log.clear();
            BstrVariant context(L"http://example.test/game"), url(r.url);
            IDispatch* newPage = nullptr;
            VARIANT ppDisp;
            VariantInit(&ppDisp);
            V_VT(&ppDisp) = VT_BYREF | VT_DISPATCH;
            V_DISPATCHREF(&ppDisp) = &newPage;
            VARIANT_BOOL cancel = VARIANT_FALSE;
            Raise(sinks[0].Get(), DISPID_NEWWINDOW3,
                  {ppDisp, BoolRef(&cancel), Long(static_cast<long>(r.flags)), context.v, url.v});
            EXPECT_EQ(cancel, VARIANT_TRUE) << "a page's window was let through";
            EXPECT_EQ(newPage, nullptr);
            const std::vector<std::wstring> told = {std::wstring(L"newwindow ") + r.url +
                                                    (r.byPlayer ? L" player" : L" script")};
            EXPECT_EQ(handler.log, withHandler ? told : std::vector<std::wstring>{});
        }
        core->AttachRoot(nullptr);
    }
}

// Keys typed in the page that would open a browser window or dialog (new window,
// open, address, print) are used up by the control; every other key gets the
// browser's own answer, F5 (reload) included.
TEST_F(WebBrowserTest, KeysThatOpenBrowserWindowsNeverReachThePage) {
    auto* browser = new CWinWebBrowserUI;
    Place(browser);
    HWND page = browser->GetHostWindow();
    ASSERT_NE(page, nullptr);
    ComPtr<IOleInPlaceActiveObject> active;
    ASSERT_TRUE(SUCCEEDED(browser->GetWebBrowser2()->QueryInterface(IID_IOleInPlaceActiveObject, active.PutVoid())));

    struct Row {
        WPARAM vk;
        bool ctrl, shift, alt;
        bool swallowed;
    };
    const Row rows[] = {
        {'N', true, false, false, true},    {'N', true, true, false, true},    {'O', true, false, false, true},
        {'O', true, true, false, true},     {'L', true, false, false, true},   {'P', true, false, false, true},
        {'P', true, true, false, true},     {'N', false, false, false, false}, {'N', false, true, false, false},
        {'C', true, false, false, false},   {'V', true, false, false, false},  {VK_F5, false, false, false, false},
        {VK_F5, true, false, false, false}, {'N', true, false, true, false},  // Ctrl+Alt is AltGr: a letter
    };
    BYTE saved[256] = {};
    ASSERT_TRUE(GetKeyboardState(saved));
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "vk " << r.vk << (r.ctrl ? " ctrl" : "") << (r.shift ? " shift" : "")
                                        << (r.alt ? " alt" : ""));
        BYTE keys[256] = {};
        const BYTE down = 0x80;
        keys[VK_CONTROL] = keys[VK_LCONTROL] = r.ctrl ? down : 0;
        keys[VK_SHIFT] = keys[VK_LSHIFT] = r.shift ? down : 0;
        keys[VK_MENU] = keys[VK_LMENU] = r.alt ? down : 0;
        keys[r.vk] = down;
        ASSERT_TRUE(SetKeyboardState(keys));
        MSG msg = {page, WM_KEYDOWN, r.vk, 0x00000001, GetTickCount(), {0, 0}};
        const bool used = browser->TranslateAccelerator(&msg);
        if (r.swallowed) {
            EXPECT_TRUE(used) << "the browser saw a key that opens its windows";
        } else {
            EXPECT_EQ(used, active->TranslateAccelerator(&msg) == S_OK) << "not the browser's own answer";
        }
    }
    SetKeyboardState(saved);
}

// Where a browser class keeps the address of one of IWebBrowser2's methods (the
// compiler's pointer to a virtual member holds 1 + its offset in the table).
size_t MethodSlot(HRESULT (STDMETHODCALLTYPE IWebBrowser2::*method)(VARIANT_BOOL)) {
    struct {
        ptrdiff_t ptr, adjust;
    } raw;
    static_assert(sizeof(raw) == sizeof(method), "not the two-word pointer to member");
    std::memcpy(&raw, &method, sizeof(raw));
    return static_cast<size_t>(raw.ptr - 1) / sizeof(void*);
}

// Wine's browser keeps no RegisterAsDropTarget (it reads FALSE whatever is put),
// so what the control asks of it is recorded on the way: the browser class's own
// put_RegisterAsDropTarget, replaced in its method table while the test runs.
using PutBool = HRESULT(STDMETHODCALLTYPE*)(IWebBrowser2*, VARIANT_BOOL);
PutBool g_realPutDropTarget = nullptr;
std::vector<VARIANT_BOOL> g_dropTargetPuts;
HRESULT STDMETHODCALLTYPE RecordPutDropTarget(IWebBrowser2* self, VARIANT_BOOL value) {
    g_dropTargetPuts.push_back(value);
    return g_realPutDropTarget(self, value);
}

class ReplaceMethod {
public:
    ReplaceMethod(void** slot, void* with) : slot_(slot) {
        DWORD old = 0;
        if (!VirtualProtect(slot_, sizeof(void*), PAGE_READWRITE, &old)) return;
        saved_ = *slot_;
        *slot_ = with;
        VirtualProtect(slot_, sizeof(void*), old, &old);
    }
    ~ReplaceMethod() {
        DWORD old = 0;
        if (!saved_ || !VirtualProtect(slot_, sizeof(void*), PAGE_READWRITE, &old)) return;
        *slot_ = saved_;
        VirtualProtect(slot_, sizeof(void*), old, &old);
    }
    ReplaceMethod(const ReplaceMethod&) = delete;
    ReplaceMethod& operator=(const ReplaceMethod&) = delete;
    void* Saved() const { return saved_; }

private:
    void** slot_;
    void* saved_ = nullptr;
};

// Nothing dropped on a page is taken: the control asks its browser not to be a
// drop target as soon as it is made, and the site hands the page a drop target
// that refuses everything instead of the browser's own.
TEST_F(WebBrowserTest, PagesTakeNoDroppedFilesOrLinks) {
    ComPtr<IWebBrowser2> sample;
    ASSERT_TRUE(SUCCEEDED(
        CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IWebBrowser2, sample.PutVoid())));
    void** table = *reinterpret_cast<void***>(sample.Get());
    g_dropTargetPuts.clear();
    {
        ReplaceMethod replaced(&table[MethodSlot(&IWebBrowser2::put_RegisterAsDropTarget)],
                               reinterpret_cast<void*>(&RecordPutDropTarget));
        ASSERT_NE(replaced.Saved(), nullptr);
        g_realPutDropTarget = reinterpret_cast<PutBool>(replaced.Saved());
        auto* browser = new CWinWebBrowserUI;
        Place(browser);
        ASSERT_NE(browser->GetWebBrowser2(), nullptr);
        EXPECT_EQ(g_dropTargetPuts, std::vector<VARIANT_BOOL>{VARIANT_FALSE});
        VARIANT_BOOL registered = VARIANT_TRUE;
        EXPECT_EQ(browser->GetWebBrowser2()->get_RegisterAsDropTarget(&registered), S_OK);
        EXPECT_EQ(registered, VARIANT_FALSE);

        ComPtr<IDocHostUIHandler> ui;
        ASSERT_TRUE(SUCCEEDED(SiteOf(browser).As(ui)));
        ComPtr<IDropTarget> target;
        ASSERT_EQ(ui->GetDropTarget(nullptr, target.Put()), S_OK);
        ASSERT_TRUE(target) << "the browser's own drop target stays in place";
        const DWORD offered = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
        const POINTL at = {10, 10};
        DWORD effect = offered;
        EXPECT_EQ(target->DragEnter(nullptr, MK_LBUTTON, at, &effect), S_OK);
        EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
        effect = offered;
        EXPECT_EQ(target->DragOver(MK_LBUTTON, at, &effect), S_OK);
        EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
        effect = offered;
        EXPECT_EQ(target->Drop(nullptr, MK_LBUTTON, at, &effect), S_OK);
        EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
        EXPECT_EQ(target->DragLeave(), S_OK);
        core->AttachRoot(nullptr);
    }
}

TEST_F(WebBrowserTest, SiteAnswersWhatPagesAskTheHost) {
    auto* browser = new CWinWebBrowserUI;
    Place(browser);
    ComPtr<IOleClientSite> site = SiteOf(browser);
    ASSERT_TRUE(site) << "the placed browser's object has no site";

    // Ambient properties: pictures and videos are loaded; every other one is left
    // to the browser's default.
    ComPtr<IDispatch> ambient;
    ASSERT_TRUE(SUCCEEDED(site.As(IID_IDispatch, ambient)));
    DISPPARAMS none = {};
    VARIANT result;
    VariantInit(&result);
    ASSERT_EQ(ambient->Invoke(DISPID_AMBIENT_DLCONTROL, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none,
                              &result, nullptr, nullptr),
              S_OK);
    EXPECT_EQ(V_VT(&result), VT_I4);
    EXPECT_EQ(V_I4(&result), 0x30);
    VariantClear(&result);
    EXPECT_EQ(ambient->Invoke(DISPID_AMBIENT_USERMODE, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none,
                              &result, nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);

    // The document's UI handler: no 3D border, no scroll bars, the page drawn at the
    // window's display scale by the engine itself, default double click, and every
    // context menu already "shown".
    ComPtr<IDocHostUIHandler> ui;
    ASSERT_TRUE(SUCCEEDED(site.As(ui)));
    DOCHOSTUIINFO info = {};
    info.cbSize = sizeof(info);
    info.dwDoubleClick = 99;
    ASSERT_EQ(ui->GetHostInfo(&info), S_OK);
    EXPECT_EQ(info.dwFlags,
              static_cast<DWORD>(DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_SCROLL_NO | DOCHOSTUIFLAG_DPI_AWARE));
    EXPECT_EQ(info.dwDoubleClick, static_cast<DWORD>(DOCHOSTUIDBLCLK_DEFAULT));
    POINT pt = {10, 10};
    EXPECT_EQ(ui->ShowContextMenu(CONTEXT_MENU_DEFAULT, &pt, nullptr, nullptr), S_OK);

    // The in-place site puts the object in our window at the control's rectangle.
    ComPtr<IOleInPlaceSite> inPlace;
    ASSERT_TRUE(SUCCEEDED(site.As(inPlace)));
    HWND window = nullptr;
    EXPECT_EQ(inPlace->GetWindow(&window), S_OK);
    EXPECT_EQ(window, hwnd);
    ComPtr<IOleInPlaceFrame> frame;
    ComPtr<IOleInPlaceUIWindow> doc;
    RECT pos = {}, clip = {};
    OLEINPLACEFRAMEINFO frameInfo = {};
    frameInfo.cb = sizeof(frameInfo);
    ASSERT_EQ(inPlace->GetWindowContext(frame.Put(), doc.Put(), &pos, &clip, &frameInfo), S_OK);
    EXPECT_TRUE(frame);
    EXPECT_EQ((UiRect{pos.left, pos.top, pos.right, pos.bottom}), browser->GetPos());
    EXPECT_EQ(frameInfo.hwndFrame, hwnd);
}

// A script error in a page never shows a dialog: asked by the document, the host
// says "keep running the scripts" and shows nothing. Every other command is left to
// the browser.
TEST_F(WebBrowserTest, ScriptErrorsShowNoDialogAndOtherCommandsAreTheBrowsers) {
    auto* browser = new CWinWebBrowserUI;
    Place(browser);
    ComPtr<IOleClientSite> site = SiteOf(browser);
    ASSERT_TRUE(site) << "the placed browser's object has no site";
    ComPtr<IOleCommandTarget> commands;
    ASSERT_TRUE(SUCCEEDED(site.As(commands))) << "the site answers no host commands";

    const GUID docHost = {0xf38bc242, 0xb950, 0x11d1, {0x89, 0x18, 0x00, 0xc0, 0x4f, 0xc2, 0xc8, 0x36}};
    VARIANT out;
    VariantInit(&out);
    EXPECT_EQ(commands->Exec(&docHost, OLECMDID_SHOWSCRIPTERROR, 0, nullptr, &out), S_OK);
    EXPECT_EQ(V_VT(&out), VT_BOOL);
    EXPECT_EQ(V_BOOL(&out), VARIANT_TRUE) << "the page's scripts must keep running";
    VariantClear(&out);

    struct Refused {
        const char* what;
        const GUID* group;
        DWORD id;
        HRESULT answer;
    };
    const GUID other = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};
    const Refused refused[] = {
        {"another command of the group", &docHost, OLECMDID_SHOWMESSAGE, OLECMDERR_E_NOTSUPPORTED},
        {"the script error number in another group", &other, OLECMDID_SHOWSCRIPTERROR, OLECMDERR_E_UNKNOWNGROUP},
        {"a standard command", nullptr, OLECMDID_SHOWSCRIPTERROR, OLECMDERR_E_NOTSUPPORTED},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.what);
        VariantInit(&out);
        EXPECT_EQ(commands->Exec(r.group, r.id, 0, nullptr, &out), r.answer);
        EXPECT_EQ(V_VT(&out), VT_EMPTY) << "a refused command must leave the answer alone";
    }
    OLECMD cmd = {OLECMDID_SHOWSCRIPTERROR, 0};
    EXPECT_EQ(commands->QueryStatus(&docHost, 1, &cmd, nullptr), OLECMDERR_E_NOTSUPPORTED);
    EXPECT_EQ(commands->QueryStatus(&other, 1, &cmd, nullptr), OLECMDERR_E_UNKNOWNGROUP);
    EXPECT_EQ(commands->QueryStatus(nullptr, 1, &cmd, nullptr), OLECMDERR_E_NOTSUPPORTED);
}

TEST_F(WebBrowserTest, PageWindowFollowsTheControl) {
    auto* browser = new CWinWebBrowserUI;
    Place(browser);
    ASSERT_TRUE(browser->IsCreated());
    HWND page = browser->GetHostWindow();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(GetParent(page), hwnd);

    auto pageRect = [&]() {
        RECT rc;
        GetWindowRect(page, &rc);
        MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&rc), 2);
        return UiRect{rc.left, rc.top, rc.right, rc.bottom};
    };
    RECT client;
    GetClientRect(hwnd, &client);
    EXPECT_EQ(pageRect(), (UiRect{0, 0, client.right, client.bottom}));

    const UiRect moved{37, 52, 437, 352};
    browser->SetPos(moved);
    EXPECT_EQ(pageRect(), moved);

    // A layout pass places it again: fixed size inside a smaller window.
    browser->SetFixedWidth(300);
    browser->SetFixedHeight(200);
    core->SetClientSize(640, 480);
    core->LayoutIfNeeded();
    EXPECT_EQ(browser->GetPos(), (UiRect{0, 0, 300, 200}));
    EXPECT_EQ(pageRect(), browser->GetPos());

    browser->SetVisible(false);
    EXPECT_FALSE(IsWindowVisible(page));
    browser->SetVisible(true);
    EXPECT_TRUE(IsWindowVisible(page));
}

TEST_F(WebBrowserTest, ClassIdDecidesWhatIsHosted) {
    struct Case {
        const wchar_t* clsid;
        bool hosted;
    };
    const Case cases[] = {
        {L"{00000000-0000-0000-0000-000000000001}", false},  // no such class
        {L"{8856F961-340A-11D0-A96B-00C04FD705A2", false},   // not a class id
        {L"Orvanta.NoSuchProgId", false},
        {L"Shell.Explorer.2", true},  // the browser by its program id
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "clsid " << testing::PrintToString(std::wstring(c.clsid)));
        RecordingHandler handler;
        CWinWebBrowserUI* browser = NewHomeBrowser(&handler);
        browser->SetClsidText(c.clsid);
        Place(browser);
        EXPECT_EQ(browser->IsCreated(), c.hosted);
        EXPECT_EQ(browser->GetWebBrowser2() != nullptr, c.hosted);
        EXPECT_EQ(GetWindow(hwnd, GW_CHILD) != nullptr, c.hosted) << "page window";
        // An empty control takes every call and does nothing.
        browser->Navigate2(kHome);
        browser->Refresh();
        browser->SetPos(UiRect{0, 0, 10, 10});
        browser->SetVisible(false);
        MSG msg = {hwnd, WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
        if (!c.hosted) {
            EXPECT_FALSE(browser->TranslateAccelerator(&msg));
        }
        Pump(c.hosted ? 1500 : 300, HomeFailed, &handler);
        EXPECT_EQ(HomeAnnounced(handler), c.hosted);
        core->AttachRoot(nullptr);
        EXPECT_EQ(GetWindow(hwnd, GW_CHILD), nullptr) << "page window left behind";
    }
}

TEST(WebBrowserFactory, MakesTheWin32ControlForWebBrowserOnly) {
    const char* layout =
        "<Window><VerticalLayout><WebBrowser name=\"web\" homepage=\"about:blank\"/>"
        "<webbrowser name=\"lower\"/><Button name=\"ok\"/></VerticalLayout></Window>";
    CUiWindowCore core;
    CDialogBuilder builder(&UiCreateWin32Control);
    CControlUI* root = builder.Create(reinterpret_cast<const uint8_t*>(layout), std::strlen(layout), &core);
    ASSERT_NE(root, nullptr);
    core.AttachRoot(root);  // no window and no placement: nothing is created
    auto* web = dynamic_cast<CWinWebBrowserUI*>(core.FindControl(L"web"));
    ASSERT_NE(web, nullptr) << "the WebBrowser element did not become the Win32 control";
    EXPECT_EQ(web->GetHomePage(), L"about:blank");
    EXPECT_FALSE(web->IsCreated());
    EXPECT_EQ(core.FindControl(L"lower"), nullptr) << "element names are case-sensitive";
    EXPECT_NE(dynamic_cast<CButtonUI*>(core.FindControl(L"ok")), nullptr) << "other elements stay the kit's";
}

}  // namespace
