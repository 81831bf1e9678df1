// The painter's shortcuts must not change a single pixel: row runs (opaque
// stretches copied, transparent ones skipped), the copy of a row that repeats an
// opaque one, a picture drawn over a freshly cleared area without the clearing,
// and preparation in place in the decoder's buffer. Each is compared with the
// plain path on pictures made to exercise it, over backgrounds that are not blank.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "skin/core/UiBitmap.h"
#include "skin/core/UiControls.h"
#include "skin/core/UiDialogBuilder.h"
#include "skin/core/UiPainter.h"
#include "skin/core/UiWindowCore.h"
#include "tests/unit/PixelTestSupport.h"

namespace {

// Reports the first differing pixel and how many differ.
void ExpectSameBitmaps(const UiBitmap& want, const UiBitmap& got) {
    // ASSERT_EQ returns from this helper alone, so the calling test goes on after a size mismatch.
    // It has to come before the loops, which take their bounds from want and would otherwise index
    // got outside its own rows and columns.
    ASSERT_EQ(want.width, got.width);
    ASSERT_EQ(want.height, got.height);
    int bad = 0;
    for (int y = 0; y < want.height; ++y) {
        for (int x = 0; x < want.width; ++x) {
            if (want.At(x, y) == got.At(x, y)) continue;
            // The details of the first mismatch are logged and the rest are just counted, so a
            // picture that is wrong throughout does not fill the log with one message per pixel.
            if (bad == 0) {
                ADD_FAILURE() << "pixel (" << x << "," << y << ") is " << Hex(got.At(x, y)) << ", expected "
                              << Hex(want.At(x, y));
            }
            ++bad;
        }
    }
    EXPECT_EQ(bad, 0) << "pixels differing";
}

// A small deterministic generator, so every run of the tests sees the same pictures.
struct Random {
    // Set by aggregate initialisation, as in Random{7}, and the whole sequence follows from it.
    // The type must stay unsigned: the multiplication in Next() relies on wrapping modulo 2^32.
    uint32_t state;
    uint32_t Next() {
        state = state * 1664525u + 1013904223u;
        // The low eight bits are dropped because they repeat quickly in a generator of this kind:
        // with an odd multiplier and an odd increment the lowest bit simply alternates. Below()
        // takes a remainder, which would expose that pattern for small n such as 3 or 4.
        return state >> 8;
    }
    // Gives 0 to n - 1. n must not be 0, since the remainder would be undefined; Premultiplied()
    // keeps to this by passing a + 1.
    uint32_t Below(uint32_t n) { return Next() % n; }
};

// A valid premultiplied pixel of alpha `a`.
uint32_t Premultiplied(Random& rnd, uint32_t a) {
    // A colour is drawn from 0 to a inclusive, which is the rule for premultiplied pixels. For
    // alpha 0 no number is drawn at all, so changing this shortcut would shift the sequence and
    // with it every later pixel of the pictures made from the same seed.
    auto c = [&] { return a == 0 ? 0u : rnd.Below(a + 1); };
    return UiArgb(a, c(), c(), c());
}

// Rows made of stretches of fully transparent, opaque and semi-transparent pixels
// of random lengths (from 1 to 40), so runs of every kind and length appear.
UiBitmap Patchwork(int w, int h, uint32_t seed) {
    // The generator is local, so the same size and seed give the same picture wherever a test asks
    // for it.
    Random rnd{seed};
    UiBitmap bmp(w, h);
    for (int y = 0; y < h; ++y) {
        int x = 0;
        while (x < w) {
            const int len = 1 + static_cast<int>(rnd.Below(40));
            const uint32_t kind = rnd.Below(3);
            // The second condition cuts a stretch off at the end of the row. The next row starts
            // with a new length and kind, so no stretch is carried over from one row to the next.
            for (int i = 0; i < len && x < w; ++i, ++x) {
                // Below(254) gives 0 to 253, so the semi-transparent alphas are 1 to 254 and
                // cannot turn into a clear or an opaque pixel by chance.
                const uint32_t a = kind == 0 ? 0 : (kind == 1 ? 255 : 1 + rnd.Below(254));
                bmp.Set(x, y, Premultiplied(rnd, a));
            }
        }
    }
    return bmp;
}

// Alpha and colours are chosen for each pixel on its own. Used as a background, this makes a pixel
// that was wrongly skipped, copied or cleared stand out, which a blank target could hide.
UiBitmap Noise(int w, int h, uint32_t seed) {
    Random rnd{seed};
    UiBitmap bmp(w, h);
    for (uint32_t& p : bmp.pixels) p = Premultiplied(rnd, rnd.Below(256));
    return bmp;
}

// Builds a prepared picture without going through the preparation code. hasAlpha is taken on the
// caller's word and is not worked out from the pixels. The runs are found after the move, from the
// bitmap that img now holds.
UiPreparedImage Prepared(UiBitmap bmp, bool hasAlpha) {
    UiPreparedImage img;
    img.bitmap = std::move(bmp);
    img.hasAlpha = hasAlpha;
    UiFindRowRuns(img.bitmap, img.runs);
    return img;
}

// "C16 O32 M40": each run's kind and end.
std::string RunsText(const UiRowRuns& runs, int row) {
    std::string out;
    // first holds one more entry than there are rows: the runs of a row go from first[row] up to,
    // but not including, first[row + 1]. The last row therefore needs the closing entry.
    for (uint32_t i = runs.first[static_cast<size_t>(row)]; i < runs.first[static_cast<size_t>(row) + 1]; ++i) {
        const UiRowRuns::Run& r = runs.runs[i];
        if (!out.empty()) out += ' ';
        // The kind is used as an index into the letters, so this relies on clear being 0, opaque 1
        // and mixed 2. Renumbering the kinds would change every expected text in these tests.
        out += "COM"[r.kind];
        // The end is exclusive and counted from the start of the row; a run begins where the one
        // before it ended. A wholly opaque row of 20 pixels thus reads O20.
        out += std::to_string(r.end);
    }
    return out;
}

// ---- row runs -------------------------------------------------------------------------

TEST(RowRuns, ClassifyStretchesOfAtLeastSixteenPixels) {
    const uint32_t clear = 0, opaque = 0xFF102030, semi = 0x80402010, colourNoAlpha = 0x00000010;
    // The expected texts follow from judging eight pixels at a time and keeping a clear or opaque
    // run only from sixteen pixels on. With 20 opaque, 1 semi and 27 opaque, the odd pixel at 20
    // spoils the block 16 to 23, giving O16 M24 O48. With 12 clear and 28 opaque, block 8 to 15
    // holds both kinds, and the clear block before it is too short to stand alone, giving M16 O40.
    struct Case {
        const char* what;
        std::vector<std::pair<int, uint32_t>> row;  // stretches: length, pixel
        const char* runs;
    } cases[] = {
        {"one of each", {{16, clear}, {16, opaque}, {8, semi}}, "C16 O32 M40"},
        {"all opaque", {{20, opaque}}, "O20"},
        {"short opaque stretch joins the mixed", {{8, opaque}, {32, clear}}, "M8 C40"},
        {"one semi pixel spoils its block only", {{20, opaque}, {1, semi}, {27, opaque}}, "O16 M24 O48"},
        {"a short row is never a separate run", {{5, clear}}, "M5"},
        {"a transparent pixel with colour is not clear", {{16, clear}, {1, colourNoAlpha}, {15, clear}}, "C16 M32"},
        {"alpha 254 is not opaque", {{16, opaque}, {16, 0xFE000000u}}, "O16 M32"},
        {"blocks straddling a boundary are mixed", {{12, clear}, {28, opaque}}, "M16 O40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint32_t> pixels;
        for (const auto& s : c.row) pixels.insert(pixels.end(), static_cast<size_t>(s.first), s.second);
        // The stretches are laid end to end in a picture one row high, so its width is the sum of
        // their lengths and row 0 is the one to read.
        UiBitmap bmp(static_cast<int>(pixels.size()), 1);
        std::copy(pixels.begin(), pixels.end(), bmp.pixels.begin());
        UiRowRuns runs;
        UiFindRowRuns(bmp, runs);
        // This must stop the test on failure, because RunsText() indexes the run tables without
        // checking them.
        ASSERT_TRUE(runs.Describes(bmp));
        EXPECT_EQ(RunsText(runs, 0), c.runs);
    }
}

TEST(RowRuns, PreparationFindsTheRunsOfItsResult) {
    // Straight RGBA with every kind of stretch, including masked pixels.
    Random rnd{7};
    const int w = 61, h = 9;
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        // Kind 0 is fully transparent but keeps its random colour, kind 1 has any alpha, kind 2 is
        // opaque, and kind 3 is opaque magenta, the mask colour passed to the preparation below.
        const uint32_t kind = rnd.Below(4);
        rgba[i] = static_cast<uint8_t>(kind == 3 ? 0xFF : rnd.Below(256));
        rgba[i + 1] = static_cast<uint8_t>(kind == 3 ? 0x00 : rnd.Below(256));
        rgba[i + 2] = static_cast<uint8_t>(kind == 3 ? 0xFF : rnd.Below(256));
        rgba[i + 3] = static_cast<uint8_t>(kind == 0 ? 0 : (kind == 1 ? rnd.Below(256) : 255));
    }
    UiPreparedImage img;
    UiPreparePixels(rgba.data(), w, h, true, 0xFFFF00FFu, false, img);
    ASSERT_TRUE(img.runs.Describes(img.bitmap));
    UiRowRuns again;
    // The runs are searched for again in the finished bitmap, after premultiplying and masking.
    // Runs taken from the source bytes instead would differ wherever a masked pixel had turned
    // from opaque to clear.
    UiFindRowRuns(img.bitmap, again);
    for (int y = 0; y < h; ++y) EXPECT_EQ(RunsText(img.runs, y), RunsText(again, y)) << "row " << y;
}

TEST(RowRuns, KnowWhetherEveryColourIsWithinItsAlpha) {
    struct Case {
        const char* what;
        uint32_t pixel;
        bool premultiplied;
    } cases[] = {
        {"opaque", 0xFF123456u, true},
        {"transparent", 0x00000000u, true},
        {"semi, colour up to alpha", 0x80808080u, true},
        {"red above alpha", 0x80810000u, false},
        {"green above alpha", 0x10001100u, false},
        {"blue above alpha", 0x00000001u, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiBitmap bmp = Patchwork(30, 3, 4);
        // Patchwork() yields valid premultiplied pixels throughout, so this one pixel decides the
        // answer. It lies inside the middle row, away from the first and last pixels. The cases
        // sit at the limit: with alpha 0x80 a red of 0x80 still passes and 0x81 does not.
        bmp.Set(17, 1, c.pixel);
        UiRowRuns runs;
        UiFindRowRuns(bmp, runs);
        EXPECT_EQ(runs.premultiplied, c.premultiplied);
    }
    UiPreparedImage prepared;
    // Two pixels that break the rule as straight RGBA: white with alpha 1, and a colour with alpha
    // 0. Premultiplying brings the first to 255 * 1 / 255 = 1, exactly its alpha, and the second
    // to 0.
    const uint8_t rgba[8] = {255, 255, 255, 1, 10, 20, 30, 0};
    UiPreparePixels(rgba, 2, 1, false, 0, false, prepared);
    EXPECT_TRUE(prepared.runs.premultiplied);
}

TEST(RowRuns, RegisteredBitmapsGetTheirRuns) {
    CUiWindowCore core;
    // This bitmap is handed over ready made, without a call to the pixel preparation, so the runs
    // have to come from the core itself.
    ASSERT_TRUE(core.AddImage(L"p", Patchwork(50, 4, 3), true));
    const UiPreparedImage* img = core.GetImage(L"p", L"", false, 0);
    ASSERT_NE(img, nullptr);
    EXPECT_TRUE(img->runs.Describes(img->bitmap));
}

// ---- preparation ----------------------------------------------------------------------

TEST(PrepareInPlace, EveryChannelAndAlphaTruncatesLikeTheDivision) {
    // All 65536 combinations of a channel value and an alpha, red, green and blue
    // each taking them in turn.
    std::vector<uint8_t> rgba(256u * 256u * 4u);
    for (uint32_t a = 0; a < 256; ++a) {
        for (uint32_t x = 0; x < 256; ++x) {
            // The picture is a table: the row is the alpha and the column is x, so a failing
            // position names the combination directly.
            uint8_t* p = &rgba[(a * 256 + x) * 4];
            p[0] = static_cast<uint8_t>(x);
            p[1] = static_cast<uint8_t>(255 - x);
            // For a fixed alpha, x, 255 - x and x ^ 0x5A each pass through all 256 values as x
            // does. The three channels mostly hold different values, so channels that were swapped
            // would show.
            p[2] = static_cast<uint8_t>(x ^ 0x5A);
            p[3] = static_cast<uint8_t>(a);
        }
    }
    // The in-place form takes over a malloc'd copy; the other reads the original.
    auto* block = static_cast<uint8_t*>(std::malloc(rgba.size()));
    ASSERT_NE(block, nullptr);
    std::memcpy(block, rgba.data(), rgba.size());
    UiPreparedImage inPlace, copied;
    // The block belongs to the callee from here on, so the test neither frees it nor reads it
    // again. The expected values below come from rgba, which stays unchanged.
    UiPrepareDecodedPixels(block, 256, 256, false, 0, false, inPlace);
    UiPreparePixels(rgba.data(), 256, 256, false, 0, false, copied);
    ASSERT_EQ(inPlace.bitmap.width, 256);
    ASSERT_EQ(inPlace.bitmap.height, 256);
    // Nothing but the pixels can lead to this result: there is no mask, and the argument for an
    // alpha background is false.
    EXPECT_TRUE(inPlace.hasAlpha);
    int bad = 0;
    for (uint32_t a = 0; a < 256; ++a) {
        for (uint32_t x = 0; x < 256; ++x) {
            // Multiplying before dividing matters, as the integer division drops the fraction: 200
            // at alpha 128 gives 25600 / 255 = 100. A preparation that rounds, or that uses a
            // slightly different shortcut for the division, fails here.
            const uint32_t want = UiArgb(a, x * a / 255, (255 - x) * a / 255, (x ^ 0x5A) * a / 255);
            const uint32_t got = inPlace.bitmap.At(static_cast<int>(x), static_cast<int>(a));
            // The count goes up just for differing pixels, because && skips its right side when
            // the values agree.
            if (got != want && bad++ == 0) {
                ADD_FAILURE() << "x " << x << " alpha " << a << ": " << Hex(got) << ", expected " << Hex(want);
            }
        }
    }
    EXPECT_EQ(bad, 0);
    ExpectSameBitmaps(copied.bitmap, inPlace.bitmap);
}

TEST(PrepareInPlace, OpaqueStretchesAreMaskedToo) {
    // Two opaque rows of 48: the first holds one pixel of the mask colour.
    const int w = 48;
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * 2 * 4);
    for (int i = 0; i < w * 2; ++i) {
        uint8_t* p = &rgba[static_cast<size_t>(i) * 4];
        // i runs to 95, so red and blue stay within a byte. Green is 0x40 throughout while the
        // mask has green 0, so no pixel matches the mask by accident.
        p[0] = static_cast<uint8_t>(i);
        p[1] = 0x40;
        p[2] = static_cast<uint8_t>(255 - i);
        p[3] = 255;
    }
    uint8_t* pink = &rgba[20 * 4];
    pink[0] = 0xFF;
    pink[1] = 0x00;
    pink[2] = 0xFF;
    for (bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "copied");
        UiPreparedImage img;
        if (inPlace) {
            // A new block is needed for this pass, since the preparation takes it over; rgba
            // itself must survive for the other pass and for the check without a mask.
            auto* block = static_cast<uint8_t*>(std::malloc(rgba.size()));
            ASSERT_NE(block, nullptr);
            std::memcpy(block, rgba.data(), rgba.size());
            UiPrepareDecodedPixels(block, w, 2, true, 0xFFFF00FFu, false, img);
        } else {
            UiPreparePixels(rgba.data(), w, 2, true, 0xFFFF00FFu, false, img);
        }
        EXPECT_TRUE(img.hasAlpha);  // the mask made a hole
        for (int i = 0; i < w * 2; ++i) {
            const uint32_t x = static_cast<uint32_t>(i);
            // At alpha 255 premultiplying changes nothing, so the source values are expected back,
            // apart from the hole at pixel 20, which must lose its colour as well as its alpha.
            const uint32_t want = i == 20 ? 0u : UiArgb(255, x, 0x40, 255 - x);
            ASSERT_EQ(img.bitmap.pixels[static_cast<size_t>(i)], want) << "pixel " << i;
        }
        // Pixel 20 lies in the block 16 to 23, which becomes mixed, while the opaque stretches on
        // both sides remain runs of their own: 16 pixels before it and 24 after it.
        EXPECT_EQ(RunsText(img.runs, 0), "O16 M24 O48");
        EXPECT_EQ(RunsText(img.runs, 1), "O48");
    }
    // The same bytes without masking: the magenta pixel is now an ordinary opaque one, so the
    // first row is a single run and the picture has no transparency.
    UiPreparedImage noMask;
    UiPreparePixels(rgba.data(), w, 2, false, 0, false, noMask);
    EXPECT_FALSE(noMask.hasAlpha);
    EXPECT_EQ(noMask.bitmap.At(20, 0), 0xFFFF00FFu);
    EXPECT_EQ(RunsText(noMask.runs, 0), "O48");
}

