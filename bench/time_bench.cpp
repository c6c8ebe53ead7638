// Per-frame costs of the timed effects: stepping many running tweens, making and finishing
// short ones (the tap effects), and stepping many waiting ticker tasks.
//   aha_bench --benchmark_filter=Time
#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench_support.h"
#include "platform/engine.h"

namespace aha {
namespace {

class Owner : public Controller {};

Task Waiter(float seconds) {
    while (true) co_await WaitSeconds{seconds};
}

// n move tweens that never finish within the run: the cost of one tween step.
void TimeTweenStep(benchmark::State& state) {
    Engine engine(BenchOptions());
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        Node* node = engine.CreateNode("Mover");
        node->sprite = std::make_unique<SpriteView>();
        if (i % 2)
            tween::MoveTo(node, {5, 5, 0}, 1e6f).SetEase(Ease::OutBack);
        else
            tween::FadeTo(node, 0, 1e6f);
    }
    for (auto _ : state) engine.tweens().Step(kFrameSeconds);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(TimeTweenStep)->Arg(100)->Arg(1000);

// A burst of short punch tweens made and run to their end, as a flurry of taps does.
void TimeTweenChurn(benchmark::State& state) {
    Engine engine(BenchOptions());
    Node* node = engine.CreateNode("Tapped");
    for (auto _ : state) {
        for (int i = 0; i < 20; ++i) tween::PunchScale(node, {0.2f, 0.2f, 0}, 0.1f);
        for (int f = 0; f < 6; ++f) engine.tweens().Step(kFrameSeconds);
    }
    state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(TimeTweenChurn);

// n ticker tasks on one-second ticks, started in sixty groups a frame apart, so that about one
// in sixty resumes in each step.
void TimeTaskStep(benchmark::State& state) {
    Engine engine(BenchOptions());
    Node* node = engine.CreateNode("Owner");
    auto* owner = node->Add<Owner>();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        StartTask(owner, Waiter(1.0f));
        if ((i + 1) % std::max(1, n / 60) == 0) engine.tasks().Step(kFrameSeconds);
    }
    for (auto _ : state) engine.tasks().Step(kFrameSeconds);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(TimeTaskStep)->Arg(100)->Arg(1000);

}  // namespace
}  // namespace aha
