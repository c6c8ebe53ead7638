#include "levels/level_15.h"

#include "core/game_manager.h"
#include "core/root_gameobject.h"

namespace aha {

void Level_15_TapOnly::Describe(ClassBuilder<Level_15_TapOnly>& b) {
    b.field("winEff1", &Level_15_TapOnly::winEff1).field("winEff2", &Level_15_TapOnly::winEff2);
    b.field("vpos", &Level_15_TapOnly::vpos);
    b.op("Tap1", &Level_15_TapOnly::Tap1).op("Tap2", &Level_15_TapOnly::Tap2);
}

// The marks are crossed on purpose: the first button's mark shows at winEff2.
void Level_15_TapOnly::Tap1(Node* button) {
    Found(button, winEff2.get());
}

void Level_15_TapOnly::Tap2(Node* button) {
    Found(button, winEff1.get());
}

void Level_15_TapOnly::Found(Node* button, Node* markAt) {
    ++count;
    // Hiding the button is what makes each thing count once.
    if (button) button->SetActive(false);
    auto* root = RootGameobject::Of(node());
    if (root) root->PlayO(markAt);
    if (count != 2) return;
    if (root) root->PlayV(vpos.get());
    GameManager::Win();
}

}  // namespace aha
