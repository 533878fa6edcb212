/*
 * Brings a level file's objects into the running scene in three passes over them: load, detach
 * from the file, then activate. Both entry points end in LoadObjectsOfFile and differ in the file
 * names they build and in whether manager objects are left out. Everything happens inside the
 * call, so the objects have been activated when it returns.
 */
#include "tools/player/StandInLevelLoader.h"

#include <cstdio>
#include <string>
#include <vector>

#include "Runtime/Core/SceneGraph/GameObject.h"  // before the behaviour header, which needs it complete
#include "Runtime/Core/Managers/Behaviour.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Utilities/File.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Serialization/PersistentManager.h"

namespace {
// False when there is no persistent manager or the file's object list cannot be collected. An
// object that does not load is left out, and the logged count covers those that did.
bool LoadObjectsOfFile(const std::string& path, bool skipManagers) {
    PersistentManager* persistent = GetPersistentManager();
    if (persistent == nullptr) return false;
    std::vector<ManagerInFile> objects;
    if (!persistent->CollectObjectsInFile(path.c_str(), objects)) return false;
    std::vector<Object*> loaded;
    for (const ManagerInFile& entry : objects) {
        // The class is tested before the load, so a skipped manager is not loaded by this loop.
        if (skipManagers && IsDerivedFrom(entry.classID, GameManager::kClassID)) continue;
        if (Object* object = persistent->LoadObject(entry.instanceID)) loaded.push_back(object);
    }
    // A level's scene objects belong to the running scene, not to the file: they leave the file and
    // activate (assets stay persistent).
    for (Object* object : loaded) {
        Morva::GameObject* gameObject = dynamic_object_cast<Morva::GameObject>(object);
        Morva::Component* component = dynamic_object_cast<Morva::Component>(object);
        if (gameObject != nullptr || component != nullptr)
            persistent->MakeObjectUnpersistent(object->GetInstanceID(), 0);
        if (gameObject != nullptr) gameObject->SetActiveCachedInternal(255);
    }
    // A pass of its own: a behaviour asks whether its owner is active in the hierarchy, and the
    // owner may stand later in the list. By now every loaded game object has its cached state
    // written.
    for (Object* object : loaded) {
        if (Morva::GameObject* gameObject = dynamic_object_cast<Morva::GameObject>(object))
            gameObject->UpdateActiveListMembership();
        if (Behaviour* behaviour = dynamic_object_cast<Behaviour>(object)) {
            Morva::GameObject* owner = behaviour->GetGameObjectPtr();
            // A behaviour without a game object is passed false.
            behaviour->UpdateEnabledState(owner != nullptr && owner->IsActiveInHierarchy());
        }
    }
    std::string text = "Loaded " + std::to_string(loaded.size()) + " objects from " + path;
    LogString(text);
    return true;
}
}  // namespace

bool StandInLoadFirstLevel() {
    return LoadObjectsOfFile("mainData", true);
}

bool StandInLoadLevel(int level) {
    char name[32];
    // Level 3 reads "level2" together with "sharedassets3.assets": the level file counts from 0,
    // the shared one from 1.
    std::snprintf(name, sizeof(name), "level%d", level - 1);
    std::string shared = "sharedassets" + std::to_string(level) + ".assets";
    // The existence test needs the base folder in front; the loader is given the bare name. The
    // shared file goes first, and the returned result is that of the level file alone.
    if (FileExists(GetBaseFolder().empty() ? shared : AppendPathComponent(GetBaseFolder(), shared)))
        LoadObjectsOfFile(shared, false);
    return LoadObjectsOfFile(name, false);
}
