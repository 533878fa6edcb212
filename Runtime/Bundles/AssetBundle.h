#pragma once
// AssetBundle: the object that describes one downloaded bundle of assets: which objects belong
// to which named asset, which must be loaded together, the main asset, and the script and class
// versions the bundle was built against.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Core/Managers/NamedObject.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Serialization/SerializeTraits.h"

class WebStream;

struct AssetInfo {
    int32_t preloadIndex = 0;
    int32_t preloadSize = 0;
    PPtr<Morva::Object> asset;
    MORVA_DECLARE_SERIALIZE(AssetInfo)
};

struct AssetBundleScriptInfo {
    std::string className;
    std::string nameSpace;
    std::string assemblyName;
    uint32_t hash = 0;
    MORVA_DECLARE_SERIALIZE(AssetBundleScriptInfo)
};

// The files of a bundle loaded from the download cache (its first file list).
struct CachedBundleFiles {
    int32_t version = 0;
    std::vector<std::string> names;
};

// What a lookup asks for: a native class by ID or, through the scripting bridge, a managed type
// whose matcher answers for an object (the object's wrapper class is the type or derives from it).
struct AssetTypeQuery {
    int classID = 0;
    bool (*matches)(Morva::Object* object, void* userData) = nullptr;
    void* userData = nullptr;
    bool Matches(Morva::Object* object) const;
};

namespace Morva {
class AssetBundle : public NamedObject {
    MORVA_DECLARE_OBJECT_CLASS(AssetBundle, 142)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef NamedObject Super;
    typedef std::multimap<std::string, AssetInfo> Container;
    typedef Container::const_iterator iterator;

    ~AssetBundle() override;
    bool QueryFixedClassFlag() const override { return true; }

    // The entries whose key equals the lower-cased name.
    std::pair<iterator, iterator> GetPathRange(const std::string& name) const;
    Morva::Object* LoadAsset(const std::string& name, const AssetTypeQuery& type);
    void CollectAssets(iterator first, iterator last, const AssetTypeQuery& type, std::vector<Morva::Object*>& results,
                       bool stopAtFirst);
    // Loads every object of the range, in order; entries past the table are skipped.
    void LoadPreloadRange(const AssetInfo& info);
    Morva::Object* GetMainAsset();

    // The stream the bundle was made from: retained while attached.
    void SetStream(WebStream* stream);
    WebStream* GetStream() const { return m_Stream; }
    void SetCachedFiles(CachedBundleFiles* files) { m_CachedFiles.reset(files); }
    const CachedBundleFiles* GetCachedFiles() const { return m_CachedFiles.get(); }
    // The second list, handed over by the creator (an older one is freed).
    void SetFileList(std::vector<std::string>* files) { m_FileList.reset(files); }
    std::vector<std::string>* GetFileList() const { return m_FileList.get(); }
    std::vector<std::string>* TakeFileList() { return m_FileList.release(); }

    std::vector<PPtr<Morva::Object>> m_PreloadTable;
    Container m_Container;
    AssetInfo m_MainAsset;
    std::vector<AssetBundleScriptInfo> m_ScriptCompatibility;
    std::vector<std::pair<int32_t, uint32_t>> m_ClassCompatibility;
    uint32_t m_RuntimeCompatibility;

  private:
    WebStream* m_Stream = nullptr;
    std::unique_ptr<CachedBundleFiles> m_CachedFiles;
    std::unique_ptr<std::vector<std::string>> m_FileList;
};
}  // namespace Morva

// Hands AssetBundle's lifetime entry to the class registry (start-up, before
// InitializeClassRegistry).
void RegisterAssetBundleClass();
