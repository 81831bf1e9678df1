#include "skin/win/GdiText.h"

#include <algorithm>
#include <cwchar>
#include <vector>

#include "skin/core/UiPainter.h"
#include "skin/win/Dib.h"

namespace {

// The system's default GUI font, as the base of every font. A window with an alpha
// background gets grey-scale smoothing: its text must come out as coverage for the
// bitmap's alpha, and sub-pixel colour fringes do not survive that. Every other
// window keeps the default font's own quality.
LOGFONTW DefaultGuiFont(bool alphaBackground) {
    LOGFONTW lf = {};
    ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    lf.lfCharSet = DEFAULT_CHARSET;
    if (alphaBackground) lf.lfQuality = ANTIALIASED_QUALITY;
    return lf;
}

HFONT MakeFont(const UiFontSpec& font, bool alphaBackground) {
    LOGFONTW lf = DefaultGuiFont(alphaBackground);
    size_t n = std::min<size_t>(font.face.size(), LF_FACESIZE - 1);
    std::wmemcpy(lf.lfFaceName, font.face.c_str(), n);
    lf.lfFaceName[n] = L'\0';
    lf.lfHeight = -font.size;
    if (font.bold) lf.lfWeight += FW_BOLD;
    if (font.italic) lf.lfItalic = TRUE;
    if (font.underline) lf.lfUnderline = TRUE;
    return ::CreateFontIndirectW(&lf);
}

}  // namespace

CGdiTextRenderer::CGdiTextRenderer(const UiWindowSettings& settings) : m_settings(settings) {}

CGdiTextRenderer::~CGdiTextRenderer() = default;

HFONT CGdiTextRenderer::GetFont(int index) {
    const int count = static_cast<int>(m_settings.fonts.size());
    if (index < 0 || index >= count) index = m_settings.defaultFont;
    if (index >= 0 && index < count) {
        if (m_fonts.size() < static_cast<size_t>(count)) m_fonts.resize(static_cast<size_t>(count));
        ScopedGdiObject& f = m_fonts[static_cast<size_t>(index)];
        if (!f.Get())
            f = ScopedGdiObject(MakeFont(m_settings.fonts[static_cast<size_t>(index)], m_settings.alphaBackground));
        if (f.Get()) return static_cast<HFONT>(f.Get());
    }
    if (!m_default.Get()) {
        LOGFONTW lf = DefaultGuiFont(m_settings.alphaBackground);
        m_default = ScopedGdiObject(::CreateFontIndirectW(&lf));
    }
    return static_cast<HFONT>(m_default.Get());
}

int CGdiTextRenderer::GetFontHeight(int fontIndex) {
    const ScopedSelect font(m_dc.Get(), GetFont(fontIndex));
    TEXTMETRICW tm = {};
    ::GetTextMetricsW(m_dc.Get(), &tm);
    return tm.tmHeight;
}

void CGdiTextRenderer::DrawText(UiBitmap& target, const UiRect& clip, const UiRect& rc, const CDuiString& text,
                                uint32_t rgb, int fontIndex, unsigned style) {
    UiRect area = UiIntersect(UiIntersect(clip, rc), UiRect{0, 0, target.width, target.height});
    if (area.IsEmpty() || text.empty()) return;
    const int w = area.Width(), h = area.Height();

    // White text on black in a scratch bitmap gives the coverage of every pixel.
    CDibSection scratch;
    if (!scratch.Create(w, h)) return;
    std::fill_n(scratch.Bits(), static_cast<size_t>(w) * h, 0u);
    {
        const ScopedSelect font(scratch.DC(), GetFont(fontIndex));
        ::SetBkMode(scratch.DC(), TRANSPARENT);
        ::SetTextColor(scratch.DC(), RGB(255, 255, 255));
        RECT r = {rc.left - area.left, rc.top - area.top, rc.right - area.left, rc.bottom - area.top};
        ::DrawTextW(scratch.DC(), text.c_str(), static_cast<int>(text.size()), &r, style);
        ::GdiFlush();
    }

    // Coverage is the brightest channel: with sub-pixel smoothing the three differ.
    std::vector<uint8_t> coverage(static_cast<size_t>(w) * static_cast<size_t>(h));
    const uint32_t* src = scratch.Bits();
    for (size_t i = 0; i < coverage.size(); ++i) {
        const uint32_t p = src[i];
        coverage[i] = static_cast<uint8_t>(std::max({(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF}));
    }
    UiBlendCoverage(target, area, coverage.data(), rgb);
}
