// Touches, the primary pointer, the accelerometer, the device orientation and the back key,
// as the game reads them in a frame. Screen positions are pixels of the game's viewport with
// the origin at the lower left (see Camera). A real finger is a touch and the pointer at
// once; the mouse is the primary pointer and touch 0.
//
// Frame rules (BeginFrame):
// - A finger that goes down shows as a touch with phase Began in the next frame, then Moved
//   or Stationary while it stays down; the frame after it lifts reports it once as Ended
//   (Canceled after ClearAll) and the frame after that it is gone. A press and a lift that
//   both arrive between two frames still give Began, then Ended: quick clicks are not lost.
// - Touches are listed by finger number, so touch 0 is the lowest finger down. fingerId is
//   the finger number (0 .. kMaxFingers-1).
// - Finger 0 alone drives the primary pointer: pressed in its Began frame, held from Began
//   to the frame before Ended, released in its Ended / Canceled frame. The pointer keeps
//   its last position after the lift. Only button 0 exists.
// - With DeriveOrientationFromAccel on, the orientation follows gravity: FaceUp z < -0.8,
//   FaceDown z > 0.8, Portrait y < -0.5, PortraitUpsideDown y > 0.5, LandscapeLeft
//   x < -0.5, LandscapeRight x > 0.5 (tested in that order). The current orientation is
//   kept while its own reading stays within 0.15 of its threshold, so a phone held near a
//   boundary does not flicker; with no reading past any threshold it is kept as well.
//
// What the game reads (touchCount, GetTouch, the GetMouseButton edges) leaves out every touch
// that started on an interface element that takes presses (the pickable nodes below: a popup
// card, its dimmer, a button, the banner, an advert), for as long as that finger stays down,
// even once it moves off the element: a player pressing a popup is not touching the level
// beneath it. While a full-screen advert is on screen the game reads no touch at all; a
// finger that was already down is reported Canceled once when the advert comes up. The
// interface dispatch below still sees every finger. PressedThisFrame is the one reading of
// every press, for effects that follow the finger anywhere (the tap effect).
//
// Interface dispatch (UiDispatch::Run, late in BeginFrame):
// - Only the primary pointer (finger 0) presses interface elements.
// - A press picks the topmost interface node (reverse draw order) that is active, has a
//   button, pointer events, an input field or an image with raycastTarget, has takesPresses
//   on itself and every ancestor, and whose WorldRect contains the press's world point.
//   That node takes the press even when it is
//   only a picture: a panel blocks whatever lies below it. When no interface node takes
//   it, the first collider of a point query (topmost first) whose node, or an ancestor,
//   has pointer events or a button takes it.
// - Handlers are looked up from the node that took the press towards the root, each kind
//   on its own (nearest button, nearest pointer events, nearest input field), so a label
//   or icon inside a button presses that button.
// - Pointer-down runs on the press; pointer-up on the release, on the same node, wherever
//   the finger is then. A click runs on the release when a pick at the release point finds
//   the same button and the button is interactable; a non-interactable button takes the
//   press and does nothing. The selected element becomes the pressed button, else input
//   field, else pointer-events node, else the node that took the press (none when nothing
//   took it).
// - A press on an input field focuses it; a press anywhere else ends the edit (onEndEdit).
//   Enter also ends it. Typed text respects numeric (digits, and '-' as first character)
//   and characterLimit (in characters, not bytes). A field with selectOnFocus has its text
//   selected when it takes the focus: the first character typed replaces it, Backspace
//   clears it (a key that the numeric rule drops leaves the selection as it is).
//
// Slides (a rub or a stir) run from UiDispatch::Run as well:
// - While finger 0 is down, the node under it that has an onSlide binding (the topmost
//   interface element's, else the first collider's in query order, looked up towards the
//   root) follows its path. A stroke starts where the finger comes onto that node and ends
//   where the finger turns back (moves against the stroke's first direction), leaves the
//   node or lifts; the next stroke starts there.
// - A stroke that covers slideDistance world units of path within slideTime seconds (counted
//   in frames, 60 a second) runs onSlide once. A stroke slower than that starts its count
//   again from where it is, so a slow drag never fires.
//
// Gestures (twist and pinch views) run from UiDispatch::Run as well:
// - A gesture starts in the first frame in which two touches are down. It takes every
//   node with an enabled twist or pinch view whose touch area holds the first touch, the
//   second touch or the point between them. The touch area is the node's collider and the
//   colliders of its descendants, and its rectangle for interface nodes; a node with no
//   touch area at all takes every two-finger gesture.
// - Twist: localRotation = rotation at the start + (turn of the line between the fingers,
//   counter-clockwise, unwrapped) x sensitivity, clamped to [minAngle, maxAngle].
// - Pinch: localScale x and y = scale at the start x (distance / distance at the start) ^
//   sensitivity, with the factor clamped so that no axis leaves [minScale, maxScale]; an
//   axis held at a limit reads exactly that limit.
// - The gesture ends when fewer than two touches are down. A view disabled during a
//   gesture stops at once and stays still until the next gesture.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/base/object.h"

