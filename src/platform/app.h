// The game's command line: a window or headless, play scripts, the content check, benches.
//   aha [--headless] [--script FILE] [--fresh] [--data-dir DIR] [--date YYYY-MM-DD] [--seed N]
//       [--ads fill|nofill|slow] [--realtime] [--screenshots DIR] [--check-content]
#pragma once
#include <functional>
#include <string>

namespace aha {

struct AppConfig {
    std::function<void()> registerTypes;  // the game's class registration list
    std::string firstScene;               // the scene the game starts from
};

int RunApp(int argc, char** argv, const AppConfig& config);

}  // namespace aha