TEST(PrepareInPlace, BlocksOfEveryKindComeOutAsPixelByPixel) {
    // Rows of eight-pixel blocks (the unit the preparation classifies by), each
    // transparent (some with colour left in), opaque, opaque with a pixel of the mask
    // colour, or mixed, and a width that leaves a short block at the end of each row:
    // every pixel must be what premultiplying and masking it alone gives.
    const int w = 8 * 23 + 5, h = 7;
    // The masks differ in what they can reveal. Magenta reads the same with red and blue
    // exchanged, 0xFF0A0B0C does not, and a zero mask matches pixels that are already clear.
    for (const uint32_t mask : {0xFFFF00FFu, 0x00000000u, 0xFF0A0B0Cu}) {
        SCOPED_TRACE(Hex(mask));
        Random rnd{mask ^ 0x51u};
        std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
        // A block starts at every eighth pixel of a row; the row's last one is short.
        for (size_t at = 0, end = 0; at < rgba.size(); at = end) {
            // Positions are in bytes. at / (4 * w) is the row, so the first term is the end of
            // that row and the second is eight pixels further on. With w = 189 a row has 756
            // bytes: the block at 736 ends at 756 instead of 768, five pixels long, and the next
            // one starts the following row.
            end = std::min((at / (4u * w) + 1) * 4u * w, at + 32);
            const uint32_t kind = rnd.Below(4);
            for (size_t i = at; i < end; i += 4) {
                for (int c = 0; c < 3; ++c) rgba[i + static_cast<size_t>(c)] = static_cast<uint8_t>(rnd.Below(256));
                // Kind 0 keeps its random colours under alpha 0, kinds 1 and 2 are opaque, and
                // kind 3 gets a new alpha for every pixel.
                rgba[i + 3] = static_cast<uint8_t>(kind == 0 ? 0 : (kind == 3 ? rnd.Below(256) : 255));
                // About one pixel in four of such a block takes the mask colour, alpha byte
                // included. With the zero mask this punches clear pixels into an otherwise opaque
                // block.
                if (kind == 2 && rnd.Below(4) == 0) {  // the mask colour, as straight RGBA bytes
                    rgba[i] = static_cast<uint8_t>(mask >> 16);
                    rgba[i + 1] = static_cast<uint8_t>(mask >> 8);
                    rgba[i + 2] = static_cast<uint8_t>(mask);
                    rgba[i + 3] = static_cast<uint8_t>(mask >> 24);
                }
            }
        }
        auto* block = static_cast<uint8_t*>(std::malloc(rgba.size()));
        ASSERT_NE(block, nullptr);
        std::memcpy(block, rgba.data(), rgba.size());
        UiPreparedImage inPlace, copied;
        UiPrepareDecodedPixels(block, w, h, true, mask, false, inPlace);
        UiPreparePixels(rgba.data(), w, h, true, mask, false, copied);
        ExpectEveryPixel(inPlace.bitmap, [&](int x, int y) {
            const uint8_t* p = &rgba[(static_cast<size_t>(y) * w + static_cast<size_t>(x)) * 4];
            const uint32_t a = p[3];
            const uint32_t pixel = UiArgb(a, p[0] * a / 255, p[1] * a / 255, p[2] * a / 255);
            // The comparison comes after premultiplying, so a pixel matches by its final value.
            // For an opaque mask that means only pixels of alpha 255 can match.
            return pixel == mask ? 0u : pixel;
        });
        ExpectSameBitmaps(copied.bitmap, inPlace.bitmap);
        UiRowRuns again;
        UiFindRowRuns(inPlace.bitmap, again);
        // The runs recorded during preparation must agree with a search of the finished bitmap,
        // including the short block at the end of each row.
        for (int y = 0; y < h; ++y) EXPECT_EQ(RunsText(inPlace.runs, y), RunsText(again, y)) << "row " << y;
        EXPECT_TRUE(inPlace.hasAlpha);
    }
}

