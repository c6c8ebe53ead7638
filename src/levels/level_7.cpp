/*
 * Watches the dragged figure and not the finger. Start arms the scroll after a delay, Update
 * slides the scene parts once the figure's x reaches the mark, and OnTriggerEnter turns a contact
 * into a win or a setback.
 */
#include "levels/level_7.h"

#include "core/root_gameobject.h"
#include "platform/engine.h"

namespace aha {

void LevelCollider_7::Describe(ClassBuilder<LevelCollider_7>& b) {
    using C = LevelCollider_7;
    b.field("allTheGame", &C::allTheGame).field("cameraPos", &C::cameraPos).field("winEff", &C::winEff);
    b.field("Touch", &C::Touch).field("playerStartPos", &C::playerStartPos);
    b.op("WinEff", &C::WinEff);
}

void LevelCollider_7::Start() {
    // The scroll is armed a moment after the level shows, so the slide-in cannot set it off.
    Ref<LevelCollider_7> self(this);
    tween::DelayedCall(1.5f, [self] {
        if (self) self->isMovedCam = false;
    });
}

void LevelCollider_7::Update() {
    if (isMovedCam || !cameraPos) return;
    if (node()->position().x < cameraPos->position().x) return;
    for (auto& part : allTheGame)
        if (part) tween::MoveX(part.get(), -3, 0.7f);
    // Set after the first scroll, or the moves would be started again on each frame the figure
    // spends past the mark.
    isMovedCam = true;
}

void LevelCollider_7::OnTriggerEnter(Node* other) {
    if (!other) return;
    if (!NameHas(other, "bone")) {
        WinEff();
        return;
    }
    if (auto* root = RootGameobject::Of(node())) root->WrongEff(node());
    if (playerStartPos) node()->SetPosition(playerStartPos->position());
    // The drag has to let go as well, or it could carry on moving the figure just put back.
    if (Touch) Touch->currentSelected = nullptr;
}

void LevelCollider_7::WinEff() {
    ReportWin(node(), winEff.get());
}

}  // namespace aha
