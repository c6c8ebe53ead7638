/*
 * Answers point, ray and overlap queries against node colliders and reports contacts to
 * controllers. Box2D serves as a shape library here: there is no b2World, and BuildGeometry makes
 * world-space shapes afresh for each query, so they cannot go stale when a node moves. Step moves
 * the bodies itself, gathers the colliders, compares the overlapping pairs with the contacts
 * remembered from the last call and sends enter, stay and exit messages through Tell. The messages
 * go out after the comparison, because a callback may switch off or destroy the nodes involved.
 */
#include "platform/physics/physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "platform/scene/controller.h"
#include "platform/scene/draw_order.h"
#include "platform/scene/world.h"

namespace aha {
namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr float kGravity = 9.81f;
// Queries ask for distances such as 10000 or "no limit"; Box2D wants a finite segment.
constexpr float kMaxRayLength = 1e6f;
// Box2D welds polygon points closer than half its linear slop; smaller pieces are dropped
// here rather than handed over as degenerate shapes.
constexpr float kMinEdge = 0.005f;
constexpr float kMinArea = 1e-6f;

b2Vec2 B(Vec2 v) {
    return {v.x, v.y};
}

// Twice the signed area of the triangle o, a, b: positive for a left turn, negative for a right
// turn, 0 on a line. For (0,0), (1,0), (1,1) it is 1.
float Cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Shoelace sum, positive for counter-clockwise outlines: the unit square gives 1 that way round
// and -1 the other way.
float SignedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2& u = p[i];
        const Vec2& w = p[(i + 1) % p.size()];
        a += u.x * w.y - w.x * u.y;
    }
    return a / 2;
}

// A collider in world space, as one circle or a set of convex pieces.
struct Geometry {
    // The shapes hold world coordinates, which is why the tests below pass the identity transform.
    // Either the circle is set or polys is filled; a collider without size leaves both empty.
    bool circle = false;
    b2CircleShape c;
    std::vector<b2PolygonShape> polys;
    bool empty() const { return !circle && polys.empty(); }
};

// A piece that fails a test is dropped silently, so a collider may end up with fewer pieces than
// were cut, or with none. The point count must be tested before the copy into the fixed array.
void AddConvex(Geometry& g, const std::vector<Vec2>& pts) {
    if (pts.size() < 3 || pts.size() > static_cast<size_t>(b2_maxPolygonVertices)) return;
    if (std::fabs(SignedArea(pts)) < kMinArea) return;
    for (size_t i = 0; i < pts.size(); ++i)
        if ((pts[i] - pts[(i + 1) % pts.size()]).length() < kMinEdge) return;
    b2Vec2 v[b2_maxPolygonVertices];
    for (size_t i = 0; i < pts.size(); ++i) v[i] = B(pts[i]);
    b2PolygonShape s;
    s.Set(v, static_cast<int32>(pts.size()));
    s.m_radius = 0;  // exact outlines: touching counts, a near miss does not
    g.polys.push_back(s);
}

bool IsConvex(const std::vector<Vec2>& p) {  // counter-clockwise input
    for (size_t i = 0; i < p.size(); ++i)
        if (Cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]) < 0) return false;
    return true;
}

