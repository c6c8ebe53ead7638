// The desktop's stand-ins for a phone. The scheme is the one listed by DesktopHelpLines and
// in docs/desktop-controls.md; keep the three in step.
#include "platform/app/desktop_input.h"

#include <SDL.h>

#include <cctype>
#include <cmath>

#include "platform/engine.h"

namespace aha {
namespace {

// At a press the two fingers of a Spread or wheel pinch stand 120 px apart, 60 on either side of
// their middle.
constexpr float kSpread = 60;      // half the distance between two placed fingers, viewport px
constexpr float kPanSpacing = 80;  // the second finger beside the first in a two-finger pan
constexpr float kWheelStep = 1.1f;
// A frame raises the idle count before comparing it, so the lift comes on the 13th frame without a
// wheel event. A shorter pause between notches continues the same pinch.
constexpr int kWheelIdleFrames = 12;  // a wheel pinch lifts its fingers after this many quiet frames

// How many fingers the held mouse button drives and where the second one goes. The mode is chosen
// at the press and kept until the release, so letting go of Ctrl or Shift mid-drag changes
// nothing.
enum class Drag { None, Single, Mirror, Pan, Spread };

// What has to be remembered between events, for one engine at a time. A drag and a wheel pinch
// both use finger slots 0 and 1, so the handlers never let the two run together.
struct State {
    Engine* engine = nullptr;
    Drag drag = Drag::None;
    Vec2 anchor;  // Spread: the point the two fingers turn and spread around
    bool ctrl = false, shift = false, shake = false;
    int shakeSign = 1;
    bool wheel = false;
    Vec2 wheelCentre;
    float wheelSpread = kSpread;
    // wheelFrames counts frames since the pinch began and holds back its first spread; wheelIdle
    // counts frames since the last notch and ends it.
    int wheelFrames = 0, wheelIdle = 0;
    bool sensorTried = false;
    SDL_Sensor* sensor = nullptr;
    // An entry means something only while touchUsed is true for the same slot.
    int touchFinger[Input::kMaxFingers];  // SDL finger id per finger slot
    bool touchUsed[Input::kMaxFingers] = {};
};

State& Shared() {
    static State s;
    return s;
}

// The state for this engine. When another engine comes in, everything held is dropped first, so a
// drag begun in the old one cannot send moves or releases to the new one. The old engine is not
// called. The reference stays good across the reset because that assigns to the same static
// object.
State& S(Engine& e) {
    State& s = Shared();
    if (s.engine != &e) {
        DesktopInputReset();
        s.engine = &e;
    }
    return s;
}

// Gravity in g along the phone's own axes when it lies still in a pose. Upright, the ground is
// toward -y; upside down it is toward +y, hence (0, 1, 0). An orientation without a case counts as
// upright.
Vec3 RestFor(DeviceOrientation o) {
    switch (o) {
        case DeviceOrientation::PortraitUpsideDown:
            return {0, 1, 0};
        case DeviceOrientation::FaceUp:
            return {0, 0, -1};
        case DeviceOrientation::FaceDown:
            return {0, 0, 1};
        case DeviceOrientation::LandscapeLeft:
            return {-1, 0, 0};
        case DeviceOrientation::LandscapeRight:
            return {1, 0, 0};
        default:
            return {0, -1, 0};
    }
}

// Window coordinates (origin top left) to viewport pixels (origin lower left).
Vec2 ToViewport(Engine& e, float x, float y, int gx, int gy, int gw, int gh) {
    // With a 270x480 game area at (10, 0) and a 540x960 viewport, window point (145, 120) gives x
    // = (145 - 10) * 2 = 270 and y = (480 - 120) * 2 = 720. Points outside the game area are not
    // clamped, so a drag can run past the viewport's edge. An empty area counts as 1 pixel, which
    // avoids a division by zero.
    const Camera& cam = e.camera();
    float w = gw > 0 ? static_cast<float>(gw) : 1.0f, h = gh > 0 ? static_cast<float>(gh) : 1.0f;
    // Scale last, so that a game area as large as the viewport maps pixel for pixel.
    return {(x - static_cast<float>(gx)) * (static_cast<float>(cam.pixelWidth) / w),
            (h - (y - static_cast<float>(gy))) * (static_cast<float>(cam.pixelHeight) / h)};
}

Vec2 Centre(Engine& e) {
    return {static_cast<float>(e.camera().pixelWidth) / 2, static_cast<float>(e.camera().pixelHeight) / 2};
}

// Turns one mouse position into the fingers of the current drag. Press, move and release share the
// geometry, so each finger lifts where the last mouse position puts it.
void PlaceDrag(Engine& e, State& s, Vec2 mouse, bool down) {
    Input& in = e.input();
    switch (s.drag) {
        case Drag::None:
            break;
        case Drag::Single:
            in.SetFinger(0, down, mouse);
            break;
        case Drag::Mirror:
            in.SetFinger(0, down, mouse);
            // Reflection through the centre: in a 540x960 viewport a mouse at (100, 200) puts the
            // second finger at (440, 760).
            in.SetFinger(1, down, Centre(e) * 2 - mouse);
            break;
        case Drag::Pan:
            in.SetFinger(0, down, mouse);
            in.SetFinger(1, down, mouse + Vec2{kPanSpacing, 0});
            break;
        case Drag::Spread: {
            // The offset keeps the fingers apart at the press, when mouse and anchor coincide.
            // Moving 30 px right then puts them 90 px either side of the anchor, a spread of 1.5
            // times; moving 60 px up instead puts the first at (+60, +60), a turn of 45 degrees.
            Vec2 f0 = mouse + Vec2{kSpread, 0};
            in.SetFinger(0, down, f0);
            in.SetFinger(1, down, s.anchor * 2 - f0);
            break;
        }
    }
    // Only after the switch, which still needs the mode to know which fingers to lift.
    if (!down) s.drag = Drag::None;
}

// Lifts both pinch fingers at their latest spread. Does nothing without a pinch, so callers need
// not check first.
void EndWheel(Engine& e, State& s) {
    if (!s.wheel) return;
    e.input().SetFinger(0, false, s.wheelCentre + Vec2{s.wheelSpread, 0});
    e.input().SetFinger(1, false, s.wheelCentre - Vec2{s.wheelSpread, 0});
    s.wheel = false;
}

// Orientation and gravity are set together, so that code reading either one sees the same pose.
void SetPose(Engine& e, DeviceOrientation o) {
    e.input().SetOrientation(o);
    e.input().SetAcceleration(RestFor(o));
}

void Key(Engine& e, State& s, const SDL_KeyboardEvent& k, bool down) {
    SDL_Keycode key = k.keysym.sym;
    // Modifiers are followed before the typing and repeat checks, so their state stays right while
    // a text field has the keyboard.
    if (key == SDLK_LCTRL || key == SDLK_RCTRL) s.ctrl = down;
    if (key == SDLK_LSHIFT || key == SDLK_RSHIFT) s.shift = down;
    Input& in = e.input();
    // Handled ahead of the typing check: an S released after a field took the keyboard must still
    // stop the shake. Gravity then returns to that of the current pose instead of staying at the
    // last jolt.
    if (!down) {
        if (key == SDLK_s && s.shake) {
            s.shake = false;
            in.SetAcceleration(RestFor(in.deviceOrientation()));
        }
        return;
    }
    // Repeats count here, so holding Backspace goes on deleting, while a held Escape goes back
    // just once. Letters do nothing in this branch; their text arrives as SDL_TEXTINPUT.
    if (in.typing()) {  // the keyboard belongs to the field; only Escape stays the back key
        if (key == SDLK_BACKSPACE) in.KeyBackspace();
        if (key == SDLK_RETURN || key == SDLK_KP_ENTER) in.KeyEnter();
        if (key == SDLK_ESCAPE && !k.repeat) in.PressBack();
        return;
    }
    // Without this a held Escape would press back again and again, and a held S would keep
    // restarting its alternation.
    if (k.repeat) return;
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
            in.PressBack();
            break;
        case SDLK_s:
            // Only marks the key as held; DesktopInputFrame makes the jolts.
            s.shake = true;
            s.shakeSign = 1;
            break;
        case SDLK_f:
            SetPose(e, DeviceOrientation::FaceDown);
            break;
        case SDLK_u:
            SetPose(e, DeviceOrientation::PortraitUpsideDown);
            break;
        case SDLK_p:
            SetPose(e, DeviceOrientation::Portrait);
            break;
        case SDLK_l:
            SetPose(e, DeviceOrientation::LandscapeLeft);
            break;
        case SDLK_r:
            SetPose(e, DeviceOrientation::LandscapeRight);
            break;
        case SDLK_F3:
            in.PressFunctionKey(3);
            break;
        case SDLK_F4:
            in.PressFunctionKey(4);
            break;
        default:
            break;
    }
}

// Finds the slot a finger already has, or with allocate gives it the lowest free one. If fingers
// hold slots 0 and 1 and the first lifts, the next to land gets slot 0 while the other keeps 1.
// Returns -1 when there is none.
int SlotFor(State& s, SDL_FingerID id, bool allocate) {
    for (int i = 0; i < Input::kMaxFingers; ++i)
        if (s.touchUsed[i] && s.touchFinger[i] == static_cast<int>(id)) return i;
    if (!allocate) return -1;
    for (int i = 0; i < Input::kMaxFingers; ++i)
        if (!s.touchUsed[i]) {
            s.touchUsed[i] = true;
            s.touchFinger[i] = static_cast<int>(id);
            return i;
        }
    return -1;  // a sixth finger is ignored, as phones do
}

void Finger(Engine& e, State& s, const SDL_TouchFingerEvent& t, int gx, int gy, int gw, int gh) {
    if (t.touchId == SDL_MOUSE_TOUCHID) return;  // SDL's copy of the mouse; the mouse is handled itself
    // Finger positions are fractions of the window; the game area sits centred in it.
    float ww = static_cast<float>(2 * gx + gw), wh = static_cast<float>(2 * gy + gh);
    // The real window size replaces the one worked out from the margins; that one, 2 * 100 + 600 =
    // 800 for a 600 px area at x = 100, serves when SDL does not know the window.
    if (SDL_Window* w = SDL_GetWindowFromID(t.windowID)) {
        int iw = 0, ih = 0;
        SDL_GetWindowSize(w, &iw, &ih);
        ww = static_cast<float>(iw);
        wh = static_cast<float>(ih);
    }
    Vec2 p = ToViewport(e, t.x * ww, t.y * wh, gx, gy, gw, gh);
    bool down = t.type != SDL_FINGERUP;
    // Only a touch down may claim a slot. A move or lift of a finger that has none, such as one
    // turned away at its landing, is dropped.
    int slot = SlotFor(s, t.fingerId, t.type == SDL_FINGERDOWN);
    if (slot < 0) return;
    e.input().SetFinger(slot, down, p);
    if (!down) s.touchUsed[slot] = false;
}

}  // namespace

