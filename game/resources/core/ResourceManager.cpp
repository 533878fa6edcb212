#include "game/resources/core/ResourceManager.h"

#include "game/resources/core/Pools.h"
#include "game/resources/core/ResourceManagerImpl.h"
#include "game/resources/core/Scheduler.h"
#include "game/resources/core/Unique.h"
#include "platform/managed/Binding.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/StringOps.h"
#include "scripting-api/behaviours/YieldInstructions.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"

namespace Pellings {
namespace {
managed::StaticRoot<PathConstraintsFunc> s_localPathConstraints{managed::StaticImage::Game};

// The manager when its component is alive.
ResourceManagerImpl* LiveManager() {
    ResourceManagerImpl* rmi = ResourceManagerImpl::get_Instance();
    return managed::IsAlive(rmi) ? rmi : nullptr;
}
}  // namespace

void ResourceManager::EnsureCreation() { ResourceManagerImpl::EnsureCreation(); }

PathList* ResourceManager::OnePath(System::String* path) {
    auto* paths = managed::New<PathList>(1);
    paths->Add(path);
    return paths;
}

System::String* ResourceManager::BundleAssetPath(System::String* bundle, System::String* name) {
    return managed::StringOps::Concat({bundle, Constants::separatorAssetBundle(), name});
}

void ResourceManager::AddTypedLoadRequest(PathList* paths, PriorityEnum priority, LifeTimeEnum lifetime,
                                          System::Type* type, LoadCallback* callback) {
    if (ResourceManagerImpl* rmi = LiveManager()) rmi->AddLoadRequest(paths, priority, lifetime, type, callback);
}

void ResourceManager::AddLoadRequest(System::String* path, PriorityEnum priority, LifeTimeEnum lifetime) {
    AddTypedLoadRequest(OnePath(path), priority, lifetime, nullptr, nullptr);
}

void ResourceManager::AddLoadRequest(PathList* paths, PriorityEnum priority, LifeTimeEnum lifetime) {
    AddTypedLoadRequest(paths, priority, lifetime, nullptr, nullptr);
}

void ResourceManager::AddLoadRequest(System::String* path, PriorityEnum priority, LifeTimeEnum lifetime,
                                     LoadCallback* callback) {
    AddTypedLoadRequest(OnePath(path), priority, lifetime, nullptr, callback);
}

void ResourceManager::AddLoadRequest(PathList* paths, PriorityEnum priority, LifeTimeEnum lifetime,
                                     LoadCallback* callback) {
    AddTypedLoadRequest(paths, priority, lifetime, nullptr, callback);
}

System::Object* ResourceManager::GetObject(System::String* path, CategoryEnum category) {
    ResourceManagerImpl* rmi = LiveManager();
    return rmi != nullptr ? ResourceManagerExtUnique::GetDataObject(rmi, path, category) : nullptr;
}

bool ResourceManager::Contains(System::String* path) {
    ResourceManagerImpl* rmi = LiveManager();
    return rmi != nullptr && rmi->Contains(path);
}

MorvaEngine::GameObject* ResourceManager::Spawn(System::String* path, MorvaEngine::Transform* parent,
                                                CategoryEnum category, bool activate) {
    ResourceManagerImpl* rmi = LiveManager();
    return rmi != nullptr ? ResourceManagerExtPoolable::Spawn(rmi, path, parent, category, activate) : nullptr;
}

void ResourceManager::Unspawn(MorvaEngine::GameObject* obj) {
    if (ResourceManagerImpl* rmi = LiveManager()) ResourceManagerExtPoolable::Unspawn(rmi, obj);
}

void ResourceManager::Unspawn(Guid guid) {
    if (ResourceManagerImpl* rmi = LiveManager()) ResourceManagerExtPoolable::Unspawn(rmi, guid);
}

bool ResourceManager::IsPoolManaged(MorvaEngine::GameObject* obj) {
    ResourceManagerImpl* rmi = LiveManager();
    if (rmi == nullptr) return false;
    IPoolManaged* pooled = FindPoolManaged(obj);
    return pooled != nullptr && ResourceManagerExtPoolable::IsPoolManaged(rmi, pooled->get_UniqueID());
}

void ResourceManager::KillByCategory(CategoryEnum category) {
    if (ResourceManagerImpl* rmi = LiveManager()) rmi->KillByCategory(category);
}

void ResourceManager::KillByLifetime(LifeTimeEnum lifetime) {
    if (ResourceManagerImpl* rmi = LiveManager()) rmi->KillByLifetime(lifetime);
}

void ResourceManager::FormatFilesystem() {
    if (ResourceManagerImpl* rmi = LiveManager()) rmi->FormatFilesystem();
}

MorvaEngine::Coroutine* ResourceManager::LaunchCoroutine(System::Collections::IEnumerator* routine) {
    ResourceManagerImpl* rmi = LiveManager();
    return rmi != nullptr ? rmi->LaunchCoroutine(routine) : nullptr;
}

void ResourceManager::AddFamilly(IFamily* familly) {
    if (ResourceManagerImpl* rmi = LiveManager()) rmi->AddFamilly(familly);
}

void ResourceManager::AddGatherer(IGatherer* gatherer) {
    if (ResourceManagerImpl* rmi = LiveManager()) rmi->AddGatherer(gatherer);
}

void ResourceManager::AddSchedulerPreprocessor(JobPreprocessorFunc* func) {
    if (ResourceManagerImpl* rmi = LiveManager()) rmi->AddSchedulerPreprocessor(func);
}

PathConstraintsFunc* ResourceManager::get_GathererLocalPathConstraintsProviderFunc() {
    return s_localPathConstraints.Get();
}

void ResourceManager::set_GathererLocalPathConstraintsProviderFunc(PathConstraintsFunc* value) {
    s_localPathConstraints = value;
}

MORVA_BIND(ResourceManager) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Abstract | TypeAttr::Sealed);
    MORVA_METHOD(EnsureCreation);
    MORVA_OVERLOAD(AddLoadRequest, (void(System::String*, PriorityEnum, LifeTimeEnum)));
    MORVA_OVERLOAD(AddLoadRequest, (void(PathList*, PriorityEnum, LifeTimeEnum)));
    MORVA_OVERLOAD(AddLoadRequest, (void(System::String*, PriorityEnum, LifeTimeEnum, LoadCallback*)));
    MORVA_OVERLOAD(AddLoadRequest, (void(PathList*, PriorityEnum, LifeTimeEnum, LoadCallback*)));
    MORVA_METHOD(Contains);
    MORVA_METHOD(Spawn, Defaults(CategoryEnum::Default, true));
    MORVA_OVERLOAD(Unspawn, (void(MorvaEngine::GameObject*)));
    MORVA_OVERLOAD(Unspawn, (void(Guid)));
    MORVA_METHOD(IsPoolManaged);
    MORVA_METHOD(KillByCategory);
    MORVA_METHOD(KillByLifetime);
    MORVA_METHOD(FormatFilesystem);
    MORVA_METHOD(LaunchCoroutine);
    MORVA_METHOD(AddFamilly);
    MORVA_METHOD(AddGatherer);
    MORVA_METHOD(AddSchedulerPreprocessor);
    MORVA_PROPERTY(GathererLocalPathConstraintsProviderFunc);
}

}  // namespace Pellings
