#include "levels/level_33.h"

#include <optional>
#include <string>

#include "core/constants.h"
#include "core/level.h"
#include "core/root_gameobject.h"
#include "levels/player_fire.h"
#include "platform/engine.h"
#include "platform/registry/proto.h"

namespace aha {
namespace {

// The index a sign's name gives into posList: its digits; none when it has none.
std::optional<int> SignIndex(std::string_view name) {
    long long v = 0;
    bool any = false;
    for (char ch : name) {
        if (ch < '0' || ch > '9') continue;
        any = true;
        v = v * 10 + (ch - '0');
        if (v > 1000000) return std::nullopt;
    }
    if (!any) return std::nullopt;
    return static_cast<int>(v);
}

// Every sign bound to Unlock must name an entry of posList, and sign "2" needs its simple
// animation; otherwise the press would read past the list or play nothing.
void CheckSigns(const ContentRuleCheck& c) {
    const Value* list = c.FieldValue("posList");
    size_t entries = list ? list->list.size() : 0;
    for (size_t i = 0; i < c.proto.nodes.size(); ++i) {
        const ProtoNode& pn = c.proto.nodes[i];
        for (size_t k = 0; k < pn.onClick.size(); ++k) {
            const ProtoBinding& b = pn.onClick[k];
            if (b.node != c.node || b.method != "Unlock" || b.arg.node < 0) continue;
            const ProtoNode& sign = c.proto.nodes[b.arg.node];
            std::string at = "button/onClick/" + std::to_string(k);
            if (sign.name == "2") {
                if (!sign.simpleAnimation)
                    c.fault(static_cast<int>(i), at,
                            "sign \"2\" wobbles with its simple animation, but has none");
                continue;
            }
            auto index = SignIndex(sign.name);
            if (!index)
                c.fault(
                    static_cast<int>(i), at,
                    "sign \"" + sign.name + "\" has no digits: Unlock reads them as an index into posList");
            else if (static_cast<size_t>(*index) >= entries)
                c.fault(static_cast<int>(i), at,
                        "sign \"" + sign.name + "\" names posList entry " + std::to_string(*index) +
                            ", but posList has " + std::to_string(entries) + " entries");
        }
    }
}

}  // namespace

void Level_33_DragDropWin::Describe(ClassBuilder<Level_33_DragDropWin>& b) {
    b.field("rat", &Level_33_DragDropWin::rat);
    b.field("posRat1", &Level_33_DragDropWin::posRat1).field("posRat2", &Level_33_DragDropWin::posRat2);
    b.field("posRat3", &Level_33_DragDropWin::posRat3).field("posRat4", &Level_33_DragDropWin::posRat4);
    b.field("posRat5", &Level_33_DragDropWin::posRat5).field("posRat6", &Level_33_DragDropWin::posRat6);
    b.field("posRat7", &Level_33_DragDropWin::posRat7);
    b.field("posWrong1", &Level_33_DragDropWin::posWrong1)
        .field("posWrong2", &Level_33_DragDropWin::posWrong2);
    b.field("water", &Level_33_DragDropWin::water).field("corn", &Level_33_DragDropWin::corn);
    b.field("posList", &Level_33_DragDropWin::posList);
    b.field("stone", &Level_33_DragDropWin::stone).field("BirdList", &Level_33_DragDropWin::BirdList);
    b.field("currentSelected", &Level_33_DragDropWin::currentSelected);
    b.op("Unlock", &Level_33_DragDropWin::Unlock);
    b.op("RatMoveWater", &Level_33_DragDropWin::RatMoveWater);
    b.op("RatMoveCorn1", &Level_33_DragDropWin::RatMoveCorn1);
    b.op("RatMoveCorn2", &Level_33_DragDropWin::RatMoveCorn2);
    b.op("PlayerFire", &Level_33_DragDropWin::PlayerFire);
    b.rule(CheckSigns);
}

void Level_33_DragDropWin::Update() {
    if (!isLose) LevelDragDrop::Update();
}

void Level_33_DragDropWin::OnPointerDrop() {
    if (!FirstHitTagged(hits, Constants::Drop)) {
        ReturnHeld();
        return;
    }
    isLose = true;
    ReportWin(node(), winEff.get());
}

void Level_33_DragDropWin::Unlock(Node* button) {
    if (isLose || !button) return;
    const std::string& name = button->name;
    if (name == "0") {
        RatMoveWater();
        isLose = true;
    } else if (name == "4") {
        RatMoveCorn1();
        isLose = true;
    } else if (name == "3") {
        RatMoveCorn2();
        isLose = true;
    }
    if (name == "2") {
        anim::PlaySimple(button);
        return;
    }
    auto index = SignIndex(name);
    if (!index || *index >= static_cast<int>(posList.size()) || !posList[*index]) {
        // The content check names such a sign; in the game it stays where it is.
        LogError("level 33: sign \"" + name + "\" names no entry of posList (" +
                 std::to_string(posList.size()) + " entries)");
        return;
    }
    tween::MoveTo(button, posList[*index]->position(), 0.3f);
}

void Level_33_DragDropWin::RatPath(std::initializer_list<Leg> legs, float seconds, Ref<Node> wrongAt,
                                   Ref<Node> eaten) {
    std::vector<tween::Leg> path;
    for (auto& l : legs)
        if (l.to) path.push_back({l.to->position(), l.seconds});
    if (rat) tween::MovePath(rat.get(), std::move(path));
    // The end is timed from the start of the path, not from the rat's arrival.
    Ref<Level_33_DragDropWin> self(this);
    Ref<Node> level(LiveLevel(node()));
    tween::DelayedCall(seconds, [self, level, wrongAt, eaten] {
        if (!self || !IsLive(level)) return;  // the level was left
        if (auto* root = self->Root()) {
            root->WrongEff(wrongAt.get());
            root->RestartWhenLose();
        }
        if (eaten) eaten->SetActive(false);
    });
}

void Level_33_DragDropWin::RatMoveWater() {
    RatPath({{posRat1, 0.5f}, {posRat2, 1.0f}, {posRat3, 0.5f}}, 2.0f, posWrong1, water);
}

void Level_33_DragDropWin::RatMoveCorn1() {
    RatPath({{posRat4, 1.0f}}, 1.0f, posWrong2, corn);
}

void Level_33_DragDropWin::RatMoveCorn2() {
    RatPath({{posRat5, 0.5f}, {posRat6, 0.7f}, {posRat7, 0.7f}}, 2.0f, posWrong2, corn);
}

void Level_33_DragDropWin::TriggerEventOnDrop() {
    if (NameHas(currentSelected.get(), Constants::Drag) && isReturnable) WrongDropAtHeld(true);
}

void Level_33_DragDropWin::PlayerFire() {
    aha::PlayerFire(stone.get(), BirdList);
}

}  // namespace aha
