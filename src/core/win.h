// The win screen and the next-level step: the one place where progress is recorded.
#pragma once
#include "platform/registry/classdb.h"

namespace aha {

class RatePopup;
class AdHelper;

class Win : public Controller {
  public:
    static void Describe(ClassBuilder<Win>& b);

    Ref<Node> winWord, addWood;
    Ref<RatePopup> ratePopup;
    Ref<Node> rewardButton;
    Ref<Node> transioGo;
    Ref<AdHelper> adsHelper;
    int currentLevel = 0;
    static Ref<Node> transionGoSta;
    static bool nextLevelPressed;

    void Start() override;
    void OnEnable() override;
    void NextLevelBtn(int fromWhere);
    void VideoBtn();
    void WatchVideoWinScreen();

  private:
    void StartNextLevel();
    bool onScreen_ = false;  // opened and not yet left through the next-level step
};

}  // namespace aha
