// Ticker tasks on game time: coroutines owned by a controller. A task stops when its owner
// is deactivated or destroyed, or when stopped by name.
// A task started before the frame's task step counts that step: WaitSeconds(1) started in
// frame F resumes in frame F+59, then every 60 frames. WaitFrame resumes in the next frame.
//
//   Task Level::PlayTimer() {
//       while (true) {
//           co_await WaitSeconds(1);
//           ++GameManager::seconsPlaying;
//       }
//   }
//   StartTask(this, PlayTimer(), "timer");
#pragma once
#if __has_include(<coroutine>)
#include <coroutine>
#else
// The browser build's library (emscripten 3.1.6) has coroutines only as the experimental ones;
// the compiler takes either.
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
#include <functional>
#include <string>

#include "platform/scene/controller.h"

namespace aha {

class Task {
  public:
    struct promise_type {
        float waitSeconds = 0;  // game seconds still to wait
        int waitFrames = 0;     // frames still to wait
        bool done = false;
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            done = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception();
    };
    Task() = default;
    explicit Task(std::coroutine_handle<promise_type> h) : h_(h) {}
    Task(Task&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Task& operator=(Task&& o) noexcept;
    Task(const Task&) = delete;
    ~Task();
    std::coroutine_handle<promise_type> release() {
        auto h = h_;
        h_ = {};
        return h;
    }

  private:
    std::coroutine_handle<promise_type> h_;
};

struct WaitSeconds {  // game time
    // Spelled out: clang before 16 cannot build an aggregate from parentheses.
    constexpr WaitSeconds(float s) noexcept : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Task::promise_type> h) const noexcept {
        h.promise().waitSeconds = seconds;
    }
    void await_resume() const noexcept {}
};
struct WaitFrame {  // the next frame
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Task::promise_type> h) const noexcept {
        h.promise().waitFrames = 1;
    }
    void await_resume() const noexcept {}
};

// Starts a task owned by owner; its first step runs at once (as far as its first wait).
void StartTask(Controller* owner, Task task, const std::string& name = "");
void StopTask(Controller* owner, const std::string& name);
void StopAllTasks(Controller* owner);
// Calls f first after delay seconds of game time, then every period seconds.
void InvokeRepeating(Controller* owner, std::function<void()> f, float delay, float period,
                     const std::string& name = "");
bool IsTaskRunning(Controller* owner, const std::string& name);

class Tasks {
  public:
    Tasks();
    ~Tasks();
    void Step(float dt);               // game time
    void OwnerStopped(Controller* c);  // deactivation or destruction of the owner's node
    void Clear();
    struct Impl;
    Impl& impl() { return *impl_; }

  private:
    Impl* impl_;
};

}  // namespace aha
