#include "levels/level_check_col_to_win.h"

#include "core/constants.h"
#include "core/game_manager.h"
#include "levels/level_steps.h"

namespace aha {

void LevelCheckColToWin::OnCollisionEnter(Node* other) {
    if (!NameHas(other, Constants::CollideMeToWin)) return;
    if (!NameHas(node()->parent(), "Level_4")) {
        // Anywhere else the collision only reports the win: no mark, the twist stays on.
        GameManager::Win();
        return;
    }
    // The twist handler may sit on a pivot above the object (a lever turns about its end).
    for (Node* n = other; n; n = n->parent()) {
        if (n->twist) {
            n->twist->enabled = false;
            break;
        }
    }
    ReportWin(node(), effWin.get());
}

}  // namespace aha
