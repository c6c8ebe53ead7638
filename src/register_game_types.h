#pragma once
namespace aha {
// Registers every controller, asset and record class of the game.
void RegisterGameTypes();
}  // namespace aha
