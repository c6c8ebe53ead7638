// The frame-time run (aha --headless --frame-times FILE): every frame is stepped and drawn,
// both timed on this thread's processor clock (what the frame costs, not what the machine
// was doing meanwhile) and on the wall clock (what a frame waited for), and tagged with the
// screen the player sees. The frames go to FILE as tab-separated lines for
// tools/frame_times, which sums up every play script's run.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace aha {

class Engine;
class Renderer;

class FrameTimes {
  public:
    // screenOf names what a frame shows ("home", "level 3", "transition"); unset: the scene.
    // hashFrames: each frame's pixels are read back after it is timed and a hash of them is
    // written beside its times (tools/compare_frames compares two builds by them).
    explicit FrameTimes(std::function<std::string(Engine&)> screenOf, bool hashFrames = false);
    // Times and draws every frame of this engine from now on; call again after a relaunch.
    void Attach(Engine& engine, Renderer& renderer);
    // The frames, then the peak resident memory of the process; false when FILE cannot be
    // written.
    bool Write(const std::string& path) const;

    struct Frame {
        int launch = 0;      // 0 for the first launch, +1 for each relaunch
        uint64_t frame = 0;  // the engine's frame number
        int screen = 0;      // into screens()
        double stepUs = 0, drawUs = 0, wallUs = 0;
        int rasterised = 0;      // pictures made in the frame (cache misses)
        long redrawnPixels = 0;  // pixels drawn again (the game area's 518,400 on a whole redraw)
        uint64_t hash = 0;       // of the frame's pixels, with hashFrames
    };
    const std::vector<Frame>& frames() const { return frames_; }
    const std::vector<std::string>& screens() const { return screens_; }

  private:
    int ScreenIndex(const std::string& name);

    std::function<std::string(Engine&)> screenOf_;
    bool hashFrames_ = false;
    std::vector<Frame> frames_;
    std::vector<std::string> screens_;
    int launches_ = -1;
    double cpu0_ = 0, wall0_ = 0;
};

// Peak resident memory of this process so far, in kilobytes (0 where unknown).
long PeakResidentKb();

}  // namespace aha
