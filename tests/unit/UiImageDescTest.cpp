// Colour values and image descriptions.
#include "skin/core/UiImageDesc.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/unit/PixelTestSupport.h"

namespace {

// ---------------------------------------------------------------------------
// Colours
// ---------------------------------------------------------------------------

TEST(UiParseColor, ReadsHexAfterOneHash) {
    struct Case {
        // May be null: the last case passes nullptr and expects 0, the same result as for empty
        // text.
        const wchar_t* text;
        uint32_t value;
    };
    // Reading stops at the first character that is not a hex digit and keeps what came before,
    // without padding: "ff00zz" gives 0xFF00 and "12 34" gives 0x12. White space may come first or
    // follow the '#', and '#' and "0x" may both be present. Nine digits saturate to 0xFFFFFFFF,
    // where wrapping would give 0x23456789.
    const Case cases[] = {
        {L"#FF000000", 0xFF000000u},
        {L"#FFA7A6AA", 0xFFA7A6AAu},
        {L"#00FFFBF0", 0x00FFFBF0u},
        {L"0xffff00ff", 0xFFFF00FFu},
        {L"0XfF", 0xFFu},
        {L"#0x12ab", 0x12ABu},
        {L"  \t0x10", 0x10u},
        {L"#  ff", 0xFFu},
        {L"ff00zz", 0xFF00u},
        {L"12 34", 0x12u},
        {L"FFFFFFFF", 0xFFFFFFFFu},
        {L"123456789", 0xFFFFFFFFu},  // a ninth digit does not wrap round
        {L"0x", 0u},
        {L"0xg1", 0u},
        {L"##12", 0u},  // only one '#' is skipped
        {L"-1", 0u},
        {L"#", 0u},
        {L"", 0u},
        {nullptr, 0u},
    };
    for (const Case& c : cases) {
        // A std::wstring must not be built from a null pointer, so the null case gets a label of
        // its own.
        SCOPED_TRACE(c.text ? std::wstring(c.text) : std::wstring(L"(null)"));
        EXPECT_EQ(Hex(UiParseColor(c.text)), Hex(c.value));
    }
}

// ---------------------------------------------------------------------------
// Image descriptions
// ---------------------------------------------------------------------------

UiImageDesc Desc(const wchar_t* name) {
    // Fields other than the name keep their defaults, so each case also checks that the parser
    // leaves unmentioned fields alone.
    UiImageDesc d;
    d.name = name;
    return d;
}

TEST(UiParseImageDescription, FollowsTheStoppingRules) {
    struct Case {
        // Holds only a pointer. The string literals used here outlive the blocks that add the
        // cases; the buffer of a temporary string would be gone before the loop reads it.
        const wchar_t* text;
        UiImageDesc want;
    };
    std::vector<Case> cases;
    cases.push_back({L"loginBg.png", Desc(L"loginBg.png")});
    cases.push_back({L"", Desc(L"")});
    {
        UiImageDesc d = Desc(L"loginBg.png");
        d.mask = 0xFFFF00FF;
        d.hasMask = true;
        cases.push_back({L"file='loginBg.png'  mask='0xffff00ff'", d});
        cases.push_back({L"file = 'loginBg.png' \r\n mask=\t'#FFFF00FF' ", d});
    }
    // After a closing quote only a space lets another item follow.
    cases.push_back({L"file='a.png',mask='0xff000000'", Desc(L"a.png")});
    // A tab directly after the quote stops parsing, whereas in the "\r\n" case above a space comes
    // first and the other white space is then skipped.
    cases.push_back({L"file='a.png'\tmask='0xff000000'", Desc(L"a.png")});
    // Malformed items end the description; the items before them stand.
    cases.push_back({L"file='a.png' mask='0xff000000", Desc(L"a.png")});
    cases.push_back({L"file='a.png' fade '10' mask='0xff000000'", Desc(L"a.png")});
    cases.push_back({L"file='a.png' fade=10 mask='0xff000000'", Desc(L"a.png")});
    cases.push_back({L"file='a.png' mask", Desc(L"a.png")});
    // No item was completed here, so the name falls back to the whole text, unlike the cases above
    // where file='a.png' had already been read.
    cases.push_back({L"file=a.png", Desc(L"file=a.png")});
    cases.push_back({L"file='a.png", Desc(L"file='a.png")});
    {
        // An unterminated value ends the description: items before it stand, its own
        // numbers are not read.
        UiImageDesc d = Desc(L"a.png");
        d.corner = UiRect{1, 1, 1, 1};
        cases.push_back({L"file='a.png' corner='1,1,1,1' dest='1,2,3,4", d});
        cases.push_back({L"file='a.png' corner='1,1,1,1' restype='", d});
        // A missing closing quote makes the next opening one close the value.
        UiImageDesc shifted = Desc(L"restype='PNG file='a.png' corner='1,1,1,1'");
        // The value runs from the quote before PNG to the quote meant to open a.png. The next
        // character is 'a', not a space, so parsing ends with no file item read and the name stays
        // the whole text.
        shifted.resType = L"PNG file=";
        cases.push_back({L"restype='PNG file='a.png' corner='1,1,1,1'", shifted});
    }
    {
        // Rectangles with missing numbers: what is missing reads as 0.
        UiImageDesc d = Desc(L"a.png");
        d.source = UiRect{1, 2, 0, 0};
        d.corner = UiRect{3, 0, 0, 0};
        // An empty number still holds its place: in '5,,7' the 7 lands in the third field, right,
        // not in top.
        d.dest = UiRect{5, 0, 7, 0};
        d.hasDest = true;
        cases.push_back({L"file='a.png' source='1,2' corner='3' dest='5,,7'", d});
        d.source = UiRect{0, 0, 0, 0};
        d.corner = UiRect{0, 0, 0, 0};
        // hasDest stays true from above: a dest that reads as all zeros still counts as given.
        d.dest = UiRect{0, 0, 0, 0};
        cases.push_back({L"file='a.png' source=',' corner='x,y' dest=','", d});
    }
    {
        // An empty value is passed over: the name stays the whole text.
        const wchar_t* text = L"file='' mask='#FF00FF00'";
        UiImageDesc d = Desc(text);
        d.mask = 0xFF00FF00;
        d.hasMask = true;
        cases.push_back({text, d});
        const wchar_t* text2 = L"mask='' file='b.png'";
        cases.push_back({text2, Desc(L"b.png")});
    }
    {
        // Unknown items are skipped and a later file replaces an earlier one, so b.png wins. A
        // fade of 300 is limited to 255, where keeping the low 8 bits would give 44. 'TRUE' does
        // not switch ytiled on, because the value is case-sensitive.
        UiImageDesc d = Desc(L"b.png");
        d.resType = L"PNG";
        d.source = UiRect{1, 2, 3, 4};
        d.corner = UiRect{5, 6, 7, 8};
        d.dest = UiRect{9, 10, 11, 12};
        d.hasDest = true;
        d.fade = 255;
        d.hole = true;
        d.xtiled = true;
        d.ytiled = false;
        cases.push_back({L"\x01 file='a.png' other='x' source='1,2,3,4' corner='5,6,7,8' "
                         L"dest='9,10,11,12' fade='300' hole='true' xtiled='true' "
                         L"ytiled='TRUE' restype='PNG' file='b.png'",
                         d});
    }
    {
        UiImageDesc d = Desc(L"101");
        d.resType = L"PNG";
        // A negative fade is limited to 0; the next case shows that a leading space before the
        // number is accepted.
        d.fade = 0;
        cases.push_back({L"res='101' restype='PNG' fade='-5'", d});
        d.fade = 128;
        d.source = UiRect{0, 0, 50, 18};
        cases.push_back({L"res='101' restype='PNG' fade=' 128' source='0,0,50,18'", d});
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(L"description: ") + c.text);
        const UiImageDesc got = UiParseImageDescription(c.text);
        EXPECT_EQ(got.name, c.want.name);
        EXPECT_EQ(got.resType, c.want.resType);
        EXPECT_EQ(RectText(got.source), RectText(c.want.source));
        EXPECT_EQ(RectText(got.corner), RectText(c.want.corner));
        EXPECT_EQ(RectText(got.dest), RectText(c.want.dest));
        // Checked apart from the rectangle, since four zeros alone cannot tell a given dest from
        // an absent one.
        EXPECT_EQ(got.hasDest, c.want.hasDest);
        EXPECT_EQ(Hex(got.mask), Hex(c.want.mask));
        EXPECT_EQ(got.hasMask, c.want.hasMask);
        EXPECT_EQ(got.fade, c.want.fade);
        EXPECT_EQ(got.hole, c.want.hole);
        EXPECT_EQ(got.xtiled, c.want.xtiled);
        EXPECT_EQ(got.ytiled, c.want.ytiled);
    }
}

}  // namespace
