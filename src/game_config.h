#pragma once
#include "platform/app/app.h"

namespace aha {
// The game's classes, first scene and the hooks play scripts use.
AppConfig GameConfig();
}  // namespace aha
