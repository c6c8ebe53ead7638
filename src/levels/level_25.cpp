/*
 * Judges a single drag level at the moment the finger lifts. TriggerEventOnDrop either starts the
 * delayed win or sends the held object back with a wrong mark, and OnTouchEnded clears the
 * selection only afterwards, because the drop step reads it.
 */
#include "levels/level_25.h"

#include "core/constants.h"
#include "core/root_gameobject.h"
#include "levels/content_rules.h"
#include "platform/time/tween.h"

namespace aha {

void Level_25_MoveDog::Describe(ClassBuilder<Level_25_MoveDog>& b) {
    b.field("trigger2", &Level_25_MoveDog::trigger2);
    b.rule([](const ContentRuleCheck& c) {
        const char* cls = "Level_25_MoveDog";
        RequireTaggedNode(c, cls, {"#DROP"}, "the bubble has nowhere to go");
        RequireTaggedNode(c, cls, {Constants::Drag, "@!Buble"}, "nothing could win the level");
    });
}

void Level_25_MoveDog::OnTouchEnded() {
    TriggerEventOnDrop();
    currentSelected = nullptr;
}

void Level_25_MoveDog::TriggerEventOnDrop() {
    Node* held = currentSelected.get();
    if (!held) return;
    // Both tests must hold: the bubble let go away from the bowl, or another object let go on it,
    // falls through to the return below.
    if (HitAtHeld("#DROP", rules.triggerDistance) && NameHas(held, "@!Buble")) {
        ReportWinLater(node(), 5.0f);
        if (trigger2) trigger2->SetActive(true);
        held->SetActive(false);
        if (trigger1) tween::FadeTo(trigger1.get(), 1.0f, 5.0f);
        if (auto* root = Root()) root->PlayWinEff(winEff.get());
        return;
    }
    // Every object goes back, whatever isReturnable says; the mark shows where it lands.
    ReturnHeld();
    if (auto* root = Root()) root->WrongEff(held);
}

bool Level_25_MoveDog::CheckDrop() {
    return CheckDropWinOnly(false);
}

}  // namespace aha
