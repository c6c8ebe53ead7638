// Every class of the game, in one list: controllers, content assets and records.
#include "register_game_types.h"

#include "platform/classdb.h"

namespace aha {

void RegisterGameTypes() {
}

}  // namespace aha
