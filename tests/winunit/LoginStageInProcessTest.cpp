// The real login window, overlay and hand-off in this process (the skin package
// comes from the built client, loaded as a data file), where windows can be made to
// fail and every allocation counted:
//  - what CWindowWnd::Create reports when a window cannot be made, before or after
//    a native window was attached, and who deletes the object then;
//  - the hand-off when the game window cannot be made: the login stage stays as it
//    is, nothing is left over, and the next keyword navigation tries again;
//  - the settings popup likewise;
//  - keys in the login page: Tab and Escape reach the page, and Escape on the
//    overlay's own window leaves the overlay in place;
//  - the login window's frame is on screen as it is shown, before any message.
#include <gtest/gtest.h>

#include <windows.h>
#include <oleauto.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "client/ClientContext.h"
#include "client/StageWindows.h"
#include "game/SettingsPopup.h"
#include "game/GameWindow.h"
#include "login/LoginWindow.h"
#include "login/LoginOverlay.h"
#include "tests/e2e/Harness.h"
#include "skin/win/PaintManager.h"
#include "skin/win/WindowWnd.h"
#include "skin/win/ModuleState.h"

// ---------------------------------------------------------------------------
// Every operator new and delete of this program is counted: a call that leaves
// more allocations alive than it found has leaked.
// ---------------------------------------------------------------------------
namespace {
std::atomic<long> g_liveAllocations{0};
}  // namespace

