/*
 * Runs two separate things: a drag whose successful drop only swaps the held object for
 * activeList, and a tap counter that alone decides the win.
 */
#include "levels/level_34.h"

#include "core/constants.h"
#include "core/game_manager.h"
#include "core/root_gameobject.h"
#include "levels/player_fire.h"
#include "platform/engine.h"

namespace aha {

void Level_34_DragDropWin::Describe(ClassBuilder<Level_34_DragDropWin>& b) {
    b.field("activeList", &Level_34_DragDropWin::activeList).field("vPos", &Level_34_DragDropWin::vPos);
    b.field("stone", &Level_34_DragDropWin::stone).field("BirdList", &Level_34_DragDropWin::BirdList);
    b.field("currentSelected", &Level_34_DragDropWin::currentSelected);
    b.op("TapFly", &Level_34_DragDropWin::TapFly).op("PlayerFire", &Level_34_DragDropWin::PlayerFire);
}

void Level_34_DragDropWin::OnPointerReleased() {
    if (!HitAtHeld(Constants::Drop, rules.releaseDistance)) {
        ReturnHeld();
        currentSelected = nullptr;
        return;
    }
    // The object hides but stays selected.
    currentSelected->SetActive(false);
    for (auto& n : activeList)
        if (n) n->SetActive(true);
}

void Level_34_DragDropWin::TapFly(Node* button) {
    if (!button) return;
    button->SetActive(false);
    ++countFly;
    Vec3 p = button->position();
    // Only z changes, and before PlayO is given the button: a fly at (3, 4, -2) goes to (3, 4, 0).
    button->SetPosition({p.x, p.y, 0});
    auto* root = Root();
    if (root) root->PlayO(button);
    // Tests for exactly 2, so a third call adds an O mark but no second win. Without a root the
    // win still counts and only the marks are missing.
    if (countFly != 2) return;
    GameManager::Win();
    if (root) root->PlayV(vPos.get());
}

void Level_34_DragDropWin::TriggerEventOnDrop() {
    if (NameHas(currentSelected.get(), Constants::Drag) && isReturnable) WrongDropAtHeld();
}

void Level_34_DragDropWin::PlayerFire() {
    aha::PlayerFire(stone.get(), BirdList);
}

}  // namespace aha
