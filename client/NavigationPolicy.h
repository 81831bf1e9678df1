// Where the client's pages may go, in one place: which addresses a page or a frame
// may reach at all, which addresses of the login page hand the game over to the game
// window (and which address the game window then gets), and which new-window
// requests open in the player's default browser. Portable: tested on its own, and
// given to every page engine through IUiPagePolicy, which enforces it.
#pragma once

#include <string>

#include "skin/core/UiPage.h"

// Whether a page may navigate (itself or a frame) to `url`: web addresses, about:
// pages and javascript: are the page's own business; everything that reaches the
// local machine or another program (file:, UNC and drive paths, res:, search-ms:,
// ms-...: and every other registered protocol) is not. An empty address (a frame
// with no source) stays where it is and is allowed.
bool PageMayNavigate(const std::wstring& url);

// Whether `host` is named by `hosts`, a comma-separated list: an entry "name"
// matches that host exactly, ".name" the domain and every host below it; letter
// case and spaces around entries do not count. An empty list names no host.
bool HostListed(const std::wstring& host, const std::wstring& hosts);

// A navigation starts the game when its URL holds the keyword anywhere (letter
// case counts). An empty keyword is in every URL.
bool IsGameNavigation(const std::wstring& url, const std::wstring& keyword);

// What the login page's window does with a navigation of its page or of a frame.
enum class LoginNavigation {
    Continue,  // not a game navigation: the page goes there
    Cancel,    // holds the keyword but is no address of the game: stopped, nothing else
    HandOff,   // stopped here and opened in the game window
};

// A navigation holding the keyword is always stopped; it hands off only when it is
// an http or https address and, when `gameHosts` names hosts (see HostListed), its
// real host is one of them. A page cannot send the game window to a file, a
// program's protocol or a look-alike site.
LoginNavigation LoginNavigationFor(const std::wstring& url, const std::wstring& keyword, const std::wstring& gameHosts);

// The game window's start address: an address that starts with "http://" or
// "https://" (any letter case) is kept whole, even when a later part of it (a
// return address in its query) holds another; otherwise everything before the
// first "http://" or "https://" is dropped; an address with neither stays whole.
std::wstring TrimToHttp(const std::wstring& url);

// Whether a page's new-window request opens in the player's default browser: only a
// web address the player asked for (a click, not a script), and only one a page may
// reach at all. Every other request is dropped.
bool OpensInDefaultBrowser(const UiNewWindowRequest& request);

// The policy the client gives its browser controls: both stages' pages go where
// PageMayNavigate lets them, frames and the page alike.
class NavigationPolicy final : public IUiPagePolicy {
public:
    bool MayNavigate(const UiPageNavigation& navigation) const override;
};

// The one policy object of the process (it keeps no state).
const NavigationPolicy& ClientNavigationPolicy();
