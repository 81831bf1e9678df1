// The full-screen switch: which key makes it, and where each switch puts the window.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "game/FullScreen.h"

namespace {

TEST(IsFullScreenKey, F8GoingDownOncePerPress) {
    struct Case {
        uintptr_t vk;
        intptr_t lParam;
        bool toggles;
    };
    const Case cases[] = {
        {0x77, 0x00420001, true},                           // F8, first down
        {0x77, 0x40420001, false},                          // F8 held: the key repeats
        {0x77, 0x00000001, true},                           // posted with a bare repeat count
        {0x76, 0x00410001, false},                          // F7
        {0x78, 0x00430001, false},                          // F9
        {0x77, static_cast<intptr_t>(0xC0420001u), false},  // F8 coming up, as a key-up carries it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.vk << " " << c.lParam);
        EXPECT_EQ(IsFullScreenKey(c.vk, c.lParam), c.toggles);
    }
}

// The rule, on each monitor of a desk of three: the primary one at the origin, one
// to its right and one above and to the left (negative coordinates). In and out
// stay on the monitor given, whatever its origin.
TEST(NextFullScreenStep, CoversTheWindowsOwnMonitorAndComesBackToItsWorkArea) {
    struct Monitor {
        const char* name;
        UiRect whole;
        UiRect work;
        UiRect in;   // x, y, right, bottom of the full-screen window
        UiRect out;  // and of the window back from full screen
    };
    const Monitor monitors[] = {
        // A work area that does not start at the monitor's origin (a task bar on the
        // left and top) shows that its right and bottom edges, not its width and
        // height, bound the way back.
        {"primary", {0, 0, 1600, 900}, {100, 40, 1600, 870}, {0, 0, 1600, 900}, {0, 0, 1600, 870}},
        {"right", {1600, 0, 2880, 800}, {1600, 0, 2880, 760}, {1600, 0, 2880, 800}, {1600, 0, 2880, 760}},
        {"above left", {-1280, -1024, 0, 0}, {-1280, -1024, 0, -40}, {-1280, -1024, 0, 0}, {-1280, -1024, 0, -40}},
    };
    for (const Monitor& m : monitors) {
        uint32_t style = 0x160B0000;  // the game window after creation, maximized or not
        for (int toggle = 0; toggle < 4; ++toggle) {
            SCOPED_TRACE(testing::Message() << m.name << " toggle #" << toggle << " from style " << std::hex << style);
            const FullScreenStep step = NextFullScreenStep(style, m.whole, m.work);
            const bool in = toggle % 2 == 0;
            // In: WS_POPUP alone; out: WS_MAXIMIZE alone.
            EXPECT_EQ(step.style, in ? 0x80000000u : 0x01000000u);
            const UiRect& expected = in ? m.in : m.out;
            EXPECT_EQ(step.x, expected.left);
            EXPECT_EQ(step.y, expected.top);
            EXPECT_EQ(step.width, expected.Width());
            EXPECT_EQ(step.height, expected.Height());
            style = step.style;
        }
    }
    // Only WS_POPUP decides: a popup with other bits still leaves full screen.
    const UiRect whole{0, 0, 1600, 900}, work{0, 0, 1600, 870};
    EXPECT_EQ(NextFullScreenStep(0x94080000u, whole, work).style, 0x01000000u);
    EXPECT_EQ(NextFullScreenStep(0x7FFFFFFFu, whole, work).style, 0x80000000u);
    // Edges as far apart as coordinates go: a size that saturates, not one that wraps.
    const UiRect huge{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    EXPECT_EQ(NextFullScreenStep(0, huge, huge).width, INT32_MAX);
    EXPECT_EQ(NextFullScreenStep(0x80000000u, huge, huge).height, INT32_MAX);
}

}  // namespace