TEST(PrepareInPlace, EmptyOrMissingPixelsGiveAnEmptyPicture) {
    UiPreparedImage img;
    UiPrepareDecodedPixels(nullptr, 4, 4, false, 0, true, img);
    EXPECT_TRUE(img.bitmap.IsEmpty());
    EXPECT_TRUE(img.bitmap.pixels.empty());
    EXPECT_TRUE(img.hasAlpha);  // the window's alpha background says so
    // A real block with a width of 0. It is handed over like any other, so the test keeps no
    // pointer to it. img is reused on purpose and still carries the result of the call before.
    UiPrepareDecodedPixels(static_cast<uint8_t*>(std::malloc(16)), 0, 4, false, 0, false, img);
    EXPECT_TRUE(img.bitmap.pixels.empty());
}

// ---- blending by runs -----------------------------------------------------------------

TEST(BlendByRuns, SamePixelsAsBlendingEachPixel) {
    const UiBitmap pic = Patchwork(37, 23, 11);
    UiRowRuns runs;
    UiFindRowRuns(pic, runs);
    // Rectangles are left, top, right, bottom, with right and bottom exclusive. d is where the
    // picture goes, s the part taken from it, and clip the part of the target that may change. The
    // sizes of d and s set the scale: 74 by 46 from 37 by 23 is exactly double.
    struct Case {
        const char* what;
        UiRect d;
        UiRect s;
        UiRect clip;
    } cases[] = {
        {"1:1", {3, 2, 40, 25}, {0, 0, 37, 23}, {0, 0, 120, 90}},
        {"1:1 from inside the picture, clipped", {5, 5, 25, 15}, {9, 4, 29, 14}, {7, 6, 22, 90}},
        {"twice as large", {0, 0, 74, 46}, {0, 0, 37, 23}, {0, 0, 120, 90}},
        {"uneven enlargement", {1, 1, 101, 80}, {0, 0, 37, 23}, {0, 0, 120, 90}},
        {"enlargement of a part, clipped left", {-20, 0, 100, 60}, {10, 3, 30, 20}, {0, 0, 90, 50}},
        {"reduction", {0, 0, 20, 11}, {0, 0, 37, 23}, {0, 0, 120, 90}},
    };
    for (const Case& c : cases) {
        // At fade 140 even an opaque pixel lets the background through, so a stretch that could be
        // copied at 255 has to be blended.
        for (uint8_t fade : {uint8_t{255}, uint8_t{140}}) {
            for (bool blank : {false, true}) {
                SCOPED_TRACE(std::string(c.what) + " fade " + std::to_string(fade) + (blank ? " blank" : " noise"));
                UiBitmap plain = blank ? UiBitmap(120, 90) : Noise(120, 90, 5);
                // Copied before either drawing, so both start from the same background and the
                // runs argument is the one difference between them.
                UiBitmap byRuns = plain;
                UiStretchBlend(plain, c.d, pic, c.s, c.clip, fade);
                UiStretchBlend(byRuns, c.d, pic, c.s, c.clip, fade, &runs);
                ExpectSameBitmaps(plain, byRuns);
            }
        }
    }
}

