#pragma once
// The canvas UI library suite's fixture: the scripting world with a stepped clock, an input manager
// the test drives, an 800 x 600 screen, captured log lines, and game objects made by the test
// (destroyed after it).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/Managers/tests/ScopedClassFactory.h"
#include "platform/managed/GCHandle.h"

class DelayedCallManager;
class InputManager;
class TimeManager;
namespace Morva {
class GameObject;
}
namespace MorvaEngine {
class GameObject;
}

namespace uilibtest {

class UiLibraryTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A plain game object (Transform) under parent.
    MorvaEngine::GameObject* Go(const char* name, MorvaEngine::GameObject* parent = nullptr);
    // A game object with a RectTransform under parent.
    MorvaEngine::GameObject* UiGo(const char* name, MorvaEngine::GameObject* parent = nullptr);
    // One frame of the stepped clock (time and unscaled time advance by `seconds`); running
    // coroutines take their next step.
    void Frame(double seconds);
    // Ends the input frame: key and button edges and touches are cleared.
    void EndInputFrame();
    int CountLogs(const std::string& text) const;

    std::vector<std::string> logs_;
    std::vector<int32_t> created_;
    std::vector<ScopedClassFactory> factories_;
    TimeManager* time_ = nullptr;
    DelayedCallManager* delayed_ = nullptr;
    InputManager* input_ = nullptr;
    static inline double s_clock = 100.0;
};

// The log lines of the running test (what reaches the log reporter).
std::vector<std::string>*& CurrentLogSink();

}  // namespace uilibtest
