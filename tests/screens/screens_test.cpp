// Front-end screens on the real scenes: the splash's load and bar, the back key and the quit
// popup, the level grid's looks, the transition mask, and the development aids.
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "core/data.h"
#include "core/root_gameobject.h"
#include "core/storage.h"
#include "core/win.h"
#include "platform/draw/frame_meter.h"
#include "platform/scene/draw_order.h"
#include "screens/back_key.h"
#include "screens/home_screen.h"
#include "screens/level_btn.h"
#include "screens/splash_screen.h"
#include "support/fixture.h"
#include "support/temp_dir.h"

namespace aha {
namespace {

class Screens : public test::EngineTest {};

TEST_F(Screens, SplashLoadsTheMainSceneOnceWithTheBarOneFrameBehind) {
    Boot("Splash");
    auto* splash = FindController<SplashScreen>();
    ASSERT_NE(splash, nullptr);
    Node* bar = splash->loadingBar.get();
    ASSERT_TRUE(bar && bar->sprite);
    EXPECT_EQ(splash->asyncOperation(), nullptr) << "the load waits for the first frame step";
    EXPECT_EQ(engine().sceneLoads(), 1);

    testing::internal::CaptureStderr();  // info lines are quiet: what shows is warning or worse
    // reads[k]: the progress the controller sees in frame k+1 (0 before the load exists). The
    // bar drawn after a frame shows the reading of the frame before.
    std::vector<float> reads;
    float lastHeight = 0;  // of the bar in the last frame the splash was drawn
    while (engine().sceneName() == "Splash" && reads.size() < 240) {
        reads.push_back(splash->asyncOperation() ? splash->asyncOperation()->progress : 0);
        Frames(1);
        if (engine().sceneName() != "Splash") break;
        EXPECT_FLOAT_EQ(bar->sprite->size.x, 2);
        float want = reads.size() >= 2 ? 14.5f * reads[reads.size() - 2] : 0;
        EXPECT_FLOAT_EQ(bar->sprite->size.y, want) << "frame " << reads.size();
        lastHeight = bar->sprite->size.y;
    }
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("[error] SPLASH\n"), std::string::npos);
    EXPECT_EQ(err.find("[error] 0\n"), std::string::npos) << "the progress stays off a quiet run's output";
    const auto& lines = engine().log().lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "0.3"), lines.end()) << "the progress, in the log";
    EXPECT_GT(reads.size(), 3u) << "the load is spread over frames";
    // Long enough to be seen, the bar filling all the way in steps a player can follow.
    EXPECT_GE(reads.size(), 60u) << "the splash shows for at least a second";
    EXPECT_FLOAT_EQ(lastHeight, 14.5f) << "the bar shows full before the main scene";
    EXPECT_GE(std::set<float>(reads.begin(), reads.end()).size(), 10u) << "the bar fills in many steps";
    EXPECT_TRUE(std::is_sorted(reads.begin(), reads.end())) << "and never goes back";
    ASSERT_EQ(engine().sceneName(), "PlayOk");
    Seconds(2);
    EXPECT_EQ(engine().sceneLoads(), 2) << "one load of the main scene";
    EXPECT_TRUE(IsActive("HomeScr"));
}

// ---- back key and quit popup ----
class QuitPopupTest : public test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Boot("PlayOk");
        Frames(1);
        popup = Find("QuitPopup", true);
        ASSERT_NE(popup, nullptr);
    }
    Node* popup = nullptr;
};

TEST_F(QuitPopupTest, BackPressesDuringACloseAreIgnoredUntilItIsDone) {
    Back();
    Seconds(0.7f);
    ASSERT_TRUE(popup->activeSelf());
    Back();  // close
    Seconds(0.3f);
    EXPECT_TRUE(popup->activeSelf());
    Back();  // inside the close's guard: must not count as a new open
    Seconds(0.4f);
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_FALSE(Find("QuitBG", true)->activeSelf());
    Back();  // the guard is over: opens again
    Frames(1);
    EXPECT_TRUE(popup->activeSelf());
}

