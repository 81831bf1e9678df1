// Character rules the kit's readers share: the three kinds of white space they
// skip (each reader keeps the rule its input was written against) and exact
// string comparison. One home for each, so that no reader grows a copy.
#pragma once

#include <cstdint>
#include <cwchar>

// A character's code as an unsigned value: wchar_t is signed on some platforms.
inline uint32_t UiCharCode(wchar_t c) {
    return static_cast<uint32_t>(c) & (sizeof(wchar_t) == 2 ? 0xFFFFu : 0xFFFFFFFFu);
}

// White space in markup and image descriptions: every code from 1 to 32.
inline bool UiIsMarkupSpace(wchar_t c) {
    const uint32_t code = UiCharCode(c);
    return code >= 1 && code <= 32;
}

// The C locale's white space: space, \t, \n, \v, \f and \r.
inline bool UiIsCSpace(wchar_t c) {
    const uint32_t code = UiCharCode(c);
    return code == 0x20 || (code >= 0x09 && code <= 0x0D);
}

// The white space the platform's wcstol skips: the C locale's six and the Unicode
// spaces and separators, among them the no-break space and the ideographic space
// a Chinese input method types between numbers.
inline bool UiIsNumberSpace(wchar_t c) {
    if (UiIsCSpace(c)) return true;
    const uint32_t code = UiCharCode(c);
    if (code < 0xA0) return false;
    return code == 0xA0 || code == 0x1680 || (code >= 0x2000 && code <= 0x200A) || code == 0x2028 || code == 0x2029 ||
           code == 0x202F || code == 0x205F || code == 0x3000;
}

// Exact comparison of two null-terminated names, case included.
inline bool UiStrEqual(const wchar_t* a, const wchar_t* b) {
    return std::wcscmp(a, b) == 0;
}
