// Interface dispatch: which element a press lands on, pointer-down / pointer-up bindings,
// button clicks and input-field focus. The rules are written down in input.h.
#include <SDL.h>

#include "platform/base/current.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/scene/draw_order.h"
#include "platform/scene/world.h"

namespace aha {
namespace {

bool TakesPresses(const Node* n) {
    for (; n; n = n->parent())
        if (!n->takesPresses) return false;
    return true;
}

bool Pickable(const Node* n) {
    return n->ui &&
           (n->button || n->pointerEvents || n->inputField || (n->image && n->image->raycastTarget)) &&
           TakesPresses(n);
}

// Nearest node from n towards the root that carries the view.
template <class F>
Node* Up(Node* n, F has) {
    for (; n; n = n->parent())
        if (has(n)) return n;
    return nullptr;
}
Node* ButtonOf(Node* n) {
    return Up(n, [](Node* x) { return x->button != nullptr; });
}
Node* PointerOf(Node* n) {
    return Up(n, [](Node* x) { return x->pointerEvents != nullptr; });
}
Node* FieldOf(Node* n) {
    return Up(n, [](Node* x) { return x->inputField != nullptr; });
}

// The topmost interface element at world point p.
Node* InterfaceAt(World& e, Vec2 p) {
    auto order = DrawOrder(e);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Node* n = it->node;
        if (Pickable(n) && n->WorldRect().Contains(p)) return n;
    }
    return nullptr;
}

// The node that takes a press at world point p: the topmost interface element, else the
// topmost collider that has something to tell.
Node* PickAt(World& e, Vec2 p) {
    if (Node* n = InterfaceAt(e, p)) return n;
    // A zero direction makes this a point query. Colliders with neither a button nor pointer
    // events on the way to the root are passed over, so they do not block what lies behind them.
    for (auto& hit : Current<Physics>::get()->RaycastAll(p, {0, 0}, 0)) {
        Node* n = hit.node.get();
        if (n && (ButtonOf(n) || PointerOf(n))) return n;
    }
    return nullptr;
}

Node* SliderOf(Node* n) {
    return Up(n, [](Node* x) { return x->pointerEvents && !x->pointerEvents->onSlide.empty(); });
}

// The node whose slide binding a finger at world point p moves over.
Node* SliderAt(World& e, Vec2 p) {
    // An interface element hides the colliders below it from slides too, even when no slide
    // binding is found from it upwards and the answer is null.
    if (Node* n = InterfaceAt(e, p)) return SliderOf(n);
    for (auto& hit : Current<Physics>::get()->RaycastAll(p, {0, 0}, 0))
        if (Node* s = hit.node.get() ? SliderOf(hit.node.get()) : nullptr) return s;
    return nullptr;
}

bool Usable(Node* n) {
    return n && !n->destroyed() && n->activeInHierarchy();
}

// Headless runs and runs without SDL video must not reach the SDL text-input calls.
bool HasWindow(const World& e) {
    return !e.headless() && SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

}  // namespace

Node* UiDispatch::InterfaceAt(Vec2 world) {
    // The aha:: is needed, because the plain name would find this member and not the free function
    // that takes a World.
    return World::current() ? aha::InterfaceAt(*World::current(), world) : nullptr;
}

void UiDispatch::EndEdit(Input& in, bool runBindings) {
    Node* n = in.focused_.get();
    // The focus is dropped before onEndEdit runs, so a binding that asks for the focused field or
    // ends the edit again finds none and does not run itself a second time.
    in.focused_ = nullptr;
    if (!n || !n->inputField || !n->inputField->focused) return;
    n->inputField->focused = false;
    if (World::current() && HasWindow(*World::current())) SDL_StopTextInput();
    if (runBindings) Invoke(n->inputField->onEndEdit);
}

void UiDispatch::Run(Input& in) {
    // PickAt and SliderAt use the Physics without testing it, so the test has to be made here.
    if (!World::current() || !Current<Physics>::get()) return;
    World& e = *World::current();

    // A field that went away or was switched off loses its focus without an answer.
    if (Node* f = in.focused_.get(); !Usable(f) || !f->inputField || !f->inputField->focused)
        EndEdit(in, false);

    Vec2 world = e.camera().ScreenToWorldPoint({in.pointer_.x, in.pointer_.y, 0}).xy();
    if (in.pointerDown_) {
        Node* taken = PickAt(e, world);
        Node* button = taken ? ButtonOf(taken) : nullptr;
        Node* pointer = taken ? PointerOf(taken) : nullptr;
        Node* field = taken ? FieldOf(taken) : nullptr;
        in.press_ = {Ref<Node>(taken), Ref<Node>(button), Ref<Node>(pointer), taken != nullptr};
        in.SetSelected(button ? button : field ? field : pointer ? pointer : taken);
        // The old field's onEndEdit runs before the new field takes the focus. That binding may
        // switch nodes off, which is why the pointer node is tested with Usable further down.
        if (in.focused_.get() && in.focused_.get() != field) EndEdit(in, true);
        // A press on the field that already has the focus changes nothing, so its text is not
        // selected anew.
        if (field && !field->inputField->focused) {
            field->inputField->focused = true;
            field->inputField->selected =
                field->inputField->selectOnFocus && !field->inputField->text.empty();
            in.focused_ = field;
            if (HasWindow(e)) SDL_StartTextInput();
        }
        if (pointer && Usable(pointer)) Invoke(pointer->pointerEvents->onDown);
    }
    if (in.pointerUp_ && in.press_.active) {
        // The press is copied and cleared before a handler runs, so the handlers find no press
        // under way.
        Input::Press press = in.press_;
        in.press_ = {};
        bool canceled = !in.touches_.empty() && in.touches_[0].fingerId == 0 &&
                        in.touches_[0].phase == TouchPhase::Canceled;
        if (Node* p = press.pointer.get(); Usable(p) && p->pointerEvents) Invoke(p->pointerEvents->onUp);
        Node* b = press.button.get();
        // Tested after onUp, which may have switched the button off. The pick below is made afresh
        // as well, so an element that onUp put over the button stops the click.
        if (!canceled && Usable(b) && b->button && b->button->interactable) {
            Node* now = PickAt(e, world);
            if (now && ButtonOf(now) == b) Invoke(b->button->onClick);
        }
    }

    Slides(in);
    Gestures(in);
}

void UiDispatch::Slides(Input& in) {
    World& e = *World::current();
    Input::Stroke& s = in.stroke_;
    if (!in.pointerHeld_) {
        s = {};
        return;
    }
    Vec2 world = e.camera().ScreenToWorldPoint({in.pointer_.x, in.pointer_.y, 0}).xy();
    Node* over = SliderAt(e, world);
    if (!over || !Usable(over)) {
        s = {};
        return;
    }
    // The first frame on a node only marks the start point; length and frames count from the next
    // one.
    if (s.node.get() != over) {
        s = {};
        s.node = over;
        s.last = world;
        return;
    }
    Vec2 d = world - s.last;
    s.last = world;
    float step = d.length();
    if (step > 1e-5f) {
        Vec2 dir = d * (1.0f / step);
        // A negative dot product means the step goes against the first direction. With dir (1, 0),
        // a step of (-0.1, 0) gives -1 and opens a new stroke that already has length 0.1 and one
        // frame.
        if (s.dir.x * dir.x + s.dir.y * dir.y < 0)
            s.length = 0, s.frames = 0, s.fired = false;  // turned back
        if (s.length == 0) s.dir = dir;
        s.length += step;
    }
    ++s.frames;
    const PointerEventsView& pe = *over->pointerEvents;
    // Adding 0.5 rounds to the nearest frame: a slideTime of 0.5 gives 30.5, cut to 30.
    int limit = static_cast<int>(pe.slideTime * 60.0f + 0.5f);
    if (s.fired) return;
    if (s.length >= pe.slideDistance && s.frames <= limit) {
        s.fired = true;
        Invoke(pe.onSlide);
    } else if (s.frames >= limit) {
        // dir needs no reset, because a length of 0 makes the next step set it.
        s.length = 0, s.frames = 0;  // too slow: count again from here
    }
}

}  // namespace aha
