// Level 22: the sheep's fence. The fence button puts up one piece a press; once all stand, the
// next press puts the button away and lets the stone be dragged. The stone dropped on the gap
// ("#DROP") fills it; the check button wins once it has, and is wrong before.
#pragma once

#include "levels/drag_drop.h"

namespace aha {

class Level_22_Tap_DragDrop : public LevelDragDrop {
  public:
    Level_22_Tap_DragDrop() : LevelDragDrop(FingerOnlyTouchRules()) {}
    static void Describe(ClassBuilder<Level_22_Tap_DragDrop>& b);

    std::vector<Ref<Node>> Fence;  // the fence pieces, shown one a press in list order
    int count = 0;                 // pieces shown so far
    Ref<Node> button;              // the fence button, put away once every piece stands
    bool canDrag = false;          // working: the stone may be picked up
    bool stoneDrop = false;        // working: something was dropped on "#DROP"

    void SpawnFence();
    void ButtonCheckFence();
    void TriggerEventOnDrop() override;  // the drop step
    bool CheckDrop() override;           // the family's test, reporting only Win(); unused here

  protected:
    void OnTouchBegan() override;
    void OnTouchEnded() override;
};

}  // namespace aha
