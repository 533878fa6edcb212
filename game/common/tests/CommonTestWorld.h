#pragma once
// The client-common suites' world: the engine, the scripting runtime and the whole game assembly with
// the suite's own probe classes, and engine frames on a stepped clock whose time scale a test can set.
// Each test starts on a running clock (the clock's first frames carry a fixed step).

#include <gtest/gtest.h>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Time/TimeManager.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/List.h"
#include "platform/managed/Ref.h"
#include "platform/managed/String.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/object/GameObject.h"
#include "testsupport/EngineFrames.h"

namespace commontest {

// Registers the game assembly and the suites' probes once per process (CommonTestWorld.cpp).
void EnsureCommonWorld();

class CommonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        EnsureCommonWorld();
        made_.Reset(managed::New<managed::List<MorvaEngine::GameObject*>>());
        frames_.Start();
        frames_.Frame(0.02);
        frames_.Frame(0.02);
        clockBase_ = frames_.Now();
        realBase_ = MorvaEngine::Time::get_realtimeSinceStartup();
        errors_ = GetLogMessageCount(LogType::Error) + GetLogMessageCount(LogType::Exception);
    }
    void TearDown() override {
        if (expectNoErrors_) {
            EXPECT_EQ(GetLogMessageCount(LogType::Error) + GetLogMessageCount(LogType::Exception), errors_);
        }
        for (int32_t i = 0; i < made_->get_Count(); ++i)
            if (MorvaEngine::GameObject* go = made_->get_Item(i); managed::IsAlive(go))
                MorvaEngine::Object::DestroyImmediate(go);
        frames_.Time().SetTimeScale(1.0f);
        frames_.Stop();
    }
    MorvaEngine::GameObject* Make(const char* name) {
        auto* go = managed::New<MorvaEngine::GameObject>(System::String::New(name));
        made_->Add(go);
        return go;
    }
    // Frames of `step` seconds until `seconds` have passed since the test started.
    void RunTo(double seconds, double step = 0.05) {
        while (frames_.Now() - clockBase_ + 1e-9 < seconds) frames_.Frame(step);
    }
    double Elapsed() const { return frames_.Now() - clockBase_; }

    testsupport::EngineFrames frames_;
    managed::Handle<managed::List<MorvaEngine::GameObject*>> made_;
    uint64_t errors_ = 0;
    double clockBase_ = 0.0;
    float realBase_ = 0.0f;  // real time at the test's start, as the messages' clock reads it
    bool expectNoErrors_ = true;
};

}  // namespace commontest
