// The software painter: prepared pictures into a window's off-screen bitmap, and
// text coverage blended in the text's colour.
//
// Sections, in order:
//   pixel arithmetic   rounding division by 255 in two lanes, source-over, fade
//   axes               how one cell's destination span samples its source span
//   opaque copy        straight copies, or the box filter ("half-tone") when stretching
//   blending           source-over by the pictures' row runs, with fade, or replacing
//   cells              one cell drawn by whichever of those applies
//   text coverage      UiBlendCoverage
//   planning           an image's destination, clip and cells (the nine-grid table)
//   images             UiDrawImage, UiCoverImage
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
//
//  * Text at coverage a in colour c, GDI's and the preview's alike (UiBlendCoverage):
//    each term rounded on its own,
//        out = (c * a + 127) / 255 + (d * (255 - a) + 127) / 255, at most 255
#include "UiPainter.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

UiRect UiIntersect(const UiRect& a, const UiRect& b) {
    UiRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
             std::min(a.bottom, b.bottom)};
    if (r.IsEmpty()) return UiRect{};
    return r;
}

namespace {

// ---------------------------------------------------------------------------
// Pixel arithmetic

constexpr uint32_t kLanes = 0x00FF00FFu;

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

// ---------------------------------------------------------------------------
// Axes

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

// Which source column each destination column of a cell shows.
struct ColumnMap {
    size_t count;              // destination columns
    bool identity;             // column k shows first + k
    int32_t first;             // the source column of the first destination column
    std::vector<int32_t> map;  // without identity, column k shows map[k]

    ColumnMap(const Axis& ax, int32_t c0, int32_t c1)
        : count(static_cast<size_t>(c1 - c0)), identity(!ax.tile && ax.slen == ax.dlen), first(ax.Nearest(c0)) {
        if (!identity) BuildNearestMap(ax, c0, c1, map);
    }
    const int32_t* Map() const { return identity ? nullptr : map.data(); }
};

// A destination row that came out as nothing but what its source row gives,
// whatever was under it: a later row of the same cell sampling the same source
// row (most rows of an enlargement) is a copy of it.
class RowReuse {
public:
    explicit RowReuse(size_t width) : m_width(width) {}
    // Copies the remembered row into `drow` when it has the same source row.
    bool CopyTo(uint32_t* drow, int32_t sy) const {
        if (sy != m_source) return false;
        std::memcpy(drow, m_row, m_width * sizeof(uint32_t));
        return true;
    }
    void Remember(const uint32_t* drow, int32_t sy) {
        m_source = sy;
        m_row = drow;
    }

private:
    size_t m_width;
    int32_t m_source = -1;
    const uint32_t* m_row = nullptr;
};

// ---------------------------------------------------------------------------
// Opaque copy

constexpr uint32_t kWeightOne = 4096;  // a box filter's weights sum to this per axis

// Box-filter contributions for each destination position in [c0, c1): entries
// first[k] .. first[k + 1] of index/weight.
struct BoxPlan {
    std::vector<uint32_t> first;
    std::vector<int32_t> index;
    std::vector<uint32_t> weight;
};

// The source pixels that destination pixel x of a stretched axis covers, each
// weighted by the length it covers, the weights summing to exactly kWeightOne.
void AddBoxWeights(const Axis& axis, int32_t x, BoxPlan& plan) {
    const int64_t sw = axis.slen;
    const int64_t dw = axis.dlen;
    // In units where a source pixel is dw long and a destination pixel sw long,
    // destination pixel i covers [i * sw, (i + 1) * sw).
    const int64_t i = static_cast<int64_t>(x) - axis.d0;
    const int64_t u0 = i * sw;
    const int64_t u1 = u0 + sw;
    const int64_t j0 = u0 / dw;
    const int64_t j1 = (u1 - 1) / dw;
    int64_t covered = 0;
    uint32_t given = 0;
    for (int64_t j = j0; j <= j1; ++j) {
        covered += std::min(u1, (j + 1) * dw) - std::max(u0, j * dw);
        // Cumulative rounding: what is given so far follows the length covered so
        // far, so the weights cannot drift from kWeightOne.
        const uint32_t upTo = static_cast<uint32_t>((covered * 2 * kWeightOne + sw) / (2 * sw));
        if (upTo > given) {
            plan.index.push_back(axis.s0 + static_cast<int32_t>(j));
            plan.weight.push_back(upTo - given);
            given = upTo;
        }
    }
}

void BuildBoxPlan(const Axis& axis, int32_t c0, int32_t c1, BoxPlan& plan) {
    const size_t n = static_cast<size_t>(c1 - c0);
    plan.first.assign(1, 0);
    plan.first.reserve(n + 1);
    plan.index.clear();
    plan.weight.clear();
    plan.index.reserve(n * 2);
    plan.weight.reserve(n * 2);
    for (int32_t x = c0; x < c1; ++x) {
        if (axis.Unit()) {
            plan.index.push_back(axis.Nearest(x));
            plan.weight.push_back(kWeightOne);
        } else {
            AddBoxWeights(axis, x, plan);
        }
        plan.first.push_back(static_cast<uint32_t>(plan.index.size()));
    }
}

// A cell in which every destination pixel shows exactly one source pixel: straight
// copies of whole runs. A run is the whole clipped row, or, when tiling across,
// the part of it inside one copy.
void CopyUnitCell(UiBitmap& target, const UiRect& r, const UiBitmap& src, const Axis& ax, const Axis& ay) {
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
}

// Source rows filtered across (4 channels a pixel, each scaled by kWeightOne),
// cached: consecutive destination rows mostly share their source rows.
class FilteredRows {
public:
    FilteredRows(const UiBitmap& src, const BoxPlan& across, size_t width)
        : m_src(src), m_across(across), m_width(width) {
        for (Slot& slot : m_slots) slot.values.resize(width * 4);
    }

