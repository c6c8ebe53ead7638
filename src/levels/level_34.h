// Level 34: two flies are buttons; each tap hides its fly with an O mark, the second one wins.
// A "@DRAG" object dropped on a "@DROP" node hides, shows activeList and stays selected; any
// other drop goes back without a word.
#pragma once
#include "levels/drag_drop.h"

namespace aha {

class Level_34_DragDropWin : public LevelDragDrop {
  public:
    static void Describe(ClassBuilder<Level_34_DragDropWin>& b);
    Level_34_DragDropWin() : LevelDragDrop(DefaultDragRules(DragInput::Pointer)) {}

    std::vector<Ref<Node>> activeList;  // shown by a drop on "@DROP"
    Ref<Node> vPos;                     // where the V mark plays on the win
    int countFly = 0;                   // working: flies tapped
    Ref<Node> stone;                    // PlayerFire only
    std::vector<Ref<Node>> BirdList;

    void TapFly(Node* button);
    void TriggerEventOnDrop() override;
    void PlayerFire();

  protected:
    void OnPointerReleased() override;  // the reveal keeps the hidden object selected
};

}  // namespace aha
