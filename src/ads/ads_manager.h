// The ads facade: holds the ad unit identifiers of this build, starts the ad service and
// forwards the show calls. In test mode it loads nothing, only logs the show calls, and grants
// a rewarded show at once.
#pragma once
#include <functional>
#include <string>

#include "platform/registry/classdb.h"

namespace aha {

class AdsBase;

class AdsManager : public Controller {
  public:
    static void Describe(ClassBuilder<AdsManager>& b);
    AdsManager();

    // content
    Ref<AdsBase> adsBase;
    // Fixed in the build (the CMake cache values); content cannot change them.
    std::string interstitialAdIdAndroid;
    std::string rewardAdIdAndroid;
    std::string bannerAdIdAndroid;
    bool IsEditor = false;

    void Start() override;
    void Init();
    void ShowBanner();
    void HideBanner();
    void ShowInterstitial();
    void ShowRewardedAd(const std::string& productId, std::function<void()> callback);
    bool RewardAdAvailable() const;
    bool InterstitialAvailable() const;
    bool IsShowingAds() const;
};

}  // namespace aha
