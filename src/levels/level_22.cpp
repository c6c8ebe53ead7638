/*
 * Runs a puzzle in two stages kept by two flags. Button presses build the fence and then set
 * canDrag, which opens the touch handling; dropping the stone on its target sets stoneDrop. The
 * drop itself does not win: it only changes what ButtonCheckFence answers at its next press.
 */
#include "levels/level_22.h"

#include "core/constants.h"
#include "core/root_gameobject.h"
#include "levels/content_rules.h"

namespace aha {

void Level_22_Tap_DragDrop::Describe(ClassBuilder<Level_22_Tap_DragDrop>& b) {
    using C = Level_22_Tap_DragDrop;
    b.field("Fence", &C::Fence).field("count", &C::count).field("button", &C::button);
    b.op("SpawnFence", &C::SpawnFence).op("ButtonCheckFence", &C::ButtonCheckFence);
    b.rule([](const ContentRuleCheck& c) {
        const char* cls = "Level_22_Tap_DragDrop";
        RequireNodeFields(c, cls, {"button"});
        RequireTaggedNode(c, cls, {"#DROP"}, "the stone has nowhere to go");
        RequireTaggedNode(c, cls, {Constants::Drag}, "there is no stone to drag");
        const Value* count = c.FieldValue("count");
        const Value* fence = c.FieldValue("Fence");
        int pieces = fence ? static_cast<int>(fence->list.size()) : 0;
        // A count equal to the number of pieces is allowed: the fence then starts complete, and
        // the first press goes straight to unlocking the stone.
        if (count && (count->i < 0 || count->i > pieces))
            c.fault(c.node, std::string("controllers/") + cls + "/fields/count",
                    "is " + std::to_string(count->i) + " with " + std::to_string(pieces) +
                        " fence pieces: the fence could never be finished");
    });
}

void Level_22_Tap_DragDrop::SpawnFence() {
    // With three pieces, presses one to three show entries 0 to 2 and the fourth arrives here with
    // count 3. This has to come before the indexing below, where 3 would be out of range.
    if (count == static_cast<int>(Fence.size())) {
        canDrag = true;
        if (button) button->SetActive(false);
        return;
    }
    if (count < 0 || count > static_cast<int>(Fence.size())) return;  // a count the content set wrong
    // An empty entry shows nothing but still uses up a press, so the count can reach the end.
    if (Node* piece = Fence[count].get()) piece->SetActive(true);
    ++count;
}

void Level_22_Tap_DragDrop::ButtonCheckFence() {
    // Live in every state: after the win, the family's guards (win flag, one Win() a level)
    // make a second press do nothing.
    if (!stoneDrop) {
        if (auto* root = Root()) root->WrongEff(winEff.get());
        return;
    }
    ReportWin(node(), winEff.get());
}

void Level_22_Tap_DragDrop::OnTouchBegan() {
    // Until the fence is done nothing gets picked up here, so the release finds no held object and
    // the drop step returns at once.
    if (canDrag) LevelDragDrop::OnTouchBegan();
}

void Level_22_Tap_DragDrop::OnTouchEnded() {
    TriggerEventOnDrop();  // no win test and no wrong-answer effect on a drop
    currentSelected = nullptr;
}

void Level_22_Tap_DragDrop::TriggerEventOnDrop() {
    Node* held = currentSelected.get();
    if (!held) return;
    hits = QueryAll(HeldPos(), rules.triggerDistance);
    for (auto& h : hits) {
        if (NameHas(h.node.get(), "#DROP")) {
            stoneDrop = true;
            held->SetActive(false);
            if (trigger1) trigger1->SetActive(true);
        }
        // Runs for each hit, even after the stone was hidden by an earlier one. With no hit the
        // loop is skipped and the stone stays where it was let go.
        if (NameHas(held, Constants::Drag) && isReturnable) ReturnHeld();
    }
}

bool Level_22_Tap_DragDrop::CheckDrop() {
    return CheckDropWinOnly(true);
}

}  // namespace aha
