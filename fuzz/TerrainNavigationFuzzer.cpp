// Stored terrain and navigation components from outside: the binary forms of the navigation agent,
// obstacle and off-mesh link, the level's navigation settings, the terrain collider and the tree
// component, read into a small scene (a 20 x 10 navigation floor, two agents, an obstacle, a link, a
// terrain with its collider, a tree with a mesh renderer), checked and awakened as a load does;
// navigation frames, agent destinations, physics steps over the height field and a ray at it are
// mixed in. Input: records of [kind byte][length byte][bytes], the kinds as fuzz/ComponentFuzzSlots.h
// numbers them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/Core/Managers/Behaviour.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/GraphicsModule.h"
#include "Runtime/Navigation/NavMesh.h"
#include "Runtime/Navigation/NavMeshAgent.h"
#include "Runtime/Navigation/NavMeshLayers.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Navigation/NavigationModule.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/PhysicsQueries.h"
#include "Runtime/Serialization/AllowNameConversionTable.h"
#include "Runtime/Serialization/CachedReader.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Terrain/TerrainCollider.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/Tree.h"
#include "Runtime/Time/TimeManager.h"
#include "fuzz/ComponentFuzzSlots.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/NavFuzzTiles.h"

namespace {

double s_TerrainNavClock = 100.0;
TimeManager* s_TerrainNavTime = nullptr;
PhysicsManager* s_TerrainNavPhysics = nullptr;
NavMeshSettings* s_TerrainNavSettings = nullptr;
NavMesh* s_TerrainNavMesh = nullptr;
TerrainData* s_TerrainNavData = nullptr;

template <class T>
T* CreateManager() {
    T* made = static_cast<T*>(CreateObjectOfClass(T::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    made->Reset();
    return made;
}

void StartTerrainNavigationEngine() {
    fuzzsupport::StartEngineOnce({RegisterBehaviourClasses, RegisterTimeClasses, RegisterGraphicsClasses,
                                  RegisterPhysicsClasses, RegisterNavigationClasses, RegisterTerrainClasses},
                                 fuzzsupport::kStartManagerClassIDs | fuzzsupport::kStartGameObjectMessages, [] {
                                     CreateAllowNameConversionTable();
                                     InstallNullGfxDevice();
                                     SetTimeManagerClock([](void*) { return s_TerrainNavClock; }, nullptr);
                                     s_TerrainNavTime = CreateManager<TimeManager>();
                                     s_TerrainNavTime->AwakeAfterLoad(0);
                                     s_TerrainNavTime->SetFixedDeltaTime(0.02f);
                                     s_TerrainNavTime->SetMaximumTimestep(0.1f);
                                     SetGlobalManagerAt(kTimeManager, s_TerrainNavTime);
                                     s_TerrainNavPhysics = CreateManager<PhysicsManager>();
                                     SetGlobalManagerAt(kPhysicsManager, s_TerrainNavPhysics);
                                     s_TerrainNavPhysics->AwakeAfterLoad(0);
                                     SetGlobalManagerAt(kNavMeshLayers, CreateManager<NavMeshLayers>());
                                     s_TerrainNavSettings = CreateManager<NavMeshSettings>();
                                     SetGlobalManagerAt(kNavMeshSettings, s_TerrainNavSettings);
                                     s_TerrainNavMesh = CreateManager<NavMesh>();
                                     s_TerrainNavMesh->SetMeshData(fuzzsupport::NavFuzzFloor());
                                     // A 17 x 17 height map of gentle slopes over 20 x 10 x 20.
                                     s_TerrainNavData = CreateObject<TerrainData>();
                                     std::vector<int16_t> heights(17 * 17);
                                     for (size_t i = 0; i < heights.size(); ++i) heights[i] = int16_t((i * 211) % 3000);
                                     s_TerrainNavData->GetHeightmap().SetResolutionAndHeights(
                                         0, Vector3f(20.0f / 16, 10, 20.0f / 16), heights);
                                     std::vector<int> recomputed;
                                     s_TerrainNavData->GetHeightmap().RecomputeInvalidPatches(recomputed);
                                 });
}

// The level's settings name the floor afresh for every input (a stored form may have named another).
void LoadNavigationFloor() {
    s_TerrainNavSettings->SetNavMesh(s_TerrainNavMesh);
    s_TerrainNavSettings->AwakeAfterLoad(0);
}

struct TerrainNavigationScene {
    std::vector<Morva::GameObject*> objects;  // walker, runner, block, link, terrain, tree
    std::vector<Morva::Object*> targets;      // what the component kinds read into

    TerrainNavigationScene() {
        LoadNavigationFloor();
        const char* names[] = {"walker", "runner", "block", "link", "terrain", "tree"};
        const Vector3f places[] = {Vector3f(2, 0, 2), Vector3f(15, 0, 8),  Vector3f(10, 0, 5),
                                   Vector3f(3, 0, 3), Vector3f(0, -20, 0), Vector3f(5, 0, 5)};
        for (size_t i = 0; i < 6; ++i) {
            objects.push_back(Morva::CreateGameObjectWithTransform(names[i]));
            objects[i]->GetTransform()->SetPosition(places[i]);
        }
        AddComponentByName(*objects[5], "MeshFilter", nullptr);
        AddComponentByName(*objects[5], "MeshRenderer", nullptr);
        for (const fuzzsupport::ComponentFuzzSlot& slot : fuzzsupport::kTerrainNavigationFuzzSlots)
            targets.push_back(AddComponentByName(*objects[size_t(slot.object)], slot.className, nullptr));
        for (Morva::Object* target : targets)
            if (auto* collider = dynamic_cast<Morva::TerrainCollider*>(target))
                collider->SetTerrainData(s_TerrainNavData);
    }
    ~TerrainNavigationScene() {
        for (Morva::GameObject* object : objects) DestroyObjectImmediate(object, true);
        PhysicsManager::RecreateSceneIfEmpty();
    }
};

void ReadStoredForm(Morva::Object& object, const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    MemoryCacheReader cache(bytes);
    CachedReader reader;
    reader.InitRead(cache, 0, bytes.size());
    BinaryReadTransfer transfer;
    transfer.SetReader(reader);
    object.TransferBinaryRead(transfer);
    reader.End();
}

// Read as a load reads it: into a component not awake yet, its game object kept as the loader's repair
// keeps it, the terrain collider's asset where the stored reference names none of this scene's.
void ReadComponent(Morva::Object& object, const uint8_t* data, size_t size) {
    auto& component = static_cast<Morva::Component&>(object);
    Morva::GameObject* gameObject = component.GetGameObjectPtr();
    component.Deactivate(0);
    ReadStoredForm(object, data, size);
    component.SetGameObjectInternal(gameObject);
    if (auto* collider = dynamic_cast<Morva::TerrainCollider*>(&object)) collider->SetTerrainData(s_TerrainNavData);
    object.CheckConsistency();
    object.AwakeAfterLoad(0);
}

float TerrainNavFloat(const uint8_t* bytes, size_t length, size_t at) {
    float value = 0;
    if (at + sizeof(float) <= length) std::memcpy(&value, bytes + at, sizeof(float));
    return value;
}

Vector3f TerrainNavVector(const uint8_t* bytes, size_t length, size_t at) {
    return Vector3f(TerrainNavFloat(bytes, length, at), TerrainNavFloat(bytes, length, at + 4),
                    TerrainNavFloat(bytes, length, at + 8));
}

void StepFrame() {
    s_TerrainNavClock += 0.02;
    s_TerrainNavTime->Update();
    if (NavMeshManager* manager = GetNavMeshManagerPtr()) manager->Update();
    while (s_TerrainNavTime->StepFixedTime()) s_TerrainNavPhysics->Simulate();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartTerrainNavigationEngine();
    TerrainNavigationScene scene;
    const size_t components = scene.targets.size();
    const size_t kinds = components + fuzzsupport::kTerrainNavigationFuzzOperations;
    size_t at = 0;
    int steps = 0;
    while (at + 2 <= size && steps++ < 48) {
        const uint8_t kind = data[at];
        const size_t length = std::min<size_t>(data[at + 1], size - at - 2);
        const uint8_t* bytes = data + at + 2;
        at += 2 + length;
        const size_t which = kind % kinds;
        if (which < components) {
            if (scene.targets[which] != nullptr) ReadComponent(*scene.targets[which], bytes, length);
            continue;
        }
        switch (which - components) {
            case 0:
                StepFrame();
                break;
            case 1:
                // Destinations anywhere the bytes say, for both agents.
                for (size_t agent = 0; agent < 2; ++agent)
                    if (auto* walker = dynamic_cast<NavMeshAgent*>(scene.targets[agent]))
                        walker->SetDestination(TerrainNavVector(bytes, length, 12 * agent));
                break;
            case 2: {
                PhysicsRay ray{TerrainNavVector(bytes, length, 0), TerrainNavVector(bytes, length, 12)};
                Morva::RaycastHit hit;
                s_TerrainNavPhysics->Raycast(ray, hit, -1, TerrainNavFloat(bytes, length, 24));
                break;
            }
            case 3:
                if (auto* tree = dynamic_cast<Morva::Tree*>(scene.targets.back())) tree->OnWillRenderObject();
                break;
            case 4:
                // The level's stored navigation settings, then the floor named again.
                ReadStoredForm(*s_TerrainNavSettings, bytes, length);
                s_TerrainNavSettings->CheckConsistency();
                s_TerrainNavSettings->AwakeAfterLoad(0);
                LoadNavigationFloor();
                break;
        }
    }
    return 0;
}
