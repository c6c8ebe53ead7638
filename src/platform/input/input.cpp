/*
 * Turns finger, gravity and back-key state that can change at any moment into readings that hold
 * still for one frame. SetFinger latches edges as they arrive; BeginFrame steps the fingers
 * through Up, Down and Ending, writes the touch list, lets SortOutGameTouches copy the part the
 * game may see, and then hands over to UiDispatch. That order matters, since the filter needs this
 * frame's touches and must judge them before interface handlers change the screen. Keyboard text
 * goes straight into the focused field without waiting for a frame.
 */
#include "platform/input/input.h"

#include <cmath>
#include <string_view>

#include "platform/base/current.h"
#include "platform/scene/node.h"
#include "platform/scene/world.h"
#include "platform/services/ads_sdk.h"

namespace aha {
namespace {

// The names stand in the order of the DeviceOrientation enum, because the value is the index here
// and ParseOrientation casts the index back.
constexpr const char* kOrientationNames[] = {
    "Unknown", "Portrait", "PortraitUpsideDown", "LandscapeLeft", "LandscapeRight", "FaceUp", "FaceDown"};

// How far a reading must fall back past its threshold before the phone counts as turned
// away from the current orientation.
constexpr float kHysteresis = 0.15f;

// Slack moves the threshold towards zero: Portrait needs y below -0.5 with slack 0, but only below
// -0.35 with slack 0.15.
bool Holds(DeviceOrientation o, Vec3 g, float slack) {
    switch (o) {
        case DeviceOrientation::FaceUp:
            return g.z < -0.8f + slack;
        case DeviceOrientation::FaceDown:
            return g.z > 0.8f - slack;
        case DeviceOrientation::Portrait:
            return g.y < -0.5f + slack;
        case DeviceOrientation::PortraitUpsideDown:
            return g.y > 0.5f - slack;
        case DeviceOrientation::LandscapeLeft:
            return g.x < -0.5f + slack;
        case DeviceOrientation::LandscapeRight:
            return g.x > 0.5f - slack;
        case DeviceOrientation::Unknown:
            return false;
    }
    return false;
}

DeviceOrientation FromGravity(Vec3 g, DeviceOrientation current) {
    if (Holds(current, g, kHysteresis)) return current;
    // The flat positions are tried first, so y = -0.55 with z = -0.82 counts as FaceUp although
    // Portrait would hold too.
    for (auto o : {DeviceOrientation::FaceUp, DeviceOrientation::FaceDown, DeviceOrientation::Portrait,
                   DeviceOrientation::PortraitUpsideDown, DeviceOrientation::LandscapeLeft,
                   DeviceOrientation::LandscapeRight})
        if (Holds(o, g, 0)) return o;
    return current;
}

}  // namespace

const char* OrientationName(DeviceOrientation o) {
    auto i = static_cast<size_t>(o);
    // A negative value becomes a huge size_t in the cast, so one test covers both ends of the
    // range.
    return i < std::size(kOrientationNames) ? kOrientationNames[i] : "Unknown";
}

// The match is exact, case included, and o is left untouched when the answer is false.
bool ParseOrientation(const std::string& s, DeviceOrientation& o) {
    for (size_t i = 0; i < std::size(kOrientationNames); ++i)
        if (s == kOrientationNames[i]) {
            o = static_cast<DeviceOrientation>(i);
            return true;
        }
    return false;
}

Touch Input::GetTouch(int i) const {
    return i >= 0 && i < touchCount() ? gameTouches_[i] : Touch{};
}
bool Input::GetMouseButtonDown(int button) const {
    return button == 0 && gamePointerDown_;
}
bool Input::GetMouseButton(int button) const {
    return button == 0 && gamePointerHeld_;
}
bool Input::GetMouseButtonUp(int button) const {
    return button == 0 && gamePointerUp_;
}

void Input::SetFinger(int finger, bool down, Vec2 screen) {
    if (finger < 0 || finger >= kMaxFingers) return;
    Finger& f = fingers_[finger];
    f.pos = screen;
    if (down && !f.down) f.pressLatched = true;
    if (!down && f.down) f.liftLatched = true;
    f.down = down;
}

void Input::ClearAll() {
    for (auto& f : fingers_) {
        // A finger already reported as down gets a latched lift, so BeginFrame can close its touch
        // with Canceled. A press not yet reported is dropped, since its latch and its down flag
        // are both cleared.
        if (f.down || f.stage == Finger::Stage::Down) f.canceled = true;
        f.down = false;
        f.pressLatched = false;
        f.liftLatched = f.stage == Finger::Stage::Down;
    }
    rawAccel_ = {0, -1, 0};
    backPending_ = false;
}

void Input::BeginFrame() {
    touches_.clear();
    for (int i = 0; i < kMaxFingers; ++i) {
        Finger& f = fingers_[i];
        // Going to Up before the test below lets a finger that was pressed again in the meantime
        // begin its new touch in this same frame.
        if (f.stage == Finger::Stage::Ending) f.stage = Finger::Stage::Up;
        Touch t;
        t.fingerId = i;
        t.position = f.pos;
        if (f.stage == Finger::Stage::Up) {
            if (!f.pressLatched && !f.down) continue;
            // A press that lifted again before this frame is still a press; its lift comes
            // in the next frame.
            f.liftLatched = !f.down;
            f.pressLatched = false;
            // ClearAll can leave this set on a finger it dropped before its first frame; the new
            // touch must not inherit it.
            f.canceled = false;
            f.stage = Finger::Stage::Down;
            f.lastPos = f.pos;
            t.phase = TouchPhase::Began;
        } else {  // Down
            t.deltaPosition = f.pos - f.lastPos;
            f.lastPos = f.pos;
            // A latched lift ends the touch even when the finger is down again. The press latch
            // stays set, so a lift and a new press between two frames give Ended now and Began in
            // the next frame.
            if (f.liftLatched || !f.down) {
                t.phase = f.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
                f.stage = Finger::Stage::Ending;
                f.liftLatched = false;
                f.canceled = false;
            } else {
                t.phase = t.deltaPosition == Vec2{} ? TouchPhase::Stationary : TouchPhase::Moved;
            }
        }
        f.wasDown = f.stage == Finger::Stage::Down;
        touches_.push_back(t);
    }

    pointerDown_ = pointerUp_ = false;
    pointerHeld_ = false;
    // touches_ is filled in finger order, so finger 0 can only be at the front. Without it
    // pointer_ keeps its last value.
    if (!touches_.empty() && touches_[0].fingerId == 0) {
        const Touch& t = touches_[0];
        pointer_ = t.position;
        pointerDown_ = t.phase == TouchPhase::Began;
        pointerUp_ = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        pointerHeld_ = !pointerUp_;
    }

    // Must come before UiDispatch::Run: a pointer-down handler that closes a popup would otherwise
    // let the same press through to the level.
    SortOutGameTouches();

    accel_ = rawAccel_;
    orientation_ = orientationFromAccel_ ? FromGravity(accel_, orientation_) : rawOrientation_;
    backDown_ = backPending_;
    backPending_ = false;

    UiDispatch::Run(*this);
}

// The interface is looked at once, at Began, and the answer is kept in Finger::hidden; the advert
// is checked in each frame.
void Input::SortOutGameTouches() {
    AdsSdk* ads = Current<AdsSdk>::get();
    bool advertUp = ads && std::string_view(ads->FullScreenKind()) != "none";
    gameTouches_.clear();
    for (const Touch& raw : touches_) {
        Finger& f = fingers_[raw.fingerId];
        Touch t = raw;
        if (t.phase == TouchPhase::Began) {
            f.hidden = advertUp;
            if (!f.hidden && World::current()) {
                Vec2 world =
                    World::current()->camera().ScreenToWorldPoint({t.position.x, t.position.y, 0}).xy();
                f.hidden = UiDispatch::InterfaceAt(world) != nullptr;
            }
        } else if (advertUp && !f.hidden) {
            // An advert came up over a finger the game was following: it hears the finger go.
            f.hidden = true;
            t.phase = TouchPhase::Canceled;
        } else if (f.hidden) {
            continue;
        }
        // Drops a touch that was hidden at its Began. The Canceled made above passes although
        // hidden is already set; from the next frame on that finger is skipped.
        if (f.hidden && t.phase != TouchPhase::Canceled) continue;
        gameTouches_.push_back(t);
    }
    gamePointerDown_ = gamePointerUp_ = gamePointerHeld_ = false;
    if (!gameTouches_.empty() && gameTouches_[0].fingerId == 0) {
        TouchPhase ph = gameTouches_[0].phase;
        gamePointerDown_ = ph == TouchPhase::Began;
        gamePointerUp_ = ph == TouchPhase::Ended || ph == TouchPhase::Canceled;
        gamePointerHeld_ = !gamePointerUp_;
    }
}

// The node is looked up by slot and generation, so a selection whose slot now carries another
// generation reads as null. Slot 0 stands for no selection.
Node* Input::selected() const {
    if (selectedSlot_ == 0) return nullptr;
    auto& slots = detail::Slots();
    if (selectedSlot_ >= slots.size()) return nullptr;
    const auto& s = slots[selectedSlot_];
    return s.generation == selectedGen_ ? static_cast<Node*>(s.object) : nullptr;
}

void Input::SetSelected(Node* n) {
    selectedSlot_ = n ? n->slot() : 0;
    selectedGen_ = n ? n->generation() : 0;
}

// The reference and the view's own flag must agree, so a field whose flag was cleared elsewhere
// takes no more text.
Node* Input::focusedField() const {
    Node* n = focused_.get();
    return n && n->inputField && n->inputField->focused ? n : nullptr;
}

namespace {
size_t CodePoints(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
}  // namespace

bool Input::TypeText(const std::string& text) {
    Node* n = focusedField();
    if (!n) return false;
    InputFieldView& f = *n->inputField;
    for (size_t i = 0; i < text.size();) {
        size_t len = 1;
        auto c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length: 0xC3 starts two bytes, 0xE2 three, 0xF0 four. substr
        // stops at the end of the text, so a cut-off character is not read past it.
        if (c >= 0xF0)
            len = 4;
        else if (c >= 0xE0)
            len = 3;
        else if (c >= 0xC0)
            len = 2;
        std::string ch = text.substr(i, len);
        i += len;
        if (f.numeric) {
            bool digit = len == 1 && ch[0] >= '0' && ch[0] <= '9';
            bool sign = len == 1 && ch[0] == '-' && f.text.empty();
            if (!digit && !sign) continue;
        }
        if (f.selected) f.text.clear(), f.selected = false;  // the first key replaces the selection
        // Tested after the selection is cleared, so replaced text does not count: with a limit of
        // 3 and 123 selected, typing 4 leaves 4. A limit of 0 or less means no limit.
        if (f.characterLimit > 0 && CodePoints(f.text) >= static_cast<size_t>(f.characterLimit)) break;
        f.text += ch;
    }
    return true;
}

bool Input::KeyBackspace() {
    Node* n = focusedField();
    if (!n) return false;
    std::string& t = n->inputField->text;
    if (n->inputField->selected) {
        n->inputField->selected = false;
        t.clear();
        return true;
    }
    // Taking a single byte could leave half a character behind: the bytes C3 A9 need two pops.
    while (!t.empty()) {
        auto c = static_cast<unsigned char>(t.back());
        t.pop_back();
        if ((c & 0xC0) != 0x80) break;  // stop after the lead byte of the last character
    }
    return true;
}

bool Input::KeyEnter() {
    if (!focusedField()) return false;
    UiDispatch::EndEdit(*this, true);
    return true;
}

}  // namespace aha
