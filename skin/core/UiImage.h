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

// Where each row of a picture is fully transparent (pixel value 0), fully opaque
// (alpha 255) or neither, in stretches of at least a few pixels: the painter
// copies opaque stretches and skips transparent ones whole instead of blending
// pixel by pixel. Row y's runs are runs[first[y]] .. runs[first[y + 1] - 1], left
// to right, each starting where the one before it ends and the last ending at the
// picture's width. Describes the bitmap it was made from; with `first` empty
// (or sized for another height) nothing is known and every pixel is blended.
struct UiRowRuns {
    enum Kind : uint8_t { kClear, kOpaque, kMixed };
    struct Run {
        int32_t end;  // one past the run's last column
        Kind kind;
    };
    std::vector<uint32_t> first;
    std::vector<Run> runs;
    // No pixel has a colour channel above its alpha (always so for a prepared
    // picture): blending it needs no clamping.
    bool premultiplied = false;

    bool Describes(const UiBitmap& b) const { return first.size() == static_cast<size_t>(b.height) + 1; }
};

// Finds the runs of every row of `bitmap`.
void UiFindRowRuns(const UiBitmap& bitmap, UiRowRuns& out);

// A picture ready for drawing.
struct UiPreparedImage {
    UiBitmap bitmap;          // premultiplied
    bool hasAlpha = false;    // "has transparency": blended rather than copied
    CDuiString resType;
    uint32_t mask = 0;
    UiRowRuns runs;           // of `bitmap`, found while preparing it
};

// Decodes PNG (with or without alpha) or BMP bytes and prepares them:
// premultiply (truncating) pixels with alpha < 255, then compare the whole
// 0xAARRGGBB value with `mask` (when hasMask) and clear matching pixels.
// `alphaBackground` marks the result as having transparency regardless. The row
// runs of the result are found in the same pass.
// Returns false when the bytes do not decode or the picture is unreasonably
// large (more than 16384 pixels on a side or 64 Mpixel).
bool UiPrepareImage(const uint8_t* bytes, size_t size, bool hasMask, uint32_t mask,
                    bool alphaBackground, UiPreparedImage& out);
// What UiPrepareImage checks before decoding: false for a BMP whose pixels name
// palette entries the file does not hold, or whose rows end before the header's
// count, and for a PNG whose compressed data is too short for the pixels its
// header claims (deflate makes at most 1032 bytes of one). True for anything else.
bool UiPictureIsSound(const uint8_t* bytes, size_t size);
// The same preparation on already decoded straight (non-premultiplied) RGBA bytes.
void UiPreparePixels(const uint8_t* rgba, int width, int height, bool hasMask, uint32_t mask,
                     bool alphaBackground, UiPreparedImage& out);
// The same again, taking over `rgba`: a block from malloc of width * height * 4
// bytes (a decoder's output), prepared where it lies and kept as the bitmap's
// pixels, so no second buffer is made. The block belongs to `out` from then on.
void UiPrepareDecodedPixels(uint8_t* rgba, int width, int height, bool hasMask, uint32_t mask,
                            bool alphaBackground, UiPreparedImage& out);

// Draws `image` as `desc` says over a control whose rectangle is `control`, into
// `target`, touching only pixels inside `paint` (the area being repainted) and the
// target's bounds. Implements dest, source clamping, nine-grid corners/edges/centre,
// xtiled/ytiled, hole, fade, opaque copy (box-filter "half-tone" when stretching)
// versus premultiplied source-over blending.
void UiDrawImage(UiBitmap& target, const UiRect& control, const UiRect& paint,
                 const UiPreparedImage& image, const UiImageDesc& desc);

// UiDrawImage for an area that is to be cleared to transparent first, without the
// clearing: when the image draws every pixel of `paint` (within the target) once,
// it writes them as the blend would over transparent pixels, never reading the
// target, and returns true. Otherwise it draws nothing and returns false.
bool UiCoverImage(UiBitmap& target, const UiRect& control, const UiRect& paint,
                  const UiPreparedImage& image, const UiImageDesc& desc);

// Building blocks, also used directly by tests. All clip to `clip` and the target.
// Opaque copy of src rectangle `s` stretched over `d` (1:1 when sizes match).
void UiStretchCopy(UiBitmap& target, const UiRect& d, const UiBitmap& src, const UiRect& s,
                   const UiRect& clip);
// Premultiplied source-over of `s` stretched over `d`, with constant opacity `fade`.
// `runs`, when given, must describe `src` (see UiRowRuns); the pixels come out the same.
void UiStretchBlend(UiBitmap& target, const UiRect& d, const UiBitmap& src, const UiRect& s,
                    const UiRect& clip, uint8_t fade, const UiRowRuns* runs = nullptr);
// Fills a rectangle with a premultiplied colour, blending when its alpha < 255.
void UiFillRect(UiBitmap& target, const UiRect& r, uint32_t premultipliedColor, const UiRect& clip);

UiRect UiIntersect(const UiRect& a, const UiRect& b);
