// The game stage as a user meets it after the hand-off: the maximized game window
// with its title strip, restore and maximize, hiding to the tray and coming back,
// the tray menu, leaving (always asked), the fullscreen key, the settings popup
// with its three actions, and the toolbar's web pages.
//
// The client copy used here has a login address that contains the hand-off
// keyword, so the overlay hands off at its first navigation.
#include "GameStage.h"

#include "client/Brand.h"
#include "resources/PlayerText.h"
#include "resources/SkinNames.h"

using namespace e2e;

namespace {

TEST_F(GameStage, HandOffGivesAMaximizedGameWindowAndHidesTheLoginStage) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    // The creation style less the caption bits and the sizing frame, plus the kit's
    // clipping bits, and maximized.
    const DWORD style = static_cast<DWORD>(GetWindowLongW(game_, GWL_STYLE));
    EXPECT_EQ(style & ~static_cast<DWORD>(WS_MAXIMIZE), 0x160B0000u) << std::hex << style;
    EXPECT_EQ(GetWindowLongW(game_, GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);
    const RECT wa = WorkArea();
    const RECT rc = Rect(game_);
    EXPECT_TRUE(EqualRect(&rc, &wa)) << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom;
    EXPECT_FALSE(IsWindowVisible(login_));
    EXPECT_TRUE(FindWindows(p_->Pid(), L"VexaClientFrame", L"VexaWindow").empty()) << "the overlay is still shown";
    EXPECT_EQ(GetWindow(game_, GW_OWNER), nullptr);
    // Before the page gives a title, the game's name: in the task bar, Alt+Tab and
    // the title strip, never the window's class-like creation title.
    EXPECT_EQ(WindowText(game_), L"Orvanta");

    // The logo: the small application icon in the 16 x 16 box at 10,9, blended over
    // the title strip. The strip's middle is the same in every column, so the
    // pixels 30 to the right (the empty title) are what the icon lies on. Looked at
    // restored, clear of anything else on the screen.
    ShowWindow(game_, SW_RESTORE);
    ASSERT_TRUE(WaitUntil([&] { return !IsZoomed(game_); }));
    Settle(game_);
    const POINT box = ClientToScreenPoint(game_, 10, 9);
    ASSERT_EQ(WindowFromPoint(box), game_);
    const std::vector<uint32_t> logo = ScreenPixels({box.x, box.y, box.x + 16, box.y + 16});
    const std::vector<uint32_t> strip = ScreenPixels({box.x + 30, box.y, box.x + 46, box.y + 16});
    ASSERT_EQ(logo.size(), 256u);
    ASSERT_EQ(strip.size(), 256u);
    int differing = 0;
    for (size_t i = 0; i < logo.size(); ++i) differing += logo[i] != strip[i];
    EXPECT_GT(differing, 40) << "no icon in the logo box";
    EXPECT_EQ(logo[0], strip[0]) << "the icon's see-through corner is not see-through";
    EXPECT_EQ(logo[255], strip[255]);
    ASSERT_NO_FATAL_FAILURE(Leave());
}

// The window button's third place holds "restorebtn" while maximized and "maxbtn"
// while not; both are found exactly where the title strip puts them.
TEST_F(GameStage, RestoreAndMaximizeSwapInTheirPlace) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    const RECT wa = WorkArea();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        // Just outside the button: the gap before it and the one after it.
        RECT b = WindowButtonRect(ClientWidth(game_), kRestoreOrMax);
        ClickClient(game_, b.left - 1, 10);
        ClickClient(game_, b.right, 20);
        ASSERT_TRUE(RoundTrip(game_));
        ASSERT_TRUE(IsZoomed(game_)) << "a click beside the button restored";
        // Its top-left pixel restores to the first size, centred.
        ClickClient(game_, b.left, b.top);
        // The maximized flag goes before the window has moved: wait for both.
        ASSERT_TRUE(WaitUntil([&] {
            RECT r = Rect(game_);
            return !IsZoomed(game_) && r.right - r.left != wa.right - wa.left;
        })) << "not restored";
        // Back to the first size, 1286 x 768, centred on the work area as it was made.
        RECT rc = Rect(game_);
        EXPECT_EQ(rc.right - rc.left, 1286);
        EXPECT_EQ(rc.bottom - rc.top, 768);
        EXPECT_EQ(rc.left, Centred(wa.left, wa.right, 1286));
        EXPECT_EQ(rc.top, Centred(wa.top, wa.bottom, 768));
        EXPECT_EQ(ClientWidth(game_), 1286);
        // The same place, now "maxbtn" of a 1286-wide strip: its bottom-right pixel.
        b = WindowButtonRect(1286, kRestoreOrMax);
        ClickClient(game_, b.right - 1, b.bottom - 1);
        // The maximized flag comes before the window has moved: wait for both.
        ASSERT_TRUE(WaitUntil([&] {
            const RECT now = Rect(game_);
            return IsZoomed(game_) && EqualRect(&now, &wa);
        })) << "not maximized again";
        rc = Rect(game_);
        EXPECT_TRUE(EqualRect(&rc, &wa));
    }
    ASSERT_NO_FATAL_FAILURE(Leave());
}

