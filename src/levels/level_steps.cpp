/*
 * Wraps the engine's camera and physics queries, and passes a level's win to GameManager either at
 * once with an effect or after a delay, if the level still stands.
 */
#include "levels/level_steps.h"

#include <string>

#include "core/game_manager.h"
#include "core/level.h"
#include "core/root_gameobject.h"
#include "platform/engine.h"
#include "platform/time/tween.h"

namespace aha {

Vec3 WorldPoint(Vec2 screen) {
    return Engine::Get().camera().ScreenToWorldPoint({screen.x, screen.y, 0});
}

RayHit QueryFirst(Vec2 p, float maxDistance) {
    return Engine::Get().physics().Raycast(p, {0, 0}, maxDistance);
}

std::vector<RayHit> QueryAll(Vec2 p, float maxDistance) {
    return Engine::Get().physics().RaycastAll(p, {0, 0}, maxDistance);
}

bool NameHas(const Node* n, const char* tag) {
    return n && n->name.find(tag) != std::string::npos;
}

Node* FirstHitTagged(const std::vector<RayHit>& hits, const char* tag) {
    // NameHas accepts null, so a hit without a node is passed over.
    for (auto& h : hits)
        if (NameHas(h.node.get(), tag)) return h.node.get();
    return nullptr;
}

void ReportWin(const Node* self, Node* effectAt) {
    // With no scene root the effect is skipped, but the win still counts.
    if (auto* root = RootGameobject::Of(self)) root->PlayWinEff(effectAt);
    GameManager::Win();
}

void ReportWinLater(const Node* self, float seconds, std::function<void()> then) {
    // The delayed call holds the level, not `self`, so `self` need not outlive the delay.
    Ref<Node> level(LiveLevel(const_cast<Node*>(self)));
    tween::DelayedCall(seconds, [level, then = std::move(then)] {
        if (!IsLive(level) || GameManager::wonLevel == level) return;
        GameManager::Win();
        if (then) then();
    });
}

}  // namespace aha
