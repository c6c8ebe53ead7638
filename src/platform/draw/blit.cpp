/*
 * Blends rows of 32-bit pixels into a frame and turns whole pictures, in integer sums whose
 * rounding is part of the result. Each row function asks DrawLanes how wide it may work, runs the
 * eight-pixel loop, then the four-pixel loop from where that stopped, then finishes pixel by
 * pixel. The same formula therefore stands in up to three forms, which must change together, or a
 * pixel's value would depend on its place in the row. Turning takes two calls: PlaceTurned reckons
 * the box and the fixed-point steps, and TurnSmooth walks that box, reading the picture backwards
 * through those steps.
 */
#include "platform/draw/blit.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <utility>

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
    // The largest product, 65025 * 0x8081, still fits 32 bits. The quotient is rounded down: 254
    // gives 0, 255 gives 1 and 65025 gives 255.
    return (x * 0x8081u) >> 23;
}

// Both products are cut down separately before they are added. With a = 128, a source byte of 200
// over 100 gives (25600 >> 8) + (12700 >> 8) = 100 + 49 = 149. The two weights add up to 255, so a
// sum never carries into the next byte.
inline uint32_t BlendPixelAlpha(uint32_t s, uint32_t d) {
    uint32_t a = s >> 24;
    // The two ends need their own returns because >> 8 divides by 256, not 255: a byte of 255
    // weighed by 255 would come out as 254.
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

// Each step rounds down by itself, so merging the divisions would change results. With a colour
// byte of 200, a tint of 128, a final alpha of 128 and 100 underneath: 200 becomes 100, then 50,
// and 127 * 100 / 255 adds 49, giving 99.
inline uint32_t ModulateBlend(uint32_t s, uint32_t d, const CopyBlend& how) {
    uint32_t sb = Div255((s & 255) * how.b), sg = Div255(((s >> 8) & 255) * how.g),
             sr = Div255(((s >> 16) & 255) * how.r), sa = Div255((s >> 24) * how.a);
    // After this each colour is at most sa, and what is kept of the frame is at most 255 - sa, so
    // the sums below fit a byte and can be joined without masks.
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
// The high half of the product is already a shift by 16, and 7 more make the 23 of Div255. Lanes
// are unsigned here, up to 65025, so the multiply must be the unsigned one; the cast to short only
// carries the bits of 0x8081.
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
// Four pixels, widened to 16 bits a byte, through the sums of BlendPixelAlpha. The colour lanes
// are weighed by alpha and the alpha lane by 255. As alpha is at most 255, xor with 255 is 255 -
// a. Products reach 65025, so the shifts must be logical, not arithmetic.
__attribute__((target("avx2"))) inline __m256i PixelAlphaHalf(__m256i s16, __m256i d16) {
    const __m256i rgb = _mm256_setr_epi16(-1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1, 0),
                  alpha255 = _mm256_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255);
    __m256i a = AlphaLanes(s16);
    __m256i ms = _mm256_or_si256(_mm256_and_si256(a, rgb), alpha255),
            md = _mm256_xor_si256(a, _mm256_set1_epi16(255));
    return _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(s16, ms), 8),
                            _mm256_srli_epi16(_mm256_mullo_epi16(d16, md), 8));
}

// Returns how many pixels were done, a multiple of eight; the caller carries on from there. It may
// only run on a processor with AVX2, whatever the rest of the build targets.
__attribute__((target("avx2"))) int BlendPixelAlphaAvx2(const uint32_t* src, uint32_t* dst, int n) {
    const __m256i zero = _mm256_setzero_si256(), amask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        __m256i sa = _mm256_and_si256(s, amask);
        // Both masks are all ones or all zeros over a whole pixel, so they serve for the quick
        // exits and, further down, for choosing bytes.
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
        // In a mixed group the sums are one too low for many bytes of clear and solid pixels, so
        // those pixels are put back exactly, as the early returns of BlendPixelAlpha do.
        out = _mm256_blendv_epi8(out, d, none);
        out = _mm256_blendv_epi8(out, s, whole);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), out);
    }
    return i;
}

