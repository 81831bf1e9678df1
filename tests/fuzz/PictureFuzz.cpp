// Picture bytes from arbitrary input: decoded (PNG or BMP, one entry for both),
// brought to other sizes,
// premultiplied and masked as a window prepares them, then drawn. A picture either
// fails with the result left alone, or comes out premultiplied with row runs that
// describe it, its mask colour gone, and "has transparency" set whenever it has any.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "skin/core/UiPainter.h"
#include "skin/core/UiPicture.h"

namespace {

// A broken promise names itself before the abort that libFuzzer reports.
[[noreturn]] void Fail(int line, const char* what) {
    std::fprintf(stderr, "PictureFuzz.cpp:%d: check failed: %s\n", line, what);
    std::abort();
}
#define Check(condition) ((condition) ? (void)0 : Fail(__LINE__, #condition))

// What every prepared picture must be, whatever it was made from.
void CheckPrepared(const UiPreparedImage& img, bool alphaBackground) {
    const UiBitmap& b = img.bitmap;
    Check(b.width > 0 && b.height > 0 && b.width <= 16384 && b.height <= 16384);
    Check(static_cast<long long>(b.width) * b.height <= 64LL * 1024 * 1024);
    Check(img.runs.Describes(b));
    Check(img.runs.premultiplied);
    bool transparent = false;
    for (int y = 0; y < b.height; ++y) {
        const uint32_t* row = b.Row(y);
        int x = 0;
        for (uint32_t k = img.runs.first[static_cast<size_t>(y)]; k < img.runs.first[static_cast<size_t>(y) + 1]; ++k) {
            const UiRowRuns::Run& run = img.runs.runs[k];
            Check(run.end > x && run.end <= b.width);
            for (; x < run.end; ++x) {
                const uint32_t p = row[x];
                const uint32_t a = p >> 24;
                Check((p & 0xFF) <= a && ((p >> 8) & 0xFF) <= a && ((p >> 16) & 0xFF) <= a);
                transparent |= a != 255;
                if (run.kind == UiRowRuns::kClear) Check(p == 0);
                if (run.kind == UiRowRuns::kOpaque) Check(a == 255);
            }
        }
        Check(x == b.width);
    }
    if (transparent || alphaBackground) Check(img.hasAlpha);
}

// Draws the picture stretched and as a nine-grid; nothing outside the control changes.
void Draw(const UiPreparedImage& img) {
    static const wchar_t* const kDescriptions[] = {
        L"p", L"file='p' corner='2,3,1,2'", L"file='p' source='1,1,9,7' fade='180'",
        L"file='p' corner='1,1,1,1' xtiled='true' ytiled='true'",
    };
    const UiRect control{2, 1, 21, 14};
    const uint32_t background = 0xFF203040u;
    for (const wchar_t* text : kDescriptions) {
        UiBitmap target(24, 16, background);
        UiDrawImage(target, control, UiRect{0, 0, 24, 16}, img, UiParseImageDescription(text));
        for (int y = 0; y < target.height; ++y)
            for (int x = 0; x < target.width; ++x)
                if (x < control.left || x >= control.right || y < control.top || y >= control.bottom)
                    Check(target.At(x, y) == background);
    }
}

}  // namespace

// A prepared picture brought to other sizes keeps premultiplied pixels.
void Resampled(const UiPreparedImage& img) {
    const UiBitmap& b = img.bitmap;
    for (UiSize to : {UiSize{b.width * 3 / 2 + 1, b.height * 3 / 2 + 1}, UiSize{b.width / 2 + 1, b.height / 3 + 1}}) {
        if (static_cast<long long>(to.cx) * to.cy > 1 << 20) continue;
        UiBitmap out;
        UiResampleArea(b, to.cx, to.cy, out);
        Check(out.width == to.cx && out.height == to.cy);
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) {
                const uint32_t px = out.At(x, y), a = px >> 24;
                Check((px & 0xFF) <= a && ((px >> 8) & 0xFF) <= a && ((px >> 16) & 0xFF) <= a);
            }
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An exact-size copy, so a read past the end is an AddressSanitizer report.
    const std::vector<uint8_t> bytes(data, data + size);
    const uint8_t* p = bytes.empty() ? nullptr : bytes.data();

    UiPreparedImage plain;
    plain.bitmap.Resize(1, 1, 0x12345678u);
    if (!UiPrepareImage(p, bytes.size(), false, 0, false, plain)) {
        // A refusal leaves the result as it was.
        Check(plain.bitmap.width == 1 && plain.bitmap.height == 1 && plain.bitmap.At(0, 0) == 0x12345678u);
        return 0;
    }
    CheckPrepared(plain, false);
    Draw(plain);
    Resampled(plain);

    // Again with the colour of the middle pixel as the mask, in a window with an alpha
    // background: the bytes decode the same, so exactly the pixels of that colour go.
    const UiBitmap& b = plain.bitmap;
    const uint32_t mask = b.At(b.width / 2, b.height / 2);
    UiPreparedImage masked;
    Check(UiPrepareImage(p, bytes.size(), true, mask, true, masked));
    CheckPrepared(masked, true);
    Check(masked.bitmap.width == b.width && masked.bitmap.height == b.height);
    for (int y = 0; y < b.height; ++y) {
        for (int x = 0; x < b.width; ++x) {
            const uint32_t before = b.At(x, y);
            Check(masked.bitmap.At(x, y) == (before == mask ? 0u : before));
        }
    }
    Draw(masked);
    return 0;
}
