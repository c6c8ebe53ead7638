#include "platform/draw/blit.h"

#include "platform/draw/lanes.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if AHA_DRAW_AVX2
#include <immintrin.h>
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

#if AHA_DRAW_AVX2
// The loops below with 256-bit lanes, eight pixels at a time, for processors that have them.
// Unpacking and packing work within each 128-bit half, so the pixels come out in order.
__attribute__((target("avx2"))) inline __m256i AlphaLanes(__m256i px16) {
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(px16, 0xFF), 0xFF);
}
__attribute__((target("avx2"))) inline __m256i Div255x16(__m256i x) {
    return _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(static_cast<short>(0x8081))), 7);
}
__attribute__((target("avx2"))) inline __m256i PixelAlphaHalf(__m256i s16, __m256i d16) {
    const __m256i rgb = _mm256_setr_epi16(-1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1, 0),
                  alpha255 = _mm256_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255);
    __m256i a = AlphaLanes(s16);
    __m256i ms = _mm256_or_si256(_mm256_and_si256(a, rgb), alpha255),
            md = _mm256_xor_si256(a, _mm256_set1_epi16(255));
    return _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(s16, ms), 8),
                            _mm256_srli_epi16(_mm256_mullo_epi16(d16, md), 8));
}

__attribute__((target("avx2"))) int BlendPixelAlphaAvx2(const uint32_t* src, uint32_t* dst, int n) {
    const __m256i zero = _mm256_setzero_si256(), amask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        __m256i sa = _mm256_and_si256(s, amask);
        __m256i none = _mm256_cmpeq_epi32(sa, zero), whole = _mm256_cmpeq_epi32(sa, amask);
        if (_mm256_movemask_epi8(none) == -1) continue;
        if (_mm256_movemask_epi8(whole) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), s);
            continue;
        }
        __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        __m256i lo = PixelAlphaHalf(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero));
        __m256i hi = PixelAlphaHalf(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero));
        __m256i out = _mm256_packus_epi16(lo, hi);
        out = _mm256_blendv_epi8(out, d, none);
        out = _mm256_blendv_epi8(out, s, whole);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), out);
    }
    return i;
}

__attribute__((target("avx2"))) int ModulateBlendAvx2(const uint32_t* src, uint32_t* dst, int n,
                                                      const CopyBlend& how) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i mod = _mm256_setr_epi16(how.b, how.g, how.r, how.a, how.b, how.g, how.r, how.a, how.b,
                                          how.g, how.r, how.a, how.b, how.g, how.r, how.a);
    const __m256i rgb = _mm256_setr_epi16(-1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1, 0),
                  alpha255 = _mm256_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255);
    const __m256i ff = _mm256_set1_epi16(255);
    const __m256i keep = how.dstAlpha ? _mm256_set1_epi32(-1) : _mm256_set1_epi32(0x00FFFFFF);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        __m256i half[2];
        for (int h = 0; h < 2; ++h) {
            __m256i s16 = h ? _mm256_unpackhi_epi8(s, zero) : _mm256_unpacklo_epi8(s, zero);
            __m256i d16 = h ? _mm256_unpackhi_epi8(d, zero) : _mm256_unpacklo_epi8(d, zero);
            __m256i s1 = Div255x16(_mm256_mullo_epi16(s16, mod));
            __m256i a = AlphaLanes(s1);
            __m256i s2 =
                Div255x16(_mm256_mullo_epi16(s1, _mm256_or_si256(_mm256_and_si256(a, rgb), alpha255)));
            half[h] = _mm256_add_epi16(s2, Div255x16(_mm256_mullo_epi16(_mm256_xor_si256(a, ff), d16)));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i),
                            _mm256_and_si256(_mm256_packus_epi16(half[0], half[1]), keep));
    }
    return i;
}

