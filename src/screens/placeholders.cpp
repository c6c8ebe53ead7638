// Placeholders for the screens still to be built (daily bonus, boat, settings, rate prompt,
// adverts). Each is replaced by its real file as that screen is built.
#include "settings/rate_popup.h"
#include "settings/setting.h"

namespace aha {
bool Setting::musicOn = true;
bool Setting::isSoundOn = true;
bool Setting::canVibrate = true;
void Setting::Describe(ClassBuilder<Setting>&) {}
void RatePopup::Describe(ClassBuilder<RatePopup>&) {}
bool RatePopup::CanShow() { return false; }
void RatePopup::Show() {}
}  // namespace aha
