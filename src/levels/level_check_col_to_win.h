// Collide-to-win: the level is won when a "CollideMeToWin" object collides with this
// controller's node. Level 4 turns that object with a two-finger twist; once it has hit,
// the twist is switched off so the object stays where it won.
#pragma once

#include "platform/registry/classdb.h"

namespace aha {

class LevelCheckColToWin : public Controller {
  public:
    static void Describe(ClassBuilder<LevelCheckColToWin>& b) {
        b.field("effWin", &LevelCheckColToWin::effWin);
    }

    Ref<Node> effWin;  // where the win mark shows

    void OnCollisionEnter(Node* other) override;
};

}  // namespace aha
