// The settings screen: music, sound effects and vibration switches, rate, share, feedback.
#pragma once
#include <string>

#include "platform/registry/classdb.h"

namespace aha {

class Setting : public Controller {
  public:
    static void Describe(ClassBuilder<Setting>& b);
    // true at every launch, never stored
    static bool musicOn;
    static bool isSoundOn;
    static bool canVibrate;

    Ref<Node> canvas;  // the scene root: its player slides the screen out, its controller lifts the dimmer
    Ref<Node> musicBG, musicBG2;
    Ref<Node> soundEff;
    Ref<Node> muteSpriteOn, muteSpriteOff;
    Ref<Node> soundOnSprite, soundOffSprite;
    Ref<Node> canVibrateSpriteOn, canVibrateSpriteOff;

    void OnEnable() override;
    void Refresh();
    void Mute();
    void SoundOn();
    void VibrateBtn();
    void Rate();
    void Share();
    void FeedBack();
    void Back();

    // Escapes one component of a mail link: spaces come out as %20, reserved and non-printable
    // bytes as lower-case %xx, everything else unchanged.
    static std::string MyEscapeURL(const std::string& url);
    // The links, from the build settings.
    static std::string StoreURL();      // market://details?id=<package>
    static std::string StoreWebPage();  // https://<store host>/store/apps/details?id=<package>
    static std::string FeedbackURL();   // mailto:<address>?subject=...&body=...

  private:
    void Click();
};

}  // namespace aha
