// A skin that cannot be used, as the user meets it: a broken layout or a package
// that is not a zip ends the program with the kit's message, the desktop shortcut
// written all the same; no package at all leaves a blank window, centred like any
// login window, and says nothing.
#include "ClientTest.h"
#include "resources/PlayerText.h"

using namespace e2e;

namespace {

using SkinFailure = ClientTest;

// Where the kit's centring puts a top-level window of `size`: the middle of the
// work area, kept inside it.
POINT CentredInWorkArea(SIZE size) {
    const RECT wa = WorkArea();
    POINT pt = {(wa.left + wa.right) / 2 - size.cx / 2, (wa.top + wa.bottom) / 2 - size.cy / 2};
    if (pt.x < wa.left) pt.x = wa.left;
    else if (pt.x + size.cx > wa.right) pt.x = wa.right - size.cx;
    if (pt.y < wa.top) pt.y = wa.top;
    else if (pt.y + size.cy > wa.bottom) pt.y = wa.bottom - size.cy;
    return pt;
}

// The kit's message, answered; the process must then end with exit code 1. By the
// time the message shows, `exe` has written its desktop shortcut: every start does.
void ExpectLayoutFailureMessage(ClientProcess& p, const std::wstring& exe) {
    HWND box = WaitForWindow(p.Pid(), L"#32770", kTextSkinLoadFailedCaption);
    ASSERT_NE(box, nullptr) << "no Duilib message box";
    EXPECT_EQ(MessageBoxText(box), kTextSkinLoadFailed);
    EXPECT_EQ(MessageBoxIconKind(box), 32513) << "not the error icon";
    EXPECT_TRUE(FindWindows(p.Pid(), L"VexaClientFrame", L"Orvanta").empty()) << "login window went on";
    EXPECT_TRUE(FileExists(ShortcutPath())) << "no desktop shortcut before the kit's message";
    EXPECT_EQ(_wcsicmp(ShortcutTarget(ShortcutPath()).c_str(), exe.c_str()), 0) << "shortcut points elsewhere";
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    DWORD code = 0;
    ASSERT_TRUE(p.WaitExit(kExitTimeout, &code));
    EXPECT_EQ(code, 1u);
}

TEST_F(SkinFailure, ALoginLayoutThatIsNotWellFormedEndsWithTheKitMessage) {
    std::wstring exe =
        VariantWithSkinEntry(L"broken-login", "login.xml", "<?xml version=\"1.0\"?><Window><Container></Window>");
    ExpectLayoutFailureMessage(Launch(exe), exe);
}

TEST_F(SkinFailure, APackageThatIsNotAZipEndsWithTheKitMessage) {
    std::wstring exe = Variant(L"not-a-zip");
    ASSERT_TRUE(ReplaceResource(exe, L"ZIPRES", 101, 2052, std::string(4096, 'x')));
    // Nothing opens, so login.xml is looked for beside the exe, where there is none.
    ExpectLayoutFailureMessage(Launch(exe), exe);
}

TEST_F(SkinFailure, WithoutAPackageTheLoginWindowStaysBlankAndSilent) {
    std::wstring exe = Variant(L"no-package");
    ASSERT_TRUE(RemoveResource(exe, L"ZIPRES", 101));
    ClientProcess& p = Launch(exe);
    // No layout, no InitWindow: the creation title stays and nothing else appears.
    HWND login = WaitForWindow(p.Pid(), L"VexaClientFrame", L"VexaClient");
    ASSERT_NE(login, nullptr);
    // Shown by start-up, and then the loop runs: it took the start-up messages.
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(login) != FALSE; }));
    // No layout gave it a size, but it is centred all the same.
    RECT rc;
    ASSERT_TRUE(GetWindowRect(login, &rc));
    const POINT centred = CentredInWorkArea({rc.right - rc.left, rc.bottom - rc.top});
    EXPECT_EQ(rc.left, centred.x);
    EXPECT_EQ(rc.top, centred.y);
    ASSERT_TRUE(RoundTrip(login));
    EXPECT_TRUE(p.Running());
    EXPECT_TRUE(FindWindows(p.Pid(), L"#32770", nullptr).empty()) << "a message was shown";
    EXPECT_TRUE(FindWindows(p.Pid(), L"VexaClientFrame", L"VexaWindow", false).empty()) << "an overlay was made";
    CloseAndExpectExitZero(p, login);
}

TEST_F(SkinFailure, AMissingPictureDrawsNothingAndSaysNothing) {
    // The login background is gone: the window comes up all the same.
    std::wstring exe = Variant(L"no-background");
    std::vector<PackageEntry> entries;
    ASSERT_TRUE(ReadPackage(exe, entries));
    size_t before = entries.size();
    entries.erase(
        std::remove_if(entries.begin(), entries.end(), [](const PackageEntry& e) { return e.name == "loginBg.png"; }),
        entries.end());
    ASSERT_EQ(entries.size(), before - 1);
    ASSERT_TRUE(ReplaceResource(exe, L"ZIPRES", 101, 2052, MakeZip(entries)));
    ClientProcess& p = Launch(exe);
    HWND login = WaitForWindow(p.Pid(), L"VexaClientFrame", L"Orvanta");
    ASSERT_NE(login, nullptr);
    ASSERT_TRUE(RoundTrip(login));
    EXPECT_TRUE(FindWindows(p.Pid(), L"#32770", nullptr).empty());
    CloseAndExpectExitZero(p, login);
}

}  // namespace
