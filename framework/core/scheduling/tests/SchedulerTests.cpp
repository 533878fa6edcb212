/*
 * Drives real schedulers through a stepped clock and checks when their actions run, when they end
 * and when their game objects disappear. Actions made by Count append a name to the fixture's
 * list, and Take empties that list, so each check sees just the runs since the previous one.
 * Between tests the level is replaced to drop schedulers that are still pending.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Serialization/AwakeAfterLoadQueue.h"
#include "Runtime/Time/TimeManager.h"
#include "framework/core/scheduling/Schedulers.h"
#include "framework/core/tests/FrameworkWorld.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Exception.h"
#include "scripting-api/object/GameObject.h"

namespace Pinwale {
namespace {

frameworktest::EngineFrames g_schedulerFrames;

// IScheduler is a mixin and not an engine object, so the cast to SchedulerBase is needed before
// the engine can be asked whether the object still exists.
bool Alive(IScheduler* scheduler) { return MorvaEngine::Object::op_Implicit(static_cast<SchedulerBase*>(scheduler)); }

// A real time manager on a stepped clock; each Frame advances it and runs the behaviours' Update.
class SchedulerTest : public ::testing::Test {
  protected:
    void SetUp() override { g_schedulerFrames.Start(); }
    void TearDown() override {
        // Done before the test's list goes away, because pending actions hold a pointer to it.
        ReplaceLevel();  // takes every scheduler still alive with it
        g_schedulerFrames.Stop();
    }
    void Frame(double seconds) { g_schedulerFrames.Frame(seconds); }
    static void ReplaceLevel() {
        AwakeAfterLoadQueue queue(MemoryLabel::BaseObject);
        GetLevelState().LoadLevel(-1, "", queue);
        GetLevelState().Reset(-1);
    }
    // The delegate keeps a copy of the name but only a pointer to the list, so it must not run
    // after the fixture is gone.
    System::Action* Count(const char* name) {
        std::vector<std::string>* ran = &ran_;
        std::string text = name;
        return managed::NewDelegate<System::Action>([ran, text] { ran->push_back(text); });
    }
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(ran_);
        return out;
    }
    std::vector<std::string> ran_;
};

TEST_F(SchedulerTest, FrameDelaysCountOnlyWorkingUpdatesAndFinishedOnesAreDropped) {
    IScheduler* once = Scheduler::DelayFrame(Count("once"));
    IScheduler* third = Scheduler::DelayFrame(3, Count("third"));
    EXPECT_EQ(static_cast<SchedulerBase*>(once)->GetName(), "Scheduler Delay by FrameCount");
    MorvaEngine::GameObject* onceObject = static_cast<SchedulerBase*>(once)->get_gameObject();
    EXPECT_EQ(onceObject->GetComponent<DelayFrameScheduler>(), static_cast<SchedulerBase*>(once));
    Frame(0.016);
    EXPECT_EQ(Take(), (std::vector<std::string>{"once"}));
    EXPECT_EQ(once->get_State(), SchedulerState::Done);
    EXPECT_TRUE(Alive(once));
    // Paused with one frame counted. The next two frames add nothing, the first after Resume makes
    // two, and the second makes three and fires.
    third->Pause();
    Frame(0.016);  // the finished one destroys its game object; the paused one counts nothing
    EXPECT_FALSE(Alive(once));
    EXPECT_FALSE(MorvaEngine::Object::op_Implicit(onceObject));
    Frame(0.016);
    EXPECT_TRUE(Alive(third));
    third->Resume();
    Frame(0.016);
    EXPECT_TRUE(Take().empty());
    Frame(0.016);
    EXPECT_EQ(Take(), (std::vector<std::string>{"third"}));
    // The pointer is still usable after the game object was destroyed, and neither call leaves
    // Done.
    once->Restart();
    once->Resume();
    EXPECT_EQ(once->get_State(), SchedulerState::Done);  // final
}

TEST_F(SchedulerTest, ATimeoutFiresOnUnscaledTimeEvenAtTimeScaleZero) {
    GetTimeManager().SetTimeScale(0);
    IScheduler* timeout = Scheduler::DelaySeconds(0.3f, Count("timeout"));
    EXPECT_EQ(static_cast<TimeoutScheduler*>(timeout)->get_Delay(), 300);
    EXPECT_EQ(static_cast<SchedulerBase*>(timeout)->GetName(), "Scheduler Delay by Time");
    // The unscaled sum goes 0.1, 0.2, then 0.35, which passes 0.3 in the third frame.
    Frame(0.1);
    Frame(0.1);
    EXPECT_TRUE(Take().empty());
    Frame(0.15);
    EXPECT_EQ(Take(), (std::vector<std::string>{"timeout"}));
    EXPECT_EQ(timeout->get_State(), SchedulerState::Done);
    EXPECT_FLOAT_EQ(GetTimeManager().GetDeltaTime(), 0.0f);  // scaled time stood still throughout

    Scheduler::DelayMilliSeconds(0, Count("zero"));
    // Even a zero delay waits for an update, but that update need not advance the clock.
    Frame(0);
    EXPECT_EQ(Take(), (std::vector<std::string>{"zero"}));
}

TEST_F(SchedulerTest, SecondsToMillisecondsDropsTheFractionAndIsClamped) {
    struct Case {
        float seconds;
        int32_t milliSeconds;
    } cases[] = {
        {0.3f, 300},
        {1.7f, 1700},
        {0.0004f, 0},
        {-0.5f, -500},
        {3.0e9f, INT32_MAX},
        {-3.0e9f, INT32_MIN},
        {std::numeric_limits<float>::infinity(), INT32_MAX},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    // The small case gives 0.4 ms and drops to 0; 3.0e9 s is far beyond the range and clamps.
    for (const Case& c : cases) EXPECT_EQ(SecondsToMilliseconds(c.seconds), c.milliSeconds) << c.seconds;
    EXPECT_EQ(SecondsToTimeSpan(1e300).Ticks(), INT64_MAX);
    EXPECT_EQ(SecondsToTimeSpan(std::nan("")).Ticks(), 0);
    // A tick is 100 ns, so 1.5 s is 15,000,000 of them.
    EXPECT_EQ(SecondsToTimeSpan(1.5).Ticks(), 15000000);
}

TEST_F(SchedulerTest, IntervalsCatchUpOneRunPerUpdateAndRestartClearsTheAccumulatedTime) {
    IScheduler* interval = Scheduler::Schedule(1.0f, Count("tick"));
    Frame(0.5);
    Frame(0.5);
    EXPECT_EQ(Take().size(), 1u);
    // The sum goes from 3 to 2, 1 and 0, one run each, so the fourth update finds nothing due.
    Frame(3.0);  // three intervals in one frame: once now, then once per following update
    Frame(0);
    Frame(0);
    EXPECT_EQ(Take().size(), 3u);
    Frame(0);
    EXPECT_TRUE(Take().empty());

    Frame(0.9);
    interval->Pause();
    interval->Restart();  // clears the 0.9 s and resumes
    EXPECT_EQ(interval->get_State(), SchedulerState::Working);
    // Had the 0.9 s survived, the sum would be 1.4 and the action would run here.
    Frame(0.5);
    EXPECT_TRUE(Take().empty());
    interval->Finish();
    Frame(5.0);
    EXPECT_TRUE(Take().empty());  // Finish never runs the action
}

TEST_F(SchedulerTest, AFailingOneShotActionIsReportedAndDoesNotRunAgain) {
    int calls = 0;
    int* counter = &calls;
    Scheduler::DelayFrame(managed::NewDelegate<System::Action>([counter] {
        ++*counter;
        managed::ThrowNew<System::InvalidOperationException>("scheduled work failed");
    }));
    // The two null calls take different paths: this one is wrapped in a delegate that fails when
    // invoked, the next stores a null action that RunAction itself rejects.
    Scheduler::DelaySeconds(0.0f, static_cast<System::Action*>(nullptr));  // absent: fails when due
    IScheduler* absent = Scheduler::DelayMilliSeconds(0, static_cast<SchedulerAction*>(nullptr));
    // The first frame runs the action and the second destroys the scheduler; the others would
    // expose a repeat.
    for (int i = 0; i < 5; ++i) Frame(0.016);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(Alive(absent));
}

TEST_F(SchedulerTest, ALevelLoadedInPlaceDropsPendingSchedulersWithoutRunningThem) {
    IScheduler* pending = Scheduler::DelayFrame(2, Count("never"));
    IScheduler* named = Scheduler::Schedule(1.0f, Count("never"));
    EXPECT_EQ(static_cast<SchedulerBase*>(named)->GetName(), "Scheduler Schedule");
    ReplaceLevel();
    EXPECT_FALSE(Alive(pending));
    EXPECT_FALSE(Alive(named));
    // Two frames are enough for the pending delay of 2 to fire if it had survived the load.
    Frame(0.016);
    Frame(0.016);
    EXPECT_TRUE(Take().empty());
}

}  // namespace
}  // namespace Pinwale
