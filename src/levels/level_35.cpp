/*
 * Carries a chain of steps without a stage counter: which nodes are shown, and under what names,
 * decides what a release can do next. OnPointerReleased matches the held object against what lies
 * under the pointer, and a match hides one stage and shows the next. The last match sets canSlide,
 * which opens PointSlide, where the calls are counted up to the win.
 */
#include "levels/level_35.h"

#include "core/game_manager.h"
#include "core/root_gameobject.h"
#include "levels/content_rules.h"
#include "levels/player_fire.h"
#include "platform/engine.h"

namespace aha {

void Level_35_DragDropManyThing::Describe(ClassBuilder<Level_35_DragDropManyThing>& b) {
    using L = Level_35_DragDropManyThing;
    b.field("goat", &L::goat).field("milked", &L::milked).field("emptyMilk", &L::emptyMilk);
    b.field("boiledMilk", &L::boiledMilk).field("boiledMilk2", &L::boiledMilk2).field("fire", &L::fire);
    b.field("fruit", &L::fruit).field("cheese", &L::cheese).field("animationQuaySua", &L::animationQuaySua);
    b.field("stone", &L::stone).field("BirdList", &L::BirdList);
    b.op("PointSlide", &L::PointSlide).op("PlayerFire", &L::PlayerFire);
    // Every stage and target must be there, or the chain stops half way with no way on.
    b.rule([](const ContentRuleCheck& c) {
        const char* cls = "Level_35_DragDropManyThing";
        RequireNodeFields(c, cls,
                          {"goat", "milked", "emptyMilk", "boiledMilk", "boiledMilk2", "fire", "fruit",
                           "cheese", "winEff"});
        RequireSkeletonAnimations(c, cls, "animationQuaySua", {"stir_activate"});
        // Each of these needs its own word beside the drag tag, since OnPointerReleased tells held
        // objects apart by that word. The words here and there must stay the same, boildeMilk2
        // included.
        for (const char* t : {"emptyMilk", "Milked", "Lemon", "Spoon"})
            RequireTaggedNode(c, cls, {t, "@DRAG"}, std::string("the draggable ") + t);
        RequireTaggedNode(c, cls, {"Goat"}, "the goat the empty can is dropped on");
        RequireTaggedNode(c, cls, {"fire"}, "the fire the milk is dropped on");
        RequireTaggedNode(c, cls, {"boildeMilk2"}, "the boiled milk the lemon is dropped on");
        RequireTaggedNode(c, cls, {"milked2"}, "the curds the spoon is dropped on");
        RequireSlideBinding(c, cls, "PointSlide");
    });
}

namespace {
void Show(const Ref<Node>& n, bool on) {
    if (n) n->SetActive(on);
}
}  // namespace

// Must be called with an object held. The selection is cleared up front so that no return below
// leaves it set. Hits are tried in order and one that fits no step is passed over, so another node
// under the pointer does not block the target.
void Level_35_DragDropManyThing::OnPointerReleased() {
    hits = QueryAll(mouseMove, rules.releaseDistance);
    Node* held = currentSelected.get();
    currentSelected = nullptr;
    for (const RayHit& h : hits) {
        Node* at = h.node.get();
        if (NameHas(at, "Goat") && NameHas(held, "emptyMilk")) {
            // Under its new name this node no longer matches "Goat", so a later drop on it does
            // not repeat the step.
            if (goat) goat->name = "@DRAG";
            Show(emptyMilk, false);
            Show(milked, true);
            return;
        }
        if (NameHas(at, "fire") && NameHas(held, "Milked")) {
            Show(milked, false);
            Show(boiledMilk, true);
            return;
        }
        if (NameHas(at, "boildeMilk2") && NameHas(held, "Lemon")) {
            if (fruit) fruit->name = "@DRAG";
            Show(boiledMilk, false);
            Show(boiledMilk2, true);
            held->SetActive(false);
            return;
        }
        if (NameHas(at, "milked2") && NameHas(held, "Spoon")) {
            if (boiledMilk2) boiledMilk2->name = "@DRAG";
            Show(boiledMilk2, false);
            Show(animationQuaySua, true);
            held->SetActive(false);
            canSlide = true;
            return;
        }
    }
    // Reached only when no hit fitted a step; a matched drop has returned above and is not sent
    // back.
    held->SetPosition({originalPos.x, originalPos.y, 0});
}

void Level_35_DragDropManyThing::PointSlide() {
    if (!canSlide) return;
    ++countSlide;
    Show(animationQuaySua, true);
    Show(fire, false);
    anim::SetAnimation(animationQuaySua.get(), 0, "stir_activate", false);
    // Calls before canSlide is set are not counted, so the fifth stir after the spoon wins. The
    // hidden cheese doubles as the once-only guard: a sixth call sets the animation again but
    // finds the cheese active and cannot win twice.
    if (countSlide >= 5 && cheese && !cheese->activeSelf()) {
        cheese->SetActive(true);
        GameManager::Win();
        if (auto* root = Root()) root->PlayWinEff(winEff.get());
    }
}

// Works from currentSelected, which OnPointerReleased clears, so after a release it does nothing.
void Level_35_DragDropManyThing::TriggerEventOnDrop() {
    Node* n = currentSelected.get();
    if (!n || !NameHas(n, Constants::Drag) || !isReturnable) return;
    if (auto* root = Root()) root->WrongEff(n);
    n->SetPosition({originalPos.x, originalPos.y, 0});
}

void Level_35_DragDropManyThing::PlayerFire() {
    aha::PlayerFire(stone.get(), BirdList);
}

}  // namespace aha
