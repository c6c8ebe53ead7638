// Level 6: dropping the right object on the win spot hides it and shows a black circle.
#pragma once
#include "levels/drag_drop.h"

namespace aha {

class LevelDragDrop_Lv6 : public LevelDragDrop {
  public:
    static void Describe(ClassBuilder<LevelDragDrop_Lv6>& b);

    Ref<Node> blackCircle;  // shown on the win

  protected:
    // The release is decided wholly here; no CheckDrop, no TriggerEventOnDrop.
    void OnTouchEnded() override;
};

}  // namespace aha
