/*
 * Runs the simulated advert network inside a headless engine and checks which events the
 * interstitial, rewarded and banner adverts raise, in what order and in which frame. A load or
 * show call only queues its outcome; the hooks run when the engine steps, or when Pump is called
 * on the main thread. The fixture turns each hook call into a text such as "a loaded@29", so one
 * comparison covers order, wording and timing. Time is counted in frames of 1/60 s, and
 * engine_.frame() counts finished frames, so what happens in the 30th step is stamped 29.
 */
#include "platform/services/ads_sdk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/engine.h"
#include "support/temp_dir.h"

namespace aha {
namespace {

namespace fs = std::filesystem;

// A headless engine over a one-scene content folder and a throwaway store.
class AdsTest : public ::testing::Test {
  protected:
    // Relies on dir_ being declared before engine_: the folder must exist when the options are
    // built, and it is removed only after the engine has gone.
    AdsTest() : engine_(OverPlainScene(dir_.path)) {}
    // Writes the one scene into dir/content before the engine opens it.
    static EngineOptions OverPlainScene(const std::string& dir) {
        fs::create_directories(dir + "/content/scenes");
        // The temporary stream closes at the end of this statement, so the file is complete on
        // disk before the engine reads it.
        std::ofstream(dir + "/content/scenes/plain.json")
            << R"({ "format": 1, "scene": "Plain", "root": { "name": "PlainRoot" } })";
        EngineOptions o = test::HeadlessOptions(dir + "/data");
        o.contentDir = dir + "/content";
        return o;
    }
    AdsSdk& ads() { return engine_.ads(); }
    // Adding 0.5 rounds to the nearest whole frame, so a product a hair under 30 still gives 30
    // steps and the exact frame stamps below hold.
    void Seconds(float s) { engine_.StepFrames(static_cast<int>(s * 60 + 0.5f)); }
    // Gives the first live node of that name, or null. Nodes already marked destroyed are skipped,
    // so one waiting to be removed does not count as present.
    Node* Named(const std::string& name) {
        Node* found = nullptr;
        engine_.WalkAll([&](Node* n) {
            if (!found && !n->destroyed() && n->name == name) found = n;
        });
        return found;
    }
    static AdRequest Request() { return AdRequest::Builder().AddTestDevice("TEST-DEVICE").Build(); }

    // Every hook writes "<what>@<frame>" and checks that it runs on the main thread.
    std::vector<std::string> heard_;
    std::thread::id main_ = std::this_thread::get_id();
    // The returned hook captures this, so it must not run after the fixture is gone; adverts local
    // to a test are destroyed before it.
    std::function<void()> Note(const std::string& what) {
        return [this, what] { NoteNow(what); };
    }
    void NoteNow(const std::string& what) {
        EXPECT_EQ(std::this_thread::get_id(), main_) << what << " ran off the main thread";
        heard_.push_back(what + "@" + std::to_string(engine_.frame()));
    }
    template <class A>
    void Listen(A& ad, const std::string& name) {
        ad.OnAdLoaded = Note(name + " loaded");
        ad.OnAdFailedToLoad = [this, name](const std::string& m) { NoteNow(name + " failed: " + m); };
        ad.OnAdOpening = Note(name + " opening");
        ad.OnAdClosed = Note(name + " closed");
        // The hooks differ by type: only a rewarded advert has the two set here, while
        // interstitials and banners take the branch below. The choice must be made at compile
        // time, as the other branch names members the type may lack.
        if constexpr (std::is_same_v<A, RewardedAd>) {
            ad.OnAdFailedToShow = [this, name](const std::string& m) {
                NoteNow(name + " failed to show: " + m);
            };
            ad.OnUserEarnedReward = [this, name](const Reward& r) {
                NoteNow(name + " reward " + std::to_string(static_cast<int>(r.amount)) + " " + r.type);
            };
        } else {
            ad.OnAdLeavingApplication = Note(name + " left app");
        }
    }

