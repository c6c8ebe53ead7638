/*
 * Settles a drop by the side it lands on: the held object and the standing gorilla are hidden, the
 * fallen figure for that side is shown and the win is reported. When no hit carries a side tag,
 * the object goes to ReturnHeld.
 */
#include "levels/level_39.h"

namespace aha {

void Level_39_KillGorrila::Describe(ClassBuilder<Level_39_KillGorrila>& b) {
    b.field("monkeyLive", &Level_39_KillGorrila::monkeyLive);
    b.field("monkeyDieRight", &Level_39_KillGorrila::monkeyDieRight)
        .field("monkeyDieLeft", &Level_39_KillGorrila::monkeyDieLeft);
    b.field("currentSelected", &Level_39_KillGorrila::currentSelected);
}

void Level_39_KillGorrila::OnPointerDrop() {
    Node* held = currentSelected.get();
    for (auto& h : hits) {
        // The first side in the query's order decides; within one spot, right before left.
        Node* spot = h.node.get();
        bool right = NameHas(spot, "@DROPRIGHT");
        if (!right && !NameHas(spot, "@DROPLEFT")) continue;
        Node* result = right ? monkeyDieRight.get() : monkeyDieLeft.get();
        held->SetActive(false);
        currentSelected = nullptr;
        // A side with no figure set still wins; there is just nothing to show for it.
        if (result) result->SetActive(true);
        if (monkeyLive) monkeyLive->SetActive(false);
        ReportWin(node(), winEff.get());
        return;
    }
    ReturnHeld();
}

}  // namespace aha
