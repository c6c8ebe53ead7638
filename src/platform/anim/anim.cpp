// Animation players, simple animations, skeletal views and particle emitters.
//
// Each frame every node met so far is stepped: its players advance, the pose of every layer
// (or track) is written in order, lowest first, so that higher layers win on a property both
// drive, and then the events whose time the step reached are called. Events and active-flag
// tracks run game code, which may play another state, deactivate or destroy the node: after
// each such call the node is looked up again by its Ref and the play is checked for a restart.
#include "platform/anim/anim.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <vector>

#include "platform/base/current.h"
#include "platform/base/log.h"
#include "platform/registry/classdb.h"
#include "platform/scene/world.h"
#include "platform/time/clock.h"

namespace aha {
namespace {

constexpr int kLayers = 4;
// Times add up 1/60 s at a time in floats; a key or event this close to the step's end
// belongs to that step, so that a 0.5 s event fires in frame 30 and not in frame 31.
constexpr float kTimeEps = 1e-3f;
constexpr uint64_t kNever = std::numeric_limits<uint64_t>::max();

// What one play of a clip resolved: the node each track drives. Resolved on play (and when a
// view is met with a clip it was not resolved for, as on a copied node).
struct PlayCache {
    ClipPtr clip;
    std::vector<Ref<Node>> targets;  // one per track; null when the path led nowhere
    uint32_t serial = 0;             // bumped by every start: a restarted play drops the old pass
    bool fresh = true;               // events at time 0 are still due
};

struct Entry {
    Ref<Node> node;
    uint32_t slot = 0;
    PlayCache layers[kLayers];
    uint64_t playedFrame[kLayers] = {kNever, kNever, kNever, kNever};
    PlayCache simple;
    std::vector<PlayCache> tracks;
    bool particlesStarted = false;
    // An emitter switched on starts in the next animation step, not at once: whoever made it
    // (an instantiation followed by a move to the tap point) has placed it by then.
    bool burstOnStep = false;
};

bool HasViews(const Node* n) {
    return n->animator || n->simpleAnimation || n->skeleton || n->particles;
}

// "" is the node itself; "A/B" walks exact child names; "." and empty parts stay in place.
Node* ResolvePath(Node* from, const std::string& path) {
    Node* n = from;
    size_t start = 0;
    while (n && start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string_view part(path.data() + start, end - start);
        if (!part.empty() && part != ".") {
            Node* next = nullptr;
            for (Node* c : n->children())
                if (c->name == part) {
                    next = c;
                    break;
                }
            n = next;
        }
        start = end + 1;
    }
    return n;
}

void Resolve(PlayCache& cache, const ClipPtr& clip, Node* owner, bool restart) {
    cache.clip = clip;
    cache.targets.clear();
    if (restart) {
        ++cache.serial;
        cache.fresh = true;
    }
    if (!clip) return;
    cache.targets.reserve(clip->tracks.size());
    for (const Track& t : clip->tracks) {
        Node* target = ResolvePath(owner, t.path);
        if (!target)
            LogWarning("anim: clip " + (clip->name.empty() ? std::string("(unnamed)") : clip->name) + " on " +
                       owner->name + ": no node at \"" + t.path + "\"");
        cache.targets.emplace_back(target);
    }
}

// The track's value at time t: held before the first key and after the last.
bool Sample(const Track& tr, float t, float out[4]) {
    if (tr.keys.empty()) return false;
    const auto& keys = tr.keys;
    const Track::Key* k = nullptr;
    if (tr.step) {
        auto it = std::upper_bound(keys.begin(), keys.end(), t + kTimeEps,
                                   [](float v, const Track::Key& key) { return v < key.time; });
        k = it == keys.begin() ? &keys.front() : &*(it - 1);
        std::copy(k->v, k->v + 4, out);
        return true;
    }
    if (t <= keys.front().time) {
        std::copy(keys.front().v, keys.front().v + 4, out);
        return true;
    }
    if (t >= keys.back().time) {
        std::copy(keys.back().v, keys.back().v + 4, out);
        return true;
    }
    auto it = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float v, const Track::Key& key) { return v < key.time; });
    const Track::Key& b = *it;
    const Track::Key& a = *(it - 1);
    float span = b.time - a.time;
    float f = span > 0 ? (t - a.time) / span : 1.0f;
    for (int i = 0; i < 4; ++i) out[i] = Lerp(a.v[i], b.v[i], f);
    return true;
}

