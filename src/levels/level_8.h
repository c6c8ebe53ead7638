// Level 8: a counter with plus, minus and OK buttons; OK wins when the counter shows 10.
#pragma once

#include "platform/registry/classdb.h"

namespace aha {

class Level_8_ClickButton : public Controller {
  public:
    static void Describe(ClassBuilder<Level_8_ClickButton>& b);

    int resultInt = 0;     // working: the counter
    Ref<Node> resultText;  // the label that shows the counter (on the node or below it)
    Ref<Node> wrongPos;    // where the wrong-answer mark shows
    Ref<Node> winEff;      // where the win mark shows

    void ClickPlus();
    void ClickNimbus();
    void ClickOk();

  private:
    void ShowResult();
};

}  // namespace aha
