// The game flow on the real main scene, with small stand-in levels: start, win, the win
// screen and the next-level step, losses, pause, hint and skip, the top bar.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/constants.h"
#include "core/data.h"
#include "core/game_manager.h"
#include "core/pause.h"
#include "core/root_gameobject.h"
#include "core/storage.h"
#include "core/win.h"
#include "screens/level_btn.h"
#include "settings/setting.h"
#include "support/fixture.h"
#include "support/temp_dir.h"

namespace aha {
namespace {

// A stand-in level controller whose moves the tests make directly.
class TestPuzzle : public Controller {
  public:
    // Where the effects and marks appear; bound from the template to its child named Spot.
    Ref<Node> spot;
    // The template binds spot by the name given here, and the three moves become operations that
    // can be called by name.
    static void Describe(ClassBuilder<TestPuzzle>& b) {
        b.field("spot", &TestPuzzle::spot);
        b.op("Solve", &TestPuzzle::Solve).op("Wrong", &TestPuzzle::Wrong).op("Lose", &TestPuzzle::Lose);
    }
    RootGameobject* root() { return RootGameobject::Of(node()); }
    // The effects come before the report, as in a level that shows its own win. Calling it twice
    // is allowed: both parts ignore the repeat.
    void Solve() {
        root()->PlayWinEff(spot.get());
        GameManager::Win();
    }
    void Wrong() { root()->WrongEff(spot.get()); }
    void Lose() { root()->RestartWhenLose(); }
    void O() { root()->PlayO(spot.get()); }
};

class GameFlow : public test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Registration is process-wide and the fixture is built anew for each test, hence the
        // guard.
        static bool registered = false;
        if (!registered) {
            RegisterController<TestPuzzle>("TestPuzzle");
            registered = true;
        }
    }
    // Boots the main scene with stand-in templates for the given levels.
    void BootWith(std::initializer_list<int> levels, const std::string& prefs = "") {
        // Stored values go in during a separate boot without a scene, because the main scene reads
        // some of them as it starts.
        if (!prefs.empty()) {
            Boot("");
            Play(prefs);
        }
        Boot("PlayOk");
        Frames(1);
        // The templates come last: booting supplies the level list that they are written into.
        for (int n : levels) Install(n);
    }
    // Creates a level with one child, Spot at (1, -1), and lists it under its number. The raw
    // strings are split only to insert n, so n = 3 gives a root named Level_3.
    void Install(int n) {
        auto file = std::filesystem::path(dataDir()) / ("level_" + std::to_string(n) + ".json");
        std::ofstream(file)
            << R"({"format":1,"root":{"name":"Level_)" << n
            << R"(","controllers":[{"class":"Level"},{"class":"TestPuzzle","fields":{"spot":"Spot"}}],
                               "children":[{"name":"Spot","pos":[1,-1]}]}})";
        ASSERT_NE(DataGane::_dataSta, nullptr);
        DataGane::_dataSta->LevelList[n] = engine().content().GetTemplate(file.string());
    }
    // Finds the running level's controller, so a level must have been started first.
    TestPuzzle* Puzzle() { return FindController<TestPuzzle>(); }
    Node* Container() { return FindController<RootGameobject>()->level.get(); }
    // Destroyed levels can still hang under the container for a while; they are left out, so that
    // an old level on its way out isn't taken for a second one.
    int LevelsUnderContainer() {
        int k = 0;
        for (Node* c : Container()->children())
            if (!c->destroyed()) ++k;
        return k;
    }
    void StartLevel(int n) { Play("start " + std::to_string(n) + "\nframes 2"); }
    // Plays a level through to the start of the next: 2.1 s passes the two seconds before the win
    // screen, and the second after the press covers the 0.7 s until the next level comes in.
    void WinAndNext() {
        Puzzle()->Solve();
        Seconds(2.1f);
        ASSERT_TRUE(IsActive("WinScr"));
        Tap("bound:NextLevelBtn");
        Seconds(1.0f);
    }
    // Counts over all sounds since the boot and needs the exact clip name, so tests compare
    // against an earlier count where other sounds came before.
    int Count(const std::string& clip) {
        int k = 0;
        for (auto& s : Sounds()) k += s == clip;
        return k;
    }
};

TEST_F(GameFlow, FreshInstallValues) {
    BootWith({});
    // The idea key is absent, yet the getter below reports 2: that value is a default for a
    // missing key, and asking for it stores nothing.
    Play(R"(expect pref level 1
expect pref idea none
expect state GamePhase Menu_Phase
expect state isWin false)");
    EXPECT_EQ(Storage::GetIdea(), 2);
    EXPECT_EQ(Storage::GetWood(), 0);
    EXPECT_EQ(Storage::GetWoodPhase(), 0);
    EXPECT_EQ(Storage::GetDayTakeBonus(), "");
    EXPECT_EQ(Storage::GetDailyIndex(), 0);
    EXPECT_EQ(Storage::GetCurrentLevel(), 1);
    Play("expect pref currentLevel 1");  // the getter stores the 1 it reports
    // The daily index runs from 0 to 6; the seventh step returns to 0 instead of reaching 7.
    for (int want : {1, 2, 3, 4, 5, 6, 0, 1}) {
        Storage::SetDailyIndex();
        EXPECT_EQ(Storage::GetDailyIndex(), want);
    }
}