void SetColor(Node* n, const float v[4]) {
    Color c{v[0], v[1], v[2], v[3]};
    if (n->sprite) n->sprite->color = c;
    if (n->image) n->image->color = c;
    if (n->text) n->text->color = c;
}

void SetAlpha(Node* n, float a) {
    if (n->sprite) n->sprite->color.a = a;
    if (n->image) n->image->color.a = a;
    if (n->text) n->text->color.a = a;
}

// Writes the clip's pose at time t. False when game code run by an active-flag track
// restarted this play or removed the node, in which case the rest is not written.
bool ApplyClip(PlayCache& cache, float t) {
    ClipPtr clip = cache.clip;  // kept alive even if a callback restarts the play
    if (!clip) return true;
    const uint32_t serial = cache.serial;
    for (size_t i = 0; i < clip->tracks.size() && i < cache.targets.size(); ++i) {
        Node* target = cache.targets[i].get();
        if (!target) continue;
        const Track& tr = clip->tracks[i];
        float v[4];
        if (!Sample(tr, t, v)) continue;
        switch (tr.property) {
            case Track::Property::Position:
                target->localPosition = {v[0], v[1], v[2]};
                break;
            case Track::Property::AnchoredPosition:
                target->SetAnchoredPosition({v[0], v[1]});
                break;
            case Track::Property::Scale:
                target->localScale = {v[0], v[1], v[2]};
                break;
            case Track::Property::Rotation:
                target->localRotation = v[0];
                break;
            case Track::Property::Color:
                SetColor(target, v);
                break;
            case Track::Property::Alpha:
                SetAlpha(target, v[0]);
                break;
            case Track::Property::Active:
                target->SetActive(v[0] > 0.5f);
                if (cache.serial != serial) return false;
                break;
            case Track::Property::TakesPresses:
                target->takesPresses = v[0] > 0.5f;
                break;
        }
    }
    return true;
}

// Advances a play by dt and lists the events the step reached. done: a non-looping clip
// has reached its end (its time then stays at the length).
void Advance(const Clip& clip, bool loop, float& time, bool& done, bool& fresh, float dt,
             std::vector<int>& due) {
    if (done) return;
    const float length = std::max(0.0f, clip.length);
    auto collect = [&](float lo, bool inclusive, float hi) {
        for (size_t i = 0; i < clip.events.size(); ++i) {
            float et = clip.events[i].time;
            bool above = inclusive ? et >= lo - kTimeEps : et > lo + kTimeEps;
            if (above && et <= hi + kTimeEps) due.push_back(static_cast<int>(i));
        }
    };
    float a = time, b = time + dt;
    bool inclusive = fresh;
    fresh = false;
    if (!loop || length <= 0) {
        if (b >= length - kTimeEps) {
            collect(a, inclusive, length);
            time = length;
            done = true;
        } else {
            collect(a, inclusive, b);
            time = b;
        }
        return;
    }
    // A step longer than many passes (a very short looping clip) still ends; the passes it
    // skipped fire no events.
    for (int pass = 0; pass < 64; ++pass) {
        if (b < length - kTimeEps) {
            collect(a, inclusive, b);
            time = b;
            return;
        }
        collect(a, inclusive, length);
        b = std::max(0.0f, b - length);
        a = 0;
        inclusive = true;
    }
    time = std::fmod(b, length);
}

// Calls an event's operation on the first controller of the node whose class has it.
void Fire(Node* n, const AnimEvent& ev) {
    for (auto& c : n->controllers()) {
        const ClassInfo* info = c->classInfo();
        const OpDecl* op = info ? info->FindOp(ev.method) : nullptr;
        if (!op) continue;
        OpArg arg = ev.arg;
        if (op->arg == ArgType::Float && std::holds_alternative<int>(arg))
            arg = static_cast<float>(std::get<int>(arg));
        op->call(c.get(), arg);
        return;
    }
    LogWarning("anim: event " + ev.method + " on " + n->name + ": no controller has that operation");
}

struct DueEvent {
    ClipPtr clip;
    int index;
    PlayCache* cache;
    uint32_t serial;
};

// Fires the listed events while the node lives, is active and the play that reached them
// has not been restarted by an earlier one.
void FireAll(const Ref<Node>& ref, const std::vector<DueEvent>& due) {
    for (auto& d : due) {
        Node* n = ref.get();
        if (!n || n->destroyed() || !n->activeInHierarchy()) return;
        if (d.cache->serial != d.serial) continue;
        Fire(n, d.clip->events[d.index]);
    }
}

