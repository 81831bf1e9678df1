#include "skin/win/GdiText.h"

#include <algorithm>
#include <cwchar>
#include <vector>

#include "skin/core/UiPainter.h"
#include "skin/core/UiScale.h"
#include "skin/win/Dib.h"
#include "skin/win/Dpi.h"

namespace {

// The system's default GUI font, as the base of every font. A window with an alpha
// background gets grey-scale smoothing: its text must come out as coverage for the
// bitmap's alpha, and sub-pixel colour fringes do not survive that. Every other
// window keeps the default font's own quality.
// At the window's scale: the stock font is made for the system's DPI, so its height
// is brought to 100 % first and then to the window's scale (unchanged when the two
// are the same).
LOGFONTW DefaultGuiFont(bool alphaBackground, int dpi) {
    LOGFONTW lf = {};
    ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    lf.lfCharSet = DEFAULT_CHARSET;
    if (alphaBackground) lf.lfQuality = ANTIALIASED_QUALITY;
    const int system = UiSystemDpi();
    if (dpi != system) lf.lfHeight = UiScale(::MulDiv(lf.lfHeight, kUiBaseDpi, system), dpi);
    return lf;
}

HFONT MakeFont(const UiFontSpec& font, bool alphaBackground, int dpi) {
    LOGFONTW lf = DefaultGuiFont(alphaBackground, dpi);
    size_t n = std::min<size_t>(font.face.size(), LF_FACESIZE - 1);
    std::wmemcpy(lf.lfFaceName, font.face.c_str(), n);
    lf.lfFaceName[n] = L'\0';
    // The layout's size is the character height in pixels at 100 %.
    lf.lfHeight = -UiScale(font.size, dpi);
    if (font.bold) lf.lfWeight += FW_BOLD;
    if (font.italic) lf.lfItalic = TRUE;
    if (font.underline) lf.lfUnderline = TRUE;
    return ::CreateFontIndirectW(&lf);
}

}  // namespace

CGdiTextRenderer::CGdiTextRenderer(const UiWindowSettings& settings) : m_settings(settings) {}

CGdiTextRenderer::~CGdiTextRenderer() = default;

HFONT CGdiTextRenderer::GetFont(int index) {
    // Fonts made at another scale go: each is made again at this one when asked for.
    if (m_fontsDpi != m_settings.dpi) {
        m_fonts.clear();
        m_default = ScopedGdiObject();
        m_fontsDpi = m_settings.dpi;
    }
    const int count = static_cast<int>(m_settings.fonts.size());
    if (index < 0 || index >= count) index = m_settings.defaultFont;
    if (index >= 0 && index < count) {
        if (m_fonts.size() < static_cast<size_t>(count)) m_fonts.resize(static_cast<size_t>(count));
        ScopedGdiObject& f = m_fonts[static_cast<size_t>(index)];
        if (!f.Get())
            f = ScopedGdiObject(
                MakeFont(m_settings.fonts[static_cast<size_t>(index)], m_settings.alphaBackground, m_settings.dpi));
        if (f.Get()) return static_cast<HFONT>(f.Get());
    }
    if (!m_default.Get()) {
        LOGFONTW lf = DefaultGuiFont(m_settings.alphaBackground, m_settings.dpi);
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
