/*
 * Keeps one slot of state for each of the two cache classes and runs their creation, lookup and
 * destruction through the same helpers. An access goes to AcquireInstance, which returns the live
 * behaviour or has CreateLocked build one on the main thread and then reads it. The engine's
 * OnDestroy message and DestroyInstance both end by clearing the slot. The instance and its alive
 * flag are written under the slot's lock, while get_IsAlive reads the flag without it. Key
 * operations only forward to the behaviour's ConcurrentMemory, which does its own locking.
 */
#include "framework/core/caching/Caches.h"

#include <atomic>
#include <mutex>

#include "Runtime/Core/Threads/Thread.h"
#include "framework/core/logging/Logger.h"
#include "framework/core/threading/MainThreadDispatcher.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Ref.h"
#include "platform/managed/Registration.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"

namespace Pinwale {
namespace {

// The class-wide state of one cache. The class is held as a function, not a pointer, so it is
// looked up when a failure is logged and not while the static slots are being constructed.
struct CacheSlot {
    CacheSlot(const char* n, bool k, managed::Class* (*c)()) : name(n), keptAcrossLevels(k), klass(c) {}
    const char* name;
    bool keptAcrossLevels;
    managed::Class* (*klass)();
    // Serialises making and destroying. Recursive: a failed making destroys its half-made object on
    // this thread, which delivers OnDestroy under the lock. No thread waits for another under it.
    std::recursive_mutex lifecycleLock;
    // True only while instance holds a cache whose store is in place. Atomic because get_IsAlive
    // reads it without the lock.
    std::atomic<bool> isAlive{false};
    managed::StaticRoot<System::Object> instance{managed::StaticImage::Game};
};

CacheSlot s_application{"ApplicationCache", true, [] { return managed::ClassOf<ApplicationCache>(); }};
CacheSlot s_scene{"SceneCache", false, [] { return managed::ClassOf<SceneCache>(); }};

template <class C>
C* InstanceOf(CacheSlot& slot) {
    return static_cast<C*>(slot.instance.Get());
}

// Main thread, under the slot's lock: the game object, the behaviour and its empty store.
template <class C>
void CreateLocked(CacheSlot& slot) {
    // Several workers may have asked for the cache before the main thread served the first of
    // them; the later requests find it alive and make nothing.
    if (slot.isAlive.load(std::memory_order_relaxed)) return;
    auto* gameObject = managed::New<MorvaEngine::GameObject>(System::String::New(slot.name));
    C* cache = gameObject->AddComponent<C>();
    // The game object already exists here, so it is destroyed before throwing; otherwise each
    // failed attempt would leave an empty one in the level.
    if (cache == nullptr) {
        MorvaEngine::Object::DestroyImmediate(gameObject);
        managed::ThrowNew<System::InvalidOperationException>("%s could not be added to its game object.", slot.name);
    }
    if (slot.keptAcrossLevels) MorvaEngine::Object::DontDestroyOnLoad(gameObject);
    cache->memory = managed::New<ConcurrentMemory>();
    // The flag goes up last: whoever sees isAlive as true can rely on the instance and its store
    // being set.
    slot.instance = cache;
    slot.isAlive.store(true, std::memory_order_release);
}

// Logs the failure under the cache's own class and throws it to whoever asked for the instance. A
// cause replaces the general text: a missing component reads "SceneCache could not be added to its
// game object.", no cause reads "SceneCache could not be made on the main thread."
[[noreturn]] void FailCreation(CacheSlot& slot, System::Exception* cause) {
    std::string message = std::string(slot.name) + " could not be made on the main thread.";
    if (cause != nullptr) message = cause->get_Message()->ToUTF8();
    System::Exception* error = managed::CreateException("System", "InvalidOperationException", message.c_str());
    Logger::GetByClass(slot.klass())->Fatal(error, nullptr);
    managed::Throw(error);
}

template <class C>
C* AcquireInstance(CacheSlot& slot) {
    // A destruction between the creation and the read sends us round again; a few rounds suffice.
    for (int round = 0; round < 3; ++round) {
        // The main thread creates directly. Sending to the dispatcher and waiting from here would
        // make it wait for itself.
        if (Thread::CurrentThreadIsMainThread()) {
            std::lock_guard<std::recursive_mutex> lock(slot.lifecycleLock);
            if (slot.isAlive.load(std::memory_order_acquire)) return InstanceOf<C>(slot);
            // Still under the lock since the check above, so no other thread can destroy the cache
            // between its creation and the read below.
            System::Exception* error = managed::CatchManaged([&slot] { CreateLocked<C>(slot); });
            if (error != nullptr) FailCreation(slot, error);
            return InstanceOf<C>(slot);
        }
        {
            std::lock_guard<std::recursive_mutex> lock(slot.lifecycleLock);
            if (slot.isAlive.load(std::memory_order_acquire)) return InstanceOf<C>(slot);
        }
        // The lock is not held here: the main thread may itself be waiting for it.
        CacheSlot* target = &slot;
        // The delegate only creates. The worker picks up the result at the top of the next round,
        // under the lock, because the cache may have been destroyed again in between.
        bool made = MainThreadDispatcher::SendAndWait(managed::NewDelegate<System::Action>([target] {
            std::lock_guard<std::recursive_mutex> lock(target->lifecycleLock);
            CreateLocked<C>(*target);
        }));
        // A request the dispatcher reports as not carried out is not tried again; the caller gets
        // the exception at once.
        if (!made) FailCreation(slot, nullptr);
    }
    // Only a worker gets here, after three rounds in which its read under the lock never found a
    // live cache.
    FailCreation(slot, nullptr);
}

// The engine's destruction of a cache behaviour. Only the current one resets the class state: a
// stale behaviour's late destruction must not orphan the live cache.
void OnCacheDestroyed(CacheSlot& slot, System::Object* cache) {
    std::lock_guard<std::recursive_mutex> lock(slot.lifecycleLock);
    if (slot.instance.Get() != cache) return;
    slot.instance = nullptr;
    slot.isAlive.store(false, std::memory_order_release);
}

// Clears the slot whether or not there is anything to destroy, so calling it on an empty slot is
// harmless.
void DestroyNow(CacheSlot& slot) {
    std::lock_guard<std::recursive_mutex> lock(slot.lifecycleLock);
    auto* cache = static_cast<MorvaEngine::MonoBehaviour*>(slot.instance.Get());
    if (cache != nullptr && managed::IsAlive(cache)) {
        MorvaEngine::GameObject* gameObject = cache->get_gameObject();
        // OnDestroy arrives during this call on the same thread and takes the lock again in
        // OnCacheDestroyed, which the recursive mutex allows. A managed exception is caught and
        // dropped so that the slot is still cleared below.
        managed::CatchManaged([gameObject] { MorvaEngine::Object::DestroyImmediate(gameObject); });
    }
    // Repeats what OnCacheDestroyed does, for the cases where it did not run: no live behaviour,
    // or a destruction that threw.
    slot.instance = nullptr;
    slot.isAlive.store(false, std::memory_order_release);
}
}  // namespace

ApplicationCache* ApplicationCache::get_Instance() { return AcquireInstance<ApplicationCache>(s_application); }
bool ApplicationCache::get_IsAlive() { return s_application.isAlive.load(std::memory_order_acquire); }
void ApplicationCache::DestroyInstance() { DestroyNow(s_application); }
void ApplicationCache::OnDestroy() { OnCacheDestroyed(s_application, this); }
// The forwards below need a behaviour made by CreateLocked, since memory is null until it is set
// there.
bool ApplicationCache::Contains(System::String* key) { return memory->Contains(key); }
bool ApplicationCache::ContainsKey(System::String* key) { return memory->ContainsKey(key); }
void ApplicationCache::Remove(System::String* key) { memory->Remove(key); }
void ApplicationCache::RemoveAll() { memory->RemoveAll(); }
System::Object* ApplicationCache::GetObject(System::String* key, managed::Class* type) {
    return memory->GetObject(key, type);
}
bool ApplicationCache::TryGetObject(System::String* key, managed::Class* type, System::Object** value) {
    return memory->TryGetObject(key, type, value);
}
void ApplicationCache::SetObject(System::String* key, System::Object* value) { memory->SetObject(key, value); }

// Hands out only the store interface, where ApplicationCache returns its own class.
IMemory* SceneCache::get_Instance() { return AcquireInstance<SceneCache>(s_scene); }
bool SceneCache::get_IsAlive() { return s_scene.isAlive.load(std::memory_order_acquire); }
void SceneCache::DestroyInstance() { DestroyNow(s_scene); }
void SceneCache::OnDestroy() { OnCacheDestroyed(s_scene, this); }
bool SceneCache::Contains(System::String* key) { return memory->Contains(key); }
bool SceneCache::ContainsKey(System::String* key) { return memory->ContainsKey(key); }
void SceneCache::Remove(System::String* key) { memory->Remove(key); }
void SceneCache::RemoveAll() { memory->RemoveAll(); }
System::Object* SceneCache::GetObject(System::String* key, managed::Class* type) {
    return memory->GetObject(key, type);
}
bool SceneCache::TryGetObject(System::String* key, managed::Class* type, System::Object** value) {
    return memory->TryGetObject(key, type, value);
}
void SceneCache::SetObject(System::String* key, System::Object* value) { memory->SetObject(key, value); }

MORVA_BIND(ApplicationCache) {
    using namespace managed;
    b.Interface<IMemory>();
    MORVA_FIELD(memory, FieldAttr::Private);
    MORVA_METHOD(get_Instance);
    MORVA_METHOD(get_IsAlive);
    MORVA_METHOD(OnDestroy, MethodAttr::Private);
}

MORVA_BIND(SceneCache) {
    using namespace managed;
    b.Interface<IMemory>();
    MORVA_FIELD(memory, FieldAttr::Private);
    MORVA_METHOD(get_Instance);
    MORVA_METHOD(get_IsAlive);
    MORVA_METHOD(OnDestroy, MethodAttr::Private);
}

}  // namespace Pinwale
