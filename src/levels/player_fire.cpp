/*
 * Starts the stone's tween at once and the birds' 0.3 s later, each towards a fixed point.
 */
#include "levels/player_fire.h"

#include "platform/engine.h"

namespace aha {

void PlayerFire(Node* stone, const std::vector<Ref<Node>>& birds) {
    if (stone) {
        stone->SetActive(true);
        tween::MoveTo(stone, {-4, 6, 0}, 2.0f);
    }
    // The call runs after this function returns, so it owns a copy of the list.
    std::vector<Ref<Node>> flock = birds;
    tween::DelayedCall(0.3f, [flock] {
        for (size_t i = 0; i < flock.size(); ++i) SendBirdAway(flock[i].get(), i);
    });
}

void SendBirdAway(Node* bird, size_t index) {
    static constexpr Vec3 kAway[] = {{10, 9, 0}, {6, 8, 0}, {-11, 7, 0}, {8, 10, 0}};
    if (bird && index < 4) tween::MoveTo(bird, kAway[index], 3.0f);
}

}  // namespace aha