    const uint32_t* Get(int32_t sy) {
        if (m_slots[0].source == sy) return m_slots[0].values.data();
        if (m_slots[1].source == sy) return m_slots[1].values.data();
        // Source rows are asked for in increasing order (a destination row's
        // contributions start where the previous row's ended), so the slot with the
        // lower row is the one to reuse, and the two rows of one destination row
        // never push each other out.
        Slot& slot = m_slots[0].source < m_slots[1].source ? m_slots[0] : m_slots[1];
        slot.source = sy;
        Filter(m_src.Row(sy), slot.values.data());
        return slot.values.data();
    }

private:
    void Filter(const uint32_t* srow, uint32_t* h) const {
        const uint32_t* first = m_across.first.data();
        const int32_t* index = m_across.index.data();
        const uint32_t* weight = m_across.weight.data();
        for (size_t k = 0; k < m_width; ++k, h += 4) {
            uint32_t b = 0, g = 0, r = 0, a = 0;
            for (uint32_t e = first[k]; e < first[k + 1]; ++e) {
                const uint32_t p = srow[index[e]];
                const uint32_t w = weight[e];
                b += w * (p & 0xFF);
                g += w * ((p >> 8) & 0xFF);
                r += w * ((p >> 16) & 0xFF);
                a += w * (p >> 24);
            }
            h[0] = b;
            h[1] = g;
            h[2] = r;
            h[3] = a;
        }
    }

