/*
 * Picks the draw width as the smaller of a shared cap and what the build and processor offer.
 */
#include "platform/draw/lanes.h"

#include <atomic>

namespace aha {
namespace {

std::atomic<int> limit{8};

int Built() {
#if AHA_DRAW_AVX2
    static const int lanes = __builtin_cpu_supports("avx2") ? 8 : 4;
    return lanes;
#elif defined(__SSE2__)
    return 4;
#else
    return 1;
#endif
}

}  // namespace

int DrawLanes() {
    // The cap publishes no other data, so relaxed order is enough.
    int l = limit.load(std::memory_order_relaxed), b = Built();
    return l < b ? l : b;
}

void LimitDrawLanes(int widest) {
    limit.store(widest, std::memory_order_relaxed);
}

}  // namespace aha
