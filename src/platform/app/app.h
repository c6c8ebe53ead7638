// The game's command line: a window or headless, play scripts, the content check, benches.
//   aha [--headless] [--script FILE] [--fresh] [--data-dir DIR] [--date YYYY-MM-DD] [--seed N]
//       [--ads fill|nofill|slow] [--realtime] [--screenshots DIR] [--check-content]
//       [--dump-defaults FILE] [--content DIR] [--scene NAME] [--frames N] [--bench-startup] [--fps]
//       [--ad-panel]
//       [--frame-times FILE] [--store-trace FILE] [--monkey MINUTES [--level N] [--monkey-script FILE]]
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/playscript.h"

namespace aha {

class Engine;
class Content;

struct AppConfig {
    std::function<void()> registerTypes;  // the game's class registration list
    std::string firstScene;               // the scene the game starts from
    // Play scripts start once this scene is active (also after a `restart`): a first scene
    // that only leads to it, such as a splash, runs its frames first. "" : no wait.
    std::string waitForScene;

    // ---- hooks the game fills in; every one is optional ----
    // Puts every game-wide static back to its launch value (the play-script `restart`).
    std::function<void()> resetStatics;
    // The player's tap on level button N of the level grid (`start N`); false when refused.
    std::function<bool(Engine&, int level)> startLevel;
    // A game-wide static as text ("true"/"false", numbers, phase names); nullopt: no such name.
    std::function<std::optional<std::string>(const std::string& name)> readState;
    // Lines the content check prints after its faults: what the game's content still lacks
    // (not faults: the game refuses such things with a message when asked for them).
    std::function<std::vector<std::string>(Content& content)> contentNotes;
    // The clip an AudioManager field such as "wrong" holds; identity when not set.
    std::function<std::string(const std::string& field)> soundClipForField;
    // The node level templates are instantiated under (`expect level N`); null: none yet.
    std::function<Node*(Engine&)> levelContainer;
    // What the player sees now, for the frame-time run ("home", "level 3", "transition");
    // unset: the scene's name.
    std::function<std::string(Engine&)> screenOf;
    // The monkey (--monkey): a fresh checker of the game's invariants for each run, called after
    // every frame with the current engine; "" while they hold.
    std::function<std::function<std::string(Engine&)>()> monkeyInvariants;
    // Error-level log lines the game writes on purpose, as diagnostics; any other is a fault
    // to the monkey.
    std::function<bool(const std::string& line)> knownErrorLine;
};

int RunApp(int argc, char** argv, const AppConfig& config);

// A play-script host's hooks filled from the game's configuration (the runner, tests, benches).
PlayHooks PlayHooksOf(const AppConfig& config);

}  // namespace aha
