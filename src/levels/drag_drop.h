// The drag-and-drop family: most trick levels are solved by picking a picture up with the
// finger and dropping it somewhere. LevelDragDrop is the plain member (levels 2 and 3, and any
// level that carries it); the other members derive from it.
//
// Writing a member
// ----------------
// 1. Settings are data. Start from DefaultDragRules(mode), change what differs, pass it in:
//
//        class Level_N_DragDrop : public LevelDragDrop {
//          public:
//            Level_N_DragDrop() : LevelDragDrop(Rules()) {}
//          private:
//            static DragRules Rules() {
//                DragRules r = DefaultDragRules(DragInput::Pointer);
//                r.stopsOnWinFlag = true;  // this level ignores the pointer once won
//                return r;
//            }
//        };
//
//    Rules a level's content may turn on are content fields too (freezeWhilePopupOpen,
//    dropTriggers); the rest belong to the class.
// 2. Steps are code. Override only the steps your member does differently, most often the
//    release: OnTouchEnded() in touch mode, OnPointerDrop() in pointer mode (`hits` is already
//    filled with the query at the held object). Build them from the shared steps below:
//    PickUp(), HitAtHeld(), ReportWin() (level_steps.h), WrongDropAtHeld(), ReturnHeld().
//    A release that ends the drag sets currentSelected to null itself (OnTouchEnded) or
//    leaves it to the base (OnPointerDrop).
// 3. Register it with this class as Base so that it inherits the content fields and
//    operations:  RegisterController<Level_N_DragDrop, LevelDragDrop>("Level_N_DragDrop");
//
// The two input modes, with their default rules:
//   Touch   - follows touch 0 by its phase. Press: first-hit point query, the rules' dragTag
//             test, PickUp (the held object's sort order is raised); drag: the object follows
//             the finger with its grab offset and z = camera z + heldZOffset; release:
//             OnTouchEnded(). Skips frames while won, while canDragDrop is off, with no finger.
//   Pointer - follows the primary pointer. Press: all-hits point query, the LAST tagged hit in
//             query order is held, no sort order change; hold: follows with z 0; release:
//             all-hits query at the held object into `hits`, OnPointerDrop(), nothing held.
//             No guard of its own: members say which, in their rules or their steps.
//   None    - no per-frame input at all; the member is driven by bound operations (level 9).
#pragma once
#include <vector>

#include "core/constants.h"
#include "levels/level_steps.h"
#include "platform/input/input.h"
#include "platform/registry/classdb.h"

namespace aha {

class RootGameobject;

enum class DragInput { Touch, Pointer, None };

// Every setting of a family member, in one place.
struct DragRules {
    DragInput input = DragInput::Touch;

    // Guards: the frame's input step is skipped when...
    bool freezeWhilePopupOpen = false;  // ...the pause or skip screen is open (level 3's content)
    bool stopsOnWinFlag = true;         // ...the game-wide win flag is set
    bool stopsWhenCantDragDrop = true;  // ...canDragDrop is off
    int maxTouches = 0;                 // ...touch mode: more fingers than this touch (0: any number)

    // The press: which hit may be picked up.
    const char* dragTag = Constants::Drag;

    // Query distances. A point query ignores them in practice, but they are part of each
    // member's behaviour and a member with a real ray direction would feel them.
    float pressDistance = 10000;
    float winDropDistance = 10;     // CheckDrop's query at the held object
    float triggerDistance = 1000;   // the trigger step's query
    float releaseDistance = 10000;  // pointer mode: the query at the held object on release

    // The held object: raised to heldSortOrder while held (and restored when it goes back),
    // and, in touch mode, carried heldZOffset in front of the camera's world point.
    bool raiseHeld = true;
    int heldSortOrder = 10;
    float heldZOffset = 11;

    // The trigger step after every touch release: a drop on a "@DROPTRIGGER" spot shows
    // trigger1 and hides the spot (level 5's content turns it on).
    bool dropTriggers = false;
};

// The family's defaults for an input mode: touch as above; pointer without the win-flag and
// canDragDrop guards and without raising the held object.
DragRules DefaultDragRules(DragInput input = DragInput::Touch);
// Touch mode with a finger down as the only guard: input goes on after the win flag is set and
// whatever canDragDrop says (the members whose own steps decide when input ends).
DragRules FingerOnlyTouchRules();

class LevelDragDrop : public Controller {
  public:
    static void Describe(ClassBuilder<LevelDragDrop>& b);

