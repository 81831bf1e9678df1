// The boss key's combination, without Windows: "Ctrl+Alt+Q" and the like, as the
// configuration's bossKey names it, read into the modifiers and the key that
// RegisterHotKey takes. The Win32 half, which registers it and hides the client,
// is client/BossKeyWin.h.
#pragma once

#include <string>

// The modifier bits, as the system's MOD_* values.
constexpr unsigned kHotKeyAlt = 0x1;
constexpr unsigned kHotKeyCtrl = 0x2;
constexpr unsigned kHotKeyShift = 0x4;
constexpr unsigned kHotKeyWin = 0x8;

struct HotKey {
    unsigned modifiers = 0;  // kHotKey* bits
    unsigned key = 0;        // virtual-key code; 0: no boss key
    bool IsOn() const { return key != 0; }
    bool operator==(const HotKey& o) const { return modifiers == o.modifiers && key == o.key; }
};

// Reads "Mod+Mod+Key": the modifiers Ctrl (or Control), Alt, Shift and Win, any
// letter case, each once, white space around the parts ignored; the key a letter,
// a digit, F1 to F24, Space, Insert, Delete, Home, End, PageUp, PageDown or Pause.
// A key taken from every other program must not be plain typing: Ctrl, Alt or Win
// is needed. Anything else (empty, unknown words, a modifier alone, two keys) is
// no boss key.
HotKey ParseHotKey(const std::wstring& text);

// The combination as the player reads it: "Ctrl+Alt+Q"; empty for none.
std::wstring HotKeyText(const HotKey& key);