TEST(BlendByRuns, RepeatedOpaqueRowsAreCopiesOfTheFirst) {
    // Opaque rows enlarged over noise (copied rows) between semi-transparent ones
    // (blended rows): the result must be the same with and without the runs, and
    // each enlarged opaque row must be the source row, whatever was under it.
    UiBitmap pic(6, 3);
    Random rnd{9};
    for (int x = 0; x < 6; ++x) {
        pic.Set(x, 0, Premultiplied(rnd, 255));
        // The middle row has alpha 100, so its enlarged rows depend on the background under each
        // of them. Repeating the first of them, as is possible for an opaque row, would give wrong
        // pixels.
        pic.Set(x, 1, Premultiplied(rnd, 100));
        pic.Set(x, 2, Premultiplied(rnd, 255));
    }
    UiRowRuns runs;
    UiFindRowRuns(pic, runs);
    const UiBitmap background = Noise(30, 30, 4);
    UiBitmap plain = background;
    UiBitmap byRuns = background;
    UiStretchBlend(plain, {0, 0, 30, 30}, pic, {0, 0, 6, 3}, {0, 0, 30, 30}, 255);
    UiStretchBlend(byRuns, {0, 0, 30, 30}, pic, {0, 0, 6, 3}, {0, 0, 30, 30}, 255, &runs);
    ExpectSameBitmaps(plain, byRuns);
    // Row by row, each destination row its own drawing: nothing to repeat.
    UiBitmap rowByRow = background;
    // Three source rows fill thirty, so y / 10 picks the source row: destination rows 10 to 19
    // come from row 1. A call one row high has no earlier row of its own to copy from, which makes
    // it an independent reference.
    for (int y = 0; y < 30; ++y)
        UiStretchBlend(rowByRow, {0, y, 30, y + 1}, pic, {0, y / 10, 6, y / 10 + 1}, {0, 0, 30, 30}, 255);
    ExpectSameBitmaps(rowByRow, plain);
    for (int y = 0; y < 10; ++y) {
        // Six columns spread over thirty, five to each source pixel: x = 7 must show source column
        // 1. Any trace of the noise would break the equality.
        for (int x = 0; x < 30; ++x) ASSERT_EQ(plain.At(x, y), pic.At(x / 5, 0)) << x << "," << y;
    }
}