// A one-colour blend's sums, eight pixels at a time in 16-bit lanes.
__attribute__((target("avx2"))) int BlendLinearAvx2(const uint32_t* from, uint32_t* to, int n, __m128i kk4,
                                                    __m128i aa4, bool shift8) {
    const __m256i kk = _mm256_broadcastsi128_si256(kk4), aa = _mm256_broadcastsi128_si256(aa4);
    const __m256i magic = _mm256_set1_epi16(static_cast<short>(0x8081)), zero = _mm256_setzero_si256();
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i));
        __m256i lo = _mm256_mullo_epi16(_mm256_unpacklo_epi8(v, zero), kk),
                hi = _mm256_mullo_epi16(_mm256_unpackhi_epi8(v, zero), kk);
        if (shift8) {
            lo = _mm256_srli_epi16(lo, 8), hi = _mm256_srli_epi16(hi, 8);
        } else {
            lo = _mm256_srli_epi16(_mm256_mulhi_epu16(lo, magic), 7);
            hi = _mm256_srli_epi16(_mm256_mulhi_epu16(hi, magic), 7);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + i),
                            _mm256_packus_epi16(_mm256_add_epi16(lo, aa), _mm256_add_epi16(hi, aa)));
    }
    return i;
}
#endif

}  // namespace

void BlendPixelAlphaRow(const uint32_t* src, uint32_t* dst, int n) {
    int i = 0;
    [[maybe_unused]] const int lanes = DrawLanes();
#if AHA_DRAW_AVX2
    if (lanes >= 8) i = BlendPixelAlphaAvx2(src, dst, n);
#endif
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
    for (; lanes >= 4 && i + 4 <= n; i += 4) {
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
    [[maybe_unused]] const int lanes = DrawLanes();
#if AHA_DRAW_AVX2
    if (lanes >= 8) i = ModulateBlendAvx2(src, dst, n, how);
#endif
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
    for (; lanes >= 4 && i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i lo = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        __m128i hi = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_and_si128(_mm_packus_epi16(lo, hi), keep));
    }
#endif
    for (; i < n; ++i) dst[i] = ModulateBlend(src[i], dst[i], how);
}

void BlendLinearRow(const uint32_t* from, uint32_t* to, int n, const uint32_t add[4], const uint32_t k[4],
                    bool shift8) {
    int i = 0;
    [[maybe_unused]] const int lanes = DrawLanes();
#if defined(__SSE2__)
    // k * v fits 16 bits, and (x * 0x8081) >> 23 is the high half shifted by 7.
    auto pair = [](const uint32_t* x) {
        return _mm_setr_epi16(short(x[0]), short(x[1]), short(x[2]), short(x[3]), short(x[0]), short(x[1]),
                              short(x[2]), short(x[3]));
    };
    const __m128i kk = pair(k), aa = pair(add);
#if AHA_DRAW_AVX2
    if (lanes >= 8) i = BlendLinearAvx2(from, to, n, kk, aa, shift8);
#endif
    const __m128i magic = _mm_set1_epi16(static_cast<short>(0x8081)), zero = _mm_setzero_si128();
    auto blend = [&](__m128i x) {
        __m128i m = _mm_mullo_epi16(x, kk);
        return _mm_add_epi16(shift8 ? _mm_srli_epi16(m, 8) : _mm_srli_epi16(_mm_mulhi_epu16(m, magic), 7),
                             aa);
    };
    for (; lanes >= 4 && i + 4 <= n; i += 4) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        __m128i lo = blend(_mm_unpacklo_epi8(v, zero)), hi = blend(_mm_unpackhi_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_packus_epi16(lo, hi));
    }
#endif
    auto linear = [shift8](uint32_t a, uint32_t kb, uint32_t v) {
        return a + (shift8 ? (kb * v) >> 8 : (kb * v * 0x8081u) >> 23);
    };
    for (; i < n; ++i) {
        uint32_t v = from[i];
        to[i] = linear(add[0], k[0], v & 255) | linear(add[1], k[1], (v >> 8) & 255) << 8 |
                linear(add[2], k[2], (v >> 16) & 255) << 16 | linear(add[3], k[3], v >> 24) << 24;
    }
}

}  // namespace aha
