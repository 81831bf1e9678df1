// What the login window looks like on screen: the artwork where its picture is
// opaque, the desktop where it is see-through, and the close button's faces as
// the pointer moves over it and presses it.
#include "ClientTest.h"
#include "resources/PlayerText.h"

using namespace e2e;

namespace {

using LoginLook = ClientTest;

uint32_t ScreenPixel(int x, int y) {
    RECT rc = {x, y, x + 1, y + 1};
    std::vector<uint32_t> px = ScreenPixels(rc);
    return px.empty() ? 0xFFFFFFFFu : px[0];
}

TEST_F(LoginLook, OpaqueArtworkShowsAndSeeThroughPartsShowTheDesktop) {
    UiPreparedImage bg;
    ASSERT_TRUE(LoadPackagePicture(ClientExe(), "loginBg.png", bg));
    ASSERT_EQ(bg.bitmap.width, 1158);
    // Where the window will be, and what the screen shows there before it comes.
    RECT wa = WorkArea();
    const int left = (wa.left + wa.right) / 2 - 1158 / 2, top = (wa.top + wa.bottom) / 2 - 730 / 2;
    std::vector<POINT> opaque, clear;
    for (int y = 5; y < 730 && (opaque.size() < 40 || clear.size() < 40); y += 37) {
        for (int x = 3; x < 1158; x += 41) {
            if (!InLoginArtwork(x, y)) continue;
            uint32_t a = bg.bitmap.At(x, y) >> 24;
            if (a == 255 && opaque.size() < 40) opaque.push_back({x, y});
            if (a == 0 && clear.size() < 40) clear.push_back({x, y});
        }
    }
    ASSERT_GE(opaque.size(), 20u);
    ASSERT_GE(clear.size(), 20u);
    std::vector<uint32_t> desktop;
    for (const POINT& p : clear) desktop.push_back(ScreenPixel(left + p.x, top + p.y));

    ClientProcess& p = Launch(ClientExe());
    HWND login = WaitForWindow(p.Pid(), L"VexaClientFrame", L"Orvanta");
    ASSERT_NE(login, nullptr);
    RECT rc;
    GetWindowRect(login, &rc);
    ASSERT_EQ(rc.left, left);
    ASSERT_EQ(rc.top, top);
    ASSERT_TRUE(WaitUntil([&] {
        return ScreenPixel(left + opaque[0].x, top + opaque[0].y) ==
               (bg.bitmap.At(opaque[0].x, opaque[0].y) & 0xFFFFFF);
    })) << "the artwork never showed";
    for (const POINT& q : opaque) {
        EXPECT_EQ(ScreenPixel(left + q.x, top + q.y), bg.bitmap.At(q.x, q.y) & 0xFFFFFF) << q.x << "," << q.y;
    }
    for (size_t i = 0; i < clear.size(); ++i) {
        EXPECT_EQ(ScreenPixel(left + clear[i].x, top + clear[i].y), desktop[i]) << clear[i].x << "," << clear[i].y;
    }
    CloseAndExpectExitZero(p, login);
}

TEST_F(LoginLook, CloseButtonTurnsHotAndPushedUnderRealInput) {
    const char* faces[] = {"close_n.png", "close_h.png", "close_p.png"};
    UiPreparedImage pictures[3];
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(LoadPackagePicture(ClientExe(), faces[i], pictures[i])) << faces[i];

    ClientProcess& p = Launch(ClientExe());
    HWND login = WaitForWindow(p.Pid(), L"VexaClientFrame", L"Orvanta");
    ASSERT_NE(login, nullptr);
    const RECT close = {981, 218, 1041, 268};  // 60 x 50: the 50 x 50 faces are stretched across
    // Screen pixels of the button where every face is opaque, against each face's own pixels.
    auto matches = [&](int face) {
        int compared = 0, equal = 0;
        for (int dy = 2; dy < 50; dy += 4) {
            for (int dx = 2; dx < 60; dx += 4) {
                int sx = ((2 * dx + 1) * 50) / 120, sy = dy;
                bool allOpaque = true;
                for (const UiPreparedImage& pic : pictures)
                    allOpaque = allOpaque && (pic.bitmap.At(sx, sy) >> 24) == 255;
                if (!allOpaque) continue;
                ++compared;
                POINT s = ClientToScreenPoint(login, close.left + dx, close.top + dy);
                if (ScreenPixel(s.x, s.y) == (pictures[face].bitmap.At(sx, sy) & 0xFFFFFF)) ++equal;
            }
        }
        return compared >= 10 && equal == compared;
    };
    ASSERT_TRUE(WaitUntil([&] { return matches(0); })) << "normal face not shown";
    BringToFront(login);
    POINT c = ClientToScreenPoint(login, 1011, 243);
    MoveCursor(c.x - 1, c.y);
    MoveCursor(c.x, c.y);
    EXPECT_TRUE(WaitUntil([&] { return matches(1); })) << "hot face not shown";
    MouseButton(true);
    EXPECT_TRUE(WaitUntil([&] { return matches(2); })) << "pushed face not shown";
    MouseButton(false);
    // The click reached the window: it asks before closing.
    HWND box = WaitForWindow(p.Pid(), L"#32770", kTextNoticeCaption);
    ASSERT_NE(box, nullptr) << "the click did not reach the window";
    PostMessageW(box, WM_COMMAND, IDYES, 0);
    DWORD code = 1;
    ASSERT_TRUE(p.WaitExit(kExitTimeout, &code));
    EXPECT_EQ(code, 0u);
}

}  // namespace
