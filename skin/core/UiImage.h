// Image descriptions, colour values, picture preparation and drawing: everything
// between an attribute like  file='PlayGameBg.png' corner='10,32,10,10'  and the
// pixels it leaves in a window's off-screen bitmap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "UiBitmap.h"
#include "UiTypes.h"

// Reads a colour value: one leading '#' skipped, then hexadecimal into 32 bits
// (optional leading white space and "0x"), stopping at the first non-hex digit.
uint32_t UiParseColor(const wchar_t* text);

// A parsed image description.
struct UiImageDesc {
    CDuiString name;      // picture name (the whole text when no file/res item)
    CDuiString resType;   // restype item; empty = package / file
    UiRect source;        // all zero = whole picture
    UiRect corner;        // nine-grid margins in source pixels
    UiRect dest;          // relative to the control's top-left
    bool hasDest = false;
    uint32_t mask = 0;
    bool hasMask = false;
    uint8_t fade = 255;
    bool hole = false;
    bool xtiled = false;
    bool ytiled = false;
};

// Parses a description by the kit's stopping rules; never fails (a malformed
// item ends the description, and the items before it stand).
UiImageDesc UiParseImageDescription(const wchar_t* text);

// A picture ready for drawing.
struct UiPreparedImage {
    UiBitmap bitmap;          // premultiplied
    bool hasAlpha = false;    // "has transparency": blended rather than copied
    CDuiString resType;
    uint32_t mask = 0;
};

// Decodes PNG (with or without alpha) or BMP bytes and prepares them:
// premultiply (truncating) pixels with alpha < 255, then compare the whole
// 0xAARRGGBB value with `mask` (when hasMask) and clear matching pixels.
// `alphaBackground` marks the result as having transparency regardless.
// Returns false when the bytes do not decode or the picture is unreasonably
// large (more than 16384 pixels on a side or 64 Mpixel).
bool UiPrepareImage(const uint8_t* bytes, size_t size, bool hasMask, uint32_t mask,
                    bool alphaBackground, UiPreparedImage& out);
// The same preparation on already decoded straight (non-premultiplied) RGBA bytes.
void UiPreparePixels(const uint8_t* rgba, int width, int height, bool hasMask, uint32_t mask,
                     bool alphaBackground, UiPreparedImage& out);

// Draws `image` as `desc` says over a control whose rectangle is `control`, into
// `target`, touching only pixels inside `paint` (the area being repainted) and the
// target's bounds. Implements dest, source clamping, nine-grid corners/edges/centre,
// xtiled/ytiled, hole, fade, opaque copy (box-filter "half-tone" when stretching)
// versus premultiplied source-over blending.
void UiDrawImage(UiBitmap& target, const UiRect& control, const UiRect& paint,
                 const UiPreparedImage& image, const UiImageDesc& desc);

// Building blocks, also used directly by tests. All clip to `clip` and the target.
// Opaque copy of src rectangle `s` stretched over `d` (1:1 when sizes match).
void UiStretchCopy(UiBitmap& target, const UiRect& d, const UiBitmap& src, const UiRect& s,
                   const UiRect& clip);
// Premultiplied source-over of `s` stretched over `d`, with constant opacity `fade`.
void UiStretchBlend(UiBitmap& target, const UiRect& d, const UiBitmap& src, const UiRect& s,
                    const UiRect& clip, uint8_t fade);
// Fills a rectangle with a premultiplied colour, blending when its alpha < 255.
void UiFillRect(UiBitmap& target, const UiRect& r, uint32_t premultipliedColor, const UiRect& clip);

UiRect UiIntersect(const UiRect& a, const UiRect& b);
