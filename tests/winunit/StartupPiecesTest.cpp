// Start-up pieces that need Windows but no running client: the login object's
// lifetime, window centring, the shortcut path limit and the single-instance marker
// (also one this user may not open).
#include <gtest/gtest.h>

#include <windows.h>

#include <sddl.h>

#include <string>

#include "app/Startup.h"
#include "client/ClientContext.h"
#include "login/LoginWindow.h"
#include "skin/win/PaintManager.h"
#include "skin/win/WindowWnd.h"

namespace {

TEST(CenterInWorkArea, CentresAndKeepsTheWindowInside) {
    struct Case {
        RECT wa;
        SIZE size;
        POINT expected;
    };
    const Case cases[] = {
        {{0, 0, 1600, 870}, {1158, 730}, {221, 70}},
        {{0, 0, 1600, 870}, {0, 0}, {800, 435}},
        {{0, 0, 1600, 870}, {1601, 100}, {-1, 385}},   // centred x is inside: right edge rule
        {{100, 0, 1700, 870}, {1700, 100}, {100, 385}},  // centred x left of the area: left edge
        {{100, 50, 1700, 950}, {301, 201}, {750, 400}},  // integer halves as written
        {{-1920, 0, 0, 1040}, {800, 600}, {-1360, 220}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case #" << (&c - cases));
        POINT pt = CenterInWorkArea(c.wa, c.size);
        EXPECT_EQ(pt.x, c.expected.x);
        EXPECT_EQ(pt.y, c.expected.y);
    }
}

TEST(ShortcutPath, SkippedWhenItWouldNotFitMaxPath) {
    std::wstring path;
    ASSERT_TRUE(MakeShortcutPath(L"C:\\Users\\me\\Desktop", path));
    EXPECT_EQ(path, L"C:\\Users\\me\\Desktop//Orvanta.lnk");
    // 13 characters are appended; with the terminator the whole must fit 260.
    EXPECT_TRUE(MakeShortcutPath(std::wstring(246, L'a').c_str(), path));
    EXPECT_FALSE(MakeShortcutPath(std::wstring(247, L'a').c_str(), path));
}

TEST(SingleInstance, SecondCreationSeesTheFirst) {
    const wchar_t* name = L"orvanta-winunit-marker";
    bool running = true;
    HANDLE first = CreateSingleInstanceMutex(name, &running);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(running);
    HANDLE second = CreateSingleInstanceMutex(name, &running);
    EXPECT_TRUE(running);
    if (second) CloseHandle(second);
    CloseHandle(first);
    HANDLE third = CreateSingleInstanceMutex(name, &running);
    EXPECT_FALSE(running) << "the marker outlived its last handle";
    if (third) CloseHandle(third);
}

// Another user's client holds a marker this user may not open: CreateMutexW then
// fails with ERROR_ACCESS_DENIED instead of returning the existing one, and that
// too means a client is running.
TEST(SingleInstance, AMarkerThatMayNotBeOpenedMeansAlreadyRunning) {
    const wchar_t* name = L"orvanta-winunit-locked-marker";
    PSECURITY_DESCRIPTOR denyAll = nullptr;
    // Everyone is denied all access; its creator keeps the handle it was given.
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:(D;;GA;;;WD)", SDDL_REVISION_1, &denyAll,
                                                                     nullptr));
    SECURITY_ATTRIBUTES attributes = {sizeof(attributes), denyAll, FALSE};
    HANDLE other = CreateMutexW(&attributes, FALSE, name);
    LocalFree(denyAll);
    ASSERT_NE(other, nullptr);
    // The denial really applies to a second opening, or the case below proves nothing.
    SetLastError(ERROR_SUCCESS);
    HANDLE probe = CreateMutexW(nullptr, FALSE, name);
    ASSERT_EQ(probe, nullptr);
    ASSERT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));

    bool running = false;
    HANDLE ours = CreateSingleInstanceMutex(name, &running);
    EXPECT_EQ(ours, nullptr);
    EXPECT_TRUE(running) << "a marker we may not open was taken for no client at all";
    if (ours) CloseHandle(ours);
    CloseHandle(other);
}

TEST(LoginLifetime, AccessorForgetsTheObjectOnceItDeletedItself) {
    // Its own stages: the login window's end is for good, and must not outlast the test.
    ScopedClientContext context;
    CPaintManagerUI::SetInstance(GetModuleHandleW(nullptr));
    CMicroClientLogin* login = GetMicroClientLogin();
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(GetMicroClientLogin(), login);
    HWND hwnd = login->Create(nullptr, L"VexaClient", 0x96C80000, 0, 0, 0, 0, 0);
    ASSERT_NE(hwnd, nullptr);
    wchar_t cls[64] = {};
    GetClassNameW(hwnd, cls, 64);
    EXPECT_STREQ(cls, L"VexaClientFrame");
    EXPECT_EQ(GetWindowLongW(hwnd, GWL_STYLE) & WS_CAPTION, 0) << "frame bits kept";
    DestroyWindow(hwnd);
    // The destroyed window posted WM_QUIT; take it off the queue.
    MSG msg;
    bool quit = false;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) quit = quit || msg.message == WM_QUIT;
    EXPECT_TRUE(quit);
    EXPECT_EQ(GetMicroClientLogin(), nullptr);
}

}  // namespace
