/*
 * Runs collider queries and contact messages against a headless engine, with scenes built by hand
 * and no content files. The query tests place nodes and ask Physics directly, without stepping.
 * The contact tests move, disable or destroy nodes, call Step, and compare the messages that
 * Listener components wrote into the fixture's shared log. Take empties that log, so a comparison
 * covers what was heard since the previous Take. Because whole lists are compared in most places,
 * the order of creation matters as much as the positions.
 */
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "support/temp_dir.h"

using namespace aha;

namespace {

// Writes every contact message it hears as "Enter:Other", "TriggerStay:Other", ...
struct Listener : Controller {
    // Points at the fixture's log and is set by Listen; Note dereferences it unchecked, so a
    // Listener has to be wired up before the first Step that could reach it.
    std::vector<std::string>* log = nullptr;
    std::string who;
    // Builds entries such as "Mover.Enter:Wall", with the hearer before the dot and the partner
    // after the colon. A null partner is written as "?".
    void Note(const char* what, Node* other) {
        log->push_back(who + "." + what + ":" + (other ? other->name : "?"));
    }
    void OnTriggerEnter(Node* o) override { Note("TriggerEnter", o); }
    void OnTriggerStay(Node* o) override { Note("TriggerStay", o); }
    void OnTriggerExit(Node* o) override { Note("TriggerExit", o); }
    void OnCollisionEnter(Node* o) override { Note("Enter", o); }
    void OnCollisionStay(Node* o) override { Note("Stay", o); }
    void OnCollisionExit(Node* o) override { Note("Exit", o); }
};

class PhysicsTest : public ::testing::Test {
  protected:
    // The engine's options are built from dir.path, so dir has to be constructed first.
    PhysicsTest() : dir("aha-physics"), engine(test::HeadlessOptions(dir.path)) {}

    // The position is local to the parent, and the default 1 x 1 box reaches 0.5 to each side of
    // it.
    Node* Box(const std::string& name, Vec2 at, Vec2 size = {1, 1}, Node* parent = nullptr) {
        Node* n = engine.CreateNode(name, parent);
        n->localPosition = {at.x, at.y, 0};
        n->collider = std::make_unique<ColliderView>();
        n->collider->size = size;
        return n;
    }
    // Copies the node's name when called, so a later rename would not show in the log.
    Listener* Listen(Node* n) {
        auto* l = n->Add<Listener>();
        l->log = &log;
        l->who = n->name;
        return l;
    }
    std::vector<std::string> Names(const std::vector<RayHit>& hits) {
        std::vector<std::string> out;
        for (auto& h : hits) out.push_back(h.node->name);
        return out;
    }
    // A moved-from vector has no guaranteed content, so the clear is what makes the next Take
    // start from nothing.
    std::vector<std::string> Take() {
        auto out = std::move(log);
        log.clear();
        return out;
    }

