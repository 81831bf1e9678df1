// Photographs: a JPEG's colour, alone or with the alpha of a grey picture beside it,
// and the files the decoder refuses.
#include "skin/core/PhotoDecode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "tests/support/PngWriter.h"
#include "tests/unit/PixelTestSupport.h"

namespace {

TEST(UiDecodePhoto, AJpegsColourWithTheAlphaOfAGreyPictureBesideIt) {
    const std::vector<uint8_t> jpg = Jpeg("flat-16x8.jpg");
    ASSERT_FALSE(jpg.empty());
    const testsupport::Bytes grey = testsupport::MakePng(16, 8, 0, 8, [](uint32_t y) {
        testsupport::Bytes row;
        for (uint32_t x = 0; x < 16; ++x) row.push_back(static_cast<uint8_t>(x * 16 + y));
        return row;
    });
    int w = 0, h = 0;
    uint8_t* opaque = UiDecodePhoto(jpg.data(), jpg.size(), w, h);
    ASSERT_NE(opaque, nullptr);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 8);
    EXPECT_NEAR(opaque[0], 200, 4);
    EXPECT_NEAR(opaque[1], 40, 4);
    EXPECT_NEAR(opaque[2], 90, 4);
    EXPECT_EQ(opaque[3], 255);
    std::free(opaque);

    uint8_t* rgba = UiDecodePhotoWithAlpha(jpg.data(), jpg.size(), grey.data(), grey.size(), w, h);
    ASSERT_NE(rgba, nullptr);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) EXPECT_EQ(rgba[4 * (y * 16 + x) + 3], x * 16 + y) << x << "," << y;
    EXPECT_NEAR(rgba[0], 200, 4);
    std::free(rgba);

    // An alpha of another size, a PNG where the JPEG should be, a table of more codes
    // than the decoder has room for: nothing.
    const testsupport::Bytes small = testsupport::MakePng(8, 8, 0, 8, [](uint32_t) { return testsupport::Bytes(8, 1); });
    EXPECT_EQ(UiDecodePhotoWithAlpha(jpg.data(), jpg.size(), small.data(), small.size(), w, h), nullptr);
    EXPECT_EQ(UiDecodePhoto(grey.data(), grey.size(), w, h), nullptr);
    std::vector<uint8_t> greedy = {0xFF, 0xD8, 0xFF, 0xC4, 0x00, 0x13, 0x00};
    for (int i = 0; i < 16; ++i) greedy.push_back(i < 2 ? 0xFF : 0);  // 510 codes claimed
    EXPECT_EQ(UiDecodePhoto(greedy.data(), greedy.size(), w, h), nullptr);
}

}  // namespace