TEST_F(QuitPopupTest, CancelClosesWithoutTheGuardAndQuitQuits) {
    Back();
    Seconds(0.7f);
    Tap("QuitPopup/CancelBtn");
    Seconds(0.65f);
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_FALSE(Find("QuitBG", true)->activeSelf());
    EXPECT_FALSE(FindController<BackKeyHandle>()->isDoing());
    Back();
    Frames(1);
    ASSERT_TRUE(popup->activeSelf());
    Seconds(0.7f);
    EXPECT_FALSE(engine().services().quitRequested());
    Tap("QuitPopup/QuitBtn");
    EXPECT_TRUE(engine().services().quitRequested());
}

// ---- level grid ----
TEST_F(Screens, GridLooksFollowTheHighestLevel) {
    struct Case {
        int max;
        int current;  // 0: none
    } cases[] = {{1, 1}, {7, 7}, {41, 0}};
    for (auto c : cases) {
        SCOPED_TRACE(c.max);
        Boot("");
        Play("pref level " + std::to_string(c.max));
        Boot("PlayOk");
        FindController<HomeScreen>()->PlayBtn();  // at 41 the no-new-levels notice covers PLAY
        Seconds(0.6f);
        for (int n = 1; n <= 40; ++n) {
            std::string b = "LevelBtn_" + std::to_string(n) + "/";
            bool locked = n > c.max, done = n < c.max;
            ASSERT_EQ(Find(b + "Locked") != nullptr, locked) << n;
            ASSERT_EQ(Find(b + "Done") != nullptr, done) << n;
        }
        EXPECT_EQ(TextOf("LevelBtn_7/Number"), "07");
        EXPECT_EQ(TextOf("LevelBtn_10/Number"), "10");
        Vec3 marker = Need("QuestionMark")->position();
        if (c.current) {
            Vec3 btn = Need("LevelBtn_" + std::to_string(c.current))->position();
            EXPECT_NEAR(marker.x, btn.x, 1e-4);
            EXPECT_NEAR(marker.y, btn.y - 0.5f, 1e-4);
        } else {
            EXPECT_LT(marker.y, -5) << "no button is current: the marker stays off screen";
        }
    }
}

// A finished button and the current one must not look alike: the finished look covers the
// whole button in a colour of its own, and the current button shows none of it.
TEST_F(Screens, FinishedAndCurrentLevelButtonsLookApart) {
    Boot("PlayOk");
    Play("pref level 3\nrestart\nwait 0.5\ntap bound:PlayBtn\nwait 0.6");
    Node* finished = Need("LevelBtn_2");
    Node* done = Need("LevelBtn_2/Done");
    EXPECT_FALSE(IsActive("LevelBtn_3/Done"));
    ASSERT_TRUE(finished->image && done->image);
    Rect b = finished->WorldRect(), d = done->WorldRect();
    EXPECT_LE(d.x, b.x + 1e-3f);
    EXPECT_LE(d.y, b.y + 1e-3f);
    EXPECT_GE(d.x + d.w, b.x + b.w - 1e-3f);
    EXPECT_GE(d.y + d.h, b.y + b.h - 1e-3f);
    EXPECT_NE(done->image->picture.shape.fill, finished->image->picture.shape.fill);
    EXPECT_EQ(TextOf("LevelBtn_2/Done"), "02") << "the number shows on the finished look too";
}

// A finger down on an open level's button foresees that level, for its pictures to be made
// while the finger lifts; a locked one foresees nothing.
TEST_F(Screens, AFingerDownOnAnOpenLevelsButtonForeseesTheLevel) {
    Boot("PlayOk");
    Play("pref level 5\nrestart\nwait 0.5\ntap bound:PlayBtn\nwait 0.6");
    auto newest = [&]() -> const Proto* {  // of the templates foreseen (not the parts of the scene)
        const auto& c = engine().coming();
        for (auto it = c.rbegin(); it != c.rend(); ++it)
            if (it->proto) return it->proto.get();
        return nullptr;
    };
    EXPECT_EQ(newest(), DataGane::GetLevel(5).proto.get()) << "the grid's newest, as it shows";
    Press("LevelBtn_8");
    Release();
    EXPECT_EQ(newest(), DataGane::GetLevel(5).proto.get()) << "locked";
    Press("LevelBtn_2");
    EXPECT_EQ(newest(), DataGane::GetLevel(2).proto.get());
    Release();
}

