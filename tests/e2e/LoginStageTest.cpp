// The login stage as a user meets it: the login window with its page laid over it,
// its buttons, dragging, closing, keys, and the hand-off to the game window.
#include "ClientTest.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "client/Brand.h"
#include "resources/PlayerText.h"
#include "resources/SkinNames.h"
#include "tests/support/Narrow.h"

using namespace e2e;
using testsupport::Narrow;

namespace {

const RECT kMini = {933, 218, 980, 268};
const RECT kClose = {981, 218, 1041, 268};

class LoginStage : public ClientTest {
protected:
    // Starts a client and waits for its login window and overlay.
    void StartAndFind(const std::wstring& exe, const wchar_t* title = L"Orvanta") {
        p_ = &Launch(exe);
        login_ = WaitForWindow(p_->Pid(), L"VexaClientFrame", title);
        ASSERT_NE(login_, nullptr) << "no login window";
        overlay_ = WaitForWindow(p_->Pid(), L"VexaClientFrame", L"VexaWindow");
        ASSERT_NE(overlay_, nullptr) << "no overlay";
    }
    RECT Rect(HWND w) {
        RECT rc = {};
        GetWindowRect(w, &rc);
        return rc;
    }
    // The overlay sits at the given offset from the login window, 482 x 365.
    bool OverlayAt(int dx, int dy) {
        RECT l = Rect(login_), o = Rect(overlay_);
        return o.left == l.left + dx && o.top == l.top + dy && o.right - o.left == 482 && o.bottom - o.top == 365;
    }
    // The client ends with 0, and no question shows while it does.
    void ExpectEndWithoutAQuestion() {
        DWORD code = 1;
        ASSERT_TRUE(WaitUntil(
            [&] {
                EXPECT_TRUE(FindWindows(p_->Pid(), L"#32770", nullptr).empty());
                return p_->WaitExit(0, &code);
            },
            kExitTimeout))
            << "the program did not end";
        EXPECT_EQ(code, 0u);
    }
    POINT Centre(const RECT& rc) {
        return ClientToScreenPoint(login_, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    }
    // A round trip through the client's input: a real click on minbtn minimizes
    // the login window once every earlier real input has been handled; then it is
    // restored.
    void RealInputRoundTrip() {
        POINT m = Centre(kMini);
        ClickAt(m.x, m.y);
        ASSERT_TRUE(WaitUntil([&] { return IsIconic(login_) != FALSE; })) << "minbtn did not minimize";
        ShowWindow(login_, SW_RESTORE);
        ASSERT_TRUE(WaitUntil([&] { return !IsIconic(login_) && OverlayAt(570, 275); }));
        BringToFront(login_);
    }

    ClientProcess* p_ = nullptr;
    HWND login_ = nullptr;
    HWND overlay_ = nullptr;
};

TEST_F(LoginStage, OverlayIsALayeredPopupOverItsRectangle) {
    StartAndFind(ClientExe());
    RECT l = Rect(login_);
    EXPECT_EQ(l.right - l.left, 1158);
    EXPECT_EQ(l.bottom - l.top, 730);
    ASSERT_TRUE(WaitUntil([&] { return OverlayAt(570, 275); })) << "overlay not at +570,+275 sized 482x365";
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(overlay_, GWL_STYLE)), 0x94080000u);
    EXPECT_TRUE(GetWindowLongW(overlay_, GWL_EXSTYLE) & WS_EX_LAYERED);
    COLORREF key = 0;
    BYTE alpha = 0;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(overlay_, &key, &alpha, &flags));
    EXPECT_TRUE(flags & LWA_COLORKEY);
    EXPECT_EQ(key, RGB(0, 255, 0));
    EXPECT_EQ(GetWindow(overlay_, GW_OWNER), login_);
    // The login window itself has an alpha background.
    EXPECT_TRUE(GetWindowLongW(login_, GWL_EXSTYLE) & WS_EX_LAYERED);
    CloseAndExpectExitZero(*p_, login_);
}

