#pragma once
// Pellings.ResourceManagerImpl: the one component behind the facade, on the game object
// "ResourceManager". It owns the database, the families, the gatherers and the scheduler, and turns
// load requests into jobs.

#include <cstdint>

#include "game/resources/core/ResourceTypes.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace MorvaEngine {
class Coroutine;
}

namespace Pellings {

class Database;
class FileSystem;
class GrimReaper;
class Librarian;
class Scheduler;

using FamilyList = System::Collections::Generic::List<IFamily*>;
using GathererList = System::Collections::Generic::List<IGatherer*>;
using GathererGroup = Tuple<IGatherer*, PathList*>;
using GathererGroups = System::Collections::Generic::List<GathererGroup*>;

class ResourceManagerImpl : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Pellings", ResourceManagerImpl, MorvaEngine::MonoBehaviour)
  public:
    static constexpr const char* GameObjectName = "ResourceManager";

    // The live component or null (a destroyed one counts as null for Ref and IsAlive).
    static ResourceManagerImpl* get_Instance();
    // Creates the game object "ResourceManager" with this component, or adopts the component of
    // the game object of that name.
    static void EnsureCreation();

    // Every facade request form ends here.
    void AddLoadRequest(PathList* paths, PriorityEnum priority, LifeTimeEnum lifetime, System::Type* type,
                        LoadCallback* callback);
    bool Contains(System::String* path);
    bool Contains(Guid guid);
    void AddFamilly(IFamily* familly);
    void AddGatherer(IGatherer* gatherer);
    void AddSchedulerPreprocessor(Pinwale::Func<SchedulerJob*, System::Collections::Generic::List<SchedulerJob*>*,
                                                JobPreprocessStatusEnum>* func);
    MorvaEngine::Coroutine* LaunchCoroutine(System::Collections::IEnumerator* target);
    // The first registered family that is a T.
    template <class T>
    T* FindFamilly() {
        return static_cast<T*>(FindFamillyOfClass(managed::ClassOf<T>()));
    }
    // The database's typed lookup.
    template <class T>
    T* Get(System::String* path) {
        return managed::Cast<T*>(GetTypedObject(managed::TypeOf<T>(), path));
    }
    // The reaper's kills and the cache index's Format.
    void KillByCategory(CategoryEnum category);
    void KillByLifetime(LifeTimeEnum lifetime);
    void FormatFilesystem();

    // The first live component becomes the instance and builds the manager; a later one removes
    // its own game object.
    void Awake();
    // The engine stops the component's coroutines when its game object is deactivated: queued jobs
    // are then dropped so that no later request waits on them.
    void OnDisable();
    void OnDestroy();
    void OnApplicationQuit() { isReady = false; }
    // Configured and not shut down.
    bool get_IsReady() const { return isReady; }

    System::Object* FindFamillyOfClass(managed::Class* klass);
    System::Object* GetTypedObject(System::Type* type, System::String* path);

    Database* DB = nullptr;
    FamilyList* Famillies = nullptr;
    FileSystem* Filesystem = nullptr;
    GathererList* gatherers = nullptr;
    bool isReady = false;
    Librarian* librarian = nullptr;
    GrimReaper* reaper = nullptr;
    Scheduler* scheduler = nullptr;

    // Paths still to load: duplicates reported and dropped; owned paths get the new lifetime, a
    // fresh idle clock and their callback at once. Null when nothing is left.
    PathList* PreprocessPaths(PathList* paths, LifeTimeEnum lifetime, System::Type* type, LoadCallback* callback);
    // (gatherer, paths) for every group a gatherer of the priority takes; null when none.
    GathererGroups* GatherersPreprocess(PathList* paths, System::Type* type, PriorityEnum priority);
    static PathList* CheckDuplicates(PathList* paths);
    // (any owned, not owned, owned or null).
    Tuple<bool, PathList*, PathList*>* CheckAlreadyOwned(PathList* paths);
    void UpdateDuplicateLifetime(PathList* paths, LifeTimeEnum lifetime);
    void OnSchedulerJobItemsFinished(ItemList* items);

  private:
    void Configure();
};

}  // namespace Pellings
