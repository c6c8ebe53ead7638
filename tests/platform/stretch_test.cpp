// Our linear stretch gives SDL's SDL_SoftStretchLinear pixels to the bit: up and down, one
// pixel wide or high, odd sizes, parts of a bigger picture, random pixels of every alpha, by
// each of its paths (256-bit lanes, SSE2, plain C++), rows alike made into one buffer; and it
// reads nothing past the picture, where SDL's own loop reads one pixel on.
#include "platform/draw/stretch.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/draw/lanes.h"

namespace aha {
namespace {

struct Case {
    int w, h;       // the whole picture
    SDL_Rect part;  // the part stretched
    int toW, toH;
};

// Random pixels, every alpha among them, the high bytes too (signed in SDL's multiply-adds).
std::vector<uint32_t> RandomPixels(size_t n, uint32_t seed) {
    std::vector<uint32_t> px(n);
    for (uint32_t& p : px) {
        seed ^= seed << 13, seed ^= seed >> 17, seed ^= seed << 5;
        p = seed;
    }
    return px;
}

// The stretch's paths taken no wider than `widest` while it lives.
struct Lanes {
    explicit Lanes(int widest) { LimitDrawLanes(widest); }
    ~Lanes() { LimitDrawLanes(8); }
};

// SDL's stretch of the part, toW x toH.
std::vector<uint32_t> SdlStretch(std::vector<uint32_t>& px, const Case& c) {
    std::vector<uint32_t> out(static_cast<size_t>(c.toW) * c.toH);
    SDL_Surface* in =
        SDL_CreateRGBSurfaceWithFormatFrom(px.data(), c.w, c.h, 32, c.w * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* to =
        SDL_CreateRGBSurfaceWithFormatFrom(out.data(), c.toW, c.toH, 32, c.toW * 4, SDL_PIXELFORMAT_ARGB8888);
    EXPECT_EQ(SDL_SoftStretchLinear(in, &c.part, to, nullptr), 0) << SDL_GetError();
    SDL_FreeSurface(in);
    SDL_FreeSurface(to);
    return out;
}

TEST(LinearStretch, GivesSdlsPixels) {
    const Case cases[] = {
        {480, 560, {0, 0, 480, 560}, 432, 504},  // a card at 0.9
        {480, 560, {0, 0, 480, 560}, 514, 599},  // and at 1.07
        {37, 23, {0, 0, 37, 23}, 61, 29},        // odd sizes up
        {61, 29, {0, 0, 61, 29}, 37, 23},        // and down
        {300, 200, {0, 0, 300, 200}, 17, 11},    // far down
        {3, 2, {0, 0, 3, 2}, 250, 97},           // far up: long edges repeated on both sides
        {1, 1, {0, 0, 1, 1}, 7, 5},              // one pixel
        {1, 9, {0, 0, 1, 9}, 6, 14},             // one pixel wide
        {9, 1, {0, 0, 9, 1}, 14, 6},             // one pixel high
        {5, 3, {0, 0, 5, 3}, 1, 1},              // down to one pixel
        {8, 8, {0, 0, 8, 8}, 8, 8},              // its own size
        {100, 80, {13, 7, 41, 33}, 67, 19},      // a part of a bigger picture
        {100, 80, {59, 47, 41, 33}, 29, 50},     // a part at its bottom right corner
        {256, 8, {0, 0, 256, 8}, 173, 29},       // across axes: down in x, up in y
    };
    for (int lanes : {8, 4, 1})
        for (const Case& c : cases) {
            Lanes only(lanes);
            SCOPED_TRACE(testing::Message() << lanes << " lanes, " << c.part.w << "x" << c.part.h << " of "
                                            << c.w << "x" << c.h << " to " << c.toW << "x" << c.toH);
            std::vector<uint32_t> px = RandomPixels(static_cast<size_t>(c.w) * c.h, 2463534242u + c.toW);
            std::vector<uint32_t> sdl = SdlStretch(px, c);
            const uint32_t* part = &px[static_cast<size_t>(c.part.y) * c.w + c.part.x];
            std::vector<uint32_t> mine(sdl.size(), 0xDEADBEEF);
            ASSERT_TRUE(
                StretchLinear(part, c.part.w, c.part.h, c.w * 4, mine.data(), c.toW, c.toH, c.toW * 4));
            size_t first = 0, wrong = 0;
            for (size_t i = 0; i < sdl.size(); ++i)
                if (sdl[i] != mine[i] && wrong++ == 0) first = i;
            EXPECT_EQ(wrong, 0u) << "first at (" << first % c.toW << ", " << first / c.toW << "): SDL "
                                 << std::hex << sdl[first] << ", ours " << mine[first];
            // Only some columns made (a copy half off the frame): the same pixels as in the whole.
            int x0 = c.toW / 3, n = std::max(1, c.toW / 2);
            LinearStretch s;
            ASSERT_TRUE(s.Start(part, c.part.w, c.part.h, c.w * 4, c.toW, c.toH, x0, n));
            std::vector<uint32_t> row(static_cast<size_t>(n));
            for (int y = 0; y < c.toH; ++y) {
                s.Row(y, row.data());
                ASSERT_EQ(std::memcmp(row.data(), &sdl[static_cast<size_t>(y) * c.toW + x0], n * 4u), 0)
                    << "row " << y;
            }
        }
}

// A card's plain middle: runs of rows alike, one right after another, made one after another into one buffer,
// which skips the rows alike the last one. A line across the run, a row that differs from the run in its last
// pixel only (a column the part may not read), and rows alike that are not next to each other must all still
// come out as SDL's.
TEST(LinearStretch, RowsAlikeMadeIntoOneBufferGiveSdlsPixels) {
    const int w = 120, h = 90;
    std::vector<uint32_t> px = RandomPixels(static_cast<size_t>(w) * h, 88172645u);
    auto row = [&](int y) { return &px[static_cast<size_t>(y) * w]; };
    for (int y = 4; y < 81; ++y) std::memcpy(row(y), row(3), w * 4u);
    std::memcpy(row(40), row(85), w * 4u);                               // a line across the card
    row(20)[w - 1] ^= 0x00FF00FFu;                                       // the run but for its last pixel
    for (int y = 62; y < 81; ++y) std::memcpy(row(y), row(86), w * 4u);  // a second run right after
    std::memcpy(row(87), row(3), w * 4u);                                // alike the first run, away from it
    const Case cases[] = {
        {w, h, {0, 0, w, h}, 151, 173},  // up, rows taken twice and more
        {w, h, {0, 0, w, h}, 97, 61},    // down
        {w, h, {0, 0, w, h}, 60, 45},    // down by two: a pair of one run, then a pair of the next
        {w, h, {0, 0, w, h}, w, 301},    // up in y only
    };
    for (int lanes : {8, 4, 1})
        for (const Case& c : cases) {
            Lanes only(lanes);
            std::vector<uint32_t> sdl = SdlStretch(px, c);
            for (auto [x0, n] :
                 {std::pair{0, c.toW}, std::pair{1, c.toW / 2}, std::pair{c.toW / 2, c.toW / 2}}) {
                SCOPED_TRACE(testing::Message() << lanes << " lanes, to " << c.toW << "x" << c.toH
                                                << ", columns " << x0 << "+" << n);
                LinearStretch s;
                ASSERT_TRUE(s.Start(px.data(), w, h, w * 4, c.toW, c.toH, x0, n));
                std::vector<uint32_t> out(static_cast<size_t>(n));
                for (int y = 0; y < c.toH; ++y) {
                    s.Row(y, out.data());
                    ASSERT_EQ(std::memcmp(out.data(), &sdl[static_cast<size_t>(y) * c.toW + x0], n * 4u), 0)
                        << "row " << y;
                }
            }
        }
}

// The picture's last pixel is the last byte before a page that cannot be read: a read past
// it would crash. SDL stretches a copy.
TEST(LinearStretch, ReadsNothingPastThePicture) {
    const long page = sysconf(_SC_PAGESIZE);
    for (int lanes : {8, 4, 1})
        for (Case c : {Case{1, 16, {0, 0, 1, 16}, 5, 37}, Case{16, 1, {0, 0, 16, 1}, 37, 5},
                       Case{16, 16, {0, 0, 16, 16}, 37, 29}, Case{16, 16, {0, 0, 16, 16}, 7, 9}}) {
            Lanes only(lanes);
            size_t bytes = static_cast<size_t>(c.w) * c.h * 4;
            auto* mem = static_cast<uint8_t*>(
                mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
            ASSERT_NE(mem, MAP_FAILED);
            ASSERT_EQ(mprotect(mem + page, page, PROT_NONE), 0);
            auto* guarded = reinterpret_cast<uint32_t*>(mem + page - bytes);
            std::vector<uint32_t> px = RandomPixels(static_cast<size_t>(c.w) * c.h, 88172645u);
            std::memcpy(guarded, px.data(), bytes);
            std::vector<uint32_t> sdl = SdlStretch(px, c), mine(sdl.size());
            EXPECT_TRUE(StretchLinear(guarded, c.w, c.h, c.w * 4, mine.data(), c.toW, c.toH, c.toW * 4));
            EXPECT_EQ(mine, sdl) << lanes << " lanes, " << c.w << "x" << c.h << " to " << c.toW << "x"
                                 << c.toH;
            munmap(mem, 2 * page);
        }
}

TEST(LinearStretch, RefusesWhatItCannotMake) {
    uint32_t px[4] = {};
    LinearStretch s;
    struct Refused {
        int w, h, toW, toH, x0, n;
    };
    for (const Refused& r : {Refused{0, 2, 4, 4, 0, 4}, Refused{2, 2, 4, 0, 0, 4}, Refused{2, 2, 4, 4, 1, 4},
                             Refused{2, 2, 4, 4, -1, 2}, Refused{2, 2, 4, 4, 0, 0},
                             Refused{2, 2, 32768, 4, 0, 4}, Refused{2, 2, 4, 40000, 0, 4}})
        EXPECT_FALSE(s.Start(px, r.w, r.h, 8, r.toW, r.toH, r.x0, r.n)) << r.w << " " << r.toW << " " << r.x0;
    EXPECT_TRUE(s.Start(px, 2, 2, 8, 32767, 4, 32700, 67));
}

}  // namespace
}  // namespace aha
