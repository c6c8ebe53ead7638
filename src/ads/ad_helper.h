// The adverts facade the game calls: banner, interstitial pacing, rewarded ideas.
#pragma once
#include "platform/classdb.h"

namespace aha {

class AdHelper : public Controller {
public:
    static void Describe(ClassBuilder<AdHelper>& b);
    bool RewardAdsAvailable();
    void CallVideoAd();
    void ShowInters();
};

}  // namespace aha
