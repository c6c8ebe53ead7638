// Levels 1, 4, 8, 9 and 10 (taps, a collision, a counter, a hold, shakes): the timings, frame
// counts, contact rules and answers that a walkthrough cannot pin down.
#include <string>

#include "core/game_manager.h"
#include "levels/level_10.h"
#include "levels/level_check_col_to_win.h"
#include "levels/tap_to_win.h"
#include "support/fixture.h"

namespace aha::test {
namespace {

class TapCollideHoldShakeLevels : public EngineTest {
  protected:
    // Boots the main scene with today's daily bonus already taken (its screen would open
    // over the level) and starts level n.
    void StartLevel(int n) {
        BootOptions o;
        o.date = "2024-05-01";
        Boot(o);
        Play("pref today \"05/01\"\npref level " + std::to_string(n));
        o.scene = "PlayOk";
        Boot(o);
        Play("start " + std::to_string(n));
        ASSERT_TRUE(IsActive("Level_" + std::to_string(n)));
        Seconds(0.6f);  // the level slides in
    }
    bool WinScreenOpen() { return IsActive("WinScr"); }
};

// ---- level 1: three taps inside one fixed two-second window ----------------------------

TEST_F(TapCollideHoldShakeLevels, Level1WindowsOpenEveryTwoSecondsFromTheFirstFrame) {
    StartLevel(1);
    auto* sel = FindController<LevelSelect>();
    ASSERT_NE(sel, nullptr);
    // Taps before the first window count for nothing, even three of them.
    for (int i = 0; i < 3; ++i) Tap("SleepyCat_TapMeToWin");
    EXPECT_EQ(sel->tapSameObjectCountToWin, -1);
    EXPECT_FALSE(GameManager::isWin);

    int frames = 36 + 6;  // the slide-in and the three taps
    while (sel->tapSameObjectCountToWin == -1 && frames < 300) {
        Frames(1);
        ++frames;
    }
    EXPECT_NEAR(frames, 120, 3) << "the first window opens 2 s after the level's first frame";
    Tap("SleepyCat_TapMeToWin");
    EXPECT_EQ(sel->tapSameObjectCountToWin, 1);
    // The next reset comes 2 s after the first one.
    int later = 2;
    while (sel->tapSameObjectCountToWin != 0 && later < 300) {
        Frames(1);
        ++later;
    }
    EXPECT_EQ(later, 120);
}

TEST_F(TapCollideHoldShakeLevels, Level1ThreeTapsSplitByAResetDoNotWin) {
    StartLevel(1);
    auto* sel = FindController<LevelSelect>();
    while (sel->tapSameObjectCountToWin == -1) Frames(1);
    Seconds(1.8f);  // near the end of the window
    Tap("SleepyCat_TapMeToWin");
    Tap("SleepyCat_TapMeToWin");
    while (sel->tapSameObjectCountToWin != 0) Frames(1);
    Tap("SleepyCat_TapMeToWin");
    EXPECT_FALSE(GameManager::isWin);
    EXPECT_TRUE(IsActive("Zzz"));
    // Decoys neither count nor reset the count.
    Tap("AlarmClock");
    Tap("FishPlate");
    EXPECT_EQ(sel->tapSameObjectCountToWin, 1);
    Tap("SleepyCat_TapMeToWin");
    Tap("SleepyCat_TapMeToWin");
    EXPECT_TRUE(GameManager::isWin);
    EXPECT_TRUE(IsActive("AwakeCat"));
    EXPECT_FALSE(IsActive("SleepyCat_TapMeToWin"));
}

// ---- level 4: only the hammer head wins ---------------------------------------------------

TEST_F(TapCollideHoldShakeLevels, Level4OtherBodiesHittingTheBellDoNothing) {
    StartLevel(4);
    Node* bell = Need("Bell");
    Node* stray = engine().CreateNode("Ball", bell->parent());
    stray->SetPosition(bell->position());
    stray->collider = std::make_unique<ColliderView>();
    stray->body = std::make_unique<BodyView>();
    Seconds(2.5f);
    EXPECT_FALSE(GameManager::isWin);
    EXPECT_FALSE(WinScreenOpen());

    Node* pivot = Need("HammerPivot");
    Play("twist HammerHead_CollideMeToWin 80");
    EXPECT_TRUE(GameManager::isWin);
    ASSERT_TRUE(pivot->twist);
    EXPECT_FALSE(pivot->twist->enabled) << "the hammer stays where it rang the bell";
    float stopped = pivot->localRotation;
    EXPECT_GT(stopped, 40.0f);
    EXPECT_LT(stopped, 80.0f);
    Play("twist HammerHead_CollideMeToWin -60");
    EXPECT_FLOAT_EQ(pivot->localRotation, stopped);
    Seconds(2.1f);
    EXPECT_TRUE(WinScreenOpen());
}

TEST_F(TapCollideHoldShakeLevels, Level4RuleOutsideLevel4OnlyReportsTheWin) {
    StartLevel(4);
    // The same pair of objects under a parent that is not level 4: the win is reported, but
    // no mark is played and the twist stays on.
    Node* other = engine().CreateNode("Level_7_Copy", Need("Level_4")->parent());
    Node* target = engine().CreateNode("Target", other);
    target->collider = std::make_unique<ColliderView>();
    target->Add<LevelCheckColToWin>();
    Node* lever = engine().CreateNode("Lever_CollideMeToWin", other);
    lever->collider = std::make_unique<ColliderView>();
    lever->body = std::make_unique<BodyView>();
    lever->twist = std::make_unique<TwistGestureView>();
    Frames(2);
    EXPECT_FALSE(GameManager::isWin);
    EXPECT_TRUE(lever->twist->enabled);
    Seconds(2.1f);
    EXPECT_TRUE(WinScreenOpen());
}

// ---- level 8: the counter must show exactly ten -------------------------------------------

TEST_F(TapCollideHoldShakeLevels, Level8OkWinsAtTenAndNothingElse) {
    struct Case {
        int plus, minus;
        bool win;
    };
    const Case cases[] = {{0, 2, false}, {9, 0, false}, {11, 0, false}, {25, 0, false}, {12, 2, true}};
    for (const Case& c : cases) {
        const int shown = c.plus - c.minus;
        SCOPED_TRACE("OK at " + std::to_string(shown));
        StartLevel(8);
        std::string taps;
        for (int i = 0; i < c.plus; ++i) taps += "tap PlusBtn\n";
        for (int i = 0; i < c.minus; ++i) taps += "tap MinusBtn\n";
        const int vibrations = Vibrations();
        Play(taps + "tap OkBtn\nwait 0.1");
        EXPECT_EQ(GameManager::isWin, c.win);
        EXPECT_EQ(Vibrations() > vibrations, !c.win) << "a wrong count buzzes";
        Play("expect text Counter/Number \"" + std::to_string(shown) + "\"");  // OK keeps the count
    }
}

// ---- level 9: two seconds of holding ----------------------------------------------------

TEST_F(TapCollideHoldShakeLevels, Level9ReleasingAt1_9SecondsWinsNothing) {
    StartLevel(9);
    Seconds(0.5f);
    Press("Balloon@HOLD");
    Seconds(1.9f);
    Release();
    Seconds(3);
    EXPECT_FALSE(GameManager::isWin);
    EXPECT_FALSE(WinScreenOpen());
}

TEST_F(TapCollideHoldShakeLevels, Level9EachPressCountsFromZeroAndTwoSecondsWin) {
    StartLevel(9);
    Seconds(0.5f);
    Press("Balloon@HOLD");
    Seconds(1.5f);
    Release();
    Press("Balloon@HOLD");
    Seconds(1.5f);
    EXPECT_FALSE(GameManager::isWin) << "the second press starts again from zero";
    Seconds(0.5f);  // two seconds since the second press, the finger still down
    EXPECT_TRUE(GameManager::isWin);
    EXPECT_EQ(LastSound(), "right");
    Release();
    Seconds(2.1f);
    EXPECT_TRUE(WinScreenOpen());
}

// ---- level 10: frames of strong vertical acceleration -----------------------------------

TEST_F(TapCollideHoldShakeLevels, Level10CountsFramesStrictlyAboveOneAndAHalfG) {
    StartLevel(10);
    auto* shake = FindController<Level_10_Shake>();
    ASSERT_NE(shake, nullptr);
    auto& in = engine().input();
    struct Case {
        float y;
        int counted;
    };
    int total = 0;
    for (Case c : {Case{1.5f, 0}, Case{-1.5f, 0}, Case{1.51f, 1}, Case{-1.51f, 1}, Case{-3.0f, 1}}) {
        in.SetAcceleration({0, c.y, 0});
        Frames(1);
        total += c.counted;
        EXPECT_EQ(shake->countShake, total) << "y " << c.y;
    }
    // x and z never count
    in.SetAcceleration({3, -1, 3});
    Frames(3);
    EXPECT_EQ(shake->countShake, total);
}

TEST_F(TapCollideHoldShakeLevels, Level10RocksFallOnThe11th21stAnd31stFrame) {
    StartLevel(10);
    auto* shake = FindController<Level_10_Shake>();
    auto* drag = FindController<Level_10_DragDrop>();
    auto& in = engine().input();
    struct Stage {
        int frames;
        bool r1, r2, r3;
    };
    for (Stage s :
         {Stage{10, false, false, false}, Stage{11, true, false, false}, Stage{20, true, false, false},
          Stage{21, true, true, false}, Stage{30, true, true, false}, Stage{31, true, true, true}}) {
        in.SetAcceleration({0, 2, 0});
        while (shake->countShake < s.frames) Frames(1);
        in.SetAcceleration({0, -1, 0});
        EXPECT_EQ(shake->countShake, s.frames);
        EXPECT_EQ(!IsActive("Boulder1"), s.r1) << s.frames;
        EXPECT_EQ(IsActive("Rubble1"), s.r1) << s.frames;
        EXPECT_EQ(IsActive("Rubble2"), s.r2) << s.frames;
        EXPECT_EQ(IsActive("Rubble3"), s.r3) << s.frames;
        EXPECT_EQ(drag->isAbleToWin, s.r3) << s.frames;
    }
    Frames(60);
    EXPECT_EQ(shake->countShake, 31) << "the count is never lowered or reset";
}

TEST_F(TapCollideHoldShakeLevels, Level10DropsFailUntilTheCaveFallsThenATouchWins) {
    StartLevel(10);
    auto* drag = FindController<Level_10_DragDrop>();
    Vec2 home = WorldPoint("Gem@DRAG");
    Drag("Gem@DRAG", "at:0,-3.8");
    EXPECT_EQ(LastSound(), "wrong");
    EXPECT_NEAR(WorldPoint("Gem@DRAG").x, home.x, 1e-4);
    EXPECT_NEAR(WorldPoint("Gem@DRAG").y, home.y, 1e-4);
    EXPECT_FALSE(GameManager::isWin);

    Shake(0.6f);
    ASSERT_TRUE(drag->isAbleToWin);
    Press("Gem@DRAG");
    EXPECT_TRUE(GameManager::isWin);
    EXPECT_EQ(drag->currentSelected.get(), nullptr) << "a winning touch picks nothing up";
    MoveTo("at:1,-4");
    Release();
    EXPECT_NEAR(WorldPoint("Gem@DRAG").x, home.x, 1e-4);
    Seconds(2.1f);
    EXPECT_TRUE(WinScreenOpen());
}

}  // namespace
}  // namespace aha::test
