// STUB
#include "platform/desktop_input.h"
namespace aha {
// Ignores desktop events and frames; the help is one fixed line.
void DesktopInput(Engine&, const SDL_Event&, int, int, int, int) {}
void DesktopInputFrame(Engine&) {}
std::vector<std::string> DesktopHelpLines() { return {"H: help"}; }
}  // namespace aha
