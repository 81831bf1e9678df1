// The full-screen switch: which key makes it, and where each switch puts the window.
#include <gtest/gtest.h>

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
        {0x77, 0x00420001, true},              // F8, first down
        {0x77, 0x40420001, false},             // F8 held: the key repeats
        {0x77, 0x00000001, true},              // posted with a bare repeat count
        {0x76, 0x00410001, false},             // F7
        {0x78, 0x00430001, false},             // F9
        {0x77, static_cast<intptr_t>(0xC0420001u), false},  // F8 coming up, as a key-up carries it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.vk << " " << c.lParam);
        EXPECT_EQ(IsFullScreenKey(c.vk, c.lParam), c.toggles);
    }
}

TEST(NextFullScreenStep, AlternatesBetweenScreenAndWorkAreaEdges) {
    const UiSize screen{1600, 900};
    // A work area that does not start at the origin shows that its right and
    // bottom edges, not its width and height, become the size.
    const UiRect workArea{100, 40, 1600, 870};
    uint32_t style = 0x160B0000;  // the game window after creation, maximized or not
    struct Expected {
        uint32_t style;
        int width, height;
    };
    const Expected sequence[] = {
        {0x80000000u, 1600, 900},  // in: WS_POPUP alone, the whole screen
        {0x01000000u, 1600, 870},  // out: WS_MAXIMIZE alone, to the work area's edges
        {0x80000000u, 1600, 900},
        {0x01000000u, 1600, 870},
    };
    for (const Expected& e : sequence) {
        SCOPED_TRACE(testing::Message() << "toggle #" << (&e - sequence) << " from style " << std::hex << style);
        FullScreenStep step = NextFullScreenStep(style, screen, workArea);
        EXPECT_EQ(step.style, e.style);
        EXPECT_EQ(step.x, 0);
        EXPECT_EQ(step.y, 0);
        EXPECT_EQ(step.width, e.width);
        EXPECT_EQ(step.height, e.height);
        style = step.style;
    }
    // Only WS_POPUP decides: a popup with other bits still leaves full screen.
    EXPECT_EQ(NextFullScreenStep(0x94080000u, screen, workArea).style, 0x01000000u);
    EXPECT_EQ(NextFullScreenStep(0x7FFFFFFFu, screen, workArea).style, 0x80000000u);
}

}  // namespace
