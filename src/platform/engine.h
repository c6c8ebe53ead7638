// The engine: scene graph ownership, scene loading, the fixed 60 Hz frame and the platform
// services. There is one current engine; game code reaches it through Engine::Get().
//
// Order of work within one frame (Step):
//   1. input: raw device state becomes this frame's touches and pointer edges; interface
//      events (button clicks, pointer-down / pointer-up bindings) and gestures are dispatched
//   2. Start of every active controller that has not started yet, in scene order
//   3. Update of every active, enabled controller, in scene order
//   4. tweens and delayed calls (unscaled time)
//   5. ticker tasks (game time)
//   6. animation players, simple and skeletal animations, particles
//   7. contacts: trigger and collision begin / stay / end
//   8. audio views, advert events handed over from the worker thread
//   9. deferred destroys, then the pending scene switch
//  10. the progress store writes what changed in this frame
//  11. time advances by 1/60 s
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/anim.h"
#include "platform/base/log.h"
#include "platform/content/content.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/scene/camera.h"
#include "platform/scene/node.h"
#include "platform/scene/world.h"
#include "platform/services/ads_sdk.h"
#include "platform/services/services.h"
#include "platform/sound/audio.h"
#include "platform/store/prefs.h"
#include "platform/time/clock.h"
#include "platform/time/tasks.h"
#include "platform/time/tween.h"

namespace aha {

class Renderer;

inline constexpr float kFrameSeconds = 1.0f / 60.0f;

struct EngineOptions {
    bool headless = true;
    std::string contentDir;  // default: the source tree's content/
    std::string dataDir;     // progress store folder; "" : the platform's per-user folder
    uint32_t seed = 1;
    std::string date;  // "YYYY-MM-DD": the local date at start
    AdsFill ads = AdsFill::Fill;
    bool echoLog = true;
    std::string storeTrace;  // file that each store save is recorded in (kill trials); "" : none
    // Development aids switched on from the command line (--fps, --ad-panel).
    bool showFps = false;
    bool showAdPanel = false;
};

// Progress of an asynchronous scene load.
struct AsyncLoad {
    float progress = 0;  // 0..1
    bool isDone = false;
    bool allowActivation = true;
    std::string scene;
};

class Engine final : public World {
  public:
    explicit Engine(const EngineOptions& options);
    ~Engine();
    static Engine& Get();
    static bool HasCurrent();

    // ---- nodes ----
    Node* CreateNode(const std::string& name, Node* parent = nullptr) override;
    // Builds a copy of the template under parent. keepWorld: the template's own position is
    // taken as a world position; otherwise as a local one under the parent.
    Node* Instantiate(const Template& t, Node* parent, bool keepWorld = false);
    Node* Instantiate(const Proto& proto, Node* parent, bool keepWorld = false);
    Node* Instantiate(const Node* original, Node* parent, bool keepWorld = false);
    // Removes the node with its subtree at the end of the frame; it is deactivated at once
    // for the game's purposes (finders skip it).
    void Destroy(Node* n) override;
    const std::vector<Node*>& roots() const override { return roots_; }
    // First active node in scene order whose name contains part.
    Node* FindContains(const std::string& part, bool includeInactive = false) const;
    template <class F>
    void WalkAll(F&& f) const {
        for (size_t i = 0; i < roots_.size(); ++i) roots_[i]->Walk(f);
    }
    template <class T>
    T* FindController(bool includeInactive = false) const {
        T* found = nullptr;
        WalkAll([&](Node* n) {
            if (found || n->destroyed() || (!includeInactive && !n->activeInHierarchy())) return;
            if (auto* t = n->Get<T>()) found = t;
        });
        return found;
    }

    // ---- scenes ----
    bool LoadScene(const std::string& name);     // switches at the end of this frame
    bool LoadSceneNow(const std::string& name);  // switches at once (start-up, tests)
    std::shared_ptr<AsyncLoad> LoadSceneAsync(const std::string& name);
    const std::string& sceneName() const { return sceneName_; }
    int sceneLoads() const { return sceneLoads_; }
    double sceneStartTime() const { return sceneStartTime_; }  // unscaled time of the last switch

