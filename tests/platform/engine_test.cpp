// The engine's core promises: lifecycle order, deferred destroy, dead handles, instantiation
// and copies, scene reloads.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/app/sample_controllers.h"
#include "platform/time/tasks.h"
#include "platform/time/tween.h"
#include "support/fixture.h"
#include "support/temp_dir.h"

namespace aha {
namespace {

// Shared by every Recorder in the process and outlives each fixture, so SetUp empties it before a
// test begins and Take empties it between checks.
std::vector<std::string> gEvents;

// Writes every lifecycle step it hears as "Node:Step".
class Recorder : public Controller {
  public:
    // Gives the field and the method the string names that FindField("other") and FindOp("Poke")
    // look up later. Without them neither the template nor the bindings below could reach this
    // class.
    static void Describe(ClassBuilder<Recorder>& b) {
        b.field("other", &Recorder::other).op("Poke", &Recorder::Poke);
    }
    void Awake() override { Note("Awake"); }
    void Start() override { Note("Start"); }
    void Update() override {
        // Noted before the hook runs, so whatever the hook causes is logged after this node's own
        // Update, as in "A:Update", "Late:Awake".
        Note("Update");
        if (onUpdate) onUpdate(this);
    }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Poke() { Note("Poke"); }
    // The name is read at the moment of the call, so the node must still be there in OnDestroy,
    // and a copy that has the same name logs the same text.
    void Note(const char* step) { gEvents.push_back(node()->name + ":" + step); }

    Ref<Node> other;
    // Per-test hook, empty unless a test sets it. It runs on each Update, so hooks meant to act
    // once carry their own flag.
    std::function<void(Recorder*)> onUpdate;
};

// Boots an engine with Recorder registered and an empty log. Tests build nodes with Make, advance
// frames, and compare what Take hands back with the exact expected order.
class EngineCore : public test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterController<Recorder>("TestRecorder");
        // Drops anything an earlier test left behind, so the first Take sees this test's events
        // alone.
        gEvents.clear();
        Boot();
    }
    Node* Make(const std::string& name, Node* parent = nullptr, bool active = true) {
        Node* n = engine().CreateNode(name, parent);
        // Must come before Add: a Recorder added to an active node gets Awake and OnEnable at
        // once, while one under an inactive node waits.
        if (!active) n->SetActive(false);
        n->Add<Recorder>();
        return n;
    }
    // Moves the log out and leaves it empty, so each check covers just the steps since the
    // previous Take.
    std::vector<std::string> Take() { return std::exchange(gEvents, {}); }
};

using Events = std::vector<std::string>;

TEST_F(EngineCore, CreationAndTheFirstFrames) {
    Make("A");
    Make("B");
    // No frame has run yet: Awake and OnEnable happen inside Make, one node after the other, while
    // Start is left for the first frame.
    EXPECT_EQ(Take(), (Events{"A:Awake", "A:OnEnable", "B:Awake", "B:OnEnable"}));
    Frames(1);  // every Start runs before the first Update of the frame
    EXPECT_EQ(Take(), (Events{"A:Start", "B:Start", "A:Update", "B:Update"}));
    Frames(1);
    EXPECT_EQ(Take(), (Events{"A:Update", "B:Update"}));
}

TEST_F(EngineCore, InactiveNodesWaitForActivation) {
    Node* parent = engine().CreateNode("P");
    parent->SetActive(false);
    // The child's own flag stays on; it is the parent's that holds it back.
    Node* child = Make("C", parent);
    Frames(2);
    EXPECT_EQ(Take(), Events{}) << "nothing runs under an inactive parent, not even Awake";
    parent->SetActive(true);
    EXPECT_EQ(Take(), (Events{"C:Awake", "C:OnEnable"}));
    Frames(1);
    EXPECT_EQ(Take(), (Events{"C:Start", "C:Update"}));

    // Three switches with no frame between them: each one logs its step immediately, and turning
    // the parent off reaches the child just as its own flag does.
    child->SetActive(false);
    child->SetActive(true);
    parent->SetActive(false);
    EXPECT_EQ(Take(), (Events{"C:OnDisable", "C:OnEnable", "C:OnDisable"}));
    parent->SetActive(true);
    Frames(1);
    EXPECT_EQ(Take(), (Events{"C:OnEnable", "C:Update"})) << "Awake and Start run once only";
}

