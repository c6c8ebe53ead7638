/*
 * Swaps a dragged object for its counterpart on the scarecrow. A drop picks the counterpart by the
 * held object's name, shows it, hides the held object and counts up; the third success starts the
 * bird's move and a delayed win report. Drops that match nothing end in ReturnHeld. PlayerFire
 * stands apart and passes the stone and BirdList to the shared routine of the same name.
 */
#include "levels/level_36.h"

#include "core/constants.h"
#include "core/level.h"
#include "levels/player_fire.h"
#include "platform/engine.h"

namespace aha {

void Level_36_ScareCrowPumkin::Describe(ClassBuilder<Level_36_ScareCrowPumkin>& b) {
    b.field("leaf", &Level_36_ScareCrowPumkin::leaf).field("fruit", &Level_36_ScareCrowPumkin::fruit);
    b.field("shirt", &Level_36_ScareCrowPumkin::shirt).field("bird", &Level_36_ScareCrowPumkin::bird);
    b.field("stone", &Level_36_ScareCrowPumkin::stone).field("BirdList", &Level_36_ScareCrowPumkin::BirdList);
    b.field("currentSelected", &Level_36_ScareCrowPumkin::currentSelected);
    b.op("PlayerFire", &Level_36_ScareCrowPumkin::PlayerFire);
}

// The words are matched as written, case and all: "LEAF", "Fruit", "shirt".
Node* Level_36_ScareCrowPumkin::PieceFor(const Node* held) const {
    if (NameHas(held, "LEAF")) return leaf.get();
    if (NameHas(held, "Fruit")) return fruit.get();
    if (NameHas(held, "shirt")) return shirt.get();
    return nullptr;
}

void Level_36_ScareCrowPumkin::OnPointerDrop() {
    Node* held = currentSelected.get();
    for (auto& h : hits) {
        // Hits without the drop tag are passed over, and a held object that PieceFor does not know
        // skips every zone, so the loop runs out and the object goes to ReturnHeld.
        if (!NameHas(h.node.get(), Constants::Drop)) continue;
        Node* piece = PieceFor(held);
        if (!piece) continue;
        piece->SetActive(true);
        held->SetActive(false);
        currentSelected = nullptr;
        // The first two drops leave here with countWin at 1 and 2; the third makes it 3 and goes
        // on to the win.
        if (++countWin < 3) return;
        if (bird) tween::MoveX(bird.get(), 4.0f, 3.0f);
        Ref<Level_36_ScareCrowPumkin> self(this);
        Ref<Node> level(LiveLevel(node()));
        tween::DelayedCall(2.0f, [self, level] {
            if (!self || !IsLive(level)) return;  // the level was left in the meantime
            ReportWin(self->node(), self->winEff.get());
        });
        return;
    }
    ReturnHeld();
}

void Level_36_ScareCrowPumkin::TriggerEventOnDrop() {
    if (NameHas(currentSelected.get(), Constants::Drag) && isReturnable) WrongDropAtHeld();
}

void Level_36_ScareCrowPumkin::PlayerFire() {
    aha::PlayerFire(stone.get(), BirdList);
}

}  // namespace aha
