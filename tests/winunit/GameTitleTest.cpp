// The game page as its window hears it, in a real game window made in this process:
// a hostile page's title (TitleChange) reaches the window text and the title strip
// only cleaned; a page's new window opens in the default browser only when the
// player asked for a web address. The skin package comes from the built client,
// loaded as a data file.
#include <gtest/gtest.h>

#include <windows.h>
#include <ole2.h>
#include <exdisp.h>
#include <exdispid.h>
#include <ocidl.h>
#include <shobjidl.h>

#include <string>
#include <vector>

#include "client/ClientContext.h"
#include "client/StageWindows.h"
#include "game/GameWindow.h"
#include "skin/win/ComPtr.h"
#include "skin/win/PaintManager.h"
#include "skin/win/WebBrowser.h"
#include "tests/e2e/Harness.h"
#include "resources/SkinNames.h"
#include "skin/win/ModuleState.h"

namespace {

void Pump(DWORD ms, bool (*done)(CWinWebBrowserUI*), CWinWebBrowserUI* browser) {
    const DWORD start = GetTickCount();
    do {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) continue;
            if (!CPaintManagerUI::TranslateMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
        if (done && done(browser)) return;
        Sleep(5);
    } while (GetTickCount() - start < ms);
}

// The control's own connection to its browser's events, as the browser sees it.
ComPtr<IDispatch> EventSink(IWebBrowser2* browser) {
    ComPtr<IConnectionPointContainer> container;
    ComPtr<IConnectionPoint> point;
    ComPtr<IEnumConnections> connections;
    if (!browser || FAILED(browser->QueryInterface(IID_IConnectionPointContainer, container.PutVoid())) ||
        FAILED(container->FindConnectionPoint(DIID_DWebBrowserEvents2, point.Put())) ||
        FAILED(point->EnumConnections(connections.Put())) || !connections) {
        return ComPtr<IDispatch>();
    }
    CONNECTDATA data;
    ULONG fetched = 0;
    ComPtr<IDispatch> sink;
    if (connections->Next(1, &data, &fetched) == S_OK && fetched == 1)
        data.pUnk->QueryInterface(IID_IDispatch, sink.PutVoid());
    return sink;
}

// The browser's TitleChange: one BSTR, its length counted (NULs inside kept).
void RaiseTitleChange(IDispatch* sink, const std::wstring& title) {
    VARIANT arg;
    VariantInit(&arg);
    V_VT(&arg) = VT_BSTR;
    V_BSTR(&arg) = SysAllocStringLen(title.data(), static_cast<UINT>(title.size()));
    DISPPARAMS params = {&arg, nullptr, 1, 0};
    sink->Invoke(DISPID_TITLECHANGE, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr, nullptr,
                 nullptr);
    VariantClear(&arg);
}

std::wstring WindowText(HWND hwnd) {
    wchar_t text[1024] = {};
    const int n = GetWindowTextW(hwnd, text, 1024);
    return std::wstring(text, n > 0 ? n : 0);
}

class GamePage : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
        client_ = LoadLibraryExW(e2e::ClientExe().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(client_, nullptr) << "the client build is missing beside the tests";
        oldInstance_ = UiModule().instance;
        CPaintManagerUI::SetInstance(GetModuleHandleW(nullptr));
        CPaintManagerUI::SetResourceDll(client_);
        Client().config.clientName = L"Orvanta in process";
        // A game window of an earlier test kept its place for this player: gone.
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Orvanta in process");
    }
    void TearDown() override {
        sink_.Reset();
        if (IsWindow(window_)) DestroyWindow(window_);  // the object deletes itself with it
        Pump(100, nullptr, nullptr);
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Orvanta in process");
        CPaintManagerUI::SetResourceDll(nullptr);
        CPaintManagerUI::SetInstance(oldInstance_);
        if (client_) FreeLibrary(client_);
        CoUninitialize();
    }

    // A game window on a page that never renders (nothing listens there), and the
    // connection its browser control made to the browser's events.
    CMircroClientPlayFrame* MakeGameWindow() {
        auto* game = new CMircroClientPlayFrame();
        game->SetStartURL(L"http://127.0.0.1:9/game?client=1");
        window_ = CreateSelfDeleting(game, nullptr, kGameCreationTitle, kGameWindowStyle, 0);
        if (!window_) return nullptr;
        auto* browser = dynamic_cast<CWinWebBrowserUI*>(game->GetPaintManager().FindControl(kCtlBrowser));
        if (!browser) return nullptr;
        Pump(
            5000, [](CWinWebBrowserUI* b) { return b->GetWebBrowser2() != nullptr; }, browser);
        sink_ = EventSink(browser->GetWebBrowser2());
        return game;
    }

