// Placement of control trees: stacking layouts (fixed, adjustable, hidden, bounded
// children), plain containers, floating controls, the root, the wanted height of
// labels, the game window's title row at its working size and below it, and when
// placement runs at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "skin/core/UiControls.h"
#include "skin/core/UiDialogBuilder.h"
#include "skin/core/UiWindowCore.h"
#include "skin/core/ZipPackage.h"
#include "resources/SkinNames.h"

namespace {

// Builds control trees from XML, places them in a window core of a given client size and compares
// the resulting rectangles with numbers worked out by hand. Place creates the core, attaches the
// tree and runs placement once; ExpectPlaced then looks controls up by name and compares positions
// as text, so a failure shows both rectangles. Tiny layouts written in the tests isolate single
// rules, while ShippedLayout reads real layouts from a package that stays open between calls.
// Tests that change a control afterwards must call LayoutIfNeeded again before reading positions,
// because the setters only mark the tree. Hit testing is checked against a painted frame as well
// as against expected names.
std::string RectText(const UiRect& r) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d,%d,%d,%d", r.left, r.top, r.right, r.bottom);
    return buf;
}

// Meant for messages and comparisons of plain ASCII names: a character from 0x80 up becomes '?',
// so two names differing only there would look equal. The name must be non-null and
// zero-terminated.
std::string Utf8Name(const wchar_t* name) {
    std::string out;
    for (const wchar_t* p = name; *p; ++p) out += static_cast<char>(*p < 0x80 ? *p : '?');
    return out;
}

// Builds `bytes` into a window core of the given client size and places it once.
std::unique_ptr<CUiWindowCore> Place(const std::vector<uint8_t>& bytes, int width, int height) {
    auto core = std::make_unique<CUiWindowCore>();
    CDialogBuilder builder;
    // An empty vector may return any pointer from data(), so null is passed explicitly. The
    // builder is a local and is gone when Place returns, while the tree lives on in the returned
    // core.
    CControlUI* root = builder.Create(bytes.empty() ? nullptr : bytes.data(), bytes.size(), core.get());
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_NE(root, nullptr) << "layout did not build";
    core->AttachRoot(root);
    core->SetClientSize(width, height);
    // The size comes before this call, since placement hands the client area to the root and works
    // down from there.
    core->LayoutIfNeeded();
    return core;
}

// Copies the characters as they are, without a terminating zero, so the builder sees exactly the
// length of the text.
std::unique_ptr<CUiWindowCore> Place(const std::string& xml, int width, int height) {
    return Place(std::vector<uint8_t>(xml.begin(), xml.end()), width, height);
}

// A control reached from the root by child indexes.
CControlUI* ChildAt(CControlUI* c, std::initializer_list<int> path) {
    for (int i : path) {
        // A step through a control that is no container gives null instead of a bad cast, so the
        // caller can assert on the result. For example {0, 0, 1} goes to the root's first child,
        // then to that one's first child, then to its second child.
        auto* box = dynamic_cast<CContainerUI*>(c);
        c = box ? box->GetItemAt(i) : nullptr;
        if (!c) return nullptr;
    }
    return c;
}

// The name is only pointed to, so it has to be a literal or a constant that outlives the list. The
// rectangle is left, top, right, bottom in client coordinates, not relative to the parent and not
// a width and height.
struct Expect {
    const wchar_t* name;
    UiRect rc;
};

// A missing control ends this function only: the rest of the list is skipped, but the calling test
// goes on with its next case. A wrong rectangle is reported and the loop continues.
void ExpectPlaced(const CUiWindowCore& core, const std::vector<Expect>& expected) {
    for (const Expect& e : expected) {
        SCOPED_TRACE(Utf8Name(e.name));
        CControlUI* c = core.FindControl(e.name);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(RectText(e.rc), RectText(c->GetPos()));
    }
}

// ---- stacking and floating on tiny layouts ----------------------------------------------

struct LayoutCase {
    // Shown as the trace of a failure, as the loop over the cases is otherwise silent about which
    // one it was in.
    const char* what;
    std::string xml;
    int width, height;
    // Need not name every control of the layout; the ones left out are not checked.
    std::vector<Expect> expected;
};

// Six 38-wide buttons with an adjustable spacer between each two, as in the game
// window's link row.
std::string LinkRow() {
    // The spacers s0 to s4 have no width of their own, so they share what the buttons leave: 243 -
    // 6 * 38 = 15, which is 3 each.
    std::string xml = "<Window><HorizontalLayout>";
    for (int i = 0; i < 6; ++i) {
        // Skipped for the first button, so that the row starts and ends with a button and there is
        // one spacer fewer than buttons.
        if (i) xml += "<HorizontalLayout name=\"s" + std::to_string(i - 1) + "\"/>";
        xml += "<Button name=\"b" + std::to_string(i) + "\" width=\"38\" height=\"18\"/>";
    }
    return xml + "</HorizontalLayout></Window>";
}

