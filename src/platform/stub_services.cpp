// STUB
#include "platform/services.h"
namespace aha {
// Records requests without acting on them: vibrations are counted, while a new link or shared text
// replaces the last.
void Services::Vibrate() { ++vibrations_; }
void Services::OpenURL(const std::string& u) { lastURL_ = u; }
void Services::Share(const std::string& t) { lastShared_ = t; }
}  // namespace aha
