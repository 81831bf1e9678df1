// Image descriptions, colours, pixel preparation and the software painter that puts
// prepared pictures into a window's off-screen bitmap.
//
// Pixel arithmetic used throughout (all integer, documented because tests check it
// to the last bit):
//
//  * Blending (premultiplied source-over with a constant opacity `fade`):
//        s'  = round(s * fade / 255)            for each channel of the source, alpha too
//        out = s' + round(d * (255 - s'a) / 255) for each channel, saturated at 255
//    round(x / 255) is computed as (x + 128 + ((x + 128) >> 8)) >> 8, which equals
//    the nearest integer for every x in 0..65025 (x / 255 is never exactly halfway,
//    255 being odd). Two channels are processed at once in the 0x00FF00FF lanes of
//    a 32-bit word. With a valid premultiplied source the saturation never acts;
//    it only keeps malformed pixels (colour above alpha) from spilling into the
//    neighbouring channel.
//
//  * Opaque stretching ("half-tone"): an area-average box filter. Along each axis a
//    destination pixel covers exactly sw/dw source pixels; each source pixel it
//    touches is weighted by the covered length, the weights being scaled to sum to
//    exactly 4096 (cumulative rounding, so a uniform area stays exactly uniform and
//    a 1:1 axis is exact). The two axes are applied one after the other without
//    intermediate rounding and the final value is rounded to nearest:
//        out = (sum_y wy * sum_x wx * c + 2^23) >> 24
//    e.g. a 2x2 block averaged into one pixel gives (c0 + c1 + c2 + c3 + 2) >> 2.
//
//  * Nearest-neighbour stretching (blend path): destination pixel i of a span dw wide
//    samples the source pixel under its centre:
//        sx = s.left + ((2 * i + 1) * sw) / (2 * dw)
//    Equal sizes map 1:1; an n-times enlargement repeats every pixel exactly n
//    times; the mapping is mirror-symmetric except where a centre falls exactly on
//    a source pixel boundary, where the right (lower) pixel is taken.
#include "UiImage.h"

#include <algorithm>
#include <cstring>

#include "UiNumbers.h"

// ---------------------------------------------------------------------------
// Colours and descriptions

namespace {

bool IsCSpace(wchar_t c) {
    return c == L' ' || (c >= L'\t' && c <= L'\r');
}

// Description white space: every character code from 1 to 32.
bool IsDescSpace(wchar_t c) {
    return c > 0 && c <= 32;
}

int HexValue(wchar_t c) {
    if (c >= L'0' && c <= L'9') return static_cast<int>(c - L'0');
    if (c >= L'a' && c <= L'f') return static_cast<int>(c - L'a') + 10;
    if (c >= L'A' && c <= L'F') return static_cast<int>(c - L'A') + 10;
    return -1;
}

void ApplyItem(UiImageDesc& desc, const CDuiString& key, const CDuiString& value) {
    const wchar_t* v = value.c_str();
    if (key == L"file" || key == L"res") {
        desc.name = value;
    } else if (key == L"restype") {
        desc.resType = value;
    } else if (key == L"source") {
        desc.source = UiReadRect(v);
    } else if (key == L"corner") {
        desc.corner = UiReadRect(v);
    } else if (key == L"dest") {
        desc.dest = UiReadRect(v);
        desc.hasDest = true;
    } else if (key == L"mask") {
        desc.mask = UiParseColor(v);
        desc.hasMask = true;
    } else if (key == L"fade") {
        const int32_t f = UiReadInt(v);
        desc.fade = static_cast<uint8_t>(f < 0 ? 0 : (f > 255 ? 255 : f));
    } else if (key == L"hole") {
        desc.hole = UiReadBool(v);
    } else if (key == L"xtiled") {
        desc.xtiled = UiReadBool(v);
    } else if (key == L"ytiled") {
        desc.ytiled = UiReadBool(v);
    }
    // Any other key is someone else's business: ignored.
}

}  // namespace

