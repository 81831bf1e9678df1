// The game page's title as the browser announces it (TitleChange), in a real game
// window made in this process: a hostile page's title reaches the window text and
// the title strip only cleaned. The skin package comes from the built client,
// loaded as a data file.
#include <gtest/gtest.h>

#include <windows.h>
#include <ole2.h>
#include <exdisp.h>
#include <exdispid.h>
#include <ocidl.h>

#include <string>
#include <vector>

#include "client/ClientConfig.h"
#include "client/StageWindows.h"
#include "game/GameWindow.h"
#include "skin/win/ComPtr.h"
#include "skin/win/PaintManager.h"
#include "skin/win/WebBrowser.h"
#include "tests/e2e/Harness.h"
#include "resources/SkinNames.h"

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

class GameTitle : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
        client_ = LoadLibraryExW(e2e::ClientExe().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(client_, nullptr) << "the client build is missing beside the tests";
        oldInstance_ = CPaintManagerUI::GetInstance();
        CPaintManagerUI::SetInstance(GetModuleHandleW(nullptr));
        CPaintManagerUI::SetResourceDll(client_);
        savedConfig_ = g_MicroClientConfig;
        g_MicroClientConfig.clientName = L"Orvanta in process";
        // A game window of an earlier test kept its place for this player: gone.
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Orvanta in process");
    }
    void TearDown() override {
        if (IsWindow(window_)) DestroyWindow(window_);  // the object deletes itself with it
        Pump(100, nullptr, nullptr);
        g_MicroClientConfig = savedConfig_;
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Orvanta in process");
        CPaintManagerUI::SetResourceDll(nullptr);
        CPaintManagerUI::SetInstance(oldInstance_);
        if (client_) FreeLibrary(client_);
        CoUninitialize();
    }

    HMODULE client_ = nullptr;
    HINSTANCE oldInstance_ = nullptr;
    CMicroClientConfig savedConfig_;
    HWND window_ = nullptr;
};

TEST_F(GameTitle, APagesTitleChangeReachesTheWindowCleaned) {
    auto* game = new CMircroClientPlayFrame();
    game->SetStartURL(L"http://127.0.0.1:9/game?client=1");  // nothing listens: no page ever renders
    window_ = CreateSelfDeleting(game, nullptr, kGameCreationTitle, kGameWindowStyle, 0);
    ASSERT_NE(window_, nullptr);
    auto* browser = dynamic_cast<CWinWebBrowserUI*>(game->GetPaintManager().FindControl(kCtlBrowser));
    ASSERT_NE(browser, nullptr);
    Pump(
        5000, [](CWinWebBrowserUI* b) { return b->GetWebBrowser2() != nullptr; }, browser);
    ComPtr<IDispatch> sink = EventSink(browser->GetWebBrowser2());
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

}  // namespace