// ModulateBlend for eight pixels at a time, returning the count done as BlendPixelAlphaAvx2 does.
// The tint is laid out b, g, r, a because blue is the lowest byte of a pixel.
__attribute__((target("avx2"))) int ModulateBlendAvx2(const uint32_t* src, uint32_t* dst, int n,
                                                      const CopyBlend& how) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i mod = _mm256_setr_epi16(how.b, how.g, how.r, how.a, how.b, how.g, how.r, how.a, how.b,
                                          how.g, how.r, how.a, how.b, how.g, how.r, how.a);
    const __m256i rgb = _mm256_setr_epi16(-1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1, 0),
                  alpha255 = _mm256_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255);
    const __m256i ff = _mm256_set1_epi16(255);
    // Without a frame alpha the top byte is masked off after the sums, which gives the 0 that
    // ModulateBlend writes there.
    const __m256i keep = how.dstAlpha ? _mm256_set1_epi32(-1) : _mm256_set1_epi32(0x00FFFFFF);
    const __m256i amask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        // Eight clear pixels (most of a label's) leave the frame as it was, but for its alpha
        // byte when the frame keeps none: the sums below give exactly that.
        bool clear = _mm256_testz_si256(s, amask);
        // Only the picture's own alpha is tested. A tint alpha of 0 goes through the sums, which
        // then add 0 to 255 * d / 255 and so return the frame's byte unchanged.
        if (clear && how.dstAlpha) continue;
        __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        if (clear) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_and_si256(d, keep));
            continue;
        }
        __m256i half[2];
        for (int h = 0; h < 2; ++h) {
            __m256i s16 = h ? _mm256_unpackhi_epi8(s, zero) : _mm256_unpacklo_epi8(s, zero);
            __m256i d16 = h ? _mm256_unpackhi_epi8(d, zero) : _mm256_unpacklo_epi8(d, zero);
            __m256i s1 = Div255x16(_mm256_mullo_epi16(s16, mod));
            __m256i a = AlphaLanes(s1);
            // The alpha lane is multiplied by 255 and divided by 255 again, so it passes unchanged
            // while the colours are multiplied by alpha.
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
    // Each 128-bit value holds the four lanes' numbers twice, for two pixels; copying it into both
    // halves serves the four pixels of one unpacked register.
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
        // Packing clips at 255, while the one-pixel loop of BlendLinearRow would carry into the
        // next byte. The two agree only while every sum fits a byte.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + i),
                            _mm256_packus_epi16(_mm256_add_epi16(lo, aa), _mm256_add_epi16(hi, aa)));
    }
    return i;
}
#endif

}  // namespace

// A row of 15 pixels with eight lanes allowed goes as 8, then 4, then 3 one by one. The order of
// the loops matters, as each starts from the i the one before it left. With n of 0 or less nothing
// is read or written.
void BlendPixelAlphaRow(const uint32_t* src, uint32_t* dst, int n) {
    int i = 0;
    // A build with neither SSE2 nor AVX2 code never reads this, hence the attribute.
    [[maybe_unused]] const int lanes = DrawLanes();
#if AHA_DRAW_AVX2
    // The AVX2 code is built by a function attribute, so this test at run time is what keeps its
    // instructions from a processor that lacks them.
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
        // SSE2 has no byte blend, so each choice is made with masks: the bits of d where the pixel
        // is clear, the computed ones elsewhere, and then likewise s where it is solid.
        out = _mm_or_si128(_mm_and_si128(none, d), _mm_andnot_si128(none, out));
        out = _mm_or_si128(_mm_and_si128(whole, s), _mm_andnot_si128(whole, out));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
    }
#endif
    for (; i < n; ++i) dst[i] = BlendPixelAlpha(src[i], dst[i]);
}

// Applies ModulateBlend along the row. The four-pixel loop has no exit for clear pixels: their
// sums already give back the frame's colours, and the mask sees to the alpha byte.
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
        // Tint first, then alpha taken from the tinted result: reading the alpha before this step
        // would leave the fade out of both the colours and the frame's share.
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

// Working in place is sound because each group is loaded in full before it is stored at the same
// index. Lane 0 of add and k is the lowest byte of the pixel.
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
    // This must stay the same sum as BlendTable::Linear, against which the tables were matched
    // before add and k were handed over.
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

