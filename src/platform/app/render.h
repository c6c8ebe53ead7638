// The window and drawing. Headless, the frame is drawn by the software renderer into a
// 540 x 960 surface, and only when asked (Draw, a screenshot): headless runs that never ask
// pay nothing for it.
//
// The window uses SDL's software renderer (SDL_RENDER_DRIVER in the environment picks another),
// so it shows the pixels a headless run draws.
//
// The frame: the game area is letterboxed to 9:16 inside the window, drawn at the window's
// drawable size (sharp on high-density screens), and the camera's pixel size is set to it.
// World and interface nodes share one mapping: the main camera, 10 world units tall; an
// interface node's rectangle is Node::WorldRect() (192 reference pixels per world unit, the
// 1080 x 1920 reference canvas being the whole game area).
//
// What is drawn, per node in draw order (draw_order.h: the sort order of the nearest
// draw-order group on the node or an ancestor, then scene order, depth first; later on top):
// its image, sprite, input field, text and particles, in that order.
//   sprite  centred on the node, size x lossy scale, world rotation, tint, flips (a negative
//           scale flips too). An emoji keeps its proportions inside that box.
//   image   fills the node's rect, rotated with the node.
//   text    DejaVu Sans (bold: DejaVu Sans Bold), size in reference pixels; aligned within
//           the rect of an interface node, centred on any other node; scaled with the node.
//   input   a white rounded box, the text or the placeholder in grey, a caret when focused.
//   mask    a sprite with mask VisibleInside is drawn only inside the axis-aligned bounds of
//           its parent's sprite (or the parent's rect when it has an image instead), and not
//           at all when the parent has neither; with SpriteView::maskByNode the mask is another
//           node's picture instead, masking only while that node is active (drawn or not); VisibleOutside is
//           drawn everywhere except there, VisibleOutsideRound everywhere except the ellipse inscribed there
//           (in bands two pixels tall: the round hole of a transition).
// Then the phone-services notice as a toast near the bottom, and the help overlay (key H).
//
// A frame is written down as a list of copies and fills before anything is drawn; what is the
// same as in the last frame is left as it is on the target, and only the rectangle around what
// changed is cleared and drawn again (all of it when most of the screen changed). The pixels
// are those a whole redraw gives.
//
// Pictures are rasterised once per (picture, pixel size) into a texture cache. Sizes are
// rounded up to the next 8 pixels so that a scaling tween reuses a few textures; the cache
// is bounded and drops the least recently used first. With SetLookAhead, pictures made
// ahead join the cache only in room that no picture of the last frame drawn holds. Text is cached per string
// and size, in white, and tinted when drawn, so colour tweens never rasterise. The worker makes text
// and emoji glyphs with fonts of its own (a font is used by one thread only).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/math.h"

namespace aha {

class Engine;
class Input;

struct RenderStats {
    int drawn = 0;                        // pictures drawn in the last frame
    int rasterised = 0;                   // cache misses in the last frame, made in it
    int madeAhead = 0;                    // cache misses in the last frame made ahead on the worker
    int madeBeside = 0;                   // of those, made on a worker while the last frame was drawn, for it
    int glyphsMade = 0;                   // emoji drawn from the colour font on this thread, last frame
    int fontsOpened = 0;                  // font sizes opened on this thread in the last frame
    long cacheHits = 0, cacheMisses = 0;  // since start
    int cachedTextures = 0;               // in the cache now
    size_t cacheBytes = 0;
    long redrawnPixels = 0;  // drawn again in the last frame: the game area's, or only what changed
    // The last frame's full-screen see-through layer (a popup's dim) was blended over the
    // pixels kept from under it, the screen under it not drawn again.
    bool layerKept = false;
    int ownCopies = 0;        // copies in the last frame blended by our loops rather than SDL's
    int ownScaledCopies = 0;  // of which scaled
    int ownTurnedCopies = 0;  // of which turned
    // Pictures of the last frame not drawn, or drawn in part, where opaque ones drawn after
    // them cover them.
    int hidden = 0;
};

// A place in pixels, origin top left.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelRect&) const = default;
};

