// Picture preparation: decoding PNG and BMP bytes, premultiplying, masking, the
// checks made before the decoder runs, and the area filter that brings a picture
// to another size.
#include "skin/core/UiPicture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "skin/core/PictureDecode.h"
#include "tests/support/BmpWriter.h"
#include "tests/support/PngWriter.h"
#include "tests/unit/PixelTestSupport.h"

namespace {

// Tiny picture files come from the tests' writers; the ones a check needs broken
// are written sound and then changed.
using testsupport::AppendBe32;
using testsupport::AppendPngChunk;
using testsupport::MakePaletteBmp;
using testsupport::MakePng;
using testsupport::PngHead;
using testsupport::SetBmpClaimedSize;

// ---------------------------------------------------------------------------
// Preparation
// ---------------------------------------------------------------------------

TEST(UiPreparePixels, PremultipliesTruncatingThenMasks) {
    struct Case {
        const char* what;
        uint8_t rgba[4];
        bool hasMask;
        uint32_t mask;
        bool alphaBackground;
        uint32_t pixel;
        bool hasAlpha;
    };
    const Case cases[] = {
        {"opaque magenta matches the mask", {255, 0, 255, 255}, true, 0xFFFF00FF, false, 0, true},
        {"alpha 254 magenta does not", {255, 0, 255, 254}, true, 0xFFFF00FF, false, 0xFEFE00FE, true},
        {"alpha 128 red 255 keeps red 128", {255, 0, 0, 128}, false, 0, false, 0x80800000, true},
        {"truncation, not rounding", {100, 200, 3, 200}, false, 0, false, 0xC84E9C02, true},
        {"opaque keeps its colour", {10, 20, 30, 255}, false, 0, false, 0xFF0A141E, false},
        {"no mask, no comparison", {10, 20, 30, 255}, false, 0xFF0A141E, false, 0xFF0A141E, false},
        {"mask is a whole-value compare", {10, 20, 30, 255}, true, 0x000A141E, false, 0xFF0A141E, false},
        {"mask compare after premultiplying", {255, 0, 255, 128}, true, 0x80800080, false, 0, true},
        {"alpha background marks transparency", {1, 2, 3, 255}, false, 0, true, 0xFF010203, true},
        {"alpha 0 clears the colour", {200, 100, 50, 0}, false, 0, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiPreparedImage img;
        img.resType = L"PNG";
        UiPreparePixels(c.rgba, 1, 1, c.hasMask, c.mask, c.alphaBackground, img);
        ASSERT_EQ(img.bitmap.width, 1);
        ASSERT_EQ(img.bitmap.height, 1);
        EXPECT_EQ(Hex(img.bitmap.At(0, 0)), Hex(c.pixel));
        EXPECT_EQ(img.hasAlpha, c.hasAlpha);
        EXPECT_EQ(Hex(img.mask), Hex(c.mask));
        EXPECT_EQ(img.resType, L"PNG");  // the caller's business, left alone
    }
}

TEST(UiPremultiply, EveryChannelIsItsValueTimesAlphaOver255Truncated) {
    // Every value in every channel position, at every alpha: the shortcut division
    // must agree with the plain one everywhere, and the channels stay in place.
    for (uint32_t a = 0; a < 256; ++a) {
        for (uint32_t c = 0; c < 256; ++c) {
            const uint32_t p = c * a / 255;
            const uint32_t straight = (a << 24) | (c << 16) | ((255 - c) << 8) | (c ^ 0x5A);
            const uint32_t expected = (a << 24) | (p << 16) | ((255 - c) * a / 255 << 8) | ((c ^ 0x5A) * a / 255);
            ASSERT_EQ(Hex(UiPremultiply(straight)), Hex(expected)) << "alpha " << a << ", value " << c;
        }
    }
}

TEST(UiPrepareImage, DecodesRgbaPngRowsTopDown) {
    // 3 x 2, one pixel half transparent, one magenta for the mask.
    const uint8_t px[2][3][4] = {
        {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}},
        {{255, 0, 255, 255}, {255, 255, 255, 128}, {7, 8, 9, 255}},
    };
    const std::vector<uint8_t> png = MakePng(3, 2, 6, 8, [&](uint32_t y) {
        return std::vector<uint8_t>(&px[y][0][0], &px[y][0][0] + 12);
    });
    UiPreparedImage img;
    ASSERT_TRUE(UiPrepareImage(png.data(), png.size(), true, 0xFFFF00FF, false, img));
    ASSERT_EQ(img.bitmap.width, 3);
    ASSERT_EQ(img.bitmap.height, 2);
    const uint32_t want[2][3] = {{0xFFFF0000, 0xFF00FF00, 0xFF0000FF},
                                 {0x00000000, 0x80808080, 0xFF070809}};
    ExpectEveryPixel(img.bitmap, [&](int x, int y) { return want[y][x]; });
    EXPECT_TRUE(img.hasAlpha);
    EXPECT_EQ(img.mask, 0xFFFF00FFu);
}

TEST(UiPrepareImage, RgbPngIsOpaqueUnlessTheWindowHasAnAlphaBackground) {
    const std::vector<uint8_t> png = MakePng(2, 2, 2, 8, [](uint32_t y) {
        return y == 0 ? std::vector<uint8_t>{1, 2, 3, 4, 5, 6}
                      : std::vector<uint8_t>{255, 0, 255, 250, 251, 252};
    });
    for (bool alphaBackground : {false, true}) {
        SCOPED_TRACE(alphaBackground ? "alpha background" : "plain window");
        UiPreparedImage img;
        ASSERT_TRUE(UiPrepareImage(png.data(), png.size(), true, 0xFFFFFFFF, alphaBackground, img));
        const uint32_t want[2][2] = {{0xFF010203, 0xFF040506}, {0xFFFF00FF, 0xFFFAFBFC}};
        ExpectEveryPixel(img.bitmap, [&](int x, int y) { return want[y][x]; });
        EXPECT_EQ(img.hasAlpha, alphaBackground);
    }
}

TEST(UiPrepareImage, DecodesBottomUpAndTopDownPaletteBmp) {
    const std::vector<uint32_t> palette = {0xFFFFFF, 0x102030, 0xFF00FF, 0x000000};
    const std::vector<std::vector<uint8_t>> rows = {{1, 0, 3}, {2, 2, 1}};  // width 3: padded rows
    struct Case {
        bool topDown;
        bool hasMask;
        uint32_t mask;
        bool hasAlpha;
    };
    for (const Case& c : {Case{false, false, 0, false}, Case{false, true, 0xFFFFFFFF, true},
                          Case{false, true, 0xFFFF00FF, true}, Case{false, true, 0xFF123456, false},
                          Case{true, false, 0, false}, Case{true, true, 0xFFFF00FF, true}}) {
        SCOPED_TRACE(std::string(c.topDown ? "top-down" : "bottom-up") + ", mask " + Hex(c.mask));
        const std::vector<uint8_t> bmp = MakePaletteBmp(rows, palette, c.topDown);
        UiPreparedImage img;
        ASSERT_TRUE(UiPrepareImage(bmp.data(), bmp.size(), c.hasMask, c.mask, false, img));
        ASSERT_EQ(img.bitmap.width, 3);
        ASSERT_EQ(img.bitmap.height, 2);
        ExpectEveryPixel(img.bitmap, [&](int x, int y) {
            const uint32_t colour = 0xFF000000u | palette[rows[y][x]];
            return c.hasMask && colour == c.mask ? 0u : colour;
        });
        EXPECT_EQ(img.hasAlpha, c.hasAlpha);
    }
}

TEST(UiPrepareImage, RefusesWhatDoesNotDecodeAndLeavesTheResultAlone) {
    const std::vector<uint8_t> good = MakePng(1, 1, 2, 8, [](uint32_t) {
        return std::vector<uint8_t>{1, 2, 3};
    });
    std::vector<uint8_t> truncated(good.begin(), good.begin() + 40);
    std::vector<uint8_t> garbage(64);
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<uint8_t>(i * 37 + 11);
    std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, ';'};
    struct Case {
        const char* what;
        const uint8_t* bytes;
        size_t size;
    };
    const Case cases[] = {
        {"garbage", garbage.data(), garbage.size()},
        {"truncated PNG", truncated.data(), truncated.size()},
        {"not a format we ship", gif.data(), gif.size()},
        {"no bytes", good.data(), 0},
        {"null", nullptr, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiPreparedImage img;
        img.bitmap.Resize(2, 1, 0xDEADBEEF);
        img.hasAlpha = true;
        img.mask = 0x1234;
        EXPECT_FALSE(UiPrepareImage(c.bytes, c.size, true, 0xFFFF00FF, false, img));
        EXPECT_EQ(img.bitmap.width, 2);
        EXPECT_EQ(img.bitmap.At(1, 0), 0xDEADBEEFu);
        EXPECT_TRUE(img.hasAlpha);
        EXPECT_EQ(img.mask, 0x1234u);
    }
}

TEST(UiPrepareImage, RefusesHugePicturesBeforeDecoding) {
    // Blank grey pictures deflate to almost nothing, so real, decodable files can
    // be made right at the limits.
    auto greyPng = [](uint32_t w, uint32_t h, uint8_t depth) {
        const size_t rowBytes = (static_cast<size_t>(w) * depth + 7) / 8;
        return MakePng(w, h, 0, depth, [rowBytes](uint32_t) {
            return std::vector<uint8_t>(rowBytes, 0);
        });
    };
    struct Case {
        const char* what;
        uint32_t w, h;
        uint8_t depth;
        bool ok;
    };
    const Case cases[] = {
        {"16384 wide", 16384, 1, 8, true},
        {"16385 wide", 16385, 1, 8, false},
        {"16385 high", 1, 16385, 8, false},
        {"8193 x 8193 is past 64 Mpixel", 8193, 8193, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> png = greyPng(c.w, c.h, c.depth);
        UiPreparedImage img;
        EXPECT_EQ(UiPrepareImage(png.data(), png.size(), false, 0, false, img), c.ok);
        if (c.ok) {
            EXPECT_EQ(img.bitmap.width, static_cast<int>(c.w));
            EXPECT_EQ(img.bitmap.height, static_cast<int>(c.h));
            EXPECT_EQ(img.bitmap.At(static_cast<int>(c.w) - 1, 0), 0xFF000000u);
        } else {
            EXPECT_TRUE(img.bitmap.IsEmpty());
        }
    }

    // A header alone claiming 100000 x 100000: refused from the header.
    std::vector<uint8_t> png = PngHead(100000, 100000, 6, 8);
    AppendPngChunk(png, "IDAT", {0x78, 0x01, 0x03, 0x00});
    AppendPngChunk(png, "IEND", {});
    UiPreparedImage img;
    EXPECT_FALSE(UiPrepareImage(png.data(), png.size(), false, 0, false, img));
    EXPECT_TRUE(img.bitmap.IsEmpty());

    // BMP headers claiming huge sizes over a one-pixel body: refused from the header,
    // including the row count whose magnitude has no int (top-down -2147483648).
    struct BmpCase {
        const char* what;
        uint32_t width, height;  // as written in the header
    };
    const BmpCase bmpCases[] = {
        {"100000 x 100000", 100000, 100000},
        {"16385 wide", 16385, 1},
        {"16385 high, top-down", 1, 0u - 16385u},
        {"-2147483648 rows", 1, 0x80000000u},
        {"4294967295 wide", 0xFFFFFFFFu, 1},
        {"no rows", 1, 0},
    };
    for (const BmpCase& c : bmpCases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bmp = MakePaletteBmp({{1}}, {0x102030, 0x405060});
        SetBmpClaimedSize(bmp, c.width, c.height);
        UiPreparedImage bmpImage;
        EXPECT_FALSE(UiPrepareImage(bmp.data(), bmp.size(), false, 0, false, bmpImage));
        EXPECT_TRUE(bmpImage.bitmap.IsEmpty());
    }
}

// The decoder misreads two kinds of BMP: pixels naming palette entries the file
// does not hold (it would take them from memory it never filled) and files whose
// rows stop early (it would make up the rest, however many the header claims).
// Such files do not decode here.
TEST(UiPrepareImage, RefusesBmpsWithMissingPaletteEntriesOrRows) {
    const std::vector<uint32_t> palette = {0x102030, 0x405060, 0x708090, 0xA0B0C0};
    std::vector<uint8_t> truncated = MakePaletteBmp({{0, 1, 2}, {3, 2, 1}}, palette);
    truncated.resize(truncated.size() - 1);
    std::vector<uint8_t> claimsMore = MakePaletteBmp({{0, 1, 2, 3}}, palette);
    SetBmpClaimedSize(claimsMore, 16384, 4096);
    // Found by the picture fuzzer: a palette of four entries and a pixel naming the fifth.
    const std::vector<uint8_t> fuzzed = {
        0x42, 0x4d, 0x4e, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46, 0x00, 0x00, 0x00, 0x28, 0x00, 0x00, 0x00,
        0x04, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x00,
        0x00, 0x00, 0x13, 0x0b, 0x00, 0x00, 0x13, 0x0b, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46, 0x00, 0x00, 0x00, 0x28, 0x00, 0x00, 0x00,
        0x04, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x00,
        0x00, 0x00, 0x13, 0x0b, 0x00, 0x00, 0x13, 0x0b, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0xff, 0x00, 0x00, 0x3c, 0xc3, 0x14, 0x00, 0x78, 0x87, 0x28, 0x00, 0xb4, 0x4b, 0x3c, 0x00, 0x00, 0x01,
        0x02, 0x03, 0x03, 0x02, 0xff, 0x00, 0x00, 0x3c, 0xc3, 0x14, 0x00, 0x78, 0x87, 0x28, 0x00, 0xb4, 0x4b, 0x3c,
        0x00, 0x00, 0x01, 0x02, 0x03, 0x03, 0x02, 0x01, 0x00};
    // Also found by it: 1 bit a pixel, the pixels "at offset 0", so no palette at all.
    const std::vector<uint8_t> noPalette = {
        0x42, 0x4d, 0x61, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x28, 0x00, 0x00, 0x00,
        0x08, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x00,
        0x00, 0x02, 0x00, 0x93, 0xdc, 0x2c, 0x08, 0x00, 0xb0, 0x61, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0x00, 0xa5, 0x00, 0x00, 0x00, 0x5a, 0x00, 0x25, 0xcc, 0xa5, 0x16,
        0x00, 0x00};
    struct Case {
        const char* what;
        std::vector<uint8_t> bmp;
        bool decodes;
    };
    const Case cases[] = {
        {"every index within the palette", MakePaletteBmp({{0, 1, 2}, {3, 2, 1}}, palette), true},
        {"a padding byte past the palette is not a pixel", MakePaletteBmp({{3, 3, 3}}, palette), true},
        {"index 4 of four entries", MakePaletteBmp({{0, 1, 2}, {3, 4, 1}}, palette), false},
        {"index 255 of four entries", MakePaletteBmp({{255}}, palette), false},
        {"the fuzzed file", fuzzed, false},
        {"the pixels said to start at byte 0 (fuzzed too)", noPalette, false},
        {"the last row one byte short", truncated, false},
        {"16384 x 4096 claimed over one row", claimsMore, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiPreparedImage img;
        EXPECT_EQ(UiPrepareImage(c.bmp.data(), c.bmp.size(), false, 0, false, img), c.decodes);
        EXPECT_EQ(img.bitmap.IsEmpty(), !c.decodes);
    }
    // The padding of the three-pixel rows above holds 0, within the palette; make it
    // name entry 200 instead: still only pixels count.
    std::vector<uint8_t> padded = MakePaletteBmp({{3, 3, 3}}, palette);
    padded.back() = 200;
    UiPreparedImage img;
    EXPECT_TRUE(UiPrepareImage(padded.data(), padded.size(), false, 0, false, img));
}

// A PNG's header is believed only as far as its compressed data could hold the
// pixels: otherwise the decoder would allocate the whole picture before noticing.
TEST(UiPictureHoldsWhatItClaims, PngDataMustBeAbleToHoldItsPixels) {
    // Header of `w` x `h` RGBA, then IDAT chunks holding `data` bytes in all.
    auto claim = [](uint32_t w, uint32_t h, uint8_t colourType, uint8_t depth, std::vector<uint32_t> idats) {
        std::vector<uint8_t> png = PngHead(w, h, colourType, depth);
        for (uint32_t n : idats) AppendPngChunk(png, "IDAT", std::vector<uint8_t>(n, 0));
        AppendPngChunk(png, "IEND", {});
        return png;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> png;
        bool holds;
    };
    // 16384 x 4096 RGBA is 268,435,456 bytes of pixels: 260,112 bytes of data at the least.
    const Case cases[] = {
        {"16384 x 4096 RGBA over 4 bytes", claim(16384, 4096, 6, 8, {4}), false},
        {"one byte short", claim(16384, 4096, 6, 8, {260111}), false},
        {"just enough, in two chunks", claim(16384, 4096, 6, 8, {130056, 130056}), true},
        {"grey, 1 bit: 1032 bytes hold 8256 x 1032", claim(8256, 1032, 0, 1, {1032}), true},
        {"grey, 1 bit, one row more", claim(8256, 1033, 0, 1, {1032}), false},
        {"16-bit RGB counts 6 bytes a pixel", claim(1032, 1, 2, 16, {5}), false},
        {"16-bit RGB, enough", claim(1032, 1, 2, 16, {6}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(UiPictureHoldsWhatItClaims(c.png.data(), c.png.size()), c.holds);
    }
    // An IDAT chunk claiming a gigabyte in a file of a hundred bytes more: the decoder
    // would make room for the claim before reading; data that is there is fine, and
    // so is whatever trails the end chunk.
    auto overrun = [](const char* type, uint32_t claimed) {
        std::vector<uint8_t> png = PngHead(4, 4, 6, 8);
        AppendPngChunk(png, "IDAT", std::vector<uint8_t>(64, 0));
        AppendBe32(png, claimed);
        png.insert(png.end(), type, type + 4);
        png.insert(png.end(), 100, 0);
        return png;
    };
    const std::vector<uint8_t> lying = overrun("IDAT", 0x40000000u), trailing = overrun("tEXt", 0x40000000u);
    EXPECT_FALSE(UiPictureHoldsWhatItClaims(lying.data(), lying.size())) << "an IDAT chunk longer than the file";
    EXPECT_TRUE(UiPictureHoldsWhatItClaims(trailing.data(), trailing.size())) << "another chunk cut short";
    // Not a PNG or a BMP: for the decoder to judge.
    const std::vector<uint8_t> other = {'G', 'I', 'F', '8', '9', 'a'};
    EXPECT_TRUE(UiPictureHoldsWhatItClaims(other.data(), other.size()));
}

// An empty IDAT chunk holds no data and changes nothing (the decoder would copy it
// into a buffer that does not exist yet: the sanitizer build catches that).
TEST(UiPrepareImage, EmptyIdatChunksChangeNothing) {
    const std::vector<uint8_t> png = MakePng(3, 2, 6, 8, [](uint32_t y) {
        return std::vector<uint8_t>{10, 20, 30, 255, 40, 50, 60, 128, static_cast<uint8_t>(y), 0, 0, 0};
    });
    // The chunks: signature, IHDR (8 + 25), then IDAT.
    std::vector<uint8_t> withEmpty(png.begin(), png.begin() + 33);
    AppendPngChunk(withEmpty, "IDAT", {});
    withEmpty.insert(withEmpty.end(), png.begin() + 33, png.end() - 12);
    AppendPngChunk(withEmpty, "IDAT", {});
    withEmpty.insert(withEmpty.end(), png.end() - 12, png.end());
    UiPreparedImage plain, empty;
    ASSERT_TRUE(UiPrepareImage(png.data(), png.size(), false, 0, false, plain));
    ASSERT_TRUE(UiPrepareImage(withEmpty.data(), withEmpty.size(), false, 0, false, empty));
    ExpectEveryPixel(empty.bitmap, [&](int x, int y) { return plain.bitmap.At(x, y); });
}

// The alpha beside a photograph: one byte a pixel, each the red UiDecodePicture
// gives, whether the file is grey (decoded straight to one channel) or not.
TEST(UiDecodeAlphaPicture, EachByteIsTheRedOfTheFullDecoding) {
    const uint32_t w = 11, h = 3;
    auto value = [](uint32_t x, uint32_t y, uint32_t c) { return static_cast<uint8_t>(x * 23 + y * 71 + c * 101); };
    struct Case {
        const char* what;
        uint8_t colourType, depth, channels;
    } cases[] = {
        {"grey", 0, 8, 1},
        {"grey, 16 bits", 0, 16, 1},
        {"grey and alpha", 4, 8, 2},
        {"colour (red taken)", 2, 8, 3},
        {"colour and alpha", 6, 8, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> png = MakePng(w, h, c.colourType, c.depth, [&](uint32_t y) {
            std::vector<uint8_t> row;
            for (uint32_t x = 0; x < w; ++x)
                for (uint32_t k = 0; k < c.channels; ++k)
                    for (int b = 0; b < c.depth / 8; ++b) row.push_back(value(x, y, k + 3 * static_cast<uint32_t>(b)));
            return row;
        });
        int rw = 0, rh = 0, aw = 0, ah = 0;
        uint8_t* rgba = UiDecodePicture(png.data(), png.size(), rw, rh);
        uint8_t* alpha = UiDecodeAlphaPicture(png.data(), png.size(), aw, ah);
        ASSERT_NE(rgba, nullptr);
        ASSERT_NE(alpha, nullptr);
        EXPECT_EQ(aw, rw);
        EXPECT_EQ(ah, rh);
        for (size_t i = 0; i < size_t{w} * h; ++i) ASSERT_EQ(alpha[i], rgba[4 * i]) << "pixel " << i;
        std::free(rgba);
        std::free(alpha);
    }
    // What UiDecodePicture refuses, this refuses too, leaving the size alone.
    const uint8_t junk[] = {0x89, 'P', 'N', 'G', 1, 2, 3};
    int aw = 5, ah = 6;
    EXPECT_EQ(UiDecodeAlphaPicture(junk, sizeof junk, aw, ah), nullptr);
    EXPECT_EQ(aw, 5);
    EXPECT_EQ(ah, 6);
}

// ---------------------------------------------------------------------------
// The area filter
// ---------------------------------------------------------------------------

UiBitmap Filled(int w, int h, uint32_t (*at)(int, int)) {
    UiBitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.Set(x, y, at(x, y));
    return b;
}

TEST(UiResampleArea, EachPixelTheAverageOfTheAreaItCovers) {
    // Halving averages 2 x 2 blocks exactly.
    UiBitmap checker = Filled(4, 2, [](int x, int y) { return ((x + y) % 2) ? 0xFFFFFFFFu : 0xFF000000u; });
    UiBitmap half;
    UiResampleArea(checker, 2, 1, half);
    ASSERT_EQ(half.width, 2);
    ASSERT_EQ(half.height, 1);
    EXPECT_EQ(half.At(0, 0), 0xFF808080u);  // 127.5 rounds up
    EXPECT_EQ(half.At(1, 0), 0xFF808080u);

    // Premultiplied: a transparent neighbour does not darken, it thins.
    UiBitmap edge = Filled(2, 1, [](int x, int) { return x ? 0u : 0xFFFF0000u; });
    UiBitmap one;
    UiResampleArea(edge, 1, 1, one);
    EXPECT_EQ(one.At(0, 0), 0x80800000u);

    // Three pixels into two: each output covers one and a half of them.
    UiBitmap steps = Filled(3, 1, [](int x, int) { return 0xFF000000u | static_cast<uint32_t>(x * 90); });
    UiBitmap two;
    UiResampleArea(steps, 2, 1, two);
    EXPECT_EQ(two.At(0, 0) & 0xFF, 30u);   // (0 + 0.5 * 90) / 1.5
    EXPECT_EQ(two.At(1, 0) & 0xFF, 150u);  // (0.5 * 90 + 180) / 1.5

    // Growing never copies a pixel blockwise: between two colours comes a blend.
    UiBitmap pair = Filled(2, 1, [](int x, int) { return x ? 0xFFFFFFFFu : 0xFF000000u; });
    UiBitmap three;
    UiResampleArea(pair, 3, 1, three);
    EXPECT_EQ(three.At(0, 0), 0xFF000000u);
    EXPECT_EQ(three.At(1, 0), 0xFF808080u);
    EXPECT_EQ(three.At(2, 0), 0xFFFFFFFFu);

    // A flat colour stays exactly that colour at any size, and no channel ever
    // rises above its alpha.
    UiBitmap flat = Filled(7, 5, [](int, int) { return 0x80402010u; });
    for (UiSize size : {UiSize{10, 8}, UiSize{3, 2}, UiSize{7, 5}, UiSize{13, 1}}) {
        UiBitmap out;
        UiResampleArea(flat, size.cx, size.cy, out);
        ASSERT_EQ(out.width, size.cx);
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) EXPECT_EQ(out.At(x, y), 0x80402010u);
    }
    UiBitmap none;
    UiResampleArea(flat, 0, 4, none);
    EXPECT_TRUE(none.IsEmpty());
}

}  // namespace
