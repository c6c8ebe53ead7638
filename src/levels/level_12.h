// Level 12: a closed soda bottle. The first frame in which the phone is shaken hard along
// its length (|accelerometer y| above 2.4 g) pops the cap off and wins.
#pragma once

#include "platform/registry/classdb.h"

namespace aha {

class Level_12_Shake : public Controller {
  public:
    static void Describe(ClassBuilder<Level_12_Shake>& b);

    bool isWin = false;    // working: this bottle has already popped
    Ref<Node> winEff;      // where the win mark shows
    Ref<Node> bottle;      // the closed bottle
    Ref<Node> bottleOpen;  // the open bottle, inactive at the start

    void Update() override;
};

}  // namespace aha