// Monotone chain: sorts by x, builds the lower chain from left to right, then the upper one on the
// way back. The <= 0 tests drop points that lie on a hull edge. Needs at least one point;
// AddPolygon calls it with four or more.
std::vector<Vec2> Hull(std::vector<Vec2> p) {
    std::sort(p.begin(), p.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<Vec2> h(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && Cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    // t keeps the pops from eating into the finished lower chain. The walk ends on the first point
    // again, which the resize takes off.
    for (size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && Cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    h.resize(k > 0 ? k - 1 : 0);
    return h;
}

// Expects a counter-clockwise triangle. Points on an edge count as inside, so an outline vertex
// that merely touches a candidate ear blocks it.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Splits a simple polygon into convex pieces Box2D can hold: itself when it is convex and
// small enough, else triangles by ear clipping. A self-crossing outline, which has no ears
// to clip, falls back to its convex hull.
void AddPolygon(Geometry& g, std::vector<Vec2> p) {
    // Points within 1e-5 of the one before go, as does a last point that repeats the first; an
    // edge without length would give Cross no direction to judge a corner by.
    std::vector<Vec2> clean;
    for (auto& q : p)
        if (clean.empty() || (q - clean.back()).length() > 1e-5f) clean.push_back(q);
    while (clean.size() > 1 && (clean.front() - clean.back()).length() <= 1e-5f) clean.pop_back();
    p = std::move(clean);
    if (p.size() < 3) return;
    // The corner tests below read a positive Cross as an outward corner, which holds for
    // counter-clockwise order only. A mirrored scale can turn the order round.
    if (SignedArea(p) < 0) std::reverse(p.begin(), p.end());
    if (p.size() <= static_cast<size_t>(b2_maxPolygonVertices) && IsConvex(p)) {
        AddConvex(g, p);
        return;
    }
    std::vector<Vec2> rest = p;
    while (rest.size() > 3) {
        bool clipped = false;
        for (size_t i = 0; i < rest.size(); ++i) {
            size_t ia = (i + rest.size() - 1) % rest.size(), ic = (i + 1) % rest.size();
            Vec2 a = rest[ia], b = rest[i], c = rest[ic];
            if (Cross(a, b, c) <= 0) continue;  // reflex corner
            bool empty = true;
            for (size_t j = 0; j < rest.size() && empty; ++j)
                if (j != ia && j != i && j != ic && InTriangle(rest[j], a, b, c)) empty = false;
            if (!empty) continue;
            AddConvex(g, {a, b, c});
            // The corner goes even when AddConvex dropped its sliver, so the outline gets one
            // point shorter each round. Ten points give seven ears and a last triangle, eight
            // pieces at most.
            rest.erase(rest.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped) {
            std::vector<Vec2> h = Hull(rest);
            // A fan from h[0]: five hull points give three triangles. Ears clipped earlier stay in
            // g, so this hull covers what was left of the outline.
            for (size_t i = 1; i + 1 < h.size(); ++i) AddConvex(g, {h[0], h[i], h[i + 1]});
            return;
        }
    }
    AddConvex(g, rest);
}

Vec2 ToWorld(const Node* n, Vec2 local) {
    return n->TransformPoint({local.x, local.y, 0}).xy();
}

// Needs a node with a collider. A size or radius of zero, or an outline without a usable piece,
// gives an empty Geometry.
Geometry BuildGeometry(const Node* n) {
    Geometry g;
    const ColliderView& col = *n->collider;
    Vec3 s = n->lossyScale();
    switch (col.kind) {
        case ColliderView::Kind::Box: {
            // SetAsBox takes half extents, and a mirrored scale must not make them negative: width
            // 2 at scale -3 gives hx = 3.
            float hx = std::fabs(col.size.x * s.x) / 2, hy = std::fabs(col.size.y * s.y) / 2;
            if (hx <= 0 || hy <= 0) break;
            b2PolygonShape box;
            box.SetAsBox(hx, hy, B(ToWorld(n, col.offset)), n->rotation() * kDegToRad);
            box.m_radius = 0;
            g.polys.push_back(box);
            break;
        }
        case ColliderView::Kind::Circle: {
            // A circle stays a circle under uneven scale and takes the larger axis: radius 0.5 at
            // scale (2, 1) becomes 1.
            float r = col.radius * std::max(std::fabs(s.x), std::fabs(s.y));
            if (r <= 0) break;
            g.circle = true;
            g.c.m_p = B(ToWorld(n, col.offset));
            g.c.m_radius = r;
            break;
        }
        case ColliderView::Kind::Polygon: {
            std::vector<Vec2> pts;
            pts.reserve(col.points.size());
            for (auto& p : col.points) pts.push_back(ToWorld(n, p + col.offset));
            AddPolygon(g, std::move(pts));
            break;
        }
    }
    return g;
}

const b2Transform& Identity() {
    static const b2Transform t = [] {
        b2Transform x;
        x.SetIdentity();
        return x;
    }();
    return t;
}

bool Contains(const Geometry& g, Vec2 p) {
    if (g.circle) return g.c.TestPoint(Identity(), B(p));
    for (auto& s : g.polys)
        if (s.TestPoint(Identity(), B(p))) return true;
    return false;
}

bool Overlap(const Geometry& a, const Geometry& b) {
    auto test = [](const b2Shape& x, const b2Shape& y) {
        return b2TestOverlap(&x, 0, &y, 0, Identity(), Identity());
    };
    if (a.circle && b.circle) return test(a.c, b.c);
    if (a.circle) {
        for (auto& s : b.polys)
            if (test(a.c, s)) return true;
        return false;
    }
    if (b.circle) {
        for (auto& s : a.polys)
            if (test(s, b.c)) return true;
        return false;
    }
    for (auto& s : a.polys)
        for (auto& t : b.polys)
            if (test(s, t)) return true;
    return false;
}

// Needs a non-empty Geometry, because polys[0] is read without a test; callers check empty()
// first.
b2AABB Box(const Geometry& g) {
    b2AABB box;
    if (g.circle) {
        g.c.ComputeAABB(&box, Identity(), 0);
        return box;
    }
    g.polys[0].ComputeAABB(&box, Identity(), 0);
    for (size_t i = 1; i < g.polys.size(); ++i) {
        b2AABB o;
        g.polys[i].ComputeAABB(&o, Identity(), 0);
        box.Combine(o);
    }
    return box;
}

// The distance along the ray to the collider, when hit; 0 when the origin is inside.
bool Cast(const Geometry& g, Vec2 origin, Vec2 dir, float length, float& distance) {
    // Box2D's ray cast reports no hit for a shape the ray starts in, so that case is answered
    // first.
    if (Contains(g, origin)) {
        distance = 0;
        return true;
    }
    b2RayCastInput in;
    in.p1 = B(origin);
    in.p2 = B(origin + dir * length);
    in.maxFraction = 1;
    bool hit = false;
    // Fractions run from 0 to 1, so a start of 2 loses to the first hit. A best fraction of 0.25
    // on a length of 8 gives distance 2.
    float best = 2;
    auto one = [&](const b2Shape& s) {
        b2RayCastOutput out;
        if (s.RayCast(&out, in, Identity(), 0) && out.fraction < best) {
            best = out.fraction;
            hit = true;
        }
    };
    if (g.circle) one(g.c);
    for (auto& s : g.polys) one(s);
    if (hit) distance = best * length;
    return hit;
}

bool Usable(const Node* n) {
    return n && n->collider && n->collider->enabled && !n->destroyed() && n->activeInHierarchy();
}

// Slot in the upper half, generation in the lower: slot 5 with generation 2 gives
// 0x0000000500000002. A slot used again under a new generation is thus not taken for the old node.
uint64_t Key(const Node* n) {
    return (static_cast<uint64_t>(n->slot()) << 32) | n->generation();
}

}  // namespace

struct Physics::Impl {
    struct Contact {
        Ref<Node> a, b;
        uint64_t keyA = 0, keyB = 0;
        bool trigger = false;
        bool seen = false;
    };
    std::vector<Contact> contacts;  // in the order they began

    struct Entry {
        // A plain pointer will do, since entries are read only in the Step that gathered them,
        // before the first callback runs.
        Node* node;
        Geometry geo;
        b2AABB box;
        bool body;
    };
    std::vector<Entry> entries;  // reused from frame to frame
};

Physics::Physics() : impl_(new Impl) {}
Physics::~Physics() {
    delete impl_;
}

std::vector<RayHit> Physics::RaycastAll(Vec2 origin, Vec2 direction, float maxDistance) {
    std::vector<RayHit> hits;
    if (!World::current()) return hits;
    float len = direction.length();
    bool pointQuery = !(len > 1e-6f);
    Vec2 dir = pointQuery ? Vec2{} : direction / len;
    // An infinite or NaN distance becomes kMaxRayLength, and a negative one becomes 0.
    float length = std::isfinite(maxDistance) ? std::clamp(maxDistance, 0.0f, kMaxRayLength) : kMaxRayLength;
    auto order = DrawOrder(*World::current());
    for (auto it = order.rbegin(); it != order.rend(); ++it) {  // topmost first
        Node* n = it->node;
        if (!n->collider || !n->collider->enabled) continue;
        Geometry g = BuildGeometry(n);
        if (g.empty()) continue;
        float d = 0;
        if (pointQuery ? Contains(g, origin) : Cast(g, origin, dir, length, d))
            hits.push_back({Ref<Node>(n), origin + dir * d, d});
    }
    // The sort must be stable so that equal distances keep the topmost-first order. In a point
    // query the distances are all 0 and draw order alone decides, which PickAt relies on.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RayHit& a, const RayHit& b) { return a.distance < b.distance; });
    return hits;
}

RayHit Physics::Raycast(Vec2 origin, Vec2 direction, float maxDistance) {
    auto all = RaycastAll(origin, direction, maxDistance);
    return all.empty() ? RayHit{} : all.front();
}

bool Physics::OverlapPoint(const Node* n, Vec2 p) {
    if (!Usable(n)) return false;
    return Contains(BuildGeometry(n), p);
}

bool Physics::Overlaps(const Node* a, const Node* b) {
    if (!Usable(a) || !Usable(b) || a == b) return false;
    Geometry ga = BuildGeometry(a), gb = BuildGeometry(b);
    return !ga.empty() && !gb.empty() && Overlap(ga, gb);
}

// Without a usable shape the answer is a rectangle of size 0 at the node's position. The enabled
// flag is not looked at, so a disabled collider still has bounds.
Rect Physics::Bounds(const Node* n) {
    if (!n) return {};
    Vec2 p = n->position().xy();
    if (!n->collider) return {p.x, p.y, 0, 0};
    Geometry g = BuildGeometry(n);
    if (g.empty()) return {p.x, p.y, 0, 0};
    b2AABB box = Box(g);
    return {box.lowerBound.x, box.lowerBound.y, box.upperBound.x - box.lowerBound.x,
            box.upperBound.y - box.lowerBound.y};
}

namespace {
enum class Phase { Enter, Stay, Exit };

// A node that is already freed can neither hear nor be named, so such a contact ends in
// silence; that only happens when a whole scene goes at once.
void Tell(Node* self, Node* other, bool trigger, Phase phase) {
    if (!self || !other || self->destroyed() || !self->activeInHierarchy()) return;
    // A callback may add or remove controllers or switch this node off, so the loop walks a copied
    // list of references and checks again before each call.
    Ref<Node> selfRef(self), otherRef(other);
    std::vector<Ref<Controller>> list;
    for (auto& c : self->controllers()) list.emplace_back(c.get());
    // Like the engines this mirrors, contact messages reach disabled controllers too, so a
    // contact can switch a controller on.
    for (auto& r : list) {
        Controller* c = r.get();
        if (!c || !selfRef || !self->activeInHierarchy()) continue;
        Node* o = otherRef.get();
        if (trigger) {
            if (phase == Phase::Enter) c->OnTriggerEnter(o);
            if (phase == Phase::Stay) c->OnTriggerStay(o);
            if (phase == Phase::Exit) c->OnTriggerExit(o);
        } else {
            if (phase == Phase::Enter) c->OnCollisionEnter(o);
            if (phase == Phase::Stay) c->OnCollisionStay(o);
            if (phase == Phase::Exit) c->OnCollisionExit(o);
        }
    }
}
}  // namespace

// Works in stages: move and gather, pair up, settle the contact list, send the messages, then end
// the contacts those messages broke.
void Physics::Step(float dt) {
    if (!World::current()) return;
    World& e = *World::current();
    auto& entries = impl_->entries;
    entries.clear();

    // Move the bodies, then gather the colliders that take part, in scene order.
    std::vector<Node*> stack(e.roots().rbegin(), e.roots().rend());
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (!n->activeSelf() || n->destroyed()) continue;
        auto& ch = n->children();
        // Pushed in reverse so that the first child is popped first. A parent is moved before its
        // children are reached, so their shapes are built from its new place.
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(*it);
        BodyView* body = n->body.get();
        // The children are already on the stack, so they are still visited.
        if (body && !body->simulated) continue;  // a body switched off takes no part at all
        if (body && body->type != BodyView::Type::Static) {
            // Velocity changes first and the new value moves the node: from rest, with
            // gravityScale 1 and dt 0.02, velocity.y becomes -0.1962 and the node drops 0.003924.
            if (body->type == BodyView::Type::Dynamic) body->velocity.y -= body->gravityScale * kGravity * dt;
            if (body->velocity.x != 0 || body->velocity.y != 0) {
                Vec3 p = n->position();
                n->SetPosition({p.x + body->velocity.x * dt, p.y + body->velocity.y * dt, p.z});
            }
        }
        if (!n->collider || !n->collider->enabled) continue;
        Geometry g = BuildGeometry(n);
        if (g.empty()) continue;
        // Has to be computed before g is moved into the entry.
        b2AABB box = Box(g);
        entries.push_back({n, std::move(g), box, body != nullptr});
    }

    // Pairs that overlap now.
    std::unordered_map<uint64_t, size_t> index;  // pair key -> contact
    auto pairKey = [](uint64_t a, uint64_t b) {
        // Sorting gives both orders of a pair the same key. Different pairs may still share one,
        // so find compares the full node keys as well.
        if (a > b) std::swap(a, b);
        return a * 0x9E3779B97F4A7C15ull ^ b;
    };
    auto& contacts = impl_->contacts;
    std::unordered_multimap<uint64_t, size_t> lookup;
    for (size_t i = 0; i < contacts.size(); ++i) {
        contacts[i].seen = false;
        lookup.emplace(pairKey(contacts[i].keyA, contacts[i].keyB), i);
    }
    auto find = [&](uint64_t ka, uint64_t kb) -> long {
        auto range = lookup.equal_range(pairKey(ka, kb));
        for (auto it = range.first; it != range.second; ++it) {
            auto& c = contacts[it->second];
            if ((c.keyA == ka && c.keyB == kb) || (c.keyA == kb && c.keyB == ka))
                return static_cast<long>(it->second);
        }
        return -1;
    };
    struct Event {
        Ref<Node> a, b;
        bool trigger;
        Phase phase;
    };
    std::vector<Event> events;
    std::vector<Impl::Contact> begun;
    // Only pairs with a body count, so walk from the bodies: each pair once, the node that
    // comes first in scene order named first.
    for (size_t bi = 0; bi < entries.size(); ++bi) {
        if (!entries[bi].body) continue;
        for (size_t oj = 0; oj < entries.size(); ++oj) {
            // A pair of two bodies would be met from both sides, so it is taken from the earlier
            // one. With entries 0 body, 1 plain, 2 body the loops give (0,1), (0,2) and (1,2).
            if (oj == bi || (entries[oj].body && oj < bi)) continue;
            const auto& ea = entries[std::min(bi, oj)];
            const auto& eb = entries[std::max(bi, oj)];
            if (!b2TestOverlap(ea.box, eb.box) || !Overlap(ea.geo, eb.geo)) continue;
            uint64_t ka = Key(ea.node), kb = Key(eb.node);
            long k = find(ka, kb);
            if (k >= 0) {
                auto& c = contacts[static_cast<size_t>(k)];
                c.seen = true;
                // The trigger flag is the one from the start of the contact, so stay and exit
                // messages are of the same kind as the enter, even if isTrigger has changed since.
                events.push_back({c.a, c.b, c.trigger, Phase::Stay});
            } else {
                bool trigger = ea.node->collider->isTrigger || eb.node->collider->isTrigger;
                begun.push_back({Ref<Node>(ea.node), Ref<Node>(eb.node), ka, kb, trigger, true});
                events.push_back({Ref<Node>(ea.node), Ref<Node>(eb.node), trigger, Phase::Enter});
            }
        }
    }
    std::vector<Impl::Contact> kept;
    kept.reserve(contacts.size() + begun.size());
    // Surviving contacts keep their order and new ones follow. Exits join the event list last,
    // after the enters and stays.
    for (auto& c : contacts) {
        if (c.seen)
            kept.push_back(c);
        else
            events.push_back({c.a, c.b, c.trigger, Phase::Exit});
    }
    for (auto& c : begun) kept.push_back(c);
    contacts = std::move(kept);

    // events is a local list of references, so a callback that destroys a node or calls Clear does
    // not disturb the loop.
    for (auto& ev : events) {
        Tell(ev.a.get(), ev.b.get(), ev.trigger, ev.phase);
        Tell(ev.b.get(), ev.a.get(), ev.trigger, ev.phase);
    }

    // A contact callback may switch off or destroy a node; end its contacts now, while the
    // survivor can still be told who left (a destroyed node is freed at the end of the frame).
    for (int pass = 0; pass < 4; ++pass) {
        std::vector<Impl::Contact> ended;
        std::vector<Impl::Contact> still;
        for (auto& c : contacts) {
            // The same conditions as for being gathered above. Usable comes first, because it
            // rules out the null node that the body test would follow.
            bool ok = Usable(c.a.get()) && Usable(c.b.get()) && !(c.a->body && !c.a->body->simulated) &&
                      !(c.b->body && !c.b->body->simulated);
            (ok ? still : ended).push_back(c);
        }
        if (ended.empty()) break;
        // Stored before the messages go out, so the next pass does not end the same contacts
        // twice.
        contacts = std::move(still);
        for (auto& c : ended) {
            Tell(c.a.get(), c.b.get(), c.trigger, Phase::Exit);
            Tell(c.b.get(), c.a.get(), c.trigger, Phase::Exit);
        }
    }
}

// Forgets the contacts without sending exit messages.
void Physics::Clear() {
    impl_->contacts.clear();
    impl_->entries.clear();
}

}  // namespace aha
