// Image descriptions and colour values from arbitrary text, then the description
// drawn: a malformed description must stop cleanly, and whatever numbers it holds
// the painter touches only pixels inside the control and the area being painted.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "skin/core/UiPainter.h"
#include "skin/core/UiNumbers.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

// A 5 x 4 picture, every pixel different; with `alpha` some pixels are partly or
// fully transparent so the blending path runs too.
UiPreparedImage MakePicture(bool alpha) {
    UiPreparedImage image;
    image.bitmap.Resize(5, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) {
            uint32_t a = alpha ? static_cast<uint32_t>((x * 60 + y * 20) & 0xFF) : 255;
            const uint32_t c = a * static_cast<uint32_t>(x + 1) / 6;
            image.bitmap.Set(x, y, UiArgb(a, c, a / 2, a - c));
        }
    }
    image.hasAlpha = alpha;
    return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Bytes become character codes up to the first zero; codes above 0x7F reach the
    // parser as the non-ASCII characters of a wide string.
    std::wstring text;
    for (size_t i = 0; i < size && data[i] != 0; ++i) text.push_back(static_cast<wchar_t>(data[i]));

    UiParseColor(text.c_str());
    UiReadRect(text.c_str());
    UiReadSize(text.c_str());
    const UiImageDesc desc = UiParseImageDescription(text.c_str());
    // The name is the whole text or the value of a file item: never longer.
    Check(desc.name.size() <= text.size());

    static const UiPreparedImage kOpaque = MakePicture(false);
    static const UiPreparedImage kBlended = MakePicture(true);
    const UiRect control{3, 2, 17, 13};
    const UiRect paints[] = {{0, 0, 20, 15}, {5, 4, 9, 20}};
    const uint32_t background = 0xFF102030u;
    for (const UiPreparedImage* image : {&kOpaque, &kBlended}) {
        for (const UiRect& paint : paints) {
            UiBitmap target(20, 15, background);
            UiDrawImage(target, control, paint, *image, desc);
            const UiRect touched = UiIntersect(control, paint);
            for (int y = 0; y < target.height; ++y) {
                for (int x = 0; x < target.width; ++x) {
                    const bool inside = x >= touched.left && x < touched.right && y >= touched.top &&
                                        y < touched.bottom;
                    if (!inside) Check(target.At(x, y) == background);
                }
            }
        }
    }
    return 0;
}
