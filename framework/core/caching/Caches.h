#pragma once
// Process-wide stores reached through a class-wide Instance. Each is a behaviour on a game object
// of its own, made on the engine's main thread on first access: "ApplicationCache" is kept across
// level loads, "SceneCache" goes with the level it was made in, and the next access makes a fresh,
// empty one. A worker's first access has the dispatcher make it there and waits without holding
// the cache's lock.

#include "framework/core/caching/Memory.h"
#include "platform/managed/ManagedClass.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace Pinwale {

class ApplicationCache : public MorvaEngine::MonoBehaviour, public IMemory {
    MORVA_CLASS("Pinwale", ApplicationCache, MorvaEngine::MonoBehaviour)
  public:
    static constexpr const char* GameObjectName = "ApplicationCache";
    static ApplicationCache* get_Instance();
    static bool get_IsAlive();
    // Destroys the cache's game object now (main thread); the next Instance is a new, empty one.
    static void DestroyInstance();

    bool Contains(System::String* key) override;
    bool ContainsKey(System::String* key) override;
    void Remove(System::String* key) override;
    void RemoveAll() override;
    System::Object* GetObject(System::String* key, managed::Class* type) override;
    bool TryGetObject(System::String* key, managed::Class* type, System::Object** value) override;
    void SetObject(System::String* key, System::Object* value) override;

    // Engine message: the cache is gone for everyone who asks Instance.
    void OnDestroy();

    ConcurrentMemory* memory = nullptr;
};

class SceneCache : public MorvaEngine::MonoBehaviour, public IMemory {
    MORVA_CLASS("Pinwale", SceneCache, MorvaEngine::MonoBehaviour)
  public:
    static constexpr const char* GameObjectName = "SceneCache";
    static IMemory* get_Instance();
    static bool get_IsAlive();
    static void DestroyInstance();

    bool Contains(System::String* key) override;
    bool ContainsKey(System::String* key) override;
    void Remove(System::String* key) override;
    void RemoveAll() override;
    System::Object* GetObject(System::String* key, managed::Class* type) override;
    bool TryGetObject(System::String* key, managed::Class* type, System::Object** value) override;
    void SetObject(System::String* key, System::Object* value) override;

    void OnDestroy();

    ConcurrentMemory* memory = nullptr;
};

}  // namespace Pinwale
