#include "core/level.h"

#include "core/data.h"
#include "core/game_manager.h"
#include "core/root_gameobject.h"
#include "core/storage.h"
#include "platform/engine.h"

namespace aha {

void Level::Start() {
    GameManager::isPopupOpen = false;
    myLevel.clear();
    for (char c : node()->name)
        if (c >= '0' && c <= '9') myLevel += c;
    myLevelInt = DigitsOf(myLevel);
    Storage::SetCurrentLevel(myLevelInt);
    if (auto* root = RootGameobject::Of(node())) {
        root->RefreshSettingBar();
        root->ResetO();
    }
}

void Level::OnEnable() {
    StartTask(this, PlayTimer(), "playTimer");
}

Task Level::PlayTimer() {
    while (true) {
        co_await WaitSeconds(1);
        ++time;
        ++GameManager::seconsPlaying;
    }
}

void Level::RemoveMe() {
    Engine::Get().Destroy(node());
}

int RemoveLevels(Node* container, int none) {
    int last = none;
    if (!container) return last;
    for (Node* child : container->children()) {
        if (child->name.find("Level") == std::string::npos || child->destroyed()) continue;
        if (auto* lv = child->Get<Level>()) lv->RemoveMe();
        last = DigitsOf(child->name);
    }
    return last;
}

Node* InstantiateLevel(Node* anyNodeOfScene, int n) {
    Template t = DataGane::GetLevel(n);
    if (!t) return nullptr;
    Node* root = anyNodeOfScene->root();
    Node* screen = root->Find("SelectLevelScr");
    Node* container = screen ? screen->Find("Level") : nullptr;
    if (!container) {
        LogError("the scene has no SelectLevelScr/Level container");
        return nullptr;
    }
    Node* lv = Engine::Get().Instantiate(t, container);
    if (lv) lv->SetAnchoredPosition({500, 0});
    return lv;
}

}  // namespace aha
