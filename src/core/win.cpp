/*
 * Presents a won level and carries the player on to the next one. Opening the screen restarts its
 * animations and may offer the rating prompt; leaving it removes the finished level, records
 * progress, and then either builds the next level or plays the ship animation. The steps overlap
 * in time through delayed calls, so each callback holds a reference and checks that its object
 * still exists. Progress is written before the branch between level and ship, because that branch
 * reads the new wood count.
 */
#include "core/win.h"

#include "ads/ad_helper.h"
#include "core/audio_manager.h"
#include "core/constants.h"
#include "core/data.h"
#include "core/game_manager.h"
#include "core/level.h"
#include "core/root_gameobject.h"
#include "core/storage.h"
#include "platform/engine.h"
#include "progression/dong_thuyen.h"
#include "settings/rate_popup.h"

namespace aha {

Ref<Node> Win::transionGoSta;
bool Win::nextLevelPressed = false;

void Win::Describe(ClassBuilder<Win>& b) {
    b.field("winWord", &Win::winWord).field("addWood", &Win::addWood).field("ratePopup", &Win::ratePopup);
    b.field("rewardButton", &Win::rewardButton).field("transioGo", &Win::transioGo);
    b.field("adsHelper", &Win::adsHelper).field("currentLevel", &Win::currentLevel);
    b.op("NextLevelBtn", &Win::NextLevelBtn).op("VideoBtn", &Win::VideoBtn);
    b.op("WatchVideoWinScreen", &Win::WatchVideoWinScreen);
}

void Win::Start() {
    // NextLevelBtn raises the curtain through this static, and goes without one while it is still
    // null.
    transionGoSta = transioGo;
}

void Win::OnEnable() {
    auto* root = RootGameobject::Of(node());
    if (root && root->_audio) {
        root->_audio->PlayMusicWinFireWork();
        root->_audio->PlayMusicWoodHit();
    }
    if (root) root->ResetO();
    // The last opening left this node faded and moved, so colour and position are put back before
    // the tweens run again.
    if (Node* wood = addWood.get()) {
        wood->SetActive(false);
        if (wood->image) wood->image->color = {1, 1, 1, 1};
        if (wood->sprite) wood->sprite->color = {1, 1, 1, 1};
        wood->SetPosition({0, 2.1f, 0});
        tween::ColorTo(wood, {1, 1, 1, 0}, 4.0f);
        wood->SetActive(true);
        tween::MoveY(wood, 3.0f, 3.0f);
    }
    node()->localScale = {0, 0, 0};
    tween::ScaleTo(node(), Vec3{1.3f, 1.3f, 1.0f}, 1.0f).SetEase(Ease::OutQuart);
    // Rows count from 0: the text for level 1 is in row 0.
    if (winWord && DataGane::_dataStringSta)
        if (auto* t = winWord->FindText())
            t->text = DataGane::_dataStringSta->Row(GameManager::currentLevel - 1).win;
    // The node stays active for 0.7 s after Next is pressed, so its active state cannot tell
    // whether the player has left; this flag can.
    onScreen_ = true;
    // Values 2, 5, 8 and so on pass. This is the member, which NextLevelBtn overwrites on leaving,
    // not GameManager::currentLevel.
    if (currentLevel >= 1 && currentLevel % 3 == 2 && ratePopup && ratePopup->CanShow()) {
        Ref<RatePopup> rp = ratePopup;
        Ref<Win> self(this);
        // The prompt belongs to this win screen: a player who pressed Next before it came has
        // moved on, and it must not open over the next level. The day stays unspent, so a
        // later win may still offer it.
        tween::DelayedCall(0.7f, [rp, self] {
            if (rp && self && self->onScreen_) rp->Show();
        });
    }
    // Availability is sampled once per opening, which is why WatchVideoWinScreen asks again when
    // pressed.
    if (rewardButton && rewardButton->button)
        rewardButton->button->interactable = adsHelper && adsHelper->RewardAdsAvailable();
    ForeseeLevel(node(), GameManager::currentLevel + 1);  // shown when the curtain opens
}

void Win::NextLevelBtn(int fromWhere) {
    // A second press within 0.7 s would remove and count a level twice; the flag is static, so it
    // holds across all Win objects.
    if (nextLevelPressed) return;
    onScreen_ = false;
    if (GameManager::seconsPlaying >= 60 && adsHelper) adsHelper->ShowInters();
    GameManager::isWin = false;
    nextLevelPressed = true;
    tween::DelayedCall(0.7f, [] { nextLevelPressed = false; });
    auto* root = RootGameobject::Of(node());
    if (root && root->_audio) {
        root->_audio->StopMusicEff();
        root->_audio->PlayMusicButton();
        root->_audio->StopMusicWoodHit();
    }
    if (root) root->RefreshSettingBar();
    if (transionGoSta) transionGoSta->SetActive(true);
    Ref<Win> self(this);
    tween::DelayedCall(0.7f, [self] {
        if (self) self->node()->SetActive(false);
    });
    // The member now names the level just left and GameManager::currentLevel the one to come:
    // leaving 7 gives 7 and 8.
    if (root) currentLevel = RemoveLevels(root->level.get(), currentLevel);
    GameManager::currentLevel = currentLevel + 1;
    // Leaving level 40 gives 41: the highest level is stored as 41 and the scene is loaded anew,
    // with no wood added and no next level started.
    if (GameManager::currentLevel > 40) {
        Storage::SetMaxLevel(41);
        Engine::Get().LoadScene("PlayOK");
        return;
    }
    // Wood is earned only at the highest level reached, so this test must precede the raise below.
    // Leaving 7 with a highest of 7 adds one wood, then the highest becomes 8; in the other order
    // 8 would not equal 7 and the wood would be lost. Replaying 3 adds none.
    if (Storage::GetMaxLevel() == currentLevel) Storage::SetMoreWood1();
    if (Storage::GetCurrentLevel() == Storage::GetMaxLevel())
        Storage::SetMaxLevel(Storage::GetCurrentLevel() + 1);
    if (root && currentLevel != 0 && root->_audio && root->_audio->bgMusic2)
        root->_audio->bgMusic2->SetActive(false);
    if (fromWhere == 1) {
        Ref<RootGameobject> r(root);
        tween::DelayedCall(0.6f, [r] {
            if (!r) return;
            anim::Play(r->node(), "FixShipOut", 3);
            if (r->levelSharedText) r->levelSharedText->SetActive(true);
        });
    }
    // The count already includes the wood just earned: going from 3 to 4 starts the next level,
    // going from 4 to 5 plays the ship animation instead, and no level is started from here.
    if (Storage::GetWood() < 5) {
        tween::DelayedCall(0.7f, [self] {
            // Left for the grid in the meantime (the pause button works between the levels):
            // no level is started under it.
            if (self && GameManager::GamePhase == "Play_Phase") self->StartNextLevel();
        });
        return;
    }
    if (!root) return;
    if (root->levelSharedText) root->levelSharedText->SetActive(false);
    anim::Play(root->node(), "FixShipInGame", 3);
    if (root->dongThuyen) root->dongThuyen->PlayAnim();
    if (root->backDongThuyen) root->backDongThuyen->SetActive(false);
}

void Win::StartNextLevel() {
    int next = currentLevel + 1;  // the level the step removed, plus one
    auto* root = RootGameobject::Of(node());
    if (!DataGane::HasLevel(next)) {
        // A level that is not built yet: say so and go back to the grid instead of a blank screen.
        LogError("level " + std::to_string(next) + " is not available yet");
        // The phase is set before the refresh because SettingBar::Refresh picks its layout from
        // it; the same order holds for the play phase below.
        GameManager::GamePhase = Constants::Name(Constants::GamePhase::Menu_Phase);
        if (root) root->RefreshSettingBar();
        anim::Play(node()->root(), "GameOut");
        ForeseeGrid(node());
        return;
    }
    InstantiateLevel(node(), next);
    GameManager::GamePhase = Constants::Name(Constants::GamePhase::Play_Phase);
    if (root) {
        root->RefreshSettingBar();
        root->RefreshTextLevelAndTextHint(next);
    }
}

void Win::VideoBtn() {
    if (adsHelper) adsHelper->CallVideoAd();
    if (auto* root = RootGameobject::Of(node())) root->RefreshSettingBar();
}

// Unlike VideoBtn, this does nothing without an available ad, and otherwise also leaves the win
// screen. Passing 0 skips the FixShipOut animation.
void Win::WatchVideoWinScreen() {
    if (!adsHelper || !adsHelper->RewardAdsAvailable()) return;
    adsHelper->CallVideoAd();
    if (auto* root = RootGameobject::Of(node())) root->RefreshSettingBar();
    NextLevelBtn(0);
}

}  // namespace aha