uint32_t UiParseColor(const wchar_t* text) {
    if (!text) return 0;
    const wchar_t* p = text;
    if (*p == L'#') ++p;
    while (IsCSpace(*p)) ++p;
    if (p[0] == L'0' && (p[1] == L'x' || p[1] == L'X') && HexValue(p[2]) >= 0) p += 2;
    uint32_t value = 0;
    bool saturated = false;
    for (int digit; (digit = HexValue(*p)) >= 0; ++p) {
        // Like the C library's unsigned reading on a 32-bit ULONG: too many digits
        // give the largest value rather than wrapping round.
        if (value > 0x0FFFFFFFu) saturated = true;
        value = (value << 4) | static_cast<uint32_t>(digit);
    }
    return saturated ? 0xFFFFFFFFu : value;
}

UiImageDesc UiParseImageDescription(const wchar_t* text) {
    UiImageDesc desc;
    if (!text) return desc;
    desc.name = text;  // a bare name, unless a file or res item says otherwise

    const wchar_t* p = text;
    CDuiString key;
    CDuiString value;
    while (*p != L'\0') {
        while (IsDescSpace(*p)) ++p;
        const wchar_t* keyStart = p;
        while (*p != L'\0' && *p != L'=' && !IsDescSpace(*p)) ++p;
        key.assign(keyStart, p);
        while (IsDescSpace(*p)) ++p;
        if (*p != L'=') break;
        ++p;
        while (IsDescSpace(*p)) ++p;
        if (*p != L'\'') break;
        ++p;
        const wchar_t* valueStart = p;
        while (*p != L'\0' && *p != L'\'') ++p;
        if (*p != L'\'') break;  // unterminated value: the item does not count
        value.assign(valueStart, p);
        ++p;
        if (!value.empty()) ApplyItem(desc, key, value);
        // Items are separated by a space; anything else ends the description.
        if (*p != L' ') break;
        ++p;
    }
    return desc;
}

// ---------------------------------------------------------------------------
// Preparation

void UiPreparePixels(const uint8_t* rgba, int width, int height, bool hasMask, uint32_t mask,
                     bool alphaBackground, UiPreparedImage& out) {
    const bool valid = rgba && width > 0 && height > 0;
    out.bitmap.Resize(valid ? width : 0, valid ? height : 0);
    out.mask = mask;
    bool hasAlpha = alphaBackground;
    const size_t count = out.bitmap.pixels.size();
    uint32_t* dst = out.bitmap.pixels.data();
    const uint8_t* src = rgba;
    for (size_t i = 0; i < count; ++i, src += 4) {
        uint32_t r = src[0], g = src[1], b = src[2];
        const uint32_t a = src[3];
        if (a < 255) {
            r = r * a / 255;
            g = g * a / 255;
            b = b * a / 255;
            hasAlpha = true;
        }
        uint32_t pixel = UiArgb(a, r, g, b);
        if (hasMask && pixel == mask) {
            pixel = 0;
            hasAlpha = true;
        }
        dst[i] = pixel;
    }
    out.hasAlpha = hasAlpha;
}

// ---------------------------------------------------------------------------
// Painting

UiRect UiIntersect(const UiRect& a, const UiRect& b) {
    UiRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
             std::min(a.bottom, b.bottom)};
    if (r.IsEmpty()) return UiRect{};
    return r;
}

namespace {

constexpr uint32_t kLanes = 0x00FF00FFu;
constexpr uint32_t kWeightOne = 4096;  // a box filter's weights sum to this per axis
constexpr int32_t kFar = 1 << 29;      // drawing coordinates stay within +-kFar

struct Edges64 {
    int64_t left, top, right, bottom;
};

// A rectangle from 64-bit sums, each coordinate held within +-kFar, so that margin
// and offset arithmetic on arbitrary layout numbers cannot overflow.
UiRect ClampedRect(int64_t l, int64_t t, int64_t r, int64_t b) {
    auto c = [](int64_t v) {
        return static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(v, -kFar), kFar));
    };
    return UiRect{c(l), c(t), c(r), c(b)};
}

