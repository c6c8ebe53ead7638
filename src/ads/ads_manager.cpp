/*
 * Passes the game's advert calls on to AdsBase, or answers them itself when the build is in test
 * mode. Start hands the build's ids to the service; in test mode it skips this, so the service is
 * not asked to load anything and the show calls only log, apart from the rewarded one, which also
 * pays out.
 */
#include "ads/ads_manager.h"

#include "ads/ads_base.h"
#include "platform/base/log.h"

#ifndef AHA_AD_BANNER_ID
#define AHA_AD_BANNER_ID ""
#endif
#ifndef AHA_AD_INTERSTITIAL_ID
#define AHA_AD_INTERSTITIAL_ID ""
#endif
#ifndef AHA_AD_REWARDED_ID
#define AHA_AD_REWARDED_ID ""
#endif
#ifndef AHA_ADS_TEST_MODE
#define AHA_ADS_TEST_MODE 0
#endif

namespace aha {

void AdsManager::Describe(ClassBuilder<AdsManager>& b) {
    // Only the link to the service comes from content; identifiers and test mode are the build's.
    b.field("adsBase", &AdsManager::adsBase);
}

AdsManager::AdsManager()
    : interstitialAdIdAndroid(AHA_AD_INTERSTITIAL_ID),
      rewardAdIdAndroid(AHA_AD_REWARDED_ID),
      bannerAdIdAndroid(AHA_AD_BANNER_ID),
      IsEditor(AHA_ADS_TEST_MODE != 0) {}

void AdsManager::Start() {
    if (!IsEditor) Init();
}

void AdsManager::Init() {
    if (!adsBase) {
        LogError("Need to add adsBase object");
        return;
    }
    adsBase->Init(interstitialAdIdAndroid, rewardAdIdAndroid, bannerAdIdAndroid);
}

// Without a service (the error above was logged at start) the show calls do nothing: adverts
// never stop the game.
void AdsManager::ShowBanner() {
    if (IsEditor) {
        LogInfo("gg: Show Banner in Editor");
        return;
    }
    if (adsBase) adsBase->ShowBanner();
}

void AdsManager::HideBanner() {
    if (IsEditor) {
        LogInfo("gg: Hide Banner");
        return;
    }
    if (adsBase) adsBase->HideBanner();
}

void AdsManager::ShowInterstitial() {
    if (IsEditor) {
        LogInfo("gg: ShowInterstitial Editor");
        return;
    }
    if (adsBase) adsBase->ShowInterstitial();
}

void AdsManager::ShowRewardedAd(const std::string& productId, std::function<void()> callback) {
    if (IsEditor) {
        LogInfo("gg: ShowRewardedAd Editor");
        // Test mode grants the reward at once, inside this call, so the caller's reward path runs
        // without an advert.
        if (callback) callback();
        return;
    }
    // The service calls back only after the show has both closed and earned its reward; with no
    // advert loaded it drops the callback.
    if (adsBase) adsBase->ShowRewardedAd(productId, std::move(callback));
}

bool AdsManager::RewardAdAvailable() const {
    return adsBase && adsBase->RewardAdAvailable();
}

bool AdsManager::InterstitialAvailable() const {
    // Matches ShowInterstitial, which in test mode accepts the call without an advert.
    if (IsEditor) return true;
    return adsBase && adsBase->IsInterstitialAvailable();
}

// Still true for a while after an advert closes, because the service clears its flag from a
// delayed task.
bool AdsManager::IsShowingAds() const {
    return adsBase && adsBase->IsShowingAds;
}

}  // namespace aha
