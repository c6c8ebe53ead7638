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

}  // namespace
}  // namespace aha
