// The GDI text renderer's fonts: built on the system's default GUI font, with that
// font's own quality, except in windows with an alpha background, whose text must
// come out as grey-scale coverage; and its text blended by the core's rule.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <vector>

#include "skin/core/UiPainter.h"
#include "skin/core/UiScale.h"
#include "skin/win/GdiText.h"

namespace {

LOGFONTW FontOf(HFONT font) {
    LOGFONTW lf = {};
    GetObjectW(font, sizeof(lf), &lf);
    return lf;
}

TEST(GdiText, FontsKeepTheDefaultQualityUnlessTheWindowNeedsCoverage) {
    const LOGFONTW system = FontOf(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    ASSERT_NE(system.lfQuality, ANTIALIASED_QUALITY) << "this system's default would hide the difference";
    for (bool alphaBackground : {false, true}) {
        SCOPED_TRACE(alphaBackground ? "alpha background" : "opaque window");
        UiWindowSettings settings;
        settings.alphaBackground = alphaBackground;
        UiFontSpec bold;
        bold.face = L"Tahoma";
        bold.size = 15;
        bold.bold = true;
        settings.fonts.push_back(bold);
        CGdiTextRenderer text(settings);
        const BYTE want = alphaBackground ? static_cast<BYTE>(ANTIALIASED_QUALITY) : system.lfQuality;
        const LOGFONTW fallback = FontOf(text.GetFont(-1));  // no default in the list: the system's
        const LOGFONTW listed = FontOf(text.GetFont(0));
        EXPECT_EQ(fallback.lfQuality, want);
        EXPECT_EQ(listed.lfQuality, want);
        EXPECT_EQ(listed.lfHeight, -15);
        EXPECT_EQ(listed.lfWeight, system.lfWeight + FW_BOLD);
        EXPECT_EQ(listed.lfCharSet, DEFAULT_CHARSET);
        EXPECT_EQ(fallback.lfCharSet, DEFAULT_CHARSET);
    }
}

// At a window's display scale its fonts are made that much taller: a layout's size
// (pixels at 100 %) by the one rounding rule, the system's default font from its
// height at 100 %; made anew when the scale changes.
TEST(GdiText, FontsAreMadeAtTheWindowsScale) {
    HDC screen = GetDC(nullptr);
    const int system = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    const LONG stock = FontOf(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))).lfHeight;
    UiWindowSettings settings;
    UiFontSpec face;
    face.face = L"Tahoma";
    face.size = 15;
    settings.fonts.push_back(face);
    CGdiTextRenderer text(settings);
    struct Case {
        int dpi;
        LONG listed;
    };
    for (const Case& c : {Case{96, -15}, Case{144, -23}, Case{192, -30}, Case{120, -19}}) {
        SCOPED_TRACE(c.dpi);
        settings.dpi = c.dpi;
        EXPECT_EQ(FontOf(text.GetFont(0)).lfHeight, c.listed);
        const LONG fallback = FontOf(text.GetFont(-1)).lfHeight;
        if (c.dpi == system) {
            EXPECT_EQ(fallback, stock) << "the system's own font at the system's scale";
        }
        EXPECT_EQ(fallback, UiScale(MulDiv(stock, 96, system), c.dpi));
    }
    settings.dpi = 192;
    const int tall = text.GetFontHeight(0);
    settings.dpi = 96;
    EXPECT_GT(tall, text.GetFontHeight(0) * 3 / 2) << "the measured height did not follow the scale";
}

TEST(GdiText, DrawsTheColourAtGdisCoverageByTheCoresRule) {
    for (bool alphaBackground : {false, true}) {
        SCOPED_TRACE(alphaBackground ? "alpha background" : "opaque window");
        UiWindowSettings settings;
        settings.alphaBackground = alphaBackground;
        CGdiTextRenderer text(settings);
        const uint32_t under = 0xC0604020, rgb = 0x3C96E1;
        // What UiBlendCoverage makes of the colour over that pixel at each coverage.
        std::vector<uint32_t> blended(256);
        for (uint32_t a = 0; a < 256; ++a) {
            UiBitmap one(1, 1, under);
            const uint8_t coverage = static_cast<uint8_t>(a);
            UiBlendCoverage(one, UiRect{0, 0, 1, 1}, &coverage, rgb);
            blended[a] = one.At(0, 0);
        }
        UiBitmap target(60, 24, under);
        text.DrawText(target, UiRect{0, 0, 60, 24}, UiRect{2, 2, 60, 24}, L"Wg&8", rgb, -1,
                      UI_DT_SINGLELINE | UI_DT_NOPREFIX);
        int drawn = 0, other = 0;
        for (int y = 0; y < target.height; ++y) {
            for (int x = 0; x < target.width; ++x) {
                const uint32_t p = target.At(x, y);
                if (p != under) ++drawn;
                bool found = false;
                for (uint32_t b : blended) found = found || b == p;
                if (!found) ++other;
            }
        }
        EXPECT_GT(drawn, 20) << "the text drew next to nothing";
        EXPECT_EQ(other, 0) << "pixels that are not the colour at some coverage";
    }
}

}  // namespace
