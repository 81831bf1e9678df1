// Picture decoding, PNG and BMP (PhotoDecode.cpp has the JPEG half): bytes from the
// package (or a resource) become straight RGBA pixels, after the checks that the
// decoder's own faults call for.
#include "PictureDecode.h"

#include <climits>
#include <cstring>
#include <vector>

// The skin ships only PNG and BMP pictures; everything else is a clean failure.
// No file access (pictures always arrive as bytes) and plain C code everywhere, so
// the 32-bit MinGW build needs no SSE alignment guarantees.
#define STBI_ONLY_PNG
#define STBI_ONLY_BMP
#include "StbImageBody.h"

namespace {

uint32_t Le16(const uint8_t* p) {
    return static_cast<uint32_t>(p[0] | (p[1] << 8));
}
uint32_t Le32(const uint8_t* p) {
    return Le16(p) | (Le16(p + 2) << 16);
}
uint32_t Be32(const uint8_t* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

// Two faults of the decoder with BMP files, caught before it runs:
//  - its palette is a stack array of which only the entries the file holds are
//    filled; a pixel naming an entry past them would take uninitialised bytes;
//  - rows missing at the end of the file are made up of zeros, so a header of a few
//    bytes can claim a picture of hundreds of megabytes.
// False for such a BMP. Anything else (another format, a header the decoder itself
// refuses) passes, and the decoder decides.
bool BmpHoldsWhatItClaims(const uint8_t* bytes, size_t size) {
    if (size < 26 || bytes[0] != 'B' || bytes[1] != 'M') return true;
    const int64_t offset = Le32(bytes + 10);
    const uint32_t header = Le32(bytes + 14);
    int64_t width, height;
    uint32_t bpp;
    if (header == 12) {
        width = Le16(bytes + 18);
        height = Le16(bytes + 20);
        bpp = Le16(bytes + 24);
    } else {
        if (size < 30) return true;
        width = static_cast<int32_t>(Le32(bytes + 18));
        height = static_cast<int32_t>(Le32(bytes + 22));
        bpp = Le16(bytes + 28);
    }
    if (height < 0) height = -height;
    if (width <= 0 || height <= 0 || width > kPictureMaxSide || height > kPictureMaxSide)
        return true;  // refused elsewhere
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return true;
    const int64_t rowBytes = (width * bpp + 7) / 8;
    const int64_t stride = (rowBytes + 3) & ~int64_t{3};
    // The pixels start at the file's offset, which lies past the headers.
    if (offset < 14 + int64_t{header} || offset + stride * height > static_cast<int64_t>(size)) return false;
    if (bpp >= 16) return true;
    // As many palette entries as fit between the header and the pixels (3 bytes
    // each after the old 12-byte header, 4 after the others), as the decoder
    // counts them: with none at all it still goes on to read pixels.
    const int64_t entries = header == 12 ? (offset - 14 - 24) / 3 : (offset - 14 - header) / 4;
    if (entries <= 0) return false;
    if (entries > 256 || entries >= (int64_t{1} << bpp)) return true;
    const uint8_t* row = bytes + offset;
    for (int64_t y = 0; y < height; ++y, row += stride) {
        for (int64_t x = 0; x < width; ++x) {
            const unsigned shift = static_cast<unsigned>(8 - bpp - (x * bpp) % 8);
            const unsigned index = (row[x * bpp / 8] >> shift) & ((1u << bpp) - 1);
            if (index >= entries) return false;
        }
    }
    return true;
}

const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Calls fn(start, end, empty IDAT?) for each whole chunk after the signature;
// returns where the chunks stop.
template <typename Fn>
size_t ForEachPngChunk(const uint8_t* bytes, size_t size, Fn fn) {
    size_t at = 8;
    while (at + 12 <= size) {
        const uint64_t next = at + uint64_t{12} + Be32(bytes + at);
        if (next > size) break;
        fn(at, static_cast<size_t>(next), Be32(bytes + at) == 0 && std::memcmp(bytes + at + 4, "IDAT", 4) == 0);
        at = static_cast<size_t>(next);
    }
    return at;
}

// Deflate turns n bytes into at most n * 1032 (see the zip reader): IDAT data too
// short to hold the pixels its header claims cannot decode. The decoder would find
// that out only after allocating the whole picture; this finds it from the header.
bool PngDataCanHoldItsPixels(const uint8_t* bytes, size_t size) {
    constexpr uint64_t kMaxDeflateRatio = 1032;
    if (size < 33 || std::memcmp(bytes, kPngSignature, 8) != 0 || std::memcmp(bytes + 12, "IHDR", 4) != 0) return true;
    const uint64_t width = Be32(bytes + 16), height = Be32(bytes + 20);
    const unsigned depth = bytes[24], colourType = bytes[25];
    unsigned channels;
    switch (colourType) {
    case 0:
        channels = 1;
        break;  // grey
    case 2:
        channels = 3;
        break;  // RGB
    case 3:
        channels = 1;
        break;  // palette
    case 4:
        channels = 2;
        break;  // grey and alpha
    case 6:
        channels = 4;
        break;  // RGBA
    default:
        return true;
    }
    if (width > uint64_t{kPictureMaxSide} || height > uint64_t{kPictureMaxSide} || depth > 16)
        return true;  // refused elsewhere
    uint64_t data = 0;
    ForEachPngChunk(bytes, size, [&](size_t from, size_t to, bool) {
        if (std::memcmp(bytes + from + 4, "IDAT", 4) == 0) data += to - from - 12;
    });
    // Whatever the interlacing, every pixel's bits are in there.
    return data * kMaxDeflateRatio >= width * height * channels * depth / 8;
}

// An IDAT chunk claiming more bytes than the file has left cannot be read, but the
// decoder makes room for its claim (up to gigabytes) before it finds that out.
bool PngIdatChunksFit(const uint8_t* bytes, size_t size) {
    if (size < 8 || std::memcmp(bytes, kPngSignature, 8) != 0) return true;
    const size_t end = ForEachPngChunk(bytes, size, [](size_t, size_t, bool) {});
    return !(end + 8 <= size && std::memcmp(bytes + end + 4, "IDAT", 4) == 0);
}

// The decoder copies each IDAT chunk's data into a buffer it allocates with the
// first data; a first IDAT chunk of no bytes makes it copy into no buffer at all
// (undefined behaviour, even if nothing happens in practice). Empty IDAT chunks
// carry nothing, so they are left out. Returns false when there are none (and
// `without` is untouched).
bool DropEmptyIdatChunks(const uint8_t* bytes, size_t size, std::vector<uint8_t>& without) {
    if (size < 8 || std::memcmp(bytes, kPngSignature, 8) != 0) return false;
    bool found = false;
    ForEachPngChunk(bytes, size, [&](size_t, size_t, bool emptyIdat) { found = found || emptyIdat; });
    if (!found) return false;
    without.assign(bytes, bytes + 8);
    const size_t end = ForEachPngChunk(bytes, size, [&](size_t from, size_t to, bool emptyIdat) {
        if (!emptyIdat) without.insert(without.end(), bytes + from, bytes + to);
    });
    without.insert(without.end(), bytes + end, bytes + size);  // whatever trails, as it was
    return true;
}

}  // namespace

bool UiPictureHoldsWhatItClaims(const uint8_t* bytes, size_t size) {
    return bytes && BmpHoldsWhatItClaims(bytes, size) && PngDataCanHoldItsPixels(bytes, size) &&
           PngIdatChunksFit(bytes, size);
}

namespace {

// UiDecodePicture with `channels` bytes a pixel (4: RGBA; 1: grey, for a grey file).
uint8_t* DecodePicture(const uint8_t* bytes, size_t size, int& width, int& height, int wanted) {
    if (!bytes || size == 0 || size > static_cast<size_t>(INT_MAX)) return nullptr;
    if (!UiPictureHoldsWhatItClaims(bytes, size)) return nullptr;
    std::vector<uint8_t> cleaned;
    if (DropEmptyIdatChunks(bytes, size, cleaned)) {
        bytes = cleaned.data();
        size = cleaned.size();
    }
    const int len = static_cast<int>(size);

    // Only the header is read here; the size check happens before a single pixel
    // buffer exists.
    int headerWidth = 0, headerHeight = 0, channels = 0;
    if (!stbi_info_from_memory(bytes, len, &headerWidth, &headerHeight, &channels)) return nullptr;
    // A BMP stored top-down gives its row count negative here (the decoder flips the
    // sign itself). INT_MIN has no positive counterpart and is refused as it stands.
    if (headerHeight < 0 && headerHeight != INT_MIN) headerHeight = -headerHeight;
    if (headerWidth <= 0 || headerHeight <= 0 || headerWidth > kPictureMaxSide || headerHeight > kPictureMaxSide)
        return nullptr;
    if (static_cast<long long>(headerWidth) * headerHeight > kPictureMaxPixels) return nullptr;

    int w = 0, h = 0;
    if (wanted == 1 && channels > 2) return nullptr;  // not a grey picture
    stbi_uc* pixels = stbi_load_from_memory(bytes, len, &w, &h, &channels, wanted);
    if (!pixels || w != headerWidth || h != headerHeight) {
        stbi_image_free(pixels);
        return nullptr;
    }
    // The decoder allocates with malloc (STBI_MALLOC is left as it is), so its
    // buffer is the caller's to free or to take over.
    width = w;
    height = h;
    return pixels;
}

}  // namespace

uint8_t* UiDecodePicture(const uint8_t* bytes, size_t size, int& width, int& height) {
    return DecodePicture(bytes, size, width, height, 4);
}

uint8_t* UiDecodeAlphaPicture(const uint8_t* bytes, size_t size, int& width, int& height) {
    // A grey file (the only kind the skin ships for an alpha) decodes straight to one
    // byte a pixel: a quarter of the memory, and no pass spreading it over four.
    if (uint8_t* grey = DecodePicture(bytes, size, width, height, 1)) return grey;
    int w = 0, h = 0;
    uint8_t* rgba = DecodePicture(bytes, size, w, h, 4);
    if (!rgba) return nullptr;
    // Anything else: its first channel, as the RGBA decoding gives it.
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    for (size_t i = 0; i < n; ++i) rgba[i] = rgba[4 * i];
    width = w;
    height = h;
    return rgba;
}
