// Photographs among the skin's pictures: a large variant of a picture full of
// painted detail (the login window's background drawn at twice its size) may come
// as a JPEG holding its colour, with a grey PNG beside it holding its alpha, at a
// third of what one PNG would take. Decoded here, apart from the PNG and BMP decoder
// and only for such variants; the shipped pictures themselves are never JPEG.
//
// Only for the program's own package, never for outside input: the JPEG decoder
// (stb_image 2.27's) is not hardened against hostile files (fuzzed, it meets
// undefined arithmetic within seconds). The one write past a buffer known in it, a
// Huffman table of more than 256 codes, is refused before it decodes.
#pragma once

#include <cstddef>
#include <cstdint>

// Decodes a JPEG (baseline or progressive) into width * height straight RGBA pixels
// with alpha 255, in one block from malloc (as UiDecodePicture, PictureDecode.h,
// with the same limits, checked from the header first). Null for anything else.
uint8_t* UiDecodePhoto(const uint8_t* bytes, size_t size, int& width, int& height);

// The photograph's colour with the alpha of a grey picture (its first channel) of
// exactly the same size: one block of straight RGBA pixels, or null when either
// does not decode or the sizes differ. Without alpha bytes (null), opaque.
uint8_t* UiDecodePhotoWithAlpha(const uint8_t* colour, size_t colourSize, const uint8_t* alpha, size_t alphaSize,
                                int& width, int& height);
