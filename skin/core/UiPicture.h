// Picture preparation: PNG and BMP bytes (or decoded pixels) made ready for the
// painter once per window: premultiplied, masked, and with the row runs that let
// the painter copy opaque stretches and skip transparent ones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "UiBitmap.h"
#include "UiTypes.h"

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
    // Row y's runs, [RowBegin(y), RowEnd(y)), when Describes holds.
    const Run* RowBegin(int32_t y) const { return runs.data() + first[static_cast<size_t>(y)]; }
    const Run* RowEnd(int32_t y) const { return runs.data() + first[static_cast<size_t>(y) + 1]; }
};

// Finds the runs of every row of `bitmap`.
void UiFindRowRuns(const UiBitmap& bitmap, UiRowRuns& out);

// Part of a picture stretched to a size it is drawn at, with its row runs: made by
// the painter the first time a small cell of the picture is blended at that size
// (a button face across its button), so later draws copy and blend it 1:1.
struct UiStretchedCell {
    UiRect source;
    UiBitmap bitmap;  // the size it is drawn at
    UiRowRuns runs;
};

// A picture ready for drawing.
struct UiPreparedImage {
    UiBitmap bitmap;        // premultiplied
    bool hasAlpha = false;  // "has transparency": blended rather than copied
    CDuiString resType;
    uint32_t mask = 0;
    UiRowRuns runs;  // of `bitmap`, found while preparing it
    // The painter's stretched cells of this picture (a few, each small); the
    // bitmap must not change once the picture has been drawn.
    mutable std::vector<UiStretchedCell> stretched;
};

// Decodes PNG (with or without alpha) or BMP bytes and prepares them:
// premultiply (truncating) pixels with alpha < 255, then compare the whole
// 0xAARRGGBB value with `mask` (when hasMask) and clear matching pixels.
// `alphaBackground` marks the result as having transparency regardless. The row
// runs of the result are found in the same pass.
// Returns false, leaving `out` alone, when the bytes do not decode or the picture
// is unreasonably large (see UiDecodePicture in PictureDecode.h).
bool UiPrepareImage(const uint8_t* bytes, size_t size, bool hasMask, uint32_t mask, bool alphaBackground,
                    UiPreparedImage& out);
// The same preparation on already decoded straight (non-premultiplied) RGBA bytes.
void UiPreparePixels(const uint8_t* rgba, int width, int height, bool hasMask, uint32_t mask, bool alphaBackground,
                     UiPreparedImage& out);
// The same again, taking over `rgba`: a block from malloc of width * height * 4
// bytes (a decoder's output), prepared where it lies and kept as the bitmap's
// pixels, so no second buffer is made. The block belongs to `out` from then on.
void UiPrepareDecodedPixels(uint8_t* rgba, int width, int height, bool hasMask, uint32_t mask, bool alphaBackground,
                            UiPreparedImage& out);

// A prepared bitmap at another size, each new pixel the average of the old pixels
// its area covers (in premultiplied colour, so edges do not darken): the picture
// drawn at another display scale, never blocky. An empty `source` or a size of 0
// gives an empty bitmap.
void UiResampleArea(const UiBitmap& source, int32_t width, int32_t height, UiBitmap& out);

// The name of a picture's variant drawn for another scale: "loginBg.png" with
// "@2x" is "loginBg@2x.png" (before the extension of the last path part), and with
// an `extension` given (".jpg") that one instead of the picture's.
CDuiString UiPictureVariantName(const CDuiString& name, const CDuiString& suffix, const wchar_t* extension = nullptr);
