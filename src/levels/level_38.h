// Level 38: a red ghost and a green ghost, and two taps to spend. A tap turns the red ghost
// green and fades a green one away; a ghost dragged onto its zone merges the pair, and a tap
// on the pair, once the first ghost is green, wins. Running out of taps loses.
#pragma once
#include "levels/drag_drop.h"

namespace aha {

class Level_38_DoubleGhost : public LevelDragDrop {
  public:
    static void Describe(ClassBuilder<Level_38_DoubleGhost>& b);
    Level_38_DoubleGhost() : LevelDragDrop(DefaultDragRules(DragInput::Pointer)) {}

    // ---- content ----
    Ref<Node> ghost1, ghost2;  // each with a sprite view
    Picture greenGhost;        // a ghost is green when its sprite shows exactly this
    Ref<Node> winLosePos;      // where the win and wrong marks show
    Ref<Node> countTapText;    // shows the taps left

    // ---- working state ----
    int countTap = 2;
    Vec2 mouseRelease;
    bool isButton = false;  // the last release counted as a tap
    bool isFading = false;  // a green ghost has been faded out; set once
    bool isLose = false;    // the taps ran out: input stops

    void Update() override;
    void TapGhost(Node* ghost);
    void TapMergedGhost();
    void TriggerEventOnDrop() override;

  private:
    void Release();
    void ShowCount();
    void Lose();
    bool IsGreen(const Node* ghost) const;
    void MakeGreen(Node* ghost) const;
};

}  // namespace aha
