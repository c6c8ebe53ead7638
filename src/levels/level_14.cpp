/*
 * Runs the pen level around one shared list, moveDir, which both the walls and the chicken's
 * sensors shorten. Dragging a wall past its line strikes out one direction in Open; a sensor
 * contact strikes out the sensor's own direction and then looks at what is left. An empty list
 * wins, otherwise the chicken runs off and the level restarts, so walls have to be opened before
 * the first contact. chickenDone sits on the wall controller so that one judged contact silences
 * the sensors that share it. Walking is separate and only moves the chicken's node.
 */
#include "levels/level_14.h"

#include <algorithm>
#include <cmath>

#include "core/game_manager.h"
#include "core/root_gameobject.h"
#include "levels/content_rules.h"
#include "platform/engine.h"
#include "platform/registry/proto.h"

namespace aha {

namespace {
// Holds none of the "#Wall" tags, so a renamed wall no longer matches a branch in OnTouchMoved.
const char* const kOpened = "WalOk";

bool Has(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}
// Takes out one entry only: a direction listed twice has to be taken twice. A missing entry
// changes nothing.
void RemoveFirst(std::vector<std::string>& list, const std::string& s) {
    auto it = std::find(list.begin(), list.end(), s);
    if (it != list.end()) list.erase(it);
}
}  // namespace

void Level_14_DragDropAxisLimit::Describe(ClassBuilder<Level_14_DragDropAxisLimit>& b) {
    using C = Level_14_DragDropAxisLimit;
    b.field("moveDir", &C::moveDir).field("wall1Ok", &C::wall1Ok).field("wall2Ok", &C::wall2Ok);
    b.field("wall3Ok", &C::wall3Ok);
    b.rule([](const ContentRuleCheck& c) {
        const char* cls = "Level_14_DragDropAxisLimit";
        RequireNodeFields(c, cls, {"wall1Ok", "wall2Ok", "wall3Ok"});
        for (const char* tag : {"#Wall1", "#Wall2", "#Wall3"})
            RequireTaggedNode(c, cls, {tag, Constants::Drag}, "the wall that slides open");
        // The sensors' names are the directions: a sensor whose direction is not in the list
        // could never take it, and a list naming no sensor could never be emptied.
        const Value* dirs = c.FieldValue("moveDir");
        if (!dirs || dirs->list.empty()) {
            c.fault(c.node, std::string("controllers/") + cls + "/fields/moveDir",
                    "is empty: the chicken would win at its first touch of anything");
            // The loop below reads through dirs, which may be null here.
            return;
        }
        for (size_t i = 0; i < dirs->list.size(); ++i) {
            const std::string& d = dirs->list[i].s;
            if (d != "Left" && d != "Right" && d != "Up" && d != "Down")
                c.fault(c.node, std::string("controllers/") + cls + "/fields/moveDir/" + std::to_string(i),
                        "\"" + d + "\" is no direction (Left, Right, Up, Down)");
        }
    });
}

void Level_14_DragDropAxisLimit::OnTouchBegan() {
    tapHits = QueryAll(touchPos, rules.pressDistance);
    if (Node* wall = FirstHitTagged(tapHits, rules.dragTag)) PickUp(wall, touchPos);
}

// A wall past its line takes its way out off the list, makes way for its opened picture and
// is let go. False when its way is no longer on the list: the wall stays and moves on.
bool Level_14_DragDropAxisLimit::Open(Node* wall, const char* dir, Node* opened) {
    if (!Has(moveDir, dir)) return false;
    RemoveFirst(moveDir, dir);
    wall->SetActive(false);
    if (opened) opened->SetActive(true);
    wall->name = kOpened;
    // The finger may still be down; with nothing selected, its further moves return early until
    // the next press.
    currentSelected = nullptr;
    return true;
}

void Level_14_DragDropAxisLimit::OnTouchMoved() {
    Node* wall = currentSelected.get();
    if (!wall) return;
    Vec2 p = touchPos;
    // The opening tests look at where the wall was before this frame's move.
    Vec3 at = wall->position();
    // The direction a wall gives up is not the axis it slides on: wall 1 moves in y and takes
    // "Left", walls 2 and 3 move in x and take "Down" and "Up".
    if (NameHas(wall, "#Wall1")) {
        // Pulled from 0.6 to 0.4, the wall is first drawn at 0.4 and opens on the next move.
        if (at.y < kWall1Opens) {
            wall->name = kOpened;
            if (Open(wall, "Left", wall1Ok.get())) return;
        }
        wall->SetPosition({at.x, p.y - offset.y, kHeldZ});
        // A drag to 1.6 is set back to 1.38, while 1.39 is under the 1.4 limit and stays.
        if (wall->position().y >= kWall1Top) wall->SetPosition({at.x, kWall1Cap, kHeldZ});
        return;
    }
    bool two = NameHas(wall, "#Wall2"), three = NameHas(wall, "#Wall3");
    if (!two && !three) return;
    if (at.x < kSideOpens) {
        if (two && Open(wall, "Down", wall2Ok.get())) return;
        if (three && Open(wall, "Up", wall3Ok.get())) return;
    }
    wall->SetPosition({p.x - offset.x, at.y, kHeldZ});
    if (wall->position().x >= kSideRight) wall->SetPosition({kSideCap, at.y, kHeldZ});
}

void Level_14_ChickenCollider::Describe(ClassBuilder<Level_14_ChickenCollider>& b) {
    b.field("level14", &Level_14_ChickenCollider::level14).field("winEff", &Level_14_ChickenCollider::winEff);
}

void Level_14_ChickenCollider::OnTriggerEnter(Node* /*other*/) {
    Level_14_DragDropAxisLimit* owner = level14.get();
    if (isWin || !owner || owner->chickenDone) return;
    auto& dirs = owner->moveDir;
    // The match is copied and erased after the loop, because erasing inside it would invalidate
    // the iteration. With {Right, Up} left, the "Right" sensor leaves {Up} and loses; with {Right}
    // left it empties the list and wins.
    for (const std::string& d : dirs)
        if (d == node()->name) temp = d;
    RemoveFirst(dirs, temp);
    auto* root = RootGameobject::Of(node());
    if (dirs.empty()) {
        owner->chickenDone = true;
        isWin = true;
        ReportWin(node(), winEff.get());
        return;
    }
    // One run-off per try: it crosses walls on its way, and those contacts must not lose again.
    owner->chickenDone = true;
    if (Node* chicken = node()->parent()) {
        // The list cannot be empty here, so front() is valid. It is the first way not taken, not
        // the side that was touched.
        const std::string& way = dirs.front();
        if (way == "Left") tween::MoveX(chicken, -kRunOffTo, kRunOffSeconds);
        if (way == "Right") tween::MoveX(chicken, kRunOffTo, kRunOffSeconds);
        if (way == "Up") tween::MoveY(chicken, kRunOffTo, kRunOffSeconds);
        if (way == "Down") tween::MoveY(chicken, -kRunOffTo, kRunOffSeconds);
    }
    if (root) {
        root->RestartWhenLose();
        root->WrongEff(winEff.get());
    }
}

void Level_14_PlayerMove::Describe(ClassBuilder<Level_14_PlayerMove>& b) {
    using C = Level_14_PlayerMove;
    b.field("speed", &C::speed);
    b.op("MoveLeft", &C::MoveLeft).op("MoveRight", &C::MoveRight).op("MoveUp", &C::MoveUp);
    b.op("MoveDown", &C::MoveDown).op("TouchUp", &C::TouchUp);
}

void Level_14_PlayerMove::Update() {
    // In the chicken's own axes (turned with it), one step per frame.
    Node* n = node();
    // Degrees to radians for the rotation below: at 90 degrees a step right (1, 0) becomes (0, 1),
    // up in the world.
    float a = n->rotation() * 3.14159265f / 180.0f;
    auto step = [n, a](Vec3 d) {
        n->SetPosition(n->position() +
                       Vec3{d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a), 0});
    };
    // The four steps add up, so left and right held together cancel out. No frame time enters: at
    // 0.05 a frame, 60 frames a second give 3 units a second.
    step(Vec3{-1, 0, 0} * (speed * offsetMoveLeft));
    step(Vec3{1, 0, 0} * (speed * offsetMoveRight));
    step(Vec3{0, 1, 0} * (speed * offsetMoveUp));
    step(Vec3{0, -1, 0} * (speed * offsetMoveDown));
}

void Level_14_PlayerMove::MoveLeft() {
    offsetMoveLeft = 1;
    // Set on each press because TouchUp zeroes the speed along with the flags.
    speed = kWalkSpeed;
}
void Level_14_PlayerMove::MoveRight() {
    offsetMoveRight = 1;
    speed = kWalkSpeed;
}
void Level_14_PlayerMove::MoveUp() {
    offsetMoveUp = 1;
    speed = kWalkSpeed;
}
void Level_14_PlayerMove::MoveDown() {
    offsetMoveDown = 1;
    speed = kWalkSpeed;
}
// Clears all four directions, so letting go of one button also stops a direction still held by
// another.
void Level_14_PlayerMove::TouchUp() {
    speed = 0;
    offsetMoveLeft = offsetMoveRight = offsetMoveUp = offsetMoveDown = 0;
}

}  // namespace aha