// Two layers may each hold a state of the same name: asked for a layer, the state that layer
// holds; otherwise, or when that layer has none of the name, the first one listed.
int FindState(const AnimatorView& v, const std::string& name, int layer = -1) {
    int first = -1;
    for (size_t i = 0; i < v.states.size(); ++i) {
        if (v.states[i].name != name) continue;
        if (layer < 0 || v.states[i].layer == layer) return static_cast<int>(i);
        if (first < 0) first = static_cast<int>(i);
    }
    return first;
}

ClipPtr LayerClip(const AnimatorView& v, int layer) {
    if (layer >= static_cast<int>(v.layers.size())) return nullptr;
    int s = v.layers[layer].state;
    if (s < 0 || s >= static_cast<int>(v.states.size())) return nullptr;
    return v.states[s].clip;
}

ClipPtr TrackClip(const SkeletonView& v, size_t track) {
    if (track >= v.tracks.size() || v.tracks[track].animation.empty()) return nullptr;
    auto it = v.animations.find(v.tracks[track].animation);
    return it == v.animations.end() ? nullptr : it->second;
}

}  // namespace

struct Animation::Impl {
    std::vector<std::unique_ptr<Entry>> entries;  // stepping order: as met
    std::unordered_map<uint32_t, Entry*> bySlot;  // node slot -> entry

    Entry& Touch(Node* n) {
        auto it = bySlot.find(n->slot());
        if (it != bySlot.end()) {
            Entry* e = it->second;
            if (e->node.get() != n) *e = Entry{};  // the slot's former node is gone
            e->node = n;
            e->slot = n->slot();
            return *e;
        }
        entries.push_back(std::make_unique<Entry>());
        Entry* e = entries.back().get();
        e->node = n;
        e->slot = n->slot();
        bySlot[n->slot()] = e;
        return *e;
    }

    void DropDead() {
        auto dead = [](const std::unique_ptr<Entry>& e) {
            Node* n = e->node.get();
            return !n || !HasViews(n);
        };
        for (auto& e : entries)
            if (dead(e)) {
                auto it = bySlot.find(e->slot);
                if (it != bySlot.end() && it->second == e.get()) bySlot.erase(it);
            }
        entries.erase(std::remove_if(entries.begin(), entries.end(), dead), entries.end());
    }

    // ---- animation player ----
    static void EnsureLayers(AnimatorView& v) {
        if (v.layers.size() < kLayers) v.layers.resize(kLayers);
    }

    // Writes every layer's pose, lowest first. False when the node went away meanwhile.
    static bool ApplyAnimator(Entry& e) {
        for (int l = 0; l < kLayers; ++l) {
            Node* n = e.node.get();
            if (!n || !n->animator) return false;
            ClipPtr clip = LayerClip(*n->animator, l);
            if (!clip) continue;
            if (e.layers[l].clip != clip) Resolve(e.layers[l], clip, n, false);
            ApplyClip(e.layers[l], n->animator->layers[l].time);
        }
        return e.node.get() != nullptr;
    }

    static void StartLayer(Entry& e, Node* n, int layer, int state) {
        auto& lp = n->animator->layers[layer];
        lp.state = state;
        lp.time = 0;
        lp.done = false;
        Resolve(e.layers[layer], state >= 0 ? n->animator->states[state].clip : nullptr, n, true);
    }

    // Every layer to its default state; keep[l]: leave that layer as it is.
    static void StartDefaults(Entry& e, Node* n, const bool keep[kLayers]) {
        auto& v = *n->animator;
        EnsureLayers(v);
        for (int l = 0; l < kLayers; ++l) {
            if (keep[l]) continue;
            int state = -1;
            if (l < static_cast<int>(v.defaultStates.size()) && !v.defaultStates[l].empty()) {
                state = FindState(v, v.defaultStates[l], l);
                if (state < 0)
                    LogWarning("anim: " + n->name + ": default state \"" + v.defaultStates[l] +
                               "\" of layer " + std::to_string(l) + " is not one of its states");
            }
            StartLayer(e, n, l, state);
        }
        ApplyAnimator(e);
    }

