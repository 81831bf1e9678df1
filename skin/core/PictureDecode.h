// Picture decoding: PNG and BMP bytes (from the package or a resource) become
// straight RGBA pixels, with the checks that keep a broken or hostile file from
// costing more than a clean refusal. UiPrepareImage (UiPicture.h) turns the
// result into a picture the painter draws.
#pragma once

#include <cstddef>
#include <cstdint>

// Whether the bytes hold what their header claims, where the decoder would act on
// the claim before reading them. False for a BMP whose pixels name palette entries
// the file does not hold, or whose rows end before the header's count, and for a
// PNG whose compressed data is too short for the pixels its header claims (deflate
// makes at most 1032 bytes of one) or whose IDAT chunk claims more bytes than the
// file holds. True for anything else. UiDecodePicture checks this before decoding.
bool UiPictureHoldsWhatItClaims(const uint8_t* bytes, size_t size);

// Decodes PNG (with or without alpha) or BMP bytes into width * height straight
// RGBA pixels, rows top-down, in one block from malloc that the caller frees (or
// hands on to UiPrepareDecodedPixels). Null, with width and height untouched,
// when the bytes do not decode or the picture is unreasonably large (more than
// 16384 pixels on a side or 64 Mpixel): the size is checked from the header,
// before any pixel buffer exists.
uint8_t* UiDecodePicture(const uint8_t* bytes, size_t size, int& width, int& height);

// The first channel of a picture that holds an alpha (a grey PNG beside a
// photograph, see PhotoDecode.h): width * height bytes, one a pixel, each what
// UiDecodePicture's red would be, in one block from malloc. Null as UiDecodePicture.
uint8_t* UiDecodeAlphaPicture(const uint8_t* bytes, size_t size, int& width, int& height);
