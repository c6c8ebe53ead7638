// Small steps that every level controller shares, drag family or not: where a screen point
// lands in the world, the point queries, name tags, and how a level reports its win.
#pragma once
#include <functional>
#include <vector>

#include "platform/physics/physics.h"
#include "platform/scene/node.h"

namespace aha {

// The camera's screen-to-world conversion of (x, y, 0).
Vec3 WorldPoint(Vec2 screen);

// Point queries: a ray from p along a level node's forward axis taken in x and y, which is
// zero for the flat, unrotated level nodes, so they report the colliders that contain p.
// The distance is part of each level's behaviour even where a point query never feels it.
RayHit QueryFirst(Vec2 p, float maxDistance);
std::vector<RayHit> QueryAll(Vec2 p, float maxDistance);

// Name tags are case-sensitive substrings of node names.
bool NameHas(const Node* n, const char* tag);
// The first hit, in query order, whose node carries the tag; null when none does.
Node* FirstHitTagged(const std::vector<RayHit>& hits, const char* tag);

// The level is solved: the scene root's win effect at `effectAt` (which also raises the
// game-wide win flag), then GameManager::Win() (the win screen follows). `self` is any node
// of the level, used to find the scene root.
void ReportWin(const Node* self, Node* effectAt);
// The level reports its win `seconds` from now: GameManager::Win(), then `then`. Nothing at all
// happens when the level instance that `self` belongs to has been left, replaced or already
// won by then, so a control that stays live after a win cannot report it a second time.
void ReportWinLater(const Node* self, float seconds, std::function<void()> then = {});

}  // namespace aha