// The largest 9:16 area centred in a w x h drawable.
PixelRect LetterboxArea(int w, int h);

// A read-back frame: the game area only, RGBA bytes, rows top to bottom.
struct FrameImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    Color At(int x, int y) const;  // 0..1 channels; clear outside the image
};

// A screenshot (any picture file SDL_image reads) back into a frame; false with why in
// *error when it cannot be read.
bool ReadFrameImage(const std::string& path, FrameImage& out, std::string* error = nullptr);

// Where the window's F12 key writes its screenshot: screenshots/ beside the game's binary (the
// build folder), never the folder the game was started from. The folder is made if missing.
std::string DesktopScreenshotPath(uint64_t frame);
struct ContentError;

// Every emoji in the content's texts (pictures, labels, level texts: any text of any file
// under contentDir) that the game's colour-emoji font lacks. The font is made by the build
// from the content; one added since is a fault until the game is built again.
std::vector<ContentError> EmojiFontFaults(const std::string& contentDir);

class Renderer {
  public:
    Renderer();
    ~Renderer();
    // headless: no window, a software surface of width x height.
    bool Init(bool headless, int width = 540, int height = 960);
    void Shutdown();
    int width() const;  // viewport, pixels
    int height() const;
    void Draw(Engine& engine);  // draws the current frame (window: presents it)
    bool SaveScreenshot(Engine& engine, const std::string& path);  // draws and writes a PNG
    // Window events into the input state and the engine (quit, focus, pause). Returns false
    // when the window was closed.
    bool PumpEvents(Engine& engine);
    const RenderStats& stats() const;
    void ShowHelp(bool on);
    bool helpShown() const;
    // Draws the frame a player would see and reads the game area back.
    bool CaptureFrame(Engine& engine, FrameImage& out);
    // Reads back the game area as the last Draw left it, drawing nothing.
    bool ReadLastFrame(FrameImage& out);
    PixelRect gameArea() const;  // in the drawable, pixels
    // The texture cache's size limit; lowering it drops textures at once. Unset, it is eight
    // screens of the game area's pixels, kDefaultCacheBudget at least.
    void SetCacheBudget(size_t bytes);
    // The colour-emoji font to draw with instead of the game's cut-down one (tests that draw
    // emoji the content does not use pass the whole font, AHA_EMOJI_FONT_SOURCE).
    void SetEmojiFont(const std::string& path);
    // Off: every frame is drawn whole (to compare with, and to time the whole frame).
    void SetPartialRedraws(bool on);
    // Off: every picture is drawn, and blended by SDL's own loops (to compare with); on, a copy
    // at its own size is blended by ours where they are checked to give SDL's pixels, and what
    // opaque pictures drawn later cover is not drawn.
    void SetOwnBlends(bool on);
    // On: pictures a coming frame will need are made ahead on a worker thread: those of
    // nodes off the screen or hidden (a level sliding in, the next level under a closed
    // curtain), the next size steps of a picture that grows (every size a scale tween will
    // give it in the next frames, a popup popping in), and the screen a loading
    // scene will show, with its texts (hidden parts' too, where there is room), the glyphs of
    // its emoji and the font sizes it uses. Textures hold what they would hold made on a miss,
    // so frames are the same; only when the work is done changes. Off by default (tests count
    // misses).
    // A frame does this work only while it has time to spare; unhurried, every frame does all
    // of it (tests and benchmarks, so that what is made ahead does not depend on the machine).
    void SetLookAhead(bool on, bool unhurried = false);
    // Waits until the worker has made everything asked of it, and makes the text waiting
    // for spare time (tests, benchmarks).
    void FinishLookAhead();
    static constexpr size_t kDefaultCacheBudget = 16u << 20;
    struct Impl;

  private:
    Impl* impl_;
};

}  // namespace aha
