// Ticker tasks: waits counted in frames and seconds, starting at once, stopping by name and
// with the owner, repeating calls, and tasks that throw.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/fixture.h"

namespace aha {
namespace {

class Owner : public Controller {};

// Counts how many coroutine frames holding one are still alive.
struct Alive {
    int* count;
    explicit Alive(int* c) : count(c) { ++*count; }
    ~Alive() { --*count; }
};

// The loop never ends, so the guard, a local in the coroutine's frame, dies only when that frame
// is destroyed. That makes the count behind `alive` a test of whether a stopped task was really
// freed. Both pointers must outlive the task.
Task Ticker(float seconds, int* ticks, int* alive = nullptr) {
    std::unique_ptr<Alive> guard;
    if (alive) guard = std::make_unique<Alive>(alive);
    while (true) {
        co_await WaitSeconds{seconds};
        ++*ticks;
    }
}

// Counts before it waits, so the first run falls in the start itself and not in a step.
Task EveryFrame(int* runs) {
    while (true) {
        ++*runs;
        co_await WaitFrame{};
    }
}

class TasksTest : public test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Boot();
        node_ = engine().CreateNode("Owner");
        owner_ = node_->Add<Owner>();
    }
    Node* node_ = nullptr;
    Owner* owner_ = nullptr;
};

TEST_F(TasksTest, WaitSecondsTicksOnTheSixtiethFrameWithoutDrift) {
    int ticks = 0;
    StartTask(owner_, Ticker(1, &ticks), "timer");
    Frames(59);
    EXPECT_EQ(ticks, 0);
    Frames(1);
    EXPECT_EQ(ticks, 1);  // the 60th step, counting the frame it started in
    Frames(59);
    EXPECT_EQ(ticks, 1);
    Frames(1);
    EXPECT_EQ(ticks, 2);
    // 58 seconds more make 3600 frames. A wait that lost even one frame per tick would fall short
    // of 60 ticks here.
    Frames(60 * 58);  // a minute in all
    EXPECT_EQ(ticks, 60);
    EXPECT_TRUE(IsTaskRunning(owner_, "timer"));
}

TEST_F(TasksTest, LeftoverTimeIsCarriedIntoTheNextWait) {
    int quarter = 0, shortWaits = 0;
    StartTask(owner_, Ticker(0.25f, &quarter));
    StartTask(owner_, Ticker(0.025f, &shortWaits));  // one and a half frames
    // 600 frames are 10 seconds: 40 waits of 0.25 and 400 of 0.025. The second has a tolerance of
    // one because 0.025 has no exact binary form.
    Frames(600);
    EXPECT_EQ(quarter, 40);
    // Waiting two whole frames each time would give 300.
    EXPECT_NEAR(shortWaits, 400, 1);
}

TEST_F(TasksTest, StartRunsAtOnceAndWaitFrameResumesNextFrame) {
    int runs = 0;
    StartTask(owner_, EveryFrame(&runs), "frames");
    EXPECT_EQ(runs, 1);  // up to its first wait, before any step
    Frames(1);
    EXPECT_EQ(runs, 1);  // awaited in this frame: resumes in the next one
    Frames(10);
    EXPECT_EQ(runs, 11);
}

TEST_F(TasksTest, StopByNameLeavesTheOthersRunning) {
    int a = 0, b = 0, aliveA = 0;
    StartTask(owner_, Ticker(0.5f, &a, &aliveA), "a");
    StartTask(owner_, Ticker(0.5f, &b), "b");
    Frames(30);
    StopTask(owner_, "a");
    EXPECT_FALSE(IsTaskRunning(owner_, "a"));
    EXPECT_TRUE(IsTaskRunning(owner_, "b"));
    EXPECT_EQ(aliveA, 0);  // its frame is gone, locals destroyed
    // At 30 frames a tick, "a" ticked once before it was stopped, while "b" ticks at frames 30, 60
    // and 90.
    Frames(60);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 3);
    StopAllTasks(owner_);
    EXPECT_FALSE(IsTaskRunning(owner_, "b"));
}

TEST_F(TasksTest, AFinishedTaskIsNoLongerRunning) {
    int steps = 0;
    // The pointer comes in as a parameter because parameters are copied into the coroutine's
    // frame, while captures would stay in the lambda object.
    auto twice = [](int* n) -> Task {
        co_await WaitFrame{};
        ++*n;
        co_await WaitFrame{};
        ++*n;
    };
    StartTask(owner_, twice(&steps), "short");
    // The first step resumes nothing, the second passes the first wait and stops at the next, and
    // the third runs the body to its end.
    Frames(2);
    EXPECT_TRUE(IsTaskRunning(owner_, "short"));
    Frames(1);
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(IsTaskRunning(owner_, "short"));
}

TEST_F(TasksTest, DeactivatingOrDestroyingTheOwnerStopsItsTasks) {
    int ticks = 0, alive = 0;
    StartTask(owner_, Ticker(0.1f, &ticks, &alive), "t");
    Frames(6);
    ASSERT_EQ(ticks, 1);
    node_->SetActive(false);
    EXPECT_EQ(alive, 0);
    node_->SetActive(true);  // coming back does not bring the task back
    Frames(30);
    EXPECT_EQ(ticks, 1);

    Node* doomed = engine().CreateNode("Doomed", node_);
    auto* other = doomed->Add<Owner>();
    StartTask(other, Ticker(0.1f, &ticks, &alive), "t");
    EXPECT_EQ(alive, 1);
    engine().Destroy(node_);  // the parent goes, the child's task with it
    // Frames are stepped before the check, so it holds whether the node goes at once or later. The
    // child's task would have ticked at its sixth frame, so an unchanged count shows it never got
    // that far.
    Frames(30);
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(ticks, 1);
}

