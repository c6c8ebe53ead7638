#include "levels/rat_path.h"

#include <vector>

#include "core/level.h"
#include "platform/engine.h"

namespace aha {

void WalkRat(Node* self, Node* rat, std::initializer_list<RatLeg> legs, float seconds,
             std::function<void()> end) {
    std::vector<tween::Leg> path;
    for (auto& l : legs)
        if (l.to) path.push_back({l.to->position(), l.seconds});
    if (rat) tween::MovePath(rat, std::move(path));
    // The end is timed from the start of the path, not from the rat's arrival.
    Ref<Node> level(LiveLevel(self));
    tween::DelayedCall(seconds, [level, end = std::move(end)] {
        if (IsLive(level) && end) end();
    });
}

}  // namespace aha
