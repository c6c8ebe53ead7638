// The adverts glue the game calls: the banner shortly after start, an interstitial between
// levels (paced by playing time), and one idea for every watched rewarded advert, with a light
// bulb that flies to the idea counter.
#pragma once
#include "platform/registry/classdb.h"

namespace aha {

class AdsManager;

class AdHelper : public Controller {
  public:
    static void Describe(ClassBuilder<AdHelper>& b);

    // The rewarded key the game passes with every rewarded show.
    static constexpr const char* kRewardedProductId = "Test_product_id";
    static constexpr float kBannerDelay = 5;
    static constexpr float kInterstitialDelay = 2;
    static constexpr float kFlightSeconds = 1;

    // content
    Ref<AdsManager> Ads;
    Template bongDen;             // the light bulb that flies when an idea is earned
    Ref<Node> bongDenSpawnPos;    // its parent and start point
    Ref<Node> bongDenEndPos;      // the idea counter of the menus
    Ref<Node> bongDenEndPlayPos;  // the idea counter of the top bar in play
    // working state: whether the next reward plays the flight
    bool showEff = true;

    void Start() override;
    void OnDestroy() override;

    bool RewardAdsAvailable();
    void CallVideoAd();
    void OnSucess();
    void AddKeyOnRewarded();
    void ShowInters();
    // For the development advert panel.
    void ShowBanner();
    void HideBanner();

  private:
    void GrantIdea();
    int ideasInFlight_ = 0;  // earned, still flying; paid out even if the scene goes first
};

}  // namespace aha
