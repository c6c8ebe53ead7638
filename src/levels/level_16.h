// Level 16: the goat at the foot of a cliff. Only the goat dropped on the trampoline
// ("@DROPTRIGGER") counts: it bounces up onto the cliff and the level is won four seconds
// later. Every other drop is wrong and the object jumps back.
#pragma once

#include "levels/drag_drop.h"

namespace aha {

class Level_16_DragDrop : public LevelDragDrop {
  public:
    static void Describe(ClassBuilder<Level_16_DragDrop>& b);

    Ref<Node> trigger2, trigger3;  // shown with trigger1 by the bounce (all inactive at the start)

  protected:
    void OnTouchEnded() override;
};

}  // namespace aha