UiRect BoundsOf(const UiBitmap& b) {
    return UiRect{0, 0, b.width, b.height};
}

// round(x / 255) in both 16-bit lanes of `x`, each lane at most 255 * 255.
inline uint32_t Div255Lanes(uint32_t x) {
    x += 0x00800080u;
    return ((x + ((x >> 8) & kLanes)) >> 8) & kLanes;
}

// Lanes holding at most 510: anything above 255 becomes 255.
inline uint32_t SaturateLanes(uint32_t x) {
    const uint32_t over = x & 0x01000100u;
    return (x | (over - (over >> 8))) & kLanes;
}

// Every channel times fade / 255, rounded.
inline uint32_t ScalePixel(uint32_t p, uint32_t fade) {
    return Div255Lanes((p & kLanes) * fade) | (Div255Lanes(((p >> 8) & kLanes) * fade) << 8);
}

// Premultiplied source-over.
inline uint32_t Over(uint32_t s, uint32_t d) {
    const uint32_t k = 255 - (s >> 24);
    const uint32_t lo = (s & kLanes) + Div255Lanes((d & kLanes) * k);
    const uint32_t hi = ((s >> 8) & kLanes) + Div255Lanes(((d >> 8) & kLanes) * k);
    return SaturateLanes(lo) | (SaturateLanes(hi) << 8);
}

// One axis of a cell: destination span [d0, d0 + dlen) showing source span
// [s0, s0 + slen), either stretched or repeated (tiled).
struct Axis {
    int32_t d0;
    int32_t dlen;
    int32_t s0;
    int32_t slen;
    bool tile;

    // Every destination pixel shows exactly one source pixel.
    bool Unit() const { return tile || slen == dlen; }

    int32_t Nearest(int32_t dpos) const {
        const int64_t i = static_cast<int64_t>(dpos) - d0;
        if (tile) return s0 + static_cast<int32_t>(i % slen);
        return s0 + static_cast<int32_t>(((2 * i + 1) * slen) / (2 * static_cast<int64_t>(dlen)));
    }
};

// Nearest source index for each destination position in [c0, c1).
void BuildNearestMap(const Axis& axis, int32_t c0, int32_t c1, std::vector<int32_t>& map) {
    map.resize(static_cast<size_t>(c1 - c0));
    for (int32_t x = c0; x < c1; ++x) map[static_cast<size_t>(x - c0)] = axis.Nearest(x);
}

// Box-filter contributions for each destination position in [c0, c1): entries
// first[k] .. first[k + 1] of index/weight.
struct BoxPlan {
    std::vector<uint32_t> first;
    std::vector<int32_t> index;
    std::vector<uint32_t> weight;
};

void BuildBoxPlan(const Axis& axis, int32_t c0, int32_t c1, BoxPlan& plan) {
    const size_t n = static_cast<size_t>(c1 - c0);
    plan.first.assign(1, 0);
    plan.first.reserve(n + 1);
    plan.index.clear();
    plan.weight.clear();
    plan.index.reserve(n * 2);
    plan.weight.reserve(n * 2);
    const int64_t sw = axis.slen;
    const int64_t dw = axis.dlen;
    for (int32_t x = c0; x < c1; ++x) {
        if (axis.Unit()) {
            plan.index.push_back(axis.Nearest(x));
            plan.weight.push_back(kWeightOne);
        } else {
            // In units where a source pixel is dw long and a destination pixel sw
            // long, destination pixel i covers [i * sw, (i + 1) * sw).
            const int64_t i = static_cast<int64_t>(x) - axis.d0;
            const int64_t u0 = i * sw;
            const int64_t u1 = u0 + sw;
            const int64_t j0 = u0 / dw;
            const int64_t j1 = (u1 - 1) / dw;
            int64_t covered = 0;
            uint32_t given = 0;
            for (int64_t j = j0; j <= j1; ++j) {
                covered += std::min(u1, (j + 1) * dw) - std::max(u0, j * dw);
                const uint32_t upTo =
                    static_cast<uint32_t>((covered * 2 * kWeightOne + sw) / (2 * sw));
                if (upTo > given) {
                    plan.index.push_back(axis.s0 + static_cast<int32_t>(j));
                    plan.weight.push_back(upTo - given);
                    given = upTo;
                }
            }
        }
        plan.first.push_back(static_cast<uint32_t>(plan.index.size()));
    }
}

