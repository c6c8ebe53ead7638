// Copies of a 32-bit ARGB picture blended into a frame's 32-bit pixels, each giving to the bit
// the pixels SDL 2.26's software blitters give for the same copy, several pixels at a time.
// Which of SDL's blitters a copy takes depends on the build of SDL and the processor, so the
// renderer only uses one of these after checking it against SDL on a strip (see render.cpp).
#pragma once

#include <cstdint>

namespace aha {

// The tint and the layout of the pixels written to.
struct CopyBlend {
    uint8_t r = 255, g = 255, b = 255, a = 255;  // colour and alpha modulation
    bool dstAlpha = true;                        // the frame keeps an alpha byte (ARGB, not XRGB)
};

// A copy with the picture's own alpha and no tint, as SDL's MMX blitter of ARGB onto 32-bit
// RGB does it: each byte (s * a >> 8) + (d * (255 - a) >> 8), the alpha byte with 255 for a; a
// pixel of alpha 0 leaves the frame as it is, one of alpha 255 is copied.
void BlendPixelAlphaRow(const uint32_t* src, uint32_t* dst, int n);

// A tinted or faded copy, as SDL's generated blitter of ARGB with colour and alpha modulation
// and blending does it: the picture's bytes modulated (x * m / 255), its colour multiplied by
// its alpha, then d = s + (255 - a) * d / 255; into XRGB the alpha byte is 0.
void ModulateBlendRow(const uint32_t* src, uint32_t* dst, int n, const CopyBlend& how);

// n pixels of `from` into `to` (the same pixels, in place), each byte v of lane b becoming
// add[b] + k[b] * v / 255, or add[b] + (k[b] * v >> 8) with shift8: a one-colour blend whose
// tables are sums (see blend_table.h). Each result must fit its byte.
void BlendLinearRow(const uint32_t* from, uint32_t* to, int n, const uint32_t add[4], const uint32_t k[4],
                    bool shift8);

// Where a w x h picture turned by `angle` degrees (clockwise on the screen) about `centre` (from
// its top left corner) lands, as SDL 2.26's software renderer reckons it: the box its pixel
// centres turn into, from the place's top left corner, and the fixed-point steps through the
// picture for each pixel of the box (sine and cosine times 65536, the sine reversed).
struct TurnPlace {
    int x = 0, y = 0, w = 0, h = 0;
    int isin = 0, icos = 0;
    int quarter = -1;  // 0-3: a whole number of quarter turns, copied pixel for pixel
};
TurnPlace PlaceTurned(int w, int h, double angle, float centreX, float centreY);

// The picture turned into `out` (place.w x place.h, rows of place.w), as SDL's rotozoomer turns
// it with smoothing: each pixel the bilinear mean of the four it falls between, weighed to a
// 65536th, where all four lie inside the picture, else left as it was (the caller clears it).
// Mirrored first, as asked.
void TurnSmooth(const uint32_t* src, int w, int h, int pitchPx, const TurnPlace& place, float centreX,
                float centreY, bool flipX, bool flipY, uint32_t* out);

}  // namespace aha
