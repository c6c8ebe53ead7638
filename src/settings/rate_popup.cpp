#include "settings/rate_popup.h"

#include "core/audio_manager.h"
#include "core/root_gameobject.h"
#include "platform/engine.h"

namespace aha {

void RatePopup::Describe(ClassBuilder<RatePopup>& b) {
    b.op("OnRateButtonClick", &RatePopup::OnRateButtonClick)
        .op("OnNoButtonClick", &RatePopup::OnNoButtonClick);
    b.op("RateGame", &RatePopup::RateGame).op("Show", &RatePopup::Show);
}

std::string RatePopup::NowYYYYMMDD() {
    return Engine::Get().clock().Now().Format(DateFormat);
}

bool RatePopup::CanShow() {
    Prefs& prefs = Engine::Get().prefs();
    if (prefs.HasKey(Rated)) return false;
    return prefs.GetString(ShowRatePopupDay, "") != NowYYYYMMDD();
}

void RatePopup::Show() {
    Engine::Get().prefs().SetString(ShowRatePopupDay, NowYYYYMMDD());
    node()->SetActive(true);
}

void RatePopup::Click() {
    if (auto* root = RootGameobject::Of(node()))
        if (root->_audio) root->_audio->PlayMusicButton();
}

void RatePopup::OnRateButtonClick() {
    Click();
    Engine::Get().prefs().SetInt(Rated, 1);
    node()->SetActive(false);
    OpenURL(RateURL());
}

// The day was marked when the popup opened, so "no" needs nothing stored.
void RatePopup::OnNoButtonClick() {
    Click();
    node()->SetActive(false);
}

void RatePopup::RateGame() {
    OpenURL(RateURL());
}

std::string RatePopup::RateURL() {
    return GetURLAndroid(AHA_PACKAGE_ID);
}

std::string RatePopup::GetURLAndroid(const std::string& appId) {
    return "market://details?id=" + appId;
}

std::string RatePopup::GetURLIOS(const std::string& appId) {
    return std::string("https://") + AHA_IOS_STORE_WEB_HOST + "/app/id" + appId;
}

// This build ships on the Android store only, so the iOS id has no say yet.
std::string RatePopup::GetURL(const std::string& /*appIdIOS*/, const std::string& appIdAndroid) {
    return GetURLAndroid(appIdAndroid);
}

void RatePopup::OpenURL(const std::string& url) {
    LogInfo("gg: url = " + url);
    try {
        Engine::Get().services().OpenURL(url);
    } catch (...) {
        // A phone without a store app must not take the game down; the line above says what was tried.
    }
}

}  // namespace aha
