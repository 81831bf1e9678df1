// The kit's bitmaps on the Win32 side: 32 bits a pixel, rows top-down, bytes blue,
// green, red and alpha, the layout of the core's UiBitmap.
#pragma once

#include <windows.h>

#include <cstdint>

#include "skin/win/Scoped.h"

// The header of a w x h bitmap in that layout.
BITMAPINFO Dib32Info(int width, int height);

// A DIB section in that layout, selected into a memory DC of its own for as long as
// it lives: GDI draws into it through the DC, and the core reads and writes its
// pixels in place.
class CDibSection {
public:
    CDibSection() = default;
    ~CDibSection() { Reset(); }
    CDibSection(const CDibSection&) = delete;
    CDibSection& operator=(const CDibSection&) = delete;

    // Replaces whatever it held by a new section of width x height (contents
    // undefined). False, and nothing held, when it cannot be made.
    bool Create(int width, int height);
    void Reset();

    bool IsValid() const { return m_bits != nullptr; }
    HDC DC() const { return m_dc.Get(); }
    uint32_t* Bits() const { return m_bits; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    ScopedMemoryDC m_dc;
    ScopedGdiObject m_bitmap;
    HGDIOBJ m_previous = nullptr;  // what the DC held before our bitmap
    uint32_t* m_bits = nullptr;
    int m_width = 0;
    int m_height = 0;
};
