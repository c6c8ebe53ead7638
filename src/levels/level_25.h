// Level 25: the fish needs air. The soap bubble ("@!Buble") dropped into the bowl ("#DROP")
// plays the win mark at once, fades a picture in over five seconds and wins when it has. Any
// other drop jumps back with the wrong-answer mark where the object lands.
#pragma once

#include "levels/drag_drop.h"

namespace aha {

class Level_25_MoveDog : public LevelDragDrop {
  public:
    Level_25_MoveDog() : LevelDragDrop(FingerOnlyTouchRules()) {}
    static void Describe(ClassBuilder<Level_25_MoveDog>& b);

    Ref<Node> trigger2;  // shown on the win (trigger1, the family's, is the picture faded in)

    void TriggerEventOnDrop() override;  // the drop step
    bool CheckDrop() override;           // the family's test, reporting only Win(); unused here

  protected:
    void OnTouchEnded() override;
};

}  // namespace aha
