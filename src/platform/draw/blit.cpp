#include "platform/draw/blit.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace aha {
namespace {

// x / 255 for x <= 255 * 255, exact.
inline uint32_t Div255(uint32_t x) {
    return (x * 0x8081u) >> 23;
}

inline uint32_t BlendPixelAlpha(uint32_t s, uint32_t d) {
    uint32_t a = s >> 24;
    if (a == 0) return d;
    if (a == 255) return s;
    uint32_t out = 0;
    for (int sh = 0; sh < 32; sh += 8) {
        uint32_t sc = (s >> sh) & 255, dc = (d >> sh) & 255;
        uint32_t m = sh == 24 ? 255 : a;
        out |= (((sc * m) >> 8) + ((dc * (255 - a)) >> 8)) << sh;
    }
    return out;
}

inline uint32_t ModulateBlend(uint32_t s, uint32_t d, const CopyBlend& how) {
    uint32_t sb = Div255((s & 255) * how.b), sg = Div255(((s >> 8) & 255) * how.g),
             sr = Div255(((s >> 16) & 255) * how.r), sa = Div255((s >> 24) * how.a);
    sb = Div255(sb * sa), sg = Div255(sg * sa), sr = Div255(sr * sa);
    uint32_t inv = 255 - sa;
    uint32_t db = sb + Div255(inv * (d & 255)), dg = sg + Div255(inv * ((d >> 8) & 255)),
             dr = sr + Div255(inv * ((d >> 16) & 255));
    uint32_t da = how.dstAlpha ? sa + Div255(inv * (d >> 24)) : 0;
    return da << 24 | dr << 16 | dg << 8 | db;
}

#if defined(__SSE2__)
// Each pixel's alpha (lane 3 of its four 16-bit lanes) in all four of its lanes.
inline __m128i AlphaLanes(__m128i px16) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px16, 0xFF), 0xFF);
}
inline __m128i Div255x8(__m128i x) {
    return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(static_cast<short>(0x8081))), 7);
}
#endif

}  // namespace

void BlendPixelAlphaRow(const uint32_t* src, uint32_t* dst, int n) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), amask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i rgb = _mm_setr_epi16(-1, -1, -1, 0, -1, -1, -1, 0),
                  alpha255 = _mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255);
    const __m128i ff = _mm_set1_epi16(255);
    auto half = [&](__m128i s16, __m128i d16) {
        __m128i a = AlphaLanes(s16);
        __m128i ms = _mm_or_si128(_mm_and_si128(a, rgb), alpha255), md = _mm_xor_si128(a, ff);
        return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s16, ms), 8),
                             _mm_srli_epi16(_mm_mullo_epi16(d16, md), 8));
    };
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i sa = _mm_and_si128(s, amask);
        __m128i none = _mm_cmpeq_epi32(sa, zero), whole = _mm_cmpeq_epi32(sa, amask);
        if (_mm_movemask_epi8(none) == 0xFFFF) continue;
        if (_mm_movemask_epi8(whole) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
            continue;
        }
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i lo = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        __m128i hi = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        __m128i out = _mm_packus_epi16(lo, hi);
        out = _mm_or_si128(_mm_and_si128(none, d), _mm_andnot_si128(none, out));
        out = _mm_or_si128(_mm_and_si128(whole, s), _mm_andnot_si128(whole, out));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
    }
#endif
    for (; i < n; ++i) dst[i] = BlendPixelAlpha(src[i], dst[i]);
}

void ModulateBlendRow(const uint32_t* src, uint32_t* dst, int n, const CopyBlend& how) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i mod = _mm_setr_epi16(how.b, how.g, how.r, how.a, how.b, how.g, how.r, how.a);
    const __m128i rgb = _mm_setr_epi16(-1, -1, -1, 0, -1, -1, -1, 0),
                  alpha255 = _mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255);
    const __m128i ff = _mm_set1_epi16(255);
    const __m128i keep = how.dstAlpha ? _mm_set1_epi32(-1) : _mm_set1_epi32(0x00FFFFFF);
    auto half = [&](__m128i s16, __m128i d16) {
        __m128i s1 = Div255x8(_mm_mullo_epi16(s16, mod));
        __m128i a = AlphaLanes(s1);
        __m128i s2 = Div255x8(_mm_mullo_epi16(s1, _mm_or_si128(_mm_and_si128(a, rgb), alpha255)));
        return _mm_add_epi16(s2, Div255x8(_mm_mullo_epi16(_mm_xor_si128(a, ff), d16)));
    };
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i lo = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        __m128i hi = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_and_si128(_mm_packus_epi16(lo, hi), keep));
    }
#endif
    for (; i < n; ++i) dst[i] = ModulateBlend(src[i], dst[i], how);
}

}  // namespace aha
