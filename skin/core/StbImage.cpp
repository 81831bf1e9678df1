// Picture decoding. The one place the decoder's implementation is compiled, and the
// only caller of it: bytes from the package (or a resource) become a prepared picture.
#include "UiImage.h"

#include <climits>

// The skin ships only PNG and BMP pictures; everything else is a clean failure.
// No file access (pictures always arrive as bytes) and plain C code everywhere, so
// the 32-bit MinGW build needs no SSE alignment guarantees.
#define STBI_ONLY_PNG
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_NO_SIMD
#define STBI_NO_FAILURE_STRINGS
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

namespace {

// A broken or hostile header must not make us allocate gigabytes: these bounds are
// far above any window picture and well below what a 32-bit process can hold.
constexpr int kMaxSide = 16384;
constexpr long long kMaxPixels = 64LL * 1024 * 1024;

}  // namespace

bool UiPrepareImage(const uint8_t* bytes, size_t size, bool hasMask, uint32_t mask,
                    bool alphaBackground, UiPreparedImage& out) {
    if (!bytes || size == 0 || size > static_cast<size_t>(INT_MAX)) return false;
    const int len = static_cast<int>(size);

    // Only the header is read here; the size check happens before a single pixel
    // buffer exists.
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(bytes, len, &width, &height, &channels)) return false;
    // A BMP stored top-down gives its row count negative here (the decoder flips the
    // sign itself). INT_MIN has no positive counterpart and is refused as it stands.
    if (height < 0 && height != INT_MIN) height = -height;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
    if (static_cast<long long>(width) * height > kMaxPixels) return false;

    int w = 0, h = 0;
    stbi_uc* pixels = stbi_load_from_memory(bytes, len, &w, &h, &channels, 4);
    if (!pixels || w != width || h != height) {
        stbi_image_free(pixels);
        return false;
    }
    // The decoder allocates with malloc (STBI_MALLOC is left as it is), so its
    // buffer can become the picture's own.
    UiPrepareDecodedPixels(pixels, w, h, hasMask, mask, alphaBackground, out);
    return true;
}
