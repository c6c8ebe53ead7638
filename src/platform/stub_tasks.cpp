// STUB: replaced by the task runner.
#include "platform/tasks.h"
namespace aha {
struct Tasks::Impl {};
Tasks::Tasks() : impl_(new Impl) {}
Tasks::~Tasks() { delete impl_; }
void Tasks::Step(float) {}
void Tasks::OwnerStopped(Controller*) {}
void Tasks::Clear() {}
Task::~Task() { if (h_) h_.destroy(); }
void Task::promise_type::unhandled_exception() {}
}  // namespace aha