TEST_F(EngineCore, StartWaitsUntilActiveAndEnabled) {
    Node* n = Make("A");
    // Awake and OnEnable have already run inside Make, so what is left pending is Start. It must
    // survive the two idle frames and still come before the first Update.
    n->SetActive(false);  // switched off before its first frame
    Frames(2);
    EXPECT_EQ(Take(), (Events{"A:Awake", "A:OnEnable", "A:OnDisable"}));
    n->SetActive(true);
    Frames(1);
    EXPECT_EQ(Take(), (Events{"A:OnEnable", "A:Start", "A:Update"}));

    // Switches the controller and not its node. The steps logged are the same, the frame in
    // between brings no Update, and Start does not run again.
    n->Get<Recorder>()->SetEnabled(false);
    Frames(1);
    n->Get<Recorder>()->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(Take(), (Events{"A:OnDisable", "A:OnEnable", "A:Update"}));
}

TEST_F(EngineCore, ControllerAddedDuringUpdateStartsNextFrame) {
    Node* a = Make("A");
    Frames(1);
    Take();
    bool made = false;
    a->Get<Recorder>()->onUpdate = [&](Recorder*) {
        // The hook runs again in the second frame; the flag keeps it from making another Late
        // there.
        if (!std::exchange(made, true)) Make("Late");
    };
    Frames(1);
    // Late wakes inside A's Update, but joins neither the Start nor the Update pass of the frame
    // already under way.
    EXPECT_EQ(Take(), (Events{"A:Update", "Late:Awake", "Late:OnEnable"}));
    Frames(1);
    EXPECT_EQ(Take(), (Events{"Late:Start", "A:Update", "Late:Update"}));
}

TEST_F(EngineCore, DestroyIsDeferredToTheEndOfTheFrame) {
    Node* a = Make("A");
    Node* child = Make("AChild", a);
    Make("B");
    Frames(1);
    Take();
    // Handles to the node, its child and its controller are taken while all are alive, so the
    // checks below can tell when each one dies.
    Ref<Node> ra(a), rchild(child);
    Ref<Controller> rc(a->Get<Recorder>());
    // B destroys A during its Update: A has already updated this frame and lives to its end.
    bool done = false;
    engine().FindContains("B")->Get<Recorder>()->onUpdate = [&](Recorder*) {
        // By the second frame the node is gone and the captured pointer a dangles, so Destroy must
        // not be reached again.
        if (std::exchange(done, true)) return;
        engine().Destroy(a);
        EXPECT_TRUE(ra) << "the node lives until the end of the frame";
        EXPECT_EQ(engine().FindContains("AChild"), nullptr) << "finders skip a node being destroyed";
        engine().Destroy(a);  // twice is harmless
    };
    Frames(1);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rchild);
    EXPECT_FALSE(rc) << "a controller's handle dies with its node";
    // All three updates finish first. Then the whole subtree is disabled, parent before child, and
    // after that destroyed in the same order.
    EXPECT_EQ(Take(), (Events{"A:Update", "AChild:Update", "B:Update", "A:OnDisable", "AChild:OnDisable",
                              "A:OnDestroy", "AChild:OnDestroy"}));
    Frames(1);
    EXPECT_EQ(Take(), (Events{"B:Update"}));
}

TEST_F(EngineCore, DeadHandlesReadNullAndBindingsToThemDoNothing) {
    Node* target = Make("Target");
    Node* button = engine().CreateNode("Button");
    button->button = std::make_unique<ButtonView>();
    Binding b;
    b.target = target->Get<Recorder>();
    // The op is found by the name given in Describe, the same way for any registered class.
    b.op = ClassDB::Find("TestRecorder")->FindOp("Poke");
    button->button->onClick.push_back(b);
    Invoke(button->button->onClick);
    // Looks at the last entry because the log still holds Target's Awake and OnEnable from Make.
    EXPECT_EQ(Take().back(), "Target:Poke");

    Ref<Node> ref(target);
    engine().Destroy(target);
    Frames(1);
    // Drops Target's last steps, so the final check sees Fresh alone.
    Take();
    // A new node may reuse the slot; the old handle must still read null.
    Node* fresh = Make("Fresh");
    EXPECT_FALSE(ref);
    // Would fail if the handle looked at the slot alone and so picked up the new node living
    // there.
    EXPECT_NE(ref.get(), fresh);
    Invoke(button->button->onClick);  // the bound controller is gone: nothing runs, nothing crashes
    EXPECT_EQ(Take(), (Events{"Fresh:Awake", "Fresh:OnEnable"}));
}

