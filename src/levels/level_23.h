// Level 23: a bird flies back and forth over a nest. Each tap makes it stop and flap for a
// second; the third tap lets its egg go. An egg let go between the two marks over the nest
// lands in it and wins; anywhere else it falls to the ground, breaks, and the level restarts.
#pragma once
#include "levels/drag_drop.h"

namespace aha {

// Pointer-mode member whose drag always snaps back: nothing in the picture can be dropped
// anywhere, the taps are all that count.
class Level_23_TapBird : public LevelDragDrop {
  public:
    static void Describe(ClassBuilder<Level_23_TapBird>& b);
    Level_23_TapBird() : LevelDragDrop(DefaultDragRules(DragInput::Pointer)) {}

    static constexpr int kTapsToDrop = 3;

    Ref<Node> bird;           // child 0 flies, child 1 is the pose held for a second after a tap
    Ref<Node> egg;            // under the bird, inactive until dropped
    Ref<Node> eggPos;         // the height the egg falls to in the nest
    Ref<Node> eggPos2;        // the height it falls to on a miss
    Ref<Node> brokenEggPos1;  // the right end of the nest's range (world x)
    Ref<Node> brokenEggPos2;  // the left end
    Ref<Node> brokenEgg;      // the egg sitting in the nest
    Picture brokenEggSprite;  // the egg after a miss
    Ref<Node> winPos;         // where the win mark shows; moved to a broken egg
    bool canMove = true;      // the bird flies while set
    bool isOver = false;      // the egg has gone; taps do nothing more
    int countTap = 0;         // working

    void PlayerFire();
    void TriggerEventOnDrop() override;

  protected:
    void OnPointerDrop() override { ReturnHeld(); }

  private:
    void Pose(bool flying);
};

class Level_23_BirdMove : public Controller {
  public:
    static void Describe(ClassBuilder<Level_23_BirdMove>& b);

    static constexpr float kEdge = 4;
    static constexpr float kTurnBack = 3.9f;

    Ref<Level_23_TapBird> level23;
    float value = 0.05f;  // world x per frame; its sign is the heading
    Vec3 pos;             // working

    void Update() override;
};

}  // namespace aha
