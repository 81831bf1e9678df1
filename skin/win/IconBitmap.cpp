#include "skin/win/IconBitmap.h"

#include <vector>

#include "skin/win/Dib.h"

namespace {

// Reads `bitmap` as `width` x `height` 32-bit pixels, top row first.
bool ReadPixels(HBITMAP bitmap, int width, int height, std::vector<uint32_t>& pixels) {
    BITMAPINFO bi = Dib32Info(width, height);
    pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    const ScopedMemoryDC dc(::CreateCompatibleDC(nullptr));
    if (!dc.Get()) return false;
    // GetDIBits wants the bitmap not selected into any DC; icon bitmaps never are.
    return ::GetDIBits(dc.Get(), bitmap, 0, static_cast<UINT>(height), pixels.data(), &bi, DIB_RGB_COLORS) == height;
}

}  // namespace

bool IconToBitmap(HICON icon, UiBitmap& out) {
    ICONINFO info = {};
    if (!icon || !::GetIconInfo(icon, &info)) return false;
    // GetIconInfo hands out copies of the icon's bitmaps: ours to delete.
    const ScopedGdiObject ownedColor(info.hbmColor), ownedMask(info.hbmMask);

    BITMAP bm = {};
    if (!::GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof(bm), &bm)) return false;
    const int width = bm.bmWidth;
    // A monochrome icon stacks its AND mask over its XOR image in one bitmap.
    const int height = info.hbmColor ? bm.bmHeight : bm.bmHeight / 2;
    if (width <= 0 || height <= 0 || !info.hbmMask) return false;

    std::vector<uint32_t> mask;
    if (!ReadPixels(info.hbmMask, width, info.hbmColor ? height : height * 2, mask)) return false;
    std::vector<uint32_t> color;
    if (info.hbmColor) {
        if (!ReadPixels(info.hbmColor, width, height, color)) return false;
    } else {
        color.assign(mask.begin() + static_cast<std::ptrdiff_t>(width) * height, mask.end());
        mask.resize(static_cast<size_t>(width) * height);
    }

    // Icons without an alpha channel read back with alpha 0 everywhere.
    bool hasAlphaChannel = false;
    if (info.hbmColor) {
        for (uint32_t p : color) {
            if (p >> 24) {
                hasAlphaChannel = true;
                break;
            }
        }
    }
    out.Resize(width, height);
    for (size_t i = 0; i < color.size(); ++i) {
        // Mask pixels read back white where the icon is transparent.
        uint32_t a = hasAlphaChannel ? color[i] >> 24 : ((mask[i] & 0xFFFFFF) ? 0u : 255u);
        out.pixels[i] = UiPremultiply((a << 24) | (color[i] & 0xFFFFFF));
    }
    return true;
}

bool HasTransparency(const UiBitmap& bitmap) {
    for (uint32_t p : bitmap.pixels) {
        if ((p >> 24) != 0xFF) return true;
    }
    return false;
}
