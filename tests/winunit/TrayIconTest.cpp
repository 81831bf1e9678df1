// The tray icon record and its callback and menu, in this process with a window of
// our own: what CTrayIcon hands the shell, that the icon goes when it is removed
// (while its window still lives), and what the callback and menu 105 do. The icon
// and the menu come from the built client, loaded as a data file.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/ClientContext.h"
#include "client/SoundWin.h"
#include "game/TrayIcon.h"
#include "skin/win/PaintManager.h"
#include "tests/e2e/Harness.h"
#include "resources/PlayerText.h"
#include "skin/win/ModuleState.h"

namespace {

struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
std::vector<Received> g_received;
bool g_foregroundAtMenu = false;  // the host was the foreground window as its menu opened

LRESULT CALLBACK HostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_TRAYICON || msg == WM_COMMAND || msg == WM_NULL) g_received.push_back({msg, wParam, lParam});
    if (msg == WM_INITMENUPOPUP) g_foregroundAtMenu = GetForegroundWindow() == hwnd;
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

void Pump(DWORD ms) {
    const DWORD start = GetTickCount();
    do {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(10);
    } while (GetTickCount() - start < ms);
}

// Pumps until `done` holds; false after two seconds.
template <typename F>
bool WaitFor(F done) {
    for (int i = 0; i < 200; ++i) {
        if (done()) return true;
        Pump(10);
    }
    return done();
}

std::wstring ClassOf(HWND w) {
    wchar_t buf[128] = {};
    GetClassNameW(w, buf, 128);
    return buf;
}

// The icons the shell shows (Wine's stand-alone tray holds one child per icon).
std::vector<HWND> TrayIcons() {
    std::vector<HWND> icons;
    EnumWindows(
        [](HWND top, LPARAM p) -> BOOL {
            if (ClassOf(top) != L"__winex11_standalone_tray") return TRUE;
            EnumChildWindows(
                top,
                [](HWND child, LPARAM p2) -> BOOL {
                    if (ClassOf(child) == L"__winex11_tray_icon")
                        reinterpret_cast<std::vector<HWND>*>(p2)->push_back(child);
                    return TRUE;
                },
                p);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&icons));
    return icons;
}

// Pumps until the shell shows a tray icon not in `before`; null when none came.
HWND WaitNewIcon(const std::vector<HWND>& before) {
    for (int i = 0; i < 200; ++i) {
        for (HWND icon : TrayIcons()) {
            bool known = false;
            for (HWND b : before) known = known || b == icon;
            if (!known) return icon;
        }
        Pump(10);
    }
    return nullptr;
}

bool IconShown(HWND icon) {
    for (HWND i : TrayIcons())
        if (i == icon) return true;
    return false;
}

class TrayIconTest : public testing::Test {
protected:
    void SetUp() override {
        client_ = LoadLibraryExW(e2e::ClientExe().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(client_, nullptr) << "the client build is missing beside the tests";
        oldInstance_ = UiModule().instance;
        CPaintManagerUI::SetInstance(client_);

        WNDCLASSW wc = {};
        wc.lpfnWndProc = HostProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"OrvantaTrayTestHost";
        RegisterClassW(&wc);  // an earlier test may have registered it
        host_ = CreateWindowExW(0, wc.lpszClassName, L"tray test", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, nullptr,
                                nullptr, wc.hInstance, nullptr);
        ASSERT_NE(host_, nullptr);
        g_received.clear();
    }
    void TearDown() override {
        if (host_) DestroyWindow(host_);
        Pump(50);
        CPaintManagerUI::SetInstance(oldInstance_);
        if (client_) FreeLibrary(client_);
    }

    std::vector<Received> TrayCallbacks() const {
        std::vector<Received> out;
        for (const Received& r : g_received)
            if (r.message == WM_TRAYICON) out.push_back(r);
        return out;
    }
    std::vector<WPARAM> Commands() const {
        std::vector<WPARAM> out;
        for (const Received& r : g_received)
            if (r.message == WM_COMMAND) out.push_back(LOWORD(r.wParam));
        return out;
    }

    HMODULE client_ = nullptr;
    HINSTANCE oldInstance_ = nullptr;
    ScopedClientContext context_;  // a fresh configuration, stages and sound for each test
    HWND host_ = nullptr;
};

TEST_F(TrayIconTest, AddHandsTheShellTheRecordAndRemoveTakesTheIconAway) {
    struct Case {
        size_t nameLength;
        size_t tipLength;
    };
    const Case cases[] = {{0, 0}, {127, 127}, {200, 127}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nameLength << " characters of name");
        CDuiString name;
        for (size_t i = 0; i < c.nameLength; ++i)
            name.push_back(i % 2 ? L'\u6E38' : static_cast<wchar_t>(L'a' + i % 26));
        Client().config.clientName = name;
        const std::vector<HWND> before = TrayIcons();

        CTrayIcon tray;
        EXPECT_EQ(tray.GetOwner(), nullptr);
        tray.Add(host_);
        const NOTIFYICONDATAW& d = tray.GetData();
        EXPECT_EQ(tray.GetOwner(), host_);
        EXPECT_EQ(d.cbSize, sizeof(NOTIFYICONDATAW));
        EXPECT_EQ(d.hWnd, host_);
        EXPECT_EQ(d.uID, 0u);
        EXPECT_EQ(d.uFlags, static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP));
        EXPECT_EQ(d.uCallbackMessage, 1025u);
        EXPECT_EQ(std::wstring(d.szTip), name.substr(0, c.tipLength));
        ASSERT_NE(tray.GetIcon(), nullptr) << "icon 103 did not load";
        EXPECT_EQ(d.hIcon, tray.GetIcon());
        ICONINFO ii = {};
        ASSERT_TRUE(GetIconInfo(tray.GetIcon(), &ii));
        BITMAP bm = {};
        GetObjectW(ii.hbmColor ? ii.hbmColor : ii.hbmMask, sizeof(bm), &bm);
        if (ii.hbmColor) DeleteObject(ii.hbmColor);
        DeleteObject(ii.hbmMask);
        EXPECT_EQ(bm.bmWidth, GetSystemMetrics(SM_CXSMICON)) << "not the small icon";

