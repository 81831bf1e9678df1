// Icons turned into the kit's premultiplied pictures: icons with an alpha channel,
// icons whose transparency is only in the mask, monochrome icons, and the icon
// the game window makes its logo from.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "skin/win/IconBitmap.h"

namespace {

// A 32-bit colour bitmap with the given 0xAARRGGBB pixels, top row first.
HBITMAP ColorBitmap(int w, int h, const std::vector<uint32_t>& pixels) {
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bmp) memcpy(bits, pixels.data(), pixels.size() * 4);
    return bmp;
}

// A 1-bit bitmap from rows of '0'/'1' (1 = set bit); `w` must be at most 16.
HBITMAP MonoBitmap(int w, const std::vector<const char*>& rows) {
    std::vector<uint8_t> bits(rows.size() * 2, 0);  // rows are WORD-aligned
    for (size_t y = 0; y < rows.size(); ++y)
        for (int x = 0; x < w; ++x)
            if (rows[y][x] == '1') bits[y * 2 + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    return CreateBitmap(w, static_cast<int>(rows.size()), 1, 1, bits.data());
}

HICON MakeIcon(HBITMAP color, HBITMAP mask) {
    ICONINFO ii = {};
    ii.fIcon = TRUE;
    ii.hbmColor = color;
    ii.hbmMask = mask;
    HICON icon = CreateIconIndirect(&ii);
    if (color) DeleteObject(color);
    DeleteObject(mask);
    return icon;
}

TEST(IconToBitmap, AlphaIconIsPremultiplied) {
    const std::vector<uint32_t> pixels = {
        0xFFFF0000, 0x80FF0000, 0x00FFFFFF, 0xFF102030,  // opaque red, half red, clear white, opaque
        0x40804020, 0xFF000000, 0x01FFFFFF, 0xFE00FF00,
    };
    HICON icon = MakeIcon(ColorBitmap(4, 2, pixels), MonoBitmap(4, {"0000", "0000"}));
    ASSERT_NE(icon, nullptr);
    UiBitmap out;
    ASSERT_TRUE(IconToBitmap(icon, out));
    DestroyIcon(icon);
    ASSERT_EQ(out.width, 4);
    ASSERT_EQ(out.height, 2);
    const uint32_t expected[] = {
        0xFFFF0000, 0x80800000, 0x00000000, 0xFF102030,
        0x40201008, 0xFF000000, 0x01010101, 0xFE00FE00,
    };
    for (int i = 0; i < 8; ++i) EXPECT_EQ(out.pixels[i], expected[i]) << "pixel " << i;
    EXPECT_TRUE(HasTransparency(out));
}

TEST(IconToBitmap, WithoutAlphaTheMaskCutsOut) {
    // No alpha anywhere: the mask decides, set bits are see-through.
    const std::vector<uint32_t> pixels = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF};
    HICON icon = MakeIcon(ColorBitmap(2, 2, pixels), MonoBitmap(2, {"01", "10"}));
    ASSERT_NE(icon, nullptr);
    UiBitmap out;
    ASSERT_TRUE(IconToBitmap(icon, out));
    DestroyIcon(icon);
    ASSERT_EQ(out.width, 2);
    ASSERT_EQ(out.height, 2);
    EXPECT_EQ(out.pixels[0], 0xFFFF0000u);
    EXPECT_EQ(out.pixels[1], 0x00000000u);
    EXPECT_EQ(out.pixels[2], 0x00000000u);
    EXPECT_EQ(out.pixels[3], 0xFFFFFFFFu);
}

TEST(IconToBitmap, MonochromeIconTakesItsImageFromTheLowerHalf) {
    // Upper half the AND mask, lower half the XOR image.
    HICON icon = MakeIcon(nullptr, MonoBitmap(3, {"100", "000", "011", "110"}));
    ASSERT_NE(icon, nullptr);
    UiBitmap out;
    ASSERT_TRUE(IconToBitmap(icon, out));
    DestroyIcon(icon);
    ASSERT_EQ(out.width, 3);
    ASSERT_EQ(out.height, 2);
    const uint32_t expected[] = {0x00000000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(out.pixels[i], expected[i]) << "pixel " << i;
}

TEST(IconToBitmap, NoIconNoPicture) {
    UiBitmap out;
    EXPECT_FALSE(IconToBitmap(nullptr, out));
    EXPECT_TRUE(out.IsEmpty());
}

TEST(HasTransparency, OnlyFullyOpaquePicturesAreCopied) {
    UiBitmap opaque(2, 2, 0xFF123456);
    EXPECT_FALSE(HasTransparency(opaque));
    opaque.Set(1, 1, 0xFE123456);
    EXPECT_TRUE(HasTransparency(opaque));
}

}  // namespace