TEST_F(GameFlow, CountsNeverWrap) {
    // One below the largest int for ideas and exactly the largest for the others, so adding 5 and
    // adding 1 would both overflow. Each count has to stop at 2147483647.
    BootWith({}, "pref idea 2147483646\npref wood 2147483647\npref BoardPiece 2147483647");
    Storage::AddIdea(5);  // the daily gift and the rewarded video both add this way
    Storage::SetMoreWood1();
    Storage::AddBoardPiece();
    Play("expect pref idea 2147483647\nexpect pref wood 2147483647\nexpect pref BoardPiece 2147483647");
}

TEST_F(GameFlow, ImpossibleStoredCountsReadAsTheNearestSoundOne) {
    struct Case {
        const char* key;
        int stored, read;
        int (*get)();
    };
    // Each row gives a stored value, what the getter must make of it, and the getter. 41 is the
    // highest level value because it stands for all 40 levels finished; 6 is the last daily index.
    const Case cases[] = {
        {"idea", -5, 0, Storage::GetIdea},
        {"level", -3, 1, Storage::GetMaxLevel},  // then unlocked
        {"level", 500, 41, Storage::GetMaxLevel},
        {"currentLevel", -1, 1, Storage::GetCurrentLevel},
        {"wood", -2, 0, Storage::GetWood},
        {"WoodPhase", -1, 0, Storage::GetWoodPhase},
        {"currentDayGetBonus", 9, 6, Storage::GetDailyIndex},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
        BootWith({}, "pref " + std::string(c.key) + " " + std::to_string(c.stored));
        EXPECT_EQ(c.get(), c.read);
        // The correction leaves a trace in the log with the key and the stored value; the stars
        // match whatever surrounds it.
        EXPECT_TRUE(LogHas("*\"" + std::string(c.key) + "\" holds " + std::to_string(c.stored) + "*"));
    }
    BootWith({}, "pref idea -5");
    // The count is brought to 0 before the addition. Adding to the raw value would store -4 and
    // swallow the gift.
    Storage::AddIdea(1);  // one gift on a negative count gives one idea
    Play("expect pref idea 1");
}

TEST_F(GameFlow, LockedButtonIsSilentAndStartingWritesTheQuestionLine) {
    BootWith({1, 3});
    Play("tap bound:PlayBtn\nwait 0.6");
    size_t before = Sounds().size();
    // Called directly instead of tapped, so what is tested is the button's own check of the
    // highest level.
    Need("LevelBtn_3")->Get<LevelBtn>()->StartGame();  // locked: highest level is 1
    Frames(2);
    EXPECT_EQ(Sounds().size(), before);
    EXPECT_EQ(LevelsUnderContainer(), 0);

    // Unlocks level 3 while the game runs; the start goes by the stored value of that moment.
    Play("pref level 3");
    // This table is indexed by the level number itself, whereas the texts below start at 0, so
    // level 3 reads Entities[2]. With the black-text flag off the line must be white.
    DataGane::_dataSta->TextLevelData[3].isBlackText = false;
    StartLevel(3);
    Play("expect level 3\nexpect state GamePhase Play_Phase\nexpect state currentLevel 3");
    EXPECT_EQ(TextOf("QuestionLine"), DataGane::_dataStringSta->Entities[2].game);
    EXPECT_EQ(Need("QuestionLine")->text->color, (Color{1, 1, 1, 1}));
    EXPECT_EQ(Container()->child(0)->anchoredPosition().x, 500);
    Play("expect pref currentLevel 3");
}

TEST_F(GameFlow, AnotherButtonPressedWhileALevelComesInStartsNothing) {
    BootWith({1, 2}, "pref level 2");
    StartLevel(1);  // the level slides in over the grid, whose buttons are still under a finger
    // Presses the button for level 2 directly while level 1 is coming in. A start accepted here
    // would put two levels under the container.
    Find("Grid", true)->Walk([](Node* n) {
        if (auto* b = n->Get<LevelBtn>(); b && DigitsOf(n->name) == 2) b->StartGame();
    });
    Frames(2);
    EXPECT_EQ(LevelsUnderContainer(), 1);
    Play("expect level 1\nexpect state currentLevel 1");
}

TEST_F(GameFlow, SecondMusicIsLeftAloneOnlyByLevelOne) {
    BootWith({1, 2}, "pref level 2");
    Node* music2 = Need("Audio")->Find("Music2");
    // Switched on by hand, so that the difference between the two starts can be seen.
    music2->SetActive(true);
    StartLevel(1);
    EXPECT_TRUE(music2->activeSelf());
    // Goes back to the grid first, because a level can't be started from within another one.
    Play("tap bound:Pause\nwait 0.5\ntap bound:Level\nwait 1");
    StartLevel(2);
    EXPECT_FALSE(music2->activeSelf());
}