// The question line sits on a card of its own that takes the other end of the scale from its
// letters, so it reads over any picture: black letters on light (level 6's night sky), white
// ones on dark (level 8).
TEST_F(Screens, TheQuestionLineReadsOnACardAgainstItsLetters) {
    Boot("PlayOk");
    auto luma = [](Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; };
    for (int level : {6, 8}) {
        SCOPED_TRACE(level);
        Play("pref level 8\nstart " + std::to_string(level) + "\nwait 1");
        Node* q = Need("SelectLevelScr/QuestionLine");
        ASSERT_TRUE(q->text && q->image);
        Color fill = q->image->picture.shape.fill, tint = q->image->color;
        Color card{fill.r * tint.r, fill.g * tint.g, fill.b * tint.b, fill.a * tint.a};
        EXPECT_GT(card.a, 0.6f);
        EXPECT_GT(std::fabs(luma(card) - luma(q->text->color)), 0.6f);
    }
}

// A daily bonus waiting when home comes up is foreseen, for its card's pictures to be made
// before the rest of the scene's in the second before it opens; one taken today is not. A
// finger down on a button that slides a panel in foresees that panel, and the level grid is
// foreseen as it begins to slide in.
TEST_F(Screens, PanelsAboutToComeAreForeseen) {
    auto foreseen = [&](const char* panel) {
        const Node* card = Find(panel, true);
        EXPECT_NE(card, nullptr) << panel;
        const auto& c = engine().coming();
        return std::any_of(c.begin(), c.end(), [&](const Engine::Coming& k) { return k.part.get() == card; });
    };
    Boot("PlayOk");
    EXPECT_TRUE(foreseen("DailyScr")) << "a fresh store: the bonus waits";
    Play("date 2026-03-09\npref today \"03/09\"\nrestart\nwait 0.5");
    EXPECT_FALSE(foreseen("DailyScr")) << "taken today";
    for (const char* panel : {"SettingScr", "IdeaScr", "DailyScr"}) EXPECT_FALSE(foreseen(panel));
    for (auto [button, panel] : {std::pair{"SettingsBtn", "SettingScr"}, std::pair{"IdeaBtn", "IdeaScr"}}) {
        SCOPED_TRACE(button);
        Play("restart\nwait 0.5");
        Press(std::string("HomeScr/") + button);
        EXPECT_TRUE(foreseen(panel));
        Release();
        Play("wait 0.6");
        EXPECT_NEAR(Need(panel)->position().y, 0, 1e-3f) << "opened as before";
    }
    // the level grid as it slides in from home, and back from a level through the pause card
    Play("restart\nwait 0.5");
    EXPECT_FALSE(foreseen("SelectLevelScr/Grid"));
    Play("tap bound:PlayBtn\nwait 0.1");
    EXPECT_TRUE(foreseen("SelectLevelScr/Grid"));
    Play("wait 0.6\ntap LevelBtn_1\nwait 1.5");
    for (const char* other : {"DailyScr", "SettingScr", "IdeaScr", "PauseScr"})
        engine().ForeseePart(Find(other, true));  // the grid's entry pushed out
    EXPECT_FALSE(foreseen("SelectLevelScr/Grid"));
    Play("tap bound:Pause\nwait 0.6\ntap PauseScr/Card/LevelsBtn\nwait 0.1");
    EXPECT_TRUE(foreseen("SelectLevelScr/Grid"));
}

