// Real frame timing for the development display. Game logic never reads it: the game runs on
// fixed 1/60 s frames whatever the real rate is, so this is the only look at the real clock
// outside the runner, and it changes nothing that is simulated.
#pragma once

namespace aha {

class FrameMeter {
  public:
    static constexpr double kWindowSeconds = 0.5;  // figures are over the last completed window

    void Tick();                   // once a frame, on the real clock
    void Tick(double nowSeconds);  // the same with a given time (tests)

    // Over the last completed window; 0 before the first one ends.
    float fps() const { return fps_; }
    float averageMs() const { return averageMs_; }
    float worstMs() const { return worstMs_; }
    // Counts completed windows: the display rewrites its text only when this moves on.
    int windows() const { return windows_; }

  private:
    bool started_ = false;
    double last_ = 0, windowStart_ = 0;
    int frames_ = 0;
    double worst_ = 0;
    float fps_ = 0, averageMs_ = 0, worstMs_ = 0;
    int windows_ = 0;
};

}  // namespace aha
