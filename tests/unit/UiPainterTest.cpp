// The painter: fills, stretching (box filter and nearest neighbour), blending,
// image descriptions drawn (nine-grid, tiling, hole, fade, dest) and text coverage,
// checked to the last bit.
#include "skin/core/UiPainter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/unit/PixelTestSupport.h"

namespace {

// ---------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------

uint32_t A(uint32_t p) { return p >> 24; }
uint32_t R(uint32_t p) { return (p >> 16) & 0xFF; }
uint32_t G(uint32_t p) { return (p >> 8) & 0xFF; }
uint32_t B(uint32_t p) { return p & 0xFF; }

// round(x / 255) written the plain way, independent of the painter's shift trick.
uint32_t RoundDiv255(uint32_t x) { return (2 * x + 255) / 510; }

// The blending rule, channel by channel: s' = round(s * fade / 255),
// out = s' + round(d * (255 - s'a) / 255), at most 255.
uint32_t RefOver(uint32_t s, uint32_t d, uint32_t fade = 255) {
    const uint32_t sa = RoundDiv255(A(s) * fade);
    auto channel = [&](uint32_t sc, uint32_t dc) {
        const uint32_t v = RoundDiv255(sc * fade) + RoundDiv255(dc * (255 - sa));
        return v > 255 ? 255u : v;
    };
    return UiArgb(channel(A(s), A(d)), channel(R(s), R(d)), channel(G(s), G(d)),
                  channel(B(s), B(d)));
}

UiPreparedImage MakeImage(int w, int h, const std::function<uint32_t(int, int)>& pixel,
                          bool hasAlpha) {
    UiPreparedImage img;
    img.bitmap.Resize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.bitmap.Set(x, y, pixel(x, y));
    img.hasAlpha = hasAlpha;
    return img;
}

bool Inside(const UiRect& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// A picture whose every pixel is different: opaque, channels from the position.
uint32_t Unique(int x, int y) {
    return UiArgb(255, static_cast<uint32_t>(x * 16 + 3), static_cast<uint32_t>(y * 16 + 5), 0x77);
}

// ---------------------------------------------------------------------------
// Rectangles and fills
// ---------------------------------------------------------------------------

TEST(UiIntersect, OverlapOrEmpty) {
    struct Case {
        UiRect a, b, want;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 2, 20, 8}, {5, 2, 10, 8}},
        {{0, 0, 10, 10}, {-5, -5, 3, 4}, {0, 0, 3, 4}},
        {{0, 0, 10, 10}, {10, 0, 20, 10}, {0, 0, 0, 0}},  // touching edges share nothing
        {{0, 0, 10, 10}, {3, 12, 5, 20}, {0, 0, 0, 0}},
        {{4, 4, 2, 8}, {0, 0, 10, 10}, {0, 0, 0, 0}},     // inverted input is empty
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(RectText(c.a) + " & " + RectText(c.b));
        EXPECT_EQ(RectText(UiIntersect(c.a, c.b)), RectText(c.want));
        EXPECT_EQ(RectText(UiIntersect(c.b, c.a)), RectText(c.want));
    }
}

TEST(UiFillRect, FillsOrBlendsInsideRectClipAndTarget) {
    const uint32_t bg = 0xFF204060;
    struct Case {
        uint32_t colour;
        UiRect r, clip;
    };
    const Case cases[] = {
        {0xFF112233, {1, 1, 5, 4}, {0, 0, 8, 8}},
        {0x80402010, {-3, 2, 20, 6}, {2, 0, 7, 5}},
        {0x00000000, {0, 0, 8, 8}, {0, 0, 8, 8}},
        {0x01010101, {6, 6, 9, 9}, {0, 0, 100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Hex(c.colour) + " " + RectText(c.r) + " clip " + RectText(c.clip));
        UiBitmap target(8, 7, bg);
        UiFillRect(target, c.r, c.colour, c.clip);
        const UiRect area = UiIntersect(c.r, c.clip);
        ExpectEveryPixel(target, [&](int x, int y) {
            return Inside(area, x, y) ? RefOver(c.colour, bg) : bg;
        });
    }
}

// ---------------------------------------------------------------------------
// Blending and stretching arithmetic
// ---------------------------------------------------------------------------

TEST(UiStretchBlend, SourceOverWithFadeIsExact) {
    // Worked by hand: s = (a200, r200, g100, b50), fade 128 -> s' = (100, 100, 50, 25);
    // over (255, 10, 20, 30) the background keeps 155/255 -> (155, 6, 12, 18).
    struct Case {
        uint32_t src, dst;
        uint8_t fade;
        uint32_t want;
    };
    const Case cases[] = {
        {0xC8C86432, 0xFF0A141E, 128, 0xFF6A3E2B},
        {0xC8C86432, 0x00000000, 128, 0x64643219},
        {0xFF112233, 0xFF0A141E, 128, 0xFF0E1B29},
        {0xFF112233, 0xFF0A141E, 255, 0xFF112233},
        {0x00000000, 0xFF0A141E, 200, 0xFF0A141E},
        {0x80800000, 0xFF0000FF, 255, 0xFF80007F},
        {0xC8C86432, 0xFF0A141E, 0, 0xFF0A141E},
        // Not validly premultiplied (colour above alpha): red saturates instead of
        // spilling into its neighbour.
        {0x10FF0000, 0xFFFF8040, 255, 0xFFFF783C},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Hex(c.src) + " over " + Hex(c.dst) + " fade " + std::to_string(c.fade));
        UiBitmap src(1, 1, c.src);
        UiBitmap target(1, 1, c.dst);
        UiStretchBlend(target, {0, 0, 1, 1}, src, {0, 0, 1, 1}, {0, 0, 1, 1}, c.fade);
        EXPECT_EQ(Hex(target.At(0, 0)), Hex(c.want));
        EXPECT_EQ(Hex(RefOver(c.src, c.dst, c.fade)), Hex(c.want));  // the table agrees with the rule
    }

    // And a sweep of premultiplied sources over assorted backgrounds, every fade
    // class: one row per background, one column per source.
    std::vector<uint32_t> sources;
    for (uint32_t a : {0u, 1u, 77u, 128u, 200u, 254u, 255u})
        for (uint32_t f : {0u, 1u, 2u, 3u})
            sources.push_back(UiArgb(a, a * f / 3, a * (3 - f) / 3, a / 2 + (a & 1) * f / 3));
    const std::vector<uint32_t> backgrounds = {0x00000000, 0xFFFFFFFF, 0xFF0A141E, 0x80402000,
                                               0x7F7F7F7F, 0x01010101, 0xFE00FE01};
    UiBitmap src(static_cast<int>(sources.size()), 1);
    for (size_t i = 0; i < sources.size(); ++i) src.Set(static_cast<int>(i), 0, sources[i]);
    for (uint8_t fade : {uint8_t(1), uint8_t(64), uint8_t(128), uint8_t(254), uint8_t(255)}) {
        SCOPED_TRACE("fade " + std::to_string(fade));
        UiBitmap target(src.width, static_cast<int>(backgrounds.size()));
        for (int y = 0; y < target.height; ++y)
            for (int x = 0; x < target.width; ++x) target.Set(x, y, backgrounds[y]);
        for (int y = 0; y < target.height; ++y) {
            UiStretchBlend(target, {0, y, src.width, y + 1}, src, {0, 0, src.width, 1},
                           {0, 0, target.width, target.height}, fade);
        }
        ExpectEveryPixel(target, [&](int x, int y) {
            return RefOver(sources[x], backgrounds[y], fade);
        });
    }
}

