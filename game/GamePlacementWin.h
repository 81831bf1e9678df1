// The game window's placement, the Win32 half: where the window is when it is
// normal, what is saved for the next run when it goes, and where it comes back,
// pulled onto a monitor that is there now. The rules (the saved text, pulling a
// rectangle onto a work area) are portable, in client/UserSettings.h.
#pragma once

#include <windows.h>

#include <optional>

#include "client/UserSettings.h"

class GamePlacementWin {
public:
    // Notes where `window` is, unless it is maximized, full screen or minimized.
    void NoteNormalRect(HWND window);
    // Saves the last normal rectangle and the state `window` is in (a minimized
    // window as what it was before) for the next run; nothing before any was noted.
    void Save(HWND window) const;
    // Puts `window` at the saved normal rectangle, pulled onto a work area there is
    // now, and answers the state to show it in; nothing (the window untouched)
    // when no placement was saved.
    std::optional<GameWindowState> PlaceAsSaved(HWND window) const;

private:
    RECT m_normal = {};
};
