// The monkey: random input for a stretch of simulated time, weighted toward what is on screen
// (taps, drags, holds, a second finger, pinches, twists, shakes, orientation changes, the back
// key, the app paused and resumed), with the game's invariants checked after every frame.
// Every input is a play-script line run through the interpreter, so a failure leaves the lines
// so far as a script that replays it: `aha --headless --fresh --seed N --date D --script FILE`.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace aha {

class Engine;

struct MonkeyOptions {
    double minutes = 1;      // simulated minutes of input
    uint32_t seed = 1;       // the monkey's own choices; the game's generator draws apart
    int level = 0;           // 0: from the home screen; else the level is unlocked and started first
    std::string date;        // the date the run started on, for the replay line
    std::string failScript;  // where the replay script goes on a failure
};

struct MonkeyHooks {
    std::function<Engine&()> engine;                  // the current engine (a restart makes a new one)
    std::function<int(const std::string& line)> run;  // one play-script line: the interpreter's code
    std::function<std::string()> fault;               // the first invariant broken so far; "" none
    std::function<uint64_t()> frame, faultFrame;      // frames run so far; the frame of the fault
};

// 0: the time ran out with every invariant holding; 1: an invariant broke (seed, frame and the
// replay script printed); 2: the monkey could not go on.
int RunMonkey(const MonkeyOptions& options, const MonkeyHooks& hooks);

}  // namespace aha
