// When the game is silent, and the boss key's combination as the configuration
// writes it.
#include <gtest/gtest.h>

#include <string>

#include "client/BossKey.h"
#include "client/Sound.h"
#include "tests/support/Narrow.h"

using testsupport::Narrow;

namespace {

TEST(SoundMuted, ThePlayersMuteTheBossKeyAndOutOfSightWhenAsked) {
    struct Case {
        SoundState state;
        bool muted;
    };
    // The four flags are, in order, the player's mute, the wish for silence when hidden, hidden,
    // and the boss key. The first or the last alone is enough; the middle two count only together.
    const Case cases[] = {
        {{false, false, false, false}, false},
        {{true, false, false, false}, true},
        {{false, false, true, false}, false},  // hidden, but the player did not ask for silence then
        {{false, true, false, false}, false},  // asked, but the window shows
        {{false, true, true, false}, true},
        {{false, false, false, true}, true},   // the boss key silences whatever the player chose
        {{true, true, true, true}, true},
    };
    for (const Case& c : cases) {
        // A row has no text of its own, so its index, taken as the distance from the first row,
        // names it.
        SCOPED_TRACE(testing::Message() << "case #" << (&c - cases));
        EXPECT_EQ(SoundMuted(c.state), c.muted);
    }
}

TEST(ParseHotKey, ModifiersAndOneKey) {
    struct Case {
        const wchar_t* text;
        unsigned modifiers;
        unsigned key;
        const wchar_t* shown;
    };
    // Letters and digits are their own upper-case character codes; the others are Windows virtual
    // key codes, with F1 at 0x70 and so F12 at 0x70 + 11 = 0x7B. `shown` lists the modifiers in a
    // fixed order, Ctrl, Alt, Shift, Win, whatever order was typed, as the last row shows.
    const Case cases[] = {
        {L"Alt+Q", kHotKeyAlt, 'Q', L"Alt+Q"},
        {L"alt+q", kHotKeyAlt, 'Q', L"Alt+Q"},
        {L" Ctrl + Shift + F12 ", kHotKeyCtrl | kHotKeyShift, 0x7B, L"Ctrl+Shift+F12"},
        {L"Control+Alt+1", kHotKeyCtrl | kHotKeyAlt, '1', L"Ctrl+Alt+1"},
        {L"Shift+Win+PageDown", kHotKeyShift | kHotKeyWin, 0x22, L"Shift+Win+PageDown"},
        {L"ctrl+space", kHotKeyCtrl, 0x20, L"Ctrl+Space"},
        {L"Alt+F1", kHotKeyAlt, 0x70, L"Alt+F1"},
        {L"Win+Pause", kHotKeyWin, 0x13, L"Win+Pause"},
        {L"ALT+SHIFT+CTRL+Z", kHotKeyCtrl | kHotKeyAlt | kHotKeyShift, 'Z', L"Ctrl+Alt+Shift+Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.text));
        const HotKey k = ParseHotKey(c.text);
        EXPECT_TRUE(k.IsOn());
        EXPECT_EQ(k.modifiers, c.modifiers);
        EXPECT_EQ(k.key, c.key);
        EXPECT_EQ(HotKeyText(k), c.shown);
        // The text shown must read back as the same combination, so it can stand in for what was
        // typed.
        EXPECT_EQ(ParseHotKey(HotKeyText(k)), k);
    }
}

TEST(ParseHotKey, AnythingElseIsOff) {
    // A combination needs a modifier other than Shift, no modifier twice, and exactly one key. F0,
    // F25 and F01 are not taken as function keys, and a bare F8 fails for want of a modifier.
    const wchar_t* const texts[] = {
        L"",          L"Q",          L"Alt",         L"Alt+",        L"+Q",          L"Alt++Q",
        L"Shift+Q",   // plain typing of a capital letter: never taken from every program
        L"Alt+Alt+Q", L"Alt+Q+W",    L"Alt+Tab",     L"Alt+F0",      L"Alt+F25",     L"Alt+F01",
        L"Alt+QQ",    L"Meta+Q",     L"Alt-Q",       L"Alt+\u00E9",  L"Alt+\u5F00",  L"Ctrl+Alt+Shift+Win+",
        L"Alt+F123",  L"F8",
    };
    for (const wchar_t* t : texts) {
        SCOPED_TRACE(Narrow(t));
        const HotKey k = ParseHotKey(t);
        EXPECT_FALSE(k.IsOn());
        EXPECT_EQ(HotKeyText(k), L"");
    }
}

}  // namespace
