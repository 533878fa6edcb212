/*
 * Finds objects by path in the serialized resource table and by name and class in the table of
 * built-in resources. A path lookup resolves each candidate, loads its recorded dependencies and
 * then tests its type. Both the dependency records and the built-in table are searched by halving,
 * so they must be sorted after they are filled. Reading the manager sorts the records, while
 * AddDependencies and RegisterResource only append. Built-in resources need
 * InitializeBuiltinResources before a lookup can find them.
 */
#include "Runtime/Resources/ResourceManager.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/SceneGraph/Component.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/StringUtilities.h"
#include "Runtime/Serialization/PersistentManager.h"
#include "Runtime/Serialization/TransferFunctions.h"

template <class TransferFunction>
void ResourceManager_Dependency::Transfer(TransferFunction& transfer) {
    // The field names and their order are part of the serialized layout.
    transfer.Transfer(m_Object, "m_Object");
    transfer.Transfer(m_Dependencies, "m_Dependencies");
}

MORVA_IMPLEMENT_OBJECT_CLASS(ResourceManager)

ResourceManager::ResourceManager(MemoryLabel label, int creationMode) : Super(label, creationMode) {}
ResourceManager::~ResourceManager() = default;

template <class TransferFunction>
void ResourceManager::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.SetVersion(1);
    // The multimap goes through the serializer as an ordered vector of pairs under the type "map".
    std::vector<std::pair<std::string, PPtr<Morva::Object>>> entries;
    // When reading, the vector starts empty and is filled by the transfer; in other modes it
    // carries the current entries.
    if constexpr (!TransferFunction::kIsReading) entries.assign(m_Container.begin(), m_Container.end());
    transfer.TransferWithTypeString(entries, "m_Container", "map");
    if constexpr (TransferFunction::kIsReading) {
        m_Container.clear();
        // Entries with equal keys keep the order in which they are inserted, so several objects
        // under one path are later tried in their stored order.
        for (auto& entry : entries) m_Container.emplace(std::move(entry.first), entry.second);
    }
    if constexpr (TransferFunction::kIsRemapping) {
        // Remapped references go back into the container in the same order.
        auto it = m_Container.begin();
        // The vector was copied from the container just above, so both have the same length and
        // order. Only the references are written back; the keys stay as they are.
        for (auto& entry : entries) (it++)->second = entry.second;
    }
    transfer.Transfer(m_DependentAssets, "m_DependentAssets");
    // FindDependencyRecord relies on ascending instance IDs, and the data read is not assumed to
    // have them.
    if constexpr (TransferFunction::kIsReading) SortDependencies();
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(ResourceManager)

ResourceManager::Range ResourceManager::GetPathRange(const std::string& path) const {
    // Only the query is lowered. "Props/Crate" finds the key "props/crate", but a key stored with
    // capitals would never match.
    return m_Container.equal_range(ToLower(path));
}

void ResourceManager::AddResource(const std::string& path, int32_t instanceID) {
    // Stores the path as given, so the caller has to pass it in lower case. A repeated path adds
    // another entry and replaces nothing.
    m_Container.emplace(path, PPtr<Morva::Object>(instanceID));
}

void ResourceManager::AddDependencies(int32_t instanceID, const std::vector<int32_t>& dependencies) {
    ResourceManager_Dependency record;
    record.m_Object = PPtr<Morva::Object>(instanceID);
    for (int32_t id : dependencies) record.m_Dependencies.push_back(PPtr<Morva::Object>(id));
    // Appended without sorting. SortDependencies has to run before the new record can be relied on
    // in a lookup.
    m_DependentAssets.push_back(std::move(record));
}

void ResourceManager::SortDependencies() {
    // Stable, so of several records for one object the first added stays first, and that is the
    // one a lookup returns.
    std::stable_sort(m_DependentAssets.begin(), m_DependentAssets.end(),
                     [](const ResourceManager_Dependency& a, const ResourceManager_Dependency& b) {
                         return a.m_Object.GetInstanceID() < b.m_Object.GetInstanceID();
                     });
}

const ResourceManager_Dependency* ResourceManager::FindDependencyRecord(int32_t instanceID) const {
    auto it = std::lower_bound(
        m_DependentAssets.begin(), m_DependentAssets.end(), instanceID,
        [](const ResourceManager_Dependency& record, int32_t id) { return record.m_Object.GetInstanceID() < id; });
    // The search stops at the first ID that is not smaller, which may be a different one: with
    // records for 5 and 9, asking for 7 lands on 9 and must answer null. The returned pointer is
    // valid until the table changes.
    if (it == m_DependentAssets.end() || it->m_Object.GetInstanceID() != instanceID) return nullptr;
    return &*it;
}