// Opaque copy of one cell into the rows and columns of `r` (already clipped).
void CopyCell(UiBitmap& target, const UiRect& r, const UiBitmap& src, const Axis& ax,
              const Axis& ay) {
    const size_t un = static_cast<size_t>(r.Width());

    if (ax.Unit() && ay.Unit()) {
        // No filtering needed: straight copies of whole runs. A run is the whole
        // clipped row, or, when tiling across, the part of it inside one copy.
        struct Run {
            size_t offset;
            int32_t sx;
            size_t length;
        };
        std::vector<Run> runs;
        for (int32_t x = r.left; x < r.right;) {
            const int32_t sx = ax.Nearest(x);
            int32_t length = r.right - x;
            if (ax.tile) length = std::min(length, ax.s0 + ax.slen - sx);
            runs.push_back(Run{static_cast<size_t>(x - r.left), sx, static_cast<size_t>(length)});
            x += length;
        }
        for (int32_t y = r.top; y < r.bottom; ++y) {
            const uint32_t* srow = src.Row(ay.Nearest(y));
            uint32_t* drow = target.Row(y) + r.left;
            for (const Run& run : runs) {
                std::memcpy(drow + run.offset, srow + run.sx, run.length * sizeof(uint32_t));
            }
        }
        return;
    }

    BoxPlan px, py;
    BuildBoxPlan(ax, r.left, r.right, px);
    BuildBoxPlan(ay, r.top, r.bottom, py);

    // Horizontally filtered source rows (4 channels each, scaled by 4096), cached:
    // consecutive destination rows mostly share their source rows.
    struct FilteredRow {
        int32_t source = -1;
        std::vector<uint32_t> v;
    };
    FilteredRow cache[2];
    cache[0].v.resize(un * 4);
    cache[1].v.resize(un * 4);
    auto filtered = [&](int32_t sy) -> const uint32_t* {
        if (cache[0].source == sy) return cache[0].v.data();
        if (cache[1].source == sy) return cache[1].v.data();
        // Source rows are asked for in increasing order (a destination row's
        // contributions start where the previous row's ended), so the slot with the
        // lower row is the one to reuse, and the two rows of one destination row
        // never push each other out.
        FilteredRow& slot = cache[0].source < cache[1].source ? cache[0] : cache[1];
        slot.source = sy;
        const uint32_t* srow = src.Row(sy);
        uint32_t* h = slot.v.data();
        const uint32_t* first = px.first.data();
        const int32_t* index = px.index.data();
        const uint32_t* weight = px.weight.data();
        for (size_t k = 0; k < un; ++k, h += 4) {
            uint32_t b = 0, g = 0, rr = 0, a = 0;
            for (uint32_t e = first[k]; e < first[k + 1]; ++e) {
                const uint32_t p = srow[index[e]];
                const uint32_t w = weight[e];
                b += w * (p & 0xFF);
                g += w * ((p >> 8) & 0xFF);
                rr += w * ((p >> 16) & 0xFF);
                a += w * (p >> 24);
            }
            h[0] = b;
            h[1] = g;
            h[2] = rr;
            h[3] = a;
        }
        return slot.v.data();
    };

    // Each channel sum reaches at most 255 * 4096 * 4096 + 2^23 < 2^32.
    std::vector<uint32_t> acc;
    // A destination row made from one source row at full weight is the same for
    // every such row (most rows of an enlargement): it is copied, not recomputed.
    int32_t lastSingleSource = -1;
    const uint32_t* lastSingleRow = nullptr;
    for (int32_t y = r.top; y < r.bottom; ++y) {
        const size_t k = static_cast<size_t>(y - r.top);
        const uint32_t e0 = py.first[k];
        const uint32_t e1 = py.first[k + 1];
        uint32_t* drow = target.Row(y) + r.left;
        if (e1 - e0 == 1) {
            const int32_t sy = py.index[e0];
            if (sy == lastSingleSource) {
                std::memcpy(drow, lastSingleRow, un * sizeof(uint32_t));
                continue;
            }
            // (h + 2048) >> 12 is (h * 4096 + 2^23) >> 24: the same rounding as below.
            const uint32_t* h = filtered(sy);
            for (size_t x = 0; x < un; ++x, h += 4) {
                drow[x] = ((h[0] + 2048) >> 12) | (((h[1] + 2048) >> 12) << 8) |
                          (((h[2] + 2048) >> 12) << 16) | (((h[3] + 2048) >> 12) << 24);
            }
            lastSingleSource = sy;
            lastSingleRow = drow;
            continue;
        }
        if (e1 - e0 == 2) {
            // Two source rows: the boundary rows of an enlargement.
            const uint32_t w0 = py.weight[e0], w1 = py.weight[e0 + 1];
            const uint32_t* h0 = filtered(py.index[e0]);
            const uint32_t* h1 = filtered(py.index[e0 + 1]);
            for (size_t x = 0; x < un; ++x, h0 += 4, h1 += 4) {
                drow[x] = ((w0 * h0[0] + w1 * h1[0] + (1u << 23)) >> 24) |
                          (((w0 * h0[1] + w1 * h1[1] + (1u << 23)) >> 24) << 8) |
                          (((w0 * h0[2] + w1 * h1[2] + (1u << 23)) >> 24) << 16) |
                          (((w0 * h0[3] + w1 * h1[3] + (1u << 23)) >> 24) << 24);
            }
            continue;
        }
        acc.assign(un * 4, 0u);
        for (uint32_t e = e0; e < e1; ++e) {
            const uint32_t* h = filtered(py.index[e]);
            const uint32_t w = py.weight[e];
            uint32_t* sum = acc.data();
            for (size_t m = 0; m < un * 4; ++m) sum[m] += w * h[m];
        }
        const uint32_t* sum = acc.data();
        for (size_t x = 0; x < un; ++x, sum += 4) {
            drow[x] = ((sum[0] + (1u << 23)) >> 24) | (((sum[1] + (1u << 23)) >> 24) << 8) |
                      (((sum[2] + (1u << 23)) >> 24) << 16) | (((sum[3] + (1u << 23)) >> 24) << 24);
        }
    }
}