namespace aha {

// Turns the centres of the four corner pixels and boxes them. A 4 x 2 picture turned 90 degrees
// about (2, 1) has its corner centres at x 1.5 to 2.5 and y -0.5 to 2.5, so the box starts at (1,
// -1) and is 2 wide and 4 high.
TurnPlace PlaceTurned(int w, int h, double angle, float centreX, float centreY) {
    // SDL's rotozoomSurfaceSizeTrig, step for step, doubles and all.
    double rad = angle * (M_PI / 180.0), s = std::sin(rad), c = std::cos(rad);
    auto turn = [&](double x, double y, double& dx, double& dy) {
        x -= centreX;
        y -= centreY;
        dx = c * x - s * y + centreX;
        dy = s * x + c * y + centreY;
    };
    double x0, x1, x2, x3, y0, y1, y2, y3;
    turn(0.5, 0.5, x0, y0);
    turn(w - 0.5, 0.5, x1, y1);
    turn(0.5, h - 0.5, x2, y2);
    turn(w - 0.5, h - 0.5, x3, y3);
    int minx = static_cast<int>(std::floor(std::min(std::min(x0, x1), std::min(x2, x3))));
    int maxx = static_cast<int>(std::ceil(std::max(std::max(x0, x1), std::max(x2, x3))));
    int miny = static_cast<int>(std::floor(std::min(std::min(y0, y1), std::min(y2, y3))));
    int maxy = static_cast<int>(std::ceil(std::max(std::max(y0, y1), std::max(y2, y3))));
    TurnPlace p{minx, miny, maxx - minx, maxy - miny, 0, 0, -1};
    // The sine is reversed because TurnSmooth goes the other way, from a pixel of the box back to
    // its place in the picture.
    double sangle = -s, cangle = c;
    int quarters = static_cast<int>(angle / 90);
    // Holds only when the angle is an exact multiple of 90; at 90.5 the whole part is 1 but the
    // quotient is not, and the smooth path is taken.
    if (quarters == angle / 90) {
        quarters %= 4;
        // The remainder keeps the sign of the angle: -90 gives -1 and becomes 3, while 450 gives 5
        // and becomes 1.
        if (quarters < 0) quarters += 4;
        if (quarters & 1) {
            // The size is taken from the picture, not from the box, which floor and ceil may have
            // made wider. TurnSmooth relies on this: its quarter copy has no bounds test, and a
            // larger size would read outside the picture.
            p.w = h;
            p.h = w;
            cangle = 0;
            sangle = quarters == 1 ? -1 : 1;
        } else {
            p.w = w;
            p.h = h;
            cangle = quarters == 0 ? 1 : -1;
            sangle = 0;
        }
        p.quarter = quarters;
    }
    // Truncated toward zero: 45 degrees gives an icos of 46340 and an isin of -46340.
    p.isin = static_cast<int>(sangle * 65536.0);
    p.icos = static_cast<int>(cangle * 65536.0);
    return p;
}

namespace {

// One byte lane of SDL's interpolation: the shifts are arithmetic, the sums kept to a byte.
inline uint32_t Lerp4(uint32_t c00, uint32_t c01, uint32_t c10, uint32_t c11, int ex, int ey) {
    uint32_t out = 0;
    for (int k = 0; k < 32; k += 8) {
        int a = (c00 >> k) & 255, b = (c01 >> k) & 255, cc = (c10 >> k) & 255, d = (c11 >> k) & 255;
        // The shift rounds down for falling values too: from 20 to 11 at half way, -9 * 32768 >>
        // 16 is -5, giving 15. Across comes first, then down, each rounded, so the order affects
        // the result.
        int t1 = ((((b - a) * ex) >> 16) + a) & 0xff;
        int t2 = ((((d - cc) * ex) >> 16) + cc) & 0xff;
        out |= static_cast<uint32_t>(((((t2 - t1) * ey) >> 16) + t1) & 0xff) << k;
    }
    return out;
}

// The pixel whose four (mirrored as asked) start at column dx, row dy, weighed by the fractions
// of the fixed-point place (fx, fy).
inline uint32_t Turned(const uint32_t* src, int pitchPx, int dx, int dy, int fx, int fy, bool flipX,
                       bool flipY) {
    const uint32_t* p = src + static_cast<size_t>(dy) * pitchPx + dx;
    // Reads one column to the right and one row below, so dx must be under w - 1 and dy under h -
    // 1, and neither negative. The caller tests this.
    uint32_t c00 = p[0], c01 = p[1], c10 = p[pitchPx], c11 = p[pitchPx + 1];
    // The fractions are not mirrored, so the neighbours change places instead.
    if (flipX) std::swap(c00, c01), std::swap(c10, c11);
    if (flipY) std::swap(c00, c10), std::swap(c01, c11);
    return Lerp4(c00, c01, c10, c11, fx & 0xffff, fy & 0xffff);
}

#if defined(__SSE2__)
// floor(d * e / 65536) for signed 16-bit d (|d| <= 255) and unsigned 16-bit e, eight lanes: the
// high half of |d| * e, rounded away from zero for a negative d with a remainder.
inline __m128i MulShift16(__m128i d, __m128i e) {
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1);
    __m128i neg = _mm_cmplt_epi16(d, zero);
    // Xor and subtract with an all-ones mask negate, and with zero do nothing, which gives |d|
    // here and puts the sign back at the end. A signed high multiply would not do, as it would
    // take an e of 32768 or more for a negative number.
    __m128i mag = _mm_sub_epi16(_mm_xor_si128(d, neg), neg);
    __m128i hi = _mm_mulhi_epu16(mag, e);
    // One where the low half is not zero, that is, where something was cut off. For d = -9 and e =
    // 32768 the high half is 4 with a remainder, so it becomes 5 and the result is -5, as the
    // arithmetic shift in Lerp4 gives.
    __m128i rest = _mm_andnot_si128(_mm_cmpeq_epi16(_mm_mullo_epi16(mag, e), zero), one);
    hi = _mm_add_epi16(hi, _mm_and_si128(rest, neg));
    return _mm_sub_epi16(_mm_xor_si128(hi, neg), neg);
}

// Lerp4 for two pixels at once: p0 and p1 point at the upper left of each one's four.
inline uint64_t Lerp4Pair(const uint32_t* p0, const uint32_t* p1, int pitchPx, int ex0, int ex1, int ey0,
                          int ey1, bool flipX, bool flipY) {
    const __m128i zero = _mm_setzero_si128();
    // Each load takes a pixel and its right neighbour. Interleaving them puts both left pixels in
    // the low half and both right ones in the high half, so unpacking yields c00 and c01 for the
    // pair.
    __m128i up = _mm_unpacklo_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p0)),
                                    _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p1)));
    __m128i down = _mm_unpacklo_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p0 + pitchPx)),
                                      _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p1 + pitchPx)));
    __m128i c00 = _mm_unpacklo_epi8(up, zero), c01 = _mm_unpackhi_epi8(up, zero);
    __m128i c10 = _mm_unpacklo_epi8(down, zero), c11 = _mm_unpackhi_epi8(down, zero);
    if (flipX) std::swap(c00, c01), std::swap(c10, c11);
    if (flipY) std::swap(c00, c10), std::swap(c01, c11);
    // Fractions above 32767 turn negative as shorts, but MulShift16 reads the same bits as
    // unsigned.
    const __m128i ex = _mm_setr_epi16(short(ex0), short(ex0), short(ex0), short(ex0), short(ex1), short(ex1),
                                      short(ex1), short(ex1));
    const __m128i ey = _mm_setr_epi16(short(ey0), short(ey0), short(ey0), short(ey0), short(ey1), short(ey1),
                                      short(ey1), short(ey1));
    // Every mean lies between the two bytes it is made from, so no mask is needed and the final
    // pack clips nothing.
    __m128i t1 = _mm_add_epi16(MulShift16(_mm_sub_epi16(c01, c00), ex), c00);
    __m128i t2 = _mm_add_epi16(MulShift16(_mm_sub_epi16(c11, c10), ex), c10);
    __m128i r = _mm_add_epi16(MulShift16(_mm_sub_epi16(t2, t1), ey), t1);
    uint64_t out;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(&out), _mm_packus_epi16(r, r));
    return out;
}
#endif

}  // namespace