// Mouse, touch and text events act on the engine's input at once. The wheel and the S key mostly
// change the state, which DesktopInputFrame plays out over the following frames, so both functions
// are needed for a pinch or a shake.
void DesktopInput(Engine& engine, const SDL_Event& ev, int gameX, int gameY, int gameW, int gameH) {
    State& s = S(engine);
    Input& in = engine.input();
    auto at = [&](int x, int y) {
        return ToViewport(engine, static_cast<float>(x), static_cast<float>(y), gameX, gameY, gameW, gameH);
    };
    switch (ev.type) {
        case SDL_MOUSEBUTTONDOWN:
            // SDL also sends touches as mouse events; Finger deals with those touches, so the
            // copies are skipped. A second button pressed during a drag is ignored too, or it
            // would change the mode under fingers already down.
            if (ev.button.which == SDL_TOUCH_MOUSEID || s.drag != Drag::None) break;
            // The pinch holds slots 0 and 1, which the drag is about to use, so its fingers must
            // lift first.
            EndWheel(engine, s);
            if (ev.button.button == SDL_BUTTON_LEFT) {
                // Shift wins when Ctrl is held as well.
                s.drag = s.shift ? Drag::Pan : s.ctrl ? Drag::Mirror : Drag::Single;
            } else if (ev.button.button == SDL_BUTTON_RIGHT) {
                s.drag = Drag::Spread;
                // Set before PlaceDrag, which works out the second finger from it.
                s.anchor = at(ev.button.x, ev.button.y);
            } else {
                break;
            }
            PlaceDrag(engine, s, at(ev.button.x, ev.button.y), true);
            break;
        case SDL_MOUSEMOTION:
            if (ev.motion.which == SDL_TOUCH_MOUSEID || s.drag == Drag::None) break;
            PlaceDrag(engine, s, at(ev.motion.x, ev.motion.y), true);
            break;
        case SDL_MOUSEBUTTONUP: {
            if (ev.button.which == SDL_TOUCH_MOUSEID || s.drag == Drag::None) break;
            bool right = ev.button.button == SDL_BUTTON_RIGHT;
            if (right != (s.drag == Drag::Spread)) break;  // the other button's release
            PlaceDrag(engine, s, at(ev.button.x, ev.button.y), false);
            break;
        }
        case SDL_MOUSEWHEEL: {
            // A drag owns the two slots, and a purely sideways scroll has y = 0 and should not
            // start a pinch.
            if (s.drag != Drag::None || ev.wheel.y == 0) break;
            if (!s.wheel) {
                s.wheel = true;
                s.wheelCentre = at(ev.wheel.mouseX, ev.wheel.mouseY);
                s.wheelSpread = kSpread;
                s.wheelFrames = 0;
                in.SetFinger(0, true, s.wheelCentre + Vec2{kSpread, 0});
                in.SetFinger(1, true, s.wheelCentre - Vec2{kSpread, 0});
            }
            // With a flipped direction SDL reports the opposite sign; negating it makes both
            // settings pinch the same way. One notch up takes the spread from 60 to 66 px, one
            // down from 60 to about 54.5.
            int y = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.wheel.y : ev.wheel.y;
            s.wheelSpread *= std::pow(kWheelStep, static_cast<float>(y));
            s.wheelIdle = 0;
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            Finger(engine, s, ev.tfinger, gameX, gameY, gameW, gameH);
            break;
        case SDL_KEYDOWN:
            Key(engine, s, ev.key, true);
            break;
        case SDL_KEYUP:
            Key(engine, s, ev.key, false);
            break;
        case SDL_TEXTINPUT:
            if (in.typing()) in.TypeText(ev.text.text);
            break;
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Keys and buttons let go while the window was away never send their release.
                Vec2 last = in.mousePosition();
                // The pointer's last known position stands in for the release that will not come.
                if (s.drag != Drag::None) PlaceDrag(engine, s, last, false);
                EndWheel(engine, s);
                s.ctrl = s.shift = false;
                if (s.shake) in.SetAcceleration(RestFor(in.deviceOrientation()));
                s.shake = false;
            }
            break;
        default:
            break;
    }
}

