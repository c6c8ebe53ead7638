#include "levels/level_check_col_to_win.h"

#include "core/constants.h"
#include "core/game_manager.h"
#include "core/root_gameobject.h"

namespace aha {

void LevelCheckColToWin::OnCollisionEnter(Node* other) {
    if (!other || other->name.find(Constants::CollideMeToWin) == std::string::npos) return;
    GameManager::Win();
    Node* parent = node()->parent();
    if (!parent || parent->name.find("Level_4") == std::string::npos) return;
    // The twist handler may sit on a pivot above the object (a lever turns about its end).
    for (Node* n = other; n; n = n->parent()) {
        if (n->twist) {
            n->twist->enabled = false;
            break;
        }
    }
    if (auto* root = RootGameobject::Of(node())) root->PlayWinEff(effWin.get());
}

}  // namespace aha
