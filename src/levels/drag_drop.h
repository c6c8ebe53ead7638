// The drag-and-drop family: most trick levels are solved by picking a picture up with the
// finger and dropping it somewhere. LevelDragDrop is the plain member (level 3 and any level
// that carries it); the other members derive from it and override only the hooks below
// that make them different, mostly the release step.
//
// Two input modes:
//   Touch   - follows touch 0 by its phase. Press: first-hit point query, "@DRAG" test, the
//             held object's sort order is raised; drag: the object follows the finger with
//             its grab offset and z = camera z + 11; release: OnTouchEnded().
//   Pointer - follows the primary pointer. Press: all-hits point query, the LAST "@DRAG" hit
//             in query order is held, no sort order change; hold: follows with z 0; release:
//             all-hits query at the held object into `hits`, then OnPointerDrop(), then
//             nothing is held.
//
// A new member picks its mode with Mode(), its guard with the guard hooks, and its release
// with OnTouchEnded() or OnPointerDrop(). Register it with this class as Base so that it
// inherits the content fields:  RegisterController<Level_N_X, LevelDragDrop>("Level_N_X").
#pragma once
#include <vector>

#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/registry/classdb.h"

namespace aha {

class RootGameobject;

class LevelDragDrop : public Controller {
  public:
    static void Describe(ClassBuilder<LevelDragDrop>& b);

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
    bool canDragDrop = true;              // input is handled at all
    Ref<Node> wrongEff;                   // where the wrong-answer mark shows
    Ref<Node> winEff;                     // where the win mark shows; WinEff() activates it
    std::vector<Ref<Node>> winDisplay;    // shown on the win
    std::vector<Ref<Node>> winUndisplay;  // hidden on the win
    Ref<Node> trigger1;                   // shown by a drop on a "@DROPTRIGGER" spot (level-5 rule)
    int level = -1;                       // only 5 switches the trigger rule on

    void Update() override;

    // ---- operations (also bindable from content) ----
    virtual bool CheckDrop();           // the win-drop test; true when the drop won
    virtual void TriggerEventOnDrop();  // level-specific step after every touch release
    void WrongEff();                    // the scene root's wrong-answer effect at wrongEff
    void WinEff();                      // activates winEff
    void WinDisplay();                  // winDisplay on, then winUndisplay off
    void TouchBtn(Node* touchParam);    // holds touchParam without a press query

  protected:
    enum class InputMode { Touch, Pointer, None };

    // ---- variation points ----
    // Which device the member follows; None: no per-frame input at all (bound operations only).
    virtual InputMode Mode() const { return InputMode::Touch; }
    // Guards. SkipFrame() composes them; override it only for a guard of another shape.
    // Level 3's own: the frame is skipped while the pause or skip screen is open. The base
    // tests its node name for "Level_3_"; members never freeze.
    virtual bool FreezesWhilePopupOpen() const;
    // Whether the game-wide win flag stops input (touch members: yes; pointer members: no).
    virtual bool WinFlagGuardsInput() const { return Mode() == InputMode::Touch; }
    // Whether canDragDrop false stops input (touch members: yes; pointer members: no).
    virtual bool CanDragDropGuardsInput() const { return Mode() == InputMode::Touch; }
    // Touch mode only: how many touches the member accepts (the base: one or more).
    virtual bool AcceptsTouchCount(int count) const { return count > 0; }
    virtual bool SkipFrame() const;
    // The press filter: which hit node may be picked up.
    virtual bool IsDraggable(const Node* n) const;
    // Query distances. A point query ignores them in practice, but they are part of each
    // member's behaviour and a member with a real ray direction would feel them.
    virtual float PressDistance() const { return 10000; }
    virtual float WinDropDistance() const { return 10; }
    virtual float TriggerDistance() const { return 1000; }
    virtual float PointerReleaseDistance() const { return 10000; }
    // Touch mode: the sort order of the held object, and how far in front of the camera's
    // world point (in z) it is carried.
    virtual int HeldSortOrder() const { return 10; }
    virtual float HeldZOffset() const { return 11; }

    // Touch-mode steps by phase of touch 0. The defaults are LevelDragDrop's.
    virtual void OnTouchBegan();
    virtual void OnTouchMoved();
    virtual void OnTouchEnded();  // the release step: win test, wrong drop, trigger step
    // Pointer-mode steps; more than one can run in a frame (press, then hold, then release).
    virtual void OnPointerPressed();
    virtual void OnPointerHeld();
    virtual void OnPointerReleased();  // query into hits, OnPointerDrop(), nothing held
    virtual void OnPointerDrop() {}    // the member's own release decision, hits filled

    // ---- helpers for members ----
    RootGameobject* Root() const;
    static Vec3 WorldPoint(Vec2 screen);  // camera's screen-to-world of (x, y, 0)
    // Point queries from p along the node's forward axis in x and y: zero for the flat,
    // unrotated level nodes, so they report the colliders that contain p.
    RayHit QueryFirst(Vec2 p, float maxDistance) const;
    std::vector<RayHit> QueryAll(Vec2 p, float maxDistance) const;
    Vec2 HeldPos() const;  // world (x, y) of the held object
    // The held object back to (originalPos, z 0); touch members also restore its sort order.
    void ReturnHeld(bool restoreSortOrder);
    static int SortOrderOf(const Node* n);
    static void SetSortOrder(Node* n, int order);
    static bool NameHas(const Node* n, const char* tag);

  private:
    void TouchStep();
    void PointerStep();
};

}  // namespace aha
