#include "screens/level_btn.h"

#include "core/audio_manager.h"
#include "core/constants.h"
#include "core/game_manager.h"
#include "core/level.h"
#include "core/root_gameobject.h"
#include "core/storage.h"
#include "platform/engine.h"
#include "screens/home_screen.h"

namespace aha {

void LevelBtn::Start() {
    if (!node()->button) node()->button = std::make_unique<ButtonView>();
    Binding b;
    b.target = this;
    b.op = classInfo() ? classInfo()->FindOp("StartGame") : nullptr;
    if (b.op) node()->button->onClick.push_back(b);
}

void LevelBtn::OnEnable() {
    myLevel.clear();
    for (char c : node()->name)
        if (c >= '0' && c <= '9') myLevel += c;
    myLevelInt = DigitsOf(myLevel);
    if (myLevel.size() == 1) myLevel = "0" + myLevel;
    if (Node* label = node()->child(0))
        if (auto* t = label->FindText()) t->text = myLevel;
    int max = Storage::GetMaxLevel();
    Node* finished = node()->child(1);
    Node* locked = node()->child(2);
    auto act = [](Node* n, bool on) {
        if (n) n->SetActive(on);
    };
    if (max < myLevelInt) {
        act(finished, false);
        act(locked, true);
    }
    if (myLevelInt < max) {
        act(finished, true);
        act(locked, false);
    }
    if (myLevelInt == max) {
        act(finished, false);
        act(locked, false);
        ForeseeLevel(node(), myLevelInt);  // the button a player is most likely to press
        if (auto* root = RootGameobject::Of(node()))
            if (root->questionMark) root->questionMark->SetPosition(node()->position() + Vec3{0, -0.5f, 0});
    }
}

void LevelBtn::Update() {
    // A finger down on an open level's button: its level is foreseen, so that its pictures are
    // made while the finger lifts (the newest one's are made while the grid shows).
    Input& in = Engine::Get().input();
    if (in.PressedThisFrame() && in.selected() == node() && myLevelInt <= Storage::GetMaxLevel())
        ForeseeLevel(node(), myLevelInt);
}

void LevelBtn::StartGame() {
    auto* root = RootGameobject::Of(node());
    if (Storage::GetMaxLevel() > 40 && myLevelInt > 40) {
        if (root && root->_home) root->_home->NoLevelLeft();
        return;
    }
    if (Storage::GetMaxLevel() < myLevelInt) return;  // locked: silent
    // The grid stays under a level while it slides in (and while a level left for the grid
    // is removed): a second button pressed then would put two levels in the container.
    if (root && LevelsIn(root->level.get()) > 0) return;
    GameManager::isIdeaRemove = false;
    GameManager::isPopupOpen = false;
    Node* lv = InstantiateLevel(node(), myLevelInt);
    if (!lv) return;  // refused with a log line: the level is not built yet
    GameManager::currentLevel = myLevelInt;
    if (root && root->_audio) root->_audio->PlayMusicButton();
    anim::Play(node()->root(), "GameIn");
    GameManager::GamePhase = Constants::Name(Constants::GamePhase::Play_Phase);
    if (root) {
        root->RefreshSettingBar();
        root->RefreshTextLevelAndTextHint(DigitsOf(myLevel));
        if (myLevelInt != 1 && root->_audio && root->_audio->bgMusic2)
            root->_audio->bgMusic2->SetActive(false);
    }
}

}  // namespace aha
