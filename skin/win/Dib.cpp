/*
 * Makes top-down 32-bit bitmaps that GDI and plain code share; Create builds in locals and fills
 * the members only after every step succeeds, so failure leaves the holder empty.
 */
#include "skin/win/Dib.h"

BITMAPINFO Dib32Info(int width, int height) {
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;  // negative: rows top-down
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    return bi;
}

bool CDibSection::Create(int width, int height) {
    Reset();
    if (width <= 0 || height <= 0) return false;
    ScopedMemoryDC dc(::CreateCompatibleDC(nullptr));
    if (!dc.Get()) return false;
    BITMAPINFO bi = Dib32Info(width, height);
    void* bits = nullptr;
    ScopedGdiObject bitmap(::CreateDIBSection(dc.Get(), &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap.Get() || !bits) return false;
    // Reset needs this old bitmap back in the DC, since GDI will not delete one that is still
    // selected.
    m_previous = ::SelectObject(dc.Get(), bitmap.Get());
    m_dc = std::move(dc);
    m_bitmap = std::move(bitmap);
    m_bits = static_cast<uint32_t*>(bits);
    m_width = width;
    m_height = height;
    return true;
}

void CDibSection::Reset() {
    // The bitmap leaves the DC before either goes.
    if (m_dc.Get() && m_previous) ::SelectObject(m_dc.Get(), m_previous);
    m_previous = nullptr;
    m_bitmap.Reset();
    m_dc.Reset();
    // The pixels belong to the section, so this pointer dies with the bitmap.
    m_bits = nullptr;
    m_width = m_height = 0;
}
