// Level 24: count the eggs with plus, minus and OK. The answer is 14, and it is taken only once
// the phone has been turned upside down (that turn tips the last egg out of the nest in the
// tree); two more lie under rocks that drag anywhere and stay. The water bowl and the corn
// sack are pressed onto the rat's way: it runs there, and that is a wrong mark.
#pragma once
#include "levels/drag_drop.h"
#include "levels/rat_path.h"

namespace aha {

class Level_24_FlipDevice : public Controller {
  public:
    static void Describe(ClassBuilder<Level_24_FlipDevice>& b);

    static constexpr float kEggY = 1.7f;  // world y the turn tips the egg to

    Ref<Node> normalEgg;                // the egg the turn moves
    bool isFlip = false;                // turned upside down at least once
    std::vector<Ref<Node>> TurtleList;  // FlipTurtle only

    void Update() override;
    void FlipTurtle();
};

class Level_24_CountEgg : public Controller {
  public:
    static void Describe(ClassBuilder<Level_24_CountEgg>& b);

    static constexpr int kEggs = 14;

    Ref<Node> resultText;  // shows the count
    Ref<Level_24_FlipDevice> level24;
    Ref<Node> wrongPos, winEff;
    int resultInt = 0;  // working: the count entered, unbounded

    void ClickPlus();
    void ClickNimbus();
    void ClickOk();

  private:
    void Show();
};

class Level_24_DragRock : public LevelDragDrop {
  public:
    static void Describe(ClassBuilder<Level_24_DragRock>& b);
    Level_24_DragRock() : LevelDragDrop(DefaultDragRules(DragInput::Pointer)) {}

    Ref<Node> stone1;  // its position goes to the log
    Ref<Node> rat;
    Ref<Node> posRat1, posRat2, posRat3, posRat4, posRat5, posRat6, posRat7;  // the rat's way points
    Ref<Node> posWrong1, posWrong2;  // where the wrong mark shows at the end of a path
    std::vector<Ref<Node>> posList;  // where the pressed buttons go, by the digits of their names
    Ref<Node> stone;                 // PlayerFire only
    std::vector<Ref<Node>> BirdList;

    void Update() override;
    void Unlock(Node* button);
    void RatMoveWater();
    void RatMoveCorn1();
    void RatMoveCorn2();
    void CheckStone() {}
    void TriggerEventOnDrop() override;  // bound by nothing in this level
    void PlayerFire();

  private:
    // The rat walks the legs; `seconds` after the start a wrong mark shows at `wrongAt`.
    void RatPath(std::initializer_list<RatLeg> legs, float seconds, Ref<Node> wrongAt);
    Vec3 loggedStone_{1e9f, 1e9f, 1e9f};
};

}  // namespace aha
