// A scene node: name, active flag, place in the tree, transform, views and controllers.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/math.h"
#include "platform/base/object.h"
#include "platform/scene/views.h"

namespace aha {

class Controller;

class Node final : public Object {
  public:
    explicit Node(std::string name = "Node");
    ~Node() override;

    std::string name;

    // ---- tree ----
    Node* parent() const { return parent_; }
    Node* root();
    const std::vector<Node*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Node* child(int index) const;  // null when out of range
    int siblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    // Moves the node under a new parent (null: a scene root). With keepWorld the world
    // position, rotation and scale stay where they are.
    void SetParent(Node* parent, bool keepWorld = true);
    // Direct child by exact name; "a/b" walks a path of exact names.
    Node* Find(std::string_view path) const;
    // First node in the subtree below (depth first, not this node) whose name contains part.
    Node* FindContains(std::string_view part) const;
    Node* FindDeep(std::string_view exactName) const;
    bool IsDescendantOf(const Node* other) const;
    bool destroyed() const { return destroyed_; }

    // ---- active flags ----
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    // ---- transform ----
    Vec3 localPosition;
    float localRotation = 0;  // degrees about z, counter-clockwise
    Vec3 localScale{1, 1, 1};
    Vec3 position() const;  // world
    void SetPosition(Vec3 world);
    float rotation() const;  // world, degrees
    void SetRotation(float worldDegrees);
    // Turns the node so that its up axis (local +y) points from its world position towards
    // `world`; a point at its own position leaves it as it is.
    void TurnUpTowards(Vec3 world);
    Vec3 lossyScale() const;
    Vec3 TransformPoint(Vec3 local) const;         // local space of this node -> world
    Vec3 InverseTransformPoint(Vec3 world) const;  // world -> local space of this node
    // While one lives on this thread the scene holds still (a frame being drawn): each node's
    // world position, scale and rotation are worked out once, from its parent's, and kept
    // until it ends; else each asks its parents' again, a turn at every level up the tree.
    // Nothing may move a node meanwhile.
    class HoldStill {
      public:
        HoldStill();
        ~HoldStill();
        HoldStill(const HoldStill&) = delete;
        HoldStill& operator=(const HoldStill&) = delete;

      private:
        bool outer_;
    };

    // Interface nodes: anchored position in reference-canvas pixels (192 px per world unit),
    // a rectangle of rectSize pixels centred on the node.
    bool ui = false;
    // Off: neither this node nor anything under it takes a press. A popup on its way out still
    // draws while it shrinks and fades, but the player has closed it: the level beneath is
    // theirs again.
    bool takesPresses = true;
    Vec2 rectSize{100, 100};
    Vec2 anchoredPosition() const {
        return {localPosition.x * kPixelsPerUnit, localPosition.y * kPixelsPerUnit};
    }
    void SetAnchoredPosition(Vec2 px) {
        localPosition.x = px.x / kPixelsPerUnit;
        localPosition.y = px.y / kPixelsPerUnit;
    }
    Rect WorldRect() const;  // the rectangle in world units, scaled by the lossy scale

    // ---- views (null when absent) ----
    std::unique_ptr<SpriteView> sprite;
    std::unique_ptr<TextView> text;
    std::unique_ptr<ImageView> image;
    std::unique_ptr<ButtonView> button;
    std::unique_ptr<PointerEventsView> pointerEvents;
    std::unique_ptr<InputFieldView> inputField;
    std::unique_ptr<ColliderView> collider;
    std::unique_ptr<BodyView> body;
    std::unique_ptr<SortGroupView> sortGroup;
    std::unique_ptr<AnimatorView> animator;
    std::unique_ptr<SimpleAnimationView> simpleAnimation;
    std::unique_ptr<SkeletonView> skeleton;
    std::unique_ptr<AudioView> audio;
    std::unique_ptr<ParticleView> particles;
    std::unique_ptr<TwistGestureView> twist;
    std::unique_ptr<PinchGestureView> pinch;
    // The text label on this node or its first descendant that has one.
    TextView* FindText();

    // ---- controllers ----
    const std::vector<std::unique_ptr<Controller>>& controllers() const { return controllers_; }
    template <class T>
    T* Get() const {
        for (auto& c : controllers_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetInChildren() const;  // this node first, then the subtree depth first
    Controller* GetByClass(std::string_view className) const;
    // Adds a controller; its creation step runs at once when the node is active.
    Controller* AddController(std::unique_ptr<Controller> c);
    template <class T>
    T* Add() {
        return static_cast<T*>(AddController(std::make_unique<T>()));
    }

    // Scene order walk: this node, then children depth first.
    template <class F>
    void Walk(F&& f) {
        f(this);
        for (size_t i = 0; i < children_.size(); ++i) children_[i]->Walk(f);
    }

  private:
    friend class Engine;
    friend class Controller;
    void DetachFromParent();
    void PropagateActive(bool becameActive);

    struct Placed {
        Vec3 position, scale;
        float rotation = 0;
    };
    const Placed& Held() const;
    static thread_local uint64_t holding_;  // the HoldStill in force, 0 when none
    mutable uint64_t heldIn_ = 0;           // the one held_ was worked out in
    mutable Placed held_;

    Node* parent_ = nullptr;
    std::vector<Node*> children_;  // owned
    std::vector<std::unique_ptr<Controller>> controllers_;
    bool active_ = true;
    bool destroyed_ = false;  // destroy requested, removed at the end of the frame
};

// Digits of a name parsed as an integer ("Level_12" -> 12, "Lv1_2" -> 12); 0 when none.
int DigitsOf(std::string_view name);

}  // namespace aha

#include "platform/scene/controller.h"

namespace aha {
template <class T>
T* Node::GetInChildren() const {
    if (auto* t = Get<T>()) return t;
    for (auto* c : children_)
        if (auto* t = c->GetInChildren<T>()) return t;
    return nullptr;
}
}  // namespace aha
