/*
 * Keeps a tree of nodes that own their children, and works out world placement from the local
 * values stored on each node. World getters climb the parents on every call, unless a HoldStill is
 * alive, when they read values kept per node. SetActive and SetParent check whether the effective
 * state changed, which depends on the flags of all ancestors, and PropagateActive then tells the
 * current World about the nodes affected. Without a World the tree and the transforms still work,
 * but roots are not listed and nothing is reported.
 */
#include "platform/scene/node.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/world.h"

namespace aha {
namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
Vec2 Rotate(Vec2 v, float degrees) {
    if (degrees == 0) return v;
    float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

Node::Node(std::string n) : name(std::move(n)) {}

// Deleting a child runs this same destructor, so the whole subtree goes, and it goes before this
// node's own controllers do.
Node::~Node() {
    for (auto* c : children_) {
        c->parent_ = nullptr;
        delete c;
    }
    children_.clear();
    controllers_.clear();
}

Node* Node::root() {
    Node* n = this;
    while (n->parent_) n = n->parent_;
    return n;
}

Node* Node::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[index];
}

// A root takes its index from the World's list, or 0 when there is no World or it is not listed.
int Node::siblingIndex() const {
    if (!parent_) {
        if (!World::current()) return 0;
        auto& r = World::current()->roots();
        auto it = std::find(r.begin(), r.end(), this);
        return it == r.end() ? 0 : static_cast<int>(it - r.begin());
    }
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

// The index counts positions after the node has been taken out: in A, B, C, moving A to 1 gives B,
// A, C. Roots are left where they are.
void Node::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Node::SetAsLastSibling() {
    // Far beyond any real index; the clamp turns it into the end of the list.
    SetSiblingIndex(1 << 30);
}

void Node::DetachFromParent() {
    if (parent_) {
        auto& s = parent_->children_;
        s.erase(std::find(s.begin(), s.end(), this));
        parent_ = nullptr;
    } else if (World* w = World::current()) {
        w->RemoveRoot(this);
    }
}

void Node::SetParent(Node* p, bool keepWorld) {
    // Refusing itself and its own descendants as parent keeps the tree free of cycles, which would
    // make every climb to the root endless.
    if (p == parent_ || p == this || (p && p->IsDescendantOf(this))) return;
    bool wasActive = activeInHierarchy();
    // World values and activity must be read before detaching, because they are worked out through
    // the old parent.
    Vec3 wp = position();
    float wr = rotation();
    Vec3 ws = lossyScale();
    DetachFromParent();
    parent_ = p;
    if (p)
        p->children_.push_back(this);
    else if (World* w = World::current())
        w->AddRoot(this);
    if (keepWorld) {
        // Local scale is the world scale divided by the new parent's: 2 under a parent of 4
        // becomes 0.5. On an axis where the parent's scale is 0, the world value is stored as it
        // is, to avoid dividing by zero.
        Vec3 ps = p ? p->lossyScale() : Vec3{1, 1, 1};
        localScale = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                      ps.z != 0 ? ws.z / ps.z : ws.z};
        SetRotation(wr);
        SetPosition(wp);
    }
    bool nowActive = activeInHierarchy();
    if (wasActive != nowActive) PropagateActive(nowActive);
}

// Each turn consumes one path part and steps down to the first child of that name; a missing part
// ends the walk with null. An empty path gives this node itself.
Node* Node::Find(std::string_view path) const {
    const Node* n = this;
    while (!path.empty() && n) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Node* next = nullptr;
        for (auto* c : n->children_)
            if (c->name == part) {
                next = c;
                break;
            }
        n = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Node*>(n);
}

Node* Node::FindContains(std::string_view part) const {
    for (auto* c : children_) {
        if (c->name.find(part) != std::string::npos) return c;
        if (auto* d = c->FindContains(part)) return d;
    }
    return nullptr;
}

Node* Node::FindDeep(std::string_view exactName) const {
    for (auto* c : children_) {
        if (c->name == exactName) return c;
        if (auto* d = c->FindDeep(exactName)) return d;
    }
    return nullptr;
}

bool Node::IsDescendantOf(const Node* other) const {
    for (const Node* n = parent_; n; n = n->parent_)
        if (n == other) return true;
    return false;
}

bool Node::activeInHierarchy() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->active_) return false;
    return true;
}

void Node::SetActive(bool active) {
    if (active == active_) return;
    // Under an inactive parent the node stays inactive either way, so only its flag changes and
    // nobody is told.
    bool parentActive = !parent_ || parent_->activeInHierarchy();
    active_ = active;
    if (parentActive) PropagateActive(active);
}

void Node::PropagateActive(bool becameActive) {
    if (!World::current()) return;
    World& e = *World::current();
    // Only nodes whose own flag is on change state with their parent. The node that was
    // switched itself always does: when it was switched off its own flag is already off.
    std::vector<Node*> order;
    std::vector<Node*> stack{this};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (!n->active_ && n != this) continue;
        order.push_back(n);
        for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it) stack.push_back(*it);
    }
    // The list is fixed before any notification goes out, since a notification can change the
    // tree. Each node is then fetched again through its Ref and its state checked anew, so one
    // that is gone or has been switched back is passed over.
    std::vector<Ref<Node>> refs(order.begin(), order.end());
    for (auto& r : refs) {
        Node* n = r.get();
        if (!n) continue;
        if (becameActive) {
            if (n->activeInHierarchy()) e.NodeActivated(n);
        } else {
            if (!n->activeInHierarchy()) e.NodeDeactivated(n);
        }
    }
}

thread_local uint64_t Node::holding_ = 0;
namespace {
thread_local uint64_t holds = 0;  // HoldStill made on this thread, each a number of its own
}  // namespace

