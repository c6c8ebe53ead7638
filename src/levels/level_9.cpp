/*
 * Runs a hold twice over, as a countdown task that wins and as a bar that only shows progress.
 * Hold starts Countdown and ReleaseHold stops it, while HoldGauge adds up frame time between Begin
 * and End. The two share no state, so seconds must equal the countdown's wait for the bar to fill
 * at the win.
 */
#include "levels/level_9.h"

#include <algorithm>

#include "core/root_gameobject.h"
#include "platform/engine.h"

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

void HoldGauge::Describe(ClassBuilder<HoldGauge>& b) {
    b.field("gauge", &HoldGauge::gauge).field("fill", &HoldGauge::fill).field("seconds", &HoldGauge::seconds);
    b.op("Begin", &HoldGauge::Begin).op("End", &HoldGauge::End);
}

void HoldGauge::Start() {
    if (Node* g = gauge.get()) g->SetActive(false);
}

void HoldGauge::Begin() {
    holding_ = true;
    held_ = 0;
    if (Node* g = gauge.get()) g->SetActive(true);
    Show(0);
}

void HoldGauge::End() {
    holding_ = false;
    if (Node* g = gauge.get()) g->SetActive(false);
}

void HoldGauge::Update() {
    if (!holding_) return;
    held_ += Engine::Get().deltaTime();
    // Zero or negative seconds give a full bar without a division.
    Show(seconds > 0 ? std::min(1.0f, held_ / seconds) : 1.0f);
}

void HoldGauge::Show(float part) {
    Node* f = fill.get();
    if (!f || !f->sprite) return;
    float width = f->sprite->size.x;
    f->localScale.x = part;
    // With width 4 and part 0.25 the centre moves to -1.5 and the bar spans -2 to -1; full, it
    // spans -2 to 2.
    f->localPosition.x = -width * (1 - part) / 2;  // the left edge stays put
}

Task LevelHold_Lv9::Countdown() {
    co_await WaitSeconds(2);
    ReportWin(node(), winEff.get());
    WinDisplay();  // the girl's "Oh no!" must not stay up over the caught balloon
}

}  // namespace aha
