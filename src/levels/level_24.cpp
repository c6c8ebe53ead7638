#include "levels/level_24.h"

#include <string>

#include "core/constants.h"
#include "core/root_gameobject.h"
#include "levels/content_rules.h"
#include "levels/level_18.h"
#include "levels/player_fire.h"
#include "platform/engine.h"

namespace aha {

// ---- the turn ----------------------------------------------------------------------------

void Level_24_FlipDevice::Describe(ClassBuilder<Level_24_FlipDevice>& b) {
    b.field("normalEgg", &Level_24_FlipDevice::normalEgg).field("isFlip", &Level_24_FlipDevice::isFlip);
    b.field("TurtleList", &Level_24_FlipDevice::TurtleList);
    b.op("FlipTurtle", &Level_24_FlipDevice::FlipTurtle);
    b.rule([](const ContentRuleCheck& c) { RequireNodeFields(c, "Level_24_FlipDevice", {"normalEgg"}); });
}

void Level_24_FlipDevice::Update() {
    if (isFlip || Engine::Get().input().deviceOrientation() != DeviceOrientation::PortraitUpsideDown) return;
    if (normalEgg) tween::MoveY(normalEgg.get(), kEggY, 1.0f);
    isFlip = true;
}

void Level_24_FlipDevice::FlipTurtle() {
    TurnTurtlesOver(TurtleList);  // nothing in this level calls it
}

// ---- the count ---------------------------------------------------------------------------

void Level_24_CountEgg::Describe(ClassBuilder<Level_24_CountEgg>& b) {
    using C = Level_24_CountEgg;
    b.field("resultText", &C::resultText).field("level24", &C::level24);
    b.field("wrongPos", &C::wrongPos).field("winEff", &C::winEff);
    b.op("ClickPlus", &C::ClickPlus).op("ClickNimbus", &C::ClickNimbus).op("ClickOk", &C::ClickOk);
    b.rule([](const ContentRuleCheck& c) {
        RequireNodeFields(c, "Level_24_CountEgg", {"resultText", "level24"});
    });
}

void Level_24_CountEgg::Show() {
    if (!resultText) return;
    if (TextView* t = resultText->FindText()) t->text = std::to_string(resultInt);
}

void Level_24_CountEgg::ClickPlus() {
    ++resultInt;
    Show();
}

void Level_24_CountEgg::ClickNimbus() {
    --resultInt;  // below 0 shows negative numbers
    Show();
}

void Level_24_CountEgg::ClickOk() {
    // OK stays live after the win: the scene root's win flag and the one Win() a level keep a
    // second press from winning again.
    if (resultInt == kEggs && level24 && level24->isFlip) {
        ReportWin(node(), winEff.get());
        return;
    }
    if (auto* root = RootGameobject::Of(node())) root->WrongEff(wrongPos.get());
}

// ---- the rocks and the rat ---------------------------------------------------------------

void Level_24_DragRock::Describe(ClassBuilder<Level_24_DragRock>& b) {
    using C = Level_24_DragRock;
    b.field("stone1", &C::stone1).field("rat", &C::rat);
    b.field("posRat1", &C::posRat1).field("posRat2", &C::posRat2).field("posRat3", &C::posRat3);
    b.field("posRat4", &C::posRat4).field("posRat5", &C::posRat5).field("posRat6", &C::posRat6);
    b.field("posRat7", &C::posRat7);
    b.field("posWrong1", &C::posWrong1).field("posWrong2", &C::posWrong2);
    b.field("posList", &C::posList).field("stone", &C::stone).field("BirdList", &C::BirdList);
    b.field("currentSelected", &C::currentSelected);
    b.op("Unlock", &C::Unlock).op("RatMoveWater", &C::RatMoveWater);
    b.op("RatMoveCorn1", &C::RatMoveCorn1).op("RatMoveCorn2", &C::RatMoveCorn2);
    b.op("CheckStone", &C::CheckStone).op("PlayerFire", &C::PlayerFire);
    b.rule([](const ContentRuleCheck& c) { CheckPosListButtons(c, "Unlock", "button"); });
}

void Level_24_DragRock::Update() {
    // The family's press and hold; the release judges nothing and the rock stays where it is.
    auto& in = Engine::Get().input();
    if (in.GetMouseButtonDown(0)) OnPointerPressed();
    if (in.GetMouseButton(0)) {
        if (!currentSelected) return;
        OnPointerHeld();
    }
    if (in.GetMouseButtonUp(0)) {
        if (!currentSelected) return;
        currentSelected = nullptr;
    }
    // Where the first rock is, for tuning the picture: a line whenever it has moved, not one
    // every frame, which would pile up in the log for as long as the level stays open.
    if (!stone1) return;
    Vec3 p = stone1->position();
    if (p == loggedStone_) return;
    loggedStone_ = p;
    LogInfo("level 24: stone1 at (" + NumberText(p.x) + ", " + NumberText(p.y) + ", " + NumberText(p.z) +
            ")");
}

void Level_24_DragRock::Unlock(Node* button) {
    if (!button) return;
    const std::string& name = button->name;
    if (name == "0")
        RatMoveWater();
    else if (name == "4")
        RatMoveCorn1();
    else if (name == "3")
        RatMoveCorn2();
    if (name == "2") {
        anim::PlaySimple(button);
        return;
    }
    auto index = PosListIndex(name);
    if (!index || *index >= static_cast<int>(posList.size()) || !posList[*index]) {
        // The content check names such a button; in the game it stays where it is.
        LogError("level 24: button \"" + name + "\" names no entry of posList (" +
                 std::to_string(posList.size()) + " entries)");
        return;
    }
    tween::MoveTo(button, posList[*index]->position(), 0.5f);
}

void Level_24_DragRock::RatPath(std::initializer_list<RatLeg> legs, float seconds, Ref<Node> wrongAt) {
    Ref<Level_24_DragRock> self(this);
    WalkRat(node(), rat.get(), legs, seconds, [self, wrongAt] {
        if (!self) return;
        if (auto* root = self->Root()) root->WrongEff(wrongAt.get());
    });
}

void Level_24_DragRock::RatMoveWater() {
    RatPath({{posRat1, 1.0f}, {posRat2, 2.0f}, {posRat3, 1.0f}}, 5.0f, posWrong1);
}

void Level_24_DragRock::RatMoveCorn1() {
    RatPath({{posRat4, 2.0f}}, 3.0f, posWrong2);
}

void Level_24_DragRock::RatMoveCorn2() {
    RatPath({{posRat5, 1.0f}, {posRat6, 1.5f}, {posRat7, 2.0f}}, 5.0f, posWrong2);
}

void Level_24_DragRock::TriggerEventOnDrop() {
    if (NameHas(currentSelected.get(), Constants::Drag) && isReturnable) WrongDropAtHeld();
}

void Level_24_DragRock::PlayerFire() {
    aha::PlayerFire(stone.get(), BirdList);
}

}  // namespace aha