    struct Slot {
        int32_t source = -1;
        std::vector<uint32_t> values;
    };
    const UiBitmap& m_src;
    const BoxPlan& m_across;
    size_t m_width;
    Slot m_slots[2];
};

// A pixel from four channel sums scaled by kWeightOne * kWeightOne, rounded.
// Each sum reaches at most 255 * 4096 * 4096 + 2^23 < 2^32.
inline uint32_t PackScaled24(uint32_t b, uint32_t g, uint32_t r, uint32_t a) {
    constexpr uint32_t kHalf = 1u << 23;
    return ((b + kHalf) >> 24) | (((g + kHalf) >> 24) << 8) | (((r + kHalf) >> 24) << 16) | (((a + kHalf) >> 24) << 24);
}

// A destination row from one filtered source row at full weight.
// (h + 2048) >> 12 is (h * 4096 + 2^23) >> 24: the same rounding as PackScaled24.
void WriteOneRow(uint32_t* drow, const uint32_t* h, size_t un) {
    for (size_t x = 0; x < un; ++x, h += 4) {
        drow[x] = ((h[0] + 2048) >> 12) | (((h[1] + 2048) >> 12) << 8) | (((h[2] + 2048) >> 12) << 16) |
                  (((h[3] + 2048) >> 12) << 24);
    }
}

// A destination row from two filtered source rows: the boundary rows of an enlargement.
void WriteTwoRows(uint32_t* drow, uint32_t w0, const uint32_t* h0, uint32_t w1, const uint32_t* h1, size_t un) {
    for (size_t x = 0; x < un; ++x, h0 += 4, h1 += 4) {
        drow[x] = PackScaled24(w0 * h0[0] + w1 * h1[0], w0 * h0[1] + w1 * h1[1], w0 * h0[2] + w1 * h1[2],
                               w0 * h0[3] + w1 * h1[3]);
    }
}

// A destination row from the filtered source rows of entries [e0, e1) of `down`,
// summed in `acc`.
void WriteManyRows(uint32_t* drow, FilteredRows& rows, const BoxPlan& down, uint32_t e0, uint32_t e1,
                   std::vector<uint32_t>& acc, size_t un) {
    acc.assign(un * 4, 0u);
    for (uint32_t e = e0; e < e1; ++e) {
        const uint32_t* h = rows.Get(down.index[e]);
        const uint32_t w = down.weight[e];
        uint32_t* sum = acc.data();
        for (size_t m = 0; m < un * 4; ++m) sum[m] += w * h[m];
    }
    const uint32_t* sum = acc.data();
    for (size_t x = 0; x < un; ++x, sum += 4) drow[x] = PackScaled24(sum[0], sum[1], sum[2], sum[3]);
}

// An opaque cell stretched on at least one axis: the box filter, across and then down.
void BoxFilterCell(UiBitmap& target, const UiRect& r, const UiBitmap& src, const Axis& ax, const Axis& ay) {
    const size_t un = static_cast<size_t>(r.Width());
    BoxPlan across, down;
    BuildBoxPlan(ax, r.left, r.right, across);
    BuildBoxPlan(ay, r.top, r.bottom, down);
    FilteredRows rows(src, across, un);
    std::vector<uint32_t> acc;
    // Rows made from one source row at full weight, for the copies of them.
    RowReuse single(un);
    for (int32_t y = r.top; y < r.bottom; ++y) {
        const size_t k = static_cast<size_t>(y - r.top);
        const uint32_t e0 = down.first[k];
        const uint32_t e1 = down.first[k + 1];
        uint32_t* drow = target.Row(y) + r.left;
        if (e1 - e0 == 1) {
            const int32_t sy = down.index[e0];
            if (!single.CopyTo(drow, sy)) {
                WriteOneRow(drow, rows.Get(sy), un);
                single.Remember(drow, sy);
            }
        } else if (e1 - e0 == 2) {
            // In this order: the second row may take the other slot, never the first's.
            const uint32_t* h0 = rows.Get(down.index[e0]);
            const uint32_t* h1 = rows.Get(down.index[e0 + 1]);
            WriteTwoRows(drow, down.weight[e0], h0, down.weight[e0 + 1], h1, un);
        } else {
            WriteManyRows(drow, rows, down, e0, e1, acc, un);
        }
    }
}

// Opaque copy of one cell into the rows and columns of `r` (already clipped).
void CopyCell(UiBitmap& target, const UiRect& r, const UiBitmap& src, const Axis& ax, const Axis& ay) {
    if (ax.Unit() && ay.Unit()) {
        CopyUnitCell(target, r, src, ax, ay);
    } else {
        BoxFilterCell(target, r, src, ax, ay);
    }
}

// ---------------------------------------------------------------------------
// Blending

// Source-over of one pixel at full opacity: opaque pixels are copied, fully
// transparent ones leave the destination alone, and over a transparent (cleared)
// destination the rule gives the source pixel itself.
template <bool kClamp>
inline void BlendPixel(uint32_t p, uint32_t& d) {
    if (p >= 0xFF000000u || d == 0) d = p;
    else if (p != 0) d = Over<kClamp>(p, d);
}

#if defined(__SSE2__)
// Source-over of four pixels at once, with the arithmetic of Over in 16-bit lanes
// (x * k + 128 stays below 65536), so the pixels come out the same to the last bit:
// an opaque source gives itself, a clear one the destination, and kClamp saturates
// each channel at 255 as SaturateLanes does.
template <bool kClamp>
inline __m128i Over4(__m128i s, __m128i d) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i k = _mm_sub_epi32(_mm_set1_epi32(255), _mm_srli_epi32(s, 24));
    const __m128i k2 = _mm_or_si128(k, _mm_slli_epi32(k, 16));  // k in both halves of each pixel
    const __m128i kLo = _mm_unpacklo_epi32(k2, k2), kHi = _mm_unpackhi_epi32(k2, k2);
    const __m128i round = _mm_set1_epi16(128);
    __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), kLo), round);
    __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), kHi), round);
    lo = _mm_srli_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), 8);
    hi = _mm_srli_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), 8);
    const __m128i under = _mm_packus_epi16(lo, hi);
    return kClamp ? _mm_adds_epu8(s, under) : _mm_add_epi8(s, under);
}
#endif

