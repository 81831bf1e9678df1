// Small value types shared by the kit's portable core and the Win32 half.
#pragma once

#include <cstdint>
#include <string>

// A rectangle in pixels: left, top, right, bottom (right and bottom exclusive),
// laid out like the Win32 RECT so the Win32 half can convert field by field.
struct UiRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool operator==(const UiRect& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(const UiRect& o) const { return !(*this == o); }
};

// Placed and drawn rectangles keep every coordinate within +-kUiFarCoordinate,
// whatever numbers a layout holds, so a width, a height or the sum of two
// coordinates always fits an int.
constexpr int32_t kUiFarCoordinate = 1 << 29;

// A rectangle from 64-bit sums (margins and offsets added to coordinates), each
// coordinate brought back within +-kUiFarCoordinate.
inline UiRect UiClampedRect(int64_t l, int64_t t, int64_t r, int64_t b) {
    auto c = [](int64_t v) {
        return static_cast<int32_t>(v < -kUiFarCoordinate ? -kUiFarCoordinate
                                                          : (v > kUiFarCoordinate ? kUiFarCoordinate : v));
    };
    return UiRect{c(l), c(t), c(r), c(b)};
}

// A size in pixels, laid out like the Win32 SIZE.
struct UiSize {
    int32_t cx = 0;
    int32_t cy = 0;
    bool operator==(const UiSize& o) const { return cx == o.cx && cy == o.cy; }
    bool operator!=(const UiSize& o) const { return !(*this == o); }
};

// The kit's string: wide text (UTF-16 on Windows, UTF-32 on Linux builds of the core).
class CDuiString : public std::wstring {
public:
    using std::wstring::wstring;
    CDuiString() = default;
    CDuiString(const std::wstring& s) : std::wstring(s) {}
    CDuiString(std::wstring&& s) : std::wstring(std::move(s)) {}

    const wchar_t* GetData() const { return c_str(); }
    int GetLength() const { return static_cast<int>(size()); }
    bool IsEmpty() const { return empty(); }
};
