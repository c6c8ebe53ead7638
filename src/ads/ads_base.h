// The game's one layer over the adverts SDK: keeps a banner, an interstitial and a rewarded
// advert loaded, retries failed loads after a growing wait, and turns the two events that end
// a rewarded advert (closed, reward earned) into one reward callback per show.
//
// Every SDK event reaches this class on the main thread: the platform's SDK layer queues what
// its network thread raises and runs the hooks from its per-frame pump. The waits are ticker
// tasks of this controller, so they run on game time and stop with the scene.
#pragma once
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/registry/classdb.h"
#include "platform/services/ads_sdk.h"
#include "platform/time/tasks.h"

namespace aha {

class AdsBase : public Controller {
  public:
    static void Describe(ClassBuilder<AdsBase>& b);
    AdsBase();
    ~AdsBase() override;

    // ---- working state ----
    std::unique_ptr<BannerView> bannerView;
    std::unique_ptr<InterstitialAd> interstitial;
    std::shared_ptr<RewardedAd> rewardedAd;
    // The last five rewarded adverts requested, newest last; an advert leaves the network
    // only when it drops out of here (and is not the one in use).
    std::deque<std::shared_ptr<RewardedAd>> cachedRewardAds;
    std::string rewardedAdProductId;
    std::map<std::string, int> rewardEarningCounter;
    std::map<std::string, std::function<void()>> callbacks;
    std::string interstitialAdId, rewardAdId, bannerAdId;
    int interstitialLoadFailTimes = 0;
    int rewardedAdLoadFailTimes = 0;
    bool IsShowingAds = false;
    std::vector<std::string> TestDeviceIds;  // from the build settings

    static constexpr int kCachedRewardAds = 5;
    static constexpr float kShowingFlagSeconds = 10;

    // ---- what the facade calls ----
    void Init(const std::string& _interstitialAdId, const std::string& _rewardAdId,
              const std::string& _bannerAdId);
    void ShowInterstitial();
    void ShowRewardedAd(const std::string& productId, std::function<void()> callback);
    void ShowBanner();
    void HideBanner();
    bool RewardAdAvailable() const;
    bool IsInterstitialAvailable() const;

    // Seconds before the next load after failTimes failures in a row: 5, 30, then 10 * n * n.
    static float GetTimeToWait(int failTimes);

    AdRequest CreateAdRequest();
    void RequestBanner();
    Task RequestInterstitial(float delay);
    Task RequestRewardedAd(float delay);

  private:
    Task DisableShowingFlagWithDelay();
    void OnRewardAdClosedOrEarned();
    void FireSignal(const std::string& msg);
    Task PrintMessage(std::string msg);

    // banner
    void HandleAdLoaded();
    void HandleBannerAdFailedToLoad(const std::string& message);
    void HandleAdOpened();
    void HandleAdClosed();
    void HandleAdLeftApplication();
    // interstitial
    void HandleInterstitialLoaded();
    void HandleInterstitialFailedToLoad(const std::string& message);
    void HandleInterstitialOpened() {}
    void HandleInterstitialClosed();
    void HandleInterstitialLeftApplication() {}
    // rewarded
    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const std::string& message);
    void HandleRewardedAdOpening() {}
    void HandleRewardedAdFailedToShow(const std::string& message);
    void HandleUserEarnedReward(const Reward& reward);
    void HandleRewardedAdClosed();
};

}  // namespace aha