TEST(BlendByRuns, ColoursAboveAlphaAreStillClamped) {
    // A registered bitmap may hold colours above their alpha; blending them must
    // saturate exactly as the plain path does.
    UiBitmap pic = Patchwork(40, 6, 12);
    Random rnd{31};
    for (uint32_t& p : pic.pixels) {
        // Raises every colour of about half the semi-transparent pixels to at least 240 and leaves
        // their alpha alone, since the top byte of the constant is 0.
        if ((p >> 24) != 0 && (p >> 24) != 255 && rnd.Below(2)) p |= 0x00F0F0F0u;
    }
    UiRowRuns runs;
    UiFindRowRuns(pic, runs);
    // Confirms that the picture really breaks the premultiplied rule; otherwise the comparison
    // below would pass without touching the case it is meant for.
    ASSERT_FALSE(runs.premultiplied);
    // A light opaque background makes the sums overflow a byte. A colour of 240 at alpha 128 over
    // 192 comes to about 240 + 192 * 127 / 255 = 335, which has to stop at 255 and not spill into
    // the next channel.
    UiBitmap plain(60, 10, 0xFFC0C0C0u);
    UiBitmap byRuns = plain;
    UiStretchBlend(plain, {0, 0, 60, 9}, pic, {0, 0, 40, 6}, {0, 0, 60, 10}, 255);
    UiStretchBlend(byRuns, {0, 0, 60, 9}, pic, {0, 0, 40, 6}, {0, 0, 60, 10}, 255, &runs);
    ExpectSameBitmaps(plain, byRuns);
}

