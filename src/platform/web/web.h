// The browser page's side of the platform (emscripten builds only): the phone's motion,
// visibility and back gesture come in from the page's script, vibration and the on-screen
// keyboard go out to it, and the progress store's folder is copied to the browser's storage
// after every write. Desktop builds compile none of it.
#pragma once

#ifdef __EMSCRIPTEN__
#include <functional>
#include <optional>
#include <string>

namespace aha {

class Engine;
class Renderer;

// The folder the progress store lives in: kept in the browser's IndexedDB by the page.
constexpr const char* kWebDataDir = "/data";

// Once a frame before the engine's step: the latest device motion into the input, and the
// number keyboard raised or lowered with the focused input field.
void WebInputFrame(Engine& engine);
// The engine the page's events go to (null: none, they are dropped), the renderer that
// shows it, and the game's reader of its statics (for the page's tests).
using WebStateReader = std::function<std::optional<std::string>(const std::string& name)>;
void WebAttach(Engine* engine, Renderer* renderer, WebStateReader readState);
// Asks the page to copy the store's folder to IndexedDB (coalesced: at most one copy runs).
void WebPersistStore();
// A short buzz where the browser can vibrate.
void WebVibrate();

}  // namespace aha
#endif