// One destination row of `un` pixels at full opacity, pixel by pixel; source pixel
// k is s[k] (xmap null) or srow[xmap[k]]. True when every pixel was opaque, so the
// row is now exactly the sampled source. kClamp as for Over.
template <bool kClamp = true>
bool BlendRowPixels(uint32_t* drow, const uint32_t* srow, const int32_t* xmap, int32_t sx0, size_t un) {
    uint32_t all = 0xFFFFFFFFu;
    size_t k = 0;
#if defined(__SSE2__)
    // Four at a time (a mixed span is mostly edge pixels, where branching per pixel
    // costs more than blending every one of them).
    __m128i all4 = _mm_set1_epi32(-1);
    for (; k + 4 <= un; k += 4) {
        const __m128i p = xmap
                              ? _mm_setr_epi32(static_cast<int>(srow[xmap[k]]), static_cast<int>(srow[xmap[k + 1]]),
                                               static_cast<int>(srow[xmap[k + 2]]), static_cast<int>(srow[xmap[k + 3]]))
                              : _mm_loadu_si128(reinterpret_cast<const __m128i*>(srow + sx0 + k));
        all4 = _mm_and_si128(all4, p);
        __m128i* d = reinterpret_cast<__m128i*>(drow + k);
        _mm_storeu_si128(d, Over4<kClamp>(p, _mm_loadu_si128(d)));
    }
    alignas(16) uint32_t lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), all4);
    all = lanes[0] & lanes[1] & lanes[2] & lanes[3];