    static void StepAnimator(Entry& e, float dt, std::vector<DueEvent>& due) {
        Node* n = e.node.get();
        auto& v = *n->animator;
        EnsureLayers(v);
        std::vector<int> idx;
        for (int l = 0; l < kLayers; ++l) {
            ClipPtr clip = LayerClip(v, l);
            if (!clip) continue;
            PlayCache& cache = e.layers[l];
            if (cache.clip != clip) {
                Resolve(cache, clip, n, false);
                cache.fresh = v.layers[l].time == 0 && !v.layers[l].done;
            }
            auto& lp = v.layers[l];
            idx.clear();
            Advance(*clip, clip->loop, lp.time, lp.done, cache.fresh, dt, idx);
            for (int i : idx) due.push_back({clip, i, &cache, cache.serial});
        }
        ApplyAnimator(e);
    }

    // ---- simple animation ----
    static void StepSimple(Entry& e, float dt, std::vector<DueEvent>& due) {
        Node* n = e.node.get();
        auto& v = *n->simpleAnimation;
        if (!v.playing || !v.clip) return;
        if (e.simple.clip != v.clip) {
            Resolve(e.simple, v.clip, n, false);
            e.simple.fresh = v.time == 0;
        }
        ClipPtr clip = v.clip;
        bool done = false;
        std::vector<int> idx;
        Advance(*clip, clip->loop, v.time, done, e.simple.fresh, dt, idx);
        if (done) v.playing = false;  // the end pose is written once below, then left alone
        for (int i : idx) due.push_back({clip, i, &e.simple, e.simple.serial});
        ApplyClip(e.simple, v.time);
    }

    // ---- skeleton ----
    static void ApplySkeleton(Entry& e) {
        for (size_t t = 0;; ++t) {
            Node* n = e.node.get();
            if (!n || !n->skeleton || t >= n->skeleton->tracks.size()) return;
            ClipPtr clip = TrackClip(*n->skeleton, t);
            if (!clip) continue;
            if (e.tracks.size() <= t) e.tracks.resize(t + 1);
            if (e.tracks[t].clip != clip) Resolve(e.tracks[t], clip, n, false);
            ApplyClip(e.tracks[t], n->skeleton->tracks[t].time);
        }
    }

    static void StepSkeleton(Entry& e, float dt, std::vector<DueEvent>& due) {
        Node* n = e.node.get();
        auto& v = *n->skeleton;
        if (e.tracks.size() < v.tracks.size()) e.tracks.resize(v.tracks.size());
        std::vector<int> idx;
        for (size_t t = 0; t < v.tracks.size(); ++t) {
            ClipPtr clip = TrackClip(v, t);
            if (!clip) continue;
            auto& tp = v.tracks[t];
            PlayCache& cache = e.tracks[t];
            if (cache.clip != clip) {
                Resolve(cache, clip, n, false);
                cache.fresh = tp.time == 0;
            }
            // A finished one-shot animation holds its last pose; its time stays at the end.
            bool done = !tp.loop && tp.time >= clip->length && !cache.fresh;
            idx.clear();
            Advance(*clip, tp.loop, tp.time, done, cache.fresh, dt, idx);
            for (int i : idx) due.push_back({clip, i, &cache, cache.serial});
        }
        ApplySkeleton(e);
    }

    // ---- particles ----
    static void Emit(Node* n, ParticleView& v, int count) {
        if (count <= 0) return;
        Vec2 at = n->position().xy();
        Random& rnd = *Current<Random>::get();
        for (int i = 0; i < count; ++i) {
            float deg = v.directionDegrees + (rnd.Value() - 0.5f) * v.spreadDegrees;
            float speed = v.speed + (rnd.Value() * 2 - 1) * v.speedSpread;
            float rad = deg * 3.14159265358979f / 180.0f;
            ParticleView::Particle p;
            p.pos = at;
            p.vel = {std::cos(rad) * speed, std::sin(rad) * speed};
            p.age = 0;
            p.life = v.lifetime;
            p.size = v.startSize;
            v.particles.push_back(p);
        }
    }

    static int EmittedBy(const ParticleView& v, float t) {
        if (v.rate <= 0) return 0;
        return static_cast<int>(std::floor(v.rate * std::min(t, v.duration) + kTimeEps));
    }

