/*
 * Turns clock readings into a scaled frame time and hands out fixed steps that catch up with it.
 * Update runs once per frame and moves the frame clock, mostly through SetTime; the caller then
 * repeats StepFixedTime until it returns false. Both copy the clock they moved into the visible
 * clock, which is what readers see. m_RealtimeOffset ties the frame clock to the real one and is
 * re-based whenever the two part, while m_StartupClock changes only on a restart. Two flags give
 * the frames after a restart, level load or pause special timing.
 */
#include "Runtime/Time/TimeManager.h"

#include <cmath>

#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/PlatformInfo.h"
#include "Runtime/Serialization/TransferFunctions.h"

namespace {

constexpr float kFirstFrameDeltaTime = 0.02f;
// Serves as the shortest frame and as the limit for inverting a delta. The comparison there is
// strict, so a delta of exactly this size gives 1, not 100000.
constexpr float kMinimumAdvance = 1e-5f;
constexpr float kMinimumFixedTimestep = 1e-4f;
constexpr float kMaximumFixedTimestep = 10.0f;
// Settings are stored with this meta flag.
constexpr uint32_t kSettingMetaFlags = 0x800;

TimeManagerClockFunction s_Clock = nullptr;
void* s_ClockUserData = nullptr;

}  // namespace

// A delta of 0, as at time scale 0, also gives 1, which avoids a division by zero; so does NaN,
// which fails the comparison.
float InverseOfDeltaTime(float deltaTime) { return deltaTime > kMinimumAdvance ? 1.0f / deltaTime : 1.0f; }

// Offsets already taken from the old clock are not converted, so install a clock before creating
// the manager or call RestartClocks afterwards.
void SetTimeManagerClock(TimeManagerClockFunction clock, void* userData) {
    s_Clock = clock;
    s_ClockUserData = userData;
}

double ReadTimeManagerClock() { return s_Clock != nullptr ? s_Clock(s_ClockUserData) : GetTimeSinceStartup(); }

MORVA_IMPLEMENT_OBJECT_CLASS(TimeManager)

TimeManager::TimeManager(MemoryLabel label, int creationMode)
    : Super(label, creationMode),
      m_FirstFrame(false),
      m_ResetAfterPause(false),
      m_FirstFixedStepPending(false),
      m_FrameCount(0),
      m_CacheFrameCount(0),
      m_RealtimeOffset(0),
      m_StartupClock(0),
      m_LevelLoadOffset(0),
      m_UnscaledTime(0),
      m_UnscaledDeltaTime(0),
      m_InFixedStep(false),
      m_TimeScale(1.0f),
      m_MaximumAllowedTimestep(1.0f / 3.0f) {
    // Must come before RestartClocks, which divides by the fixed step.
    m_FixedClock.deltaTime = 0.02f;
    RestartClocks();
}

TimeManager::~TimeManager() = default;

template <class TransferFunction>
void TimeManager::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.Transfer(m_FixedClock.deltaTime, "Fixed Timestep", kSettingMetaFlags);
    transfer.Transfer(m_MaximumAllowedTimestep, "Maximum Allowed Timestep", kSettingMetaFlags);
    transfer.Transfer(m_TimeScale, "m_TimeScale", kSettingMetaFlags);
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(TimeManager)

void TimeManager::AwakeAfterLoad(int awakeMode) {
    Super::AwakeAfterLoad(awakeMode);
    // Only the step itself is stored, so the values derived from it are rebuilt after loading:
    // 0.02 gives 50. The step must not be zero here.
    m_FixedClock.inverseDeltaTime = 1.0f / m_FixedClock.deltaTime;
    m_FixedClock.smoothDeltaTime = m_FixedClock.deltaTime;
}

// Loaded settings are clamped silently; NaN falls to the lower bound.
void TimeManager::CheckConsistency() {
    Super::CheckConsistency();
    float step = m_FixedClock.deltaTime;
    // Written as a negated comparison so that NaN, which fails every comparison, also takes the
    // lower bound.
    if (!(step >= kMinimumFixedTimestep)) step = kMinimumFixedTimestep;
    if (step > kMaximumFixedTimestep) step = kMaximumFixedTimestep;
    m_FixedClock.deltaTime = step;
    if (!(m_MaximumAllowedTimestep >= step)) m_MaximumAllowedTimestep = step;
}

void TimeManager::RestartClocks() {
    m_FrameClock.time = 0;
    m_FrameClock.previousTime = 0;
    m_FrameClock.deltaTime = kFirstFrameDeltaTime;
    m_FrameClock.inverseDeltaTime = 1.0f / kFirstFrameDeltaTime;
    m_FrameClock.smoothDeltaTime = 0;
    m_FrameClock.smoothingWeight = 0;

    m_FixedClock.time = 0;
    m_FixedClock.previousTime = 0;
    m_FixedClock.inverseDeltaTime = 1.0f / m_FixedClock.deltaTime;

    m_VisibleClock = m_FrameClock;
    m_FirstFrame = true;
    // Update consumes one flag per call: the first frame stands still, the second takes the
    // nominal step, and the third is the first to measure real time.
    m_ResetAfterPause = true;
    m_FirstFixedStepPending = true;
    m_FrameCount = 0;
    m_CacheFrameCount = 0;
    const double reading = ReadTimeManagerClock();
    m_RealtimeOffset = reading;
    m_StartupClock = reading;
    m_UnscaledTime = 0;
    m_UnscaledDeltaTime = 0;
    m_LevelLoadOffset = 0;
    // The frame count starts again at 0, so an old cached frame number could match a new frame; -1
    // forces a fresh reading.
    m_FrameRealtimeFrame = -1;
}

