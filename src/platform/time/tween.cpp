// The tween library.
//
// Timing: every tween made before the engine's tween step of a frame (in input handling,
// Start or Update) takes its first step in that same frame, so a tween made in frame F has
// moved 1/60 s by the end of F, a 1 s tween writes its end value in frame F+59 (its 60th
// step) and DelayedCall(2) fires in frame F+119. A tween made inside a tween callback waits in
// the pending list and takes its first step in the next frame: the list being stepped is never
// changed underneath the loop.
//
// A tween starts (takes its start value) in the step in which its delay has run out. Time is
// added up in double and an end is reached when it is within a microsecond of the duration,
// so that n frames of a float 1/60 s always make n/60 seconds.
#include "platform/time/tween.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <unordered_map>
#include <vector>

#include "platform/base/current.h"
#include "platform/base/log.h"

namespace aha {

// ---- eases -------------------------------------------------------------------------------------
namespace {
double OutBounce(double t) {
    constexpr double n = 7.5625, d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

constexpr double kBack = 1.70158;  // the classic 10 % overshoot
constexpr double kBackInOut = kBack * 1.525;
constexpr double kElasticPeriod = 0.3;  // amplitude 1
constexpr double kElasticPeriodInOut = 0.3 * 1.5;
constexpr double kPi = std::numbers::pi;
}  // namespace

float EaseValue(Ease ease, float tf) {
    // Every curve starts at exactly 0 and ends at exactly 1, so a tween lands on its end value.
    if (!(tf > 0)) return 0;
    if (tf >= 1) return 1;
    const double t = tf;
    double r = t;
    switch (ease) {
        case Ease::Linear:
            r = t;
            break;
        case Ease::InSine:
            r = 1 - std::cos(t * kPi / 2);
            break;
        case Ease::OutSine:
            r = std::sin(t * kPi / 2);
            break;
        case Ease::InOutSine:
            r = -(std::cos(kPi * t) - 1) / 2;
            break;
        case Ease::InQuad:
            r = t * t;
            break;
        case Ease::OutQuad:
            r = t * (2 - t);
            break;
        case Ease::InOutQuad:
            r = t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2;
            break;
        case Ease::InCubic:
            r = t * t * t;
            break;
        case Ease::OutCubic:
            r = 1 - std::pow(1 - t, 3);
            break;
        case Ease::InOutCubic:
            r = t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2;
            break;
        case Ease::InQuart:
            r = std::pow(t, 4);
            break;
        case Ease::OutQuart:
            r = 1 - std::pow(1 - t, 4);
            break;
        case Ease::InOutQuart:
            r = t < 0.5 ? 8 * std::pow(t, 4) : 1 - std::pow(-2 * t + 2, 4) / 2;
            break;
        case Ease::InQuint:
            r = std::pow(t, 5);
            break;
        case Ease::OutQuint:
            r = 1 - std::pow(1 - t, 5);
            break;
        case Ease::InOutQuint:
            r = t < 0.5 ? 16 * std::pow(t, 5) : 1 - std::pow(-2 * t + 2, 5) / 2;
            break;
        case Ease::InExpo:
            r = std::pow(2, 10 * t - 10);
            break;
        case Ease::OutExpo:
            r = 1 - std::pow(2, -10 * t);
            break;
        case Ease::InOutExpo:
            r = t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2;
            break;
        case Ease::InCirc:
            r = 1 - std::sqrt(1 - t * t);
            break;
        case Ease::OutCirc:
            r = std::sqrt(1 - (t - 1) * (t - 1));
            break;
        case Ease::InOutCirc:
            r = t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                        : (std::sqrt(1 - std::pow(-2 * t + 2, 2)) + 1) / 2;
            break;
        case Ease::InElastic: {
            const double s = kElasticPeriod / 4;
            r = -std::pow(2, 10 * (t - 1)) * std::sin((t - 1 - s) * 2 * kPi / kElasticPeriod);
            break;
        }
        case Ease::OutElastic: {
            const double s = kElasticPeriod / 4;
            r = std::pow(2, -10 * t) * std::sin((t - s) * 2 * kPi / kElasticPeriod) + 1;
            break;
        }
        case Ease::InOutElastic: {
            const double p = kElasticPeriodInOut, s = p / 4, u = 2 * t - 1;
            r = u < 0 ? -0.5 * std::pow(2, 10 * u) * std::sin((u - s) * 2 * kPi / p)
                      : 0.5 * std::pow(2, -10 * u) * std::sin((u - s) * 2 * kPi / p) + 1;
            break;
        }
        case Ease::InBack:
            r = t * t * ((kBack + 1) * t - kBack);
            break;
        case Ease::OutBack: {
            const double u = t - 1;
            r = u * u * ((kBack + 1) * u + kBack) + 1;
            break;
        }
        case Ease::InOutBack: {
            const double s = kBackInOut;
            if (t < 0.5) {
                const double u = 2 * t;
                r = u * u * ((s + 1) * u - s) / 2;
            } else {
                const double u = 2 * t - 2;
                r = (u * u * ((s + 1) * u + s) + 2) / 2;
            }
            break;
        }
        case Ease::InBounce:
            r = 1 - OutBounce(1 - t);
            break;
        case Ease::OutBounce:
            r = OutBounce(t);
            break;
        case Ease::InOutBounce:
            r = t < 0.5 ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
            break;
    }
    return static_cast<float>(r);
}

// ---- the store -----------------------------------------------------------------------------------
namespace {
constexpr double kEndSlack = 1e-6;  // seconds: float frame times never fall short of an end

enum class Kind {
    Move,
    MoveX,
    MoveY,
    LocalMove,
    LocalMoveX,
    LocalMoveY,
    Anchor,
    Scale,
    Rotate,
    Punch,
    Color,
    Fade,
    Call,
    Float
};

bool HasNode(Kind k) {
    return k != Kind::Call && k != Kind::Float;
}

struct TweenData {
    uint32_t id = 0;
    Kind kind = Kind::Call;
    Ref<Node> node;
    double duration = 0, delay = 0;
    double elapsed = 0;  // seconds since the tween was made, delay included
    Ease ease = kDefaultEase;
    int loops = 1;  // -1: forever
    int loopsDone = 0;
    bool started = false;
    bool finished = false;  // completed or killed: never stepped or written again
    Vec3 from, to;          // positions, scales, punch; x alone for rotation and single axes
    aha::Color colorFrom, colorTo;
    float alphaTo = 1;
    float a = 0, b = 0;  // Float
    int vibrato = 10;
    float elasticity = 1;
    std::function<void()> onComplete;
    std::function<void()> call;  // delayed call
    std::function<void(float)> onValue;
};

// The colour a colour or fade tween works on: the node's sprite, else image, else text label.
aha::Color* ColorOf(Node* n) {
    if (n->sprite) return &n->sprite->color;
    if (n->image) return &n->image->color;
    if (n->text) return &n->text->color;
    return nullptr;
}

const char* KindName(Kind k) {
    return k == Kind::Color ? "ColorTo" : "FadeTo";
}
}  // namespace

struct Tweens::Impl {
    std::vector<std::unique_ptr<TweenData>> active, pending;
    std::unordered_map<uint32_t, TweenData*> byId;
    uint32_t nextId = 1;
    int busy = 0;  // inside a step or a kill: finished tweens stay in memory until it ends

