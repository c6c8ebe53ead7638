// Level 39: a "@DRAG" object dropped on the gorilla's right or left side knocks it over to that
// side and wins; any other drop goes back without a word.
#pragma once
#include "levels/drag_drop.h"

namespace aha {

class Level_39_KillGorrila : public LevelDragDrop {
  public:
    static void Describe(ClassBuilder<Level_39_KillGorrila>& b);
    Level_39_KillGorrila() : LevelDragDrop(DefaultDragRules(DragInput::Pointer)) {}

    Ref<Node> monkeyLive;                     // the standing gorilla, hidden on the win
    Ref<Node> monkeyDieRight, monkeyDieLeft;  // the gorilla knocked over to either side

  protected:
    void OnPointerDrop() override;
};

}  // namespace aha
