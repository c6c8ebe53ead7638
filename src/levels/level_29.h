// Level 29: tapping the tree shakes it, and the sixth shake drops the worm out of it. The worm
// dragged onto the hook catches the fish; any other drop goes back without a word.
#pragma once
#include "levels/drag_drop.h"

namespace aha {

class Level_29_TapDragDrop : public LevelDragDrop {
  public:
    static void Describe(ClassBuilder<Level_29_TapDragDrop>& b);
    Level_29_TapDragDrop() : LevelDragDrop(DefaultDragRules(DragInput::Pointer)) {}

    Ref<Node> tree;                  // shaken by ShakeTree, bound to a tap on it
    Ref<Node> worm;                  // inactive until the sixth shake
    Ref<Node> wormHooked;            // shown once the worm is on the hook
    std::vector<Ref<Node>> enable;   // entries 0 and 1 shown and slid into place on the catch
    std::vector<Ref<Node>> disable;  // entries 0 and 1 hidden on the catch
    int countShake = 0;              // working: shakes so far, never capped
    Vec3 treeScale{1, 1, 1};         // working: the tree's scale on the first frame

    void Start() override;
    void ShakeTree();

  protected:
    void OnPointerDrop() override;
};

}  // namespace aha