TEST_F(LoginStage, ButtonsSitAtTheirConfiguredRectangles) {
    StartAndFind(ClientExe());
    for (const RECT& rc : {kMini, kClose}) {
        SCOPED_TRACE(testing::Message() << "button at " << rc.left << "," << rc.top);
        // Inside the button: ordinary client clicks; just outside: the caption band.
        EXPECT_EQ(HitTestClient(login_, rc.left, rc.top), HTCLIENT);
        EXPECT_EQ(HitTestClient(login_, rc.right - 1, rc.bottom - 1), HTCLIENT);
        EXPECT_EQ(HitTestClient(login_, rc.left, rc.top - 1), HTCAPTION);
        EXPECT_EQ(HitTestClient(login_, rc.left, rc.bottom), HTCAPTION);
    }
    EXPECT_EQ(HitTestClient(login_, kMini.right, kMini.top + 5), HTCAPTION);  // the gap between them
    EXPECT_EQ(HitTestClient(login_, kClose.right, kClose.top + 5), HTCAPTION);
    CloseAndExpectExitZero(*p_, login_);
}

TEST_F(LoginStage, MinimizeButtonMinimizesAndTheOverlayFollows) {
    StartAndFind(ClientExe());
    ASSERT_TRUE(WaitUntil([&] { return OverlayAt(570, 275); }));
    BringToFront(login_);
    POINT c = Centre(kMini);
    ClickAt(c.x, c.y);
    ASSERT_TRUE(WaitUntil([&] { return IsIconic(login_) != FALSE; })) << "not minimized";
    // The overlay went along with the minimized window, off the desktop.
    RECT o = Rect(overlay_);
    RECT wa = WorkArea();
    EXPECT_FALSE(o.left >= wa.left && o.left < wa.right && o.top >= wa.top && o.top < wa.bottom)
        << "overlay stayed at " << o.left << "," << o.top;
    ShowWindow(login_, SW_RESTORE);
    ASSERT_TRUE(WaitUntil([&] { return !IsIconic(login_) && OverlayAt(570, 275); })) << "overlay did not come back";
    CloseAndExpectExitZero(*p_, login_);
}

TEST_F(LoginStage, DraggingTheBackgroundMovesWindowAndOverlayButNotFromAButton) {
    StartAndFind(ClientExe());
    ASSERT_TRUE(WaitUntil([&] { return OverlayAt(570, 275); }));
    BringToFront(login_);
    RECT before = Rect(login_);
    POINT from = ClientToScreenPoint(login_, 300, 420);  // the castle: opaque artwork
    DragFromTo(from.x, from.y, from.x + 60, from.y + 40);
    ASSERT_TRUE(WaitUntil([&] { return Rect(login_).left == before.left + 60; })) << "window not dragged";
    RECT after = Rect(login_);
    EXPECT_EQ(after.top, before.top + 40);
    EXPECT_TRUE(WaitUntil([&] { return OverlayAt(570, 275); })) << "overlay lost its offset";
    // Placing the overlay along the way never took the focus from the login window.
    EXPECT_EQ(GetForegroundWindow(), login_);

    // A press on the close button is not a drag, and letting go outside is no click.
    POINT c = Centre(kClose);
    DragFromTo(c.x, c.y, c.x - 200, c.y + 150);
    ASSERT_NO_FATAL_FAILURE(RealInputRoundTrip());
    RECT still = Rect(login_);
    EXPECT_EQ(still.left, after.left);
    EXPECT_EQ(still.top, after.top);
    EXPECT_TRUE(FindWindows(p_->Pid(), L"#32770", nullptr).empty()) << "a release outside clicked";
    CloseAndExpectExitZero(*p_, login_);
}

