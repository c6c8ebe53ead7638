/*
 * Runs a tap fight whose outcome hangs on three shared values: count, canWin and canPunchWin. Tap1
 * either strikes, wins or hands over to Tap2, and shuts off further taps in the last two cases.
 * Dropping one health bar on the other's spot sets canPunchWin, which turns the next accepted tap
 * into the win. Tap2 plays the defeat and restarts the level through delayed steps.
 */
#include "levels/level_27.h"

#include "core/game_manager.h"
#include "core/level.h"
#include "core/pause.h"
#include "core/root_gameobject.h"
#include "levels/content_rules.h"
#include "platform/engine.h"
#include "screens/transion.h"

namespace aha {

void Level_27_HPExchange::Describe(ClassBuilder<Level_27_HPExchange>& b) {
    using L = Level_27_HPExchange;
    b.field("hp1", &L::hp1).field("hp2", &L::hp2).field("pos1", &L::pos1).field("pos2", &L::pos2);
    b.field("animView", &L::animView).field("enemyHPbar", &L::enemyHPbar).field("hpbar", &L::hpbar);
    b.field("sound", &L::sound).field("wrongpos", &L::wrongpos).field("count", &L::count);
    b.op("Tap1", &L::Tap1).op("EnemyHPDown", &L::EnemyHPDown).op("Tap2", &L::Tap2);
    // Without the bars, their spots or the shrinking sprite the fight can only be lost.
    b.rule([](const ContentRuleCheck& c) {
        const char* cls = "Level_27_HPExchange";
        RequireNodeFields(c, cls, {"hp1", "hp2", "pos1", "pos2", "hpbar", "sound", "winEff", "wrongpos"});
        RequireSkeletonAnimations(c, cls, "animView", {"anim_1", "anim_2"});
        const Value* bar = c.FieldValue("enemyHPbar");
        // The index is checked against the node list before it is used, so a missing reference is
        // reported here and the sprite test below stays in range.
        if (!bar || bar->node < 0 || bar->node >= static_cast<int>(c.proto.nodes.size()))
            c.fault(c.node, std::string("controllers/") + cls + "/fields/enemyHPbar", "is not set");
        else if (!c.proto.nodes[bar->node].sprite)
            c.fault(
                c.node, std::string("controllers/") + cls + "/fields/enemyHPbar",
                "\"" + c.proto.nodes[bar->node].name + "\" has no sprite whose height the strikes shorten");
        RequireTaggedNode(c, cls, {"@DROP1"}, "the spot hp2 is dropped on to swap the bars");
        RequireTaggedNode(c, cls, {"@DROP2"}, "the spot hp1 is dropped on to swap the bars");
        if (ReferencedName(c, "hp1").find("@DRAG1") == std::string::npos)
            c.fault(c.node, std::string("controllers/") + cls + "/fields/hp1",
                    "must be named with \"@DRAG1\"");
        if (ReferencedName(c, "hp2").find("@DRAG2") == std::string::npos)
            c.fault(c.node, std::string("controllers/") + cls + "/fields/hp2",
                    "must be named with \"@DRAG2\"");
    });
}

void Level_27_HPExchange::OnTouchBegan() {
    touchConvert = WorldPoint(touch.position).xy();
    hits = QueryAll(touchConvert, rules.pressDistance);
    for (auto& h : hits)
        if (NameHas(h.node.get(), rules.dragTag)) PickUp(h.node.get(), touchConvert);
}

void Level_27_HPExchange::OnTouchEnded() {
    TriggerEventOnDrop();
    currentSelected = nullptr;
}

void Level_27_HPExchange::TriggerEventOnDrop() {
    Node* held = currentSelected.get();
    if (!held) return;
    hits = QueryAll(HeldPos(), rules.triggerDistance);
    for (const RayHit& h : hits) {
        Node* at = h.node.get();
        // The pairs are crossed, hp2 onto the first spot or hp1 onto the second, and either drop
        // moves both bars.
        if ((NameHas(at, "@DROP1") && NameHas(held, "@DRAG2")) ||
            (NameHas(at, "@DROP2") && NameHas(held, "@DRAG1"))) {
            if (hp1 && pos1) hp1->SetPosition(pos1->position());
            if (hp2 && pos2) hp2->SetPosition(pos2->position());
            // The new name holds neither "@DRAG1" nor "@DRAG2", so the pair test above cannot
            // match these bars a second time.
            if (hp1) hp1->name = "OK";
            if (hp2) hp2->name = "OK";
            canPunchWin = true;
            return;
        }
    }
    ReturnHeld();
    if (auto* root = Root()) root->WrongEff(held);
}

bool Level_27_HPExchange::CheckDrop() {
    return CheckDropWinOnly(false);
}

void Level_27_HPExchange::Tap1() {
    if (!canWin) return;
    // Tested ahead of the strike limit, so a swap made after the tenth strike still wins on the
    // eleventh tap.
    if (canPunchWin) {
        anim::SetAnimation(animView.get(), 0, "anim_1", false);
        if (hpbar) hpbar->SetActive(false);
        if (auto* root = Root()) root->PlayWinEff(winEff.get());
        GameManager::Win();
        canWin = false;
        return;
    }
    // Counting from 0, taps one to ten find 0 to 9 here and strike; the eleventh finds 10 and
    // loses.
    if (count > 9) {
        canWin = false;
        Tap2();
        return;
    }
    anim::SetAnimation(animView.get(), 0, "anim_1", false);
    // Raised before EnemyHPDown, which works out the height from the new count.
    ++count;
    EnemyHPDown();
}

void Level_27_HPExchange::EnemyHPDown() {
    SpriteView* s = enemyHPbar ? enemyHPbar->sprite.get() : nullptr;
    if (!s) return;
    // The full height is read once. Reading it again on each strike would shorten an already
    // shortened bar.
    if (originSize == 0) originSize = s->size.y;
    // A bar 100 high goes to 90 on strike 1 (10 * 0.09), 81 on strike 2 and 9 on strike 10, so the
    // strikes alone never empty it.
    temSize = originSize * (11 - count) * 0.09f;
    s->size = {s->size.x, temSize};
}

void Level_27_HPExchange::Tap2() {
    anim::SetAnimation(animView.get(), 0, "anim_2", false);
    if (hpbar) hpbar->SetActive(false);
    if (sound) sound->SetActive(true);
    // Every later step belongs to the lost level: once it is left, replaced or won they do
    // nothing, so a late restart never brings back a level the player has moved on from.
    Ref<Node> lost(LiveLevel(node()));
    auto stillLost = [lost] { return IsLive(lost) && !(GameManager::wonLevel == lost); };
    Ref<Node> at = wrongpos;
    tween::DelayedCall(0.7f, [lost, at, stillLost] {
        if (!stillLost()) return;
        if (auto* root = RootGameobject::Of(lost.get())) root->WrongEff(at.get());
    });
    tween::DelayedCall(2.0f, [lost, stillLost] {
        if (!stillLost()) return;
        auto* root = RootGameobject::Of(lost.get());
        if (!root || !root->transScr) return;
        root->transScr->node()->SetActive(true);
        Ref<RootGameobject> r(root);
        // The restart comes 2.7 seconds after the loss, 0.7 after the transition is shown. The
        // test is repeated because the level can be left or won in between.
        tween::DelayedCall(0.7f, [r, stillLost] {
            if (r && r->pause && stillLost()) r->pause->Restart();
        });
    });
}

}  // namespace aha
