// The JPEG half of the picture decoding: its own copy of the decoder's common code,
// built for size (it runs once, for one large picture), beside the PNG and BMP one.
#include "PhotoDecode.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "PictureDecode.h"

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "the alpha is merged into RGBA bytes read as little-endian words"
#endif

#define STBI_ONLY_JPEG
// Private to this file: the PNG and BMP decoder has its own.
#define STB_IMAGE_STATIC
#include "StbImageBody.h"

namespace {

// Past a scan's entropy-coded data: to the next marker that is not a restart
// marker or a stuffed 0xFF (FF 00).
size_t SkipScanData(const uint8_t* bytes, size_t size, size_t at) {
    while (at + 1 < size) {
        if (bytes[at] == 0xFF && bytes[at + 1] != 0x00 && !(bytes[at + 1] >= 0xD0 && bytes[at + 1] <= 0xD7)) return at;
        ++at;
    }
    return size;
}

// The decoder builds each Huffman table into room for 256 codes without counting
// them first: a table claiming more writes past it. Such a file is refused here, by
// walking all its markers (a progressive JPEG brings tables between its scans) and
// adding up every table's counts.
// The tables of one DHT segment from `from` to `end`: class and id, sixteen counts,
// then the symbols, as far as the segment claims (a file cut short included).
template <class Byte>
bool TablesOfSegmentFit(const Byte& byte, size_t from, size_t end) {
    for (size_t t = from; t < end;) {
        size_t codes = 0;
        for (size_t i = 1; i <= 16; ++i) codes += byte(t + i);
        if (codes > 256) return false;
        t += 17 + codes;
    }
    return true;
}

bool HuffmanTablesFit(const uint8_t* bytes, size_t size) {
    // Past the end the decoder reads zeros: so does this.
    const auto byte = [&](size_t i) -> size_t { return i < size ? bytes[i] : 0; };
    size_t at = 2;  // past the start-of-image marker
    while (at + 4 <= size) {
        if (bytes[at] != 0xFF) {
            ++at;  // the decoder reads over anything between markers: so do we
            continue;
        }
        const uint8_t marker = bytes[at + 1];
        if (marker == 0xFF) {
            ++at;  // fill byte
            continue;
        }
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            at += 2;  // markers without a length
            continue;
        }
        if (marker == 0xD9) return true;  // the end of the image
        const size_t length = (byte(at + 2) << 8) | byte(at + 3);
        if (length < 2) return true;
        if (marker == 0xC4 && !TablesOfSegmentFit(byte, at + 4, at + 2 + length)) return false;
        at += 2 + length;
        if (marker == 0xDA) at = SkipScanData(bytes, size, at);
    }
    return true;
}

}  // namespace

uint8_t* UiDecodePhoto(const uint8_t* bytes, size_t size, int& width, int& height) {
    if (!bytes || size < 2 || size > static_cast<size_t>(INT_MAX)) return nullptr;
    // A JPEG starts with its start-of-image marker; nothing else is taken here.
    if (bytes[0] != 0xFF || bytes[1] != 0xD8 || !HuffmanTablesFit(bytes, size)) return nullptr;
    const int len = static_cast<int>(size);
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(bytes, len, &w, &h, &channels)) return nullptr;
    if (w <= 0 || h <= 0 || w > kPictureMaxSide || h > kPictureMaxSide ||
        static_cast<long long>(w) * h > kPictureMaxPixels)
        return nullptr;
    int dw = 0, dh = 0;
    stbi_uc* pixels = stbi_load_from_memory(bytes, len, &dw, &dh, &channels, 4);
    if (!pixels || dw != w || dh != h) {
        stbi_image_free(pixels);
        return nullptr;
    }
    width = w;
    height = h;
    return pixels;
}

uint8_t* UiDecodePhotoWithAlpha(const uint8_t* colour, size_t colourSize, const uint8_t* alpha, size_t alphaSize,
                                int& width, int& height) {
    int w = 0, h = 0;
    uint8_t* rgba = UiDecodePhoto(colour, colourSize, w, h);
    if (!rgba) return nullptr;
    if (alpha) {
        int aw = 0, ah = 0;
        uint8_t* grey = UiDecodeAlphaPicture(alpha, alphaSize, aw, ah);
        if (!grey || aw != w || ah != h) {
            std::free(grey);
            std::free(rgba);
            return nullptr;
        }
        const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
        size_t i = 0;
#if defined(__SSE2__)
        // Sixteen pixels at a time where the compiler targets SSE2: each alpha byte
        // widened to the top byte of its pixel's word.
        const __m128i zero = _mm_setzero_si128();
        const __m128i keepColour = _mm_set1_epi32(0x00FFFFFF);
        const auto merge = [&](size_t at, __m128i top) {
            auto* pixels = reinterpret_cast<__m128i*>(rgba + 4 * at);
            _mm_storeu_si128(pixels, _mm_or_si128(_mm_and_si128(_mm_loadu_si128(pixels), keepColour), top));
        };
        for (; i + 16 <= n; i += 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(grey + i));
            const __m128i low = _mm_unpacklo_epi8(zero, a), high = _mm_unpackhi_epi8(zero, a);
            merge(i, _mm_unpacklo_epi16(zero, low));
            merge(i + 4, _mm_unpackhi_epi16(zero, low));
            merge(i + 8, _mm_unpacklo_epi16(zero, high));
            merge(i + 12, _mm_unpackhi_epi16(zero, high));
        }
#endif
        // The rest whole pixels rather than single bytes.
        for (; i < n; ++i) {
            uint32_t p;
            std::memcpy(&p, rgba + 4 * i, sizeof p);
            p = (p & 0x00FFFFFFu) | (uint32_t{grey[i]} << 24);
            std::memcpy(rgba + 4 * i, &p, sizeof p);
        }
        std::free(grey);
    }
    width = w;
    height = h;
    return rgba;
}
