#include "platform/draw/stretch.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/draw/lanes.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if AHA_DRAW_AVX2
#include <immintrin.h>
#endif

namespace aha {
namespace {

// SDL's fixed point for one axis of from -> to pixels: the step in 16.16 and the first
// pixel's place, rounded as SDL rounds it (to match pixman), less half a pixel.
struct Axis {
    int start, step;
};
Axis AxisOf(int from, int to) {
    uint32_t step = (static_cast<uint32_t>(from) << 16) / static_cast<uint32_t>(to);
    int64_t half = static_cast<int64_t>(step) * 0x8000;  // step times the half pixel 0x8000
    return {static_cast<int>((half + 0x8000) >> 16) - 0x8000, static_cast<int>(step)};
}

// Where output pixel i of an axis falls in the source: its first source pixel and the next
// one's weight out of 128. Before the first pixel centre and past the last one's the edge
// pixel repeats (weight 0).
struct Tap {
    int index;
    int frac;
};
Tap TapOf(int i, const Axis& axis, int size) {
    int64_t fp = axis.start + static_cast<int64_t>(i) * axis.step;
    if (fp < 0) return {0, 0};
    int index = static_cast<int>(fp >> 16);
    if (index > size - 2) return {size - 1, 0};
    return {index, static_cast<int>((fp >> 9) & 127)};
}

// The vertical blend of pixels [x, x1) of two rows, a * (128 - f) + b * f per byte, into
// four 16-bit lanes a pixel (at most 255 * 128: the lanes stay below 32768, positive for the
// signed multiply-adds).
void BlendRowsPlain(const uint32_t* a, const uint32_t* b, int f, int x, int x1, uint16_t* v) {
    for (; x < x1; ++x)
        for (int c = 0; c < 4; ++c)
            v[4 * x + c] =
                static_cast<uint16_t>(((a[x] >> (8 * c)) & 255) * (128 - f) + ((b[x] >> (8 * c)) & 255) * f);
}

// Columns [j, n): each lane of the column's pixel and the next (at[j]: the first one's lanes
// in v) blended by the column's (128 - fx, fx), shifted down by 14.
void BlendColumnsPlain(const uint16_t* v, const int32_t* at, const int16_t* weights, int j, int n,
                       uint32_t* out) {
    for (; j < n; ++j) {
        const uint16_t* p = v + at[j];
        uint32_t f = static_cast<uint32_t>(weights[8 * j + 1]), pixel = 0;
        for (int c = 0; c < 4; ++c) pixel |= ((p[c] * (128 - f) + p[4 + c] * f) >> 14) << (8 * c);
        out[j] = pixel;
    }
}

#if defined(__SSE2__)
// Four pixels at a time; the pixel reached.
int BlendRowsSse2(const uint32_t* a, const uint32_t* b, int f, int x, int x1, uint16_t* v) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i fa = _mm_set1_epi16(static_cast<short>(128 - f)),
                  fb = _mm_set1_epi16(static_cast<short>(f));
    for (; x + 4 <= x1; x += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x));
        __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), fa),
                                   _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), fb));
        __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), fa),
                                   _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), fb));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(v + 4 * x), lo);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(v + 4 * x + 8), hi);
    }
    return x;
}

// Per column one load of its pixel's lanes and the next pixel's, interleaved a0 b0 a1 b1 ..
// for the multiply-add with (128 - fx, fx); four columns packed at once. The column reached.
int BlendColumnsSse2(const uint16_t* v, const int32_t* at, const int16_t* weights, int j, int n,
                     uint32_t* out) {
    auto column = [&](int k) {
        __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + at[k]));
        p = _mm_unpacklo_epi16(p, _mm_unpackhi_epi64(p, p));
        __m128i m = _mm_madd_epi16(p, _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights + 8 * k)));
        return _mm_srli_epi32(m, 14);
    };
    for (; j + 4 <= n; j += 4) {
        __m128i p01 = _mm_packs_epi32(column(j), column(j + 1));
        __m128i p23 = _mm_packs_epi32(column(j + 2), column(j + 3));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + j), _mm_packus_epi16(p01, p23));
    }
    return j;
}
#endif

#if AHA_DRAW_AVX2
// The same with 256-bit lanes, for processors that have them: eight pixels at a time.
__attribute__((target("avx2"))) int BlendRowsAvx2(const uint32_t* a, const uint32_t* b, int f, int x, int x1,
                                                  uint16_t* v) {
    const __m256i fa = _mm256_set1_epi16(static_cast<short>(128 - f)),
                  fb = _mm256_set1_epi16(static_cast<short>(f));
    for (; x + 8 <= x1; x += 8)
        for (int k = 0; k < 8; k += 4) {
            __m256i s = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x + k)));
            __m256i d = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x + k)));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(v + 4 * (x + k)),
                                _mm256_add_epi16(_mm256_mullo_epi16(s, fa), _mm256_mullo_epi16(d, fb)));
        }
    return x;
}

// Two columns a register: column k's lanes in the low half, k + 1's in the high, interleaved
// by one byte shuffle and multiplied-added with their weights.
__attribute__((target("avx2"))) inline __m256i TwoColumnsAvx2(const uint16_t* v, const int32_t* at,
                                                              const int16_t* weights, int k) {
    const __m256i interleave = _mm256_setr_epi8(0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15,  //
                                                0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15);
    __m256i p = _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(v + at[k]))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + at[k + 1])), 1);
    p = _mm256_shuffle_epi8(p, interleave);
    __m256i m = _mm256_madd_epi16(p, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights + 8 * k)));
    return _mm256_srli_epi32(m, 14);
}

