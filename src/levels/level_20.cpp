/*
 * Decides the level by the size of one node, not by where anything is dropped. Each frame the drag
 * handling runs first, then the tiger's world scale is compared with a limit, and passing it
 * starts a delayed win. Touches move only tagged objects, which go back on release. A second
 * controller separately caps how large its node may grow.
 */
#include "levels/level_20.h"

#include "core/constants.h"
#include "core/game_manager.h"
#include "core/level.h"
#include "core/root_gameobject.h"
#include "levels/content_rules.h"
#include "levels/player_fire.h"
#include "platform/engine.h"

namespace aha {

void Level_20_DragDropAllFalse::Describe(ClassBuilder<Level_20_DragDropAllFalse>& b) {
    using C = Level_20_DragDropAllFalse;
    b.field("Tiger", &C::Tiger).field("zoomDetect", &C::zoomDetect);
    b.field("stone", &C::stone).field("BirdList", &C::BirdList);
    b.op("CheckZoom", &C::CheckZoom).op("PlayerFire", &C::PlayerFire);
    b.rule([](const ContentRuleCheck& c) {
        // Uses the same constant as CheckZoom, so the content check and the running test share one
        // limit.
        RequirePinchReach(c, "Level_20_DragDropAllFalse", "Tiger", PinchGoal::Shrink, kSmallEnough, true);
    });
}

void Level_20_DragDropAllFalse::Update() {
    // Once won, or switched off, not even the zoom check runs; with no finger down it alone does.
    if (GameManager::isWin || !canDragDrop) return;
    LevelDragDrop::Update();
    CheckZoom();
}

void Level_20_DragDropAllFalse::OnTouchBegan() {
    touchConvert = WorldPoint(touch.position).xy();
    Hit = QueryFirst(touchConvert, rules.pressDistance);
    Node* n = Hit.node.get();
    if (!n) return;
    // Anything with a collider is held, the tiger too, but only "@DRAG" objects move.
    if (NameHas(n, rules.dragTag))
        PickUp(n, touchConvert);
    else
        currentSelected = n;
}

void Level_20_DragDropAllFalse::OnTouchMoved() {
    if (NameHas(currentSelected.get(), rules.dragTag)) LevelDragDrop::OnTouchMoved();
}

void Level_20_DragDropAllFalse::OnTouchEnded() {
    // The return step reads the held object, so the selection is cleared only afterwards.
    TriggerEventOnDrop();
    currentSelected = nullptr;
}

void Level_20_DragDropAllFalse::TriggerEventOnDrop() {
    if (NameHas(currentSelected.get(), rules.dragTag) && isReturnable) WrongDropAtHeld();
}

void Level_20_DragDropAllFalse::CheckZoom() {
    // World scale includes the parents: a local 0.2 under a parent at 0.5 gives 0.1 and passes.
    // The negated comparison also turns away a NaN scale, and iswin keeps later frames from
    // reporting the win again.
    if (iswin || !Tiger || !(Tiger->lossyScale().y <= kSmallEnough)) return;
    // Switched off at once, so the pinch cannot enlarge the tiger again during the two seconds
    // before the win.
    if (Tiger->pinch) Tiger->pinch->enabled = false;
    if (zoomDetect) zoomDetect->SetActive(false);
    iswin = true;
    Ref<Level_20_DragDropAllFalse> self(this);
    ReportWinLater(node(), 2.0f, [self] {
        if (!self) return;
        if (auto* root = self->Root()) root->PlayWinEff(self->winEff.get());
    });
}

bool Level_20_DragDropAllFalse::CheckDrop() {
    if (!WinDropHit(true)) return false;
    WinEff();
    GameManager::Win();
    WinDisplay();
    return true;
}

void Level_20_DragDropAllFalse::PlayerFire() {
    aha::PlayerFire(stone.get(), BirdList);
}

void Level_20_TigerScale::Start() {
    Ref<Level_20_TigerScale> self(this);
    tween::DelayedCall(2.0f, [self] {
        if (self) self->canCheck = true;
    });
}

void Level_20_TigerScale::Update() {
    // Only x is tested, but the whole scale is replaced: an x of 250 becomes (200, 200, 0).
    if (canCheck && node()->localScale.x > kMaxScale) node()->localScale = {kMaxScale, kMaxScale, 0};
}

}  // namespace aha
