/*
 * Turns a notification or a pair of rectangles into a plain value; the popup and the game window
 * act on it.
 */
#include "game/SettingsPopupActions.h"
#include "resources/SkinNames.h"

#include "skin/core/UiChars.h"

PopupAction PopupActionFor(const CDuiString& type, const CDuiString& name) {
    if (!UiEqualsIgnoringAsciiCase(type, L"click")) return PopupAction::Ignore;
    if (name == kCtlFullScreenItem) return PopupAction::FullScreen;
    if (name == kCtlAutoStartItem) return PopupAction::AutoStart;
    if (name == kCtlClearCacheItem) return PopupAction::ClearCache;
    if (name == kCtlMuteWhenHiddenItem) return PopupAction::MuteWhenHidden;
    return PopupAction::Hide;
}

UiSize PopupAnchor(const UiRect& windowOnScreen, const UiRect& buttonInClient) {
    // A window at (100, 50) whose button ends at (900, 30) gives (1000, 80).
    return UiSize{windowOnScreen.left + buttonInClient.right, windowOnScreen.top + buttonInClient.bottom};
}
