// Sound costs: synthesising the clips at start (on worker threads, off the first frame), and
// the mixer's per-frame step with a level's worth of audio views and effect cues.
//   aha_bench --benchmark_filter=Audio
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "platform/engine.h"
#include "platform/sound/audio_synth.h"

namespace aha {
namespace {

const std::string kSounds = std::string(AHA_SOURCE_DIR) + "/content/sounds";

// Every clip of the game from its description, synthesised every time: past the process
// cache, which would otherwise answer every run after the first.
void BM_AudioSynthesiseAllClips(benchmark::State& state) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const char* name :
         {"right", "wrong", "usekey", "star", "claim", "click", "firework", "woodhit", "music1", "music2"}) {
        std::ifstream in(kSounds + "/" + name + ".json");
        std::stringstream text;
        text << in.rdbuf();
        files.emplace_back(name, text.str());
    }
    size_t samples = 0;
    for (auto _ : state) {
        std::vector<std::string> errors;
        for (auto& [name, text] : files) {
            auto clip = SynthesiseClipUncached(name, text, "bench", errors);
            if (!clip) state.SkipWithError(("no clip " + name).c_str());
            if (clip) samples += clip->samples.size();
            benchmark::DoNotOptimize(clip);
        }
    }
    state.counters["seconds_of_sound"] = benchmark::Counter(static_cast<double>(samples) / kAudioSampleRate,
                                                            benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AudioSynthesiseAllClips)->Unit(benchmark::kMillisecond)->Iterations(3);

// One frame of the mixer with twelve playing views and a cue every frame.
void BM_AudioStepWithViews(benchmark::State& state) {
    Engine engine(BenchOptions());
    engine.audio().Init(true, kSounds);
    Node* root = engine.CreateNode("Root");
    for (int i = 0; i < 12; ++i) {
        Node* n = engine.CreateNode("Sound" + std::to_string(i), root);
        n->audio = std::make_unique<AudioView>();
        n->audio->clip = i % 2 ? "music1" : "woodhit";
        n->audio->loop = true;
        n->audio->playOnEnable = true;
    }
    for (int i = 0; i < 100; ++i) {
        Node* n = engine.CreateNode("Prop" + std::to_string(i), root);
        n->sprite = std::make_unique<SpriteView>();
    }
    engine.Step();
    for (auto _ : state) {
        engine.audio().PlayEffect("click");
        engine.audio().Step();
    }
}
BENCHMARK(BM_AudioStepWithViews);

}  // namespace
}  // namespace aha
