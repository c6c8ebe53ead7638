#include "levels/level_9.h"

#include "core/root_gameobject.h"

namespace aha {

void LevelHold_Lv9::Describe(ClassBuilder<LevelHold_Lv9>& b) {
    b.op("Hold", &LevelHold_Lv9::Hold).op("ReleaseHold", &LevelHold_Lv9::ReleaseHold);
    b.op("WinEff", &LevelHold_Lv9::WinEff);
}

void LevelHold_Lv9::Hold() {
    StartTask(this, Countdown(), "countdown");
}

void LevelHold_Lv9::ReleaseHold() {
    StopAllTasks(this);
}

void LevelHold_Lv9::WinEff() {
    if (auto* root = Root()) root->PlayWinEff(winEff.get());
}

Task LevelHold_Lv9::Countdown() {
    co_await WaitSeconds(2);
    ReportWin(node(), winEff.get());
}

}  // namespace aha
