// The tween library: tweens of one property of a node, delayed calls, eases, on-complete
// callbacks. Every tween runs on unscaled time and is stepped once per frame by the engine.
// A tween whose node is destroyed ends silently (no callback, no crash).
// A tween made before the frame's tween step (in Update, say) takes its first step in that
// frame: a 1 s tween ends in its 60th frame, and DelayedCall(2) made in frame F fires in frame
// F+119. A tween made inside a tween callback is first stepped in the next frame.
//
//   tween::ScaleTo(node, {1.3f, 1.3f, 1.3f}, 0.4f).SetEase(Ease::OutBack);
//   tween::DelayedCall(2.0f, [] { GameManager::WinScrON(); });
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/base/math.h"
#include "platform/scene/node.h"

namespace aha {

// The standard Penner curves. The default ease of a tween is OutQuad.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce
};
inline constexpr Ease kDefaultEase = Ease::OutQuad;
float EaseValue(Ease ease, float t);  // t in 0..1

class Tweener {  // a handle; copying it refers to the same tween
  public:
    Tweener() = default;
    explicit Tweener(uint32_t id) : id_(id) {}
    Tweener& SetEase(Ease e);
    Tweener& SetDelay(float seconds);
    Tweener& SetLoops(int loops);  // -1: forever; each loop restarts from the start value
    Tweener& OnComplete(std::function<void()> f);
    void Kill(bool complete = false);
    bool IsActive() const;
    uint32_t id() const { return id_; }

  private:
    uint32_t id_ = 0;
};

namespace tween {
Tweener MoveTo(Node* n, Vec3 world, float seconds);
Tweener MoveX(Node* n, float worldX, float seconds);
Tweener MoveY(Node* n, float worldY, float seconds);
Tweener LocalMoveTo(Node* n, Vec3 local, float seconds);
Tweener LocalMoveX(Node* n, float x, float seconds);
Tweener LocalMoveY(Node* n, float y, float seconds);
Tweener AnchorMoveTo(Node* n, Vec2 px, float seconds);
Tweener ScaleTo(Node* n, Vec3 scale, float seconds);
Tweener ScaleTo(Node* n, float uniform, float seconds);
Tweener RotateTo(Node* n, float degrees, float seconds);  // world degrees, not wrapped: 360 spins once
// Shakes the scale by punch and back to where it was; vibrato: oscillations, elasticity 0..1.
// Its swing has its own shape in time; it ignores SetEase.
Tweener PunchScale(Node* n, Vec3 punch, float seconds, int vibrato = 10, float elasticity = 1);
// Colour and fade work on the node's sprite, image or text label (the first it has).
Tweener ColorTo(Node* n, Color c, float seconds);
Tweener FadeTo(Node* n, float alpha, float seconds);
Tweener DelayedCall(float seconds, std::function<void()> f);
// A chain of moves: the node walks to each point in turn, a leg starting in the frame the one
// before it ends, each with the default ease. Destroying the node ends the chain.
struct Leg {
    Vec3 to;  // world position
    float seconds;
};
void MovePath(Node* n, std::vector<Leg> legs);
// Calls f with a value running from a to b.
Tweener Float(float a, float b, float seconds, std::function<void(float)> f);
int KillTweensOf(Node* n, bool complete = false);  // returns how many were killed
int ActiveCount();
}  // namespace tween

// The engine's tween store.
class Tweens {
  public:
    Tweens();
    ~Tweens();
    void Step(float dt);  // advances every tween by dt seconds of unscaled time
    void Clear();
    // The local scale the node's scale tweens will have written by the end of `steps` more
    // steps of dt, as Step would write it (no callback runs, and tweens made meanwhile are
    // not known); nullopt when they write none in those steps.
    std::optional<Vec3> ScaleAfter(const Node* n, int steps, float dt) const;
    struct Impl;
    Impl& impl() { return *impl_; }

  private:
    Impl* impl_;
};

}  // namespace aha
