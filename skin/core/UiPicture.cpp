// Picture preparation: straight RGBA pixels (from the decoder in PictureDecode.cpp,
// or given) become the premultiplied, masked bitmap the painter draws, together
// with the row runs it draws by.
#include "UiPicture.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "PictureDecode.h"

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

// An opaque pixel's word as loaded from RGBA bytes, 0xAABBGGRR on the
// little-endian machines we build for, made 0xAARRGGBB: red and blue swapped.
inline uint32_t SwapRedBlue(uint32_t v) {
    return (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
}

// What preparing one row learns besides its pixels.
struct RowState {
    uint32_t alphas = 0xFF;  // the AND of every alpha
    bool hit = false;        // some pixel matched the mask
};

// One straight RGBA pixel premultiplied (truncating) and, when kMasked, cleared
// when its whole 0xAARRGGBB value equals the mask.
template <bool kMasked>
inline uint32_t PreparePixel(const uint8_t* src, uint32_t mask, RowState& row) {
    // One load for the four bytes; an opaque pixel only needs red and blue swapped.
    uint32_t v;
    std::memcpy(&v, src, sizeof v);
    const uint32_t a = v >> 24;
    row.alphas &= a;
    uint32_t pixel = SwapRedBlue(a == 255 ? v : UiPremultiply(v));
    if (kMasked) {
        const bool match = pixel == mask;
        row.hit |= match;
        pixel = match ? 0 : pixel;
    }
    return pixel;
}

// Pixels [x, end) of a row, one by one.
template <bool kMasked>
void PrepareMixedBlock(const uint8_t* src, uint32_t* dst, int32_t x, int32_t end, uint32_t mask, RowState& row,
                       RowRunBuilder& builder) {
    uint32_t all = 0xFFFFFFFFu, any = 0;
    for (int32_t i = x; i < end; ++i) {
        const uint32_t p = PreparePixel<kMasked>(src + 4 * static_cast<ptrdiff_t>(i), mask, row);
        dst[i] = p;
        all &= p;
        any |= p;
    }
    builder.Block(end, all, any);
}

// A whole block of kRunBlock pixels ending at column `end`, when it is of the kind
// most of a picture is: transparent throughout (window shadows, cut-out corners)
// or opaque throughout, told by one AND and one OR of its source words. False,
// with nothing written, for any other block.
#if defined(__SSE2__)
// Where the compiler targets SSE2 (the native and 64-bit builds), the block's eight
// pixels four at a time, to the same bits as the plain version below: a 2x picture
// is mostly such blocks, and one pixel at a time they cost more than decoding them.
template <bool kMasked>
bool PrepareUniformBlock(const uint8_t* src, uint32_t* dst, int32_t end, uint32_t mask, RowState& row,
                         RowRunBuilder& builder) {
    static_assert(kRunBlock == 8, "a block is two vectors");
    const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 16));
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const auto allLanes = [](__m128i equal) { return _mm_movemask_epi8(equal) == 0xFFFF; };
    if (allLanes(_mm_cmpeq_epi32(_mm_and_si128(_mm_or_si128(lo, hi), alphaBits), zero))) {
        // Every pixel premultiplies to zero.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), zero);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 4), zero);
        if (kMasked && mask == 0) row.hit = true;
        row.alphas = 0;
        builder.Block(end, 0, 0);
        return true;
    }
    if (!allLanes(_mm_cmpeq_epi32(_mm_and_si128(_mm_and_si128(lo, hi), alphaBits), alphaBits))) return false;
    // SwapRedBlue on four pixels.
    const __m128i keep = _mm_set1_epi32(static_cast<int>(0xFF00FF00u));
    const __m128i low = _mm_set1_epi32(0xFF);
    const auto swap = [&](__m128i v) {
        return _mm_or_si128(_mm_and_si128(v, keep), _mm_or_si128(_mm_and_si128(_mm_srli_epi32(v, 16), low),
                                                                 _mm_slli_epi32(_mm_and_si128(v, low), 16)));
    };
    __m128i a = swap(lo), b = swap(hi);
    bool blockHit = false;
    if (kMasked) {
        const __m128i m = _mm_set1_epi32(static_cast<int>(mask));
        const __m128i hitA = _mm_cmpeq_epi32(a, m), hitB = _mm_cmpeq_epi32(b, m);
        blockHit = _mm_movemask_epi8(_mm_or_si128(hitA, hitB)) != 0;
        a = _mm_andnot_si128(hitA, a);
        b = _mm_andnot_si128(hitB, b);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), a);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 4), b);
    const uint32_t any = allLanes(_mm_cmpeq_epi32(_mm_or_si128(a, b), zero)) ? 0u : 1u;
    row.hit |= blockHit;
    builder.Block(end, blockHit ? 0u : 0xFFFFFFFFu, any);
    return true;
}
#else
template <bool kMasked>
bool PrepareUniformBlock(const uint8_t* src, uint32_t* dst, int32_t end, uint32_t mask, RowState& row,
                         RowRunBuilder& builder) {
    uint32_t v[kRunBlock];
    std::memcpy(v, src, sizeof v);
    uint32_t alpha = 0xFFFFFFFFu, anyAlpha = 0;
    for (uint32_t w : v) {
        alpha &= w;
        anyAlpha |= w;
    }
    if ((anyAlpha >> 24) == 0) {
        // Every pixel premultiplies to zero.
        std::memset(dst, 0, sizeof v);
        if (kMasked && mask == 0) row.hit = true;
        row.alphas = 0;
        builder.Block(end, 0, 0);
        return true;
    }
    if ((alpha >> 24) != 255) return false;
    uint32_t any = 0;
    bool blockHit = false;
    for (int32_t i = 0; i < kRunBlock; ++i) {
        uint32_t p = SwapRedBlue(v[i]);
        if (kMasked) {
            const bool match = p == mask;
            blockHit |= match;
            p = match ? 0 : p;
        }
        dst[i] = p;
        any |= p;
    }
    row.hit |= blockHit;
    builder.Block(end, blockHit ? 0u : 0xFFFFFFFFu, any);
    return true;
}
#endif

