// Level 30: wolves on a board of cells close in on a sheep while a bar runs down. A wolf
// dragged onto a free cell beside it stays there; three wolves in a row blink and vanish, and
// two such rows win. The bar running out first sends the wolves in: lost, and the level restarts.
#pragma once
#include <vector>

#include "levels/drag_drop.h"

namespace aha {

// On every cell: whether a wolf may be dropped on it, shown as a faint highlight.
class Level_30_DropPos : public Controller {
  public:
    static void Describe(ClassBuilder<Level_30_DropPos>& b);
    bool canDrop = true;
    void Update() override;
};

// On each of a wolf's four sides: notes another wolf standing beside it.
class Level_30_CheckColWolf : public Controller {
  public:
    static void Describe(ClassBuilder<Level_30_CheckColWolf>& b);
    bool isTouch = false;
    Ref<Node> wolfTouch;  // the last wolf that came into contact; kept when it leaves

    void OnTriggerEnter(Node* other) override;
    void OnTriggerExit(Node* other) override;
    // The flags as the board stands now, from the colliders themselves: a wolf snapped to a
    // cell this frame is reported by the contacts only later in the frame, and a wolf dragged
    // across the side on its way may not have been reported gone yet.
    void Sense(const std::vector<Ref<Node>>& wolves);
};

class Level_30_TapDragDrop : public LevelDragDrop {
  public:
    static void Describe(ClassBuilder<Level_30_TapDragDrop>& b);
    Level_30_TapDragDrop() : LevelDragDrop(DefaultDragRules(DragInput::Pointer)) {}

    // ---- content ----
    std::vector<Ref<Level_30_DropPos>> dropPos;  // every cell of the board
    std::vector<Ref<Node>> wolfList;             // the wolves still on the board
    // ---- working state ----
    bool isWin = false;            // read by the countdown
    Ref<Level_30_DropPos> oldpos;  // the cell under the wolf at the press
    int countWin = 0;              // rows cleared

    bool CheckDrop() override;  // the row check, after every drop on a cell
    void KillAll();

  protected:
    void OnPointerPressed() override;
    void OnPointerDrop() override;

  private:
    void BlockAllCells();
    void Blink(std::vector<Node*> row);
};

// On the bar's controller node: the time left, in frames, and the wolves' run when it is out.
class Level_30_CountDownBar : public Controller {
  public:
    static void Describe(ClassBuilder<Level_30_CountDownBar>& b);
    Ref<Node> bar;  // its local scale x is the time left
    Ref<Level_30_TapDragDrop> Lv30;
    bool isLose = false;
    std::vector<Ref<Node>> wolfList;  // the wolves that run in when time is up
    Ref<Node> winEff;                 // where the wrong mark shows on the loss
    Ref<Node> player;                 // the sheep, gone on the loss
    Vec3 scale;

    void Update() override;
    void WolfMove();
};

// The bar shrinks this much of its scale x every frame and runs out at kBarEnd or below.
inline constexpr float kBarStepPerFrame = 0.13f;
inline constexpr float kBarEnd = 0.1f;

}  // namespace aha
