/*
 * Plays fingers, keys and gravity into a headless engine and checks what a game would see of them:
 * touch phases, the pointer, orientation, which node takes a press, and the text in a field.
 * SetFinger only records a change; the next Step turns it into a phase and sends it to the nodes,
 * so the tests alternate the two. Nodes carry bindings that append a word to a Recorder's list,
 * and comparing that list proves both the order and the number of calls.
 */
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/registry/classdb.h"
#include "platform/services/ads_sdk.h"
#include "support/temp_dir.h"

using namespace aha;

namespace {

struct Recorder : Controller {
    std::vector<std::string> calls;
};

// Bindings that write what ran into a Recorder, so a test sees order and count.
OpDecl MakeOp(const std::string& name) {
    OpDecl d;
    d.name = name;
    // Captures the name by value, as the op runs long after MakeOp has returned. The cast is
    // unchecked, so these ops may be bound to a Recorder and nothing else.
    d.call = [name](Controller* c, const OpArg&) { static_cast<Recorder*>(c)->calls.push_back(name); };
    return d;
}
// Kept at namespace scope because a Binding stores the op's address and must find it there for as
// long as the engine runs.
const OpDecl kClick = MakeOp("click"), kDown = MakeOp("down"), kUp = MakeOp("up"), kEnd = MakeOp("end");

// Makes a one-entry list. It keeps a pointer to op, so a temporary must not be passed in.
Bindings Bind(Recorder* r, const OpDecl& op) {
    Binding b;
    b.target = r;
    b.op = &op;
    return {b};
}

// One headless engine with one Recorder, plus helpers that place nodes and fingers in world units
// so that a test can aim at a node by its position.
class InputTest : public ::testing::Test {
  protected:
    InputTest() : dir("aha-input"), engine(test::HeadlessOptions(dir.path)) {
        rec = engine.CreateNode("Recorder")->Add<Recorder>();
    }

    // Fingers are fed in screen pixels while nodes stand in the world; going through the camera
    // keeps the two in agreement.
    Vec2 Screen(Vec2 world) { return engine.camera().WorldToScreenPoint({world.x, world.y, 0}).xy(); }
    void Down(Vec2 world, int finger = 0) { engine.input().SetFinger(finger, true, Screen(world)); }
    void Up(Vec2 world, int finger = 0) { engine.input().SetFinger(finger, false, Screen(world)); }
    // The Step after the press lets it be seen before the lift. A tap therefore takes two frames,
    // and the click has been delivered when this returns.
    void Tap(Vec2 world) {
        Down(world);
        engine.Step();
        Up(world);
        engine.Step();
    }
    // The place is in world units but the size is in pixels. The click goes to rec unless a test
    // binds it elsewhere.
    Node* UiButton(const std::string& name, Vec2 world, Vec2 sizePx = {200, 200}) {
        Node* n = engine.CreateNode(name);
        n->ui = true;
        n->rectSize = sizePx;
        n->localPosition = {world.x, world.y, 0};
        n->button = std::make_unique<ButtonView>();
        n->button->onClick = Bind(rec, kClick);
        return n;
    }
    // An input field that reports the end of an edit to rec as "end".
    Node* Field(Vec2 world) {
        Node* n = engine.CreateNode("Field");
        n->ui = true;
        n->rectSize = {400, 120};
        n->localPosition = {world.x, world.y, 0};
        n->inputField = std::make_unique<InputFieldView>();
        n->inputField->onEndEdit = Bind(rec, kEnd);
        return n;
    }

