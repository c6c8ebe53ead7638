/*
 * Decides the level by one of two routes: a drop on a tagged node wins at once, and certain signs
 * start a walk of the rat that ends in a loss after a delay. Both set isLose, which stops dragging
 * and further sign presses. Unlock may start a walk and then still slides the pressed sign; the
 * three walks differ only in the way points, times and nodes they hand to RatPath.
 */
#include "levels/level_33.h"

#include <string>

#include "core/constants.h"
#include "core/level.h"
#include "core/root_gameobject.h"
#include "levels/content_rules.h"
#include "levels/player_fire.h"
#include "levels/rat_path.h"
#include "platform/engine.h"
#include "platform/registry/proto.h"

namespace aha {

void Level_33_DragDropWin::Describe(ClassBuilder<Level_33_DragDropWin>& b) {
    b.field("rat", &Level_33_DragDropWin::rat);
    b.field("posRat1", &Level_33_DragDropWin::posRat1).field("posRat2", &Level_33_DragDropWin::posRat2);
    b.field("posRat3", &Level_33_DragDropWin::posRat3).field("posRat4", &Level_33_DragDropWin::posRat4);
    b.field("posRat5", &Level_33_DragDropWin::posRat5).field("posRat6", &Level_33_DragDropWin::posRat6);
    b.field("posRat7", &Level_33_DragDropWin::posRat7);
    b.field("posWrong1", &Level_33_DragDropWin::posWrong1)
        .field("posWrong2", &Level_33_DragDropWin::posWrong2);
    b.field("water", &Level_33_DragDropWin::water).field("corn", &Level_33_DragDropWin::corn);
    b.field("posList", &Level_33_DragDropWin::posList);
    b.field("stone", &Level_33_DragDropWin::stone).field("BirdList", &Level_33_DragDropWin::BirdList);
    b.field("currentSelected", &Level_33_DragDropWin::currentSelected);
    b.op("Unlock", &Level_33_DragDropWin::Unlock);
    b.op("RatMoveWater", &Level_33_DragDropWin::RatMoveWater);
    b.op("RatMoveCorn1", &Level_33_DragDropWin::RatMoveCorn1);
    b.op("RatMoveCorn2", &Level_33_DragDropWin::RatMoveCorn2);
    b.op("PlayerFire", &Level_33_DragDropWin::PlayerFire);
    b.rule([](const ContentRuleCheck& c) { CheckPosListButtons(c, "Unlock", "sign"); });
}

void Level_33_DragDropWin::Update() {
    if (!isLose) LevelDragDrop::Update();
}

void Level_33_DragDropWin::OnPointerDrop() {
    if (!FirstHitTagged(hits, Constants::Drop)) {
        ReturnHeld();
        return;
    }
    // Set on a win too: otherwise a sign pressed afterwards could still send the rat off and
    // restart a won level.
    isLose = true;
    ReportWin(node(), winEff.get());
}

void Level_33_DragDropWin::Unlock(Node* button) {
    if (isLose || !button) return;
    const std::string& name = button->name;
    // The three losing signs do not return here, so the pressed one still slides while the rat
    // walks. The flag goes up now and not at the end of the walk, which keeps a second sign from
    // starting another.
    if (name == "0") {
        RatMoveWater();
        isLose = true;
    } else if (name == "4") {
        RatMoveCorn1();
        isLose = true;
    } else if (name == "3") {
        RatMoveCorn2();
        isLose = true;
    }
    if (name == "2") {
        anim::PlaySimple(button);
        return;
    }
    auto index = PosListIndex(name);
    // With five entries, index 4 is the last that passes and 5 is logged. The order of the tests
    // matters: the index must exist and be in range before posList is read.
    if (!index || *index >= static_cast<int>(posList.size()) || !posList[*index]) {
        // The content check names such a sign; in the game it stays where it is.
        LogError("level 33: sign \"" + name + "\" names no entry of posList (" +
                 std::to_string(posList.size()) + " entries)");
        return;
    }
    tween::MoveTo(button, posList[*index]->position(), 0.3f);
}

void Level_33_DragDropWin::RatPath(std::initializer_list<RatLeg> legs, float seconds, Ref<Node> wrongAt,
                                   Ref<Node> eaten) {
    // The callback runs only after the delay, so it carries a Ref to the level and tests it before
    // use.
    Ref<Level_33_DragDropWin> self(this);
    WalkRat(node(), rat.get(), legs, seconds, [self, wrongAt, eaten] {
        if (!self) return;
        if (auto* root = self->Root()) {
            root->WrongEff(wrongAt.get());
            root->RestartWhenLose();
        }
        if (eaten) eaten->SetActive(false);
    });
}

void Level_33_DragDropWin::RatMoveWater() {
    RatPath({{posRat1, 0.5f}, {posRat2, 1.0f}, {posRat3, 0.5f}}, 2.0f, posWrong1, water);
}

void Level_33_DragDropWin::RatMoveCorn1() {
    RatPath({{posRat4, 1.0f}}, 1.0f, posWrong2, corn);
}

// The legs take 0.5 + 0.7 + 0.7 = 1.9 seconds, so the loss comes 0.1 after the last one; on the
// other two paths the sum equals the delay.
void Level_33_DragDropWin::RatMoveCorn2() {
    RatPath({{posRat5, 0.5f}, {posRat6, 0.7f}, {posRat7, 0.7f}}, 2.0f, posWrong2, corn);
}

void Level_33_DragDropWin::TriggerEventOnDrop() {
    if (NameHas(currentSelected.get(), Constants::Drag) && isReturnable) WrongDropAtHeld(true);
}

void Level_33_DragDropWin::PlayerFire() {
    aha::PlayerFire(stone.get(), BirdList);
}

}  // namespace aha
