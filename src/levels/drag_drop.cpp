#include "levels/drag_drop.h"

#include "core/constants.h"
#include "core/game_manager.h"
#include "core/root_gameobject.h"
#include "platform/engine.h"

namespace aha {

void LevelDragDrop::Describe(ClassBuilder<LevelDragDrop>& b) {
    b.field("isReturnable", &LevelDragDrop::isReturnable).field("isDragToWin", &LevelDragDrop::isDragToWin);
    b.field("canDragDrop", &LevelDragDrop::canDragDrop);
    b.field("wrongEff", &LevelDragDrop::wrongEff).field("winEff", &LevelDragDrop::winEff);
    b.field("winDisplay", &LevelDragDrop::winDisplay).field("winUndisplay", &LevelDragDrop::winUndisplay);
    b.field("trigger1", &LevelDragDrop::trigger1).field("level", &LevelDragDrop::level);
    b.op("TriggerEventOnDrop", &LevelDragDrop::TriggerEventOnDrop).op("WrongEff", &LevelDragDrop::WrongEff);
    b.op("WinEff", &LevelDragDrop::WinEff).op("WinDisplay", &LevelDragDrop::WinDisplay);
    b.op("TouchBtn", &LevelDragDrop::TouchBtn);
}

// ---- helpers ------------------------------------------------------------------------------

RootGameobject* LevelDragDrop::Root() const {
    return RootGameobject::Of(node());
}

Vec3 LevelDragDrop::WorldPoint(Vec2 screen) {
    return Engine::Get().camera().ScreenToWorldPoint({screen.x, screen.y, 0});
}

// The forward axis of a level node is the z axis; taken in x and y it is zero, which makes
// every query of the family a point query.
RayHit LevelDragDrop::QueryFirst(Vec2 p, float maxDistance) const {
    return Engine::Get().physics().Raycast(p, {0, 0}, maxDistance);
}

std::vector<RayHit> LevelDragDrop::QueryAll(Vec2 p, float maxDistance) const {
    return Engine::Get().physics().RaycastAll(p, {0, 0}, maxDistance);
}

Vec2 LevelDragDrop::HeldPos() const {
    Node* n = currentSelected.get();
    return n ? n->position().xy() : Vec2{};
}

void LevelDragDrop::ReturnHeld(bool restoreSortOrder) {
    Node* n = currentSelected.get();
    if (!n) return;
    if (restoreSortOrder) SetSortOrder(n, originalSortingOrder);
    n->SetPosition({originalPos.x, originalPos.y, 0});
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

bool LevelDragDrop::NameHas(const Node* n, const char* tag) {
    return n && n->name.find(tag) != std::string::npos;
}

// ---- guards -------------------------------------------------------------------------------

bool LevelDragDrop::FreezesWhilePopupOpen() const {
    return NameHas(node(), "Level_3_");
}

bool LevelDragDrop::IsDraggable(const Node* n) const {
    return NameHas(n, Constants::Drag);
}

bool LevelDragDrop::SkipFrame() const {
    if (FreezesWhilePopupOpen() && GameManager::isPopupOpen) return true;
    if (WinFlagGuardsInput() && GameManager::isWin) return true;
    if (CanDragDropGuardsInput() && !canDragDrop) return true;
    if (Mode() == InputMode::Touch && !AcceptsTouchCount(Engine::Get().input().touchCount())) return true;
    return false;
}

// ---- the frame ----------------------------------------------------------------------------

void LevelDragDrop::Update() {
    if (Mode() == InputMode::None || SkipFrame()) return;
    if (Mode() == InputMode::Touch)
        TouchStep();
    else
        PointerStep();
}

void LevelDragDrop::TouchStep() {
    // Only touch 0 is followed; a second finger never moves or drops anything.
    touch = Engine::Get().input().GetTouch(0);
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
        case TouchPhase::Stationary:
        case TouchPhase::Canceled:
            break;
    }
}

void LevelDragDrop::OnTouchBegan() {
    touchConvert = WorldPoint(touch.position).xy();
    Hit = QueryFirst(touchConvert, PressDistance());
    Node* n = Hit.node.get();
    // A press on anything else keeps whatever is held (level 3 relies on it after a freeze).
    if (!n || !IsDraggable(n)) return;
    currentSelected = n;
    originalPos = n->position().xy();
    offset = touchConvert - originalPos;
    originalSortingOrder = SortOrderOf(n);
    SetSortOrder(n, HeldSortOrder());
}

void LevelDragDrop::OnTouchMoved() {
    Node* n = currentSelected.get();
    if (!n) return;
    // The full camera point, so the held object sits HeldZOffset in front of the camera.
    n->SetPosition(WorldPoint(touch.position) - Vec3{offset.x, offset.y, -HeldZOffset()});
}

void LevelDragDrop::OnTouchEnded() {
    if (Node* n = currentSelected.get()) {
        if (!CheckDrop() && NameHas(n, Constants::Drag) && isReturnable) {
            SetSortOrder(n, originalSortingOrder);
            WrongEff();
            n->SetPosition({originalPos.x, originalPos.y, 0});
        }
    }
    currentSelected = nullptr;
    TriggerEventOnDrop();
}

void LevelDragDrop::PointerStep() {
    auto& in = Engine::Get().input();
    if (in.GetMouseButtonDown(0)) OnPointerPressed();
    if (in.GetMouseButton(0)) OnPointerHeld();
    if (in.GetMouseButtonUp(0) && currentSelected) OnPointerReleased();
}

void LevelDragDrop::OnPointerPressed() {
    mousePos = WorldPoint(Engine::Get().input().mousePosition()).xy();
    hits = QueryAll(mousePos, PressDistance());
    // No early stop: of overlapping draggables the last one in query order is held.
    for (auto& h : hits) {
        Node* n = h.node.get();
        if (!n || !IsDraggable(n)) continue;
        currentSelected = n;
        originalPos = n->position().xy();
        offsetTouch = originalPos - mousePos;
    }
}

void LevelDragDrop::OnPointerHeld() {
    Node* n = currentSelected.get();
    if (!n) return;
    mouseMove = WorldPoint(Engine::Get().input().mousePosition()).xy();
    n->SetPosition({mouseMove + offsetTouch, 0});
}

void LevelDragDrop::OnPointerReleased() {
    hits = QueryAll(HeldPos(), PointerReleaseDistance());
    OnPointerDrop();
    currentSelected = nullptr;
}

// ---- operations ---------------------------------------------------------------------------

bool LevelDragDrop::CheckDrop() {
    if (!isDragToWin) return false;
    Node* held = currentSelected.get();
    if (!held) return false;
    dropHits = QueryAll(HeldPos(), WinDropDistance());
    for (auto& h : dropHits) {
        if (!NameHas(h.node.get(), Constants::DropWinPos) || !NameHas(held, Constants::DragMeToWin)) continue;
        if (auto* root = Root()) root->PlayWinEff(winEff.get());
        GameManager::Win();
        WinDisplay();
        return true;
    }
    return false;
}

void LevelDragDrop::TriggerEventOnDrop() {
    if (level != 5) return;
    // Where the object was left: the finger's point minus the grab offset.
    hits = QueryAll(touchPos - offset, TriggerDistance());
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

void LevelDragDrop::WinDisplay() {
    for (auto& n : winDisplay)
        if (n) n->SetActive(true);
    for (auto& n : winUndisplay)
        if (n) n->SetActive(false);
}

void LevelDragDrop::TouchBtn(Node* touchParam) {
    currentSelected = touchParam;
}

}  // namespace aha
