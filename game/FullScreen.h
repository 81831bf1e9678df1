// Full screen and back: the switch's decision, portable (F8 and the settings popup's
// button both make it). The Win32 half is game/FullScreenWin.h.
#pragma once

#include <cstdint>

#include "skin/core/UiKeys.h"
#include "skin/core/UiTypes.h"

constexpr uint32_t kStylePopup = 0x80000000u;     // WS_POPUP
constexpr uint32_t kStyleMaximize = 0x01000000u;  // WS_MAXIMIZE

// One switch between full screen and the work area: the whole new style and the
// window's new rectangle (x, y, width, height).
struct FullScreenStep {
    uint32_t style = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// One rule for every way into and out of full screen: the monitor the window is on,
// given as its whole rectangle and its work area in screen coordinates (a second
// monitor's do not start at 0,0). A window with WS_POPUP is in full screen and
// leaves it: WS_MAXIMIZE alone, from the monitor's origin to the work area's right
// and bottom edges (so those edges, not the work area's width and height, bound
// it). Otherwise it enters full screen: WS_POPUP alone over the whole monitor.
FullScreenStep NextFullScreenStep(uint32_t style, const UiRect& monitor, const UiRect& workArea);

// The full-screen key: F8 going down, not the repeats of a key held down (bit 30 of
// the key message's lParam), so one press switches once.
inline bool IsFullScreenKey(uintptr_t vk, intptr_t lParam) {
    return vk == kVkF8 && (lParam & (1 << 30)) == 0;
}
