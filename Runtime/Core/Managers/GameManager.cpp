#include "Runtime/Core/Managers/GameManager.h"

#include <algorithm>
#include <map>

#include "Runtime/Core/Managers/NamedObject.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Core/SceneGraph/SceneGraphRegistration.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Serialization/TransferFunctions.h"

GlobalManagerTable g_GlobalManagerTable = {};

namespace {

const char* const kManagerSlotNames[kManagerCount] = {
    "PlayerSettings",   "InputManager",      "TagManager",      "AudioManager",       "ScriptMapper",
    "MonoManager",      "GraphicsSettings",  "TimeManager",     "DelayedCallManager", "PhysicsManager",
    "BuildSettings",    "QualitySettings",   "ResourceManager", "NetworkManager",     "MasterServerInterface",
    "NavMeshLayers",    "Physics2DSettings", "SceneSettings",   "RenderSettings",     "HaloManager",
    "LightmapSettings", "NavMeshSettings",
};

Morva::Object* CreateManagerFromCode(int classID) {
    Morva::Object* manager = CreateObjectOfClass(classID, 0, MemoryLabel::BaseObject, kCreateObjectDefault);
    if (manager == nullptr) return nullptr;
    manager->Reset();
    manager->AwakeAfterLoad(0);
    manager->SetName(ClassNameForID(classID));
    return manager;
}

}  // namespace

// --- Classes ---------------------------------------------------------------------------------------

GameManager::GameManager(MemoryLabel label, int creationMode) : Morva::Object(label, creationMode) {}
GameManager::~GameManager() {
    for (int slot = 0; slot < kManagerCount; ++slot)
        if (g_GlobalManagerTable.m_Managers[slot] == this) g_GlobalManagerTable.m_Managers[slot] = nullptr;
}
MORVA_IMPLEMENT_ABSTRACT_OBJECT_CLASS(GameManager)

LevelGameManager::LevelGameManager(MemoryLabel label, int creationMode) : GameManager(label, creationMode) {}
LevelGameManager::~LevelGameManager() = default;
MORVA_IMPLEMENT_ABSTRACT_OBJECT_CLASS(LevelGameManager)