TEST_F(GameStage, HiddenToTheTrayAndBackAMinimizedWindowStaysMinimized) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    const int w = ClientWidth(game_);
    ClickCentre(game_, WindowButtonRect(w, kHide));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(game_); })) << "hidebtn did not hide";
    EXPECT_TRUE(IsTrayIcon(tray_));
    // Releases, moves and the middle button on the icon do nothing.
    for (UINT msg : {WM_LBUTTONUP, WM_MOUSEMOVE, WM_MBUTTONDOWN, WM_RBUTTONUP}) {
        PostMessageW(tray_, msg, 0, MAKELPARAM(4, 4));
    }
    // A right press after them opens the menu: they have been handled by then.
    ASSERT_NO_FATAL_FAILURE(TrayRoundTrip());
    EXPECT_FALSE(IsWindowVisible(game_));
    PostMessageW(tray_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    PostMessageW(tray_, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(game_) != FALSE; })) << "the tray press did not show it";
    EXPECT_TRUE(IsZoomed(game_)) << "it came back in another state";

    // The shell's callback message is always answered with 1, whatever it carries
    // (none of these opens a menu, which would hold the answer back).
    for (LPARAM mouse : {WM_MOUSEMOVE, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_MBUTTONDOWN, WM_RBUTTONUP, 0}) {
        DWORD_PTR answer = 0;
        ASSERT_TRUE(SendMessageTimeoutW(game_, WM_USER + 1, 0, mouse, SMTO_ABORTIFHUNG, 3000, &answer));
        EXPECT_EQ(answer, 1u) << "mouse message " << mouse;
    }
    EXPECT_TRUE(IsZoomed(game_));

    ClickCentre(game_, WindowButtonRect(w, kMin));
    ASSERT_TRUE(WaitUntil([&] { return IsIconic(game_) != FALSE; })) << "minbtn did not minimize";
    PostMessageW(tray_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    PostMessageW(tray_, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
    ASSERT_NO_FATAL_FAILURE(TrayRoundTrip());
    EXPECT_TRUE(IsIconic(game_));
    ASSERT_NO_FATAL_FAILURE(Leave());
}

TEST_F(GameStage, TrayMenuShowsTheGameOrAsksToLeave) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ClickCentre(game_, WindowButtonRect(ClientWidth(game_), kHide));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(game_); }));

    // Escape closes the menu and changes nothing.
    HWND menu = OpenTrayMenu();
    ASSERT_NE(menu, nullptr) << "no menu on a right press";
    PostKey(menu, VK_ESCAPE);
    ASSERT_TRUE(WaitUntil([&] { return FindWindows(p_->Pid(), L"#32768", nullptr).empty(); }));
    ASSERT_NO_FATAL_FAILURE(TrayRoundTrip());
    EXPECT_FALSE(IsWindowVisible(game_));

    // The first item, "显示游戏界面", shows the hidden window.
    ASSERT_NO_FATAL_FAILURE(PickTrayItem(TrayItem::Show));
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(game_) != FALSE; })) << "the first item did not show it";
    EXPECT_TRUE(NoQuestion());

    // The last, "退出游戏", asks; No leaves the window and the icon.
    ASSERT_NO_FATAL_FAILURE(PickTrayItem(TrayItem::Exit));
    HWND box = WaitQuestion();
    ASSERT_NE(box, nullptr);
    AnswerNo(box);
    ASSERT_TRUE(RoundTrip(game_));
    EXPECT_TRUE(p_->Running());
    EXPECT_TRUE(IsWindowVisible(game_));
    EXPECT_TRUE(IsTrayIcon(tray_));

    // And Yes, from the menu too, ends the game.
    ASSERT_NO_FATAL_FAILURE(PickTrayItem(TrayItem::Exit));
    box = WaitQuestion();
    ASSERT_NE(box, nullptr);
    ASSERT_NO_FATAL_FAILURE(AnswerYesAndExpectTheEnd(box));
}

