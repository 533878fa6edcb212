#pragma once
// The static facade through which game code reaches the resource manager. Every operation but
// EnsureCreation first asks whether the manager component is alive; without it, operations do
// nothing and answer null or false.
//
// Its managed name is the global "ResourceManager"; in C++ it lives in Pellings because the
// engine's native resource table already holds that global name.

#include <cstdint>

#include "game/resources/core/ResourceTypes.h"
#include "platform/managed/corlib/TypeInfo.h"

namespace MorvaEngine {
class Coroutine;
class GameObject;
class Transform;
}  // namespace MorvaEngine

namespace Pellings {

using PathConstraintsFunc = Pinwale::Func<System::String*, System::Type*, bool>;
using JobPreprocessorFunc =
    Pinwale::Func<SchedulerJob*, System::Collections::Generic::List<SchedulerJob*>*, JobPreprocessStatusEnum>;

class ResourceManager : public System::Object {
    MORVA_CLASS("", ResourceManager, System::Object)
  public:
    static void EnsureCreation();

    static void AddLoadRequest(System::String* path, PriorityEnum priority, LifeTimeEnum lifetime);
    static void AddLoadRequest(PathList* paths, PriorityEnum priority, LifeTimeEnum lifetime);
    static void AddLoadRequest(System::String* path, PriorityEnum priority, LifeTimeEnum lifetime,
                               LoadCallback* callback);
    static void AddLoadRequest(PathList* paths, PriorityEnum priority, LifeTimeEnum lifetime, LoadCallback* callback);
    // The forms generic in T: the same with requested type T.
    template <class T>
    static void AddLoadRequest(System::String* path, PriorityEnum priority, LifeTimeEnum lifetime,
                               LoadCallback* callback = nullptr) {
        AddTypedLoadRequest(OnePath(path), priority, lifetime, managed::TypeOf<T>(), callback);
    }
    template <class T>
    static void AddLoadRequest(PathList* paths, PriorityEnum priority, LifeTimeEnum lifetime,
                               LoadCallback* callback = nullptr) {
        AddTypedLoadRequest(paths, priority, lifetime, managed::TypeOf<T>(), callback);
    }
    // One asset of a bundle: bundle + "|" + name, always asynchronous.
    template <class T>
    static void AddLoadRequest(System::String* bundle, System::String* name, LifeTimeEnum lifetime,
                               LoadCallback* callback) {
        AddTypedLoadRequest(OnePath(BundleAssetPath(bundle, name)), PriorityEnum::Asynchronous, lifetime,
                            managed::TypeOf<T>(), callback);
    }
    // A unique resource (or the data of any item) as T; null without a manager.
    template <class T>
    static T* Get(System::String* path, CategoryEnum category = CategoryEnum::Default) {
        return managed::Cast<T*>(GetObject(path, category));
    }
    static bool Contains(System::String* path);
    static MorvaEngine::GameObject* Spawn(System::String* path, MorvaEngine::Transform* parent,
                                          CategoryEnum category = CategoryEnum::Default, bool activate = true);
    static void Unspawn(MorvaEngine::GameObject* obj);
    static void Unspawn(Guid guid);
    static bool IsPoolManaged(MorvaEngine::GameObject* obj);
    static void KillByCategory(CategoryEnum category);
    static void KillByLifetime(LifeTimeEnum lifetime);
    static void FormatFilesystem();
    static MorvaEngine::Coroutine* LaunchCoroutine(System::Collections::IEnumerator* routine);
    static void AddFamilly(IFamily* familly);
    static void AddGatherer(IGatherer* gatherer);
    static void AddSchedulerPreprocessor(JobPreprocessorFunc* func);

    // Hook read by the local gatherers when they decide whether they can process a path; none by default.
    static PathConstraintsFunc* get_GathererLocalPathConstraintsProviderFunc();
    static void set_GathererLocalPathConstraintsProviderFunc(PathConstraintsFunc* value);

    static void AddTypedLoadRequest(PathList* paths, PriorityEnum priority, LifeTimeEnum lifetime, System::Type* type,
                                    LoadCallback* callback);
    static System::Object* GetObject(System::String* path, CategoryEnum category);
    static PathList* OnePath(System::String* path);
    static System::String* BundleAssetPath(System::String* bundle, System::String* name);
};

}  // namespace Pellings