// Rows of every length from 1 to 19, copied 1:1 and stretched from 7 pixels, with
// and without the picture's row runs: each pixel follows the rule, whatever way the
// painter takes through the row (several pixels at once or one by one). Sources of
// every alpha, some with colour above alpha, over backgrounds with blank pixels.
TEST(UiStretchBlend, RowsOfEveryLengthFollowTheRule) {
    uint32_t state = 12345;
    auto next = [&state](uint32_t n) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    };
    for (bool valid : {true, false}) {
        UiBitmap src(19, 1);
        for (uint32_t& p : src.pixels) {
            const uint32_t kind = next(4);
            const uint32_t a = kind == 0 ? 0u : kind == 1 ? 255u : 1 + next(254);
            auto c = [&] { return valid ? (a == 0 ? 0u : next(a + 1)) : next(256); };
            p = UiArgb(a, c(), c(), c());
        }
        UiPreparedImage prepared;
        prepared.bitmap = src;
        UiFindRowRuns(prepared.bitmap, prepared.runs);
        ASSERT_EQ(prepared.runs.premultiplied, valid);
        for (int dw = 1; dw <= 19; ++dw) {
            for (int sw : {dw, 7}) {
                for (bool withRuns : {false, true}) {
                    SCOPED_TRACE(std::to_string(sw) + " -> " + std::to_string(dw) + (withRuns ? " by runs" : "") +
                                 (valid ? "" : ", colour above alpha"));
                    UiBitmap target(dw, 1);
                    for (uint32_t& p : target.pixels)
                        p = next(5) == 0 ? 0u : UiArgb(next(256), next(256), next(256), next(256));
                    const UiBitmap before = target;
                    UiStretchBlend(target, {0, 0, dw, 1}, prepared.bitmap, {0, 0, sw, 1}, {0, 0, dw, 1}, 255,
                                   withRuns ? &prepared.runs : nullptr);
                    ExpectEveryPixel(target, [&](int x, int) {
                        const int sx = ((2 * x + 1) * sw) / (2 * dw);
                        return RefOver(src.At(sx, 0), before.At(x, 0));
                    });
                }
            }
        }
    }
}

// Nearest-neighbour sampling of the blend path, checked along both axes.
TEST(UiStretchBlend, NearestNeighbourSamplesPixelCentres) {
    struct Case {
        int sw, dw;
        std::vector<int> picks;
    };
    const Case cases[] = {
        {3, 3, {0, 1, 2}},
        {2, 4, {0, 0, 1, 1}},
        {1, 3, {0, 0, 0}},
        {3, 7, {0, 0, 1, 1, 1, 2, 2}},
        {3, 2, {0, 2}},
        {4, 2, {1, 3}},
        {5, 3, {0, 2, 4}},
        {2, 3, {0, 1, 1}},  // the middle centre lies on the boundary: the later pixel
    };
    for (const Case& c : cases) {
        for (bool vertical : {false, true}) {
            SCOPED_TRACE(std::to_string(c.sw) + " -> " + std::to_string(c.dw) +
                         (vertical ? " down" : " across"));
            const int sw = vertical ? 1 : c.sw, sh = vertical ? c.sw : 1;
            const int dw = vertical ? 1 : c.dw, dh = vertical ? c.dw : 1;
            UiBitmap src(sw, sh);
            for (int i = 0; i < c.sw; ++i) src.pixels[i] = Unique(i, 1);
            UiBitmap target(dw + 2, dh + 2, 0xFF000000);
            UiStretchBlend(target, {1, 1, 1 + dw, 1 + dh}, src, {0, 0, sw, sh}, {0, 0, 100, 100},
                           255);
            ExpectEveryPixel(target, [&](int x, int y) {
                if (x < 1 || y < 1 || x > dw || y > dh) return 0xFF000000u;
                const int i = vertical ? y - 1 : x - 1;
                return Unique(c.picks[i], 1);
            });
        }
    }
}