TEST_F(GameFlow, WinEffectsLatchAndTheWinScreenOpensTwoSecondsAfterTheReport) {
    BootWith({1});
    StartLevel(1);
    Puzzle()->Solve();
    EXPECT_TRUE(GameManager::isWin);
    EXPECT_EQ(LastSound(), "right");
    EXPECT_TRUE(IsActive("WinEff"));
    // Taken after the first win's sounds, so the comparison below sees only what the repeats add.
    size_t sounds = Sounds().size();
    Puzzle()->Solve();  // a second report: no sound, no burst, no second opening
    Puzzle()->Wrong();  // after the win: nothing, no vibration
    EXPECT_EQ(Sounds().size(), sounds);
    EXPECT_EQ(Vibrations(), 0);
    // The two seconds run from the first report: 1.9 s is short of them, 2.1 s is past. Had the
    // second report restarted the wait, this couldn't tell, but the single firework would.
    Seconds(1.9f);
    EXPECT_FALSE(IsActive("WinScr"));
    Seconds(0.2f);
    EXPECT_TRUE(IsActive("WinScr"));
    EXPECT_EQ(Count("firework"), 1);
    EXPECT_EQ(TextOf("WinScr/Card/WinWord"), DataGane::_dataStringSta->Entities[0].win);
}

TEST_F(GameFlow, OnlyTheFirstWinReportOfALevelInstanceCounts) {
    BootWith({1, 2, 3}, "pref level 3");
    StartLevel(1);
    Puzzle()->Solve();
    Seconds(1.0f);
    // Counted as a report of its own, this one would open the win screen 3 s after the first.
    GameManager::Win();  // a straggler from the same level, after the first report
    Seconds(1.1f);
    ASSERT_TRUE(IsActive("WinScr"));
    Tap("bound:NextLevelBtn");
    // Runs to about 4.1 s after the first report, well past the 3 s at which the straggler's
    // opening would be due.
    Seconds(2.0f);
    // The straggler neither reopens the win screen over level 2 nor finishes it unplayed.
    Play("expect level 2\nexpect inactive WinScr\nexpect state currentLevel 2");
    // A level that raises the win flag itself before its own report still wins.
    GameManager::isWin = true;
    // The first-report rule belongs to the level instance and not to the win flag, so a raised
    // flag alone must not block level 2's report.
    GameManager::Win();
    Seconds(2.1f);
    Play("expect active WinScr");
}

TEST_F(GameFlow, DelayedWinsAndRestartsBelongToTheLevelTheyWereMadeFor) {
    enum class Made { Win, Lose };
    // The last field is the number of levels expected once the level has been started again; -1
    // ends the case without another start.
    struct Case {
        const char* name;
        Made made;
        const char* leave;
        bool winScreen;
        int levelsAfterStartingAgain;  // -1: no new start
    };
    for (Case c :
         {Case{"lost, left to the grid", Made::Lose, "tap bound:Pause\nwait 0.5\ntap bound:Level", false, 1},
          Case{"won, left to the grid", Made::Win, "tap bound:Pause\nwait 0.5\ntap bound:Level", false, 1},
          Case{"won, left home", Made::Win, "tap bound:Pause\nwait 0.5\ntap bound:Home", false, -1},
          Case{"lost, then skipped", Made::Lose, "tap bound:OpenSkipScr\nwait 0.5\ntap bound:Skip", true,
               -1}}) {
        SCOPED_TRACE(c.name);
        BootWith({1});
        StartLevel(1);
        // Reads as empty once its node is destroyed, which shows whether the level was replaced.
        Ref<Node> played(Container()->child(0));
        if (c.made == Made::Win)
            GameManager::Win();  // a level's own report, made before it raises the win flag
        else
            Puzzle()->Lose();
        // The script itself takes at least half a second, so the waits below end after 2.1 and 3.6
        // s counted from the report.
        Play(c.leave);
        Seconds(1.6f);  // past the 2 s of the mask
        EXPECT_FALSE(IsActive("TransMask"));
        Seconds(1.5f);  // past the 3 s of the restart
        EXPECT_EQ(IsActive("WinScr"), c.winScreen);
        if (c.winScreen) {
            // Here the skip wins a level whose restart is still pending. That restart must give
            // way, or a new level would appear behind the win screen.
            EXPECT_TRUE(played) << "the skipped level was replaced under the win screen";
            continue;
        }
        EXPECT_EQ(LevelsUnderContainer(), 0);
        if (c.levelsAfterStartingAgain < 0) continue;
        StartLevel(1);
        Seconds(0.5f);
        // Exactly one level: the delayed restart of the old one must not add or replace anything
        // after the new start.
        EXPECT_EQ(LevelsUnderContainer(), c.levelsAfterStartingAgain);
    }
}

