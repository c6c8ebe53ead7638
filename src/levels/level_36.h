// Level 36: the leaf, the fruit and the shirt dragged onto the scarecrow show its hat, head and
// shirt; after the third the bird flies off and the level is won two seconds later. Any other
// drop goes back without a word.
#pragma once
#include "levels/drag_drop.h"

namespace aha {

class Level_36_ScareCrowPumkin : public LevelDragDrop {
  public:
    static void Describe(ClassBuilder<Level_36_ScareCrowPumkin>& b);
    Level_36_ScareCrowPumkin() : LevelDragDrop(DefaultDragRules(DragInput::Pointer)) {}

    Ref<Node> leaf, fruit, shirt;  // the pieces shown on the scarecrow
    Ref<Node> bird;                // flies off after the third piece
    int countWin = 0;              // working: pieces placed
    Ref<Node> stone;               // PlayerFire only
    std::vector<Ref<Node>> BirdList;

    void TriggerEventOnDrop() override;
    void PlayerFire();

  protected:
    void OnPointerDrop() override;

  private:
    Node* PieceFor(const Node* held) const;
};

}  // namespace aha
