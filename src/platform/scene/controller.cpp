/*
 * Names a controller through the installed class lookup and passes changes of its enabled flag on
 * to the current World.
 */
#include "platform/scene/controller.h"

#include "platform/scene/node.h"
#include "platform/scene/world.h"

namespace aha {

Controller::~Controller() = default;

const std::string& Controller::className() const {
    static const std::string unnamed = "Controller";
    return classInfo_ && ClassLookup::installed ? ClassLookup::installed->nameOf(classInfo_) : unnamed;
}

bool Controller::isActiveAndEnabled() const {
    return enabled_ && node_ && node_->activeInHierarchy();
}

void Controller::SetEnabled(bool e) {
    if (e == enabled_) return;
    enabled_ = e;
    World* world = World::current();
    // On an inactive node, or with no World, only the flag changes: no callback runs and nothing
    // is reported.
    if (!node_ || !node_->activeInHierarchy() || !world) return;
    if (e) {
        world->ControllerAdded(this);
    } else if (enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
        world->ControllerStopped(this);
    }
}

}  // namespace aha
