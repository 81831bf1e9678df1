#include <gtest/gtest.h>

#include "login/LoginDecisions.h"

namespace {

TEST(IsGameNavigation, KeywordAnywhereAndCaseSensitive) {
    struct Case {
        const wchar_t* url;
        const wchar_t* keyword;
        bool game;
    };
    const Case cases[] = {
        {L"http://game.example/play?client=1", L"client=", true},
        {L"http://client=.example/", L"client=", true},              // in the host
        {L"http://game.example/client=/x", L"client=", true},        // in the path
        {L"http://game.example/#client=", L"client=", true},         // in the fragment
        {L"http://game.example/play?Client=1", L"client=", false},   // capital C
        {L"http://game.example/client", L"client=", false},
        {L"", L"client=", false},
        {L"about:blank", L"", true},                                // empty keyword: every URL
        {L"", L"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case #" << (&c - cases));
        EXPECT_EQ(IsGameNavigation(c.url, c.keyword), c.game);
    }
}

TEST(TrimToHttp, DropsWhatStandsBeforeALaterHttp) {
    struct Case {
        const wchar_t* url;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {L"http://a.example/?client=1", L"http://a.example/?client=1"},             // at 0: whole
        {L"res://x/#http://a.example/?client=1", L"http://a.example/?client=1"},     // later: trimmed
        {L"about:client=", L"about:client="},                                        // absent: whole
        {L"https://a.example/?client=1", L"https://a.example/?client=1"},           // https alone: whole
        {L"x:http://a.example/http://b.example/", L"http://a.example/http://b.example/"},  // first counts
        {L"HTTP://a.example/", L"HTTP://a.example/"},                                // case counts
        {L"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case #" << (&c - cases));
        EXPECT_EQ(TrimToHttp(c.url), c.expected);
    }
}

TEST(OverlayPlacement, FirstCallRecordsLaterCallsApply) {
    OverlayPlacement p;
    EXPECT_FALSE(p.IsRecorded());
    EXPECT_EQ(p.Place(570, 275, 1052, 640), (UiRect{570, 275, 1052, 640}));
    EXPECT_TRUE(p.IsRecorded());
    // The login window at 221,70 (its right/bottom do not count).
    EXPECT_EQ(p.Place(221, 70, 1379, 800), (UiRect{791, 345, 1273, 710}));
    EXPECT_EQ(p.Place(-100, -5, 0, 0), (UiRect{470, 270, 952, 635}));
}

TEST(OverlayPlacement, ARectangleAtTheOriginIsRecordedToo) {
    OverlayPlacement p;
    EXPECT_EQ(p.Place(0, 0, 300, 200), (UiRect{0, 0, 300, 200}));
    // A recording at 0,0 must not make the next call look like a first one.
    EXPECT_EQ(p.Place(100, 50, 9999, 9999), (UiRect{100, 50, 400, 250}));
    EXPECT_EQ(p.Place(10, 10, 0, 0), (UiRect{10, 10, 310, 210}));
}

TEST(OverlayPlacement, ANegativeSizeIsKeptAsRecorded) {
    OverlayPlacement p;
    p.Place(10, 10, 5, 5);
    EXPECT_EQ(p.Place(100, 100, 0, 0), (UiRect{110, 110, 105, 105}));
}

}  // namespace
