// STUB
#include "platform/ads_sdk.h"
namespace aha {
// Keeps one fill setting, which starts as AdsFill::Fill: SetFill stores it and fill() hands it
// back. Pumping and time change nothing.
struct AdsSdk::Impl { AdsFill fill = AdsFill::Fill; };
AdsSdk::AdsSdk() : impl_(new Impl) {}
AdsSdk::~AdsSdk() { delete impl_; }
void AdsSdk::SetFill(AdsFill f) { impl_->fill = f; }
AdsFill AdsSdk::fill() const { return impl_->fill; }
void AdsSdk::Pump() {}
void AdsSdk::Advance(float) {}
bool ParseAdsFill(const std::string&, AdsFill&) { return false; }
}  // namespace aha
