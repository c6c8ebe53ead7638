// Our blends of a picture into the frame give SDL's pixels to the bit: every alpha over every
// pair of picture and frame bytes, into frames with and without an alpha byte, untinted and
// tinted, by each width of our loops, compared with SDL's own blit of the same surfaces.
#include "platform/draw/blit.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/draw/lanes.h"

namespace aha {
namespace {

constexpr int kSide = 4096;  // 4096 x 4096: one pixel for each alpha, picture byte and frame byte

// Pixel (a, s, d): the picture's alpha a with colour bytes made of s, over a frame pixel made
// of d (its alpha byte d too, so the alpha byte meets every pair as well).
uint32_t PicturePixel(uint32_t i) {
    uint32_t a = i >> 16, s = (i >> 8) & 255;
    return a << 24 | s << 16 | (255 - s) << 8 | ((s * 13) & 255);
}
uint32_t FramePixel(uint32_t i) {
    uint32_t d = i & 255;
    return d << 24 | d << 16 | ((d * 7) & 255) << 8 | (255 - d);
}

struct Surfaces {
    SDL_Surface* src = nullptr;
    SDL_Surface* dst = nullptr;
    explicit Surfaces(Uint32 dstFormat) {
        src = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
        dst = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, dstFormat);
        if (!src || !dst) return;
        for (int y = 0; y < kSide; ++y) {
            auto* s = reinterpret_cast<uint32_t*>(static_cast<Uint8*>(src->pixels) + y * src->pitch);
            auto* d = reinterpret_cast<uint32_t*>(static_cast<Uint8*>(dst->pixels) + y * dst->pitch);
            for (int x = 0; x < kSide; ++x) {
                uint32_t i = static_cast<uint32_t>(y) * kSide + static_cast<uint32_t>(x);
                s[x] = PicturePixel(i);
                d[x] = FramePixel(i);
            }
        }
    }
    ~Surfaces() {
        SDL_FreeSurface(src);
        SDL_FreeSurface(dst);
    }
    uint32_t* Row(SDL_Surface* s, int y) const {
        return reinterpret_cast<uint32_t*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    }
};

// Blends the whole picture with SDL and with ours, by each width of our loops (rows of odd
// lengths too, so the loops' tails are checked); the number of pixels that differ, and the
// first with the width it was found at.
template <class Ours>
size_t Differences(Uint32 dstFormat, const Uint8 tint[4], Ours ours, uint32_t* first, int* firstLanes) {
    Surfaces t(dstFormat);
    EXPECT_TRUE(t.src && t.dst);
    if (!t.src || !t.dst) return 1;
    std::vector<uint32_t> mine[3];
    const int widths[3] = {8, 4, 1};
    for (int w = 0; w < 3; ++w) {
        LimitDrawLanes(widths[w]);
        mine[w].resize(static_cast<size_t>(kSide) * kSide);
        for (int y = 0; y < kSide; ++y) {
            uint32_t* row = &mine[w][static_cast<size_t>(y) * kSide];
            std::copy_n(t.Row(t.dst, y), kSide, row);
            int cut = 1 + y % 7;  // two pieces of a row: lengths not a multiple of four
            ours(t.Row(t.src, y), row, cut);
            ours(t.Row(t.src, y) + cut, row + cut, kSide - cut);
        }
    }
    LimitDrawLanes(8);
    SDL_SetSurfaceBlendMode(t.src, SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceColorMod(t.src, tint[0], tint[1], tint[2]);
    SDL_SetSurfaceAlphaMod(t.src, tint[3]);
    EXPECT_EQ(SDL_BlitSurface(t.src, nullptr, t.dst, nullptr), 0) << SDL_GetError();
    size_t wrong = 0;
    for (int w = 0; w < 3; ++w)
        for (int y = 0; y < kSide; ++y) {
            const uint32_t* sdl = t.Row(t.dst, y);
            for (int x = 0; x < kSide; ++x)
                if (sdl[x] != mine[w][static_cast<size_t>(y) * kSide + x] && wrong++ == 0) {
                    *first = static_cast<uint32_t>(y) * kSide + static_cast<uint32_t>(x);
                    *firstLanes = widths[w];
                }
        }
    return wrong;
}

const char* Name(Uint32 f) {
    return f == SDL_PIXELFORMAT_ARGB8888 ? "into ARGB" : "into XRGB";
}

TEST(Blit, AnUntintedCopyBlendsAsSDLsBlitterDoes) {
    // SDL takes this blitter on every x86 processor; elsewhere the renderer finds ours differs
    // and leaves the copy to SDL.
    if (!SDL_HasMMX()) GTEST_SKIP() << "SDL blends by another loop here";
    const Uint8 none[4] = {255, 255, 255, 255};
    for (Uint32 f : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
        SCOPED_TRACE(Name(f));
        uint32_t first = 0;
        int lanes = 0;
        size_t wrong = Differences(f, none, BlendPixelAlphaRow, &first, &lanes);
        EXPECT_EQ(wrong, 0u) << "first by " << lanes << " lanes at alpha " << (first >> 16) << ", picture "
                             << ((first >> 8) & 255) << ", frame " << (first & 255);
    }
}

TEST(Blit, ATintedOrFadedCopyBlendsAsSDLsBlitterDoes) {
    const Uint8 tints[][4] = {{255, 255, 255, 128}, {200, 100, 50, 255}, {17, 255, 240, 3}, {0, 0, 0, 77}};
    for (const auto& tint : tints)
        for (Uint32 f : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
            SCOPED_TRACE(std::string(Name(f)) + " tint " + std::to_string(tint[0]) + "," +
                         std::to_string(tint[1]) + "," + std::to_string(tint[2]) + " alpha " +
                         std::to_string(tint[3]));
            CopyBlend how{tint[0], tint[1], tint[2], tint[3], f == SDL_PIXELFORMAT_ARGB8888};
            uint32_t first = 0;
            int lanes = 0;
            size_t wrong = Differences(
                f, tint, [&](const uint32_t* s, uint32_t* d, int n) { ModulateBlendRow(s, d, n, how); },
                &first, &lanes);
            EXPECT_EQ(wrong, 0u) << "first by " << lanes << " lanes at alpha " << (first >> 16)
                                 << ", picture " << ((first >> 8) & 255) << ", frame " << (first & 255);
        }
}

}  // namespace
}  // namespace aha
