// Engine costs the game pays all the time: reading a scene file, putting a level-sized
// template on screen and taking it away, one frame of it, and a headless play-script run.
//   aha_bench --benchmark_filter=Engine
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench_support.h"
#include "platform/app/playscript.h"
#include "platform/app/sample_controllers.h"
#include "platform/engine.h"
#include "register_game_types.h"

namespace aha {
namespace {

std::string SampleDir() {
    return std::string(AHA_SOURCE_DIR) + "/tests/fixtures/sample";
}

// The benches here run over the sample content.
EngineOptions SampleOptions() {
    EngineOptions o = BenchOptions();
    o.contentDir = SampleDir();
    return o;
}

// A level-sized template: a root with a counter, ten rows of ten pictures, colliders and
// labels on some, 111 nodes in all.
std::string HundredNodeTemplate() {
    std::string rows;
    for (int r = 0; r < 10; ++r) {
        std::string items;
        for (int i = 0; i < 10; ++i) {
            char buf[400];
            std::snprintf(
                buf, sizeof buf,
                "%s{\"name\": \"Item%d_%d@DRAG\", \"pos\": [%d, %d], \"sprite\": {%s, \"size\": [0.8, "
                "0.8]}%s%s}",
                i ? "," : "", r, i, i - 5, r - 5,
                i % 2 ? "\"emoji\": \"🍎\"" : "\"shape\": {\"kind\": \"circle\", \"fill\": \"#ff8800\"}",
                i % 3 == 0 ? ", \"collider\": {\"box\": [0.8, 0.8]}" : "",
                i == 9 ? ", \"text\": {\"text\": \"9\", \"size\": 40}" : "");
            items += buf;
        }
        rows += (r ? "," : "") + std::string("{\"name\": \"Row") + std::to_string(r) + "\", \"children\": [" +
                items + "]}";
    }
    return "{\"format\": 1, \"root\": {\"name\": \"Level_99\", \"controllers\": [{\"class\": "
           "\"SampleCounter\", "
           "\"fields\": {\"label\": \"Row0/Item0_9@DRAG\"}}], \"children\": [" +
           rows + "]}}";
}

std::shared_ptr<const Proto> ParseTemplate(Engine& e, benchmark::State& state) {
    std::vector<ContentError> errors;
    auto proto = e.content().ParseProto("templates/bench_level.json", HundredNodeTemplate(), errors);
    if (!proto || !errors.empty()) {
        state.SkipWithError(errors.empty() ? "the template did not parse" : errors[0].ToString().c_str());
        return nullptr;
    }
    return proto;
}

void BM_EngineLoadSceneFile(benchmark::State& state) {
    RegisterSampleTypes();
    Engine e(SampleOptions());
    for (auto _ : state) {
        e.content().Clear();  // read and parse the file every time, as a first load does
        auto proto = e.content().LoadProto("scenes/sample.json");
        if (!proto) {
            state.SkipWithError("scenes/sample.json did not load");
            break;
        }
        benchmark::DoNotOptimize(proto);
    }
}
BENCHMARK(BM_EngineLoadSceneFile)->Unit(benchmark::kMicrosecond);

// The game's main scene, read and parsed as the splash's load does (its first frame), and
// then built, as the load's last frame does.
void BM_EngineLoadMainScene(benchmark::State& state) {
    RegisterGameTypes();
    Engine e(BenchOptions());
    std::string file = e.content().SceneFile("PlayOk");
    for (auto _ : state) {
        e.content().Clear();
        auto proto = e.content().LoadProto(file);
        if (!proto) {
            state.SkipWithError("the main scene did not load");
            break;
        }
        benchmark::DoNotOptimize(proto);
    }
}
BENCHMARK(BM_EngineLoadMainScene)->Unit(benchmark::kMillisecond);

// Target: 200 us. Includes the frame that removes it, on an otherwise empty scene.
void BM_EngineInstantiateDestroy100(benchmark::State& state) {
    RegisterSampleTypes();
    Engine e(SampleOptions());
    auto proto = ParseTemplate(e, state);
    if (!proto) return;
    for (auto _ : state) {
        Node* root = e.Instantiate(*proto, nullptr);
        e.Destroy(root);
        e.Step();
    }
    state.counters["nodes"] = static_cast<double>(proto->nodes.size());
}
BENCHMARK(BM_EngineInstantiateDestroy100)->Unit(benchmark::kMicrosecond);

// Target: 50 us.
void BM_EngineFrameStep100(benchmark::State& state) {
    RegisterSampleTypes();
    Engine e(SampleOptions());
    auto proto = ParseTemplate(e, state);
    if (!proto) return;
    e.Instantiate(*proto, nullptr);
    e.Step();
    for (auto _ : state) e.Step();
}
BENCHMARK(BM_EngineFrameStep100)->Unit(benchmark::kMicrosecond);

// Target: 5000 frames/s. The sample scene driven by a script, no screenshots.
void BM_EngineHeadlessScript(benchmark::State& state) {
    RegisterSampleTypes();
    Engine e(SampleOptions());
    if (!e.LoadSceneNow("Sample")) {
        state.SkipWithError("the sample scene did not load");
        return;
    }
    const std::string script =
        "tap AddButton\n"
        "drag Ball at:1,1 0.5\n"
        "pinch Ball 1.5 0.5\n"
        "shake 1\n"
        "wait 5\n"
        "expect active CountLabel\n";
    PlayScript runner;
    uint64_t frames = 0;
    for (auto _ : state) {
        uint64_t before = runner.framesRun();
        PlayResult r = runner.Run(script, "bench.play");
        if (r.code == 2) {
            state.SkipWithError(r.message.c_str());
            break;
        }
        frames += runner.framesRun() - before;
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EngineHeadlessScript)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace aha
