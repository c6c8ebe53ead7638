// Level 7: a figure is dragged through a scene without touching a bone; anything else it
// touches wins. Passing a mark scrolls the scene once.
#pragma once
#include <vector>

#include "levels/drag_drop.h"
#include "levels/level_6.h"

namespace aha {

// Press and drag of the family; the release is ignored, so the figure stays held after the
// finger lifts and follows the next finger with its old grab offset.
class LevelDragToMove_Lv7 : public LevelDragDrop {
  protected:
    void OnTouchEnded() override {}
};

// On the dragged figure.
class LevelCollider_7 : public Controller {
  public:
    static void Describe(ClassBuilder<LevelCollider_7>& b);

    std::vector<Ref<Node>> allTheGame;  // the scene parts that scroll
    Ref<Node> cameraPos;                // the mark whose x the figure must reach
    bool isMovedCam = true;             // scrolled already, or not armed yet
    Ref<Node> winEff;
    Ref<LevelDragDrop_Lv6> Touch;  // its held object is let go on a bone contact
    Ref<Node> playerStartPos;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Node* other) override;
    void WinEff();
};

}  // namespace aha
