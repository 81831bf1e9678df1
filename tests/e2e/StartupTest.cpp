// Start-up as a user meets it: the first start shows the login window and writes
// the desktop shortcut, a second start is turned away, other configurations
// behave as configured, and closing the login window ends the process cleanly.
#include <gtest/gtest.h>

#include <objbase.h>

#include "ClientTest.h"
#include "resources/PlayerText.h"

using namespace e2e;

namespace {

using Startup = ClientTest;

// The client is run twice in turn, first to check the window and the shortcut, then to see the
// shortcut made anew. The first process has to be gone before the second launch, or that one would
// be turned away as a second start.
TEST_F(Startup, FirstStartShowsTheCentredLoginWindowAndWritesTheShortcut) {
    ClientProcess& p = Launch(ClientExe());
    HWND login = WaitForWindow(p.Pid(), L"VexaClientFrame", L"Orvanta");
    ASSERT_NE(login, nullptr) << "no login window titled Orvanta";

    // Frameless: the caption bits were taken off again while the window was made.
    LONG style = GetWindowLongW(login, GWL_STYLE);
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so comparing the masked style with 0
    // demands that both are off.
    EXPECT_EQ(style & WS_CAPTION, 0);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_TRUE(style & WS_VISIBLE);

    RECT rc;
    ASSERT_TRUE(GetWindowRect(login, &rc));
    EXPECT_EQ(rc.right - rc.left, 1158);
    EXPECT_EQ(rc.bottom - rc.top, 730);
    RECT wa = WorkArea();
    // The same integer steps as the centring, each half divided on its own, since another order
    // could be a pixel off. In a work area from 0,0 to 1920,1040 this gives 960 - 579 = 381 and
    // 520 - 365 = 155.
    int x = (wa.left + wa.right) / 2 - 1158 / 2;
    int y = (wa.top + wa.bottom) / 2 - 730 / 2;
    // In a work area narrower than the window the left edge wins: from 0 to 1024, x is 512 - 579 =
    // -67 and becomes 0, and the right-edge branch is skipped. The top wins over the bottom in the
    // same way.
    if (x < wa.left) x = wa.left;
    else if (x + 1158 > wa.right) x = wa.right - 1158;
    if (y < wa.top) y = wa.top;
    else if (y + 730 > wa.bottom) y = wa.bottom - 730;
    EXPECT_EQ(rc.left, x);
    EXPECT_EQ(rc.top, y);

    // Polled, because the window can be found before the file is written. The comparison below
    // ignores case, as Windows paths do.
    ASSERT_TRUE(WaitUntil([] { return FileExists(ShortcutPath()); }));
    EXPECT_EQ(_wcsicmp(ShortcutTarget(ShortcutPath()).c_str(), ClientExe().c_str()), 0) << "shortcut points elsewhere";
    CloseAndExpectExitZero(p, login);

    // Deleted by the user: the next start writes it again.
    ASSERT_TRUE(DeleteFileW(ShortcutPath().c_str()));
    ClientProcess& again = Launch(ClientExe());
    HWND login2 = WaitForWindow(again.Pid(), L"VexaClientFrame", L"Orvanta");
    ASSERT_NE(login2, nullptr);
    // Written once the window's first frame is out, which is about when it is found.
    EXPECT_TRUE(WaitUntil([] { return FileExists(ShortcutPath()); }));
    CloseAndExpectExitZero(again, login2);
}

// However the "already running" box is dismissed, the second process ends with 0
// and the first is left exactly as it was.
TEST_F(Startup, SecondStartIsTurnedAwayWithAMessage) {
    ClientProcess& first = Launch(ClientExe());
    HWND login = WaitForWindow(first.Pid(), L"VexaClientFrame", L"Orvanta");
    ASSERT_NE(login, nullptr);
    RECT before;
    // Taken once, ahead of all the rounds, so a small shift in any of them still shows against the
    // original place.
    GetWindowRect(login, &before);

    struct Dismissal {
        const char* name;
        std::function<void(HWND)> answer;
    };
    // Each answer is posted, so the test does not wait inside the box's own handling. Escape goes
    // to the OK button, not the box, because key messages belong to the control with the focus;
    // the dialog's message loop turns it into a cancel.
    const Dismissal dismissals[] = {
        {"OK button", [](HWND dlg) { PostMessageW(dlg, WM_COMMAND, IDOK, 0); }},
        {"close box", [](HWND dlg) { PostMessageW(dlg, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"Escape", [](HWND dlg) { PostMessageW(GetDlgItem(dlg, IDOK), WM_KEYDOWN, VK_ESCAPE, 0x00010001); }},
    };
    for (const Dismissal& d : dismissals) {
        SCOPED_TRACE(d.name);
        // Otherwise the file left by an earlier start would satisfy the check further down. The
        // result is ignored, since a file that is already missing is just as good.
        DeleteFileW(ShortcutPath().c_str());
        ClientProcess& second = Launch(ClientExe());
        HWND box = WaitForWindow(second.Pid(), L"#32770", kTextNoticeCaption);
        ASSERT_NE(box, nullptr) << "no message box from the second instance";
        EXPECT_EQ(MessageBoxText(box), kTextAlreadyRunning);
        EXPECT_EQ(MessageBoxIconKind(box), 32516) << "not the information icon";
        EXPECT_NE(GetDlgItem(box, IDOK), nullptr);
        EXPECT_EQ(GetDlgItem(box, IDYES), nullptr);
        // The second start still rewrote the shortcut before it looked for the first.
        EXPECT_TRUE(FileExists(ShortcutPath()));
        // Looked for while the box is still open; once the process has ended its windows are gone
        // and the check would mean nothing.
        EXPECT_TRUE(FindWindows(second.Pid(), L"VexaClientFrame", nullptr, false).empty());

        d.answer(box);
        // Starts as a value that is not the expected 0, so the check cannot pass on a code that
        // was never filled in.
        DWORD code = 12345;
        ASSERT_TRUE(second.WaitExit(kExitTimeout, &code));
        EXPECT_EQ(code, 0u);

        ASSERT_TRUE(first.Running());
        EXPECT_TRUE(IsWindowVisible(login));
        RECT after;
        GetWindowRect(login, &after);
        EXPECT_TRUE(EqualRect(&before, &after));
    }
    CloseAndExpectExitZero(first, login);
}

// Copies of the client with other configuration resources.
TEST_F(Startup, OtherConfigurationsBehaveAsConfigured) {
    // With `remove` set the configuration resource is taken out and `bytes` goes unused; otherwise
    // `bytes` replaces it. The last three fields are what the login window must then show.
    struct Case {
        const wchar_t* variant;
        bool remove;
        std::string bytes;
        const wchar_t* title;
        int width, height;
    };
    // The byte order mark FF FE, then each character followed by a zero byte, so '<' becomes 3C
    // 00. This gives valid UTF-16 little-endian only because the text is plain ASCII.
    const std::string utf16 = std::string("\xFF\xFE", 2) + [] {
        std::string s;
        for (char c : std::string(
                 "<microClient><clientName value=\"Other\"/><loginFrameSize value=\"300,200\"/></microClient>")) {
            s += c;
            s += '\0';
        }
        return s;
    }();
    // The first three must end alike, with no title and a 0 x 0 window. In "broken" the unclosed
    // loginFrameSize also costs the complete clientName before it. "renamed" shows that a replaced
    // resource does take effect.
    const Case cases[] = {
        {L"missing", true, "", L"", 0, 0},
        {L"utf16", false, utf16, L"", 0, 0},
        {L"broken", false, Utf8Config("<clientName value=\"Other\"/><loginFrameSize value=\"300,200\">"), L"", 0, 0},
        {L"renamed", false, Utf8Config("<clientName value=\"Orvanta Two\"/><loginFrameSize value=\"400,300\"/>"),
         L"Orvanta Two", 400, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.variant, c.variant + wcslen(c.variant)));
        std::wstring exe = Variant(c.variant);
        ASSERT_FALSE(exe.empty());
        if (c.remove) {
            ASSERT_TRUE(RemoveResource(exe, L"xml", 104));
        } else {
            ASSERT_TRUE(ReplaceResource(exe, L"xml", 104, 2052, c.bytes));
        }
        ClientProcess& p = Launch(exe);
        HWND login = WaitForWindow(p.Pid(), L"VexaClientFrame", c.title);
        ASSERT_NE(login, nullptr) << "no login window with the expected title";
        RECT rc;
        GetWindowRect(login, &rc);
        EXPECT_EQ(rc.right - rc.left, c.width);
        EXPECT_EQ(rc.bottom - rc.top, c.height);
        CloseAndExpectExitZero(p, login);
    }
}

// The copy differs from the running client only in its configuration resource, so the other
// clientName alone must let it through.
TEST_F(Startup, ADifferentGameTitleIsNotASecondInstance) {
    std::wstring exe = Variant(L"other-title");
    ASSERT_TRUE(ReplaceResource(exe, L"xml", 104, 2052,
                                Utf8Config("<clientName value=\"Orvanta Two\"/><loginFrameSize value=\"400,300\"/>")));
    ClientProcess& first = Launch(ClientExe());
    HWND login = WaitForWindow(first.Pid(), L"VexaClientFrame", L"Orvanta");
    ASSERT_NE(login, nullptr);
    ClientProcess& other = Launch(exe);
    HWND otherLogin = WaitForWindow(other.Pid(), L"VexaClientFrame", L"Orvanta Two");
    ASSERT_NE(otherLogin, nullptr);
    // Checked once the copy's own login window is up, when a box turning it away would already
    // have shown.
    EXPECT_TRUE(FindWindows(other.Pid(), L"#32770", nullptr).empty());
    CloseAndExpectExitZero(other, otherLogin);
    CloseAndExpectExitZero(first, login);
}

// A second start while the login window is minimized: after its message, the
// running client's login window comes back.
TEST_F(Startup, ASecondStartBringsTheMinimizedLoginWindowBack) {
    ClientProcess& first = Launch(ClientExe());
    HWND login = WaitForWindow(first.Pid(), L"VexaClientFrame", L"Orvanta");
    ASSERT_NE(login, nullptr);
    PostMessageW(login, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    // The command was only posted; without this wait the second start could come before the window
    // is minimized, and the last check would prove nothing.
    ASSERT_TRUE(WaitUntil([&] { return IsIconic(login) != FALSE; }));
    ClientProcess& second = Launch(ClientExe());
    HWND box = WaitForWindow(second.Pid(), L"#32770", kTextNoticeCaption);
    ASSERT_NE(box, nullptr);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    DWORD code = 1;
    ASSERT_TRUE(second.WaitExit(kExitTimeout, &code));
    EXPECT_EQ(code, 0u);
    // Both conditions are needed: a minimized window keeps its visible style, so IsWindowVisible
    // alone would hold even if nothing had been restored.
    EXPECT_TRUE(WaitUntil([&] { return !IsIconic(login) && IsWindowVisible(login); })) << "not brought back";
    CloseAndExpectExitZero(first, login);
}

// Pages need the browser's current document mode: the client asks for it under its
// own file name, as it is on disk, so a renamed copy asks for itself.
TEST_F(Startup, EachStartAsksForTheCurrentBrowserModeUnderItsFileName) {
    const wchar_t key[] = L"Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_BROWSER_EMULATION";
    const wchar_t lockdownKey[] =
        L"Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_LOCALMACHINE_LOCKDOWN";
    const std::wstring renamedDir = ScratchDir(L"renamed");
    const std::wstring renamed = renamedDir + L"\\Play Orvanta.exe";
    // Same bytes under another file name, so the value name the client uses can only come from the
    // file it was started from.
    ASSERT_TRUE(CopyFileW(ClientExe().c_str(), renamed.c_str(), FALSE));
    struct Case {
        std::wstring exe;
        const wchar_t* valueName;
    };
    const Case cases[] = {{ClientExe(), L"Orvanta.exe"}, {renamed, L"Play Orvanta.exe"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.valueName)));
        // Values left by an earlier start would let the checks pass without this one writing
        // anything. A value that does not exist is no error here.
        RegDeleteKeyValueW(HKEY_CURRENT_USER, key, c.valueName);
        RegDeleteKeyValueW(HKEY_CURRENT_USER, lockdownKey, c.valueName);
        ClientProcess& p = Launch(c.exe);
        HWND login = WaitForWindow(p.Pid(), L"VexaClientFrame", L"Orvanta");
        ASSERT_NE(login, nullptr);
        DWORD type = 0, value = 0, bytes = sizeof(value);
        // Read once, without polling: the value must be there by the time the login window is.
        // RRF_RT_ANY lets a value of the wrong type through, so it fails on the type check and not
        // as a failed read. `bytes` is the buffer size going in and the data size coming out,
        // hence the reset before the next read.
        EXPECT_EQ(RegGetValueW(HKEY_CURRENT_USER, key, c.valueName, RRF_RT_ANY, &type, &value, &bytes), ERROR_SUCCESS);
        EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
        EXPECT_EQ(value, 11001u);
        // Beside it, the lockdown of pages from the local machine.
        type = 0, value = 0, bytes = sizeof(value);
        EXPECT_EQ(RegGetValueW(HKEY_CURRENT_USER, lockdownKey, c.valueName, RRF_RT_ANY, &type, &value, &bytes),
                  ERROR_SUCCESS);
        EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
        EXPECT_EQ(value, 1u);
        CloseAndExpectExitZero(p, login);
        RegDeleteKeyValueW(HKEY_CURRENT_USER, key, c.valueName);
        RegDeleteKeyValueW(HKEY_CURRENT_USER, lockdownKey, c.valueName);
    }
    // Comes after the renamed copy has exited, as Windows does not delete the file of a running
    // program.
    RemoveTree(renamedDir);
}

// Two instances started at the same moment: exactly one runs, the other asks.
TEST_F(Startup, TwoSimultaneousStartsRunOnce) {
    ClientProcess& a = Launch(ClientExe());
    ClientProcess& b = Launch(ClientExe());
    ASSERT_TRUE(WaitUntil(
        [&] {
            // Either process may win the race, so a box from one or the other ends the wait.
            return !FindWindows(a.Pid(), L"#32770", nullptr).empty() ||
                   !FindWindows(b.Pid(), L"#32770", nullptr).empty();
        },
        10000))
        << "neither start was turned away";
    // If both had been turned away, `a` would count as the loser and the wait for a login window
    // from `b` would fail, so that outcome is caught too.
    ClientProcess& loser = FindWindows(a.Pid(), L"#32770", nullptr).empty() ? b : a;
    // Compares addresses, as both names are references to the launched processes.
    ClientProcess& winner = (&loser == &a) ? b : a;
    HWND login = WaitForWindow(winner.Pid(), L"VexaClientFrame", L"Orvanta");
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(FindWindows(loser.Pid(), L"VexaClientFrame", nullptr, false).empty());
    PostMessageW(FindWindows(loser.Pid(), L"#32770", nullptr).front(), WM_COMMAND, IDOK, 0);
    DWORD code = 1;
    ASSERT_TRUE(loser.WaitExit(kExitTimeout, &code));
    EXPECT_EQ(code, 0u);
    CloseAndExpectExitZero(winner, login);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    // The tests run on this thread, so COM is ready before the first of them and is released only
    // after the last. The result is kept in `rc` so that the release still happens before
    // returning it; it is nonzero if a test failed.
    CoInitialize(nullptr);
    testing::InitGoogleTest(&argc, argv);
    int rc = RUN_ALL_TESTS();
    CoUninitialize();
    return rc;
}
