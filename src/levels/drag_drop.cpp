/*
 * Runs the drag-and-drop frame: Update applies the guards, then hands the frame to the touch or
 * the pointer step, which call the virtual hooks for press, move and release. currentSelected is
 * the state they share: PickUp sets it along with the start position and grab offsets, the move
 * hooks read those offsets, and a release clears it. ReturnHeld relies on what PickUp saved, so it
 * has to run before currentSelected is cleared. The queries leave their results in hits and
 * dropHits, where a later query overwrites them.
 */
#include "levels/drag_drop.h"

#include "core/constants.h"
#include "core/game_manager.h"
#include "core/root_gameobject.h"
#include "platform/engine.h"

namespace aha {

DragRules DefaultDragRules(DragInput input) {
    DragRules r;
    r.input = input;
    // Only pointer mode departs from the member defaults; None keeps the touch values, including
    // raiseHeld.
    if (input == DragInput::Pointer) {
        r.stopsOnWinFlag = false;
        r.stopsWhenCantDragDrop = false;
        r.raiseHeld = false;
    }
    return r;
}

DragRules FingerOnlyTouchRules() {
    DragRules r = DefaultDragRules(DragInput::Touch);
    r.stopsOnWinFlag = false;
    r.stopsWhenCantDragDrop = false;
    return r;
}

void LevelDragDrop::Describe(ClassBuilder<LevelDragDrop>& b) {
    using C = LevelDragDrop;
    b.field("isReturnable", &C::isReturnable).field("isDragToWin", &C::isDragToWin);
    b.field("canDragDrop", &C::canDragDrop);
    b.field("wrongEff", &C::wrongEff).field("winEff", &C::winEff);
    b.field("winDisplay", &C::winDisplay).field("winUndisplay", &C::winUndisplay);
    b.field("trigger1", &C::trigger1);
    b.field("freezeWhilePopupOpen", &C::rules, &DragRules::freezeWhilePopupOpen);
    b.field("dropTriggers", &C::rules, &DragRules::dropTriggers);
    b.op("TriggerEventOnDrop", &C::TriggerEventOnDrop).op("WrongEff", &C::WrongEff);
    b.op("WinEff", &C::WinEff).op("WinDisplay", &C::WinDisplay);
    b.op("TouchBtn", &C::TouchBtn);
}

// ---- helpers ------------------------------------------------------------------------------

RootGameobject* LevelDragDrop::Root() const {
    return RootGameobject::Of(node());
}

// With nothing held this is a default Vec2, which a query would take as a real point, so
// WinDropHit tests for a held object first.
Vec2 LevelDragDrop::HeldPos() const {
    Node* n = currentSelected.get();
    return n ? n->position().xy() : Vec2{};
}

int LevelDragDrop::SortOrderOf(const Node* n) {
    return n && n->sortGroup ? n->sortGroup->order : 0;
}

void LevelDragDrop::SetSortOrder(Node* n, int order) {
    if (!n) return;
    if (!n->sortGroup) {
        // Content fault: every draggable needs a draw-order group. The drag still works, it
        // just does not draw above its neighbours.
        LogWarning("drag: \"" + n->name + "\" has no sortOrder");
        return;
    }
    n->sortGroup->order = order;
}

// A blocked frame runs no step at all, so an object in hand stays in currentSelected where it is.
bool LevelDragDrop::InputBlocked() const {
    if (rules.freezeWhilePopupOpen && GameManager::isPopupOpen) return true;
    if (rules.stopsOnWinFlag && GameManager::isWin) return true;
    if (rules.stopsWhenCantDragDrop && !canDragDrop) return true;
    if (rules.input == DragInput::Touch) {
        int touches = Engine::Get().input().touchCount();
        // The zero test also protects TouchStep, which asks for touch 0 without checking. With
        // maxTouches 1, a second finger blocks the whole frame.
        if (touches == 0 || (rules.maxTouches > 0 && touches > rules.maxTouches)) return true;
    }
    return false;
}

// ---- shared steps -------------------------------------------------------------------------

void LevelDragDrop::PickUp(Node* n, Vec2 at) {
    if (!n) return;
    currentSelected = n;
    originalPos = n->position().xy();
    // The two offsets are opposites, one subtracted and one added later. An object at (2, 3)
    // pressed at (5, 4) gets offset (3, 1) and offsetTouch (-3, -1). With the finger at (7, 4),
    // both ways put it at (4, 3), so it does not jump to the finger.
    offset = at - originalPos;
    offsetTouch = originalPos - at;
    if (!rules.raiseHeld) return;
    // The order is saved before it is raised; the other way round, ReturnHeld would restore the
    // raised value.
    originalSortingOrder = SortOrderOf(n);
    SetSortOrder(n, rules.heldSortOrder);
}

// This replaces hits, so it must not be called from inside a loop over hits.
Node* LevelDragDrop::HitAtHeld(const char* tag, float maxDistance) {
    hits = QueryAll(HeldPos(), maxDistance);
    return FirstHitTagged(hits, tag);
}

// The object stays in currentSelected; clearing that is left to the caller.
void LevelDragDrop::ReturnHeld() {
    Node* n = currentSelected.get();
    if (!n) return;
    if (rules.raiseHeld) SetSortOrder(n, originalSortingOrder);
    n->SetPosition({originalPos.x, originalPos.y, 0});
}

void LevelDragDrop::WrongDropAtHeld(bool restart) {
    Node* n = currentSelected.get();
    if (!n) return;
    auto* root = Root();
    // The effect is asked for while the object is still where it was let go; ReturnHeld moves it
    // away. Without a scene root the object still goes back, but there is no effect and no
    // restart.
    if (root) root->WrongEff(n);
    ReturnHeld();
    if (restart && root) root->RestartWhenLose();
}

// ---- the frame ----------------------------------------------------------------------------

void LevelDragDrop::Update() {
    if (rules.input == DragInput::None || InputBlocked()) return;
    if (rules.input == DragInput::Touch)
        TouchStep();
    else
        PointerStep();
}

void LevelDragDrop::TouchStep() {
    // Only touch 0 is followed; a second finger never moves or drops anything.
    touch = Engine::Get().input().GetTouch(0);
    // Set before the hooks run, because TriggerEventOnDrop reads it on release.
    touchPos = WorldPoint(touch.position).xy();
    switch (touch.phase) {
        case TouchPhase::Began:
            OnTouchBegan();
            break;
        case TouchPhase::Moved:
            OnTouchMoved();
            break;
        case TouchPhase::Ended:
            OnTouchEnded();
            break;
        // Neither phase touches currentSelected, so a held object stays held.
        case TouchPhase::Stationary:
        case TouchPhase::Canceled:
            break;
    }
}

void LevelDragDrop::OnTouchBegan() {
    touchConvert = WorldPoint(touch.position).xy();
    Hit = QueryFirst(touchConvert, rules.pressDistance);
    Node* n = Hit.node.get();
    // A press on anything else keeps whatever is held (level 3 relies on it after a freeze).
    if (NameHas(n, rules.dragTag)) PickUp(n, touchConvert);
}

// Subtracting a vector with z -heldZOffset adds that distance: a world point at z -20 puts the
// object at -9 with the default 11.
void LevelDragDrop::OnTouchMoved() {
    Node* n = currentSelected.get();
    if (!n) return;
    // The full camera point, so the held object sits heldZOffset in front of the camera.
    n->SetPosition(WorldPoint(touch.position) - Vec3{offset.x, offset.y, -rules.heldZOffset});
}

void LevelDragDrop::OnTouchEnded() {
    if (Node* n = currentSelected.get()) {
        // CheckDrop goes first, so a winning drop gets neither the wrong mark nor the jump back.
        // When isReturnable is off, a failed drop leaves the object where it is.
        if (!CheckDrop() && NameHas(n, rules.dragTag) && isReturnable) {
            WrongEff();
            ReturnHeld();
        }
    }
    currentSelected = nullptr;
    // Nothing is held any more here, which is why the trigger step works from touchPos and offset
    // and not from HeldPos.
    TriggerEventOnDrop();
}

void LevelDragDrop::PointerStep() {
    auto& in = Engine::Get().input();
    // Press comes before hold so that an object picked up this frame already follows the pointer
    // in the same frame.
    if (in.GetMouseButtonDown(0)) OnPointerPressed();
    if (in.GetMouseButton(0)) OnPointerHeld();
    if (in.GetMouseButtonUp(0) && currentSelected) OnPointerReleased();
}

void LevelDragDrop::OnPointerPressed() {
    mousePos = WorldPoint(Engine::Get().input().mousePosition()).xy();
    hits = QueryAll(mousePos, rules.pressDistance);
    // No early stop: of overlapping draggables the last one in query order is held.
    for (auto& h : hits)
        if (NameHas(h.node.get(), rules.dragTag)) PickUp(h.node.get(), mousePos);
}

void LevelDragDrop::OnPointerHeld() {
    Node* n = currentSelected.get();
    if (!n) return;
    mouseMove = WorldPoint(Engine::Get().input().mousePosition()).xy();
    n->SetPosition({mouseMove + offsetTouch, 0});
}

void LevelDragDrop::OnPointerReleased() {
    // The hook needs both the filled hits and the held object, so the query comes before it and
    // the clearing after it.
    hits = QueryAll(HeldPos(), rules.releaseDistance);
    OnPointerDrop();
    currentSelected = nullptr;
}

// ---- operations ---------------------------------------------------------------------------

bool LevelDragDrop::CheckDrop() {
    if (!WinDropHit(true)) return false;
    ReportWin(node(), winEff.get());
    WinDisplay();
    return true;
}

bool LevelDragDrop::WinDropHit(bool gatedByIsDragToWin) {
    // Leaving here skips the query, so dropHits still holds the result of an earlier one.
    if (gatedByIsDragToWin && !isDragToWin) return false;
    Node* held = currentSelected.get();
    if (!held) return false;
    dropHits = QueryAll(HeldPos(), rules.winDropDistance);
    return NameHas(held, Constants::DragMeToWin) && FirstHitTagged(dropHits, Constants::DropWinPos);
}

bool LevelDragDrop::CheckDropWinOnly(bool gatedByIsDragToWin) {
    if (!WinDropHit(gatedByIsDragToWin)) return false;
    GameManager::Win();
    return true;
}

void LevelDragDrop::TriggerEventOnDrop() {
    if (!rules.dropTriggers) return;
    // Where the object was left: the finger's point minus the grab offset. Every spot under
    // it works, not only the first.
    hits = QueryAll(touchPos - offset, rules.triggerDistance);
    for (auto& h : hits) {
        Node* spot = h.node.get();
        if (!NameHas(spot, Constants::DropTrigger)) continue;
        if (trigger1) trigger1->SetActive(true);
        spot->SetActive(false);
    }
}

void LevelDragDrop::WrongEff() {
    if (auto* root = Root()) root->WrongEff(wrongEff.get());
}

void LevelDragDrop::WinEff() {
    if (winEff) winEff->SetActive(true);
}

// Hiding comes second, so a node in both lists ends up hidden. Empty references are skipped.
void LevelDragDrop::WinDisplay() {
    for (auto& n : winDisplay)
        if (n) n->SetActive(true);
    for (auto& n : winUndisplay)
        if (n) n->SetActive(false);
}

// Only currentSelected changes: originalPos, the offsets and the saved sort order keep the values
// of the last PickUp.
void LevelDragDrop::TouchBtn(Node* touchParam) {
    currentSelected = touchParam;
}

}  // namespace aha
