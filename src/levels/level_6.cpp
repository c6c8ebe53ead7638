#include "levels/level_6.h"

#include "core/constants.h"
#include "core/game_manager.h"
#include "core/root_gameobject.h"

namespace aha {

void LevelDragDrop_Lv6::Describe(ClassBuilder<LevelDragDrop_Lv6>& b) {
    b.field("blackCircle", &LevelDragDrop_Lv6::blackCircle);
    b.field("currentSelected", &LevelDragDrop_Lv6::currentSelected);
}

void LevelDragDrop_Lv6::OnTouchEnded() {
    Node* held = currentSelected.get();
    if (!held) return;
    hits = QueryAll(HeldPos(), TriggerDistance());
    auto* root = Root();
    bool won = false;
    for (auto& h : hits) {
        if (!NameHas(h.node.get(), Constants::DropWinPos) || !NameHas(held, Constants::DragMeToWin)) continue;
        if (blackCircle) blackCircle->SetActive(true);
        held->SetActive(false);
        if (root) root->PlayWinEff(winEff.get());
        GameManager::Win();
        won = true;
        break;
    }
    if (!won && NameHas(held, Constants::Drag) && isReturnable) {
        SetSortOrder(held, originalSortingOrder);
        if (root) root->WrongEff(held);
        held->SetPosition({originalPos.x, originalPos.y, 0});
    }
    currentSelected = nullptr;
}

}  // namespace aha
