// Drawing costs with the software renderer at 540 x 960, the slowest path a player meets:
// a level-sized frame in steady state (everything cached), the same frame with every
// picture moving and turning, and the first frame of a level, which rasterises it all.
//   aha_bench --benchmark_filter=Render
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "platform/app/render.h"
#include "platform/engine.h"
#include "platform/registry/proto.h"

namespace aha {
namespace {

constexpr const char* kDataDir = "/tmp/aha-bench-render";

// A level: a full-screen background, 100 pictures (emoji and shapes of every kind, some
// turned, some in draw-order groups) and 10 labels, two of them outlined.
void BuildLevel(Engine& e) {
    static const char* kEmoji[] = {"🐶", "🍎", "🐔", "🌳", "⭐", "🐟", "🥚", "🦊", "🧀", "🐭"};
    Node* root = e.CreateNode("Level_1");
    Node* bg = e.CreateNode("Background", root);
    bg->sprite = std::make_unique<SpriteView>();
    bg->sprite->picture.kind = Picture::Kind::Shape;
    bg->sprite->picture.shape.gradient = true;
    bg->sprite->picture.shape.fill = {0.6f, 0.8f, 1, 1};
    bg->sprite->picture.shape.fillBottom = {0.9f, 1, 0.8f, 1};
    bg->sprite->size = {5.625f, 10};
    for (int i = 0; i < 100; ++i) {
        Node* n = e.CreateNode("Item" + std::to_string(i) + "@DRAG", root);
        n->localPosition = {-2.4f + 0.53f * static_cast<float>(i % 10),
                            -4 + 0.8f * static_cast<float>(i / 10), 0};
        n->sprite = std::make_unique<SpriteView>();
        n->sprite->size = {0.5f, 0.5f};
        if (i % 2 == 0) {
            n->sprite->picture.kind = Picture::Kind::Emoji;
            n->sprite->picture.emoji = kEmoji[(i / 2) % 10];
        } else {
            Shape& s = n->sprite->picture.shape;
            n->sprite->picture.kind = Picture::Kind::Shape;
            s.kind = static_cast<Shape::Kind>((i / 2) % 4);  // rect, round rect, circle, ellipse
            s.fill = {0.9f, 0.3f, 0.2f, 1};
            s.outline = Color::Black();
            s.outlineWidth = 4;
            s.cornerRadius = 0.2f;
        }
        if (i % 7 == 0) n->localRotation = 15;
        if (i % 10 == 0) n->sortGroup = std::make_unique<SortGroupView>(SortGroupView{i % 3});
    }
    for (int i = 0; i < 10; ++i) {
        Node* n = e.CreateNode("Label" + std::to_string(i), root);
        n->ui = true;
        n->rectSize = {900, 100};
        n->SetAnchoredPosition({0, -800.0f + 170.0f * static_cast<float>(i)});
        n->text = std::make_unique<TextView>();
        n->text->text = i == 0 ? "Find the hidden key!" : "Label " + std::to_string(i);
        n->text->fontSize = 56;
        if (i < 2) {
            n->text->outlineColor = Color::White();
            n->text->outlineWidth = 3;
        }
    }
}

void Report(benchmark::State& state, const Renderer& r, long hits0, long misses0) {
    long hits = r.stats().cacheHits - hits0, misses = r.stats().cacheMisses - misses0;
    state.counters["drawn"] = r.stats().drawn;
    state.counters["hit_rate"] =
        hits + misses > 0 ? static_cast<double>(hits) / static_cast<double>(hits + misses) : 0;
    state.counters["rasterised_per_frame"] =
        benchmark::Counter(static_cast<double>(misses), benchmark::Counter::kAvgIterations);
    state.counters["textures"] = r.stats().cachedTextures;
}

void BM_RenderSteadyLevelFrame(benchmark::State& state) {
    Engine e(BenchOptions(kDataDir));
    Renderer r;
    r.Init(true);
    BuildLevel(e);
    r.Draw(e);  // the level's first frame fills the cache
    long hits0 = r.stats().cacheHits, misses0 = r.stats().cacheMisses;
    for (auto _ : state) r.Draw(e);
    Report(state, r, hits0, misses0);
}
BENCHMARK(BM_RenderSteadyLevelFrame)->Unit(benchmark::kMillisecond);

// Every picture drifts, turns and breathes in scale, as tweens make them: the quantised
// sizes keep the cache warm.
void BM_RenderAnimatedLevelFrame(benchmark::State& state) {
    Engine e(BenchOptions(kDataDir));
    Renderer r;
    r.Init(true);
    BuildLevel(e);
    r.Draw(e);
    std::vector<Node*> items;
    e.WalkAll([&](Node* n) {
        if (n->sprite && n->name != "Background") items.push_back(n);
    });
    long hits0 = r.stats().cacheHits, misses0 = r.stats().cacheMisses;
    int frame = 0;
    for (auto _ : state) {
        float t = static_cast<float>(frame++ % 60) / 60.0f;
        for (Node* n : items) {
            n->localRotation = 360 * t;
            float s = 0.9f + 0.2f * t;
            n->localScale = {s, s, 1};
            n->localPosition.x += t > 0.5f ? 0.001f : -0.001f;
        }
        r.Draw(e);
    }
    Report(state, r, hits0, misses0);
}
BENCHMARK(BM_RenderAnimatedLevelFrame)->Unit(benchmark::kMillisecond);

// The first frame of a level: everything rasterised (the fonts and emoji strikes are
// already open, as they are after the first level).
void BM_RenderColdLevelFrame(benchmark::State& state) {
    Engine e(BenchOptions(kDataDir));
    Renderer r;
    r.Init(true);
    BuildLevel(e);
    r.Draw(e);
    for (auto _ : state) {
        r.SetCacheBudget(0);
        r.SetCacheBudget(Renderer::kDefaultCacheBudget);
        r.Draw(e);
    }
    state.counters["rasterised"] = r.stats().rasterised;
}
BENCHMARK(BM_RenderColdLevelFrame)->Unit(benchmark::kMillisecond);

// A popup over the level: the full-screen dim behind it fades in (its alpha changes every
// frame, as the quit and pause popups' backdrops do) under a card that stands still.
void BM_RenderFadingDim(benchmark::State& state) {
    Engine e(BenchOptions(kDataDir));
    Renderer r;
    r.Init(true);
    BuildLevel(e);
    Node* dim = e.CreateNode("Dim");
    dim->ui = true;
    dim->rectSize = {1080, 1920};
    dim->image = std::make_unique<ImageView>();
    dim->image->picture.kind = Picture::Kind::Shape;
    dim->image->picture.shape.fill = Color::Black();
    Node* card = e.CreateNode("Card");
    card->ui = true;
    card->rectSize = {640, 520};
    card->image = std::make_unique<ImageView>();
    card->image->picture.kind = Picture::Kind::Shape;
    card->image->picture.shape.kind = Shape::Kind::RoundRect;
    card->image->picture.shape.cornerRadius = 0.08f;
    card->image->picture.shape.fill = {1, 0.97f, 0.9f, 1};
    r.Draw(e);
    int frame = 0;
    for (auto _ : state) {
        dim->image->color = {0, 0, 0, 0.02f + 0.6f * static_cast<float>(frame++ % 36) / 36};
        r.Draw(e);
    }
    state.counters["redrawn_share"] = static_cast<double>(r.stats().redrawnPixels) / (540.0 * 960.0);
}
BENCHMARK(BM_RenderFadingDim)->Unit(benchmark::kMillisecond);

// The same first frame when the level was foreseen (as the next level is while the win card
// shows): its pictures were made on the worker and its labels in spare time before; what is
// timed is the frame itself, on this thread.
void BM_RenderForeseenLevelFrame(benchmark::State& state) {
    Engine e(BenchOptions(kDataDir));
    Renderer r;
    r.Init(true);
    r.SetLookAhead(true, true);
    BuildLevel(e);
    r.Draw(e);  // fonts and emoji strikes open
    auto proto = std::make_shared<Proto>(CaptureProto(e.roots().front()));
    e.Destroy(e.roots().front());
    e.Step();
    for (auto _ : state) {
        state.PauseTiming();
        r.SetCacheBudget(0);
        r.SetCacheBudget(Renderer::kDefaultCacheBudget);
        auto next = std::make_shared<Proto>(*proto);  // a template of its own: foreseen afresh
        e.Foresee(Template{"levels/bench.json", next}, nullptr);
        r.Draw(e);
        r.FinishLookAhead();
        Node* level = e.Instantiate(*next, nullptr);
        state.ResumeTiming();
        r.Draw(e);
        state.PauseTiming();
        state.counters["rasterised"] = r.stats().rasterised;
        e.Destroy(level);
        e.Step();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RenderForeseenLevelFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace aha
namespace aha {
namespace {

// The same level a part at a time, to see where a frame goes: 0 the background alone,
// 1 the 100 pictures upright, 2 the pictures as built (some turned), 3 the labels, 4 none.
void BM_RenderLevelPart(benchmark::State& state) {
    static const char* kParts[] = {"background", "pictures upright", "pictures", "labels", "empty frame"};
    Engine e(BenchOptions(kDataDir));
    Renderer r;
    r.Init(true);
    BuildLevel(e);
    int part = static_cast<int>(state.range(0));
    e.WalkAll([&](Node* n) {
        bool bg = n->name == "Background", item = n->sprite && !bg, label = n->text != nullptr;
        bool keep = (part == 0 && bg) || ((part == 1 || part == 2) && item) || (part == 3 && label);
        if ((bg || item || label) && !keep) n->SetActive(false);
        if (part == 1 && item) n->localRotation = 0;
    });
    r.Draw(e);
    for (auto _ : state) r.Draw(e);
    state.SetLabel(kParts[part]);
}
BENCHMARK(BM_RenderLevelPart)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// The level slid sideways by a pixel every frame, so all of it is drawn again: each copy
// blended by SDL's loops (0) or by ours (1), what opaque pictures cover left out.
void BM_RenderWholeRedraw(benchmark::State& state) {
    Engine e(BenchOptions(kDataDir));
    Renderer r;
    r.Init(true);
    r.SetOwnBlends(state.range(0) != 0);
    BuildLevel(e);
    r.Draw(e);
    int frame = 0;
    for (auto _ : state) {
        e.camera().position.x = static_cast<float>(frame++ % 2) / 96.0f;
        r.Draw(e);
    }
    state.counters["redrawn"] = static_cast<double>(r.stats().redrawnPixels);
    state.counters["own_copies"] = r.stats().ownCopies;
    state.SetLabel(state.range(0) ? "our blends" : "SDL's blends");
}
BENCHMARK(BM_RenderWholeRedraw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Four boulders turning as they fall (level 10's rubble): each frame turns them to a new angle,
// copied by SDL's turn and blit (0) or by ours (1).
void BM_RenderTurningSprites(benchmark::State& state) {
    Engine e(BenchOptions(kDataDir));
    Renderer r;
    r.Init(true);
    r.SetOwnBlends(state.range(0) != 0);
    std::vector<Node*> rocks;
    for (int i = 0; i < 4; ++i) {
        Node* n = e.CreateNode("Rock" + std::to_string(i));
        n->localPosition = {-1.8f + 1.2f * static_cast<float>(i), 0.5f * static_cast<float>(i % 2), 0};
        n->sprite = std::make_unique<SpriteView>();
        n->sprite->picture.kind = Picture::Kind::Shape;
        n->sprite->picture.shape.kind = Shape::Kind::Ellipse;
        n->sprite->picture.shape.fill = {0.55f, 0.45f, 0.35f, 1};
        n->sprite->picture.shape.outline = {0.25f, 0.2f, 0.15f, 1};
        n->sprite->picture.shape.outlineWidth = 6;
        n->sprite->size = {1.3f, 1.1f};
        rocks.push_back(n);
    }
    r.Draw(e);
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (size_t i = 0; i < rocks.size(); ++i)
            rocks[i]->SetRotation(7.3f * static_cast<float>(frame) + 40.0f * static_cast<float>(i));
        e.Step();
        r.Draw(e);
    }
    state.counters["turned_ours"] = r.stats().ownTurnedCopies;
    state.SetLabel(state.range(0) ? "our turns" : "SDL's turns");
}
BENCHMARK(BM_RenderTurningSprites)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace aha

#include "game_config.h"
#include "platform/app/playscript.h"

namespace aha {
namespace {

// A real level over the main scene, as the player sees it once it has slid in: one frame's
// logic and drawing. Level 3 stands for levels 1 to 10; 13 (six word cards with their
// labels, the thought box) is the heaviest of levels 13, 29, 31, 33, 34, 36 and 39; 22 (the
// fence, the stone and two labelled buttons) of levels 12, 15, 16, 17, 21, 22, 25 and 26; 37
// (twenty cows, twelve chickens and the answer field: 58 pictures drawn) of 11, 27, 35, 37, 40;
// 23 (the bird flies every frame, so part of the picture is drawn again each time) of 14, 19, 23;
// 30 (the bar shrinks every frame, twenty-four sensing sides meet in contacts, eleven cells
// set their highlight) of 30 and 38;
// 24 (sixteen eggs, the rocks, the rat and the counter bar) of levels 18, 20, 24, 28 and 32.
void BM_PlayedLevelFrame(benchmark::State& state) {
    static const AppConfig config = [] {
        AppConfig c = GameConfig();
        c.registerTypes();
        return c;
    }();
    const int level = static_cast<int>(state.range(0));
    if (config.resetStatics) config.resetStatics();
    Engine e(BenchOptions(kDataDir));
    Renderer r;
    r.Init(true);
    if (!e.LoadSceneNow("PlayOk")) {
        state.SkipWithError("no main scene");
        return;
    }
    PlayScript script(PlayHooksOf(config));
    std::string n = std::to_string(level);
    if (PlayResult res =
            script.Run("pref level " + n + "\nstart " + n + "\nwait 1\nexpect level " + n, "bench");
        !res) {
        state.SkipWithError(res.message.c_str());
        return;
    }
    r.Draw(e);
    long hits0 = r.stats().cacheHits, misses0 = r.stats().cacheMisses;
    for (auto _ : state) {
        e.Step();
        r.Draw(e);
    }
    Report(state, r, hits0, misses0);
}
BENCHMARK(BM_PlayedLevelFrame)
    ->Arg(3)
    ->Arg(13)
    ->Arg(22)
    ->Arg(23)
    ->Arg(24)
    ->Arg(30)
    ->Arg(37)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace aha