    TweenData* Find(uint32_t id) {
        auto it = byId.find(id);
        return it == byId.end() || it->second->finished ? nullptr : it->second;
    }

    TweenData& Make(Kind kind, Node* n, float seconds) {
        auto t = std::make_unique<TweenData>();
        t->id = nextId++;
        if (nextId == 0) nextId = 1;  // id 0 is the empty handle
        t->kind = kind;
        t->node = n;
        t->duration = seconds > 0 ? seconds : 0;
        TweenData& ref = *t;
        byId[t->id] = t.get();
        pending.push_back(std::move(t));
        return ref;
    }

    static bool TargetGone(const TweenData& t) {
        if (!HasNode(t.kind)) return false;
        Node* n = t.node.get();
        return !n || n->destroyed();
    }

    // Reads the start value of the property, at the moment the tween starts.
    static void Begin(TweenData& t) {
        t.started = true;
        Node* n = t.node.get();
        switch (t.kind) {
            case Kind::Move:
                t.from = n->position();
                break;
            case Kind::MoveX:
                t.from.x = n->position().x;
                break;
            case Kind::MoveY:
                t.from.x = n->position().y;
                break;
            case Kind::LocalMove:
                t.from = n->localPosition;
                break;
            case Kind::LocalMoveX:
                t.from.x = n->localPosition.x;
                break;
            case Kind::LocalMoveY:
                t.from.x = n->localPosition.y;
                break;
            case Kind::Anchor:
                t.from = Vec3(n->anchoredPosition());
                break;
            case Kind::Scale:
            case Kind::Punch:
                t.from = n->localScale;
                break;
            case Kind::Rotate:
                t.from.x = n->rotation();
                break;
            case Kind::Color:
            case Kind::Fade:
                if (aha::Color* c = ColorOf(n))
                    t.colorFrom = *c;
                else
                    LogWarning(std::string("tween: ") + KindName(t.kind) + " on " + n->name +
                               ", which has no sprite, image or text label to colour");
                break;
            case Kind::Call:
            case Kind::Float:
                break;
        }
    }

