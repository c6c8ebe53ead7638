// Level 26: dragonflies flying low bring rain. The level is won when all three dragonflies
// have been dropped at world y -0.8 or lower: smoke, the fire fades out, the picture turns
// rainy and the win follows two seconds later. The sun and the enemy dropped anywhere jump back
// with the wrong-answer mark; everything else stays where it is left.
#pragma once

#include "levels/drag_drop.h"

namespace aha {

class Level_26_MoveDrag : public LevelDragDrop {
  public:
    Level_26_MoveDrag() : LevelDragDrop(FingerOnlyTouchRules()) {}
    static void Describe(ClassBuilder<Level_26_MoveDrag>& b);

    Ref<Node> dragonfly1, dragonfly2, dragonfly3;  // their heights decide the win
    Ref<Node> smokePart;                           // shown on the win
    Ref<Node> fireOn;                              // faded out on the win
    std::vector<Ref<Node>> disable;                // hidden on the win
    std::vector<Ref<Node>> enable;                 // shown on the win

    void TriggerEventOnDrop() override;  // the drop step
    void CheckPos();                     // the win test
    bool CheckDrop() override;           // the family's test, reporting only Win(); unused here

  protected:
    void OnTouchEnded() override;
};

}  // namespace aha