TEST(BlendByRuns, RunsOfAnotherSizeAreIgnored) {
    const UiBitmap pic = Patchwork(20, 4, 2);
    UiRowRuns wrong;
    // These runs belong to a picture of the same width but five rows instead of four. Passing them
    // must give the same result as passing none.
    UiFindRowRuns(Patchwork(20, 5, 2), wrong);
    UiBitmap plain = Noise(30, 10, 1);
    UiBitmap withWrong = plain;
    UiStretchBlend(plain, {0, 0, 30, 8}, pic, {0, 0, 20, 4}, {0, 0, 30, 10}, 255);
    UiStretchBlend(withWrong, {0, 0, 30, 8}, pic, {0, 0, 20, 4}, {0, 0, 30, 10}, 255, &wrong);
    ExpectSameBitmaps(plain, withWrong);
}

TEST(BlendByRuns, DescriptionsDrawTheSameWithAndWithoutRuns) {
    const wchar_t* descriptions[] = {
        L"file='p'",
        L"file='p' corner='5,6,7,4'",
        L"file='p' corner='5,6,7,4' hole='true'",
        L"file='p' xtiled='true' ytiled='true'",
        L"file='p' corner='3,3,3,3' xtiled='true'",
        L"file='p' source='4,2,30,20' dest='3,4,70,50'",
        L"file='p' fade='90' corner='2,2,2,2'",
    };
    const UiPreparedImage withRuns = Prepared(Patchwork(37, 23, 21), true);
    UiPreparedImage without = withRuns;
    // Emptying the runs leaves bitmap and hasAlpha as they were, so a difference in the result can
    // come only from the use of runs.
    without.runs = UiRowRuns{};
    for (const wchar_t* text : descriptions) {
        // The first control is 37 by 23, the size of the picture, so a plain description draws
        // 1:1. The second enlarges it. The third is 6 by 5, smaller than the corner margins, which
        // need 5 + 7 across and 6 + 4 down.
        for (const UiRect& control : {UiRect{2, 3, 39, 26}, UiRect{0, 0, 90, 70}, UiRect{10, 10, 16, 15}}) {
            SCOPED_TRACE(std::string(text, text + std::wcslen(text)));
            const UiImageDesc desc = UiParseImageDescription(text);
            UiBitmap plain = Noise(100, 80, 8);
            UiBitmap byRuns = plain;
            UiDrawImage(plain, control, UiRect{0, 0, 100, 80}, without, desc);
            UiDrawImage(byRuns, control, UiRect{0, 0, 100, 80}, withRuns, desc);
            ExpectSameBitmaps(plain, byRuns);
        }
    }
}

// ---- stretched copies of small cells ----------------------------------------------------

