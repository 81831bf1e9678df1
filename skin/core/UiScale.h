// Display scale, in one place: a window's layout numbers are written for 100 %
// (96 dots per inch) and scaled to the window's DPI when they are used. One rounding
// rule for every number; rectangles are scaled edge by edge, so two rectangles
// that touch at 100 % still touch at any scale.
#pragma once

#include <cstdint>

#include "UiTypes.h"

constexpr int kUiBaseDpi = 96;

// `v` at `dpi`: v * dpi / 96 rounded to the nearest whole pixel, halves away from
// zero (so -v scales to the negative of v), brought into the 32-bit range.
int32_t UiScale(int32_t v, int dpi);
// The same rule for a sum of layout numbers (an edge at x + width), in 64 bits.
int64_t UiScaleWide(int64_t v, int dpi);
// Each edge scaled: adjacent rectangles stay adjacent.
UiRect UiScaleRect(const UiRect& r, int dpi);
// Each length scaled.
UiSize UiScaleSize(const UiSize& s, int dpi);

// The largest DPI at most `dpi` at which a window `design` big (at 100 %) fits into
// `room`, but never below 96: a window too large for its screen is drawn at the
// scale that fits rather than running off it, and never smaller than its artwork's
// own size.
int UiFitDpi(int dpi, UiSize design, UiSize room);
