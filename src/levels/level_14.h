// Level 14: a chicken shut in a pen. Three of the pen's walls slide, each along its own axis;
// a wall slid far enough opens its way out and shows its opened picture. The chicken walks
// with the held arrow buttons and carries a sensor on each side: the sensor contact that
// takes the last way still open wins, any other contact makes the chicken run off and the
// level starts again.
#pragma once
#include <string>
#include <vector>

#include "levels/drag_drop.h"

namespace aha {

class Level_14_DragDropAxisLimit : public LevelDragDrop {
  public:
    static void Describe(ClassBuilder<Level_14_DragDropAxisLimit>& b);
    Level_14_DragDropAxisLimit() : LevelDragDrop(DefaultDragRules(DragInput::Touch)) {}

    // Where each wall opens and how far it can be pushed the other way (world units).
    static constexpr float kWall1Opens = 0.5f, kWall1Top = 1.4f, kWall1Cap = 1.38f;
    static constexpr float kSideOpens = 0.1f, kSideRight = 1.1f, kSideCap = 1.05f;
    static constexpr float kHeldZ = 11;

    std::vector<std::string> moveDir;  // the ways out still open to take
    Ref<Node> wall1Ok, wall2Ok, wall3Ok;
    std::vector<RayHit> tapHits;  // working: the press query
    // Working: the chicken has run off or won, so no later contact counts (the run-off crosses
    // walls, and other sensors go on touching things after the win).
    bool chickenDone = false;

  protected:
    void OnTouchBegan() override;
    void OnTouchMoved() override;
    void OnTouchEnded() override { currentSelected = nullptr; }

  private:
    bool Open(Node* wall, const char* dir, Node* opened);
};

// On each of the chicken's four sensors; the sensor's node name is its direction.
class Level_14_ChickenCollider : public Controller {
  public:
    static void Describe(ClassBuilder<Level_14_ChickenCollider>& b);

    static constexpr float kRunOffTo = 10;
    static constexpr float kRunOffSeconds = 2;

    Ref<Level_14_DragDropAxisLimit> level14;
    bool isWin = false;
    std::string temp;
    Ref<Node> winEff;

    void OnTriggerEnter(Node* other) override;
};

// On the chicken: walks it while an arrow button is held. The speed is per frame.
class Level_14_PlayerMove : public Controller {
  public:
    static void Describe(ClassBuilder<Level_14_PlayerMove>& b);

    static constexpr float kWalkSpeed = 0.05f;

    float offsetMoveLeft = 0, offsetMoveRight = 0, offsetMoveUp = 0, offsetMoveDown = 0;
    float speed = 0.1f;

    void Update() override;
    void MoveLeft();
    void MoveRight();
    void MoveUp();
    void MoveDown();
    void TouchUp();
};

}  // namespace aha