    // Declared before the engine, which is built from its path. Members are destroyed in reverse,
    // so the folder outlasts the engine.
    test::TempDir dir;
    Engine engine;
    // Belongs to its node in the engine; the fixture just points at it.
    Recorder* rec = nullptr;
};

// ---- phases and the pointer ------------------------------------------------------------

TEST_F(InputTest, TapIsBeganThenEndedThenGone) {
    Input& in = engine.input();
    in.SetFinger(0, true, {100, 200});
    engine.Step();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_TRUE(in.GetMouseButton(0));
    EXPECT_FALSE(in.GetMouseButtonUp(0));
    EXPECT_EQ(in.mousePosition(), (Vec2{100, 200}));

    // Nothing new is fed in: a finger stays down until it is reported lifted.
    engine.Step();  // still down, not moved
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_FALSE(in.GetMouseButtonDown(0));
    EXPECT_TRUE(in.GetMouseButton(0));

    in.SetFinger(0, true, {110, 190});
    engine.Step();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
    // Measured from the place in the last frame: 110 - 100 = 10 and 190 - 200 = -10.
    EXPECT_EQ(in.GetTouch(0).deltaPosition, (Vec2{10, -10}));

    in.SetFinger(0, false, {110, 190});
    engine.Step();
    // A lifted finger stays listed for one more frame, so a game that polls once a frame can see
    // it end.
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    EXPECT_FALSE(in.GetMouseButton(0));

    engine.Step();
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_FALSE(in.GetMouseButtonUp(0));
    EXPECT_EQ(in.mousePosition(), (Vec2{110, 190}));  // the pointer stays where it lifted
}

TEST_F(InputTest, PressAndLiftBetweenFramesIsStillATap) {
    Input& in = engine.input();
    in.SetFinger(0, true, {50, 50});
    // Both changes arrive before any Step. They are spread over two frames, Began then Ended, or
    // the tap would be lost.
    in.SetFinger(0, false, {50, 50});
    engine.Step();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    engine.Step();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(in.GetMouseButtonUp(0));

    // Lift and press again between two frames: the lift is not swallowed either.
    in.SetFinger(0, true, {50, 50});
    engine.Step();
    // The lift gets a frame of its own and the new press waits for the one after, so a game sees
    // two separate touches.
    in.SetFinger(0, false, {50, 50});
    in.SetFinger(0, true, {60, 50});
    engine.Step();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    engine.Step();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
}

TEST_F(InputTest, OnlyFingerZeroDrivesThePointer) {
    Input& in = engine.input();
    // Any finger but 0 is a touch like the others, yet leaves the mouse calls alone.
    in.SetFinger(1, true, {300, 300});
    engine.Step();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).fingerId, 1);
    EXPECT_FALSE(in.GetMouseButtonDown(0));
    EXPECT_FALSE(in.GetMouseButton(0));

    in.SetFinger(0, true, {10, 10});
    engine.Step();
    ASSERT_EQ(in.touchCount(), 2);
    // Finger 1 came first in time but now moves to index 1, so an index does not stay with a
    // finger from frame to frame; fingerId does.
    EXPECT_EQ(in.GetTouch(0).fingerId, 0);  // listed by finger number
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(in.GetTouch(1).fingerId, 1);
    EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Stationary);
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_EQ(in.mousePosition(), (Vec2{10, 10}));
    EXPECT_EQ(in.GetTouch(5).phase, TouchPhase::Began);  // out of range: a default touch
    EXPECT_FALSE(in.GetMouseButton(1));                  // only button 0 exists
}

TEST_F(InputTest, ClearAllCancelsAndBackKeyLastsOneFrame) {
    Input& in = engine.input();
    in.SetFinger(0, true, {10, 10});
    // Set to something unusual, so that the (0, -1, 0) read below shows that ClearAll put gravity
    // back.
    in.SetAcceleration({0, 3, 0});
    engine.Step();
    in.ClearAll();
    in.PressBack();
    engine.Step();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Canceled);
    // A cancelled finger counts as a release for the pointer, so a game waiting for the button to
    // come up is not left hanging.
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    EXPECT_EQ(in.acceleration(), (Vec3{0, -1, 0}));
    EXPECT_TRUE(in.backKeyDown());
    engine.Step();
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_FALSE(in.backKeyDown());
}

TEST_F(InputTest, OrientationFromGravityWithHysteresis) {
    Input& in = engine.input();
    // With hysteresis an orientation is held by a weaker pull than it takes to enter it. In the
    // rows below Portrait survives y = -0.4 even though z is 0.9, and gives way at y = -0.2.
    in.DeriveOrientationFromAccel(true);
    struct Case {
        Vec3 g;
        DeviceOrientation expect;
    };
    // Run in order: each row starts from the orientation the row above left.
    const Case cases[] = {
        {{0, -1, 0}, DeviceOrientation::Portrait},
        {{0, -0.4f, 0.9f}, DeviceOrientation::Portrait},  // y still within the band: no flicker
        {{0, -0.2f, 0.95f}, DeviceOrientation::FaceDown},
        {{0, 0, 0.7f}, DeviceOrientation::FaceDown},     // 0.7 > 0.8 - 0.15
        {{0, 0.1f, 0.1f}, DeviceOrientation::FaceDown},  // nothing past a threshold: kept
        {{0, 0.6f, 0}, DeviceOrientation::PortraitUpsideDown},
        {{-0.9f, 0, 0}, DeviceOrientation::LandscapeLeft},
        {{0.9f, 0, 0}, DeviceOrientation::LandscapeRight},
        {{0, 0, -0.9f}, DeviceOrientation::FaceUp},
    };
    for (const auto& c : cases) {
        in.SetAcceleration(c.g);
        engine.Step();
        EXPECT_EQ(in.deviceOrientation(), c.expect) << c.g.x << "," << c.g.y << "," << c.g.z;
        EXPECT_EQ(in.acceleration(), c.g);
    }
    in.SetOrientation(DeviceOrientation::PortraitUpsideDown);  // set by hand: derivation stops
    // Upright gravity, which gave Portrait in the first row; the orientation staying as it was
    // shows that derivation is off.
    in.SetAcceleration({0, -1, 0});
    engine.Step();
    EXPECT_EQ(in.deviceOrientation(), DeviceOrientation::PortraitUpsideDown);
}