// Blends one cell into the rows and columns of `r` (already clipped).
void BlendCell(UiBitmap& target, const UiRect& r, const UiBitmap& src, const Axis& ax,
               const Axis& ay, uint32_t fade) {
    const size_t un = static_cast<size_t>(r.Width());
    const bool identity = !ax.tile && ax.slen == ax.dlen;
    std::vector<int32_t> xmap;
    if (!identity) BuildNearestMap(ax, r.left, r.right, xmap);
    const int32_t sx0 = ax.Nearest(r.left);

    for (int32_t y = r.top; y < r.bottom; ++y) {
        const uint32_t* srow = src.Row(ay.Nearest(y));
        uint32_t* drow = target.Row(y) + r.left;
        if (fade == 255) {
            if (identity) {
                const uint32_t* s = srow + sx0;
                for (size_t k = 0; k < un; ++k) {
                    const uint32_t p = s[k];
                    if (p >= 0xFF000000u) drow[k] = p;        // opaque: plain copy
                    else if (p != 0) drow[k] = Over(p, drow[k]);  // transparent: skipped
                }
            } else {
                for (size_t k = 0; k < un; ++k) {
                    const uint32_t p = srow[xmap[k]];
                    if (p >= 0xFF000000u) drow[k] = p;
                    else if (p != 0) drow[k] = Over(p, drow[k]);
                }
            }
        } else {
            // Constant opacity: every pixel goes through the full rule, without
            // per-pixel branches.
            if (identity) {
                const uint32_t* s = srow + sx0;
                for (size_t k = 0; k < un; ++k) drow[k] = Over(ScalePixel(s[k], fade), drow[k]);
            } else {
                for (size_t k = 0; k < un; ++k) {
                    drow[k] = Over(ScalePixel(srow[xmap[k]], fade), drow[k]);
                }
            }
        }
    }
}

