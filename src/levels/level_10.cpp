#include "levels/level_10.h"

#include <cmath>

#include "platform/engine.h"

namespace aha {

void Level_10_DragDrop::OnTouchBegan() {
    if (isAbleToWin) {
        touchConvert = WorldPoint(touch.position).xy();
        Hit = QueryFirst(touchConvert, rules.pressDistance);
        if (NameHas(Hit.node.get(), rules.dragTag)) {
            // The way is open: touching a draggable is enough, nothing is picked up.
            ReportWin(node(), winEff.get());
            return;
        }
    }
    LevelDragDrop::OnTouchBegan();
}

void Level_10_DragDrop::OnTouchEnded() {
    // Every drop fails, whatever the object and isReturnable say: the mark shows where the
    // object was let go, then it jumps back.
    WrongDropAtHeld();
    currentSelected = nullptr;
}

void Level_10_Shake::Describe(ClassBuilder<Level_10_Shake>& b) {
    b.field("level10", &Level_10_Shake::level10);
    b.field("cave2", &Level_10_Shake::cave2).field("cave3", &Level_10_Shake::cave3);
    b.field("cave4", &Level_10_Shake::cave4);
    b.field("cave2fall", &Level_10_Shake::cave2fall).field("cave3fall", &Level_10_Shake::cave3fall);
    b.field("cave4fall", &Level_10_Shake::cave4fall);
}

static void Swap(const Ref<Node>& standing, const Ref<Node>& fallen) {
    if (standing) standing->SetActive(false);
    if (fallen) fallen->SetActive(true);
}

void Level_10_Shake::Update() {
    if (std::fabs(Engine::Get().input().acceleration().y) > 1.5f) {
        LogInfo("BEM BEM BEM");
        ++countShake;
    }
    if (countShake <= 10) return;
    Swap(cave2, cave2fall);
    if (countShake <= 20) return;
    Swap(cave3, cave3fall);
    if (countShake <= 30) return;
    Swap(cave4, cave4fall);
    if (level10) level10->isAbleToWin = true;
}

}  // namespace aha