    // Writes the property at linear progress u (0..1).
    static void Apply(TweenData& t, double u) {
        const float e = EaseValue(t.ease, static_cast<float>(u));
        Node* n = t.node.get();
        switch (t.kind) {
            case Kind::Move:
                n->SetPosition(u >= 1 ? t.to : Lerp(t.from, t.to, e));
                break;
            case Kind::MoveX: {
                Vec3 p = n->position();
                p.x = u >= 1 ? t.to.x : Lerp(t.from.x, t.to.x, e);
                n->SetPosition(p);
                break;
            }
            case Kind::MoveY: {
                Vec3 p = n->position();
                p.y = u >= 1 ? t.to.x : Lerp(t.from.x, t.to.x, e);
                n->SetPosition(p);
                break;
            }
            case Kind::LocalMove:
                n->localPosition = u >= 1 ? t.to : Lerp(t.from, t.to, e);
                break;
            case Kind::LocalMoveX:
                n->localPosition.x = u >= 1 ? t.to.x : Lerp(t.from.x, t.to.x, e);
                break;
            case Kind::LocalMoveY:
                n->localPosition.y = u >= 1 ? t.to.x : Lerp(t.from.x, t.to.x, e);
                break;
            case Kind::Anchor:
                n->SetAnchoredPosition((u >= 1 ? t.to : Lerp(t.from, t.to, e)).xy());
                break;
            case Kind::Scale:
                n->localScale = u >= 1 ? t.to : Lerp(t.from, t.to, e);
                break;
            case Kind::Rotate:
                n->SetRotation(u >= 1 ? t.to.x : Lerp(t.from.x, t.to.x, e));
                break;
            case Kind::Punch:
                n->localScale = t.from + t.to * static_cast<float>(PunchOffset(t, u));
                break;
            case Kind::Color:
                if (aha::Color* c = ColorOf(n)) *c = u >= 1 ? t.colorTo : Lerp(t.colorFrom, t.colorTo, e);
                break;
            case Kind::Fade:
                if (aha::Color* c = ColorOf(n)) c->a = u >= 1 ? t.alphaTo : Lerp(t.colorFrom.a, t.alphaTo, e);
                break;
            case Kind::Float:
                if (t.onValue) t.onValue(u >= 1 ? t.b : Lerp(t.a, t.b, e));
                break;
            case Kind::Call:
                break;
        }
    }

