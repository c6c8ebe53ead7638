/*
 * Measures each frame of an engine through its before and after hooks and collects the results in
 * memory until Write puts them out as a table. Attach installs the hooks and has to be called for
 * each new engine; the after hook also does the drawing, so step and draw can be timed apart.
 * Screen names are kept once and frames refer to them by index, across relaunches too.
 */
#include "platform/app/frame_times.h"

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdio>

#include "platform/app/render.h"
#include "platform/engine.h"

namespace aha {
namespace {

double ClockUs(clockid_t id) {
    timespec t{};
    clock_gettime(id, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

}  // namespace

long PeakResidentKb() {
    rusage u{};
    if (getrusage(RUSAGE_SELF, &u) != 0) return 0;
    return u.ru_maxrss;  // kilobytes on Linux
}

FrameTimes::FrameTimes(std::function<std::string(Engine&)> screenOf, bool hashFrames)
    : screenOf_(std::move(screenOf)), hashFrames_(hashFrames) {}

// A linear search, with new names added at the end, so indexes already stored in frames stay
// valid.
int FrameTimes::ScreenIndex(const std::string& name) {
    auto it = std::find(screens_.begin(), screens_.end(), name);
    if (it != screens_.end()) return static_cast<int>(it - screens_.begin());
    screens_.push_back(name);
    return static_cast<int>(screens_.size()) - 1;
}

// The hooks hold this object and the renderer by reference, so both must outlive their use by the
// engine. The launch count starts at -1, which makes the first launch 0.
void FrameTimes::Attach(Engine& engine, Renderer& renderer) {
    ++launches_;
    Engine::FrameHooks hooks;
    hooks.before = [this](Engine&) {
        cpu0_ = ClockUs(CLOCK_THREAD_CPUTIME_ID);
        wall0_ = ClockUs(CLOCK_MONOTONIC);
    };
    hooks.after = [this, &renderer](Engine& e) {
        double stepped = ClockUs(CLOCK_THREAD_CPUTIME_ID);
        renderer.Draw(e);
        // The wall time spans step and draw together; the processor time is split at the moment
        // between them.
        double drawn = ClockUs(CLOCK_THREAD_CPUTIME_ID), wall = ClockUs(CLOCK_MONOTONIC);
        // Named after the frame is timed: finding the screen is the tool's work, not the game's.
        std::string screen = screenOf_ ? screenOf_(e) : e.sceneName();
        Frame f;
        f.launch = launches_;
        f.frame = e.frame();
        f.screen = ScreenIndex(screen);
        f.stepUs = stepped - cpu0_;
        f.drawUs = drawn - stepped;
        f.wallUs = wall - wall0_;
        f.rasterised = renderer.stats().rasterised;
        f.redrawnPixels = renderer.stats().redrawnPixels;
        if (hashFrames_) {
            FrameImage img;
            // If the picture cannot be read back, the hash stays 0.
            if (renderer.ReadLastFrame(img)) {
                uint64_t h = 1469598103934665603ull;  // FNV-1a over the RGBA bytes
                for (uint8_t b : img.rgba) h = (h ^ b) * 1099511628211ull;
                f.hash = h;
            }
        }
        frames_.push_back(f);
    };
    engine.SetFrameHooks(std::move(hooks));
}

bool FrameTimes::Write(const std::string& path) const {
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (!out) return false;
    std::fprintf(out, "# launch\tframe\tscreen\tstep_us\tdraw_us\twall_us\trasterised\tredrawn_px%s\n",
                 hashFrames_ ? "\tframe_hash" : "");
    for (const Frame& f : frames_) {
        std::fprintf(out, "%d\t%llu\t%s\t%.1f\t%.1f\t%.1f\t%d\t%ld", f.launch,
                     static_cast<unsigned long long>(f.frame), screens_[f.screen].c_str(), f.stepUs, f.drawUs,
                     f.wallUs, f.rasterised, f.redrawnPixels);
        if (hashFrames_) std::fprintf(out, "\t%016llx", static_cast<unsigned long long>(f.hash));
        std::fputc('\n', out);
    }
    std::fprintf(out, "# peak_rss_kb\t%ld\n", PeakResidentKb());
    // Buffered output may fail only when flushed here, so the result of closing counts.
    return std::fclose(out) == 0;
}

}  // namespace aha
