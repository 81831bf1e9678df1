// The GDI text renderer's fonts: built on the system's default GUI font, with that
// font's own quality, except in windows with an alpha background, whose text must
// come out as grey-scale coverage.
#include <gtest/gtest.h>

#include <windows.h>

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

}  // namespace
