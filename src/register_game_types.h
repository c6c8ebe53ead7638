#pragma once
namespace aha {
// Registers every controller, asset and record class of the game.
void RegisterGameTypes();
// Game-wide statics back to their values at a fresh launch (play-script restart, tests).
void ResetGameStatics();
}  // namespace aha
