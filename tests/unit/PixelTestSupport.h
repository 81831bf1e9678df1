// Helpers shared by the painter's, the pictures' and the descriptions' tests:
// pixel values and rectangles in messages, pixel-by-pixel comparison, and the
// photographs among the fixtures.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "skin/core/UiBitmap.h"
#include "skin/core/UiTypes.h"

inline std::string Hex(uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", v);
    return buf;
}

inline std::string RectText(const UiRect& r) {
    return "{" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
           std::to_string(r.right) + "," + std::to_string(r.bottom) + "}";
}

// Compares every pixel of `bmp` with `expected(x, y)`; reports the first few
// differences and their count.
inline void ExpectEveryPixel(const UiBitmap& bmp, const std::function<uint32_t(int, int)>& expected) {
    int bad = 0;
    for (int y = 0; y < bmp.height; ++y) {
        for (int x = 0; x < bmp.width; ++x) {
            const uint32_t want = expected(x, y);
            const uint32_t got = bmp.At(x, y);
            if (got != want) {
                if (bad < 6) {
                    ADD_FAILURE() << "pixel (" << x << "," << y << ") is " << Hex(got)
                                  << ", expected " << Hex(want);
                }
                ++bad;
            }
        }
    }
    EXPECT_EQ(bad, 0) << "pixels differing";
}

// A small photograph of one colour (written by an ordinary JPEG writer).
inline std::vector<uint8_t> Jpeg(const char* name) {
    std::ifstream in(std::string(ORVANTA_FIXTURES_DIR "/photo/") + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
