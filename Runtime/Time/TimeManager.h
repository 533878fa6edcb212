#pragma once
// TimeManager: the engine's clock. Each frame it turns the monotonic clock into the scaled frame
// time, then decides one call at a time how many fixed steps the frame runs. Everybody outside reads
// the visible clock: the fixed clock while a fixed step runs, else the frame clock. Main thread only.

#include <cstdint>

#include "Runtime/Core/Managers/GameManager.h"

struct ClockState {
    double time = 0;
    double previousTime = 0;
    float deltaTime = 0;
    float smoothDeltaTime = 0;
    float smoothingWeight = 0;
    float inverseDeltaTime = 0;
};

// 1 / delta when delta is greater than 1e-5, else 1.
float InverseOfDeltaTime(float deltaTime);

// The clock the time manager reads: seconds on a monotonic clock. Tests install a stepped one; null
// puts back the platform's time since start-up.
typedef double (*TimeManagerClockFunction)(void* userData);
void SetTimeManagerClock(TimeManagerClockFunction clock, void* userData);
double ReadTimeManagerClock();

class TimeManager : public GlobalGameManager {
    MORVA_DECLARE_OBJECT_CLASS(TimeManager, 5)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef GlobalGameManager Super;
    ~TimeManager() override;

    void AwakeAfterLoad(int awakeMode) override;
    void CheckConsistency() override;

    // Once per frame, first.
    virtual void Update();
    // Each true result is one fixed step to run.
    bool StepFixedTime();
    void SetTime(double newTime);
    void RestartClocks();
    void MarkLevelLoaded();
    void ResetTimeAfterPause();
    // Refuses (and reports) values outside 0 to 100 and NaN.
    void SetTimeScale(float scale);
    double GetRealtimeSinceStartup() const;
    // The real time since start-up as this frame first read it: every later read in the same frame gets that
    // reading again, so a reader that asks once for each of many objects a frame reads the clock once and every
    // object sees the same instant. A new frame (Update) or restarted clocks read afresh.
    double GetFrameRealtimeSinceStartup() {
        if (m_FrameRealtimeFrame != m_FrameCount) {
            m_FrameRealtime = GetRealtimeSinceStartup();
            m_FrameRealtimeFrame = m_FrameCount;
        }
        return m_FrameRealtime;
    }

    // What the scripting API reads.
    float GetCurTime() const { return float(m_VisibleClock.time); }
    float GetTimeSinceLevelLoad() const { return float(m_VisibleClock.time + m_LevelLoadOffset); }
    float GetDeltaTime() const { return m_VisibleClock.deltaTime; }
    float GetUnscaledTime() const { return float(m_UnscaledTime); }
    float GetUnscaledDeltaTime() const { return float(m_UnscaledDeltaTime); }
    float GetSmoothDeltaTime() const { return m_VisibleClock.smoothDeltaTime; }
    float GetTimeScale() const { return m_TimeScale; }
    int GetFrameCount() const { return m_FrameCount; }
    int GetCacheFrameCount() const { return m_CacheFrameCount; }

    // Engine readers.
    double GetTimeDouble() const { return m_VisibleClock.time; }
    float GetInverseDeltaTime() const { return m_VisibleClock.inverseDeltaTime; }
    bool IsInFixedStep() const { return m_InFixedStep; }
    float GetFixedDeltaTime() const { return m_FixedClock.deltaTime; }
    void SetFixedDeltaTime(float step) { m_FixedClock.deltaTime = step; }
    float GetMaximumTimestep() const { return m_MaximumAllowedTimestep; }
    void SetMaximumTimestep(float step) { m_MaximumAllowedTimestep = step; }
    const ClockState& GetFrameClock() const { return m_FrameClock; }
    const ClockState& GetFixedClock() const { return m_FixedClock; }
    const ClockState& GetVisibleClock() const { return m_VisibleClock; }

  private:
    void AdvanceFrameClock();

    ClockState m_FixedClock;
    ClockState m_FrameClock;
    ClockState m_VisibleClock;
    bool m_FirstFrame;
    bool m_ResetAfterPause;
    bool m_FirstFixedStepPending;
    int32_t m_FrameCount;
    int32_t m_CacheFrameCount;
    double m_RealtimeOffset;
    double m_StartupClock;
    double m_LevelLoadOffset;
    double m_UnscaledTime;
    double m_UnscaledDeltaTime;
    double m_FrameRealtime = 0;
    int32_t m_FrameRealtimeFrame = -1;  // the frame m_FrameRealtime was read in; -1: none
    bool m_InFixedStep;
    float m_TimeScale;
    float m_MaximumAllowedTimestep;
};

// The manager in global slot 7, or null.
TimeManager* GetTimeManagerPtr();
TimeManager& GetTimeManager();

// Enters TimeManager into the lifetime table (start-up, before InitializeClassRegistry).
void RegisterTimeClasses();
