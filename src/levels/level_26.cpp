/*
 * Judges each release by what was held: a dragonfly triggers a height test over all three, while
 * the sun or the enemy is sent back. The drop step reads currentSelected, so OnTouchEnded clears
 * it last. When the heights pass, CheckPos changes the picture at once and leaves the win report
 * to a delayed call.
 */
#include "levels/level_26.h"

#include "core/constants.h"
#include "core/game_manager.h"
#include "core/root_gameobject.h"
#include "levels/content_rules.h"
#include "platform/time/tween.h"

namespace aha {

void Level_26_MoveDrag::Describe(ClassBuilder<Level_26_MoveDrag>& b) {
    using C = Level_26_MoveDrag;
    b.field("dragonfly1", &C::dragonfly1)
        .field("dragonfly2", &C::dragonfly2)
        .field("dragonfly3", &C::dragonfly3);
    b.field("smokePart", &C::smokePart).field("fireOn", &C::fireOn);
    b.field("disable", &C::disable).field("enable", &C::enable);
    b.op("CheckPos", &C::CheckPos);
    // Three dragonflies, each dropped as one: a missing one, or one whose drop is not a
    // dragonfly's, and the level can never be won.
    b.rule([](const ContentRuleCheck& c) {
        const char* cls = "Level_26_MoveDrag";
        RequireNodeFields(c, cls, {"dragonfly1", "dragonfly2", "dragonfly3"});
        for (const char* f : {"dragonfly1", "dragonfly2", "dragonfly3"}) {
            // An empty name is passed over here, since the required-field check above already
            // covers the three fields.
            std::string name = ReferencedName(c, f);
            if (!name.empty() && (name.find(Constants::Drag) == std::string::npos ||
                                  name.find("DragonFly") == std::string::npos))
                c.fault(c.node, std::string("controllers/") + cls + "/fields/" + f,
                        "\"" + name +
                            "\" needs \"@DRAG\" and \"DragonFly\" in its name: its drop never checks the "
                            "heights");
        }
    });
}

void Level_26_MoveDrag::OnTouchEnded() {
    TriggerEventOnDrop();
    currentSelected = nullptr;
}

void Level_26_MoveDrag::TriggerEventOnDrop() {
    Node* held = currentSelected.get();
    if (!held) return;
    hits = QueryAll(HeldPos(), rules.triggerDistance);  // kept for the content; not read here
    if (NameHas(held, Constants::Drag) && NameHas(held, "DragonFly")) {
        CheckPos();  // the dragonfly stays where it was let go
        return;
    }
    if (NameHas(held, "Sun") || NameHas(held, "Enemy")) {
        ReturnHeld();
        if (auto* root = Root()) root->WrongEff(held);
    }
}

void Level_26_MoveDrag::CheckPos() {
    // One missing or too high dragonfly ends the test. With heights of -0.9, -1.2 and -0.5 the
    // third stops it; a dragonfly at exactly -0.8 passes.
    for (const Ref<Node>* d : {&dragonfly1, &dragonfly2, &dragonfly3})
        if (!*d || (*d)->position().y > -0.8f) return;
    // The flag goes up now, two seconds before the win is reported.
    GameManager::isWin = true;
    if (smokePart) smokePart->SetActive(true);
    if (fireOn) tween::FadeTo(fireOn.get(), 0.0f, 3.0f);
    Ref<Node> at(winEff.get());
    // The callback holds Refs and looks the scene root up when it fires, so it does nothing if no
    // root is found by then.
    ReportWinLater(node(), 2.0f, [self = Ref<Node>(node()), at] {
        if (auto* root = RootGameobject::Of(self.get())) root->PlayV(at.get());
    });
    for (auto& n : disable)
        if (n) n->SetActive(false);
    for (auto& n : enable)
        if (n) n->SetActive(true);
}

bool Level_26_MoveDrag::CheckDrop() {
    return CheckDropWinOnly(false);
}

}  // namespace aha
