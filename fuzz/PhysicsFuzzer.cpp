// Stored 3D physics data from outside: the binary forms of the rigid body, the box, sphere, capsule,
// mesh and wheel colliders, the character controller, the constant force, the five joints, the
// interactive and skinned cloths, a physic material and the physics settings, read into a small scene
// (a body with colliders and joints, a child body, a floor of a box and a mesh, a controller, a sheet of
// cloth, a skinned sheet), checked and awakened as a load does; fixed steps, the scene queries and
// controller moves with floats from the bytes are mixed in, so whatever a stored size, radius, limit or
// spring holds must reach the physics kit valid. Input: records of [kind byte][length byte][bytes],
// the kinds as fuzz/ComponentFuzzSlots.h numbers them.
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
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/SkinnedMeshRenderer.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/Cloth.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/PhysicsQueries.h"
#include "Runtime/Serialization/AllowNameConversionTable.h"
#include "Runtime/Serialization/CachedReader.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Time/TimeManager.h"
#include "fuzz/ComponentFuzzSlots.h"
#include "fuzz/FuzzSupport.h"

namespace {

double s_PhysicsFuzzClock = 100.0;
TimeManager* s_PhysicsFuzzTime = nullptr;
PhysicsManager* s_PhysicsFuzzManager = nullptr;
Morva::Mesh* s_PhysicsFuzzSheet = nullptr;

// A 4 x 4 sheet of 1 x 1 in the x-z plane, normals up: the cloths' and the mesh collider's mesh.
Morva::Mesh* MakeFuzzSheet() {
    std::vector<Vector3f> positions, up;
    std::vector<uint32_t> triangles;
    for (int z = 0; z < 4; ++z)
        for (int x = 0; x < 4; ++x) {
            positions.emplace_back(float(x) / 3.0f - 0.5f, 0.0f, float(z) / 3.0f - 0.5f);
            up.emplace_back(0.0f, 1.0f, 0.0f);
        }
    for (uint32_t z = 0; z < 3; ++z)
        for (uint32_t x = 0; x < 3; ++x) {
            const uint32_t a = z * 4 + x, b = a + 1, c = a + 4, d = c + 1;
            triangles.insert(triangles.end(), {a, c, b, b, c, d});
        }
    Morva::Mesh* mesh = CreateMeshFromCode(Morva::kInstantiateOrCreateFromCodeAwakeFromLoad, MemoryLabel::BaseObject);
    mesh->SetVertices(positions.data(), uint32_t(positions.size()));
    mesh->SetNormals(up.data(), uint32_t(up.size()));
    mesh->SetTriangles(triangles.data(), uint32_t(triangles.size()), 0);
    return mesh;
}

void StartPhysicsFuzzEngine() {
    fuzzsupport::StartEngineOnce({RegisterBehaviourClasses, RegisterTimeClasses, RegisterMeshClasses,
                                  RegisterRendererClasses, RegisterPhysicsClasses},
                                 fuzzsupport::kStartManagerClassIDs | fuzzsupport::kStartGameObjectMessages, [] {
                                     CreateAllowNameConversionTable();
                                     InstallNullGfxDevice();
                                     SetTimeManagerClock([](void*) { return s_PhysicsFuzzClock; }, nullptr);
                                     s_PhysicsFuzzTime = static_cast<TimeManager*>(CreateObjectOfClass(
                                         TimeManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
                                     s_PhysicsFuzzTime->Reset();
                                     s_PhysicsFuzzTime->AwakeAfterLoad(0);
                                     s_PhysicsFuzzTime->SetFixedDeltaTime(0.02f);
                                     s_PhysicsFuzzTime->SetMaximumTimestep(0.1f);
                                     SetGlobalManagerAt(kTimeManager, s_PhysicsFuzzTime);
                                     s_PhysicsFuzzManager = static_cast<PhysicsManager*>(CreateObjectOfClass(
                                         PhysicsManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
                                     SetGlobalManagerAt(kPhysicsManager, s_PhysicsFuzzManager);
                                     s_PhysicsFuzzManager->Reset();
                                     s_PhysicsFuzzManager->AwakeAfterLoad(0);
                                     s_PhysicsFuzzSheet = MakeFuzzSheet();
                                 });
}

struct PhysicsFuzzScene {
    std::vector<Morva::GameObject*> objects;  // body, child, floor, player, cloth, skinned
    // What the component kinds read into, by instance ID: a joint that breaks is destroyed by the step.
    std::vector<int32_t> targets;
    Morva::PhysicMaterial* material = nullptr;

    static Morva::Object* Target(int32_t id) { return id != 0 ? FindObjectFromInstanceID(id) : nullptr; }

    PhysicsFuzzScene() {
        const char* names[] = {"body", "child", "floor", "player", "cloth", "skinned"};
        for (const char* name : names) objects.push_back(Morva::CreateGameObjectWithTransform(name));
        objects[1]->GetTransform()->SetParent(objects[0]->GetTransform(), false);
        objects[0]->GetTransform()->SetPosition(Vector3f(0, 2, 0));
        objects[1]->GetTransform()->SetPosition(Vector3f(0.5f, 1.5f, 0));
        objects[2]->GetTransform()->SetPosition(Vector3f(0, -1, 0));
        objects[3]->GetTransform()->SetPosition(Vector3f(3, 0, 0));
        objects[4]->GetTransform()->SetPosition(Vector3f(0, 1, 0));
        objects[5]->GetTransform()->SetPosition(Vector3f(-3, 1, 0));
        for (const fuzzsupport::ComponentFuzzSlot& slot : fuzzsupport::kPhysicsFuzzSlots)
            if (Morva::Object* added = AddComponentByName(*objects[size_t(slot.object)], slot.className, nullptr))
                targets.push_back(added->GetInstanceID());
            else
                targets.push_back(0);
        // Meshes the stored references could not name here: the sheet for the mesh collider and cloths.
        for (int32_t id : targets) {
            Morva::Object* target = Target(id);
            if (auto* collider = dynamic_cast<Morva::MeshCollider*>(target))
                collider->SetSharedMesh(PPtr<Morva::Mesh>(s_PhysicsFuzzSheet));
            if (auto* cloth = dynamic_cast<Morva::InteractiveCloth*>(target))
                cloth->SetMesh(PPtr<Morva::Mesh>(s_PhysicsFuzzSheet));
        }
        if (auto* skin = objects[5]->QueryComponent<Morva::SkinnedMeshRenderer>())
            skin->SetSharedMesh(PPtr<Morva::Mesh>(s_PhysicsFuzzSheet));
        material = CreateObject<Morva::PhysicMaterial>();
        material->Reset();
        material->AwakeAfterLoad(0);
    }
    ~PhysicsFuzzScene() {
        DestroyObjectImmediate(objects[0], true);
        for (size_t i = 2; i < objects.size(); ++i) DestroyObjectImmediate(objects[i], true);
        DestroySingleObject(material);
        PhysicsManager::RecreateSceneIfEmpty();
    }
};

void ReadPhysicsStoredForm(Morva::Object& object, const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    MemoryCacheReader cache(bytes);
    CachedReader reader;
    reader.InitRead(cache, 0, bytes.size());
    BinaryReadTransfer transfer;
    transfer.SetReader(reader);
    object.TransferBinaryRead(transfer);
    reader.End();
}

// A component's stored form read as a load reads it: into an object not awake yet, its game object kept
// as the loader's repair keeps it, and its mesh where the stored reference names none of this scene's.
void ReadPhysicsComponent(Morva::Object& object, const uint8_t* data, size_t size) {
    auto& component = static_cast<Morva::Component&>(object);
    Morva::GameObject* gameObject = component.GetGameObjectPtr();
    component.Deactivate(0);
    ReadPhysicsStoredForm(object, data, size);
    component.SetGameObjectInternal(gameObject);
    if (auto* cloth = dynamic_cast<Morva::InteractiveCloth*>(&object))
        cloth->SetMesh(PPtr<Morva::Mesh>(s_PhysicsFuzzSheet));
    if (auto* collider = dynamic_cast<Morva::MeshCollider*>(&object))
        collider->SetSharedMesh(PPtr<Morva::Mesh>(s_PhysicsFuzzSheet));
    object.CheckConsistency();
    object.AwakeAfterLoad(0);
}

float PhysicsFuzzFloat(const uint8_t* bytes, size_t length, size_t at) {
    float value = 0;
    if (at + sizeof(float) <= length) std::memcpy(&value, bytes + at, sizeof(float));
    return value;
}

Vector3f PhysicsFuzzVector(const uint8_t* bytes, size_t length, size_t at) {
    return Vector3f(PhysicsFuzzFloat(bytes, length, at), PhysicsFuzzFloat(bytes, length, at + 4),
                    PhysicsFuzzFloat(bytes, length, at + 8));
}

void RunPhysicsQueries(const uint8_t* bytes, size_t length) {
    const Vector3f a = PhysicsFuzzVector(bytes, length, 0), b = PhysicsFuzzVector(bytes, length, 12);
    const float r = PhysicsFuzzFloat(bytes, length, 24), distance = PhysicsFuzzFloat(bytes, length, 28);
    PhysicsRay ray{a, b};
    Morva::RaycastHit hit;
    s_PhysicsFuzzManager->Raycast(ray, hit, -1, distance);
    s_PhysicsFuzzManager->RaycastAll(ray, -1, kPhysicsRaycastInfiniteDistance);
    s_PhysicsFuzzManager->CapsuleCast(a, a + Vector3f(0, 1, 0), b, hit, -1, r, distance);
    s_PhysicsFuzzManager->OverlapSphere(b, -1, r);
    s_PhysicsFuzzManager->CheckSphere(a, r, -1);
    s_PhysicsFuzzManager->CheckCapsule(a, b, r, -1);
}

// One fixed step as the player runs it: the behaviours' fixed update (the cloths'), then the physics.
void StepPhysics(PhysicsFuzzScene& scene) {
    for (int32_t id : scene.targets)
        if (auto* cloth = dynamic_cast<Morva::Cloth*>(PhysicsFuzzScene::Target(id))) cloth->FixedUpdate();
    s_PhysicsFuzzClock += 0.02;
    s_PhysicsFuzzTime->Update();
    while (s_PhysicsFuzzTime->StepFixedTime()) s_PhysicsFuzzManager->Simulate();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartPhysicsFuzzEngine();
    PhysicsFuzzScene scene;
    const size_t components = scene.targets.size();
    const size_t kinds = components + fuzzsupport::kPhysicsFuzzOperations;
    size_t at = 0;
    int steps = 0;
    while (at + 2 <= size && steps++ < 48) {
        const uint8_t kind = data[at];
        const size_t length = std::min<size_t>(data[at + 1], size - at - 2);
        const uint8_t* bytes = data + at + 2;
        at += 2 + length;
        const size_t which = kind % kinds;
        if (which < components) {
            if (Morva::Object* target = PhysicsFuzzScene::Target(scene.targets[which]))
                ReadPhysicsComponent(*target, bytes, length);
            continue;
        }
        switch (which - components) {
            case 0:
                StepPhysics(scene);
                break;
            case 1:
                RunPhysicsQueries(bytes, length);
                break;
            case 2:
                scene.objects[1 + kind / kinds % 5]->SetActive(length % 2 == 0);
                break;
            case 3:
                if (auto* controller = scene.objects[3]->QueryComponent<Morva::CharacterController>())
                    controller->Move(PhysicsFuzzVector(bytes, length, 0));
                break;
            case 4:
                // A stored material, given to the body's box.
                ReadPhysicsStoredForm(*scene.material, bytes, length);
                scene.material->CheckConsistency();
                scene.material->AwakeAfterLoad(0);
                if (auto* box = dynamic_cast<Morva::Collider*>(PhysicsFuzzScene::Target(scene.targets[1])))
                    box->SetMaterial(PPtr<Morva::PhysicMaterial>(scene.material));
                break;
            case 5:
                // The stored physics settings, as a level's settings file holds them.
                ReadPhysicsStoredForm(*s_PhysicsFuzzManager, bytes, length);
                s_PhysicsFuzzManager->CheckConsistency();
                s_PhysicsFuzzManager->AwakeAfterLoad(0);
                break;
        }
    }
    return 0;
}