    static void StepParticles(Entry& e, float dt) {
        Node* n = e.node.get();
        auto& v = *n->particles;
        // Existing particles first: the ones emitted in this step start from the emitter.
        auto& ps = v.particles;
        for (auto& p : ps) {
            p.age += dt;
            p.vel.y -= v.gravity * dt;
            p.pos = p.pos + p.vel * dt;
        }
        ps.erase(
            std::remove_if(ps.begin(), ps.end(), [](const auto& p) { return p.age >= p.life - kTimeEps; }),
            ps.end());
        if (v.playing) {
            float t0 = v.time, t1 = v.time + dt;
            Emit(n, v, EmittedBy(v, t1) - EmittedBy(v, t0));
            v.time = t1;
            if (t1 >= v.duration - kTimeEps) v.playing = false;
        }
        if (e.particlesStarted && !v.playing && ps.empty()) {
            e.particlesStarted = false;
            if (v.destroyWhenDone) World::current()->Destroy(n);
        }
    }
};

Animation::Animation() : impl_(std::make_unique<Impl>()) {}
Animation::~Animation() = default;

size_t Animation::trackedNodes() const {
    size_t count = 0;
    for (auto& e : impl_->entries)
        if (Node* n = e->node.get(); n && HasViews(n)) ++count;
    return count;
}

void Animation::Step(float dt) {
    auto& im = *impl_;
    im.DropDead();
    std::vector<DueEvent> due;
    // By index: game code run from here may meet new nodes (the vector grows; entries stay put).
    for (size_t i = 0; i < im.entries.size(); ++i) {
        Entry& e = *im.entries[i];
        auto live = [&] {
            Node* n = e.node.get();
            return n && !n->destroyed() && n->activeInHierarchy() ? n : nullptr;
        };
        due.clear();
        Node* n = live();
        if (n && n->animator) Impl::StepAnimator(e, dt, due);
        if ((n = live()) && n->simpleAnimation) Impl::StepSimple(e, dt, due);
        if ((n = live()) && n->skeleton) Impl::StepSkeleton(e, dt, due);
        FireAll(e.node, due);
        if ((n = live()) && n->particles) {
            if (e.burstOnStep) {
                e.burstOnStep = false;
                anim::PlayParticles(n);
            }
            Impl::StepParticles(e, dt);
        }
    }
}

void Animation::NodeEnabled(Node* n) {
    if (!n || n->destroyed() || !HasViews(n)) return;
    auto& im = *impl_;
    Entry& e = im.Touch(n);
    Ref<Node> ref(n);
    if (n->animator && n->animator->applyDefaultsOnEnable) {
        Impl::EnsureLayers(*n->animator);
        // A state played in this very frame (say from a controller's OnEnable, which runs
        // just before this) is what the game asked for: the defaults do not replace it.
        bool keep[kLayers];
        uint64_t frame = World::current()->frame();
        for (int l = 0; l < kLayers; ++l)
            keep[l] = e.playedFrame[l] == frame && n->animator->layers[l].state >= 0;
        Impl::StartDefaults(e, n, keep);
    }
    if (!ref || !ref->activeInHierarchy()) return;
    if (n->simpleAnimation && n->simpleAnimation->playOnEnable) anim::PlaySimple(n);
    if (!ref || !ref->activeInHierarchy()) return;
    if (n->particles && n->particles->playOnEnable) e.burstOnStep = true;
}

