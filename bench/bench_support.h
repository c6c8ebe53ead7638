// What every bench's engine is opened with: headless, quiet, its store in a folder of its own
// under /tmp so a bench never touches the player's progress.
#pragma once
#include <string>

#include "platform/engine.h"

namespace aha {

inline EngineOptions BenchOptions(const std::string& dataDir = "/tmp/aha-bench-data") {
    EngineOptions o;
    o.headless = true;
    o.dataDir = dataDir;
    o.echoLog = false;
    return o;
}

}  // namespace aha