// One row of straight RGBA bytes into premultiplied pixels, with its runs.
// `alphaAnd` collects the AND of every alpha, `masked` whether the mask matched.
template <bool kMasked>
void PrepareRow(const uint8_t* src, uint32_t* dst, int32_t width, uint32_t mask, uint32_t& alphaAnd, bool& masked,
                UiRowRuns& runs) {
    RowState row;
    RowRunBuilder builder(runs);
    for (int32_t x = 0; x < width; x += kRunBlock) {
        const int32_t end = std::min(x + kRunBlock, width);
        const bool whole = end - x == kRunBlock;
        if (!whole ||
            !PrepareUniformBlock<kMasked>(src + 4 * static_cast<ptrdiff_t>(x), dst + x, end, mask, row, builder))
            PrepareMixedBlock<kMasked>(src, dst, x, end, mask, row, builder);
    }
    builder.Finish();
    alphaAnd &= row.alphas;
    masked |= row.hit;
}

// No colour channel above the alpha.
inline bool IsPremultiplied(uint32_t p) {
    const uint32_t a = p >> 24;
    return ((p >> 16) & 0xFFu) <= a && ((p >> 8) & 0xFFu) <= a && (p & 0xFFu) <= a;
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
                premultiplied = premultiplied && IsPremultiplied(row[i]);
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
void PrepareRows(const uint8_t* rgba, int32_t width, int32_t height, bool hasMask, uint32_t mask, bool alphaBackground,
                 UiPreparedImage& out) {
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

void UiPreparePixels(const uint8_t* rgba, int width, int height, bool hasMask, uint32_t mask, bool alphaBackground,
                     UiPreparedImage& out) {
    const bool valid = rgba && width > 0 && height > 0;
    out.bitmap.Allocate(valid ? width : 0, valid ? height : 0);
    PrepareRows(rgba, width, height, hasMask, mask, alphaBackground, out);
}

void UiPrepareDecodedPixels(uint8_t* rgba, int width, int height, bool hasMask, uint32_t mask, bool alphaBackground,
                            UiPreparedImage& out) {
    const bool valid = rgba && width > 0 && height > 0;
    out.bitmap.width = valid ? width : 0;
    out.bitmap.height = valid ? height : 0;
    out.bitmap.pixels.adopt(rgba, valid ? static_cast<size_t>(width) * static_cast<size_t>(height) : 0);
    // Four bytes a pixel either way: each pixel becomes its prepared value in place.
    PrepareRows(rgba, width, height, hasMask, mask, alphaBackground, out);
}

bool UiPrepareImage(const uint8_t* bytes, size_t size, bool hasMask, uint32_t mask, bool alphaBackground,
                    UiPreparedImage& out) {
    int width = 0, height = 0;
    uint8_t* pixels = UiDecodePicture(bytes, size, width, height);
    if (!pixels) return false;
    UiPrepareDecodedPixels(pixels, width, height, hasMask, mask, alphaBackground, out);
    return true;
}

namespace {

// The source pixels one output pixel covers along one direction, with their shares
// of it (in 1/65536ths, summing to exactly 65536).
struct AreaTaps {
    std::vector<int32_t> first;   // by output pixel: its first source pixel
    std::vector<uint32_t> start;  // by output pixel: where its weights start in `weight`
    std::vector<uint32_t> weight;
};

constexpr uint32_t kWhole = 65536;

AreaTaps MakeTaps(int32_t from, int32_t to) {
    AreaTaps t;
    t.first.resize(static_cast<size_t>(to));
    t.start.resize(static_cast<size_t>(to) + 1);
    // In units of 1 / (from * to): output pixel i covers [i * from, (i + 1) * from),
    // source pixel j is [j * to, (j + 1) * to), exactly, with no rounding.
    for (int32_t i = 0; i < to; ++i) {
        const int64_t a = int64_t{i} * from, b = a + from;
        const int32_t j0 = static_cast<int32_t>(a / to), j1 = static_cast<int32_t>((b - 1) / to);
        t.first[static_cast<size_t>(i)] = j0;
        t.start[static_cast<size_t>(i)] = static_cast<uint32_t>(t.weight.size());
        uint32_t given = 0;
        for (int32_t j = j0; j <= j1; ++j) {
            const int64_t lo = std::max<int64_t>(a, int64_t{j} * to), hi = std::min<int64_t>(b, int64_t{j + 1} * to);
            uint32_t w = static_cast<uint32_t>(((hi - lo) * kWhole + from / 2) / from);
            if (j == j1) w = kWhole - given;  // what rounding left goes to the last
            given += w;
            t.weight.push_back(w);
        }
    }
    t.start[static_cast<size_t>(to)] = static_cast<uint32_t>(t.weight.size());
    return t;
}

}  // namespace

namespace {

// Across: every row of `source` to `width` pixels, each channel kept with 8 more
// bits than a pixel has (255 * 65536 / 256 fits 16 bits).
void ResampleAcross(const UiBitmap& source, const AreaTaps& across, int32_t width, std::vector<uint16_t>& rows) {
    const size_t stride = static_cast<size_t>(width) * 4;
    rows.assign(static_cast<size_t>(source.height) * stride, 0);
    for (int32_t y = 0; y < source.height; ++y) {
        const uint32_t* src = source.Row(y);
        uint16_t* dst = rows.data() + static_cast<size_t>(y) * stride;
        for (size_t x = 0; x < static_cast<size_t>(width); ++x) {
            uint64_t sum[4] = {};
            const uint32_t* from = src + across.first[x];
            for (uint32_t k = across.start[x]; k < across.start[x + 1]; ++k) {
                const uint32_t p = from[k - across.start[x]];
                const uint32_t w = across.weight[k];
                for (int c = 0; c < 4; ++c) sum[c] += uint64_t{(p >> (8 * c)) & 0xFFu} * w;
            }
            for (size_t c = 0; c < 4; ++c) dst[4 * x + c] = static_cast<uint16_t>((sum[c] + 128) >> 8);
        }
    }
}

// Down: the rows to `height`, rounding back to 8 bits; no colour above its alpha.
void ResampleDown(const std::vector<uint16_t>& rows, const AreaTaps& down, int32_t width, int32_t height,
                  UiBitmap& out) {
    const size_t stride = static_cast<size_t>(width) * 4;
    out.Allocate(width, height);
    for (int32_t y = 0; y < height; ++y) {
        uint32_t* dst = out.Row(y);
        const size_t k0 = down.start[static_cast<size_t>(y)], k1 = down.start[static_cast<size_t>(y) + 1];
        const uint16_t* first = rows.data() + static_cast<size_t>(down.first[static_cast<size_t>(y)]) * stride;
        for (size_t x = 0; x < static_cast<size_t>(width); ++x) {
            uint64_t sum[4] = {};
            for (size_t k = k0; k < k1; ++k) {
                const uint16_t* px = first + (k - k0) * stride + 4 * x;
                for (int c = 0; c < 4; ++c) sum[c] += uint64_t{px[c]} * down.weight[k];
            }
            uint32_t ch[4];
            for (int c = 0; c < 4; ++c)
                ch[c] = static_cast<uint32_t>(std::min<uint64_t>(255, (sum[c] + (1u << 23)) >> 24));
            for (int c = 0; c < 3; ++c) ch[c] = std::min(ch[c], ch[3]);
            dst[x] = ch[0] | (ch[1] << 8) | (ch[2] << 16) | (ch[3] << 24);
        }
    }
}

}  // namespace

void UiResampleArea(const UiBitmap& source, int32_t width, int32_t height, UiBitmap& out) {
    if (source.IsEmpty() || width <= 0 || height <= 0) {
        out.Resize(0, 0);
        return;
    }
    if (width == source.width && height == source.height) {
        out = source;
        return;
    }
    std::vector<uint16_t> rows;
    ResampleAcross(source, MakeTaps(source.width, width), width, rows);
    ResampleDown(rows, MakeTaps(source.height, height), width, height, out);
}

CDuiString UiPictureVariantName(const CDuiString& name, const CDuiString& suffix, const wchar_t* extension) {
    const size_t slash = name.find_last_of(L"/\\");
    const size_t dot = name.find_last_of(L'.');
    const bool hasExtension = dot != CDuiString::npos && (slash == CDuiString::npos || dot > slash) && dot > 0;
    const size_t stem = hasExtension ? dot : name.size();
    CDuiString out(name, 0, stem);
    out += suffix;
    out += extension ? CDuiString(extension) : CDuiString(name, stem);
    return out;
}
