// The scene root: the one place through which every controller reaches the shared screens,
// the audio controller and the feedback effects.
#pragma once
#include <vector>

#include "platform/registry/classdb.h"

namespace aha {

class AudioManager;
class Daily;
class HomeScreen;
class Pause;
class DongThuyen;
class Transion;
class Data;

class RootGameobject : public Controller {
  public:
    static void Describe(ClassBuilder<RootGameobject>& b);
    // The scene root of the tree a node belongs to (null when the tree has none).
    static RootGameobject* Of(const Node* n);

    Ref<AudioManager> _audio;
    Ref<Daily> _daily;
    Ref<HomeScreen> _home;
    Ref<Pause> pause;
    Ref<DongThuyen> dongThuyen;
    Ref<Transion> transScr;
    Ref<Node> settingBar;
    Ref<Node> level;
    Ref<Node> levelSharedText;
    Data* _Data = nullptr;
    Ref<Node> questionMark;
    Ref<Node> backDongThuyen;
    Ref<Node> hint;
    Ref<Node> oppa;
    Ref<Node> winEff;
    Ref<Node> wrongEff;
    std::vector<Ref<Node>> oEff;
    int oEffIndext = 0;
    Ref<Node> blockRayCast;

    void Awake() override;
    void PlayWinEff(Node* pos);
    void WrongEff(Node* pos);
    void PlayO(Node* pos);
    void PlayV(Node* pos);
    void ResetO();
    void RestartWhenLose();
    void IncreaseOppa();
    void DecreaseOppa();
    void BlockRayCast();
    void UnBlockRayCast();
    void RefreshTextLevelAndTextHint(int level);
    void RefreshSettingBar();  // SettingBar.Refresh on the top bar's node

  private:
    void Burst(Node* pos);
};

}  // namespace aha
