// The drag-and-drop family's rules that a walkthrough cannot show: the level-3 freeze, the
// held object's z and sort order, touch 0 only, the pointer-mode pick among overlapping
// objects, the release flags, level 5's trigger drop and inventory slots, level 7's scroll.
#include "levels/drag_drop.h"

#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "levels/level_5.h"
#include "levels/level_7.h"
#include "support/fixture.h"

namespace aha {
namespace {

// Fixture for the drag family. Its StartLevel hides the base fixture's method of the same name, so
// a test here that needs different timing, as the level 7 one does, must call Boot and Play
// itself.
class DragDrop : public test::EngineTest {
  protected:
    void StartLevel(int n) {
        Boot("PlayOk");
        Play("pref level " + std::to_string(n) + "\nstart " + std::to_string(n) + "\nwait 1");
    }
    // A missing node or one without a sort group gives -999, an order no test here expects, so the
    // comparison fails instead of dereferencing null.
    int SortOrder(const std::string& target) {
        Node* n = Need(target);
        return n && n->sortGroup ? n->sortGroup->order : -999;
    }
};

// ---- the touch-mode base (level 3) ----------------------------------------------------------

TEST_F(DragDrop, HeldObjectDrawsOnTopInFrontAndComesBackFlat) {
    StartLevel(3);
    Node* fish = Need("Fish@DRAG");
    const float homeX = fish->position().x;
    Press("Fish@DRAG");
    EXPECT_EQ(SortOrder("Fish@DRAG"), 10);
    MoveTo(Vec2{0.5f, 0.0f});
    // The camera sits at z -10; the held object rides 11 in front of its world point.
    EXPECT_FLOAT_EQ(fish->position().z, engine().camera().position.z + 11);
    EXPECT_NEAR(fish->position().x, 0.5f, 0.01f);
    // The drop at x 0.5 misses the win spot, so the release takes the wrong path. That path must
    // undo both changes made while held: z from -10 + 11 = 1 back to 0, and sort order from 10
    // back to 2.
    Release();
    Frames(1);
    EXPECT_EQ(LastSound(), "wrong");
    EXPECT_EQ(SortOrder("Fish@DRAG"), 2);
    EXPECT_FLOAT_EQ(fish->position().z, 0);
    EXPECT_NEAR(fish->position().x, homeX, 0.01f);
}

TEST_F(DragDrop, OnlyTouchZeroMovesOrDrops) {
    StartLevel(3);
    Node* fish = Need("Fish@DRAG");
    Node* cheese = Need("Cheese@DRAG");
    Vec3 cheeseAt = cheese->position();
    const float fishX = fish->position().x;
    Press("Fish@DRAG");
    Press("Cheese@DRAG", 1);
    // The last argument is the finger. Finger 1 pressed and moved over a draggable while finger 0
    // held the fish, so neither object may move.
    MoveTo(Vec2{1.0f, 1.0f}, 0.2f, 1);
    EXPECT_EQ(cheese->position(), cheeseAt);
    EXPECT_NEAR(fish->position().x, fishX, 0.01f);  // finger 0 stayed still
    Release(1);
    Frames(2);
    auto* dd = FindController<LevelDragDrop>();
    EXPECT_EQ(dd->currentSelected.get(), fish) << "a second finger's lift is no drop";
    Release();
    Frames(1);
    EXPECT_EQ(dd->currentSelected.get(), nullptr);
}

TEST_F(DragDrop, PopupFreezesLevelThreeAndTheHeldObjectWaits) {
    StartLevel(3);
    auto* dd = FindController<LevelDragDrop>();
    Node* fish = Need("Fish@DRAG");
    Press("Fish@DRAG");
    MoveTo(Vec2{0.0f, -2.0f});
    // Taken after a real move, so the check below compares against a place the fish was dragged to
    // and not its start.
    Vec3 frozenAt = fish->position();
    GameManager::isPopupOpen = true;
    MoveTo(Vec2{1.0f, 0.0f});
    EXPECT_EQ(fish->position(), frozenAt);
    Release();  // lifted while the popup is open: no drop, still held
    Frames(2);
    EXPECT_EQ(dd->currentSelected.get(), fish);
    EXPECT_NE(LastSound(), "wrong");
    GameManager::isPopupOpen = false;
    // A press on empty sky keeps it held; it jumps to keep its old grab offset.
    Press(Vec2{-2.0f, 3.0f});
    MoveTo(Vec2{-1.5f, 3.0f});
    EXPECT_EQ(dd->currentSelected.get(), fish);
    // The offset is the pointer minus the object at the moment of the grab, so the object's place
    // is always the pointer minus the offset. The press on the sky must not recompute it, or the
    // fish would not jump.
    EXPECT_NEAR(fish->position().x, -1.5f - dd->offset.x, 0.01f);
    EXPECT_NEAR(fish->position().y, 3.0f - dd->offset.y, 0.01f);
    // With the popup closed again this lift does count as a drop, which empties the hand before
    // the cheese is pressed.
    Release();
    Frames(1);
    // Without the level's freeze setting an open popup stops nothing.
    dd->rules.freezeWhilePopupOpen = false;
    GameManager::isPopupOpen = true;
    Press("Cheese@DRAG");
    EXPECT_EQ(dd->currentSelected.get(), Need("Cheese@DRAG"));
}

TEST_F(DragDrop, ReleaseFlagsDecideWinWrongOrStay) {
    // Each row sets two release flags and lists three outcomes: win is the game's win state, wrong
    // is a rise in the vibration count, back means the object ends within 0.01 of its start. Every
    // row drops on the same winning spot, so only the object and the flags can change the result.
    struct Case {
        const char* what;
        const char* object;
        bool dragToWin, returnable;
        bool win, wrong, back;
    };
    const Case cases[] = {
        {"the banana on the monkey", "Banana@DRAG", true, true, true, false, false},
        {"the win test switched off", "Banana@DRAG", false, true, false, true, true},
        {"a draggable without the win tag", "Fish@DRAG", true, true, false, true, true},
        {"not returnable: stays put, silent", "Fish@DRAG", true, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartLevel(3);
        auto* dd = FindController<LevelDragDrop>();
        // Set after the level has started, so the row's values replace whatever the level itself
        // put there.
        dd->isDragToWin = c.dragToWin;
        dd->isReturnable = c.returnable;
        Node* obj = Need(c.object);
        Vec3 start = obj->position();
        int before = Vibrations();
        Drag(c.object, "Monkey@DropWinPos");
        Frames(1);
        EXPECT_EQ(GameManager::isWin, c.win);
        EXPECT_EQ(Vibrations() > before, c.wrong);
        float moved = (obj->position() - start).length();
        if (c.back) {
            EXPECT_LT(moved, 0.01f);
        } else {
            // The far threshold of 1.0 separates an object left at the monkey from one that went
            // home, which must be under 0.01. Both the win and the not-returnable row land here.
            EXPECT_GT(moved, 1.0f);
        }
        if (!c.win && !c.returnable) {
            EXPECT_EQ(obj->sortGroup->order, 10) << "left where dropped, on top";
        }
        EXPECT_EQ(IsActive("Hearts"), c.win);
    }
}

TEST_F(DragDrop, ReleaseWithNothingHeldStillRunsTheTriggerStep) {
    StartLevel(3);
    auto* dd = FindController<LevelDragDrop>();
    // Turn this level into one with the trigger rule under an empty tap.
    dd->rules.dropTriggers = true;
    Node* spot = Need("Monkey@DropWinPos");
    spot->name = "Monkey@DROPTRIGGER";
    // Hidden first, so finding it active afterwards proves the trigger step ran. The step shows
    // trigger1 and hides the spot that was hit, although nothing was dragged.
    Node* shown = Need("Cloud");
    shown->SetActive(false);
    dd->trigger1 = shown;
    Tap("Monkey@DROPTRIGGER");
    Frames(1);
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_FALSE(spot->activeSelf());
}

// ---- pointer mode ---------------------------------------------------------------------------

class PointerMember : public LevelDragDrop {
  public:
    PointerMember() : LevelDragDrop(DefaultDragRules(DragInput::Pointer)) {}
    int drops = 0;

  protected:
    // Only counts. It leaves currentSelected alone, yet the test expects it to be null after a
    // release, so in pointer mode the base class does the clearing.
    void OnPointerDrop() override { ++drops; }
};

TEST_F(DragDrop, PointerModeHoldsTheLastOverlappingHitAndSetsNoSortOrder) {
    // Registration belongs to the process, not to one test run, so the static flag keeps a
    // repeated run from registering the same name twice.
    static bool registered = false;
    if (!registered) RegisterController<PointerMember, LevelDragDrop>("DragDropTestPointerMember");
    registered = true;
    Boot();
    auto& e = engine();
    auto box = [&](const char* name, int order) {
        Node* n = e.CreateNode(name);
        n->collider = std::make_unique<ColliderView>();
        n->sortGroup = std::make_unique<SortGroupView>();
        n->sortGroup->order = order;
        return n;
    };
    Node* top = box("Top@DRAG", 5);
    Node* bottom = box("Bottom@DRAG", 1);
    // Overlaps the other two but carries no DRAG tag. It has to show up among the three ray hits
    // and still never be picked.
    box("Plain", 3);
    auto* member = e.CreateNode("Controller")->Add<PointerMember>();
    auto order = e.physics().RaycastAll({0, 0}, {0, 0}, 10000);
    ASSERT_EQ(order.size(), 3u);
    ASSERT_EQ(order.front().node.get(), top) << "queries list the topmost first";

    Press(Vec2{0.1f, 0.1f});
    // The pick walks the hits from topmost down and each draggable replaces the one before, so
    // Bottom with order 1 wins over Top with order 5. Stopping at the first hit would hold Top.
    EXPECT_EQ(member->currentSelected.get(), bottom);
    EXPECT_EQ(bottom->sortGroup->order, 1);
    MoveTo(Vec2{1.1f, 2.1f});
    // The press at 0.1, 0.1 on a box at the origin gives an offset of 0.1, 0.1, so the pointer at
    // 1.1, 2.1 puts the box at 1.0, 2.0. Its z stays 0, unlike in touch mode.
    EXPECT_NEAR(bottom->position().x, 1.0f, 0.01f);
    EXPECT_NEAR(bottom->position().y, 2.0f, 0.01f);
    EXPECT_FLOAT_EQ(bottom->position().z, 0);
    Release();
    Frames(1);
    EXPECT_EQ(member->drops, 1);
    EXPECT_EQ(member->currentSelected.get(), nullptr);
    // With nothing held a release has no drop step.
    Tap(Vec2{2.0f, -3.0f});
    Frames(1);
    EXPECT_EQ(member->drops, 1);
}

// ---- the shared wrong drop ------------------------------------------------------------------

// A member whose every release is a wrong drop at the held object, in either mode.
class WrongDropMember : public LevelDragDrop {
  public:
    // Add is called without arguments, so the input needs a default. The pointer case then gets
    // its mode by replacing rules on the finished member.
    explicit WrongDropMember(DragInput input = DragInput::Touch) : LevelDragDrop(DefaultDragRules(input)) {}
    bool restart = false;

  protected:
    void OnTouchEnded() override {
        WrongDropAtHeld(restart);
        // The touch hook has to let go of the object itself, and only after WrongDropAtHeld, which
        // works on what is held. The pointer hook below needs no such line.
        currentSelected = nullptr;
    }
    void OnPointerDrop() override { WrongDropAtHeld(restart); }
};

TEST_F(DragDrop, WrongDropAtTheHeldObjectReturnsItAndRestartsOnlyWhenAsked) {
    static bool registered = false;
    if (!registered) RegisterController<WrongDropMember, LevelDragDrop>("DragDropTestWrongDropMember");
    registered = true;
    struct Case {
        const char* what;
        DragInput input;
        bool restart;
    };
    const Case cases[] = {
        {"touch", DragInput::Touch, false},
        {"touch, then the level restarts", DragInput::Touch, true},
        {"pointer: no sort order is touched", DragInput::Pointer, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartLevel(3);
        Node* ctl = Need("class:LevelDragDrop");
        // The level's own controller would answer the same presses and releases, so it is switched
        // off before the test member takes over the scene.
        ctl->Get<LevelDragDrop>()->SetEnabled(false);
        auto* member = ctl->Add<WrongDropMember>();
        member->rules = DefaultDragRules(c.input);
        member->restart = c.restart;
        Node* fish = Need("Fish@DRAG");
        const Vec3 home = fish->position();
        const int vib = Vibrations();
        Press("Fish@DRAG");
        // Touch mode raises the fish to 10, while pointer mode leaves the 2 it has in the scene.
        EXPECT_EQ(SortOrder("Fish@DRAG"), c.input == DragInput::Touch ? 10 : 2);
        MoveTo(Vec2{0.0f, -1.0f});
        Release();
        Frames(1);
        EXPECT_EQ(LastSound(), "wrong");
        EXPECT_GT(Vibrations(), vib);
        EXPECT_LT((fish->position() - home).length(), 0.01f);
        EXPECT_EQ(SortOrder("Fish@DRAG"), 2);
        EXPECT_EQ(member->currentSelected.get(), nullptr);
        // A restart comes with a delay, so the mask is checked only after 2.1 s. In the rows
        // without a restart the same wait shows that none follows.
        Seconds(2.1f);
        EXPECT_EQ(IsActive("TransMask"), c.restart);
    }
}

// ---- level 5 --------------------------------------------------------------------------------

class Level5 : public DragDrop {
  protected:
    Level_TapGetItemToInventory* inv() { return FindController<Level_TapGetItemToInventory>(); }
};

TEST_F(Level5, ATapWhileFlyingDoesNotCountAgainAndSlotsComeFromTheName) {
    StartLevel(5);
    Node* coin = Need("Coin");
    // The digit after T picks the slot, so the coin now shares slot 0 with the gem. Two items are
    // counted but slot 1 keeps its placeholder, which shows that the slot does not follow the
    // count.
    coin->name = "T0@TAPTOCOLLECT_Coin";  // the gem's slot
    Tap("Gem");
    Frames(10);
    Tap("Gem");  // mid-flight
    // The count rises at the tap and not on landing: it is already 1 in mid-flight, and the second
    // tap adds nothing.
    EXPECT_EQ(inv()->count, 1);
    Tap("Coin");
    Seconds(1.2f);
    EXPECT_EQ(inv()->count, 2);
    EXPECT_FALSE(IsActive("Coin"));
    EXPECT_EQ(Need("Bar/Slot0")->sprite->picture.emoji, "⭐");
    EXPECT_EQ(Need("Bar/Slot1")->sprite->picture.emoji, "❔") << "slot 1 was never filled";
}

TEST_F(Level5, LevelRulesOnlyForLevelFiveAndSlotFourKeepsItsItem) {
    StartLevel(5);
    // Only the controller's number changes, the scene is still level 5's. The bush and candy are
    // there to be tapped, but their special rules must not fire.
    inv()->level = 4;
    Tap("Bush@TRIGGER1");
    Tap("Candy@@KEO");
    EXPECT_TRUE(IsActive("Bush@TRIGGER1"));
    EXPECT_TRUE(IsActive("Candy@@KEO")) << "no rename outside level 5";
    inv()->level = 5;
    // Slot 4 keeps the collected thing on its slot and removes the candy.
    Node* ring = Need("Ring");
    ring->name = "T4@TAPTOCOLLECT_Ring";
    Tap("Ring");
    Seconds(1.2f);
    // Collecting strips the TAPTOCOLLECT tag from the name. Here the ring itself stays active at
    // its slot, whereas the coin collected into slot 0 in the test above is hidden.
    EXPECT_TRUE(IsActive("T4_Ring"));
    EXPECT_NEAR(ring->position().x, 0.8f, 0.01f);
    EXPECT_FALSE(IsActive("Candy"));
}

TEST_F(Level5, TriggerDropReturnsTheCandyAndEachSpotWorksOnce) {
    StartLevel(5);
    auto* drag = FindController<LevelDragDrop_Lv5>();
    Tap("Candy@@KEO");
    Seconds(1.4f);
    // Dragging is enabled only some time after the candy is tapped. Without it the drags below
    // would prove nothing, so the test stops here.
    ASSERT_TRUE(drag->canDragDrop);
    Node* candy = inv()->keo.get();
    int vib = Vibrations();
    // Addressed through the controller's field because the tap renames the candy in level 5.
    Drag("field:Level_TapGetItemToInventory.keo", "Boy@DROPTRIGGER");
    Frames(1);
    EXPECT_EQ(LastSound(), "right");
    EXPECT_EQ(Vibrations(), vib) << "a good trigger drop plays no wrong effect";
    // A successful trigger drop still sends the candy back to its resting place at x -0.9, ready
    // for another drag.
    EXPECT_NEAR(candy->position().x, -0.9f, 0.01f);
    EXPECT_EQ(candy->sortGroup->order, 5);
    EXPECT_TRUE(IsActive("Stage2"));
    Drag("field:Level_TapGetItemToInventory.keo", "at:1.5,-2.6");
    Frames(1);
    EXPECT_EQ(LastSound(), "wrong") << "the spot is gone after its drop";
    // Without the trigger rule the release only puts the object back, silently.
    drag->rules.dropTriggers = false;
    // The last sound is already "wrong" from the drop before, so only the number of sounds can
    // show that this release was silent.
    int sounds = static_cast<int>(Sounds().size());
    Drag("field:Level_TapGetItemToInventory.keo", "at:-1.5,1.0");
    Frames(1);
    EXPECT_EQ(static_cast<int>(Sounds().size()), sounds);
    EXPECT_NEAR(candy->position().x, -0.9f, 0.01f);
}

// ---- level 7 --------------------------------------------------------------------------------

TEST_F(DragDrop, Level7ScrollWaitsForItsDelayAndForThePuppyToStillBeThere) {
    // Started by hand with a wait of 0.5, since StartLevel's full second would use up most of the
    // 1.5 s delay. The two moves add 0.3 and 0.2, so the puppy is back before the mark at about
    // 1.0 s.
    Boot("PlayOk");
    Play("pref level 7\nstart 7\nwait 0.5");
    Node* world = Need("World");
    Press("Puppy@DRAG");
    MoveTo(Vec2{2.6f, -3.6f}, 0.3f);  // past the mark within the first 1.5 s
    MoveTo(Vec2{0.0f, -3.6f}, 0.2f);
    // Runs well past the delay with the puppy back at x 0. The world must stay put, because having
    // passed the mark earlier is not enough.
    Seconds(1.5f);
    EXPECT_NEAR(world->position().x, 0, 0.01f);
    MoveTo(Vec2{2.6f, -3.6f}, 0.3f);
    Seconds(1.0f);
    EXPECT_NEAR(world->position().x, -3, 0.01f);
    // Put the scene back where it was: a second scroll would slide it to -3 again.
    world->SetPosition({0, world->position().y, world->position().z});
    // Leaves the mark and crosses it again, so a scroll that could repeat would have its condition
    // met afresh.
    MoveTo(Vec2{0.0f, -3.6f}, 0.3f);
    MoveTo(Vec2{2.6f, -3.6f}, 0.3f);
    Seconds(1.0f);
    EXPECT_NEAR(world->position().x, 0, 0.01f) << "it scrolls once";
}

TEST_F(DragDrop, DragToMoveKeepsHoldingAfterTheLift) {
    StartLevel(3);
    // The same picture driven by the member that has no release step.
    Node* ctl = Need("class:LevelDragDrop");
    ctl->Get<LevelDragDrop>()->SetEnabled(false);
    auto* mover = ctl->Add<LevelDragToMove_Lv7>();
    Node* fish = Need("Fish@DRAG");
    Drag("Fish@DRAG", "at:0,-1");
    Frames(1);
    // Drag includes the lift. The level's usual controller would have dropped the fish with a
    // wrong sound, but this member keeps it selected, still raised to order 10.
    EXPECT_EQ(mover->currentSelected.get(), fish);
    EXPECT_EQ(fish->sortGroup->order, 10);
    EXPECT_NE(LastSound(), "wrong");
    // Pressed away from the fish, so the movement that follows can only come from the selection
    // kept since the first drag.
    Press(Vec2{-2.0f, 3.0f});
    MoveTo(Vec2{-2.0f, 2.5f});
    // The next finger moves it again, keeping the grab offset of its press.
    auto* dd = static_cast<LevelDragDrop*>(mover);
    EXPECT_NEAR(fish->position().x, -2.0f - dd->offset.x, 0.02f);
    EXPECT_NEAR(fish->position().y, 2.5f - dd->offset.y, 0.02f);
}

}  // namespace
}  // namespace aha
