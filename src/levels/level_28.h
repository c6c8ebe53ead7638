// Level 28: a baby cries one big tear. While the phone is held upside down the tear creeps back
// up the cheek (0.01 a frame; it never falls back) and, at the eye, the level is won. From two
// seconds in, the eye masks the tear, so it slips out of sight into the eye.
#pragma once
#include "platform/registry/classdb.h"

namespace aha {

class Level_28_FlipDevice : public Controller {
  public:
    static void Describe(ClassBuilder<Level_28_FlipDevice>& b);

    static constexpr float kRisePerFrame = 0.01f;

    Ref<Node> tear;        // the tear, with its picture
    Ref<Node> tearEndPos;  // its world y is where the tear wins
    Ref<Node> mask;        // switched on two seconds in; the tear shows only outside its picture
    Ref<Node> winPos;      // where the win mark shows
    bool canFlip = true;   // off once won

    void Start() override;
    void Update() override;
};

}  // namespace aha
