/*
 * Keeps game object instances for reuse, grouped in one bucket per loaded resource. A finished
 * load yields a definition and its bucket; spawning takes an idle instance from the bucket or
 * copies the definition, and unspawning puts the instance back, inactive and parented to the
 * manager. Each instance has a record, which moves between the bucket's two maps under the
 * instance's guid. The family works on buckets and records alone, while the manager-level
 * operations find these in the database and add the record of each new instance there. A bucket
 * must therefore exist before a spawn, and a path outside bundles is loaded on the spot if it does
 * not.
 */
#include "game/resources/core/Pools.h"

#include <string>

#include "framework/core/logging/DebugFacade.h"
#include "game/resources/core/Database.h"
#include "game/resources/core/Gatherers.h"
#include "game/resources/core/ResourceManagerImpl.h"
#include "game/resources/core/Scheduler.h"
#include "platform/managed/Binding.h"
#include "platform/managed/InterfaceCast.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"

namespace Pellings {
namespace {
// Does not return, so the code after a failed check can rely on the condition without an else
// branch.
[[noreturn]] void ThrowPoolError(const std::string& message) {
    managed::Throw(managed::New<MorvaEngine::MorvaException>(System::String::New(message)));
}

// Builds a path unique to one instance from the bucket's path without its prefix, the pooled
// separator and the guid as 32 hex digits. For a bucket made from "ui/button" this gives
// "ui/button", the separator and the digits.
System::String* InstancePath(PoolBucket* bucket, const Guid& guid) {
    std::u16string_view bucketPath = bucket->path->View();
    std::u16string_view prefix = Constants::prefixPoolBucket()->View();
    // A path shorter than the prefix is fine: substr stops at the end of the text and the
    // comparison fails.
    if (bucketPath.substr(0, prefix.size()) == prefix) bucketPath.remove_prefix(prefix.size());
    std::u16string text(bucketPath);
    text += Constants::separatorPooled()->View();
    text += guid.ToString(u"N");
    return System::String::NewUtf16(text);
}

// Whether the path names an asset inside a bundle: exactly two parts around "|".
bool IsBundleAssetPath(System::String* path) {
    // "a|b" qualifies, while "a" and "a|b|c" do not. The parts themselves are not checked, so
    // either may be empty.
    std::u16string_view view = path->View();
    const size_t first = view.find(u'|');
    return first != std::u16string_view::npos && view.find(u'|', first + 1) == std::u16string_view::npos;
}
}  // namespace

// --- Items ---------------------------------------------------------------------------------------

void ObjectDefinition::set_Data(System::Object* value) { definition = managed::As<MorvaEngine::Object*>(value); }

// Both maps are keyed by instance guid. A record sits in used while its instance is spawned and in
// available while it waits; FamilyPoolable moves it between them.
PoolBucket::PoolBucket() {
    available = managed::New<InstanceMap>(managed::New<GuidComparer>());
    used = managed::New<InstanceMap>(managed::New<GuidComparer>());
}

// Drops the references only. The instances are destroyed by the Release of their own records, not
// here.
void PoolBucket::Release() {
    used->Clear();
    available->Clear();
    definition = nullptr;
}

void PoolBucket::set_Path(System::String* value) {
    if (path != nullptr) ThrowPoolError("PoolBucket path was already set");
    path = value;
}

// Can be set once, because the instances in the bucket are copies of this definition. The
// definition needs its path beforehand, as the bucket's path is derived from it.
void PoolBucket::set_Definition(ObjectDefinition* value) {
    if (definition != nullptr) ThrowPoolError("PoolBucket Definition was already set");
    definition = value;
    // ResourceManagerExtPoolable::Spawn builds its lookup key from the same prefix and path, so
    // the two must change together.
    path = System::String::Concat(Constants::prefixPoolBucket(), value->get_Path());
}

// The lifetime clock starts at creation; FamilyPoolable::Unspawn restarts it whenever the instance
// is returned.
ResourcePoolManaged::ResourcePoolManaged() : lifetimeTickStart(MorvaEngine::Time::get_time()) {}

void ResourcePoolManaged::Release() {
    // Goes from the component to its game object, since destroying the component alone would leave
    // the instance in the scene. The liveness test covers an instance that was already destroyed
    // elsewhere.
    if (auto* component = managed::As<PoolManaged*>(data); managed::IsAlive(component))
        MorvaEngine::Object::Destroy(component->get_gameObject());
    if (auto* engineObject = managed::As<MorvaEngine::Object*>(data)) MorvaEngine::Object::Destroy(engineObject);
    data = nullptr;
    target = nullptr;
}

void ResourcePoolManaged::set_Path(System::String* value) {
    if (path != nullptr) ThrowPoolError("PoolManagedData path was already set");
    path = value;
}

// The guid belongs to the pooled component, so record and instance share one key. It is the empty
// guid before set_Data and after Release.
Guid ResourcePoolManaged::get_UniqueID() { return target != nullptr ? target->get_UniqueID() : Guid::Empty(); }

// Stores the same object twice, as data and as the interface view in target. Both checks come
// before the assignments, so a refused value leaves the record as it was.
void ResourcePoolManaged::set_Data(System::Object* value) {
    if (data != nullptr) ThrowPoolError("PoolManagedData data was already set");
    IPoolManaged* pooled = managed::InterfaceCast<IPoolManaged>(value);
    if (pooled == nullptr) ThrowPoolError("Trying to assign a non IPoolManaged to a PoolManagedData");
    data = value;
    target = pooled;
}

// Searches by interface, so any component that implements IPoolManaged is found, not just
// PoolManaged.
IPoolManaged* FindPoolManaged(MorvaEngine::GameObject* gameObject) {
    return managed::InterfaceCast<IPoolManaged>(gameObject->GetComponent(managed::TypeOf<IPoolManaged>()));
}

// --- Family --------------------------------------------------------------------------------------

SchedulerJob* FamilyPoolable::CreateJob(SchedulerJobParams* jobParams) {
    // A request that names a type is declined with null; pooling takes untyped requests only.
    if (jobParams->type != nullptr) return nullptr;
    return MakeFamilyJob(jobParams, managed::NewDelegate<SetupItemsFunc>(this, &FamilyPoolable::OnJobDataAcquired));
}

// Makes the two items that one loaded path stands for: the definition under the plain path and the
// bucket under the prefixed one. The definition is filled first because set_Definition reads its
// path.
ItemList* FamilyPoolable::OnJobDataAcquired(System::Object* data, System::String* path,
                                            SchedulerJobParams* parameters) {
    auto* definition = managed::New<ObjectDefinition>();
    definition->set_Path(path);
    definition->set_Data(data);
    definition->set_LifeTime(parameters->lifetime);
    auto* bucket = managed::New<PoolBucket>();
    bucket->set_Definition(definition);
    auto* items = managed::New<ItemList>(2);
    items->Add(definition);
    items->Add(bucket);
    return items;
}

// The record in the result is set only for a newly created instance, which tells the caller to add
// it to the database. For a reused instance it is null.
SpawnResult* FamilyPoolable::Spawn(PoolBucket* bucket, MorvaEngine::Transform* parent, CategoryEnum category,
                                   bool activate) {
    SpawnResult* result;
    ResourcePoolManaged* record;
    if (bucket->available->Count() == 0) {
        MorvaEngine::GameObject* instance = Utility::Instantiate(bucket->definition->get_Definition(), parent);
        System::Object* component = instance->GetComponent(managed::TypeOf<IPoolManaged>());
        // An asset without a pooling component gets a plain PoolManaged, so that each instance has
        // a guid and can be returned.
        if (component == nullptr) component = instance->AddComponent<PoolManaged>();
        IPoolManaged* pooled = managed::InterfaceCast<IPoolManaged>(component);
        record = managed::New<ResourcePoolManaged>();
        record->set_LifeTime(bucket->definition->get_LifeTime());
        record->set_Category(category);
        record->set_Data(component);
        const Guid guid = pooled->get_UniqueID();
        record->set_Path(InstancePath(bucket, guid));
        bucket->used->Add(guid, record);
        // With activate false the copy keeps the active state it was created with.
        if (activate) instance->SetActive(true);
        record->isUsed = true;
        pooled->OnSpawn();
        result = managed::New<SpawnResult>(instance, record);
    } else {
        auto first = bucket->available->begin();
        record = first->value;
        // Record and guid are copied out before the entry is removed below, after which the
        // iterator can no longer be used.
        const Guid guid = first->key;
        record->isUsed = true;
        bucket->used->Add(guid, record);
        bucket->available->Remove(guid);
        MorvaEngine::GameObject* instance = record->target->get_GameObject();
        MorvaEngine::Transform* transform = instance->get_transform();
        transform->SetParent(parent, false);
        Utility::ResetTransform(transform);
        // Unspawn deactivates what it returns to the bucket, so an active instance here means that
        // something switched it on while it was waiting.
        if (instance->get_activeSelf()) ThrowPoolError("INPOSHIBURUUUU!!!");
        if (activate) instance->SetActive(true);
        result = managed::New<SpawnResult>(instance, nullptr);
    }
    // Raised for new and reused instances alike. For a new one this happens before the manager has
    // added the record to the database.
    if (onSpawn != nullptr) onSpawn->Invoke(record);
    return result;
}

void FamilyPoolable::Unspawn(PoolBucket* bucket, ResourcePoolManaged* instance, MorvaEngine::Transform* rmTrans) {
    // A lookup that came back null ends in a managed exception here, before anything has been
    // changed.
    if (bucket == nullptr || instance == nullptr) managed::ThrowNullReference();
    IPoolManaged* pooled = instance->target;
    if (pooled == nullptr) managed::ThrowNullReference();
    const Guid guid = pooled->get_UniqueID();
    // Catches a second return of the same instance: after the first its guid is in available and
    // no longer in used, so this throws and leaves both maps untouched.
    if (!bucket->used->ContainsKey(guid)) {
        ThrowPoolError("FamillyPoolable.Unspawn: Bucket doesn't contain managed item. bucket=" +
                       managed::ToUTF8(bucket->path) + " pm=" + guid.ToAscii('N'));
    }
    bucket->available->Add(guid, instance);
    bucket->used->Remove(guid);
    instance->isUsed = false;
    // Idle time counts from the return, not from the creation of the instance.
    instance->set_TickStart(MorvaEngine::Time::get_time());
    // The component hears of its return while the object still has its old parent and active
    // state.
    pooled->OnUnspawn();
    MorvaEngine::GameObject* gameObject = pooled->get_GameObject();
    gameObject->SetActive(false);
    // Moves the instance away from the parent it was spawned under, so that destroying that parent
    // does not take the idle instance along.
    gameObject->get_transform()->SetParent(rmTrans, false);
    if (OnUnspawn != nullptr) OnUnspawn->Invoke(instance);
}

// --- The manager's pool operations ---------------------------------------------------------------

MorvaEngine::GameObject* ResourceManagerExtPoolable::Spawn(ResourceManagerImpl* rmi, System::String* path,
                                                           MorvaEngine::Transform* parent, CategoryEnum category,
                                                           bool activate) {
    // Without a poolable family the result is null and no load is tried.
    FamilyPoolable* family = rmi->FindFamilly<FamilyPoolable>();
    if (family == nullptr) return nullptr;
    System::String* key = System::String::Concat(Constants::prefixPoolBucket(), path);
    PoolBucket* bucket = rmi->DB->Get<PoolBucket>(key);
    if (bucket == nullptr) {
        ::Debug::LogWarning(System::String::New(
            "ResourceManager.Spawn called without a previous AddLoadRequest.. path=" + managed::ToUTF8(path) +
            "\nWill try to force loading synchronously with a medium "
            "lifetime."));
        // Bundle assets are not loaded on demand, so a path such as "bundle|asset" without a
        // bucket throws right after the warning.
        if (IsBundleAssetPath(path))
            ThrowPoolError("ResourceManager.Spawn for an asset bundle resource but AddLoadRequest wasn't called");
        auto* paths = managed::New<PathList>(1);
        paths->Add(path);
        // Synchronous priority matters here, because the bucket is looked up again as soon as the
        // call returns.
        rmi->AddLoadRequest(paths, PriorityEnum::Synchronous, LifeTimeEnum::Medium, nullptr, nullptr);
        bucket = rmi->DB->Get<PoolBucket>(key);
        // Reached when the load gave no data, for example because the asset does not exist.
        if (bucket == nullptr) ThrowPoolError("Bucket is null");
    }
    SpawnResult* spawned = family->Spawn(bucket, parent, category, activate);
    // A reused instance brings no record, since its record was added when it was first created.
    if (spawned->get_B() != nullptr) rmi->DB->Add(spawned->get_B());
    return spawned->get_A();
}

void ResourceManagerExtPoolable::Unspawn(ResourceManagerImpl* rmi, MorvaEngine::GameObject* obj) {
    IPoolManaged* pooled = FindPoolManaged(obj);
    FamilyPoolable* family = rmi->FindFamilly<FamilyPoolable>();
    // Tested before the missing family, so an object that is not pooled throws even where the call
    // would otherwise do nothing.
    if (pooled == nullptr) {
        ThrowPoolError("ResourceManager.Unspawn was called on " + managed::ToUTF8(obj->get_name()) +
                       " but object doesn't implements IPoolManaged");
    }
    if (family == nullptr) return;
    auto* record = rmi->DB->Get<ResourcePoolManaged>(pooled->get_UniqueID());
    family->Unspawn(FindBucketOf(rmi->DB, record), record, rmi->get_transform());
}

void ResourceManagerExtPoolable::Unspawn(ResourceManagerImpl* rmi, Guid guid) {
    // An unknown guid throws even when there is no family to return the instance to.
    if (!rmi->DB->Contains(guid)) ThrowPoolError("ResourceManager.Unspawn unknown guid guid=" + guid.ToAscii('D'));
    FamilyPoolable* family = rmi->FindFamilly<FamilyPoolable>();
    if (family == nullptr) return;
    auto* record = rmi->DB->Get<ResourcePoolManaged>(guid);
    record->set_TickStart(MorvaEngine::Time::get_time());
    family->Unspawn(FindBucketOf(rmi->DB, record), record, rmi->get_transform());
}

// Also true for an instance waiting in its bucket, as Unspawn itself takes no record out of the
// database.
bool ResourceManagerExtPoolable::IsPoolManaged(ResourceManagerImpl* rmi, Guid guid) { return rmi->DB->Contains(guid); }

// --- Binding --------------------------------------------------------------------------------------

MORVA_BIND(ObjectDefinition) {
    b.Interface<ILifeTimed>();
    b.Interface<IReleasable>();
    b.Interface<IItem>();
    b.Interface<IData>();
    MORVA_FIELD(definition, managed::FieldAttr::Private);
    MORVA_FIELD(lifetime, managed::FieldAttr::Private);
    MORVA_FIELD(path, managed::FieldAttr::Private);
    MORVA_PROPERTY(LifeTime);
    MORVA_METHOD(Release);
    MORVA_PROPERTY(Path);
    MORVA_PROPERTY(Data);
    MORVA_GETTER(Definition);
}

MORVA_BIND(PoolBucket) {
    b.Interface<IReleasable>();
    b.Interface<IItem>();
    MORVA_FIELD(available, managed::FieldAttr::Private);
    MORVA_FIELD(definition, managed::FieldAttr::Private);
    MORVA_FIELD(path, managed::FieldAttr::Private);
    MORVA_FIELD(used, managed::FieldAttr::Private);
    MORVA_METHOD(Release);
    MORVA_PROPERTY(Path);
    MORVA_GETTER(Available);
    MORVA_GETTER(Used);
    MORVA_PROPERTY(Definition);
}

MORVA_BIND(ResourcePoolManaged) {
    b.Interface<ILifeTimed>();
    // The records carry a start tick, a category and a guid that definitions lack, hence the
    // interfaces ObjectDefinition does not register.
    b.Interface<ILifeTimedConsumer>();
    b.Interface<ICategorizable>();
    b.Interface<IReleasable>();
    b.Interface<IItem>();
    b.Interface<IUniqueID>();
    b.Interface<IData>();
    MORVA_FIELD(isUsed);
    MORVA_FIELD(category, managed::FieldAttr::Private);
    // The target member is left unbound; it is only the interface view of this object.
    MORVA_FIELD(data, managed::FieldAttr::Private);
    MORVA_FIELD(lifetime, managed::FieldAttr::Private);
    MORVA_FIELD(lifetimeTickStart, managed::FieldAttr::Private);
    MORVA_FIELD(path, managed::FieldAttr::Private);
    MORVA_PROPERTY(LifeTime);
    MORVA_PROPERTY(TickStart);
    MORVA_PROPERTY(Category);
    MORVA_METHOD(Release);
    MORVA_PROPERTY(Path);
    MORVA_GETTER(UniqueID);
    MORVA_PROPERTY(Data);
}

MORVA_BIND(FamilyPoolable) {
    b.Interface<IFamily>();
    MORVA_FIELD(onSpawn);
    MORVA_FIELD(OnUnspawn);
    MORVA_METHOD(CreateJob);
    MORVA_METHOD(OnJobDataAcquired);
    MORVA_METHOD(Spawn);
    MORVA_METHOD(Unspawn);
}

MORVA_BIND(ResourceManagerExtPoolable) {
    MORVA_METHOD(Spawn);
    // Both overloads share one name, so each is bound with its full signature to tell them apart.
    MORVA_OVERLOAD(Unspawn, (void(ResourceManagerImpl*, MorvaEngine::GameObject*)));
    MORVA_OVERLOAD(Unspawn, (void(ResourceManagerImpl*, Guid)));
    MORVA_METHOD(IsPoolManaged);
}

}  // namespace Pellings

// The interface's getter forwards to the component's own, whose name differs only in the case of
// one letter.
MorvaEngine::GameObject* PoolManaged::get_GameObject() { return get_gameObject(); }

// The callback is optional; without one the notification does nothing.
void PoolManaged::OnSpawn() {
    if (onSpawn != nullptr) onSpawn->Invoke();
}

void PoolManaged::OnUnspawn() {
    if (onUnspawn != nullptr) onUnspawn->Invoke();
}

MORVA_BIND(PoolManaged) {
    b.Interface<Pellings::IPoolManaged>();
    // Private as a field, so the guid is exposed through the UniqueID getter alone.
    MORVA_FIELD(guid, managed::FieldAttr::Private);
    MORVA_FIELD(onSpawn);
    MORVA_FIELD(onUnspawn);
    MORVA_GETTER(UniqueID);
    MORVA_GETTER(GameObject);
    MORVA_METHOD(OnSpawn);
    MORVA_METHOD(OnUnspawn);
}
