/*
 * Decides a release in a single pass: the held object must carry the winning tag and have a win
 * spot under it, and is then hidden while blackCircle appears. Failing either test, a draggable,
 * returnable object goes to WrongDropAtHeld.
 */
#include "levels/level_6.h"

#include "core/constants.h"

namespace aha {

void LevelDragDrop_Lv6::Describe(ClassBuilder<LevelDragDrop_Lv6>& b) {
    b.field("blackCircle", &LevelDragDrop_Lv6::blackCircle);
    b.field("currentSelected", &LevelDragDrop_Lv6::currentSelected);
}

void LevelDragDrop_Lv6::OnTouchEnded() {
    Node* held = currentSelected.get();
    if (!held) return;
    Node* spot = HitAtHeld(Constants::DropWinPos, rules.triggerDistance);
    if (spot && NameHas(held, Constants::DragMeToWin)) {
        if (blackCircle) blackCircle->SetActive(true);
        held->SetActive(false);
        ReportWin(node(), winEff.get());
    } else if (NameHas(held, rules.dragTag) && isReturnable) {
        WrongDropAtHeld();
    }
    currentSelected = nullptr;
}

}  // namespace aha
