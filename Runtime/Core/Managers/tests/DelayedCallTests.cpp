#include <memory>

#include "Runtime/Core/Managers/DelayedCallManager.h"
#include "Runtime/Core/Managers/tests/BehaviourTestSupport.h"
#include "Runtime/Time/TimeManager.h"

namespace behaviourtest {
namespace {

typedef std::vector<std::string> Texts;

// A delayed-call manager and a time manager in their slots, driven by a stepped clock.
class DelayedCallTest : public BehaviourTest {
  public:
    void SetUp() override {
        BehaviourTest::SetUp();
        m_Factories.push_back(ScopedClassFactory::For<TimeManager>());
        s_Clock = 100.0;
        SetTimeManagerClock([](void*) { return s_Clock; }, nullptr);
        m_Time = static_cast<TimeManager*>(
            CreateObjectOfClass(TimeManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        m_Time->SetMaximumTimestep(10.0f);
        SetGlobalManagerAt(kTimeManager, m_Time);
        m_Calls = static_cast<DelayedCallManager*>(
            CreateObjectOfClass(DelayedCallManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        SetGlobalManagerAt(kDelayedCallManager, m_Calls);
        m_Owner = CreateObject<TestAsset>();
        m_Owner->SetName("owner");
        m_Time->Update();  // the frame after a restart leaves the clock alone
        m_Time->Update();  // the next one advances by one nominal step
        Log().clear();
    }
    void TearDown() override {
        DestroySingleObject(m_Calls);
        DestroySingleObject(m_Time);
        if (m_Owner != nullptr) DestroySingleObject(m_Owner);
        SetTimeManagerClock(nullptr, nullptr);
        BehaviourTest::TearDown();
    }
    // One frame whose frame time is t.
    void FrameAt(double t) {
        s_Clock += t - m_Time->GetFrameClock().time;
        m_Time->Update();
        ASSERT_NEAR(m_Time->GetFrameClock().time, t, 1e-9);
    }
    static std::vector<std::string>& Log() {
        static std::vector<std::string> log;
        return log;
    }
    // User data is a heap text; the call logs it, the clean-up logs and frees it.
    static void Call(Morva::Object*, void* userData) { Log().push_back(*static_cast<std::string*>(userData)); }
    static void Cleanup(void* userData) {
        auto* text = static_cast<std::string*>(userData);
        Log().push_back("cleanup:" + *text);
        delete text;
    }
    void Schedule(const char* name, int mode, float delay, float rate = 0, DelayedCallFunction call = &Call) {
        CallDelayed(call, m_Owner->GetInstanceID(), new std::string(name), &Cleanup, mode, delay, rate);
    }

    static double s_Clock;
    TimeManager* m_Time = nullptr;
    DelayedCallManager* m_Calls = nullptr;
    Morva::Object* m_Owner = nullptr;
};
double DelayedCallTest::s_Clock = 0;

DelayedCallTest* s_Test = nullptr;

TEST_F(DelayedCallTest, ZeroDelayFromInsideAnUpdateRunsInTheNextOneAndEqualTimesKeepTheirOrder) {
    s_Test = this;
    Schedule("first", kRunDynamicFrameRate, 0.5f);
    Schedule("second", kRunDynamicFrameRate, 0.5f);
    Schedule("spawner", kRunDynamicFrameRate, 0.0f, 0.0f, [](Morva::Object* object, void* userData) {
        Call(object, userData);
        s_Test->Schedule("spawned", kRunDynamicFrameRate, 0.0f);
    });
    m_Calls->Update(kRunDynamicFrameRate);
    EXPECT_EQ(Log(), (Texts{"spawner", "cleanup:spawner"}));
    FrameAt(m_Time->GetFrameClock().time + 0.5);
    Log().clear();
    m_Calls->Update(kRunDynamicFrameRate);
    // The zero delay is due a second in the past, ahead of the calls due now.
    EXPECT_EQ(Log(), (Texts{"spawned", "cleanup:spawned", "first", "cleanup:first", "second", "cleanup:second"}));
    EXPECT_EQ(m_Calls->GetPendingCount(), 0u);
}

TEST_F(DelayedCallTest, RepeatingCallThatFellBehindCatchesUpOncePerUpdate) {
    const double start = m_Time->GetFrameClock().time;
    Schedule("tick", kRunDynamicFrameRate, 1.0f, 0.5f);
    FrameAt(start + 2.6);  // 1.6 s after the first due time
    int runs[6];
    for (int i = 0; i < 6; ++i) {
        Log().clear();
        m_Calls->Update(kRunDynamicFrameRate);
        runs[i] = int(Log().size());
        FrameAt(start + 2.6 + 0.001 * (i + 1));
    }
    EXPECT_EQ((std::vector<int>(runs, runs + 6)), (std::vector<int>{1, 1, 1, 1, 0, 0}));
    EXPECT_EQ(m_Calls->GetPendingCount(), 1u);  // repeats until cancelled, no clean-up yet

    m_Calls->CancelCallDelayed(m_Owner->GetInstanceID(), &Call, nullptr, nullptr);
    EXPECT_EQ(Log(), (Texts{"cleanup:tick"}));
    EXPECT_EQ(m_Calls->GetPendingCount(), 0u);
}

// Late in a long session a small rate no longer moves a float due time; two such calls must not keep
// the walk going for ever.
TEST_F(DelayedCallTest, RatesTooSmallForTheClockDoNotHangTheWalk) {
    m_Time->SetTime(40000.0);
    Schedule("a", kRunDynamicFrameRate, 0.0f, 0.001f);
    Schedule("b", kRunDynamicFrameRate, 0.0f, 0.001f);
    m_Calls->Update(kRunDynamicFrameRate);
    EXPECT_EQ(Log(), (Texts{"a", "b"}));
    Log().clear();
    m_Calls->Update(kRunDynamicFrameRate);
    EXPECT_EQ(Log(), (Texts{"a", "b"}));
    m_Calls->ClearAll();
}

TEST_F(DelayedCallTest, PhasesFramesCancellingAndGoneObjects) {
    // Mode 10 waits for the next frame even when due.
    Schedule("next frame", kRunDynamicFrameRate | kWaitForNextFrame, 0.0f);
    // Not in the mask: stays pending and does not stop later due calls.
    Schedule("fixed", kRunFixedFrameRate, 0.0f);
    Schedule("now", kRunDynamicFrameRate, 0.0f);
    m_Calls->Update(kRunDynamicFrameRate);
    m_Calls->Update(kRunDynamicFrameRate);
    EXPECT_EQ(Log(), (Texts{"now", "cleanup:now"}));
    FrameAt(m_Time->GetFrameClock().time + 0.02);
    Log().clear();
    m_Calls->Update(kRunDynamicFrameRate);
    EXPECT_EQ(Log(), (Texts{"next frame", "cleanup:next frame"}));

    // Cancelling the call the walk visits next, from inside a callback, does not disturb the walk.
    s_Test = this;
    Log().clear();
    Schedule("canceller", kRunDynamicFrameRate, 0.0f, 0.0f, [](Morva::Object* object, void* userData) {
        Call(object, userData);
        s_Test->m_Calls->CancelCallDelayed(
            object->GetInstanceID(), &Call,
            [](void* data, void*) { return int(*static_cast<std::string*>(data) == "victim"); }, nullptr);
    });
    Schedule("victim", kRunDynamicFrameRate, 0.0f);
    Schedule("survivor", kRunDynamicFrameRate, 0.0f);
    m_Calls->Update(kRunDynamicFrameRate);
    EXPECT_EQ(Log(), (Texts{"canceller", "cleanup:victim", "cleanup:canceller", "survivor", "cleanup:survivor"}));

    // The object goes before the call is due: only the clean-up runs.
    Log().clear();
    Schedule("orphan", kRunDynamicFrameRate, 0.01f);
    DestroySingleObject(m_Owner);
    m_Owner = nullptr;
    FrameAt(m_Time->GetFrameClock().time + 0.02);
    m_Calls->Update(kRunDynamicFrameRate);
    EXPECT_EQ(Log(), (Texts{"cleanup:orphan"}));

    // What is left ("fixed") is cleaned up by ClearAll.
    Log().clear();
    m_Calls->ClearAll();
    EXPECT_EQ(Log(), (Texts{"cleanup:fixed"}));
}

}  // namespace
}  // namespace behaviourtest