// A small cell blended at another size comes from a stretched copy kept with the
// picture: the same pixels as stretching the source at every draw, whether the copy
// is made, found again, or made anew after others took its place; a clip or a
// source beyond the picture's edge changes nothing about that.
TEST(StretchedCells, SamePixelsAsStretchingTheSourceEveryTime) {
    const UiPreparedImage image = Prepared(Patchwork(23, 17, 5), true);
    struct Case {
        const wchar_t* desc;
        UiRect source;  // as the painter cuts it to the picture
        UiRect control;
        UiRect paint;
        uint8_t fade;
    };
    const Case cases[] = {
        {L"file='p'", {0, 0, 23, 17}, {3, 4, 33, 21}, {0, 0, 100, 80}, 255},                     // wider
        {L"file='p' source='0,0,12,9'", {0, 0, 12, 9}, {3, 4, 33, 21}, {0, 0, 100, 80}, 255},    // the size of another
        {L"file='p'", {0, 0, 23, 17}, {3, 4, 14, 30}, {0, 0, 100, 80}, 255},                     // narrower, taller
        {L"file='p' source='2,3,30,12'", {2, 3, 23, 12}, {5, 5, 65, 55}, {0, 0, 100, 80}, 255},  // cut source
        {L"file='p' fade='140'", {0, 0, 23, 17}, {3, 4, 33, 21}, {0, 0, 100, 80}, 140},
        {L"file='p'", {0, 0, 23, 17}, {10, 10, 50, 40}, {20, 15, 35, 60}, 255},  // clipped
        {L"file='p'", {0, 0, 23, 17}, {0, 0, 7, 5}, {0, 0, 100, 80}, 255},
        {L"file='p'", {0, 0, 23, 17}, {3, 4, 33, 21}, {0, 0, 100, 80}, 255},  // the first again
    };
    // The picture lives outside both loops, so its stretched copies carry over from case to case.
    // The cases ask for six different pairs of source and size while at most four copies are kept,
    // so some must be replaced and, in the second round, made again.
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.desc, c.desc + std::wcslen(c.desc)) + " round " + std::to_string(round));
            UiBitmap drawn = Noise(100, 80, 9);
            UiBitmap stretched = drawn;
            UiDrawImage(drawn, c.control, c.paint, image, UiParseImageDescription(c.desc));
            // The direct stretch gets the whole control as destination and the overlap as clip.
            // Shrinking the destination to the overlap instead would change the scale and so the
            // pixels.
            const UiRect clip = UiIntersect(c.control, c.paint);
            UiStretchBlend(stretched, c.control, image.bitmap, c.source, clip, c.fade);
            ExpectSameBitmaps(stretched, drawn);
            // Drawing adds to this store although the picture is const, so its size has to be
            // bounded; four is the limit checked after every draw.
            EXPECT_LE(image.stretched.size(), 4u);
        }
    }
    EXPECT_FALSE(image.stretched.empty()) << "no cell was drawn from a stretched copy";
    // Cells drawn 1:1, tiled, or too large keep to the picture itself.
    const UiPreparedImage other = Prepared(Patchwork(23, 17, 6), true);
    // The first description takes a 10 by 10 source to a 10 by 10 place, so there is nothing to
    // stretch; the second tiles across.
    for (const wchar_t* text : {L"file='p' source='0,0,10,10' dest='0,0,10,10'", L"file='p' xtiled='true'"}) {
        UiBitmap target = Noise(100, 80, 10);
        UiDrawImage(target, UiRect{0, 0, 60, 40}, UiRect{0, 0, 100, 80}, other, UiParseImageDescription(text));
    }
    UiBitmap large(400, 300);
    UiDrawImage(large, UiRect{0, 0, 400, 300}, UiRect{0, 0, 400, 300}, other, UiParseImageDescription(L"file='p'"));
    // other is a separate picture that has seen just these three draws, so an empty store proves
    // that none of them made a copy.
    EXPECT_TRUE(other.stretched.empty());
}

// ---- a picture covering a cleared area --------------------------------------------------