    LevelDragDrop() = default;
    explicit LevelDragDrop(const DragRules& r) : rules(r) {}

    DragRules rules = DefaultDragRules();

    // ---- working state ----
    Ref<Node> currentSelected;  // the object being dragged
    Touch touch;                // touch 0 of the current frame
    Vec2 touchPos;              // world point of touch 0 this frame
    Vec2 offset;                // touch world point at the press minus the object's position
    Vec2 originalPos;           // the object's world position at the press
    int originalSortingOrder = 0;
    RayHit Hit;                    // press query (touch mode)
    std::vector<RayHit> hits;      // last trigger / release / pointer-press query
    Vec2 touchConvert;             // world point of the touch at the press
    std::vector<RayHit> dropHits;  // last win-drop query
    // pointer mode, in place of touchConvert and offset
    Vec2 mousePos;     // pointer world point at the press
    Vec2 mouseMove;    // pointer world point this frame
    Vec2 offsetTouch;  // object position minus pointer world point at the press

    // ---- content ----
    bool isReturnable = true;             // a wrongly dropped object jumps back to originalPos
    bool isDragToWin = false;             // CheckDrop makes the win-drop test at all
    bool canDragDrop = true;              // input is handled at all (see the rules' guards)
    Ref<Node> wrongEff;                   // where the wrong-answer mark shows
    Ref<Node> winEff;                     // where the win mark shows; WinEff() activates it
    std::vector<Ref<Node>> winDisplay;    // shown on the win
    std::vector<Ref<Node>> winUndisplay;  // hidden on the win
    Ref<Node> trigger1;                   // shown by a drop on a "@DROPTRIGGER" spot

    void Update() override;

    // ---- operations (also bindable from content) ----
    virtual bool CheckDrop();           // the win-drop test; true when the drop won
    virtual void TriggerEventOnDrop();  // the step after every touch release (rules.dropTriggers)
    void WrongEff();                    // the scene root's wrong-answer effect at wrongEff
    void WinEff();                      // activates winEff
    void WinDisplay();                  // winDisplay on, then winUndisplay off
    void TouchBtn(Node* touchParam);    // holds touchParam without a press query

  protected:
    // ---- step hooks: the defaults are LevelDragDrop's ----
    // Touch mode, by the phase of touch 0.
    virtual void OnTouchBegan();  // press query, PickUp of a tagged hit
    virtual void OnTouchMoved();  // the held object follows the finger
    virtual void OnTouchEnded();  // the release: win test, wrong drop, trigger step
    // Pointer mode; more than one can run in a frame (press, then hold, then release).
    virtual void OnPointerPressed();
    virtual void OnPointerHeld();
    virtual void OnPointerReleased();  // query into hits, OnPointerDrop(), nothing held
    virtual void OnPointerDrop() {}    // the member's own release decision, hits filled

    // ---- shared steps ----
    // Holds n, grabbed at world point `at`: originalPos, both grab offsets (offset for touch,
    // offsetTouch for pointer), and with rules.raiseHeld the sort order saved and raised.
    void PickUp(Node* n, Vec2 at);
    // The all-hits query at the held object into `hits`; its first hit carrying the tag.
    Node* HitAtHeld(const char* tag, float maxDistance);
    // The held object back to (originalPos, z 0), its sort order restored if it was raised.
    void ReturnHeld();
    // A wrong drop shown at the held object: the wrong-answer effect there, the object back;
    // with `restart`, the level then restarts as lost (RootGameobject::RestartWhenLose).
    void WrongDropAtHeld(bool restart = false);
    // CheckDrop's test without its report: a "DragMeToWin" object held over a "@DropWinPos"
    // spot (the query goes into dropHits); with the flag, only while isDragToWin is set.
    bool WinDropHit(bool gatedByIsDragToWin);
    // CheckDrop as some touch members have it: its success reports GameManager::Win() alone,
    // with no win effect and no WinDisplay.
    bool CheckDropWinOnly(bool gatedByIsDragToWin);

    // ---- helpers ----
    RootGameobject* Root() const;
    bool InputBlocked() const;  // the rules' guards, this frame
    Vec2 HeldPos() const;       // world (x, y) of the held object
    static int SortOrderOf(const Node* n);
    static void SetSortOrder(Node* n, int order);

  private:
    void TouchStep();
    void PointerStep();
};

}  // namespace aha