// The place must come from PlaceTurned with the same size and centre. pitchPx counts pixels, not
// bytes. A quarter turn writes all of the box; any other angle leaves the pixels it cannot fill
// untouched.
void TurnSmooth(const uint32_t* src, int w, int h, int pitchPx, const TurnPlace& place, float centreX,
                float centreY, bool flipX, bool flipY, uint32_t* out) {
    const int sw = w - 1, sh = h - 1;
    if (place.quarter >= 0) {
        // A whole number of quarter turns: each pixel from one of the picture's, as SDL walks them.
        for (int y = 0; y < place.h; ++y)
            for (int x = 0; x < place.w; ++x) {
                int sx, sy;
                switch (place.quarter) {
                    case 0:
                        sx = x, sy = y;
                        break;
                    case 1:
                        // One quarter turn of a 4 x 2 picture: the box's pixel (0, 0) takes column
                        // 0, row 1, so the lower left corner moves to the upper left.
                        sx = y, sy = sh - x;
                        break;
                    case 2:
                        sx = sw - x, sy = sh - y;
                        break;
                    default:
                        sx = sw - y, sy = x;
                        break;
                }
                // Applied to the picture's own column and row, after the turn has been undone, so
                // the mirroring happens before the turn.
                if (flipX) sx = sw - sx;
                if (flipY) sy = sh - sy;
                out[static_cast<size_t>(y) * place.w + x] = src[static_cast<size_t>(sy) * pitchPx + sx];
            }
        return;
    }
    const int cx = static_cast<int>(centreX * 65536.0), cy = static_cast<int>(centreY * 65536.0);
    constexpr int kHalf = 1 << 15;
    for (int y = 0; y < place.h; ++y) {
        double srcX = place.x + 0 + 0.5 - centreX;
        double srcY = place.y + y + 0.5 - centreY;
        // The place in the picture of the row's first pixel, in 65536ths. It is reckoned afresh
        // for each row, so the truncation of the steps does not build up down the box. Taking off
        // half a pixel makes the whole part name the upper left of the four: with no turn the
        // first pixel would come to exactly 0.
        int sdx = static_cast<int>((place.icos * srcX - place.isin * srcY) + cx - kHalf);
        int sdy = static_cast<int>((place.isin * srcX + place.icos * srcY) + cy - kHalf);
        uint32_t* row = out + static_cast<size_t>(y) * place.w;
        // The last column and row are refused as a starting point because they have no neighbour
        // beyond them; a picture one pixel wide or high thus yields nothing here. The shift by 16
        // rounds down, so a place just left of the picture gives -1, not 0, and is refused as
        // well.
        auto inside = [&](int fx, int fy) { return fx > -1 && fy > -1 && fx < sw && fy < sh; };
        int x = 0;
#if defined(__SSE2__)
        // Two at a time where both fall inside the picture.
        for (; x + 2 <= place.w; x += 2, sdx += 2 * place.icos, sdy += 2 * place.isin) {
            int dx0 = sdx >> 16, dy0 = sdy >> 16, dx1 = (sdx + place.icos) >> 16,
                dy1 = (sdy + place.isin) >> 16;
            if (flipX) dx0 = sw - dx0, dx1 = sw - dx1;
            if (flipY) dy0 = sh - dy0, dy1 = sh - dy1;
            bool in0 = inside(dx0, dy0), in1 = inside(dx1, dy1);
            if (in0 && in1) {
                // The fractions come from the unmirrored places, as in Turned, so that both paths
                // give the same pixels.
                uint64_t two = Lerp4Pair(src + static_cast<size_t>(dy0) * pitchPx + dx0,
                                         src + static_cast<size_t>(dy1) * pitchPx + dx1, pitchPx,
                                         sdx & 0xffff, (sdx + place.icos) & 0xffff, sdy & 0xffff,
                                         (sdy + place.isin) & 0xffff, flipX, flipY);
                std::memcpy(row + x, &two, 8);
                continue;
            }
            // At the picture's edge just one of the two may be inside; it is done alone and the
            // other stays as the caller left it.
            if (in0) row[x] = Turned(src, pitchPx, dx0, dy0, sdx, sdy, flipX, flipY);
            if (in1)
                row[x + 1] = Turned(src, pitchPx, dx1, dy1, sdx + place.icos, sdy + place.isin, flipX, flipY);
        }
#endif
        // Takes the odd last pixel after the pairs, or the whole row where there is no SSE2; x,
        // sdx and sdy carry on from the loop above.
        for (; x < place.w; ++x, sdx += place.icos, sdy += place.isin) {
            int dx = sdx >> 16, dy = sdy >> 16;
            if (flipX) dx = sw - dx;
            if (flipY) dy = sh - dy;
            if (inside(dx, dy)) row[x] = Turned(src, pitchPx, dx, dy, sdx, sdy, flipX, flipY);
        }
    }
}

}  // namespace aha
