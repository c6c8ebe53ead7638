// Two-finger twist and pinch on nodes with a twist or pinch view. The rules are written
// down in input.h.
#include <algorithm>
#include <cmath>

#include "platform/base/current.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/scene/draw_order.h"
#include "platform/scene/world.h"

namespace aha {
namespace {

// Turns a pair of held fingers into rotation and scaling of nodes. The first frame of a pair
// captures the nodes under it with their starting rotation and scale; each later frame recomputes
// the pose from those starting values, the accumulated turn and the distance ratio, so rounding in
// the pose does not build up. The state between frames lives in the input's gesture_, and losing
// or changing a finger clears it.
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;

bool Down(const Touch& t) {
    return t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary;
}

// Whether the node can be touched at one of the points; a node with nothing to touch
// takes every two-finger gesture.
bool Touches(Physics& physics, Node* n, const Vec2 (&points)[3]) {
    // Tells a miss from having nothing to hit. Disabled or inactive colliders do not count as
    // area, so a node with only those and no ui accepts the gesture.
    bool hasArea = false;
    bool hit = false;
    n->Walk([&](Node* d) {
        if (hit || !d->collider || !d->collider->enabled || !d->activeInHierarchy()) return;
        hasArea = true;
        for (auto& p : points)
            if (physics.OverlapPoint(d, p)) hit = true;
    });
    if (hit) return true;
    if (n->ui) {
        hasArea = true;
        Rect r = n->WorldRect();
        for (auto& p : points)
            if (r.Contains(p)) return true;
    }
    return !hasArea;
}

float Clamp(float v, float lo, float hi) {
    return std::max(lo, std::min(hi, v));
}

}  // namespace

void UiDispatch::Gestures(Input& in) {
    auto& run = in.gesture_;
    const Touch* a = nullptr;
    const Touch* b = nullptr;
    for (auto& t : in.gameTouches_) {  // pinches and twists belong to the game: its fingers only
        if (!Down(t)) continue;
        if (!a)
            a = &t;
        else if (!b)
            b = &t;
    }
    // The views' active flags must be cleared before the list is dropped, since the list is what
    // tells which nodes were captured. A node may have gone meanwhile, hence the null check.
    auto stop = [&] {
        for (auto& g : run.nodes)
            if (Node* n = g.node.get()) {
                if (n->twist) n->twist->active = false;
                if (n->pinch) n->pinch->active = false;
            }
        run = {};
    };
    if (!a || !b || !World::current() || !Current<Physics>::get()) {
        stop();
        return;
    }
    // A changed pair falls through to the start block below in the same frame and takes new
    // baselines, so the nodes do not jump when another finger takes over.
    if (run.active && (run.fingerA != a->fingerId || run.fingerB != b->fingerId)) stop();

    World& e = *World::current();
    Vec2 d = b->position - a->position;
    float angle = std::atan2(d.y, d.x) * kRadToDeg;
    float distance = d.length();

    if (!run.active) {
        run.active = true;
        run.fingerA = a->fingerId;
        run.fingerB = b->fingerId;
        run.lastAngle = angle;
        run.turned = 0;
        run.startDistance = distance;
        auto world = [&](Vec2 s) { return e.camera().ScreenToWorldPoint({s.x, s.y, 0}).xy(); };
        // The midpoint lets a node smaller than the gap between the fingers be caught.
        const Vec2 points[3] = {world(a->position), world(b->position),
                                world((a->position + b->position) * 0.5f)};
        // Captures every node that is hit, not just the topmost.
        for (auto& entry : DrawOrder(e)) {
            Node* n = entry.node;
            bool twist = n->twist && n->twist->enabled;
            bool pinch = n->pinch && n->pinch->enabled;
            if ((!twist && !pinch) || !Touches(*Current<Physics>::get(), n, points)) continue;
            Input::Gesture g;
            g.node = n;
            g.twist = twist;
            g.pinch = pinch;
            g.startRotation = n->localRotation;
            g.startScale = n->localScale;
            if (twist) n->twist->active = true;
            if (pinch) n->pinch->active = true;
            run.nodes.push_back(g);
        }
        return;  // the fingers have only just been placed
    }

    // atan2 jumps at the half turn: from 170 to -170 the raw step is -340, which wraps to +20.
    // Summing steps lets a turn go past 180.
    float step = angle - run.lastAngle;
    while (step > 180) step -= 360;
    while (step < -180) step += 360;
    run.turned += step;
    run.lastAngle = angle;
    // Fingers that start on one point give a ratio of 1 for the whole gesture.
    float ratio = run.startDistance > 1e-3f ? distance / run.startDistance : 1.0f;

    for (auto& g : run.nodes) {
        Node* n = g.node.get();
        if (!n || n->destroyed()) continue;
        // A view disabled midway drops out until a new gesture begins; the node's other view
        // carries on.
        if (g.twist && (!n->twist || !n->twist->enabled)) {
            g.twist = false;
            if (n->twist) n->twist->active = false;
        }
        if (g.pinch && (!n->pinch || !n->pinch->enabled)) {
            g.pinch = false;
            if (n->pinch) n->pinch->active = false;
        }
        if (g.twist) {
            const auto& v = *n->twist;
            // The limit applies to the result, not to turned: start 10, sensitivity 1, maximum 45
            // and a turn of 60 give 45, and turning back 20 still gives 45.
            n->localRotation = Clamp(g.startRotation + run.turned * v.sensitivity, v.minAngle, v.maxAngle);
        }
        if (g.pinch && ratio > 0) {
            const auto& v = *n->pinch;
            float f = std::pow(ratio, v.sensitivity);
            // One factor serves both axes to keep proportions, so the larger meets the maximum and
            // the smaller the minimum: (1, 2) with maximum 3 stops at factor 1.5, giving (1.5, 3).
            float big = std::max(std::fabs(g.startScale.x), std::fabs(g.startScale.y));
            float small = std::min(std::fabs(g.startScale.x), std::fabs(g.startScale.y));
            bool atMax = false, atMin = false;
            if (big > 0 && small > 0) {
                if (f >= v.maxScale / big) f = v.maxScale / big, atMax = true;
                // Checked second, so the minimum wins when both limits cannot hold.
                if (f <= v.minScale / small) f = v.minScale / small, atMin = true, atMax = false;
            }
            n->localScale.x = g.startScale.x * f;
            n->localScale.y = g.startScale.y * f;
            // A pinch held at a limit leaves the axis that meets it exactly on the limit, not
            // a rounding away from it: a level that tests "0.1 or less" must see 0.1.
            auto pin = [](float& axis, float limit) { axis = axis < 0 ? -limit : limit; };
            // The starting scale decides which axis is pinned; equal axes are both pinned, and a
            // mirrored axis keeps its sign.
            float ax = std::fabs(g.startScale.x), ay = std::fabs(g.startScale.y);
            if (atMin) {
                if (ax == small) pin(n->localScale.x, v.minScale);
                if (ay == small) pin(n->localScale.y, v.minScale);
            }
            if (atMax) {
                if (ax == big) pin(n->localScale.x, v.maxScale);
                if (ay == big) pin(n->localScale.y, v.maxScale);
            }
        }
    }
}

}  // namespace aha