template <class TransferFunction>
void LevelGameManager::Transfer(TransferFunction& transfer) {
    Morva::Object::Transfer(transfer);
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(LevelGameManager)

GlobalGameManager::GlobalGameManager(MemoryLabel label, int creationMode) : GameManager(label, creationMode) {}
GlobalGameManager::~GlobalGameManager() = default;
MORVA_IMPLEMENT_ABSTRACT_OBJECT_CLASS(GlobalGameManager)

template <class TransferFunction>
void GlobalGameManager::Transfer(TransferFunction& transfer) {
    Morva::Object::Transfer(transfer);
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(GlobalGameManager)

void RegisterObjectModelClasses() {
    AddClassLifecycleCallbacks(EditorExtension::kClassID, &EditorExtension::RegisterClass, nullptr, nullptr, nullptr);
    AddClassLifecycleCallbacks(GameManager::kClassID, &GameManager::RegisterClass, nullptr, nullptr, nullptr);
    AddClassLifecycleCallbacks(LevelGameManager::kClassID, &LevelGameManager::RegisterClass, nullptr, nullptr, nullptr);
    AddClassLifecycleCallbacks(NamedObject::kClassID, &NamedObject::RegisterClass, nullptr, nullptr, nullptr);
    RegisterSceneGraphClasses();
}

// --- Table -----------------------------------------------------------------------------------------

void InitializeManagerClassIDs() {
    for (int slot = 0; slot < kManagerCount; ++slot)
        g_GlobalManagerTable.m_ManagerClassIDs[slot] = ClassIDForName(kManagerSlotNames[slot]);
}

bool IsGlobalManagerSet(int slot) { return g_GlobalManagerTable.m_Managers[slot] != nullptr; }
void SetGlobalManagerAt(int slot, Morva::Object* manager) { g_GlobalManagerTable.m_Managers[slot] = manager; }
GlobalManagerTable& GetGlobalManagerTable() { return g_GlobalManagerTable; }
const char* GetManagerSlotClassName(int slot) { return kManagerSlotNames[slot]; }

// --- Loading ---------------------------------------------------------------------------------------

void CollectGlobalManagersInFile(const char* fileName, ManagersInFile& out) {
    out.clear();
    IPersistentManager* persistent = GetPersistentManagerInterface();
    if (persistent == nullptr) return;
    ManagersInFile objects;
    persistent->Lock();
    bool open = persistent->CollectObjectsInFile(fileName, objects);
    persistent->Unlock();
    if (!open) return;
    for (const ManagerInFile& entry : objects)
        if (IsDerivedFrom(entry.classID, GlobalGameManager::kClassID)) out.push_back(entry);
    std::stable_sort(out.begin(), out.end(),
                     [](const ManagerInFile& a, const ManagerInFile& b) { return a.classID < b.classID; });
}

Morva::Object* FindManagerInFile(const ManagersInFile& managers, int classID) {
    auto it = std::lower_bound(managers.begin(), managers.end(), classID,
                               [](const ManagerInFile& entry, int id) { return entry.classID < id; });
    if (it == managers.end() || it->classID != classID) return nullptr;
    return ResolveObjectReference(it->instanceID);
}

std::string PreloadGlobalManagers(const char* fileName) {
    ManagersInFile managers;
    CollectGlobalManagersInFile(fileName, managers);
    const int order[] = {kPlayerSettings, kInputManager, kBuildSettings, kGraphicsSettings, kQualitySettings};
    for (int i = 0; i < 5; ++i) {
        int slot = order[i];
        int classID = g_GlobalManagerTable.m_ManagerClassIDs[slot];
        Morva::Object* manager = FindManagerInFile(managers, classID);
        g_GlobalManagerTable.m_Managers[slot] = manager;
        if (manager == nullptr || !IsDerivedFrom(manager->GetCachedClassID(), classID)) {
            char text[128];
            std::snprintf(text, sizeof(text), "Could..... not preload global game manager #%i   i=%i", slot, i);
            return text;
        }
    }
    return std::string();
}

std::string PlayerLoadGlobalManagers(const char* fileName) {
    ManagersInFile managers;
    CollectGlobalManagersInFile(fileName, managers);
    for (int slot = 0; slot < kGlobalManagerCount; ++slot) {
        int classID = g_GlobalManagerTable.m_ManagerClassIDs[slot];
        if (classID == -1) {
            g_GlobalManagerTable.m_Managers[slot] = nullptr;
            continue;
        }
        Morva::Object* manager = FindManagerInFile(managers, classID);
        if (manager == nullptr) {
            manager = CreateManagerFromCode(classID);
            PrintToConsole("Loading manager failed, creating from code %d\n", classID);
        }
        g_GlobalManagerTable.m_Managers[slot] = manager;
    }
    std::string errors = ValidateGlobalManagers();
    if (!errors.empty()) return "PlayerLoadGlobalManagers: " + errors + "\n";
    if (IPersistentManager* persistent = GetPersistentManagerInterface()) persistent->ReserveInstanceIDsBelow(10000);
    ReserveLowRuntimeInstanceIDs();
    return std::string();
}

std::string ValidateGlobalManagers() {
    std::vector<Morva::Object*> managers;
    FindObjectsOfClass(GameManager::kClassID, &managers, false);
    std::string errors;
    for (int slot = 0; slot < kManagerCount; ++slot) {
        g_GlobalManagerTable.m_Managers[slot] = nullptr;
        int classID = g_GlobalManagerTable.m_ManagerClassIDs[slot];
        if (classID == -1) continue;
        Morva::Object* found = nullptr;
        int count = 0;
        for (Morva::Object* manager : managers) {
            if (!IsDerivedFrom(manager->GetCachedClassID(), classID)) continue;
            found = manager;
            ++count;
        }
        if (count == 1) {
            g_GlobalManagerTable.m_Managers[slot] = found;
        } else if (slot < kGlobalManagerCount) {
            errors += (count == 0 ? " Missing " : " Too many instances of ");
            errors += kManagerSlotNames[slot];
        }
    }
    return errors;
}

void RebuildGlobalManagerTable(void (*awakenManagers)(void* queue), void* queue) {
    if (awakenManagers != nullptr) awakenManagers(queue);
    std::vector<Morva::Object*> managers;
    FindObjectsOfClass(GameManager::kClassID, &managers, false);
    std::map<int, std::vector<Morva::Object*>> byClass;
    for (Morva::Object* manager : managers) byClass[manager->GetCachedClassID()].push_back(manager);
    for (auto& group : byClass) std::sort(group.second.begin(), group.second.end());
    for (int slot = 0; slot < kManagerCount; ++slot) {
        g_GlobalManagerTable.m_Managers[slot] = nullptr;
        int classID = g_GlobalManagerTable.m_ManagerClassIDs[slot];
        if (classID == -1) continue;
        auto it = byClass.find(classID);
        if (it == byClass.end() || it->second.empty()) {
            g_GlobalManagerTable.m_Managers[slot] = CreateManagerFromCode(classID);
            continue;
        }
        if (it->second.size() > 1) {
            std::string text = std::string("Multiple managers are loaded of type: ") + kManagerSlotNames[slot];
            ReportLogMessage(text.c_str(), __LINE__, kLogModeError);
        }
        g_GlobalManagerTable.m_Managers[slot] = it->second.front();
    }
}

void CollectLevelManagerIDs(std::vector<int32_t>& out) {
    for (int slot = 0; slot < kManagerCount; ++slot) {
        Morva::Object* manager = g_GlobalManagerTable.m_Managers[slot];
        if (manager != nullptr && IsDerivedFrom(manager->GetCachedClassID(), LevelGameManager::kClassID))
            out.push_back(manager->GetInstanceID());
    }
}

void DestroyLevelGameManagers() {
    std::vector<int32_t> ids;
    CollectLevelManagerIDs(ids);
    for (int32_t id : ids) DestroySingleObject(FindObjectFromInstanceIDUnlocked(id));
}