    // The punch's share of the push at progress u: vibrato swings that die away linearly. The
    // swings back past the start are scaled by elasticity; the end is exactly 0.
    static double PunchOffset(const TweenData& t, double u) {
        if (u <= 0 || u >= 1) return 0;
        const int swings = std::max(1, t.vibrato);
        const double wave = std::sin(u * swings * 2 * kPi);
        const double decay = 1 - u;
        return (wave < 0 ? wave * std::clamp(t.elasticity, 0.0f, 1.0f) : wave) * decay;
    }

    // The end of a tween: last write, then its callbacks. The tween is finished before any
    // callback runs, so a callback that kills it or asks IsActive sees it gone.
    static void Finish(TweenData& t) {
        t.finished = true;
        Apply(t, 1);
        auto call = std::move(t.call);
        auto done = std::move(t.onComplete);
        if (call) call();
        if (done) done();
    }

    void Advance(TweenData& t, double dt) {
        if (t.finished) return;
        if (TargetGone(t)) {
            t.finished = true;  // the node went away: silently, with no write and no callback
            return;
        }
        t.elapsed += dt;
        if (!t.started) {
            if (t.elapsed + kEndSlack < t.delay) return;
            Begin(t);
        }
        double local = t.elapsed - t.delay;
        while (local + kEndSlack >= t.duration) {
            const bool last = t.loops >= 0 && t.loopsDone + 1 >= t.loops;
            if (last) {
                Finish(t);
                return;
            }
            ++t.loopsDone;
            if (t.kind == Kind::Call && t.call) {
                auto call = t.call;  // the call may kill this tween; keep our copy alive
                call();
                if (t.finished || TargetGone(t)) return;
            }
            if (t.duration <= 0) {  // an endless zero-length loop would spin here forever
                Apply(t, 1);
                return;
            }
            t.delay += t.duration;  // the next loop starts where this one ended
            local -= t.duration;
        }
        Apply(t, t.duration > 0 ? local / t.duration : 1);
    }

    // What Step would leave the node's scale at after `steps` more steps of dt, without
    // writing it: its scale tweens stepped together in Step's order, each taking its start
    // value from the scale as it is when its delay runs out.
    std::optional<Vec3> ScaleAfter(const Node* n, int steps, double dt) const {
        struct Run {
            const TweenData* t;
            double elapsed, delay;
            bool started, done;
            Vec3 from;
            int loopsDone;
        };
        std::vector<Run> runs;
        for (auto* list : {&active, &pending})
            for (auto& t : *list)
                if (!t->finished && (t->kind == Kind::Scale || t->kind == Kind::Punch) &&
                    t->node.get() == n && !TargetGone(*t))
                    runs.push_back({t.get(), t->elapsed, t->delay, t->started, false, t->from, t->loopsDone});
        if (runs.empty()) return std::nullopt;
        Vec3 scale = n->localScale;
        bool wrote = false;
        for (int i = 0; i < steps; ++i)
            for (Run& r : runs) {
                const TweenData& t = *r.t;
                if (r.done) continue;
                r.elapsed += dt;
                if (!r.started) {
                    if (r.elapsed + kEndSlack < r.delay) continue;
                    r.started = true;
                    r.from = scale;
                }
                double local = r.elapsed - r.delay, u = -1;
                while (local + kEndSlack >= t.duration) {
                    if (t.loops >= 0 && r.loopsDone + 1 >= t.loops) {
                        r.done = true;
                        u = 1;
                        break;
                    }
                    ++r.loopsDone;
                    if (t.duration <= 0) {
                        u = 1;
                        break;
                    }
                    r.delay += t.duration;
                    local -= t.duration;
                }
                if (u < 0) u = local / t.duration;
                scale = t.kind == Kind::Punch ? r.from + t.to * static_cast<float>(PunchOffset(t, u))
                        : u >= 1              ? t.to
                                              : Lerp(r.from, t.to, EaseValue(t.ease, static_cast<float>(u)));
                wrote = true;
            }
        if (!wrote) return std::nullopt;
        return scale;
    }

