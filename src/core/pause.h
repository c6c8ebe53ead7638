// The pause and skip screens (one class; the skip screen's node name contains "!Skip"):
// hints for one idea, skips for two, restart, back to the grid or home.
#pragma once
#include "platform/registry/classdb.h"

namespace aha {

class AdHelper;

class Pause : public Controller {
  public:
    static void Describe(ClassBuilder<Pause>& b);

    Ref<Node> pauseTransparentBG, textHint, textSkip, textSpriteSkip, textSpriteHint, bongDenSprite,
        skipButton, watchVideoSkipButton;
    Ref<Node> hintPrice;  // the hint button's price, shown until the hint is paid for in this level
    Ref<AdHelper> ads;
    bool isClosing = false;
    int currentLevel = 0;

    void OnEnable() override { Open(); }
    void Start() override;
    void ShowHint();
    void Skip();
    void WatchVideoSkipButton();
    void ClosePauseScr();
    void Close(Node* go);
    void Restart();
    void Level();
    void Home();
    void DestroyLevel();

  private:
    void Open();  // the pop-up steps run on every activation
    void TakePresses(bool on);
    bool IsSkipScreen() const;
};

}  // namespace aha