// Draws source rectangle `s` of `src` over destination `d`, each axis stretched or
// tiled, clipped to `clip` and the target.
void DrawCell(UiBitmap& target, const UiRect& d, const UiBitmap& src, UiRect s,
              const UiRect& clip, bool opaque, uint32_t fade, bool xTile, bool yTile) {
    if (d.IsEmpty() || fade == 0) return;
    // Far-out geometry (from absurd layout numbers) is not drawn; within these
    // bounds every width and product below fits its type.
    if (d.left < -kFar || d.top < -kFar || d.right > kFar || d.bottom > kFar) return;
    s = UiIntersect(s, BoundsOf(src));
    if (s.IsEmpty()) return;
    const UiRect r = UiIntersect(UiIntersect(clip, BoundsOf(target)), d);
    if (r.IsEmpty()) return;
    const Axis ax{d.left, d.Width(), s.left, s.Width(), xTile};
    const Axis ay{d.top, d.Height(), s.top, s.Height(), yTile};
    if (opaque) {
        CopyCell(target, r, src, ax, ay);
    } else {
        BlendCell(target, r, src, ax, ay, fade);
    }
}

}  // namespace

void UiStretchCopy(UiBitmap& target, const UiRect& d, const UiBitmap& src, const UiRect& s,
                   const UiRect& clip) {
    DrawCell(target, d, src, s, clip, true, 255, false, false);
}

void UiStretchBlend(UiBitmap& target, const UiRect& d, const UiBitmap& src, const UiRect& s,
                    const UiRect& clip, uint8_t fade) {
    DrawCell(target, d, src, s, clip, false, fade, false, false);
}

void UiFillRect(UiBitmap& target, const UiRect& r, uint32_t premultipliedColor,
                const UiRect& clip) {
    const UiRect area = UiIntersect(UiIntersect(clip, BoundsOf(target)), r);
    if (area.IsEmpty() || premultipliedColor == 0) return;
    const size_t n = static_cast<size_t>(area.Width());
    for (int32_t y = area.top; y < area.bottom; ++y) {
        uint32_t* row = target.Row(y) + area.left;
        if (premultipliedColor >= 0xFF000000u) {
            std::fill(row, row + n, premultipliedColor);
        } else {
            for (size_t k = 0; k < n; ++k) row[k] = Over(premultipliedColor, row[k]);
        }
    }
}

