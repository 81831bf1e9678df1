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

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "pixel preparation reads RGBA bytes as little-endian words"
#endif

namespace {

// Clear and opaque stretches shorter than this are left to the per-pixel blend:
// below it a separate copy costs more than it saves.
constexpr int32_t kMinRun = 16;
// Rows are classified in blocks of this many pixels (the last one may be shorter).
constexpr int32_t kRunBlock = 8;

// Classifies blocks of a row into runs: the AND of a block's pixels has alpha 255
// only when all of them do, the OR is zero only when all of them are.
struct RowRunBuilder {
    UiRowRuns& out;
    size_t rowFirst;

    explicit RowRunBuilder(UiRowRuns& runs) : out(runs), rowFirst(runs.runs.size()) {
        out.first.push_back(static_cast<uint32_t>(rowFirst));
    }
    void Block(int32_t end, uint32_t all, uint32_t any) {
        const UiRowRuns::Kind kind =
            any == 0 ? UiRowRuns::kClear : (all >= 0xFF000000u ? UiRowRuns::kOpaque : UiRowRuns::kMixed);
        if (out.runs.size() > rowFirst && out.runs.back().kind == kind) out.runs.back().end = end;
        else out.runs.push_back(UiRowRuns::Run{end, kind});
    }
    // Short clear and opaque runs become mixed, joining their neighbours.
    void Finish() {
        size_t w = rowFirst;
        int32_t start = 0;
        for (size_t i = rowFirst; i < out.runs.size(); ++i) {
            UiRowRuns::Run run = out.runs[i];
            if (run.kind != UiRowRuns::kMixed && run.end - start < kMinRun) run.kind = UiRowRuns::kMixed;
            start = run.end;
            if (w > rowFirst && out.runs[w - 1].kind == run.kind) out.runs[w - 1].end = run.end;
            else out.runs[w++] = run;
        }
        out.runs.resize(w);
    }
};

// One straight RGBA pixel premultiplied (truncating) and, when kMasked, cleared
// when its whole 0xAARRGGBB value equals the mask.
template <bool kMasked>
inline uint32_t PreparePixel(const uint8_t* src, uint32_t mask, uint32_t& alphas, bool& hit) {
    // One load for the four bytes: on the little-endian machines we build for the
    // word is 0xAABBGGRR, and an opaque pixel only needs red and blue swapped.
    uint32_t v;
    std::memcpy(&v, src, sizeof v);
    const uint32_t a = v >> 24;
    alphas &= a;
    uint32_t pixel;
    if (a == 255) {
        pixel = (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
    } else {
        // Without further branches (edges and shadows mix alphas unpredictably):
        // red and blue in the two 16-bit lanes of one word, each times alpha, and
        // (x + 1 + (x >> 8)) >> 8, which is x / 255 truncated for every x up to
        // 255 * 255.
        uint32_t rb = (v & 0x00FF00FFu) * a;
        uint32_t g = ((v >> 8) & 0xFFu) * a;
        rb = ((rb + 0x00010001u + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
        g = (g + 1 + (g >> 8)) >> 8;
        pixel = (a << 24) | ((rb & 0xFFu) << 16) | (g << 8) | (rb >> 16);
    }
    if (kMasked) {
        const bool match = pixel == mask;
        hit |= match;
        pixel = match ? 0 : pixel;
    }
    return pixel;
}

// One row of straight RGBA bytes into premultiplied pixels, with its runs.
// `alphaAnd` collects the AND of every alpha, `masked` whether the mask matched.
template <bool kMasked>
void PrepareRow(const uint8_t* src, uint32_t* dst, int32_t width, uint32_t mask, uint32_t& alphaAnd,
                bool& masked, UiRowRuns& runs) {
    uint32_t alphas = 0xFF;
    bool hit = false;
    RowRunBuilder builder(runs);
    for (int32_t x = 0; x < width; x += kRunBlock) {
        const int32_t end = std::min(x + kRunBlock, width);
        if (end - x == kRunBlock) {
            // Most blocks of a picture are opaque throughout, or transparent: told by
            // one AND and one OR of the eight source words. Opaque pixels only need
            // red and blue swapped.
            uint32_t v[kRunBlock];
            std::memcpy(v, src + 4 * x, sizeof v);
            uint32_t alpha = 0xFFFFFFFFu, anyAlpha = 0;
            for (uint32_t w : v) {
                alpha &= w;
                anyAlpha |= w;
            }
            if ((anyAlpha >> 24) == 0) {
                // Fully transparent throughout (window shadows, cut-out corners):
                // every pixel premultiplies to zero.
                std::memset(dst + x, 0, sizeof v);
                if (kMasked && mask == 0) hit = true;
                alphas = 0;
                builder.Block(end, 0, 0);
                continue;
            }
            if ((alpha >> 24) == 255) {
                uint32_t any = 0;
                bool blockHit = false;
                for (int32_t i = 0; i < kRunBlock; ++i) {
                    uint32_t p = (v[i] & 0xFF00FF00u) | ((v[i] >> 16) & 0xFFu) | ((v[i] & 0xFFu) << 16);
                    if (kMasked) {
                        const bool match = p == mask;
                        blockHit |= match;
                        p = match ? 0 : p;
                    }
                    dst[x + i] = p;
                    any |= p;
                }
                hit |= blockHit;
                builder.Block(end, blockHit ? 0u : 0xFFFFFFFFu, any);
                continue;
            }
        }
        uint32_t all = 0xFFFFFFFFu, any = 0;
        for (int32_t i = x; i < end; ++i) {
            const uint32_t p = PreparePixel<kMasked>(src + 4 * i, mask, alphas, hit);
            dst[i] = p;
            all &= p;
            any |= p;
        }
        builder.Block(end, all, any);
    }
    builder.Finish();
    alphaAnd &= alphas;
    masked |= hit;
}

}  // namespace

void UiFindRowRuns(const UiBitmap& bitmap, UiRowRuns& out) {
    out.first.clear();
    out.runs.clear();
    out.premultiplied = false;
    if (bitmap.IsEmpty()) return;
    out.first.reserve(static_cast<size_t>(bitmap.height) + 1);
    bool premultiplied = true;
    for (int32_t y = 0; y < bitmap.height; ++y) {
        const uint32_t* row = bitmap.Row(y);
        RowRunBuilder builder(out);
        for (int32_t x = 0; x < bitmap.width; x += kRunBlock) {
            const int32_t end = std::min(x + kRunBlock, bitmap.width);
            uint32_t all = 0xFFFFFFFFu, any = 0;
            for (int32_t i = x; i < end; ++i) {
                const uint32_t p = row[i], a = p >> 24;
                premultiplied =
                    premultiplied && ((p >> 16) & 0xFFu) <= a && ((p >> 8) & 0xFFu) <= a && (p & 0xFFu) <= a;
                all &= row[i];
                any |= row[i];
            }
            builder.Block(end, all, any);
        }
        builder.Finish();
    }
    out.first.push_back(static_cast<uint32_t>(out.runs.size()));
    out.premultiplied = premultiplied;
}

namespace {

// Prepares `height` rows of `width` straight RGBA pixels from `rgba` into `out`'s
// bitmap, already sized. The two may be the same memory: each pixel is read
// before its slot is written.
void PrepareRows(const uint8_t* rgba, int32_t width, int32_t height, bool hasMask, uint32_t mask,
                 bool alphaBackground, UiPreparedImage& out) {
    out.mask = mask;
    out.runs.first.clear();
    out.runs.runs.clear();
    out.runs.premultiplied = true;  // every channel times alpha / 255 is at most alpha
    uint32_t alphaAnd = 0xFF;
    bool masked = false;
    if (!out.bitmap.IsEmpty()) {
        out.runs.first.reserve(static_cast<size_t>(height) + 1);
        const size_t stride = static_cast<size_t>(width) * 4;
        for (int32_t y = 0; y < height; ++y) {
            uint32_t* row = out.bitmap.Row(y);
            const uint8_t* src = rgba + static_cast<size_t>(y) * stride;
            if (hasMask) PrepareRow<true>(src, row, width, mask, alphaAnd, masked, out.runs);
            else PrepareRow<false>(src, row, width, mask, alphaAnd, masked, out.runs);
        }
        out.runs.first.push_back(static_cast<uint32_t>(out.runs.runs.size()));
    }
    out.hasAlpha = alphaBackground || alphaAnd != 0xFF || masked;
}

}  // namespace

void UiPreparePixels(const uint8_t* rgba, int width, int height, bool hasMask, uint32_t mask,
                     bool alphaBackground, UiPreparedImage& out) {
    const bool valid = rgba && width > 0 && height > 0;
    out.bitmap.Allocate(valid ? width : 0, valid ? height : 0);
    PrepareRows(rgba, width, height, hasMask, mask, alphaBackground, out);
}

void UiPrepareDecodedPixels(uint8_t* rgba, int width, int height, bool hasMask, uint32_t mask,
                            bool alphaBackground, UiPreparedImage& out) {
    const bool valid = rgba && width > 0 && height > 0;
    out.bitmap.width = valid ? width : 0;
    out.bitmap.height = valid ? height : 0;
    out.bitmap.pixels.adopt(rgba, valid ? static_cast<size_t>(width) * static_cast<size_t>(height) : 0);
    // Four bytes a pixel either way: each pixel becomes its prepared value in place.
    PrepareRows(rgba, width, height, hasMask, mask, alphaBackground, out);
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

// Premultiplied source-over. With a valid premultiplied source (no colour above
// its alpha) no channel can pass 255, so kClamp = false gives the same pixels
// without the saturation.
template <bool kClamp = true>
inline uint32_t Over(uint32_t s, uint32_t d) {
    const uint32_t k = 255 - (s >> 24);
    const uint32_t lo = (s & kLanes) + Div255Lanes((d & kLanes) * k);
    const uint32_t hi = ((s >> 8) & kLanes) + Div255Lanes(((d >> 8) & kLanes) * k);
    if (!kClamp) return lo | (hi << 8);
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

// Source-over of one pixel at full opacity: opaque pixels are copied, fully
// transparent ones leave the destination alone, and over a transparent (cleared)
// destination the rule gives the source pixel itself.
template <bool kClamp>
inline void BlendPixel(uint32_t p, uint32_t& d) {
    if (p >= 0xFF000000u || d == 0) d = p;
    else if (p != 0) d = Over<kClamp>(p, d);
}

// One destination row of `un` pixels at full opacity, pixel by pixel; source pixel
// k is s[k] (xmap null) or srow[xmap[k]]. True when every pixel was opaque, so the
// row is now exactly the sampled source. kClamp as for Over.
template <bool kClamp = true>
bool BlendRowPixels(uint32_t* drow, const uint32_t* srow, const int32_t* xmap, int32_t sx0, size_t un) {
    uint32_t all = 0xFFFFFFFFu;
    if (!xmap) {
        const uint32_t* s = srow + sx0;
        for (size_t k = 0; k < un; ++k) {
            all &= s[k];
            BlendPixel<kClamp>(s[k], drow[k]);
        }
    } else {
        for (size_t k = 0; k < un; ++k) {
            const uint32_t p = srow[xmap[k]];
            all &= p;
            BlendPixel<kClamp>(p, drow[k]);
        }
    }
    return all >= 0xFF000000u;
}

// Where the destination pixels of a stretched row start sampling each source
// column: for column s0 + j, the first k with xmap[k] >= s0 + j (un when none).
struct ColumnStarts {
    int32_t s0 = 0;
    std::vector<uint32_t> first;  // slen + 1 entries

    void Build(const int32_t* xmap, size_t un, int32_t sourceLeft, int32_t slen) {
        s0 = sourceLeft;
        first.assign(static_cast<size_t>(slen) + 1, static_cast<uint32_t>(un));
        size_t k = 0;
        for (int32_t j = 0; j <= slen; ++j) {
            while (k < un && xmap[k] < s0 + j) ++k;
            first[static_cast<size_t>(j)] = static_cast<uint32_t>(k);
        }
    }
    // One past the last destination pixel sampling a column before `end`.
    size_t Before(int32_t end) const {
        if (end <= s0) return 0;
        const size_t j = static_cast<size_t>(end - s0);
        return j < first.size() ? first[j] : first.back();
    }
};

// The same row guided by the source row's runs (`xmap`, when given, must not
// decrease, and `starts` describes it): opaque runs are copied, clear runs
// skipped, mixed runs blended (without clamping when the picture is validly
// premultiplied).
bool BlendRowRuns(uint32_t* drow, const uint32_t* srow, const UiRowRuns::Run* run,
                  const UiRowRuns::Run* runEnd, const int32_t* xmap, const ColumnStarts* starts, int32_t sx0,
                  size_t un, bool premultiplied) {
    bool opaque = true;
    size_t k = 0;
    for (; run != runEnd && k < un; ++run) {
        // Destination pixels [k, kEnd) sample this run.
        size_t kEnd = k;
        if (!xmap) {
            if (run->end <= sx0 + static_cast<int32_t>(k)) continue;
            kEnd = std::min(un, static_cast<size_t>(run->end - sx0));
        } else {
            kEnd = std::min(un, starts->Before(run->end));
            if (kEnd <= k) continue;
        }
        const size_t n = kEnd - k;
        switch (run->kind) {
        case UiRowRuns::kOpaque:
            if (!xmap) {
                std::memcpy(drow + k, srow + sx0 + k, n * sizeof(uint32_t));
            } else {
                for (size_t i = k; i < kEnd; ++i) drow[i] = srow[xmap[i]];
            }
            break;
        case UiRowRuns::kClear:
            opaque = false;
            break;
        default: {
            const int32_t* map = xmap ? xmap + k : nullptr;
            const int32_t x0 = sx0 + static_cast<int32_t>(k);
            const bool all = premultiplied ? BlendRowPixels<false>(drow + k, srow, map, x0, n)
                                           : BlendRowPixels<true>(drow + k, srow, map, x0, n);
            opaque = all && opaque;
            break;
        }
        }
        k = kEnd;
    }
    return opaque;
}

// Blends one cell into the rows and columns of `r` (already clipped). `runs`, when
// not null, describes `src`.
void BlendCell(UiBitmap& target, const UiRect& r, const UiBitmap& src, const UiRowRuns* runs, const Axis& ax,
               const Axis& ay, uint32_t fade) {
    const size_t un = static_cast<size_t>(r.Width());
    const bool identity = !ax.tile && ax.slen == ax.dlen;
    std::vector<int32_t> xmap;
    if (!identity) BuildNearestMap(ax, r.left, r.right, xmap);
    const int32_t* map = identity ? nullptr : xmap.data();
    const int32_t sx0 = ax.Nearest(r.left);
    // Tiled columns wrap round, so the runs (which need columns in order) are not used.
    const bool useRuns = runs && !ax.tile;
    ColumnStarts starts;
    if (useRuns && !identity) starts.Build(xmap.data(), un, ax.s0, ax.slen);

    // A destination row whose every pixel was opaque now holds just the sampled
    // source row, whatever was under it: a later row sampling the same source row
    // (most rows of an enlargement) is a copy of it.
    int32_t opaqueSource = -1;
    const uint32_t* opaqueRow = nullptr;
    for (int32_t y = r.top; y < r.bottom; ++y) {
        const int32_t sy = ay.Nearest(y);
        const uint32_t* srow = src.Row(sy);
        uint32_t* drow = target.Row(y) + r.left;
        if (fade == 255) {
            if (sy == opaqueSource) {
                std::memcpy(drow, opaqueRow, un * sizeof(uint32_t));
                continue;
            }
            const bool opaque =
                useRuns ? BlendRowRuns(drow, srow, runs->runs.data() + runs->first[static_cast<size_t>(sy)],
                                       runs->runs.data() + runs->first[static_cast<size_t>(sy) + 1], map, &starts,
                                       sx0, un, runs->premultiplied)
                        : BlendRowPixels(drow, srow, map, sx0, un);
            if (opaque) {
                opaqueSource = sy;
                opaqueRow = drow;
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

// One cell over a transparent destination: source-over onto nothing leaves the
// (faded) source pixel itself, so every pixel is written without reading the
// target, and a row sampling the same source row as an earlier one is its copy.
void ReplaceCell(UiBitmap& target, const UiRect& r, const UiBitmap& src, const Axis& ax, const Axis& ay,
                 uint32_t fade) {
    const size_t un = static_cast<size_t>(r.Width());
    const bool identity = !ax.tile && ax.slen == ax.dlen;
    std::vector<int32_t> xmap;
    if (!identity) BuildNearestMap(ax, r.left, r.right, xmap);
    const int32_t sx0 = ax.Nearest(r.left);
    int32_t lastSource = -1;
    const uint32_t* lastRow = nullptr;
    for (int32_t y = r.top; y < r.bottom; ++y) {
        const int32_t sy = ay.Nearest(y);
        uint32_t* drow = target.Row(y) + r.left;
        if (sy == lastSource) {
            std::memcpy(drow, lastRow, un * sizeof(uint32_t));
            continue;
        }
        const uint32_t* srow = src.Row(sy);
        if (identity && fade == 255) {
            std::memcpy(drow, srow + sx0, un * sizeof(uint32_t));
        } else if (identity) {
            for (size_t k = 0; k < un; ++k) drow[k] = ScalePixel(srow[sx0 + static_cast<int32_t>(k)], fade);
        } else if (fade == 255) {
            for (size_t k = 0; k < un; ++k) drow[k] = srow[xmap[k]];
        } else {
            for (size_t k = 0; k < un; ++k) drow[k] = ScalePixel(srow[xmap[k]], fade);
        }
        lastSource = sy;
        lastRow = drow;
    }
}

// Draws source rectangle `s` of `src` over destination `d`, each axis stretched or
// tiled, clipped to `clip` and the target.
// With `replace` the pixels under the cell count as transparent and are not read:
// each becomes what the blend would make of its source pixel over nothing.
void DrawCell(UiBitmap& target, const UiRect& d, const UiBitmap& src, const UiRowRuns* runs, UiRect s,
              const UiRect& clip, bool opaque, uint32_t fade, bool xTile, bool yTile, bool replace = false) {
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
    } else if (replace) {
        ReplaceCell(target, r, src, ax, ay, fade);
    } else {
        BlendCell(target, r, src, runs, ax, ay, fade);
    }
}

}  // namespace

void UiStretchCopy(UiBitmap& target, const UiRect& d, const UiBitmap& src, const UiRect& s,
                   const UiRect& clip) {
    DrawCell(target, d, src, nullptr, s, clip, true, 255, false, false);
}

void UiStretchBlend(UiBitmap& target, const UiRect& d, const UiBitmap& src, const UiRect& s,
                    const UiRect& clip, uint8_t fade, const UiRowRuns* runs) {
    if (runs && !runs->Describes(src)) runs = nullptr;
    DrawCell(target, d, src, runs, s, clip, false, fade, false, false);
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

namespace {

// One cell of an image: destination, source, and whether each axis tiles.
struct Cell {
    UiRect d;
    UiRect s;
    bool xTile;
    bool yTile;
};

// Where an image goes: the clip and its cells in drawing order.
struct ImagePlan {
    UiRect clip;
    UiRect dest;
    bool nineGrid = false;
    Cell cells[9];
    int count = 0;
};

// The geometry of UiDrawImage; false when nothing is drawn at all.
bool PlanImage(const UiBitmap& target, const UiRect& control, const UiRect& paint, const UiBitmap& pic,
               const UiImageDesc& desc, ImagePlan& plan) {
    if (pic.IsEmpty() || target.IsEmpty() || desc.fade == 0) return false;

    using I = int64_t;
    UiRect dest = ClampedRect(control.left, control.top, control.right, control.bottom);
    if (desc.hasDest) {
        dest = ClampedRect(I{control.left} + desc.dest.left, I{control.top} + desc.dest.top,
                           std::min(I{control.left} + desc.dest.right, I{control.right}),
                           std::min(I{control.top} + desc.dest.bottom, I{control.bottom}));
    }
    if (UiIntersect(dest, control).IsEmpty() || UiIntersect(dest, paint).IsEmpty()) return false;
    const UiRect clip = UiIntersect(UiIntersect(control, paint), BoundsOf(target));
    if (clip.IsEmpty()) return false;

    UiRect src = desc.source;
    if (src == UiRect{}) src = BoundsOf(pic);
    src.left = std::max(src.left, 0);
    src.top = std::max(src.top, 0);
    src.right = std::min(src.right, pic.width);
    src.bottom = std::min(src.bottom, pic.height);
    if (src.IsEmpty()) return false;

    plan.clip = clip;
    plan.dest = dest;
    plan.count = 0;
    auto cell = [&plan](const UiRect& d, const UiRect& s, bool xTile, bool yTile) {
        plan.cells[plan.count++] = Cell{d, s, xTile, yTile};
    };

    const int32_t l = std::max(desc.corner.left, 0);
    const int32_t t = std::max(desc.corner.top, 0);
    const int32_t r = std::max(desc.corner.right, 0);
    const int32_t b = std::max(desc.corner.bottom, 0);
    plan.nineGrid = l > 0 || t > 0 || r > 0 || b > 0;
    if (!plan.nineGrid) {
        cell(dest, src, desc.xtiled, desc.ytiled);
        return true;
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
    return true;
}

bool Contains(const UiRect& outer, const UiRect& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

}  // namespace

void UiDrawImage(UiBitmap& target, const UiRect& control, const UiRect& paint,
                 const UiPreparedImage& image, const UiImageDesc& desc) {
    const UiBitmap& pic = image.bitmap;
    ImagePlan plan;
    if (!PlanImage(target, control, paint, pic, desc, plan)) return;
    const bool opaque = !image.hasAlpha && desc.fade == 255;
    const UiRowRuns* runs = image.runs.Describes(pic) ? &image.runs : nullptr;
    for (int i = 0; i < plan.count; ++i) {
        const Cell& c = plan.cells[i];
        DrawCell(target, c.d, pic, runs, c.s, plan.clip, opaque, desc.fade, c.xTile, c.yTile);
    }
}

bool UiCoverImage(UiBitmap& target, const UiRect& control, const UiRect& paint, const UiPreparedImage& image,
                  const UiImageDesc& desc) {
    const UiBitmap& pic = image.bitmap;
    ImagePlan plan;
    if (!PlanImage(target, control, paint, pic, desc, plan)) return false;
    // Every pixel of the area must be drawn...
    const UiRect area = UiIntersect(paint, BoundsOf(target));
    if (area.IsEmpty() || plan.clip != area || !Contains(plan.dest, area)) return false;
    if (plan.nineGrid) {
        // ...by exactly one cell: no hole, and margins that fit the destination
        // (otherwise cells overlap and the later ones blend over the earlier).
        if (desc.hole) return false;
        const Cell& centre = plan.cells[0];
        if (centre.d.left < plan.dest.left || centre.d.right > plan.dest.right || centre.d.top < plan.dest.top ||
            centre.d.bottom > plan.dest.bottom || centre.d.right < centre.d.left || centre.d.bottom < centre.d.top)
            return false;
    }
    // ...and every cell that shows in the area needs source pixels to show.
    for (int i = 0; i < plan.count; ++i) {
        const Cell& c = plan.cells[i];
        if (!UiIntersect(c.d, area).IsEmpty() && UiIntersect(c.s, BoundsOf(pic)).IsEmpty()) return false;
    }
    const bool opaque = !image.hasAlpha && desc.fade == 255;
    for (int i = 0; i < plan.count; ++i) {
        const Cell& c = plan.cells[i];
        DrawCell(target, c.d, pic, nullptr, c.s, plan.clip, opaque, desc.fade, c.xTile, c.yTile, true);
    }
    return true;
}