TEST(UiStretchBlend, DoublesSemiTransparentPictureByRepeatingPixels) {
    const uint32_t pic[2][2] = {{0x80402000, 0xFF102030}, {0x00000000, 0x40404040}};
    const uint32_t bg = 0xFF336699;
    for (uint8_t fade : {uint8_t(255), uint8_t(128)}) {
        SCOPED_TRACE("fade " + std::to_string(fade));
        UiBitmap src(2, 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) src.Set(x, y, pic[y][x]);
        UiBitmap target(6, 6, bg);
        UiStretchBlend(target, {1, 1, 5, 5}, src, {0, 0, 2, 2}, {0, 0, 6, 6}, fade);
        ExpectEveryPixel(target, [&](int x, int y) {
            if (x < 1 || y < 1 || x >= 5 || y >= 5) return bg;
            return RefOver(pic[(y - 1) / 2][(x - 1) / 2], bg, fade);
        });
    }
}

TEST(UiStretchCopy, HalfToneIsAnAreaAverage) {
    // 2 x 2 into one pixel: the rounded mean of each channel.
    UiBitmap quad(2, 2);
    quad.Set(0, 0, UiArgb(255, 255, 0, 10));
    quad.Set(1, 0, UiArgb(255, 255, 0, 20));
    quad.Set(0, 1, UiArgb(255, 255, 0, 30));
    quad.Set(1, 1, UiArgb(255, 254, 2, 41));
    UiBitmap one(3, 3, 0x11111111);
    UiStretchCopy(one, {1, 1, 2, 2}, quad, {0, 0, 2, 2}, {0, 0, 3, 3});
    // blue 101/4 = 25.25, green 2/4 = 0.5 (up), red 1019/4 = 254.75
    ExpectEveryPixel(one, [](int x, int y) {
        return x == 1 && y == 1 ? UiArgb(255, 255, 1, 25) : 0x11111111u;
    });

    // Along one axis, exact averages weighted by covered length; checked across
    // and down.
    struct Case {
        std::vector<uint32_t> src;
        std::vector<uint32_t> want;
    };
    const Case cases[] = {
        {{10, 20, 30}, {10, 20, 30}},
        {{30, 60, 90}, {40, 80}},                 // (2a + b) / 3, (b + 2c) / 3
        {{0, 40, 80, 120}, {10, 60, 110}},        // (3a + b) / 4, (b + c) / 2, (c + 3d) / 4
        {{10, 20, 30, 40, 50}, {18, 42}},         // (2a + 2b + c) / 5, (c + 2d + 2e) / 5
        {{0, 100}, {0, 50, 100}},                 // enlarging: the middle straddles both
        {{0, 100}, {0, 0, 100, 100}},             // doubling repeats
        {{77}, {77, 77, 77, 77, 77}},
    };
    for (const Case& c : cases) {
        for (bool vertical : {false, true}) {
            SCOPED_TRACE(std::to_string(c.src.size()) + " -> " + std::to_string(c.want.size()) +
                         (vertical ? " down" : " across"));
            const int n = static_cast<int>(c.src.size()), m = static_cast<int>(c.want.size());
            UiBitmap src(vertical ? 1 : n, vertical ? n : 1);
            for (int i = 0; i < n; ++i) src.pixels[i] = UiArgb(255, c.src[i], c.src[i], c.src[i]);
            const int dw = vertical ? 1 : m, dh = vertical ? m : 1;
            UiBitmap target(dw + 1, dh + 1, 0);
            UiStretchCopy(target, {1, 1, 1 + dw, 1 + dh}, src, {0, 0, src.width, src.height},
                          {0, 0, 50, 50});
            ExpectEveryPixel(target, [&](int x, int y) {
                if (x < 1 || y < 1) return 0u;
                const uint32_t v = c.want[vertical ? y - 1 : x - 1];
                return UiArgb(255, v, v, v);
            });
        }
    }
}

// The half-tone rule for one axis, written out apart from the painter. In units where
// a source pixel is dw long and a destination pixel sw long, destination pixel i
// covers [i * sw, (i + 1) * sw) and source pixel j [j * dw, (j + 1) * dw). Each source
// pixel's weight is the step it adds to the running total of covered length, that
// total taken in 4096ths of sw and rounded half up; a step of 0 adds no entry.
using BoxWeights = std::vector<std::vector<std::pair<int, uint32_t>>>;

BoxWeights RefBoxWeights(int sw, int dw) {
    BoxWeights out(static_cast<size_t>(dw));
    for (int i = 0; i < dw; ++i) {
        long long covered = 0;
        uint32_t given = 0;
        for (int j = 0; j < sw; ++j) {
            const long long overlap = std::min<long long>((i + 1) * sw, (j + 1) * dw) - std::max(i * sw, j * dw);
            if (overlap <= 0) continue;
            covered += overlap;
            const auto upTo = static_cast<uint32_t>(std::floor(covered * 4096.0 / sw + 0.5));
            if (upTo > given) out[static_cast<size_t>(i)].push_back({j, upTo - given});
            given = upTo;
        }
    }
    return out;
}

