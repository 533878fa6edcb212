#include "Runtime/Bundles/AssetBundle.h"

#include "Runtime/Bundles/WebStream.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/SceneGraph/Component.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/Utilities/StringUtilities.h"

// The container is a multimap: entries with one key keep the order they were read in.
template <class K, class V, class C, class A>
struct SerializeTraits<std::multimap<K, V, C, A>> {
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = true;
    static constexpr size_t kMinimumEncodedSize = 4;
    static const char* GetTypeString() { return "map"; }
    template <class TransferFunction>
    static void Transfer(std::multimap<K, V, C, A>& data, TransferFunction& transfer) {
        transfer.TransferSTLStyleMap(data, kNoTransferFlags);
    }
};

#include "Runtime/Serialization/TransferFunctions.h"

template <class TransferFunction>
void AssetInfo::Transfer(TransferFunction& transfer) {
    transfer.Transfer(preloadIndex, "preloadIndex");
    transfer.Transfer(preloadSize, "preloadSize");
    transfer.Transfer(asset, "asset");
}

template <class TransferFunction>
void AssetBundleScriptInfo::Transfer(TransferFunction& transfer) {
    transfer.Transfer(className, "className");
    transfer.Transfer(nameSpace, "nameSpace");
    transfer.Transfer(assemblyName, "assemblyName");
    transfer.Transfer(hash, "hash");
}

bool AssetTypeQuery::Matches(Morva::Object* object) const {
    if (object == nullptr) return false;
    if (matches != nullptr) return matches(object, userData);
    return IsDerivedFrom(object->GetClassID(), classID);
}

MORVA_IMPLEMENT_OBJECT_CLASS(Morva::AssetBundle)

Morva::AssetBundle::AssetBundle(MemoryLabel label, int creationMode)
    : Super(label, creationMode), m_RuntimeCompatibility(1) {
    SetHideFlags(kDontSave);
}

Morva::AssetBundle::~AssetBundle() { SetStream(nullptr); }

template <class TransferFunction>
void Morva::AssetBundle::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_PreloadTable, "m_PreloadTable");
    transfer.Transfer(m_Container, "m_Container");
    transfer.Transfer(m_MainAsset, "m_MainAsset");
    transfer.Transfer(m_ScriptCompatibility, "m_ScriptCompatibility");
    transfer.Transfer(m_ClassCompatibility, "m_ClassCompatibility");
    transfer.Transfer(m_RuntimeCompatibility, "m_RuntimeCompatibility");
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(Morva::AssetBundle)

void Morva::AssetBundle::SetStream(WebStream* stream) {
    if (stream == m_Stream) return;
    if (stream != nullptr) stream->Retain();
    if (m_Stream != nullptr) m_Stream->Release();
    m_Stream = stream;
}

std::pair<Morva::AssetBundle::iterator, Morva::AssetBundle::iterator> Morva::AssetBundle::GetPathRange(
    const std::string& name) const {
    return m_Container.equal_range(ToLower(name));
}

Morva::Object* Morva::AssetBundle::LoadAsset(const std::string& name, const AssetTypeQuery& type) {
    const std::pair<iterator, iterator> range = GetPathRange(name);
    std::vector<Morva::Object*> results;
    CollectAssets(range.first, range.second, type, results, true);
    return results.empty() ? nullptr : results[0];
}

void Morva::AssetBundle::CollectAssets(iterator first, iterator last, const AssetTypeQuery& type,
                                       std::vector<Morva::Object*>& results, bool stopAtFirst) {
    for (iterator it = first; it != last; ++it) {
        // The asset is loaded before its type is tested.
        Morva::Object* object = ResolveObjectReference(it->second.asset.GetInstanceID());
        if (object == nullptr) continue;
        if (type.Matches(object)) {
            LoadPreloadRange(it->second);
            results.push_back(object);
            if (stopAtFirst) return;
        }
        Morva::GameObject* gameObject = dynamic_object_cast<Morva::GameObject>(object);
        if (gameObject == nullptr) continue;
        for (int i = 0; i < gameObject->GetComponentCount(); ++i) {
            Morva::Component* component = gameObject->GetComponentAtIndex(i);
            if (!type.Matches(component)) continue;
            LoadPreloadRange(it->second);
            results.push_back(component);
            if (stopAtFirst) return;
            break;
        }
    }
}

void Morva::AssetBundle::LoadPreloadRange(const AssetInfo& info) {
    if (info.preloadIndex < 0 || info.preloadSize <= 0) return;
    for (int32_t i = 0; i < info.preloadSize; ++i) {
        const size_t index = size_t(info.preloadIndex) + size_t(i);
        if (index >= m_PreloadTable.size()) break;  // a malformed range: the rest is not there
        ResolveObjectReference(m_PreloadTable[index].GetInstanceID());
    }
}

Morva::Object* Morva::AssetBundle::GetMainAsset() {
    const int32_t id = m_MainAsset.asset.GetInstanceID();
    if (id == 0) return nullptr;
    if (FindObjectFromInstanceIDUnlocked(id) == nullptr) LoadPreloadRange(m_MainAsset);
    return ResolveObjectReference(id);
}

void RegisterAssetBundleClass() {
    AddClassLifecycleCallbacks(Morva::AssetBundle::kClassID, &Morva::AssetBundle::RegisterClass, nullptr, nullptr,
                               nullptr);
}
