// Level 35: milk to cheese by a chain of drops. The empty can onto the goat gives milk, the
// milk onto the fire boils it, the lemon onto the boiled milk curdles it, the spoon onto the
// curds brings up the stirring; five stirs make the cheese. A drop that fits no step goes back
// without a word. The stage follows only from what is dropped where.
#pragma once
#include "levels/drag_drop.h"

namespace aha {

class Level_35_DragDropManyThing : public LevelDragDrop {
  public:
    static void Describe(ClassBuilder<Level_35_DragDropManyThing>& b);
    Level_35_DragDropManyThing() : LevelDragDrop(DefaultDragRules(DragInput::Pointer)) {}

    Ref<Node> goat, milked, emptyMilk, boiledMilk, boiledMilk2, fire, fruit, cheese;  // the stages
    Ref<Node> animationQuaySua;                                                       // the stirring skeleton
    bool canSlide = false;  // working: the spoon is in, stirs count
    int countSlide = 0;     // working: stirs so far
    Ref<Node> stone;        // PlayerFire only
    std::vector<Ref<Node>> BirdList;

    // One stir; bound by the content to the pot's slide event.
    void PointSlide();
    void TriggerEventOnDrop() override;
    void PlayerFire();

  protected:
    // The release is matched where the finger last was, not where the object is.
    void OnPointerReleased() override;
};

}  // namespace aha
