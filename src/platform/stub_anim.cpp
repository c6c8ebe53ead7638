// STUB
#include "platform/anim.h"
namespace aha {
namespace anim {
// Accepts animation calls without touching a node or keeping any state, so IsPlaying answers false
// even straight after Play.
void Play(Node*, const std::string&, int) {}
void Rebind(Node*) {}
bool IsPlaying(Node*, const std::string&) { return false; }
void PlaySimple(Node*) {}
void SetAnimation(Node*, int, const std::string&, bool) {}
void PlayParticles(Node*) {}
}  // namespace anim
void Animation::Step(float) {}
void Animation::NodeEnabled(Node*) {}
}  // namespace aha
