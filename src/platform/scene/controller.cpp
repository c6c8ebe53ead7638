#include "platform/scene/controller.h"

#include "platform/engine.h"
#include "platform/registry/classdb.h"

namespace aha {

Controller::~Controller() = default;

const std::string& Controller::className() const {
    static const std::string unnamed = "Controller";
    return classInfo_ ? classInfo_->name : unnamed;
}

bool Controller::isActiveAndEnabled() const {
    return enabled_ && node_ && node_->activeInHierarchy();
}

void Controller::SetEnabled(bool e) {
    if (e == enabled_) return;
    enabled_ = e;
    if (!node_ || !node_->activeInHierarchy() || !Engine::HasCurrent()) return;
    if (e) {
        Engine::Get().ControllerAdded(this);
    } else if (enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
        Engine::Get().tasks().OwnerStopped(this);
    }
}

}  // namespace aha
