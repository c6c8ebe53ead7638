// A popup's card (480 x 560) stretched as it grows: to 0.9 and 1.07 of its size (the first
// argument, in percent), by SDL's SDL_SoftStretchLinear and by ours (the same pixels) with
// 256-bit lanes and with SSE2 (the second argument: the widest lanes), and ours a row at a
// time into a row buffer as the renderer blends it. Pixels per second are the stretched
// picture's.
//   aha_bench --benchmark_filter=Stretch
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/draw/lanes.h"
#include "platform/draw/stretch.h"

namespace aha {
namespace {

constexpr int kCardW = 480, kCardH = 560;

std::vector<uint32_t> Card() {
    std::vector<uint32_t> px(static_cast<size_t>(kCardW) * kCardH);
    uint32_t seed = 2463534242u;
    for (uint32_t& p : px) {
        seed ^= seed << 13, seed ^= seed >> 17, seed ^= seed << 5;
        p = seed | 0xFF000000u;
    }
    return px;
}

int ToW(const benchmark::State& s) {
    return kCardW * static_cast<int>(s.range(0)) / 100;
}
int ToH(const benchmark::State& s) {
    return kCardH * static_cast<int>(s.range(0)) / 100;
}

void BM_StretchCardSdl(benchmark::State& state) {
    std::vector<uint32_t> card = Card(), out(static_cast<size_t>(ToW(state)) * ToH(state));
    SDL_Surface* in = SDL_CreateRGBSurfaceWithFormatFrom(card.data(), kCardW, kCardH, 32, kCardW * 4,
                                                         SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormatFrom(out.data(), ToW(state), ToH(state), 32,
                                                         ToW(state) * 4, SDL_PIXELFORMAT_ARGB8888);
    for (auto _ : state) {
        SDL_SoftStretchLinear(in, nullptr, to, nullptr);
        benchmark::DoNotOptimize(out.data());
    }
    SDL_FreeSurface(in);
    SDL_FreeSurface(to);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(out.size()));
}
BENCHMARK(BM_StretchCardSdl)->Arg(90)->Arg(107);

void BM_StretchCard(benchmark::State& state) {
    std::vector<uint32_t> card = Card(), out(static_cast<size_t>(ToW(state)) * ToH(state));
    LimitDrawLanes(static_cast<int>(state.range(1)));
    for (auto _ : state) {
        StretchLinear(card.data(), kCardW, kCardH, kCardW * 4, out.data(), ToW(state), ToH(state),
                      ToW(state) * 4);
        benchmark::DoNotOptimize(out.data());
    }
    LimitDrawLanes(8);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(out.size()));
}
BENCHMARK(BM_StretchCard)->Args({90, 8})->Args({90, 4})->Args({107, 8})->Args({107, 4});

void BM_StretchCardRows(benchmark::State& state) {
    std::vector<uint32_t> card = Card(), row(static_cast<size_t>(ToW(state)));
    LinearStretch s;
    for (auto _ : state) {
        s.Start(card.data(), kCardW, kCardH, kCardW * 4, ToW(state), ToH(state), 0, ToW(state));
        for (int y = 0; y < ToH(state); ++y) {
            s.Row(y, row.data());
            benchmark::DoNotOptimize(row.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * ToW(state) * ToH(state));
}
BENCHMARK(BM_StretchCardRows)->Arg(90)->Arg(107);

}  // namespace
}  // namespace aha