TEST(Orientation, NamesRoundTrip) {
    // Walks the enum by number from 0, so FaceDown has to remain its last value for every name to
    // be covered.
    for (int i = 0; i <= static_cast<int>(DeviceOrientation::FaceDown); ++i) {
        auto o = static_cast<DeviceOrientation>(i);
        // Reset on each turn, so a parse that reports success without writing its result does not
        // pass on the value from the turn before.
        DeviceOrientation back = DeviceOrientation::Unknown;
        ASSERT_TRUE(ParseOrientation(OrientationName(o), back));
        EXPECT_EQ(back, o);
    }
    EXPECT_STREQ(OrientationName(DeviceOrientation::FaceDown), "FaceDown");
    DeviceOrientation o;
    // Names must match in case as well.
    EXPECT_FALSE(ParseOrientation("facedown", o));
}

// ---- interface dispatch ------------------------------------------------------------------

TEST_F(InputTest, TopmostInterfaceElementTakesThePress) {
    Node* under = UiButton("Under", {0, 0});
    auto* other = engine.CreateNode("Other")->Add<Recorder>();
    // The buttons are 0.2 apart and overlap, so the tap at 0.1 falls on both. Over was made later
    // and lies on top.
    Node* over = UiButton("Over", {0.2f, 0});
    // A second Recorder, so the lists tell which of the two buttons was clicked.
    over->button->onClick = Bind(other, kClick);
    Tap({0.1f, 0});
    EXPECT_TRUE(rec->calls.empty());
    EXPECT_EQ(other->calls, std::vector<std::string>{"click"});
    EXPECT_EQ(engine.input().selected(), over);

    // A sort group puts the lower button on top, whatever the scene order.
    under->sortGroup = std::make_unique<SortGroupView>();
    under->sortGroup->order = 5;
    Tap({0.1f, 0});
    // The other list is not cleared, but rec's single entry and the selection below show that the
    // press has changed hands.
    EXPECT_EQ(rec->calls, std::vector<std::string>{"click"});
    EXPECT_EQ(engine.input().selected(), under);
}

TEST_F(InputTest, PicturesBlockUnlessTheyAreNoRaycastTarget) {
    UiButton("Button", {0, 0});
    Node* panel = engine.CreateNode("Panel");
    panel->ui = true;
    // Big enough to cover the button, and made after it, so it is on top.
    panel->rectSize = {1080, 1920};
    panel->image = std::make_unique<ImageView>();
    Tap({0, 0});
    EXPECT_TRUE(rec->calls.empty());
    // The picture has no button, yet it takes the press and becomes the selected node.
    EXPECT_EQ(engine.input().selected(), panel);

    panel->image->raycastTarget = false;
    Tap({0, 0});
    EXPECT_EQ(rec->calls, std::vector<std::string>{"click"});

    panel->SetActive(false);  // and an inactive panel never blocks
    panel->image->raycastTarget = true;
    Tap({0, 0});
    // One click from the tap before and one from this; the list was not cleared in between.
    EXPECT_EQ(rec->calls.size(), 2u);
}

TEST_F(InputTest, NonInteractableButtonSwallowsThePress) {
    UiButton("Below", {0, 0});
    // Same place as Below but made later, so it is hit first. Switched off, it still keeps the
    // press from falling through.
    Node* dead = UiButton("Dead", {0, 0});
    dead->button->interactable = false;
    Tap({0, 0});
    EXPECT_TRUE(rec->calls.empty());
    dead->button->interactable = true;
    Tap({0, 0});
    // Both buttons write to rec, so one entry instead of two means the press reached a single
    // button.
    EXPECT_EQ(rec->calls, std::vector<std::string>{"click"});
}

