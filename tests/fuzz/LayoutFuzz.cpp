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

#include <zlib.h>

#include "skin/core/UiControls.h"
#include "skin/core/UiDialogBuilder.h"
#include "skin/core/UiPainter.h"
#include "skin/core/UiWindowCore.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

void PutBe32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void PutLe(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void PutChunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
    PutBe32(png, static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    png.insert(png.end(), body.begin(), body.end());
    PutBe32(png, static_cast<uint32_t>(crc32(0L, body.data(), static_cast<uInt>(body.size()))));
}

// An 8-bit PNG (colour type 2 or 6) from raw rows of `channels` bytes per pixel.
std::vector<uint8_t> MakePng(int width, int height, int channels, uint32_t seed) {
    std::vector<uint8_t> raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // filter: none
        for (int x = 0; x < width * channels; ++x) {
            seed = seed * 1664525u + 1013904223u;
            raw.push_back(static_cast<uint8_t>(seed >> 24));
        }
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    Check(compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size())) == Z_OK);
    packed.resize(packedSize);

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    PutBe32(ihdr, static_cast<uint32_t>(width));
    PutBe32(ihdr, static_cast<uint32_t>(height));
    ihdr.insert(ihdr.end(), {8, static_cast<uint8_t>(channels == 4 ? 6 : 2), 0, 0, 0});
    PutChunk(png, "IHDR", ihdr);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", {});
    return png;
}

// A 24-bit bottom-up BMP, 3 x 2: magenta in one corner for the masks to find.
std::vector<uint8_t> MakeBmp() {
    const uint32_t width = 3, height = 2, stride = 12;
    std::vector<uint8_t> bmp = {'B', 'M'};
    PutLe(bmp, 54 + stride * height, 4);
    PutLe(bmp, 0, 4);
    PutLe(bmp, 54, 4);
    PutLe(bmp, 40, 4);
    PutLe(bmp, width, 4);
    PutLe(bmp, height, 4);
    PutLe(bmp, 1, 2);
    PutLe(bmp, 24, 2);
    PutLe(bmp, 0, 4);
    PutLe(bmp, stride * height, 4);
    PutLe(bmp, 2835, 4);
    PutLe(bmp, 2835, 4);
    PutLe(bmp, 0, 4);
    PutLe(bmp, 0, 4);
    const uint8_t rows[2][12] = {{0xFF, 0x00, 0xFF, 10, 20, 30, 40, 50, 60, 0, 0, 0},
                                 {70, 80, 90, 100, 110, 120, 0xFF, 0xFF, 0xFF, 0, 0, 0}};
    for (const auto& row : rows) bmp.insert(bmp.end(), row, row + 12);
    return bmp;
}

constexpr char kPictureMark[] = "#picture#";
constexpr size_t kPictureMarkLength = sizeof kPictureMark - 1;

class TinyPictures : public IUiPictureSource {
public:
    explicit TinyPictures(const std::vector<std::vector<uint8_t>>& fromInput) : m_fromInput(fromInput) {}

    bool LoadPicture(const CDuiString& name, const CDuiString&, std::vector<uint8_t>& bytes) override {
        static const std::vector<uint8_t> builtIn[3] = {MakePng(4, 4, 3, 1), MakePng(6, 5, 4, 2), MakeBmp()};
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
