#include "skin/core/UiScale.h"

#include <algorithm>

#include "skin/core/UiNumbers.h"

int64_t UiScaleWide(int64_t v, int dpi) {
    if (dpi == kUiBaseDpi) return v;
    // Layout sums stay far inside this, so the product cannot overflow.
    constexpr int64_t kFar = int64_t{1} << 40;
    v = std::min(std::max(v, -kFar), kFar);
    const int64_t n = v * dpi;
    const int64_t half = kUiBaseDpi / 2;
    return n >= 0 ? (n + half) / kUiBaseDpi : -((-n + half) / kUiBaseDpi);
}

int32_t UiScale(int32_t v, int dpi) {
    return UiSaturate32(UiScaleWide(v, dpi));
}

UiRect UiScaleRect(const UiRect& r, int dpi) {
    return UiRect{UiScale(r.left, dpi), UiScale(r.top, dpi), UiScale(r.right, dpi), UiScale(r.bottom, dpi)};
}

UiSize UiScaleSize(const UiSize& s, int dpi) {
    return UiSize{UiScale(s.cx, dpi), UiScale(s.cy, dpi)};
}

int UiFitDpi(int dpi, UiSize design, UiSize room) {
    const auto fits = [&](int d) { return UiScale(design.cx, d) <= room.cx && UiScale(design.cy, d) <= room.cy; };
    if (dpi <= kUiBaseDpi || fits(dpi)) return std::max(dpi, kUiBaseDpi);
    // The scaled size grows with the DPI: the largest one that fits, found by halving.
    int lo = kUiBaseDpi, hi = dpi;  // lo is never wrong (the floor), hi does not fit
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        if (fits(mid)) lo = mid;
        else hi = mid;
    }
    return lo;
}