TEST_F(GameFlow, TheWinTakesAWrongMarkStillShowingAway) {
    BootWith({1});
    StartLevel(1);
    Puzzle()->Wrong();
    Seconds(0.4f);  // the wrong mark is growing
    Puzzle()->Solve();
    // Checked without a frame in between: the win hides the mark at once instead of letting it
    // finish.
    EXPECT_FALSE(IsActive("WrongEff"));
    Seconds(1.5f);  // and its own shrink, due later, does not bring it back
    EXPECT_FALSE(IsActive("WrongEff"));
    EXPECT_TRUE(IsActive("WinEff"));
}

TEST_F(GameFlow, LeavingForTheGridBetweenTwoLevelsStartsNoLevelUnderIt) {
    BootWith({1, 2});
    StartLevel(1);
    Puzzle()->Solve();
    Seconds(2.1f);
    Tap("bound:NextLevelBtn");
    // a quick player: pause and the grid button before the next level comes in, 0.7 s on
    Play("tap bound:Pause\nwait 0.42\ntap PauseScr/Card/LevelsBtn\nwait 1.5");
    Play("expect state GamePhase Menu_Phase");
    // Neither the finished level nor the one that was due: leaving for the grid has to cancel the
    // pending start, which 1.5 s would have let through.
    EXPECT_EQ(LevelsUnderContainer(), 0);
}

TEST_F(GameFlow, WrongEffectVibratesOnlyWhenAllowed) {
    BootWith({1});
    StartLevel(1);
    Puzzle()->Wrong();
    EXPECT_EQ(LastSound(), "wrong");
    EXPECT_EQ(Vibrations(), 1);
    Vec3 spot = Puzzle()->spot->position();
    Vec3 mark = Need("WrongEff")->position();
    // The mark sits half a unit above the spot it is given.
    EXPECT_NEAR(mark.y, spot.y + 0.5f, 1e-4);
    // The switch is static and would carry over into later tests, so it is put back straight after
    // the one call that needs it.
    Setting::canVibrate = false;
    Puzzle()->Wrong();
    Setting::canVibrate = true;
    // Sound and vibration are independent: the second mistake is heard, but the vibration count
    // stays at 1.
    EXPECT_EQ(Count("wrong"), 2);
    EXPECT_EQ(Vibrations(), 1);
}

TEST_F(GameFlow, NextLevelStepUnlocksGivesWoodAndStartsTheNextLevel) {
    BootWith({1, 2});
    StartLevel(1);
    WinAndNext();
    // Level 1 was the highest level reached, so finishing it moves progress to 2 and gives one
    // piece of wood.
    Play("expect pref level 2\nexpect pref wood 1\nexpect level 2\nexpect state GamePhase Play_Phase");
    // Cleared for the new level, which would otherwise start as already won.
    EXPECT_FALSE(GameManager::isWin);
    EXPECT_EQ(LevelsUnderContainer(), 1);
    EXPECT_FALSE(IsActive("WinScr"));
    EXPECT_EQ(TextOf("TopBar/LevelText"), "Level 2");
}

TEST_F(GameFlow, ReplayingAnOldLevelChangesNoProgress) {
    BootWith({1, 2}, "pref level 3\npref wood 2");
    StartLevel(1);
    WinAndNext();
    // The highest level is 3, so finishing level 1 again earns nothing, yet play still moves on to
    // level 2.
    Play("expect pref level 3\nexpect pref wood 2\nexpect level 2");
}

TEST_F(GameFlow, TwoNextPressesWithinTheLatchRunTheStepOnce) {
    BootWith({1, 2, 3});
    StartLevel(1);
    Puzzle()->Solve();
    Seconds(2.1f);
    auto* win = Need("WinScr")->Get<Win>();
    // Calls the handler directly, as the second press has to come while the first is still being
    // carried out. Run twice, the step would give two pieces of wood or go past level 2.
    win->NextLevelBtn(0);
    Seconds(0.3f);
    win->NextLevelBtn(0);
    Seconds(1.0f);
    Play("expect pref wood 1\nexpect pref level 2\nexpect level 2");
}

TEST_F(GameFlow, FifthPieceOfWoodHandsOverToTheBoat) {
    // One piece short, so this win brings the fifth. The boat uses up the five and moves to its
    // next phase, leaving 0 pieces and phase 1.
    BootWith({1, 2}, "pref wood 4");
    StartLevel(1);
    WinAndNext();
    Play("expect pref wood 0\nexpect pref WoodPhase 1");  // the boat stores its build at once
    EXPECT_EQ(Need("BoatScr")->anchoredPosition().x, 0);  // slid in over the game
    EXPECT_FALSE(IsActive("QuestionLine"));
    EXPECT_EQ(LevelsUnderContainer(), 0);  // the next level waits for the boat's own next control
    // The boat screen's control repeats the step from the boat: it starts level 2.
    Storage::SetWood(0);
    // The argument tells the step where it was pressed: 0 from the win screen, 1 from the boat.
    // From the boat it goes straight to the level instead of handing over again.
    Find("WinScr", true)->Get<Win>()->NextLevelBtn(1);
    Seconds(1.0f);
    Play("expect level 2\nexpect active QuestionLine");
}

