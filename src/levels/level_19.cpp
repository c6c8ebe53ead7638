/*
 * Turns a press, aim and release into one flying stone and lets the stone itself decide how the
 * shot ends. The shooter switches the stone on, and that starts the flight, because the stone's
 * OnEnable clears the last outcome and arms a life timer. A shot that met nothing comes back
 * through Reload, which clears isFire and so allows the next one. After a hit Reload is not
 * called, and a delayed loss or win follows instead. A separate touch handler scatters the birds
 * and refuses drags.
 */
#include "levels/level_19.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/game_manager.h"
#include "core/root_gameobject.h"
#include "levels/content_rules.h"
#include "levels/player_fire.h"
#include "platform/engine.h"

namespace aha {

namespace {
constexpr float kPi = 3.14159265f;

// A null label, or one without a text view, is skipped, so the counters still work when no display
// is bound.
void ShowCount(Node* label, int count) {
    if (TextView* t = label ? label->FindText() : nullptr) t->text = std::to_string(count);
}
}  // namespace

// ---- the slingshot ----

void Level_19_ShootBird::Describe(ClassBuilder<Level_19_ShootBird>& b) {
    using C = Level_19_ShootBird;
    b.field("player", &C::player).field("pivot", &C::pivot).field("stone", &C::stone);
    b.field("textFire", &C::textFire).field("winEff", &C::winEff).field("text", &C::text);
    b.op("Add", &C::Add).op("Remove", &C::Remove).op("Ok", &C::Ok);
    b.rule([](const ContentRuleCheck& c) {
        RequireNodeFields(c, "Level_19_ShootBird", {"player", "pivot", "stone", "textFire"});
        RequireTaggedNode(c, "Level_19_ShootBird", {"@PLAYER"}, "the figure a shot is aimed from");
        // The stone wins only on a node named with "@TEXT": the target must be one.
        std::string target = ReferencedName(c, "textFire");
        if (!target.empty() && target.find("@TEXT") == std::string::npos)
            c.fault(c.node, "controllers/Level_19_ShootBird/fields/textFire",
                    "\"" + target + "\" has no \"@TEXT\" in its name: a stone hitting it would never win");
    });
}

void Level_19_ShootBird::Start() {
    // The target sits on the question line, wherever the line's card put it.
    auto* root = RootGameobject::Of(node());
    Node* line = root && root->levelSharedText ? root->levelSharedText->child(0) : nullptr;
    if (textFire && line) {
        Vec3 p = textFire->position();
        // Only the height is taken over; x and z stay as the scene placed them.
        textFire->SetPosition({p.x, line->position().y, p.z});
    }
    if (stone) {
        // Saved before the first release takes the stone out of the slingshot: Reload can only put
        // back what is recorded here.
        stoneHome_ = stone->parent();
        stoneLocalPos_ = stone->localPosition;
        stoneLocalRot_ = stone->localRotation;
        stoneLocalScale_ = stone->localScale;
    }
}

// The three steps run in the order press, aim, release, so a press and release seen in one frame
// still fire. isTouch carries the press across frames; isFire blocks aiming and firing from the
// release until Reload.
void Level_19_ShootBird::Update() {
    Input& in = Engine::Get().input();
    if (in.GetMouseButtonDown(0)) {
        hits = QueryAll(WorldPoint(in.mousePosition()).xy(), 10000);
        // All hits are searched, so the figure is found even when another collider lies over it.
        for (const RayHit& h : hits)
            if (NameHas(h.node.get(), "@PLAYER")) isTouch = true;
    }
    if (in.GetMouseButton(0) && isTouch && !isFire && player && pivot) {
        mouseMove = WorldPoint(in.mousePosition());
        Vec3 d = mouseMove - pivot->position();
        // SetRotation gets degrees: a finger at (1, 1) from the pivot gives 45. With the finger
        // exactly on the pivot there is no direction to aim in, so the last rotation stays.
        if (d.x != 0 || d.y != 0) player->SetRotation(std::atan2(d.y, d.x) * 180.0f / kPi);
    }
    if (in.GetMouseButtonUp(0) && isTouch) {
        isTouch = false;
        // One stone in the air at a time: a press and release while it flies fires nothing.
        if (isFire || !stone) return;
        stone->SetActive(true);
        // The stone moves up to this node's parent with its world placement kept, so turning what
        // it hung from no longer swings it in flight.
        stone->SetParent(node()->parent(), true);
        isFire = true;
    }
}

void Level_19_ShootBird::Reload() {
    if (!stone) return;
    // Switching the stone off matters beyond hiding it: the next release relies on SetActive(true)
    // to bring a new OnEnable, with a fresh outcome and timer.
    stone->SetActive(false);
    stone->SetParent(stoneHome_.get(), false);
    // The local values come after the parent, since they are relative to it.
    stone->localPosition = stoneLocalPos_;
    stone->localRotation = stoneLocalRot_;
    stone->localScale = stoneLocalScale_;
    isFire = false;
}

void Level_19_ShootBird::Add() {
    ShowCount(text.get(), ++count);
}
void Level_19_ShootBird::Remove() {
    ShowCount(text.get(), --count);
}
void Level_19_ShootBird::Ok() {
    auto* root = RootGameobject::Of(node());
    // Only exactly 10 is right; 9 and 11 both get the wrong mark. The win is reported even without
    // a root, and only the effect is then left out.
    if (count == 10) {
        GameManager::Win();
        if (root) root->PlayWinEff(winEff.get());
    } else if (root) {
        root->WrongEff(winEff.get());
    }
}

// ---- the stone ----

void Level_19_UpdateRock::Describe(ClassBuilder<Level_19_UpdateRock>& b) {
    using C = Level_19_UpdateRock;
    b.field("winEff", &C::winEff).field("birdList", &C::birdList).field("text", &C::text);
    b.field("shooter", &C::shooter);
    b.op("Add", &C::Add).op("Remove", &C::Remove).op("Ok", &C::Ok);
}

void Level_19_UpdateRock::OnEnable() {
    // Each shot lives six seconds. A shot that met nothing goes back to the slingshot, so a
    // miss never leaves the level without a stone; one that hit something has had its say.
    hitSomething = false;
    // Ties the timer to its own shot. If the stone goes off and on again within the six seconds,
    // shot_ moves from 1 to 2, and the old timer, still holding 1, leaves the new flight alone.
    int shot = ++shot_;
    Ref<Level_19_UpdateRock> self(this);
    tween::DelayedCall(kLifeSeconds, [self, shot] {
        // The stone may be gone by now, so self is tested first. After a hit it is not handed
        // back, so the shooter's isFire stays set and no second shot starts.
        if (!self || self->shot_ != shot || self->hitSomething) return;
        if (self->shooter)
            self->shooter->Reload();
        else
            Engine::Get().Destroy(self->node());
    });
}

void Level_19_UpdateRock::Update() {
    Node* n = node();
    // At rotation 0 the stone moves straight down, at 90 towards +x. A frame of 0.02 seconds gives
    // a step of 7 * 0.02 = 0.14 units, so the speed does not depend on the frame rate.
    float a = n->rotation() * kPi / 180.0f;
    float step = kSpeed * Engine::Get().deltaTime();
    // along its own negative y axis
    n->SetPosition(n->position() + Vec3{std::sin(a) * step, -std::cos(a) * step, 0});
}

void Level_19_UpdateRock::OnTriggerEnter(Node* other) {
    // One outcome per shot: a stone that has hit a bird or the line hits nothing else.
    if (!other || hitSomething || isWin) return;
    if (NameHas(other, "@BIRD")) {
        hitSomething = true;
        tween::MoveY(other, -3, 0.5f);
        // The struck bird leaves the list before the copy below is made, or the later MoveTo would
        // carry it off with the others.
        birdList.erase(std::remove_if(birdList.begin(), birdList.end(),
                                      [other](const Ref<Node>& b) { return b.get() == other; }),
                       birdList.end());
        // Copied into the call, so the other birds fly off even if this stone is gone by then.
        std::vector<Ref<Node>> rest = birdList;
        tween::DelayedCall(0.5f, [rest] {
            for (const Ref<Node>& b : rest)
                if (b) tween::MoveTo(b.get(), {3, 15, 0}, 2.0f);
        });
        Ref<Level_19_UpdateRock> self(this);
        // The loss waits for the half-second fall to finish and for the others to have been flying
        // for another half second.
        tween::DelayedCall(1.0f, [self] {
            if (!self) return;
            if (auto* root = RootGameobject::Of(self->node())) {
                root->WrongEff(self->winEff.get());
                root->RestartWhenLose();
            }
        });
        return;
    }
    if (NameHas(other, "@TEXT")) {
        hitSomething = true;
        isWin = true;
        // The shared flag goes up at contact, a second before Win() is called, so code that tests
        // it already sees the level as decided while the line falls.
        GameManager::isWin = true;
        tween::MoveY(other, -3, 0.5f);
        Ref<Level_19_UpdateRock> self(this);
        tween::DelayedCall(1.0f, [self] {
            if (!self) return;
            if (auto* root = RootGameobject::Of(self->node())) root->PlayV(self->winEff.get());
            GameManager::Win();
        });
    }
}

void Level_19_UpdateRock::Add() {
    ShowCount(text.get(), ++count);
}
void Level_19_UpdateRock::Remove() {
    ShowCount(text.get(), --count);
}
void Level_19_UpdateRock::Ok() {
    if (count == 10) {
        GameManager::Win();
        if (winEff) {
            winEff->SetActive(true);
            // Set to zero before the tween starts, so the mark grows from nothing.
            winEff->localScale = {0, 0, 0};
            tween::ScaleTo(winEff.get(), {1, 1, 1}, 0.5f);
        }
    } else if (auto* root = RootGameobject::Of(node())) {
        root->WrongEff(winEff.get());
    }
}

// ---- touches on the birds ----

void Level_19_DragDropAllFalse::Describe(ClassBuilder<Level_19_DragDropAllFalse>& b) {
    using C = Level_19_DragDropAllFalse;
    b.field("BirdList", &C::BirdList)
        .field("stone", &C::stone)
        .field("focus", &C::focus)
        .field("pause", &C::pause);
    b.op("PlayerFire", &C::PlayerFire);
}

void Level_19_DragDropAllFalse::OnTouchBegan() {
    touchConvert = touchPos;
    Hit = QueryFirst(touchConvert, rules.pressDistance);
    Node* n = Hit.node.get();
    if (!n) return;
    // Anything touched is held; only "@DRAG" objects move.
    if (NameHas(n, rules.dragTag))
        PickUp(n, touchConvert);
    else
        currentSelected = n;
    // Touching bird k spares it and sends off the rest: for "#Bird2" entries 0, 1 and 3 go.
    // BirdList must therefore follow the numbers in the names; entries past the fourth are not
    // sent from here.
    for (size_t k = 0; k < 4; ++k) {
        const std::string tag = "#Bird" + std::to_string(k);
        if (!NameHas(n, tag.c_str())) continue;
        for (size_t i = 0; i < BirdList.size() && i < 4; ++i)
            if (i != k) SendBirdAway(BirdList[i].get(), i);
    }
}

void Level_19_DragDropAllFalse::OnTouchMoved() {
    // Untagged objects can be held too, so the base move is kept from them and they stay put.
    if (NameHas(currentSelected.get(), rules.dragTag)) LevelDragDrop::OnTouchMoved();
}

void Level_19_DragDropAllFalse::OnTouchEnded() {
    Node* n = currentSelected.get();
    if (!n) return;
    // The two tests are independent: an object with both tags scatters the birds and is refused as
    // a drop as well. The selection is cleared last, while the wrong-drop step still has its held
    // object.
    if (NameHas(n, "@TAPHOLD")) AllBirdsAway();
    if (NameHas(n, rules.dragTag) && isReturnable) WrongDropAtHeld();
    currentSelected = nullptr;
}

void Level_19_DragDropAllFalse::AllBirdsAway() {
    for (size_t i = 0; i < BirdList.size(); ++i) SendBirdAway(BirdList[i].get(), i);
}

void Level_19_DragDropAllFalse::OnApplicationFocus(bool /*focused*/) {
    if (focus) focus->SetActive(true);
}
void Level_19_DragDropAllFalse::OnApplicationPause(bool /*paused*/) {
    if (pause) pause->SetActive(true);
}

void Level_19_DragDropAllFalse::PlayerFire() {
    // The qualifier is needed: a plain PlayerFire here would find this member, not the shared
    // function.
    aha::PlayerFire(stone.get(), BirdList);
}

}  // namespace aha