namespace aha {

class Node;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

enum class DeviceOrientation {
    Unknown,
    Portrait,
    PortraitUpsideDown,
    LandscapeLeft,
    LandscapeRight,
    FaceUp,
    FaceDown
};
const char* OrientationName(DeviceOrientation o);
bool ParseOrientation(const std::string& s, DeviceOrientation& o);

class Input {
  public:
    // ---- what the game reads ----
    int touchCount() const { return static_cast<int>(gameTouches_.size()); }
    Touch GetTouch(int index) const;                // a default touch when out of range
    bool GetMouseButtonDown(int button = 0) const;  // pressed this frame
    bool GetMouseButton(int button = 0) const;      // held (true in the frame of the press too)
    bool GetMouseButtonUp(int button = 0) const;    // released this frame
    Vec2 mousePosition() const { return pointer_; }
    bool PressedThisFrame() const { return pointerDown_; }  // the pointer, whatever it landed on
    Vec3 acceleration() const { return accel_; }            // g; (0, -1, 0) when the phone stands upright
    DeviceOrientation deviceOrientation() const { return orientation_; }
    bool backKeyDown() const { return backDown_; }

    // ---- raw device state, set by the window, play scripts and tests ----
    static constexpr int kMaxFingers = 5;
    void SetFinger(int finger, bool down, Vec2 screen);
    void SetAcceleration(Vec3 g) { rawAccel_ = g; }
    void SetOrientation(DeviceOrientation o) {
        rawOrientation_ = o;
        orientationFromAccel_ = false;
    }
    void DeriveOrientationFromAccel(bool on) { orientationFromAccel_ = on; }  // phones
    void PressBack() { backPending_ = true; }
    // Desktop development keys (F1 to F12), counted since start rather than latched per frame:
    // the window may step several frames or none between two key events, and the dev aids
    // only need to see that the count moved on.
    void PressFunctionKey(int n) {
        if (n >= 1 && n <= 12) ++functionKeyPresses_[n - 1];
    }
    int functionKeyPresses(int n) const { return n >= 1 && n <= 12 ? functionKeyPresses_[n - 1] : 0; }
    // Lifts every finger (reported as Canceled), puts the accelerometer at rest and drops a
    // pending back key. The interface press under way gets its pointer-up but no click.
    void ClearAll();

    // ---- keyboard text for the focused input field (applied at once) ----
    // Appends to the focused field; false (and nothing typed) when no field has focus.
    bool TypeText(const std::string& text);
    bool KeyBackspace();  // deletes the last character of the focused field
    bool KeyEnter();      // ends the edit of the focused field (its onEndEdit runs)
    Node* focusedField() const;
    bool typing() const { return focusedField() != nullptr; }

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
        // Edges that arrived since the last frame, so that a press and a lift between two
        // frames are both seen.
        bool pressLatched = false, liftLatched = false, canceled = false;
        enum class Stage { Up, Down, Ending } stage = Stage::Up;
        bool hidden = false;  // the game does not see this finger until it lifts
    };
    std::array<Finger, kMaxFingers> fingers_{};
    std::vector<Touch> touches_;      // every finger: what the interface dispatch reads
    std::vector<Touch> gameTouches_;  // the fingers the game sees
    Vec2 pointer_;
    bool pointerDown_ = false, pointerHeld_ = false, pointerUp_ = false;
    bool gamePointerDown_ = false, gamePointerHeld_ = false, gamePointerUp_ = false;
    void SortOutGameTouches();
    Vec3 rawAccel_{0, -1, 0}, accel_{0, -1, 0};
    DeviceOrientation rawOrientation_ = DeviceOrientation::Portrait,
                      orientation_ = DeviceOrientation::Portrait;
    bool orientationFromAccel_ = false;
    bool backPending_ = false, backDown_ = false;
    std::array<int, 12> functionKeyPresses_{};
    uint32_t selectedSlot_ = 0, selectedGen_ = 0;

    // The interface press under way (UiDispatch).
    struct Press {
        Ref<Node> taken, button, pointer;
        bool active = false;
    };
    Press press_;
    Ref<Node> focused_;
    struct Gesture {
        Ref<Node> node;
        bool twist = false, pinch = false;
        float startRotation = 0;
        Vec3 startScale{1, 1, 1};
    };
    struct GestureRun {
        bool active = false;
        int fingerA = -1, fingerB = -1;
        float lastAngle = 0, turned = 0, startDistance = 0;
        std::vector<Gesture> nodes;
    };
    GestureRun gesture_;
    struct Stroke {
        Ref<Node> node;  // the node with the slide binding
        Vec2 last, dir;  // the finger's last world point; the stroke's first direction
        float length = 0;
        int frames = 0;
        bool fired = false;
    };
    Stroke stroke_;
    friend class UiDispatch;
};

// Interface dispatch and gestures; lives in ui.cpp and gestures.cpp.
class UiDispatch {
  public:
    static void Run(Input& input);
    static void Gestures(Input& input);  // part of Run
    static void Slides(Input& input);    // part of Run
    // The topmost interface element that takes a press at this world point (null: none).
    static Node* InterfaceAt(Vec2 world);
    // Ends the focused field's edit; onEndEdit runs when runBindings is set.
    static void EndEdit(Input& input, bool runBindings);
};

}  // namespace aha
