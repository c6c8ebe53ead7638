// Animation players (named states on layers 0 to 3), simple animations, skeletal animation
// views and particle emitters, stepped once a frame by the engine.
//
// Every player keeps its progress in its view (views.h), so that a copied node carries it;
// the Animation service only keeps what a play resolved (the nodes its tracks drive, held by
// Ref) for the nodes it has met, on activation or on a play call.
//
// Timing: a state, clip or skeletal animation shows its t = 0 pose at once when it is
// started, and each engine frame advances it by 1/60 s, the frame it was started in
// included. An event fires once per pass, in the frame whose step reaches its time, also
// when that step jumps past it; looping clips fire their events again on every pass.
//
// Animation players hold a finished state's last pose every frame until the layer plays
// something else or is rebound (so a higher layer keeps winning); a simple animation lets go
// of its node once its clip is over. Particles move in world units: direction in world
// degrees (counter-clockwise from +x; the emitter's own rotation is not added), gravity in
// units per second squared pulling towards -y.
#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/math.h"

namespace aha {

class Node;

namespace anim {
// Plays the state on its own layer, or on the given layer (0..3). Unknown names log a warning.
// Given a layer, a state of that name held by that layer is preferred over one held by
// another (two layers may use the same name); without one, the first state of the name.
void Play(Node* animatorNode, const std::string& state, int layer = -1);
// Every layer back to its default state, from the start.
void Rebind(Node* animatorNode);
// The state is on one of the player's layers and has not run to its end (looping states
// never do).
bool IsPlaying(Node* animatorNode, const std::string& state);
void PlaySimple(Node* n);  // the node's one clip, from the start
// Starts the named animation on the track from its start; higher tracks win over lower ones.
void SetAnimation(Node* skeletonNode, int track, const std::string& animation, bool loop);
// A burst now, then the stream at the emitter's rate for its duration.
void PlayParticles(Node* n);
// The scale the node's own simple animation (a scale track of its clip on the node itself)
// will have written after `steps` more engine frames of dt each; none when no such play runs.
// The same steps the engine takes, so the very scale.
std::optional<Vec3> ScaleAfter(const Node* n, int steps, float dt);
// The rotation the node's own simple animation (a rotation track of its clip on the node
// itself) leaves it at when it has run to its end; none when no such play runs or it loops.
std::optional<float> RotationAtEnd(const Node* n);
}  // namespace anim

class Animation {
  public:
    Animation();
    ~Animation();
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

    void Step(float dt);
    void NodeEnabled(Node* n);  // playOnEnable and default states

    // Nodes the service steps (those met on activation or on a play call whose node is alive).
    size_t trackedNodes() const;

    struct Impl;
    Impl& impl() { return *impl_; }

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace aha
