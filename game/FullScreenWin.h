// Full screen and back, the Win32 half.
#pragma once

#include <windows.h>

// Switches a top-level window between covering the whole screen (WS_POPUP alone)
// and reaching from the screen origin to the work area's right and bottom edges
// (WS_MAXIMIZE alone). Used by F8 and by the settings popup.
void ToggleFullScreen(HWND window);