TEST_F(GameFlow, FinishingLevelFortyEndsTheRunAndTheHomeSaysSoOnce) {
    // Three pieces, so that a wrongly given one would show as 4 and would not be hidden by a
    // hand-over to the boat.
    BootWith({40}, "pref level 40\npref wood 3");
    StartLevel(40);
    // Taken before the win; the last level ends with a reload of the scene instead of the start of
    // a level 41.
    int loads = engine().sceneLoads();
    WinAndNext();
    Play("expect pref level 41\nexpect pref wood 3");
    EXPECT_GT(engine().sceneLoads(), loads);
    Frames(2);
    Play("expect active NoLevelPopup\nexpect pref CommingSoon 1\nexpect text TopBar/LevelText \"Level 41\"");
    // Stored values survive the restart, so the CommingSoon entry keeps the popup from opening a
    // second time.
    Restart();
    engine().LoadSceneNow("PlayOk");
    Frames(3);
    Play("expect inactive NoLevelPopup");
}

TEST_F(GameFlow, StaticsResetToTheirLaunchValuesAndScriptsReadThem) {
    Boot();
    // Every static gets a value different from its launch value, otherwise the reset below could
    // pass without doing anything.
    GameManager::GamePhase = Constants::Name(Constants::GamePhase::Play_Phase);
    GameManager::isWin = true;
    GameManager::seconsPlaying = 59;
    Setting::canVibrate = false;
    Win::nextLevelPressed = true;
    Play(
        "expect state GamePhase Play_Phase\nexpect state isWin true\nexpect state seconsPlaying 59\n"
        "expect state canVibrate false");
    // Uses the same reset that the game hands to the engine, so a new static has to be added there
    // to start clean.
    test::GameConfig().resetStatics();
    Play(
        "expect state GamePhase Menu_Phase\nexpect state isWin false\nexpect state seconsPlaying 0\n"
        "expect state canVibrate true");
    EXPECT_FALSE(Win::nextLevelPressed);
    EXPECT_FALSE(test::GameConfig().readState("nextLevelPressed")) << "working flags are not script state";
}

TEST_F(GameFlow, ButtonsAboveFortyShowTheNoticeWhileOthersStillStart) {
    // CommingSoon is already set, so the home screen doesn't open the notice by itself and a popup
    // seen below can only come from the button.
    BootWith({5}, "pref level 41\npref CommingSoon 1");
    Play("tap bound:PlayBtn\nwait 0.6");
    // The grid has buttons up to 40; a button numbered 41 would ask for the notice.
    auto* b = Need("LevelBtn_40")->Get<LevelBtn>();
    b->myLevelInt = 41;
    b->StartGame();
    Frames(1);
    EXPECT_TRUE(IsActive("NoLevelPopup"));
    // The notice must not block other buttons, even with the stored level at 41.
    StartLevel(5);
    Play("expect level 5");
}

TEST_F(GameFlow, RestartWhenLoseShowsTheMaskThenReplacesTheLevel) {
    BootWith({1});
    StartLevel(1);
    Node* old = Container()->child(0);
    // Tracks the node's life; the plain pointer would say nothing about whether the level has been
    // destroyed.
    Ref<Node> oldRef(old);
    // Lit by hand to show that replacing the level also clears the marks of the lost attempt.
    FindController<RootGameobject>()->oEff[0]->SetActive(true);
    Puzzle()->Lose();
    // Steps around both delays: no mask at 1.95 s, a mask at 2.05 s, the old level still there at
    // 2.95 s and gone after 3.05 s. The mask must come first, so that the exchange happens behind
    // it.
    Seconds(1.95f);
    EXPECT_FALSE(IsActive("TransMask"));
    Seconds(0.1f);
    EXPECT_TRUE(IsActive("TransMask"));
    Seconds(0.9f);
    EXPECT_TRUE(oldRef);
    Seconds(0.1f);
    Frames(2);
    EXPECT_FALSE(oldRef);
    Play("expect level 1\nexpect inactive OMarks/O_0");
}

TEST_F(GameFlow, HintAndSkipWithNoneOneAndTwoIdeas) {
    struct Case {
        int ideas;
        bool hintShown;
        int ideasAfterHint;
        bool skipOffered;
    };
    // A hint costs one idea and a skip two. With one idea the hint can be paid, leaving 0, but the
    // skip card has to offer the video; with two the skip is offered and the hint leaves 1.
    for (Case c : {Case{0, false, 0, false}, Case{1, true, 0, false}, Case{2, true, 1, true}}) {
        SCOPED_TRACE(c.ideas);
        BootWith({1}, "pref idea " + std::to_string(c.ideas));
        StartLevel(1);
        Play("tap bound:OpenSkipScr\nwait 0.5");
        EXPECT_EQ(IsActive("SkipScr!Skip/Card/SkipBtn"), c.skipOffered);
        EXPECT_EQ(IsActive("SkipScr!Skip/Card/VideoBtn"), !c.skipOffered);
        // The skip card is closed without paying, so the hint that follows still meets the full
        // count.
        Play(
            "tap SkipScr!Skip/Card/CloseBtn\nwait 0.7\ntap bound:Pause\nwait 0.5\ntap "
            "PauseScr/Card/HintBtn\nframes 2");
        EXPECT_EQ(Storage::GetIdea(), c.ideasAfterHint);
        EXPECT_EQ(TextOf("PauseScr/Card/HintText"),
                  c.hintShown ? DataGane::_dataStringSta->Entities[0].hint : "Not enough idea, get more?");
        EXPECT_EQ(IsActive("PauseScr/Card/VideoBtn"), !c.hintShown);
        if (c.hintShown) {  // a second hint in the same level is free
            Play("tap PauseScr/Card/HintBtn\nframes 2");
            EXPECT_EQ(Storage::GetIdea(), c.ideasAfterHint);
        }
    }
}

