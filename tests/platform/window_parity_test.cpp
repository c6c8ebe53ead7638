// The window and a headless run of the same play script must draw the same frame: scripts
// and their screenshots are checked headless, players look at the window.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/app/render.h"

namespace aha {
namespace {

namespace fs = std::filesystem;

bool OnPath(const std::string& tool) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string dirs = path;
    for (size_t start = 0; start <= dirs.size();) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        fs::path p = fs::path(dirs.substr(start, end - start)) / tool;
        std::error_code ec;
        if (fs::is_regular_file(p, ec)) return true;
        start = end + 1;
    }
    return false;
}

struct Diff {
    long pixels = 0;  // pixels off by more than the tolerance
    int worst = 0;    // the largest channel difference seen
    int firstX = -1, firstY = -1;
};

Diff Compare(const FrameImage& a, const FrameImage& b, int tolerance) {
    Diff d;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const uint8_t* p = &a.rgba[(static_cast<size_t>(y) * a.width + x) * 4];
            const uint8_t* q = &b.rgba[(static_cast<size_t>(y) * b.width + x) * 4];
            int m = 0;
            for (int k = 0; k < 3; ++k) m = std::max(m, std::abs(int(p[k]) - int(q[k])));
            d.worst = std::max(d.worst, m);
            if (m > tolerance && d.pixels++ == 0) {
                d.firstX = x;
                d.firstY = y;
            }
        }
    return d;
}

TEST(WindowParity, SampleScriptScreenshotMatchesHeadless) {
    ASSERT_TRUE(OnPath("xvfb-run"))
        << "xvfb-run is missing, so the window cannot be tested: scripts/setup installs xvfb and xauth";
    fs::path root = AHA_SOURCE_DIR;
    fs::path script = root / "tests/sample/sample.play";
    fs::path out = fs::temp_directory_path() / ("aha-parity-" + std::to_string(::getpid()));
    fs::remove_all(out);
    fs::create_directories(out / "headless");
    fs::create_directories(out / "window");
    std::string base = "cd '" + root.string() + "' && SDL_AUDIODRIVER=dummy ";
    std::string args = " --fresh --script '" + script.string() + "' --screenshots '";
    std::string headless =
        base + AHA_BINARY + " --headless" + args + (out / "headless").string() + "' > /dev/null 2>&1";
    // The screen is larger than the window, so the window gets the size it asks for.
    std::string window = base + "xvfb-run -a -s '-screen 0 1080x1920x24' " + AHA_BINARY + args +
                         (out / "window").string() + "' > '" + (out / "window.log").string() + "' 2>&1";
    ASSERT_EQ(std::system(headless.c_str()), 0) << headless;
    ASSERT_EQ(std::system(window.c_str()), 0) << window << "\nsee " << (out / "window.log").string();

    FrameImage h, w;
    std::string err;
    ASSERT_TRUE(ReadFrameImage((out / "headless/sample_at_rest.png").string(), h, &err)) << err;
    ASSERT_TRUE(ReadFrameImage((out / "window/sample_at_rest.png").string(), w, &err)) << err;
    ASSERT_EQ(w.width, h.width) << "the window's game area is not the headless frame's size";
    ASSERT_EQ(w.height, h.height);
    // The window draws with the same software renderer as a headless run: not a level of
    // difference. A GPU renderer picked through SDL_RENDER_DRIVER blends an edge pixel's
    // coverage in floating point where SDL's software blitter rounds in 8-bit steps, so
    // anti-aliased edges may then differ by a few levels, nothing else may.
    const char* driver = std::getenv("SDL_RENDER_DRIVER");
    const int tolerance = driver && *driver && std::string(driver) != "software" ? 4 : 0;
    Diff d = Compare(h, w, tolerance);
    EXPECT_EQ(d.pixels, 0) << "first at " << d.firstX << "," << d.firstY << "; worst difference " << d.worst
                           << "; the frames are in " << out.string();
    if (d.pixels == 0) fs::remove_all(out);
}

}  // namespace
}  // namespace aha
