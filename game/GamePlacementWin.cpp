/*
 * Carries the window's normal rectangle and state from one run to the next as a single text
 * setting. Saving takes the rectangle from the last note, not from the window, so notes must be
 * taken while the window is still normal.
 */
#include "game/GamePlacementWin.h"

#include <string>

#include "client/UserSettingsWin.h"
#include "skin/win/WinUtil.h"

void GamePlacementWin::NoteNormalRect(HWND window) {
    const LONG style = ::GetWindowLongW(window, GWL_STYLE);
    // Full screen needs its own test: it sets WS_POPUP without WS_MAXIMIZE, so IsZoomed does not
    // see it.
    if (::IsIconic(window) || ::IsZoomed(window) || (style & WS_POPUP)) return;
    RECT rc = {};
    if (::GetWindowRect(window, &rc) && rc.right > rc.left && rc.bottom > rc.top) m_normal = rc;
}

void GamePlacementWin::Save(HWND window) const {
    if (m_normal.right <= m_normal.left) return;
    GamePlacement p;
    p.normal = UiRect{m_normal.left, m_normal.top, m_normal.right, m_normal.bottom};
    const LONG style = ::GetWindowLongW(window, GWL_STYLE);
    WINDOWPLACEMENT wp = {};
    wp.length = sizeof(wp);
    ::GetWindowPlacement(window, &wp);
    // A minimized window comes back as what it was before.
    const bool maximized = ::IsIconic(window) ? (wp.flags & WPF_RESTORETOMAXIMIZED) != 0 : ::IsZoomed(window) != FALSE;
    // WS_POPUP is checked first, so a window minimized from full screen is still saved as full
    // screen.
    p.state = (style & WS_POPUP) ? GameWindowState::FullScreen
                                 : (maximized ? GameWindowState::Maximized : GameWindowState::Normal);
    UserSettings().Write(kSettingGamePlacement, FormatGamePlacement(p));
}

std::optional<GameWindowState> GamePlacementWin::PlaceAsSaved(HWND window) const {
    std::wstring text;
    const std::optional<GamePlacement> saved =
        UserSettings().Read(kSettingGamePlacement, text) ? ParseGamePlacement(text) : std::nullopt;
    if (!saved) return std::nullopt;
    // A monitor that was there may be gone (or another resolution): the rectangle
    // comes onto one that is.
    const UiRect r = PullOntoWorkArea(saved->normal, UiWorkAreas());
    ::SetWindowPos(window, nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER);
    // Only the rectangle is applied here; maximizing or switching to full screen is left to the
    // caller.
    return saved->state;
}