// The numbers follow one rule. Fixed children are brought within their bounds and summed to F;
// each adjustable child gets (length - F) / n, rounded down and never below 0; the last adjustable
// child gets what is left instead of its share. Across the stacking direction a child without a
// size of its own fills the layout. Hidden and floating children count neither in F nor in n.
std::vector<LayoutCase> LayoutCases() {
    std::vector<LayoutCase> cases;
    // Each button starts 41 after the one before it, 38 for the button and 3 for the spacer, and
    // b5 ends exactly at the edge: 5 * 41 + 38 = 243.
    cases.push_back({"243 wide: six 38-wide buttons, five adjustable spacers of 3",
                     LinkRow(),
                     243,
                     18,
                     {{L"b0", {0, 0, 38, 18}},
                      {L"s0", {38, 0, 41, 18}},
                      {L"b1", {41, 0, 79, 18}},
                      {L"s1", {79, 0, 82, 18}},
                      {L"b2", {82, 0, 120, 18}},
                      {L"s2", {120, 0, 123, 18}},
                      {L"b3", {123, 0, 161, 18}},
                      {L"s3", {161, 0, 164, 18}},
                      {L"b4", {164, 0, 202, 18}},
                      {L"s4", {202, 0, 205, 18}},
                      {L"b5", {205, 0, 243, 18}}}});
    // The hidden button must count for nothing: 81 - 4 * 18 = 9, so the three spacers get 3 each.
    // If its 18 were counted, the sum would be over 81 and the spacers would vanish. As placement
    // passes it by, its rectangle stays the empty one it was created with.
    cases.push_back({"81 wide: four visible 18-wide buttons, three spacers, a hidden button",
                     "<Window><HorizontalLayout>"
                     "<Button name=\"hide\" width=\"18\" height=\"18\"/><HorizontalLayout name=\"s0\"/>"
                     "<Button name=\"min\" width=\"18\" height=\"18\"/><HorizontalLayout name=\"s1\"/>"
                     "<Button name=\"restore\" width=\"18\" height=\"18\"/>"
                     "<Button name=\"max\" visible=\"false\" width=\"18\" height=\"18\"/>"
                     "<HorizontalLayout name=\"s2\"/>"
                     "<Button name=\"close\" width=\"18\" height=\"18\"/>"
                     "</HorizontalLayout></Window>",
                     81,
                     18,
                     {{L"hide", {0, 0, 18, 18}},
                      {L"s0", {18, 0, 21, 18}},
                      {L"min", {21, 0, 39, 18}},
                      {L"s1", {39, 0, 42, 18}},
                      {L"restore", {42, 0, 60, 18}},
                      {L"max", {0, 0, 0, 0}},  // never placed
                      {L"s2", {60, 0, 63, 18}},
                      {L"close", {63, 0, 81, 18}}}});
    // F is 10 and one adjustable child is left, so "a" gets the full 20. Counting "gone" would
    // halve that to 10 and leave a hole in the row.
    cases.push_back({"a hidden adjustable child takes no share",
                     "<Window><HorizontalLayout><VerticalLayout name=\"a\"/>"
                     "<VerticalLayout name=\"gone\" visible=\"false\"/><VerticalLayout name=\"f\" width=\"10\"/>"
                     "</HorizontalLayout></Window>",
                     30,
                     5,
                     {{L"a", {0, 0, 20, 5}}, {L"gone", {0, 0, 0, 0}}, {L"f", {20, 0, 30, 5}}}});
    // The share is (32 - 18) / 2 = 7. "mid" keeps its own width of 12 across the layout, while its
    // neighbours, having none, fill the 20.
    cases.push_back({"32 high: adjustable, 18, adjustable -> 7, 18, 7",
                     "<Window><VerticalLayout><HorizontalLayout name=\"top\"/>"
                     "<HorizontalLayout name=\"mid\" width=\"12\" height=\"18\"/>"
                     "<HorizontalLayout name=\"bottom\"/></VerticalLayout></Window>",
                     20,
                     32,
                     {{L"top", {0, 0, 20, 7}}, {L"mid", {0, 7, 12, 25}}, {L"bottom", {0, 25, 20, 32}}}});
    // The middle child wants 10 and is bounded to 0: still a fixed child, so the two
    // adjustable ones share 101 and the last one takes the odd pixel.
    cases.push_back({"a fixed child bounded to 0 stays fixed: the last adjustable takes the rest",
                     "<Window><VerticalLayout><HorizontalLayout name=\"a\"/>"
                     "<HorizontalLayout name=\"zero\" height=\"10\" maxheight=\"0\"/>"
                     "<HorizontalLayout name=\"b\"/></VerticalLayout></Window>",
                     20,
                     101,
                     {{L"a", {0, 0, 20, 50}}, {L"zero", {0, 50, 20, 50}}, {L"b", {0, 50, 20, 101}}}});
    // Whether a child is fixed is decided by the size it asks for, before its maximum is applied.
    // "zero" asks for 10 and ends with 0, so n is 2: "a" gets 101 / 2 = 50 and "b" the remaining
    // 51. Were "zero" taken for adjustable, the share would be 101 / 3 = 33.
    cases.push_back({"the same across",
                     "<Window><HorizontalLayout><VerticalLayout name=\"a\"/>"
                     "<VerticalLayout name=\"zero\" width=\"10\" maxwidth=\"0\"/>"
                     "<VerticalLayout name=\"b\"/></HorizontalLayout></Window>",
                     101,
                     20,
                     {{L"a", {0, 0, 50, 20}}, {L"zero", {50, 0, 50, 20}}, {L"b", {50, 0, 101, 20}}}});
    // The share is (13 - 2) / 3 = 3 with 2 over. "a" and "b" get 3 each and "c" gets 13 - 3 - 2 -
    // 3 = 5, so the row ends at the edge with no gap.
    cases.push_back({"rounding leftovers go to the last adjustable child",
                     "<Window><HorizontalLayout><VerticalLayout name=\"a\"/><VerticalLayout name=\"f\" width=\"2\"/>"
                     "<VerticalLayout name=\"b\"/><VerticalLayout name=\"c\"/></HorizontalLayout></Window>",
                     13,
                     4,
                     {{L"a", {0, 0, 3, 4}}, {L"f", {3, 0, 5, 4}}, {L"b", {5, 0, 8, 4}}, {L"c", {8, 0, 13, 4}}}});
    // 100 - 130 is -30, which would turn the gap inside out; it is held at 0. The fixed children
    // are not shrunk, so "r" runs from 60 to 130, past the 100 of the window.
    cases.push_back({"a negative share gives 0 and the children run past the edge",
                     "<Window><HorizontalLayout><VerticalLayout name=\"l\" width=\"60\"/>"
                     "<VerticalLayout name=\"gap\"/><VerticalLayout name=\"r\" width=\"70\"/>"
                     "</HorizontalLayout></Window>",
                     100,
                     10,
                     {{L"l", {0, 0, 60, 10}}, {L"gap", {60, 0, 60, 10}}, {L"r", {60, 0, 130, 10}}}});
    // The last child's remainder needs the same floor as the share: 50 - 0 - 80 is -30, and "b"
    // must still come out as an empty strip at 80, not as one that reaches back up.
    cases.push_back({"two adjustable children, no room: both 0",
                     "<Window><VerticalLayout><HorizontalLayout name=\"a\"/>"
                     "<HorizontalLayout name=\"f\" height=\"80\"/><HorizontalLayout name=\"b\"/>"
                     "</VerticalLayout></Window>",
                     10,
                     50,
                     {{L"a", {0, 0, 10, 0}}, {L"f", {0, 0, 10, 80}}, {L"b", {0, 80, 10, 80}}}});
    // The two labels are bounded before they enter the sum, 50 to 30 and 5 to 20. "d" is last and
    // so gets 100 - 30 - 20 - 10 = 40, not its share of 25: what "c" could not use goes to it. Its
    // maximum width of 60 works across and has no part in this sum.
    cases.push_back(
        {"minimum and maximum along the stacking direction",
         "<Window><VerticalLayout>"
         "<Label name=\"a\" height=\"50\" maxheight=\"30\"/>"
         "<Label name=\"b\" height=\"5\" minheight=\"20\"/>"
         "<VerticalLayout name=\"c\" maxheight=\"10\"/>"
         "<VerticalLayout name=\"d\" maxwidth=\"60\"/>"
         "</VerticalLayout></Window>",
         100,
         100,
         // F = 30 + 20, share (100 - 50) / 2 = 25, c lowered to 10, d gets the rest.
         {{L"a", {0, 0, 100, 30}}, {L"b", {0, 30, 100, 50}}, {L"c", {0, 50, 100, 60}}, {L"d", {0, 60, 60, 100}}}});
    // Each starts from its own width, or from the layout's 100 if it has none, then is raised to
    // the minimum and last lowered to the maximum. "fixedboth" goes 30, 60, 40, and "both" goes
    // 100, 100, 20. In the other order they would end at 60 and 50. "wide" and "raised" show that
    // the result is not cut to the layout's width.
    cases.push_back({"minimum and maximum across, the maximum winning over the minimum",
                     "<Window><VerticalLayout>"
                     "<Label name=\"wide\" width=\"150\" height=\"10\"/>"
                     "<Label name=\"raised\" minwidth=\"120\" height=\"10\"/>"
                     "<Label name=\"both\" minwidth=\"50\" maxwidth=\"20\" height=\"10\"/>"
                     "<Label name=\"fixedboth\" width=\"30\" minwidth=\"60\" maxwidth=\"40\" height=\"10\"/>"
                     "</VerticalLayout></Window>",
                     100,
                     40,
                     {{L"wide", {0, 0, 150, 10}},
                      {L"raised", {0, 10, 120, 20}},
                      {L"both", {0, 20, 20, 30}},
                      {L"fixedboth", {0, 30, 40, 40}}}});
    // The 10 that "a" gains over its share is taken from "b", the last adjustable child, so the
    // fixed "f" still ends at the edge.
    cases.push_back(
        {"an adjustable child raised to its minimum; the last takes what is left",
         "<Window><HorizontalLayout><VerticalLayout name=\"a\" minwidth=\"30\"/>"
         "<VerticalLayout name=\"b\"/><VerticalLayout name=\"f\" width=\"60\" minwidth=\"70\" maxwidth=\"65\"/>"
         "</HorizontalLayout></Window>",
         105,
         8,
         // F = 65 (60 raised to 70, lowered to 65), share 20: a 30, b 105 - 30 - 65 = 10.
         {{L"a", {0, 0, 30, 8}}, {L"b", {30, 0, 40, 8}}, {L"f", {40, 0, 105, 8}}}});
    // The container spans x 10 to 110 and y 0 to 50, and positions are relative to it: "xy" lands
    // at 10 + 5 = 15. "neg" is 20 by 8, with its right edge at 110 - 10 = 100 and its bottom at 50
    // - 5 = 45. Without a position or size, "none" is an empty rectangle in the corner. "big" and
    // "small" keep the size their pos gives, as bounds do not apply to floating controls. "fill"
    // gets the whole container in spite of its floating siblings.
    cases.push_back({"floating children: by position and size, anchored right/bottom when negative",
                     "<Window><HorizontalLayout><VerticalLayout width=\"10\"/><Container name=\"p\">"
                     "<Button name=\"none\" float=\"true\"/>"
                     "<Button name=\"xy\" float=\"true\" pos=\"5,6,25,16\"/>"
                     "<Button name=\"neg\" float=\"true\" pos=\"-30,-13,-10,-5\"/>"
                     "<Button name=\"big\" float=\"true\" pos=\"0,0,50,40\" maxwidth=\"5\" maxheight=\"5\"/>"
                     "<Button name=\"small\" float=\"true\" pos=\"1,1,3,3\" minwidth=\"40\" minheight=\"40\"/>"
                     "<Label name=\"fill\"/>"
                     "</Container></HorizontalLayout></Window>",
                     110,
                     50,
                     {{L"p", {10, 0, 110, 50}},
                      {L"none", {10, 0, 10, 0}},
                      {L"xy", {15, 6, 35, 16}},
                      {L"neg", {80, 37, 100, 45}},
                      {L"big", {10, 0, 60, 40}},
                      {L"small", {11, 1, 13, 3}},
                      {L"fill", {10, 0, 110, 50}}}});
    // The two labels share the full 40 as if "f" were not there, so "f" lies over "a". Being
    // floating does not get a hidden control placed: "hidden" has a position and still keeps its
    // empty rectangle.
    cases.push_back(
        {"a floating child takes no room in a stacking layout",
         "<Window><HorizontalLayout><Button name=\"f\" float=\"true\" pos=\"2,3,12,13\"/>"
         "<Label name=\"a\"/><Label name=\"b\"/><Button name=\"hidden\" float=\"true\" "
         "visible=\"false\" pos=\"0,0,5,5\"/></HorizontalLayout></Window>",
         40,
         20,
         {{L"f", {2, 3, 12, 13}}, {L"a", {0, 0, 20, 20}}, {L"b", {20, 0, 40, 20}}, {L"hidden", {0, 0, 0, 0}}}});
    // The fixed 5 by 5 of "b" is ignored here, unlike in a stacking layout, and the two children
    // cover each other completely.
    cases.push_back({"a plain container gives every child its whole rectangle",
                     "<Window><Container><Label name=\"a\"/>"
                     "<VerticalLayout name=\"b\" width=\"5\" height=\"5\"/></Container></Window>",
                     30,
                     20,
                     {{L"a", {0, 0, 30, 20}}, {L"b", {0, 0, 30, 20}}}});
    // Its size, position and maximum width are all passed over, because the window alone decides
    // how large the root is. Its child is placed by the usual rules: full width and its own height
    // of 10.
    cases.push_back({"the root gets the whole client area whatever it says",
                     "<Window><VerticalLayout name=\"r\" width=\"58\" height=\"54\" pos=\"3,4,61,58\" "
                     "maxwidth=\"10\"><Label name=\"a\" height=\"10\"/></VerticalLayout></Window>",
                     100,
                     80,
                     {{L"r", {0, 0, 100, 80}}, {L"a", {0, 0, 100, 10}}}});
    // There is no parent to float in, so the flag and the position have no effect on the root.
    cases.push_back({"a floating root still gets the whole client area",
                     "<Window><Button name=\"r\" float=\"true\" pos=\"5,5,10,10\"/></Window>",
                     100,
                     80,
                     {{L"r", {0, 0, 100, 80}}}});
    // With no text renderer the window core measures a font by its size: 12 for the
    // system font, so a label wants 12 + 4.
    cases.push_back(
        {"labels and buttons without a fixed height want the font height plus 4",
         "<Window><VerticalLayout><Label name=\"l\"/><Button name=\"b\"/>"
         "<Label name=\"fixed\" height=\"5\"/><VerticalLayout name=\"v\"/></VerticalLayout></Window>",
         50,
         100,
         {{L"l", {0, 0, 50, 16}}, {L"b", {0, 16, 50, 32}}, {L"fixed", {0, 32, 50, 37}}, {L"v", {0, 37, 50, 100}}}});
    // A font is named by its index in order of declaration: 0 is A, so "own" wants 30 + 4 = 34.
    // "l" names none and takes the default B, 20 + 4 = 24. Index 7 is past the two fonts and falls
    // back to the default as well, giving 24 again. "v" gets the remaining 18.
    cases.push_back(
        {"the default font sets the wanted height; a label may name its own font",
         "<Window><Font name=\"A\" size=\"30\"/><Font name=\"B\" size=\"20\" default=\"true\"/>"
         "<VerticalLayout><Label name=\"l\"/><Label name=\"own\" font=\"0\"/>"
         "<Label name=\"outside\" font=\"7\"/><VerticalLayout name=\"v\"/></VerticalLayout></Window>",
         50,
         100,
         {{L"l", {0, 0, 50, 24}}, {L"own", {0, 24, 50, 58}}, {L"outside", {0, 58, 50, 82}}, {L"v", {0, 82, 50, 100}}}});
    // The font gives a label a wanted height but no wanted width. Along a horizontal layout it is
    // therefore adjustable and takes 50 - 10 = 40.
    cases.push_back({"in a horizontal layout a label without a fixed width is adjustable",
                     "<Window><HorizontalLayout><Label name=\"l\"/><VerticalLayout name=\"v\" width=\"10\"/>"
                     "</HorizontalLayout></Window>",
                     50,
                     20,
                     {{L"l", {0, 0, 40, 20}}, {L"v", {40, 0, 50, 20}}}});
    // Numbers at the ends of the int range: placed coordinates stay within
    // +-kUiFarCoordinate (2^29), so no width or sum of placement overflows.
    constexpr int kFar = kUiFarCoordinate;
    // The arithmetic has to be limited on the way and not just at the end, since right minus left
    // of "wide" alone does not fit an int. "wide" and "left" collapse to empty rectangles at
    // opposite far ends. "big" starts exactly where its pos says, takes its size from width and
    // height instead of the 5 by 5 of pos, and has its far edges cut to the limit.
    cases.push_back({"floating controls with absurd positions and sizes are held within reach",
                     "<Window><Container>"
                     "<Button name=\"wide\" float=\"true\" pos=\"-2147483648,-2147483648,2147483647,2147483647\"/>"
                     "<Button name=\"short\" float=\"true\" pos=\"-2147483648-1\"/>"
                     "<Button name=\"left\" float=\"true\" pos=\"-2147483648,-2147483648,-2147483648,-2147483648\"/>"
                     "<Button name=\"big\" float=\"true\" pos=\"3,4,8,9\" width=\"2147483647\" "
                     "height=\"2147483647\" maxwidth=\"2147483647\"/>"
                     "</Container></Window>",
                     40,
                     30,
                     {{L"wide", {kFar, kFar, kFar, kFar}},
                      {L"short", {0, 1, kFar, 1}},
                      {L"left", {-kFar, -kFar, -kFar, -kFar}},
                      {L"big", {3, 4, kFar, kFar}}}});
    // "a" uses up the whole reach, so "b" starts at the far coordinate and has no width left,
    // whatever it asks for. Adding the two wanted widths as ints would overflow. "c" is
    // adjustable, finds nothing left and gets 0, but still fills the height of 30.
    cases.push_back({"stacked children far past the int range end at the far coordinate",
                     "<Window><HorizontalLayout>"
                     "<Control name=\"a\" width=\"2147483647\" maxwidth=\"2147483647\"/>"
                     "<Control name=\"b\" width=\"2147483647\" maxwidth=\"2147483647\" height=\"2147483647\" "
                     "maxheight=\"2147483647\"/>"
                     "<Control name=\"c\"/>"
                     "</HorizontalLayout></Window>",
                     40,
                     30,
                     {{L"a", {0, 0, kFar, 30}}, {L"b", {kFar, 0, kFar, kFar}}, {L"c", {kFar, 0, kFar, 30}}}});
    // The font height plus 4 would pass the end of the int range. "l" sets no maximum and stops at
    // 9999; "m" raises its maximum and is stopped only by the far coordinate.
    cases.push_back({"a font of the largest size asks for the most a label may have",
                     "<Window><Font name=\"A\" size=\"2147483647\" default=\"true\"/><VerticalLayout>"
                     "<Label name=\"l\"/><Label name=\"m\" maxheight=\"2147483647\"/></VerticalLayout></Window>",
                     50,
                     100,
                     {{L"l", {0, 0, 50, 9999}}, {L"m", {0, 9999, 50, kFar}}}});
    return cases;
}

