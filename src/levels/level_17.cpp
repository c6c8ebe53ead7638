/*
 * Plays the life-cycle level with two controllers that split the fingers between them. A release
 * goes through ChainStep, which matches the held object against the spots under it, hides it,
 * shows the frame's picture and raises count. The hen is accepted only once count is 5, and then
 * the win is scheduled. The pan controller reads the second touch and moves its node by the
 * distance from where that finger began.
 */
#include "levels/level_17.h"

#include <cstdio>

#include "core/constants.h"
#include "core/root_gameobject.h"
#include "levels/content_rules.h"
#include "platform/engine.h"

namespace aha {

// Static because the constructor passes the result to the base class before this object's own
// members exist.
DragRules Level_17_DragDrop::Rules() {
    DragRules r = DefaultDragRules(DragInput::Touch);
    // A second finger is the pan's: with two down, nothing is picked, dragged or dropped.
    r.maxTouches = 1;
    return r;
}

void Level_17_DragDrop::Describe(ClassBuilder<Level_17_DragDrop>& b) {
    using C = Level_17_DragDrop;
    b.field("trigger2", &C::trigger2).field("trigger3", &C::trigger3).field("trigger4", &C::trigger4);
    b.field("trigger5", &C::trigger5).field("trigger6", &C::trigger6).field("trigger7", &C::trigger7);
    b.field("winPos2", &C::winPos2).field("count", &C::count);
    b.op("ButtonAllFalse", &C::ButtonAllFalse);
    // Each step of the chain needs its spot, its object and the node it shows, or the hen
    // could never be dropped with the count at 5.
    b.rule([](const ContentRuleCheck& c) {
        const char* cls = "Level_17_DragDrop";
        RequireNodeFields(
            c, cls, {"trigger1", "trigger2", "trigger3", "trigger4", "trigger5", "trigger6", "trigger7"});
        for (const char* spot : {"#1", "#2", "#3", "#4", "#5"})
            RequireTaggedNode(c, cls, {spot}, "a step of the chain has no spot");
        for (const char* thing : {"Egg", "Nest", "BrokenEg", "Chip", "Cock", "Hen"})
            RequireTaggedNode(c, cls, {thing, Constants::Drag}, "a step of the chain has nothing to drop");
        const Value* count = c.FieldValue("count");
        if (count && (count->i < 0 || count->i > 5))
            c.fault(
                c.node, std::string("controllers/") + cls + "/fields/count",
                "is " + std::to_string(count->i) + ": the hen wins only at 5, and the count only goes up");
    });
}

void Level_17_DragDrop::ButtonAllFalse() {
    // isWin is set only when the delayed win arrives, so wrong buttons still show their mark
    // during the four seconds before it.
    if (isWin) return;
    if (auto* root = Root()) root->WrongEff(winEff.get());
}

void Level_17_DragDrop::OnTouchEnded() {
    if (Node* held = currentSelected.get()) ChainStep(held);
    currentSelected = nullptr;
}

static void Show(const Ref<Node>& n) {
    if (n) n->SetActive(true);
}

void Level_17_DragDrop::ChainStep(Node* held) {
    // Tested in this order for every hit: the names are substrings, so an object called
    // "EggBrokenEg" is an egg on spot #1.
    struct Step {
        const char* spot;
        const char* object;
        // A pointer to member, so one static table serves any instance; this->*s.shows picks the
        // node.
        Ref<Node> Level_17_DragDrop::*shows;
    };
    static const Step kChain[] = {
        {"#1", "Egg", &Level_17_DragDrop::trigger1},      {"#2", "Nest", &Level_17_DragDrop::trigger2},
        {"#3", "BrokenEg", &Level_17_DragDrop::trigger3}, {"#4", "Chip", &Level_17_DragDrop::trigger4},
        {"#5", "Cock", &Level_17_DragDrop::trigger5},
    };
    hits = QueryAll(HeldPos(), rules.triggerDistance);
    for (auto& h : hits) {
        Node* spot = h.node.get();
        for (const Step& s : kChain) {
            // Spot and object must match in the same row. "BrokenEg" does not contain "Egg", so
            // the hatching egg on #1 is no match.
            if (!NameHas(spot, s.spot) || !NameHas(held, s.object)) continue;
            ++count;
            held->SetActive(false);  // each step counts once
            Show(this->*s.shows);
            return;
        }
        // Spot #5 serves both cock and hen. A hen dropped at count 4 gets past this test and can
        // end as a wrong drop below.
        if (NameHas(spot, "#5") && NameHas(held, "Hen") && count == 5) {
            held->SetActive(false);
            Show(trigger6);
            Show(trigger7);
            if (auto* root = Root()) root->PlayWinEff(winPos2.get());
            // The callback runs four seconds later, so it holds a Ref and tests it instead of
            // using a bare this.
            Ref<Level_17_DragDrop> self(this);
            ReportWinLater(node(), 4.0f, [self] {
                if (self) self->isWin = true;
            });
            return;
        }
    }
    if (NameHas(held, Constants::Drag) && isReturnable) WrongDropAtHeld();
}

void Level_17_MultiTouch::Describe(ClassBuilder<Level_17_MultiTouch>& b) {
    b.field("text3", &Level_17_MultiTouch::text3);
}

void Level_17_MultiTouch::Update() {
    Input& in = Engine::Get().input();
    if (in.touchCount() < 2) return;
    // Index 1 is the second finger, which the count test above guarantees is there.
    touch1 = in.GetTouch(1);
    Node* self = node();
    if (touch1.phase == TouchPhase::Began) {
        // Both starting values are kept for the whole drag: each later position is start plus
        // total distance, so small moves do not add up errors.
        startTouch0 = WorldPoint(touch1.position);
        currentMoveItemX = self->position().x;
        return;
    }
    if (touch1.phase != TouchPhase::Moved) return;
    touchPos0 = WorldPoint(touch1.position).xy();
    float d = touchPos0.x - startTouch0.x;
    // Tested before the move, so one move may overshoot a limit; further out is refused.
    float x = self->position().x;
    // At x 2.5 a move may still set 3.0; from there a positive d is refused. d is measured from
    // where the finger began, not from the last frame.
    if (x < -1 && d < 0) return;
    if (x > 2.6f && d > 0) return;
    // Y and z are written as 0 whatever they were before.
    temp = {currentMoveItemX + d, 0, 0};
    self->SetPosition(temp);
    if (Node* label = text3.get(); label && label->text) {
        Vec3 p = self->position();
        char buf[96];
        std::snprintf(buf, sizeof buf, "current (%.1f, %.1f, %.1f)", p.x, p.y, p.z);
        label->text->text = buf;
    }
}

}  // namespace aha
