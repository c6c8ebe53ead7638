// Whether this build can start threads. The browser page has none (threads there need shared
// memory, which needs a cross-origin isolated page), so background work runs on the main
// thread when it is first needed.
#pragma once
#include <future>

namespace aha {

#ifdef __EMSCRIPTEN__
inline constexpr bool kHasThreads = false;
#else
inline constexpr bool kHasThreads = true;
#endif

// The launch policy of background work: its own thread where there are threads.
inline constexpr std::launch kBackgroundLaunch = kHasThreads ? std::launch::async : std::launch::deferred;

}  // namespace aha