// Both axes, no rounding between them: out = (sum_y wy * sum_x wx * c + 2^23) >> 24.
uint32_t RefHalfTone(const UiBitmap& src, const UiRect& s, int dw, int dh, int x, int y) {
    const BoxWeights wx = RefBoxWeights(s.Width(), dw), wy = RefBoxWeights(s.Height(), dh);
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        uint64_t sum = 0;
        for (const auto& row : wy[static_cast<size_t>(y)])
            for (const auto& col : wx[static_cast<size_t>(x)])
                sum += uint64_t{row.second} * col.second * ((src.At(s.left + col.first, s.top + row.first) >> shift) & 0xFF);
        out |= static_cast<uint32_t>((sum + (1u << 23)) >> 24) << shift;
    }
    return out;
}

TEST(UiStretchCopy, HalfToneShrinkingWithFractionalWeightsIsExactToTheBit) {
    // The rule's weights, worked by hand (4096 * covered / length, cumulative, half up):
    //   3 -> 2: 2/3 -> 2730.67 -> 2731, 3/3 -> 4096: {2731, 1365}; mirrored {1365, 2731}
    //   5 -> 3: 3/5 -> 2457.6 -> 2458: {2458, 1638}; 1/5 -> 819.2 -> 819,
    //           4/5 -> 3276.8 -> 3277: {819, 2458, 819}; mirrored {1638, 2458}
    //   7 -> 3: 3/7 -> 1755.43 -> 1755, 6/7 -> 3510.86 -> 3511: {1755, 1756, 585}
    //           (equal lengths, unequal weights: the rounding is of the running total)
    EXPECT_EQ(RefBoxWeights(3, 2), (BoxWeights{{{0, 2731}, {1, 1365}}, {{1, 1365}, {2, 2731}}}));
    EXPECT_EQ(RefBoxWeights(5, 3),
              (BoxWeights{{{0, 2458}, {1, 1638}}, {{1, 819}, {2, 2458}, {3, 819}}, {{3, 1638}, {4, 2458}}}));
    EXPECT_EQ(RefBoxWeights(7, 3)[0], (std::vector<std::pair<int, uint32_t>>{{0, 1755}, {1, 1756}, {2, 585}}));

    // By hand, 3 x 3 -> 2 x 2, the top-left pixel of channels 10 20 / 30 45 (the rest 0):
    //   rows (2731 * 10 + 1365 * 20) = 54610 and (2731 * 30 + 1365 * 45) = 143355,
    //   2731 * 54610 + 1365 * 143355 = 344819485, (344819485 + 2^23) >> 24 = 21
    //   (the exact average 185 / 9 = 20.56: truncating would give 20).
    // And across only, 3 -> 2 of 10 21 200: (2731 * 10 + 1365 * 21 + 2048) >> 12 = 14
    // (41 / 3 = 13.67) and (1365 * 21 + 2731 * 200 + 2048) >> 12 = 140 (421 / 3 = 140.33).
    {
        UiBitmap square(3, 3, UiArgb(255, 0, 0, 0));
        const uint32_t v[2][2] = {{10, 20}, {30, 45}};
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) square.Set(x, y, UiArgb(255, v[y][x], 255 - v[y][x], v[y][x]));
        UiBitmap two(2, 2);
        UiStretchCopy(two, {0, 0, 2, 2}, square, {0, 0, 3, 3}, {0, 0, 2, 2});
        EXPECT_EQ(Hex(UiArgb(255, 21, 255 - 21, 21)), Hex(two.At(0, 0)));

        UiBitmap row(3, 1);
        const uint32_t r[3] = {10, 21, 200};
        for (int x = 0; x < 3; ++x) row.Set(x, 0, UiArgb(255, r[x], r[x], r[x]));
        UiBitmap shrunk(2, 1);
        UiStretchCopy(shrunk, {0, 0, 2, 1}, row, {0, 0, 3, 1}, {0, 0, 2, 1});
        EXPECT_EQ(Hex(UiArgb(255, 14, 14, 14)), Hex(shrunk.At(0, 0)));
        EXPECT_EQ(Hex(UiArgb(255, 140, 140, 140)), Hex(shrunk.At(1, 0)));
    }

    // Every size below has averages with fractions; the source is a part of a larger
    // picture, the destination a part of a larger target.
    struct Case {
        int sw, sh, dw, dh;
    };
    const Case cases[] = {
        {3, 1, 2, 1}, {1, 3, 1, 2}, {5, 1, 3, 1}, {1, 5, 1, 3}, {7, 1, 3, 1}, {1, 7, 1, 4},
        {3, 5, 2, 3}, {5, 3, 3, 2}, {7, 5, 3, 2}, {7, 7, 3, 3}, {5, 7, 2, 3}, {9, 4, 4, 3},
        {3, 3, 3, 2}, {5, 5, 2, 5},  // one axis 1:1
    };
    uint32_t seed = 12345;
    int roundedUp = 0, roundedDown = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sw << "x" << c.sh << " -> " << c.dw << "x" << c.dh);
        UiBitmap src(c.sw + 3, c.sh + 2);
        for (uint32_t& p : src.pixels) {
            seed = seed * 1664525u + 1013904223u;
            p = 0xFF000000u | (seed >> 8);
        }
        const UiRect s{2, 1, 2 + c.sw, 1 + c.sh};
        const uint32_t bg = 0x11223344;
        UiBitmap target(c.dw + 3, c.dh + 2, bg);
        const UiRect d{1, 1, 1 + c.dw, 1 + c.dh};
        UiStretchCopy(target, d, src, s, {0, 0, target.width, target.height});
        ExpectEveryPixel(target, [&](int x, int y) {
            return Inside(d, x, y) ? RefHalfTone(src, s, c.dw, c.dh, x - d.left, y - d.top) : bg;
        });

        // The exact area averages (sum of covered area times colour over the whole
        // area sw * sh) of the red channel: count those with fractions either side of 1/2.
        for (int y = 0; y < c.dh; ++y) {
            for (int x = 0; x < c.dw; ++x) {
                long long num = 0;
                for (int j = 0; j < c.sh; ++j) {
                    const long long oy = std::min((y + 1) * c.sh, (j + 1) * c.dh) - std::max(y * c.sh, j * c.dh);
                    for (int i = 0; i < c.sw; ++i) {
                        const long long ox = std::min((x + 1) * c.sw, (i + 1) * c.dw) - std::max(x * c.sw, i * c.dw);
                        if (ox > 0 && oy > 0) num += ox * oy * R(src.At(s.left + i, s.top + j));
                    }
                }
                const long long area = static_cast<long long>(c.sw) * c.sh, rest = num % area;
                if (rest != 0) ++(2 * rest >= area ? roundedUp : roundedDown);
            }
        }
    }
    EXPECT_GT(roundedUp, 10);
    EXPECT_GT(roundedDown, 10);
}

