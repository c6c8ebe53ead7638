// Level 27: a fight the player cannot win by strikes alone. Each tap strikes and shortens the
// enemy's health bar; the eleventh tap is the enemy's turn: the fighter goes down and the level
// starts again. Dragging one health bar onto the other's place swaps them, and the next strike
// wins at once.
#pragma once
#include "levels/drag_drop.h"

namespace aha {

class Level_27_HPExchange : public LevelDragDrop {
  public:
    static void Describe(ClassBuilder<Level_27_HPExchange>& b);
    Level_27_HPExchange() : LevelDragDrop(FingerOnlyTouchRules()) {}

    Ref<Node> hp1, hp2;        // the two health bars that swap
    Ref<Node> pos1, pos2;      // where hp1 and hp2 go on the swap
    Ref<Node> animView;        // the fighter's skeleton
    Ref<Node> enemyHPbar;      // the sprite that shrinks with each strike
    Ref<Node> hpbar;           // hidden on the deciding tap
    Ref<Node> sound;           // shown (its sound plays) when the fight is lost
    Ref<Node> wrongpos;        // where the wrong mark shows when the fight is lost
    int count = 0;             // strikes so far
    bool canWin = true;        // working: taps are still taken
    bool canPunchWin = false;  // working: the bars are swapped, the next tap wins
    float originSize = 0;      // working: the enemy bar's first height (0: not read yet)
    float temSize = 0;         // working: its new height

    void Tap1();  // bound to the strike control
    void EnemyHPDown();
    void Tap2();  // the lost fight
    void TriggerEventOnDrop() override;
    bool CheckDrop() override;

  protected:
    void OnTouchBegan() override;  // every tagged hit is picked up in turn; the last stays held
    void OnTouchEnded() override;  // the drop step alone, no win test and no return
};

}  // namespace aha
