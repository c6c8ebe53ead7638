/*
 * Checks the sun's scale in every Update and turns the first one at or above the winning size into
 * a single win, then swaps two lists of nodes. A second controller lets go of dragged objects
 * where they are and has no part in the win.
 */
#include "levels/level_32.h"

#include "core/constants.h"
#include "levels/content_rules.h"
#include "levels/player_fire.h"

namespace aha {

void Level_32_CheckZoom::Describe(ClassBuilder<Level_32_CheckZoom>& b) {
    b.field("Sun", &Level_32_CheckZoom::Sun).field("winEff", &Level_32_CheckZoom::winEff);
    b.field("inactive", &Level_32_CheckZoom::inactive).field("active", &Level_32_CheckZoom::active);
    b.op("CheckZoom", &Level_32_CheckZoom::CheckZoom);
    // The sun must start small and its pinch must reach the winning size.
    b.rule([](const ContentRuleCheck& c) {
        RequirePinchReach(c, "Level_32_CheckZoom", "Sun", PinchGoal::Grow, kWinScale, false);
    });
}

// Once iswin is set, every later call returns at once. The limit is inclusive: 129.9 waits, 130
// wins. Written as a negated >=, the test also waits on a NaN scale.
void Level_32_CheckZoom::CheckZoom() {
    // The local scale, not the world one: the sun's parents do not count.
    if (iswin || !Sun || !(Sun->localScale.y >= kWinScale)) return;
    if (Sun->pinch) Sun->pinch->enabled = false;
    iswin = true;
    ReportWin(node(), winEff.get());
    for (auto& n : inactive)
        if (n) n->SetActive(false);
    for (auto& n : active)
        if (n) n->SetActive(true);
}

void Level_32_DragDropAllFalseZoom::Describe(ClassBuilder<Level_32_DragDropAllFalseZoom>& b) {
    b.field("stone", &Level_32_DragDropAllFalseZoom::stone)
        .field("BirdList", &Level_32_DragDropAllFalseZoom::BirdList);
    b.field("currentSelected", &Level_32_DragDropAllFalseZoom::currentSelected);
    b.op("PlayerFire", &Level_32_DragDropAllFalseZoom::PlayerFire);
}

void Level_32_DragDropAllFalseZoom::TriggerEventOnDrop() {
    if (NameHas(currentSelected.get(), Constants::Drag) && isReturnable) WrongDropAtHeld();
}

// The aha:: prefix is needed to reach the free function; the bare name would find this method.
void Level_32_DragDropAllFalseZoom::PlayerFire() {
    aha::PlayerFire(stone.get(), BirdList);
}

}  // namespace aha
