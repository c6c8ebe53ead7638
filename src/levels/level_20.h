// Level 20: the tiger is far too big for its cage. Every drag fails (the dropped object jumps
// back with the wrong mark, wherever it lands); pinching the tiger small - world scale y 0.1
// or less - switches the pinch off and wins two seconds later. Level_20_TigerScale, on the
// tiger, cuts any growth past scale 200 back, from two seconds into the level.
#pragma once
#include "levels/drag_drop.h"

namespace aha {

class Level_20_DragDropAllFalse : public LevelDragDrop {
  public:
    static void Describe(ClassBuilder<Level_20_DragDropAllFalse>& b);
    Level_20_DragDropAllFalse() : LevelDragDrop(DefaultDragRules(DragInput::Touch)) {}

    // Small enough for the cage. A float, as the pinch's limit is: a pinch stopped at its
    // limit of 0.1 must pass this test.
    static constexpr float kSmallEnough = 0.1f;

    Ref<Node> Tiger;       // carries the pinch
    Ref<Node> zoomDetect;  // hidden once the tiger is small enough
    bool iswin = false;    // working: the shrink has been seen
    Ref<Node> stone;       // PlayerFire only
    std::vector<Ref<Node>> BirdList;

    void Update() override;
    void CheckZoom();
    void TriggerEventOnDrop() override;  // the return step after every release
    bool CheckDrop() override;           // bound by nothing in this level
    void PlayerFire();

  protected:
    void OnTouchBegan() override;
    void OnTouchMoved() override;
    void OnTouchEnded() override;
};

class Level_20_TigerScale : public Controller {
  public:
    static constexpr float kMaxScale = 200;

    bool canCheck = false;  // working: the cap holds from two seconds in

    void Start() override;
    void Update() override;
};

}  // namespace aha
