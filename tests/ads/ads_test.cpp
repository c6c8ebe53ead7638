// The adverts: the service's loads, retry waits, reward pairing and showing flag on the
// simulated network; the facade's test mode; the banner, interstitial pacing and rewarded ideas
// on the real main scene.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "ads/ad_helper.h"
#include "ads/ads_base.h"
#include "ads/ads_manager.h"
#include "core/data.h"
#include "core/game_manager.h"
#include "core/root_gameobject.h"
#include "core/storage.h"
#include "support/fixture.h"

namespace aha {
namespace {

// ---- the service on its own node, no scene --------------------------------------------------

class AdsService : public test::EngineTest {
  protected:
    // Boots a new engine each time, so a test may call it in a loop and start with clean counters.
    // It returns before a frame has run: the init is asked for but not yet answered, and no load
    // has gone out.
    AdsBase* Service(AdsFill fill = AdsFill::Fill) {
        test::BootOptions o;
        o.ads = fill;
        Boot(o);
        Node* n = engine().CreateNode("Ads");
        base = n->Add<AdsBase>();
        base->Init("inter-unit", "reward-unit", "banner-unit");
        return base;
    }
    // Seconds of game time from now until the network is asked for a load of that kind.
    float SecondsUntilLoad(const std::string& kind, float limit) {
        // The network keeps its calls as text, so a load is recognised by how its entry begins.
        // Entries already there on entry don't count. A load first seen on frame 330 gives 330 /
        // 60 = 5.5 s.
        const std::string prefix = "LoadAd " + kind;
        size_t seen = engine().ads().calls().size();
        for (int f = 1; f <= static_cast<int>(limit * 60); ++f) {
            Frames(1);
            auto& calls = engine().ads().calls();
            for (size_t i = seen; i < calls.size(); ++i)
                if (calls[i].rfind(prefix, 0) == 0) return f / 60.0f;
            seen = calls.size();
        }
        // No load within the limit; the negative value fails both the ASSERT_GE and the
        // EXPECT_NEAR checks of the callers.
        return -1;
    }
    // Matches only at the start of an entry. A short prefix such as "LoadAd interstitial" counts
    // every unit, a longer one with the unit's id counts just that unit.
    int Count(const std::string& prefix) {
        auto& calls = engine().ads().calls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                              [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
    }
    // Set by Service and owned by the engine's node. It must not be used after another boot or
    // scene load.
    AdsBase* base = nullptr;
};

TEST(AdsWait, GrowsWithFailuresInARow) {
    // From three failures on, the wait is 10 * n * n seconds: 3 gives 90, 4 gives 160, 10 gives
    // 1000. Two failures break the pattern with 30 instead of 40, and none or one give 5.
    const std::pair<int, float> cases[] = {{0, 5},   {1, 5},   {2, 30},  {3, 90},
                                           {4, 160}, {5, 250}, {6, 360}, {10, 1000}};
    for (auto [fails, wait] : cases) EXPECT_EQ(AdsBase::GetTimeToWait(fails), wait) << fails << " failures";
}

TEST_F(AdsService, InitLoadsAllThreeWithTheTestDeviceAndLogsTheStatus) {
    Service();
    // Long enough for the init answer and the three requests it sets off, but far too short for a
    // load to finish, which is why the interstitial is still unavailable below.
    Frames(2);
    EXPECT_TRUE(LogHas("gg: initStatus = SimulatedNetwork: READY"));
    EXPECT_TRUE(LogHas("gg: id = " AHA_AD_TEST_DEVICE));
    for (const char* load : {"LoadAd interstitial inter-unit test:" AHA_AD_TEST_DEVICE,
                             "LoadAd rewarded reward-unit test:" AHA_AD_TEST_DEVICE,
                             "LoadAd banner banner-unit test:" AHA_AD_TEST_DEVICE})
        EXPECT_EQ(Count(load), 1) << load;
    EXPECT_FALSE(base->IsInterstitialAvailable());
    // A simulated load takes 0.5 s to answer, so 0.6 s is just past it.
    Seconds(0.6f);
    EXPECT_TRUE(base->IsInterstitialAvailable());
    EXPECT_TRUE(base->RewardAdAvailable());
    EXPECT_TRUE(LogHas("gg: HandleAdLoaded event received"));
}

TEST_F(AdsService, FailedLoadsWaitFiveThirtyThenTenNSquaredAndASuccessStartsOver) {
    Service(AdsFill::NoFill);
    // Uses up the load that init makes, so that each measurement below starts on the frame of a
    // load.
    ASSERT_GE(SecondsUntilLoad("interstitial", 1), 0);
    // Each failure lands 0.5 s after its load; the wait runs from there.
    for (float wait : {5.0f, 30.0f, 90.0f})
        EXPECT_NEAR(SecondsUntilLoad("interstitial", 100), 0.5f + wait, 0.05f);
    // The loop ends on the request of the fourth load, whose failure has not landed yet; three
    // have.
    EXPECT_EQ(base->interstitialLoadFailTimes, 3);
    EXPECT_TRUE(LogHas("HandleInterstitialFailedToLoad: No fill."));
    EXPECT_TRUE(LogHas("HandleRewardedAdFailedToLoad: No fill."));

    // The next load (160 s later) succeeds; a close asks again at once, and that failure waits 5 s.
    engine().ads().SetFill(AdsFill::Fill);
    // The fourth load was asked for while there was no fill, so it still fails: 0.5 s for the
    // answer, then 160 s for four failures in a row. The fifth is the one that succeeds.
    EXPECT_NEAR(SecondsUntilLoad("interstitial", 200), 160.5f, 0.05f);
    Seconds(0.6f);
    EXPECT_EQ(base->interstitialLoadFailTimes, 0);
    engine().ads().SetFill(AdsFill::NoFill);
    // With fill off again, the loaded interstitial is shown and closed, and the load that follows
    // the close is bound to fail. As the count is back at 0, that is failure one: 0.5 + 5 = 5.5 s,
    // not a continuation of the long waits.
    base->ShowInterstitial();
    Frames(1);
    ASSERT_TRUE(engine().ads().CloseFullScreen());
    EXPECT_GE(SecondsUntilLoad("interstitial", 1), 0);
    EXPECT_NEAR(SecondsUntilLoad("interstitial", 10), 5.5f, 0.05f);
}

TEST_F(AdsService, TheShowingFlagStaysTenSecondsAfterAnInterstitialCloses) {
    Service();
    Seconds(0.6f);
    base->ShowInterstitial();
    // The flag is up as soon as the call returns, before the network has shown anything.
    EXPECT_TRUE(base->IsShowingAds);
    Seconds(3);
    ASSERT_TRUE(engine().ads().CloseFullScreen());
    Frames(1);  // the closed event
    // The ten seconds run from the closed event: 9 s is still inside them, and another 1.05 s
    // makes 10.05 s.
    Seconds(9);
    EXPECT_TRUE(base->IsShowingAds);
    Seconds(1.05f);
    EXPECT_FALSE(base->IsShowingAds);
    // and a fresh interstitial was asked for at once
    EXPECT_EQ(Count("LoadAd interstitial"), 2);
}

TEST_F(AdsService, NothingLoadedShowsNothingAndKeepsNoCallback) {
    Service(AdsFill::NoFill);
    // Past the 0.5 s at which the first loads fail, so both shows meet an advert that has really
    // failed instead of one still loading.
    Seconds(1);
    int runs = 0;
    base->ShowRewardedAd("Test_product_id", [&] { ++runs; });
    base->ShowInterstitial();
    // A callback left behind here could be paid by a later show that it doesn't belong to.
    EXPECT_TRUE(base->callbacks.empty());
    EXPECT_FALSE(base->IsShowingAds);
    EXPECT_TRUE(LogHas("Interstitial is not ready yet"));
    EXPECT_STREQ(engine().ads().FullScreenKind(), "none");
    EXPECT_EQ(runs, 0);
}

// The two end events of a rewarded show, in every order the network may send them.
TEST_F(AdsService, TheRewardRunsOnceOnTheSecondEndEventWhicheverComesFirst) {
    // The events are raised by hand on the advert object, which allows orders and repeats that the
    // simulated network doesn't have to produce by itself.
    struct Case {
        const char* name;
        std::vector<char> events;  // 'e' reward earned, 'c' closed
        int runs;
    };
    const Case cases[] = {
        {"earned then closed", {'e', 'c'}, 1},
        {"closed then earned", {'c', 'e'}, 1},
        {"closed without a reward", {'c'}, 0},
        {"a late duplicate after the pair", {'e', 'c', 'c'}, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Service();
        Seconds(0.6f);
        ASSERT_TRUE(base->RewardAdAvailable());
        int runs = 0;
        // Holds the shown advert. A close makes the service move on to a new one, and the
        // remaining events must still go to the old object, not to the new one.
        std::shared_ptr<RewardedAd> shown = base->rewardedAd;
        base->ShowRewardedAd("Test_product_id", [&] { ++runs; });
        EXPECT_TRUE(base->IsShowingAds);
        for (char ev : k.events) {
            if (ev == 'e')
                shown->OnUserEarnedReward(Reward{1, "Reward"});
            else
                shown->OnAdClosed();
        }
        Frames(1);
        // In the duplicate case the pair has already been settled by the first close, so the
        // second close must not pay again.
        EXPECT_EQ(runs, k.runs);
        // every close asks for a new rewarded advert at once
        EXPECT_NE(base->rewardedAd, shown);
    }
}

TEST_F(AdsService, ANewShowWithTheSameKeyReplacesAnUnfinishedCallbackAndStartsTheCountAgain) {
    Service();
    Seconds(0.6f);
    int first = 0, second = 0;
    // Kept so that its close can be raised by hand and its handlers cleared after the service has
    // moved on.
    std::shared_ptr<RewardedAd> firstAd = base->rewardedAd;
    base->ShowRewardedAd("Test_product_id", [&] { ++first; });
    Frames(1);
    // The player leaves the first advert early: closed, no reward, and it says nothing more.
    firstAd->OnAdClosed();
    // With the handlers gone, whatever the simulated network still sends for the first advert
    // can't touch the counter.
    firstAd->OnAdClosed = nullptr;
    firstAd->OnUserEarnedReward = nullptr;
    // Gives the replacement advert its 0.5 s to load.
    Seconds(0.6f);
    // The close alone counts as one end event; the reward that would have made it two never came.
    ASSERT_EQ(base->rewardEarningCounter["Test_product_id"], 1);
    ASSERT_NE(base->rewardedAd, firstAd);
    ASSERT_TRUE(base->RewardAdAvailable());

    std::shared_ptr<RewardedAd> secondAd = base->rewardedAd;
    base->ShowRewardedAd("Test_product_id", [&] { ++second; });
    // The count must start from 0. Had the 1 stayed, the first end event of the second advert
    // would already be number two and would pay before the close.
    EXPECT_EQ(base->rewardEarningCounter["Test_product_id"], 0);
    secondAd->OnUserEarnedReward(Reward{1, "Reward"});
    EXPECT_EQ(first + second, 0);
    secondAd->OnAdClosed();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(LogHas("HandleRewardedAdRewarded, amount = 1 type = Reward ProductId = Test_product_id"));
}

TEST_F(AdsService, TheRewardedQueueKeepsTheFiveNewestAndTheOlderOnesLeaveTheNetwork) {
    Service();
    Frames(1);
    // Each request creates an advert without waiting for the previous one to load, so six exist by
    // the end: one from init and these five.
    for (int i = 0; i < 5; ++i) StartTask(base, base->RequestRewardedAd(0));
    Frames(1);
    ASSERT_EQ(base->cachedRewardAds.size(), 5u);  // the first request and five more: the oldest went
    // The newest stands at the back and is also the one the next show will use, so trimming from
    // the other end can't remove it.
    EXPECT_EQ(base->cachedRewardAds.back(), base->rewardedAd);
    EXPECT_EQ(Count("create rewarded"), 6);
    // Dropping an advert from the queue must also destroy it on the network's side; six created
    // less one destroyed leaves the five in the queue.
    EXPECT_EQ(Count("destroy rewarded"), 1);
}

TEST_F(AdsService, AFailedShowIsLoggedAndAsksForNothing) {
    Service();
    Seconds(0.6f);
    base->ShowInterstitial();
    Frames(1);
    int runs = 0;
    base->ShowRewardedAd("Test_product_id", [&] { ++runs; });  // another advert is on screen
    Frames(1);
    EXPECT_TRUE(LogHas("HandleRewardedAdFailedToShow: Another advert is already on screen."));
    // Just the load from init: the failed show doesn't count as used up and asks for no
    // replacement.
    EXPECT_EQ(Count("LoadAd rewarded"), 1);
    EXPECT_EQ(runs, 0);
}

TEST_F(AdsService, AnInitAnsweredAfterTheServiceIsGoneDoesNothing) {
    Service();
    // No frame has run since Service, so the init answer is still on its way when the node goes.
    // The base pointer is dead from here on and is not used again.
    ASSERT_TRUE(engine().LoadSceneNow("PlayOk"));  // the service's node goes with the old scene
    Frames(3);
    // The unit ids tell the two services apart: these belong to the one that is gone, the one
    // below to the main scene's own.
    EXPECT_EQ(Count("LoadAd interstitial inter-unit"), 0);
    EXPECT_EQ(Count("LoadAd banner banner-unit"), 0);
    EXPECT_EQ(Count("LoadAd interstitial " AHA_AD_INTERSTITIAL_ID), 1);  // the new scene's own service
}

// ---- the facade -----------------------------------------------------------------------------

TEST_F(AdsService, TheFacadeInTestModeLoadsNothingAndGrantsARewardAtOnce) {
    Boot();
    Node* n = engine().CreateNode("Ads");
    n->Add<AdsBase>();
    auto* m = n->Add<AdsManager>();
    m->adsBase = n->Get<AdsBase>();
    // Set before the first frame, because the facade starts on that frame and would otherwise
    // initialise the network.
    m->IsEditor = true;
    Seconds(1);
    EXPECT_EQ(Count("Initialize"), 0);
    int runs = 0;
    m->ShowRewardedAd("Test_product_id", [&] { ++runs; });
    // The callback runs inside the call, with no frame and no end events in between.
    EXPECT_EQ(runs, 1);
    m->ShowBanner();
    m->HideBanner();
    m->ShowInterstitial();
    for (const char* line : {"gg: ShowRewardedAd Editor", "gg: Show Banner in Editor", "gg: Hide Banner",
                             "gg: ShowInterstitial Editor"})
        EXPECT_TRUE(LogHas(line)) << line;
    // In test mode the two questions get different answers: no rewarded advert is reported
    // although a show pays, while an interstitial is reported.
    EXPECT_FALSE(m->RewardAdAvailable());
    EXPECT_TRUE(m->InterstitialAvailable());
}

TEST_F(AdsService, TheFacadeWithoutAServiceSaysSoOnceAndShowsNothing) {
    Boot();
    auto* m = engine().CreateNode("Ads")->Add<AdsManager>();
    // Leaves test mode, which would answer for itself and hide that the service is missing.
    m->IsEditor = false;
    Frames(1);
    EXPECT_TRUE(LogHas("Need to add adsBase object"));
    int runs = 0;
    m->ShowRewardedAd("Test_product_id", [&] { ++runs; });
    m->ShowInterstitial();
    m->ShowBanner();
    // Without a service the callback is dropped, not paid.
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(m->RewardAdAvailable());
    EXPECT_FALSE(m->IsShowingAds());
    EXPECT_EQ(Count("Initialize"), 0);
}

// ---- the game's adverts on the main scene ---------------------------------------------------

class GameAds : public test::EngineTest {
  protected:
    void BootGame(AdsFill fill = AdsFill::Fill, bool testMode = false) {
        // Today's daily gift already taken: its screen stays away and takes no taps.
        test::BootOptions o;
        // The clock's day and the day stored below have to be the same one, or the gift counts as
        // not yet taken. The first boot has no scene and just stores the value; the second starts
        // the main scene, which then finds it.
        o.date = "2026-03-09";
        Boot(o);
        Play("pref today \"03/09\"");
        o.scene = "PlayOk";
        o.ads = fill;
        Boot(o);
        helper = FindController<AdHelper>();
        ASSERT_NE(helper, nullptr);
        ASSERT_NE(helper->Ads.get(), nullptr);
        helper->Ads->IsEditor = testMode;  // before the first frame starts the facade
        Frames(1);
    }
    // A rewarded advert watched to the end, as the player does it.
    void WatchRewarded() {
        // Needs a loaded rewarded advert, so callers first let at least the 0.5 s of a load pass.
        // The assertions here only leave this helper; a test goes on after a failure and has to
        // check what it needs itself.
        helper->CallVideoAd();
        Frames(1);
        ASSERT_STREQ(engine().ads().FullScreenKind(), "rewarded");
        Seconds(5.1f);
        ASSERT_TRUE(engine().ads().CloseFullScreen());
        Frames(1);
    }
    // The bulb exists only while it flies, so null means that no flight is under way.
    Node* Bulb() { return Find("Ads/BulbSpawn/Bulb"); }
    AdHelper* helper = nullptr;
};

TEST_F(GameAds, TheBannerIsAskedForFiveSecondsAfterStart) {
    BootGame();
    // Brackets the delay: 4.9 s is before it, 5.1 s after it.
    Seconds(4.9f);
    EXPECT_FALSE(engine().ads().BannerShown());
    Seconds(0.2f);
    EXPECT_TRUE(engine().ads().BannerShown());
    helper->HideBanner();
    EXPECT_FALSE(engine().ads().BannerShown());
    helper->ShowBanner();
    EXPECT_TRUE(engine().ads().BannerShown());
}

TEST_F(GameAds, TheFirstRewardFliesTheBulbAndTheSecondIsAddedAtOnce) {
    BootGame();
    Seconds(1);
    ASSERT_TRUE(helper->RewardAdsAvailable());
    const int before = Storage::GetIdea();
    WatchRewarded();
    ASSERT_NE(Bulb(), nullptr);
    EXPECT_EQ(Storage::GetIdea(), before);  // not until it lands
    // The flight takes 60 frames, one second; the rest is a small margin for the landing.
    Seconds(1.05f);
    EXPECT_EQ(Bulb(), nullptr);
    EXPECT_EQ(Storage::GetIdea(), before + 1);
    EXPECT_EQ(TextOf("HomeScr/IdeaBtn/Count"), std::to_string(before + 1));
    EXPECT_TRUE(LastSound().find("claim") != std::string::npos) << LastSound();

    // Lets the advert requested by the last close load before the next watch.
    Seconds(1);
    WatchRewarded();
    EXPECT_EQ(Bulb(), nullptr);
    EXPECT_EQ(Storage::GetIdea(), before + 2);

    // OnSucess brings the flight back
    Seconds(1);
    // Opens the rewarded advert itself, so this time there is no CallVideoAd and the advert is
    // watched and closed by hand.
    helper->OnSucess();
    Frames(1);
    Seconds(5.1f);
    ASSERT_TRUE(engine().ads().CloseFullScreen());
    Frames(1);
    EXPECT_NE(Bulb(), nullptr);
}

TEST_F(GameAds, TheBulbFliesToTheTopBarInPlayAndToTheHomeCounterElsewhere) {
    for (const char* phase : {"Play_Phase", "Menu_Phase"}) {
        SCOPED_TRACE(phase);
        BootGame();
        // The phase is read as text. It is set after the boot and before the watch, since the
        // target depends on it when the bulb sets off.
        GameManager::GamePhase = phase;
        Seconds(1);
        WatchRewarded();
        Node* bulb = Bulb();
        ASSERT_NE(bulb, nullptr);
        EXPECT_NEAR(bulb->localScale.x, 0.4f, 1e-4f);
        // Four frames before the end the bulb still exists and is almost at its goal. Waiting for
        // the landing would leave no node to measure.
        Frames(56);  // of the 60 of the flight
        const bool inPlay = std::string(phase) == "Play_Phase";
        Vec3 goal = FieldNode("AdHelper", inPlay ? "bongDenEndPlayPos" : "bongDenEndPos")->position();
        Vec3 other = FieldNode("AdHelper", inPlay ? "bongDenEndPos" : "bongDenEndPlayPos")->position();
        Vec3 at = bulb->position();
        EXPECT_LT(std::hypot(at.x - goal.x, at.y - goal.y), 0.1f);
        // Being far from the other target shows that the phase chose the goal; closeness alone
        // would prove little if the two stood together.
        EXPECT_GT(std::hypot(at.x - other.x, at.y - other.y), 1.0f);
    }
}

TEST_F(GameAds, InTestModeAWatchGrantsTheIdeaAtOnceWithTheFlight) {
    BootGame(AdsFill::Fill, true);
    // One second past the time at which the banner is asked for.
    Seconds(6);
    EXPECT_FALSE(engine().ads().BannerShown());
    EXPECT_TRUE(LogHas("gg: Show Banner in Editor"));
    EXPECT_FALSE(helper->RewardAdsAvailable());
    const int before = Storage::GetIdea();
    helper->CallVideoAd();
    EXPECT_TRUE(LogHas("gg: ShowRewardedAd Editor"));
    // No frame has run since the call: the reward starts the flight within it.
    EXPECT_NE(Bulb(), nullptr);
    Seconds(1.05f);
    EXPECT_EQ(Storage::GetIdea(), before + 1);
}

TEST_F(GameAds, AnIdeaStillFlyingWhenTheSceneReloadsIsKept) {
    BootGame();
    Seconds(1);
    const int before = Storage::GetIdea();
    WatchRewarded();
    ASSERT_NE(Bulb(), nullptr);
    // The reload removes the bulb before it lands, so the idea has to be credited on the way out
    // and not by the landing.
    engine().LoadScene("PlayOk");
    Frames(2);
    EXPECT_EQ(Storage::GetIdea(), before + 1);
}

TEST_F(GameAds, WithoutFillTheGameGoesOnAndTheRetriesKeepGoing) {
    BootGame(AdsFill::NoFill);
    // Failures come at about 0.5, 6 and 36.5 s, so 40 s covers three of them and leaves the 90 s
    // wait running.
    Seconds(40);
    EXPECT_FALSE(engine().ads().BannerShown());
    EXPECT_FALSE(helper->RewardAdsAvailable());
    const int before = Storage::GetIdea();
    helper->CallVideoAd();
    helper->ShowInters();
    // ShowInters goes to the service after two seconds, so the message that nothing is ready can't
    // be there earlier.
    Seconds(2.1f);
    EXPECT_STREQ(engine().ads().FullScreenKind(), "none");
    EXPECT_EQ(Storage::GetIdea(), before);
    EXPECT_TRUE(LogHas("Interstitial is not ready yet"));
    EXPECT_TRUE(LogHas("gg: HandleFailedToReceiveAd event received with message: No fill."));
    // The network comes back: the next retry loads, and a rewarded show works again.
    engine().ads().SetFill(AdsFill::Fill);
    // By the wait table the fourth load is due near 126.5 s. About 42 s have passed, so 100 more
    // reach it and leave time for the answer.
    Seconds(100);
    EXPECT_TRUE(helper->RewardAdsAvailable());
}

// The interstitial between levels, on the real win screen with a stand-in level.
class TestWinPuzzle : public Controller {
  public:
    // Has no fields or operations to bind; the class is only there to be named in the level
    // template.
    static void Describe(ClassBuilder<TestWinPuzzle>&) {}
};

class AdsPacing : public GameAds {
  protected:
    void SetUp() override {
        GameAds::SetUp();
        // The class registry outlives a single test, while SetUp runs before each one, so the
        // registration is done once per process.
        static bool registered = false;
        if (!registered) {
            RegisterController<TestWinPuzzle>("TestWinPuzzle");
            registered = true;
        }
    }
    // Writes a minimal level template and puts it in the level list under its number. Call it
    // after BootGame: the list belongs to data that comes with the booted scene.
    void Install(int n) {
        auto file = std::filesystem::path(dataDir()) / ("level_" + std::to_string(n) + ".json");
        std::ofstream(file) << R"({"format":1,"root":{"name":"Level_)" << n
                            << R"(","controllers":[{"class":"Level"},{"class":"TestWinPuzzle"}]}})";
        ASSERT_NE(DataGane::_dataSta, nullptr);
        DataGane::_dataSta->LevelList[n] = engine().content().GetTemplate(file.string());
    }
    void WinAndNext() {
        // Reports the win without any puzzle; the win screen follows two seconds later.
        GameManager::Win();
        Seconds(2.1f);
        ASSERT_TRUE(IsActive("WinScr"));
        Tap("bound:NextLevelBtn");
        Frames(1);
    }
};