void UiDrawImage(UiBitmap& target, const UiRect& control, const UiRect& paint,
                 const UiPreparedImage& image, const UiImageDesc& desc) {
    const UiBitmap& pic = image.bitmap;
    if (pic.IsEmpty() || target.IsEmpty() || desc.fade == 0) return;

    using I = int64_t;
    UiRect dest = ClampedRect(control.left, control.top, control.right, control.bottom);
    if (desc.hasDest) {
        dest = ClampedRect(I{control.left} + desc.dest.left, I{control.top} + desc.dest.top,
                           std::min(I{control.left} + desc.dest.right, I{control.right}),
                           std::min(I{control.top} + desc.dest.bottom, I{control.bottom}));
    }
    if (UiIntersect(dest, control).IsEmpty() || UiIntersect(dest, paint).IsEmpty()) return;
    const UiRect clip = UiIntersect(UiIntersect(control, paint), BoundsOf(target));
    if (clip.IsEmpty()) return;

    UiRect src = desc.source;
    if (src == UiRect{}) src = BoundsOf(pic);
    src.left = std::max(src.left, 0);
    src.top = std::max(src.top, 0);
    src.right = std::min(src.right, pic.width);
    src.bottom = std::min(src.bottom, pic.height);
    if (src.IsEmpty()) return;

    const bool opaque = !image.hasAlpha && desc.fade == 255;
    const uint32_t fade = desc.fade;
    auto cell = [&](const UiRect& d, const UiRect& s, bool xTile, bool yTile) {
        DrawCell(target, d, pic, s, clip, opaque, fade, xTile, yTile);
    };

    const int32_t l = std::max(desc.corner.left, 0);
    const int32_t t = std::max(desc.corner.top, 0);
    const int32_t r = std::max(desc.corner.right, 0);
    const int32_t b = std::max(desc.corner.bottom, 0);
    if (l == 0 && t == 0 && r == 0 && b == 0) {
        cell(dest, src, desc.xtiled, desc.ytiled);
        return;
    }

    // Cells in 64-bit arithmetic: s.* and d.* are promoted before the margins are
    // added, and ClampedRect brings the results back.
    const Edges64 s{src.left, src.top, src.right, src.bottom};
    const Edges64 d{dest.left, dest.top, dest.right, dest.bottom};
    // Centre first, then edges, then corners: when a destination is smaller than
    // its margins the corners are what stays visible.
    if (!desc.hole) {
        cell(ClampedRect(d.left + l, d.top + t, d.right - r, d.bottom - b),
             ClampedRect(s.left + l, s.top + t, s.right - r, s.bottom - b), desc.xtiled,
             desc.ytiled);
    }
    if (l > 0) {
        cell(ClampedRect(d.left, d.top + t, d.left + l, d.bottom - b),
             ClampedRect(s.left, s.top + t, s.left + l, s.bottom - b), false, false);
    }
    if (r > 0) {
        cell(ClampedRect(d.right - r, d.top + t, d.right, d.bottom - b),
             ClampedRect(s.right - r, s.top + t, s.right, s.bottom - b), false, false);
    }
    if (t > 0) {
        cell(ClampedRect(d.left + l, d.top, d.right - r, d.top + t),
             ClampedRect(s.left + l, s.top, s.right - r, s.top + t), false, false);
    }
    if (b > 0) {
        cell(ClampedRect(d.left + l, d.bottom - b, d.right - r, d.bottom),
             ClampedRect(s.left + l, s.bottom - b, s.right - r, s.bottom), false, false);
    }
    if (l > 0 && t > 0) {
        cell(ClampedRect(d.left, d.top, d.left + l, d.top + t),
             ClampedRect(s.left, s.top, s.left + l, s.top + t), false, false);
    }
    if (r > 0 && t > 0) {
        cell(ClampedRect(d.right - r, d.top, d.right, d.top + t),
             ClampedRect(s.right - r, s.top, s.right, s.top + t), false, false);
    }
    if (l > 0 && b > 0) {
        cell(ClampedRect(d.left, d.bottom - b, d.left + l, d.bottom),
             ClampedRect(s.left, s.bottom - b, s.left + l, s.bottom), false, false);
    }
    if (r > 0 && b > 0) {
        cell(ClampedRect(d.right - r, d.bottom - b, d.right, d.bottom),
             ClampedRect(s.right - r, s.bottom - b, s.right, s.bottom), false, false);
    }
}
