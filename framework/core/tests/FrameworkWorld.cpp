#include "framework/core/tests/FrameworkWorld.h"

#include <gtest/gtest.h>

#include "Runtime/Core/Managers/BehaviourManager.h"
#include "Runtime/Core/Managers/DelayedCallManager.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Time/TimeManager.h"
#include "framework/core/CoreRegistration.h"
#include "testsupport/ScriptingSetup.h"

namespace frameworktest {
namespace {
double g_clock = 100.0;
}

void EnsureFrameworkWorld() {
    testsupport::ScriptingSetup setup;
    setup.assetClasses = true;
    setup.managerClassIDs = true;
    setup.graphicsClasses = true;  // the on-screen log makes its status texture in Awake
    // The framework's module registers at start-up, after the engine API, as in the player.
    setup.registerGameClasses = &Pinwale::RegisterFrameworkClasses;
    testsupport::StartScriptingWorld(setup);
}

void EngineFrames::Start() {
    EnsureFrameworkWorld();
    g_clock = 100.0;
    SetTimeManagerClock([](void*) { return g_clock; }, nullptr);
    time_ = static_cast<TimeManager*>(
        CreateObjectOfClass(TimeManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    time_->Reset();
    time_->AwakeAfterLoad(0);
    time_->SetMaximumTimestep(10.0f);
    SetGlobalManagerAt(kTimeManager, time_);
    calls_ = static_cast<DelayedCallManager*>(
        CreateObjectOfClass(DelayedCallManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    SetGlobalManagerAt(kDelayedCallManager, calls_);
    time_->Update();  // the first frame carries no time
}

void EngineFrames::Stop() {
    if (calls_ != nullptr) {
        calls_->ClearAll();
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

void EngineFrames::Frame(double seconds) {
    g_clock += seconds;
    time_->Update();
    calls_->Update(kRunStartupFrame);
    while (time_->StepFixedTime()) {
        GetFixedBehaviourManager().Update();
        calls_->Update(kRunFixedFrameRate);
    }
    GetBehaviourManager().Update();
    calls_->Update(kRunDynamicFrameRate);
    GetLateBehaviourManager().Update();
    calls_->Update(kRunDynamicFrameRate);
    calls_->Update(kEndOfFrame);
}

}  // namespace frameworktest

namespace {
// Every suite of this executable shares one engine world: the framework's behaviours (dispatcher,
// caches, schedulers) need it, and the class registry can be made only once per process.
class FrameworkWorldEnvironment : public ::testing::Environment {
  public:
    void SetUp() override { frameworktest::EnsureFrameworkWorld(); }
};
[[maybe_unused]] ::testing::Environment* const g_worldEnvironment =
    ::testing::AddGlobalTestEnvironment(new FrameworkWorldEnvironment);
}  // namespace
