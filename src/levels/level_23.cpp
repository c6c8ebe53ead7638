/*
 * Lets a flying bird drop its egg on the third tap and settles the level by where the egg is at
 * that moment. The tap controller owns canMove, and the flight controller reads it every frame to
 * move or hold the bird. Each tap before the drop pauses the flight and leaves a delayed call to
 * resume it. The dropping tap also chooses the landing, and the win or loss follows only when the
 * fall ends.
 */
#include "levels/level_23.h"

#include "core/game_manager.h"
#include "core/root_gameobject.h"
#include "levels/content_rules.h"
#include "platform/engine.h"
#include "platform/registry/proto.h"

namespace aha {

void Level_23_TapBird::Describe(ClassBuilder<Level_23_TapBird>& b) {
    using C = Level_23_TapBird;
    b.field("bird", &C::bird).field("egg", &C::egg).field("eggPos", &C::eggPos).field("eggPos2", &C::eggPos2);
    b.field("brokenEggPos1", &C::brokenEggPos1).field("brokenEggPos2", &C::brokenEggPos2);
    b.field("brokenEgg", &C::brokenEgg).field("brokenEggSprite", &C::brokenEggSprite);
    b.field("winPos", &C::winPos).field("canMove", &C::canMove).field("isOver", &C::isOver);
    b.op("PlayerFire", &C::PlayerFire);
    b.rule([](const ContentRuleCheck& c) {
        const char* cls = "Level_23_TapBird";
        RequireNodeFields(c, cls,
                          {"bird", "egg", "eggPos", "eggPos2", "brokenEggPos1", "brokenEggPos2", "winPos"});
        const auto& nodes = c.proto.nodes;
        int bird = ReferencedNode(c, "bird");
        if (bird >= 0) {
            int kids = 0;
            for (const ProtoNode& n : nodes) kids += n.parent == bird;
            if (kids < 2)
                c.fault(bird, "",
                        "the bird needs two children, its flying pose and its tap pose: it has " +
                            std::to_string(kids));
        }
        int egg = ReferencedNode(c, "egg");
        // The egg's parent index is tested first, because the second lookup uses it as an index.
        if (egg >= 0 && (nodes[egg].parent < 0 || nodes[nodes[egg].parent].parent < 0))
            c.fault(egg, "", "the egg falls in its grandparent, and it has none");
        if (egg >= 0 && !nodes[egg].sprite) c.fault(egg, "", "the egg has no sprite to show broken");
    });
}

// Turns one child on and the other off, so the two poses do not show together.
void Level_23_TapBird::Pose(bool flying) {
    if (!bird) return;
    if (Node* fly = bird->child(0)) fly->SetActive(flying);
    if (Node* pose = bird->child(1)) pose->SetActive(!flying);
}

void Level_23_TapBird::PlayerFire() {
    if (isOver) return;
    canMove = false;
    Pose(false);
    // Each pause ends a second after its own tap, so a quick second tap does not lengthen it.
    Ref<Level_23_TapBird> self(this);
    tween::DelayedCall(1.0f, [self] {
        if (!self) return;
        self->Pose(true);
        self->canMove = true;
    });
    ++countTap;
    // Taps one and two end here, having only paused the bird. A missing egg, or one already
    // showing, is not dropped either, and isOver then stays false.
    if (countTap < kTapsToDrop || !egg || egg->activeSelf()) return;
    isOver = true;
    egg->SetActive(true);
    float x = egg->position().x;
    // Both ends count as hits: with marks at 1 and -1, an egg at 0.5 or exactly 1 lands in the
    // nest and one at 1.2 misses. The first mark must be the right-hand one; with the two swapped
    // no x would fit.
    bool hit = brokenEggPos1 && brokenEggPos2 && x <= brokenEggPos1->position().x &&
               x >= brokenEggPos2->position().x;
    // The egg falls in its grandparent, so the bird flying on does not carry it along.
    Node* fallIn = egg->parent() ? egg->parent()->parent() : nullptr;
    // The egg gets its own reference in the callbacks, since it could be gone by the end of the
    // fall while this controller is still there.
    Ref<Node> e(egg.get());
    if (hit) {
        egg->SetParent(fallIn, true);
        // Without a height mark the target is the egg's present height: it does not fall, but the
        // tween's completion still brings the win.
        tween::MoveY(egg.get(), eggPos ? eggPos->position().y : egg->position().y, 2.0f)
            .OnComplete([self, e] {
                if (!self) return;
                if (self->brokenEgg) self->brokenEgg->SetActive(true);
                if (e) e->SetActive(false);
                ReportWin(self->node(), self->winPos.get());
            });
        return;
    }
    tween::MoveY(egg.get(), eggPos2 ? eggPos2->position().y : egg->position().y, 3.0f).OnComplete([self, e] {
        if (!self) return;
        if (e && e->sprite) e->sprite->picture = self->brokenEggSprite;
        // The mark is moved before WrongEff is given it, so it shows 0.4 above the spot where the
        // egg broke.
        if (self->winPos && e) self->winPos->SetPosition(e->position() + Vec3{0, 0.4f, 0});
        if (auto* root = self->Root()) {
            root->WrongEff(self->winPos.get());
            root->RestartWhenLose();
        }
    });
    egg->SetParent(fallIn, true);
}

void Level_23_TapBird::TriggerEventOnDrop() {
    if (!NameHas(currentSelected.get(), Constants::Drag) || !isReturnable) return;
    if (auto* root = Root()) root->WrongEff(currentSelected.get());
    currentSelected->SetPosition({originalPos.x, originalPos.y, 0});
}

void Level_23_BirdMove::Describe(ClassBuilder<Level_23_BirdMove>& b) {
    b.field("level23", &Level_23_BirdMove::level23).field("value", &Level_23_BirdMove::value);
}

void Level_23_BirdMove::Update() {
    if (!level23 || !level23->canMove) return;
    Node* n = node();
    pos = n->position();
    pos.x += value;
    n->SetPosition(pos);
    // Turning puts the bird at 3.9, inside the edge at 4, so the next step cannot turn it again:
    // with value 0.05 it goes on to 3.85. It also keeps the left-edge test below from firing in
    // the same frame. The negative x scale mirrors the picture to face the new heading.
    if (n->position().x >= kEdge) {
        n->localScale = {-1, 1, 0};
        n->SetPosition({kTurnBack, pos.y, pos.z});
        value = -value;
    }
    if (n->position().x <= -kEdge) {
        n->localScale = {1, 1, 0};
        n->SetPosition({-kTurnBack, pos.y, pos.z});
        value = -value;
    }
}

}  // namespace aha