// The tray menu's exit question is open when the login window ends (by any other
// close request): the login window takes the game window, and the question, with
// it, and the program ends cleanly behind them.
// When the task bar is made anew (the shell restarted), every icon is gone: the
// game window puts its icon back, or a game hidden in the tray could not return.
TEST_F(GameStage, TheTrayIconComesBackWhenTheTaskBarIsMadeAgain) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ShowWindow(game_, SW_HIDE);  // in the tray, where only the icon brings it back
    // What a restarted shell forgets: the icon, taken away as the shell would.
    NOTIFYICONDATAW gone = {};
    gone.cbSize = sizeof(gone);
    gone.hWnd = game_;
    gone.uID = 0;
    ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &gone));
    ASSERT_TRUE(WaitUntil([&] { return !IsTrayIcon(tray_); })) << "the icon did not go";
    const std::vector<HWND> before = TrayIcons();
    SendMessageW(game_, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    HWND back = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        for (HWND icon : TrayIcons()) {
            if (std::find(before.begin(), before.end(), icon) == before.end()) back = icon;
        }
        return back != nullptr;
    })) << "no tray icon after the task bar was made again";
    // And it works: a press shows the game again.
    PostMessageW(back, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    PostMessageW(back, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
    EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(game_) != FALSE; })) << "the icon does not bring the game back";
    tray_ = back;
    ASSERT_NO_FATAL_FAILURE(Leave());
}

TEST_F(GameStage, TheLoginWindowEndingUnderTheTrayQuestionEndsTheProgramCleanly) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    PostMessageW(game_, WM_COMMAND, 40007, 0);  // the menu's "退出游戏"
    HWND box = WaitQuestion();
    ASSERT_NE(box, nullptr);
    PostMessageW(login_, WM_SYSCOMMAND, SC_CLOSE, 0);
    DWORD code = 12345;
    ASSERT_TRUE(p_->WaitExit(kExitTimeout, &code)) << "the client did not end";
    EXPECT_EQ(code, 0u);
    EXPECT_TRUE(WaitUntil([&] { return !IsTrayIcon(tray_); })) << "the tray icon stayed";
}

