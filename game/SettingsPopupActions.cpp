#include "game/SettingsPopupActions.h"
#include "resources/SkinNames.h"

namespace {

bool EqualsIgnoringAsciiCase(const CDuiString& a, const wchar_t* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        wchar_t x = a[i], y = b[i];
        if (x >= L'A' && x <= L'Z') x = static_cast<wchar_t>(x - L'A' + L'a');
        if (y >= L'A' && y <= L'Z') y = static_cast<wchar_t>(y - L'A' + L'a');
        if (x != y) return false;
    }
    return i == a.size() && b[i] == L'\0';
}

}  // namespace

PopupAction PopupActionFor(const CDuiString& type, const CDuiString& name) {
    if (!EqualsIgnoringAsciiCase(type, L"click")) return PopupAction::Ignore;
    if (name == kCtlFullScreenItem) return PopupAction::FullScreen;
    if (name == kCtlAutoStartItem) return PopupAction::AutoStart;
    if (name == kCtlClearCacheItem) return PopupAction::ClearCache;
    if (name == kCtlMuteWhenHiddenItem) return PopupAction::MuteWhenHidden;
    return PopupAction::Hide;
}

UiSize PopupAnchor(const UiRect& windowOnScreen, const UiRect& buttonInClient) {
    return UiSize{windowOnScreen.left + buttonInClient.right, windowOnScreen.top + buttonInClient.bottom};
}
