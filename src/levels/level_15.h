// Level 15: two things hide in the picture. Each one found and tapped gets an O mark and
// disappears; the second one found wins.
#pragma once

#include "platform/registry/classdb.h"

namespace aha {

class Level_15_TapOnly : public Controller {
  public:
    static void Describe(ClassBuilder<Level_15_TapOnly>& b);

    int count = 0;      // working: things found so far
    Ref<Node> winEff1;  // where Tap2 shows its O mark
    Ref<Node> winEff2;  // where Tap1 shows its O mark
    Ref<Node> vpos;     // where the win mark shows

    // Bound to the two hidden things' buttons, each with its own node as the argument.
    void Tap1(Node* button);
    void Tap2(Node* button);

  private:
    void Found(Node* button, Node* markAt);
};

}  // namespace aha
