#include "game/resources/core/ResourceManagerImpl.h"

#include <string>

#include "framework/core/logging/DebugFacade.h"
#include "game/resources/core/Config.h"
#include "game/resources/core/Database.h"
#include "game/resources/core/FileSystem.h"
#include "game/resources/core/Gatherers.h"
#include "game/resources/core/Pools.h"
#include "game/resources/core/Reaper.h"
#include "game/resources/core/Scheduler.h"
#include "game/resources/core/Unique.h"
#include "platform/managed/Binding.h"
#include "platform/managed/InterfaceCast.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Collections.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/behaviours/ScriptableObject.h"
#include "scripting-api/object/GameObject.h"

namespace Pellings {
namespace {
managed::StaticRoot<ResourceManagerImpl> s_instance{managed::StaticImage::Game};

const char* LifeTimeName(LifeTimeEnum lifetime) {
    switch (lifetime) {
        case LifeTimeEnum::Immediate:
            return "Immediate";
        case LifeTimeEnum::Short:
            return "Short";
        case LifeTimeEnum::Medium:
            return "Medium";
        case LifeTimeEnum::Long:
            return "Long";
        case LifeTimeEnum::OnLevelChange:
            return "OnLevelChange";
        case LifeTimeEnum::Never:
            return "Never";
    }
    return "";
}
}  // namespace

ResourceManagerImpl* ResourceManagerImpl::get_Instance() { return s_instance.Get(); }

void ResourceManagerImpl::EnsureCreation() {
    if (managed::IsAlive(s_instance.Get())) return;
    MorvaEngine::GameObject* gameObject = MorvaEngine::GameObject::Find(MORVA_LITERAL("ResourceManager"));
    ResourceManagerImpl* component;
    if (gameObject == nullptr) {
        gameObject = managed::New<MorvaEngine::GameObject>(MORVA_LITERAL("ResourceManager"));
        component = gameObject->AddComponent<ResourceManagerImpl>();
    } else {
        component = gameObject->GetComponent<ResourceManagerImpl>();
    }
    s_instance = component;
}

void ResourceManagerImpl::Awake() {
    ResourceManagerImpl* live = s_instance.Get();
    if (!managed::IsAlive(live)) {
        s_instance = this;
        Configure();
        MorvaEngine::Object::DontDestroyOnLoad(get_gameObject());
        isReady = true;
    } else if (live != this) {
        MorvaEngine::Object::Destroy(get_gameObject());
    }
}

void ResourceManagerImpl::Configure() {
    DB = managed::New<Database>();
    Filesystem = managed::New<FileSystem>();
    librarian = managed::New<Librarian>(DB);
    reaper = MorvaEngine::ScriptableObject::CreateInstance<GrimReaper>();
    reaper->Initialize(DB);
    Famillies = managed::New<FamilyList>();
    gatherers = managed::New<GathererList>();
    scheduler = managed::New<Scheduler>(this);
    scheduler->onJobItemsFinished =
        managed::NewDelegate<ItemsAction>(this, &ResourceManagerImpl::OnSchedulerJobItemsFinished);
    auto* pools = managed::New<FamilyPoolable>();
    pools->onSpawn = managed::NewDelegate<PoolRecordAction>(librarian, &Librarian::OnSpawn);
    pools->OnUnspawn = managed::NewDelegate<PoolRecordAction>(librarian, &Librarian::OnUnspawn);
    AddFamilly(pools);
    AddFamilly(managed::New<FamilyUnique>());
    AddGatherer(managed::New<GathererLocalAsync>());
    AddGatherer(managed::New<GathererLocalSync>());
    AddGatherer(managed::New<GathererWWW>());
    Config::Configure(this);
    StartCoroutine(reaper->Reap());
}

void ResourceManagerImpl::OnDestroy() {
    if (scheduler != nullptr) scheduler->Release();
    if (librarian != nullptr) librarian->Release();
    if (managed::IsAlive(reaper)) reaper->Release();
    if (DB != nullptr) DB->Release();
    if (gatherers != nullptr) gatherers->Clear();
    if (Famillies != nullptr) Famillies->Clear();
    // A second component removing itself leaves the live manager in place.
    if (s_instance.Get() == this) s_instance = nullptr;
    isReady = false;
}

void ResourceManagerImpl::AddLoadRequest(PathList* paths, PriorityEnum priority, LifeTimeEnum lifetime,
                                         System::Type* type, LoadCallback* callback) {
    PathList* remaining = PreprocessPaths(paths, lifetime, type, callback);
    if (remaining == nullptr || remaining->Count() == 0) return;
    GathererGroups* groups = GatherersPreprocess(remaining, type, priority);
    auto* parameters = managed::New<SchedulerJobParams>();
    parameters->set_LifeTime(lifetime);
    parameters->set_Type(type);
    parameters->set_Priority(priority);
    parameters->Callback = callback;
    auto* jobs = managed::New<JobList>();
    for (int32_t g = 0; groups != nullptr && g < groups->Count(); ++g) {
        GathererGroup* group = (*groups)[g];
        for (int32_t f = 0; f < Famillies->Count(); ++f) {
            SchedulerJob* job = (*Famillies)[f]->CreateJob(parameters);
            if (job == nullptr) continue;
            IGatherer* gatherer = group->get_A();
            job->set_Gatherer(priority == PriorityEnum::Asynchronous ? gatherer->Clone() : gatherer);
            job->Prepare(group->get_B(), parameters);
            jobs->Add(job);
        }
    }
    for (int32_t j = 0; j < jobs->Count(); ++j) {
        SchedulerJob* job = (*jobs)[j];
        job->set_Priority(priority);
        scheduler->AddJob(job);
    }
}

PathList* ResourceManagerImpl::PreprocessPaths(PathList* paths, LifeTimeEnum lifetime, System::Type* type,
                                               LoadCallback* callback) {
    if (paths == nullptr) return nullptr;
    Tuple<bool, PathList*, PathList*>* owned = CheckAlreadyOwned(CheckDuplicates(paths));
    if (owned->get_A()) {
        PathList* ownedPaths = owned->get_C();
        UpdateDuplicateLifetime(ownedPaths, lifetime);
        if (callback != nullptr) {
            for (int32_t i = 0; i < ownedPaths->Count(); ++i) callback->Invoke(type, (*ownedPaths)[i]);
        }
    }
    return owned->get_B();
}

PathList* ResourceManagerImpl::CheckDuplicates(PathList* paths) {
    auto* seen = managed::New<System::Collections::Generic::HashSet<System::String*>>();
    PathList* distinct = nullptr;
    for (int32_t i = 0; i < paths->Count(); ++i) {
        System::String* path = (*paths)[i];
        if (seen->Add(path)) {
            if (distinct != nullptr) distinct->Add(path);
            continue;
        }
        ::Debug::LogError(System::String::New("Request list contains duplicates: " +
                                              (path != nullptr ? path->ToUTF8() : std::string())));
        if (distinct == nullptr) distinct = paths->GetRange(0, i);
    }
    return distinct != nullptr ? distinct : paths;
}

Tuple<bool, PathList*, PathList*>* ResourceManagerImpl::CheckAlreadyOwned(PathList* paths) {
    auto* notOwned = managed::New<PathList>(paths->Count());
    PathList* owned = nullptr;
    for (int32_t i = 0; i < paths->Count(); ++i) {
        System::String* path = (*paths)[i];
        if (DB->Contains(path)) {
            if (owned == nullptr) owned = managed::New<PathList>();
            owned->Add(path);
        } else {
            notOwned->Add(path);
        }
    }
    return managed::New<Tuple<bool, PathList*, PathList*>>(owned != nullptr, notOwned, owned);
}

void ResourceManagerImpl::UpdateDuplicateLifetime(PathList* paths, LifeTimeEnum lifetime) {
    for (int32_t i = 0; i < paths->Count(); ++i) {
        System::String* path = (*paths)[i];
        System::Object* item = ItemObject(DB->Get(path));
        if (ILifeTimed* timed = managed::InterfaceCast<ILifeTimed>(item); timed != nullptr) {
            const LifeTimeEnum current = timed->get_LifeTime();
            if (current != lifetime) {
                ::Debug::LogWarning(System::String::New("Changing " + path->ToUTF8() + " Lifetime from " +
                                                        LifeTimeName(current) + " to " + LifeTimeName(lifetime)));
                timed->set_LifeTime(lifetime);
            }
        }
        if (ILifeTimedConsumer* consumer = managed::InterfaceCast<ILifeTimedConsumer>(item))
            consumer->set_TickStart(MorvaEngine::Time::get_time());
    }
}

GathererGroups* ResourceManagerImpl::GatherersPreprocess(PathList* paths, System::Type* type, PriorityEnum priority) {
    GathererGroups* result = nullptr;
    for (int32_t i = 0; i < gatherers->Count(); ++i) {
        IGatherer* gatherer = (*gatherers)[i];
        if (gatherer->get_Priority() != priority) continue;
        PathGroups* groups = gatherer->PreprocessPaths(paths, type);
        for (int32_t g = 0; groups != nullptr && g < groups->Count(); ++g) {
            if (result == nullptr) result = managed::New<GathererGroups>();
            result->Add(managed::New<GathererGroup>(gatherer, (*groups)[g]));
        }
    }
    return result;
}

void ResourceManagerImpl::OnSchedulerJobItemsFinished(ItemList* items) { DB->Add(items); }

bool ResourceManagerImpl::Contains(System::String* path) { return DB->Contains(path); }

bool ResourceManagerImpl::Contains(Guid guid) { return DB->Contains(guid); }

void ResourceManagerImpl::AddFamilly(IFamily* familly) { Famillies->Add(familly); }

void ResourceManagerImpl::AddGatherer(IGatherer* gatherer) {
    if (ICanAccessDB* access = dynamic_cast<ICanAccessDB*>(gatherer)) access->set_Database(DB);
    gatherers->Add(gatherer);
}

void ResourceManagerImpl::AddSchedulerPreprocessor(JobPreprocessor* func) { scheduler->Preprocessors->Add(func); }

MorvaEngine::Coroutine* ResourceManagerImpl::LaunchCoroutine(System::Collections::IEnumerator* target) {
    return StartCoroutine(target);
}

System::Object* ResourceManagerImpl::FindFamillyOfClass(managed::Class* klass) {
    for (int32_t i = 0; i < Famillies->Count(); ++i) {
        auto* family = dynamic_cast<System::Object*>((*Famillies)[i]);
        if (managed::IsInstanceOfClass(family, klass)) return family;
    }
    return nullptr;
}

System::Object* ResourceManagerImpl::GetTypedObject(System::Type* type, System::String* path) {
    return DB->GetOfType(type, path);
}

void ResourceManagerImpl::KillByCategory(CategoryEnum category) { reaper->KillByCategory(category); }

void ResourceManagerImpl::KillByLifetime(LifeTimeEnum lifetime) { reaper->KillByLifetime(lifetime); }

void ResourceManagerImpl::FormatFilesystem() { Filesystem->Format(); }

void ResourceManagerImpl::OnDisable() {
    MorvaEngine::GameObject* gameObject = get_gameObject();
    if (scheduler != nullptr && (gameObject == nullptr || !gameObject->get_activeInHierarchy()))
        scheduler->AbandonQueue();
}

MORVA_BIND(ResourceManagerImpl) {
    MORVA_FIELD(DB);
    MORVA_FIELD(Famillies);
    MORVA_FIELD(Filesystem);
    MORVA_FIELD(gatherers, managed::FieldAttr::Private);
    MORVA_FIELD(isReady, managed::FieldAttr::Private);
    MORVA_FIELD(librarian, managed::FieldAttr::Private);
    MORVA_FIELD(reaper, managed::FieldAttr::Private);
    MORVA_FIELD(scheduler, managed::FieldAttr::Private);
    MORVA_GETTER(IsReady);
    MORVA_METHOD(Awake);
    MORVA_METHOD(OnDestroy);
    MORVA_METHOD(OnApplicationQuit);
    MORVA_GETTER(Instance);
    MORVA_METHOD(EnsureCreation);
    MORVA_METHOD(AddLoadRequest);
    MORVA_OVERLOAD(Contains, (bool(System::String*))).Params("path");
    MORVA_OVERLOAD(Contains, (bool(Guid))).Params("guid");
    MORVA_METHOD(AddFamilly);
    MORVA_METHOD(AddGatherer);
    MORVA_METHOD(AddSchedulerPreprocessor);
    MORVA_METHOD(LaunchCoroutine);
    MORVA_METHOD(KillByCategory);
    MORVA_METHOD(KillByLifetime);
    MORVA_METHOD(FormatFilesystem);
    MORVA_METHOD(OnDisable);
}

}  // namespace Pellings
