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

CGdiTextRenderer::CGdiTextRenderer(const UiWindowSettings& settings) : m_settings(settings) {
    m_dc = ::CreateCompatibleDC(nullptr);
}

CGdiTextRenderer::~CGdiTextRenderer() {
    for (HFONT f : m_fonts)
        if (f) ::DeleteObject(f);
    if (m_default) ::DeleteObject(m_default);
    if (m_dc) ::DeleteDC(m_dc);
}

HFONT CGdiTextRenderer::GetFont(int index) {
    const int count = static_cast<int>(m_settings.fonts.size());
    if (index < 0 || index >= count) index = m_settings.defaultFont;
    if (index >= 0 && index < count) {
        if (m_fonts.size() < static_cast<size_t>(count)) m_fonts.resize(static_cast<size_t>(count), nullptr);
        HFONT& f = m_fonts[static_cast<size_t>(index)];
        if (!f) f = MakeFont(m_settings.fonts[static_cast<size_t>(index)], m_settings.alphaBackground);
        if (f) return f;
    }
    if (!m_default) {
        LOGFONTW lf = DefaultGuiFont(m_settings.alphaBackground);
        m_default = ::CreateFontIndirectW(&lf);
    }
    return m_default;
}

int CGdiTextRenderer::GetFontHeight(int fontIndex) {
    HGDIOBJ old = ::SelectObject(m_dc, GetFont(fontIndex));
    TEXTMETRICW tm = {};
    ::GetTextMetricsW(m_dc, &tm);
    ::SelectObject(m_dc, old);
    return tm.tmHeight;
}

void CGdiTextRenderer::DrawText(UiBitmap& target, const UiRect& clip, const UiRect& rc, const CDuiString& text,
                                uint32_t rgb, int fontIndex, unsigned style) {
    UiRect area = UiIntersect(UiIntersect(clip, rc), UiRect{0, 0, target.width, target.height});
    if (area.IsEmpty() || text.empty()) return;
    const int w = area.Width(), h = area.Height();

    // White text on black in a scratch bitmap gives the coverage of every pixel.
    BITMAPINFO bi = Dib32Info(w, h);
    void* bits = nullptr;
    HBITMAP bmp = ::CreateDIBSection(m_dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bmp) return;
    HGDIOBJ oldBmp = ::SelectObject(m_dc, bmp);
    HGDIOBJ oldFont = ::SelectObject(m_dc, GetFont(fontIndex));
    std::fill_n(static_cast<uint32_t*>(bits), static_cast<size_t>(w) * h, 0u);
    ::SetBkMode(m_dc, TRANSPARENT);
    ::SetTextColor(m_dc, RGB(255, 255, 255));
    RECT r = {rc.left - area.left, rc.top - area.top, rc.right - area.left, rc.bottom - area.top};
    ::DrawTextW(m_dc, text.c_str(), static_cast<int>(text.size()), &r, style);
    ::GdiFlush();

    // Coverage is the brightest channel: with sub-pixel smoothing the three differ.
    std::vector<uint8_t> coverage(static_cast<size_t>(w) * static_cast<size_t>(h));
    const uint32_t* src = static_cast<const uint32_t*>(bits);
    for (size_t i = 0; i < coverage.size(); ++i) {
        const uint32_t p = src[i];
        coverage[i] = static_cast<uint8_t>(std::max({(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF}));
    }
    UiBlendCoverage(target, area, coverage.data(), rgb);
    ::SelectObject(m_dc, oldFont);
    ::SelectObject(m_dc, oldBmp);
    ::DeleteObject(bmp);
}