TEST_F(LoginStage, CloseButtonAsksFirst) {
    StartAndFind(ClientExe());
    BringToFront(login_);
    RECT before = Rect(login_);
    for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer == IDNO ? "No" : "Yes");
        POINT c = Centre(kClose);
        ClickAt(c.x, c.y);
        HWND box = WaitForWindow(p_->Pid(), L"#32770", kTextNoticeCaption);
        ASSERT_NE(box, nullptr) << "no question";
        EXPECT_EQ(MessageBoxText(box), kTextLoginExitQuestion);
        EXPECT_EQ(GetWindow(box, GW_OWNER), login_);
        EXPECT_NE(GetDlgItem(box, IDYES), nullptr);
        EXPECT_NE(GetDlgItem(box, IDNO), nullptr);
        PostMessageW(box, WM_COMMAND, static_cast<WPARAM>(answer), 0);
        if (answer == IDNO) {
            ASSERT_TRUE(WaitUntil([&] { return FindWindows(p_->Pid(), L"#32770", nullptr).empty(); }));
            ASSERT_TRUE(RoundTrip(login_));
            EXPECT_TRUE(p_->Running());
            EXPECT_TRUE(IsWindowVisible(login_));
            EXPECT_TRUE(IsWindowVisible(overlay_));
            RECT now = Rect(login_);
            EXPECT_TRUE(EqualRect(&now, &before));
            BringToFront(login_);
        }
    }
    DWORD code = 1;
    ASSERT_TRUE(p_->WaitExit(kExitTimeout, &code));
    EXPECT_EQ(code, 0u);
}

TEST_F(LoginStage, SystemCloseEndsWithoutAsking) {
    StartAndFind(ClientExe());
    PostMessageW(login_, WM_SYSCOMMAND, SC_CLOSE, 0);
    ExpectEndWithoutAQuestion();
}

// Alt+F4 typed in the login page ends the program as Alt+F4 on the login window
// does: no question, exit code 0, rather than a login window left without its page.
TEST_F(LoginStage, AltF4InTheLoginPageEndsWithoutAsking) {
    StartAndFind(ClientExe());
    HWND page = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (page = InnermostChild(overlay_)) != nullptr; }, 15000)) << "no page window";
    PostMessageW(page, WM_SYSKEYDOWN, VK_F4, 0x20000001);  // the context bit: Alt is down
    PostMessageW(page, WM_SYSKEYUP, VK_F4, 0xE0000001);
    ExpectEndWithoutAQuestion();
}

TEST_F(LoginStage, EnterAndEscapeDoNothing) {
    StartAndFind(ClientExe());
    ASSERT_TRUE(WaitUntil([&] { return OverlayAt(570, 275); }));
    BringToFront(login_);
    // To the login window and, Escape above all, to the overlay's own window: closing
    // the overlay would leave the player without the login page.
    for (HWND target : {login_, overlay_}) {
        for (WORD vk : {VK_RETURN, VK_ESCAPE}) {
            PostMessageW(target, WM_KEYDOWN, vk, 0x00010001);
            PostMessageW(target, WM_KEYUP, vk, 0xC0010001);
        }
    }
    ASSERT_TRUE(RoundTrip(login_));
    EXPECT_TRUE(IsWindow(overlay_)) << "Escape closed the overlay";
    for (WORD vk : {VK_RETURN, VK_ESCAPE}) PressKey(vk);
    ASSERT_NO_FATAL_FAILURE(RealInputRoundTrip());
    ASSERT_TRUE(RoundTrip(login_));
    EXPECT_TRUE(p_->Running());
    EXPECT_TRUE(IsWindowVisible(login_));
    EXPECT_TRUE(IsWindowVisible(overlay_));
    EXPECT_TRUE(FindWindows(p_->Pid(), L"#32770", nullptr).empty());
    CloseAndExpectExitZero(*p_, login_);
}

TEST_F(LoginStage, TheOverlayRequestsTheLoginPage) {
    LoopbackListener listener;
    ASSERT_TRUE(listener.Started());
    const std::string url = "http://127.0.0.1:" + std::to_string(listener.Port()) + "/client";
    StartAndFind(VariantWithConfig(L"listener", ShippedConfigWith("<loginURL value=\"" + url + "\" />")));
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (const std::string& r : listener.Requests())
                if (r.rfind("GET /client ", 0) == 0) return true;
            return false;
        },
        15000))
        << "the login page was never requested";
    CloseAndExpectExitZero(*p_, login_);
}

