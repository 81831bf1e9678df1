// The decoder's implementation, compiled into the file that includes this after
// choosing its formats with the decoder's own STBI_ defines. Both picture decoders
// (PictureDecode.cpp, PhotoDecode.cpp) go through here, with the same bounds.
#pragma once

#define STBI_NO_STDIO
#define STBI_NO_SIMD
#define STBI_NO_FAILURE_STRINGS
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STB_IMAGE_IMPLEMENTATION

// The decoder is third-party C-style code; its warnings are not ours to fix.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

// A broken or hostile header must not make us allocate gigabytes: these bounds are
// far above any window picture and well below what a 32-bit process can hold.
constexpr int kPictureMaxSide = 16384;
constexpr long long kPictureMaxPixels = 64LL * 1024 * 1024;
