#pragma once
// Pools of prefab instances: a loaded prefab becomes an object definition with an empty bucket;
// spawning reuses an unspawned instance of the bucket or instantiates a new one, unspawning
// deactivates it and parks it under the manager. Instances are destroyed only when the database
// removes their records.

#include <cstdint>

#include "game/resources/core/ResourceTypes.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace MorvaEngine {
class Object;
class Transform;
}  // namespace MorvaEngine

namespace Pellings {

class ResourceManagerImpl;
class ResourcePoolManaged;

// The loaded prefab of one pool.
class ObjectDefinition : public System::Object, public ILifeTimed, public IReleasable, public IItem, public IData {
    MORVA_CLASS("Pellings", ObjectDefinition, System::Object)
  public:
    LifeTimeEnum get_LifeTime() override { return lifetime; }
    void set_LifeTime(LifeTimeEnum value) override { lifetime = value; }
    // Drops the prefab reference.
    void Release() override { definition = nullptr; }
    System::String* get_Path() override { return path; }
    void set_Path(System::String* value) override { path = value; }
    System::Object* get_Data() override { return definition.Get(); }
    // Keeps an engine object; anything else stores null.
    void set_Data(System::Object* value) override;
    MorvaEngine::Object* get_Definition() { return definition.Get(); }

    managed::Ref<MorvaEngine::Object> definition;
    LifeTimeEnum lifetime = LifeTimeEnum::Immediate;
    System::String* path = nullptr;
};

// The pool of one prefab: instances by GUID, available (inactive) or used. No size limit.
class PoolBucket : public System::Object, public IReleasable, public IItem {
    MORVA_CLASS("Pellings", PoolBucket, System::Object)
  public:
    using InstanceMap = System::Collections::Generic::Dictionary<Guid, ResourcePoolManaged*>;

    PoolBucket();
    // Empties used, then available, then drops the definition.
    void Release() override;
    System::String* get_Path() override { return path; }
    // MorvaException "PoolBucket path was already set" once a path is held.
    void set_Path(System::String* value) override;
    InstanceMap* get_Available() { return available; }
    InstanceMap* get_Used() { return used; }
    ObjectDefinition* get_Definition() { return definition; }
    // Once only ("PoolBucket Definition was already set"); the path becomes "[BC]" + its path.
    void set_Definition(ObjectDefinition* value);

    InstanceMap* available = nullptr;
    ObjectDefinition* definition = nullptr;
    System::String* path = nullptr;
    InstanceMap* used = nullptr;
};

// The database record of one instance.
class ResourcePoolManaged : public System::Object,
                            public ILifeTimed,
                            public ILifeTimedConsumer,
                            public ICategorizable,
                            public IReleasable,
                            public IItem,
                            public IUniqueID,
                            public IData {
    MORVA_CLASS("Pellings", ResourcePoolManaged, System::Object)
  public:
    ResourcePoolManaged();  // the idle clock starts now

    LifeTimeEnum get_LifeTime() override { return lifetime; }
    void set_LifeTime(LifeTimeEnum value) override { lifetime = value; }
    float get_TickStart() override { return lifetimeTickStart; }
    void set_TickStart(float value) override { lifetimeTickStart = value; }
    CategoryEnum get_Category() override { return category; }
    void set_Category(CategoryEnum value) override { category = value; }
    // Destroys the instance: its game object when the component is a PoolManaged, then the component.
    void Release() override;
    System::String* get_Path() override { return path; }
    // MorvaException "PoolManagedData path was already set" once a path is held.
    void set_Path(System::String* value) override;
    // The target's GUID, or the empty GUID without a target.
    Guid get_UniqueID() override;
    System::Object* get_Data() override { return data; }
    // Once only, and only an IPoolManaged component.
    void set_Data(System::Object* value) override;

    bool isUsed = false;
    CategoryEnum category = CategoryEnum::Default;
    System::Object* data = nullptr;
    LifeTimeEnum lifetime = LifeTimeEnum::Immediate;
    float lifetimeTickStart = 0;
    System::String* path = nullptr;
    IPoolManaged* target = nullptr;
};

using SpawnResult = Tuple<MorvaEngine::GameObject*, ResourcePoolManaged*>;
using PoolRecordAction = Pinwale::Action<ResourcePoolManaged*>;

// Turns untyped requests into pools and hands their instances out.
class FamilyPoolable : public System::Object, public IFamily {
    MORVA_CLASS("Pellings", FamilyPoolable, System::Object)
  public:
    // Null for a typed request.
    SchedulerJob* CreateJob(SchedulerJobParams* jobParams) override;
    // The definition and its empty bucket.
    ItemList* OnJobDataAcquired(System::Object* data, System::String* path, SchedulerJobParams* parameters);
    // (game object, new record) for a new instance, (game object, null) for a reused one.
    SpawnResult* Spawn(PoolBucket* bucket, MorvaEngine::Transform* parent, CategoryEnum category, bool activate);
    void Unspawn(PoolBucket* bucket, ResourcePoolManaged* instance, MorvaEngine::Transform* rmTrans);

    PoolRecordAction* onSpawn = nullptr;    // after every spawn
    PoolRecordAction* OnUnspawn = nullptr;  // after every unspawn
};

// The manager's pool operations behind the facade.
class ResourceManagerExtPoolable : public System::Object {
    MORVA_CLASS("Pellings", ResourceManagerExtPoolable, System::Object)
  public:
    // A path never requested is loaded synchronously first (with a warning); a bundle asset path is refused.
    static MorvaEngine::GameObject* Spawn(ResourceManagerImpl* rmi, System::String* path,
                                          MorvaEngine::Transform* parent, CategoryEnum category, bool activate);
    static void Unspawn(ResourceManagerImpl* rmi, MorvaEngine::GameObject* obj);
    static void Unspawn(ResourceManagerImpl* rmi, Guid guid);
    static bool IsPoolManaged(ResourceManagerImpl* rmi, Guid guid);
};

// The bucket of an instance record: "[BC]" + its path up to the first "!" (null when gone).
PoolBucket* FindBucketOf(Database* db, ResourcePoolManaged* record);
// The IPoolManaged component of a game object, found by interface; null without one.
IPoolManaged* FindPoolManaged(MorvaEngine::GameObject* gameObject);

}  // namespace Pellings

// The component added to instances whose prefab brings no IPoolManaged of its own.
class PoolManaged : public MorvaEngine::MonoBehaviour, public Pellings::IPoolManaged {
    MORVA_CLASS("", PoolManaged, MorvaEngine::MonoBehaviour)
  public:
    Pellings::Guid get_UniqueID() override { return guid; }
    MorvaEngine::GameObject* get_GameObject() override;
    void OnSpawn() override;
    void OnUnspawn() override;

    Pellings::Guid guid = Pellings::Guid::NewGuid();
    System::Action* onSpawn = nullptr;
    System::Action* onUnspawn = nullptr;
};