    void Step(double dt) {
        for (auto& t : pending) active.push_back(std::move(t));
        pending.clear();
        ++busy;
        for (size_t i = 0; i < active.size(); ++i) Advance(*active[i], dt);
        --busy;
        if (!busy) Sweep();
    }

    void Sweep() {
        auto gone = [&](const std::unique_ptr<TweenData>& t) {
            if (!t->finished) return false;
            byId.erase(t->id);
            return true;
        };
        active.erase(std::remove_if(active.begin(), active.end(), gone), active.end());
        pending.erase(std::remove_if(pending.begin(), pending.end(), gone), pending.end());
    }

    void Kill(TweenData& t, bool complete) {
        if (t.finished) return;
        ++busy;
        if (complete && !TargetGone(t)) {
            if (!t.started) Begin(t);
            Finish(t);
        } else {
            t.finished = true;
        }
        --busy;
        if (!busy) Sweep();
    }

    template <class F>
    int KillWhere(F&& match, bool complete) {
        std::vector<uint32_t> ids;
        for (auto* list : {&active, &pending})
            for (auto& t : *list)
                if (!t->finished && match(*t)) ids.push_back(t->id);
        int killed = 0;
        ++busy;
        for (uint32_t id : ids)  // by id: a completion callback may change the lists
            if (TweenData* t = Find(id)) {
                Kill(*t, complete);
                ++killed;
            }
        --busy;
        if (!busy) Sweep();
        return killed;
    }
};

namespace {
Tweens::Impl* Store() {
    Tweens* tweens = Current<Tweens>::get();
    return tweens ? &tweens->impl() : nullptr;
}

TweenData* Lookup(uint32_t id) {
    auto* s = Store();
    return s && id ? s->Find(id) : nullptr;
}

template <class Fill>
Tweener Make(Kind kind, Node* n, float seconds, Fill&& fill) {
    auto* s = Store();
    if (!s) return {};
    TweenData& t = s->Make(kind, n, seconds);
    fill(t);
    return Tweener(t.id);
}

Tweener MakeVec(Kind kind, Node* n, Vec3 to, float seconds) {
    return Make(kind, n, seconds, [&](TweenData& t) { t.to = to; });
}
Tweener MakeAxis(Kind kind, Node* n, float to, float seconds) {
    return MakeVec(kind, n, Vec3(to, 0, 0), seconds);
}
}  // namespace

Tweens::Tweens() : impl_(new Impl) {}
Tweens::~Tweens() {
    delete impl_;
}
void Tweens::Step(float dt) {
    impl_->Step(dt);
}

std::optional<Vec3> Tweens::ScaleAfter(const Node* n, int steps, float dt) const {
    return impl_->ScaleAfter(n, steps, dt);
}

void Tweens::Clear() {
    for (auto* list : {&impl_->active, &impl_->pending})
        for (auto& t : *list) t->finished = true;
    if (!impl_->busy) impl_->Sweep();
}

// ---- handles -------------------------------------------------------------------------------------
Tweener& Tweener::SetEase(Ease e) {
    if (auto* t = Lookup(id_)) t->ease = e;
    return *this;
}

Tweener& Tweener::SetDelay(float seconds) {
    if (auto* t = Lookup(id_); t && !t->started) t->delay = seconds > 0 ? seconds : 0;
    return *this;
}

Tweener& Tweener::SetLoops(int loops) {
    if (auto* t = Lookup(id_)) t->loops = loops < 0 ? -1 : std::max(1, loops);
    return *this;
}

Tweener& Tweener::OnComplete(std::function<void()> f) {
    if (auto* t = Lookup(id_)) t->onComplete = std::move(f);
    return *this;
}

void Tweener::Kill(bool complete) {
    if (auto* t = Lookup(id_)) Store()->Kill(*t, complete);
}

bool Tweener::IsActive() const {
    return Lookup(id_) != nullptr;
}

// ---- makers --------------------------------------------------------------------------------------
namespace tween {
Tweener MoveTo(Node* n, Vec3 world, float seconds) {
    return MakeVec(Kind::Move, n, world, seconds);
}
Tweener MoveX(Node* n, float worldX, float seconds) {
    return MakeAxis(Kind::MoveX, n, worldX, seconds);
}
Tweener MoveY(Node* n, float worldY, float seconds) {
    return MakeAxis(Kind::MoveY, n, worldY, seconds);
}
Tweener LocalMoveTo(Node* n, Vec3 local, float seconds) {
    return MakeVec(Kind::LocalMove, n, local, seconds);
}
Tweener LocalMoveX(Node* n, float x, float seconds) {
    return MakeAxis(Kind::LocalMoveX, n, x, seconds);
}
Tweener LocalMoveY(Node* n, float y, float seconds) {
    return MakeAxis(Kind::LocalMoveY, n, y, seconds);
}
Tweener AnchorMoveTo(Node* n, Vec2 px, float seconds) {
    return MakeVec(Kind::Anchor, n, Vec3(px), seconds);
}
Tweener ScaleTo(Node* n, Vec3 scale, float seconds) {
    return MakeVec(Kind::Scale, n, scale, seconds);
}
Tweener ScaleTo(Node* n, float uniform, float seconds) {
    return MakeVec(Kind::Scale, n, Vec3(uniform, uniform, uniform), seconds);
}
Tweener RotateTo(Node* n, float degrees, float seconds) {
    return MakeAxis(Kind::Rotate, n, degrees, seconds);
}

Tweener PunchScale(Node* n, Vec3 punch, float seconds, int vibrato, float elasticity) {
    return Make(Kind::Punch, n, seconds, [&](TweenData& t) {
        t.to = punch;
        t.vibrato = vibrato;
        t.elasticity = elasticity;
    });
}

Tweener ColorTo(Node* n, Color c, float seconds) {
    return Make(Kind::Color, n, seconds, [&](TweenData& t) { t.colorTo = c; });
}

Tweener FadeTo(Node* n, float alpha, float seconds) {
    return Make(Kind::Fade, n, seconds, [&](TweenData& t) { t.alphaTo = alpha; });
}

Tweener DelayedCall(float seconds, std::function<void()> f) {
    return Make(Kind::Call, nullptr, seconds, [&](TweenData& t) { t.call = std::move(f); });
}

namespace {
void WalkFrom(Ref<Node> n, std::shared_ptr<const std::vector<Leg>> legs, size_t i) {
    if (!n || i >= legs->size()) return;
    const Leg& leg = (*legs)[i];
    MoveTo(n.get(), leg.to, leg.seconds).OnComplete([n, legs, i] { WalkFrom(n, legs, i + 1); });
}
}  // namespace

void MovePath(Node* n, std::vector<Leg> legs) {
    WalkFrom(Ref<Node>(n), std::make_shared<const std::vector<Leg>>(std::move(legs)), 0);
}

Tweener Float(float a, float b, float seconds, std::function<void(float)> f) {
    return Make(Kind::Float, nullptr, seconds, [&](TweenData& t) {
        t.a = a;
        t.b = b;
        t.onValue = std::move(f);
    });
}

int KillTweensOf(Node* n, bool complete) {
    auto* s = Store();
    if (!s || !n) return 0;
    return s->KillWhere([n](const TweenData& t) { return HasNode(t.kind) && t.node.get() == n; }, complete);
}

int ActiveCount() {
    auto* s = Store();
    if (!s) return 0;
    int count = 0;
    for (auto* list : {&s->active, &s->pending})
        for (auto& t : *list)
            if (!t->finished) ++count;
    return count;
}
}  // namespace tween

}  // namespace aha
