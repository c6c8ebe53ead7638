// Level 9: keep a finger on the "@HOLD" object for two seconds. A member of the
// drag-and-drop family with no per-frame input at all: the template binds the object's
// pointer-down to Hold and its pointer-up to ReleaseHold.
#pragma once

#include "levels/drag_drop.h"
#include "platform/time/tasks.h"

namespace aha {

class LevelHold_Lv9 : public LevelDragDrop {
  public:
    static void Describe(ClassBuilder<LevelHold_Lv9>& b);

    LevelHold_Lv9() : LevelDragDrop(DefaultDragRules(DragInput::None)) {}

    void Hold();         // starts a two-second countdown (another one beside any running)
    void ReleaseHold();  // stops every countdown: an early release wins nothing
    void WinEff();       // the win mark at winEff (hides the family's WinEff, which only shows it)

  private:
    Task Countdown();
};

// What the player sees of the countdown: a bar over the held object that fills over the
// hold's two seconds of game time while the finger stays down, and goes when it lifts. The
// template binds Begin and End beside Hold and ReleaseHold.
class HoldGauge : public Controller {
  public:
    static void Describe(ClassBuilder<HoldGauge>& b);

    Ref<Node> gauge;    // shown while a hold counts
    Ref<Node> fill;     // its sprite grows from the left edge, from nothing to full width
    float seconds = 2;  // how long the bar takes to fill

    void Start() override;
    void Update() override;
    void Begin();
    void End();

  private:
    void Show(float part);
    bool holding_ = false;
    float held_ = 0;
};

}  // namespace aha