void DesktopInputFrame(Engine& engine) {
    State& s = S(engine);
    Input& in = engine.input();
    // One attempt per process, whether or not it finds an accelerometer; the first one that opens
    // is used.
    if (!s.sensorTried) {
        s.sensorTried = true;
        if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0) {
            for (int i = 0; i < SDL_NumSensors() && !s.sensor; ++i)
                if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) s.sensor = SDL_SensorOpen(i);
        }
    }
    // With a sensor, each good reading replaces the gravity that a pose key has set. During a
    // shake the reading is left out, so that it does not mix with the jolts.
    if (s.sensor) {
        in.DeriveOrientationFromAccel(true);
        SDL_SensorUpdate();
        float d[3] = {0, 0, 0};
        // SDL reports the push away from the ground in m/s^2 (+y when upright); the game
        // reads gravity in g, (0, -1, 0) when upright.
        if (SDL_SensorGetData(s.sensor, d, 3) == 0 && !s.shake)
            in.SetAcceleration(
                {-d[0] / SDL_STANDARD_GRAVITY, -d[1] / SDL_STANDARD_GRAVITY, -d[2] / SDL_STANDARD_GRAVITY});
    }
    // Gravity of 3 g along y that changes sign every frame: +3, -3, +3 and so on while S is held.
    if (s.shake) {
        in.SetAcceleration({0, 3.0f * static_cast<float>(s.shakeSign), 0});
        s.shakeSign = -s.shakeSign;
    }
    if (s.wheel) {
        // The fingers are placed in one frame and spread from the next, so that the pinch
        // sees where they started.
        if (++s.wheelFrames > 1) {
            in.SetFinger(0, true, s.wheelCentre + Vec2{s.wheelSpread, 0});
            in.SetFinger(1, true, s.wheelCentre - Vec2{s.wheelSpread, 0});
        }
        // Checked after the spread has been applied, so the last notch reaches the fingers before
        // they lift.
        if (++s.wheelIdle > kWheelIdleFrames) EndWheel(engine, s);
    }
}

