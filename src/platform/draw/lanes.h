// How wide the draw loops' vector arithmetic goes: 256-bit lanes (eight pixels at a time) on
// processors that have them, found when first asked, as the build itself stays plain x86-64
// with SSE2 (four pixels); plain C++ elsewhere (the browser build). Every width gives the same
// pixels.
#pragma once

#if defined(__SSE2__) && defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define AHA_DRAW_AVX2 1  // the loops of 256-bit lanes are built (and taken where they run)
#else
#define AHA_DRAW_AVX2 0
#endif

namespace aha {

// 8 where 256-bit lanes are built and the processor has them, else 4 where SSE2 is built,
// else 1; never above the limit.
int DrawLanes();

// Caps DrawLanes (8, 4 or 1), for tests and benchmarks to compare the loops; 8 by default.
void LimitDrawLanes(int widest);

}  // namespace aha
