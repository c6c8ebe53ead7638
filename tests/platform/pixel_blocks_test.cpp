// Pixel memory kept from one texture for the next: a block given back is handed out again
// for one it fits, a larger one grows the largest kept, only so much is kept, and what was not
// handed out is refused; SDL's surfaces, once a renderer has started, take the pages of those
// freed before them (no page faults) and come out cleared all the same; a block made ready on
// another thread is taken without faults.
#include "platform/draw/pixel_blocks.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/app/render.h"

namespace aha {
namespace {

constexpr size_t kMb = 1u << 20;

TEST(PixelBlocks, ABlockGivenBackIsHandedOutAgainForOneItFits) {
    PixelBlocks blocks(3 * kMb);
    EXPECT_EQ(blocks.Take(PixelBlocks::kMinBytes - 1), nullptr) << "small ones are the heap's";

    void* a = blocks.Take(kMb);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 64, 0u);
    EXPECT_GE(blocks.Capacity(a), kMb);
    std::memset(a, 0x5a, kMb);  // every page written: resident
    ASSERT_TRUE(blocks.Give(a));
    EXPECT_EQ(blocks.Capacity(a), 0u) << "given back";
    EXPECT_GE(blocks.keptBytes(), kMb);

    void* b = blocks.Take(kMb / 2);  // fits: the same pages, cut to its size
    EXPECT_EQ(b, a);
    EXPECT_EQ(static_cast<unsigned char*>(b)[100], 0x5a) << "not cleared: the caller clears";
    EXPECT_GE(blocks.Capacity(b), kMb / 2);
    EXPECT_LT(blocks.Capacity(b), kMb);
    EXPECT_EQ(blocks.keptBytes(), 0u);
    ASSERT_TRUE(blocks.Give(b));

    void* c = blocks.Take(2 * kMb);  // larger than any kept: the kept one, grown
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(static_cast<unsigned char*>(c)[100], 0x5a) << "its first pages are the kept block's";
    EXPECT_GE(blocks.Capacity(c), 2 * kMb);
    std::memset(c, 1, 2 * kMb);
    EXPECT_EQ(blocks.keptBytes(), 0u);
    EXPECT_TRUE(blocks.Give(c));

    void* heap = std::malloc(kMb);
    EXPECT_FALSE(blocks.Give(heap));
    EXPECT_FALSE(blocks.Give(static_cast<char*>(c) + 4096)) << "inside a block, page-aligned as one";
    EXPECT_FALSE(blocks.Give(nullptr));
    EXPECT_EQ(blocks.Capacity(heap), 0u);
    std::free(heap);
}

// Whether the page at p is mapped.
bool Mapped(void* p) {
    unsigned char in = 0;
    void* page = reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(p) & ~uintptr_t{4095});
    return mincore(page, 4096, &in) == 0;
}

// What is let go past the kept bytes is unmapped, off the thread that let it go.
TEST(PixelBlocks, BlocksLetGoAreUnmappedSoonAfter) {
    PixelBlocks blocks(kMb);
    void* a = blocks.Take(kMb - 4096);
    void* b = blocks.Take(kMb - 4096);
    void* big = blocks.Take(2 * kMb);  // more than may be kept at all
    ASSERT_TRUE(a && b && big);
    ASSERT_TRUE(blocks.Give(a));
    ASSERT_TRUE(blocks.Give(b));  // a, the oldest, goes
    ASSERT_TRUE(blocks.Give(big));
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while ((Mapped(a) || Mapped(big)) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(Mapped(a));
    EXPECT_FALSE(Mapped(big));
    EXPECT_TRUE(Mapped(b)) << "kept";
    EXPECT_EQ(blocks.doomedBytes(), 0u);
}

TEST(PixelBlocks, OnlySoMuchIsKeptTheOldestGoingFirst) {
    PixelBlocks blocks(2 * kMb);
    void* taken[4];
    for (void*& p : taken) p = blocks.Take(kMb - 4096);
    for (void* p : taken) ASSERT_TRUE(blocks.Give(p));
    EXPECT_LE(blocks.keptBytes(), 2 * kMb);
    EXPECT_GT(blocks.keptBytes(), kMb);
    void* again[2] = {blocks.Take(kMb - 4096), blocks.Take(kMb - 4096)};
    EXPECT_TRUE((again[0] == taken[2] && again[1] == taken[3]) ||
                (again[0] == taken[3] && again[1] == taken[2]))
        << "the last two given back are those kept";
    for (void* p : again) blocks.Give(p);
    void* huge = blocks.Take(3 * kMb);
    ASSERT_TRUE(blocks.Give(huge));
    EXPECT_LE(blocks.keptBytes(), 2 * kMb) << "one larger than all that may be kept is let go";
}

long PageFaults() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}

// How many of the pages of [p, p + bytes) are resident (counted by the block's own pages, not
// by the process's faults: a sanitizer's shadow memory faults too).
size_t ResidentPages(void* p, size_t bytes) {
    uintptr_t from = reinterpret_cast<uintptr_t>(p) & ~uintptr_t{4095},
              to = reinterpret_cast<uintptr_t>(p) + bytes;
    std::vector<unsigned char> in((to - from + 4095) / 4096);
    if (mincore(reinterpret_cast<void*>(from), to - from, in.data()) != 0) return 0;
    size_t n = 0;
    for (unsigned char c : in) n += c & 1;
    return n;
}

