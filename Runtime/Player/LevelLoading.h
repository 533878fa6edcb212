#pragma once
// Level state and the main-thread halves of level loads: the previous level's game objects are
// destroyed (except those kept with DontDestroyOnLoad and what they reference), the new objects are
// published and awakened in class order, and every active game object hears "OnLevelWasLoaded".

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Player/PlayerSeams.h"

class AwakeAfterLoadQueue;
namespace Morva {
class Object;
}

struct LevelState {
    int32_t loadedLevelIndex = -1;
    std::vector<int32_t> keepList;
    bool streamedLevel = false;
    std::string loadedLevelName;
    std::string pendingLevelName;

    void Reset(int index);
    // Load mode 0: replaces the current level.
    void LoadLevel(int levelIndex, const std::string& levelPath, AwakeAfterLoadQueue& queue);
};
LevelState& GetLevelState();

// Resolves a level by name (index -1) or index to its file and shared-assets file; false (with the
// error) when it is not in the build settings and not a loaded stream.
bool GetLevelPaths(const std::string& name, int index, std::string& levelPath, std::string& sharedAssetsPath,
                   int& outIndex);
bool IsStreamedLevel(const std::string& name);
void AddToKeepList(Morva::Object* object);
int GetLoadedLevelIndex();
std::string GetLoadedLevelName();
int GetLevelCount();

void LoadLevelAdditive(const std::string& levelPath, AwakeAfterLoadQueue& queue);
void LoadFirstLevelObjects(AwakeAfterLoadQueue& queue);
void UnloadLevel();
void IntegrateLevelObjects(const std::string& levelPath, AwakeAfterLoadQueue& queue);
void AwakeLevelObjects(const std::string& levelPath, AwakeAfterLoadQueue& queue);
void AfterLevelLoaded();
// The loaded objects of the path are deleted without messages and the path forgets them.
void DestroyObjectsOfFile(const std::string& path);

// Services of modules the player does not link (graphics caches, particles, physics, the managed
// heap); each is skipped while empty.
struct LevelLoadingHooks {
    void (*hideKeyboard)() = nullptr;
    void (*pauseVideoTextures)() = nullptr;
    PlayerSeamList<AfterLevelLoadedStep> afterLevelLoadedCaches;  // text meshes, render buffers
    void (*collectScriptingGarbage)() = nullptr;                  // a full collection of the managed heap
    void (*updateParticles)() = nullptr;
    void (*reawakePhysics)() = nullptr;
    void (*mergeLightmapSettings)(AwakeAfterLoadQueue& queue) = nullptr;
};
LevelLoadingHooks& GetLevelLoadingHooks();

// Asks for the C allocator's free memory to go back to the system (a level load's end asks). The trim runs on a
// thread of its own, as it walks every arena and hands pages back page run by page run (a few milliseconds the
// loading frame would wait for); asks made while a trim is waiting or running are answered by one more trim after
// it. Nothing outside the C library on Linux.
void RequestAllocatorTrim();
// Tests: the trims finished since start-up, once every trim asked for before the call has finished.
uint64_t WaitForAllocatorTrims();

// The time since start-up in milliseconds from the monotonic clock (the unload-time line).
double MonotonicMilliseconds();
