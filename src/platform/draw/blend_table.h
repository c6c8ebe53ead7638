// A blend of one colour over a frame's 32-bit pixels, as tables per byte.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstdint>

namespace aha {

// How SDL's copy of a one-colour texture (with a tint and a blend) changes the pixels under it.
// The source is the same at every pixel, so each channel of a result depends on that channel of
// the pixel under it alone: one table of 256 per byte of the frame's 32-bit pixels. The tables
// are read from SDL itself, so blending by them gives SDL's pixels to the bit.
struct BlendTable {
    bool ok = false;  // SDL's results were read and are a table (else the copy is SDL's own)
    uint8_t lut[4][256]{};
    // Where every entry of every byte's table is add + k * v / 255 (the blend of a modulated
    // copy) or add + (k * v >> 8) (SDL's blend of an untinted one), the frame is blended by
    // that sum, which vectorises; else by the tables.
    bool linear = false;
    bool shift8 = false;  // >> 8, not / 255
    uint32_t add[4]{}, k[4]{};

    static uint32_t Linear(uint32_t add, uint32_t k, uint32_t v, bool shift8) {
        // k * v / 255 is exact so for k, v <= 255
        return add + (shift8 ? (k * v) >> 8 : (k * v * 0x8081u) >> 23);
    }
    bool Fits(int b, uint32_t kb, bool s8) const {
        for (uint32_t v = 0; v < 256; ++v)
            if (Linear(lut[b][0], kb, v, s8) != lut[b][v]) return false;
        return true;
    }
    void FindLinear() {
        for (bool s8 : {false, true}) {
            linear = true;
            for (int b = 0; b < 4 && linear; ++b) {
                add[b] = lut[b][0];
                linear = false;
                for (uint32_t kb = 0; kb < 256 && !linear; ++kb)
                    if (Linear(add[b], kb, 255, s8) == lut[b][255] && Fits(b, kb, s8)) {
                        k[b] = kb;
                        linear = true;
                    }
            }
            if (linear) {
                shift8 = s8;
                return;
            }
        }
    }
    // Blends n pixels of `from` into `p` (the same pixels, in place).
    void Apply(const uint32_t* from, uint32_t* p, int n) const {
        if (linear) {
            const uint32_t a0 = add[0], a1 = add[1], a2 = add[2], a3 = add[3];
            const uint32_t k0 = k[0], k1 = k[1], k2 = k[2], k3 = k[3];
            int i = 0;
#if defined(__SSE2__)
            // Four pixels at a time in 16-bit lanes: k * v fits, and (x * 0x8081) >> 23 is the
            // high half shifted by 7.
            auto lanes = [](uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
                return _mm_setr_epi16(short(a), short(b), short(c), short(d), short(a), short(b), short(c),
                                      short(d));
            };
            const __m128i kk = lanes(k0, k1, k2, k3), aa = lanes(a0, a1, a2, a3);
            const __m128i magic = _mm_set1_epi16(static_cast<short>(0x8081)), zero = _mm_setzero_si128();
            const bool s8 = shift8;
            auto blend = [&](__m128i x) {
                __m128i m = _mm_mullo_epi16(x, kk);
                return _mm_add_epi16(s8 ? _mm_srli_epi16(m, 8) : _mm_srli_epi16(_mm_mulhi_epu16(m, magic), 7),
                                     aa);
            };
            for (; i + 4 <= n; i += 4) {
                __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
                __m128i lo = blend(_mm_unpacklo_epi8(v, zero)), hi = blend(_mm_unpackhi_epi8(v, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), _mm_packus_epi16(lo, hi));
            }
#endif
            for (; i < n; ++i) {
                uint32_t v = from[i];
                p[i] = Linear(a0, k0, v & 255, shift8) | Linear(a1, k1, (v >> 8) & 255, shift8) << 8 |
                       Linear(a2, k2, (v >> 16) & 255, shift8) << 16 | Linear(a3, k3, v >> 24, shift8) << 24;
            }
            return;
        }
        for (int i = 0; i < n; ++i) {
            uint32_t v = from[i];
            p[i] = static_cast<uint32_t>(lut[0][v & 255]) |
                   static_cast<uint32_t>(lut[1][(v >> 8) & 255]) << 8 |
                   static_cast<uint32_t>(lut[2][(v >> 16) & 255]) << 16 |
                   static_cast<uint32_t>(lut[3][v >> 24]) << 24;
        }
    }
};

}  // namespace aha
