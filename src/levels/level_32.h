// Level 32: everybody sleeps through a morning whose sun is only a speck. Pinching the sun
// until its local scale y reaches 130 wakes them (the sleepers swap for the wakers) and wins
// at once; the sun's pinch is switched off so it keeps its size. The clouds drag anywhere and
// stay where they are left, before and after the win: no drop is judged.
#pragma once
#include "levels/drag_drop.h"

namespace aha {

class Level_32_CheckZoom : public Controller {
  public:
    static void Describe(ClassBuilder<Level_32_CheckZoom>& b);

    static constexpr float kWinScale = 130;  // the sun's local scale y that wakes everybody

    Ref<Node> Sun;                    // carries the pinch
    Ref<Node> winEff;                 // where the win mark shows
    std::vector<Ref<Node>> inactive;  // hidden on the win
    std::vector<Ref<Node>> active;    // shown on the win
    bool iswin = false;               // working

    void CheckZoom();
    void Update() override { CheckZoom(); }
};

class Level_32_DragDropAllFalseZoom : public LevelDragDrop {
  public:
    static void Describe(ClassBuilder<Level_32_DragDropAllFalseZoom>& b);
    Level_32_DragDropAllFalseZoom() : LevelDragDrop(DefaultDragRules(DragInput::Pointer)) {}

    Ref<Node> stone;  // PlayerFire only
    std::vector<Ref<Node>> BirdList;

    void TriggerEventOnDrop() override;  // bound by nothing in this level
    void PlayerFire();

  protected:
    // The release judges nothing: the object stays where it was let go.
    void OnPointerReleased() override { currentSelected = nullptr; }
};

}  // namespace aha
