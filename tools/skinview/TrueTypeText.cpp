#include "tools/skinview/TrueTypeText.h"

#include <algorithm>
#include <cmath>

#include "skin/core/UiControls.h"
#include "skin/core/UiPainter.h"
#include "tools/skinview/SkinSource.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

// The system's default GUI font is 12 pixels high where a layout declares none.
constexpr int kDefaultFontSize = 12;

struct CTrueTypeText::FontInfo {
    stbtt_fontinfo info;
};

struct CTrueTypeText::Metrics {
    float scale = 0;
    int ascent = 0;   // pixels above the baseline
    int descent = 0;  // pixels below it
    bool bold = false;
    int Height() const { return ascent + descent; }
};

CTrueTypeText::CTrueTypeText(const UiWindowSettings& settings) : m_settings(settings) {}
CTrueTypeText::~CTrueTypeText() = default;

bool CTrueTypeText::Load(const std::string& path, std::string* error) {
    if (!ReadWholeFile(path, m_data, 256u * 1024u * 1024u) || m_data.empty()) {
        *error = "cannot read the font " + path;
        return false;
    }
    const int offset = stbtt_GetFontOffsetForIndex(m_data.data(), 0);
    auto font = std::make_unique<FontInfo>();
    if (offset < 0 || !stbtt_InitFont(&font->info, m_data.data(), offset)) {
        *error = path + " is not a TrueType font";
        return false;
    }
    m_font = std::move(font);
    m_metrics.clear();
    return true;
}

const CTrueTypeText::Metrics& CTrueTypeText::MetricsFor(int fontIndex) {
    // The same choice as the Windows text hook: an index outside the list means
    // the window's default font, and no default means the system's GUI font.
    const auto& fonts = m_settings.fonts;
    const int count = static_cast<int>(fonts.size());
    if (fontIndex < 0 || fontIndex >= count) fontIndex = m_settings.defaultFont;
    int size = kDefaultFontSize;
    bool bold = false;
    if (fontIndex >= 0 && fontIndex < count) {
        const UiFontSpec& entry = fonts[static_cast<size_t>(fontIndex)];
        if (entry.size > 0) size = entry.size;
        bold = entry.bold;
    }
    // At the window's scale, as the client makes its fonts.
    size = UiScale(size, m_settings.dpi);
    auto& slot = m_metrics[{size, bold}];
    if (!slot) {
        slot = std::make_unique<Metrics>();
        // A layout font size is the em height in pixels (a negative LOGFONT height).
        slot->scale = stbtt_ScaleForMappingEmToPixels(&m_font->info, static_cast<float>(size));
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&m_font->info, &ascent, &descent, &gap);
        slot->ascent = static_cast<int>(std::ceil(ascent * slot->scale));
        slot->descent = static_cast<int>(std::ceil(-descent * slot->scale));
        slot->bold = bold;
    }
    return *slot;
}

int CTrueTypeText::GetFontHeight(int fontIndex) {
    if (!m_font) return kDefaultFontSize;
    return MetricsFor(fontIndex).Height();
}

namespace {

// Whole-pixel advances, as the platform's text output lays out a line.
int Advance(const stbtt_fontinfo& info, float scale, int glyph, int prev, bool bold) {
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&info, glyph, &adv, &lsb);
    int kern = prev ? stbtt_GetGlyphKernAdvance(&info, prev, glyph) : 0;
    // A synthesised bold face is one pixel wider per character.
    return static_cast<int>(std::lround(kern * scale)) + static_cast<int>(std::lround(adv * scale)) + (bold ? 1 : 0);
}

// Splits text into lines of code points; single-line text is one line. Control
// characters draw nothing; without "no prefix" an ampersand marks a mnemonic and
// is not shown ("&&" shows one).
std::vector<std::u32string> SplitLines(const CDuiString& text, unsigned style) {
    std::vector<std::u32string> lines(1);
    const bool single = (style & UI_DT_SINGLELINE) != 0;
    const bool prefix = (style & UI_DT_NOPREFIX) == 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = static_cast<char32_t>(text[i]);
        if (c == U'\n' && !single) {
            lines.emplace_back();
            continue;
        }
        if (c < 0x20) continue;
        if (prefix && c == U'&') {
            if (i + 1 < text.size() && text[i + 1] == L'&') ++i;
            else continue;
        }
        lines.back().push_back(c);
    }
    return lines;
}

}  // namespace