__attribute__((noinline)) void* operator new(std::size_t size) {
    if (void* p = std::malloc(size != 0 ? size : 1)) {
        ++g_liveAllocations;
        return p;
    }
    throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept {
    if (p) --g_liveAllocations;
    std::free(p);
}
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept {
    if (p) --g_liveAllocations;
    std::free(p);
}

namespace {

// Allocations a piece of work left alive.
long AllocationsLeftBy(const std::function<void()>& work) {
    const long before = g_liveAllocations.load();
    work();
    return g_liveAllocations.load() - before;
}

// Makes every window with this title fail to be created, before it sees a single
// message (a thread hook on window creation that says no).
class FailWindowsTitled {
public:
    explicit FailWindowsTitled(const wchar_t* title) {
        s_title = title;
        hook_ = SetWindowsHookExW(WH_CBT, &Hook, nullptr, GetCurrentThreadId());
    }
    ~FailWindowsTitled() {
        if (hook_) UnhookWindowsHookEx(hook_);
    }
    bool Ready() const { return hook_ != nullptr; }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HCBT_CREATEWND) {
            const CREATESTRUCTW* cs = reinterpret_cast<CBT_CREATEWNDW*>(lParam)->lpcs;
            if (cs->lpszName && !IS_INTRESOURCE(cs->lpszName) && wcscmp(s_title, cs->lpszName) == 0) return 1;
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static const wchar_t* s_title;  // a literal: the hook allocates nothing
    HHOOK hook_ = nullptr;
};
const wchar_t* FailWindowsTitled::s_title = L"";

// The kit's message loop for a while, or until `done`.
void Pump(DWORD ms, const std::function<bool()>& done = nullptr) {
    const DWORD start = GetTickCount();
    do {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) continue;  // the test's login window posts it when it goes
            if (!CPaintManagerUI::TranslateMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
        if (done && done()) return;
        Sleep(5);
    } while (GetTickCount() - start < ms);
}

// ---------------------------------------------------------------------------
// CWindowWnd::Create
// ---------------------------------------------------------------------------

class CountedWindow : public CWindowWnd {
public:
    explicit CountedWindow(bool failCreate) : failCreate_(failCreate) {}
    static int finalMessages;

protected:
    LPCWSTR GetWindowClassName() const override { return L"OrvantaCountedWindow"; }
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override {
        if (uMsg == WM_CREATE && failCreate_) return -1;
        return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
    }
    void OnFinalMessage(HWND) override {
        ++finalMessages;
        delete this;
    }

private:
    bool failCreate_;
};
int CountedWindow::finalMessages = 0;

TEST(WindowCreate, ReportsWhetherANativeWindowWasEverAttached) {
    CPaintManagerUI::SetInstance(GetModuleHandleW(nullptr));
    struct Case {
        const char* what;
        bool failCreate;  // WM_CREATE answers -1: a window came and went
        bool hookFails;   // creation refused before any message
        bool created, attached;
        int finalMessages;
    };
    const Case cases[] = {
        {"made", false, false, true, true, 0},
        {"refused by WM_CREATE", true, false, false, true, 1},
        {"refused before any message", false, true, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CountedWindow::finalMessages = 0;
        auto* window = new CountedWindow(c.failCreate);
        bool attached = !c.attached;
        HWND hwnd = nullptr;
        {
            FailWindowsTitled fail(c.hookFails ? L"counted" : L"-");
            ASSERT_TRUE(fail.Ready());
            hwnd = window->Create(nullptr, L"counted", WS_POPUP, 0, 0, 0, 10, 10, nullptr, &attached);
        }
        EXPECT_EQ(hwnd != nullptr, c.created);
        EXPECT_EQ(attached, c.attached);
        EXPECT_EQ(CountedWindow::finalMessages, c.finalMessages);
        if (hwnd) {
            EXPECT_TRUE(CWindowWnd::IsAttached(hwnd, window));
            DestroyWindow(hwnd);  // the final message deletes it
            EXPECT_EQ(CountedWindow::finalMessages, 1);
            EXPECT_FALSE(CWindowWnd::IsAttached(hwnd, window));
        } else if (!attached) {
            delete window;  // still ours
        }
    }
}

// The one place that owns the "attached or delete" rule: whatever way the window
// fails to be made, the object is gone exactly once and nothing is left alive.
TEST(CreateSelfDeleting, NoWindowMeansNoObjectWhicheverWayItFailed) {
    CPaintManagerUI::SetInstance(GetModuleHandleW(nullptr));
    struct Case {
        const char* what;
        bool failCreate;
        bool hookFails;
        bool created;
        int finalMessages;  // deleted at its final message (else by the helper)
    };
    const Case cases[] = {
        {"made", false, false, true, 0},
        {"refused by WM_CREATE", true, false, false, 1},
        {"refused before any message", false, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CountedWindow::finalMessages = 0;
        HWND hwnd = nullptr;
        FailWindowsTitled fail(c.hookFails ? L"self-deleting" : L"-");
        ASSERT_TRUE(fail.Ready());
        const long left = AllocationsLeftBy([&] {
            hwnd = CreateSelfDeleting(new CountedWindow(c.failCreate), nullptr, L"self-deleting", WS_POPUP, 0, 0, 0, 10,
                                      10);
            if (hwnd) DestroyWindow(hwnd);  // the final message deletes it
        });
        EXPECT_EQ(hwnd != nullptr, c.created);
        EXPECT_EQ(CountedWindow::finalMessages, c.finalMessages + (c.created ? 1 : 0));
        EXPECT_EQ(left, 0) << "the object outlived its window";
    }
}

// ---------------------------------------------------------------------------
// The login stage
// ---------------------------------------------------------------------------

const wchar_t kGameURL[] = L"http://127.0.0.1:9/game?client=1";

// The client's package and a configuration for a login window made in this process.
class LoginResources : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
        exe_ = e2e::ClientExe();
        client_ = LoadLibraryExW(exe_.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(client_, nullptr) << "the client build is missing beside the tests";
        oldInstance_ = UiModule().instance;
        CPaintManagerUI::SetInstance(GetModuleHandleW(nullptr));
        CPaintManagerUI::SetResourceDll(client_);

        CMicroClientConfig& cfg = Client().config;
        cfg.loginURL = L"http://127.0.0.1:9/client";
        cfg.playGamekeyWord = L"client=";
        cfg.clientName = L"Orvanta in process";
        cfg.loginFrameSize = UiSize{1158, 730};
        cfg.loginWebRect = UiRect{570, 275, 1052, 640};
        cfg.miniRect = UiRect{933, 218, 980, 268};
        cfg.closeRect = UiRect{981, 218, 1041, 268};
        // A game window of an earlier test kept its place for this player: gone.
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Orvanta in process");
    }
    void TearDown() override {
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Orvanta in process");
        CPaintManagerUI::SetResourceDll(nullptr);
        CPaintManagerUI::SetInstance(oldInstance_);
        if (client_) FreeLibrary(client_);
        CoUninitialize();
    }

    std::wstring exe_;
    HMODULE client_ = nullptr;
    HINSTANCE oldInstance_ = nullptr;
    ScopedClientContext context_;  // a fresh configuration, stages and sound for each test
};

// A layered window's frame is on screen as soon as it is shown, and the login
// window is shown where it stays: the player neither waits for the login page's
// browser nor sees the frame flash at the screen's corner first.
TEST_F(LoginResources, TheLoginWindowShowsItsFrameBeforeTheMessageLoopRuns) {
    UiPreparedImage bg;
    ASSERT_TRUE(e2e::LoadPackagePicture(exe_, "loginBg.png", bg));
    ASSERT_EQ(bg.bitmap.width, 1158);
    // Opaque artwork.
    std::vector<POINT> opaque;
    for (int y = 5; y < 730; y += 37) {
        for (int x = 3; x < 1158; x += 41) {
            if (!e2e::InLoginArtwork(x, y)) continue;
            if (bg.bitmap.At(x, y) >> 24 == 255) opaque.push_back({x, y});
        }
    }
    ASSERT_GE(opaque.size(), 20u);

    // Where the window belongs: centred on the work area.
    RECT wa = {};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &wa, 0);
    const RECT rc = {(wa.left + wa.right) / 2 - 1158 / 2, (wa.top + wa.bottom) / 2 - 730 / 2, 0, 0};
    // Shown from its creation on (its style holds WS_VISIBLE), it must be there, and
    // show its frame there, before anyone centres it or a message is pumped: a frame
    // shown first at the screen's corner would flash there.
    auto* login = new CMicroClientLogin();
    HWND window = login->Create(nullptr, L"VexaClient", 0x96C80000, 0, 0, 0, 0, 0);
    ASSERT_NE(window, nullptr);
    RECT at = {};
    GetWindowRect(window, &at);
    EXPECT_EQ(at.left, rc.left);
    EXPECT_EQ(at.top, rc.top);
    int equal = 0;
    for (const POINT& p : opaque) {
        const RECT one = {rc.left + p.x, rc.top + p.y, rc.left + p.x + 1, rc.top + p.y + 1};
        const std::vector<uint32_t> shown = e2e::ScreenPixels(one);
        equal += !shown.empty() && shown[0] == (bg.bitmap.At(p.x, p.y) & 0xFFFFFF);
    }
    EXPECT_EQ(equal, static_cast<int>(opaque.size()));
    DestroyWindow(window);  // takes the overlay
    Pump(100);
}

// Where the overlay is each time it is shown (WM_WINDOWPOSCHANGED with
// SWP_SHOWWINDOW), recorded by a hook on this thread's window procedures.
std::vector<POINT> g_overlayShownAt;
LRESULT CALLBACK RecordOverlayShows(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION) {
        const auto* m = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
        wchar_t title[32] = {};
        if (m->message == WM_WINDOWPOSCHANGED && GetWindowTextW(m->hwnd, title, 32) &&
            wcscmp(title, L"VexaWindow") == 0) {
            const auto* pos = reinterpret_cast<const WINDOWPOS*>(m->lParam);
            if (pos->flags & SWP_SHOWWINDOW) {
                RECT rc = {};
                GetWindowRect(m->hwnd, &rc);
                g_overlayShownAt.push_back({rc.left, rc.top});
            }
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The overlay is made hidden and first shown by its placement: it is never seen
// where it was made (the screen's corner) before it moves over the login window.
TEST_F(LoginResources, TheOverlayIsFirstSeenOverItsRectangle) {
    g_overlayShownAt.clear();
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROCRET, &RecordOverlayShows, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    auto* login = new CMicroClientLogin();
    HWND window = login->Create(nullptr, L"VexaClient", 0x96C80000, 0, 0, 0, 0, 0);
    ASSERT_NE(window, nullptr);
    Pump(5000, [&] { return login->GetOverlay() != nullptr && !g_overlayShownAt.empty(); });
    UnhookWindowsHookEx(hook);
    RECT at = {};
    GetWindowRect(window, &at);
    ASSERT_FALSE(g_overlayShownAt.empty()) << "the overlay was never shown";
    EXPECT_EQ(g_overlayShownAt.front().x, at.left + 570);
    EXPECT_EQ(g_overlayShownAt.front().y, at.top + 275);
    DestroyWindow(window);  // takes the overlay
    Pump(100);
}

class LoginStageInProcess : public LoginResources {
protected:
    void SetUp() override {
        LoginResources::SetUp();
        if (HasFatalFailure()) return;
        login_ = new CMicroClientLogin();
        loginWindow_ = login_->Create(nullptr, L"VexaClient", 0x96C80000, 0, 0, 0, 0, 0);
        ASSERT_NE(loginWindow_, nullptr);
        login_->CenterWindow();
        ShowWindow(loginWindow_, SW_SHOWNORMAL);
        // The overlay comes once messages are handled.
        Pump(5000, [&] { return login_->GetOverlay() != nullptr; });
        overlay_ = login_->GetOverlay();
        ASSERT_NE(overlay_, nullptr);
        overlayWindow_ = overlay_->GetHWND();
        // The browser is made at the overlay's first placement; its page window is
        // the innermost child.
        Pump(5000, [&] { return (page_ = InnermostChild(overlayWindow_)) != nullptr; });
        ASSERT_NE(page_, nullptr) << "the overlay shows no page window";
    }
    void TearDown() override {
        if (IsWindow(loginWindow_)) DestroyWindow(loginWindow_);  // takes the overlay and the game window
        Pump(100);
        LoginResources::TearDown();
    }

    static HWND InnermostChild(HWND w) {
        HWND child = GetWindow(w, GW_CHILD);
        if (!child) return nullptr;
        while (HWND deeper = GetWindow(child, GW_CHILD)) child = deeper;
        return child;
    }

    // The overlay's hand-off for a navigation of the page to `url`; true when the
    // overlay refused it (the page stays where it is).
    bool Navigate(const wchar_t* url) {
        UiPageNavigation navigation;
        navigation.url = url;
        return !overlay_->BeforeNavigate2(navigation);
    }

    CMicroClientLogin* login_ = nullptr;
    HWND loginWindow_ = nullptr;
    CMircroClientWebFrame* overlay_ = nullptr;
    HWND overlayWindow_ = nullptr;
    HWND page_ = nullptr;
};

TEST_F(LoginStageInProcess, AGameWindowThatCannotBeMadeLeavesTheLoginStageAndTriesAgain) {
    ASSERT_TRUE(IsWindowVisible(overlayWindow_));
    bool cancel = false;
    const long left = AllocationsLeftBy([&] {
        FailWindowsTitled fail(L"VexaClientFrame");  // the game window's creation title
        ASSERT_TRUE(fail.Ready());
        cancel = Navigate(kGameURL);
    });
    EXPECT_TRUE(cancel) << "the navigation must not happen in the overlay";
    EXPECT_EQ(overlay_->GetGameWindow(), nullptr);
    EXPECT_EQ(left, 0) << "the game window object that never had a window was not freed";
    EXPECT_TRUE(IsWindowVisible(overlayWindow_)) << "the login page went away with no game window to show";
    EXPECT_TRUE(IsWindowVisible(loginWindow_));

    // The next keyword navigation makes the game window after all.
    EXPECT_EQ(Navigate(kGameURL), true);
    CMircroClientPlayFrame* game = overlay_->GetGameWindow();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(IsWindow(game->GetHWND()));
    EXPECT_TRUE(IsZoomed(game->GetHWND()));
    EXPECT_FALSE(IsWindowVisible(overlayWindow_));
}

TEST_F(LoginStageInProcess, ASettingsPopupThatCannotBeMadeLeavesNothingBehind) {
    ASSERT_EQ(Navigate(kGameURL), true);
    CMircroClientPlayFrame* game = overlay_->GetGameWindow();
    ASSERT_NE(game, nullptr);
    ColorSkinWindow* popup = nullptr;
    const long left = AllocationsLeftBy([&] {
        FailWindowsTitled fail(L"colorskin");
        ASSERT_TRUE(fail.Ready());
        popup = ColorSkinWindow::Open(game->GetHWND(), 10, 20);
    });
    EXPECT_EQ(popup, nullptr);
    EXPECT_EQ(left, 0) << "the popup object that never had a window was not freed";
    popup = ColorSkinWindow::Open(game->GetHWND(), 10, 20);
    ASSERT_NE(popup, nullptr);
    RECT rc = {};
    GetWindowRect(popup->GetHWND(), &rc);
    EXPECT_EQ(rc.left, 10);
    EXPECT_EQ(rc.top, 20);
}

// After the hand-off the login window is hidden; moving or sizing it (a monitor
// gone, a new resolution) must not bring the login page back over the game.
TEST_F(LoginStageInProcess, AfterTheHandOffTheHiddenLoginWindowMovesWithoutItsOverlay) {
    ASSERT_EQ(Navigate(kGameURL), true);
    ASSERT_NE(overlay_->GetGameWindow(), nullptr);
    ASSERT_FALSE(IsWindowVisible(loginWindow_));
    ASSERT_FALSE(IsWindowVisible(overlayWindow_));
    SetWindowPos(loginWindow_, nullptr, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(loginWindow_, nullptr, 0, 0, 1000, 700, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Pump(200);
    EXPECT_FALSE(IsWindowVisible(overlayWindow_)) << "the login page came back over the game";
    // It still follows, hidden: shown again, it is over its rectangle.
    RECT rc = {};
    GetWindowRect(overlayWindow_, &rc);
    EXPECT_EQ(rc.left, 40 + 570);
    EXPECT_EQ(rc.top, 30 + 275);
}

// Alt+F4 in the login page reaches the overlay as a close request: the login
// window closes as it would itself (no question), and so the whole stage ends.
class OverlayCloseRequest : public LoginStageInProcess, public testing::WithParamInterface<int> {};

TEST_P(OverlayCloseRequest, ClosesTheLoginWindow) {
    if (GetParam() == 0) {
        PostMessageW(page_, WM_SYSKEYDOWN, VK_F4, 0x20000001);  // Alt+F4 typed in the page
    } else {
        PostMessageW(overlayWindow_, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
    Pump(3000, [&] { return !IsWindow(loginWindow_); });
    EXPECT_FALSE(IsWindow(loginWindow_)) << "the login window stayed";
    EXPECT_FALSE(IsWindow(overlayWindow_));
    EXPECT_EQ(FindWindowW(L"#32770", nullptr), nullptr) << "a question was asked";
}

INSTANTIATE_TEST_SUITE_P(AltF4InThePageOrACloseCommand, OverlayCloseRequest, testing::Values(0, 1));

// A page window that records the keys it is sent.
std::vector<WPARAM> g_pageKeys;
WNDPROC g_pageProc = nullptr;
LRESULT CALLBACK RecordingPageProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_KEYDOWN) g_pageKeys.push_back(wParam);
    return CallWindowProcW(g_pageProc, hwnd, msg, wParam, lParam);
}

TEST_F(LoginStageInProcess, KeysInTheLoginPageReachThePageAndEscapeLeavesTheOverlay) {
    g_pageKeys.clear();
    g_pageProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(page_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordingPageProc)));
    // Tab moves between the page's fields: the login window must not take it to move
    // its own focus. Escape in the page does nothing to the login stage.
    for (WPARAM vk : {VK_TAB, VK_ESCAPE}) {
        PostMessageW(page_, WM_KEYDOWN, vk, 0x00000001);
        PostMessageW(page_, WM_KEYUP, vk, 0xC0000001);
    }
    Pump(2000, [] { return g_pageKeys.size() >= 2; });
    EXPECT_EQ(g_pageKeys, (std::vector<WPARAM>{VK_TAB, VK_ESCAPE}));
    EXPECT_EQ(login_->GetPaintManager().Core().GetFocus(), nullptr) << "the login window took Tab for itself";

    // Escape on the overlay's own window, then a message after it: once that one is
    // through, the Escape (and anything it posted) has been handled.
    PostMessageW(overlayWindow_, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    PostMessageW(overlayWindow_, WM_KEYUP, VK_ESCAPE, 0xC0010001);
    const UINT sentinel = RegisterWindowMessageW(L"OrvantaTestSentinel");
    bool through = false;
    PostThreadMessageW(GetCurrentThreadId(), sentinel, 0, 0);
    const DWORD start = GetTickCount();
    while (!through && GetTickCount() - start < 2000) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == sentinel) {
                // Once more, for whatever the Escape posted in turn.
                if (msg.wParam == 0) PostThreadMessageW(GetCurrentThreadId(), sentinel, 1, 0);
                else through = true;
                continue;
            }
            if (msg.message == WM_QUIT) continue;
            if (!CPaintManagerUI::TranslateMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
        Sleep(5);
    }
    ASSERT_TRUE(through);
    EXPECT_TRUE(IsWindow(overlayWindow_)) << "Escape closed the overlay";
    EXPECT_EQ(login_->GetOverlay(), overlay_);
    if (IsWindow(page_)) SetWindowLongPtrW(page_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_pageProc));
}

}  // namespace