// A block made ready on one thread is taken on another for a size it fits closely, its pages
// resident before that thread writes them; one far larger waits for its own; a dropped picture's block is let
// go, and only so much waits; the memory of blocks given back is made ready before fresh memory.
TEST(PixelBlocks, AReadyBlockIsTakenResidentForTheSizeItWasMadeFor) {
    PixelBlocks blocks(3 * kMb, 3 * kMb);
    EXPECT_FALSE(blocks.Ready(PixelBlocks::kMinBytes - 1)) << "small ones are the heap's";
    EXPECT_FALSE(blocks.Ready(4 * kMb)) << "larger than all that may wait";
    std::thread([&] { EXPECT_TRUE(blocks.Ready(kMb + 256)); }).join();
    EXPECT_GE(blocks.readyBytes(), kMb);

    void* small = blocks.Take(kMb / 2);  // the ready one would waste half: a block of its own
    EXPECT_GE(blocks.readyBytes(), kMb);
    void* p = blocks.Take(kMb + 100);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(blocks.readyBytes(), 0u) << "taken";
    EXPECT_GE(ResidentPages(p, kMb + 100), (kMb + 100) / 4096) << "its pages were resident";
    std::memset(p, 0x5a, kMb + 100);

    // Given back, its pages are those made ready next (the block grown to fit).
    ASSERT_TRUE(blocks.Give(p));
    ASSERT_TRUE(blocks.Ready(kMb + kMb / 2));
    EXPECT_EQ(blocks.keptBytes(), 0u);
    void* q = blocks.Take(kMb + kMb / 2 - 100);
    EXPECT_EQ(static_cast<unsigned char*>(q)[100], 0x5a) << "the kept pages";
    blocks.Give(q);
    blocks.Give(small);

    ASSERT_TRUE(blocks.Ready(kMb));
    blocks.Forgo(kMb / 2);
    EXPECT_GE(blocks.readyBytes(), kMb) << "not the one for that size";
    blocks.Forgo(kMb);
    EXPECT_EQ(blocks.readyBytes(), 0u);

    for (int i = 0; i < 4; ++i) ASSERT_TRUE(blocks.Ready(kMb));
    EXPECT_LE(blocks.readyBytes(), 3 * kMb) << "the oldest let go";
    blocks.ForgoAll();
    EXPECT_EQ(blocks.readyBytes(), 0u) << "all of them";
}

// Blocks given back and blocks made ready share the kept bytes: those given back go first.
TEST(PixelBlocks, ReadyAndGivenBackBlocksShareTheKeptBytes) {
    PixelBlocks blocks(2 * kMb, 2 * kMb);
    void* a = blocks.Take(kMb - 4096);
    void* b = blocks.Take(kMb - 4096);
    ASSERT_TRUE(blocks.Ready(kMb + kMb / 2));
    ASSERT_TRUE(blocks.Give(a));
    ASSERT_TRUE(blocks.Give(b));
    EXPECT_GE(blocks.readyBytes(), kMb + kMb / 2) << "the ready one stays";
    EXPECT_LE(blocks.keptBytes() + blocks.readyBytes(), 2 * kMb);
    void* c = blocks.Take(kMb + kMb / 2 - 100);
    EXPECT_EQ(blocks.readyBytes(), 0u);
    ASSERT_TRUE(blocks.Give(c));
    EXPECT_GE(blocks.keptBytes(), kMb + kMb / 2) << "room again once it was taken";
    EXPECT_LE(blocks.keptBytes(), 2 * kMb);
}

TEST(PixelBlocks, SdlSurfacesTakeTheBlocksOfThoseFreedAndComeOutCleared) {
    Renderer renderer;  // its start puts SDL's large allocations in kept blocks
    ASSERT_TRUE(renderer.Init(true));
    SDL_Surface* a = SDL_CreateRGBSurfaceWithFormat(0, 613, 587, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(a, nullptr);
    void* pixels = a->pixels;
    std::memset(a->pixels, 0xab, static_cast<size_t>(a->pitch) * a->h);
    SDL_FreeSurface(a);
    long before = PageFaults();
    SDL_Surface* b = SDL_CreateRGBSurfaceWithFormat(0, 613, 587, 32, SDL_PIXELFORMAT_ARGB8888);
    long faulted = PageFaults() - before;
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->pixels, pixels) << "the same pages";
    EXPECT_LT(faulted, 613 * 587 * 4 / 4096 / 8) << "a fresh block faults in every page as it is cleared";
    const auto* p = static_cast<const uint32_t*>(b->pixels);
    size_t dirty = 0;
    for (size_t i = 0; i < static_cast<size_t>(b->pitch / 4) * b->h; ++i) dirty += p[i] != 0;
    EXPECT_EQ(dirty, 0u);
    SDL_FreeSurface(b);
    renderer.Shutdown();
}

}  // namespace
}  // namespace aha
