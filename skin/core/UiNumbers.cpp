/*
 * Turns attribute text into integers, rectangles, sizes and flags, and integers back into decimal
 * text. Rectangles and sizes go through the list reader, which calls the integer reader for each
 * value and resumes where that one stopped.
 */
#include "UiNumbers.h"

#include <cwchar>

#include "UiChars.h"

int32_t UiReadInt(const wchar_t* text, const wchar_t** stop) {
    if (stop) *stop = text;
    if (!text) return 0;
    const wchar_t* p = text;
    while (UiIsNumberSpace(*p)) ++p;
    bool negative = false;
    if (*p == L'+' || *p == L'-') {
        negative = (*p == L'-');
        ++p;
    }
    if (*p < L'0' || *p > L'9') return 0;  // no number begins: nothing consumed
    int64_t value = 0;
    // The negative limit is one larger, so "-2147483648" is read exactly rather than as an
    // overflow.
    const int64_t limit = negative ? -static_cast<int64_t>(INT32_MIN) : INT32_MAX;
    bool saturated = false;
    for (; *p >= L'0' && *p <= L'9'; ++p) {
        // Past the limit, digits are still consumed but no longer added: `value` cannot overflow,
        // and `stop` lands after the whole number.
        if (!saturated) {
            value = value * 10 + (*p - L'0');
            if (value > limit) saturated = true;
        }
    }
    if (stop) *stop = p;
    if (saturated) return negative ? INT32_MIN : INT32_MAX;
    return static_cast<int32_t>(negative ? -value : value);
}

void UiReadIntList(const wchar_t* text, int32_t* out, int count) {
    const wchar_t* p = text ? text : L"";
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            // Skip the one separator, whatever it is, but never the terminator.
            if (*p == L'\0') {
                for (; i < count; ++i) out[i] = 0;
                return;
            }
            ++p;
        }
        // Where no number begins, `p` stays put and the entry is 0, so "5,,7" gives 5, 0, 7.
        out[i] = UiReadInt(p, &p);
    }
}

UiRect UiReadRect(const wchar_t* text) {
    int32_t v[4];
    UiReadIntList(text, v, 4);
    return UiRect{v[0], v[1], v[2], v[3]};
}

UiSize UiReadSize(const wchar_t* text) {
    int32_t v[2];
    UiReadIntList(text, v, 2);
    return UiSize{v[0], v[1]};
}

bool UiReadBool(const wchar_t* text) {
    return text && UiStrEqual(text, L"true");
}

CDuiString UiDecimal(int64_t v) {
    wchar_t digits[24];
    size_t n = 0;
    // In unsigned arithmetic, so that the most negative number has a magnitude too.
    uint64_t m = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    // Runs at least once, so zero gives "0"; digits come out lowest first and are appended in
    // reverse.
    do {
        digits[n++] = static_cast<wchar_t>(L'0' + m % 10);
        m /= 10;
    } while (m);
    CDuiString text;
    if (v < 0) text.push_back(L'-');
    while (n) text.push_back(digits[--n]);
    return text;
}
