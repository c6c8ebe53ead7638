/*
 * Plays a fire-making puzzle in a fixed order: the straw goes on the fire place, the stick on its
 * spot, then rubs are counted until the win is reported. OnPointerDrop handles the two drops and
 * sets canDropStick and then isAbleToWin, and SlideDetect counts only once the second flag is set.
 * The skeleton on animView shows the progress.
 */
#include "levels/level_11.h"

#include <string>

#include "core/root_gameobject.h"
#include "levels/content_rules.h"
#include "platform/engine.h"

namespace aha {

void Level_11_FastSlideDetect::Describe(ClassBuilder<Level_11_FastSlideDetect>& b) {
    b.field("animView", &Level_11_FastSlideDetect::animView)
        .field("romlua", &Level_11_FastSlideDetect::romlua);
    b.field("wood", &Level_11_FastSlideDetect::wood).field("text", &Level_11_FastSlideDetect::text);
    b.op("SlideDetect", &Level_11_FastSlideDetect::SlideDetect);
    // Without the fire's skeleton and its four animations the straw, the stick and the rubbing
    // never show; without a slide binding on SlideDetect no rub ever counts.
    b.rule([](const ContentRuleCheck& c) {
        const char* cls = "Level_11_FastSlideDetect";
        RequireNodeFields(c, cls, {"animView", "romlua", "wood", "text", "winEff"});
        // These are the names OnPointerDrop and SlideDetect play, and the tags below are those
        // OnPointerDrop looks for, so a change there belongs here too.
        RequireSkeletonAnimations(c, cls, "animView",
                                  {"cui_rom", "cui_rom_gay", "cui_rom_gay_activate", "smoke"});
        RequireTaggedNode(c, cls, {"!Grass", "@DRAG"}, "the straw to drag onto the fire place");
        RequireTaggedNode(c, cls, {"!Stick", "@DRAG"}, "the stick to drag onto its spot");
        RequireTaggedNode(c, cls, {"#GrassPos"}, "the fire place the straw goes on");
        RequireTaggedNode(c, cls, {"#StickPos"}, "the spot the stick goes on");
        RequireSlideBinding(c, cls, "SlideDetect");
    });
}

void Level_11_FastSlideDetect::OnPointerDrop() {
    Node* held = currentSelected.get();
    // The first matching hit settles the drop and returns, which skips the wrong-drop step at the
    // end.
    for (const RayHit& h : hits) {
        if (NameHas(h.node.get(), "#GrassPos") && NameHas(held, "!Grass")) {
            held->SetActive(false);
            if (animView) animView->SetActive(true);
            anim::SetAnimation(animView.get(), 0, "cui_rom", true);
            if (wood) wood->SetActive(false);
            canDropStick = true;
            return;
        }
        // A stick dropped before the straw fails this test and falls through to the wrong drop.
        if (NameHas(h.node.get(), "#StickPos") && NameHas(held, "!Stick") && canDropStick) {
            held->SetActive(false);
            anim::SetAnimation(animView.get(), 0, "cui_rom_gay", true);
            isAbleToWin = true;
            return;
        }
    }
    if (NameHas(held, Constants::Drag) && isReturnable) WrongDropAtHeld();
}

void Level_11_FastSlideDetect::SlideDetect() {
    // Five rubs raise count to 5, and the sixth call is the one that gets in here.
    if (count >= 5) {
        anim::SetAnimation(animView.get(), 0, "cui_rom_gay_activate", true);
        anim::SetAnimation(animView.get(), 1, "smoke", true);
        // Further rubs set the animations again but must not schedule a second win.
        if (isWin) return;
        isWin = true;
        Ref<Node> self(node());
        ReportWinLater(node(), 3.0f, [this, self] {
            // The callback runs later and uses members through this, so it first checks that the
            // node still exists.
            if (!self) return;
            if (auto* root = Root()) root->PlayWinEff(winEff.get());
            if (animView) animView->SetActive(false);
            if (romlua) romlua->SetActive(true);
        });
        return;
    }
    if (!isAbleToWin) return;
    anim::SetAnimation(animView.get(), 0, "cui_rom_gay_activate", false);
    ++count;
    if (TextView* t = text ? text->FindText() : nullptr) t->text = std::to_string(count);
}

}  // namespace aha