// Every button a layout of the pause or skip card shows is on screen, clear of the banner,
// and the one a press at its centre lands on.
TEST_F(GameFlow, EveryButtonOfEveryPauseCardLayoutCanBePressed) {
    // The script brings the card into one layout; the names are the buttons that layout must show,
    // no more and no fewer. Their order doesn't matter, since both lists are sorted before they
    // are compared.
    struct Case {
        const char* name;
        int ideas;
        const char* open;
        std::vector<const char*> shown;
    };
    const Case cases[] = {
        {"hint paid",
         2,
         "tap bound:Pause\nwait 0.5\ntap PauseScr/Card/HintBtn",
         {"HintBtn", "RestartBtn", "LevelsBtn", "HomeBtn", "CloseBtn"}},
        {"hint with no ideas",
         0,
         "tap bound:Pause\nwait 0.5\ntap PauseScr/Card/HintBtn",
         {"HintBtn", "VideoBtn", "RestartBtn", "LevelsBtn", "HomeBtn", "CloseBtn"}},
        {"the video offer turned into the skip",
         0,
         "tap bound:Pause\nwait 0.5\ntap PauseScr/Card/HintBtn\nwait 0.5\npref idea 2\ntap "
         "PauseScr/Card/VideoBtn\nwait 6\nadvert close",
         {"HintBtn", "SkipBtn", "RestartBtn", "LevelsBtn", "HomeBtn", "CloseBtn"}},
        {"skip", 2, "tap bound:OpenSkipScr", {"SkipBtn", "CloseBtn"}},
        {"skip with one idea", 1, "tap bound:OpenSkipScr", {"VideoBtn", "CloseBtn"}},
        {"skip with none", 0, "tap bound:OpenSkipScr", {"VideoBtn", "CloseBtn"}},
    };
    // World units with the origin in the middle of the canvas, so the edges lie at half its size.
    // The lower edge is raised by the banner's height, because a button down there would be
    // covered by the advert.
    const float bottom = -kCanvasHeight / 2 / kPixelsPerUnit + kAdBannerHeightPx / kPixelsPerUnit;
    const float top = kCanvasHeight / 2 / kPixelsPerUnit, side = kCanvasWidth / 2 / kPixelsPerUnit;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BootWith({1}, "pref idea " + std::to_string(c.ideas));
        StartLevel(1);
        Play(std::string(c.open) + "\nwait 0.6");
        Node* card = Find("PauseScr/Card") ? Need("PauseScr/Card") : Need("SkipScr!Skip/Card");
        std::vector<std::string> shown;
        card->Walk([&](Node* n) {
            // A button counts only if its parents are active too; one that is on by itself inside
            // a hidden group isn't visible.
            if (!n->button || !n->activeInHierarchy()) return;
            shown.push_back(n->name);
            Rect r = n->WorldRect();
            EXPECT_TRUE(r.x >= -side && r.x + r.w <= side && r.y >= bottom && r.y + r.h <= top) << n->name;
            // Asks what a press at the button's centre would reach. That is often a label or
            // picture inside it, so the search climbs to the nearest node with a button; ending
            // anywhere else means that something covers it.
            Node* hit = UiDispatch::InterfaceAt({r.x + r.w / 2, r.y + r.h / 2});
            while (hit && !hit->button) hit = hit->parent();
            EXPECT_EQ(hit, n) << n->name << " lies under " << (hit ? hit->name : "nothing");
        });
        std::vector<std::string> want(c.shown.begin(), c.shown.end());
        std::sort(shown.begin(), shown.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(shown, want);
        if (IsActive("PauseScr")) {  // the hint's price goes once it is paid
            // Only paid hints drop the price tag, and the same flag makes the next hint free.
            EXPECT_EQ(IsActive("PauseScr/Card/HintBtn/Price"), !GameManager::isIdeaRemove);
        }
    }
    // The video offer of the pause card really starts an advert.
    BootWith({1}, "pref idea 0");
    StartLevel(1);
    // The first second lets a rewarded advert load; the offer would have nothing to show without
    // it.
    Play(
        "wait 1\ntap bound:Pause\nwait 0.5\ntap PauseScr/Card/HintBtn\nwait 0.6\ntap "
        "PauseScr/Card/VideoBtn\nframes 2");
    Play("expect advert rewarded");
}

