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

}  // namespace aha
