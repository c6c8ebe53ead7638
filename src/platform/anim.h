// Animation players (named states on layers 0 to 3), simple animations, skeletal animation
// views and particle emitters, stepped once a frame by the engine.
#pragma once
#include <string>

namespace aha {

class Node;

namespace anim {
// Plays the state on its own layer, or on the given layer (0..3). Unknown names log a warning.
void Play(Node* animatorNode, const std::string& state, int layer = -1);
// Every layer back to its default state, from the start.
void Rebind(Node* animatorNode);
bool IsPlaying(Node* animatorNode, const std::string& state);
void PlaySimple(Node* n);  // the node's one clip, from the start
void SetAnimation(Node* skeletonNode, int track, const std::string& animation, bool loop);
void PlayParticles(Node* n);
}  // namespace anim

class Animation {
public:
    void Step(float dt);
    void NodeEnabled(Node* n);  // playOnEnable and default states
};

}  // namespace aha
