// What a click on the game window's title strip does, checked against the shipped
// layout's own buttons rather than a copy of the table.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "client/Brand.h"
#include "game/Toolbar.h"
#include "skin/core/Markup.h"
#include "skin/core/ZipPackage.h"
#include "resources/SkinNames.h"
#include "tests/support/Narrow.h"

using testsupport::Narrow;

namespace {

// Collects the names of every Button element below `node`.
void ButtonNames(const CMarkupNode& node, std::vector<std::wstring>& names) {
    for (CMarkupNode child = node.GetChild(); child.IsValid(); child = child.GetSibling()) {
        if (std::wstring(child.GetName()) == L"Button") names.emplace_back(child.GetAttributeValue(L"name"));
        ButtonNames(child, names);
    }
}

// The buttons of the game window's layout as the built package holds it.
std::vector<std::wstring> ShippedGameButtons() {
    std::ifstream in(ORVANTA_SKIN_PACKAGE, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    CZipPackage package;
    std::vector<uint8_t> layout;
    CMarkup markup;
    std::vector<std::wstring> names;
    if (bytes.empty() || !package.Open(bytes.data(), bytes.size()) ||
        !ReadLayoutEntry(package, "playGameWindow.xml", layout) || !markup.LoadFromMem(layout.data(), layout.size())) {
        ADD_FAILURE() << "cannot read playGameWindow.xml from " << ORVANTA_SKIN_PACKAGE;
        return names;
    }
    ButtonNames(markup.GetRoot(), names);
    return names;
}

TEST(GameClickFor, EveryButtonOfTheShippedLayoutDoesWhatItsPictureShows) {
    // The window buttons, the reload pair and the settings button by the pictures
    // the layout gives them; every other button of the strip opens a web page.
    struct Expected {
        const wchar_t* name;
        GameClick kind;
    };
    const Expected windowButtons[] = {
        {kCtlRestoreButton, GameClick::Restore}, {kCtlMaxButton, GameClick::Maximize},
        {kCtlHideButton, GameClick::Hide},       {kCtlMinButton, GameClick::Minimize},
        {kCtlCloseButton, GameClick::Close},     {kCtlRefreshButton, GameClick::Reload},
        {kCtlReenterButton, GameClick::Reload},  {kCtlSettingsButton, GameClick::Settings},
        {kCtlMuteButton, GameClick::Mute},       {kCtlUnmuteButton, GameClick::Unmute},
    };
    const std::vector<std::wstring> buttons = ShippedGameButtons();
    ASSERT_EQ(buttons.size(), 13u) << "the title strip's thirteen buttons";
    std::set<std::wstring> pages;
    for (const std::wstring& name : buttons) {
        SCOPED_TRACE(Narrow(name));
        const GameClickAction a = GameClickFor(name);
        GameClick expected = GameClick::OpenPage;
        for (const Expected& e : windowButtons) {
            if (name == e.name) expected = e.kind;
        }
        EXPECT_EQ(static_cast<int>(a.kind), static_cast<int>(expected));
        if (a.kind != GameClick::OpenPage) {
            EXPECT_EQ(a.page, nullptr);
            continue;
        }
        // A page of the game's platform, over https: the player's session travels there.
        ASSERT_NE(a.page, nullptr);
        const std::wstring page = a.page;
        EXPECT_EQ(page.rfind(L"https://", 0), 0u) << Narrow(page);
        const std::wstring host = page.substr(8, page.find(L'/', 8) - 8);
        const std::wstring platform = ORVANTA_PLATFORM_HOST;
        EXPECT_TRUE(host.size() > platform.size() &&
                    host.compare(host.size() - platform.size() - 1, std::wstring::npos, L"." + platform) == 0)
            << Narrow(host);
        pages.insert(page);
    }
    // The official site and the forum share the game's home page; pay and service
    // have their own.
    EXPECT_EQ(std::wstring(GameClickFor(kCtlHomeButton).page), std::wstring(GameClickFor(kCtlForumLinkButton).page));
    EXPECT_EQ(pages.size(), 3u);
    // The layout keeps a second reload button commented out; brought back, it reloads.
    EXPECT_EQ(static_cast<int>(GameClickFor(kCtlRefreshButton).kind), static_cast<int>(GameClick::Reload));
}

TEST(GameClickFor, OnlyExactNamesDoSomething) {
    // Letter case, stray spaces, the login window's names and the popup's do nothing.
    const wchar_t* const names[] = {L"Closebtn", L"SETBTN",          L"closebtn ", kCtlOfficialButton,
                                    L"",         kCtlFullScreenItem, L"Mutebtn"};
    for (const wchar_t* name : names) {
        SCOPED_TRACE(Narrow(name));
        const GameClickAction a = GameClickFor(name);
        EXPECT_EQ(static_cast<int>(a.kind), static_cast<int>(GameClick::None));
        EXPECT_EQ(a.page, nullptr);
    }
}

}  // namespace
