/*
 * Loads, shows and reloads the three kinds of advert through the SDK's event hooks. Init stores
 * the ids and starts the SDK; its answer sends the first requests, and from then on the hooks
 * drive the cycle: a failed interstitial or rewarded load is asked for again after a wait, and a
 * closed one is followed by a new request. Before that answer the show calls find nothing loaded
 * and at most log a line. A rewarded show is tracked by product id: ShowRewardedAd sets up the
 * counter and callback that OnRewardAdClosedOrEarned later uses up.
 */
#include "ads/ads_base.h"

#include <exception>
#include <sstream>

#include "platform/base/log.h"
#include "platform/engine.h"

#ifndef AHA_AD_TEST_DEVICE
#define AHA_AD_TEST_DEVICE ""
#endif

namespace aha {

void AdsBase::Describe(ClassBuilder<AdsBase>&) {
    // All working state: nothing here is set by content.
}

// The list gets exactly one entry, the macro's text, which CreateAdRequest adds to each request.
AdsBase::AdsBase() : TestDeviceIds{AHA_AD_TEST_DEVICE} {}

AdsBase::~AdsBase() = default;

void AdsBase::Init(const std::string& _interstitialAdId, const std::string& _rewardAdId,
                   const std::string& _bannerAdId) {
    // Stored before Initialize, because the requests its callback starts read these ids.
    interstitialAdId = _interstitialAdId;
    rewardAdId = _rewardAdId;
    bannerAdId = _bannerAdId;
    // The network may answer after this scene is gone (the main scene reloads): hold self by handle.
    Ref<AdsBase> self(this);
    Engine::Get().ads().Initialize([self](const InitializationStatus& status) {
        AdsBase* me = self.get();
        if (!me) return;
        LogInfo("gg: initStatus = " + status.ToString());
        // The status is logged but not tested, so the requests go out whatever it says.
        StartTask(me, me->RequestInterstitial(0), "RequestInterstitial");
        StartTask(me, me->RequestRewardedAd(0), "RequestRewardedAd");
        me->RequestBanner();
    });
}

AdRequest AdsBase::CreateAdRequest() {
    AdRequest::Builder builder;
    for (const std::string& id : TestDeviceIds) {
        builder.AddTestDevice(id);
        LogInfo("gg: id = " + id);
    }
    return builder.Build();
}

// The old view is taken down before its pointer is replaced, and the hooks are set before LoadAd
// so that no result arrives without a handler. The hooks hold a bare this, which relies on the
// view belonging to this object. An exception ends in a log line, not in another attempt.
void AdsBase::RequestBanner() {
    try {
        if (bannerView) bannerView->Destroy();
        bannerView = std::make_unique<BannerView>(bannerAdId, AdSize::Banner(), AdPosition::Bottom);
        bannerView->OnAdLoaded = [this] { HandleAdLoaded(); };
        bannerView->OnAdFailedToLoad = [this](const std::string& m) { HandleBannerAdFailedToLoad(m); };
        bannerView->OnAdOpening = [this] { HandleAdOpened(); };
        bannerView->OnAdClosed = [this] { HandleAdClosed(); };
        bannerView->OnAdLeavingApplication = [this] { HandleAdLeftApplication(); };
        bannerView->LoadAd(CreateAdRequest());
    } catch (const std::exception&) {
        FireSignal("Request banner failed");
    }
}

// The pointer is replaced when the request is made, not when the load succeeds, so from then on
// IsInterstitialAvailable reports on the new advert.
Task AdsBase::RequestInterstitial(float delay) {
    co_await WaitSeconds(delay);
    try {
        if (interstitial) interstitial->Destroy();
        interstitial = std::make_unique<InterstitialAd>(interstitialAdId);
        interstitial->OnAdLoaded = [this] { HandleInterstitialLoaded(); };
        interstitial->OnAdFailedToLoad = [this](const std::string& m) { HandleInterstitialFailedToLoad(m); };
        interstitial->OnAdOpening = [this] { HandleInterstitialOpened(); };
        interstitial->OnAdClosed = [this] { HandleInterstitialClosed(); };
        interstitial->OnAdLeavingApplication = [this] { HandleInterstitialLeftApplication(); };
        interstitial->LoadAd(CreateAdRequest());
    } catch (const std::exception&) {
        FireSignal("RequestInterstitial failed");
    }
}

Task AdsBase::RequestRewardedAd(float delay) {
    co_await WaitSeconds(delay);
    try {
        // The advert in use before stays alive in the queue: a late event of it still lands.
        rewardedAd = std::make_shared<RewardedAd>(rewardAdId);
        rewardedAd->OnAdLoaded = [this] { HandleRewardedAdLoaded(); };
        rewardedAd->OnAdFailedToLoad = [this](const std::string& m) { HandleRewardedAdFailedToLoad(m); };
        rewardedAd->OnAdOpening = [this] { HandleRewardedAdOpening(); };
        rewardedAd->OnAdFailedToShow = [this](const std::string& m) { HandleRewardedAdFailedToShow(m); };
        rewardedAd->OnUserEarnedReward = [this](const Reward& r) { HandleUserEarnedReward(r); };
        rewardedAd->OnAdClosed = [this] { HandleRewardedAdClosed(); };
        rewardedAd->LoadAd(CreateAdRequest());
        cachedRewardAds.push_back(rewardedAd);
        // Checked after the push: a sixth advert makes the size 6 and the oldest goes, leaving
        // five with the current one last.
        if (cachedRewardAds.size() > static_cast<size_t>(kCachedRewardAds)) cachedRewardAds.pop_front();
    } catch (const std::exception&) {
        FireSignal("RequestRewardedAd failed");
    }
}

// failTimes includes the failure that has just happened: the first gives 5 seconds, the second 30,
// the third 3 * 3 * 10 = 90 and the fourth 160. The wait keeps growing until a load succeeds and
// sets the count back to 0.
float AdsBase::GetTimeToWait(int failTimes) {
    if (failTimes < 2) return 5;
    if (failTimes == 2) return 30;
    return static_cast<float>(failTimes * failTimes * 10);
}

bool AdsBase::RewardAdAvailable() const {
    return rewardedAd && rewardedAd->IsLoaded();
}

bool AdsBase::IsInterstitialAvailable() const {
    return interstitial && interstitial->IsLoaded();
}

void AdsBase::ShowInterstitial() {
    if (!IsInterstitialAvailable()) {
        LogInfo("Interstitial is not ready yet");
        return;
    }
    IsShowingAds = true;
    interstitial->Show();
}

// With no advert loaded the callback is dropped without being called.
void AdsBase::ShowRewardedAd(const std::string& productId, std::function<void()> callback) {
    if (!RewardAdAvailable()) return;
    // The bookkeeping comes before Show, so that this show's events find it ready. A show closed
    // with no reward leaves its callback in the map and its counter at 1; without the reset to 0,
    // the next show's first event would already pay out.
    callbacks[productId] = std::move(callback);
    IsShowingAds = true;
    rewardEarningCounter[productId] = 0;
    rewardedAdProductId = productId;
    rewardedAd->Show();
}

void AdsBase::ShowBanner() {
    LogInfo("gg: ShowBanner");
    if (bannerView) bannerView->Show();
}

void AdsBase::HideBanner() {
    LogInfo("gg: HideBanner");
    if (bannerView) bannerView->Hide();
}

// Started by the closed events, so IsShowingAds stays true for kShowingFlagSeconds after the
// advert has gone.
Task AdsBase::DisableShowingFlagWithDelay() {
    co_await WaitSeconds(kShowingFlagSeconds);
    IsShowingAds = false;
}

// Closed and reward-earned both end a rewarded show, in either order; the reward is complete
// when the second one arrives.
void AdsBase::OnRewardAdClosedOrEarned() {
    const std::string key = rewardedAdProductId;
    auto counter = rewardEarningCounter.find(key);
    if (counter == rewardEarningCounter.end()) {
        rewardEarningCounter[key] = 1;
        return;
    }
    // ShowRewardedAd set the count to 0, so the first event makes it 1 and returns, and the second
    // makes it 2 and goes on. A repeated event makes it 3 and pays nothing more.
    if (++counter->second != 2) return;
    auto cb = callbacks.find(key);
    if (cb == callbacks.end()) return;
    // Taken out first: the callback may start another show with the same key.
    std::function<void()> run = std::move(cb->second);
    callbacks.erase(cb);
    // Calling an empty std::function would throw.
    if (run) run();
}

void AdsBase::FireSignal(const std::string& msg) {
    StartTask(this, PrintMessage(msg), "PrintMessage");
}

// Takes msg by value: the coroutine resumes after FireSignal has returned, when a reference to the
// caller's string could dangle.
Task AdsBase::PrintMessage(std::string msg) {
    co_await WaitFrame{};
    LogInfo("gg " + msg);
}

// ---- banner events: logged only; a banner that fails to load is not asked for again ----
void AdsBase::HandleAdLoaded() {
    LogInfo("gg: HandleAdLoaded event received");
}
void AdsBase::HandleBannerAdFailedToLoad(const std::string& message) {
    LogInfo("gg: HandleFailedToReceiveAd event received with message: " + message);
}
void AdsBase::HandleAdOpened() {
    LogInfo("gg: HandleAdOpened event received");
}
void AdsBase::HandleAdClosed() {
    LogInfo("gg: HandleAdClosed event received");
}
void AdsBase::HandleAdLeftApplication() {
    LogInfo("gg: HandleAdLeftApplication event received");
}

// ---- interstitial events ----
void AdsBase::HandleInterstitialLoaded() {
    interstitialLoadFailTimes = 0;
}
void AdsBase::HandleInterstitialFailedToLoad(const std::string& message) {
    LogInfo("HandleInterstitialFailedToLoad: " + message);
    // Counted before the wait is worked out, since GetTimeToWait expects 1 for the first failure.
    ++interstitialLoadFailTimes;
    StartTask(this, RequestInterstitial(GetTimeToWait(interstitialLoadFailTimes)), "RequestInterstitial");
}
void AdsBase::HandleInterstitialClosed() {
    StartTask(this, RequestInterstitial(0), "RequestInterstitial");
    StartTask(this, DisableShowingFlagWithDelay(), "DisableShowingFlagWithDelay");
}

// ---- rewarded events ----
void AdsBase::HandleRewardedAdLoaded() {
    rewardedAdLoadFailTimes = 0;
}
void AdsBase::HandleRewardedAdFailedToLoad(const std::string& message) {
    LogInfo("HandleRewardedAdFailedToLoad: " + message);
    ++rewardedAdLoadFailTimes;
    StartTask(this, RequestRewardedAd(GetTimeToWait(rewardedAdLoadFailTimes)), "RequestRewardedAd");
}
void AdsBase::HandleRewardedAdFailedToShow(const std::string& message) {
    LogInfo("HandleRewardedAdFailedToShow: " + message);
}
void AdsBase::HandleUserEarnedReward(const Reward& reward) {
    // If the advert has already closed, the reward callback runs inside this call, before the line
    // below is logged.
    OnRewardAdClosedOrEarned();
    std::ostringstream line;
    line << "HandleRewardedAdRewarded, amount = " << reward.amount << " type = " << reward.type
         << " ProductId = " << rewardedAdProductId;
    LogInfo(line.str());
}
void AdsBase::HandleRewardedAdClosed() {
    StartTask(this, DisableShowingFlagWithDelay(), "DisableShowingFlagWithDelay");
    // If the reward came first, this is the second event and the callback runs here, before the
    // next advert is requested.
    OnRewardAdClosedOrEarned();
    StartTask(this, RequestRewardedAd(0), "RequestRewardedAd");
}

}  // namespace aha
