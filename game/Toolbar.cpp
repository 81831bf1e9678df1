#include "game/Toolbar.h"

#include "client/Brand.h"

GameClickAction GameClickFor(const CDuiString& name) {
    struct Entry {
        const wchar_t* name;
        GameClick kind;
        const wchar_t* page;
    };
    static const Entry kTable[] = {
        {L"restorebtn", GameClick::Restore, nullptr},
        {L"maxbtn", GameClick::Maximize, nullptr},
        {L"hidebtn", GameClick::Hide, nullptr},
        {L"minbtn", GameClick::Minimize, nullptr},
        {L"closebtn", GameClick::Close, nullptr},
        {L"refreshbtn", GameClick::Reload, nullptr},
        {L"reenterbtn", GameClick::Reload, nullptr},
        // The official site and the forum buttons open the same page.
        {L"guanfangbtn", GameClick::OpenPage, ORVANTA_URL_GAME_HOME},
        {L"luntanbtn", GameClick::OpenPage, ORVANTA_URL_GAME_HOME},
        {L"chargebtn", GameClick::OpenPage, ORVANTA_URL_PLATFORM_PAY},
        {L"kefubtn", GameClick::OpenPage, ORVANTA_URL_PLATFORM_SERVICE},
        {L"setbtn", GameClick::Settings, nullptr},
        {L"mutebtn", GameClick::Mute, nullptr},
        {L"unmutebtn", GameClick::Unmute, nullptr},
    };
    for (const Entry& e : kTable) {
        if (name == e.name) return GameClickAction{e.kind, e.page};
    }
    return GameClickAction{};
}
