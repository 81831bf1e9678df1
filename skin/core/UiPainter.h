// The software painter: prepared pictures, as their descriptions say, and text
// coverage put into a window's off-screen bitmap (32-bit premultiplied).
#pragma once

#include <cstdint>

#include "UiBitmap.h"
#include "UiImageDesc.h"
#include "UiPicture.h"
#include "UiTypes.h"

// Draws `image` as `desc` says over a control whose rectangle is `control`, into
// `target`, touching only pixels inside `paint` (the area being repainted) and the
// target's bounds. Implements dest, source clamping, nine-grid corners/edges/centre,
// xtiled/ytiled, hole, fade, opaque copy (box-filter "half-tone" when stretching)
// versus premultiplied source-over blending.
void UiDrawImage(UiBitmap& target, const UiRect& control, const UiRect& paint, const UiPreparedImage& image,
                 const UiImageDesc& desc);

// UiDrawImage for an area that is to be cleared to transparent first, without the
// clearing: when the image draws every pixel of `paint` (within the target) once,
// it writes them as the blend would over transparent pixels, never reading the
// target, and returns true. Otherwise it draws nothing and returns false.
bool UiCoverImage(UiBitmap& target, const UiRect& control, const UiRect& paint, const UiPreparedImage& image,
                  const UiImageDesc& desc);

// Building blocks, also used directly by tests. All clip to `clip` and the target.
// Opaque copy of src rectangle `s` stretched over `d` (1:1 when sizes match).
void UiStretchCopy(UiBitmap& target, const UiRect& d, const UiBitmap& src, const UiRect& s, const UiRect& clip);
// Premultiplied source-over of `s` stretched over `d`, with constant opacity `fade`.
// `runs`, when given, must describe `src` (see UiRowRuns); the pixels come out the same.
void UiStretchBlend(UiBitmap& target, const UiRect& d, const UiBitmap& src, const UiRect& s, const UiRect& clip,
                    uint8_t fade, const UiRowRuns* runs = nullptr);
// Fills a rectangle with a premultiplied colour, blending when its alpha < 255.
void UiFillRect(UiBitmap& target, const UiRect& r, uint32_t premultipliedColor, const UiRect& clip);

// Text of colour `rgb` (0x00RRGGBB) over the pixels of `area`, by the coverage the
// platform's text drawing produced: coverage[y * area.Width() + x] (0 to 255) for
// pixel (area.left + x, area.top + y). Source-over of the colour at that coverage
// a, each term rounded to nearest on its own and the sum held to 255:
//     channel = (c * a + 127) / 255 + (d * (255 - a) + 127) / 255
//     alpha   = a + (da * (255 - a) + 127) / 255
// Pixels with no coverage and pixels of `area` outside the target are left alone.
void UiBlendCoverage(UiBitmap& target, const UiRect& area, const uint8_t* coverage, uint32_t rgb);

UiRect UiIntersect(const UiRect& a, const UiRect& b);