TEST_F(EngineCore, LateCallsOnADestroyedNodeDoNothing) {
    Node* n = Make("Doomed");
    Frames(1);
    int completed = 0, repeats = 0;
    tween::ScaleTo(n, 2.0f, 1.0f).OnComplete([&] { ++completed; });
    InvokeRepeating(
        n->Get<Recorder>(), [&] { ++repeats; }, 0.5f, 0.5f);
    // With a first call at 0.5 s and the next at 1.0 s, 0.6 s leaves room for exactly one call.
    Seconds(0.6f);
    EXPECT_EQ(repeats, 1);
    engine().Destroy(n);
    // Long enough for further repeats to have come due had the owner lived.
    Seconds(2);
    EXPECT_EQ(completed, 0) << "a tween of a destroyed node ends without its callback";
    EXPECT_EQ(repeats, 1) << "a repeating call stops with its owner";
}

// A template: Root (at 2,3) with a child Hand; Root's controller refers to Hand.
Proto TwoNodeTemplate() {
    // Builds the template by hand, without a content file. Nodes refer to each other by their
    // index in p.nodes, so the order of that list is part of the data.
    Proto p;
    p.path = "test/two.json";
    ProtoNode root;
    root.name = "Root";
    root.position = {2, 3, 0};
    ProtoController pc;
    pc.cls = ClassDB::Find("TestRecorder");
    Value v{FieldType::Node};
    // Index 1 is Hand in the list below. Instantiate turns it into a handle to the Hand of that
    // particular instance.
    v.node = 1;
    pc.values.emplace_back(pc.cls->FindField("other"), v);
    root.controllers.push_back(pc);
    ProtoNode hand;
    hand.name = "Hand";
    // Index 0 is Root, which stands before its child in the list.
    hand.parent = 0;
    hand.position = {1, 0, 0};
    p.nodes = {root, hand};
    return p;
}

TEST_F(EngineCore, InstantiateKeepsOrPlacesUnderTheParent) {
    Node* parent = engine().CreateNode("Parent");
    parent->localPosition = {10, 0, 0};
    parent->localScale = {2, 2, 1};
    Proto t = TwoNodeTemplate();

    Node* local = engine().Instantiate(t, parent, false);
    EXPECT_EQ(local->parent(), parent);
    // Parent place plus parent scale times local place: 10 + 2 * 2 = 14 and 0 + 2 * 3 = 6.
    EXPECT_EQ(local->position(), (Vec3{14, 6, 0})) << "the template's position is local to the parent";

    Node* world = engine().Instantiate(t, parent, true);
    EXPECT_EQ(world->parent(), parent);
    // To stand at (2, 3) under this parent the node's local place has to become ((2 - 10) / 2, 3 /
    // 2) = (-4, 1.5).
    EXPECT_EQ(world->position(), (Vec3{2, 3, 0})) << "keepWorld: the template's position is a world one";

    Node* root = engine().Instantiate(t, nullptr);
    EXPECT_EQ(root->parent(), nullptr);
    EXPECT_EQ(root->position(), (Vec3{2, 3, 0}));

    // Three instances of one template, each pointing at its own Hand and not at a shared one.
    for (Node* n : {local, world, root}) EXPECT_EQ(n->Get<Recorder>()->other.get(), n->Find("Hand"));
}

