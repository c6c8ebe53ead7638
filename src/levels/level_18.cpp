/*
 * Gives a tap on a turtle two meanings, switched by flipedTurtle on the flip controller. Until the
 * phone has been face down, Move sends the turtle crawling to a free spot; afterwards it counts
 * the tap in the shared countTurtle and the second one wins. Update watches the orientation and
 * makes the switch once. Start has to run before the win, since it publishes the mark's place in
 * the static vPosSta that the turtles read.
 */
#include "levels/level_18.h"

#include "core/game_manager.h"
#include "core/root_gameobject.h"
#include "levels/content_rules.h"
#include "platform/engine.h"
#include "platform/registry/proto.h"

namespace aha {

// One value for the whole class: if several flip controllers start, the last one's vPos is used.
Ref<Node> Level_18_FlipDevice::vPosSta;

namespace {

// Every turtle is used by child index: 1 on its back, 2 on its feet, 3 turned straight again.
void CheckTurtles(const ContentRuleCheck& c) {
    const Value* list = c.FieldValue("TurtleList");
    if (!list || list->list.empty()) {
        c.fault(c.node, "controllers/Level_18_FlipDevice/fields/TurtleList", "has no turtles to turn over");
        return;
    }
    for (size_t k = 0; k < list->list.size(); ++k) {
        int t = list->list[k].node;
        // An entry without a valid node is passed over here, as TurnTurtlesOver also skips empty
        // ones.
        if (t < 0 || t >= static_cast<int>(c.proto.nodes.size())) continue;
        int kids = 0;
        for (const ProtoNode& n : c.proto.nodes) kids += n.parent == t;
        // Children are counted from 0, so reaching child 3 takes four of them.
        if (kids < 4)
            c.fault(
                t, "",
                "a turtle needs four children (1 on its back, 2 on its feet, 3 turned straight), it has " +
                    std::to_string(kids));
    }
}

}  // namespace

void Level_18_FlipDevice::Describe(ClassBuilder<Level_18_FlipDevice>& b) {
    using C = Level_18_FlipDevice;
    b.field("text", &C::text).field("isFlip", &C::isFlip).field("flipedTurtle", &C::flipedTurtle);
    b.field("countTurtle", &C::countTurtle).field("vPos", &C::vPos).field("TurtleList", &C::TurtleList);
    b.op("FlipTurtle", &C::FlipTurtle);
    b.rule(CheckTurtles);
}

void Level_18_FlipDevice::Start() {
    vPosSta = vPos;
}

void Level_18_FlipDevice::Update() {
    DeviceOrientation o = Engine::Get().input().deviceOrientation();
    if (text)
        if (TextView* t = text->FindText()) t->text = OrientationName(o);
    // Face down only, and once: turning the phone back leaves them on their feet.
    if (o != DeviceOrientation::FaceDown || flipedTurtle) return;
    isFlip = true;
    flipedTurtle = true;
    FlipTurtle();
}

void TurnTurtlesOver(const std::vector<Ref<Node>>& turtles) {
    for (auto& t : turtles) {
        if (!t) continue;
        if (Node* feet = t->child(2)) feet->SetActive(true);
        if (Node* back = t->child(1)) back->SetActive(false);
    }
}

// Swaps the pictures only. The flag that makes taps count is set in Update, so calling this op
// alone leaves the turtles crawling.
void Level_18_FlipDevice::FlipTurtle() {
    TurnTurtlesOver(TurtleList);
}

void Level_18_Turtle::Describe(ClassBuilder<Level_18_Turtle>& b) {
    b.field("Level18flip", &Level_18_Turtle::Level18flip)
        .field("pointCollider", &Level_18_Turtle::pointCollider);
    b.op("Move", &Level_18_Turtle::Move);
    b.rule([](const ContentRuleCheck& c) { RequireNodeFields(c, "Level_18_Turtle", {"Level18flip"}); });
}

void Level_18_Turtle::Move() {
    Level_18_FlipDevice* flip = Level18flip.get();
    if (!flip) return;
    auto* root = RootGameobject::Of(node());
    if (flip->flipedTurtle) {
        if (Node* straight = node()->child(3)) straight->localRotation = 0;
        if (root) root->PlayO(node());
        // Exactly the second counted tap wins; a third does not win again.
        if (++flip->countTurtle == 2) {
            GameManager::Win();
            if (root) root->PlayV(Level_18_FlipDevice::vPosSta.get());
        }
        return;
    }
    // On its back it only crawls: to a free spot drawn at random, the last of the list never.
    int spots = static_cast<int>(pointCollider.size());
    if (spots == 0) return;
    for (int i = 0; i < kTries; ++i) {
        // With five spots the draw gives 0 to 3.
        rd = Engine::Get().random().Range(0, spots - 1);
        Level_18_MoveAvoidCollider* spot = pointCollider[rd].get();
        // Taken spots use up a draw and may be drawn again, so after 21 misses the turtle stays
        // put even if a spot is free. When one of two overlapping turtles leaves, the spot reads
        // as free until the next stay contact.
        if (!spot || !spot->canMove) continue;
        Vec3 to = spot->node()->position();
        tween::MoveTo(node(), to, 1.0f);
        node()->TurnUpTowards(to);
        return;
    }
}

void Level_18_MoveAvoidCollider::Describe(ClassBuilder<Level_18_MoveAvoidCollider>& b) {
    b.field("canMove", &Level_18_MoveAvoidCollider::canMove);
    b.op("Move", &Level_18_MoveAvoidCollider::Move);
}

}  // namespace aha