TEST_F(GameFlow, SkipPaysTwoIdeasAndWins) {
    BootWith({1});
    StartLevel(1);
    // A fresh install starts with two ideas, exactly the price of the skip.
    Play("tap bound:OpenSkipScr\nwait 0.5\ntap bound:Skip\nwait 0.7");
    // The skip wins at once but opens the win screen with the usual delay: closed at 0.7 s, open
    // at 2.1 s.
    Play(
        "expect pref idea 0\nexpect state isWin true\nexpect inactive SkipScr!Skip\nexpect inactive "
        "WinScr\nwait 1.4");
    Play("expect active WinScr");
    // Pause and skip do nothing once the level is won.
    Play("tap bound:OpenSkipScr\nframes 2\nexpect inactive SkipScr!Skip");
}

// The skip is offered for the count the card opened with; when ideas are spent behind it
// before the press (the top bar's hint can be reached once a lost level's restart has taken
// the backdrop away), the press pays nothing and the card offers the video instead.
TEST_F(GameFlow, SkipWithTheCountGoneBelowTwoBehindTheCardPaysNothing) {
    BootWith({1});
    StartLevel(1);
    // Lowers the count after the card has opened with the skip on offer, so the card and the
    // stored count disagree at the press.
    Play("tap bound:OpenSkipScr\nwait 0.5\nexpect active SkipScr!Skip/Card/SkipBtn\npref idea 1");
    // The price is checked again at the press. Going by the open card alone would take the count
    // to -1 and win the level.
    Play("tap bound:Skip\nwait 0.7\nexpect pref idea 1\nexpect state isWin false");
    Play("expect inactive SkipScr!Skip/Card/SkipBtn\nexpect active SkipScr!Skip/Card/VideoBtn");
}

TEST_F(GameFlow, ClosingTwiceWithinTheAnimationClosesOnceButClicksTwice) {
    BootWith({1});
    StartLevel(1);
    Play("tap bound:Pause\nwait 0.5");
    auto* pause = Need("PauseScr")->Get<Pause>();
    int clicks = Count("click");
    // The popup flag drops at once while the card is still moving out, so the second call finds it
    // closed and adds just its click.
    pause->ClosePauseScr();
    Seconds(0.2f);
    pause->ClosePauseScr();
    EXPECT_EQ(Count("click"), clicks + 2);
    EXPECT_FALSE(GameManager::isPopupOpen);
    // Together 0.7 s after the first close, which is enough for the card to be gone.
    Seconds(0.5f);
    EXPECT_FALSE(IsActive("PauseScr"));
}

TEST_F(GameFlow, RestartKeepsAPaidHintWhileStartingAgainChargesAgain) {
    BootWith({1}, "pref idea 3");
    StartLevel(1);
    Play("tap bound:Pause\nwait 0.5\ntap PauseScr/Card/HintBtn\nframes 2\nexpect pref idea 2");
    Play(
        "tap bound:Restart\nwait 1\nexpect level 1\ntap bound:Pause\nwait 0.5\ntap "
        "PauseScr/Card/HintBtn\nframes 2");
    // Still 2: a restart is the same visit to the level, so the hint bought before it stays paid.
    Play("expect pref idea 2");
    Play("wait 0.5\ntap bound:Level\nwait 1\nexpect state GamePhase Menu_Phase");  // once the card has popped
                                                                                   // up
    EXPECT_EQ(LevelsUnderContainer(), 0);
    // Starting from the grid is a new visit: the paid hint is forgotten and the next one takes the
    // count from 2 to 1.
    StartLevel(1);
    Play("tap bound:Pause\nwait 0.5\ntap PauseScr/Card/HintBtn\nframes 2\nexpect pref idea 1");
}

TEST_F(GameFlow, TopBarShowsHighestLevelInMenusAndCurrentLevelInPlay) {
    // The highest level and the level played differ, so the text shows which of the two the top
    // bar uses.
    BootWith({2}, "pref level 7");
    Play("tap bound:PlayBtn\nwait 0.6");
    Play(
        "expect text TopBar/LevelText \"Level 7\"\nexpect active TopBar/BackBtn\nexpect inactive "
        "TopBar/PauseBtn");
    StartLevel(2);
    Play(
        "expect text TopBar/LevelText \"Level 2\"\nexpect inactive TopBar/BackBtn\nexpect active "
        "TopBar/PauseBtn");
    // The 2 is the starting count, as no ideas were stored for this run.
    Play("expect active TopBar/SkipBtn\nexpect text TopBar/Idea/Count \"2\"");
}

