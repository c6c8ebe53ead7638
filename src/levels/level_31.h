// Level 31: count the ropes with plus, minus and OK; the right count is 10. Every rope can be
// dragged aside with the pointer and stays where it is left, so that the ones hiding under
// others come to light.
#pragma once
#include "levels/drag_drop.h"

namespace aha {

class Level_31_DragRope : public LevelDragDrop {
  public:
    static void Describe(ClassBuilder<Level_31_DragRope>& b);
    Level_31_DragRope() : LevelDragDrop(Rules()) {}

    Ref<Node> text;  // the count label; its first text comes from the content
    int count = 0;   // working: the count entered, unbounded both ways

    void Add();
    void Remove();
    void Ok();

  protected:
    // Letting go makes no query and no decision: the rope stays where it is.
    void OnPointerReleased() override { currentSelected = nullptr; }

  private:
    static DragRules Rules();
    void ShowCount();
};

}  // namespace aha