void ResourceManager::PreloadDependencies(int32_t instanceID) {
    std::set<int32_t> visited;
    PreloadDependencies(instanceID, visited);
}

void ResourceManager::PreloadDependencies(int32_t instanceID, std::set<int32_t>& visited) {
    if (visited.count(instanceID) != 0) return;
    const ResourceManager_Dependency* record = FindDependencyRecord(instanceID);
    if (record == nullptr) return;
    // Marked before the recursion, so two objects that depend on each other end after one round.
    // Objects without a record have nothing below them and need no mark.
    visited.insert(instanceID);
    // Copy the IDs: loading may read more objects but never this manager's tables.
    std::vector<int32_t> dependencies;
    for (const PPtr<Morva::Object>& d : record->m_Dependencies) dependencies.push_back(d.GetInstanceID());
    for (int32_t d : dependencies) {
        (void)static_cast<Morva::Object*>(PPtr<Morva::Object>(d));
        PreloadDependencies(d, visited);
    }
}

// Gathers IDs without loading anything. The starting object is included, as are objects without a
// record: with 1 depending on 2 and 3, and 2 on 1, the set becomes 1, 2, 3. The insert doubles as
// the test against cycles.
void ResourceManager::CollectDependencies(int32_t instanceID, std::set<int32_t>& out) const {
    if (!out.insert(instanceID).second) return;
    const ResourceManager_Dependency* record = FindDependencyRecord(instanceID);
    if (record == nullptr) return;
    for (const PPtr<Morva::Object>& d : record->m_Dependencies) CollectDependencies(d.GetInstanceID(), out);
}

ResourceManager* GetResourceManagerPtr() { return static_cast<ResourceManager*>(GlobalManagerAt(kResourceManager)); }
// Dereferences without a check, so it may be used only while the manager's slot is filled. The
// pointer form answers null instead.
ResourceManager& GetResourceManager() { return *GetResourceManagerPtr(); }