// The keyword in a navigation of the login page: that navigation is cancelled and
// one game window opens, maximized, on that address.
TEST_F(LoginStage, KeywordNavigationHandsOffToOneGameWindow) {
    struct Case {
        const char* name;
        const char* hosts;  // gameHosts, or none
    };
    // The login page is the game page itself, so an uncancelled navigation would
    // show up as a second request. With a host list, its host must be on it.
    const Case cases[] = {{"any host", nullptr}, {"a listed host", " other.example, 127.0.0.1 "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackListener listener;
        ASSERT_TRUE(listener.Started());
        const std::string page = "http://127.0.0.1:" + std::to_string(listener.Port()) + "/play?client=1";
        const std::string hosts = c.hosts ? "<gameHosts value=\"" + std::string(c.hosts) + "\" />" : "";
        std::wstring exe = VariantWithConfig(std::wstring(L"handoff-") + (c.hosts ? L"listed" : L"any"),
                                             ShippedConfigWith("<loginURL value=\"" + page + "\" />" + hosts));
        p_ = &Launch(exe);
        HWND game = WaitForGameWindow(p_->Pid(), L"Orvanta", 15000);
        ASSERT_NE(game, nullptr) << "no game window";
        login_ = FindLoginWindow(p_->Pid(), L"Orvanta");
        ASSERT_NE(login_, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return IsZoomed(game) != FALSE; })) << "the game window is not maximized";
        EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(login_); })) << "the login window is still shown";
        EXPECT_TRUE(FindWindows(p_->Pid(), L"VexaClientFrame", L"VexaWindow").empty()) << "the overlay is still shown";
        ASSERT_TRUE(WaitUntil([&] { return !listener.Requests().empty(); }, 15000))
            << "the game page was never requested";
        Sleep(1000);
        std::vector<std::string> requests = listener.Requests();
        EXPECT_EQ(requests.size(), 1u) << "the login page's own navigation went ahead";
        for (const std::string& r : requests) EXPECT_EQ(r.rfind("GET /play?client=1 ", 0), 0u) << r;
        // Only one game window: every VexaClientFrame window is the login, the overlay or it.
        EXPECT_EQ(FindWindows(p_->Pid(), L"VexaClientFrame", nullptr, false).size(), 3u);

        PostMessageW(game, WM_CLOSE, 0, 0);
        HWND box = WaitForWindow(p_->Pid(), L"#32770", kTextNoticeCaption);
        ASSERT_NE(box, nullptr) << "closing the game did not ask";
        PostMessageW(box, WM_COMMAND, IDYES, 0);
        DWORD code = 1;
        ASSERT_TRUE(p_->WaitExit(kExitTimeout, &code));
        EXPECT_EQ(code, 0u);
    }
}

