// Character rules the kit's readers and the client's decisions share: the three
// kinds of white space they skip (each reader keeps the rule its input was written
// against), exact comparison, ASCII case and trimming. One home for each, so that
// no reader grows a copy.
#pragma once

#include <cstdint>
#include <cwchar>
#include <string>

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

// ASCII case only: A-Z become a-z and every other character, letters of other
// scripts included, stays as it is (the names compared this way are ASCII, and a
// locale must not change what they mean).
inline wchar_t UiAsciiLower(wchar_t c) {
    return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}
inline char UiAsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
inline std::wstring UiAsciiLowered(std::wstring text) {
    for (wchar_t& c : text) c = UiAsciiLower(c);
    return text;
}
// Whether `a` and the null-terminated `b` are the same text but for ASCII case.
inline bool UiEqualsIgnoringAsciiCase(const std::wstring& a, const wchar_t* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (UiAsciiLower(a[i]) != UiAsciiLower(b[i])) return false;
    return i == a.size() && b[i] == L'\0';
}

// `text` without the C locale's white space at either end.
inline std::wstring UiTrimmed(const std::wstring& text) {
    size_t a = 0, b = text.size();
    while (a < b && UiIsCSpace(text[a])) ++a;
    while (b > a && UiIsCSpace(text[b - 1])) --b;
    return text.substr(a, b - a);
}