TEST_F(GameStage, EveryWayOutAsksAndOnlyYesLeaves) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    struct Way {
        const char* name;
        void (*ask)(HWND game);
    };
    const Way ways[] = {
        {"closebtn", [](HWND g) { ClickCentre(g, WindowButtonRect(ClientWidth(g), kClose)); }},
        {"WM_CLOSE", [](HWND g) { PostMessageW(g, WM_CLOSE, 0, 0); }},
        {"Alt+F4",
         [](HWND g) {
             // As the keyboard sends it: F4 with the Alt key down (context bit 29).
             PostMessageW(g, WM_SYSKEYDOWN, VK_F4, 0x203E0001);
             PostMessageW(g, WM_SYSKEYUP, VK_F4, 0xE03E0001);
         }},
        {"system menu Close", [](HWND g) { PostMessageW(g, WM_SYSCOMMAND, SC_CLOSE, 0); }},
    };
    const RECT before = Rect(game_);
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        way.ask(game_);
        HWND box = WaitQuestion();
        ASSERT_NE(box, nullptr);
        AnswerNo(box);
        ASSERT_TRUE(RoundTrip(game_));
        ASSERT_TRUE(p_->Running());
        EXPECT_TRUE(IsWindowVisible(game_));
        EXPECT_TRUE(IsZoomed(game_));
        RECT now = Rect(game_);
        EXPECT_TRUE(EqualRect(&now, &before));
        EXPECT_TRUE(IsTrayIcon(tray_));
    }
    // WM_CLOSE itself is answered with 1 once the question is: sent from a thread of
    // our own, since the answer waits for the box.
    struct Sent {
        HWND game;
        DWORD_PTR answer;
    } sent{game_, 0};
    HANDLE sender = CreateThread(
        nullptr, 0,
        [](void* p) WINAPI -> DWORD {
            auto* s = static_cast<Sent*>(p);
            return SendMessageTimeoutW(s->game, WM_CLOSE, 0, 0, SMTO_NORMAL, 20000, &s->answer) ? 0 : 1;
        },
        &sent, 0, nullptr);
    ASSERT_NE(sender, nullptr);
    HWND asked = WaitQuestion();
    ASSERT_NE(asked, nullptr);
    AnswerNo(asked);
    ASSERT_EQ(WaitForSingleObject(sender, 10000), WAIT_OBJECT_0);
    DWORD failed = 1;
    GetExitCodeThread(sender, &failed);
    CloseHandle(sender);
    EXPECT_EQ(failed, 0u);
    EXPECT_EQ(sent.answer, 1u);
    EXPECT_TRUE(p_->Running());

    // Escape and Return are no way out.
    PostKey(game_, VK_ESCAPE);
    PostKey(game_, VK_RETURN);
    ASSERT_TRUE(RoundTrip(game_));
    EXPECT_TRUE(NoQuestion());
    EXPECT_TRUE(p_->Running());
    EXPECT_TRUE(IsWindowVisible(game_));

    ways[2].ask(game_);
    HWND box = WaitQuestion();
    ASSERT_NE(box, nullptr);
    ASSERT_NO_FATAL_FAILURE(AnswerYesAndExpectTheEnd(box));
}

TEST_F(GameStage, F8SwitchesBetweenTheScreenAndTheWorkArea) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    const RECT wa = WorkArea();
    const RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    struct Step {
        DWORD style;  // the whole style written
        RECT rect;
    };
    // Besides what was written: WS_VISIBLE, set again by the repositioning, and
    // WS_CLIPSIBLINGS, which the system keeps on every top-level window.
    const DWORD systemBits = WS_VISIBLE | WS_CLIPSIBLINGS;
    const Step steps[] = {
        {WS_POPUP, screen},
        {WS_MAXIMIZE, {0, 0, wa.right, wa.bottom}},
        {WS_POPUP, screen},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "F8 #" << (&s - steps) + 1);
        PostKey(game_, VK_F8);
        // The style is written before the window is placed and shown again: wait for
        // all of it.
        ASSERT_TRUE(WaitUntil([&] {
            const RECT now = Rect(game_);
            return (static_cast<DWORD>(GetWindowLongW(game_, GWL_STYLE)) & ~systemBits) == s.style &&
                   IsWindowVisible(game_) && EqualRect(&now, &s.rect);
        })) << "style "
            << std::hex << GetWindowLongW(game_, GWL_STYLE);
        EXPECT_TRUE(IsWindowVisible(game_));
        RECT rc = Rect(game_);
        EXPECT_TRUE(EqualRect(&rc, &s.rect)) << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom;
    }
    ASSERT_NO_FATAL_FAILURE(Leave());
}

// The player's keys go to the game page nearly all the time: F8 pressed there
// switches full screen, once per press, and back.
TEST_F(GameStage, F8InTheGamePageSwitchesFullScreenOncePerPress) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    HWND page = InnermostChild(game_);
    ASSERT_NE(page, nullptr) << "the game window shows no page window";
    const RECT wa = WorkArea();
    const RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const DWORD systemBits = WS_VISIBLE | WS_CLIPSIBLINGS;
    auto styleIs = [&](DWORD style) {
        return (static_cast<DWORD>(GetWindowLongW(game_, GWL_STYLE)) & ~systemBits) == style;
    };
    PostKey(page, VK_F8);
    ASSERT_TRUE(WaitUntil([&] {
        const RECT now = Rect(game_);
        return styleIs(WS_POPUP) && IsWindowVisible(game_) && EqualRect(&now, &screen);
    })) << "F8 in the page did not switch to full screen";
    // Once: after a round trip through the queue it is still full screen.
    ASSERT_TRUE(RoundTrip(game_));
    EXPECT_TRUE(styleIs(WS_POPUP)) << "switched more than once: " << std::hex << GetWindowLongW(game_, GWL_STYLE);
    // A key held down repeats: no switch for the repeats.
    PostMessageW(page, WM_KEYDOWN, VK_F8, 0x40000001);
    ASSERT_TRUE(RoundTrip(game_));
    EXPECT_TRUE(styleIs(WS_POPUP));
    PostKey(page, VK_F8);
    ASSERT_TRUE(WaitUntil([&] {
        const RECT now = Rect(game_);
        const RECT back = {0, 0, wa.right, wa.bottom};
        return styleIs(WS_MAXIMIZE) && IsWindowVisible(game_) && EqualRect(&now, &back);
    })) << "F8 in the page did not switch back";
    ASSERT_NO_FATAL_FAILURE(Leave());
}