// Screens keep to their own layers: the idea pill of the menus' top bar wholly on screen, a
// level sliding in beside the grid instead of across its buttons, the question line under
// every dimmer, and the rate prompt covering the whole win card under it.
TEST_F(Screens, ScreensKeepToTheirLayers) {
    Boot("PlayOk");
    // today's daily bonus taken, so that its screen does not come up over the level
    Play("date 2026-03-09\npref today \"03/09\"\npref level 3\npref idea 10\nrestart\nwait 0.5");
    Play("tap bound:PlayBtn\nwait 0.6");
    const float side = kCanvasWidth / 2 / kPixelsPerUnit;
    // with room for its outline, which is drawn round its rectangle
    const float margin = 16 / kPixelsPerUnit;
    Rect pill = Need("TopBar/Idea")->WorldRect();
    EXPECT_GE(pill.x, -side + margin);
    EXPECT_LE(pill.x + pill.w, side - margin);

    Need("LevelBtn_2")->Get<LevelBtn>()->StartGame();
    Node* container = FindController<RootGameobject>()->level.get();
    for (int f = 0; f < 40; ++f) {
        Frames(1);
        Node* grid = Find("SelectLevelScr/Grid");
        if (!grid) break;  // switched off once it is out of sight
        Rect g = grid->WorldRect();
        float levelLeft = container->child(0)->position().x - side;
        EXPECT_GE(levelLeft, g.x + g.w - 1e-3f) << "frame " << f;
    }
    auto drawIndex = [&](const std::string& target) {
        Node* n = Need(target);
        auto order = DrawOrder(engine());
        for (size_t i = 0; i < order.size(); ++i)
            if (order[i].node == n) return static_cast<int>(i);
        return -1;
    };
    Play("wait 1\ntap bound:Pause\nwait 0.5");
    EXPECT_LT(drawIndex("QuestionLine"), drawIndex("PauseBG"));
    Play("tap PauseScr/Card/CloseBtn\nwait 0.7");

    FindController<Win>(true)->currentLevel = 2;  // as after leaving level 2: the prompt is due
    Play("tap bound:OpenSkipScr\nwait 0.5\ntap bound:Skip\nwait 3.5\nexpect active RatePopup");
    EXPECT_LT(drawIndex("QuestionLine"), drawIndex("WinScr/Dim"));
    EXPECT_LT(drawIndex("QuestionLine"), drawIndex("RatePopup/Shade"));
    Rect rate = Need("RatePopup/Card")->WorldRect(), win = Need("WinScr/Card")->WorldRect();
    EXPECT_LE(rate.x, win.x);
    EXPECT_LE(rate.y, win.y);
    EXPECT_GE(rate.x + rate.w, win.x + win.w);
    EXPECT_GE(rate.y + rate.h, win.y + win.h);
}

// ---- transition mask ----
TEST_F(Screens, TransitionMaskRunsOnlyWhenItGoesFromInactiveToActive) {
    Boot("PlayOk");
    Frames(1);
    Node* trans = Find("TransMask", true);
    Node* mask = Find("TransMask/Mask", true);
    ASSERT_TRUE(trans && mask);
    trans->SetActive(true);
    EXPECT_FLOAT_EQ(mask->localScale.x, 0.1f);
    Seconds(0.5f);
    EXPECT_NEAR(mask->localScale.x, 0, 1e-4);
    trans->SetActive(true);  // already active: nothing starts over
    EXPECT_NEAR(mask->localScale.x, 0, 1e-4);
    Seconds(1.5f);
    EXPECT_NEAR(mask->localScale.x, 0.1f, 1e-4);
    EXPECT_FALSE(trans->activeSelf()) << "deactivates itself after 2 s";
    mask->localScale = {0.5f, 0.5f, 0};
    trans->SetActive(true);  // a new activation runs the sequence again
    EXPECT_FLOAT_EQ(mask->localScale.x, 0.1f);
}

