#include "ads/ad_helper.h"

#include "ads/ads_manager.h"
#include "core/audio_manager.h"
#include "core/constants.h"
#include "core/game_manager.h"
#include "core/root_gameobject.h"
#include "core/storage.h"
#include "platform/engine.h"
#include "platform/time/tween.h"
#include "screens/home_screen.h"

namespace aha {

void AdHelper::Describe(ClassBuilder<AdHelper>& b) {
    b.field("Ads", &AdHelper::Ads)
        .field("bongDen", &AdHelper::bongDen)
        .field("bongDenSpawnPos", &AdHelper::bongDenSpawnPos)
        .field("bongDenEndPos", &AdHelper::bongDenEndPos)
        .field("bongDenEndPlayPos", &AdHelper::bongDenEndPlayPos);
    b.op("CallVideoAd", &AdHelper::CallVideoAd)
        .op("OnSucess", &AdHelper::OnSucess)
        .op("ShowInters", &AdHelper::ShowInters)
        .op("ShowBanner", &AdHelper::ShowBanner)
        .op("HideBanner", &AdHelper::HideBanner);
}

void AdHelper::Start() {
    // Delayed calls outlive the scene; the handle makes a late one do nothing.
    Ref<AdHelper> self(this);
    tween::DelayedCall(kBannerDelay, [self] {
        if (self && self->Ads) self->Ads->ShowBanner();
    });
}

void AdHelper::OnDestroy() {
    // The main scene reloads while a bulb is still flying: the idea was earned, keep it.
    if (ideasInFlight_ > 0) Storage::AddIdea(ideasInFlight_);
    ideasInFlight_ = 0;
}

bool AdHelper::RewardAdsAvailable() {
    return Ads && Ads->RewardAdAvailable();
}

void AdHelper::CallVideoAd() {
    if (!Ads) return;
    Ref<AdHelper> self(this);
    Ads->ShowRewardedAd(kRewardedProductId, [self] {
        if (self) self->AddKeyOnRewarded();
    });
}

void AdHelper::OnSucess() {
    showEff = true;
    CallVideoAd();
}

void AdHelper::GrantIdea() {
    Storage::AddIdea(1);
    HomeScreen::RefreshIdea();
    // The top bar's counter too: in play the bulb lands there, and the count must move with it.
    if (auto* root = RootGameobject::Of(node())) root->RefreshSettingBar();
}

void AdHelper::AddKeyOnRewarded() {
    RootGameobject* root = RootGameobject::Of(node());
    if (root && root->_audio) root->_audio->PlayMusicButton();
    HomeScreen::RefreshIdea();

    const bool inPlay = GameManager::GamePhase == Constants::Name(Constants::GamePhase::Play_Phase);
    Node* end = inPlay ? bongDenEndPlayPos.get() : bongDenEndPos.get();

    if (!showEff) {
        GrantIdea();
        return;
    }
    showEff = false;
    Node* bulb = (bongDen && bongDenSpawnPos) ? Engine::Get().Instantiate(bongDen, bongDenSpawnPos) : nullptr;
    if (!bulb || !end) {
        // Nothing to fly (content incomplete): the idea still counts.
        if (bulb) Engine::Get().Destroy(bulb);
        GrantIdea();
        return;
    }
    bulb->localPosition = {0, 0, 1};
    bulb->localScale = {0.4f, 0.4f, 0};
    ++ideasInFlight_;
    Ref<AdHelper> self(this);
    Ref<Node> bulbRef(bulb);
    tween::MoveTo(bulb, end->position(), kFlightSeconds).OnComplete([self, bulbRef] {
        if (bulbRef) Engine::Get().Destroy(bulbRef);
        AdHelper* me = self.get();
        if (!me) return;
        --me->ideasInFlight_;
        RootGameobject* r = RootGameobject::Of(me->node());
        if (r && r->_audio) r->_audio->PlayMusicClaim();
        me->GrantIdea();
    });
}

void AdHelper::ShowInters() {
    // Reset whether or not an interstitial is loaded: a missing one costs another minute of play.
    GameManager::seconsPlaying = 0;
    Ref<AdHelper> self(this);
    tween::DelayedCall(kInterstitialDelay, [self] {
        if (self && self->Ads) self->Ads->ShowInterstitial();
    });
}

void AdHelper::ShowBanner() {
    if (Ads) Ads->ShowBanner();
}

void AdHelper::HideBanner() {
    if (Ads) Ads->HideBanner();
}

}  // namespace aha
