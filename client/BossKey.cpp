/*
 * Turns a written key combination into modifier bits plus a virtual-key code, and such a pair back
 * into text. Parsing splits at plus signs, trims and lowercases the parts, then reads the last as
 * the key and those before it as modifiers. Both directions share one table of key names, so a
 * name written out reads back as the same code.
 */
#include "client/BossKey.h"

#include <vector>

#include "skin/core/UiChars.h"
#include "skin/core/UiNumbers.h"

namespace {

struct Named {
    const wchar_t* name;
    unsigned code;
};

constexpr Named kModifiers[] = {
    {L"ctrl", kHotKeyCtrl},   {L"control", kHotKeyCtrl}, {L"alt", kHotKeyAlt},
    {L"shift", kHotKeyShift}, {L"win", kHotKeyWin},
};
// Keys by name (as written, compared in lower case), with their virtual-key codes.
constexpr Named kKeys[] = {
    {L"Space", 0x20}, {L"PageUp", 0x21}, {L"PageDown", 0x22}, {L"End", 0x23},
    {L"Home", 0x24},  {L"Insert", 0x2D}, {L"Delete", 0x2E},   {L"Pause", 0x13},
};
constexpr unsigned kVkF1 = 0x70;

// The key of a part, 0 when it names none.
unsigned KeyCode(const std::wstring& part) {
    if (part.size() == 1) {
        const wchar_t c = part[0];
        // Virtual-key codes of letters are their capitals, so "a" gives 0x41.
        if (c >= L'a' && c <= L'z') return static_cast<unsigned>(c - L'a' + L'A');
        if (c >= L'0' && c <= L'9') return static_cast<unsigned>(c);
        return 0;
    }
    // Callers must not pass an empty part. A lone "f" was taken as a letter above, so part[1]
    // exists here; "f12" gives 0x70 + 11 = 0x7B, while "f05" and "f25" give 0.
    if (part[0] == L'f' && part.size() <= 3) {
        unsigned n = 0;
        for (size_t i = 1; i < part.size(); ++i) {
            if (part[i] < L'0' || part[i] > L'9') return 0;
            n = n * 10 + static_cast<unsigned>(part[i] - L'0');
        }
        return n >= 1 && n <= 24 && part[1] != L'0' ? kVkF1 + n - 1 : 0;
    }
    for (const Named& k : kKeys)
        if (part == UiAsciiLowered(k.name)) return k.code;
    return 0;
}

}  // namespace

HotKey ParseHotKey(const std::wstring& text) {
    std::vector<std::wstring> parts;
    size_t start = 0;
    for (;;) {
        const size_t plus = text.find(L'+', start);
        parts.push_back(UiAsciiLowered(
            UiTrimmed(text.substr(start, plus == std::wstring::npos ? std::wstring::npos : plus - start))));
        // Text ending in a plus leaves an empty last part, which is refused below.
        if (plus == std::wstring::npos) break;
        start = plus + 1;
    }
    HotKey key;
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::wstring& part = parts[i];
        if (part.empty()) return HotKey{};
        if (i + 1 == parts.size()) {
            key.key = KeyCode(part);
            break;
        }
        unsigned bit = 0;
        for (const Named& m : kModifiers)
            if (part == m.name) bit = m.code;
        // "Ctrl+Control+A" fails too, as both names share one bit.
        if (bit == 0 || (key.modifiers & bit)) return HotKey{};
        key.modifiers |= bit;
    }
    // Shift alone is not enough: "Shift+A" is refused, "Ctrl+Shift+A" accepted.
    if (key.key == 0 || !(key.modifiers & (kHotKeyCtrl | kHotKeyAlt | kHotKeyWin))) return HotKey{};
    return key;
}

// Modifiers come out in fixed order, so "alt+control+f5" is shown as "Ctrl+Alt+F5".
std::wstring HotKeyText(const HotKey& key) {
    if (!key.IsOn()) return std::wstring();
    std::wstring text;
    if (key.modifiers & kHotKeyCtrl) text += L"Ctrl+";
    if (key.modifiers & kHotKeyAlt) text += L"Alt+";
    if (key.modifiers & kHotKeyShift) text += L"Shift+";
    if (key.modifiers & kHotKeyWin) text += L"Win+";
    if (key.key >= kVkF1 && key.key < kVkF1 + 24) return text + L"F" + UiDecimal(key.key - kVkF1 + 1);
    for (const Named& k : kKeys)
        if (k.code == key.key) return text + k.name;
    return text + static_cast<wchar_t>(key.key);
}
