// Level 11: the straw dropped on the fire place, then the stick on its spot, then the stick
// rubbed fast. The first five rubs count on the label; the sixth sets the fire going and the
// level is won three seconds later. The stick dropped before the straw, or either dropped off
// its spot, is a wrong drop.
#pragma once
#include "levels/drag_drop.h"

namespace aha {

class Level_11_FastSlideDetect : public LevelDragDrop {
  public:
    static void Describe(ClassBuilder<Level_11_FastSlideDetect>& b);
    Level_11_FastSlideDetect() : LevelDragDrop(Rules()) {}

    Ref<Node> animView;         // the straw and fire skeleton; inactive at the start
    Ref<Node> romlua;           // the burning fire shown after the win
    Ref<Node> wood;             // hidden when the straw is placed
    Ref<Node> text;             // shows the rubs counted
    int count = 0;              // working: rubs counted
    bool isAbleToWin = false;   // working: the stick is in place, rubs count
    bool isWin = false;         // working: the win is scheduled
    bool canDropStick = false;  // working: the straw is in place

    // One slide of the placed stick; bound by the content to the rub spot's slide event.
    void SlideDetect();

  protected:
    void OnPointerDrop() override;

  private:
    static DragRules Rules() {
        DragRules r = DefaultDragRules(DragInput::Pointer);
        r.releaseDistance = 1000;  // the trigger step's query
        return r;
    }
};

}  // namespace aha
