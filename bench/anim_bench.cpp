// Animation costs of a busy frame: the root player sliding screens on four layers over a few
// dozen nodes, many small looping clips on level props, and a burst of stars.
//   aha_bench --benchmark_filter=Anim
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench_support.h"
#include "platform/engine.h"

namespace aha {
namespace {

ClipPtr Wobble(const std::string& path, bool loop) {
    auto c = std::make_shared<Clip>();
    c->length = 1;
    c->loop = loop;
    for (auto prop : {Track::Property::Position, Track::Property::Scale, Track::Property::Rotation}) {
        Track t;
        t.path = path;
        t.property = prop;
        t.keys = {{0, {0, 0, 0, 0}}, {0.5f, {1, 1, 1, 0}}, {1, {0, 0, 0, 0}}};
        c->tracks.push_back(t);
    }
    return c;
}

// Four layers over 12 screens each, all playing at once.
void BM_AnimRootPlayerFourLayers(benchmark::State& state) {
    Engine engine(BenchOptions());
    Node* root = engine.CreateNode("Root");
    root->animator = std::make_unique<AnimatorView>();
    for (int l = 0; l < 4; ++l) {
        auto clip = std::make_shared<Clip>();
        clip->length = 1;
        clip->loop = true;
        for (int s = 0; s < 12; ++s) {
            std::string name = "Screen" + std::to_string(l) + "_" + std::to_string(s);
            engine.CreateNode(name, root);
            ClipPtr one = Wobble(name, true);
            clip->tracks.insert(clip->tracks.end(), one->tracks.begin(), one->tracks.end());
        }
        root->animator->states.push_back({"State" + std::to_string(l), l, clip});
    }
    for (int l = 0; l < 4; ++l) anim::Play(root, "State" + std::to_string(l));
    for (auto _ : state) engine.animation().Step(kFrameSeconds);
}
BENCHMARK(BM_AnimRootPlayerFourLayers);

// 200 props, each with its own looping simple clip of three tracks.
void BM_AnimTwoHundredSimpleClips(benchmark::State& state) {
    Engine engine(BenchOptions());
    Node* level = engine.CreateNode("Level");
    for (int i = 0; i < 200; ++i) {
        Node* n = engine.CreateNode("Prop" + std::to_string(i), level);
        n->simpleAnimation = std::make_unique<SimpleAnimationView>();
        n->simpleAnimation->clip = Wobble("", true);
        anim::PlaySimple(n);
    }
    for (auto _ : state) engine.animation().Step(kFrameSeconds);
}
BENCHMARK(BM_AnimTwoHundredSimpleClips);

// A star burst of 200 particles over its one-second life, played again when it is over.
void BM_AnimParticleBurst(benchmark::State& state) {
    Engine engine(BenchOptions());
    Node* n = engine.CreateNode("Stars");
    n->particles = std::make_unique<ParticleView>();
    n->particles->burst = 200;
    n->particles->gravity = 2;
    for (auto _ : state) {
        if (n->particles->particles.empty()) anim::PlayParticles(n);
        engine.animation().Step(kFrameSeconds);
    }
}
BENCHMARK(BM_AnimParticleBurst);

}  // namespace
}  // namespace aha
