// Phone services: vibration, outside links, the share sheet, quitting, the frame rate.
// Everything is recorded so tests and play scripts can check it.
#pragma once
#include <string>
#include <vector>

namespace aha {

class Services {
  public:
    void Vibrate();
    int vibrations() const { return vibrations_; }
    // Opens a URL with the system; failures are caught and logged, never raised.
    void OpenURL(const std::string& url);
    const std::string& lastURL() const { return lastURL_; }
    // The share sheet; on a desktop the text goes to the clipboard with a short notice.
    void Share(const std::string& text);
    const std::string& lastShared() const { return lastShared_; }
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    int targetFrameRate() const { return targetFrameRate_; }
    void SetDesktop(bool desktop, bool headless) {
        desktop_ = desktop;
        headless_ = headless;
    }
    const std::string& notice() const { return notice_; }  // the desktop share notice
    float noticeTime = 0;                                  // seconds the notice stays up
    void Advance(float dt);                                // the engine's frame: the notice runs out
    // The hint of the level in play ("" : none): the desktop's help overlay names the key
    // that stands in for the phone trick it tells of.
    void SetLevelHint(std::string hint) { levelHint_ = std::move(hint); }
    const std::string& levelHint() const { return levelHint_; }

  private:
    int vibrations_ = 0;
    std::string lastURL_, lastShared_, notice_, levelHint_;
    bool quitRequested_ = false;
    int targetFrameRate_ = 60;
    bool desktop_ = true, headless_ = true;
};

}  // namespace aha
