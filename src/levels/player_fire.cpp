#include "levels/player_fire.h"

#include "platform/engine.h"

namespace aha {

void PlayerFire(Node* stone, const std::vector<Ref<Node>>& birds) {
    if (stone) {
        stone->SetActive(true);
        tween::MoveTo(stone, {-4, 6, 0}, 2.0f);
    }
    std::vector<Ref<Node>> flock = birds;
    tween::DelayedCall(0.3f, [flock] {
        static constexpr Vec3 kAway[] = {{10, 9, 0}, {6, 8, 0}, {-11, 7, 0}, {8, 10, 0}};
        for (size_t i = 0; i < flock.size() && i < 4; ++i)
            if (Node* b = flock[i].get()) tween::MoveTo(b, kAway[i], 3.0f);
    });
}

}  // namespace aha
