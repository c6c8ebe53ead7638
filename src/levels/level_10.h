// Level 10: a cave whose entrance is blocked. Shaking the phone (frames with a strong
// vertical acceleration) knocks three parts of the cave down one after the other; after the
// third, touching a draggable object wins. Until then every drag fails.
#pragma once

#include "levels/drag_drop.h"

namespace aha {

class Level_10_DragDrop : public LevelDragDrop {
  public:
    static void Describe(ClassBuilder<Level_10_DragDrop>& b) {
        b.field("isAbleToWin", &Level_10_DragDrop::isAbleToWin);
    }

    bool isAbleToWin = false;  // set by the shake: the next press on a draggable wins

  protected:
    void OnTouchBegan() override;
    void OnTouchEnded() override;
};

class Level_10_Shake : public Controller {
  public:
    static void Describe(ClassBuilder<Level_10_Shake>& b);

    int countShake = 0;  // working: frames counted with |accel y| > 1.5, never lowered
    Ref<Level_10_DragDrop> level10;
    Ref<Node> cave2, cave3, cave4;
    Ref<Node> cave2fall, cave3fall, cave4fall;

    void Update() override;
};

}  // namespace aha
