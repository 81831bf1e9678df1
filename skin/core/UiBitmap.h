// The kit's picture type: 32-bit pixels, rows top-down, each pixel a uint32_t
// 0xAARRGGBB in native order (bytes blue, green, red, alpha in memory on the
// little-endian machines we build for), colour channels premultiplied by alpha.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "UiTypes.h"

struct UiBitmap {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    UiBitmap() = default;
    UiBitmap(int w, int h, uint32_t fill = 0) { Resize(w, h, fill); }

    void Resize(int w, int h, uint32_t fill = 0) {
        width = w > 0 ? w : 0;
        height = h > 0 ? h : 0;
        pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), fill);
    }
    bool IsEmpty() const { return width <= 0 || height <= 0; }
    uint32_t* Row(int y) { return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width); }
    const uint32_t* Row(int y) const { return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width); }
    uint32_t At(int x, int y) const { return Row(y)[x]; }
    void Set(int x, int y, uint32_t v) { Row(y)[x] = v; }
};

inline uint32_t UiArgb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}
