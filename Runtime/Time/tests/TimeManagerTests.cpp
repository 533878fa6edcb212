/*
 * Checks the time manager's arithmetic on a clock that moves only when a test moves it, so
 * expected times can be worked out by hand. The fixture installs that clock and creates one
 * manager; WarmUp uses up the two special frames after a restart, and Frame then advances the
 * clock and updates. The tests cover restarts, the frame cap, time scale, fixed steps, level loads
 * and pauses, and finally limits and serialization. A separate log collects reports through global
 * callbacks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "Runtime/Core/Managers/tests/ScopedClassFactory.h"
#include "Runtime/Core/Objects/tests/ObjectTestSupport.h"
#include "Runtime/Serialization/TransferFlags.h"
#include "Runtime/Serialization/TransferUtility.h"
#include "Runtime/Time/TimeManager.h"

namespace {

// Every report through the log reporter: message, file, line and mode.
struct ReportedLog {
    struct Entry {
        std::string message, file;
        int line;
        uint32_t mode;
    };
    // The callback captures nothing, so the entries live in a static that it can reach without an
    // object. A new log clears them, which means two logs alive together would share one list.
    static std::vector<Entry>& Entries() {
        static std::vector<Entry> entries;
        return entries;
    }
    ReportedLog() {
        Entries().clear();
        SetLogMessageCallback([](const std::string& message, std::string*, std::string*, int, std::string* file,
                                 int* line, uint32_t mode, int) {
            Entries().push_back({message, *file, *line, mode});
        });
        SetConsoleFilterCallback([](int, const char*, va_list) { return 0; });
    }
    ~ReportedLog() {
        SetLogMessageCallback(nullptr);
        SetConsoleFilterCallback(nullptr);
    }
};

// A time manager on a stepped clock: real time moves only when a test moves it.
class TimeManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        EnsureObjectModelForTests();
        m_Factory = std::make_unique<ScopedClassFactory>(ScopedClassFactory::For<TimeManager>());
        // The clock has to be set and installed before the manager is created, because the
        // constructor reads it. Starting at 50 rather than 0 exposes any time that is not measured
        // from the start reading.
        s_Clock = 50.0;
        SetTimeManagerClock([](void*) { return s_Clock; }, nullptr);
        m_Time = CreateObject<TimeManager>();
    }
    void TearDown() override {
        // The manager is destroyed while its stepped clock and class factory are still in place.
        DestroySingleObject(m_Time);
        SetTimeManagerClock(nullptr, nullptr);
        m_Factory.reset();
    }
    std::unique_ptr<ScopedClassFactory> m_Factory;
    // The two specially timed frames after a restart.
    void WarmUp() {
        // The first update leaves the time at 0 and the second moves it to 0.02, so the next Frame
        // is the first one measured from the clock.
        m_Time->Update();
        m_Time->Update();
    }
    void Frame(double realSeconds) {
        // The clock moves before the update, so realSeconds is the elapsed time which that update
        // measures.
        s_Clock += realSeconds;
        m_Time->Update();
    }
    static double s_Clock;
    TimeManager* m_Time = nullptr;
};
double TimeManagerTest::s_Clock = 0;

TEST_F(TimeManagerTest, RestartGivesAStillFrameThenOneNominalStepThenRealTime) {
    s_Clock += 5;  // real time that passes before the first frame does not count
    m_Time->Update();
    EXPECT_EQ(m_Time->GetFrameCount(), 1);
    EXPECT_EQ(m_Time->GetCurTime(), 0.0f);
    EXPECT_FLOAT_EQ(m_Time->GetDeltaTime(), 0.02f);
    m_Time->Update();
    EXPECT_FLOAT_EQ(m_Time->GetCurTime(), 0.02f);
    EXPECT_FLOAT_EQ(m_Time->GetSmoothDeltaTime(), 0.02f);
    EXPECT_EQ(m_Time->GetUnscaledDeltaTime(), 0.0f);  // not updated on the special frames

    // At scale 1 frame time is the clock reading minus the offset, exactly.
    const double base = m_Time->GetFrameClock().time - s_Clock;
    // Each step lies between the minimum advance and the 1/3 cap at scale 1, so the frame time is
    // taken straight from the reading and can be compared for exact equality.
    for (double step : {0.016, 0.0333, 0.017, 0.1}) {
        Frame(step);
        EXPECT_EQ(m_Time->GetFrameClock().time, s_Clock + base);
    }
    EXPECT_FLOAT_EQ(m_Time->GetDeltaTime(), 0.1f);
    // Two special frames and four measured ones.
    EXPECT_EQ(m_Time->GetFrameCount(), 6);
    EXPECT_EQ(m_Time->GetCacheFrameCount(), 6);
    // Real time keeps the 5 seconds that passed before the first frame, although frame time
    // dropped them.
    EXPECT_FLOAT_EQ(float(m_Time->GetRealtimeSinceStartup()), 5 + 0.016f + 0.0333f + 0.017f + 0.1f);

    m_Time->RestartClocks();
    EXPECT_EQ(m_Time->GetFrameCount(), 0);
    EXPECT_EQ(m_Time->GetCurTime(), 0.0f);
    EXPECT_EQ(m_Time->GetRealtimeSinceStartup(), 0.0);
}

TEST_F(TimeManagerTest, LongFramesAreCappedAndTheRestIsDropped) {
    WarmUp();
    const double before = m_Time->GetFrameClock().time;
    // Two seconds exceed the default cap of 1/3, so frame time gains only the cap while the
    // unscaled delta reports all of it.
    Frame(2.0);
    EXPECT_NEAR(m_Time->GetFrameClock().time - before, 1.0 / 3.0, 1e-6);
    EXPECT_FLOAT_EQ(m_Time->GetUnscaledDeltaTime(), 2.0f);
    Frame(0.01);  // the dropped time is not caught up
    EXPECT_NEAR(m_Time->GetFrameClock().time - before, 1.0 / 3.0 + 0.01, 1e-6);
    // Frames closer than the minimum still advance by it.
    Frame(0.0);
    // No real time passed, so the minimum is used. Its inverse is 1 because the delta has to be
    // greater than 1e-5 to be inverted.
    EXPECT_FLOAT_EQ(m_Time->GetDeltaTime(), 1e-5f);
    EXPECT_FLOAT_EQ(m_Time->GetInverseDeltaTime(), 1.0f);
}

TEST_F(TimeManagerTest, ScaleZeroStopsFrameTimeWhileRealTimeRuns) {
    WarmUp();
    Frame(0.02);
    m_Time->SetTimeScale(0);
    const float smoothBefore = m_Time->GetSmoothDeltaTime();
    // Uses up the steps already due, so that the false results below show that a frozen frame
    // clock makes no new ones due.
    while (m_Time->StepFixedTime()) {
    }
    const double frozenFixed = m_Time->GetFixedClock().time;
    const double frozen = m_Time->GetFrameClock().time;
    for (int i = 0; i < 3; ++i) {
        Frame(0.05);
        EXPECT_EQ(m_Time->GetFrameClock().time, frozen);
        EXPECT_EQ(m_Time->GetDeltaTime(), 0.0f);
        EXPECT_EQ(m_Time->GetInverseDeltaTime(), 1.0f);
        EXPECT_FLOAT_EQ(m_Time->GetUnscaledDeltaTime(), 0.05f);
        EXPECT_FALSE(m_Time->StepFixedTime());
    }
    // Three deltas of 0 were blended in, which pulls the smoothed delta down although the scale
    // itself never enters the smoothing.
    EXPECT_LT(m_Time->GetSmoothDeltaTime(), smoothBefore);
    EXPECT_EQ(m_Time->GetFixedClock().time, frozenFixed);

    // Half speed: scaled and real time part ways.
    m_Time->SetTimeScale(0.5f);
    Frame(0.1);
    EXPECT_FLOAT_EQ(m_Time->GetDeltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(m_Time->GetUnscaledDeltaTime(), 0.1f);
}

TEST_F(TimeManagerTest, FixedStepsFillTheFrameAndTheVisibleClockFollows) {
    // Right after a restart the first fixed step runs at fixed time 0.
    m_Time->Update();
    // Frame time is still 0 and a normal step would fall due at 0.02, so this step is granted only
    // by the pending flag, and the next call is refused.
    EXPECT_TRUE(m_Time->StepFixedTime());
    EXPECT_EQ(m_Time->GetFixedClock().time, 0.0);
    EXPECT_TRUE(m_Time->IsInFixedStep());
    EXPECT_FALSE(m_Time->StepFixedTime());
    EXPECT_FALSE(m_Time->IsInFixedStep());

    // A frame time of 0.05 with the fixed clock at 0: two steps, 0.02 and 0.04.
    m_Time->SetTime(0.05);
    std::vector<double> steps;
    while (m_Time->StepFixedTime()) {
        steps.push_back(m_Time->GetTimeDouble());
        EXPECT_FLOAT_EQ(m_Time->GetDeltaTime(), 0.02f);  // inside a step time reads the fixed clock
    }
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_NEAR(steps[0], 0.02, 1e-7);
    EXPECT_NEAR(steps[1], 0.04, 1e-7);
    // The call that returned false put the frame clock back as the visible one.
    EXPECT_DOUBLE_EQ(m_Time->GetTimeDouble(), 0.05);
    EXPECT_FLOAT_EQ(m_Time->GetDeltaTime(), 0.05f);
}

TEST_F(TimeManagerTest, LevelLoadAndPauseRetimeTheNextFrames) {
    WarmUp();
    Frame(0.1);
    const double atLoad = m_Time->GetFrameClock().time;
    m_Time->MarkLevelLoaded();
    EXPECT_EQ(m_Time->GetTimeSinceLevelLoad(), 0.0f);
    Frame(1.0);  // still frame
    EXPECT_EQ(m_Time->GetFrameClock().time, atLoad);
    Frame(1.0);  // nominal step
    EXPECT_FLOAT_EQ(m_Time->GetTimeSinceLevelLoad(), 0.02f);

    m_Time->SetTimeScale(2.0f);
    m_Time->ResetTimeAfterPause();
    const double beforePause = m_Time->GetFrameClock().time;
    Frame(30.0);  // the pause
    // The nominal 0.02 is doubled by the scale; the 30 seconds of the pause do not enter it.
    EXPECT_NEAR(m_Time->GetFrameClock().time - beforePause, 0.04, 1e-6);
    Frame(0.01);
    // The first normally timed frame reports an unscaled delta spanning the pause.
    EXPECT_NEAR(m_Time->GetUnscaledDeltaTime(), 32.01, 1e-3);
}

TEST_F(TimeManagerTest, TimeScaleRangeIsEnforcedAndLoadedStepsAreClamped) {
    ReportedLog log;
    // The order matters, since a refused value keeps the scale before it: the three bad values
    // follow 0 and so expect 0. The final 3 shows that a good value is still accepted after them.
    const struct {
        float scale;
        float expected;
    } cases[] = {{100, 100}, {0, 0}, {100.5f, 0}, {-0.1f, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}, {3, 3}};
    for (const auto& c : cases) {
        m_Time->SetTimeScale(c.scale);
        EXPECT_EQ(m_Time->GetTimeScale(), c.expected) << c.scale;
    }
    ASSERT_EQ(ReportedLog::Entries().size(), 3u);
    for (const auto& entry : ReportedLog::Entries()) {
        EXPECT_EQ(entry.message, "Time.timeScale is out of range. Needs to be between 0 and 100.");
        EXPECT_EQ(entry.file, "");
        EXPECT_EQ(entry.line, 364);
        EXPECT_EQ(entry.mode, 0x1u);
    }

    // A step of 0 is raised to 0.0001 and one of 50 is lowered to 10. In the last row the maximum
    // of 0.005 is shorter than the step, so it is raised to 0.02.
    const struct {
        float fixed, maximum, fixedAfter, maximumAfter;
    } steps[] = {{0, 1, 0.0001f, 1}, {50, 100, 10, 100}, {0.02f, 0.005f, 0.02f, 0.02f}};
    for (const auto& s : steps) {
        m_Time->SetFixedDeltaTime(s.fixed);
        m_Time->SetMaximumTimestep(s.maximum);
        m_Time->CheckConsistency();
        EXPECT_EQ(m_Time->GetFixedDeltaTime(), s.fixedAfter);
        EXPECT_EQ(m_Time->GetMaximumTimestep(), s.maximumAfter);
    }

    // The three settings are stored as three unpadded floats.
    std::vector<uint8_t> bytes;
    // Writes what the loops above left behind: step 0.02, maximum 0.02 and scale 3. The last two
    // differ from a new manager's 1/3 and 1, so they show that the values really came from the
    // bytes.
    ASSERT_TRUE(WriteObjectToVector(*m_Time, bytes, 0));
    ASSERT_EQ(bytes.size(), 12u);
    TimeManager* loaded = CreateObject<TimeManager>();
    ASSERT_TRUE(ReadObjectFromVector(*loaded, bytes, 0));
    loaded->AwakeAfterLoad(0);
    EXPECT_EQ(loaded->GetFixedDeltaTime(), 0.02f);
    EXPECT_EQ(loaded->GetMaximumTimestep(), 0.02f);
    EXPECT_EQ(loaded->GetTimeScale(), 3.0f);
    EXPECT_FLOAT_EQ(loaded->GetFixedClock().inverseDeltaTime, 50.0f);
    DestroySingleObject(loaded);
    EXPECT_EQ(InverseOfDeltaTime(0.00001f), 1.0f);
    EXPECT_EQ(InverseOfDeltaTime(0.5f), 2.0f);
}

}  // namespace
