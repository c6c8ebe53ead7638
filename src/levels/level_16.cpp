/*
 * Judges each release of a held object: the goat on the trampoline is swapped for the bouncing
 * goat and the win is scheduled, and anything else goes to the wrong-drop handling.
 */
#include "levels/level_16.h"

#include "core/constants.h"
#include "core/root_gameobject.h"
#include "levels/content_rules.h"
#include "platform/time/tween.h"

namespace aha {

void Level_16_DragDrop::Describe(ClassBuilder<Level_16_DragDrop>& b) {
    b.field("trigger2", &Level_16_DragDrop::trigger2).field("trigger3", &Level_16_DragDrop::trigger3);
    b.rule([](const ContentRuleCheck& c) {
        const char* cls = "Level_16_DragDrop";
        // Without trigger1 a right drop would still win, but no goat would be seen to bounce.
        RequireNodeFields(c, cls, {"trigger1"});  // the goat that bounces up
        RequireTaggedNode(c, cls, {"@DROPTRIGGER"}, "the goat has nowhere to be dropped");
        RequireTaggedNode(c, cls, {"Goat+", "@DRAG"}, "nothing could win the level");
    });
}

static void Show(const Ref<Node>& n) {
    if (n) n->SetActive(true);
}

void Level_16_DragDrop::OnTouchEnded() {
    Node* held = currentSelected.get();
    if (!held) return;
    // No win-drop test here: the trampoline decides, and only for the goat.
    if (HitAtHeld(Constants::DropTrigger, rules.triggerDistance) && NameHas(held, "Goat+")) {
        held->SetActive(false);
        Show(trigger3);
        Show(trigger1);
        Show(trigger2);
        if (auto* root = Root()) root->PlayWinEff(winEff.get());
        // The rise to y 1 takes one second, which leaves three to see the goat on top before the
        // win is reported.
        if (trigger1) tween::MoveY(trigger1.get(), 1.0f, 1.0f);
        ReportWinLater(node(), 4.0f);
    } else {
        // Whatever the object and isReturnable say.
        WrongDropAtHeld();
    }
    currentSelected = nullptr;
}

}  // namespace aha