// A second start (a player clicking the desktop icon again) still says the client
// runs, and then the running client's game window comes to the front as it was.
TEST_F(GameStage, ASecondStartBringsTheGameWindowBack) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    struct Case {
        const char* what;
        int clickFirst;  // the window button that puts the game away
        bool (*away)(HWND);
    };
    const Case cases[] = {
        {"hidden to the tray", kHide, [](HWND g) { return !IsWindowVisible(g); }},
        {"minimized", kMin, [](HWND g) { return IsIconic(g) != FALSE; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClickCentre(game_, WindowButtonRect(ClientWidth(game_), c.clickFirst));
        ASSERT_TRUE(WaitUntil([&] { return c.away(game_); }));
        ClientProcess& second = Launch(exe_);
        HWND box = WaitForWindow(second.Pid(), L"#32770", kCaption);
        ASSERT_NE(box, nullptr) << "the second start said nothing";
        EXPECT_EQ(MessageBoxText(box), kTextAlreadyRunning);
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        DWORD code = 1;
        ASSERT_TRUE(second.WaitExit(kExitTimeout, &code));
        EXPECT_EQ(code, 0u);
        EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(game_) && !IsIconic(game_) && IsZoomed(game_); }))
            << "the game window did not come back maximized";
        EXPECT_FALSE(IsWindowVisible(login_)) << "the login stage came back instead";
    }
    ASSERT_NO_FATAL_FAILURE(Leave());
}

// With the exit question open over the game, a second start brings that question
// forward: the game window is disabled under it, and the box is what to answer.
TEST_F(GameStage, ASecondStartBringsTheOpenQuestionForward) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    PostMessageW(game_, WM_CLOSE, 0, 0);
    HWND question = WaitQuestion();
    ASSERT_NE(question, nullptr);
    // The player turns to another program.
    HWND other = CreateWindowExW(0, L"STATIC", L"elsewhere", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    BringToFront(other);
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == other; }));
    ClientProcess& second = Launch(exe_);
    HWND box = WaitForWindow(second.Pid(), L"#32770", kCaption);
    ASSERT_NE(box, nullptr) << "the second start said nothing";
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    DWORD code = 1;
    ASSERT_TRUE(second.WaitExit(kExitTimeout, &code));
    EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == question; }))
        << "the question did not come forward (the foreground is " << GetForegroundWindow() << ")";
    DestroyWindow(other);
    AnswerYesAndExpectTheEnd(question);
}

// A client of another game (another name) is another program to the player: its
// second start brings its own window forward and leaves this game alone.
TEST_F(GameStage, ASecondStartOfAnotherGameLeavesThisOneAlone) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ClickCentre(game_, WindowButtonRect(ClientWidth(game_), kHide));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(game_); }));
    const std::wstring other = VariantWithConfig(L"other-game", ShippedConfigWith("<clientName value=\"Other\" />"));
    ClientProcess& first = Launch(other);
    HWND otherLogin = WaitForWindow(first.Pid(), L"VexaClientFrame", L"Other");
    ASSERT_NE(otherLogin, nullptr);
    PostMessageW(otherLogin, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ASSERT_TRUE(WaitUntil([&] { return IsIconic(otherLogin) != FALSE; }));
    ClientProcess& second = Launch(other);
    HWND box = WaitForWindow(second.Pid(), L"#32770", kCaption);
    ASSERT_NE(box, nullptr);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    DWORD code = 1;
    ASSERT_TRUE(second.WaitExit(kExitTimeout, &code));
    EXPECT_EQ(code, 0u);
    // Its own login window came back: the request went out and was answered.
    ASSERT_TRUE(WaitUntil([&] { return !IsIconic(otherLogin); })) << "the other game did not come forward";
    EXPECT_TRUE(RoundTrip(otherLogin));
    EXPECT_FALSE(IsWindowVisible(game_)) << "this game's window answered another game's request";
    EXPECT_FALSE(IsWindowVisible(login_));
    CloseAndExpectExitZero(first, otherLogin);
    ASSERT_NO_FATAL_FAILURE(TrayRoundTrip());  // this client took every message posted to it before
    EXPECT_FALSE(IsWindowVisible(game_));
    ASSERT_NO_FATAL_FAILURE(Leave());
}

