/*
 * Counts taps between the resets of a repeating timer and shows the win on the third.
 */
#include "levels/tap_to_win.h"

#include "core/constants.h"
#include "levels/level_steps.h"
#include "platform/time/tasks.h"

namespace aha {

void LevelSelect::Describe(ClassBuilder<LevelSelect>& b) {
    b.field("displayWinGo", &LevelSelect::displayWinGo).field("unDisplayWinGo", &LevelSelect::unDisplayWinGo);
    b.field("winPos", &LevelSelect::winPos);
    b.op("RefreshCount", &LevelSelect::RefreshCount).op("Btn", &LevelSelect::Btn);
    b.op("DisplayWin", &LevelSelect::DisplayWin);
}

void LevelSelect::Start() {
    // Game time, owned by this controller: the resets stop with the level.
    InvokeRepeating(
        this, [this] { RefreshCount(); }, 2.0f, 2.0f, "RefreshCount");
}

void LevelSelect::RefreshCount() {
    // Also replaces the initial -1, which is what lets Btn start counting.
    tapSameObjectCountToWin = 0;
}

void LevelSelect::Btn(Node* btn) {
    if (tapSameObjectCountToWin == -1) return;
    // Objects carrying the tag share one count, so the three taps may fall on different ones.
    if (!NameHas(btn, Constants::TapMeToWin)) return;
    // Taps 3.5, 3.9 and 4.1 s after Start do not win: the reset at 4 s leaves the count at 1.
    if (++tapSameObjectCountToWin >= 3) DisplayWin();
}

void LevelSelect::DisplayWin() {
    for (auto& n : displayWinGo)
        if (n) n->SetActive(true);
    for (auto& n : unDisplayWinGo)
        if (n) n->SetActive(false);
    ReportWin(node(), winPos.get());
}

}  // namespace aha
