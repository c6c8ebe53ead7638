// The window and drawing. Headless, the frame is drawn by the software renderer into a
// surface only when a screenshot asks for it.
#pragma once
#include <string>

#include "platform/math.h"

namespace aha {

class Engine;
class Input;

struct RenderStats {
    int drawn = 0;           // pictures drawn in the last frame
    int rasterised = 0;      // cache misses in the last frame
    long cacheHits = 0, cacheMisses = 0;  // since start
};

class Renderer {
public:
    Renderer();
    ~Renderer();
    // headless: no window, a software surface of width x height.
    bool Init(bool headless, int width = 540, int height = 960);
    void Shutdown();
    int width() const;   // viewport, pixels
    int height() const;
    void Draw(Engine& engine);  // draws the current frame (window: presents it)
    bool SaveScreenshot(Engine& engine, const std::string& path);  // draws and writes a PNG
    // Window events into the input state and the engine (quit, focus, pause). Returns false
    // when the window was closed.
    bool PumpEvents(Engine& engine);
    const RenderStats& stats() const;
    void ShowHelp(bool on);
    struct Impl;

private:
    Impl* impl_;
};

}  // namespace aha
