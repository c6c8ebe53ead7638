// The splash: a title card with a loading bar while the main scene loads in the background.
// The platform switches to the main scene as soon as the load completes.
#pragma once
#include <memory>

#include "platform/registry/classdb.h"

namespace aha {

struct AsyncLoad;

class SplashScreen : public Controller {
  public:
    static void Describe(ClassBuilder<SplashScreen>& b) { b.field("loadingBar", &SplashScreen::loadingBar); }
    static constexpr const char* kMainScene = "PlayOk";

    Ref<Node> loadingBar;  // its sprite's height shows the progress

    void Start() override;
    void Update() override;

    const std::shared_ptr<AsyncLoad>& asyncOperation() const { return asyncOperation_; }
    float offset() const { return offset_; }

  private:
    std::shared_ptr<AsyncLoad> asyncOperation_;
    bool isLoad_ = false;
    float offset_ = 0;
    float max_ = 14.5f;
};

}  // namespace aha
