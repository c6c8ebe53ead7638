#include "levels/level_12.h"

#include <cmath>

#include "core/game_manager.h"
#include "core/root_gameobject.h"
#include "levels/content_rules.h"
#include "platform/engine.h"

namespace aha {

void Level_12_Shake::Describe(ClassBuilder<Level_12_Shake>& b) {
    b.field("winEff", &Level_12_Shake::winEff).field("bottle", &Level_12_Shake::bottle);
    b.field("bottleOpen", &Level_12_Shake::bottleOpen);
    b.rule([](const ContentRuleCheck& c) {
        RequireNodeFields(c, "Level_12_Shake", {"bottle", "bottleOpen"});
    });
}

void Level_12_Shake::Update() {
    // Only y counts: a phone shaken sideways or flat on the table never pops the cap.
    if (isWin || !(std::fabs(Engine::Get().input().acceleration().y) > 2.4f)) return;
    if (bottle) bottle->SetActive(false);
    if (bottleOpen) bottleOpen->SetActive(true);
    GameManager::Win();
    isWin = true;
    if (auto* root = RootGameobject::Of(node())) root->PlayWinEff(winEff.get());
}

}  // namespace aha