bool IsPathUnder(const std::string& key, const std::string& prefix) {
    if (key.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (ToLower(key[i]) != ToLower(prefix[i])) return false;
    // The match must end at a path boundary. With the prefix "ui/icons", the key "ui/icons/a"
    // passes and "ui/iconset" fails, because 'e' follows the prefix there. An empty prefix accepts
    // every key, and testing it first keeps back() from being called on an empty string.
    return prefix.empty() || key.size() == prefix.size() || key[prefix.size()] == '/' || prefix.back() == '/';
}

namespace {
// The resolve, preload and type test of one entry; null when it does not pass.
Morva::Object* AcceptEntry(ResourceManager& manager, const PPtr<Morva::Object>& reference, int classID) {
    // The conversion resolves the reference and may load the object; null means it could not be
    // found.
    Morva::Object* object = reference;
    if (object == nullptr) return nullptr;
    // Runs before the type test, so the dependencies of an entry that is then refused are loaded
    // as well.
    manager.PreloadDependencies(reference.GetInstanceID());
    if (IsDerivedFrom(object->GetCachedClassID(), classID)) return object;
    // Lets a caller ask for a component class by the path of a game object: the object itself
    // fails the class test, but its component of that class is returned.
    if (Morva::GameObject* gameObject = dynamic_object_cast<Morva::GameObject>(object))
        return gameObject->FindComponentOfClass(classID);
    return nullptr;
}
}  // namespace

Morva::Object* LoadResource(const std::string& path, int classID) {
    ResourceManager* manager = GetResourceManagerPtr();
    if (manager == nullptr) return nullptr;
    ResourceManager::Range range = manager->GetPathRange(path);
    // Entries of another type are skipped, not treated as a failure. If a texture and a material
    // share a path, asking for the material passes over the texture.
    for (auto it = range.first; it != range.second; ++it)
        if (Morva::Object* hit = AcceptEntry(*manager, it->second, classID)) return hit;
    return nullptr;
}

std::vector<Morva::Object*> LoadAllResources(const std::string& path, int classID) {
    std::vector<Morva::Object*> hits;
    ResourceManager* manager = GetResourceManagerPtr();
    if (manager == nullptr) return hits;
    std::string lower = ToLower(path);
    // Goes through the whole container, since one folder covers many different keys. The cost
    // grows with the number of all resources, and an empty path selects every one.
    ResourceManager::Range range = manager->GetAllEntries();
    for (auto it = range.first; it != range.second; ++it) {
        if (!IsPathUnder(it->first, lower)) continue;
        if (Morva::Object* hit = AcceptEntry(*manager, it->second, classID)) hits.push_back(hit);
    }
    return hits;
}

// --- Built-in resources --------------------------------------------------------------------------

void BuiltinResourceManager::RegisterResource(int32_t localIdentifier, const char* name, const char* className) {
    Resource resource;
    // Keeps the pointer and not a copy of the text, so the name must outlive the manager. String
    // literals, as in the table below, do.
    resource.name = name;
    resource.classID = ClassIDForName(className);
    resource.localIdentifier = localIdentifier;
    PersistentManager* persistent = GetPersistentManager();
    // Built from the resource path, which therefore has to be set before registering. Without a
    // persistent manager the ID is 0, which GetResource treats as not loadable.
    resource.instanceID =
        persistent != nullptr ? persistent->InstanceIDForPathAndPathID(m_ResourcePath, localIdentifier) : 0;
    m_Resources.push_back(resource);
}

namespace {
bool ResourceLess(const BuiltinResourceManager::Resource& a, const BuiltinResourceManager::Resource& b) {
    int byName = std::strcmp(a.name, b.name);
    // The class decides between equal names, which do occur: "Arial.ttf" is registered as a
    // material, a font and a texture. The name comparison is case-sensitive.
    return byName != 0 ? byName < 0 : a.classID < b.classID;
}
}  // namespace

void BuiltinResourceManager::SortResources() { std::stable_sort(m_Resources.begin(), m_Resources.end(), ResourceLess); }

const BuiltinResourceManager::Resource* BuiltinResourceManager::FindResource(int classID, const char* name) const {
    // The ordering looks at name and class only, so the two IDs in the search key can be 0.
    Resource key{name, classID, 0, 0};
    auto it = std::lower_bound(m_Resources.begin(), m_Resources.end(), key, ResourceLess);
    // The class has to match exactly; asking for a base class finds nothing.
    if (it == m_Resources.end() || it->classID != classID || std::strcmp(it->name, name) != 0) return nullptr;
    return &*it;
}

Morva::Object* BuiltinResourceManager::GetResource(int classID, const char* name) {
    const Resource* resource = FindResource(classID, name);
    // An unknown name answers null silently. Only a registered resource that cannot be loaded is
    // reported as an error.
    if (resource == nullptr) return nullptr;
    Morva::Object* object =
        resource->instanceID != 0 ? static_cast<Morva::Object*>(PPtr<Morva::Object>(resource->instanceID)) : nullptr;
    // The loaded object's real class is checked too, as the table only states what the file should
    // contain under that ID.
    if (object != nullptr && IsDerivedFrom(object->GetCachedClassID(), classID)) return object;
    std::string message = std::string("The resource ") + name + " could not be loaded from the resource file!";
    EmitLogMessage(message.c_str(), 0, "", 1122, kLogModeError, 0, 0);
    return nullptr;
}

namespace {
BuiltinResourceManager* s_BuiltinResources = nullptr;

// The class is given by name and turned into an ID when the row is registered, so the table does
// not depend on class ID values.
struct BuiltinRow {
    int32_t localID;
    const char* name;
    const char* className;
};
// The order of the rows does not matter, as they are sorted after registration. Each ID must be
// the one the object has in the resource file, because its instance ID is derived from it.
const BuiltinRow kBuiltinRows[] = {
    {17, "Internal-ErrorShader.shader", "Shader"},
    {60, "Shadow-ScreenBlur.shader", "Shader"},
    {61, "Camera-DepthTexture.shader", "Shader"},
    {62, "Camera-DepthNormalTexture.shader", "Shader"},
    {63, "Internal-PrePassLighting.shader", "Shader"},
    {64, "Internal-PrePassCollectShadows.shader", "Shader"},
    {65, "Internal-CombineDepthNormals.shader", "Shader"},
    {66, "Internal-BlitCopy.shader", "Shader"},
    {67, "Shadow-ScreenBlurRotated.shader", "Shader"},
    {68, "Internal-Clear.shader", "Shader"},
    {102, "Internal-Flare.shader", "Shader"},
    {105, "Internal-Halo.shader", "Shader"},
    {10001, "Soft.psd", "Texture2D"},
    {9000, "Internal-GUITextureClip.shader", "Shader"},
    {9001, "Internal-GUITextureClipText.shader", "Shader"},
    {9002, "Internal-GUITexture.shader", "Shader"},
    {9003, "Internal-GUITextureBlit.shader", "Shader"},
    {10100, "Arial.ttf", "Material"},
    {10101, "Font.shader", "Shader"},
    {10102, "Arial.ttf", "Font"},
    {10103, "Arial.ttf", "Texture2D"},
    {10202, "Cube.fbx", "Mesh"},
    {10206, "New-Cylinder.fbx", "Mesh"},
    {10207, "New-Sphere.fbx", "Mesh"},
    {10208, "New-Capsule.fbx", "Mesh"},
    {10209, "New-Plane.fbx", "Mesh"},
    {10210, "Quad.fbx", "Mesh"},
    {10211, "icosphere.fbx", "Mesh"},
    {10212, "icosahedron.fbx", "Mesh"},
    {10213, "pyramid.fbx", "Mesh"},
    {10200, "Sphere.fbx", "Mesh"},
    {10203, "Cylinder.fbx", "Mesh"},
    {10204, "Plane.fbx", "Mesh"},
    {10205, "Capsule.fbx", "Mesh"},
    {10401, "EscToExit_back.png", "Texture2D"},
    {10402, "EscToExit_text.png", "Texture2D"},
    {10411, "WarningSign.psd", "Texture2D"},
    {10753, "Sprites-Default.shader", "Shader"},
    {10754, "Sprites-Default.mat", "Material"},
    {11000, "GameSkin/GameSkin.guiskin", "MonoBehaviour"},
    {11001, "GameSkin/box.png", "Texture2D"},
    {11002, "GameSkin/button active.png", "Texture2D"},
    {11003, "GameSkin/button hover.png", "Texture2D"},
    {11004, "GameSkin/button on hover.png", "Texture2D"},
    {11005, "GameSkin/button on.png", "Texture2D"},
    {11006, "GameSkin/button.png", "Texture2D"},
    {11007, "GameSkin/horizontal scrollbar thumb.png", "Texture2D"},
    {11008, "GameSkin/horizontal scrollbar.png", "Texture2D"},
    {11009, "GameSkin/horizontalslider.png", "Texture2D"},
    {11010, "GameSkin/slider thumb active.png", "Texture2D"},
    {11011, "GameSkin/slider thumb.png", "Texture2D"},
    {11012, "GameSkin/slidert humb hover.png", "Texture2D"},
    {11013, "GameSkin/toggle active.png", "Texture2D"},
    {11014, "GameSkin/toggle hover.png", "Texture2D"},
    {11015, "GameSkin/toggle on hover.png", "Texture2D"},
    {11016, "GameSkin/toggle on.png", "Texture2D"},
    {11017, "GameSkin/toggle on active.png", "Texture2D"},
    {11018, "GameSkin/toggle.png", "Texture2D"},
    {11019, "GameSkin/vertical scrollbar thumb.png", "Texture2D"},
    {11020, "GameSkin/vertical scrollbar.png", "Texture2D"},
    {11021, "GameSkin/verticalslider.png", "Texture2D"},
    {11022, "GameSkin/window on.png", "Texture2D"},
    {11023, "GameSkin/window.png", "Texture2D"},
    {11024, "GameSkin/textfield.png", "Texture2D"},
    {11025, "GameSkin/textfield on.png", "Texture2D"},
    {11026, "GameSkin/textfield hover.png", "Texture2D"},
    {11998, "DeveloperConsole", "MonoScript"},
    {11999, "UserAuthorizationDialog", "MonoScript"},
    {12000, "Terrain", "MonoScript"},
    {12001, "GUISkin", "MonoScript"},
};
}  // namespace

void CreateBuiltinResourceManager() {
    // May be called repeatedly: the start-up callback and the first access both come through here,
    // and the existing manager is kept.
    if (s_BuiltinResources == nullptr) s_BuiltinResources = new BuiltinResourceManager();
}

void DestroyBuiltinResourceManager() {
    delete s_BuiltinResources;
    // Reset so that a later access creates a new manager instead of using the deleted one. That
    // new one is empty until the resources are initialized again.
    s_BuiltinResources = nullptr;
}

void RegisterBuiltinResourceCallbacks() {
    RegisterInitializeAndCleanupCallbacks(&CreateBuiltinResourceManager, &DestroyBuiltinResourceManager, 0);
}

BuiltinResourceManager& GetBuiltinResourceManager() {
    // Creates the manager on demand, so the reference is valid even before the start-up callback
    // has run.
    CreateBuiltinResourceManager();
    return *s_BuiltinResources;
}

void InitializeBuiltinResources() {
    BuiltinResourceManager& manager = GetBuiltinResourceManager();
    // The path comes first because registration uses it, and sorting comes last because lookups
    // need it. The classes must already be registered and the persistent manager must exist, or
    // the rows get no usable class or instance IDs.
    manager.SetResourcePath("Library/morva default resources");
    for (const BuiltinRow& row : kBuiltinRows) manager.RegisterResource(row.localID, row.name, row.className);
    manager.SortResources();
}