// While a frame is drawn the world transforms are worked out once per node and kept: the very
// floats the node works out when nothing holds it, a moved node's new place once the hold is
// over (moving one while held breaks the hold's contract: here it shows that the hold is in
// force), and a hold begun inside another ends with the outer one.
TEST_F(EngineCore, AHeldSceneGivesTheSameWorldTransformsAndLetsGoAfter) {
    Node* root = engine().CreateNode("Root");
    Node* parent = root;
    // Holds N0 to N5, each the child of the one before. Root is not in it, so chain[0] already has
    // a parent to account for.
    std::vector<Node*> chain;
    for (int i = 0; i < 6; ++i) {  // turned, scaled unevenly and mirrored along the way
        Node* n = engine().CreateNode("N" + std::to_string(i), parent);
        n->localPosition = {0.37f * float(i + 1), -1.1f + 0.3f * float(i), 0.01f * float(i)};
        n->localRotation = 13.7f * float(i) - 20;
        // Node 3 is mirrored in x, so the nodes below it inherit a flip on top of the turns and
        // uneven scales.
        n->localScale = {i == 3 ? -1.2f : 1.1f, 0.9f + 0.05f * float(i), 1};
        chain.push_back(n);
        parent = n;
    }
    root->localRotation = 5;
    struct Seen {
        Vec3 p, s, t;
        float r;
        Rect w;
    };
    auto look = [](const Node* n) {
        return Seen{n->position(), n->lossyScale(), n->TransformPoint({0.5f, -0.25f, 0}), n->rotation(),
                    n->WorldRect()};
    };
    // Compares floats with == on purpose: held values have to match bit for bit in effect, not
    // just nearly.
    auto same = [](const Seen& a, const Seen& b) {
        return a.p == b.p && a.s == b.s && a.t == b.t && a.r == b.r && a.w.x == b.w.x && a.w.y == b.w.y &&
               a.w.w == b.w.w && a.w.h == b.w.h;
    };
    std::vector<Seen> loose;
    // The reference values, read while no hold exists.
    for (Node* n : chain) loose.push_back(look(n));
    {
        Node::HoldStill hold;
        // Tests i before lowering it, so the unsigned index runs 5 to 0 and stops without
        // wrapping. Starting at the deepest node makes its ancestors be worked out on demand.
        for (size_t i = chain.size(); i-- > 0;)
            EXPECT_TRUE(same(look(chain[i]), loose[i])) << "deepest first: " << i;
        {
            Node::HoldStill inner;
            EXPECT_TRUE(same(look(chain[2]), loose[2]));
        }
        chain[0]->localPosition.y += 2;  // seen only once the outer hold is over
        EXPECT_TRUE(same(look(chain[4]), loose[4])) << "still held after the inner hold";
    }
    EXPECT_NE(chain[4]->position(), loose[4].p);
    // Changed with no hold in force, so the place read next is freshly worked out from the new
    // values.
    chain[1]->localPosition.x += 1;
    chain[1]->localRotation += 30;
    Vec3 moved = chain[5]->position();
    EXPECT_NE(moved, loose[5].p);
    Node::HoldStill again;
    EXPECT_EQ(chain[5]->position(), moved) << "a new hold works the places out again";
}

TEST_F(EngineCore, CopyOfALiveNodeRemapsItsOwnReferences) {
    Node* outside = engine().CreateNode("Outside");
    Node* orig = engine().Instantiate(TwoNodeTemplate(), nullptr);
    Recorder* rec = orig->Get<Recorder>();
    // This and the scale below differ from the template, so the copy can match them only by
    // reading the live node.
    orig->localPosition = {5, 5, 0};
    Node* hand = orig->Find("Hand");
    hand->localScale = {3, 3, 1};
    hand->button = std::make_unique<ButtonView>();
    hand->button->onClick.push_back({rec, ClassDB::Find("TestRecorder")->FindOp("Poke"), {}});
    Node* icon = engine().CreateNode("Icon", hand);
    // Sits inside the tree to be copied but points outside it, the opposite case to Root's
    // reference to Hand.
    icon->Add<Recorder>()->other = outside;

    Node* copy = engine().Instantiate(orig, nullptr, true);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->position(), (Vec3{5, 5, 0}));
    Node* copyHand = copy->Find("Hand");
    ASSERT_NE(copyHand, nullptr);
    EXPECT_EQ(copyHand->localScale, (Vec3{3, 3, 1}));
    EXPECT_EQ(copy->Get<Recorder>()->other.get(), copyHand)
        << "a reference inside the copy points into the copy";
    EXPECT_EQ(copy->Find("Hand/Icon")->Get<Recorder>()->other.get(), outside) << "one outside stays outside";
    ASSERT_EQ(copyHand->button->onClick.size(), 1u);
    EXPECT_EQ(copyHand->button->onClick[0].target.get(), copy->Get<Recorder>()) << "bindings follow the copy";

    // Drops the steps logged while the copy was made.
    Take();
    Invoke(copyHand->button->onClick);
    // The copy keeps the name Root, so this line alone could not tell it from the original; the
    // target check above does that.
    EXPECT_EQ(Take(), (Events{"Root:Poke"}));
    EXPECT_EQ(rec->other.get(), hand) << "the original is untouched";
}

