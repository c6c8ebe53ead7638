// The boat screen on the real main scene: what it shows when it comes in, the build timeline
// of PlayAnim to the tenth of a second, and the hand-over from the win screen after five new
// levels and back to the next level.
#include <filesystem>
#include <fstream>

#include "core/data.h"
#include "core/game_manager.h"
#include "core/root_gameobject.h"
#include "core/storage.h"
#include "core/win.h"
#include "progression/dong_thuyen.h"
#include "support/fixture.h"

namespace aha {
namespace {

class Boat : public test::EngineTest {
  protected:
    void BootWith(const std::string& prefs) {
        Boot("");
        Play(prefs);
        Boot("PlayOk");
        Seconds(1.5f);
        Play("tap DailyScr/CloseBtn\nwait 0.5");  // a fresh store has a gift waiting
    }
    RootGameobject* Root() { return FindController<RootGameobject>(); }
    DongThuyen* Screen() { return Root()->dongThuyen.get(); }
    Node* Part(int k) { return Screen()->woodList[k].get(); }
    std::vector<int> BuiltParts() {
        std::vector<int> built;
        for (int k = 0; k < static_cast<int>(Screen()->woodList.size()); ++k)
            if (Part(k)->activeSelf()) built.push_back(k);
        return built;
    }
    std::string Counter() { return Screen()->woodText->FindText()->text; }
    int Flying() {
        int n = 0;
        for (Node* c : Screen()->node()->children())
            n += !c->destroyed() && c->name.rfind("FlyingWood_", 0) == 0;
        return n;
    }
    // As the win screen does it: the screen slides in and the build starts in the same frame.
    void StartBuild() {
        anim::Play(Root()->node(), "FixShipInGame", 3);
        Screen()->PlayAnim();
        elapsed_ = 0;
    }
    // Runs the game on to `seconds` after StartBuild.
    void At(float seconds) {
        int target = static_cast<int>(seconds * 60 + 0.5f);
        Frames(target - elapsed_);
        elapsed_ = target;
    }
    int elapsed_ = 0;
};

TEST_F(Boat, ComingInShowsTheStoredPartsAndCount) {
    struct Case {
        int phase, wood;
        std::vector<int> built;
    };
    for (const Case& c : {Case{0, 0, {}}, Case{3, 2, {0, 1, 2}}, Case{7, 4, {0, 1, 2, 3, 4, 5, 6}},
                          Case{9, 1, {0, 1, 2, 3, 4, 5, 6}}}) {
        SCOPED_TRACE(c.phase);
        BootWith("pref WoodPhase " + std::to_string(c.phase) + "\npref wood " + std::to_string(c.wood));
        EXPECT_FALSE(IsActive("BoatScr"));  // out of sight, off
        Play("tap bound:DongThuyen\nwait 0.5\nexpect near BoatScr 0,0\nexpect active BoatScr/BackBtn");
        EXPECT_EQ(BuiltParts(), c.built);
        EXPECT_EQ(Counter(), std::to_string(c.wood));
        EXPECT_FALSE(Screen()->nextLevel->activeSelf());
        EXPECT_TRUE(LogHas("*WOOD PHASE " + std::to_string(c.phase)));
        // back home the screen goes off, and comes in again with what the store holds now
        Play(
            "tap BoatScr/BackBtn\nwait 0.5\nexpect inactive BoatScr\npref wood 3\ntap bound:DongThuyen\nwait "
            "0.5");
        EXPECT_EQ(Counter(), "3");
    }
}

TEST_F(Boat, BuildTimeline) {
    BootWith("pref level 11\npref wood 5\npref WoodPhase 1");
    StartBuild();
    ASSERT_TRUE(IsActive("BoatScr"));
    Node* deck = Part(1);  // highest level 11: phase 2
    EXPECT_EQ(Counter(), "5");
    EXPECT_FALSE(Screen()->nextLevel->activeSelf());
    EXPECT_FALSE(deck->activeSelf());

    // the outcome is stored at once; the screen shows it as the pieces fly
    EXPECT_EQ(Storage::GetWood(), 0);
    EXPECT_EQ(Storage::GetWoodPhase(), 2);
    At(2.95f);
    EXPECT_EQ(Counter(), "5");
    EXPECT_EQ(Flying(), 0);
    // one piece leaves every tenth of a second from 3.0 s and the counter follows it down
    for (int i = 0; i < 5; ++i) {
        At(3.05f + 0.1f * static_cast<float>(i));
        SCOPED_TRACE(i);
        EXPECT_EQ(Counter(), std::to_string(4 - i));
        EXPECT_EQ(Flying(), i + 1);
    }

    // pieces land from 4.0 s, a tenth apart; the part stays hidden until the fifth
    At(4.25f);
    EXPECT_EQ(Flying(), 2);
    EXPECT_FALSE(deck->activeSelf());
    EXPECT_EQ(deck->siblingIndex(), deck->parent()->childCount() - 1);  // brought to the front
    At(4.38f);
    EXPECT_FALSE(deck->activeSelf());
    EXPECT_FALSE(IsActive("BoatScr/StarBurst"));
    At(4.48f);
    EXPECT_EQ(Flying(), 0);
    EXPECT_TRUE(deck->activeSelf());
    EXPECT_GT(deck->localScale.x, 1.0f);  // pulsing
    Play("expect sound starEff\nexpect active BoatScr/WoodPile\nexpect active BoatScr/NextBtn");
    Vec3 hull = Part(0)->position();
    EXPECT_NEAR(WorldPoint("BoatScr/StarBurst").x, hull.x, 0.01);
    EXPECT_NEAR(WorldPoint("BoatScr/StarBurst").y, hull.y, 0.01);
    EXPECT_LT(Screen()->nextLevel->localScale.x, 1.0f);  // still popping up

    At(5.6f);
    EXPECT_FLOAT_EQ(Screen()->nextLevel->localScale.x, 1.0f);
    EXPECT_FLOAT_EQ(deck->localScale.x, 1.0f);
    EXPECT_FLOAT_EQ(deck->localScale.z, 0.0f);
    EXPECT_NEAR(Screen()->woodRemove->position().y, Screen()->woodpos->position().y + 1, 0.01);
    EXPECT_EQ(Counter(), "0");
    EXPECT_EQ(BuiltParts(), (std::vector<int>{0, 1}));
}

// The part comes from the highest level, whatever the stored phase says; built parts stay.
TEST_F(Boat, PartFollowsTheHighestLevel) {
    struct Case {
        int level, storedPhase;
        std::vector<int> built;
    };
    for (const Case& c : {Case{6, 0, {0}}, Case{11, 5, {0, 1, 2, 3, 4}}, Case{36, 2, {0, 1, 6}},
                          // below level 5 there is no part to build: the pieces still land and
                          // the way on to the next level still appears
                          Case{4, 1, {0}}}) {
        SCOPED_TRACE(c.level);
        BootWith("pref level " + std::to_string(c.level) + "\npref wood 5\npref WoodPhase " +
                 std::to_string(c.storedPhase));
        StartBuild();
        At(5.6f);
        EXPECT_EQ(BuiltParts(), c.built);
        EXPECT_EQ(Storage::GetWoodPhase(), c.storedPhase + 1);
        EXPECT_EQ(Flying(), 0);
        EXPECT_TRUE(Screen()->nextLevel->activeSelf());
    }
}

// A stand-in level that the test solves directly.
class StandInPuzzle : public Controller {
  public:
    static void Describe(ClassBuilder<StandInPuzzle>&) {}
    void Solve() {
        RootGameobject::Of(node())->PlayWinEff(node());
        GameManager::Win();
    }
};

class BoatAfterLevels : public Boat {
  protected:
    void SetUp() override {
        Boat::SetUp();
        static bool registered = false;
        if (!registered) RegisterController<StandInPuzzle>("StandInPuzzle");
        registered = true;
    }
    void Install(int n) {
        auto file = std::filesystem::path(dataDir()) / ("level_" + std::to_string(n) + ".json");
        std::ofstream(file) << R"({"format":1,"root":{"name":"Level_)" << n
                            << R"(","controllers":[{"class":"Level"},{"class":"StandInPuzzle"}]}})";
        DataGane::_dataSta->LevelList[n] = engine().content().GetTemplate(file.string());
    }
    void WinLevel(int n) {
        Play("start " + std::to_string(n) + "\nframes 2");
        FindController<StandInPuzzle>()->Solve();
        Seconds(2.1f);
        Play("expect active class:Win\ntap WinScr/NextBtn");
    }
};