// ---------------------------------------------------------------------------
// Drawing image descriptions
// ---------------------------------------------------------------------------

struct PathCase {
    const char* name;
    bool hasAlpha;  // false: opaque copy with half-tone; true: blending, nearest neighbour
};
const PathCase kPaths[] = {{"opaque copy", false}, {"blend", true}};

TEST(UiDrawImage, NineGridKeepsCornersAndStretchesEdgesAndCentre) {
    // A 126 x 101 picture with margins 10,32,10,10. Corner pixels are all different;
    // edge cells vary only across their kept size (row for top/bottom, column for
    // left/right), and the centre is one colour, so any misplaced line shows.
    const int pw = 126, ph = 101, l = 10, t = 32, r = 10, b = 10;
    const int W = 1286, H = 768;
    for (const PathCase& path : kPaths) {
        SCOPED_TRACE(path.name);
        const uint32_t alpha = path.hasAlpha ? 200 : 255;
        auto picture = [&](int x, int y) -> uint32_t {
            const int col = x < l ? 0 : (x >= pw - r ? 2 : 1);
            const int row = y < t ? 0 : (y >= ph - b ? 2 : 1);
            const uint32_t cell = static_cast<uint32_t>(row * 3 + col) * 16;
            const uint32_t ux = static_cast<uint32_t>(x), uy = static_cast<uint32_t>(y);
            if (col != 1 && row != 1) return UiArgb(alpha, cell, ux, uy);  // corner
            if (col == 1 && row == 1) return UiArgb(alpha, cell, 0x12, 0x34);
            if (col == 1) return UiArgb(alpha, cell, 0, uy);  // top / bottom edge
            return UiArgb(alpha, cell, ux, 0);                // left / right edge
        };
        const UiPreparedImage img = MakeImage(pw, ph, picture, path.hasAlpha);
        const uint32_t bg = 0xFF0A0B0C;
        UiBitmap target(W, H, bg);
        UiImageDesc desc = UiParseImageDescription(L"file='PlayGameBg.png' corner='10,32,10,10'");
        UiDrawImage(target, {0, 0, W, H}, {0, 0, W, H}, img, desc);

        ExpectEveryPixel(target, [&](int x, int y) {
            const int sx = x < l ? x : (x >= W - r ? x - (W - pw) : 60);
            const int sy = y < t ? y : (y >= H - b ? y - (H - ph) : 50);
            const uint32_t p = picture(sx, sy);
            return path.hasAlpha ? RefOver(p, bg) : p;
        });
        // Spelled out for the top-left corner: the picture's own pixels, unchanged.
        if (!path.hasAlpha) {
            for (int y = 0; y < t; ++y)
                for (int x = 0; x < l; ++x) ASSERT_EQ(target.At(x, y), img.bitmap.At(x, y));
        }
    }
}

TEST(UiDrawImage, SourceIsCutToThePicture) {
    struct Case {
        const wchar_t* desc;
        UiRect effective;  // empty: nothing drawn
    };
    const Case cases[] = {
        {L"file='p.png'", {0, 0, 4, 4}},
        {L"file='p.png' source='0,0,0,0'", {0, 0, 4, 4}},
        {L"file='p.png' source='1,1,3,3'", {1, 1, 3, 3}},
        {L"file='p.png' source='2,1,10,10'", {2, 1, 4, 4}},
        {L"file='p.png' source='-2,-1,3,2'", {0, 0, 3, 2}},
        {L"file='p.png' source='5,5,9,9'", {}},
        {L"file='p.png' source='3,3,2,2'", {}},
        // With margins the right and bottom cells are measured from the cut edges.
        {L"file='p.png' source='1,0,9,9' corner='1,1,1,1'", {1, 0, 4, 4}},
        {L"file='p.png' source='0,0,0,0' corner='2,1,1,2'", {0, 0, 4, 4}},
    };
    const UiPreparedImage img = MakeImage(4, 4, Unique, false);
    const uint32_t bg = 0xFF010101;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        const bool empty = c.effective.IsEmpty();
        // The control has the effective source's size, so the cut shows as a 1:1 copy.
        const UiRect control{1, 2, 1 + (empty ? 4 : c.effective.Width()),
                             2 + (empty ? 4 : c.effective.Height())};
        UiBitmap target(8, 8, bg);
        UiDrawImage(target, control, {0, 0, 8, 8}, img, UiParseImageDescription(c.desc));
        ExpectEveryPixel(target, [&](int x, int y) {
            if (empty || !Inside(control, x, y)) return bg;
            return Unique(c.effective.left + x - control.left, c.effective.top + y - control.top);
        });
    }
}

