/*
 * Runs a two-ghost puzzle on names and pictures: tags in a node's name decide what a tap or a drop
 * on it means, while the win depends on the picture the first ghost shows. Release sorts the end
 * of each press into a tap on the merged pair, a tap on the held ghost or a drag to a zone. Both
 * kinds of tap spend from countTap, and a merge renames the ghosts so that later taps go to
 * TapMergedGhost.
 */
#include "levels/level_38.h"

#include <cmath>
#include <string>

#include "core/game_manager.h"
#include "core/level.h"
#include "core/root_gameobject.h"
#include "platform/engine.h"

namespace aha {
namespace {
constexpr const char* kRed = "@RED";
constexpr const char* kGreen = "@GREEN";
constexpr const char* kGhost1 = "@GHOST1";
constexpr const char* kGhost2 = "@GHOST2";
constexpr const char* kDropRed = "@DROPRED";
constexpr const char* kDropGreen = "@DROPGREEN";
constexpr const char* kOverlay = "@OVERLAY";
// The whole name a turned ghost is given. It contains "@GREEN", so a later tap fades the ghost,
// but neither "@GHOST1" nor "@GHOST2", so Release has to match it by this text.
constexpr const char* kTurnedGreen = "@GREEN_@DRAG";
// A release this close to the press (x plus y, world units) is a tap, not a drag.
constexpr float kTapSlop = 0.3f;

void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
    // The search goes on after the inserted text, so a replacement that contains the searched word
    // cannot make the loop endless.
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

// Fades a ghost with everything drawn on it (its eyes), so no part of it lingers.
void FadeOut(Node* n, float seconds) {
    if (n->sprite) tween::FadeTo(n, 0, seconds);
    for (Node* k : n->children()) FadeOut(k, seconds);
}
}  // namespace

void Level_38_DoubleGhost::Describe(ClassBuilder<Level_38_DoubleGhost>& b) {
    b.field("ghost1", &Level_38_DoubleGhost::ghost1).field("ghost2", &Level_38_DoubleGhost::ghost2);
    b.field("greenGhost", &Level_38_DoubleGhost::greenGhost);
    b.field("winLosePos", &Level_38_DoubleGhost::winLosePos);
    b.field("countTapText", &Level_38_DoubleGhost::countTapText);
    b.field("currentSelected", &Level_38_DoubleGhost::currentSelected);
    b.op("TapMergedGhost", &Level_38_DoubleGhost::TapMergedGhost);
    b.op("TapGhost", &Level_38_DoubleGhost::TapGhost);
    // Without a green picture no ghost can ever count as green, and the level cannot be won.
    b.rule([](const ContentRuleCheck& c) {
        const Value* v = c.FieldValue("greenGhost");
        if (!v || v->picture.kind == Picture::Kind::None)
            c.fault(c.node, "controllers/Level_38_DoubleGhost/fields/greenGhost",
                    "needs a picture: a ghost counts as green when it shows exactly this one");
        for (const char* f : {"ghost1", "ghost2"}) {
            const Value* g = c.FieldValue(f);
            // A negative index means that no node is named; it has to be ruled out before the
            // index is used on the node list below.
            if (!g || g->node < 0)
                c.fault(c.node, std::string("controllers/Level_38_DoubleGhost/fields/") + f,
                        "names no ghost");
            else if (!c.proto.nodes[g->node].sprite)
                c.fault(g->node, "sprite", std::string("the ") + f + " ghost needs a sprite view");
        }
    });
}

void Level_38_DoubleGhost::Update() {
    if (isLose) return;
    auto& in = Engine::Get().input();
    // The three tests are separate, not alternatives: a press and release seen in the same frame
    // still go through press, hold and release in that order.
    if (in.GetMouseButtonDown(0)) {
        isButton = true;
        OnPointerPressed();
    }
    if (in.GetMouseButton(0)) OnPointerHeld();
    if (in.GetMouseButtonUp(0)) Release();
}

void Level_38_DoubleGhost::Release() {
    mouseRelease = WorldPoint(Engine::Get().input().mousePosition()).xy();
    // The distance is the sum of both offsets: 0.1 across and 0.15 up give 0.25, a tap; 0.2 and
    // 0.2 give 0.4, a drag.
    isButton = std::fabs(mouseRelease.x - mousePos.x) + std::fabs(mouseRelease.y - mousePos.y) <= kTapSlop;
    if (isButton) {
        hits = QueryAll(mousePos, rules.pressDistance);
        // The pair is found by its overlay tag and not through currentSelected, so this tap works
        // with nothing held and takes precedence over a tap on a held ghost.
        if (FirstHitTagged(hits, kOverlay)) {
            TapMergedGhost();
            return;
        }
    }
    Node* held = currentSelected.get();
    if (!held) return;
    if (isButton) {
        TapGhost(held);
        return;
    }
    LogError("CANNOT CLICK");
    hits = QueryAll(HeldPos(), rules.releaseDistance);
    for (auto& h : hits) {
        const Node* zone = h.node.get();
        // Ghost 1 goes with the red zone and ghost 2 with the green one. A ghost turned green has
        // lost its number tag with its old name and is accepted on the green zone only.
        bool match = (NameHas(zone, kDropRed) && NameHas(held, kGhost1)) ||
                     (NameHas(zone, kDropGreen) && NameHas(held, kGhost2)) ||
                     (NameHas(zone, kDropGreen) && NameHas(held, kTurnedGreen));
        if (!match) continue;
        // Both ghosts are renamed, not just the dropped one, so a tap on either is found by the
        // overlay query from now on.
        for (Node* g : {ghost1.get(), ghost2.get()})
            if (g) ReplaceAll(g->name, Constants::Drag, kOverlay);
        currentSelected = nullptr;
        return;
    }
    // No zone matched, or nothing was hit at all: the ghost goes back and no tap is spent.
    held->SetPosition({originalPos, 0});
    currentSelected = nullptr;
}

void Level_38_DoubleGhost::TapGhost(Node* ghost) {
    if (!ghost) return;
    // Once isFading is set, a tap on a ghost tagged only green falls through to the last branch,
    // so tapping it again during the fade costs nothing.
    if (NameHas(ghost, kGreen) && !isFading) {
        isFading = true;
        FadeOut(ghost, 0.5f);
        Ref<Node> ref(ghost);
        tween::DelayedCall(0.5f, [ref] {
            if (ref) ref->SetActive(false);
        });
    } else if (NameHas(ghost, kRed)) {
        // Picture and name have to change together: IsGreen reads the picture, while later taps
        // and drops read the name.
        MakeGreen(ghost);
        ghost->name = kTurnedGreen;
    } else {
        return;  // neither colour: nothing is counted and it stays selected
    }
    currentSelected = nullptr;
    --countTap;
    ShowCount();
    // Turning the red ghost takes the count from 2 to 1; fading that same ghost with the next tap
    // takes it to 0 and loses.
    if (countTap == 0) Lose();
}

void Level_38_DoubleGhost::TapMergedGhost() {
    --countTap;
    ShowCount();
    // The win is tested first: the last tap still wins when the first ghost is green.
    if (IsGreen(ghost1.get())) {
        if (ghost1) ghost1->SetActive(false);
        if (ghost2) ghost2->SetActive(false);
        ReportWin(node(), winLosePos.get());
        return;
    }
    if (countTap == 0) {
        Lose();
        return;
    }
    // A second ghost that is already green is hidden, and the first is made green for the next
    // tap. With both taps saved for the pair, the first brings the count to 1 and gets here; the
    // second brings it to 0 and wins above.
    if (IsGreen(ghost2.get())) ghost2->SetActive(false);
    MakeGreen(ghost1.get());
    MakeGreen(ghost2.get());
}

void Level_38_DoubleGhost::TriggerEventOnDrop() {
    Node* held = currentSelected.get();
    if (!held || !NameHas(held, Constants::Drag) || !isReturnable) return;
    if (auto* root = Root()) root->WrongEff(held);
    held->SetPosition({originalPos, 0});
}

void Level_38_DoubleGhost::ShowCount() {
    if (Node* t = countTapText.get(); t && t->text) t->text->text = std::to_string(countTap);
}

void Level_38_DoubleGhost::Lose() {
    if (auto* root = Root()) {
        root->WrongEff(winLosePos.get());
        root->RestartWhenLose();
    }
    // Set even when there is no root to show the loss, so Update stops reading input either way.
    isLose = true;
}

bool Level_38_DoubleGhost::IsGreen(const Node* ghost) const {
    return ghost && ghost->sprite && ghost->sprite->picture == greenGhost;
}

void Level_38_DoubleGhost::MakeGreen(Node* ghost) const {
    if (ghost && ghost->sprite && !IsGreen(ghost)) ghost->sprite->picture = greenGhost;
}

}  // namespace aha
