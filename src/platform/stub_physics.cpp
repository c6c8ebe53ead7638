// STUB
#include "platform/physics.h"
namespace aha {
// Answers queries as if the world were empty: rays return default or no hits, overlaps are false
// and bounds are a default Rect. Stepping changes none of this.
struct Physics::Impl {};
Physics::Physics() : impl_(new Impl) {}
Physics::~Physics() { delete impl_; }
RayHit Physics::Raycast(Vec2, Vec2, float) { return {}; }
std::vector<RayHit> Physics::RaycastAll(Vec2, Vec2, float) { return {}; }
bool Physics::OverlapPoint(const Node*, Vec2) { return false; }
bool Physics::Overlaps(const Node*, const Node*) { return false; }
Rect Physics::Bounds(const Node*) { return {}; }
void Physics::Step(float) {}
void Physics::Clear() {}
}  // namespace aha