    // Members are constructed in the order declared here: moving engine above dir would hand it a
    // path that does not exist yet.
    test::TempDir dir;
    Engine engine;
    std::vector<std::string> log;
};

using Strings = std::vector<std::string>;

TEST_F(PhysicsTest, PointQueryTopmostFirstSkippingDisabledAndInactive) {
    // A, B and C all cover the point (0.1, 0.1): A spans -0.5 to 0.5 on both axes, B is shifted
    // right by 0.2 and C up by 0.2. Off and Hidden cover it too and must be left out for their
    // state, while Far is simply elsewhere.
    Node* a = Box("A", {0, 0});
    Box("B", {0.2f, 0});
    Node* c = Box("C", {0, 0.2f});
    Box("Far", {3, 0});
    Node* off = Box("Off", {0, 0});
    off->collider->enabled = false;
    Node* hidden = Box("Hidden", {0, 0});
    hidden->SetActive(false);
    Physics& p = engine.physics();
    // A zero direction turns the ray into a point query. With no sort groups the node created last
    // counts as topmost, hence C, B, A.
    EXPECT_EQ(Names(p.RaycastAll({0.1f, 0.1f}, {0, 0}, 10)), (Strings{"C", "B", "A"}));
    EXPECT_EQ(p.Raycast({0.1f, 0.1f}, {0, 0}, 10).node->name, "C");
    // Sort group order overrides creation order: A at 2 comes first, C at -1 comes last, and B,
    // which has no group, falls between them.
    a->sortGroup = std::make_unique<SortGroupView>();
    a->sortGroup->order = 2;
    c->sortGroup = std::make_unique<SortGroupView>();
    c->sortGroup->order = -1;
    EXPECT_EQ(Names(p.RaycastAll({0.1f, 0.1f}, {0, 0}, 10)), (Strings{"A", "B", "C"}));
    EXPECT_FALSE(p.Raycast({5, 5}, {0, 0}, 10));
    RayHit h = p.Raycast({0.1f, 0.1f}, {0, 0}, 10);
    EXPECT_EQ(h.distance, 0);
    EXPECT_EQ(h.point, (Vec2{0.1f, 0.1f}));
}

TEST_F(PhysicsTest, RayCastOrdersByDistanceThenDrawOrder) {
    Box("Near", {2, 0});
    Box("Far", {4, 0});
    Box("NearTop", {2, 0});  // same distance as Near, drawn above it
    Box("Behind", {-2, 0});
    Physics& p = engine.physics();
    auto hits = p.RaycastAll({0, 0}, {2, 0}, 100);  // direction need not be unit length
    // Near and NearTop both have their left edge at 2 - 0.5 = 1.5, so draw order breaks the tie.
    // Behind lies against the direction and is not reported.
    EXPECT_EQ(Names(hits), (Strings{"NearTop", "Near", "Far"}));
    // Distances are world units, not multiples of the direction's length: a direction of length 2
    // still gives 1.5, not 0.75.
    EXPECT_NEAR(hits[0].distance, 1.5f, 1e-4f);
    EXPECT_NEAR(hits[0].point.x, 1.5f, 1e-4f);
    EXPECT_NEAR(hits[2].distance, 3.5f, 1e-4f);
    EXPECT_EQ(Names(p.RaycastAll({0, 0}, {1, 0}, 2)), (Strings{"NearTop", "Near"}));  // max distance
    // A ray that starts inside a collider hits it at distance 0.
    auto inside = p.RaycastAll({2, 0}, {1, 0}, 100);
    EXPECT_EQ(inside[0].distance, 0);
    // An infinite reach must not upset the arithmetic: the same three boxes ahead are found.
    EXPECT_EQ(Names(p.RaycastAll({0, 0}, {1, 0}, std::numeric_limits<float>::infinity())).size(), 3u);
}

TEST_F(PhysicsTest, ShapesFollowScaleRotationAndOffset) {
    Node* parent = engine.CreateNode("Parent");
    parent->localScale = {2, 1, 1};
    Node* box = Box("Box", {1, 0}, {1, 1}, parent);  // world centre (2, 0), 2 x 1
    Node* turned = Box("Turned", {0, 3}, {2, 0.2f});
    turned->localRotation = 90;  // now 0.2 wide, 2 tall
    Node* circle = engine.CreateNode("Circle");
    circle->localPosition = {-2, 0, 0};
    circle->localScale = {0.5f, 2, 1};
    circle->collider = std::make_unique<ColliderView>();
    circle->collider->kind = ColliderView::Kind::Circle;
    circle->collider->radius = 0.5f;     // the larger axis scale wins: radius 1
    circle->collider->offset = {0, 1};   // offset scaled too: centre (-2, 2)
    Node* ell = engine.CreateNode("L");  // an L shape, concave
    ell->localPosition = {0, -3, 0};
    ell->collider = std::make_unique<ColliderView>();
    ell->collider->kind = ColliderView::Kind::Polygon;
    ell->collider->points = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};