TEST_F(TasksTest, AnInactiveOwnerCannotStartATask) {
    int ticks = 0;
    node_->SetActive(false);
    StartTask(owner_, Ticker(0.1f, &ticks), "t");
    EXPECT_FALSE(IsTaskRunning(owner_, "t"));
    EXPECT_TRUE(LogHas("*task t not started*"));
}

TEST_F(TasksTest, ATaskMayStopItselfOrSwitchOffItsOwner) {
    int after = 0;
    auto stopSelf = [](Owner* o, int* n) -> Task {
        co_await WaitFrame{};
        // The task is running when it stops itself, and a coroutine may be destroyed only while
        // suspended, so its frame has to last until the next wait.
        StopAllTasks(o);
        co_await WaitFrame{};
        ++*n;  // never reached
    };
    auto switchOff = [](Node* n, int* count) -> Task {
        co_await WaitSeconds{0.1f};
        n->SetActive(false);
        co_await WaitFrame{};
        ++*count;
    };
    StartTask(owner_, stopSelf(owner_, &after), "self");
    Frames(3);
    EXPECT_FALSE(IsTaskRunning(owner_, "self"));

    Node* n = engine().CreateNode("Switch");
    auto* o = n->Add<Owner>();
    StartTask(o, switchOff(n, &after), "off");
    Frames(10);
    // Switching the node on again tells a task that has ended from one that was only paused: a
    // paused one would now get past its last wait and raise `after`.
    n->SetActive(true);
    Frames(10);
    EXPECT_FALSE(IsTaskRunning(o, "off"));
    EXPECT_EQ(after, 0);
}

TEST_F(TasksTest, TasksStartedDuringAStepAreSafe) {
    // Sized in full beforehand, since each child keeps a pointer to its own element and a
    // reallocation would leave those dangling.
    std::vector<int> ticks(20, 0);
    auto spawner = [](Owner* o, std::vector<int>* t) -> Task {
        for (int i = 0; i < 20; ++i) {
            StartTask(o, Ticker(1, &(*t)[i]), "child" + std::to_string(i));  // grows the list mid-step
            co_await WaitFrame{};
        }
    };
    StartTask(owner_, spawner(owner_, &ticks), "spawner");
    Frames(25);
    EXPECT_EQ(ticks[0], 0);
    // This makes 85 frames. The last child, started around frame 20, has had its 60, while the
    // first would need 120 for a second tick.
    Frames(60);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(ticks[i], 1) << i;
    EXPECT_TRUE(IsTaskRunning(owner_, "child19"));
}

TEST_F(TasksTest, InvokeRepeatingCallsAfterTheDelayThenEveryPeriod) {
    std::vector<uint64_t> calls;
    const uint64_t start = engine().frame();
    InvokeRepeating(
        owner_, [&] { calls.push_back(engine().frame() - start); }, 1, 0.5f, "repeat");
    Frames(150);
    // The frame counter seen inside a step is one behind the steps begun, so the call in the 60th
    // step records 59. Each half second then adds 30.
    EXPECT_EQ(calls, (std::vector<uint64_t>{59, 89, 119, 149}));
    StopTask(owner_, "repeat");
    Frames(60);
    EXPECT_EQ(calls.size(), 4u);
}

TEST_F(TasksTest, AnExceptionEndsOnlyItsOwnTask) {
    int ticks = 0, calls = 0;
    auto thrower = [](int* n) -> Task {
        co_await WaitFrame{};
        throw std::runtime_error("the wolf got out");
        ++*n;
    };
    // Both tasks count into `ticks`, so the final 2 must come from the timer alone, at frames 30
    // and 60. The repeating call would reach about ten in that time if its exception did not end
    // it.
    StartTask(owner_, thrower(&ticks), "wolves");
    StartTask(owner_, Ticker(0.5f, &ticks), "timer");
    InvokeRepeating(
        owner_,
        [&] {
            if (++calls == 2) throw std::runtime_error("second call");
        },
        0.1f, 0.1f, "flaky");
    Frames(60);
    EXPECT_TRUE(LogHas("*wolves*the wolf got out*"));
    EXPECT_TRUE(LogHas("*flaky*second call*"));
    EXPECT_FALSE(IsTaskRunning(owner_, "wolves"));
    EXPECT_FALSE(IsTaskRunning(owner_, "flaky"));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(ticks, 2);
}

TEST(Task, AnUnstartedTaskFreesItsFrame) {
    auto holder = [](std::shared_ptr<int>) -> Task { co_return; };
    auto value = std::make_shared<int>(7);
    {
        Task t = holder(value);
        // The second reference is the parameter's copy in the coroutine's frame, so the use count
        // shows whether that frame still exists without the task ever being started.
        EXPECT_EQ(value.use_count(), 2);
        t = holder(nullptr);  // assignment frees the frame it held
        EXPECT_EQ(value.use_count(), 1);
        // Held once more so that the closing brace tests the destructor, as the line before tested
        // assignment.
        t = holder(value);
    }
    EXPECT_EQ(value.use_count(), 1);
}

}  // namespace
}  // namespace aha
