#include "game/SettingsPopupActions.h"

#include "skin/core/UiChars.h"

PopupAction PopupActionFor(const CDuiString& type, const CDuiString& name) {
    if (!UiEqualsIgnoringAsciiCase(type, L"click")) return PopupAction::Ignore;
    if (name == L"quanping") return PopupAction::FullScreen;
    if (name == L"kaijiqidong") return PopupAction::AutoStart;
    if (name == L"qinglihuancun") return PopupAction::ClearCache;
    if (name == L"yincangjingyin") return PopupAction::MuteWhenHidden;
    return PopupAction::Hide;
}

UiSize PopupAnchor(const UiRect& windowOnScreen, const UiRect& buttonInClient) {
    return UiSize{windowOnScreen.left + buttonInClient.right, windowOnScreen.top + buttonInClient.bottom};
}
