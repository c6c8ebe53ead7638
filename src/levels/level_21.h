// Level 21: a race to the finish line. Two Level_21_UpdateMove movers, the dog's and the
// player's figure, run a fixed distance per frame; the figure waits while the player holds
// something. Any draggable dropped on the "#Meat" node stops the dog and wins. The dog
// reaching the line loses, and the level starts again.
#pragma once

#include "levels/drag_drop.h"

namespace aha {

class Level_21_UpdateMove : public Controller {
  public:
    static void Describe(ClassBuilder<Level_21_UpdateMove>& b);

    bool canMove = true;              // the node moves while true
    Ref<Level_21_UpdateMove> player;  // the other runner, stopped with this one at the line
    Ref<Node> wrongEff;               // where the wrong-answer mark shows when the race is lost

    void Update() override;
};

class Level_21_DragDrop : public LevelDragDrop {
  public:
    Level_21_DragDrop() : LevelDragDrop(FingerOnlyTouchRules()) {}
    static void Describe(ClassBuilder<Level_21_DragDrop>& b);

    Ref<Level_21_UpdateMove> playerMove;  // the player's figure
    Ref<Level_21_UpdateMove> dogMove;     // the dog

    void Update() override;
    void TriggerEventOnDrop() override;  // the drop step
    bool CheckDrop() override;           // the family's test, reporting only Win(); unused here

  protected:
    void OnTouchBegan() override;
    void OnTouchEnded() override;
};

}  // namespace aha
