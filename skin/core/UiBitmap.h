// The kit's picture type: 32-bit pixels, rows top-down, each pixel a uint32_t
// 0xAARRGGBB in native order (bytes blue, green, red, alpha in memory on the
// little-endian machines we build for), colour channels premultiplied by alpha.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "UiTypes.h"

// A bitmap's pixels: one block from malloc, so that a decoder's output can be
// taken over and converted where it lies instead of being copied into a second
// buffer. Indexed, iterated and sized like a vector.
class UiPixelStore {
public:
    UiPixelStore() = default;
    UiPixelStore(const UiPixelStore& other) {
        if (other.m_size == 0) return;
        m_data = Allocate(other.m_size);
        m_size = other.m_size;
        std::memcpy(m_data, other.m_data, m_size * sizeof(uint32_t));
    }
    UiPixelStore(UiPixelStore&& other) noexcept
        : m_data(other.m_data), m_size(other.m_size), m_borrowed(other.m_borrowed) {
        other.m_data = nullptr;
        other.m_size = 0;
        other.m_borrowed = false;
    }
    UiPixelStore& operator=(UiPixelStore other) noexcept {
        swap(other);
        return *this;
    }
    ~UiPixelStore() { Release(); }
    void swap(UiPixelStore& other) noexcept {
        uint32_t* d = m_data;
        m_data = other.m_data;
        other.m_data = d;
        const size_t n = m_size;
        m_size = other.m_size;
        other.m_size = n;
        const bool b = m_borrowed;
        m_borrowed = other.m_borrowed;
        other.m_borrowed = b;
    }
    // Uses memory that belongs to someone else (a window's DIB section) without
    // taking it over: the store never frees it. The owner keeps it alive.
    void borrow(uint32_t* data, size_t count) {
        Release();
        m_data = count ? data : nullptr;
        m_size = m_data ? count : 0;
        m_borrowed = m_data != nullptr;
    }

    // `count` pixels, each `value`.
    void assign(size_t count, uint32_t value) {
        if (value == 0 && count != m_size) {
            // Fresh zeroed memory from the allocator (often pages not touched yet)
            // rather than a second pass writing zeros over it.
            if (count > SIZE_MAX / sizeof(uint32_t)) throw std::bad_alloc();
            void* p = count ? std::calloc(count, sizeof(uint32_t)) : nullptr;
            if (count && !p) throw std::bad_alloc();
            Release();
            m_data = static_cast<uint32_t*>(p);
            m_size = count;
            return;
        }
        Reset(count);
        if (count == 0) return;
        if (value == 0) std::memset(m_data, 0, count * sizeof(uint32_t));
        else
            for (size_t i = 0; i < count; ++i) m_data[i] = value;
    }
    // `count` pixels whose values are left unset: for a store written whole next.
    void allocate(size_t count) { Reset(count); }
    // Takes over `block` (from malloc) holding `count` pixels; with a count of 0
    // the block is freed and the store is empty.
    void adopt(void* block, size_t count) {
        Release();
        m_data = count ? static_cast<uint32_t*>(block) : nullptr;
        m_size = m_data ? count : 0;
        if (!count) std::free(block);
    }
    void clear() { Reset(0); }

    uint32_t* data() { return m_data; }
    const uint32_t* data() const { return m_data; }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    uint32_t& operator[](size_t i) { return m_data[i]; }
    const uint32_t& operator[](size_t i) const { return m_data[i]; }
    uint32_t* begin() { return m_data; }
    uint32_t* end() { return m_data + m_size; }
    const uint32_t* begin() const { return m_data; }
    const uint32_t* end() const { return m_data + m_size; }

private:
    static uint32_t* Allocate(size_t count) {
        if (count > SIZE_MAX / sizeof(uint32_t)) throw std::bad_alloc();
        void* p = std::malloc(count * sizeof(uint32_t));
        if (!p) throw std::bad_alloc();
        return static_cast<uint32_t*>(p);
    }
    void Reset(size_t count) {
        if (count == m_size && !m_borrowed) return;
        uint32_t* p = count ? Allocate(count) : nullptr;
        Release();
        m_data = p;
        m_size = count;
    }
    void Release() {
        if (!m_borrowed) std::free(m_data);
        m_data = nullptr;
        m_size = 0;
        m_borrowed = false;
    }

    uint32_t* m_data = nullptr;
    size_t m_size = 0;
    bool m_borrowed = false;
};

struct UiBitmap {
    int width = 0;
    int height = 0;
    UiPixelStore pixels;

    UiBitmap() = default;
    UiBitmap(int w, int h, uint32_t fill = 0) { Resize(w, h, fill); }

    void Resize(int w, int h, uint32_t fill = 0) {
        width = w > 0 ? w : 0;
        height = h > 0 ? h : 0;
        pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), fill);
    }
    // Paints straight into someone else's pixels (w x h, top-down), which must
    // outlive this use.
    void Borrow(uint32_t* data, int w, int h) {
        width = w > 0 ? w : 0;
        height = h > 0 ? h : 0;
        pixels.borrow(data, static_cast<size_t>(width) * static_cast<size_t>(height));
    }
    // The same size with the pixel values left unset, for a bitmap written whole next.
    void Allocate(int w, int h) {
        width = w > 0 ? w : 0;
        height = h > 0 ? h : 0;
        pixels.allocate(static_cast<size_t>(width) * static_cast<size_t>(height));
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

// A straight pixel premultiplied: each of the three low bytes times the top one
// (alpha) / 255, truncated; the order of the colour bytes does not matter. The one
// rule of the kit, for decoded pictures and icons alike. Without branches (edges
// and shadows mix alphas unpredictably): two channels in the 16-bit lanes of one
// word, each times alpha, and (x + 1 + (x >> 8)) >> 8, which is x / 255 truncated
// for every x up to 255 * 255.
inline uint32_t UiPremultiply(uint32_t straight) {
    const uint32_t a = straight >> 24;
    uint32_t lanes = (straight & 0x00FF00FFu) * a;
    uint32_t middle = ((straight >> 8) & 0xFFu) * a;
    lanes = ((lanes + 0x00010001u + ((lanes >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    middle = (middle + 1 + (middle >> 8)) >> 8;
    return (a << 24) | (middle << 8) | lanes;
}
