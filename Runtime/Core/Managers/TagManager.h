#pragma once
// TagManager: the global manager that names tag numbers, the 32 layers and the sorting layers. The
// name tables are process-wide registries that outlive the manager object; reading the manager
// fills them. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Core/Managers/GameManager.h"

struct SortingLayerEntry {
    std::string name;
    uint32_t userID = 0;
    uint32_t uniqueID = 0;
    static const char* GetTypeString() { return "SortingLayerEntry"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

enum BuiltinTag {
    kUntagged = 0,
    kRespawnTag = 1,
    kFinishTag = 2,
    kEditorOnlyTag = 3,
    kMainCameraTag = 5,
    kPlayerTag = 6,
    kGameControllerTag = 7,
    kFirstUserTag = 20000,
};

class TagManager : public GlobalGameManager {
    MORVA_DECLARE_OBJECT_CLASS(TagManager, 78)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef GlobalGameManager Super;
    ~TagManager() override;
    bool QueryFixedClassFlag() const override { return true; }

    int GetSortingLayerValueFromUniqueID(uint32_t uniqueID) const;
    uint32_t GetSortingLayerUserIDFromValue(int value) const;
    const std::vector<SortingLayerEntry>& GetSortingLayers() const { return m_SortingLayers; }
    int GetDefaultSortingLayerIndex() const { return m_DefaultSortingLayerIndex; }
    void ResetSortingLayersToDefault();

    // The registries' lifetime (the class's initialise and clean-up callbacks).
    static void InitializeClass();
    static void CleanupClass();

  private:
    std::vector<SortingLayerEntry> m_SortingLayers;
    int32_t m_DefaultSortingLayerIndex;
};

TagManager* GetTagManagerPtr();

void RegisterDefaultTagsAndLayers();
void RegisterTag(int tag, const char* name);
void RegisterLayerName(int layer, const char* name);
// -1 when the name is not registered.
int StringToTag(const char* name);
// The static empty text when the number is not registered.
const std::string& TagToString(int tag);
int StringToLayer(const char* name);
const std::string& LayerToString(uint32_t layer);