// Eight columns at a time: the packs give them as k, k+2, k+4, k+6 | k+1, k+3, .. and one
// permute puts them in order.
__attribute__((target("avx2"))) int BlendColumnsAvx2(const uint16_t* v, const int32_t* at,
                                                     const int16_t* weights, int j, int n, uint32_t* out) {
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    for (; j + 8 <= n; j += 8) {
        __m256i p0 =
            _mm256_packs_epi32(TwoColumnsAvx2(v, at, weights, j), TwoColumnsAvx2(v, at, weights, j + 2));
        __m256i p1 =
            _mm256_packs_epi32(TwoColumnsAvx2(v, at, weights, j + 4), TwoColumnsAvx2(v, at, weights, j + 6));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + j),
                            _mm256_permutevar8x32_epi32(_mm256_packus_epi16(p0, p1), order));
    }
    return j;
}
#endif

}  // namespace

bool LinearStretch::Start(const uint32_t* src, int w, int h, int pitch, int toW, int toH, int x0, int n) {
    constexpr int kMax = 32767;
    if (w < 1 || h < 1 || toW < 1 || toH < 1 || w > kMax || h > kMax || toW > kMax || toH > kMax)
        return false;
    if (x0 < 0 || n < 1 || x0 + n > toW) return false;
    src_ = reinterpret_cast<const uint8_t*>(src);
    h_ = h, pitch_ = pitch, n_ = n;
    Axis ax = AxisOf(w, toW), ay = AxisOf(h, toH);
    startY_ = ay.start, stepY_ = ay.step;
    at_.resize(static_cast<size_t>(n));
    weights_.resize(static_cast<size_t>(n) * 8);
    for (int j = 0; j < n; ++j) {
        Tap t = TapOf(x0 + j, ax, w);
        at_[j] = 4 * t.index;
        for (int k = 0; k < 4; ++k) {
            weights_[8 * j + 2 * k] = static_cast<int16_t>(128 - t.frac);
            weights_[8 * j + 2 * k + 1] = static_cast<int16_t>(t.frac);
        }
    }
    lo_ = at_[0] / 4, hi_ = std::min(at_[n - 1] / 4 + 1, w - 1);
    // The pixel after the last is read with weight 0 (by the right edge's columns): zeros.
    vertical_.resize(static_cast<size_t>(w + 1) * 4);
    std::fill_n(&vertical_[static_cast<size_t>(w) * 4], 4, uint16_t{0});
    rowIndex_ = -1;
    runFirst_ = runLast_ = -1;
    lastOut_ = nullptr;
    return true;
}

void LinearStretch::Row(int y, uint32_t* out) {
    Tap t = TapOf(y, Axis{startY_, stepY_}, h_);
    uint16_t* v = vertical_.data();
    [[maybe_unused]] const int lanes = DrawLanes();
    if (t.index != rowIndex_ || t.frac != rowFrac_) {  // rows repeated at the edges blend once
        rowIndex_ = t.index, rowFrac_ = t.frac;
        // With a weight of 0 the lower row adds nothing: it is not read (past the last row
        // there is none).
        const int ia = t.index, ib = t.frac ? t.index + 1 : t.index;
        auto row = [&](int i) {
            return reinterpret_cast<const uint32_t*>(src_ + static_cast<std::ptrdiff_t>(i) * pitch_);
        };
        const uint32_t *a = row(ia), *b = row(ib);
        // Two rows alike blend into the row itself whatever their weights. Where the pair is
        // alike the rows the last blend was made from (a card's plain middle), the blend and
        // the row made from it are as they were: the rows of the run alike are known, so a
        // run costs one comparison a row of the source.
        const size_t bytes = static_cast<size_t>(hi_ + 1 - lo_) * 4;
        auto same = [&](const uint32_t* x, const uint32_t* z) {
            return std::memcmp(x + lo_, z + lo_, bytes) == 0;
        };
        const bool known = runFirst_ >= 0 && ia >= runFirst_ && ia <= runLast_;
        const bool alike = ib == ia || (known && ib <= runLast_) || same(a, b);
        if (alike && known) {
            runLast_ = std::max(runLast_, ib);
            if (out == lastOut_) return;
        } else if (alike && runFirst_ >= 0 && same(a, row(runFirst_))) {
            runFirst_ = ia, runLast_ = ib;
            if (out == lastOut_) return;
        } else {
            runFirst_ = alike ? ia : -1, runLast_ = alike ? ib : -1;
            int x = lo_, end = hi_ + 1;
#if AHA_DRAW_AVX2
            if (lanes >= 8) x = BlendRowsAvx2(a, b, t.frac, x, end, v);
#endif
#if defined(__SSE2__)
            if (lanes >= 4) x = BlendRowsSse2(a, b, t.frac, x, end, v);
#endif
            BlendRowsPlain(a, b, t.frac, x, end, v);
        }
    } else if (out == lastOut_) {
        return;
    }
    lastOut_ = out;
    const int32_t* at = at_.data();
    const int16_t* weights = weights_.data();
    int j = 0;
#if AHA_DRAW_AVX2
    if (lanes >= 8) j = BlendColumnsAvx2(v, at, weights, j, n_, out);
#endif
#if defined(__SSE2__)
    if (lanes >= 4) j = BlendColumnsSse2(v, at, weights, j, n_, out);
#endif
    BlendColumnsPlain(v, at, weights, j, n_, out);
}

bool StretchLinear(const uint32_t* src, int w, int h, int pitch, uint32_t* dst, int toW, int toH,
                   int dstPitch) {
    LinearStretch s;
    if (!s.Start(src, w, h, pitch, toW, toH, 0, toW)) return false;
    for (int y = 0; y < toH; ++y)
        s.Row(y, reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(dst) +
                                             static_cast<std::ptrdiff_t>(y) * dstPitch));
    return true;
}

}  // namespace aha
