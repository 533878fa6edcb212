// Stored 2D physics data from outside: the binary forms of Rigidbody2D, the box, circle, edge and
// polygon colliders and the five 2D joints read into a small 2D scene (a body with colliders and
// joints, a child with a body and two colliders, a floor), checked
// and awakened as a load does; steps of the 2D world and its queries are mixed in, so whatever a
// stored size, radius or point list holds must reach Box2D valid. Input: records of
// [kind byte][length byte][bytes].
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "Runtime/Core/Managers/Behaviour.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DQueries.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Serialization/CachedReader.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "fuzz/FuzzSupport.h"

namespace {

Physics2DSettings* s_Fuzz2DSettings = nullptr;

void StartPhysics2DFuzzEngine() {
    fuzzsupport::StartEngineOnce({RegisterBehaviourClasses, RegisterPhysics2DClasses},
                                 fuzzsupport::kStartGameObjectMessages, [] {
                                     s_Fuzz2DSettings = CreateObject<Physics2DSettings>();
                                     SetGlobalManagerAt(kPhysics2DSettings, s_Fuzz2DSettings);
                                     s_Fuzz2DSettings->AwakeAfterLoad(0);
                                 });
}

struct Physics2DFuzzScene {
    std::vector<Morva::GameObject*> objects;  // body, child, floor
    std::vector<Morva::Object*> targets;      // what kinds 0..9 read into
    Morva::Object* polygon = nullptr;         // what kind 13 reads into

    Physics2DFuzzScene() {
        for (int i = 0; i < 3; ++i) objects.push_back(Morva::CreateGameObjectWithTransform("p2d"));
        objects[1]->GetTransform()->SetParent(objects[0]->GetTransform(), false);
        objects[0]->GetTransform()->SetPosition(Vector3f(0, 2, 0));
        objects[2]->GetTransform()->SetPosition(Vector3f(0, -1, 0));
        Morva::Object* box = AddComponentByName(*objects[0], "BoxCollider2D", nullptr);
        Morva::Object* circle = AddComponentByName(*objects[1], "CircleCollider2D", nullptr);
        Morva::Object* edge = AddComponentByName(*objects[2], "EdgeCollider2D", nullptr);
        Morva::Object* body = AddComponentByName(*objects[0], "Rigidbody2D", nullptr);
        Morva::Object* childBox = AddComponentByName(*objects[1], "BoxCollider2D", nullptr);
        targets = {body, box, circle, edge, childBox};
        // Joints on the body (a second body on the child to connect to).
        AddComponentByName(*objects[1], "Rigidbody2D", nullptr);
        for (const char* joint : {"HingeJoint2D", "SliderJoint2D", "WheelJoint2D", "SpringJoint2D", "DistanceJoint2D"})
            targets.push_back(AddComponentByName(*objects[0], joint, nullptr));
        // Kind 13: the polygon collider (paths of points) on the child.
        polygon = AddComponentByName(*objects[1], "PolygonCollider2D", nullptr);
    }
    ~Physics2DFuzzScene() {
        DestroyObjectImmediate(objects[0], true);
        DestroyObjectImmediate(objects[2], true);
        RecreateWorldIfEmpty();
    }
};

// Reads a component's binary form from the bytes; its game object keeps its live value, as the
// loader's repair keeps it.
void ReadPhysics2DComponent(Morva::Object& object, const uint8_t* data, size_t size) {
    auto& component = static_cast<Morva::Component&>(object);
    Morva::GameObject* gameObject = component.GetGameObjectPtr();
    // A load reads into an object that is not awake yet: its fixtures and body go first.
    component.Deactivate(0);
    std::vector<uint8_t> bytes(data, data + size);
    MemoryCacheReader cache(bytes);
    CachedReader reader;
    reader.InitRead(cache, 0, bytes.size());
    BinaryReadTransfer transfer;
    transfer.SetReader(reader);
    object.TransferBinaryRead(transfer);
    reader.End();
    component.SetGameObjectInternal(gameObject);
    object.CheckConsistency();
    object.AwakeAfterLoad(0);
}

float Fuzz2DFloat(const uint8_t* bytes, size_t length, size_t at) {
    float value = 0;
    if (at + sizeof(float) <= length) std::memcpy(&value, bytes + at, sizeof(float));
    return value;
}

void RunPhysics2DQueries(const uint8_t* bytes, size_t length) {
    Vector2f a(Fuzz2DFloat(bytes, length, 0), Fuzz2DFloat(bytes, length, 4));
    Vector2f b(Fuzz2DFloat(bytes, length, 8), Fuzz2DFloat(bytes, length, 12));
    float r = Fuzz2DFloat(bytes, length, 16);
    const float inf = std::numeric_limits<float>::infinity();
    Morva::RaycastHit2D hits[4];
    Physics2DRaycast(a, b, -1, hits, 4, inf, -inf, inf);
    Physics2DLinecast(a, b, -1, hits, 4, -inf, inf);
    Physics2DCircleCast(a, r, b, -1, hits, 4, 20, -inf, inf);
    Physics2DGetRayIntersection(Vector3f(a.x, a.y, -5), Vector3f(b.x, b.y, 1), -1, hits, 4, inf);
    std::vector<Morva::Collider2D*> found;
    Physics2DOverlapPointAll(a, -1, found, -inf, inf);
    Physics2DOverlapCircle(b, r, -1, -inf, inf);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartPhysics2DFuzzEngine();
    Physics2DFuzzScene scene;
    size_t at = 0;
    int steps = 0;
    while (at + 2 <= size && steps++ < 64) {
        const uint8_t kind = data[at];
        const size_t length = std::min<size_t>(data[at + 1], size - at - 2);
        const uint8_t* bytes = data + at + 2;
        at += 2 + length;
        switch (kind % 14) {
            case 10:
                RunPhysics2DQueries(bytes, length);
                break;
            case 11:
                scene.objects[1 + kind / 14 % 2]->SetActive(length % 2 == 0);
                break;
            case 12:
                GetPhysics2DManager()->FixedUpdate();
                break;
            case 13:
                if (scene.polygon != nullptr) ReadPhysics2DComponent(*scene.polygon, bytes, length);
                break;
            default:
                ReadPhysics2DComponent(*scene.targets[kind % 14], bytes, length);
                break;
        }
    }
    return 0;
}