    HMODULE client_ = nullptr;
    ComPtr<IDispatch> sink_;
    HINSTANCE oldInstance_ = nullptr;
    ScopedClientContext context_;  // a fresh configuration, stages and sound for each test
    HWND window_ = nullptr;
};

TEST_F(GamePage, APagesTitleChangeReachesTheWindowCleaned) {
    CMircroClientPlayFrame* game = MakeGameWindow();
    ASSERT_NE(game, nullptr);
    ComPtr<IDispatch> sink = sink_;
    ASSERT_TRUE(sink) << "the game's browser hears no events";
    CControlUI* label = game->GetPaintManager().FindControl(kCtlTitle);
    ASSERT_NE(label, nullptr);

    const std::wstring x255(255, L'x');
    struct Row {
        const char* what;
        std::wstring title;
        std::wstring shown;
    };
    const Row rows[] = {
        {"a plain title", L"Realm 3 \u2013 Orvanta", L"Realm 3 \u2013 Orvanta"},
        {"300 characters", std::wstring(200, L'a') + std::wstring(100, L'b'),
         std::wstring(200, L'a') + std::wstring(56, L'b')},
        {"a right-to-left override", L"Bank\u202Egnp.exe", L"Bankgnp.exe"},
        {"a NUL inside", std::wstring(L"Ga\0me over", 10), L"Game over"},
        {"a surrogate pair across the cut", x255 + L"\U0001F600tail", x255},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        RaiseTitleChange(sink.Get(), r.title);
        EXPECT_EQ(WindowText(window_), r.shown);
        EXPECT_EQ(label->GetText(), r.shown);
    }
}

// What the game window asked the default browser to open; nothing is launched.
std::vector<std::wstring> g_opened;
void RecordOpen(const wchar_t* url) {
    g_opened.emplace_back(url);
}

// The browser's NewWindow3 as it raises it: arguments last-first, cancel by reference.
VARIANT_BOOL RaiseNewWindow(IDispatch* sink, const wchar_t* url, DWORD flags) {
    IDispatch* newPage = nullptr;
    VARIANT_BOOL cancel = VARIANT_FALSE;
    VARIANT args[5];
    for (VARIANT& v : args) VariantInit(&v);
    V_VT(&args[0]) = VT_BSTR;  // the address
    V_BSTR(&args[0]) = SysAllocString(url);
    V_VT(&args[1]) = VT_BSTR;  // the page that asked
    V_BSTR(&args[1]) = SysAllocString(L"http://127.0.0.1:9/game?client=1");
    V_VT(&args[2]) = VT_I4;
    V_I4(&args[2]) = static_cast<LONG>(flags);
    V_VT(&args[3]) = VT_BYREF | VT_BOOL;
    V_BOOLREF(&args[3]) = &cancel;
    V_VT(&args[4]) = VT_BYREF | VT_DISPATCH;
    V_DISPATCHREF(&args[4]) = &newPage;
    DISPPARAMS params = {args, nullptr, 5, 0};
    sink->Invoke(DISPID_NEWWINDOW3, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
    VariantClear(&args[0]);
    VariantClear(&args[1]);
    return cancel;
}

// A page never gets a window of its own; a web link the player clicked opens in the
// default browser instead, through the client's one opener; a script's window, or
// the player's click to an address that is not the web's, opens nothing.
TEST_F(GamePage, APagesNewWindowOpensOutsideOnlyForThePlayersWebLinks) {
    Client().openUrl = &RecordOpen;
    ASSERT_NE(MakeGameWindow(), nullptr);
    ASSERT_TRUE(sink_) << "the game's browser hears no events";
    struct Row {
        const char* what;
        DWORD flags;
        const wchar_t* url;
        bool opened;
    };
    const Row rows[] = {
        {"the player's click", NWMF_USERINITED, L"https://example.test/news", true},
        {"the player's first click", NWMF_USERINITED | NWMF_FIRST, L"http://example.test/a?b=c", true},
        {"a script", 0, L"http://example.test/popup", false},
        {"a script's first", NWMF_FIRST, L"https://example.test/popup", false},
        {"the player's click to a file", NWMF_USERINITED, L"file:///C:/Windows/win.ini", false},
        {"the player's click to a share", NWMF_USERINITED, L"\\\\server\\share\\setup.exe", false},
        {"the player's click to script", NWMF_USERINITED, L"javascript:alert(1)", false},
        {"the player's click to a protocol", NWMF_USERINITED, L"ms-settings:privacy", false},
        {"the player's click to nothing", NWMF_USERINITED, L"", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        g_opened.clear();
        EXPECT_EQ(RaiseNewWindow(sink_.Get(), r.url, r.flags), VARIANT_TRUE) << "a page's window was let through";
        EXPECT_EQ(g_opened, r.opened ? std::vector<std::wstring>{r.url} : std::vector<std::wstring>{});
    }
}

}  // namespace