TEST(UiDrawImage, TilesTheCentreCuttingTheLastCopy) {
    // 8 x 8 picture, margins 2 all round, a 4 x 4 centre. The centre is drawn 10 or
    // 11 wide/high when tiled (two whole copies and a cut one) and 8 when stretched
    // (exactly double, the same result on both paths). Edge cells vary only across
    // their kept size, so they come out exact at any stretch.
    auto picture = [](int x, int y) {
        const bool midX = x >= 2 && x < 6, midY = y >= 2 && y < 6;
        if (midX && !midY) return Unique(9, y);
        if (midY && !midX) return Unique(x, 9);
        return Unique(x, y);
    };
    struct Case {
        bool xtiled, ytiled;
        int cw, ch;
    };
    const Case cases[] = {{true, false, 10, 8}, {false, true, 8, 11}, {true, true, 10, 11},
                          {false, false, 8, 8}};
    for (const PathCase& path : kPaths) {
        const UiPreparedImage img = MakeImage(8, 8, picture, path.hasAlpha);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(path.name) + (c.xtiled ? " xtiled" : "") +
                         (c.ytiled ? " ytiled" : ""));
            std::wstring text = L"file='t.png' corner='2,2,2,2'";
            if (c.xtiled) text += L" xtiled='true'";
            if (c.ytiled) text += L" ytiled='true'";
            const UiRect control{3, 1, 3 + 4 + c.cw, 1 + 4 + c.ch};
            UiBitmap target(20, 20, 0xFF000000);
            UiDrawImage(target, control, {0, 0, 20, 20}, img, UiParseImageDescription(text.c_str()));
            const UiRect centre{control.left + 2, control.top + 2, control.right - 2,
                                control.bottom - 2};
            ExpectEveryPixel(target, [&](int x, int y) -> uint32_t {
                if (!Inside(control, x, y)) return 0xFF000000u;
                // Source column/row of a margin pixel, or -1 inside the centre.
                const int sx = x < centre.left ? x - control.left
                               : x >= centre.right ? x - control.right + 8 : -1;
                const int sy = y < centre.top ? y - control.top
                               : y >= centre.bottom ? y - control.bottom + 8 : -1;
                if (sx >= 0 && sy >= 0) return picture(sx, sy);
                if (sy >= 0) return Unique(9, sy);  // top / bottom edge
                if (sx >= 0) return Unique(sx, 9);  // left / right edge
                const int cx = x - centre.left, cy = y - centre.top;
                return Unique(2 + (c.xtiled ? cx % 4 : cx / 2), 2 + (c.ytiled ? cy % 4 : cy / 2));
            });
        }
    }
}

TEST(UiDrawImage, HoleLeavesTheCentreAlone) {
    // 8 x 8 picture with margins 2 drawn at 12 x 12: every cell exactly doubled or kept.
    const uint32_t bg = 0xFF5A5A5A;
    for (const PathCase& path : kPaths) {
        for (bool hole : {false, true}) {
            SCOPED_TRACE(std::string(path.name) + (hole ? " with hole" : " without hole"));
            const UiPreparedImage img = MakeImage(8, 8, Unique, path.hasAlpha);
            UiBitmap target(14, 14, bg);
            const UiRect control{1, 1, 13, 13};
            UiDrawImage(target, control, {0, 0, 14, 14}, img,
                        UiParseImageDescription(hole ? L"file='h.png' corner='2,2,2,2' hole='true'"
                                                     : L"file='h.png' corner='2,2,2,2'"));
            auto source = [](int d) { return d < 2 ? d : (d >= 10 ? d - 4 : 2 + (d - 2) / 2); };
            ExpectEveryPixel(target, [&](int x, int y) {
                if (!Inside(control, x, y)) return bg;
                const int dx = x - 1, dy = y - 1;
                const bool centre = dx >= 2 && dx < 10 && dy >= 2 && dy < 10;
                if (hole && centre) return bg;
                return Unique(source(dx), source(dy));
            });
        }
    }
}

