// 2D colliders: point and ray queries, bounds, and trigger / collision contacts.
#pragma once
#include <optional>
#include <vector>

#include "platform/math.h"
#include "platform/node.h"

namespace aha {

class Node;

struct RayHit {
    Ref<Node> node;  // the node of the collider hit
    Vec2 point;
    float distance = 0;
    explicit operator bool() const { return node.get() != nullptr; }
};

class Physics {
public:
    Physics();
    ~Physics();
    // A ray from origin along direction up to maxDistance. With a zero direction it is a
    // point query: every enabled collider on an active node that contains origin. Results
    // are ordered by distance, then by draw order, topmost first.
    RayHit Raycast(Vec2 origin, Vec2 direction, float maxDistance);
    std::vector<RayHit> RaycastAll(Vec2 origin, Vec2 direction, float maxDistance);
    bool OverlapPoint(const Node* colliderNode, Vec2 p);
    bool Overlaps(const Node* a, const Node* b);
    Rect Bounds(const Node* colliderNode);  // world-space bounding box

    // Called by the engine once a frame: trigger and collision contact begin / stay / end
    // for every pair of overlapping colliders of which at least one node has a body.
    // Deactivation or destruction ends a contact.
    void Step(float dt);
    void Clear();
    struct Impl;

private:
    Impl* impl_;
};

}  // namespace aha
