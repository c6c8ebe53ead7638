// Touches, the primary pointer, the accelerometer, the device orientation and the back key,
// as the game reads them in a frame. Screen positions are pixels of the game's viewport with
// the origin at the lower left (see Camera). A real finger is a touch and the pointer at
// once; the mouse is the primary pointer and touch 0.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/math.h"

namespace aha {

class Node;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

enum class DeviceOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, FaceUp, FaceDown };
const char* OrientationName(DeviceOrientation o);
bool ParseOrientation(const std::string& s, DeviceOrientation& o);

class Input {
public:
    // ---- what the game reads ----
    int touchCount() const { return static_cast<int>(touches_.size()); }
    Touch GetTouch(int index) const;  // a default touch when out of range
    bool GetMouseButtonDown(int button = 0) const;  // pressed this frame
    bool GetMouseButton(int button = 0) const;      // held (true in the frame of the press too)
    bool GetMouseButtonUp(int button = 0) const;    // released this frame
    Vec2 mousePosition() const { return pointer_; }
    Vec3 acceleration() const { return accel_; }  // g; (0, -1, 0) when the phone stands upright
    DeviceOrientation deviceOrientation() const { return orientation_; }
    bool backKeyDown() const { return backDown_; }

    // ---- raw device state, set by the window, play scripts and tests ----
    static constexpr int kMaxFingers = 5;
    void SetFinger(int finger, bool down, Vec2 screen);
    void SetAcceleration(Vec3 g) { rawAccel_ = g; }
    void SetOrientation(DeviceOrientation o) { rawOrientation_ = o; orientationFromAccel_ = false; }
    void DeriveOrientationFromAccel(bool on) { orientationFromAccel_ = on; }  // phones
    void PressBack() { backPending_ = true; }
    void ClearAll();

    // Called by the engine first in every frame: turns the raw state into this frame's
    // touches, pointer edges and readings, then dispatches interface events (buttons,
    // pointer-down / pointer-up bindings, input-field focus) and gestures.
    void BeginFrame();

    // The interface element that took the last press (the selected element).
    Node* selected() const;
    void SetSelected(Node* n);

private:
    struct Finger {
        bool down = false, wasDown = false;
        Vec2 pos, lastPos;
    };
    std::array<Finger, kMaxFingers> fingers_{};
    std::vector<Touch> touches_;
    Vec2 pointer_;
    bool pointerDown_ = false, pointerHeld_ = false, pointerUp_ = false;
    Vec3 rawAccel_{0, -1, 0}, accel_{0, -1, 0};
    DeviceOrientation rawOrientation_ = DeviceOrientation::Portrait, orientation_ = DeviceOrientation::Portrait;
    bool orientationFromAccel_ = false;
    bool backPending_ = false, backDown_ = false;
    uint32_t selectedSlot_ = 0, selectedGen_ = 0;
    friend class UiDispatch;
};

// Interface dispatch and gestures; lives in ui.cpp.
class UiDispatch {
public:
    static void Run(Input& input);
};

}  // namespace aha
