// The display scale the system gives a window, and the room on its monitor. The
// program declares itself per-monitor aware in its manifest (Windows 10's v2, the
// 8.1 per-monitor and the older system-aware forms), so Windows never stretches it:
// the kit draws every window at its own DPI (skin/core/UiScale.h) instead.
#pragma once

#include <windows.h>

#include "skin/core/UiTypes.h"

// The DPI of `window`: GetDpiForWindow where the system has it (Windows 10 1607
// on), else the system's (the screen's LOGPIXELSX); 96 when nothing answers.
int UiWindowDpi(HWND window);
// The system's DPI, which the stock fonts are made for.
int UiSystemDpi();
// The work area and the whole rectangle of the monitor nearest to `rect`.
RECT UiWorkAreaNear(const RECT& rect);
RECT UiMonitorNear(const RECT& rect);
// A rectangle's size.
inline UiSize UiSizeOf(const RECT& r) {
    return UiSize{r.right - r.left, r.bottom - r.top};
}
