/*
 * Looks a control's name up in one fixed table and returns the action with its page, if it has
 * one; the game window's OnClick then carries it out.
 */
#include "game/Toolbar.h"

#include "client/Brand.h"
#include "resources/SkinNames.h"

GameClickAction GameClickFor(const CDuiString& name) {
    struct Entry {
        const wchar_t* name;
        GameClick kind;
        const wchar_t* page;
    };
    // A new button needs a row here, and a new GameClick value also needs a case in OnClick's
    // switch.
    static const Entry kTable[] = {
        {kCtlRestoreButton, GameClick::Restore, nullptr},
        {kCtlMaxButton, GameClick::Maximize, nullptr},
        {kCtlHideButton, GameClick::Hide, nullptr},
        {kCtlMinButton, GameClick::Minimize, nullptr},
        {kCtlCloseButton, GameClick::Close, nullptr},
        {kCtlRefreshButton, GameClick::Reload, nullptr},
        {kCtlReenterButton, GameClick::Reload, nullptr},
        // The official site and the forum buttons open the same page.
        {kCtlHomeButton, GameClick::OpenPage, ORVANTA_URL_GAME_HOME},
        {kCtlForumLinkButton, GameClick::OpenPage, ORVANTA_URL_GAME_HOME},
        {kCtlChargeButton, GameClick::OpenPage, ORVANTA_URL_PLATFORM_PAY},
        {kCtlServiceButton, GameClick::OpenPage, ORVANTA_URL_PLATFORM_SERVICE},
        {kCtlSettingsButton, GameClick::Settings, nullptr},
        {kCtlMuteButton, GameClick::Mute, nullptr},
        {kCtlUnmuteButton, GameClick::Unmute, nullptr},
    };
    // The first match wins, so a name listed twice would take its earlier row.
    for (const Entry& e : kTable) {
        if (name == e.name) return GameClickAction{e.kind, e.page};
    }
    // An unlisted name gets the defaults, None and a null page, on which OnClick does nothing.
    return GameClickAction{};
}
