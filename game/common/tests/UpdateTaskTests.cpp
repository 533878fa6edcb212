// Per-frame update tasks on the stepped clock: the order of start, update and completion handlers across
// a sequence, the frame a task starts and first updates, skipping a whole sequence, zero and sub-frame
// durations, and the scaled and unscaled clocks under a time scale.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/core/lang/Callables.h"
#include "game/common/UpdateTask.h"
#include "game/common/tests/CommonTestWorld.h"
#include "platform/managed/Delegate.h"
#include "scripting-api/object/Transform.h"

namespace commontest {
namespace {

using Vantor::Common::UpdateScaledTimeTask;
using Vantor::Common::UpdateTask;
using Vantor::Common::UpdateTaskManager;
using Vantor::Common::UpdateTimeTask;
using Vantor::Common::UpdateUnscaledTimeTask;

// Tests compare one log of "<event>@<frame>" entries, which fixes both the order of the handlers
// and the frame in which each one ran. Frame 0 stands for whatever happens inside StartTask,
// before the first step of the clock.
class UpdateTaskTest : public CommonTest {
  protected:
    // Each call makes a new manager on its own owner object and adds an "all" entry for the end of
    // the sequence, so a sequence that ends twice shows up as two entries.
    UpdateTaskManager* Manager() {
        UpdateTaskManager* m = UpdateTaskManager::Create(Make("Owner")->get_transform());
        m->set_OnCompleted(managed::NewDelegate<System::Action>([this] { Log("all"); }));
        return m;
    }
    // A task whose handlers write "<name>:<event>@<frame>" into the log.
    template <class T>
    T* Logged(const char* name, float seconds) {
        T* task = managed::New<T>(seconds);
        Watch(task, name);
        return task;
    }
    // Must be called before the task is enqueued for the logged order to hold. Handlers run in the
    // order they were added, so "a:done" comes before the manager's own hook starts the next task.
    // The name is copied into each handler, which may run long after this call returns.
    void Watch(UpdateTask* task, const char* name) {
        std::string n = name;
        task->AddOnStart(managed::NewDelegate<UpdateTask::Callback>([this, n](UpdateTask*) { Log(n + ":start"); }));
        task->AddOnUpdate(managed::NewDelegate<UpdateTask::Callback>([this, n](UpdateTask*) { Log(n + ":update"); }));
        task->AddOnCompleted(managed::NewDelegate<UpdateTask::Callback>([this, n](UpdateTask* t) {
            progressAtEnd_.push_back(t->get_Progress());
            Log(n + ":done");
        }));
    }
    void Log(const std::string& what) { log_.push_back(what + "@" + std::to_string(frame_)); }
    // The counter goes up before the frame runs, so everything the first step causes is logged as
    // frame 1.
    void Step(int frames = 1, double seconds = 0.1) {
        for (int i = 0; i < frames; ++i) {
            ++frame_;
            frames_.Frame(seconds);
        }
    }
    // Matches from the start of an entry: Count("all") finds "all@2" but not "a:done@2".
    size_t Count(const std::string& prefix) const {
        size_t n = 0;
        for (const auto& e : log_) n += e.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }

    std::vector<std::string> log_;
    std::vector<float> progressAtEnd_;
    int frame_ = 0;
};

TEST_F(UpdateTaskTest, EmptySequenceCompletesInsideStartTask) {
    UpdateTaskManager* m = Manager();
    EXPECT_EQ(m->get_CurrentState(), UpdateTaskManager::State::Wait);
    m->StartTask();
    EXPECT_EQ(log_, (std::vector<std::string>{"all@0"}));
    EXPECT_EQ(m->get_CurrentState(), UpdateTaskManager::State::Completed);
    EXPECT_EQ(m->get_CurrentTask(), nullptr);
}

// With frames of 0.1 seconds, "a" stands at 0.1 and 0.2 and passes 0.25 in frame 3, where it
// completes without an update. "b" starts in that same frame but gains no time until frame 4, then
// passes 0.15 in frame 5. The sixth step shows that nothing runs after the end.
TEST_F(UpdateTaskTest, TwoTasksHandOverInTheFrameTheFirstEndsAndUpdateOneFrameLater) {
    UpdateTaskManager* m = Manager();
    auto* first = Logged<UpdateScaledTimeTask>("a", 0.25f);
    auto* second = Logged<UpdateScaledTimeTask>("b", 0.15f);
    m->EnqueueTask(first);
    m->EnqueueTask(second);
    // Registered after enqueueing: runs after the manager's hook has started the next task.
    first->AddOnCompleted(managed::NewDelegate<UpdateTask::Callback>([this](UpdateTask*) { Log("a:late"); }));
    m->StartTask();
    EXPECT_EQ(m->get_CurrentTask(), first);
    Step(6);
    EXPECT_EQ(log_, (std::vector<std::string>{"a:start@0", "a:update@1", "a:update@2", "a:done@3", "b:start@3",
                                              "a:late@3", "b:update@4", "b:done@5", "all@5"}));
    EXPECT_EQ(progressAtEnd_, (std::vector<float>{1.0f, 1.0f}));
    EXPECT_EQ(first->get_CurrentState(), UpdateTask::State::Completed);
    // The clock had reached 0.3, but the task's time is held at its duration, which is why the
    // progress at the end is exactly 1.
    EXPECT_FLOAT_EQ(first->get_CurrentTime(), 0.25f);
    EXPECT_EQ(m->get_CurrentState(), UpdateTaskManager::State::Completed);
}

// Even a task of no length waits for the next frame to complete, and the task after it starts in
// that frame. Two such tasks therefore take two frames, and neither ever reports an update.
TEST_F(UpdateTaskTest, ZeroAndSubFrameDurationsCompleteNextFrameWithoutUpdates) {
    UpdateTaskManager* m = Manager();
    m->EnqueueTask(Logged<UpdateScaledTimeTask>("zero", 0.0f));
    m->EnqueueTask(Logged<UpdateScaledTimeTask>("short", 0.05f));
    m->StartTask();
    Step(3);
    EXPECT_EQ(log_,
              (std::vector<std::string>{"zero:start@0", "zero:done@1", "short:start@1", "short:done@2", "all@2"}));
    ASSERT_EQ(progressAtEnd_.size(), 2u);
    EXPECT_TRUE(std::isnan(progressAtEnd_[0]));  // 0 / 0
    EXPECT_FLOAT_EQ(progressAtEnd_[1], 1.0f);
}

TEST_F(UpdateTaskTest, SkipAllCompletesEveryTaskWithoutStartingTheQueuedOnes) {
    UpdateTaskManager* m = Manager();
    m->EnqueueTask(Logged<UpdateScaledTimeTask>("a", 1.0f));
    m->EnqueueTask(Logged<UpdateScaledTimeTask>("b", 1.0f));
    m->EnqueueTask(Logged<UpdateUnscaledTimeTask>("c", 1.0f));
    m->StartTask();
    Step(2);
    m->SkipTaskAll();
    EXPECT_EQ(log_, (std::vector<std::string>{"a:start@0", "a:update@1", "a:update@2", "a:done@2", "b:done@2",
                                              "c:done@2", "all@2"}));
    EXPECT_EQ(progressAtEnd_, (std::vector<float>{1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(m->get_CurrentState(), UpdateTaskManager::State::Completed);
    EXPECT_EQ(m->get_CurrentTask(), nullptr);
    EXPECT_EQ(m->get_QueuedCount(), 0);
    Step(3);
    EXPECT_EQ(Count("all"), 1u);
    // No sequence runs any more: a further skip changes nothing.
    m->SkipTaskAll();
    EXPECT_EQ(Count("all"), 1u);
}

TEST_F(UpdateTaskTest, SkipBeforeStartLeavesTheQueueForTheSequence) {
    UpdateTaskManager* m = Manager();
    m->EnqueueTask(Logged<UpdateScaledTimeTask>("a", 0.1f));
    m->SkipTaskAll();
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(m->get_CurrentState(), UpdateTaskManager::State::Wait);
    m->StartTask();
    Step(1);
    EXPECT_EQ(log_, (std::vector<std::string>{"a:start@0", "a:done@1", "all@1"}));
}

TEST_F(UpdateTaskTest, ScaledTasksFollowTheTimeScaleAndUnscaledOnesDoNot) {
    struct Case {
        float scale;
        bool scaled;
        float progressAfterTwoFrames;  // of a 1-second task on 0.1-second frames
    };
    // Two frames of 0.1 seconds at scale 0.5 give a scaled task 0.1 of its one second, while an
    // unscaled one gets the full 0.2. At scale 0 the scaled task stands still at 0 but must stay
    // in its Update state and not count as finished.
    const Case cases[] = {{0.5f, true, 0.1f}, {0.0f, true, 0.0f}, {0.5f, false, 0.2f}, {0.0f, false, 0.2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << (c.scaled ? " scaled" : " unscaled"));
        frames_.Time().SetTimeScale(c.scale);
        // The two branches have different types, so one is cast to their common base to let the
        // conditional expression compile.
        UpdateTimeTask* task = c.scaled ? static_cast<UpdateTimeTask*>(managed::New<UpdateScaledTimeTask>(1.0f))
                                        : managed::New<UpdateUnscaledTimeTask>(1.0f);
        UpdateTaskManager* m = Manager();
        m->EnqueueTask(task);
        m->StartTask();
        Step(2);
        EXPECT_NEAR(task->get_Progress(), c.progressAfterTwoFrames, 1e-4f);
        EXPECT_EQ(task->get_CurrentState(), UpdateTask::State::Update);
    }
}

}  // namespace
}  // namespace commontest
