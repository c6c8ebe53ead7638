// Phone services on a desktop build. The vibration motor belongs to the haptics layer; here a
// vibration is counted and logged. Links open with the system's handler (SDL_OpenURL starts it
// directly, no shell sees the text), and the share sheet becomes the clipboard.
#include "platform/services/services.h"

#include <SDL.h>

#include <exception>

#include "platform/base/log.h"
#include "platform/web/web.h"

namespace aha {
namespace {
constexpr float kNoticeSeconds = 2.0f;
}

void Services::Vibrate() {
    ++vibrations_;
    LogInfo("services: vibrate (" + std::to_string(vibrations_) + ")");
#ifdef __EMSCRIPTEN__
    if (!headless_) WebVibrate();
#endif
}

void Services::OpenURL(const std::string& url) {
    lastURL_ = url;
    if (!desktop_ || headless_) return;  // tests and play scripts only record it
    try {
        if (SDL_OpenURL(url.c_str()) != 0)
            LogWarning("services: could not open " + url + ": " + SDL_GetError());
    } catch (const std::exception& e) {
        LogWarning("services: could not open " + url + ": " + e.what());
    } catch (...) {
        LogWarning("services: could not open " + url);
    }
}

void Services::Share(const std::string& text) {
    lastShared_ = text;
    if (!desktop_ || headless_) return;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        LogWarning("services: no video subsystem, the shared text was not copied");
        return;
    }
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        LogWarning(std::string("services: could not copy the shared text: ") + SDL_GetError());
        return;
    }
    notice_ = "Copied to clipboard";
    noticeTime = kNoticeSeconds;
}

void Services::Advance(float dt) {
    if (noticeTime <= 0) return;
    noticeTime -= dt;
    if (noticeTime <= 0) {
        noticeTime = 0;
        notice_.clear();
    }
}

}  // namespace aha
