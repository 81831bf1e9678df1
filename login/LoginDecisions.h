// The login stage's decisions, kept apart from its windows so they can be checked
// on their own: which navigations start the game, what address the game window
// gets, and where the overlay goes.
#pragma once

#include <string>

#include "skin/core/UiTypes.h"

// A navigation starts the game when its URL holds the keyword anywhere (letter
// case counts). An empty keyword is in every URL.
bool IsGameNavigation(const std::wstring& url, const std::wstring& keyword);

// The game window's start address: everything before the first "http://" is
// dropped when that "http://" does not begin the URL.
std::wstring TrimToHttp(const std::wstring& url);

// The overlay's place over the login window. The first call records the
// rectangle (relative to the login window); every later call gets the login
// window's screen position and returns where the overlay goes.
class OverlayPlacement {
public:
    // Returns the rectangle to give the overlay for this call.
    UiRect Place(int left, int top, int right, int bottom);
    bool IsRecorded() const { return m_recorded; }

private:
    // Kept explicitly: a rectangle at 0,0 is a valid recording too.
    bool m_recorded = false;
    int m_left = 0;
    int m_top = 0;
    int m_width = 0;
    int m_height = 0;
};
