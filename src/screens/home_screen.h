// The home screen: play, settings, idea, daily and boat buttons, the idea labels, the music,
// and the one-time notice that no new levels are available.
#pragma once
#include "platform/registry/classdb.h"

namespace aha {

class AudioManager;

class HomeScreen : public Controller {
  public:
    static void Describe(ClassBuilder<HomeScreen>& b);

    Ref<Node> canvas;
    Ref<AudioManager> audi;
    Ref<Node> _Idea, _Idea2, pauseTransparentBG, noLevelPopup;
    static Ref<Node> _IdeaSt, _IdeaSt2;

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void PlayBtn();
    void SettingBtn();
    void Idea();
    void Daily();
    void DongThuyen();
    void FixShipToHOme();
    void NoLevelLeft();
    static void RefreshIdea();

  private:
    void RefreshIdeaOp() { RefreshIdea(); }
};

}  // namespace aha