TEST_F(EngineCore, CopyOfAnInactiveNodeStaysInactive) {
    Node* orig = Make("Off");
    orig->SetActive(false);
    // The original was active in Make and has logged its steps. They are dropped so that anything
    // found later belongs to the copy.
    Take();
    Node* copy = engine().Instantiate(orig, nullptr);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(Take(), Events{}) << "no lifecycle step runs for an inactive copy";
}

TEST_F(EngineCore, SceneReloadKeepsStaticsAndMakesNewControllers) {
    // Boots again, this time with the sample content, in place of the bare engine from SetUp.
    Boot("Sample", test::SampleContentDir());
    auto* first = FindController<SampleCounter>();
    ASSERT_NE(first, nullptr) << "the sample scene carries a SampleCounter";
    int launches = SampleCounter::launches;
    // Any value but the content's 0 will do: it shows whether the second controller is new or the
    // old one carried over.
    first->count = 7;
    Ref<Controller> old(first);

    ASSERT_TRUE(engine().LoadScene("Sample"));
    EXPECT_TRUE(old) << "LoadScene switches at the end of the frame";
    Frames(1);
    EXPECT_FALSE(old) << "the old scene's controllers are gone";
    auto* second = FindController<SampleCounter>();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->count, 0) << "a new controller with content values";
    // Measured as a difference, because a static may already have counted in earlier tests of the
    // same process.
    EXPECT_EQ(SampleCounter::launches, launches + 1) << "the static kept counting across the load";
    // One load from Boot and one from the call above.
    EXPECT_EQ(engine().sceneLoads(), 2);
}

TEST_F(EngineCore, UnknownSceneIsRefusedWithAMessage) {
    Make("Stay");
    EXPECT_FALSE(engine().LoadScene("NoSuchScene"));
    // An accepted load takes effect at the end of a frame, so one has to pass before "the scene
    // stays" means anything.
    Frames(1);
    EXPECT_NE(engine().FindContains("Stay"), nullptr) << "the current scene stays";
    EXPECT_TRUE(LogHas("no scene named NoSuchScene"));
}

}  // namespace
}  // namespace aha

namespace aha {
namespace {

// A data folder the store cannot write to: the player is told once, on screen, and plays on.
TEST(StoreNotice, AnUnwritableDataFolderIsToldOnceOnScreen) {
    test::TempDir dir("aha-store-notice");
    // The store writes through a temporary file first; a folder in its place fails every save
    // as a folder without write access does (permissions do not stop a test run as root).
    std::filesystem::create_directories(std::filesystem::path(dir.path) / "prefs.json.tmp");
    Engine engine(test::HeadlessOptions(dir.path));
    engine.Step();
    EXPECT_EQ(engine.FindContains("StoreNotice"), nullptr) << "nothing to save yet";
    // A changed value gives the store something to write; the next Step tries, fails and puts up
    // the notice.
    engine.prefs().SetInt("level", 2);
    engine.Step();
    Node* note = engine.FindContains("StoreNotice");
    ASSERT_NE(note, nullptr);
    Node* text = engine.FindContains("StoreNotice")->Find("Card/Text");
    ASSERT_TRUE(text && text->text);
    EXPECT_NE(text->text->text.find("cannot be saved"), std::string::npos);
    // 420 steps, which is seven seconds at sixty steps a second.
    for (int i = 0; i < 7 * 60; ++i) engine.Step();
    EXPECT_EQ(engine.FindContains("StoreNotice"), nullptr) << "it goes after a few seconds";
    // Another change, so another save is due and fails as well; the second's worth of steps gives
    // a repeated notice time to show up.
    engine.prefs().SetInt("level", 3);
    for (int i = 0; i < 60; ++i) engine.Step();
    EXPECT_EQ(engine.FindContains("StoreNotice"), nullptr) << "once a run, not at every failed save";
    EXPECT_EQ(engine.prefs().GetInt("level"), 3) << "the game plays on with what it has";
}

}  // namespace
}  // namespace aha