TEST_F(AdsPacing, AnInterstitialFollowsTheNextPressOnlyOnceAMinuteOfPlayHasGathered) {
    BootGame();
    for (int n : {1, 2, 3}) Install(n);
    Play("start 1\nframes 2");
    Seconds(30);
    WinAndNext();
    EXPECT_LT(GameManager::seconsPlaying, 60);
    Seconds(2.5f);
    EXPECT_STREQ(engine().ads().FullScreenKind(), "none");
    const int kept = GameManager::seconsPlaying;
    // Half a minute of play must survive the step to the next level, or short levels would never
    // add up to an interstitial.
    EXPECT_GT(kept, 25);  // the count carries over to the next level

    // Waits for just what is missing: with 30 s kept this is 31.5 s, the extra covering the start
    // of level 2.
    Seconds(60 - kept + 1.5f);  // level 2 is running and the minute fills up
    ASSERT_GE(GameManager::seconsPlaying, 60);
    WinAndNext();
    // The count is cleared by the press, before the interstitial appears, so the same minute can't
    // bring a second one.
    EXPECT_EQ(GameManager::seconsPlaying, 0);
    // The interstitial comes two seconds after the press: not yet at 1.8 s, there at 2.1 s.
    Seconds(1.8f);
    EXPECT_STREQ(engine().ads().FullScreenKind(), "none");
    Seconds(0.3f);
    EXPECT_STREQ(engine().ads().FullScreenKind(), "interstitial");
}

