// The set-up queue on the stepped clock: one task start per frame, completion in the frame the queue
// empties with OnUpdate from that frame, failure ending the set-up at once, and a throwing task leaving
// the screen waiting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/common/tests/CommonProbes.h"
#include "game/common/tests/CommonTestWorld.h"

namespace commontest {
namespace {

using Step = TaskScreenProbe::Step;

class SceneInitializerTest : public CommonTest {
  protected:
    TaskScreenProbe* Screen(std::vector<Step> plan, bool enable = true) {
        auto* probe = Make("screen")->AddComponent<TaskScreenProbe>();
        probe->plan = std::move(plan);
        probe->enable = enable;
        probe->Begin();
        return probe;
    }
    // Frames numbered from 1 up to `last`.
    void FramesTo(TaskScreenProbe* probe, int last) {
        while (probe->frame < last) {
            ++probe->frame;
            frames_.Frame(0.02);
        }
    }
};

TEST_F(SceneInitializerTest, TasksStartOnePerFrame) {
    struct Case {
        const char* what;
        std::vector<Step> plan;
        std::vector<std::string> events;  // over frames 1 to 4
    };
    const Case cases[] = {
        {"no task: complete and update in the first frame",
         {},
         {"done@1", "update@1", "update@2", "update@3", "update@4"}},
        {"three synchronous tasks in three frames",
         {Step::Complete, Step::Complete, Step::Complete},
         {"task1@1", "task2@2", "task3@3", "done@3", "update@3", "update@4"}},
        {"failure from the second of three: at once, once, nothing after",
         {Step::Complete, Step::Fail, Step::Complete},
         {"task1@1", "task2@2", "failed@2"}},
        {"a failing only task", {Step::Fail}, {"task1@1", "failed@1"}},
        {"a second report has no further effect",
         {Step::CompleteTwice, Step::Complete},
         {"task1@1", "task2@2", "done@2", "update@2", "update@3", "update@4"}},
        {"a task that never reports leaves the screen waiting", {Step::Hold, Step::Complete}, {"task1@1"}},
    };
    for (const Case& c : cases) {
        TaskScreenProbe* probe = Screen(c.plan);
        FramesTo(probe, 4);
        EXPECT_EQ(probe->events, c.events) << c.what;
    }
}

TEST_F(SceneInitializerTest, ALateReportLetsTheNextTaskStart) {
    TaskScreenProbe* probe = Screen({Step::Hold, Step::Complete});
    FramesTo(probe, 3);
    EXPECT_FALSE(probe->get_IsCompleted());
    probe->Release();  // the held task reports from outside, frames later
    FramesTo(probe, 5);
    EXPECT_EQ(probe->events, (std::vector<std::string>{"task1@1", "task2@4", "done@4", "update@4", "update@5"}));
    EXPECT_TRUE(probe->get_IsSucceeded());
}

TEST_F(SceneInitializerTest, TheQueueWaitsUntilEnabled) {
    TaskScreenProbe* probe = Screen({Step::Complete}, false);
    FramesTo(probe, 3);
    EXPECT_TRUE(probe->events.empty());  // registered, but the script has not enabled its queue
}

TEST_F(SceneInitializerTest, AThrowingTaskIsLoggedAndTheScreenWaits) {
    expectNoErrors_ = false;
    const uint64_t before = GetLogMessageCount(LogType::Exception);
    TaskScreenProbe* probe = Screen({Step::Throw, Step::Complete});
    FramesTo(probe, 4);
    EXPECT_EQ(probe->events, (std::vector<std::string>{"task1@1"}));
    EXPECT_EQ(GetLogMessageCount(LogType::Exception), before + 1);  // once: the next frames start nothing
    EXPECT_FALSE(probe->get_IsCompleted());
}

}  // namespace
}  // namespace commontest
