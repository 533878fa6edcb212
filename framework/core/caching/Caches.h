#pragma once
// Process-wide stores reached through a class-wide Instance. The application cache lives for the
// whole run; the scene cache is thrown away with the level it belongs to and made afresh on the
// next access. The cache objects are made on the engine's main thread: a worker's first access has
// the dispatcher make it there and waits without holding the cache's lock.

#include "framework/core/caching/Memory.h"

namespace Pinwale {

class ApplicationCache : public IMemory {
public:
    static ApplicationCache* get_Instance();
    static bool get_IsAlive();
    // The engine's destruction of the cache (main thread): the next Instance is a new, empty one.
    static void OnDestroy();

    bool Contains(System::String* key) override;
    bool ContainsKey(System::String* key) override;
    void Remove(System::String* key) override;
    void RemoveAll() override;
    System::Object* GetObject(System::String* key, managed::Class* type) override;
    bool TryGetObject(System::String* key, managed::Class* type, System::Object** value) override;
    void SetObject(System::String* key, System::Object* value) override;

    IMemory* memory = nullptr;
};

class SceneCache : public IMemory {
public:
    static IMemory* get_Instance();
    static bool get_IsAlive();
    // Called when a level is loaded in place of the current one (main thread).
    static void OnDestroy();

    bool Contains(System::String* key) override;
    bool ContainsKey(System::String* key) override;
    void Remove(System::String* key) override;
    void RemoveAll() override;
    System::Object* GetObject(System::String* key, managed::Class* type) override;
    bool TryGetObject(System::String* key, managed::Class* type, System::Object** value) override;
    void SetObject(System::String* key, System::Object* value) override;

    IMemory* memory = nullptr;
};

// Registers the stores' and caches' classes in the game image; safe to call more than once.
void RegisterFrameworkCachingClasses();

}  // namespace Pinwale
