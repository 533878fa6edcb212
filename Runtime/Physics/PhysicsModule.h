#pragma once
// The physics module: the IPhysics interface other modules reach physics through, and the module's
// entry in the table of optional runtime modules.

#include "Runtime/Player/PlayerModules.h"

// The state record of SetRigidbodyState / GetRigidbodyState.
struct RigidbodyStateRecord {
    float position[3];
    float rotation[4];
    float velocity[3];
    float angularVelocity[3];
};

class PhysicsModule final : public IPhysics {
  public:
    void SetRigidbodyState(Morva::Object* rigidbody, const void* state) override;
    void GetRigidbodyState(Morva::Object* rigidbody, void* state) override;
    Vector3f GetRigidbodyVelocity(Morva::Object* rigidbody) override;
    Vector3f GetGravity() override;
    void* CreateNxMeshFromNxStream(bool convex, void* stream) override;
    void ReleaseNxTriangleMesh(void* mesh) override;
    void ReleaseNxConvexMesh(void* mesh) override;
    void SetCapsuleColliderHeight(Morva::Object* collider, float height) override;
    void* ConvertCollisionToScripting(const void* collision) override;
    int GetColliderMaterial(Morva::Object* collider) override;
    int GetMeshColliderSharedMesh(Morva::Object* collider) override;
    bool CookMesh(Morva::Object* mesh, bool convex, const float* matrix, int transformFlags, void* stream) override;
    void* CreateNxMeshFromMesh(Morva::Object* mesh, bool convex, const float* matrix, int transformFlags) override;
    void* CookMeshToNewStream(Morva::Object* mesh, bool convex) override;
    void DeleteNxStream(void* stream) override;
    void ReleaseHeightField(void* heightField) override;
    void* CreateHeightField(const void* description) override;
    void SetSkinnedClothVertices(Morva::Object* cloth, const void* vertices, const void* normals, const void* tangents,
                                 int stride) override;
};

// The conversion of a collision record (CollisionRecord) into the managed Collision, installed by the
// physics bindings: the module's ConvertCollisionToScripting slot answers through it.
typedef void* (*CollisionScriptingConverter)(const void* collision);
void SetCollisionScriptingConverter(CollisionScriptingConverter converter);

// Creates and installs the module (physics start-up) / removes and frees it (shutdown).
void PhysicsModuleStart();
void PhysicsModuleStop();
// Appends the physics module to the optional runtime modules (its class registration).
void RegisterPhysicsModule();