TEST_F(AdsPacing, TheWinScreenOffersAVideoOnlyWhenOneIsLoaded) {
    for (AdsFill fill : {AdsFill::Fill, AdsFill::NoFill}) {
        SCOPED_TRACE(AdsFillName(fill));
        BootGame(fill);
        Install(1);
        Play("start 1\nframes 2");
        // Gives the first rewarded load time to answer, so with fill the button has something to
        // offer.
        Seconds(2);
        GameManager::Win();
        Seconds(2.1f);
        Node* reward = Need("WinScr/Card/RewardBtn");
        ASSERT_NE(reward->button, nullptr);
        // Without an advert the button stays in the card but can't be pressed.
        EXPECT_EQ(reward->button->interactable, fill == AdsFill::Fill);
    }
}

TEST_F(AdsPacing, AVideoWatchedFromTheSkipScreenLandsOnTheTopBarCounter) {
    BootGame();
    Install(1);
    // One idea is too few for the skip, which costs two, so the card shows its video button
    // instead.
    Play("pref idea 1\nstart 1\nframes 2");
    Seconds(1);
    Play("tap bound:OpenSkipScr\nwait 0.5\ntap SkipScr!Skip/Card/VideoBtn\nframes 1\nexpect advert rewarded");
    Seconds(5.1f);
    ASSERT_TRUE(engine().ads().CloseFullScreen());
    Frames(1);
    EXPECT_EQ(TextOf("TopBar/Idea/Count"), "1");  // the bulb is still on its way
    Seconds(1.05f);
    EXPECT_EQ(Storage::GetIdea(), 2);
    EXPECT_EQ(TextOf("TopBar/Idea/Count"), "2");
}

}  // namespace
}  // namespace aha
