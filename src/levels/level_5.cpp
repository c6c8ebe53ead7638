/*
 * Handles two kinds of touch in one scene: the release of a dragged object, and taps that send
 * items to inventory slots. Update finds the node under a new touch and gives it to
 * MoveToInventory, if tagged for collecting, and then to ExecuteTargetLevelOnly. An item flies for
 * a second before a delayed step fills its slot, but it is counted at the tap. The two controllers
 * meet at the "@@KEO" item, whose tap later sets canDragDrop on the drag controller of the same
 * node.
 */
#include "levels/level_5.h"

#include <string>

#include "core/audio_manager.h"
#include "core/constants.h"
#include "core/game_manager.h"
#include "core/root_gameobject.h"
#include "platform/engine.h"

namespace aha {

// ---- the candy drag -----------------------------------------------------------------------

void LevelDragDrop_Lv5::OnTouchEnded() {
    Node* held = currentSelected.get();
    if (!held) return;
    if (rules.dropTriggers) {
        auto* root = Root();
        if (Node* spot = HitAtHeld(Constants::DropTrigger, rules.triggerDistance)) {
            if (trigger1) trigger1->SetActive(true);
            spot->SetActive(false);  // each spot works once
            if (root) root->PlayV(winEff.get());
        } else if (root) {
            root->WrongEff(held);
        }
    }
    // Even a good drop goes back: the next stage of the picture carries the story on.
    if (NameHas(held, rules.dragTag) && isReturnable) ReturnHeld();
    // Cleared on every path that gets here, so an object without the drag tag, or with
    // isReturnable off, is let go where it lies.
    currentSelected = nullptr;
}

// ---- the inventory ------------------------------------------------------------------------

void Level_TapGetItemToInventory::Describe(ClassBuilder<Level_TapGetItemToInventory>& b) {
    using C = Level_TapGetItemToInventory;
    b.field("spriteGotItem", &C::spriteGotItem).field("Inventory", &C::Inventory).field("keo", &C::keo);
    b.field("winPos", &C::winPos).field("level", &C::level);
    b.field("TRIGGER1", &C::TRIGGER1).field("TRIGGER2", &C::TRIGGER2).field("particle", &C::particle);
    b.op("MoveToInventory", &C::MoveToInventory).op("ExecuteTargetLevelOnly", &C::ExecuteTargetLevelOnly);
}

void Level_TapGetItemToInventory::Update() {
    auto& in = Engine::Get().input();
    if (GameManager::isWin || in.touchCount() == 0) return;
    touch = in.GetTouch(0);
    // Only the moment the finger lands counts; resting or sliding it does not collect anything
    // more.
    if (touch.phase != TouchPhase::Began) return;
    touchConvert = WorldPoint(touch.position).xy();
    Hit = QueryFirst(touchConvert, 10000);
    Node* n = Hit.node.get();
    if (!n) return;
    // One hit can pass through both steps, and the order matters: the second may replace the whole
    // name, from which the first reads the slot digit.
    if (NameHas(n, Constants::TapToCollect)) MoveToInventory(n);
    ExecuteTargetLevelOnly();
}

namespace {
void ShowPicture(Node* slot, const Picture& p) {
    // The image is preferred when a slot has both views; a slot with neither is left as it is.
    if (slot->image)
        slot->image->picture = p;
    else if (slot->sprite)
        slot->sprite->picture = p;
}
}  // namespace

void Level_TapGetItemToInventory::MoveToInventory(Node* objParam) {
    if (!objParam) return;
    const std::string& name = objParam->name;
    // The second character is the slot: a name beginning "a3" gives '3' - '0' = 3, while a letter
    // there or a one-character name gives -1 and is refused below. A single digit is read, so
    // slots past 9 cannot be named.
    int slot = name.size() >= 2 && name[1] >= '0' && name[1] <= '9' ? name[1] - '0' : -1;
    if (slot < 0 || slot >= static_cast<int>(Inventory.size()) || !Inventory[slot]) {
        LogWarning("inventory: \"" + name + "\" names no slot (second character, of " +
                   std::to_string(Inventory.size()) + ")");
        return;
    }
    Node* slotNode = Inventory[slot].get();
    // The flight and the delayed step below both take one second, so the slot fills as the item
    // arrives.
    tween::MoveTo(objParam, slotNode->position(), 1.0f);

    Ref<Level_TapGetItemToInventory> self(this);
    // The nodes may be gone when the delay ends, so references are captured and each is tested
    // before use.
    Ref<Node> obj(objParam), slotRef(slotNode);
    tween::DelayedCall(1.0f, [self, obj, slotRef, slot] {
        if (!self) return;  // the level was left while the item flew
        Engine& e = Engine::Get();
        Node* s = slotRef.get();
        Node* sparkle = nullptr;
        if (s) {
            ShowPicture(s, self->spriteGotItem);
            if (self->particle) {
                sparkle = e.Instantiate(self->particle, self->node());
                if (sparkle) sparkle->SetPosition(s->position());
            }
        }
        if (slot == 4) {
            // The slot-4 item stays on its slot; what goes is the candy it was traded for.
            if (sparkle && sparkle->particles) sparkle->particles->startSize = 0.2f;
            if (self->keo) e.Destroy(self->keo.get());
        } else if (obj) {
            e.Destroy(obj.get());
        }
        auto* root = RootGameobject::Of(self->node());
        if (root && root->_audio) root->_audio->PlayMusicStarEff();
    });

    // Counting at the tap means the seventh item starts the win delay while it is still flying;
    // the two seconds leave room for its one-second flight and the filling of its slot.
    ++count;
    // Collected once: a tap while it flies must not send it again.
    std::string& nm = objParam->name;
    // The search starts over after each removal until no tag is left, since a single one would
    // keep the item collectable.
    for (size_t at; (at = nm.find(Constants::TapToCollect)) != std::string::npos;)
        nm.erase(at, std::char_traits<char>::length(Constants::TapToCollect));

    if (count >= 7) {
        tween::DelayedCall(2.0f, [self] {
            if (self) ReportWin(self->node(), self->winPos.get());
        });
    }
}

void Level_TapGetItemToInventory::ExecuteTargetLevelOnly() {
    // Any other value, the default -1 included, leaves taps to collecting alone.
    if (level != 5) return;
    Node* n = Hit.node.get();
    if (!n) return;
    auto has = [n](const char* tag) { return NameHas(n, tag); };
    if (has("@TRIGGER1")) {
        if (TRIGGER1) TRIGGER1->SetActive(true);
        n->SetActive(false);
    }
    if (has("@TRIGGER2")) {
        if (TRIGGER2) TRIGGER2->SetActive(true);
        n->SetActive(false);
    }
    if (has("@@KEO")) {
        // The drag tag becomes the whole name, so the "@@KEO" test does not pass on later taps and
        // the object can be picked up as a draggable one. Dragging opens after 1.3 seconds, past
        // the one-second flight that a collecting tap starts.
        n->name = Constants::Drag;
        Ref<Level_TapGetItemToInventory> self(this);
        tween::DelayedCall(1.3f, [self] {
            if (!self) return;
            if (auto* drag = self->node()->Get<LevelDragDrop_Lv5>()) drag->canDragDrop = true;
        });
    }
}

}  // namespace aha