TEST(CoverImage, DrawsExactlyWhatClearingThenDrawingWould) {
    struct Case {
        const char* what;
        const wchar_t* desc;
        UiRect control;
        UiRect paint;
        bool opaque;  // the picture has no transparency
        // The shortcut must write every pixel of the painted area, since nothing clears it first.
        // With a control 30 wide and an area 60 wide, columns 30 to 59 would keep old pixels.
        // Likewise a hole leaves the middle undrawn, and margins of 5 + 7 do not fit a control 10
        // wide.
        bool covers;  // whether the shortcut applies
    } cases[] = {
        {"whole control", L"file='p'", {0, 0, 60, 40}, {0, 0, 60, 40}, false, true},
        {"part of the control", L"file='p'", {0, 0, 60, 40}, {10, 5, 30, 25}, false, true},
        {"opaque stretched", L"file='p'", {0, 0, 60, 40}, {0, 0, 60, 40}, true, true},
        {"opaque 1:1", L"file='p'", {3, 4, 40, 27}, {3, 4, 40, 27}, true, true},
        {"nine-grid", L"file='p' corner='5,6,7,4'", {0, 0, 60, 40}, {0, 0, 60, 40}, false, true},
        {"nine-grid, margins exactly fill", L"file='p' corner='5,6,7,4'", {0, 0, 12, 10}, {0, 0, 12, 10}, false, true},
        {"tiles", L"file='p' xtiled='true' ytiled='true'", {0, 0, 60, 40}, {0, 0, 60, 40}, false, true},
        {"faded", L"file='p' fade='100'", {0, 0, 60, 40}, {0, 0, 60, 40}, false, true},
        {"faded opaque", L"file='p' fade='200'", {0, 0, 60, 40}, {0, 0, 60, 40}, true, true},
        {"area wider than the control", L"file='p'", {0, 0, 30, 40}, {0, 0, 60, 40}, false, false},
        {"dest inside the control", L"file='p' dest='2,2,50,30'", {0, 0, 60, 40}, {0, 0, 60, 40}, false, false},
        {"hole", L"file='p' corner='5,6,7,4' hole='true'", {0, 0, 60, 40}, {0, 0, 60, 40}, false, false},
        {"margins larger than the control", L"file='p' corner='5,6,7,4'", {0, 0, 10, 8}, {0, 0, 10, 8}, false, false},
        {"margins larger than the picture",
         L"file='p' corner='20,20,20,20'",
         {0, 0, 60, 50},
         {0, 0, 60, 50},
         false,
         false},
        {"source outside the picture", L"file='p' source='50,50,60,60'", {0, 0, 60, 40}, {0, 0, 60, 40}, false, false},
        {"fade 0", L"file='p' fade='0'", {0, 0, 60, 40}, {0, 0, 60, 40}, false, false},
        {"area outside the target", L"file='p'", {70, 0, 90, 40}, {70, 0, 90, 40}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const UiPreparedImage img = Prepared(c.opaque ? Noise(37, 23, 3) : Patchwork(37, 23, 13), !c.opaque);
        const UiImageDesc desc = UiParseImageDescription(c.desc);
        const UiBitmap garbage = Noise(64, 48, 17);

        UiBitmap want = garbage;
        // The reference follows the long way: clear the painted area, then draw. The extra bounds
        // keep Set() inside the 64 by 48 target; for the area starting at column 70 nothing is
        // cleared.
        for (int y = c.paint.top; y < c.paint.bottom && y < want.height; ++y)
            for (int x = c.paint.left; x < c.paint.right && x < want.width; ++x) want.Set(x, y, 0);
        UiDrawImage(want, c.control, c.paint, img, desc);

        UiBitmap got = garbage;
        // The return value tells the caller whether the area is finished, so it is checked
        // together with the pixels: a wrong true would leave old content on screen, and a wrong
        // false would draw over pixels already written.
        EXPECT_EQ(UiCoverImage(got, c.control, c.paint, img, desc), c.covers);
        if (c.covers) ExpectSameBitmaps(want, got);
        else ExpectSameBitmaps(garbage, got);  // untouched: the caller clears and draws
    }
}

// ---- whole windows ----------------------------------------------------------------------

// Text drawn as a filled box, so its place and order show in the pixels.
class BoxText : public IUiTextRenderer {
public:
    int GetFontHeight(int) override { return 10; }
    void DrawText(UiBitmap& target, const UiRect& clip, const UiRect& rc, const CDuiString&, uint32_t rgb, int,
                  unsigned) override {
        // The box is two pixels smaller on each side than the text rectangle, so a shifted or
        // resized rectangle shows. The alpha is forced to 255 because rgb is used for its colour,
        // and the clip keeps the box within the painted area.
        UiFillRect(target, UiRect{rc.left + 2, rc.top + 2, rc.right - 2, rc.bottom - 2}, 0xFF000000u | rgb, clip);
    }
};

TEST(WindowPaint, StartsFromTransparentWhateverTheFrameHeld) {
    struct Case {
        const char* what;
        const char* layout;
    } cases[] = {
        {"background picture over everything",
         "<Window><VerticalLayout bkimage=\"file='bg' corner='4,4,4,4'\">"
         "<Button name=\"b\" height=\"12\" normalimage=\"file='btn'\" text=\"x\"/><Control/>"
         "</VerticalLayout></Window>"},
        {"background picture over part of the window",
         "<Window><HorizontalLayout><Control width=\"20\"/><Control bkimage=\"file='bg'\"/>"
         "</HorizontalLayout></Window>"},
        {"text before any picture",
         "<Window><VerticalLayout><Label height=\"14\" text=\"t\" textcolor=\"#FF112233\"/>"
         "<Control bkimage=\"file='bg'\"/></VerticalLayout></Window>"},
        {"no picture at all", "<Window><VerticalLayout><Control/></VerticalLayout></Window>"},
        {"a picture that is missing", "<Window><VerticalLayout bkimage=\"file='nothing'\"/></Window>"},
    };
    // The whole window, a piece that cuts through the controls, and a strip along the bottom edge.
    // The last two leave pixels outside the area whose survival can be checked.
    const UiRect areas[] = {{0, 0, 50, 40}, {5, 3, 31, 17}, {0, 30, 50, 40}};
    for (const Case& c : cases) {
        for (const UiRect& area : areas) {
            SCOPED_TRACE(std::string(c.what) + " area " + std::to_string(area.left) + "," + std::to_string(area.top));
            CUiWindowCore core;
            BoxText text;
            core.SetTextRenderer(&text);
            // The pictures are 19 by 17 and 9 by 7, much smaller than the 50 by 40 window, and
            // contain clear and semi-transparent pixels through which old frame content could
            // show.
            ASSERT_TRUE(core.AddImage(L"bg", Patchwork(19, 17, 5), true));
            ASSERT_TRUE(core.AddImage(L"btn", Patchwork(9, 7, 6), true));
            const std::string xml = c.layout;
            CDialogBuilder builder;
            core.AttachRoot(builder.Create(reinterpret_cast<const uint8_t*>(xml.data()), xml.size(), &core));
            // Stops here if the layout did not build; painting without a root would compare two
            // frames that say nothing about the case.
            ASSERT_NE(core.GetRoot(), nullptr);
            core.SetClientSize(50, 40);

            // The reference frame is painted on a new bitmap, the second one on noise, by the same
            // core with the same area. What differs afterwards inside the area must have come from
            // the old content.
            UiBitmap blank(50, 40);
            core.Paint(blank, area);
            const UiBitmap garbage = Noise(50, 40, 23);
            UiBitmap got = garbage;
            core.Paint(got, area);
            for (int y = 0; y < 40; ++y) {
                for (int x = 0; x < 50; ++x) {
                    const bool inside = x >= area.left && x < area.right && y >= area.top && y < area.bottom;
                    // Inside the area the noise must have no influence at all; outside it every
                    // pixel must still be the noise, so Paint() may neither draw nor clear beyond
                    // the area. Right and bottom are exclusive.
                    ASSERT_EQ(got.At(x, y), inside ? blank.At(x, y) : garbage.At(x, y)) << x << "," << y;
                }
            }
        }
    }
}

}  // namespace
