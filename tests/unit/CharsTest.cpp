#include <gtest/gtest.h>

#include <string>

#include "skin/core/UiChars.h"

namespace {

TEST(UiAsciiLower, FoldsOnlyTheAsciiCapitals) {
    const struct {
        wchar_t in;
        wchar_t out;
    } cases[] = {
        {L'A', L'a'},           {L'Z', L'z'},
        {L'M', L'm'},           {L'@', L'@'},  // just below 'A'
        {L'[', L'['},                          // just above 'Z'
        {L'a', L'a'},           {L'z', L'z'},
        {L'0', L'0'},           {L'\u00C4', L'\u00C4'},  // a capital of another script stays
        {L'\u0410', L'\u0410'}, {L'\u6E38', L'\u6E38'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.in));
        EXPECT_EQ(UiAsciiLower(c.in), c.out);
    }
    EXPECT_EQ(UiAsciiLower('@'), '@');
    EXPECT_EQ(UiAsciiLower('A'), 'a');
    EXPECT_EQ(UiAsciiLower('Z'), 'z');
    EXPECT_EQ(UiAsciiLower('['), '[');
    // A byte of a double-byte character (signed char on most platforms) stays.
    EXPECT_EQ(UiAsciiLower(static_cast<char>(0xC1)), static_cast<char>(0xC1));
    EXPECT_EQ(UiAsciiLowered(L"PageUp \u00C4X"), L"pageup \u00C4x");
}

TEST(UiEqualsIgnoringAsciiCase, SameTextButForAsciiCase) {
    const struct {
        const wchar_t* a;
        const wchar_t* b;
        bool equal;
    } cases[] = {
        {L"click", L"click", true},    {L"Click", L"click", true}, {L"CLICK", L"cLiCk", true},
        {L"clic", L"click", false},  // shorter on either side
        {L"clicks", L"click", false},  {L"", L"", true},           {L"", L"x", false},
        {L"@", L"`", false},            // the characters next to A and a are not letters
        {L"\u00C4", L"\u00E4", false},  // no folding outside ASCII
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.a[0]) << "/" << static_cast<int>(c.b[0]));
        EXPECT_EQ(UiEqualsIgnoringAsciiCase(c.a, c.b), c.equal);
        EXPECT_EQ(UiEqualsIgnoringAsciiCase(c.b, c.a), c.equal);
    }
}

TEST(UiTrimmed, TakesTheCSpacesOffBothEndsOnly) {
    const struct {
        const wchar_t* in;
        const wchar_t* out;
    } cases[] = {
        {L"", L""},
        {L" \t\r\n\v\f", L""},
        {L"  Ctrl + A\t", L"Ctrl + A"},  // inner spaces stay
        {L"x", L"x"},
        {L"\x1Fx\x21", L"\x1Fx\x21"},          // the codes beside the spaces are no spaces
        {L"\u3000x\u00A0", L"\u3000x\u00A0"},  // nor are the Unicode spaces
        {L"\"C:\\a b\\c.exe\" ", L"\"C:\\a b\\c.exe\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::wstring(c.in).size());
        EXPECT_EQ(UiTrimmed(c.in), c.out);
    }
}

}  // namespace
