// The rat of levels 24 and 33: it walks a path of way points, and the path ends, timed from its
// start, in the level's own step (a wrong mark; in level 33 a loss too).
#pragma once
#include <functional>
#include <initializer_list>

#include "platform/scene/node.h"

namespace aha {

struct RatLeg {
    const Ref<Node>& to;  // a way point left unset is skipped
    float seconds;
};

// The rat walks the legs one after the other; `seconds` after the start `end` runs, unless
// the level that `self` belongs to has been left by then.
void WalkRat(Node* self, Node* rat, std::initializer_list<RatLeg> legs, float seconds,
             std::function<void()> end);

}  // namespace aha
