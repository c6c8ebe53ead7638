// A blend of one colour over a frame's 32-bit pixels, as tables per byte.
#pragma once

#include <cstdint>

#include "platform/draw/blit.h"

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
            BlendLinearRow(from, p, n, add, k, shift8);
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
