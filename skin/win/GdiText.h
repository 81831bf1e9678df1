// Text for the kit's painter, drawn with GDI: the window's fonts from its layout,
// measured and drawn into the off-screen bitmap with proper coverage so text also
// looks right in windows with an alpha background.
#pragma once

#include <windows.h>

#include <vector>

#include "skin/core/UiWindowCore.h"
#include "skin/win/Scoped.h"

class CGdiTextRenderer : public IUiTextRenderer {
public:
    explicit CGdiTextRenderer(const UiWindowSettings& settings);
    ~CGdiTextRenderer() override;
    CGdiTextRenderer(const CGdiTextRenderer&) = delete;
    CGdiTextRenderer& operator=(const CGdiTextRenderer&) = delete;

    int GetFontHeight(int fontIndex) override;
    void DrawText(UiBitmap& target, const UiRect& clip, const UiRect& rc, const CDuiString& text, uint32_t rgb,
                  int fontIndex, unsigned style) override;

    // The font a control with this font number uses (the window's default when the
    // number is not in the list).
    HFONT GetFont(int fontIndex);

private:
    const UiWindowSettings& m_settings;
    std::vector<ScopedGdiObject> m_fonts;  // by list index, created on first use
    ScopedGdiObject m_default;
    int m_fontsDpi = kUiBaseDpi;                         // the scale they were made at
    ScopedMemoryDC m_dc{::CreateCompatibleDC(nullptr)};  // for measuring
};