TEST_F(GameFlow, StaticsOutliveAReloadOfTheMainScene) {
    BootWith({1});
    StartLevel(1);
    Seconds(3.0f);
    // Set by hand, as if a hint had been paid, to see whether the reload clears it.
    GameManager::isIdeaRemove = true;
    int played = GameManager::seconsPlaying;
    // Three seconds pass, but the count is in whole seconds and begins with the level, so one less
    // is accepted.
    EXPECT_GE(played, 2);
    Play("tap bound:Pause\nwait 0.5\ntap bound:Home\nframes 2");
    // Just the phase goes back to the menu. The others live in statics and not in the scene, so a
    // reload alone must not be relied on to clear them.
    Play("expect state GamePhase Menu_Phase\nexpect state currentLevel 1\nexpect state isIdeaRemove true");
    EXPECT_EQ(GameManager::seconsPlaying, played);
}

TEST_F(GameFlow, EveryPressLeavesOneTapEffectAtThePointer) {
    BootWith({});
    Node* layer = Need("TapLayer");
    Tap(Vec2{1.0f, -2.0f});
    // One press, one effect: a second child would mean that press and release both made one.
    ASSERT_EQ(layer->childCount(), 1);
    Vec3 p = layer->child(0)->position();
    EXPECT_NEAR(p.x, 1.0f, 0.02);
    EXPECT_NEAR(p.y, -2.0f, 0.02);
    EXPECT_EQ(p.z, 0.0f);
    // and its burst starts there, not where the template was made
    auto& burst = layer->child(0)->particles->particles;
    ASSERT_FALSE(burst.empty());
    // The tolerance is wider than for the node, because the particles have already begun to
    // spread.
    EXPECT_NEAR(burst[0].pos.x, 1.0f, 0.3);
    EXPECT_NEAR(burst[0].pos.y, -2.0f, 0.3);
}

TEST_F(GameFlow, OMarksStayUntilTheNextLevelStarts) {
    BootWith({1, 2});
    StartLevel(1);
    auto* root = FindController<RootGameobject>();
    root->PlayO(Need("Spot"));
    // Moving the spot before the second mark shows that a mark takes the position at the moment of
    // the call and doesn't follow it afterwards.
    Puzzle()->spot->SetPosition({-1, 1, 0});
    root->PlayO(Need("Spot"));
    Seconds(1.0f);
    EXPECT_TRUE(root->oEff[0]->activeSelf());
    EXPECT_NEAR(root->oEff[1]->position().x, -1.0f, 1e-4);
    // The index of the next free mark: two have been used, 0 and 1.
    EXPECT_EQ(root->oEffIndext, 2);
    // The win and its screen leave the marks alone; it is the start of level 2 that clears them.
    WinAndNext();
    EXPECT_FALSE(root->oEff[0]->activeSelf());
    EXPECT_FALSE(root->oEff[1]->activeSelf());
}

// The frame-time run names the screen each frame shows: level 1's walkthrough passes the
// home screen, the grid, the level, the win popup and the transition to level 2 (the script
// ends behind its curtain), in order.
TEST(FrameTimes, EachFrameIsTimedAndNamedForItsScreen) {
    test::TempDir dir("aha-frame-times");
    std::string out = dir.file("frames.tsv");
    // Runs the real program as a separate process, without a window and with a silent audio
    // driver, so it needs neither display nor sound card. Its output is thrown away; the exit code
    // and the written table are what is checked.
    std::string cmd = std::string("cd '") + AHA_SOURCE_DIR + "' && SDL_AUDIODRIVER=dummy " + AHA_BINARY +
                      " --headless --fresh --script tests/levels/level_1.play --frame-times '" + out +
                      "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(out);
    std::string line, last;
    std::vector<std::string> order;
    long frames = 0, peak = 0;
    while (std::getline(in, line)) {
        // The prefix is 14 characters long with its tab, so the number begins at index 14. It has
        // to be read here, before the next check drops all lines that start with '#'.
        if (line.rfind("# peak_rss_kb\t", 0) == 0) peak = std::stol(line.substr(14));
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f;
        size_t at = 0;
        // Splits on tabs and keeps empty fields. The loop ends at the last tab, so the final field
        // is added after it: "a\tb" gives a in the loop and b below.
        for (size_t tab; (tab = line.find('\t', at)) != std::string::npos; at = tab + 1)
            f.push_back(line.substr(at, tab - at));
        f.push_back(line.substr(at));
        ASSERT_EQ(f.size(), 8u) << line;
        // Fields 3 and 4 are times of the frame. One of them may be 0, but a frame with both at 0
        // was not timed.
        EXPECT_GT(std::stod(f[3]) + std::stod(f[4]), 0) << line;
        ++frames;
        // Records a screen only when it changes, so home, home, level grid becomes home, level
        // grid.
        if (f[2] != last) order.push_back(last = f[2]);
    }
    EXPECT_GT(frames, 500);
    EXPECT_GT(peak, 0);
    // Gives the place where a screen first appears, or the size of the list if it never does. That
    // is why each place is compared with the size before the order is checked; missing screens at
    // the end would otherwise pass as sorted.
    auto at = [&](const std::string& s) { return std::find(order.begin(), order.end(), s) - order.begin(); };
    std::vector<long> seen = {at("home"), at("level grid"), at("level 1"), at("win popup"), at("transition")};
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_LT(seen[i], static_cast<long>(order.size())) << i;
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

}  // namespace
}  // namespace aha