TEST_F(InputTest, ClickOnlyWhenReleasedOverTheSameButton) {
    Node* b = UiButton("Button", {0, 0});
    b->pointerEvents = std::make_unique<PointerEventsView>();
    b->pointerEvents->onDown = Bind(rec, kDown);
    b->pointerEvents->onUp = Bind(rec, kUp);
    Down({0, 0});
    engine.Step();
    EXPECT_EQ(rec->calls, std::vector<std::string>{"down"});
    // The finger is still down here, so the press still belongs to the button when it lifts away
    // from it.
    Down({2, 2});  // slide off
    engine.Step();
    Up({2, 2});
    engine.Step();
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"down", "up"}));  // up on the pressed node, no click

    rec->calls.clear();
    Down({2, 2});  // press elsewhere, release over the button: no click either
    engine.Step();
    Up({0, 0});
    engine.Step();
    EXPECT_TRUE(rec->calls.empty());

    Tap({0, 0});
    // On a full tap the up event comes before the click, so a handler for up runs first.
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"down", "up", "click"}));
}

TEST_F(InputTest, LabelInsideAButtonPressesTheButton) {
    Node* b = UiButton("Day3", {0, 0});
    // A child of the button with a picture of its own. The icon is what lies under the finger, and
    // the press climbs to the button above it in the tree.
    Node* icon = engine.CreateNode("Icon", b);
    icon->ui = true;
    icon->image = std::make_unique<ImageView>();
    Tap({0, 0});
    EXPECT_EQ(rec->calls, std::vector<std::string>{"click"});
    EXPECT_EQ(engine.input().selected(), b);
    Tap({3, 3});  // nothing there
    // A press on empty space clears the selection made by the tap before.
    EXPECT_EQ(engine.input().selected(), nullptr);
}

TEST_F(InputTest, InterfaceBlocksWorldCollidersAndTopmostColliderWins) {
    auto* world = engine.CreateNode("WorldRec")->Add<Recorder>();
    // Makes a collider at the origin with a given sort order; events decides whether it listens
    // for presses at all.
    auto collider = [&](const std::string& name, int order, bool events) {
        Node* n = engine.CreateNode(name);
        n->collider = std::make_unique<ColliderView>();
        n->sortGroup = std::make_unique<SortGroupView>();
        n->sortGroup->order = order;
        if (events) {
            n->pointerEvents = std::make_unique<PointerEventsView>();
            n->pointerEvents->onDown = Bind(world, kDown);
        }
        return n;
    };
    Node* low = collider("Low", 1, true);
    collider("High", 3, false);  // topmost but deaf: the press goes through to Low
    Down({0, 0});
    engine.Step();
    EXPECT_EQ(world->calls, std::vector<std::string>{"down"});
    EXPECT_EQ(engine.input().selected(), low);
    // Lifts the finger so that the next Down is a new press and not the same one still held.
    Up({0, 0});
    engine.Step();

    Node* panel = engine.CreateNode("Panel");
    panel->ui = true;
    panel->image = std::make_unique<ImageView>();
    Down({0, 0});
    engine.Step();
    // Still the one call from before: the panel lies over Low and keeps the press from the world.
    EXPECT_EQ(world->calls.size(), 1u);
}

TEST_F(InputTest, TouchesThatStartOnTheInterfaceAreNotTheGames) {
    Node* card = engine.CreateNode("Card");
    card->ui = true;
    card->rectSize = {300, 300};
    card->image = std::make_unique<ImageView>();
    auto& in = engine.input();
    // A finger that lands on the card stays the interface's, even once it slides off it.
    Down({0, 0});
    engine.Step();
    // The finger is down, but it landed on the card, so the game's touch list leaves it out.
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_FALSE(in.GetMouseButtonDown(0));
    EXPECT_TRUE(in.PressedThisFrame());  // the tap effect still follows it
    Down({4, 4});
    engine.Step();
    // Who owns a touch is settled where it lands; sliding to open space does not hand it over.
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_FALSE(in.GetMouseButton(0));
    // A second finger beside the card is the game's, and counts as its first touch.
    Down({-4, -4}, 1);
    engine.Step();
    ASSERT_EQ(in.touchCount(), 1);
    // The interface's finger takes up no place in the list, so finger 1 is found at index 0.
    EXPECT_EQ(in.GetTouch(0).fingerId, 1);
    Up({4, 4});
    Up({-4, -4}, 1);
    // Two steps: one shows the lifted fingers as Ended, the next removes them, and the part below
    // starts with none.
    engine.Step();
    engine.Step();
    // A picture that is no raycast target lets the press through.
    card->image->raycastTarget = false;
    Down({0, 0});
    engine.Step();
    EXPECT_EQ(in.touchCount(), 1);
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    Up({0, 0});
    engine.Step();
    engine.Step();

    // A full-screen advert: a finger already down is taken from the game once, new ones never reach it.
    engine.ads().SetFill(AdsFill::Fill);
    InterstitialAd ad("unit");
    ad.LoadAd(AdRequest::Builder().Build());
    Down({-4, -4});
    engine.Step();
    ASSERT_TRUE(in.GetMouseButtonDown(0));
    // The advert loads over several frames. The limit of 60 keeps a load that does not finish from
    // hanging the test; the check on FullScreenKind would then fail.
    for (int i = 0; i < 60 && !ad.IsLoaded(); ++i) engine.Step();
    ad.Show();
    engine.Step();
    ASSERT_STREQ(engine.ads().FullScreenKind(), "interstitial");
    // The finger has not been lifted. The game sees its press end because the advert takes over,
    // and the phase is Canceled, not Ended.
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Canceled);
    engine.Step();
    EXPECT_EQ(in.touchCount(), 0);
    // A different finger, pressed for the first time while the advert is up, is kept from the game
    // too.
    Down({-4, -4}, 1);
    engine.Step();
    EXPECT_EQ(in.touchCount(), 0);
}