namespace anim {

void Play(Node* n, const std::string& state, int layer) {
    if (!n || n->destroyed()) return;
    if (!n->animator) {
        LogWarning("anim: " + n->name + " has no animation player to play \"" + state + "\" on");
        return;
    }
    auto& v = *n->animator;
    int s = FindState(v, state, layer < kLayers ? layer : -1);
    if (s < 0) {
        LogWarning("anim: " + n->name + " has no animation state \"" + state + "\"");
        return;
    }
    if (layer >= kLayers) {
        LogWarning("anim: layer " + std::to_string(layer) + " for \"" + state + "\" on " + n->name +
                   " is not 0 to 3; playing it on its own layer");
        layer = -1;
    }
    if (layer < 0) layer = std::clamp(v.states[s].layer, 0, kLayers - 1);
    Animation::Impl::EnsureLayers(v);
    Entry& e = Current<Animation>::get()->impl().Touch(n);
    Animation::Impl::StartLayer(e, n, layer, s);
    e.playedFrame[layer] = World::current()->frame();
    Animation::Impl::ApplyAnimator(e);
}

void Rebind(Node* n) {
    if (!n || n->destroyed()) return;
    if (!n->animator) {
        LogWarning("anim: " + n->name + " has no animation player to rebind");
        return;
    }
    Entry& e = Current<Animation>::get()->impl().Touch(n);
    const bool keep[kLayers] = {false, false, false, false};
    Animation::Impl::StartDefaults(e, n, keep);
}

bool IsPlaying(Node* n, const std::string& state) {
    if (!n || !n->animator) return false;
    auto& v = *n->animator;
    for (int l = 0; l < static_cast<int>(v.layers.size()) && l < kLayers; ++l) {
        int s = v.layers[l].state;
        if (s >= 0 && s < static_cast<int>(v.states.size()) && v.states[s].name == state && !v.layers[l].done)
            return true;
    }
    return false;
}

void PlaySimple(Node* n) {
    if (!n || n->destroyed()) return;
    if (!n->simpleAnimation || !n->simpleAnimation->clip) {
        LogWarning("anim: " + n->name + " has no simple animation to play");
        return;
    }
    auto& v = *n->simpleAnimation;
    Entry& e = Current<Animation>::get()->impl().Touch(n);
    v.playing = true;
    v.time = 0;
    Resolve(e.simple, v.clip, n, true);
    ApplyClip(e.simple, 0);
}

std::optional<Vec3> ScaleAfter(const Node* n, int steps, float dt) {
    if (!n || !n->simpleAnimation) return std::nullopt;
    const SimpleAnimationView& v = *n->simpleAnimation;
    if (!v.playing || !v.clip) return std::nullopt;
    const Track* scale = nullptr;  // the last one is the one written
    for (const Track& tr : v.clip->tracks)
        if (tr.path.empty() && tr.property == Track::Property::Scale && !tr.keys.empty()) scale = &tr;
    if (!scale) return std::nullopt;
    float time = v.time;
    bool done = false, fresh = false;
    std::vector<int> due;
    for (int i = 0; i < steps && !done; ++i) Advance(*v.clip, v.clip->loop, time, done, fresh, dt, due);
    float out[4];
    Sample(*scale, time, out);
    return Vec3{out[0], out[1], out[2]};
}

std::optional<float> RotationAtEnd(const Node* n) {
    if (!n || !n->simpleAnimation) return std::nullopt;
    const SimpleAnimationView& v = *n->simpleAnimation;
    if (!v.playing || !v.clip || v.clip->loop) return std::nullopt;
    const Track* rotation = nullptr;  // the last one is the one written
    for (const Track& tr : v.clip->tracks)
        if (tr.path.empty() && tr.property == Track::Property::Rotation && !tr.keys.empty()) rotation = &tr;
    if (!rotation) return std::nullopt;
    float out[4];
    Sample(*rotation, v.clip->length, out);  // where Advance leaves a clip that has ended
    return out[0];
}

void SetAnimation(Node* n, int track, const std::string& animation, bool loop) {
    if (!n || n->destroyed()) return;
    if (!n->skeleton) {
        LogWarning("anim: " + n->name + " has no skeletal view to play \"" + animation + "\" on");
        return;
    }
    auto& v = *n->skeleton;
    if (track < 0) {
        LogWarning("anim: track " + std::to_string(track) + " for \"" + animation + "\" on " + n->name +
                   " is negative");
        return;
    }
    auto it = v.animations.find(animation);
    if (it == v.animations.end() || !it->second) {
        LogWarning("anim: " + n->name + " has no skeletal animation \"" + animation + "\"");
        return;
    }
    size_t t = static_cast<size_t>(track);
    if (v.tracks.size() <= t) v.tracks.resize(t + 1);
    v.tracks[t] = {animation, loop, 0};
    Entry& e = Current<Animation>::get()->impl().Touch(n);
    if (e.tracks.size() <= t) e.tracks.resize(t + 1);
    Resolve(e.tracks[t], it->second, n, true);
    Animation::Impl::ApplySkeleton(e);
}

void PlayParticles(Node* n) {
    if (!n || n->destroyed()) return;
    if (!n->particles) {
        LogWarning("anim: " + n->name + " has no particle emitter to play");
        return;
    }
    auto& v = *n->particles;
    Entry& e = Current<Animation>::get()->impl().Touch(n);
    v.time = 0;
    v.playing = v.rate > 0 && v.duration > 0;
    e.particlesStarted = true;
    Animation::Impl::Emit(n, v, v.burst);
}

}  // namespace anim
}  // namespace aha
