/*
 * Turns successive frame times into a rate, an average and a worst gap, published together
 * whenever a window of at least half a second closes.
 */
#include "platform/draw/frame_meter.h"

#include <algorithm>
#include <chrono>

namespace aha {

void FrameMeter::Tick() {
    using namespace std::chrono;
    Tick(duration<double>(steady_clock::now().time_since_epoch()).count());
}

void FrameMeter::Tick(double now) {
    // The first call has no earlier frame to measure from, so it only opens the window.
    if (!started_) {
        started_ = true;
        last_ = windowStart_ = now;
        return;
    }
    worst_ = std::max(worst_, now - last_);
    last_ = now;
    ++frames_;
    double span = now - windowStart_;
    if (span < kWindowSeconds) return;
    fps_ = static_cast<float>(frames_ / span);
    averageMs_ = static_cast<float>(span * 1000 / frames_);
    worstMs_ = static_cast<float>(worst_ * 1000);
    ++windows_;
    frames_ = 0;
    worst_ = 0;
    windowStart_ = now;
}

}  // namespace aha