TEST_F(BoatAfterLevels, FifthNewLevelBuildsAndLeadsOn) {
    BootWith("pref level 5\npref wood 4\npref WoodPhase 0");
    Install(5);
    Install(6);
    WinLevel(5);
    // What the step changed is on disk by the end of the frame of the press, all of it: a kill
    // after that leaves no wood to build the part again.
    {
        Prefs disk;
        disk.Open(engine().prefs().dir());
        EXPECT_EQ(disk.GetInt("level"), 6);
        EXPECT_EQ(disk.GetInt("wood", -1), 0);
        EXPECT_EQ(disk.GetInt("WoodPhase"), 1);
    }
    Seconds(0.6f);
    Play("expect near BoatScr 0,0\nexpect inactive BoatScr/BackBtn\nexpect inactive QuestionLine");
    EXPECT_EQ(Storage::GetMaxLevel(), 6);
    EXPECT_EQ(Counter(), "5");
    Play("expect gone Level_6");
    Seconds(5);
    EXPECT_EQ(BuiltParts(), std::vector<int>{0});
    EXPECT_EQ(Storage::GetWood(), 0);
    EXPECT_EQ(Storage::GetWoodPhase(), 1);
    // the boat's own next control takes the step again: the screen slides out, level 6 starts
    Play(
        "tap BoatScr/NextBtn\nwait 1.2\nexpect level 6\nexpect inactive BoatScr\nexpect active QuestionLine");
    EXPECT_EQ(Storage::GetMaxLevel(), 6);
    EXPECT_EQ(Storage::GetWood(), 0);
}

TEST_F(BoatAfterLevels, FewerPiecesGoStraightOn) {
    BootWith("pref level 5\npref wood 3");
    Install(5);
    Install(6);
    WinLevel(5);
    Seconds(1.0f);
    Play("expect level 6\nexpect inactive BoatScr");
    EXPECT_EQ(Storage::GetWood(), 4);
}

}  // namespace
}  // namespace aha