// A page cannot choose what the game window shows: an address holding the keyword
// that is no web address of the game (another scheme, another host than the listed
// ones) is stopped, and nothing opens; the login window stays.
TEST_F(LoginStage, AKeywordAddressThatIsNoGamePageOpensNothing) {
    struct Case {
        const char* name;
        const char* prefix;  // before the loopback page, or a whole address of its own
        const char* hosts;
    };
    const Case cases[] = {
        {"file", "file:///C:/windows/client=1.html", nullptr},
        {"mailto", "mailto:player@example.com?subject=client=1", nullptr},
        {"a web address behind about:", "about:blank#", nullptr},
        {"a host not listed", "", "orvanta.vexaplay.example"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackListener listener;
        ASSERT_TRUE(listener.Started());
        const std::string page = "http://127.0.0.1:" + std::to_string(listener.Port()) + "/play?client=1";
        const bool whole = std::string(c.prefix).find("client=") != std::string::npos;
        const std::string address = whole ? c.prefix : c.prefix + page;
        const std::string hosts = c.hosts ? "<gameHosts value=\"" + std::string(c.hosts) + "\" />" : "";
        std::wstring exe = VariantWithConfig(L"nohandoff-" + std::wstring(c.name, c.name + std::strlen(c.name)),
                                             ShippedConfigWith("<loginURL value=\"" + address + "\" />" + hosts));
        p_ = &Launch(exe);
        login_ = WaitForWindow(p_->Pid(), L"VexaClientFrame", L"Orvanta");
        ASSERT_NE(login_, nullptr);
        // The overlay's browser is made and asked for the address; a hand-off comes
        // within a second or two of that (the test above), so five is plenty.
        ASSERT_NE(WaitForWindow(p_->Pid(), L"VexaClientFrame", L"VexaWindow"), nullptr) << "no overlay";
        Sleep(5000);
        EXPECT_EQ(FindWindows(p_->Pid(), L"VexaClientFrame", nullptr, false).size(), 2u) << "a game window opened";
        EXPECT_TRUE(IsWindowVisible(login_)) << "the login window went away";
        EXPECT_TRUE(listener.Requests().empty()) << "the address was followed";
        CloseAndExpectExitZero(*p_, login_);
    }
}

// The login layout with its four link buttons declared (they ship commented out).
std::string LoginLayoutWithLinks(const std::wstring& exe) {
    std::vector<PackageEntry> entries;
    if (!ReadPackage(exe, entries)) return std::string();
    for (const PackageEntry& e : entries) {
        if (e.name != "login.xml") continue;
        std::string xml = e.bytes;
        // The comment that holds the link buttons (the layout opens with another, the
        // generator's note).
        const size_t link = xml.find(std::string(std::begin(kCtlOfficialButton), std::end(kCtlOfficialButton) - 1));
        if (link == std::string::npos) return std::string();
        const size_t open = xml.rfind("<!--", link), close = xml.find("-->", link);
        if (open == std::string::npos || close == std::string::npos) return std::string();
        xml.erase(close, 3);
        xml.erase(open, 4);
        return xml;
    }
    return std::string();
}

TEST_F(LoginStage, LinkButtonsOpenTheirPagesInTheDefaultBrowser) {
    // The overlay is moved down so that nothing covers the buttons' row.
    std::wstring exe = VariantWithConfig(L"links", ShippedConfigWith("<loginWebRect value=\"570,400,1052,640\" />"));
    std::string layout = LoginLayoutWithLinks(exe);
    ASSERT_FALSE(layout.empty());
    std::vector<PackageEntry> entries;
    ASSERT_TRUE(ReadPackage(exe, entries));
    PutEntry(entries, "login.xml", layout);
    ASSERT_TRUE(ReplaceResource(exe, L"ZIPRES", 101, 2052, MakeZip(entries)));

    struct RecorderGuard {
        ~RecorderGuard() { RemoveUrlRecorder(); }
    } guard;
    const std::wstring record = InstallUrlRecorder();
    ASSERT_FALSE(record.empty());
    struct Link {
        RECT rc;
        const wchar_t* url;
    };
    const Link links[] = {
        {{565, 276, 685, 318}, ORVANTA_URL_OFFICIAL},
        {{687, 276, 807, 318}, ORVANTA_URL_FORUM},
        {{809, 276, 929, 318}, ORVANTA_URL_SUPPORT},
        {{930, 276, 1050, 318}, ORVANTA_URL_RECHARGE},
    };
    StartAndFind(exe);
    std::string expected;
    for (const Link& l : links) {
        SCOPED_TRACE(Narrow(l.url));
        EXPECT_EQ(HitTestClient(login_, l.rc.left, l.rc.top), HTCLIENT);
        EXPECT_EQ(HitTestClient(login_, l.rc.right - 1, l.rc.bottom - 1), HTCLIENT);
        EXPECT_EQ(HitTestClient(login_, l.rc.left, l.rc.bottom), HTCAPTION);
        BringToFront(login_);
        POINT c = Centre(l.rc);
        ClickAt(c.x, c.y);
        expected += Narrow(l.url) + "\n";
        EXPECT_TRUE(WaitUntil([&] { return ReadFileBytes(record) == expected; }, 8000))
            << "recorded: " << ReadFileBytes(record);
    }
    CloseAndExpectExitZero(*p_, login_);
}

}  // namespace
