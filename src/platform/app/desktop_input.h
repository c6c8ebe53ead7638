// The desktop's stand-ins for a phone: mouse and keys for a second finger (pinch, twist, the
// two-finger pan), shake, face down, upside down, back to portrait and the back key.
#pragma once
#include <string>
#include <vector>

union SDL_Event;

namespace aha {

class Engine;

// Every window event, with the game area's place in the window (pixels).
void DesktopInput(Engine& engine, const SDL_Event& event, int gameX, int gameY, int gameW, int gameH);
// Once a frame before the engine's step: keys held down (shake while held, ...).
void DesktopInputFrame(Engine& engine);
// The lines of the in-game help overlay (key H).
std::vector<std::string> DesktopHelpLines();
// The line of the help overlay for a level whose hint tells of a phone trick (turning the phone
// face down or upside down, shaking it, pinching): the key that does it on the desktop. "" when
// the hint names none.
std::string DesktopHelpForHint(const std::string& hint);
// Forgets keys, buttons and fingers held so far (a new engine, a test).
void DesktopInputReset();

}  // namespace aha