        HWND icon = WaitNewIcon(before);
        ASSERT_NE(icon, nullptr) << "the shell shows no icon";

        tray.Remove();
        EXPECT_EQ(tray.GetOwner(), nullptr);
        EXPECT_EQ(tray.GetData().hWnd, nullptr);
        EXPECT_EQ(tray.GetData().cbSize, 0u);
        EXPECT_EQ(tray.GetIcon(), nullptr);
        // Gone while our window still exists: removed, not noticed missing.
        for (int i = 0; i < 100 && IconShown(icon); ++i) Pump(10);
        EXPECT_FALSE(IconShown(icon)) << "the icon stayed after Remove";
        EXPECT_TRUE(IsWindow(host_));
        tray.Remove();  // a second call does nothing
        EXPECT_EQ(tray.GetOwner(), nullptr);
    }
}

TEST_F(TrayIconTest, PressesOnTheIconReachTheWindowAsTheCallback) {
    Client().config.clientName = L"Orvanta";
    const std::vector<HWND> before = TrayIcons();
    CTrayIcon tray;
    tray.Add(host_);
    HWND icon = WaitNewIcon(before);
    ASSERT_NE(icon, nullptr);
    PostMessageW(icon, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    PostMessageW(icon, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    for (int i = 0; i < 100 && TrayCallbacks().size() < 2; ++i) Pump(10);
    std::vector<Received> got = TrayCallbacks();
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got[0].lParam, WM_LBUTTONDOWN);
    EXPECT_EQ(got[1].lParam, WM_LBUTTONUP);
}

TEST_F(TrayIconTest, ALeftPressShowsOnlyAHiddenWindow) {
    struct Case {
        const char* what;
        int showFirst;  // how the window is before the press
        LPARAM mouse;
        bool visibleAfter;
        bool iconicAfter;
    };
    const Case cases[] = {
        {"hidden, left press", SW_HIDE, WM_LBUTTONDOWN, true, false},
        {"hidden, double click", SW_HIDE, WM_LBUTTONDBLCLK, true, false},
        {"hidden, left release", SW_HIDE, WM_LBUTTONUP, false, false},
        {"hidden, mouse move", SW_HIDE, WM_MOUSEMOVE, false, false},
        {"hidden, middle press", SW_HIDE, WM_MBUTTONDOWN, false, false},
        {"minimized, left press", SW_SHOWMINNOACTIVE, WM_LBUTTONDOWN, true, true},
        {"shown, double click", SW_SHOWNOACTIVATE, WM_LBUTTONDBLCLK, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShowWindow(host_, SW_RESTORE);
        ShowWindow(host_, c.showFirst);
        Pump(20);
        HandleTrayCallback(host_, c.mouse);
        Pump(20);
        EXPECT_EQ(IsWindowVisible(host_) != FALSE, c.visibleAfter);
        EXPECT_EQ(IsIconic(host_) != FALSE, c.iconicAfter);
    }
    // The menu's show command behaves the same.
    ShowWindow(host_, SW_HIDE);
    ShowIfHidden(host_);
    EXPECT_TRUE(IsWindowVisible(host_));
}

// The boss key takes the icon away for a while: gone from the shell, not put back by
// a task bar made anew meanwhile, and back (the same record) when the client shows.
TEST_F(TrayIconTest, ConcealedTheIconIsGoneUntilShownAgain) {
    Client().config.clientName = L"Orvanta";
    const std::vector<HWND> before = TrayIcons();
    CTrayIcon tray;
    tray.Add(host_);
    auto ours = [&] {
        HWND found = nullptr;
        for (HWND i : TrayIcons())
            if (std::find(before.begin(), before.end(), i) == before.end()) found = i;
        return found;
    };
    ASSERT_TRUE(WaitFor([&] { return ours() != nullptr; }));
    EXPECT_TRUE(tray.ShowBalloon(L"Orvanta", kTextCacheCleared)) << "the shell refused the balloon";
    tray.Conceal(true);
    EXPECT_FALSE(tray.ShowBalloon(L"Orvanta", L"hidden")) << "a balloon for an icon that is not there";
    EXPECT_TRUE(WaitFor([&] { return ours() == nullptr; })) << "the icon stayed";
    tray.AddAgain();
    Pump(100);
    EXPECT_EQ(ours(), nullptr) << "the task bar's restart brought it back while concealed";
    tray.Conceal(false);
    EXPECT_TRUE(WaitFor([&] { return ours() != nullptr; })) << "the icon did not come back";
    EXPECT_EQ(tray.GetOwner(), host_);
    tray.Remove();
    EXPECT_TRUE(WaitFor([&] { return ours() == nullptr; }));
}

// Works the menu that HandleTrayCallback opens from a thread of its own, since the
// menu runs its own loop on ours: reads the items, then presses the keys.
struct MenuDriver {
    std::vector<WORD> keys;
    std::vector<std::wstring> items;
    bool muteChecked = false;
    bool found = false;

    static DWORD WINAPI Run(void* p) {
        auto* self = static_cast<MenuDriver*>(p);
        const DWORD pid = GetCurrentProcessId();
        HWND menu = nullptr;
        for (int i = 0; i < 300 && !menu; ++i) {
            HWND w = nullptr;
            while ((w = FindWindowExW(nullptr, w, L"#32768", nullptr)) != nullptr) {
                DWORD owner = 0;
                GetWindowThreadProcessId(w, &owner);
                // A menu that is open holds its items (one closing may still be on screen).
                if (owner == pid && IsWindowVisible(w) && SendMessageW(w, MN_GETHMENU, 0, 0) != 0) menu = w;
            }
            if (!menu) Sleep(10);
        }
        if (!menu) return 1;
        self->found = true;
        HMENU hmenu = reinterpret_cast<HMENU>(SendMessageW(menu, MN_GETHMENU, 0, 0));
        for (int i = 0; hmenu && i < GetMenuItemCount(hmenu); ++i) {
            wchar_t text[64] = {};
            GetMenuStringW(hmenu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
            self->items.push_back(text);
        }
        self->muteChecked = hmenu && (GetMenuState(hmenu, 40008, MF_BYCOMMAND) & MF_CHECKED) != 0;
        for (WORD vk : self->keys) {
            PostMessageW(menu, WM_KEYDOWN, vk, 0x00000001);
            PostMessageW(menu, WM_KEYUP, vk, 0xC0000001);
        }
        return 0;
    }
};

TEST_F(TrayIconTest, ARightPressOpensTheMenuWhoseChoiceComesBackAsACommand) {
    struct Case {
        const char* what;
        std::vector<WORD> keys;
        std::vector<WPARAM> commands;
        bool muted;  // the player has the game muted: its item shows a check
    };
    const Case cases[] = {
        {"first item", {VK_DOWN, VK_RETURN}, {40006}, false},
        {"second item", {VK_DOWN, VK_DOWN, VK_RETURN}, {40008}, true},
        {"third item", {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, {40007}, false},
        {"escape", {VK_ESCAPE}, {}, true},
    };
    ShowWindow(host_, SW_SHOWNOACTIVATE);
    HWND other = CreateWindowExW(0, L"OrvantaTrayTestHost", L"elsewhere", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 10,
                                 200, 100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(other, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_received.clear();
        Client().sound.SetPlayerMuted(c.muted);
        MenuDriver driver;
        driver.keys = c.keys;
        HANDLE thread = CreateThread(nullptr, 0, &MenuDriver::Run, &driver, 0, nullptr);
        ASSERT_NE(thread, nullptr);
        // Another window is in front, as when the player works elsewhere.
        SetForegroundWindow(other);
        Pump(300);  // the X server's focus events for it, before the menu's own loop runs
        ASSERT_EQ(GetForegroundWindow(), other);
        g_foregroundAtMenu = false;
        HandleTrayCallback(host_, WM_RBUTTONDOWN);  // returns when the menu closes
        WaitForSingleObject(thread, 5000);
        CloseHandle(thread);
        // The documented way to track a tray menu: its window in front, so that a
        // click elsewhere closes the menu, and a message for it once the menu is done.
        MSG null;
        EXPECT_TRUE(PeekMessageW(&null, host_, WM_NULL, WM_NULL, PM_NOREMOVE)) << "nothing posted after the menu";
        EXPECT_TRUE(g_foregroundAtMenu) << "the menu's window was not in front";
        Pump(50);
        ASSERT_TRUE(driver.found) << "no menu opened";
        EXPECT_EQ(driver.items, (std::vector<std::wstring>{L"\u663E\u793A\u6E38\u620F\u754C\u9762",  // 显示游戏界面
                                                           L"\u9759\u97F3",                          // 静音
                                                           L"\u9000\u51FA\u6E38\u620F"}));           // 退出游戏
        EXPECT_EQ(driver.muteChecked, c.muted);
        EXPECT_EQ(Commands(), c.commands);
    }
    Client().sound.SetPlayerMuted(false);
    DestroyWindow(other);
}

}  // namespace