// The opened sensor and the note that it was tried survive, since the device belongs to the
// process and not to an engine; clearing them would lose the handle and open it again. No finger
// releases are sent. The engine pointer becomes null, so the next call through S adopts its engine
// afresh.
void DesktopInputReset() {
    State& s = Shared();
    SDL_Sensor* sensor = s.sensor;
    bool tried = s.sensorTried;
    s = State{};
    s.sensor = sensor;
    s.sensorTried = tried;
}

std::string DesktopHelpForHint(const std::string& hint) {
    std::string h;
    // The cast matters: tolower is undefined for a negative char, which the bytes of non-ASCII
    // text can be.
    for (char c : hint) h += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto has = [&](const char* words) { return h.find(words) != std::string::npos; };
    // The order matters: "upside down" before "down", the phone's pose before a pinch.
    if (has("face down")) return "This level: F lays the phone face down (P stands it up again)";
    if (has("upside down")) return "This level: U turns the phone upside down (P turns it back)";
    if (has("landscape") || has("on its side")) return "This level: L / R turn the phone on its side";
    if (has("shake")) return "This level: hold S to shake the phone";
    if (has("pinch")) return "This level: pinch with the mouse wheel, Ctrl + left drag or a right drag";
    return "";
}

// H and F12 have no case in Key, so pressing them changes nothing in the input here.
std::vector<std::string> DesktopHelpLines() {
    return {
        "Left mouse button: one finger (touch 0 and the pointer)",
        "Left button, quick scrub back and forth: rub or stir (each quick stroke counts)",
        "Ctrl + left drag: two fingers mirrored around the screen centre (pinch, twist)",
        "Right drag: two fingers around the press point; sideways pinches, up and down twists",
        "Mouse wheel: pinch around the pointer",
        "Shift + left drag: two fingers side by side (two-finger pan)",
        "S (hold): shake",
        "F: face down   U: upside down   P: portrait   L / R: landscape left / right",
        "Escape, Backspace: the back key (Backspace deletes while typing)",
        "Enter: finish typing",
        "H: show or hide this help",
        "F3: frame-rate display   F4: advert test panel (also --fps, --ad-panel)",
        "F12: save a screenshot (into screenshots/ in the build folder)",
        "Window loses focus / is minimised: the app's focus / pause change (level 19 shows it)",
    };
}

}  // namespace aha
