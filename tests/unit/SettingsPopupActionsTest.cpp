// The settings popup's dispatch and where it opens.
#include <gtest/gtest.h>

#include <string>

#include "game/SettingsPopupActions.h"
#include "resources/SkinNames.h"
#include "tests/support/Narrow.h"

using testsupport::Narrow;

namespace {

TEST(PopupActionFor, ClickInAnyCaseThenExactNames) {
    struct Case {
        const wchar_t* type;
        const wchar_t* name;
        PopupAction action;
    };
    // Anything but a click is ignored, even with a known name. A click whose name matches no item
    // hides the popup, so Hide is the default for clicks and Ignore for the rest.
    const Case cases[] = {
        {L"click", kCtlFullScreenItem, PopupAction::FullScreen},
        {L"CLICK", kCtlAutoStartItem, PopupAction::AutoStart},
        {L"cLiCk", kCtlClearCacheItem, PopupAction::ClearCache},
        {L"click", kCtlMuteWhenHiddenItem, PopupAction::MuteWhenHidden},
        {L"click", kCtlBossKeyLabel, PopupAction::Hide},  // the boss key's line is no button
        {L"click", L"Quanping", PopupAction::Hide},       // names are exact
        {L"click", L"", PopupAction::Hide},
        {L"click", kCtlCloseButton, PopupAction::Hide},
        {L"setfocus", kCtlFullScreenItem, PopupAction::Ignore},
        {L"killfocus", kCtlAutoStartItem, PopupAction::Ignore},
        {L"clicks", kCtlFullScreenItem, PopupAction::Ignore},
        {L"clic", kCtlFullScreenItem, PopupAction::Ignore},
        {L"", kCtlFullScreenItem, PopupAction::Ignore},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.type) + " / " + Narrow(c.name));
        // The casts let a failure print the two values as numbers.
        EXPECT_EQ(static_cast<int>(PopupActionFor(c.type, c.name)), static_cast<int>(c.action));
    }
}

TEST(PopupAnchor, WindowOriginPlusTheButtonsLowerRightCorner) {
    // The shipped layout at 1286 pixels wide puts "setbtn" at 1142..1180 x 7..25.
    UiSize a = PopupAnchor(UiRect{157, 51, 1443, 819}, UiRect{1142, 7, 1180, 25});
    EXPECT_EQ(a.cx, 157 + 1180);
    EXPECT_EQ(a.cy, 51 + 25);
    // A window on a screen left of the main one has a negative origin: -1286 + 1180 is -106 and -4
    // + 25 is 21, and the result must not be clamped to zero. The UiSize carries a point, x in cx
    // and y in cy.
    a = PopupAnchor(UiRect{-1286, -4, 0, 764}, UiRect{1142, 7, 1180, 25});
    EXPECT_EQ(a.cx, -106);
    EXPECT_EQ(a.cy, 21);
}

}  // namespace