    test::TempDir dir_{"aha-ads"};
    Engine engine_;
};

// Events land in the frame their due time falls in, on the main thread, in the order raised.
TEST_F(AdsTest, LoadsAnswerInAFixedFrameByFillMode) {
    struct Case {
        AdsFill fill;
        int frame;  // the frame the answer lands in (loads asked in frame 0)
        const char* answer;
    } cases[] = {
        {AdsFill::Fill, 29, "loaded"},
        {AdsFill::Slow, 299, "loaded"},
        {AdsFill::NoFill, 29, "failed: No fill."},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(AdsFillName(c.fill));
        heard_.clear();
        ads().SetFill(c.fill);
        InterstitialAd a("interstitial-unit");
        RewardedAd b("rewarded-unit");
        Listen(a, "a");
        Listen(b, "b");
        // The engine is shared by all the cases, so the frame counter keeps running and the
        // expected stamps are taken relative to this start.
        uint64_t start = engine_.frame();
        a.LoadAd(Request());
        b.LoadAd(Request());
        // For a Fill load these 29 steps are frames start to start + 28 and must stay silent; the
        // single step after them is frame start + 29, where the answer lands. Slow works the same
        // way with 299, which makes 300 frames or 5 s.
        engine_.StepFrames(c.frame);
        EXPECT_TRUE(heard_.empty());
        EXPECT_FALSE(a.IsLoaded());
        engine_.Step();
        std::string at = "@" + std::to_string(start + c.frame);
        ASSERT_EQ(heard_, (std::vector<std::string>{std::string("a ") + c.answer + at,
                                                    std::string("b ") + c.answer + at}));
        bool loaded = c.fill != AdsFill::NoFill;
        EXPECT_EQ(a.IsLoaded(), loaded);
        EXPECT_EQ(b.IsLoaded(), loaded);
    }
    EXPECT_NE(ads().workerThread(), std::thread::id());
    EXPECT_NE(ads().workerThread(), main_) << "events are raised on the network's own thread";
}

TEST_F(AdsTest, ManyEventsOfOneFrameKeepTheirOrder) {
    std::vector<std::unique_ptr<InterstitialAd>> many;
    bool initialised = false;
    // Asked before the loads and answered in the first step, while the loads need 30, so the two
    // kinds of event cannot mix.
    ads().Initialize([&](const InitializationStatus& s) {
        EXPECT_EQ(std::this_thread::get_id(), main_);
        EXPECT_EQ(s.ToString(), "SimulatedNetwork: READY");
        initialised = true;
    });
    for (int i = 0; i < 200; ++i) {
        many.push_back(std::make_unique<InterstitialAd>("unit"));
        many.back()->OnAdLoaded = Note(std::to_string(i));
        many.back()->LoadAd(Request());
    }
    engine_.Step();
    EXPECT_TRUE(initialised) << "initialisation completes at the next frame";
    EXPECT_TRUE(ads().initialized());
    Seconds(0.5f);
    ASSERT_EQ(heard_.size(), 200u);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(heard_[i], std::to_string(i) + "@29");
    // 200 load answers plus the one initialisation event.
    EXPECT_EQ(ads().eventsHandedOver(), 201);
}

TEST_F(AdsTest, PumpOffTheMainThreadRunsNothing) {
    InterstitialAd a("unit");
    Listen(a, "a");
    a.LoadAd(Request());
    // Moves the network's time past the 0.5 s a load takes without stepping a frame, so the answer
    // is waiting and only Pump is left to deliver it.
    ads().Advance(0.6f);
    std::thread([&] { ads().Pump(); }).join();
    EXPECT_TRUE(heard_.empty());
    // The refused pump must have left the event queued: the same call on the main thread now
    // delivers it, once.
    ads().Pump();
    EXPECT_EQ(heard_.size(), 1u);
    bool logged = false;
    for (auto& l : engine_.log().lines()) logged |= l.find("off the main thread") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(AdsTest, FillModeInForceAtLoadDecidesThatLoad) {
    InterstitialAd a("unit");
    Listen(a, "a");
    a.LoadAd(Request());
    ads().SetFill(AdsFill::NoFill);  // the load under way still fills
    Seconds(0.5f);
    EXPECT_TRUE(a.IsLoaded());
    // Asked in frame 30 under NoFill, so it fails in frame 59. The advert loaded before does not
    // survive the new request.
    a.LoadAd(Request());
    Seconds(0.5f);
    EXPECT_FALSE(a.IsLoaded());
    EXPECT_EQ(heard_.back(), "a failed: No fill.@59");
}

TEST_F(AdsTest, RewardedCountsDownGrantsThenCloses) {
    ads().SetReward({2, "idea"});
    RewardedAd r("unit");
    Listen(r, "r");
    r.LoadAd(Request());
    Seconds(0.5f);
    ASSERT_TRUE(r.IsLoaded());
    heard_.clear();

    r.Show();
    EXPECT_STREQ(ads().FullScreenKind(), "rewarded");
    EXPECT_FALSE(r.IsLoaded()) << "a shown advert is used up";
    // The overlay's nodes are looked up only after a step. One frame of the 5 s has then passed,
    // and the 4.98 s left are shown rounded up as 5.
    engine_.Step();
    Node* countdown = Named("AdvertCountdown");
    Node* close = Named("AdvertClose");
    ASSERT_TRUE(countdown && close);
    EXPECT_EQ(Named("AdvertTitle")->text->text, "Rewarded video");
    EXPECT_EQ(countdown->text->text, "Reward in 5");
    EXPECT_FALSE(close->button->interactable);
    EXPECT_FALSE(ads().CloseFullScreen()) << "no closing before the reward";

    // 181 frames since the show leave about 1.98 s, again rounded up, to 2.
    Seconds(3.0f);
    EXPECT_EQ(countdown->text->text, "Reward in 2");
    EXPECT_EQ(ads().rewardSecondsLeft(), 2);
    // Brings the count to 301 frames since the show, one past the 300 the reward needs.
    Seconds(2.0f);
    EXPECT_EQ(countdown->text->text, "Reward granted");
    EXPECT_TRUE(close->button->interactable);

    Invoke(close->button->onClick);  // the player's tap on the close control
    // The screen is free at once, but the closed event waits for the next step, hence its stamp of
    // 331.
    EXPECT_STREQ(ads().FullScreenKind(), "none");
    engine_.Step();
    ASSERT_EQ(heard_.size(), 3u);
    EXPECT_EQ(heard_[0], "r opening@30");
    EXPECT_EQ(heard_[1], "r reward 2 idea@329") << "300 frames from the show's own frame";
    EXPECT_EQ(heard_[2], "r closed@331");
    EXPECT_EQ(Named("AdvertFullScreen"), nullptr);
}

TEST_F(AdsTest, ShowWithoutALoadedAdvert) {
    InterstitialAd i("unit");
    RewardedAd r("unit");
    Listen(i, "i");
    Listen(r, "r");
    // An interstitial that is not ready ignores Show silently; only the rewarded advert has a hook
    // to report it, so a single entry is expected.
    i.Show();
    r.Show();
    engine_.Step();
    EXPECT_STREQ(ads().FullScreenKind(), "none");
    EXPECT_EQ(heard_, std::vector<std::string>{"r failed to show: The advert is not ready.@0"});

    // One full-screen advert at a time.
    i.LoadAd(Request());
    r.LoadAd(Request());
    Seconds(0.5f);
    heard_.clear();
    i.Show();
    r.Show();
    engine_.Step();
    EXPECT_STREQ(ads().FullScreenKind(), "interstitial");
    EXPECT_EQ(heard_, (std::vector<std::string>{
                          "i opening@31", "r failed to show: Another advert is already on screen.@31"}));
    EXPECT_TRUE(r.IsLoaded()) << "the refused advert can still be shown later";
}

TEST_F(AdsTest, InterstitialClosesAtOnceAndCanBeTapped) {
    InterstitialAd i("unit");
    Listen(i, "i");
    i.LoadAd(Request());
    Seconds(0.5f);
    i.Show();
    engine_.Step();
    EXPECT_EQ(Named("AdvertTitle")->text->text, "Advert");
    // The tap leaves the advert open, so it can still be closed. Both events are delivered in the
    // next step, in the order of the calls.
    EXPECT_TRUE(ads().TapFullScreen());
    EXPECT_TRUE(ads().CloseFullScreen());
    EXPECT_FALSE(ads().CloseFullScreen()) << "nothing left to close";
    engine_.Step();
    EXPECT_EQ(heard_,
              (std::vector<std::string>{"i loaded@29", "i opening@30", "i left app@31", "i closed@31"}));
}

TEST_F(AdsTest, BannerShowsWhenLoadedAndAskedFor) {
    BannerView b("unit", AdSize::Banner(), AdPosition::Bottom);
    Listen(b, "b");
    b.Show();  // asked before the load: appears once loaded
    EXPECT_FALSE(ads().BannerShown());
    b.LoadAd(Request());
    Seconds(0.5f);
    EXPECT_TRUE(ads().BannerShown());
    Node* strip = Named("AdvertBanner");
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->activeInHierarchy());
    EXPECT_EQ(Named("AdvertBannerText")->text->text, "Advert");
    EXPECT_LT(strip->position().y, -4.0f) << "at the bottom of the screen";
    b.Hide();
    EXPECT_FALSE(ads().BannerShown());
    EXPECT_FALSE(strip->activeInHierarchy());
    b.Show();
    EXPECT_TRUE(ads().TapBanner());
    // No step runs between the tap and this call, so nothing the tap may have queued can reach the
    // hooks.
    b.Destroy();
    EXPECT_FALSE(ads().BannerShown());
    engine_.Step();
    EXPECT_EQ(heard_, std::vector<std::string>{"b loaded@29"}) << "a destroyed banner hears nothing more";

    BannerView empty("unit", AdSize::Banner(), AdPosition::Bottom);
    Listen(empty, "e");
    ads().SetFill(AdsFill::NoFill);
    empty.LoadAd(Request());
    empty.Show();
    Seconds(0.5f);
    EXPECT_FALSE(ads().BannerShown());
    EXPECT_EQ(heard_.back(), "e failed: No fill.@60");
}

TEST_F(AdsTest, DestroyedAdvertsHearNothing) {
    auto i = std::make_unique<InterstitialAd>("unit");
    Listen(*i, "i");
    i->LoadAd(Request());
    // Destroyed with its load still under way: the answer due in frame 29 has no advert to go to
    // and must be dropped.
    i.reset();
    Seconds(1);
    EXPECT_TRUE(heard_.empty());

    // Destroyed while on screen: the card goes, no closed event.
    InterstitialAd shown("unit");
    Listen(shown, "s");
    shown.LoadAd(Request());
    Seconds(0.5f);
    shown.Show();
    // Comes in the same frame as the show, so the opening event is dropped as well; only the
    // load's answer from frame 89 is heard.
    shown.Destroy();
    EXPECT_STREQ(ads().FullScreenKind(), "none");
    shown.Show();  // harmless after Destroy
    engine_.Step();
    EXPECT_EQ(heard_, std::vector<std::string>{"s loaded@89"});
    EXPECT_EQ(Named("AdvertFullScreen"), nullptr);
}

TEST_F(AdsTest, OverlaySurvivesSceneLoads) {
    // Neither advert here gets hooks, so their events also have to pass with nothing set to
    // receive them.
    BannerView b("unit", AdSize::Banner(), AdPosition::Bottom);
    b.LoadAd(Request());
    b.Show();
    RewardedAd r("unit");
    r.LoadAd(Request());
    Seconds(0.5f);
    r.Show();
    engine_.Step();
    ASSERT_NE(Named("AdvertOverlay"), nullptr);

    ASSERT_TRUE(engine_.LoadSceneNow("Plain"));
    EXPECT_NE(Named("PlainRoot"), nullptr);
    // Looked up afresh, because the scene load replaced the overlay and node pointers from before
    // it must not be used.
    Node* overlay = Named("AdvertOverlay");
    ASSERT_NE(overlay, nullptr) << "rebuilt at once";
    EXPECT_TRUE(Named("AdvertBanner")->activeInHierarchy());
    EXPECT_NE(Named("AdvertCountdown"), nullptr);
    ASSERT_NE(overlay->sortGroup, nullptr);
    EXPECT_GT(overlay->sortGroup->order, 1000);

    engine_.Step();
    EXPECT_EQ(engine_.roots().front()->name, "PlainRoot") << "the scene root stays first";

    // Destroyed some other way, it comes back too, and the countdown goes on.
    engine_.Destroy(overlay);
    // With the two steps already taken this makes 302 frames since the show, more than the 300 the
    // countdown needs. The close control would refuse if rebuilding the overlay had restarted the
    // count.
    Seconds(5);
    ASSERT_NE(Named("AdvertClose"), nullptr);
    Invoke(Named("AdvertClose")->button->onClick);
    EXPECT_STREQ(ads().FullScreenKind(), "none");
    EXPECT_TRUE(ads().BannerShown());
}

TEST_F(AdsTest, CallsAreLogged) {
    InterstitialAd i("inter-unit");
    i.LoadAd(Request());
    Seconds(0.5f);
    i.Show();
    // A reference to the live list, read without another step: the Show entry is written by the
    // call itself, whereas the loaded entry needed its event to come due.
    auto& calls = ads().calls();
    auto has = [&](const std::string& s) { return std::find(calls.begin(), calls.end(), s) != calls.end(); };
    EXPECT_TRUE(has("LoadAd interstitial inter-unit test:TEST-DEVICE"));
    EXPECT_TRUE(has("event interstitial loaded"));
    EXPECT_TRUE(has("Show interstitial"));
}

TEST(AdsFill, ParsesTheScriptNames) {
    AdsFill f = AdsFill::Fill;
    EXPECT_TRUE(ParseAdsFill("slow", f));
    EXPECT_EQ(f, AdsFill::Slow);
    EXPECT_TRUE(ParseAdsFill("nofill", f));
    EXPECT_EQ(f, AdsFill::NoFill);
    // Names are matched by case, and a rejected one leaves the output as it was, here still NoFill
    // from the call before.
    EXPECT_FALSE(ParseAdsFill("Fill", f));
    EXPECT_EQ(f, AdsFill::NoFill);
}

}  // namespace
}  // namespace aha
