// The login stage's decisions, kept apart from its windows so they can be checked
// on their own: which navigations start the game, what address the game window
// gets, and where the overlay goes.
#pragma once

#include <cstdint>
#include <string>

#include "skin/core/UiTypes.h"

class CUiWindowCore;
struct CMicroClientConfig;

// A navigation starts the game when its URL holds the keyword anywhere (letter
// case counts). An empty keyword is in every URL.
bool IsGameNavigation(const std::wstring& url, const std::wstring& keyword);

// What the login overlay does with a navigation of its page or of a frame.
enum class LoginNavigation {
    Continue,  // not a game navigation: the page goes there
    Cancel,    // holds the keyword but is no address of the game: stopped, nothing else
    HandOff,   // stopped here and opened in the game window
};

// A navigation holding the keyword is always stopped; it hands off only when it is
// an http or https address and, when `gameHosts` names hosts (see UiHostListed),
// its real host is one of them. A page cannot send the game window to a file, a
// program's protocol or a look-alike site.
LoginNavigation LoginNavigationFor(const std::wstring& url, const std::wstring& keyword, const std::wstring& gameHosts);

// The game window's start address: an address that starts with "http://" or
// "https://" (any letter case) is kept whole, even when a later part of it (a
// return address in its query) holds another; otherwise everything before the
// first "http://" or "https://" is dropped; an address with neither stays whole.
std::wstring TrimToHttp(const std::wstring& url);

// A window's or a control's place as the system takes it: position and size.
// Every number is the exact result brought into the 32-bit range, whatever the
// configured rectangles hold.
struct PlaceAndSize {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const PlaceAndSize& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

// The overlay's place over the login window. The first call records the
// rectangle (relative to the login window); every later call gets the login
// window's screen position and returns where the overlay goes.
class OverlayPlacement {
public:
    // Where the overlay goes for this call; later calls at the login window's scale
    // (`dpi`, 96 for 100 %).
    PlaceAndSize Place(int32_t left, int32_t top, int32_t right, int32_t bottom, int dpi = 96);
    bool IsRecorded() const { return m_recorded; }

private:
    // Kept explicitly: a rectangle at 0,0 is a valid recording too.
    bool m_recorded = false;
    int32_t m_left = 0;
    int32_t m_top = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
};

// Where the login window floats a button configured at `rc`: at its left and top,
// right - left wide and bottom - top high. A negative width or height (a right
// before the left) comes out negative, and the control then keeps its old one.
PlaceAndSize LoginButtonPlace(const UiRect& rc);

// Floats each of the login window's six named buttons that the layout declares at
// its configured rectangle, in the order minbtn, closebtn, officialbtn, forumbtn,
// supportbtn, rechargebtn.
void PlaceLoginButtons(CUiWindowCore& core, const CMicroClientConfig& config);

// The built-in page a click on the login window's control `name` opens in the
// default browser, or null for a control that opens none.
const wchar_t* LoginButtonPage(const CDuiString& name);
