// Text for previews on Linux: the window core's text hook drawn with one TrueType
// font through stb_truetype. The faces a layout names (新宋体, 微软雅黑) are Windows
// fonts; every font entry is drawn with the one font given, at the entry's size.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "skin/core/UiWindowCore.h"

class CTrueTypeText : public IUiTextRenderer {
public:
    // `settings` supplies the window's font list and default font.
    explicit CTrueTypeText(const UiWindowSettings& settings);
    ~CTrueTypeText() override;

    // Loads face 0 of a TrueType file or collection.
    bool Load(const std::string& path, std::string* error);

    int GetFontHeight(int fontIndex) override;
    void DrawText(UiBitmap& target, const UiRect& clip, const UiRect& rc, const CDuiString& text, uint32_t rgb,
                  int fontIndex, unsigned style) override;

private:
    struct Metrics;
    struct FontInfo;
    const Metrics& MetricsFor(int fontIndex);
    // Pixel width of one line, as the glyphs are laid out when drawn.
    int LineWidth(const Metrics& m, const std::u32string& line);
    struct Coverage;
    // One line's glyphs into `out`, starting at x on the baseline.
    void PlotLine(const Metrics& m, const std::u32string& line, int x, int baseline, Coverage& out);

    const UiWindowSettings& m_settings;
    std::vector<unsigned char> m_data;
    std::unique_ptr<FontInfo> m_font;
    std::map<std::pair<int, bool>, std::unique_ptr<Metrics>> m_metrics;  // by pixel size and bold
};
