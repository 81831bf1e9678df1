// The display scale the system gives a window (the room on its monitor is in
// skin/win/WinUtil.h). The program declares itself per-monitor aware in its
// manifest (Windows 10's v2, the 8.1 per-monitor and the older system-aware forms),
// so Windows never stretches it: the kit draws every window at its own DPI
// (skin/core/UiScale.h) instead.
#pragma once

#include <windows.h>

#include "skin/core/UiTypes.h"

// The DPI of `window`: GetDpiForWindow where the system has it (Windows 10 1607
// on), else the system's (the screen's LOGPIXELSX); 96 when nothing answers.
int UiWindowDpi(HWND window);
// The system's DPI, which the stock fonts are made for.
int UiSystemDpi();
// A rectangle's size.
inline UiSize UiSizeOf(const RECT& r) {
    return UiSize{r.right - r.left, r.bottom - r.top};
}
inline UiSize UiSizeOf(const UiRect& r) {
    return UiSize{r.Width(), r.Height()};
}
