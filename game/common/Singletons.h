#pragma once
// The singleton bases of the client: MonoSingleton<T> for script components of which one lives in
// the running game (found or created on first access, a second copy destroyed at once), and
// GenericSingleton<T> for plain objects made on first use from any thread.
//
//   class SoundHub : public Vantor::Common::MonoSingleton<SoundHub> {
//       MORVA_CLASS("Vantor.Common", SoundHub, Vantor::Common::MonoSingleton<SoundHub>)
//     public:
//       bool OnInitialize() override { return true; }   // kept across level loads
//   };
#include "platform/managed/Generic.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace managed {
class Image;
}
namespace System {
class Type;
}

namespace Vantor::Common {

namespace detail {
// What MonoSingleton<T> shares for every T; the managed classes show only MonoSingleton`1.
class MonoSingletonCore : public MorvaEngine::MonoBehaviour {
  public:
    using MorvaSelf = MonoSingletonCore;

    // Called once when this instance is registered; true keeps its game object across level loads.
    virtual bool OnInitialize() { return false; }
    // Called when the registered instance goes away.
    virtual void OnFinalize() {}

    void Awake() { Register(); }
    void OnDestroy() { Release(); }
    void OnApplicationQuit() { Release(); }

  protected:
    virtual void Register() = 0;
    virtual void Release() = 0;
    // The registration rule over the closed type's slot.
    static void Initialize(managed::StaticRootBase& slot, MonoSingletonCore* candidate, MonoSingletonCore* current);
    static void Destroyed(managed::StaticRootBase& slot, MonoSingletonCore* candidate);
    // A live component of the type among the loaded objects, or null.
    static MonoSingletonCore* Find(System::Type* type);
    // A new game object named after the type's full name with the component; its Awake registers it.
    // When the component cannot be added the creation problem goes to the game's debug log.
    static void Create(System::Type* type, managed::Class* klass);

  public:
    static void Bind(managed::Binder<MonoSingletonCore>& b);
};

// Builds each closed MonoSingleton`1 (the engine's messages and the two virtual hooks).
void BindMonoSingleton(managed::Class* k);
managed::Class* MonoSingletonDefinition();
managed::Class* GenericSingletonDefinition();

// The slow path of GenericSingleton<T>.Instance: under the class's lock object (made once), makes the
// instance unless another thread did, publishing it after a full barrier.
System::Object* CreateSingletonLocked(managed::StaticRootBase& instance, managed::StaticRootBase& lockObject,
                                      System::Object* (*make)());
}  // namespace detail

template <class T>
class MonoSingleton : public detail::MonoSingletonCore {
  public:
    // The registered instance while it is alive; else a live one found among the loaded objects; else
    // a new one on a new game object. Null when the component cannot be created.
    static T* get_Instance() {
        T* current = mInstance.Get();
        if (current != nullptr && managed::IsAlive(current)) return current;
        System::Type* type = managed::TypeOfClass(managed::ClassOf<T>());
        if (auto* found = static_cast<T*>(Find(type))) {
            RegisterCandidate(found);
        } else {
            Create(type, managed::ClassOf<T>());
        }
        return mInstance.Get();
    }

  protected:
    void Register() override { RegisterCandidate(static_cast<T*>(this)); }
    void Release() override { Destroyed(mInstance, static_cast<T*>(this)); }

    inline static managed::StaticRoot<T> mInstance{managed::StaticImage::Game};

  private:
    static void RegisterCandidate(T* candidate) { Initialize(mInstance, candidate, mInstance.Get()); }
};

template <class T>
class GenericSingleton : public System::Object {
  public:
    // Made on first use from any thread; every thread sees it whole.
    static T* get_Instance() {
        if (T* current = instance.VolatileRead()) return current;
        return static_cast<T*>(detail::CreateSingletonLocked(instance, lockObject, &Make));
    }

  private:
    static System::Object* Make() { return managed::New<T>(); }

    inline static managed::StaticRoot<T> instance{managed::StaticImage::Game};
    inline static managed::StaticRoot<System::Object> lockObject{managed::StaticImage::Game};
};

// The generic definitions of this header, for the folder's class list.
struct SingletonDefinitions {
    static constexpr size_t kClassCount = 2;
    static void Register(managed::Image* image);
};

}  // namespace Vantor::Common

namespace managed {
template <class T>
struct ClassResolver<Vantor::Common::MonoSingleton<T>> {
    static Class* Get() {
        return CloseGeneric<Vantor::Common::MonoSingleton<T>, T*>(Vantor::Common::detail::MonoSingletonDefinition(),
                                                                  &Vantor::Common::detail::BindMonoSingleton);
    }
};
template <class T>
struct ClassResolver<Vantor::Common::GenericSingleton<T>> {
    static Class* Get() {
        return CloseGeneric<Vantor::Common::GenericSingleton<T>, T*>(
            Vantor::Common::detail::GenericSingletonDefinition());
    }
};
}  // namespace managed
