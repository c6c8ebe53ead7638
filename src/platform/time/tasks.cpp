// Ticker tasks: coroutines owned by a controller, stepped on game time.
//
// Timing: a task started before the engine's task step of a frame (in Update, say) counts
// that frame's step towards its first wait, just as tweens do: WaitSeconds(1) started in
// frame F resumes in frame F+59, and a loop of WaitSeconds(1) then ticks every 60 frames.
// WaitFrame always resumes in a later frame than the one it was awaited in. A task started
// inside the task step (by another task or a repeating call) runs its first part at once and
// counts its waits from the next frame's step.
//
// A task resumes at most once per step. Time left over when a wait runs out is carried into
// the next wait (no drift), but never more than one frame of it, so a run of very short waits
// cannot eat into a long one that follows.
//
// A stopped task is never resumed again. Its coroutine frame is destroyed as soon as no task
// is running; a task that stops itself (or whose owner is switched off from inside it) is
// destroyed once it has suspended.
#include "platform/time/tasks.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

#include "platform/base/current.h"
#include "platform/base/log.h"
#include "platform/scene/node.h"

namespace aha {
namespace {
constexpr double kWaitSlack = 1e-6;  // seconds: float frame times never fall short of a wait

// The task being resumed, so that an exception leaving it can be logged with its name.
const std::string* gRunningName = nullptr;

Task Repeat(std::function<void()> f, float delay, float period) {
    co_await WaitSeconds{delay};
    while (true) {
        f();
        co_await WaitSeconds{period};
    }
}
}  // namespace

struct Tasks::Impl {
    struct Entry {
        Ref<Controller> owner;
        Controller* ownerKey = nullptr;  // for matching while the owner is being torn down
        std::string name;
        std::coroutine_handle<Task::promise_type> handle;
        double wait = 0;  // seconds still to wait; <= 0 with frames == 0: resume
        int frames = 0;   // steps still to skip
        bool stopped = false;
    };
    std::vector<std::unique_ptr<Entry>> entries, pending;
    int busy = 0;  // inside a step or a resume: stopped frames are destroyed when it ends
    bool inStep = false;

    // Runs the task up to its next wait. carry: the time by which the last wait was overrun.
    void Resume(Entry& e, double carry) {
        ++busy;
        const std::string* outer = gRunningName;
        gRunningName = &e.name;
        auto& p = e.handle.promise();
        p.waitSeconds = 0;
        p.waitFrames = 0;
        e.handle.resume();
        gRunningName = outer;
        --busy;
        if (p.done) {
            e.stopped = true;
            return;
        }
        if (p.waitFrames > 0) {
            // Outside the task step the coming step belongs to this very frame: skip it too.
            e.frames = p.waitFrames + (inStep ? 0 : 1);
            e.wait = 0;
        } else {
            e.frames = 0;
            e.wait = p.waitSeconds - carry;
        }
    }

    void Step(double dt) {
        for (auto& e : pending) entries.push_back(std::move(e));
        pending.clear();
        ++busy;
        inStep = true;
        for (size_t i = 0; i < entries.size(); ++i) {
            Entry& e = *entries[i];
            if (e.stopped) continue;
            if (!e.owner) {  // the owner went without telling us: never touch its frame again
                e.stopped = true;
                continue;
            }
            if (e.frames > 0) {
                if (--e.frames > 0) continue;
                Resume(e, 0);
                continue;
            }
            e.wait -= dt;
            if (e.wait > kWaitSlack) continue;
            Resume(e, std::min(-e.wait, dt));
        }
        inStep = false;
        --busy;
        Sweep();
    }

    void Sweep() {
        if (busy) return;
        // Destroying a frame runs the destructors of its locals, which may stop or start tasks:
        // take the dead entries out first.
        std::vector<std::unique_ptr<Entry>> dead;
        for (auto* list : {&entries, &pending}) {
            auto it = std::stable_partition(list->begin(), list->end(), [](auto& e) { return !e->stopped; });
            for (auto d = it; d != list->end(); ++d) dead.push_back(std::move(*d));
            list->erase(it, list->end());
        }
        ++busy;
        for (auto& e : dead)
            if (e->handle) e->handle.destroy();
        --busy;
        if (!dead.empty()) Sweep();
    }

    template <class F>
    void StopWhere(F&& match) {
        for (auto* list : {&entries, &pending})
            for (auto& e : *list)
                if (!e->stopped && match(*e)) e->stopped = true;
        Sweep();
    }

    void Start(Controller* owner, Task task, const std::string& name) {
        auto h = task.release();
        if (!h) return;
        if (!owner || !owner->node() || owner->node()->destroyed() || !owner->node()->activeInHierarchy()) {
            // It would never be stopped: its owner's switch-off has already happened.
            LogWarning("tasks: task " + (name.empty() ? std::string("(unnamed)") : name) +
                       " not started: its owner is " + (owner && owner->node() ? "inactive" : "missing"));
            h.destroy();
            return;
        }
        auto e = std::make_unique<Entry>();
        e->owner = owner;
        e->ownerKey = owner;
        e->name = name;
        e->handle = h;
        Entry& ref = *e;
        pending.push_back(std::move(e));
        Resume(ref, 0);
        Sweep();
    }
};

// ---- the task object ---------------------------------------------------------------------------
Task& Task::operator=(Task&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Task::~Task() {
    if (h_) h_.destroy();  // made but never started
}

void Task::promise_type::unhandled_exception() {
    std::string what = "unknown exception";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    const std::string name = gRunningName && !gRunningName->empty() ? *gRunningName : "(unnamed)";
    LogError("tasks: task " + name + " ended by an exception: " + what);
}

// ---- the store -----------------------------------------------------------------------------------
Tasks::Tasks() : impl_(new Impl) {}
Tasks::~Tasks() {
    Clear();
    delete impl_;
}
void Tasks::Step(float dt) {
    impl_->Step(dt);
}

void Tasks::OwnerStopped(Controller* c) {
    if (!c) return;
    impl_->StopWhere([c](const Impl::Entry& e) { return e.ownerKey == c; });
}

void Tasks::Clear() {
    impl_->StopWhere([](const Impl::Entry&) { return true; });
}

// ---- game calls ------------------------------------------------------------------------------------
namespace {
Tasks::Impl* Store() {
    Tasks* tasks = Current<Tasks>::get();
    return tasks ? &tasks->impl() : nullptr;
}
}  // namespace

void StartTask(Controller* owner, Task task, const std::string& name) {
    if (auto* s = Store()) s->Start(owner, std::move(task), name);
}

void StopTask(Controller* owner, const std::string& name) {
    if (auto* s = Store())
        s->StopWhere([&](const Tasks::Impl::Entry& e) { return e.ownerKey == owner && e.name == name; });
}

void StopAllTasks(Controller* owner) {
    if (auto* s = Store()) s->StopWhere([&](const Tasks::Impl::Entry& e) { return e.ownerKey == owner; });
}

void InvokeRepeating(Controller* owner, std::function<void()> f, float delay, float period,
                     const std::string& name) {
    if (!f) return;
    StartTask(owner, Repeat(std::move(f), delay, period), name);
}

bool IsTaskRunning(Controller* owner, const std::string& name) {
    auto* s = Store();
    if (!s) return false;
    for (auto* list : {&s->entries, &s->pending})
        for (auto& e : *list)
            if (!e->stopped && e->owner && e->ownerKey == owner && e->name == name) return true;
    return false;
}

}  // namespace aha
