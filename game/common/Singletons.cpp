/*
 * Registration of components goes through one static slot per closed type, while plain objects are
 * built under a lock. A component's Awake leads to Initialize, which either stores it or destroys
 * it as a duplicate, and its OnDestroy or OnApplicationQuit leads to Destroyed, which empties the
 * slot. The generic definitions have to be registered before a closed singleton class is resolved.
 */
#include "game/common/Singletons.h"

#include "framework/core/logging/DebugFacade.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "platform/managed/threading/Threading.h"
#include "scripting-api/object/GameObject.h"

namespace Vantor::Common {
namespace detail {
namespace {
managed::Class* s_monoSingletonDefinition = nullptr;
managed::Class* s_genericSingletonDefinition = nullptr;

MorvaEngine::GameObject* GameObjectOf(MonoSingletonCore* component) {
    return component != nullptr ? component->get_gameObject() : nullptr;
}
}  // namespace

void MonoSingletonCore::Initialize(managed::StaticRootBase& slot, MonoSingletonCore* candidate,
                                   MonoSingletonCore* current) {
    // A slot may still hold a component the engine has destroyed, so a dead one counts as empty
    // and is replaced.
    if (current == nullptr || !managed::IsAlive(current)) {
        // Stored before the hook runs, so an OnInitialize that asks for the instance gets this
        // candidate instead of starting another search.
        slot.StoreWithFullBarrier(candidate);
        if (candidate != nullptr && candidate->OnInitialize())
            MorvaEngine::Object::DontDestroyOnLoad(GameObjectOf(candidate));
    } else if (candidate != current && candidate != nullptr) {
        // A second copy placed in a level removes itself at once.
        MorvaEngine::Object::DestroyImmediate(GameObjectOf(candidate));
    }
}

void MonoSingletonCore::Destroyed(managed::StaticRootBase& slot, MonoSingletonCore* candidate) {
    // A duplicate being destroyed also arrives here and must not clear the slot of the real
    // instance. The same test makes OnFinalize run once when quitting is followed by OnDestroy,
    // since the slot is null by then.
    if (candidate == nullptr || slot.GetObject() != candidate) return;
    candidate->OnFinalize();
    slot.StoreWithFullBarrier(nullptr);
}

MonoSingletonCore* MonoSingletonCore::Find(System::Type* type) {
    MorvaEngine::Object* found = MorvaEngine::Object::FindObjectOfType(type);
    return found != nullptr && managed::IsAlive(found) ? static_cast<MonoSingletonCore*>(found) : nullptr;
}

// Nothing is returned: the new component puts itself in the slot from Awake, and get_Instance
// reads the slot again afterwards.
void MonoSingletonCore::Create(System::Type* type, managed::Class* klass) {
    System::String* name = System::String::New(klass->GetFullName());
    auto* gameObject = managed::New<MorvaEngine::GameObject>(name);
    MorvaEngine::Component* component = gameObject->AddComponent(type);
    if (component == nullptr || !managed::IsAlive(component)) {
        ::Debug::LogError(System::String::Concat(MORVA_LITERAL("Problem during the creation of "), name), gameObject);
    }
}

void BindMonoSingleton(managed::Class* k) { managed::BindClosed<MonoSingletonCore>(k); }
managed::Class* MonoSingletonDefinition() {
    if (s_monoSingletonDefinition == nullptr) managed::FatalUnregisteredClass("Vantor.Common.MonoSingleton`1");
    return s_monoSingletonDefinition;
}
managed::Class* GenericSingletonDefinition() {
    if (s_genericSingletonDefinition == nullptr) managed::FatalUnregisteredClass("Vantor.Common.GenericSingleton`1");
    return s_genericSingletonDefinition;
}

System::Object* CreateSingletonLocked(managed::StaticRootBase& instance, managed::StaticRootBase& lockObject,
                                      System::Object* (*make)()) {
    System::Object* lock = lockObject.LoadAcquire();
    if (lock == nullptr) {
        System::Object* made = System::Threading::NewLockObject();
        // Two threads may both make a lock object. The exchange keeps the first, and the loser
        // takes the one already stored, so both wait on the same lock.
        System::Object* was = lockObject.CompareExchangeObject(made, nullptr);
        lock = was != nullptr ? was : made;
    }
    System::Threading::Lock scope(lock);  // released on the way out, also when the constructor throws
    // Checked again under the lock, because another thread may have finished the instance while
    // this one waited.
    if (System::Object* current = instance.LoadAcquire()) return current;
    System::Object* created = make();
    // Published only after make returns; if the constructor throws, the slot stays null and the
    // next call tries again.
    instance.StoreWithFullBarrier(created);
    return created;
}
}  // namespace detail

void SingletonDefinitions::Register(managed::Image* image) {
    detail::s_monoSingletonDefinition = managed::RegisterGenericDefinition(
        image, "Vantor.Common", "MonoSingleton`1", 1, managed::ClassOf<MorvaEngine::MonoBehaviour>());
    detail::s_genericSingletonDefinition =
        managed::RegisterGenericDefinition(image, "Vantor.Common", "GenericSingleton`1", 1);
}

MORVA_BIND(detail::MonoSingletonCore) {
    using managed::MethodAttr::Private;
    using managed::MethodAttr::Public;
    using managed::MethodAttr::Virtual;
    MORVA_METHOD(OnInitialize, Public | Virtual);
    MORVA_METHOD(OnFinalize, Public | Virtual);
    MORVA_METHOD(Awake, Private);
    MORVA_METHOD(OnDestroy, Private);
    MORVA_METHOD(OnApplicationQuit, Private);
}

}  // namespace Vantor::Common
