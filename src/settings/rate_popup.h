// The once-a-day rate prompt. The win screen asks CanShow and calls Show; the popup's node is
// inactive while it is closed.
#pragma once
#include <string>

#include "platform/registry/classdb.h"

namespace aha {

class RatePopup : public Controller {
  public:
    static void Describe(ClassBuilder<RatePopup>& b);

    static constexpr const char* ShowRatePopupDay = "ShowRatePopupDay";  // text: the day last shown
    static constexpr const char* Rated = "Rated";                        // int 1: present once rated
    static constexpr const char* DateFormat = "yyyyMMdd";

    static std::string NowYYYYMMDD();  // today's local date, from the platform clock

    bool CanShow();
    void Show();
    void OnRateButtonClick();
    void OnNoButtonClick();
    void RateGame();

    static std::string RateURL();
    static std::string GetURLAndroid(const std::string& appId);
    static std::string GetURLIOS(const std::string& appId);
    static std::string GetURL(const std::string& appIdIOS, const std::string& appIdAndroid);
    static void OpenURL(const std::string& url);

  private:
    void Click();
};

}  // namespace aha
