/*
 * Maps tags and layers between names and numbers in file-level storage, while the manager object
 * holds the ordered sorting layers. Reading first restores the built-in set, then adds user tags
 * from kFirstUserTag upward and layers 8 to 31, so registration starts from cleared tables. On a
 * clash the lookup tables keep the earlier entry, and failed lookups give -1 or an empty text.
 * Sorting values are positions relative to the default layer, so its stored index has to match the
 * list.
 */
#include "Runtime/Core/Managers/TagManager.h"

#include <cstdio>
#include <map>

#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Serialization/TransferFunctions.h"

namespace {

struct TagRegistries {
    std::map<std::string, int> tagNames;
    std::map<int, std::string> tagNumbers;
    std::map<std::string, int> layerNames;
};

// Created on demand by Registries(), so names can be registered before InitializeClass has run.
TagRegistries* s_Registries = nullptr;
// Indexed by layer number. An empty slot means the layer has no name yet, which RegisterLayerName
// tests before storing.
std::string s_LayerNames[32];
const std::string s_EmptyString;

TagRegistries& Registries() {
    if (s_Registries == nullptr) s_Registries = new TagRegistries();
    return *s_Registries;
}

int ManagerInstanceID() {
    Morva::Object* manager = GlobalManagerAt(kTagManager);
    // With no manager the ID is 0, so a clash can still be reported before the manager exists.
    return manager != nullptr ? manager->GetInstanceID() : 0;
}

void ReportRegistration(const std::string& text) {
    ReportLogMessage(text.c_str(), __LINE__, kLogModeLog, ManagerInstanceID());
}

}  // namespace

// --- Registries -------------------------------------------------------------------------------------

void RegisterDefaultTagsAndLayers() {
    TagRegistries& registries = Registries();
    // emplace does not overwrite, so without this clearing a second call would keep old user names
    // and report each default as a clash.
    registries.tagNames.clear();
    registries.tagNumbers.clear();
    registries.layerNames.clear();
    for (std::string& name : s_LayerNames) name.clear();
    if (TagManager* manager = GetTagManagerPtr()) manager->ResetSortingLayersToDefault();
    RegisterTag(kUntagged, "Untagged");
    RegisterTag(kRespawnTag, "Respawn");
    RegisterTag(kFinishTag, "Finish");
    RegisterTag(kEditorOnlyTag, "EditorOnly");
    RegisterTag(kMainCameraTag, "MainCamera");
    RegisterTag(kGameControllerTag, "GameController");
    RegisterTag(kPlayerTag, "Player");
    RegisterLayerName(0, "Default");
    RegisterLayerName(1, "TransparentFX");
    RegisterLayerName(2, "Ignore Raycast");
    RegisterLayerName(4, "Water");
    RegisterLayerName(5, "UI");
}

void RegisterTag(int tag, const char* name) {
    TagRegistries& registries = Registries();
    std::string text = name != nullptr ? name : "";
    // The two maps are filled independently. If "Enemy" is registered as 20000 and then 20001,
    // StringToTag keeps answering 20000, while TagToString gives "Enemy" for both numbers.
    // Repeated empty names go unreported here because unused tags share that text.
    if (!registries.tagNames.emplace(text, tag).second && !text.empty())
        ReportRegistration("Default GameObject Tag: " + text + " already registered");
    if (!registries.tagNumbers.emplace(tag, text).second)
        ReportRegistration("Default GameObject Tag for name: " + text + " already registered");
}

void RegisterLayerName(int layer, const char* name) {
    // Guards the array index below; a number outside 0 to 31 is dropped without a report.
    if (layer < 0 || layer > 31) return;
    TagRegistries& registries = Registries();
    std::string text = name != nullptr ? name : "";
    if (!registries.layerNames.emplace(text, layer).second && !text.empty())
        ReportRegistration("Default GameObject BitMask: " + text + " already registered");
    if (s_LayerNames[layer].empty())
        s_LayerNames[layer] = text;
    else
        ReportRegistration("Default GameObject BitMask for name: " + text + " already registered");
}

int StringToTag(const char* name) {
    TagRegistries& registries = Registries();
    auto it = registries.tagNames.find(name != nullptr ? name : "");
    return it != registries.tagNames.end() ? it->second : -1;
}

// The reference may point into the map, so it must not be kept across RegisterDefaultTagsAndLayers
// or CleanupClass, which destroy the entries.
const std::string& TagToString(int tag) {
    TagRegistries& registries = Registries();
    auto it = registries.tagNumbers.find(tag);
    return it != registries.tagNumbers.end() ? it->second : s_EmptyString;
}

int StringToLayer(const char* name) {
    TagRegistries& registries = Registries();
    auto it = registries.layerNames.find(name != nullptr ? name : "");
    return it != registries.layerNames.end() ? it->second : -1;
}