#endif
    for (; k < un; ++k) {
        const uint32_t p = xmap ? srow[xmap[k]] : srow[sx0 + static_cast<int32_t>(k)];
        all &= p;
        BlendPixel<kClamp>(p, drow[k]);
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

// Where the destination pixels sampling `run` end, from pixel k on (at most un);
// k or less when none of them does. `xmap` and `starts` as for BlendRowRuns.
size_t RunSpanEnd(const UiRowRuns::Run& run, size_t k, const int32_t* xmap, const ColumnStarts* starts, int32_t sx0,
                  size_t un) {
    if (xmap) return std::min(un, starts->Before(run.end));
    if (run.end <= sx0 + static_cast<int32_t>(k)) return k;
    return std::min(un, static_cast<size_t>(run.end - sx0));
}

// Destination pixels [k, kEnd) of a row, all sampling one run of the kind `kind`:
// opaque runs are copied, clear runs skipped, mixed runs blended (without clamping
// when the picture is validly premultiplied). True when every pixel was opaque.
bool DrawRunSpan(UiRowRuns::Kind kind, uint32_t* drow, const uint32_t* srow, const int32_t* xmap, int32_t sx0, size_t k,
                 size_t kEnd, bool premultiplied) {
    const size_t n = kEnd - k;
    switch (kind) {
    case UiRowRuns::kOpaque:
        if (!xmap) {
            std::memcpy(drow + k, srow + sx0 + k, n * sizeof(uint32_t));
        } else {
            for (size_t i = k; i < kEnd; ++i) drow[i] = srow[xmap[i]];
        }
        return true;
    case UiRowRuns::kClear:
        return false;
    default: {
        const int32_t* map = xmap ? xmap + k : nullptr;
        const int32_t x0 = sx0 + static_cast<int32_t>(k);
        return premultiplied ? BlendRowPixels<false>(drow + k, srow, map, x0, n)
                             : BlendRowPixels<true>(drow + k, srow, map, x0, n);
    }
    }
}

// The row of BlendRowPixels guided by the source row's runs [run, runEnd) (`xmap`,
// when given, must not decrease, and `starts` describes it).
bool BlendRowRuns(uint32_t* drow, const uint32_t* srow, const UiRowRuns::Run* run, const UiRowRuns::Run* runEnd,
                  const int32_t* xmap, const ColumnStarts* starts, int32_t sx0, size_t un, bool premultiplied) {
    bool opaque = true;
    size_t k = 0;
    for (; run != runEnd && k < un; ++run) {
        const size_t kEnd = RunSpanEnd(*run, k, xmap, starts, sx0, un);
        if (kEnd <= k) continue;
        // The span is drawn whatever the row so far was.
        const bool spanOpaque = DrawRunSpan(run->kind, drow, srow, xmap, sx0, k, kEnd, premultiplied);
        opaque = spanOpaque && opaque;
        k = kEnd;
    }
    return opaque;
}

// One cell at a constant opacity below 255: every pixel goes through the full
// rule, without per-pixel branches.
void FadeCell(UiBitmap& target, const UiRect& r, const UiBitmap& src, const ColumnMap& cols, const Axis& ay,
              uint32_t fade) {
    for (int32_t y = r.top; y < r.bottom; ++y) {
        const uint32_t* srow = src.Row(ay.Nearest(y));
        uint32_t* drow = target.Row(y) + r.left;
        if (cols.identity) {
            const uint32_t* s = srow + cols.first;
            for (size_t k = 0; k < cols.count; ++k) drow[k] = Over(ScalePixel(s[k], fade), drow[k]);
        } else {
            for (size_t k = 0; k < cols.count; ++k) drow[k] = Over(ScalePixel(srow[cols.map[k]], fade), drow[k]);
        }
    }
}

// Blends one cell into the rows and columns of `r` (already clipped). `runs`, when
// not null, describes `src`.
void BlendCell(UiBitmap& target, const UiRect& r, const UiBitmap& src, const UiRowRuns* runs, const Axis& ax,
               const Axis& ay, uint32_t fade) {
    const ColumnMap cols(ax, r.left, r.right);
    if (fade != 255) {
        FadeCell(target, r, src, cols, ay, fade);
        return;
    }
    // Tiled columns wrap round, so the runs (which need columns in order) are not used.
    if (ax.tile) runs = nullptr;
    ColumnStarts starts;
    if (runs && !cols.identity) starts.Build(cols.map.data(), cols.count, ax.s0, ax.slen);

    // A row whose every pixel was opaque now holds just the sampled source row.
    RowReuse opaqueRows(cols.count);
    for (int32_t y = r.top; y < r.bottom; ++y) {
        const int32_t sy = ay.Nearest(y);
        uint32_t* drow = target.Row(y) + r.left;
        if (opaqueRows.CopyTo(drow, sy)) continue;
        const uint32_t* srow = src.Row(sy);
        const bool opaque = runs ? BlendRowRuns(drow, srow, runs->RowBegin(sy), runs->RowEnd(sy), cols.Map(), &starts,
                                                cols.first, cols.count, runs->premultiplied)
                                 : BlendRowPixels(drow, srow, cols.Map(), cols.first, cols.count);
        if (opaque) opaqueRows.Remember(drow, sy);
    }
}

// One cell over a transparent destination: source-over onto nothing leaves the
// (faded) source pixel itself, so every pixel is written without reading the
// target, and a row sampling the same source row as an earlier one is its copy.
void ReplaceCell(UiBitmap& target, const UiRect& r, const UiBitmap& src, const Axis& ax, const Axis& ay,
                 uint32_t fade) {
    const ColumnMap cols(ax, r.left, r.right);
    const size_t un = cols.count;
    RowReuse rows(un);  // every row here is just what its source row gives
    for (int32_t y = r.top; y < r.bottom; ++y) {
        const int32_t sy = ay.Nearest(y);
        uint32_t* drow = target.Row(y) + r.left;
        if (rows.CopyTo(drow, sy)) continue;
        const uint32_t* srow = src.Row(sy);
        const uint32_t* s = srow + cols.first;
        if (cols.identity && fade == 255) {
            std::memcpy(drow, s, un * sizeof(uint32_t));
        } else if (cols.identity) {
            for (size_t k = 0; k < un; ++k) drow[k] = ScalePixel(s[k], fade);
        } else if (fade == 255) {
            for (size_t k = 0; k < un; ++k) drow[k] = srow[cols.map[k]];
        } else {
            for (size_t k = 0; k < un; ++k) drow[k] = ScalePixel(srow[cols.map[k]], fade);
        }
        rows.Remember(drow, sy);
    }
}

// ---------------------------------------------------------------------------
// Cells

// Draws source rectangle `s` of `src` over destination `d`, each axis stretched or
// tiled, clipped to `clip` and the target.
// With `replace` the pixels under the cell count as transparent and are not read:
// each becomes what the blend would make of its source pixel over nothing.
void DrawCell(UiBitmap& target, const UiRect& d, const UiBitmap& src, const UiRowRuns* runs, UiRect s,
              const UiRect& clip, bool opaque, uint32_t fade, bool xTile, bool yTile, bool replace = false) {
    if (d.IsEmpty() || fade == 0) return;
    // Far-out geometry (from absurd layout numbers) is not drawn; within these
    // bounds every width and product below fits its type.
    if (d.left < -kUiFarCoordinate || d.top < -kUiFarCoordinate || d.right > kUiFarCoordinate ||
        d.bottom > kUiFarCoordinate)
        return;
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

void UiStretchCopy(UiBitmap& target, const UiRect& d, const UiBitmap& src, const UiRect& s, const UiRect& clip) {
    DrawCell(target, d, src, nullptr, s, clip, true, 255, false, false);
}

void UiStretchBlend(UiBitmap& target, const UiRect& d, const UiBitmap& src, const UiRect& s, const UiRect& clip,
                    uint8_t fade, const UiRowRuns* runs) {
    if (runs && !runs->Describes(src)) runs = nullptr;
    DrawCell(target, d, src, runs, s, clip, false, fade, false, false);
}

void UiFillRect(UiBitmap& target, const UiRect& r, uint32_t premultipliedColor, const UiRect& clip) {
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

// ---------------------------------------------------------------------------
// Text coverage

namespace {

// round(v * a / 255) by (v * a + 127) / 255: exact, since v * a / 255 is never
// halfway between two integers (255 is odd).
inline uint32_t MulDiv255(uint32_t v, uint32_t a) {
    return (v * a + 127) / 255;
}

// The colour (channels cr, cg, cb) at coverage a over the premultiplied pixel d.
inline uint32_t CoverPixel(uint32_t cr, uint32_t cg, uint32_t cb, uint32_t a, uint32_t d) {
    const uint32_t inv = 255 - a;
    const uint32_t oa = a + MulDiv255(d >> 24, inv);
    const uint32_t orr = MulDiv255(cr, a) + MulDiv255((d >> 16) & 0xFF, inv);
    const uint32_t og = MulDiv255(cg, a) + MulDiv255((d >> 8) & 0xFF, inv);
    const uint32_t ob = MulDiv255(cb, a) + MulDiv255(d & 0xFF, inv);
    return (std::min(oa, 255u) << 24) | (std::min(orr, 255u) << 16) | (std::min(og, 255u) << 8) | std::min(ob, 255u);
}

}  // namespace

void UiBlendCoverage(UiBitmap& target, const UiRect& area, const uint8_t* coverage, uint32_t rgb) {
    const UiRect inside = UiIntersect(area, BoundsOf(target));
    if (inside.IsEmpty() || !coverage) return;
    const uint32_t cr = (rgb >> 16) & 0xFF, cg = (rgb >> 8) & 0xFF, cb = rgb & 0xFF;
    const size_t stride = static_cast<size_t>(area.Width());
    const size_t n = static_cast<size_t>(inside.Width());
    for (int32_t y = inside.top; y < inside.bottom; ++y) {
        uint32_t* dst = target.Row(y) + inside.left;
        const uint8_t* cov =
            coverage + static_cast<size_t>(y - area.top) * stride + static_cast<size_t>(inside.left - area.left);
        for (size_t x = 0; x < n; ++x) {
            if (cov[x] != 0) dst[x] = CoverPixel(cr, cg, cb, cov[x], dst[x]);
        }
    }
}

// ---------------------------------------------------------------------------
// Planning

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

// A nine-grid cuts the destination and the source alike: along each axis a cell
// takes the near margin, the middle or the far margin.
enum class Band : uint8_t { kNear, kMiddle, kFar };

struct GridCell {
    Band x;
    Band y;
};

// The nine cells in drawing order. Centre first, then edges, then corners: when a
// destination is smaller than its margins the corners are what stays visible.
constexpr GridCell kNineGrid[] = {
    {Band::kMiddle, Band::kMiddle},                               // centre
    {Band::kNear, Band::kMiddle},   {Band::kFar, Band::kMiddle},  // left and right edges
    {Band::kMiddle, Band::kNear},   {Band::kMiddle, Band::kFar},  // top and bottom edges
    {Band::kNear, Band::kNear},     {Band::kFar, Band::kNear},    // top corners
    {Band::kNear, Band::kFar},      {Band::kFar, Band::kFar},     // bottom corners
};

// A margin band exists when its margin does; the middle always does.
bool HasBand(Band band, int32_t nearMargin, int32_t farMargin) {
    return band == Band::kMiddle || (band == Band::kNear ? nearMargin : farMargin) > 0;
}

struct Span64 {
    int64_t lo, hi;
};

// [lo, hi) cut to one band. In 64-bit arithmetic: the margins are added before
// UiClampedRect brings the results back.
Span64 CutBand(int64_t lo, int64_t hi, int32_t nearMargin, int32_t farMargin, Band band) {
    switch (band) {
    case Band::kNear:
        return {lo, lo + nearMargin};
    case Band::kFar:
        return {hi - farMargin, hi};
    default:
        return {lo + nearMargin, hi - farMargin};
    }
}

UiRect CutCell(const UiRect& r, const UiRect& margins, const GridCell& cell) {
    const Span64 x = CutBand(r.left, r.right, margins.left, margins.right, cell.x);
    const Span64 y = CutBand(r.top, r.bottom, margins.top, margins.bottom, cell.y);
    return UiClampedRect(x.lo, y.lo, x.hi, y.hi);
}

// The nine-grid's cells: those whose margins exist, and the centre unless it is a
// hole. Only the centre tiles; edges and corners stretch.
void PlanNineGrid(const UiImageDesc& desc, const UiRect& src, const UiRect& margins, ImagePlan& plan) {
    for (const GridCell& cell : kNineGrid) {
        const bool centre = cell.x == Band::kMiddle && cell.y == Band::kMiddle;
        if (centre && desc.hole) continue;
        if (!HasBand(cell.x, margins.left, margins.right) || !HasBand(cell.y, margins.top, margins.bottom)) continue;
        plan.cells[plan.count++] = Cell{CutCell(plan.dest, margins, cell), CutCell(src, margins, cell),
                                        centre && desc.xtiled, centre && desc.ytiled};
    }
}

// Where the image goes (plan.dest, plan.clip) and which part of the picture it
// shows (`src`); false when nothing is drawn at all.
bool PlanArea(const UiBitmap& target, const UiRect& control, const UiRect& paint, const UiBitmap& pic,
              const UiImageDesc& desc, ImagePlan& plan, UiRect& src) {
    if (pic.IsEmpty() || target.IsEmpty() || desc.fade == 0) return false;
    using I = int64_t;
    UiRect dest = UiClampedRect(control.left, control.top, control.right, control.bottom);
    if (desc.hasDest) {
        dest = UiClampedRect(I{control.left} + desc.dest.left, I{control.top} + desc.dest.top,
                             std::min(I{control.left} + desc.dest.right, I{control.right}),
                             std::min(I{control.top} + desc.dest.bottom, I{control.bottom}));
    }
    if (UiIntersect(dest, control).IsEmpty() || UiIntersect(dest, paint).IsEmpty()) return false;
    const UiRect clip = UiIntersect(UiIntersect(control, paint), BoundsOf(target));
    if (clip.IsEmpty()) return false;

    src = desc.source;
    if (src == UiRect{}) src = BoundsOf(pic);
    src.left = std::max(src.left, 0);
    src.top = std::max(src.top, 0);
    src.right = std::min(src.right, pic.width);
    src.bottom = std::min(src.bottom, pic.height);
    if (src.IsEmpty()) return false;
    plan.clip = clip;
    plan.dest = dest;
    return true;
}

// The geometry of UiDrawImage: one cell for a plain picture, up to nine for a
// nine-grid. False when nothing is drawn at all.
bool PlanImage(const UiBitmap& target, const UiRect& control, const UiRect& paint, const UiBitmap& pic,
               const UiImageDesc& desc, ImagePlan& plan) {
    UiRect src;
    if (!PlanArea(target, control, paint, pic, desc, plan, src)) return false;
    plan.count = 0;
    const UiRect margins{std::max(desc.corner.left, 0), std::max(desc.corner.top, 0), std::max(desc.corner.right, 0),
                         std::max(desc.corner.bottom, 0)};
    plan.nineGrid = margins.left > 0 || margins.top > 0 || margins.right > 0 || margins.bottom > 0;
    if (plan.nineGrid) PlanNineGrid(desc, src, margins, plan);
    else plan.cells[plan.count++] = Cell{plan.dest, src, desc.xtiled, desc.ytiled};
    return true;
}

bool Contains(const UiRect& outer, const UiRect& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

}  // namespace

// ---------------------------------------------------------------------------
// Images

namespace {

// Cells blended stretched at most this large are kept stretched, at most this many
// per picture (the oldest giving way).
constexpr int64_t kStretchedCellArea = int64_t{128} * 128;
constexpr size_t kStretchedCellsPerPicture = 4;

// Source `s` of `pic` (already cut to the picture) sampled for a destination of
// w x h exactly as the blend samples it, with the runs of the result.
const UiStretchedCell& StretchedCell(const UiPreparedImage& image, const UiRect& s, int w, int h) {
    std::vector<UiStretchedCell>& cells = image.stretched;
    for (const UiStretchedCell& c : cells) {
        if (c.bitmap.width == w && c.bitmap.height == h && c.source == s) return c;
    }
    if (cells.size() >= kStretchedCellsPerPicture) cells.erase(cells.begin());
    cells.push_back(UiStretchedCell{s, UiBitmap(w, h), UiRowRuns{}});
    UiStretchedCell& c = cells.back();
    const Axis ax{0, w, s.left, s.Width(), false};
    const Axis ay{0, h, s.top, s.Height(), false};
    std::vector<int32_t> xmap;
    BuildNearestMap(ax, 0, w, xmap);
    for (int y = 0; y < h; ++y) {
        const uint32_t* srow = image.bitmap.Row(ay.Nearest(y));
        uint32_t* drow = c.bitmap.Row(y);
        for (int x = 0; x < w; ++x) drow[x] = srow[xmap[static_cast<size_t>(x)]];
    }
    UiFindRowRuns(c.bitmap, c.runs);
    return c;
}

}  // namespace

void UiDrawImage(UiBitmap& target, const UiRect& control, const UiRect& paint, const UiPreparedImage& image,
                 const UiImageDesc& desc) {
    const UiBitmap& pic = image.bitmap;
    ImagePlan plan;
    if (!PlanImage(target, control, paint, pic, desc, plan)) return;
    const bool opaque = !image.hasAlpha && desc.fade == 255;
    const UiRowRuns* runs = image.runs.Describes(pic) ? &image.runs : nullptr;
    for (int i = 0; i < plan.count; ++i) {
        const Cell& c = plan.cells[i];
        // A small cell blended at another size than its source: from its stretched
        // copy, 1:1, which gives the same pixels.
        const UiRect s = UiIntersect(c.s, BoundsOf(pic));
        const int64_t area = static_cast<int64_t>(c.d.Width()) * c.d.Height();
        if (!opaque && !c.xTile && !c.yTile && !s.IsEmpty() && area > 0 && area <= kStretchedCellArea &&
            !UiIntersect(plan.clip, c.d).IsEmpty() && (s.Width() != c.d.Width() || s.Height() != c.d.Height())) {
            const UiStretchedCell& cell = StretchedCell(image, s, c.d.Width(), c.d.Height());
            DrawCell(target, c.d, cell.bitmap, &cell.runs, UiRect{0, 0, cell.bitmap.width, cell.bitmap.height},
                     plan.clip, false, desc.fade, false, false);
            continue;
        }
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