// Steps 2-4 of setting the frame time: inverse, smoothing and the visible copy.
void TimeManager::AdvanceFrameClock() {
    ClockState& clock = m_FrameClock;
    clock.inverseDeltaTime = InverseOfDeltaTime(clock.deltaTime);
    // The weight climbs from 0 towards 1, so early frames count for more. From 0 it becomes 0.2
    // and k is 1, which takes the delta whole; next it is 0.36 and k about 0.56; in the long run k
    // nears 0.2.
    clock.smoothingWeight = clock.smoothingWeight * 0.8f + 0.2f;
    const float k = 0.2f / clock.smoothingWeight;
    clock.smoothDeltaTime = (1.0f - k) * clock.smoothDeltaTime + k * clock.deltaTime;
    m_VisibleClock = clock;
}

// Real time not turned into frame time is dropped by the re-base, never caught up later.
void TimeManager::SetTime(double newTime) {
    m_FrameClock.previousTime = m_FrameClock.time;
    m_FrameClock.time = newTime;
    m_FrameClock.deltaTime = float(newTime - m_FrameClock.previousTime);
    AdvanceFrameClock();
    m_RealtimeOffset = ReadTimeManagerClock() - m_FrameClock.time;
}

void TimeManager::Update() {
    ++m_FrameCount;
    ++m_CacheFrameCount;
    if (m_FirstFrame) {
        m_FirstFrame = false;
        return;
    }
    if (m_ResetAfterPause) {
        m_ResetAfterPause = false;
        // SetTime re-bases the offset, so however long the pause was, the game advances by 0.02
        // times the scale.
        SetTime(m_FrameClock.time + double(kFirstFrameDeltaTime * m_TimeScale));
        // With the weight back at 0, the next frame's smoothed delta starts from its own measured
        // delta instead of blending in the nominal one. SetTime has already made the visible copy,
        // so both are cleared.
        m_VisibleClock.smoothingWeight = 0;
        m_FrameClock.smoothingWeight = 0;
        return;
    }

    const double reading = ReadTimeManagerClock();
    // The delta needs the old m_UnscaledTime, so it comes first. The special frames return above
    // without updating it, and the next delta spans them.
    m_UnscaledDeltaTime = (reading - m_StartupClock) - m_UnscaledTime;
    m_UnscaledTime = reading - m_StartupClock;
    const double elapsed = (reading - m_RealtimeOffset) - m_FrameClock.time;

    float advance;
    // The cap applies to real seconds before scaling: with a cap of 1/3, scale 2 can advance a
    // frame by 2/3.
    if (elapsed > double(m_MaximumAllowedTimestep)) {
        advance = m_MaximumAllowedTimestep * m_TimeScale;
    } else if (elapsed < double(kMinimumAdvance)) {
        advance = kMinimumAdvance * m_TimeScale;
    } else if (std::fabs(m_TimeScale - 1.0f) < 1e-6f) {
        // At scale 1 the frame clock follows the real clock exactly, with no drift from products.
        m_FrameClock.previousTime = m_FrameClock.time;
        m_FrameClock.time = reading - m_RealtimeOffset;
        m_FrameClock.deltaTime = float(elapsed);
        AdvanceFrameClock();
        return;
    } else {
        advance = float(elapsed) * m_TimeScale;
    }
    SetTime(m_FrameClock.time + double(advance));
}

bool TimeManager::StepFixedTime() {
    const double due = m_FixedClock.time + double(m_FixedClock.deltaTime);
    if (due <= m_FrameClock.time) {
        m_FixedClock.previousTime = m_FixedClock.time;
        // The pending first step runs at the current fixed time even when a later one is due; that
        // one is left for the next call.
        if (!m_FirstFixedStepPending) m_FixedClock.time = due;
        m_VisibleClock = m_FixedClock;
        m_InFixedStep = true;
        m_FirstFixedStepPending = false;
        return true;
    }
    if (m_FirstFixedStepPending) {
        m_FixedClock.previousTime = m_FixedClock.time;
        m_VisibleClock = m_FixedClock;
        m_InFixedStep = true;
        m_FirstFixedStepPending = false;
        return true;
    }
    m_VisibleClock = m_FrameClock;
    m_InFixedStep = false;
    return false;
}

void TimeManager::MarkLevelLoaded() {
    // Added to the frame time, this makes the time since level load read 0. The pending fixed step
    // is not set again, unlike in RestartClocks.
    m_LevelLoadOffset = -m_FrameClock.time;
    m_FirstFrame = true;
    m_ResetAfterPause = true;
}

void TimeManager::ResetTimeAfterPause() { m_ResetAfterPause = true; }

void TimeManager::SetTimeScale(float scale) {
    // NaN fails both comparisons, so it is reported like any other bad value and the old scale
    // stays.
    if (scale >= 0.0f && scale <= 100.0f) {
        m_TimeScale = scale;
        return;
    }
    ReportLogMessage("Time.timeScale is out of range. Needs to be between 0 and 100.", 364, kLogModeError);
}

double TimeManager::GetRealtimeSinceStartup() const { return ReadTimeManagerClock() - m_StartupClock; }

TimeManager* GetTimeManagerPtr() { return dynamic_object_cast<TimeManager>(GlobalManagerAt(kTimeManager)); }
// Every script's time read comes here: the slot holds the loaded time manager, as each manager slot holds its own
// class, so the reference skips the class check the pointer's callers may want.
TimeManager& GetTimeManager() { return *static_cast<TimeManager*>(GlobalManagerAt(kTimeManager)); }

void RegisterTimeClasses() {
    AddClassLifecycleCallbacks(TimeManager::kClassID, &TimeManager::RegisterClass, nullptr, nullptr, nullptr);
}
