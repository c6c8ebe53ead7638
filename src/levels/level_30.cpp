/*
 * Runs a board puzzle against a countdown. A press picks up a wolf and marks the free cells next
 * to it; the drop accepts only a marked cell, then senses every wolf's sides and clears a row of
 * three if there is one. The second cleared row wins and sets isWin, which also stops the
 * countdown. The cells draw themselves from canDrop each frame, so marking and clearing that flag
 * is all the board does to light them. If the bar runs out first, the countdown moves its wolves
 * in and restarts the level.
 */
#include "levels/level_30.h"

#include <string>

#include "core/game_manager.h"
#include "core/level.h"
#include "core/pause.h"
#include "core/root_gameobject.h"
#include "platform/engine.h"
#include "platform/registry/proto.h"

namespace aha {
namespace {
constexpr const char* kDropTag = "@DROP";
constexpr const char* kWolf = "wolf";
// The shortest countdown the content may give: the board takes a few moves to read and solve.
constexpr float kMinSeconds = 5;
constexpr float kFramesPerSecond = 60;

// Sides are found by child index, 0 to 3. The result is null when the wolf, the side or its
// controller is absent, so callers test it.
Level_30_CheckColWolf* SensorOf(const Node* wolf, int i) {
    Node* side = wolf ? wolf->child(i) : nullptr;
    return side ? side->Get<Level_30_CheckColWolf>() : nullptr;
}

Level_30_DropPos* CellOf(const RayHit& h) {
    Node* n = h.node.get();
    return NameHas(n, kDropTag) ? n->Get<Level_30_DropPos>() : nullptr;
}

// A copy of a cleared wolf only blinks: no press picks it up and no side of it senses.
void MakeInert(Node* n) {
    if (n->collider) n->collider->enabled = false;
    for (Node* k : n->children()) MakeInert(k);
}

bool Carries(const ProtoNode& pn, const char* cls) {
    for (auto& c : pn.controllers)
        if (c.cls && c.cls->name == cls) return true;
    return false;
}

// Content the row check and the drops rely on: four sensing sides on every wolf, a cell
// controller on every "@DROP" node.
void CheckBoard(const ContentRuleCheck& c) {
    const std::string here = "controllers/Level_30_TapDragDrop/fields/wolfList/";
    const Value* list = c.FieldValue("wolfList");
    for (size_t k = 0; list && k < list->list.size(); ++k) {
        int w = list->list[k].node;
        if (w < 0) {
            c.fault(c.node, here + std::to_string(k), "names no wolf");
            continue;
        }
        const ProtoNode& wolf = c.proto.nodes[w];
        if (wolf.name.find(Constants::Drag) == std::string::npos ||
            wolf.name.find(kWolf) == std::string::npos)
            c.fault(w, "", "a wolf's name needs \"@DRAG\" and \"wolf\"");
        int sides = 0;
        for (size_t i = 0; i < c.proto.nodes.size(); ++i) {
            // Nodes record their parent's index, so the sides are found by scanning the whole list
            // for w. Only direct children count.
            if (c.proto.nodes[i].parent != w) continue;
            if (!Carries(c.proto.nodes[i], "Level_30_CheckColWolf"))
                c.fault(static_cast<int>(i), "", "a wolf's side needs a Level_30_CheckColWolf");
            ++sides;
        }
        if (sides != 4)
            c.fault(w, "",
                    "a wolf needs exactly four sides (children 0 to 3), found " + std::to_string(sides));
    }
    for (size_t i = 0; i < c.proto.nodes.size(); ++i) {
        const ProtoNode& pn = c.proto.nodes[i];
        if (pn.name.find(kDropTag) != std::string::npos && !Carries(pn, "Level_30_DropPos"))
            c.fault(static_cast<int>(i), "", "a \"@DROP\" cell needs a Level_30_DropPos");
    }
}

// The bar's scale x counts frames down; a small one ends the level before it can be read.
void CheckBar(const ContentRuleCheck& c) {
    const std::string here = "controllers/Level_30_CountDownBar/fields/";
    const Value* bar = c.FieldValue("bar");
    if (!bar || bar->node < 0) {
        c.fault(c.node, here + "bar", "names no bar");
        return;
    }
    float x = c.proto.nodes[bar->node].scale.x;
    // With the 0.13 step named in the message, the bar loses 7.8 of scale a second at 60 frames,
    // so the five-second minimum needs 39 above kBarEnd.
    float seconds = (x - kBarEnd) / kBarStepPerFrame / kFramesPerSecond;
    if (seconds < kMinSeconds)
        c.fault(bar->node, "scale",
                "the bar's scale x " + std::to_string(x) + " gives " + std::to_string(seconds) +
                    " s at 0.13 a frame; at least " + std::to_string(static_cast<int>(kMinSeconds)) +
                    " s (scale x " +
                    std::to_string(kBarEnd + kBarStepPerFrame * kFramesPerSecond * kMinSeconds) +
                    ") is needed");
    const Value* lv = c.FieldValue("Lv30");
    if (!lv || lv->node < 0) c.fault(c.node, here + "Lv30", "names no Level_30_TapDragDrop");
}
}  // namespace

// ---- cells ----------------------------------------------------------------------------------

void Level_30_DropPos::Describe(ClassBuilder<Level_30_DropPos>& b) {
    b.field("canDrop", &Level_30_DropPos::canDrop);
}

void Level_30_DropPos::Update() {
    // A droppable cell shows at 0.3 opacity and any other is fully transparent.
    if (auto& s = node()->sprite) s->color = {1, 1, 1, canDrop ? 0.3f : 0.0f};
}

// ---- a wolf's sides -------------------------------------------------------------------------

void Level_30_CheckColWolf::Describe(ClassBuilder<Level_30_CheckColWolf>& b) {
    b.field("isTouch", &Level_30_CheckColWolf::isTouch).field("wolfTouch", &Level_30_CheckColWolf::wolfTouch);
}

void Level_30_CheckColWolf::OnTriggerEnter(Node* other) {
    if (!NameHas(other, Constants::Drag)) return;
    isTouch = true;
    wolfTouch = other;
}

void Level_30_CheckColWolf::OnTriggerExit(Node* other) {
    // wolfTouch keeps its last value after an exit, so it means something only while isTouch is
    // true.
    if (NameHas(other, Constants::Drag)) isTouch = false;
}

// Works the contact out afresh from where the wolves stand now, instead of relying on earlier
// enter and exit events. If several wolves overlap this side, the last one in the list is kept.
void Level_30_CheckColWolf::Sense(const std::vector<Ref<Node>>& wolves) {
    Node* side = node();
    Physics& physics = Engine::Get().physics();
    isTouch = false;
    for (auto& w : wolves) {
        Node* wolf = w.get();
        // A side's own wolf is skipped, or it could count as its own neighbour; hidden wolves are
        // skipped too.
        if (!wolf || wolf == side->parent() || !wolf->activeInHierarchy()) continue;
        if (!physics.Overlaps(side, wolf)) continue;
        isTouch = true;
        wolfTouch = wolf;
    }
}

// ---- the board ------------------------------------------------------------------------------

void Level_30_TapDragDrop::Describe(ClassBuilder<Level_30_TapDragDrop>& b) {
    b.field("dropPos", &Level_30_TapDragDrop::dropPos).field("wolfList", &Level_30_TapDragDrop::wolfList);
    b.field("currentSelected", &Level_30_TapDragDrop::currentSelected);
    b.op("KillAll", &Level_30_TapDragDrop::KillAll);
    b.rule(CheckBoard);
}

void Level_30_TapDragDrop::OnPointerPressed() {
    mousePos = WorldPoint(Engine::Get().input().mousePosition()).xy();
    hits = QueryAll(mousePos, rules.pressDistance);
    // The loop runs over a copy, so a change to hits while it runs cannot disturb it.
    std::vector<RayHit> pressed = hits;
    for (auto& h : pressed) {
        Node* wolf = h.node.get();
        if (!NameHas(wolf, Constants::Drag)) continue;
        PickUp(wolf, mousePos);
        // The free cells beside it light up; cells with a wolf on them never do.
        for (int i = 0; i < 4; ++i)
            if (Node* side = wolf->child(i))
                for (auto& s : QueryAll(side->position().xy(), rules.pressDistance))
                    if (auto* cell = CellOf(s)) cell->canDrop = true;
        // This pass has to follow the lighting above, which marks cells without asking whether
        // they are taken. It also unmarks the cell the picked wolf stands on.
        for (auto& cell : dropPos) {
            if (!cell) continue;
            for (auto& s : QueryAll(cell->node()->position().xy(), rules.pressDistance))
                if (NameHas(s.node.get(), kWolf)) cell->canDrop = false;
        }
    }
    if (!currentSelected) return;
    // Remembers the cell under the wolf at the press, the one it leaves if the drop succeeds.
    for (auto& h : QueryAll(HeldPos(), rules.pressDistance))
        if (auto* cell = CellOf(h)) oldpos = cell;
}

// Needs a held wolf. The first marked cell among the hits is taken, and both outcomes end with all
// listed cells unmarked, so no mark outlives the drag.
void Level_30_TapDragDrop::OnPointerDrop() {
    Node* wolf = currentSelected.get();
    Level_30_DropPos* to = nullptr;
    for (auto& h : hits) {
        auto* cell = CellOf(h);
        if (cell && cell->canDrop) {
            to = cell;
            break;
        }
    }
    if (!to) {
        // Off the board, onto a wolf or a cell too far: back where it was, without a word.
        wolf->SetPosition({originalPos, 0});
        BlockAllCells();
        return;
    }
    // The wolf must stand in its new cell before CheckDrop runs, because the sides sense from
    // current positions.
    wolf->SetPosition(to->node()->position());
    if (oldpos) oldpos->canDrop = true;
    CheckDrop();
    BlockAllCells();
}

void Level_30_TapDragDrop::BlockAllCells() {
    for (auto& cell : dropPos)
        if (cell) cell->canDrop = false;
}

bool Level_30_TapDragDrop::CheckDrop() {
    // Wolves that did not move sense again as well, since the moved one may have joined or left
    // them.
    for (auto& w : wolfList)
        for (int i = 0; i < 4; ++i)
            if (auto* s = SensorOf(w.get(), i)) s->Sense(wolfList);
    for (auto& w : wolfList) {
        Node* wolf = w.get();
        if (!wolf) continue;
        auto* s0 = SensorOf(wolf, 0);
        auto* s1 = SensorOf(wolf, 1);
        auto* s2 = SensorOf(wolf, 2);
        auto* s3 = SensorOf(wolf, 3);
        Node *first = nullptr, *second = nullptr;
        // The wolf under test is the middle of the row: it needs contact on both sides of one
        // pair, 0 with 1 or 2 with 3. Contact on 0 and 2 alone makes no row, and the second pair
        // is looked at only when the first fails.
        if (s0 && s1 && s0->isTouch && s1->isTouch) {
            first = s0->wolfTouch.get();
            second = s1->wolfTouch.get();
        } else if (s2 && s3 && s2->isTouch && s3->isTouch) {
            first = s2->wolfTouch.get();
            second = s3->wolfTouch.get();
        } else {
            continue;
        }
        ++countWin;
        std::vector<Node*> row{wolf, first, second};
        // The originals are hidden, not destroyed, so Blink can still copy them.
        for (Node* n : {first, second, wolf})
            if (n) n->SetActive(false);
        Blink(row);
        // Erasing shifts the list and leaves w unusable, which is why plain pointers were taken
        // beforehand and why the function returns without going on with the loop.
        std::erase_if(wolfList, [&](const Ref<Node>& r) {
            return r.get() == wolf || r.get() == first || r.get() == second;
        });
        // The cleared rows have already left wolfList, so KillAll hides just the wolves that
        // remain. isWin is what the countdown reads to stop.
        if (countWin >= 2) {
            GameManager::Win();
            isWin = true;
            if (auto* root = Root()) root->PlayWinEff(winEff.get());
            KillAll();
        }
        return true;  // one row a check: a second waits for the next drop
    }
    return false;
}

// Shows the cleared row flashing through short-lived copies, so the real wolves can leave play at
// once.
void Level_30_TapDragDrop::Blink(std::vector<Node*> row) {
    std::vector<Ref<Node>> copies;
    for (Node* n : row) {
        if (!n) continue;
        Node* copy = Engine::Get().Instantiate(n, node(), false);
        if (!copy) continue;
        copy->localPosition = n->position();
        MakeInert(copy);
        // A copy of a hidden wolf has to be switched on before it can be seen.
        copy->SetActive(true);
        copies.push_back(copy);
    }
    auto flip = [copies] {
        for (auto& c : copies)
            if (c) c->SetActive(!c->activeSelf());
    };
    // Starting visible, the copies go off at 0.15, on at 0.30, off at 0.45 and on at 0.60, then
    // are destroyed at 0.75. Each call holds Refs and tests them, as a copy may be gone by then.
    for (float t : {0.15f, 0.30f, 0.45f, 0.60f}) tween::DelayedCall(t, flip);
    tween::DelayedCall(0.75f, [copies] {
        for (auto& c : copies)
            if (c) Engine::Get().Destroy(c.get());
    });
}

void Level_30_TapDragDrop::KillAll() {
    for (auto& w : wolfList)
        if (w) w->SetActive(false);
}

// ---- the countdown --------------------------------------------------------------------------

void Level_30_CountDownBar::Describe(ClassBuilder<Level_30_CountDownBar>& b) {
    b.field("bar", &Level_30_CountDownBar::bar).field("Lv30", &Level_30_CountDownBar::Lv30);
    b.field("wolfList", &Level_30_CountDownBar::wolfList).field("winEff", &Level_30_CountDownBar::winEff);
    b.field("player", &Level_30_CountDownBar::player);
    b.op("WolfMove", &Level_30_CountDownBar::WolfMove);
    b.rule(CheckBar);
}

void Level_30_CountDownBar::Update() {
    // A loss, a win on the board or a missing bar each stops the counting.
    if (isLose || (Lv30 && Lv30->isWin) || !bar) return;
    if (auto* root = RootGameobject::Of(node())) {
        // An open hint or pause screen freezes the bar, so no time is lost behind it.
        if (root->hint && root->hint->activeInHierarchy()) return;
        if (root->pause && root->pause->node()->activeInHierarchy()) return;
    }
    // Counted in frames, not seconds: the bar's starting scale is the time limit.
    scale = bar->localScale;
    scale.x -= kBarStepPerFrame;
    bar->localScale = scale;
    if (scale.x > kBarEnd) return;
    WolfMove();
    // Set so that later frames return at the top and the defeat is started once from here.
    isLose = true;
    Ref<Node> gone = player;
    Ref<Node> level(LiveLevel(node()));
    // The player disappears halfway through the wolves' one-second move, provided the level is
    // still live.
    tween::DelayedCall(0.5f, [gone, level] {
        if (gone && IsLive(level)) gone->SetActive(false);
    });
}

// Moves this controller's own wolfList, separate from the board's list, to the origin, then shows
// the wrong mark and asks the scene root for the restart. Without a scene root only the move
// happens.
void Level_30_CountDownBar::WolfMove() {
    for (auto& w : wolfList)
        if (w) tween::MoveTo(w.get(), {0, 0, 0}, 1.0f);
    if (auto* root = RootGameobject::Of(node())) {
        root->WrongEff(winEff.get());
        root->RestartWhenLose();
    }
}

}  // namespace aha