// Only the outermost hold takes a number and resets it at the end; nested ones join it. A fresh
// number makes values kept under this thread's previous hold stale without visiting the nodes.
Node::HoldStill::HoldStill() : outer_(holding_ == 0) {
    if (outer_) holding_ = ++holds;
}
Node::HoldStill::~HoldStill() {
    if (outer_) holding_ = 0;
}

// The same sums as position(), lossyScale() and rotation() make, from the parent's kept ones.
const Node::Placed& Node::Held() const {
    // Call only while a hold is in force: heldIn_ starts at 0, so with holding_ at 0 an unfilled
    // held_ would pass as current.
    if (heldIn_ == holding_) return held_;
    if (!parent_) {
        held_ = {localPosition, localScale, localRotation};
    } else {
        const Placed& p = parent_->Held();
        // Scale is applied before rotation. For a parent at (1, 0) with scale 2, turned 90
        // degrees, local (1, 0) becomes (2, 0), then (0, 2), and lands at (1, 2).
        Vec2 v = Rotate({localPosition.x * p.scale.x, localPosition.y * p.scale.y}, p.rotation);
        held_ = {{p.position.x + v.x, p.position.y + v.y, p.position.z + localPosition.z * p.scale.z},
                 {p.scale.x * localScale.x, p.scale.y * localScale.y, p.scale.z * localScale.z},
                 p.rotation + localRotation};
    }
    heldIn_ = holding_;
    return held_;
}

Vec3 Node::position() const {
    if (holding_) return Held().position;
    return parent_ ? parent_->TransformPoint(localPosition) : localPosition;
}

void Node::SetPosition(Vec3 world) {
    localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

float Node::rotation() const {
    if (holding_) return Held().rotation;
    return parent_ ? parent_->rotation() + localRotation : localRotation;
}

void Node::SetRotation(float worldDegrees) {
    localRotation = parent_ ? worldDegrees - parent_->rotation() : worldDegrees;
}

void Node::TurnUpTowards(Vec3 world) {
    Vec3 from = position();
    float dx = world.x - from.x, dy = world.y - from.y;
    if (dx == 0 && dy == 0) return;
    // atan2 measures from +x while the up axis is +y, hence the 90 degrees taken off: a target
    // straight to the right gives 0 - 90 = -90, a clockwise quarter turn.
    SetRotation(std::atan2(dy, dx) / kDegToRad - 90);
}

// Multiplies scales axis by axis up the tree and takes no account of rotations between the levels.
Vec3 Node::lossyScale() const {
    if (holding_) return Held().scale;
    if (!parent_) return localScale;
    Vec3 p = parent_->lossyScale();
    return {p.x * localScale.x, p.y * localScale.y, p.z * localScale.z};
}

Vec3 Node::TransformPoint(Vec3 local) const {
    Vec3 s = lossyScale();
    Vec2 v = Rotate({local.x * s.x, local.y * s.y}, rotation());
    Vec3 p = position();
    return {p.x + v.x, p.y + v.y, p.z + local.z * s.z};
}

// Undoes TransformPoint in reverse order: offset, rotation, then scale. An axis scaled to 0 has no
// inverse, so its local coordinate comes out as 0.
Vec3 Node::InverseTransformPoint(Vec3 world) const {
    Vec3 p = position();
    Vec3 s = lossyScale();
    Vec2 v = Rotate({world.x - p.x, world.y - p.y}, -rotation());
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {div(v.x, s.x), div(v.y, s.y), div(world.z - p.z, s.z)};
}

Rect Node::WorldRect() const {
    Vec3 p = position();
    Vec3 s = lossyScale();
    float w = rectSize.x / kPixelsPerUnit * std::fabs(s.x), h = rectSize.y / kPixelsPerUnit * std::fabs(s.y);
    return {p.x - w / 2, p.y - h / 2, w, h};
}

TextView* Node::FindText() {
    if (text) return text.get();
    for (auto* c : children_)
        if (auto* t = c->FindText()) return t;
    return nullptr;
}

Controller* Node::GetByClass(std::string_view className) const {
    const ClassLookup* lookup = ClassLookup::installed;
    const ClassInfo* want = lookup ? lookup->named(className) : nullptr;
    for (auto& c : controllers_) {
        // For a registered name, controllers of derived classes match too, and those without class
        // info are skipped. Otherwise the name must equal className() exactly.
        if (want ? (c->classInfo() && lookup->isA(c->classInfo(), want)) : c->className() == className)
            return c.get();
    }
    return nullptr;
}

Controller* Node::AddController(std::unique_ptr<Controller> c) {
    Controller* raw = c.get();
    raw->node_ = this;
    // A controller made in code finds its registration, so it is named, found by class and
    // copied like one loaded from content.
    if (!raw->classInfo_ && ClassLookup::installed)
        raw->classInfo_ = ClassLookup::installed->ofType(typeid(*raw));
    // The owner, class info and list entry are all in place before the World hears of the
    // controller, so code run from there can already find it on its node.
    controllers_.push_back(std::move(c));
    if (World* w = World::current()) w->ControllerAdded(raw);
    return raw;
}

// Digits are joined across whatever separates them: "Lv1_2" gives 1, then 1 * 10 + 2 = 12. The
// limit is tested after each digit, so the wider v cannot overflow however long the name is. A
// result of 0 can also mean a name whose digits are all zeros.
int DigitsOf(std::string_view name) {
    long long v = 0;
    bool any = false;
    for (char ch : name)
        if (ch >= '0' && ch <= '9') {
            any = true;
            v = v * 10 + (ch - '0');
            if (v > 2147483647LL) return 0;  // not a number the game could mean
        }
    return any ? static_cast<int>(v) : 0;
}

}  // namespace aha
