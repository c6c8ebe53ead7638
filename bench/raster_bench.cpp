// Making one picture on a cache miss: the shapes a growing or shrinking popup, bar or button
// rasterises anew every frame, and the resampling and turning of an emoji strike.
//   aha_bench --benchmark_filter=Raster
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/draw/render_raster.h"

namespace aha {
namespace {

Shape CardShape() {  // a popup card: round corners, an outline
    Shape s;
    s.kind = Shape::Kind::RoundRect;
    s.fill = {1, 0.97f, 0.9f, 1};
    s.outline = {0.3f, 0.2f, 0.1f, 1};
    s.cornerRadius = 0.25f;
    return s;
}

Shape BarShape() {  // the splash's progress bar: a pill, filled top to bottom
    Shape s;
    s.kind = Shape::Kind::RoundRect;
    s.gradient = true;
    s.fill = {0.4f, 0.8f, 1, 1};
    s.fillBottom = {0.1f, 0.5f, 0.9f, 1};
    s.cornerRadius = 0.5f;
    return s;
}

Shape RoundShape(Shape::Kind kind) {
    Shape s;
    s.kind = kind;
    s.fill = {0.9f, 0.3f, 0.2f, 1};
    s.outline = {0, 0, 0, 1};
    return s;
}

void BM_RasterCard(benchmark::State& state) {
    Shape s = CardShape();
    for (auto _ : state) benchmark::DoNotOptimize(RasteriseShape(s, 420, 560, 6));
}
BENCHMARK(BM_RasterCard)->Unit(benchmark::kMicrosecond);

void BM_RasterBar(benchmark::State& state) {
    Shape s = BarShape();
    for (auto _ : state) benchmark::DoNotOptimize(RasteriseShape(s, 400, 12, 0));
}
BENCHMARK(BM_RasterBar)->Unit(benchmark::kMicrosecond);

// The renderer asks a one-colour rectangle for its colour as a 1 x 1 picture at every draw.
void BM_RasterSolidPixel(benchmark::State& state) {
    Shape s;
    s.fill = {0.2f, 0.4f, 0.6f, 1};
    for (auto _ : state) benchmark::DoNotOptimize(RasteriseShape(s, 1, 1, 0));
}
BENCHMARK(BM_RasterSolidPixel);

void BM_RasterCircle(benchmark::State& state) {
    Shape s = RoundShape(Shape::Kind::Circle);
    for (auto _ : state) benchmark::DoNotOptimize(RasteriseShape(s, 120, 120, 6));
}
BENCHMARK(BM_RasterCircle)->Unit(benchmark::kMicrosecond);

void BM_RasterEllipse(benchmark::State& state) {
    Shape s = RoundShape(Shape::Kind::Ellipse);
    for (auto _ : state) benchmark::DoNotOptimize(RasteriseShape(s, 160, 90, 4));
}
BENCHMARK(BM_RasterEllipse)->Unit(benchmark::kMicrosecond);

void BM_RasterStar(benchmark::State& state) {  // a level's polygon prop
    Shape s = RoundShape(Shape::Kind::Polygon);
    s.points = {{0, 0.5f},   {0.12f, 0.15f},  {0.48f, 0.15f},   {0.19f, -0.06f}, {0.3f, -0.45f},
                {0, -0.22f}, {-0.3f, -0.45f}, {-0.19f, -0.06f}, {-0.48f, 0.15f}, {-0.12f, 0.15f}};
    for (auto _ : state) benchmark::DoNotOptimize(RasteriseShape(s, 140, 140, 4));
}
BENCHMARK(BM_RasterStar)->Unit(benchmark::kMicrosecond);

// An emoji strike (136 x 128, a soft-edged disc in clear margins, about as much of it clear
// as the game's emoji have) shrunk to a 60-pixel sprite, then turned.
std::vector<uint32_t> Strike() {
    std::vector<uint32_t> px(136 * 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 136; ++x) {
            int dx = x - 68, dy = y - 64, r2 = dx * dx + dy * dy;
            uint32_t a = r2 < 3136 ? 255u : r2 < 3600 ? static_cast<uint32_t>(3600 - r2) * 255u / 464u : 0u;
            px[static_cast<size_t>(y) * 136 + x] = a << 24 | static_cast<uint32_t>(x * 255 / 135) << 16 |
                                                   static_cast<uint32_t>(y * 2) << 8 | 0x40u;
        }
    return px;
}

void BM_RasterResampleEmoji(benchmark::State& state) {
    std::vector<uint32_t> src = Strike();
    for (auto _ : state) benchmark::DoNotOptimize(Resample(src.data(), 136, 128, 136, 60, 56));
}
BENCHMARK(BM_RasterResampleEmoji)->Unit(benchmark::kMicrosecond);

void BM_RasterFitIntoEmoji(benchmark::State& state) {
    std::vector<uint32_t> src = Strike();
    for (auto _ : state) benchmark::DoNotOptimize(FitInto(src.data(), 136, 128, 136, 64, 64));
}
BENCHMARK(BM_RasterFitIntoEmoji)->Unit(benchmark::kMicrosecond);

void BM_RasterRotateEmoji(benchmark::State& state) {
    std::vector<uint32_t> src = Strike();
    Pixels p = Resample(src.data(), 136, 128, 136, 60, 56);
    for (auto _ : state) benchmark::DoNotOptimize(Rotate(p, 15, false, false));
}
BENCHMARK(BM_RasterRotateEmoji)->Unit(benchmark::kMicrosecond);

// A large sprite coming to rest at an angle (a level's rocks), turned once.
void BM_RasterRotateLargeEmoji(benchmark::State& state) {
    std::vector<uint32_t> src = Strike();
    Pixels p = Resample(src.data(), 136, 128, 136, 230, 216);
    for (auto _ : state) benchmark::DoNotOptimize(Rotate(p, 33, false, false));
}
BENCHMARK(BM_RasterRotateLargeEmoji)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace aha
