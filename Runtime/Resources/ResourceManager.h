#pragma once
// ResourceManager: every asset placed under a resources folder by lower-case path, with the assets
// each one depends on (global manager slot 12). Also the lookups the resource API is built on.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Serialization/SerializeTraits.h"

struct ResourceManager_Dependency {
    PPtr<Morva::Object> m_Object;
    std::vector<PPtr<Morva::Object>> m_Dependencies;
    MORVA_DECLARE_SERIALIZE(ResourceManager_Dependency)
};

class ResourceManager : public GlobalGameManager {
    MORVA_DECLARE_OBJECT_CLASS(ResourceManager, 147)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef GlobalGameManager Super;
    // Keys ordered byte-wise; equal keys keep insertion order.
    typedef std::multimap<std::string, PPtr<Morva::Object>> Container;
    typedef std::pair<Container::const_iterator, Container::const_iterator> Range;
    ~ResourceManager() override;
    // Answers true like the other classes whose names are fixed by their content.
    bool QueryFixedClassFlag() const override { return true; }

    // Entries whose key equals the ASCII-lower-cased path, in map order.
    Range GetPathRange(const std::string& path) const;
    Range GetAllEntries() const { return Range(m_Container.begin(), m_Container.end()); }
    void PreloadDependencies(int32_t instanceID);
    void CollectDependencies(int32_t instanceID, std::set<int32_t>& out) const;

    // Building the tables from code (the build and tests).
    void AddResource(const std::string& path, int32_t instanceID);
    void AddDependencies(int32_t instanceID, const std::vector<int32_t>& dependencies);
    void SortDependencies();

  private:
    const ResourceManager_Dependency* FindDependencyRecord(int32_t instanceID) const;
    void PreloadDependencies(int32_t instanceID, std::set<int32_t>& visited);

    Container m_Container;
    std::vector<ResourceManager_Dependency> m_DependentAssets;
};

ResourceManager& GetResourceManager();
ResourceManager* GetResourceManagerPtr();

// The engine side of the resource API, by class ID (the managed bindings wrap these): the first entry
// of the path that resolves to an object of the class (or a game object with such a component).
Morva::Object* LoadResource(const std::string& path, int classID);
// Every entry at or under the path, in map order, that passes the same test.
std::vector<Morva::Object*> LoadAllResources(const std::string& path, int classID);
// True when the key is the prefix or lies under it (ASCII case-insensitive).
bool IsPathUnder(const std::string& key, const std::string& prefix);

// The engine's own assets in "Library/morva default resources", found by name and class.
class BuiltinResourceManager {
  public:
    struct Resource {
        const char* name;
        int classID;
        int32_t localIdentifier;
        int32_t instanceID;
    };
    void SetResourcePath(const std::string& path) { m_ResourcePath = path; }
    const std::string& GetResourcePath() const { return m_ResourcePath; }
    void RegisterResource(int32_t localIdentifier, const char* name, const char* className);
    void SortResources();
    // Null without a message when the table has no such entry; logged when it has one that does not
    // load as the class.
    Morva::Object* GetResource(int classID, const char* name);
    const Resource* FindResource(int classID, const char* name) const;
    const std::vector<Resource>& GetResources() const { return m_Resources; }

  private:
    std::string m_ResourcePath;
    std::vector<Resource> m_Resources;
};

BuiltinResourceManager& GetBuiltinResourceManager();
void InitializeBuiltinResources();
// Creates / destroys the manager (entered in the start-up table by RegisterBuiltinResourceCallbacks).
void CreateBuiltinResourceManager();
void DestroyBuiltinResourceManager();
void RegisterBuiltinResourceCallbacks();
