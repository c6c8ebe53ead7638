// The controller on the root node of every level template: learns its number from its node
// name, records it as the current level and runs the play timer.
#pragma once
#include <string>

#include "platform/registry/classdb.h"
#include "platform/time/tasks.h"

namespace aha {

class Level : public Controller {
  public:
    static void Describe(ClassBuilder<Level>& b) { b.op("RemoveMe", &Level::RemoveMe); }

    std::string myLevel;
    int myLevelInt = 0;
    int time = 0;

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;
    void RemoveMe();
    // The player is leaving this level (to the grid, home, a restart): from now on it counts as
    // gone for every delayed win or restart made for it, even while its slide-out still shows it.
    void Leave() { left_ = true; }
    bool left() const { return left_; }

  private:
    Task PlayTimer();
    bool left_ = false;
};

// The level instance being played under the container of the scene anyNodeOfScene belongs to:
// the last child named "Level..." that is neither going nor left. Null when there is none.
Node* LiveLevel(Node* anyNodeOfScene);
// The level instance is still there and has not been left.
bool IsLive(const Ref<Node>& levelInstance);

// Removes every level under the container (each child whose name contains "Level" and that is
// not already going); returns the number of the last one removed, or `none` when there was none.
int RemoveLevels(Node* container, int none);
// How many levels stand under the container, left ones that are not yet removed included.
int LevelsIn(const Node* container);
// Marks every level under the container as left, without removing it yet.
void LeaveLevels(Node* container);

// Instantiates level n into the level container of the scene that root belongs to, at
// anchored position (500, 0). Null (with a log line) when the level has no template.
Node* InstantiateLevel(Node* anyNodeOfScene, int n);
// Tells the engine that level n is likely to be instantiated soon, so that its pictures
// are made before its first frame. Silent when the level or the container is missing.
void ForeseeLevel(Node* anyNodeOfScene, int n);
// The level grid, about to slide in (from a level, or from home): its buttons' labels, let go
// by the cache while a level played, are made before it shows.
void ForeseeGrid(Node* anyNodeOfScene);

}  // namespace aha
