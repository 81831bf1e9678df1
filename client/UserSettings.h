// What the client keeps for each Windows user between runs, without Windows: the
// names of the values under HKEY_CURRENT_USER\Software\<clientName>, and the game
// window's placement as it is written there and brought back onto a screen.
// The Win32 half, which reads and writes the values, is client/UserSettingsWin.h.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "skin/core/UiTypes.h"

// Value names (REG_DWORD 0/1 unless said otherwise).
constexpr wchar_t kSettingMuted[] = L"Muted";                        // the player muted the game
constexpr wchar_t kSettingMuteWhenHidden[] = L"MuteWhenHidden";      // silent while minimized or in the tray
constexpr wchar_t kSettingGamePlacement[] = L"GamePlacement";        // REG_SZ, FormatGamePlacement
constexpr wchar_t kSettingCrashReportAsked[] = L"CrashReportAsked";  // REG_SZ, the dump last asked about

// The game window as the player left it: its normal rectangle on the screen and
// whether it was maximized or full screen.
enum class GameWindowState { Normal, Maximized, FullScreen };
struct GamePlacement {
    UiRect normal;
    GameWindowState state = GameWindowState::Normal;
    bool operator==(const GamePlacement& o) const { return normal == o.normal && state == o.state; }
};

// "normal|maximized|fullscreen,left,top,right,bottom".
std::wstring FormatGamePlacement(const GamePlacement& placement);
// The written form back; nothing for anything else (another version's text, a
// rectangle with no area or beyond any screen), so a bad value means "not saved".
std::optional<GamePlacement> ParseGamePlacement(const std::wstring& text);

// Where a window saved at `rect` goes now that the screen's monitors have the work
// areas `workAreas` (the first is the primary one): where it was, when enough of it
// is on one of them to take hold of it (its title strip: kPlacementGrip of its top
// band); otherwise onto the work area nearest to it, shrunk to fit and kept inside.
constexpr int32_t kPlacementGrip = 48;
UiRect PullOntoWorkArea(const UiRect& rect, const std::vector<UiRect>& workAreas);
