// Our blends of a row of picture into a row of frame, by each width of the loops: an untinted
// picture's own alpha, and a tinted, faded one.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/draw/blit.h"
#include "platform/draw/lanes.h"

namespace aha {
namespace {

constexpr int kRow = 540;  // a row of the frame

// An emoji-like row: clear at both ends, edges of every alpha, opaque in the middle.
std::vector<uint32_t> PictureRow() {
    std::vector<uint32_t> row(kRow);
    for (int x = 0; x < kRow; ++x) {
        int edge = x < kRow / 2 ? x : kRow - 1 - x;
        uint32_t a = edge < 60 ? 0u : edge < 120 ? static_cast<uint32_t>((edge - 60) * 255 / 60) : 255u;
        row[x] = a << 24 | static_cast<uint32_t>(x * 2654435761u) >> 8;
    }
    return row;
}

void BM_BlendPixelAlphaRow(benchmark::State& state) {
    std::vector<uint32_t> src = PictureRow(), dst(kRow, 0xFF336699u);
    LimitDrawLanes(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        BlendPixelAlphaRow(src.data(), dst.data(), kRow);
        benchmark::DoNotOptimize(dst.data());
    }
    LimitDrawLanes(8);
    state.SetItemsProcessed(state.iterations() * kRow);
}
BENCHMARK(BM_BlendPixelAlphaRow)->Arg(8)->Arg(4)->Arg(1);

void BM_ModulateBlendRow(benchmark::State& state) {
    std::vector<uint32_t> src = PictureRow(), dst(kRow, 0xFF336699u);
    const CopyBlend how{200, 120, 40, 180, true};
    LimitDrawLanes(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ModulateBlendRow(src.data(), dst.data(), kRow, how);
        benchmark::DoNotOptimize(dst.data());
    }
    LimitDrawLanes(8);
    state.SetItemsProcessed(state.iterations() * kRow);
}
BENCHMARK(BM_ModulateBlendRow)->Arg(8)->Arg(4)->Arg(1);

// A row through a coloured label: strokes of ink a few pixels wide, clear between them and
// past the words; four rows of five clear, as between the lines and above and below them.
void BM_ModulateBlendLabelRows(benchmark::State& state) {
    std::vector<uint32_t> ink(kRow), clear(kRow, 0), dst(kRow, 0xFF336699u);
    for (int x = 0; x < kRow; ++x) {
        bool stroke = x >= 60 && x < kRow - 60 && x % 16 < 5;
        ink[x] = stroke ? (x % 16 == 2 ? 0xFF000000u : 0x80000000u) | 0xFFFFFFu : 0u;
    }
    const CopyBlend how{200, 120, 40, 255, true};
    LimitDrawLanes(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (int r = 0; r < 5; ++r)
            ModulateBlendRow(r == 2 ? ink.data() : clear.data(), dst.data(), kRow, how);
        benchmark::DoNotOptimize(dst.data());
    }
    LimitDrawLanes(8);
    state.SetItemsProcessed(state.iterations() * kRow * 5);
}
BENCHMARK(BM_ModulateBlendLabelRows)->Arg(8);

}  // namespace
}  // namespace aha
