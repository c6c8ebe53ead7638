// Any bytes as a play script, run headless on the real game from a fresh store: the script
// ends with an exit code (held, failed, or could not run), never with a crash or undefined
// behaviour. A budget of frames keeps long waits from turning into hangs.
#include <fstream>
#include <string>
#include <vector>

#include "game_config.h"
#include "support/temp_dir.h"
#include "targets.h"

bool aha::fuzz::PlayScriptInput(const std::string& text) {
    static const aha::AppConfig config = aha::GameConfig();
    // A screenshot writes a file wherever the script says: not from made-up scripts.
    if (text.find("screenshot") != std::string::npos) return false;
    aha::test::TempDir dir("aha-fuzz-play");
    std::string script = dir.file("fuzz.play");
    std::ofstream(script, std::ios::binary) << text;
    std::vector<std::string> args = {"aha", "--headless", "--fresh", "--script", script, "--frames", "3000"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    int rc = aha::RunApp(static_cast<int>(argv.size()), argv.data(), config);
    if (rc < 0 || rc > 2) __builtin_trap();  // exit codes are 0, 1 and 2
    return true;
}
