// Level 13: loose words and a thought box. Words are dragged freely with the pointer and stay
// where they are left; after each release the box is counted, and exactly the three right
// words inside it, with none of the others, win.
#pragma once
#include "levels/drag_drop.h"

namespace aha {

class Level_13_DragDrop : public LevelDragDrop {
  public:
    static void Describe(ClassBuilder<Level_13_DragDrop>& b);
    Level_13_DragDrop() : LevelDragDrop(DefaultDragRules(DragInput::Pointer)) {}

    std::vector<Ref<Node>> Point;        // words that must stay out of the box
    std::vector<Ref<Node>> wordZInList;  // words that must be in it (three)
    Ref<Node> thinkBox;                  // the box; its collider's bounds are the inside
    int countTextOut = 0;                // working: words of Point in the box at the last check
    int countTextZIn = 0;                // working: words of wordZInList in it

    void CheckWordLeft();

  protected:
    void OnPointerDrop() override { CheckWordLeft(); }

  private:
    int CountInside(const std::vector<Ref<Node>>& words) const;
};

}  // namespace aha
