// What the scene and the other layers below the engine need of the running engine: its root
// nodes, its camera and frame count, and word of nodes and controllers coming and going. The
// engine implements it and is the current world while it runs; lower layers call through
// World::current() and never include the engine.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/camera.h"

namespace aha {

class Node;
class Controller;

class World {
  public:
    static World* current() { return current_; }

    virtual const std::vector<Node*>& roots() const = 0;
    virtual Camera& camera() = 0;
    virtual uint64_t frame() const = 0;
    virtual bool headless() const = 0;  // no window: nothing is shown, no system text input
    virtual Node* CreateNode(const std::string& name, Node* parent = nullptr) = 0;
    virtual void Destroy(Node* n) = 0;  // at the end of the frame

    // ---- lifecycle plumbing used by Node and Controller ----
    virtual void AddRoot(Node* n) = 0;
    virtual void RemoveRoot(Node* n) = 0;
    virtual void NodeActivated(Node* n) = 0;    // n became active in the hierarchy
    virtual void NodeDeactivated(Node* n) = 0;  // n stopped being active in the hierarchy
    virtual void ControllerAdded(Controller* c) = 0;
    virtual void ControllerStopped(Controller* c) = 0;  // disabled: its tasks end with it

  protected:
    ~World() = default;
    static void SetCurrent(World* w) { current_ = w; }

  private:
    static inline World* current_ = nullptr;
};

}  // namespace aha
