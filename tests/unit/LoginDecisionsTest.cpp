/*
 * Checks the rectangle arithmetic and the button-to-page lookup used by the login window. Text
 * renders placements to one string for comparison with hand-worked values, and the extreme inputs
 * sit at the ends of int32_t, where plain subtraction would overflow. The button test sends a
 * small layout through the dialog builder and a layout pass, so it also covers lookup by control
 * name. The domain expected of the link pages is taken from the login address in the shipped
 * configuration, so the two have to agree.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cwctype>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "client/ClientConfig.h"
#include "login/LoginDecisions.h"
#include "skin/core/Markup.h"
#include "skin/core/UiDialogBuilder.h"
#include "skin/core/UiWindowCore.h"
#include "resources/SkinNames.h"

namespace {

// Renders "x,y WxH", so one comparison covers all four fields and a failure prints them together.
// Negative sizes keep their sign.
std::string Text(const PlaceAndSize& p) {
    return std::to_string(p.x) + "," + std::to_string(p.y) + " " + std::to_string(p.width) + "x" +
           std::to_string(p.height);
}

TEST(OverlayPlacement, FirstCallRecordsLaterCallsApply) {
    OverlayPlacement p;
    EXPECT_FALSE(p.IsRecorded());
    // Width is 1052 - 570 = 482 and height 640 - 275 = 365. Later calls keep this size and add the
    // recorded corner to the window's: 570 + 221 = 791 and 275 + 70 = 345.
    EXPECT_EQ(Text(p.Place(570, 275, 1052, 640)), "570,275 482x365");
    EXPECT_TRUE(p.IsRecorded());
    // The login window at 221,70 (its right/bottom do not count).
    EXPECT_EQ(Text(p.Place(221, 70, 1379, 800)), "791,345 482x365");
    EXPECT_EQ(Text(p.Place(-100, -5, 0, 0)), "470,270 482x365");
}

TEST(OverlayPlacement, ARectangleAtTheOriginIsRecordedToo) {
    OverlayPlacement p;
    EXPECT_EQ(Text(p.Place(0, 0, 300, 200)), "0,0 300x200");
    // A recording at 0,0 must not make the next call look like a first one.
    EXPECT_EQ(Text(p.Place(100, 50, 9999, 9999)), "100,50 300x200");
    EXPECT_EQ(Text(p.Place(10, 10, 0, 0)), "10,10 300x200");
}

TEST(OverlayPlacement, ANegativeSizeIsKeptAsRecorded) {
    OverlayPlacement p;
    p.Place(10, 10, 5, 5);
    EXPECT_EQ(Text(p.Place(100, 100, 0, 0)), "110,110 -5x-5");
}

// Whatever a configuration holds, the arithmetic stays exact or saturates (the
// sanitizer build would report an overflow).
TEST(OverlayPlacement, ExtremeRectanglesSaturate) {
    // In the widest case hi - lo does not fit, so the size stops at 2147483647. Moving it by 5,-5
    // gives left lo + 5 = -2147483643, while top lo - 5 stays at lo.
    const int32_t lo = INT32_MIN, hi = INT32_MAX;
    struct Case {
        const char* what;
        UiRect recorded;
        int32_t windowX, windowY;
        const char* first;
        const char* later;
    };
    const Case cases[] = {
        {"widest possible",
         {lo, lo, hi, hi},
         5,
         -5,
         "-2147483648,-2147483648 2147483647x2147483647",
         "-2147483643,-2147483648 2147483647x2147483647"},
        {"reversed",
         {hi, hi, lo, lo},
         10,
         10,
         "2147483647,2147483647 -2147483648x-2147483648",
         "2147483647,2147483647 -2147483648x-2147483648"},
        {"far right, window far right", {hi, 0, hi, 10}, hi, lo, "2147483647,0 0x10", "2147483647,-2147483648 0x10"},
        {"far left, window far left",
         {lo, lo, lo + 1, lo + 1},
         lo,
         lo,
         "-2147483648,-2147483648 1x1",
         "-2147483648,-2147483648 1x1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OverlayPlacement p;
        EXPECT_EQ(Text(p.Place(c.recorded.left, c.recorded.top, c.recorded.right, c.recorded.bottom)), c.first);
        EXPECT_EQ(Text(p.Place(c.windowX, c.windowY, hi, lo)), c.later);
    }
}

TEST(LoginButtonPlace, SizesAreExactOrSaturate) {
    const int32_t lo = INT32_MIN, hi = INT32_MAX;
    struct Case {
        UiRect rc;
        const char* place;
    };
    // Sizes are right - left and bottom - top, so the first is 980 - 933 = 47 by 268 - 218 = 50.
    // The position is kept even where the size is negative or saturated.
    const Case cases[] = {
        {{933, 218, 980, 268}, "933,218 47x50"},
        {{100, 100, 90, 80}, "100,100 -10x-20"},  // negative: the control keeps its size
        {{-50, -60, -10, -20}, "-50,-60 40x40"},
        {{lo, lo, hi, hi}, "-2147483648,-2147483648 2147483647x2147483647"},
        {{hi, hi, lo, lo}, "2147483647,2147483647 -2147483648x-2147483648"},
        {{lo, 0, 0, hi}, "-2147483648,0 2147483647x2147483647"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        EXPECT_EQ(Text(LoginButtonPlace(c.rc)), c.place);
    }
}

TEST(PlaceLoginButtons, FloatsTheDeclaredButtonsAtTheirRectangles) {
    // minbtn declares a width that must be overwritten, closebtn already floats, rechargebtn is a
    // label rather than a button, and other must be left alone.
    const char layout[] =
        "<Window><Container><VerticalLayout>"
        "<Button name=\"minbtn\" width=\"7\"/><Button name=\"closebtn\" float=\"true\"/>"
        "<Button name=\"forumbtn\"/><Label name=\"rechargebtn\"/><Button name=\"other\"/>"
        "</VerticalLayout></Container></Window>";
    CUiWindowCore core;
    CDialogBuilder builder;
    core.AttachRoot(builder.Create(reinterpret_cast<const uint8_t*>(layout), sizeof(layout) - 1, &core));
    ASSERT_NE(core.GetRoot(), nullptr);
    CMicroClientConfig cfg;
    cfg.miniRect = UiRect{933, 218, 980, 268};
    cfg.closeRect = UiRect{981, 218, 1041, 268};
    cfg.forumRect = UiRect{-30, 5, -60, 25};  // right before left: the width stays
    cfg.rechargeRect = UiRect{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    PlaceLoginButtons(core, cfg);
    // For the forum button, -60 - (-30) is a width of -30, which the control does not take, so its
    // fixed width stays 0. The height 25 - 5 = 20 is still applied.
    struct Want {
        const wchar_t* name;
        int x, y, width, height;
    };
    const Want wants[] = {
        {kCtlMinButton, 933, 218, 47, 50},
        {kCtlCloseButton, 981, 218, 60, 50},
        {kCtlForumButton, -30, 5, 0, 20},
        {kCtlRechargeButton, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},  // any control of that name
    };
    for (const Want& w : wants) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(w.name)));
        CControlUI* c = core.FindControl(w.name);
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->IsFloat());
        EXPECT_EQ(c->GetFixedX(), w.x);
        EXPECT_EQ(c->GetFixedY(), w.y);
        EXPECT_EQ(c->GetFixedWidth(), w.width);
        EXPECT_EQ(c->GetFixedHeight(), w.height);
    }
    EXPECT_FALSE(core.FindControl(L"other")->IsFloat());
    core.SetClientSize(1158, 730);
    core.LayoutIfNeeded();  // placing the extreme one stays within range too
    // Layout has to turn the fixed position and size back into the configured rectangle: 933 + 47
    // = 980 and 218 + 50 = 268.
    EXPECT_EQ(core.FindControl(kCtlMinButton)->GetPos(), (UiRect{933, 218, 980, 268}));
}

// The player's name and password travel on these sites: no page is opened in the clear.
TEST(LoginButtonPage, EveryPageIsHttps) {
    for (const wchar_t* name : {kCtlOfficialButton, kCtlForumButton, kCtlSupportButton, kCtlRechargeButton}) {
        // A missing page becomes an empty string, since building a std::wstring from null is
        // undefined. The prefix check then fails with a readable message.
        const std::wstring page = LoginButtonPage(name) ? LoginButtonPage(name) : L"";
        EXPECT_EQ(page.substr(0, 8), L"https://") << testing::PrintToString(page);
    }
}

// Returns what lies between "://" and the next slash, question mark, hash or colon, so a port is
// cut off. Without "://" the result is empty.
std::wstring HostOf(const std::wstring& url) {
    const size_t start = url.find(L"://");
    if (start == std::wstring::npos) return std::wstring();
    const size_t end = url.find_first_of(L"/?#:", start + 3);
    return url.substr(start + 3, end == std::wstring::npos ? std::wstring::npos : end - start - 3);
}

// The domain the player logs in on: the last two labels of the shipped login page's host.
std::wstring ShippedLoginDomain() {
    // The build has to define the path macro. An unreadable file yields no bytes and the load
    // result is not looked at here; the test using this function asserts that the domain holds a
    // dot.
    std::ifstream in(ORVANTA_SHIPPED_CONFIG, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CMicroClientConfig cfg;
    CMarkup document;
    LoadClientConfigFromBytes(document, bytes.data(), bytes.size(), cfg);
    const std::wstring host = HostOf(cfg.loginURL);
    const size_t lastDot = host.rfind(L'.');
    // The test for 0 also keeps lastDot - 1 below from wrapping to npos, which would search the
    // whole host again.
    if (lastDot == std::wstring::npos || lastDot == 0) return std::wstring();
    // In a.b.c the last dot is at 3 and the one before at 1, leaving b.c. A host of two labels is
    // returned whole.
    const size_t secondLastDot = host.rfind(L'.', lastDot - 1);
    return secondLastDot == std::wstring::npos ? host : host.substr(secondLastDot + 1);
}

// The domain itself or a host under it.
bool IsOnDomain(const std::wstring& host, const std::wstring& domain) {
    // The leading dot ties the match to a label border: for domain b.c, host a.b.c passes but ab.c
    // does not.
    const std::wstring suffix = L"." + domain;
    return host == domain ||
           (host.size() > suffix.size() && host.compare(host.size() - suffix.size(), suffix.size(), suffix) == 0);
}

// The four link buttons of the shipped login layout each open a page of their own,
// on the domain the player logs in on; a name opens a page only as written.
TEST(LoginButtonPage, EachLinkButtonOpensItsBuiltInPage) {
    const std::wstring domain = ShippedLoginDomain();
    ASSERT_NE(domain.find(L'.'), std::wstring::npos) << testing::PrintToString(domain);
    std::set<std::wstring> pages;
    for (const std::wstring name : {kCtlOfficialButton, kCtlForumButton, kCtlSupportButton, kCtlRechargeButton}) {
        SCOPED_TRACE(testing::PrintToString(name));
        const wchar_t* page = LoginButtonPage(name);
        ASSERT_NE(page, nullptr);
        const std::wstring url(page);
        EXPECT_EQ(url.rfind(L"https://", 0), 0u) << testing::PrintToString(url);
        EXPECT_TRUE(IsOnDomain(HostOf(url), domain)) << testing::PrintToString(url);
        EXPECT_TRUE(pages.insert(url).second) << "another button opens the same page";

        std::wstring upper(name);
        for (wchar_t& c : upper) c = static_cast<wchar_t>(std::towupper(c));
        // Lookup has to be exact, so another case, a missing last character or a space on either
        // side finds nothing.
        for (const std::wstring& variant : {upper, name.substr(0, name.size() - 1), name + L" ", L" " + name})
            EXPECT_EQ(LoginButtonPage(variant), nullptr) << testing::PrintToString(variant);
    }
    for (const wchar_t* none : {kCtlMinButton, kCtlCloseButton, L"OfficialBtn", kCtlMaxButton, L""})
        EXPECT_EQ(LoginButtonPage(none), nullptr) << testing::PrintToString(std::wstring(none));
}

}  // namespace
