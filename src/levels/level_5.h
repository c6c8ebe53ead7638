// Level 5: collect seven treasures. Tapping fills the inventory bar (Level_TapGetItemToInventory);
// the candy, once tapped, can be dragged to a trigger spot that reveals the next stage of the
// picture (LevelDragDrop_Lv5). Both controllers sit on the same node.
#pragma once
#include <vector>

#include "levels/drag_drop.h"

namespace aha {

// Release: the trigger step, then the object always goes back where it was picked up.
// There is no win-drop test; the inventory controller wins the level.
class LevelDragDrop_Lv5 : public LevelDragDrop {
  protected:
    void OnTouchEnded() override;
};

class Level_TapGetItemToInventory : public Controller {
  public:
    static void Describe(ClassBuilder<Level_TapGetItemToInventory>& b);

    // content
    Picture spriteGotItem;             // put into a filled slot
    std::vector<Ref<Node>> Inventory;  // the slots, by the digit in an item's name
    Ref<Node> keo;                     // the candy; removed when slot 4 fills
    Ref<Node> winPos;
    int level = -1;                // 5: the level-5 tap rules
    Ref<Node> TRIGGER1, TRIGGER2;  // shown by the "@TRIGGER1" / "@TRIGGER2" spots
    Template particle;             // sparkle shown at a filled slot

    // working state
    Touch touch;
    RayHit Hit;
    Vec2 touchConvert;
    int count = 0;

    void Update() override;
    void MoveToInventory(Node* objParam);
    void ExecuteTargetLevelOnly();
};

}  // namespace aha