int CTrueTypeText::LineWidth(const Metrics& m, const std::u32string& line) {
    int width = 0, prev = 0;
    for (char32_t c : line) {
        const int glyph = stbtt_FindGlyphIndex(&m_font->info, static_cast<int>(c));
        width += Advance(m_font->info, m.scale, glyph, prev, m.bold);
        prev = glyph;
    }
    return width;
}

// The coverage of a whole text over its area, gathered before any of it is
// blended, so that overlapping glyphs do not blend twice.
struct CTrueTypeText::Coverage {
    UiRect area;
    std::vector<uint8_t> bytes;            // area.Width() a row
    std::vector<unsigned char> glyphBits;  // scratch for one glyph

    explicit Coverage(const UiRect& a)
        : area(a), bytes(static_cast<size_t>(a.Width()) * static_cast<size_t>(a.Height()), 0) {}

    void Plot(int x, int y, uint8_t a) {
        if (x < area.left || x >= area.right || y < area.top || y >= area.bottom) return;
        uint8_t& c = bytes[static_cast<size_t>(y - area.top) * static_cast<size_t>(area.Width()) +
                           static_cast<size_t>(x - area.left)];
        c = std::max(c, a);
    }

    // The glyph in glyphBits, gw x gh, with its top-left pixel at (left, top).
    void PlotGlyph(int gw, int gh, int left, int top, bool bold) {
        for (int gy = 0; gy < gh; ++gy) {
            for (int gx = 0; gx < gw; ++gx) {
                const uint8_t a = glyphBits[static_cast<size_t>(gy) * static_cast<size_t>(gw) + static_cast<size_t>(gx)];
                if (!a) continue;
                Plot(left + gx, top + gy, a);
                // Bold where the font has none: every stroke doubled one pixel to the right.
                if (bold) Plot(left + gx + 1, top + gy, a);
            }
        }
    }
};

void CTrueTypeText::PlotLine(const Metrics& m, const std::u32string& line, int x, int baseline, Coverage& out) {
    int prev = 0;
    for (char32_t c : line) {
        const int glyph = stbtt_FindGlyphIndex(&m_font->info, static_cast<int>(c));
        if (prev) x += static_cast<int>(std::lround(stbtt_GetGlyphKernAdvance(&m_font->info, prev, glyph) * m.scale));
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBox(&m_font->info, glyph, m.scale, m.scale, &x0, &y0, &x1, &y1);
        const int gw = x1 - x0, gh = y1 - y0;
        if (gw > 0 && gh > 0) {
            out.glyphBits.assign(static_cast<size_t>(gw) * static_cast<size_t>(gh), 0);
            stbtt_MakeGlyphBitmap(&m_font->info, out.glyphBits.data(), gw, gh, gw, m.scale, m.scale, glyph);
            out.PlotGlyph(gw, gh, x + x0, baseline + y0, m.bold);
        }
        int adv = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&m_font->info, glyph, &adv, &lsb);
        x += static_cast<int>(std::lround(adv * m.scale)) + (m.bold ? 1 : 0);
        prev = glyph;
    }
}

void CTrueTypeText::DrawText(UiBitmap& target, const UiRect& clip, const UiRect& rc, const CDuiString& text,
                             uint32_t rgb, int fontIndex, unsigned style) {
    if (!m_font || text.empty()) return;
    // Text never leaves its rectangle.
    const UiRect area = UiIntersect(UiIntersect(clip, rc), UiRect{0, 0, target.width, target.height});
    if (area.IsEmpty()) return;
    const Metrics& m = MetricsFor(fontIndex);
    const std::vector<std::u32string> lines = SplitLines(text, style);

    // Vertical placement applies to a single line only, as on Windows.
    int top = rc.top;
    if (style & UI_DT_SINGLELINE) {
        if (style & UI_DT_BOTTOM) top = rc.bottom - m.Height();
        else if (style & UI_DT_VCENTER) top = rc.top + (rc.Height() - m.Height()) / 2;
    }

    Coverage coverage(area);
    for (size_t li = 0; li < lines.size(); ++li) {
        const std::u32string& line = lines[li];
        int x = rc.left;
        if (style & UI_DT_CENTER) x = rc.left + (rc.Width() - LineWidth(m, line)) / 2;
        else if (style & UI_DT_RIGHT) x = rc.right - LineWidth(m, line);
        PlotLine(m, line, x, top + static_cast<int>(li) * m.Height() + m.ascent, coverage);
    }
    // Blended as the client blends GDI's coverage.
    UiBlendCoverage(target, area, coverage.bytes.data(), rgb);
}