TEST(UiDrawImage, DestIsRelativeToTheControlAndLimitedByIt) {
    const uint32_t bg = 0xFF202020;
    const UiRect control{3, 2, 13, 11};
    struct Case {
        const wchar_t* desc;
        UiRect dest;       // absolute, before clipping to the control
        int scale;         // destination pixels per picture pixel
    };
    const Case cases[] = {
        {L"file='d.png' dest='2,1,100,100'", {5, 3, 13, 11}, 2},  // right/bottom limited
        {L"file='d.png' dest='2,1,6,5'", {5, 3, 9, 7}, 1},
        {L"file='d.png' dest='-3,-2,1,2'", {0, 0, 4, 4}, 1},      // cut to the control
        {L"file='d.png' dest='10,0,20,4'", {}, 1},                // limited to nothing
        {L"file='d.png' dest='0,9,4,13'", {}, 1},
    };
    for (const PathCase& path : kPaths) {
        const UiPreparedImage img = MakeImage(4, 4, Unique, path.hasAlpha);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(path.name) + " " + RectText(c.dest));
            UiBitmap target(16, 13, bg);
            UiDrawImage(target, control, {0, 0, 16, 13}, img, UiParseImageDescription(c.desc));
            const UiRect drawn = UiIntersect(c.dest, control);
            ExpectEveryPixel(target, [&](int x, int y) {
                if (!Inside(drawn, x, y)) return bg;
                return Unique((x - c.dest.left) / c.scale, (y - c.dest.top) / c.scale);
            });
        }
    }
}

TEST(UiDrawImage, TouchesNothingOutsideThePaintArea) {
    // Whatever part is repainted, it must come out exactly as in a full painting,
    // and nothing else may change: stretching must not depend on the clip.
    auto noise = [](int x, int y) {
        const uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
        const uint32_t a = 96 + (h >> 7) % 160;
        return UiArgb(a, (h >> 3) % (a + 1), (h >> 11) % (a + 1), (h >> 17) % (a + 1));
    };
    const wchar_t* descs[] = {
        L"file='n.png'",
        L"file='n.png' corner='3,4,5,2'",
        L"file='n.png' corner='3,4,5,2' xtiled='true' ytiled='true'",
        L"file='n.png' source='1,1,15,11' corner='2,2,2,2' fade='150'",
    };
    const UiRect paints[] = {{0, 0, 60, 50},  {10, 8, 11, 9},   {15, 12, 33, 27},
                             {-5, 20, 25, 80}, {40, 0, 60, 50}, {0, 0, 9, 50}};
    const UiRect control{9, 6, 46, 35};
    const uint32_t bg = 0xFF336699;
    for (const PathCase& path : kPaths) {
        const UiPreparedImage img = MakeImage(16, 12, noise, path.hasAlpha);
        for (const wchar_t* text : descs) {
            const UiImageDesc desc = UiParseImageDescription(text);
            UiBitmap full(50, 40, bg);
            UiDrawImage(full, control, {0, 0, 50, 40}, img, desc);
            for (const UiRect& paint : paints) {
                SCOPED_TRACE(std::string(path.name) + " paint " + RectText(paint));
                SCOPED_TRACE(text);
                UiBitmap part(50, 40, bg);
                UiDrawImage(part, control, paint, img, desc);
                const UiRect area = UiIntersect(paint, control);
                ExpectEveryPixel(part, [&](int x, int y) {
                    return Inside(area, x, y) ? full.At(x, y) : bg;
                });
            }
            // Something was drawn at all, or the comparison above proves little.
            int changed = 0;
            for (uint32_t p : full.pixels) changed += p != bg;
            EXPECT_GT(changed, control.Width() * control.Height() / 2);
        }
    }
}

TEST(UiDrawImage, FadeBlendsEvenAnOpaquePicture) {
    const UiPreparedImage img = MakeImage(2, 2, Unique, false);
    const uint32_t bg = 0xFF0A141E;
    for (uint8_t fade : {uint8_t(0), uint8_t(1), uint8_t(128), uint8_t(255)}) {
        SCOPED_TRACE("fade " + std::to_string(fade));
        UiBitmap target(4, 4, bg);
        UiImageDesc desc = UiParseImageDescription(L"file='f.png'");
        desc.fade = fade;
        UiDrawImage(target, {1, 1, 3, 3}, {0, 0, 4, 4}, img, desc);
        ExpectEveryPixel(target, [&](int x, int y) {
            if (!Inside({1, 1, 3, 3}, x, y)) return bg;
            return RefOver(Unique(x - 1, y - 1), bg, fade);
        });
    }
}

TEST(UiDrawImage, AbsurdNumbersStayInsideTheControl) {
    // Layout numbers at the ends of the 32-bit range must neither overflow nor
    // reach outside the control.
    const wchar_t* descs[] = {
        L"file='p.png' corner='2147483647,2147483647,2147483647,2147483647'",
        L"file='p.png' dest='-2147483648,-2147483648,2147483647,2147483647'",
        L"file='p.png' dest='2147483647,2147483647,2147483647,2147483647'",
        L"file='p.png' source='-2147483648,-2147483648,2147483647,2147483647' corner='1,1,1,1'",
        L"file='p.png' source='2147483647,0,-2147483648,4' corner='2147483647,0,2147483647,0' "
        L"xtiled='true' ytiled='true'",
    };
    const UiRect control{2, 3, 7, 9};
    const uint32_t bg = 0xFF445566;
    for (const PathCase& path : kPaths) {
        const UiPreparedImage img = MakeImage(4, 4, Unique, path.hasAlpha);
        for (const wchar_t* text : descs) {
            SCOPED_TRACE(std::string(path.name));
            SCOPED_TRACE(text);
            UiBitmap target(10, 12, bg);
            UiDrawImage(target, control, {-2147483647 - 1, -2147483647 - 1, 2147483647, 2147483647},
                        img, UiParseImageDescription(text));
            ExpectEveryPixel(target, [&](int x, int y) {
                return Inside(control, x, y) ? target.At(x, y) : bg;
            });
        }
    }
    // The fully-open dest covers the control: the picture is stretched over the
    // clamped destination, and the control shows part of it (not the background).
    UiBitmap target(10, 12, bg);
    UiDrawImage(target, control, {0, 0, 10, 12}, MakeImage(4, 4, Unique, false),
                UiParseImageDescription(
                    L"file='p.png' dest='-2147483648,-2147483648,2147483647,2147483647'"));
    EXPECT_NE(target.At(2, 3), bg);
    EXPECT_NE(target.At(6, 8), bg);
}