TEST_F(GameStage, SettingsPopupOpensAtTheAnchorAndFollowsTheWindow) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    HWND popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(WindowText(popup), L"colorskin");
    EXPECT_EQ(GetWindow(popup, GW_OWNER), game_);
    EXPECT_TRUE(GetWindowLongW(popup, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    const DWORD style = static_cast<DWORD>(GetWindowLongW(popup, GWL_STYLE));
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_EQ(style & (WS_CAPTION | WS_THICKFRAME), 0u);

    // Elsewhere: the game window restored and moved; the popup comes along on the
    // next click, the same window at the new anchor.
    ShowWindow(game_, SW_RESTORE);
    ASSERT_TRUE(WaitUntil([&] { return !IsZoomed(game_); }));
    SetWindowPos(game_, nullptr, 37, 23, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ASSERT_TRUE(WaitUntil([&] { return Rect(game_).left == 37; }));
    HWND again = OpenPopup();
    EXPECT_EQ(again, popup) << "a second popup was made";
    EXPECT_EQ(FindWindows(p_->Pid(), L"ColorSkinWindow", nullptr, false).size(), 1u);

    // A click on the game window takes the focus away: the popup hides. A real
    // click, as the player's: a posted one does not move the focus.
    const POINT elsewhere = ClientToScreenPoint(game_, 600, 300);
    ClickAt(elsewhere.x, elsewhere.y);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(popup); })) << "the popup stayed after losing the focus";

    // Escape in the popup destroys it; the next click makes a new one that works.
    again = OpenPopup();
    ASSERT_EQ(again, popup);
    PostKey(popup, VK_ESCAPE);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(popup); })) << "Escape did not close the popup";
    HWND fresh = OpenPopup();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, popup);
    EXPECT_TRUE(p_->Running());
    ClickClient(fresh, 29, 9);  // quanping still acts on the game window
    EXPECT_TRUE(WaitUntil([&] { return (GetWindowLongW(game_, GWL_STYLE) & WS_POPUP) != 0; }));
    ASSERT_NO_FATAL_FAILURE(Leave());
}

TEST_F(GameStage, QuanpingTogglesFullScreenAndHidesThePopup) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    const RECT wa = WorkArea();
    const RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const RECT expected[] = {screen, {0, 0, wa.right, wa.bottom}};
    for (const RECT& want : expected) {
        SCOPED_TRACE(testing::Message() << "switch to " << want.right << " x " << want.bottom);
        HWND popup = OpenPopup();
        ASSERT_NE(popup, nullptr);
        const DWORD before = static_cast<DWORD>(GetWindowLongW(game_, GWL_STYLE));
        ClickClient(popup, 29, 9);
        ASSERT_TRUE(WaitUntil([&] { return static_cast<DWORD>(GetWindowLongW(game_, GWL_STYLE)) != before; }));
        ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(popup); })) << "the popup stayed";
        RECT rc = Rect(game_);
        EXPECT_TRUE(EqualRect(&rc, &want)) << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom;
    }
    ASSERT_NO_FATAL_FAILURE(Leave());
}

