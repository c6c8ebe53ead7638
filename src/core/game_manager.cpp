#include "core/game_manager.h"

#include "core/constants.h"
#include "core/level.h"
#include "platform/engine.h"

namespace aha {

std::string GameManager::GamePhase = Constants::Name(Constants::GamePhase::Menu_Phase);
bool GameManager::isWin = false;
bool GameManager::isIdeaRemove = false;
bool GameManager::isPopupOpen = false;
int GameManager::currentLevel = 0;
int GameManager::seconsPlaying = 0;
Ref<Node> GameManager::WinScrSta;
Ref<Node> GameManager::wonLevel;

void GameManager::Describe(ClassBuilder<GameManager>& b) {
    b.field("tapEff", &GameManager::tapEff)
        .field("Canvas", &GameManager::Canvas)
        .field("WinScr", &GameManager::WinScr);
    b.op("ResetAfterWin_Lose", &GameManager::ResetAfterWinLoseOp);
}

void GameManager::Win() {
    // The guard is the level instance, not isWin: several levels set isWin (or play the win
    // effect) before their own delayed report and must still win, while a second report from
    // the same instance must not open the win screen again over the next level.
    Ref<Node> level(WinScrSta ? LiveLevel(WinScrSta.get()) : nullptr);
    if (!level) {
        LogWarning("Win() with no level being played: ignored");
        return;
    }
    if (wonLevel == level) return;
    wonLevel = level;
    isIdeaRemove = false;
    // The opening belongs to the level it was made for: left or removed before then, no win.
    tween::DelayedCall(2.0f, [level] {
        if (IsLive(level)) WinScrON();
    });
}

void GameManager::WinScrON() {
    if (Node* w = WinScrSta.get()) w->SetActive(true);
}

void GameManager::ResetAfterWin_Lose() {
    isWin = false;
}

void GameManager::Awake() {
    mainCamera = &Engine::Get().camera();
    GamePhase = Constants::Name(Constants::GamePhase::Menu_Phase);
}

void GameManager::Start() {
    WinScrSta = WinScr;
    Engine::Get().services().SetTargetFrameRate(60);
}

void GameManager::Update() {
    auto& input = Engine::Get().input();
    if (!input.PressedThisFrame() || !tapEff) return;  // every press, popups and adverts too
    Node* fx = Engine::Get().Instantiate(tapEff, Canvas.get(), true);
    if (!fx) return;
    Vec2 m = input.mousePosition();
    Vec3 p = mainCamera->ScreenToWorldPoint({m.x, m.y, 0});
    fx->SetPosition({p.x, p.y, 0});
}

}  // namespace aha