TEST_F(InputTest, InputFieldFocusTypingAndEndEdit) {
    Node* f = Field({0, 0});
    f->inputField->numeric = true;
    f->inputField->characterLimit = 3;
    Input& in = engine.input();
    EXPECT_FALSE(in.TypeText("1"));  // no focus yet: nothing typed
    Tap({0, 0});
    ASSERT_TRUE(f->inputField->focused);
    EXPECT_EQ(in.focusedField(), f);

    // The rows share one field and are not reset, so each starts from the text the row above left.
    struct Case {
        const char* typed;
        const char* expect;
    };
    const Case cases[] = {
        {"1a.0", "10"},      // letters and decimal points refused
        {"-", "10"},         // a sign only in front
        {"45", "104"},       // limit of three
        {"\b", "10"},        // (backspace, below)
        {"\b\b\b-7", "-7"},  // emptied, then a leading minus
    };
    for (const auto& c : cases) {
        // Sends one key at a time, as a keyboard would, so a refused character does not take its
        // neighbours with it. From "10", the 4 fits and gives "104"; the 5 would be a fourth
        // character and is dropped.
        for (const char* p = c.typed; *p; ++p) {
            if (*p == '\b')
                in.KeyBackspace();
            else
                in.TypeText(std::string(1, *p));
        }
        // In the last row two backspaces empty "10" and the third finds nothing to remove; then
        // the minus is in front and is accepted.
        EXPECT_EQ(f->inputField->text, c.expect) << c.typed;
    }
    // Typing and erasing do not count as the end of an edit.
    EXPECT_TRUE(rec->calls.empty());
    EXPECT_TRUE(in.KeyEnter());
    EXPECT_EQ(rec->calls, std::vector<std::string>{"end"});
    EXPECT_FALSE(f->inputField->focused);
    EXPECT_FALSE(in.TypeText("9"));

    // Losing focus to a press elsewhere also ends the edit.
    Tap({0, 0});
    // Outside the field and on nothing else: the press itself takes the focus away, and "end" is
    // reported a second time.
    Tap({2, -3});
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"end", "end"}));
    EXPECT_FALSE(f->inputField->focused);
}

TEST_F(InputTest, InputFieldLimitCountsCharactersNotBytes) {
    Node* f = Field({0, 0});
    f->inputField->characterLimit = 2;
    Tap({0, 0});
    // Six bytes arrive in one call. The first two letters, four bytes, are kept, so the text is
    // cut between letters and not inside one.
    engine.input().TypeText("\xC3\xA9\xC3\xA9\xC3\xA9");  // three two-byte letters
    EXPECT_EQ(f->inputField->text, "\xC3\xA9\xC3\xA9");
    // Removes the whole last letter, both its bytes; taking one would leave broken UTF-8.
    engine.input().KeyBackspace();
    EXPECT_EQ(f->inputField->text, "\xC3\xA9");
}

TEST_F(InputTest, FieldSwitchedOffLosesFocusSilently) {
    Node* f = Field({0, 0});
    Tap({0, 0});
    ASSERT_TRUE(engine.input().typing());
    f->SetActive(false);
    // The checks come after a Step, which gives the engine a frame in which to drop a field that
    // is no longer active.
    engine.Step();
    EXPECT_FALSE(engine.input().typing());
    EXPECT_FALSE(f->inputField->focused);
    // Unlike Enter or a press elsewhere, switching the field off does not run onEndEdit.
    EXPECT_TRUE(rec->calls.empty());
}

}  // namespace
