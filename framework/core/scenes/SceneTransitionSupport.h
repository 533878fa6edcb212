#pragma once
// Changes the engine's level by name and hands the entered level a parameter bag. The bag lives in
// the application cache under "SceneTransitionSupport.Scene." + the level name, so it outlives the
// change, and records which level the change came from. Main thread only.

#include <cstdint>
#include <string>

#include "framework/core/caching/Memory.h"
#include "platform/managed/ManagedClass.h"

namespace MorvaEngine {
class AsyncOperation;
}

namespace Pinwale {

// Marks a class that uses the scene transition operations: a mixin beside its managed base (a
// screen behaviour, say).
class ISceneTransitionSupport {
    MORVA_INTERFACE("Pinwale", ISceneTransitionSupport)
  protected:
    ~ISceneTransitionSupport() = default;
};

// The engine's level operations the transitions use; tests install their own.
struct SceneLevelOperations {
    int32_t (*loadedLevel)() = nullptr;
    std::string (*loadedLevelName)() = nullptr;
    // Replaces the current level; false when the name is unknown.
    bool (*loadLevel)(const std::string& name) = nullptr;
    // The engine's handle, or null when the name is unknown.
    MorvaEngine::AsyncOperation* (*loadLevelAsync)(const std::string& name) = nullptr;
};
// The installed operations; empty entries use the engine's Application level operations.
SceneLevelOperations& GetSceneLevelOperations();

class SceneTransitionSupport {
  public:
    static constexpr const char* SceneKeyPrefix = "SceneTransitionSupport.Scene.";
    static constexpr const char* PrevSceneKey = "SceneTransitionSupport.PrevScene";
    static constexpr const char* PrevSceneNameKey = "SceneTransitionSupport.PrevSceneName";
    static constexpr const char* InvalidNameMessage = "scene name is not valid";

    static void ChangeScene(ISceneTransitionSupport* self, System::String* sceneName, IMemory* parameter);
    static MorvaEngine::AsyncOperation* ChangeSceneAsync(ISceneTransitionSupport* self, System::String* sceneName,
                                                         IMemory* parameter);
    static void StoreSceneParameter(ISceneTransitionSupport* self, System::String* sceneName, IMemory* parameter);
    static IMemory* GetSceneParameter(ISceneTransitionSupport* self, System::String* sceneName);
    // The bag as M; InvalidCastException when the stored bag is of another class.
    template <class M>
    static M* GetSceneParameter(ISceneTransitionSupport* self, System::String* sceneName) {
        return static_cast<M*>(CastBag(GetSceneParameter(self, sceneName), managed::ClassOf<M>()));
    }
    static void DeleteSceneParameter(ISceneTransitionSupport* self, System::String* sceneName);
    static System::String* GetPrevSceneName(ISceneTransitionSupport* self);
    static int32_t GetPrevScene(ISceneTransitionSupport* self);

  private:
    static IMemory* CastBag(IMemory* bag, managed::Class* type);
};

}  // namespace Pinwale
