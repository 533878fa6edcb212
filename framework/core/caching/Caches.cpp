#include "framework/core/caching/Caches.h"

#include <atomic>
#include <mutex>

#include "Runtime/Core/Threads/Thread.h"
#include "framework/core/logging/Logger.h"
#include "framework/core/scenes/LevelLifetime.h"
#include "framework/core/threading/MainThreadDispatcher.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Registration.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"

namespace Pinwale {
namespace {

struct CacheSlot {
    CacheSlot(const char* n, IMemory* (*m)(), managed::Class* (*k)()) : name(n), make(m), klass(k) {}
    const char* name;
    IMemory* (*make)();
    managed::Class* (*klass)();
    std::mutex lifecycleLock;
    std::atomic<bool> isAlive{false};
    managed::StaticRoot<IMemory> instance{managed::StaticImage::Game};
};

IMemory* MakeApplicationCache() {
    ApplicationCache* cache = managed::New<ApplicationCache>();
    cache->memory = managed::New<ConcurrentMemory>();
    return cache;
}
IMemory* MakeSceneCache() {
    InstallFrameworkLevelHooks();  // the scene cache ends with its level
    SceneCache* cache = managed::New<SceneCache>();
    cache->memory = managed::New<ConcurrentMemory>();
    return cache;
}

CacheSlot s_application{"ApplicationCache", &MakeApplicationCache, [] { return managed::ClassOf<ApplicationCache>(); }};
CacheSlot s_scene{"SceneCache", &MakeSceneCache, [] { return managed::ClassOf<SceneCache>(); }};

// Main thread, under the slot's lock.
void CreateLocked(CacheSlot& slot) {
    if (slot.isAlive.load(std::memory_order_relaxed)) return;
    slot.instance = slot.make();
    slot.isAlive.store(true, std::memory_order_release);
}

[[noreturn]] void FailCreation(CacheSlot& slot) {
    System::Exception* error = managed::CreateException("System", "InvalidOperationException",
                                                        (std::string(slot.name) + " could not be made on the main thread.").c_str());
    Logger::GetByClass(slot.klass())->Fatal(error, nullptr);
    managed::Throw(error);
}

IMemory* AcquireInstance(CacheSlot& slot) {
    RegisterFrameworkCachingClasses();
    // A destruction between the creation and the read sends us round again; a few rounds suffice.
    for (int round = 0; round < 3; ++round) {
        {
            std::lock_guard<std::mutex> lock(slot.lifecycleLock);
            if (slot.isAlive.load(std::memory_order_acquire)) return slot.instance.Get();
            if (Thread::CurrentThreadIsMainThread()) {
                CreateLocked(slot);
                return slot.instance.Get();
            }
        }
        // The lock is not held here: the main thread may itself be waiting for it.
        CacheSlot* target = &slot;
        bool made = MainThreadDispatcher::SendAndWait(managed::NewDelegate<System::Action>([target] {
            std::lock_guard<std::mutex> lock(target->lifecycleLock);
            CreateLocked(*target);
        }));
        if (!made) FailCreation(slot);
    }
    FailCreation(slot);
}

void Destroy(CacheSlot& slot) {
    std::lock_guard<std::mutex> lock(slot.lifecycleLock);
    slot.instance = nullptr;
    slot.isAlive.store(false, std::memory_order_release);
}
}  // namespace

ApplicationCache* ApplicationCache::get_Instance() { return static_cast<ApplicationCache*>(AcquireInstance(s_application)); }
bool ApplicationCache::get_IsAlive() { return s_application.isAlive.load(std::memory_order_acquire); }
void ApplicationCache::OnDestroy() { Destroy(s_application); }
bool ApplicationCache::Contains(System::String* key) { return memory->Contains(key); }
bool ApplicationCache::ContainsKey(System::String* key) { return memory->ContainsKey(key); }
void ApplicationCache::Remove(System::String* key) { memory->Remove(key); }
void ApplicationCache::RemoveAll() { memory->RemoveAll(); }
System::Object* ApplicationCache::GetObject(System::String* key, managed::Class* type) { return memory->GetObject(key, type); }
bool ApplicationCache::TryGetObject(System::String* key, managed::Class* type, System::Object** value) {
    return memory->TryGetObject(key, type, value);
}
void ApplicationCache::SetObject(System::String* key, System::Object* value) { memory->SetObject(key, value); }

IMemory* SceneCache::get_Instance() { return AcquireInstance(s_scene); }
bool SceneCache::get_IsAlive() { return s_scene.isAlive.load(std::memory_order_acquire); }
void SceneCache::OnDestroy() { Destroy(s_scene); }
bool SceneCache::Contains(System::String* key) { return memory->Contains(key); }
bool SceneCache::ContainsKey(System::String* key) { return memory->ContainsKey(key); }
void SceneCache::Remove(System::String* key) { memory->Remove(key); }
void SceneCache::RemoveAll() { memory->RemoveAll(); }
System::Object* SceneCache::GetObject(System::String* key, managed::Class* type) { return memory->GetObject(key, type); }
bool SceneCache::TryGetObject(System::String* key, managed::Class* type, System::Object** value) {
    return memory->TryGetObject(key, type, value);
}
void SceneCache::SetObject(System::String* key, System::Object* value) { memory->SetObject(key, value); }

void RegisterFrameworkCachingClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        using namespace managed;
        RegisterFrameworkThreadingClasses();
        RegisterMemoryClasses();
        ClassBuilder<ApplicationCache>(GetGameImage(), "Pinwale", "ApplicationCache")
            .Interface<IMemory>()
            .Field<&ApplicationCache::memory>("memory", FieldAttr::Private)
            .Method<&ApplicationCache::get_Instance>("get_Instance")
            .Method<&ApplicationCache::get_IsAlive>("get_IsAlive")
            .Method<&ApplicationCache::OnDestroy>("OnDestroy");
        ClassBuilder<SceneCache>(GetGameImage(), "Pinwale", "SceneCache")
            .Interface<IMemory>()
            .Field<&SceneCache::memory>("memory", FieldAttr::Private)
            .Method<&SceneCache::get_Instance>("get_Instance")
            .Method<&SceneCache::get_IsAlive>("get_IsAlive")
            .Method<&SceneCache::OnDestroy>("OnDestroy");
    });
}

}  // namespace Pinwale
