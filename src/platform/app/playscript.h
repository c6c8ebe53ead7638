// The play-script interpreter: drives the current engine the way a player does and checks
// what the game shows. The command set is documented for script writers in the game's
// play-script guide and is one table in playscript.cpp (name, usage, handler, help line), which
// `aha --script-help` prints; this header records the choices the guide leaves open.
//
//   PlayScript script(hooks);
//   PlayResult r = script.Run(text, "walkthrough.play");   // r.code: 0 held, 1 failed, 2 unrunnable
//
// Choices made here:
// - Script header: leading comment lines of the form "# content: DIR" and "# scene: NAME"
//   select the content folder (relative to the working folder) and the first scene, so a
//   script can run a test scene with the same `aha --headless --fresh --script F` line as
//   the game's own scripts. Options on the command line win over the header.
// - Targets of input commands must match a node (else code 2). Checks never stop with code
//   2 for a missing node: `expect active Foo` with no Foo fails (code 1, "saw no node ...").
// - `expect active T` holds when T resolves among active nodes. `expect inactive T` holds
//   when no active node matches T but an inactive one does (a misspelt name fails).
//   `expect exists` / `expect gone` look at inactive nodes too: they are about the tree.
// - After the game quits (quit popup, Services::Quit), frames no longer advance: checks and
//   `restart` still run, any command that needs a frame stops the script with code 2.
// - `[k]` may follow any step of a path ("Row[2]/Button").
// - `move`/`move2` need their finger held (code 2 otherwise).
// - `expect text` on a node with an input field compares what was typed into it.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/math.h"

namespace aha {

class Engine;
class Node;

struct PlayResult {
    int code = 0;         // 0: every expect held; 1: an expect failed; 2: the script could not run
    std::string message;  // "FILE:LINE: ..." when code != 0
    int line = 0;         // the line that stopped the run
    explicit operator bool() const { return code == 0; }
};

// What the interpreter needs from its host (the runner, a test).
struct PlayHooks {
    // One frame of the current engine; the window runner also draws and paces here.
    // Default: Engine::Get().Step().
    std::function<void()> stepFrame;
    std::function<bool(Engine&, int level)> startLevel;                            // `start N`
    std::function<std::optional<std::string>(const std::string& name)> readState;  // `expect state`
    std::function<std::string(const std::string& field)> soundClipForField;        // `expect sound`
    // `expect level`: the node level templates stand under, or null when the scene has none.
    std::function<Node*(Engine&)> levelContainer;
    // `restart`: closes the app as a player does and launches it again; false + error
    // when it could not. Null: the host cannot restart (code 2).
    std::function<bool(std::string& error)> restart;
    std::string screenshotDir;  // where `screenshot NAME` goes when NAME has no folder
};

// "# content: DIR" and "# scene: NAME" from the comment lines at the top of a script.
struct ScriptHeader {
    std::string content, scene;
};
ScriptHeader ReadScriptHeader(const std::string& text);

// `*` stands for any run of characters; everything else matches itself.
bool WildcardMatch(std::string_view pattern, std::string_view text);

// ---- targets ----
// The node a target names on the current engine's scene, or null (with why in *error).
// includeInactive also looks at inactive nodes (destroyed ones never match).
Node* ResolveTargetNode(Engine& engine, const std::string& target, bool includeInactive = false,
                        std::string* error = nullptr);
// The world point of a target: at:X,Y itself; a node's collider centre, else its button
// rectangle's centre, else its world position.
std::optional<Vec2> ResolveTargetPoint(Engine& engine, const std::string& target,
                                       std::string* error = nullptr);
Vec2 NodePoint(Engine& engine, Node* n);

// Strict number parsing: the whole text, nothing else.
bool ParseInt(std::string_view s, int& out);
bool ParseFloat(std::string_view s, float& out);
// A world point as a target ("at:X,Y") and a number, written so that they read back exactly.
std::string PointTarget(Vec2 p);
std::string ExactNumber(float v);

// A command or check of the format ("tap", "expect near"), as the help lists it.
struct PlayCommandInfo {
    std::string_view name;
    std::string_view usage;  // its arguments: "TARGET [SECONDS]"
    std::string_view help;
    bool takesFrames;  // refused once the game has quit
};
// Every command and check the interpreter knows, in the help's order.
std::vector<PlayCommandInfo> PlayCommands();
// The format's commands and checks with their usage, one a line: `aha --script-help`.
std::string PlayScriptHelp();

class PlayScript {
  public:
    explicit PlayScript(PlayHooks hooks = {});
    ~PlayScript();
    // Runs every line; stops at the first failure.
    PlayResult Run(const std::string& text, const std::string& file = "script");
    // Runs one line (tests run lines inline); state such as the held fingers and the log
    // position carries over between calls.
    PlayResult RunLine(const std::string& line, const std::string& file = "inline", int lineNo = 1);
    PlayHooks& hooks() { return hooks_; }
    uint64_t framesRun() const { return frames_; }

    struct Ctx;  // one line being run, with what the commands share (playscript.cpp)

  private:
    struct Token {
        std::string text;
        bool quoted = false;
    };
    PlayResult Exec(Ctx& c);
    void Step(int frames = 1);
    bool quit() const;

    PlayHooks hooks_;
    uint64_t frames_ = 0;
    size_t logCursor_ = 0;
    const Engine* logEngine_ = nullptr;  // the engine whose log logCursor_ counts in
    struct FingerState {
        bool down = false;
        Vec2 world;
    };
    FingerState fingers_[2];
};

}  // namespace aha
