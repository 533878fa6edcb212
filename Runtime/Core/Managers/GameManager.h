#pragma once
// Game managers: engine-wide services stored as objects and reached through one fixed table of 22
// slots (slots 0-16 global managers, 17-21 per-level managers).

#include <string>
#include <vector>

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Serialization/PersistentManagerInterface.h"

class GameManager : public Morva::Object {
    MORVA_DECLARE_OBJECT_CLASS(GameManager, 9)
  public:
    typedef Morva::Object Super;
    // Clears every table slot that holds this manager.
    ~GameManager() override;
    // Two hooks that no manager class overrides.
    virtual void ManagerHook19() {}
    virtual void ManagerHook20() {}
};

class LevelGameManager : public GameManager {
    MORVA_DECLARE_OBJECT_CLASS(LevelGameManager, 3)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef GameManager Super;
    ~LevelGameManager() override;
    const char* GetName() const override { return ClassNameForID(GetClassID()); }
};

class GlobalGameManager : public GameManager {
    MORVA_DECLARE_OBJECT_CLASS(GlobalGameManager, 6)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef GameManager Super;
    ~GlobalGameManager() override;
    const char* GetName() const override { return ClassNameForID(GetClassID()); }
};

// The table's slots.
enum ManagerSlot {
    kPlayerSettings = 0,
    kInputManager = 1,
    kTagManager = 2,
    kAudioManager = 3,
    kScriptMapper = 4,
    kMonoManager = 5,
    kGraphicsSettings = 6,
    kTimeManager = 7,
    kDelayedCallManager = 8,
    kPhysicsManager = 9,
    kBuildSettings = 10,
    kQualitySettings = 11,
    kResourceManager = 12,
    kNetworkManager = 13,
    kMasterServerInterface = 14,
    kNavMeshLayers = 15,
    kPhysics2DSettings = 16,
    kGlobalManagerCount = 17,
    kSceneSettings = 17,
    kRenderSettings = 18,
    kHaloManager = 19,
    kLightmapSettings = 20,
    kNavMeshSettings = 21,
    kManagerCount = 22,
};

struct GlobalManagerTable {
    Morva::Object* m_Managers[kManagerCount];
    int32_t m_ManagerClassIDs[kManagerCount];
};

void InitializeManagerClassIDs();
// The process's table; read inline, as every manager accessor asks it.
extern GlobalManagerTable g_GlobalManagerTable;
inline Morva::Object* GlobalManagerAt(int slot) { return g_GlobalManagerTable.m_Managers[slot]; }
inline Morva::Object* GlobalManagerPtrAt(int slot) { return GlobalManagerAt(slot); }
inline Morva::Object* GameManagerAt(int slot) { return GlobalManagerAt(slot); }
bool IsGlobalManagerSet(int slot);
void SetGlobalManagerAt(int slot, Morva::Object* manager);
GlobalManagerTable& GetGlobalManagerTable();
const char* GetManagerSlotClassName(int slot);
// Always true: the player runs in play mode.
inline bool IsPlayModeActive() { return true; }

typedef std::vector<ManagerInFile> ManagersInFile;
void CollectGlobalManagersInFile(const char* fileName, ManagersInFile& out);
Morva::Object* FindManagerInFile(const ManagersInFile& managers, int classID);
// Empty text on success.
std::string PreloadGlobalManagers(const char* fileName);
std::string PlayerLoadGlobalManagers(const char* fileName);
std::string ValidateGlobalManagers();
// awakenManagers (may be null) awakens and empties the managers' bucket of the loader's
// awake-after-load queue first.
void RebuildGlobalManagerTable(void (*awakenManagers)(void* queue), void* queue);
void CollectLevelManagerIDs(std::vector<int32_t>& out);
void DestroyLevelGameManagers();

// Registers the lifetime entries of Object's own family: EditorExtension, the manager bases and
// NamedObject. Engine start-up calls it before InitializeClassRegistry.
void RegisterObjectModelClasses();