    // ---- what is coming ----
    // A template the game is about to build under parent (null: as a scene root): the next
    // level while the player reads the win card, the newest level on the grid. Only a hint
    // for the renderer, which makes its pictures ahead; nothing is built. The async scene
    // load tells its scene the same way. The last few are kept, newest last; each has a
    // number of its own.
    struct Coming {
        std::shared_ptr<const Proto> proto;
        Ref<Node> parent;
        bool asRoot = false;
        uint64_t id = 0;
        Ref<Node> part;  // or a part of the scene built already (a popup waiting off the screen)
    };
    void Foresee(const Template& t, Node* parent);
    // A part of the scene the game will show in a moment (the daily bonus card, a second after
    // home shows): its pictures are made ahead of the rest of the scene's.
    void ForeseePart(Node* part);
    const std::vector<Coming>& coming() const { return coming_; }

    // ---- frames and time ----
    void Step();  // one frame of 1/60 s
    // Called at the start and at the end of every Step, wherever it is called from (a play
    // script, the level start's own frames): the frame-time run times and draws each frame.
    struct FrameHooks {
        std::function<void(Engine&)> before, after;
    };
    void SetFrameHooks(FrameHooks hooks) { frameHooks_ = std::move(hooks); }
    void StepFrames(int n) {
        for (int i = 0; i < n; ++i) Step();
    }
    uint64_t frame() const override { return frame_; }
    double unscaledTime() const { return unscaledTime_; }
    double time() const { return time_; }  // game time; the game never scales it
    float deltaTime() const { return kFrameSeconds; }

    // ---- services ----
    Log& log() { return log_; }
    Prefs& prefs() { return prefs_; }
    Input& input() { return input_; }
    Camera& camera() override { return camera_; }
    Tweens& tweens() { return tweens_; }
    Tasks& tasks() { return tasks_; }
    Clock& clock() { return clock_; }
    Random& random() { return random_; }
    Physics& physics() { return physics_; }
    Animation& animation() { return animation_; }
    Audio& audio() { return audio_; }
    Services& services() { return services_; }
    AdsSdk& ads() { return ads_; }
    Content& content() { return content_; }
    Renderer* renderer() { return renderer_; }
    void SetRenderer(Renderer* r) { renderer_ = r; }
    const EngineOptions& options() const { return options_; }
    bool headless() const override { return options_.headless; }

    // App focus and pause, from the window or a play script: every active controller hears
    // it; pausing or losing focus writes the progress store.
    void SetFocus(bool focused);
    void SetPaused(bool paused);
    void Quit();  // store saved; the runner stops after this frame

    // ---- lifecycle plumbing used by Node and Controller (through World) ----
    void NodeActivated(Node* n) override;
    void NodeDeactivated(Node* n) override;
    void ControllerAdded(Controller* c) override;
    void ControllerStopped(Controller* c) override;
    void AddRoot(Node* n) override;
    void RemoveRoot(Node* n) override;

  private:
    static void MakeCurrent(Engine* e);  // this engine's services become the current ones
    void RunStarts();
    void RunUpdates();
    void FlushDestroys();
    void SwitchScene(const std::string& file, const std::string& name);
    void DestroyNow(Node* n);
    void StepAsyncLoad();
    void TellStoreCannotSave();

    EngineOptions options_;
    Log log_;
    Prefs prefs_;
    Input input_;
    Camera camera_;
    Tweens tweens_;
    Tasks tasks_;
    Clock clock_;
    Random random_;
    Physics physics_;
    Animation animation_;
    Audio audio_;
    Services services_;
    AdsSdk ads_;
    Content content_;
    Renderer* renderer_ = nullptr;
    FrameHooks frameHooks_;

    std::vector<Node*> roots_;  // owned
    std::vector<Ref<Node>> pendingDestroy_;
    std::vector<Ref<Controller>> pendingStart_;
    std::string pendingScene_, pendingSceneName_;
    std::string sceneName_;
    int sceneLoads_ = 0;
    bool storeNoticeShown_ = false;  // the player has been told once that progress is not kept
    double sceneStartTime_ = 0;
    struct AsyncState;
    std::unique_ptr<AsyncState> async_;
    std::vector<Coming> coming_;
    uint64_t comingIds_ = 0;
    void Foresee(std::shared_ptr<const Proto> proto, Node* parent);
    void Tell(Coming c);
    uint64_t frame_ = 0;
    double unscaledTime_ = 0, time_ = 0;
    Engine* previous_ = nullptr;
};

}  // namespace aha
