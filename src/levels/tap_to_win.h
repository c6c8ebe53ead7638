// Tap-to-win: three taps on "TapMeToWin" objects inside one two-second window win the level.
// The window is fixed by a repeating reset, not by the first tap, so a quick run of taps can
// still be split by a reset. Taps before the first reset (the first 2 s) never count.
#pragma once
#include <vector>

#include "platform/registry/classdb.h"

namespace aha {

class LevelSelect : public Controller {
  public:
    static void Describe(ClassBuilder<LevelSelect>& b);

    // working state: taps in the current window; -1 until the first window opens
    int tapSameObjectCountToWin = -1;

    // content
    std::vector<Ref<Node>> displayWinGo;    // shown on the win
    std::vector<Ref<Node>> unDisplayWinGo;  // hidden on the win
    Ref<Node> winPos;                       // where the win mark shows

    void Start() override;
    void RefreshCount();
    void Btn(Node* btn);  // bound to each tappable object's button, with that object
    void DisplayWin();
};

}  // namespace aha
