// Number reading shared by layout attributes and the client configuration.
#pragma once

#include <cstdint>

#include "UiTypes.h"

// A 64-bit sum or difference of 32-bit coordinates brought back into 32 bits: the
// nearest end of the range where it does not fit (a rectangle from a broken layout
// or a saved placement must not wrap round to the other side of the screen).
inline int32_t UiSaturate32(int64_t v) {
    return v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v));
}

// Reads a decimal integer the way the platform's wcstol does in base 10: leading
// white space (the C locale's and the Unicode spaces, U+3000 among them) is skipped, an optional sign is taken, then digits. Where no number
// begins the result is 0 and *stop is set to `text` (nothing consumed). Values
// beyond the 32-bit range saturate to INT32_MAX / INT32_MIN, as a 32-bit LONG does
// on Windows. `text` must be null-terminated; reading never passes the terminator.
int32_t UiReadInt(const wchar_t* text, const wchar_t** stop = nullptr);

// Reads `count` integers separated by exactly one arbitrary character each:
// every reading after the first starts one character after the point where the
// previous one stopped. When the previous reading stopped at the end of the
// text, the remaining numbers are 0 and nothing past the terminator is read.
void UiReadIntList(const wchar_t* text, int32_t* out, int count);

// "l,t,r,b" and "cx,cy" in that separator-agnostic form.
UiRect UiReadRect(const wchar_t* text);
UiSize UiReadSize(const wchar_t* text);

// Layout boolean: true only for exactly "true".
bool UiReadBool(const wchar_t* text);

// A whole number in decimal ("-12"). Written here rather than with the C library's
// formatted output, which would bring its whole printf machinery into the program.
CDuiString UiDecimal(int64_t v);
