// What the client keeps per user: the game window's placement as it is written and
// read back, and where a saved rectangle lands on the screens there are now.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/UserSettings.h"
#include "tests/support/Narrow.h"

using testsupport::Narrow;

namespace {

UiRect R(int l, int t, int r, int b) { return UiRect{l, t, r, b}; }

TEST(GamePlacement, WrittenAndReadBackTheSame) {
    const GamePlacement cases[] = {
        {R(100, 80, 1386, 848), GameWindowState::Normal},
        {R(-1800, -20, -200, 880), GameWindowState::Maximized},  // a monitor left of the primary one
        {R(0, 0, 1286, 768), GameWindowState::FullScreen},
    };
    for (const GamePlacement& p : cases) {
        const std::wstring text = FormatGamePlacement(p);
        SCOPED_TRACE(Narrow(text));
        const std::optional<GamePlacement> back = ParseGamePlacement(text);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, p);
    }
    EXPECT_EQ(FormatGamePlacement({R(1, 2, 3, 4), GameWindowState::Maximized}), L"maximized,1,2,3,4");
}

TEST(GamePlacement, AnythingElseIsNotSaved) {
    const wchar_t* const texts[] = {
        L"",
        L"normal",
        L"normal,1,2,300,400,5",      // a number too many
        L"normal,1,2,300",            // one too few
        L"Normal,1,2,300,400",        // the state as written, exactly
        L"minimized,1,2,300,400",     // no such state
        L"normal, 1,2,300,400",       // nothing between the numbers but commas
        L"normal,1,2,300,400 ",
        L"normal,1,2,3x0,400",
        L"normal,10,10,10,400",       // no width
        L"normal,10,400,300,10",      // upside down
        L"normal,0,0,9999999999,10",  // beyond any screen
        L"normal,0,0,2000000,10",
        L"normal,-,0,200,10",
    };
    for (const wchar_t* t : texts) {
        SCOPED_TRACE(Narrow(t));
        EXPECT_FALSE(ParseGamePlacement(t).has_value());
    }
}

TEST(PullOntoWorkArea, StaysWhereItCanBeTakenHoldOfElseComesOntoTheNearestScreen) {
    const std::vector<UiRect> oneScreen = {R(0, 0, 1920, 1040)};
    const std::vector<UiRect> twoScreens = {R(0, 0, 1920, 1040), R(1920, 0, 3200, 984)};
    struct Case {
        const char* what;
        UiRect saved;
        std::vector<UiRect> screens;
        UiRect expected;
    };
    const Case cases[] = {
        {"inside", R(100, 80, 1386, 848), oneScreen, R(100, 80, 1386, 848)},
        {"hanging over the edge, its strip still there", R(1800, 900, 3086, 1668), oneScreen,
         R(1800, 900, 3086, 1668)},
        {"on the second screen", R(2000, 50, 3000, 700), twoScreens, R(2000, 50, 3000, 700)},
        {"on a second screen that is gone", R(2000, 50, 3000, 700), oneScreen, R(920, 50, 1920, 700)},
        {"only a sliver left", R(1900, 100, 3186, 868), oneScreen, R(634, 100, 1920, 868)},
        {"its strip above the screen", R(300, -500, 1586, 268), oneScreen, R(300, 0, 1586, 768)},
        {"larger than the screen it lands on", R(4000, 0, 6560, 1440), twoScreens, R(1920, 0, 3200, 984)},
        {"far left, nearest the primary screen", R(-3000, 200, -1714, 968), twoScreens, R(0, 200, 1286, 968)},
        {"no screens known", R(-3000, 200, -1714, 968), {}, R(-3000, 200, -1714, 968)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PullOntoWorkArea(c.saved, c.screens), c.expected);
    }
}

}  // namespace
