// The tray icon's tooltip and what its mouse messages ask for.
#include <gtest/gtest.h>

#include <cstdint>
#include <cwchar>
#include <map>
#include <string>

#include "game/Tray.h"

namespace {

TEST(FillTrayTip, CutsTheNameToTheFieldAndTerminatesIt) {
    struct Case {
        size_t length;
        size_t copied;
    };
    const Case cases[] = {{0, 0}, {1, 1}, {127, 127}, {128, 127}, {200, 127}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " characters");
        CDuiString name;
        for (size_t i = 0; i < c.length; ++i) name.push_back(static_cast<wchar_t>(L'A' + i % 26));
        wchar_t tip[128];
        std::wmemset(tip, L'#', 128);
        EXPECT_EQ(FillTrayTip(name, tip, 128), c.copied);
        EXPECT_EQ(std::wstring(tip), name.substr(0, c.copied));
        for (size_t i = c.copied; i < 128; ++i) ASSERT_EQ(tip[i], L'\0') << "unit " << i;
    }
}

TEST(FillTrayTip, NeverKeepsHalfACharacter) {
    // 126 letters and one character outside the basic plane: two UTF-16 units,
    // which do not both fit in 127 where wchar_t is 16 bits wide.
    CDuiString name(126, L'a');
    name += L"\U0001F3AE";
    wchar_t tip[128];
    const size_t copied = FillTrayTip(name, tip, 128);
    if (sizeof(wchar_t) == 2) {
        EXPECT_EQ(copied, 126u);
        EXPECT_EQ(std::wstring(tip), std::wstring(126, L'a'));
    } else {
        EXPECT_EQ(copied, 127u);
        EXPECT_EQ(std::wstring(tip), name);
    }
    // The Chinese title of a game fits whole.
    EXPECT_EQ(FillTrayTip(L"\u6E38\u620F", tip, 128), 2u);
    EXPECT_EQ(std::wstring(tip), L"\u6E38\u620F");
}

TEST(TrayActionFor, OnlyLeftPressesAndTheRightPressDoSomething) {
    const std::map<uint32_t, TrayAction> cases = {
        {0x0201, TrayAction::ShowIfHidden},  // WM_LBUTTONDOWN
        {0x0203, TrayAction::ShowIfHidden},  // WM_LBUTTONDBLCLK
        {0x0204, TrayAction::OpenMenu},      // WM_RBUTTONDOWN
        {0x0202, TrayAction::None},          // WM_LBUTTONUP
        {0x0205, TrayAction::None},          // WM_RBUTTONUP
        {0x0206, TrayAction::None},          // WM_RBUTTONDBLCLK
        {0x0200, TrayAction::None},          // WM_MOUSEMOVE
        {0x0207, TrayAction::None},          // WM_MBUTTONDOWN
        {0x007B, TrayAction::None},          // WM_CONTEXTMENU
        {0x0400, TrayAction::None},          // NIN_SELECT
        {0x00010201, TrayAction::None},      // a left press with a version-4 icon id above it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.first);
        EXPECT_EQ(static_cast<int>(TrayActionFor(c.first)), static_cast<int>(c.second));
    }
}

}  // namespace
