/*
 * Drives the engine's time, behaviours and delayed calls by hand from a clock that moves only when
 * Frame is called, so a test decides how much time passes. Start must come before Frame, which
 * uses both managers unchecked. The clock is one value for the process, shared by all instances.
 */
#include "testsupport/EngineFrames.h"

#include "Runtime/Core/Managers/BehaviourManager.h"
#include "Runtime/Core/Managers/DelayedCallManager.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Time/TimeManager.h"

namespace testsupport {
namespace {
double g_steppedClock = 100.0;
}

void EngineFrames::Start() {
    g_steppedClock = 100.0;
    SetTimeManagerClock([](void*) { return g_steppedClock; }, nullptr);
    time_ = static_cast<TimeManager*>(
        CreateObjectOfClass(TimeManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    time_->Reset();
    time_->AwakeAfterLoad(0);
    time_->SetMaximumTimestep(10.0f);
    SetGlobalManagerAt(kTimeManager, time_);
    calls_ = static_cast<DelayedCallManager*>(
        CreateObjectOfClass(DelayedCallManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    SetGlobalManagerAt(kDelayedCallManager, calls_);
    // Takes the clock's starting value of 100 as the baseline, so the first Frame(0.5) measures
    // from there.
    time_->Update();  // the first frame carries no time
}

void EngineFrames::Stop() {
    if (calls_ != nullptr) {
        calls_->ClearAll();
        // The global slot is emptied before the manager is destroyed, so it never points to a dead
        // object. The null checks let Stop run twice or without Start.
        SetGlobalManagerAt(kDelayedCallManager, nullptr);
        DestroySingleObject(calls_);
        calls_ = nullptr;
    }
    if (time_ != nullptr) {
        SetGlobalManagerAt(kTimeManager, nullptr);
        DestroySingleObject(time_);
        time_ = nullptr;
    }
    SetTimeManagerClock(nullptr, nullptr);
}

double EngineFrames::Now() const { return g_steppedClock; }

void EngineFrames::Frame(double seconds) {
    g_steppedClock += seconds;
    time_->Update();
    calls_->Update(kRunStartupFrame);
    // One frame may run no fixed step or several, depending on the time gathered so far.
    while (time_->StepFixedTime()) {
        GetFixedBehaviourManager().Update();
        if (fixedHook_ != nullptr) fixedHook_(fixedData_);
        calls_->Update(kRunFixedFrameRate);
    }
    GetBehaviourManager().Update();
    calls_->Update(kRunDynamicFrameRate);
    if (updateHook_ != nullptr) updateHook_(updateData_);
    GetLateBehaviourManager().Update();
    // Dynamic-rate calls get this second pass after LateUpdate; end-of-frame calls follow it.
    calls_->Update(kRunDynamicFrameRate);
    calls_->Update(kEndOfFrame);
}

}  // namespace testsupport
