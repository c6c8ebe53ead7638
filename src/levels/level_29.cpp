#include "levels/level_29.h"

#include "core/constants.h"
#include "core/game_manager.h"
#include "core/level.h"
#include "core/root_gameobject.h"
#include "platform/engine.h"

namespace aha {
namespace {
constexpr const char* kBug = "@BUG";
// The shake's push on the tree's scale. Written for a picture at scale 100, where 11 is a
// wobble of a tenth; our trees stand at scale 1, so the same wobble is 0.11.
constexpr Vec3 kShakePunch{0.11f, 0.11f, 0.11f};

Node* Entry(const std::vector<Ref<Node>>& list, size_t i) {
    return i < list.size() ? list[i].get() : nullptr;
}
}  // namespace

void Level_29_TapDragDrop::Describe(ClassBuilder<Level_29_TapDragDrop>& b) {
    b.field("tree", &Level_29_TapDragDrop::tree).field("worm", &Level_29_TapDragDrop::worm);
    b.field("wormHooked", &Level_29_TapDragDrop::wormHooked);
    b.field("enable", &Level_29_TapDragDrop::enable).field("disable", &Level_29_TapDragDrop::disable);
    b.field("currentSelected", &Level_29_TapDragDrop::currentSelected);
    b.op("ShakeTree", &Level_29_TapDragDrop::ShakeTree);
    // The catch shows and hides two entries of each list by index.
    b.rule([](const ContentRuleCheck& c) {
        for (const char* list : {"enable", "disable"}) {
            const Value* v = c.FieldValue(list);
            size_t n = v ? v->list.size() : 0;
            if (n < 2)
                c.fault(c.node, std::string("controllers/Level_29_TapDragDrop/fields/") + list,
                        "needs two entries (the catch uses entries 0 and 1), found " + std::to_string(n));
        }
    });
}

void Level_29_TapDragDrop::Start() {
    if (tree) treeScale = tree->localScale;
}

void Level_29_TapDragDrop::ShakeTree() {
    if (countShake == 5 && worm && !worm->activeSelf()) {
        worm->SetActive(true);
        tween::MoveY(worm.get(), -0.5f, 2.0f);
    }
    ++countShake;
    Node* t = tree.get();
    if (!t) return;
    // Shakes overlap when the taps come quickly; each one ends by easing the tree back to the
    // first frame's scale, so none leaves it grown.
    Ref<Node> ref(t);
    Vec3 rest = treeScale;
    tween::PunchScale(t, kShakePunch, 1.0f, 10, 1).OnComplete([ref, rest] {
        if (ref) tween::ScaleTo(ref.get(), rest, 0.3f);
    });
}

void Level_29_TapDragDrop::OnPointerDrop() {
    Node* held = currentSelected.get();
    for (auto& h : hits) {
        if (!NameHas(h.node.get(), Constants::Drop) || !NameHas(held, kBug)) continue;
        held->SetActive(false);
        if (wormHooked) wormHooked->SetActive(true);
        // The win flag goes up now, so the scene root plays no other mark while the catch shows.
        GameManager::isWin = true;
        Ref<Level_29_TapDragDrop> self(this);
        Ref<Node> level(LiveLevel(node()));
        tween::DelayedCall(2.0f, [self, level] {
            if (!self || !IsLive(level)) return;  // the level was left in the meantime
            GameManager::Win();
            if (auto* root = self->Root()) root->PlayV(self->winEff.get());
        });
        for (size_t i : {0u, 1u})
            if (Node* n = Entry(enable, i)) n->SetActive(true);
        for (size_t i : {1u, 0u})
            if (Node* n = Entry(disable, i)) n->SetActive(false);
        if (Node* n = Entry(enable, 0)) tween::MoveTo(n, {-1.2f, -1.4f, 0}, 1.0f);
        if (Node* n = Entry(enable, 1)) tween::MoveTo(n, {-0.2f, -1.5f, 0}, 1.0f);
    }
    ReturnHeld();
}

}  // namespace aha
