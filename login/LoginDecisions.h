// The login stage's decisions, kept apart from its windows so they can be checked
// on their own: where the overlay and the login window's buttons go, and which page
// each button opens. Which navigations start the game is the navigation policy's
// (client/NavigationPolicy.h).
#pragma once

#include <cstdint>
#include <string>

#include "skin/core/UiTypes.h"

class CUiWindowCore;
struct CMicroClientConfig;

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
