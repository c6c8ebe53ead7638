#include "levels/level_21.h"

#include <cmath>

#include "core/constants.h"
#include "core/game_manager.h"
#include "core/root_gameobject.h"
#include "levels/content_rules.h"

namespace aha {

namespace {
constexpr float kStepPerFrame = 0.7f * 0.02f;  // along the runner's own y axis, every frame
constexpr float kFinishY = -1.5f;
}  // namespace

void Level_21_UpdateMove::Describe(ClassBuilder<Level_21_UpdateMove>& b) {
    b.field("canMove", &Level_21_UpdateMove::canMove).field("player", &Level_21_UpdateMove::player);
    b.field("wrongEff", &Level_21_UpdateMove::wrongEff);
    b.rule([](const ContentRuleCheck& c) { RequireNodeFields(c, "Level_21_UpdateMove", {"player"}); });
}

void Level_21_UpdateMove::Update() {
    // The race waits while the pause or skip screen is open: a player reading the hint there
    // would otherwise lose behind it, and the fresh copy would start under the screen.
    if (!canMove || GameManager::isPopupOpen) return;
    Node* self = node();
    float r = self->rotation() * 3.14159265f / 180.0f;
    self->SetPosition(self->position() + Vec3{-std::sin(r) * kStepPerFrame, std::cos(r) * kStepPerFrame, 0});
    if (self->position().y > kFinishY) return;
    // The other runner still running means nobody has won yet: whoever reaches the line then
    // ends the race as lost. (The figure first, left as it was, would stop both runners and
    // every input for good, with neither a win nor a loss.)
    bool raceOpen = player && player->canMove;
    if (player) player->canMove = false;
    canMove = false;
    if (!NameHas(self, "Dog") && !raceOpen) return;
    auto* root = RootGameobject::Of(self);
    if (!root) return;
    root->WrongEff(wrongEff.get());
    root->RestartWhenLose();
}

void Level_21_DragDrop::Describe(ClassBuilder<Level_21_DragDrop>& b) {
    b.field("playerMove", &Level_21_DragDrop::playerMove).field("dogMove", &Level_21_DragDrop::dogMove);
    b.rule([](const ContentRuleCheck& c) {
        const char* cls = "Level_21_DragDrop";
        RequireNodeFields(c, cls, {"playerMove", "dogMove"});
        std::string dog = ReferencedName(c, "dogMove");
        if (!dog.empty() && dog.find("Dog") == std::string::npos)
            c.fault(
                c.node, std::string("controllers/") + cls + "/fields/dogMove",
                "\"" + dog + "\" has no \"Dog\" in its name: its arrival would end the race with no loss");
        RequireTaggedNode(c, cls, {"#Meat"}, "nothing could stop the dog");
        RequireTaggedNode(c, cls, {Constants::Drag}, "nothing could be dropped for the dog");
    });
}

void Level_21_DragDrop::Update() {
    // Input lives as long as the dog runs: its stop (the win or the loss) ends it.
    if (!dogMove || !dogMove->canMove) return;
    LevelDragDrop::Update();
}

void Level_21_DragDrop::OnTouchBegan() {
    LevelDragDrop::OnTouchBegan();
    if (currentSelected && playerMove) playerMove->canMove = false;
}

void Level_21_DragDrop::OnTouchEnded() {
    // No wrong-answer effect on any drop here.
    TriggerEventOnDrop();
    if (playerMove) playerMove->canMove = true;
    currentSelected = nullptr;
}

void Level_21_DragDrop::TriggerEventOnDrop() {
    Node* held = currentSelected.get();
    if (!held) return;
    hits = QueryAll(HeldPos(), rules.triggerDistance);
    // Every hit returns the object, the winning one too (hidden by then); a drop on no collider
    // at all leaves it where it was let go.
    for (auto& h : hits) {
        if (NameHas(h.node.get(), "#Meat")) {
            if (dogMove) dogMove->canMove = false;
            held->SetActive(false);
            if (trigger1) trigger1->SetActive(true);
            ReportWin(node(), winEff.get());
        }
        if (NameHas(held, Constants::Drag) && isReturnable) ReturnHeld();
    }
}

bool Level_21_DragDrop::CheckDrop() {
    return CheckDropWinOnly(true);
}

}  // namespace aha
