// The top bar: level number, idea count, pause and skip during play; highest level and a back
// button in the menus.
#pragma once
#include "platform/registry/classdb.h"

namespace aha {

class SettingBar : public Controller {
  public:
    static void Describe(ClassBuilder<SettingBar>& b);

    Ref<Node> ideaTxt, currentLeveLText, idea, passLevelBtn, pauseBtn, backBtn, skipLevel, pauseScr, SkipScr;

    void Start() override { Refresh(); }
    void OnEnable() override { Refresh(); }
    void Refresh();
    void Pause();
    void OpenSkipScr();
};

}  // namespace aha
