// The page's events into the engine, and the engine's requests out to the page. The page's
// script (page/aha_page.js) calls the aha_web_* functions; aha_library.js holds the other side.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdio>
#include <string_view>

#include "platform/app/playscript.h"
#include "platform/app/render.h"
#include "platform/engine.h"
#include "platform/web/web.h"

extern "C" {
// Defined in aha_library.js.
void aha_js_persist_store();
void aha_js_vibrate(int ms);
void aha_js_keyboard(int show, int numeric);
}

namespace aha {
namespace {

constexpr int kVibrateMs = 120;  // about a phone's short buzz for a wrong answer

struct WebState {
    Engine* engine = nullptr;
    Renderer* renderer = nullptr;
    WebStateReader readState;
    std::string answer;   // the last text handed to the page (valid until the next call)
    bool motion = false;  // the page has seen a device-motion event: the phone's sensor rules
    Vec3 accel{0, -1, 0};
    bool keyboard = false;
};

WebState& W() {
    static WebState w;
    return w;
}

}  // namespace

void WebAttach(Engine* engine, Renderer* renderer, WebStateReader readState) {
    W().engine = engine;
    W().renderer = renderer;
    W().readState = std::move(readState);
    W().keyboard = false;
}

void WebInputFrame(Engine& e) {
    WebState& w = W();
    Input& in = e.input();
    if (w.motion) {
        in.DeriveOrientationFromAccel(true);
        in.SetAcceleration(w.accel);
    }
    Node* field = in.focusedField();
    bool want = field != nullptr;
    if (want != w.keyboard) {
        w.keyboard = want;
        bool numeric = field && field->inputField && field->inputField->numeric;
        aha_js_keyboard(want ? 1 : 0, numeric ? 1 : 0);
    }
}

void WebPersistStore() {
    aha_js_persist_store();
}

void WebVibrate() {
    aha_js_vibrate(kVibrateMs);
}

}  // namespace aha

using aha::W;

extern "C" {

// Gravity in g, the game's axes: (0, -1, 0) when the phone stands upright.
EMSCRIPTEN_KEEPALIVE void aha_web_set_motion(float x, float y, float z) {
    W().motion = true;
    W().accel = {x, y, z};
}

// The page was hidden (another tab, the home screen, the screen off) or shown again.
EMSCRIPTEN_KEEPALIVE void aha_web_visibility(int visible) {
    if (!W().engine) return;
    W().engine->SetFocus(visible != 0);
    W().engine->SetPaused(visible == 0);
}

// The phone's back gesture.
EMSCRIPTEN_KEEPALIVE void aha_web_back() {
    if (W().engine) W().engine->input().PressBack();
}

// Text from the phone's on-screen keyboard; key 8 deletes, 13 ends the edit.
EMSCRIPTEN_KEEPALIVE void aha_web_type(const char* text) {
    if (W().engine && text) W().engine->input().TypeText(text);
}
EMSCRIPTEN_KEEPALIVE void aha_web_key(int key) {
    if (!W().engine) return;
    if (key == 8) W().engine->input().KeyBackspace();
    if (key == 13) W().engine->input().KeyEnter();
}

// ---- for the page's tests: where things are and what the game holds ----

// Where a play-script target is on the canvas, in canvas pixels from its top left, as "x,y";
// "" when nothing matches.
EMSCRIPTEN_KEEPALIVE const char* aha_web_locate(const char* target) {
    auto& w = W();
    w.answer.clear();
    if (!w.engine || !w.renderer || !target) return w.answer.c_str();
    std::optional<aha::Vec2> p = aha::ResolveTargetPoint(*w.engine, target);
    if (!p) return w.answer.c_str();
    const aha::Camera& cam = w.engine->camera();
    aha::Vec3 s = cam.WorldToScreenPoint({p->x, p->y, 0});  // viewport pixels, origin lower left
    aha::PixelRect area = w.renderer->gameArea();
    float sx = static_cast<float>(area.w) / static_cast<float>(cam.pixelWidth > 0 ? cam.pixelWidth : 1);
    float sy = static_cast<float>(area.h) / static_cast<float>(cam.pixelHeight > 0 ? cam.pixelHeight : 1);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f,%.1f", area.x + s.x * sx, area.y + area.h - s.y * sy);
    w.answer = buf;
    return w.answer.c_str();
}

// A value of the progress store as text ("" when the key is missing).
EMSCRIPTEN_KEEPALIVE const char* aha_web_pref(const char* key) {
    auto& w = W();
    w.answer.clear();
    if (!w.engine || !key) return w.answer.c_str();
    aha::Prefs& prefs = w.engine->prefs();
    if (prefs.HasKey(key)) {
        std::string text = prefs.GetString(key, "");
        w.answer = text.empty() ? std::to_string(prefs.GetInt(key)) : text;
    }
    return w.answer.c_str();
}

// One play-script check ("expect active Peek") on the running game: "" when it holds, else
// the interpreter's reason. Checks only: any other line would step frames inside the
// browser's own frame.
EMSCRIPTEN_KEEPALIVE const char* aha_web_check(const char* line) {
    auto& w = W();
    w.answer.clear();
    if (!w.engine || !line) {
        w.answer = "no game is running";
        return w.answer.c_str();
    }
    if (std::string_view(line).rfind("expect ", 0) != 0) {
        w.answer = std::string("not a check: ") + line;
        return w.answer.c_str();
    }
    aha::PlayHooks hooks;
    hooks.readState = w.readState;
    aha::PlayResult r = aha::PlayScript(std::move(hooks)).RunLine(line, "page");
    if (!r) w.answer = r.message.empty() ? std::string("does not hold: ") + line : r.message;
    return w.answer.c_str();
}

// A game-wide static as the play scripts' `expect state` reads it ("" when unknown).
EMSCRIPTEN_KEEPALIVE const char* aha_web_state(const char* name) {
    auto& w = W();
    w.answer.clear();
    if (w.readState && name)
        if (auto v = w.readState(name)) w.answer = *v;
    return w.answer.c_str();
}
}
#endif
