#pragma once
// The resource suite's world: the engine with the scripting API, the framework and the resource
// manager's classes, once per process. A fixture runs frames on a stepped clock, serves built-in
// resources from the native resource table, assembles a manager component as its start-up will,
// and records the engine log and the framework loggers' error lines.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/resources/core/ResourceTypes.h"
#include "testsupport/ManagedText.h"

class TimeManager;
class DelayedCallManager;
class ResourceManager;
namespace System {
class Exception;
}
namespace MorvaEngine {
class GameObject;
class Object;
}  // namespace MorvaEngine
namespace Pellings {
class ResourceManagerImpl;
}

namespace resourcestest {

using Texts = std::vector<std::string>;

void EnsureResourcesWorld();
using managedtest::S;
using managedtest::U;
Pellings::PathList* Paths(std::initializer_list<const char*> paths);
// The exception's message, or "<none>".
std::string Message(System::Exception* e);

class ResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Advances the clock by seconds, finishes queued background loads, pumps web requests and runs
    // one frame: time, delayed calls, Update, LateUpdate, end of frame.
    void Frame(double seconds = 0.1);
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    float Now() const;
    // Keeps the loading thread from finishing background loads until the next frame (or Release),
    // so that a load is never done before the test looks.
    void HoldBackgroundLoads();
    void ReleaseBackgroundLoads();

    // A prefab served at `path` (as the built-in resources are): a game object with `children`
    // children, active or not.
    MorvaEngine::GameObject* AddPrefab(const char* path, int children = 0, bool active = true);
    // One more path for an object already served.
    void ServeAs(const char* path, MorvaEngine::Object* object);
    // A text asset served at `path`.
    void AddText(const char* path, const char* text);
    // The manager component (made, or the live one).
    Pellings::ResourceManagerImpl* AssembleManager();
    // The manager component over an emptied cache: its storage formatted and its file map cleared, as a first
    // launch finds them.
    Pellings::ResourceManagerImpl* AssembleManagerOnEmptyCache();

    // Engine log lines and the framework loggers' error lines since the last call.
    Texts TakeEngineLog();
    Texts TakeLoggerErrors();

    ::ResourceManager* resources_ = nullptr;
    std::vector<int32_t> owned_;
    std::string folder_;
    bool holdingLoads_ = false;
};

}  // namespace resourcestest