// Each case gets a new core and tree, so no case depends on the placement of the one before.
TEST(Placement, StackingContainersAndFloatingControls) {
    for (const LayoutCase& c : LayoutCases()) {
        SCOPED_TRACE(c.what);
        auto core = Place(c.xml, c.width, c.height);
        ExpectPlaced(*core, c.expected);
    }
}

// ---- the shipped layouts -----------------------------------------------------------------

std::vector<uint8_t> ShippedLayout(const char* name) {
    // Static like the package, and declared before it, so that the bytes outlive the package: Open
    // is given just a pointer and a length. The file is read again on a later call only while the
    // package is not open.
    static std::vector<uint8_t> bytes;
    static CZipPackage package;
    if (!package.IsOpen()) {
        std::ifstream in(ORVANTA_SKIN_PACKAGE, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // The emptiness check comes first, so a file that is missing or unreadable is reported
        // here without Open being called on no data.
        EXPECT_TRUE(!bytes.empty() && package.Open(bytes.data(), bytes.size())) << ORVANTA_SKIN_PACKAGE;
    }
    std::vector<uint8_t> out;
    // Reported without stopping, since the function has to return something; the caller then gets
    // whatever "out" holds and fails again when the layout does not build.
    EXPECT_TRUE(ReadLayoutEntry(package, name, out)) << name;
    return out;
}

// The three edges move together: links is gapRight + 21 (the sound button and a spacer of 3) and
// buttons is gapRight + 279. From 700 up, gapRight is W - 370. Below that the gap is already 0, so
// the edges stop at 330, 351 and 609 and the row no longer follows the window.
struct GameWindowCase {
    int width, height;
    int gapRight;  // the flexible gap runs from 330 to here, where the sound button starts
    int links;     // left edge of the first link button (W - 349 when W >= 700)
    int buttons;   // left edge of the first window button (W - 91 when W >= 700)
};

// Runs the same checks at widths above, at and below the sum of the fixed widths. The tree is
// built anew for each size, so these are first placements and not resizes.
TEST(Placement, GameWindowTitleRowAndBrowser) {
    const GameWindowCase cases[] = {
        {kGameFirstWidth, kGameFirstHeight, 916, 937, 1195},  // the size the game window gives itself
        {1000, 600, 630, 651, 909},
        {700, 523, 330, 351, 609},  // exactly the fixed widths: no gap
        {679, 523, 330, 351, 609},  // the size during creation: the row runs past the edge
        {300, 200, 330, 351, 609},
    };
    const std::vector<uint8_t> layout = ShippedLayout("playGameWindow.xml");
    for (const GameWindowCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        auto core = Place(layout, c.width, c.height);
        CControlUI* root = core->GetRoot();
        ASSERT_NE(root, nullptr);
        const int W = c.width, H = c.height;

        EXPECT_EQ(RectText({0, 0, W, H}), RectText(root->GetPos()));
        // These four are reached by index, which ties the test to the order of elements in the
        // layout: an element added before one of them shifts the path. The named controls below do
        // not depend on it.
        CControlUI* titleRow = ChildAt(root, {0, 0});
        CControlUI* gap = ChildAt(root, {0, 0, 1});
        CControlUI* browserRow = ChildAt(root, {0, 1});
        CControlUI* bottom = ChildAt(root, {0, 2});
        // Stops before the rectangles are read, because a path that no longer fits gives null.
        ASSERT_TRUE(titleRow && gap && browserRow && bottom);
        EXPECT_EQ(RectText({0, 0, W, 32}), RectText(titleRow->GetPos()));
        EXPECT_EQ(RectText({330, 0, c.gapRight, 32}), RectText(gap->GetPos()));
        // The row between the title's 32 and the bottom's 2 takes the rest of the height, H - 34.
        // At 300 x 200 it runs from 32 to 198.
        EXPECT_EQ(RectText({0, 32, W, H - 2}), RectText(browserRow->GetPos()));
        EXPECT_EQ(RectText({0, H - 2, W, H}), RectText(bottom->GetPos()));

        std::vector<Expect> expected = {
            {kCtlLogo, {10, 9, 26, 25}},
            {kCtlTitle, {30, 0, 330, 32}},
            {kCtlMuteButton, {c.gapRight, 7, c.gapRight + 18, 25}},
            {kCtlBrowser, {2, 32, W - 2, H - 2}},
        };
        const wchar_t* links[] = {kCtlReenterButton,   kCtlChargeButton,  kCtlHomeButton,
                                  kCtlForumLinkButton, kCtlServiceButton, kCtlSettingsButton};
        // The step of 41 is a button of 38 and a spacer of 3. At the first size the sixth link
        // starts at 937 + 205 = 1142 and ends at 1180.
        for (int i = 0; i < 6; ++i) expected.push_back({links[i], {c.links + 41 * i, 7, c.links + 41 * i + 38, 25}});
        const wchar_t* buttons[] = {kCtlHideButton, kCtlMinButton, kCtlRestoreButton, kCtlCloseButton};
        // The step of 21 is a button of 18 and a spacer of 3. The fourth button starts 63 after
        // the first, so at the first size it runs from 1258 to 1276, 10 short of the edge.
        for (int i = 0; i < 4; ++i)
            expected.push_back({buttons[i], {c.buttons + 21 * i, 7, c.buttons + 21 * i + 18, 25}});
        ExpectPlaced(*core, expected);
        // Has to be read before the swap below, since a control keeps its last rectangle once it
        // has been placed.
        EXPECT_TRUE(core->FindControl(kCtlMaxButton)->GetPos().IsEmpty()) << "the hidden maxbtn was placed";
        EXPECT_TRUE(core->FindControl(kCtlUnmuteButton)->GetPos().IsEmpty()) << "the hidden unmutebtn was placed";

        // The game window swaps restore and maximize: the visible one takes the third slot.
        core->FindControl(kCtlRestoreButton)->SetVisible(false);
        core->FindControl(kCtlMaxButton)->SetVisible(true);
        // The result is checked too: it shows that SetVisible marked the tree, without which the
        // old rectangles would stay.
        EXPECT_TRUE(core->LayoutIfNeeded());
        // The third slot starts at 2 * 21 = 42. The close button is checked again because it would
        // move by 21 if both buttons or neither of them took the slot.
        ExpectPlaced(*core, {{kCtlMaxButton, {c.buttons + 42, 7, c.buttons + 60, 25}},
                             {kCtlCloseButton, {c.buttons + 63, 7, c.buttons + 81, 25}}});
        // And the sound pair likewise, in its own place.
        core->FindControl(kCtlMuteButton)->SetVisible(false);
        core->FindControl(kCtlUnmuteButton)->SetVisible(true);
        EXPECT_TRUE(core->LayoutIfNeeded());
        // The first link is checked along with it: had the swap changed the width taken up in the
        // row, the link would have moved off c.links.
        ExpectPlaced(*core, {{kCtlUnmuteButton, {c.gapRight, 7, c.gapRight + 18, 25}},
                             {kCtlReenterButton, {c.links, 7, c.links + 38, 25}}});
    }
}

TEST(Placement, GameWindowGapAt1286Is586Wide) {
    // The sound button (18 and a gap of 3) came out of the gap; everything right of
    // it stands where it always stood.
    auto core = Place(ShippedLayout("playGameWindow.xml"), kGameFirstWidth, kGameFirstHeight);
    CControlUI* gap = ChildAt(core->GetRoot(), {0, 0, 1});
    ASSERT_NE(gap, nullptr);
    // The gap runs from 330, the end of the title, to 916, where the sound button starts. Without
    // that button and its spacer it would be 586 + 21 = 607.
    EXPECT_EQ(586, gap->GetPos().Width());
    EXPECT_EQ(kGameFirstWidth - 349, core->FindControl(kCtlReenterButton)->GetPos().left);
    EXPECT_EQ(kGameFirstWidth - 91, core->FindControl(kCtlHideButton)->GetPos().left);
    // Written as a plain number, not derived from kGameFirstWidth, so a change of that constant
    // shows up here even though the two lines above would follow it.
    EXPECT_EQ(1180, core->FindControl(kCtlSettingsButton)->GetPos().right);
}

TEST(Placement, SettingsPopupRowsFillIt) {
    // Six lines of 18, the popup's whole height.
    const int w = kPopupWidth;
    auto core = Place(ShippedLayout("setWnd.xml"), kPopupWidth, kPopupHeight);
    // The last bottom edge is given as kPopupHeight, which ties the constant to the rows: five
    // rows end at 90, and the sixth has to reach the bottom of the popup.
    ExpectPlaced(*core, {{kCtlFullScreenItem, {0, 0, w, 18}},
                         {kCtlAutoStartItem, {0, 18, w, 36}},
                         {kCtlClearCacheItem, {0, 36, w, 54}},
                         {kCtlMuteWhenHiddenItem, {0, 54, w, 72}},
                         {kCtlBossKeyLabel, {0, 72, w, 90}},
                         {kCtlBossKeyState, {0, 90, w, kPopupHeight}}});
}

// Checks both halves of the buttons' life: without a place they must be empty, and once given a
// position and a size they must be placed and hit like other controls.
TEST(Placement, LoginButtonsTakeNoRoomUntilGivenAPlace) {
    auto core = Place(ShippedLayout("login.xml"), kLoginWindowWidth, kLoginWindowHeight);
    CControlUI* minbtn = core->FindControl(kCtlMinButton);
    CControlUI* closebtn = core->FindControl(kCtlCloseButton);
    ASSERT_TRUE(minbtn && closebtn);
    EXPECT_TRUE(minbtn->GetPos().IsEmpty());
    EXPECT_TRUE(closebtn->GetPos().IsEmpty());
    // An empty rectangle in the corner contains no point, so a button not yet given its place must
    // not catch the pointer there.
    EXPECT_NE(minbtn, core->FindControlAt(0, 0));
    EXPECT_NE(closebtn, core->FindControlAt(0, 0));

    // The login window places them at run time; their maxwidth/maxheight (28 x 26)
    // do not limit a floating control.
    minbtn->SetFixedXY(UiSize{1058, 10});
    minbtn->SetFixedWidth(40);
    minbtn->SetFixedHeight(35);
    // The negative x is measured from the right side of the parent, the positive y from the top,
    // so the two directions are anchored independently.
    closebtn->SetFixedXY(UiSize{-10, 10});
    closebtn->SetFixedWidth(40);
    closebtn->SetFixedHeight(35);
    EXPECT_TRUE(core->LayoutIfNeeded());
    EXPECT_EQ(RectText({1058, 10, 1098, 45}), RectText(minbtn->GetPos()));
    EXPECT_EQ(RectText({1108, 10, 1148, 45}), RectText(closebtn->GetPos()));
    // Shows that hit testing uses the new rectangle: the point is 2 in from the left edge and 10
    // below the top.
    EXPECT_EQ(minbtn, core->FindControlAt(1060, 20));
}

// ---- hit testing -------------------------------------------------------------------------

// Floating siblings may overlap. Later siblings are drawn over earlier ones, so the
// pointer must find the one it sees: the later sibling, then that sibling's own
// children the same way; a hidden control is neither drawn nor hit.
TEST(HitTesting, OverlappingSiblingsTheLaterWins) {
    // The box covers x 0 to 100 and "side" the last 20. Inside "group", which starts at (60, 5),
    // "inner" covers (60, 5) to (70, 15) and "cover" (65, 10) to (80, 20) in window coordinates.
    // "hidden" is the last child of the box and covers all of it, so if it were hit or drawn it
    // would win at every point in the box.
    const std::string xml =
        "<Window><HorizontalLayout>"
        "<Container name=\"box\" width=\"100\" bkimage=\"box\">"
        "<Label name=\"back\" bkimage=\"back\"/>"
        "<Button name=\"under\" float=\"true\" pos=\"10,10,50,40\" normalimage=\"under\"/>"
        "<Button name=\"over\" float=\"true\" pos=\"30,20,70,50\" normalimage=\"over\"/>"
        "<Container name=\"group\" float=\"true\" pos=\"60,5,95,30\" bkimage=\"group\">"
        "<Button name=\"inner\" float=\"true\" pos=\"0,0,10,10\" normalimage=\"inner\"/>"
        "<Button name=\"cover\" float=\"true\" pos=\"5,5,20,15\" normalimage=\"cover\"/>"
        "</Container>"
        "<Button name=\"hidden\" float=\"true\" visible=\"false\" pos=\"0,0,100,60\" normalimage=\"hidden\"/>"
        "</Container>"
        "<Label name=\"side\" bkimage=\"side\"/>"
        "</HorizontalLayout></Window>";
    auto core = Place(xml, 120, 60);
    const wchar_t* const names[] = {L"box",   L"back",  L"under",  L"over", L"group",
                                    L"inner", L"cover", L"hidden", L"side"};
    for (size_t i = 0; i < std::size(names); ++i) {
        // Stops before painting if a name is wrong, as that control would otherwise leave no
        // colour and confuse the later checks.
        ASSERT_NE(core->FindControl(names[i]), nullptr);
        // One colour per control, so the frame shows which control is on top.
        core->AddImage(names[i], UiBitmap(120, 60, 0xFF000000u | static_cast<uint32_t>(i + 1)), false);
    }
    UiBitmap frame(120, 60);
    // The frame is painted once, before any visibility changes, so it belongs to the first set of
    // points only.
    core->Paint(frame, UiRect{0, 0, 120, 60});
    // Turns no hit into "-", which lets hits and misses be compared as the same kind of text.
    auto HitName = [&](int x, int y) -> std::string {
        CControlUI* hit = core->FindControlAt(x, y);
        return hit ? Utf8Name(hit->GetName().c_str()) : "-";
    };

    struct Case {
        int x, y;
        const wchar_t* hit;  // null: nothing
    };
    // Rectangles include their left and top edge and exclude the right and bottom one. That is why
    // (49, 39) is still in "under", which ends at (50, 40), and why x = 100 belongs to "side".
    // Where "group" is hit, none of its children covers the point and the container itself is the
    // answer.
    const Case cases[] = {
        {20, 15, L"under"},                                         // under alone
        {35, 25, L"over"},                                          // under and over
        {49, 39, L"over"},                                          // the last pixel of under, inside over
        {30, 20, L"over"},                                          // the first pixel of over
        {29, 19, L"under"}, {55, 45, L"over"},                      // over alone
        {65, 25, L"group"},                                         // over and group: group's children are not there
        {62, 7, L"inner"},                                          // over misses (y < 20); inside group, inner alone
        {67, 12, L"cover"},                                         // inner and cover
        {69, 25, L"group"},                                         // cover ends at y 20
        {5, 5, L"back"},                                            // only the box's background children
        {80, 55, L"back"},  {99, 59, L"back"}, {100, 30, L"side"},  // the next child of the row
        {120, 30, nullptr},                                         // outside the window
        {-1, 10, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        EXPECT_EQ(c.hit ? Utf8Name(c.hit) : "-", HitName(c.x, c.y));
        // The points with no hit lie outside the frame as well, so there is no pixel to read for
        // them.
        if (!c.hit) continue;
        // The control hit is the one the frame shows there.
        const size_t shown = (frame.At(c.x, c.y) & 0xFFu) - 1;
        // The low byte of a pixel is the control's index plus 1, so 3 means names[2], "under". A
        // pixel no control painted would give 0 - 1, which wraps round to a huge unsigned value
        // and is caught here before it is used as an index.
        ASSERT_LT(shown, std::size(names));
        EXPECT_EQ(Utf8Name(names[shown]), Utf8Name(c.hit)) << "the frame shows another control";
    }

    // Hidden after it was placed, a control keeps its old rectangle but is no longer hit.
    core->FindControl(L"over")->SetVisible(false);
    // The control floats, so hiding it moves none of its siblings; only the hit result changes. At
    // (35, 25) the pointer falls through to "under", and at (55, 45), where there was nothing else
    // floating, to "back".
    core->LayoutIfNeeded();
    EXPECT_EQ("under", HitName(35, 25));
    EXPECT_EQ("back", HitName(55, 45));
    core->FindControl(L"over")->SetVisible(true);
    core->LayoutIfNeeded();
    // Being visible again is enough to restore the earlier order, as the place among the siblings
    // never changed.
    EXPECT_EQ("over", HitName(35, 25));
}

// ---- when placement runs -----------------------------------------------------------------

const char* const kSmallWindow =
    "<Window><HorizontalLayout><Button name=\"a\" width=\"20\"/><Label name=\"l\" width=\"30\"/>"
    "<Button name=\"b\" width=\"20\"/><VerticalLayout name=\"rest\"/></HorizontalLayout></Window>";

// Follows the mark through its life: set by a new size, cleared by placement, and not set again by
// a size equal to the present one. Works on a core of its own instead of Place, which would
// already have used up the first placement.
TEST(PlacementOnDemand, RunsOnlyWhenSomethingMarkedTheTree) {
    CUiWindowCore core;
    EXPECT_FALSE(core.LayoutIfNeeded()) << "nothing to place without a tree";
    CDialogBuilder builder;
    const std::string xml = kSmallWindow;
    core.AttachRoot(builder.Create(reinterpret_cast<const uint8_t*>(xml.data()), xml.size(), &core));
    ASSERT_NE(core.GetRoot(), nullptr);
    core.SetClientSize(100, 10);
    EXPECT_TRUE(core.IsUpdateNeeded());
    EXPECT_TRUE(core.LayoutIfNeeded());
    // Placement itself must clear the mark and must not set it again through the positions it
    // assigns, or the tree would be placed without end.
    EXPECT_FALSE(core.IsUpdateNeeded());
    EXPECT_FALSE(core.LayoutIfNeeded()) << "a clean tree was placed again";
    core.SetClientSize(100, 10);
    EXPECT_FALSE(core.LayoutIfNeeded()) << "the same size is no change";
    core.SetClientSize(120, 10);
    EXPECT_TRUE(core.LayoutIfNeeded());
    // The three fixed children take 20 + 30 + 20 = 70, so the 20 added to the width goes to "rest"
    // alone, which grows from 30 to 50.
    EXPECT_EQ(RectText({70, 0, 120, 10}), RectText(core.FindControl(L"rest")->GetPos()));
}

// Divides the setters into two kinds: those that can move something and mark the tree, and those
// that change the look and only invalidate the control's own rectangle. Each case starts from a
// new core, so one change is seen at a time.
TEST(PlacementOnDemand, PlacementChangesReplaceLooksOnlyRepaint) {
    struct Case {
        const char* what;
        std::function<void(CUiWindowCore&)> change;
        // Expected from both IsUpdateNeeded and LayoutIfNeeded after the change. It says that
        // placement runs, not that something moves: SetFixedHeight on "b" leaves "rest" where it
        // was.
        bool replaces;
        // After the change (and placement when it replaces): where "b" and "rest" are.
        UiRect b;
        UiRect rest;
    };
    // In the untouched layout "a" takes 20 and "l" 30, so "b" starts at 50. Hiding or floating "l"
    // moves it to 20, a width of 10 to 20 + 10 = 30, and a maximum of 5 to 25; "rest" starts 20
    // further on and still ends at 100.
    const UiRect bBefore{50, 0, 70, 10}, restBefore{70, 0, 100, 10};
    const Case cases[] = {
        {"SetVisible(false)",
         [](CUiWindowCore& w) { w.FindControl(L"l")->SetVisible(false); },
         true,
         {20, 0, 40, 10},
         {40, 0, 100, 10}},
        {"SetFixedWidth",
         [](CUiWindowCore& w) { w.FindControl(L"l")->SetFixedWidth(10); },
         true,
         {30, 0, 50, 10},
         {50, 0, 100, 10}},
        {"SetFixedHeight",
         [](CUiWindowCore& w) { w.FindControl(L"b")->SetFixedHeight(4); },
         true,
         {50, 0, 70, 4},
         restBefore},
        {"SetFloat",
         [](CUiWindowCore& w) { w.FindControl(L"l")->SetFloat(true); },
         true,
         {20, 0, 40, 10},
         {40, 0, 100, 10}},
        {"SetFixedXY of a floating control",
         [](CUiWindowCore& w) {
             // Floating marks the tree by itself, so that mark is used up by a placement before
             // the position is set; otherwise the case would pass even if SetFixedXY marked
             // nothing. The expected height is 0 because a floating control does not fill its
             // parent and "b" has no height of its own.
             w.FindControl(L"b")->SetFloat(true);
             w.LayoutIfNeeded();
             w.TakeInvalidRect();
             w.FindControl(L"b")->SetFixedXY(UiSize{5, 1});
         },
         true,
         {5, 1, 25, 1},
         {50, 0, 100, 10}},
        {"SetMaxWidth",
         [](CUiWindowCore& w) { w.FindControl(L"l")->SetMaxWidth(5); },
         true,
         {25, 0, 45, 10},
         {45, 0, 100, 10}},
        {"SetText", [](CUiWindowCore& w) { w.FindControl(L"l")->SetText(L"a much longer title"); }, false, bBefore,
         restBefore},
        {"SetBkImage", [](CUiWindowCore& w) { w.FindControl(L"l")->SetBkImage(L"file='x.png'"); }, false, bBefore,
         restBefore},
        {"SetEnabled", [](CUiWindowCore& w) { w.FindControl(L"b")->SetEnabled(false); }, false, bBefore, restBefore},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto core = Place(std::string(kSmallWindow), 100, 10);
        ASSERT_EQ(RectText(bBefore), RectText(core->FindControl(L"b")->GetPos()));
        // Drops the area left over from the first placement, so that the check at the end sees
        // what the change alone invalidated.
        core->TakeInvalidRect();
        c.change(*core);
        // Asked before LayoutIfNeeded, which clears the mark.
        EXPECT_EQ(c.replaces, core->IsUpdateNeeded());
        EXPECT_EQ(c.replaces, core->LayoutIfNeeded());
        EXPECT_EQ(RectText(c.b), RectText(core->FindControl(L"b")->GetPos()));
        EXPECT_EQ(RectText(c.rest), RectText(core->FindControl(L"rest")->GetPos()));
        if (!c.replaces) {
            // Only the control that changed its look is repainted.
            const CControlUI* changed =
                std::string(c.what) == "SetEnabled" ? core->FindControl(L"b") : core->FindControl(L"l");
            // The control is chosen by the case's label: "SetEnabled" changes "b", the other look
            // changes "l". A new look case for another control, or a renamed label, needs that
            // choice adapted. Comparing the exact rectangle rules out both no repaint and a
            // repaint of the whole window.
            EXPECT_EQ(RectText(changed->GetPos()), RectText(core->TakeInvalidRect()));
        }
    }
}

}  // namespace