    Physics& p = engine.physics();
    struct Case {
        Node* n;
        Vec2 at;
        bool inside;
    };
    // The box covers x 1 to 3 and y -0.5 to 0.5. The circle's points lie 0.95, 1.5 and 0.9 from
    // its centre, against radius 1. For the L, add 3 to y to get local points: (0.5, 1.5) is in
    // the upright, (1.5, 0.5) in the foot, and (1.5, 1.5) in the notch, which must stay outside.
    const Case cases[] = {
        {box, {2.9f, 0.4f}, true},   {box, {3.1f, 0}, false},     {box, {2, 0.6f}, false},
        {turned, {0, 3.9f}, true},   {turned, {0.5f, 3}, false},  {circle, {-2, 2.95f}, true},
        {circle, {-2, 0.5f}, false}, {circle, {-1.1f, 2}, true},  {ell, {0.5f, -1.5f}, true},
        {ell, {1.5f, -2.5f}, true},  {ell, {1.5f, -1.5f}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(p.OverlapPoint(c.n, c.at), c.inside) << c.n->name << " " << c.at.x << "," << c.at.y;

    // The rectangle's x and y are its lowest corner: centre (0, 3) less half of 0.2 x 2 gives
    // (-0.1, 2).
    Rect b = p.Bounds(turned);
    EXPECT_NEAR(b.x, -0.1f, 1e-4f);
    EXPECT_NEAR(b.y, 2, 1e-4f);
    EXPECT_NEAR(b.w, 0.2f, 1e-4f);
    EXPECT_NEAR(b.h, 2, 1e-4f);
    Rect lb = p.Bounds(ell);
    EXPECT_NEAR(lb.w, 2, 1e-4f);
    EXPECT_NEAR(lb.h, 2, 1e-4f);
    // Without a collider the bounds shrink to a rectangle of no width at the node's position.
    Node* bare = engine.CreateNode("Bare");
    bare->localPosition = {1, 2, 0};
    EXPECT_EQ(p.Bounds(bare).x, 1);
    EXPECT_EQ(p.Bounds(bare).w, 0);
}

TEST_F(PhysicsTest, DegenerateShapesHitNothing) {
    Node* flat = Box("Flat", {0, 0});
    // A zero scale on one axis leaves the box without area, so even its own centre is not inside.
    flat->localScale = {0, 1, 1};
    Node* line = engine.CreateNode("Line");
    line->collider = std::make_unique<ColliderView>();
    line->collider->kind = ColliderView::Kind::Polygon;
    line->collider->points = {{0, 0}, {1, 0}, {2, 0}};
    Node* crossed = engine.CreateNode("Bow");  // a self-crossing outline still gives a usable shape
    crossed->collider = std::make_unique<ColliderView>();
    crossed->collider->kind = ColliderView::Kind::Polygon;
    // The outline crosses itself at the origin and makes two triangles; (0.5, 0) lies in the
    // right-hand one. It also lies exactly on Line's points, which enclose no area and so give no
    // hit.
    crossed->collider->points = {{-1, -1}, {1, 1}, {1, -1}, {-1, 1}};
    Physics& p = engine.physics();
    EXPECT_EQ(Names(p.RaycastAll({0.5f, 0}, {0, 0}, 1)), Strings{"Bow"});
    EXPECT_FALSE(p.OverlapPoint(flat, {0, 0}));
    EXPECT_FALSE(p.OverlapPoint(line, {1, 0.001f}));
    EXPECT_TRUE(p.OverlapPoint(crossed, {0.5f, 0}));
}

TEST_F(PhysicsTest, OverlapsNeedsTwoLiveColliders) {
    Node* a = Box("A", {0, 0});
    Node* b = Box("B", {0.9f, 0});
    Node* c = Box("C", {1.1f, 0});
    Physics& p = engine.physics();
    // No bodies are needed for this query. A ends at 0.5 and B starts at 0.4, so they overlap by
    // 0.1; C starts at 0.6 and leaves a gap. A node does not overlap itself.
    EXPECT_TRUE(p.Overlaps(a, b));
    EXPECT_FALSE(p.Overlaps(a, c));
    EXPECT_FALSE(p.Overlaps(a, a));
    b->collider->enabled = false;
    EXPECT_FALSE(p.Overlaps(a, b));
}

TEST_F(PhysicsTest, CollisionEnterStayExit) {
    Node* mover = Box("Mover", {-3, 0});
    // A body on one of the two nodes is enough for both to be told.
    mover->body = std::make_unique<BodyView>();
    Node* wall = Box("Wall", {0, 0});
    Listen(mover);
    Listen(wall);
    engine.Step();
    EXPECT_TRUE(Take().empty());
    // The mover now spans -1 to 0 and the wall -0.5 to 0.5. The position is written directly, and
    // the next Step notices the overlap.
    mover->localPosition.x = -0.5f;
    engine.Step();
    EXPECT_EQ(Take(), (Strings{"Mover.Enter:Wall", "Wall.Enter:Mover"}));
    engine.Step();
    EXPECT_EQ(Take(), (Strings{"Mover.Stay:Wall", "Wall.Stay:Mover"}));
    mover->localPosition.x = -3;
    engine.Step();
    EXPECT_EQ(Take(), (Strings{"Mover.Exit:Wall", "Wall.Exit:Mover"}));
    engine.Step();
    EXPECT_TRUE(Take().empty());
}

TEST_F(PhysicsTest, TriggersAndBodiesDecideTheMessages) {
    Node* a = Box("A", {0, 0});
    Node* b = Box("B", {0.5f, 0});
    Listen(a);
    Listen(b);
    engine.Step();
    EXPECT_TRUE(Take().empty());  // no body on either: no contact
    b->body = std::make_unique<BodyView>();
    // One trigger among the two colliders is enough to turn the messages on both sides into
    // trigger messages.
    b->collider->isTrigger = true;
    engine.Step();
    EXPECT_EQ(Take(), (Strings{"A.TriggerEnter:B", "B.TriggerEnter:A"}));
    b->body->simulated = false;  // a body switched off ends its contacts
    engine.Step();
    EXPECT_EQ(Take(), (Strings{"A.TriggerExit:B", "B.TriggerExit:A"}));
}

TEST_F(PhysicsTest, DeactivationAndDestructionEndContactsForTheSurvivor) {
    Node* spot = Box("Spot", {0, 0});
    spot->collider->isTrigger = true;
    Listen(spot);
    Node* a = Box("A", {0, 0});
    a->body = std::make_unique<BodyView>();
    Listen(a);
    Node* b = Box("B", {0.1f, 0});
    b->body = std::make_unique<BodyView>();
    Listen(b);
    engine.Step();
    // Throws away the opening messages; the checks below concern how contacts end.
    Take();
    a->SetActive(false);
    engine.Step();
    Strings got = Take();
    // Looks for one entry instead of comparing the whole list, because A also overlapped B and
    // that contact ends in the same step.
    EXPECT_NE(std::find(got.begin(), got.end(), "Spot.TriggerExit:A"), got.end());
    for (auto& s : got) EXPECT_NE(s.rfind("A.", 0), 0u) << s;  // the switched-off node hears nothing

    engine.Destroy(b);
    engine.Step();
    got = Take();
    // A is still inactive, so Spot is the one partner left to tell, and B's name must still be
    // readable when the message is sent.
    EXPECT_EQ(got, (Strings{"Spot.TriggerExit:B"}));
    engine.Step();
    EXPECT_EQ(Take(), Strings{});  // gone for good
    a->SetActive(true);
    engine.Step();
    // The contact starts afresh with Enter, not Stay, since it ended when A was switched off.
    EXPECT_EQ(Take(), (Strings{"Spot.TriggerEnter:A", "A.TriggerEnter:Spot"}));
}

// A contact that switches its partner off must still end, before the partner is freed.
struct Remover : Controller {
    void OnCollisionEnter(Node* other) override { Engine::Get().Destroy(other); }
};

TEST_F(PhysicsTest, DestroyedInsideACallbackEndsAtOnce) {
    Node* hole = Box("Hole", {0, 0});
    // Added before the Listener, yet the log must still show Enter ahead of Exit, both within a
    // single Step and with the ball's name intact.
    hole->Add<Remover>();
    Listen(hole);
    Node* ball = Box("Ball", {0.2f, 0});
    ball->body = std::make_unique<BodyView>();
    engine.Step();
    EXPECT_EQ(Take(), (Strings{"Hole.Enter:Ball", "Hole.Exit:Ball"}));
    engine.Step();
    EXPECT_TRUE(Take().empty());
}

TEST_F(PhysicsTest, DynamicBodiesFallAndMove) {
    Node* n = engine.CreateNode("Rock");
    n->body = std::make_unique<BodyView>();
    n->body->type = BodyView::Type::Dynamic;
    n->body->gravityScale = 1;
    n->body->velocity = {1, 0};
    Node* wall = engine.CreateNode("Wall");
    wall->body = std::make_unique<BodyView>();
    wall->body->type = BodyView::Type::Static;
    wall->body->velocity = {5, 5};  // static bodies never move
    // Sixty frames make one second, so the speeds below can be read per second. Neither node has a
    // collider, so nothing interrupts the fall.
    engine.StepFrames(60);
    EXPECT_NEAR(n->position().x, 1, 1e-3f);
    EXPECT_NEAR(n->body->velocity.y, -9.81f, 1e-3f);
    // Updating velocity before position sums 1 to 60 steps of g/3600, which is g * 61/120, or
    // about -4.99. The exact fall of -4.905 would miss the tolerance.
    EXPECT_NEAR(n->position().y, -9.81f * (61.0f / 120.0f), 1e-2f);  // semi-implicit Euler
    EXPECT_EQ(wall->position(), (Vec3{0, 0, 0}));
}

}  // namespace
