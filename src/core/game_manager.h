// Game-wide state, kept in statics that live for the whole process (they survive a reload of
// the main scene), and the win report every level makes.
#pragma once
#include <string>

#include "platform/registry/classdb.h"

namespace aha {

class Camera;

class GameManager : public Controller {
  public:
    static void Describe(ClassBuilder<GameManager>& b);

    // content
    Template tapEff;
    Ref<Node> Canvas;
    Ref<Node> WinScr;
    Camera* mainCamera = nullptr;

    // game-wide
    static std::string GamePhase;
    static bool isWin;
    static bool isIdeaRemove;
    static bool isPopupOpen;
    static int currentLevel;
    static int seconsPlaying;
    static Ref<Node> WinScrSta;
    // The level instance whose Win() has been taken: a second report from it does nothing.
    static Ref<Node> wonLevel;

    static void Win();
    static void WinScrON();
    static void ResetAfterWin_Lose();

    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    void ResetAfterWinLoseOp() { ResetAfterWin_Lose(); }
};

}  // namespace aha