// Start with Windows is the player's own: the per-user Run value named after the
// game, which a standard user may write. The button turns it on and off, shows
// which it is, and turning it off also removes an older version's machine-wide value
// when that starts this program (and only then).
TEST_F(GameStage, KaijiqidongTurnsStartingWithWindowsOnAndOffForThisUser) {
    struct Case {
        const wchar_t* folder;
        bool oldValueIsOurs;  // the machine-wide "TEST" value starts this program
    };
    const Case cases[] = {{L"game-run", false}, {L"game run", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.folder));
        DeleteRunValue();
        DeleteUserRunValue();
        const std::wstring exe = VariantWithConfig(c.folder, HandOffConfig());
        const std::wstring quoted = L"\"" + exe + L"\"";
        ASSERT_NO_FATAL_FAILURE(StartGame(exe));
        HWND popup = OpenPopup();
        ASSERT_NE(popup, nullptr);
        Settle(popup);
        const RECT button = {ClientToScreenPoint(popup, 0, 18).x, ClientToScreenPoint(popup, 0, 18).y,
                             ClientToScreenPoint(popup, kPopupWidth, 36).x,
                             ClientToScreenPoint(popup, kPopupWidth, 36).y};
        const std::vector<uint32_t> offFace = ScreenPixels(button);

        // On: the per-user value, the quoted path, and nothing machine-wide.
        ClickClient(popup, 29, 27);
        std::wstring value;
        DWORD type = 0, bytes = 0;
        ASSERT_TRUE(WaitUntil([&] { return ReadUserRunValue(value, type, bytes); })) << "no per-user Run value";
        EXPECT_EQ(_wcsicmp(value.c_str(), quoted.c_str()), 0) << Narrow(value);
        EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
        EXPECT_EQ(bytes, (quoted.size() + 1) * sizeof(wchar_t)) << "the terminating null is part of the value";
        std::wstring machine;
        EXPECT_FALSE(ReadRunValue(machine, type, bytes)) << "written machine-wide";
        EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(popup); })) << "the popup stayed";

        // Opened again, the button is held down.
        popup = OpenPopup();
        ASSERT_NE(popup, nullptr);
        Settle(popup);
        const std::vector<uint32_t> onFace = ScreenPixels(button);
        EXPECT_NE(onFace, offFace) << "the button does not show that it is on";

        // Off: the value goes, and an older machine-wide value only when it is ours.
        const std::wstring old = c.oldValueIsOurs ? quoted : L"\"C:\\Other\\Other.exe\"";
        ASSERT_TRUE(WriteRunValue(old));
        ClickClient(popup, 29, 27);
        ASSERT_TRUE(WaitUntil([&] { return !ReadUserRunValue(value, type, bytes); })) << "still on";
        EXPECT_EQ(ReadRunValue(machine, type, bytes), !c.oldValueIsOurs) << "the machine-wide value";
        EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(popup); })) << "the popup stayed";
        popup = OpenPopup();
        ASSERT_NE(popup, nullptr);
        Settle(popup);
        // Its normal face, or its lit one if the pointer's last move over it arrives late:
        // either way not the held-down face.
        EXPECT_NE(ScreenPixels(button), onFace) << "the button still shows on";
        ASSERT_NO_FATAL_FAILURE(Leave());
        DeleteRunValue();
    }
}

TEST_F(GameStage, QinglihuancunClearsTheCacheButKeepsCookies) {
    const std::wstring pages[] = {L"http://127.0.0.1:9/orvanta-e2e/a.htm", L"http://127.0.0.1:9/orvanta-e2e/b.htm",
                                  L"http://127.0.0.1:9/orvanta-e2e/" + std::wstring(3000, L'x')};
    for (const std::wstring& url : pages) ASSERT_TRUE(SeedCacheEntry(url)) << "cannot seed " << url.size();
    ASSERT_TRUE(InternetSetCookieW(kCookieSite, L"orvanta_e2e", L"kept; expires=Sat, 01-Jan-2039 00:00:00 GMT"));
    ASSERT_FALSE(CookieEntries().empty()) << "the seeded cookie is not in the cache";
    for (const std::wstring& url : pages) ASSERT_TRUE(InCache(url));

    ASSERT_NO_FATAL_FAILURE(StartGame());
    HWND popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    ClickClient(popup, 29, 45);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(popup); })) << "the popup stayed";
    // The walk runs in the background: its end is when the entries are gone.
    for (const std::wstring& url : pages) {
        SCOPED_TRACE(url.size());
        EXPECT_TRUE(WaitUntil([&] { return !InCache(url); })) << "a seeded entry survived";
    }
    EXPECT_FALSE(CookieEntries().empty()) << "the cookie went too";
    ASSERT_NO_FATAL_FAILURE(Leave());

    for (const std::wstring& name : CookieEntries()) DeleteUrlCacheEntryW(name.c_str());
    for (const std::wstring& url : pages) DeleteUrlCacheEntryW(url.c_str());
}

