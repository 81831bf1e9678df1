#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "skin/core/UiNumbers.h"

namespace {

struct IntCase {
    const wchar_t* text;
    int32_t value;
    int consumed;  // characters taken, 0 when no number begins
};

TEST(UiReadInt, BehavesLikeWcstolWithThirtyTwoBitSaturation) {
    const IntCase cases[] = {
        {L"42", 42, 2},
        {L"  -5,", -5, 4},
        {L"+7x", 7, 2},
        {L"\t\r\n 9", 9, 5},
        {L"", 0, 0},
        {L",3", 0, 0},
        {L"  ,3", 0, 0},  // white space alone is not a number: nothing consumed
        {L"-", 0, 0},
        {L"+ 1", 0, 0},
        {L"2147483647", INT32_MAX, 10},
        {L"2147483648", INT32_MAX, 10},
        {L"-2147483648", INT32_MIN, 11},
        {L"-2147483649", INT32_MIN, 11},
        {L"99999999999999999999999", INT32_MAX, 23},
        {L"0x10", 0, 1},  // base 10 only
        {L"12a", 12, 2},
        // The white space the platform's wcstol skips: the C locale's six...
        {L"\v5", 5, 2},
        {L"\f-5", -5, 3},
        {L"\v\f\t+6", 6, 5},
        // ...and the Unicode spaces: an input method's ideographic space, the no-break
        // space, the other spaces and the line and paragraph separators.
        {L"\u30007", 7, 2},
        {L"\u00A0\u3000 8", 8, 4},
        {L"\u1680\u2000\u2005\u200A\u2028\u2029\u202F\u205F-9", -9, 10},
        // Not white space there: zero-width space, byte-order mark, next-line.
        {L"\u200B9", 0, 0},
        {L"\uFEFF9", 0, 0},
        {L"\u00859", 0, 0},
        {L"\u30FF9", 0, 0},
    };
    for (const IntCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "case \"" << std::wstring(c.text).size() << " chars\" #" << (&c - cases));
        const wchar_t* stop = nullptr;
        EXPECT_EQ(UiReadInt(c.text, &stop), c.value);
        EXPECT_EQ(stop - c.text, c.consumed);
    }
}

TEST(UiDecimal, EveryWholeNumberAndBackAgain) {
    const int64_t cases[] = {0, 7, -7, 10, 404, -2147483648LL, 2147483647, INT64_MAX, INT64_MIN};
    const wchar_t* const texts[] = {L"0",
                                    L"7",
                                    L"-7",
                                    L"10",
                                    L"404",
                                    L"-2147483648",
                                    L"2147483647",
                                    L"9223372036854775807",
                                    L"-9223372036854775808"};
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        EXPECT_EQ(UiDecimal(cases[i]), texts[i]);
        if (cases[i] >= INT32_MIN && cases[i] <= INT32_MAX) {
            EXPECT_EQ(UiReadInt(UiDecimal(cases[i]).c_str()), cases[i]);
        }
    }
}

TEST(UiReadBool, OnlyLowerCaseTrueIsTrue) {
    EXPECT_TRUE(UiReadBool(L"true"));
    for (const wchar_t* text : {L"True", L"TRUE", L"1", L"yes", L"", L" true", L"true "}) {
        EXPECT_FALSE(UiReadBool(text)) << std::wstring(text).size();
    }
    EXPECT_FALSE(UiReadBool(nullptr));
}

TEST(UiReadSize, MissingSecondNumberIsZeroAndNothingPastTheEndIsRead) {
    // Place the value at the very end of a buffer whose next bytes are not zero, so
    // that a reader skipping past the terminator would pick up the trailing digits.
    const wchar_t buffer[] = {L'7', L'\0', L'5', L'5', L'\0'};
    UiSize s = UiReadSize(buffer);
    EXPECT_EQ(s.cx, 7);
    EXPECT_EQ(s.cy, 0);
}

}  // namespace

TEST(UiSaturate32, KeepsWhatFitsAndStopsAtEachEnd) {
    const struct {
        int64_t in;
        int32_t out;
    } cases[] = {
        {0, 0},
        {-1, -1},
        {INT32_MAX, INT32_MAX},               // the last that fits...
        {int64_t{INT32_MAX} + 1, INT32_MAX},  // ...and the first that does not
        {INT32_MIN, INT32_MIN},
        {int64_t{INT32_MIN} - 1, INT32_MIN},
        {INT64_MAX, INT32_MAX},
        {INT64_MIN, INT32_MIN},
        {int64_t{1} << 32, INT32_MAX},         // not wrapped to 0
        {-(int64_t{1} << 32) + 5, INT32_MIN},  // not wrapped to 5
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(UiSaturate32(c.in), c.out);
    }
}
