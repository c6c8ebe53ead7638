// Collider costs a level pays every frame: the contact pass over a level's colliders and the
// point query a press makes.
//   aha_bench --benchmark_filter=Physics
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "platform/engine.h"

namespace aha {
namespace {

constexpr const char* kDataDir = "/tmp/aha-bench-physics";

// A grid of n colliders, every fourth with a body, boxes, circles and a concave polygon,
// some of them overlapping their neighbours, plus as many plain nodes without colliders.
void BuildLevel(Engine& e, int n) {
    Node* root = e.CreateNode("Level");
    for (int i = 0; i < n; ++i) {
        Node* item = e.CreateNode("Item" + std::to_string(i), root);
        item->localPosition = {static_cast<float>(i % 10) * 0.5f - 2.5f,
                               static_cast<float>(i / 10) * 0.9f - 4, 0};
        item->localRotation = static_cast<float>(i * 7 % 90);
        item->collider = std::make_unique<ColliderView>();
        if (i % 3 == 1) item->collider->kind = ColliderView::Kind::Circle;
        if (i % 10 == 9) {
            item->collider->kind = ColliderView::Kind::Polygon;
            item->collider->points = {{0, 0}, {0.6f, 0}, {0.6f, 0.3f}, {0.3f, 0.3f}, {0.3f, 0.6f}, {0, 0.6f}};
        }
        item->collider->size = {0.6f, 0.6f};
        item->collider->isTrigger = i % 2 == 0;
        if (i % 4 == 0) item->body = std::make_unique<BodyView>();
        e.CreateNode("Decor" + std::to_string(i), root);
    }
}

void BM_PhysicsContactStep(benchmark::State& state) {
    Engine e(BenchOptions(kDataDir));
    BuildLevel(e, static_cast<int>(state.range(0)));
    e.physics().Step(kFrameSeconds);
    for (auto _ : state) e.physics().Step(kFrameSeconds);
}
BENCHMARK(BM_PhysicsContactStep)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_PhysicsPointQuery(benchmark::State& state) {
    Engine e(BenchOptions(kDataDir));
    BuildLevel(e, 100);
    float x = 0;
    for (auto _ : state) {
        auto hits = e.physics().RaycastAll({x, 0}, {0, 0}, 10000);
        benchmark::DoNotOptimize(hits);
        x = x > 2 ? -2 : x + 0.01f;
    }
}
BENCHMARK(BM_PhysicsPointQuery)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace aha
