#include "screens/splash_screen.h"

#include <cstdio>

#include "platform/engine.h"

namespace aha {

void SplashScreen::Start() {
    LogError("SPLASH");
}

void SplashScreen::Update() {
    // The load starts on the first frame step, not on creation, and only once: a second
    // load would build the main scene twice.
    if (!isLoad_) {
        isLoad_ = true;
        asyncOperation_ = Engine::Get().LoadSceneAsync(kMainScene);
    }
    float progress = asyncOperation_ ? asyncOperation_->progress : 0;
    char line[32];
    std::snprintf(line, sizeof line, "%g", progress);
    // Every frame: at information level, which quiet runs (scripts, tests) keep to the log.
    LogInfo(line);
    // The bar draws the height worked out in the frame before, so it trails the load by a
    // frame and is empty on the very first one.
    if (Node* bar = loadingBar.get())
        if (bar->sprite) bar->sprite->size = {2, offset_};
    offset_ = max_ * progress;
}

}  // namespace aha
