#pragma once
#include <optional>
#include <string>

namespace aha {
// Registers every controller, asset and record class of the game.
void RegisterGameTypes();
// The game-wide statics (game_statics.cpp). Capture takes their launch values; registering
// the game's types does it, before any game code runs.
void CaptureGameStatics();
// Game-wide statics back to their values at a fresh launch (play-script restart, tests).
void ResetGameStatics();
// A readable static as text ("true"/"false", numbers, phase names); nullopt: no such name.
std::optional<std::string> ReadGameStatic(const std::string& name);
}  // namespace aha