TEST_F(GameStage, LinkButtonsOpenTheirPagesInTheDefaultBrowser) {
    struct RecorderGuard {
        ~RecorderGuard() { RemoveUrlRecorder(); }
    } guard;
    const std::wstring record = InstallUrlRecorder();
    ASSERT_FALSE(record.empty());
    ASSERT_NO_FATAL_FAILURE(StartGame());
    struct Link {
        LinkButton button;
        const wchar_t* url;
    };
    const Link links[] = {
        {kGuanfang, ORVANTA_URL_GAME_HOME},
        {kLuntan, ORVANTA_URL_GAME_HOME},
        {kCharge, ORVANTA_URL_PLATFORM_PAY},
        {kKefu, ORVANTA_URL_PLATFORM_SERVICE},
    };
    std::string expected;
    for (const Link& l : links) {
        SCOPED_TRACE(Narrow(l.url));
        ClickCentre(game_, LinkButtonRect(ClientWidth(game_), l.button));
        expected += Narrow(l.url) + "\n";
        EXPECT_TRUE(WaitUntil([&] { return ReadFileBytes(record) == expected; }, 8000))
            << "recorded: " << ReadFileBytes(record);
    }
    // Reload opens nothing outside: a page opened after it is the next one recorded.
    ClickCentre(game_, LinkButtonRect(ClientWidth(game_), kReenter));
    ClickCentre(game_, LinkButtonRect(ClientWidth(game_), kGuanfang));
    expected += Narrow(ORVANTA_URL_GAME_HOME) + "\n";
    EXPECT_TRUE(WaitUntil([&] { return ReadFileBytes(record) == expected; }, 8000))
        << "recorded: " << ReadFileBytes(record);
    EXPECT_TRUE(p_->Running());
    ASSERT_NO_FATAL_FAILURE(Leave());
}

// A game page that cannot be reached is covered by the client's own page over the
// page's area; the toolbar's reload asks for the failed page again, and once it comes
// the cover goes.
TEST_F(GameStage, AnUnreachableGamePageIsCoveredAndReloadTriesItAgain) {
    LoopbackListener server;
    ASSERT_TRUE(server.Started());
    server.SetStatus(404);
    const std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/client?client=1";
    ASSERT_NO_FATAL_FAILURE(
        StartGame(VariantWithConfig(L"game-404", ShippedConfigWith("<loginURL value=\"" + url + "\" />"))));
    ASSERT_TRUE(WaitUntil([&] { return PageFailureCoverShown(game_); }, ScaledTimeout(15000))) << "no cover";
    // The page's area: the window under the 32-pixel title strip, inside the 2-pixel border.
    RECT cover = {};
    GetWindowRect(PageFailureCoverOf(game_), &cover);
    MapWindowPoints(nullptr, game_, reinterpret_cast<POINT*>(&cover), 2);
    RECT client = {};
    GetClientRect(game_, &client);
    const RECT area = {2, 32, client.right - 2, client.bottom - 2};
    EXPECT_TRUE(EqualRect(&cover, &area))
        << cover.left << "," << cover.top << "," << cover.right << "," << cover.bottom;
    EXPECT_FALSE(BrowserWindowShown(game_)) << "the engine's page still shows";

    server.SetStatus(200);
    const size_t asked = server.Requests().size();
    ClickCentre(game_, LinkButtonRect(ClientWidth(game_), kReenter));
    ASSERT_TRUE(WaitUntil([&] { return server.Requests().size() > asked; }, ScaledTimeout(10000)))
        << "reload asked for nothing";
    EXPECT_EQ(server.Requests().back(), "GET /client?client=1 HTTP/1.1");
    EXPECT_TRUE(
        WaitUntil([&] { return !PageFailureCoverShown(game_) && BrowserWindowShown(game_); }, ScaledTimeout(10000)))
        << "the cover stayed over a page that loaded";
    ASSERT_NO_FATAL_FAILURE(Leave());
}

}  // namespace
