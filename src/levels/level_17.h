// Level 17: the chicken's life in five numbered frames. Level_17_DragDrop takes the drops (only
// while exactly one finger is down): egg, nest, hatching egg, chick and cock each on its own
// numbered spot, in any order, then the hen on the last spot wins four seconds later.
// Level_17_MultiTouch slides the wide picture sideways with the second finger while two or
// more are down, so the two never act in the same frame.
#pragma once

#include "levels/drag_drop.h"

namespace aha {

class Level_17_DragDrop : public LevelDragDrop {
  public:
    Level_17_DragDrop() : LevelDragDrop(Rules()) {}
    static void Describe(ClassBuilder<Level_17_DragDrop>& b);

    Ref<Node> trigger2, trigger3, trigger4, trigger5, trigger6, trigger7;  // shown by the chain
    Ref<Node> winPos2;                                                     // where the win mark shows
    int count = 0;       // chain drops so far (content may start it elsewhere; ours leaves 0)
    bool isWin = false;  // working: set with the delayed win

    void ButtonAllFalse();  // the template's wrong buttons: the wrong-answer mark at winEff

  protected:
    void OnTouchEnded() override;

  private:
    static DragRules Rules();
    void ChainStep(Node* held);
};

class Level_17_MultiTouch : public Controller {
  public:
    static void Describe(ClassBuilder<Level_17_MultiTouch>& b);

    Touch touch1;                // touch 1 of the current frame
    Vec3 startTouch0;            // world point of touch 1 when it began
    float currentMoveItemX = 0;  // the node's x when touch 1 began
    Vec2 touchPos0;              // world point of touch 1 this frame
    Vec3 temp;                   // the new position
    Ref<Node> text3;             // shows the node's current position

    void Update() override;
};

}  // namespace aha