// The curtain opens as a circle that clears the whole screen, corners and top bar included,
// well before the mask's 2 s are over, and is closed while the mask is at nothing.
TEST_F(Screens, TransitionCurtainIsARoundOpeningThatClearsTheScreenQuickly) {
    Boot("PlayOk");
    Frames(1);
    Node* trans = Find("TransMask", true);
    ASSERT_TRUE(trans);
    trans->SetActive(true);
    Node* opening = Need("TransMask/Curtain/Opening");
    Node* dark = Need("TransMask/Curtain/Opening/Dark");
    ASSERT_TRUE(opening->sprite && dark->sprite);
    EXPECT_EQ(dark->sprite->mask, SpriteView::Mask::VisibleOutsideRound);
    const float halfDiagonal = std::hypot(kCanvasWidth / 2, kCanvasHeight / 2) / kPixelsPerUnit;
    auto diameter = [&] { return opening->sprite->size.x * std::fabs(opening->lossyScale().x); };
    Seconds(0.5f);
    EXPECT_NEAR(diameter(), 0, 1e-3) << "closed";
    Seconds(0.9f);  // 1.4 s: the mask is not half way back yet
    EXPECT_GE(diameter() / 2, halfDiagonal) << "open over the whole screen";
    Vec2 covered = dark->sprite->size;
    EXPECT_GE(covered.x, kCanvasWidth / kPixelsPerUnit);
    EXPECT_GE(covered.y, kCanvasHeight / kPixelsPerUnit);
}

// ---- development aids ----
TEST_F(Screens, FunctionKeysToggleTheDevPanels) {
    Boot("PlayOk");
    Frames(1);
    EXPECT_FALSE(IsActive("FpsDisplay/Panel"));
    EXPECT_FALSE(IsActive("AdTestPanel/Panel"));
    engine().input().PressFunctionKey(3);
    Frames(1);
    EXPECT_TRUE(IsActive("FpsDisplay/Panel"));
    EXPECT_FALSE(IsActive("AdTestPanel/Panel"));
    engine().input().PressFunctionKey(3);
    engine().input().PressFunctionKey(3);  // two presses between frames cancel out
    engine().input().PressFunctionKey(4);
    Frames(1);
    EXPECT_TRUE(IsActive("FpsDisplay/Panel"));
    EXPECT_TRUE(IsActive("AdTestPanel/Panel"));
    engine().input().PressFunctionKey(3);
    Frames(1);
    EXPECT_FALSE(IsActive("FpsDisplay/Panel"));
}

TEST_F(Screens, AdPanelButtonsReachEveryKindOfAdvert) {
    Boot("PlayOk");
    Seconds(1.5f);
    Play("tap DailyScr/Card/CloseBtn\nwait 0.6");  // a waiting daily bonus opens by itself
    engine().input().PressFunctionKey(4);
    Frames(1);
    Play("tap AdTestPanel/Panel/BannerShowBtn\nwait 1\nexpect banner shown");
    Play("tap AdTestPanel/Panel/BannerHideBtn\nwait 0.2\nexpect banner hidden");
    Play(
        "tap AdTestPanel/Panel/InterstitialBtn\nwait 2.5\nexpect advert interstitial\nadvert close\nwait "
        "0.5");
    int ideas = Storage::GetIdea();
    Play("tap AdTestPanel/Panel/RewardedBtn\nwait 1\nexpect advert rewarded");
    EXPECT_EQ(TextOf("AdTestPanel/Panel/Status"), "rewarded video asked");
    Play("wait 40\nadvert close\nwait 2");
    EXPECT_EQ(Storage::GetIdea(), ideas + 1);
}

TEST_F(Screens, CommandLineFlagsShowTheDevPanelsFromTheStart) {
    auto script = std::filesystem::path(dataDir()) / "flags.play";
    std::ofstream(script) << "frames 1\nexpect active FpsDisplay/Panel\nexpect active AdTestPanel/Panel\n";
    std::string cmd = std::string(AHA_BINARY) + " --headless --fresh --fps --ad-panel --script " +
                      script.string() + " > /dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::ofstream(script)
        << "frames 1\nexpect inactive FpsDisplay/Panel\nexpect inactive AdTestPanel/Panel\n";
    cmd = std::string(AHA_BINARY) + " --headless --fresh --script " + script.string() + " > /dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
}

