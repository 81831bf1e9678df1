// Whole layouts from arbitrary bytes: build, attach, place in a 64 x 48 client area,
// paint, take some pointer and key input and paint again. Pictures come from a tiny
// built-in source (two PNGs and a BMP; some names are missing) so the drawing code
// runs on whatever image descriptions the layout holds. The input may carry pictures
// of its own after the layout: each "#picture#" ends the part before it, and the
// parts after the layout are served too, so what the painter draws is fuzzed as well.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "skin/core/UiControls.h"
#include "skin/core/UiDialogBuilder.h"
#include "skin/core/UiPainter.h"
#include "skin/core/UiWindowCore.h"
#include "tests/support/BmpWriter.h"
#include "tests/support/PngWriter.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

// An 8-bit RGB or RGBA PNG (colour type 2 or 6) of deterministic noise.
std::vector<uint8_t> NoisePng(uint32_t width, uint32_t height, uint8_t colorType, uint32_t seed) {
    const size_t rowBytes = width * (colorType == 6 ? 4u : 3u);
    return testsupport::MakePng(width, height, colorType, 8, [&seed, rowBytes](uint32_t) {
        std::vector<uint8_t> row(rowBytes);
        for (uint8_t& b : row) {
            seed = seed * 1664525u + 1013904223u;
            b = static_cast<uint8_t>(seed >> 24);
        }
        return row;
    });
}

// A 24-bit BMP, 3 x 2: magenta in one corner for the masks to find.
std::vector<uint8_t> SmallBmp() {
    return testsupport::MakeBmp({{0x5A5046, 0x786E64, 0xFFFFFF}, {0xFF00FF, 0x1E140A, 0x3C3228}});
}

constexpr char kPictureMark[] = "#picture#";
constexpr size_t kPictureMarkLength = sizeof kPictureMark - 1;

class TinyPictures : public IUiPictureSource {
public:
    explicit TinyPictures(const std::vector<std::vector<uint8_t>>& fromInput) : m_fromInput(fromInput) {}

    bool LoadPicture(const CDuiString& name, const CDuiString&, std::vector<uint8_t>& bytes) override {
        static const std::vector<uint8_t> builtIn[3] = {NoisePng(4, 4, 2, 1), NoisePng(6, 5, 6, 2), SmallBmp()};
        // Any name: one of the built-in pictures, one of the input's, or missing.
        uint32_t h = 0;
        for (wchar_t c : name) h = h * 31 + static_cast<uint32_t>(c);
        const size_t which = h % (4 + m_fromInput.size());
        if (which == 3) return false;
        bytes = which < 3 ? builtIn[which] : m_fromInput[which - 4];
        return true;
    }

private:
    const std::vector<std::vector<uint8_t>>& m_fromInput;
};

// Stands in for GDI: font heights as the layout set them, text as a filled box, and
// a check that the kit never hands over a clip outside the bitmap.
class BoxText : public IUiTextRenderer {
public:
    explicit BoxText(const CUiWindowCore& core) : m_core(core) {}

    int GetFontHeight(int fontIndex) override {
        const auto& fonts = m_core.Settings().fonts;
        if (fontIndex >= 0 && fontIndex < static_cast<int>(fonts.size())) return fonts[static_cast<size_t>(fontIndex)].size;
        return 12;
    }

    void DrawText(UiBitmap& target, const UiRect& clip, const UiRect& rc, const CDuiString&, uint32_t rgb,
                  int, unsigned) override {
        const UiRect bounds{0, 0, target.width, target.height};
        Check(UiIntersect(clip, bounds) == clip);
        UiFillRect(target, rc, 0xFF000000u | rgb, clip);
    }

private:
    const CUiWindowCore& m_core;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The layout, then the input's pictures, each in an exact-size copy, so a read
    // past the end of any is an AddressSanitizer report.
    std::vector<std::vector<uint8_t>> parts;
    const uint8_t* const end = data + size;
    for (const uint8_t* p = data;;) {
        const uint8_t* next = std::search(p, end, kPictureMark, kPictureMark + kPictureMarkLength);
        parts.emplace_back(p, next);
        if (next == end) break;
        p = next + kPictureMarkLength;
    }
    const std::vector<uint8_t> bytes = std::move(parts.front());
    parts.erase(parts.begin());
    TinyPictures pictures(parts);

    CUiWindowCore core;
    BoxText text(core);
    core.SetPictureSource(&pictures);
    core.SetTextRenderer(&text);
    CDialogBuilder builder;
    CControlUI* root = builder.Create(bytes.empty() ? nullptr : bytes.data(), bytes.size(), &core);
    if (!root) {
        Check(!builder.GetError().empty());
        return 0;
    }
    core.AttachRoot(root);
    core.SetClientSize(64, 48);
    UiBitmap frame(64, 48, 0xDEADBEEFu);
    core.Paint(frame, UiRect{0, 0, 64, 48});

    // Hover, press, drag out, release; then the keyboard.
    core.OnMouseMove(32, 24);
    core.OnButtonDown(32, 24, false);
    core.OnMouseMove(3, 40);
    core.OnButtonUp(3, 40);
    core.OnButtonDown(10, 10, true);
    core.OnCaptureLost();
    core.MoveFocus(true);
    core.OnKeyDown(0x20);
    core.MoveFocus(false);
    core.OnMouseLeave();
    core.Paint(frame, core.TakeInvalidRect());

    // Placed again in a much smaller window.
    core.SetClientSize(7, 3);
    UiBitmap small(7, 3);
    core.Paint(small, UiRect{0, 0, 7, 3});
    return 0;
}
