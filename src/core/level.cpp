/*
 * Covers a level instance from its creation under the scene's container to its removal.
 * InstantiateLevel adds it, Start derives its number from the node name and publishes it, and
 * LeaveLevels or RemoveLevels ends it. Code that acts after a delay keeps a reference to the
 * instance and asks IsLive, which turns false once the level is left or destroyed. The container
 * is reached through RootGameobject for running levels, but by node name when creating or
 * foreseeing one.
 */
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
    // Digits are joined wherever they stand in the name, so "Level12" gives "12" and "Level1_2"
    // would give "12" too; a template's name must hold no other digits.
    for (char c : node()->name)
        if (c >= '0' && c <= '9') myLevel += c;
    myLevelInt = DigitsOf(myLevel);
    Storage::SetCurrentLevel(myLevelInt);
    // The desktop's help overlay names the key for the phone trick this level's hint tells of.
    if (DataGane::_dataStringSta)
        Engine::Get().services().SetLevelHint(DataGane::_dataStringSta->Row(myLevelInt - 1).hint);
    if (auto* root = RootGameobject::Of(node())) {
        root->RefreshSettingBar();
        root->ResetO();
    }
}

void Level::OnDestroy() {
    // Off the level, the overlay names no level's key; a fresh copy already in play keeps its own.
    Node* live = LiveLevel(node());
    if (!live || live == node()) Engine::Get().services().SetLevelHint("");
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
    // Set before the destroy request, so IsLive is already false for this instance whenever the
    // engine carries the removal out.
    left_ = true;
    Engine::Get().Destroy(node());
}

namespace {
bool IsLevelChild(const Node* child) {
    return child->name.find("Level") != std::string::npos && !child->destroyed();
}
}  // namespace

bool IsLive(const Ref<Node>& levelInstance) {
    Node* n = levelInstance.get();
    if (!n || n->destroyed()) return false;
    auto* lv = n->Get<Level>();
    // A node without a Level controller cannot be marked as left, so it counts as live until it is
    // destroyed.
    return !lv || !lv->left();
}

Node* LiveLevel(Node* anyNodeOfScene) {
    auto* root = RootGameobject::Of(anyNodeOfScene);
    Node* container = root ? root->level.get() : nullptr;
    if (!container) return nullptr;
    Node* live = nullptr;
    // There is no early exit: if two live levels stand side by side, the later child is returned.
    for (Node* child : container->children())
        if (IsLevelChild(child) && IsLive(Ref<Node>(child))) live = child;
    return live;
}

int LevelsIn(const Node* container) {
    int n = 0;
    if (container)
        for (Node* child : container->children()) n += IsLevelChild(child);
    return n;
}

void LeaveLevels(Node* container) {
    if (!container) return;
    for (Node* child : container->children())
        if (IsLevelChild(child))
            if (auto* lv = child->Get<Level>()) lv->Leave();
}

int RemoveLevels(Node* container, int none) {
    // The caller's fallback survives an empty container: with none = 7 and no levels the result is
    // 7, while removing Level4 and then Level5 gives 5.
    int last = none;
    if (!container) return last;
    for (Node* child : container->children()) {
        if (!IsLevelChild(child)) continue;
        if (auto* lv = child->Get<Level>()) lv->RemoveMe();
        last = DigitsOf(child->name);
    }
    return last;
}

namespace {

Node* LevelContainer(Node* anyNodeOfScene) {
    Node* screen = anyNodeOfScene->root()->Find("SelectLevelScr");
    return screen ? screen->Find("Level") : nullptr;
}

}  // namespace

void ForeseeLevel(Node* anyNodeOfScene, int n) {
    // Asked first because GetLevel logs an error for an absent level, and foreseeing one past the
    // end of the list is no error.
    if (!DataGane::HasLevel(n)) return;
    if (Node* container = LevelContainer(anyNodeOfScene))
        Engine::Get().Foresee(DataGane::GetLevel(n), container);
}

void ForeseeGrid(Node* anyNodeOfScene) {
    if (Node* screen = anyNodeOfScene->root()->Find("SelectLevelScr"))
        if (Node* grid = screen->Find("Grid")) Engine::Get().ForeseePart(grid);
}

Node* InstantiateLevel(Node* anyNodeOfScene, int n) {
    Template t = DataGane::GetLevel(n);
    if (!t) return nullptr;
    Node* container = LevelContainer(anyNodeOfScene);
    if (!container) {
        LogError("the scene has no SelectLevelScr/Level container");
        return nullptr;
    }
    Node* lv = Engine::Get().Instantiate(t, container);
    if (lv) lv->SetAnchoredPosition({500, 0});
    return lv;
}

}  // namespace aha