// The first run from the command line: a headless run with nothing to play says what it needs
// and stops with 2; a screenshot named without an extension is a PNG.
TEST(CommandLine, HeadlessNeedsAScriptAndScreenshotsArePngs) {
    test::TempDir dir("aha-command-line");
    std::string out = dir.file("out.txt");
    std::string cmd = "timeout 20 " + std::string(AHA_BINARY) + " --headless --fresh > '" + out + "' 2>&1";
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2) << "124 is the timeout: it ran on in silence";
    std::stringstream said;
    said << std::ifstream(out).rdbuf();
    EXPECT_NE(said.str().find("--script FILE"), std::string::npos) << said.str();

    std::string script = dir.file("shot.play");
    std::ofstream(script) << "frames 1\nscreenshot first\n";
    cmd = std::string(AHA_BINARY) + " --headless --fresh --screenshots '" + dir.path + "' --script '" +
          script + "' > /dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_TRUE(std::filesystem::exists(dir.file("first.png")));
}

// Two headless runs of one script draw the same frames, to the byte: scripts' screenshots are
// compared across builds, so nothing but the script may decide a pixel. Six launches of the
// home screen, drawn every third frame, each after a restart (the renderer lives on across
// restarts, the engine and its nodes do not), then a level.
TEST(CommandLine, TwoRunsOfOneScriptDrawTheSameFrames) {
    test::TempDir dir("aha-two-runs");
    std::ostringstream play;
    int shot = 0;
    auto frames = [&](int shots) {
        for (int i = 0; i < shots; ++i) play << "frames 3\nscreenshot f" << shot++ << "\n";
    };
    play << "pref level 41\n";
    for (int launch = 0; launch < 6; ++launch) {
        play << "restart\nscreenshot f" << shot++ << "\n";
        frames(12);
    }
    play << "start 3\nscreenshot f" << shot++ << "\n";
    frames(20);
    std::string script = dir.file("twice.play");
    std::ofstream(script) << play.str();
    for (const char* run : {"a", "b"}) {
        std::filesystem::create_directories(dir.file(run));
        std::string cmd = "cd '" AHA_SOURCE_DIR "' && " + std::string(AHA_BINARY) +
                          " --headless --fresh --script '" + script + "' --screenshots '" + dir.file(run) +
                          "' > /dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    auto bytes = [](const std::string& file) {
        std::stringstream s;
        s << std::ifstream(file, std::ios::binary).rdbuf();
        return s.str();
    };
    std::vector<std::string> differ;
    for (int i = 0; i < shot; ++i) {
        std::string name = "f" + std::to_string(i) + ".png";
        std::string a = bytes(dir.file("a/" + name)), b = bytes(dir.file("b/" + name));
        ASSERT_FALSE(a.empty()) << name << " was not written";
        if (a != b) differ.push_back(name);
    }
    EXPECT_TRUE(differ.empty()) << differ.size() << " of " << shot << " frames differ, the first "
                                << (differ.empty() ? "" : differ.front());
}

TEST(FrameMeterTest, FiguresOverEachHalfSecond) {
    FrameMeter m;
    double t = 100;
    m.Tick(t);
    for (int i = 0; i < 29; ++i) m.Tick(t += 1.0 / 60);
    EXPECT_EQ(m.windows(), 0) << "not half a second yet";
    m.Tick(t += 0.05);  // one slow frame closes the window
    ASSERT_EQ(m.windows(), 1);
    double span = 29.0 / 60 + 0.05;
    EXPECT_NEAR(m.fps(), 30 / span, 1e-3);
    EXPECT_NEAR(m.averageMs(), span * 1000 / 30, 1e-3);
    EXPECT_NEAR(m.worstMs(), 50, 1e-3);
    for (int i = 0; i < 31; ++i) m.Tick(t += 1.0 / 60);
    ASSERT_EQ(m.windows(), 2);
    EXPECT_NEAR(m.fps(), 60, 1e-2);
    EXPECT_NEAR(m.worstMs(), 1000.0 / 60, 1e-3) << "the slow frame belongs to the window before";
}

}  // namespace
}  // namespace aha