TEST(UiDrawImage, EmptyPictureOrTargetDrawsNothing) {
    UiPreparedImage none;
    UiBitmap target(4, 4, 0xFF010203);
    UiDrawImage(target, {0, 0, 4, 4}, {0, 0, 4, 4}, none, UiParseImageDescription(L"x.png"));
    ExpectEveryPixel(target, [](int, int) { return 0xFF010203u; });
    UiBitmap empty;
    UiDrawImage(empty, {0, 0, 4, 4}, {0, 0, 4, 4}, MakeImage(2, 2, Unique, false),
                UiParseImageDescription(L"x.png"));
    EXPECT_TRUE(empty.pixels.empty());
}

// ---------------------------------------------------------------------------
// Text coverage
// ---------------------------------------------------------------------------

TEST(UiBlendCoverage, BlendsTheColourAtItsCoverageRoundingEachTerm) {
    struct Case {
        const char* what;
        uint32_t rgb;
        uint8_t a;
        uint32_t under;
        uint32_t expected;
    };
    const Case cases[] = {
        {"no coverage leaves the pixel", 0xABCDEF, 0, 0x80402010, 0x80402010},
        {"full coverage over opaque is the colour", 0xABCDEF, 255, 0xFF102030, 0xFFABCDEF},
        {"full coverage over transparent is the colour", 0xABCDEF, 255, 0x00000000, 0xFFABCDEF},
        // 128 / 255 = 0.502 rounds up, 127 / 255 = 0.498 down.
        {"faintest coverage rounds to nearest", 0x807F00, 1, 0x00000000, 0x01010000},
        {"half over transparent", 0xFF8040, 128, 0x00000000, 0x80804020},
        // White's 255 * 127 / 255 is exactly 127; alpha 128 + 127.
        {"half black over opaque white", 0x000000, 128, 0xFFFFFFFF, 0xFF7F7F7F},
        {"quarter over half-transparent", 0x00FF00, 64, 0x80402010, 0xA030580C},
        // 4 * 100 / 255 = 1.57 -> 2 and 64 * 155 / 255 = 38.90 -> 39: 41, where
        // rounding the sum (40.47) would give 40.
        {"each term rounded on its own", 0x040404, 100, 0x40404040, 0x8B292929},
        {"most of white over grey", 0xFFFFFF, 200, 0x40404040, 0xD6D6D6D6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiBitmap target(1, 1, c.under);
        UiBlendCoverage(target, UiRect{0, 0, 1, 1}, &c.a, c.rgb);
        EXPECT_EQ(Hex(target.At(0, 0)), Hex(c.expected));
    }
}

TEST(UiBlendCoverage, OnlyPixelsOfTheAreaInsideTheTargetChange) {
    // A 3x2 area hanging over the top and right edges of a 4x3 target: its row 0
    // and its column 2 fall outside; coverage is read at the area's own positions.
    const uint8_t coverage[] = {90, 90, 90,  //
                                255, 128, 90};
    UiBitmap target(4, 3, 0xFF000000u);
    UiBlendCoverage(target, UiRect{2, -1, 5, 1}, coverage, 0xFFFFFF);
    ExpectEveryPixel(target, [](int x, int y) -> uint32_t {
        if (y == 0 && x == 2) return 0xFFFFFFFF;
        if (y == 0 && x == 3) return 0xFF808080;
        return 0xFF000000;
    });
    // Nothing at all for an area outside the target or without coverage.
    UiBlendCoverage(target, UiRect{4, 0, 7, 2}, coverage, 0xFFFFFF);
    UiBlendCoverage(target, UiRect{0, 0, 3, 2}, nullptr, 0xFFFFFF);
    EXPECT_EQ(target.At(0, 0), 0xFF000000u);
    EXPECT_EQ(target.At(3, 1), 0xFF000000u);
}

TEST(UiBlendCoverage, EveryCoverageMatchesTheRoundedSourceOver) {
    // Each term rounded to nearest (computed here in floating point), over a
    // transparent, a half-transparent and an opaque pixel.
    auto term = [](uint32_t v, uint32_t a) { return static_cast<uint32_t>(std::lround(v * a / 255.0)); };
    const uint32_t rgb = 0x3C96E1;
    const uint32_t unders[] = {0x00000000, 0x7F3F1F0F, 0xFF10E080};
    UiBitmap target(256, 3);
    std::vector<uint8_t> coverage(256 * 3);
    for (size_t i = 0; i < coverage.size(); ++i) coverage[i] = static_cast<uint8_t>(i % 256);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 256; ++x) target.Set(x, y, unders[y]);
    UiBlendCoverage(target, UiRect{0, 0, 256, 3}, coverage.data(), rgb);
    ExpectEveryPixel(target, [&](int x, int y) {
        const uint32_t a = static_cast<uint32_t>(x), d = unders[y];
        if (a == 0) return d;
        return UiArgb(a + term(A(d), 255 - a), term(R(rgb), a) + term(R(d), 255 - a),
                      term(G(rgb), a) + term(G(d), 255 - a), term(B(rgb), a) + term(B(d), 255 - a));
    });
}

}  // namespace