const std::string& LayerToString(uint32_t layer) {
    // The unsigned parameter makes one comparison enough: a caller's -1 arrives as 4294967295 and
    // is rejected too.
    if (layer >= 32) {
        ReportLogMessage("Layer index out of bounds", __LINE__, kLogModeError);
        return s_EmptyString;
    }
    return s_LayerNames[layer];
}

// --- Class ------------------------------------------------------------------------------------------

TagManager::TagManager(MemoryLabel label, int creationMode)
    : GlobalGameManager(label, creationMode), m_DefaultSortingLayerIndex(0) {}

TagManager::~TagManager() = default;

MORVA_IMPLEMENT_OBJECT_CLASS(TagManager)

TagManager* GetTagManagerPtr() { return dynamic_object_cast<TagManager>(GlobalManagerAt(kTagManager)); }

void TagManager::InitializeClass() { Registries(); }

void TagManager::CleanupClass() {
    delete s_Registries;
    s_Registries = nullptr;
    for (std::string& name : s_LayerNames) name.clear();
}

void TagManager::ResetSortingLayersToDefault() {
    m_SortingLayers.clear();
    SortingLayerEntry entry;
    entry.name = "Default";
    m_SortingLayers.push_back(entry);
    m_DefaultSortingLayerIndex = 0;
}

// The value is the distance from the default layer. With Back, Default, Front and default index 1,
// they give -1, 0 and 1. ID 0 and unknown IDs both give 0, the default layer's own value.
int TagManager::GetSortingLayerValueFromUniqueID(uint32_t uniqueID) const {
    if (uniqueID == 0) return 0;
    for (size_t i = 0; i < m_SortingLayers.size(); ++i)
        if (m_SortingLayers[i].uniqueID == uniqueID) return int(i) - m_DefaultSortingLayerIndex;
    return 0;
}

uint32_t TagManager::GetSortingLayerUserIDFromValue(int value) const {
    // Reverses the subtraction above; 64 bits keep an extreme value from overflowing when the
    // index is added. Positions outside the list answer 0, the user ID that marks the default
    // layer.
    int64_t position = int64_t(value) + m_DefaultSortingLayerIndex;
    if (position < 0 || position >= int64_t(m_SortingLayers.size())) return 0;
    return m_SortingLayers[size_t(position)].userID;
}

template <class TransferFunction>
void SortingLayerEntry::Transfer(TransferFunction& transfer) {
    transfer.Transfer(name, "name");
    transfer.Transfer(userID, "userID");
    transfer.Transfer(uniqueID, "uniqueID");
    transfer.Align();
}

template <class TransferFunction>
void TagManager::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    std::vector<std::string> tags;
    if constexpr (TransferFunction::kIsReading) {
        RegisterDefaultTagsAndLayers();
    } else if constexpr (TransferFunction::kIsWriting) {
        // The map iterates in ascending number order, and built-in tags are left out because
        // reading registers them again.
        for (const auto& entry : Registries().tagNumbers)
            if (entry.first >= kFirstUserTag && entry.first <= 30000) tags.push_back(entry.second);
        // The list ends with an empty entry. One that was read back is reused, so repeated saving
        // does not make the list grow.
        if (tags.empty() || !tags.back().empty()) tags.push_back(std::string());
    }
    transfer.Transfer(tags, "tags", kSerializedScriptFieldMask);
    // A tag's number comes from its position alone: the third entry becomes 20002.
    if constexpr (TransferFunction::kIsReading)
        for (size_t i = 0; i < tags.size(); ++i) RegisterTag(kFirstUserTag + int(i), tags[i].c_str());

    for (int layer = 0; layer < 32; ++layer) {
        char fieldName[32];
        std::snprintf(fieldName, sizeof(fieldName), layer < 8 ? "Builtin Layer %d" : "User Layer %d", layer);
        std::string name;
        if constexpr (!TransferFunction::kIsReading) name = s_LayerNames[layer];
        transfer.Transfer(name, fieldName, layer < 8 ? kNotEditableMask : kNoTransferFlags);
        // Names of layers 0 to 7 are still read, to keep the stream in step, but are discarded in
        // favour of the built-in ones.
        if constexpr (TransferFunction::kIsReading)
            if (layer >= 8) RegisterLayerName(layer, name.c_str());
    }
    transfer.Transfer(m_SortingLayers, "m_SortingLayers");
    if constexpr (TransferFunction::kIsReading) {
        int defaultIndex = -1;
        for (size_t i = 0; i < m_SortingLayers.size() && defaultIndex < 0; ++i)
            if (m_SortingLayers[i].userID == 0) defaultIndex = int(i);
        // A list without user ID 0 gets a default layer in front, so index 0 is valid even for an
        // empty list and the layers read take values from 1 upward.
        if (defaultIndex < 0) {
            SortingLayerEntry entry;
            entry.name = "Default";
            m_SortingLayers.insert(m_SortingLayers.begin(), entry);
            defaultIndex = 0;
        }
        m_DefaultSortingLayerIndex = defaultIndex;
    }
}

MORVA_IMPLEMENT_OBJECT_SERIALIZE(TagManager)
