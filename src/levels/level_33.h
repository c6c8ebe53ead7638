// Level 33: a rat, paths to the water and the corn, and numbered signs. Pressing sign 0, 3 or 4
// sends the rat down its path, which loses and restarts the level; sign 2 wobbles; every
// other sign slides to its own place in posList (by the digits of its name). A "@DRAG" object
// dropped on a "@DROP" node wins.
#pragma once
#include "levels/drag_drop.h"
#include "levels/rat_path.h"

namespace aha {

class Level_33_DragDropWin : public LevelDragDrop {
  public:
    static void Describe(ClassBuilder<Level_33_DragDropWin>& b);
    Level_33_DragDropWin() : LevelDragDrop(DefaultDragRules(DragInput::Pointer)) {}

    Ref<Node> rat;
    Ref<Node> posRat1, posRat2, posRat3, posRat4, posRat5, posRat6, posRat7;  // the rat's way points
    Ref<Node> posWrong1, posWrong2;  // where the wrong mark shows at the end of a path
    Ref<Node> water, corn;           // hidden at the end of the water path and the corn paths
    std::vector<Ref<Node>> posList;  // where the signs slide, by the digits of their names
    Ref<Node> stone;                 // PlayerFire only
    std::vector<Ref<Node>> BirdList;
    bool isLose = false;  // working: the level is decided (won or lost); input and Unlock stop

    void Unlock(Node* button);
    void RatMoveWater();
    void RatMoveCorn1();
    void RatMoveCorn2();
    void TriggerEventOnDrop() override;
    void PlayerFire();
    void Update() override;  // the whole input step stops once the level is decided

  protected:
    void OnPointerDrop() override;

  private:
    // The rat walks the legs one after the other; `seconds` after the start the path ends in
    // a loss at `wrongAt`, with `eaten` gone.
    void RatPath(std::initializer_list<RatLeg> legs, float seconds, Ref<Node> wrongAt, Ref<Node> eaten);
};

}  // namespace aha
