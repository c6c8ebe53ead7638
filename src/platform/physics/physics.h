// 2D colliders: point and ray queries, bounds, and trigger / collision contacts.
//
// Geometry: a collider lives in its node's space. Box: size x lossy scale, turned by the
// world rotation, centred on the offset (scaled and turned with the node). Circle: radius x
// the larger of |scale x| and |scale y|. Polygon: points (plus the offset) through the
// node's transform; concave outlines are split into convex pieces, a self-crossing one gives
// some shape but not a meaningful one. A collider of zero area (a scale of 0) hits nothing.
// Outlines are exact: colliders that touch overlap.
//
// Contacts (Step): every pair of enabled colliders on active nodes where at least one node
// has a simulated body. Enter in the first frame of overlap, Stay in every later frame of
// it, Exit in the frame it ends or in which either node is switched off, loses its body or
// is destroyed; a contact callback that switches a node off or destroys it ends that
// node's contacts within the same Step. Trigger messages when either collider is a trigger
// (as it was at Enter), collision messages otherwise. Each message goes to every
// controller of each node that is still active, enabled or not, naming the other node;
// a node already freed (a whole scene replaced) is neither told nor named.
// Order: body by body in scene order, each with its partners in scene order; then the
// ends, in the order the contacts began.
// Bodies: Dynamic ones fall by gravityScale x 9.81 and move by velocity each frame,
// Kinematic ones move by velocity, Static ones stay; there is no collision response. A
// body with simulated off takes no part in contacts.
#pragma once
#include <optional>
#include <vector>

#include "platform/base/math.h"
#include "platform/scene/node.h"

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
    // A ray from origin along direction (any length) up to maxDistance (infinite is taken
    // as 1e6). With a zero direction it is a point query: every enabled collider on an
    // active node that contains origin, at distance 0, whatever maxDistance says. A ray that
    // starts inside a collider hits it at distance 0. Results are ordered by distance, then
    // by draw order, topmost first (DrawOrder, reversed); equal places keep that order, so
    // the result is the same on every run.
    RayHit Raycast(Vec2 origin, Vec2 direction, float maxDistance);
    std::vector<RayHit> RaycastAll(Vec2 origin, Vec2 direction, float maxDistance);
    // False unless the collider is enabled and its node active.
    bool OverlapPoint(const Node* colliderNode, Vec2 p);
    bool Overlaps(const Node* a, const Node* b);
    // World-space bounding box of the collider, enabled or not; a node without a collider
    // gives an empty box at its position.
    Rect Bounds(const Node* colliderNode);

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
