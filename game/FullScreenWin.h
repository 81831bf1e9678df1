// Full screen and back, the Win32 half.
#pragma once

#include <windows.h>

// Switches a top-level window between covering the whole monitor it is on
// (WS_POPUP alone) and reaching from that monitor's origin to its work area's right
// and bottom edges (WS_MAXIMIZE alone), by NextFullScreenStep's rule. Used by F8,
// the settings popup and a window shown again in full screen as the player left it.
void ToggleFullScreen(HWND window);
