/*
 * Exposes physics to the rest of the engine through two service objects and registers the physics
 * classes. PhysicsModuleStart builds the raycast and physics services and publishes them through
 * SetIRaycast and SetIPhysics; PhysicsModuleStop withdraws and destroys them. In between, the
 * service's methods take untyped objects and opaque pointers, convert them and forward to the
 * component, the manager, the kit's SDK or the cooking functions. An object of the wrong class
 * leads to no action or a neutral result, while opaque pointers are cast unchecked, so callers
 * must pass the right kind.
 */
#include "Runtime/Physics/PhysicsModule.h"

#include <new>

#include "Runtime/Core/Managers/CallbackArray.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ModuleInterfaces.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/PendingHooks.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/Cloth.h"
#include "Runtime/Physics/ClothRenderer.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Physics/CollisionMeshData.h"
#include "Runtime/Physics/ConstantForce.h"
#include "Runtime/Physics/Joint.h"
#include "Runtime/Physics/MemoryStream.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysXRaycast.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SkinnedCloth.h"

namespace {

// Doubles as the "started" flag: PhysicsModuleStart and PhysicsModuleStop test only this pointer,
// and the raycast service is created and destroyed along with it.
PhysicsModule* s_PhysicsModule = nullptr;
PhysXRaycast* s_RaycastService = nullptr;
CollisionScriptingConverter s_CollisionScriptingConverter = nullptr;

Morva::Rigidbody* ModuleRigidbody(Morva::Object* object) { return dynamic_object_cast<Morva::Rigidbody>(object); }

// The module entry has two hooks and physics has no work for the second, so this empty function
// fills the place.
void PhysicsModuleSecondHook() {}

}  // namespace

// The state must point to a RigidbodyStateRecord; its type cannot be checked here. Position and
// rotation are set before the two velocities. With no rigidbody or no state nothing changes.
void PhysicsModule::SetRigidbodyState(Morva::Object* rigidbody, const void* state) {
    Morva::Rigidbody* body = ModuleRigidbody(rigidbody);
    if (body == nullptr || state == nullptr) return;
    const RigidbodyStateRecord& record = *static_cast<const RigidbodyStateRecord*>(state);
    body->SetPosition(Vector3f(record.position));
    body->SetRotation(Quaternionf(record.rotation[0], record.rotation[1], record.rotation[2], record.rotation[3]));
    body->SetVelocity(Vector3f(record.velocity));
    body->SetAngularVelocity(Vector3f(record.angularVelocity));
}

// Fills the same record that SetRigidbodyState reads, so a saved state can be handed straight
// back. On a wrong object the buffer stays untouched and nothing is returned to say so, so a
// caller that may pass one should initialise the record first.
void PhysicsModule::GetRigidbodyState(Morva::Object* rigidbody, void* state) {
    Morva::Rigidbody* body = ModuleRigidbody(rigidbody);
    if (body == nullptr || state == nullptr) return;
    RigidbodyStateRecord& record = *static_cast<RigidbodyStateRecord*>(state);
    Vector3f p = body->GetPosition(), v = body->GetVelocity(), w = body->GetAngularVelocity();
    Quaternionf q = body->GetRotation();
    for (int i = 0; i < 3; ++i) {
        record.position[i] = p[i];
        record.velocity[i] = v[i];
        record.angularVelocity[i] = w[i];
    }
    // Order x, y, z, w, as SetRigidbodyState passes it to the quaternion: no rotation is stored as
    // 0, 0, 0, 1. Change both methods together.
    record.rotation[0] = q.x;
    record.rotation[1] = q.y;
    record.rotation[2] = q.z;
    record.rotation[3] = q.w;
}

// Zero is returned for a body at rest and also for an object that is not a rigidbody; the caller
// cannot tell the two apart.
Vector3f PhysicsModule::GetRigidbodyVelocity(Morva::Object* rigidbody) {
    Morva::Rigidbody* body = ModuleRigidbody(rigidbody);
    return body != nullptr ? body->GetVelocity() : Vector3f(0, 0, 0);
}

// Usable before the manager exists: the answer is then zero gravity, not the project's setting.
Vector3f PhysicsModule::GetGravity() {
    PhysicsManager* manager = GetPhysicsManagerPtr();
    return manager != nullptr ? manager->GetGravity() : Vector3f(0, 0, 0);
}

// The stream must be a MemoryStream holding data cooked for the same kind of mesh as the flag asks
// for. The result loses its type as a void pointer, so the caller has to remember the flag: a
// convex mesh goes back through ReleaseNxConvexMesh, any other through ReleaseNxTriangleMesh. The
// stream is only read and stays the caller's.
void* PhysicsModule::CreateNxMeshFromNxStream(bool convex, void* stream) {
    NxPhysicsSDK* sdk = GetPhysicsSDK();
    if (sdk == nullptr || stream == nullptr) return nullptr;
    const MemoryStream& source = *static_cast<MemoryStream*>(stream);
    if (convex) return sdk->createConvexMesh(source);
    return sdk->createTriangleMesh(source);
}
// The cast is unchecked, so only a triangle mesh may come here. Without an SDK the call does
// nothing, as in the other release methods.
void PhysicsModule::ReleaseNxTriangleMesh(void* mesh) {
    if (mesh != nullptr && GetPhysicsSDK() != nullptr)
        GetPhysicsSDK()->releaseTriangleMesh(*static_cast<NxTriangleMesh*>(mesh));
}
void PhysicsModule::ReleaseNxConvexMesh(void* mesh) {
    if (mesh != nullptr && GetPhysicsSDK() != nullptr)
        GetPhysicsSDK()->releaseConvexMesh(*static_cast<NxConvexMesh*>(mesh));
}

void PhysicsModule::SetCapsuleColliderHeight(Morva::Object* collider, float height) {
    if (Morva::CapsuleCollider* capsule = dynamic_object_cast<Morva::CapsuleCollider>(collider))
        capsule->SetHeight(height);
}

// One converter is kept: a later call replaces the earlier one, and null removes it, after which
// ConvertCollisionToScripting returns null again.
void SetCollisionScriptingConverter(CollisionScriptingConverter converter) {
    s_CollisionScriptingConverter = converter;
}

// The managed classes live with the scripting API, whose physics bindings install the converter; a run
// without them (an engine-only test) hands scripts a null argument.
void* PhysicsModule::ConvertCollisionToScripting(const void* collision) {
    if (s_CollisionScriptingConverter == nullptr) return nullptr;
    return s_CollisionScriptingConverter(collision);
}

int PhysicsModule::GetColliderMaterial(Morva::Object* collider) {
    Morva::Collider* c = dynamic_object_cast<Morva::Collider>(collider);
    return c != nullptr ? c->GetMaterial() : 0;
}

// 0 is the answer for any object that is not a mesh collider.
int PhysicsModule::GetMeshColliderSharedMesh(Morva::Object* collider) {
    Morva::MeshCollider* meshCollider = dynamic_object_cast<Morva::MeshCollider>(collider);
    return meshCollider != nullptr ? meshCollider->GetSharedMesh() : 0;
}

// Cooks into a stream the caller supplies and still owns; false also covers a missing stream or an
// object that is not a mesh. A null matrix is replaced by a default-constructed one.
bool PhysicsModule::CookMesh(Morva::Object* mesh, bool convex, const float* matrix, int transformFlags, void* stream) {
    Morva::Mesh* source = dynamic_object_cast<Morva::Mesh>(mesh);
    if (source == nullptr || stream == nullptr) return false;
    // The leading :: is needed: inside this class the plain name finds the member function, which
    // hides the free function that does the cooking.
    return ::CookMesh(*source, convex, matrix != nullptr ? Matrix4x4f(matrix) : Matrix4x4f(), transformFlags,
                      *static_cast<MemoryStream*>(stream));
}
// Goes from mesh to kit object without handing a stream to the caller. As with
// CreateNxMeshFromNxStream, the convex flag decides which release method the result needs.
void* PhysicsModule::CreateNxMeshFromMesh(Morva::Object* mesh, bool convex, const float* matrix, int transformFlags) {
    Morva::Mesh* source = dynamic_object_cast<Morva::Mesh>(mesh);
    if (source == nullptr) return nullptr;
    return ::CreateNxMeshFromMesh(*source, convex, matrix != nullptr ? Matrix4x4f(matrix) : Matrix4x4f(),
                                  transformFlags);
}
// The loading thread's cook: the caller owns the stream and deletes it through DeleteNxStream.
void* PhysicsModule::CookMeshToNewStream(Morva::Object* mesh, bool convex) {
    Morva::Mesh* source = dynamic_object_cast<Morva::Mesh>(mesh);
    if (source == nullptr) return nullptr;
    return ::CookMeshToNewStream(*source, convex);
}
void PhysicsModule::DeleteNxStream(void* stream) {
    if (stream == nullptr) return;
    MemoryStream* owned = static_cast<MemoryStream*>(stream);
    // The stream sits in labelled memory, so it is destroyed by hand and its block returned under
    // the Physics label; a plain delete would not go through that allocator. Streams a caller
    // placed on the stack or created otherwise must not be passed here.
    owned->~MemoryStream();
    DeallocateWithLabel(owned, MemoryLabel::Physics);
}
void PhysicsModule::ReleaseHeightField(void* heightField) {
    if (heightField != nullptr && GetPhysicsSDK() != nullptr)
        GetPhysicsSDK()->releaseHeightField(*static_cast<NxHeightField*>(heightField));
}
// The description must be an NxHeightFieldDesc. The returned height field is given back through
// ReleaseHeightField.
void* PhysicsModule::CreateHeightField(const void* description) {
    NxPhysicsSDK* sdk = GetPhysicsSDK();
    if (sdk == nullptr || description == nullptr) return nullptr;
    return sdk->createHeightField(*static_cast<const NxHeightFieldDesc*>(description));
}
void PhysicsModule::SetSkinnedClothVertices(Morva::Object* cloth, const void* vertices, const void* normals,
                                            const void* tangents, int stride) {
    // Compares the exact class ID instead of using the dynamic cast of the other methods, so an
    // object of a derived class would be ignored too. The null test has to come first, since the
    // ID is read from the object.
    if (cloth == nullptr || cloth->GetClassID() != Morva::SkinnedCloth::kClassID) return;
    static_cast<Morva::SkinnedCloth*>(cloth)->SetSkinnedClothVertices(vertices, normals, tangents, stride);
}

// A second call while the module runs does nothing. Each service is fully constructed before it is
// published, and its pending hook is filled only after that.
void PhysicsModuleStart() {
    if (s_PhysicsModule != nullptr) return;
    // Memory and construction are separate steps here, so PhysicsModuleStop must pair them with an
    // explicit destructor call and DeallocateWithLabel under the same label.
    void* service = AllocateLabeled(sizeof(PhysXRaycast), alignof(PhysXRaycast), MemoryLabel::Physics,
                                    kAllocateOptionNone, "", __LINE__);
    s_RaycastService = new (service) PhysXRaycast();
    SetIRaycast(s_RaycastService);
    FillPendingHook(PendingHook::RaycastModuleSlot);
    void* memory = AllocateLabeled(sizeof(PhysicsModule), alignof(PhysicsModule), MemoryLabel::Physics,
                                   kAllocateOptionNone, "", __LINE__);
    s_PhysicsModule = new (memory) PhysicsModule();
    SetIPhysics(s_PhysicsModule);
    FillPendingHook(PendingHook::PhysicsModuleSlot);
}

// Each interface is set to null before its object is destroyed, so nobody can fetch a pointer to a
// dead service. The static pointers are cleared as well, which allows a later PhysicsModuleStart
// to build both anew.
void PhysicsModuleStop() {
    if (s_PhysicsModule == nullptr) return;
    SetIRaycast(nullptr);
    s_RaycastService->~PhysXRaycast();
    DeallocateWithLabel(s_RaycastService, MemoryLabel::Physics);
    s_RaycastService = nullptr;
    SetIPhysics(nullptr);
    s_PhysicsModule->~PhysicsModule();
    DeallocateWithLabel(s_PhysicsModule, MemoryLabel::Physics);
    s_PhysicsModule = nullptr;
}

// The module's classes in its registration order; those not built yet keep their class-table
// placeholders (terrain collider).
void RegisterPhysicsClasses() {
    // Each entry names the class ID, its RegisterClass, an optional InitializeClass, a slot left
    // null throughout this list, and an optional CleanupClass. Null means the class has no such
    // step.
    AddClassLifecycleCallbacks(Morva::Rigidbody::kClassID, &Morva::Rigidbody::RegisterClass,
                               &Morva::Rigidbody::InitializeClass, nullptr, nullptr);
    // This entry carries the start-up and shutdown of physics itself: InitializeClass and
    // CleanupClass of the manager.
    AddClassLifecycleCallbacks(PhysicsManager::kClassID, &PhysicsManager::RegisterClass,
                               &PhysicsManager::InitializeClass, nullptr, &PhysicsManager::CleanupClass);
    // Collider is entered ahead of the concrete colliders below, as Joint is ahead of the concrete
    // joints and Cloth ahead of the interactive and skinned cloths. Keep a new class behind its
    // base in the same way.
    AddClassLifecycleCallbacks(Morva::Collider::kClassID, &Morva::Collider::RegisterClass,
                               &Morva::Collider::InitializeClass, nullptr, nullptr);
    AddClassLifecycleCallbacks(Morva::Joint::kClassID, &Morva::Joint::RegisterClass, nullptr, nullptr, nullptr);
    AddClassLifecycleCallbacks(Morva::HingeJoint::kClassID, &Morva::HingeJoint::RegisterClass, nullptr, nullptr,
                               nullptr);
    AddClassLifecycleCallbacks(Morva::MeshCollider::kClassID, &Morva::MeshCollider::RegisterClass,
                               &Morva::MeshCollider::InitializeClass, nullptr, &Morva::MeshCollider::CleanupClass);
    AddClassLifecycleCallbacks(Morva::BoxCollider::kClassID, &Morva::BoxCollider::RegisterClass,
                               &Morva::BoxCollider::InitializeClass, nullptr, &Morva::BoxCollider::CleanupClass);
    AddClassLifecycleCallbacks(ConstantForce::kClassID, &ConstantForce::RegisterClass, nullptr, nullptr, nullptr);
    AddClassLifecycleCallbacks(Morva::PhysicMaterial::kClassID, &Morva::PhysicMaterial::RegisterClass, nullptr, nullptr,
                               nullptr);
    AddClassLifecycleCallbacks(Morva::SphereCollider::kClassID, &Morva::SphereCollider::RegisterClass, nullptr, nullptr,
                               nullptr);
    AddClassLifecycleCallbacks(Morva::CapsuleCollider::kClassID, &Morva::CapsuleCollider::RegisterClass, nullptr,
                               nullptr, nullptr);
    AddClassLifecycleCallbacks(Morva::FixedJoint::kClassID, &Morva::FixedJoint::RegisterClass, nullptr, nullptr,
                               nullptr);
    AddClassLifecycleCallbacks(RaycastCollider::kClassID, &RaycastCollider::RegisterClass, nullptr, nullptr, nullptr);
    AddClassLifecycleCallbacks(Morva::CharacterController::kClassID, &Morva::CharacterController::RegisterClass,
                               &Morva::CharacterController::InitializeClass, nullptr, nullptr);
    AddClassLifecycleCallbacks(Morva::CharacterJoint::kClassID, &Morva::CharacterJoint::RegisterClass, nullptr, nullptr,
                               nullptr);
    AddClassLifecycleCallbacks(Morva::SpringJoint::kClassID, &Morva::SpringJoint::RegisterClass, nullptr, nullptr,
                               nullptr);
    AddClassLifecycleCallbacks(WheelCollider::kClassID, &WheelCollider::RegisterClass, nullptr, nullptr, nullptr);
    AddClassLifecycleCallbacks(Morva::ConfigurableJoint::kClassID, &Morva::ConfigurableJoint::RegisterClass, nullptr,
                               nullptr, nullptr);
    AddClassLifecycleCallbacks(Morva::Cloth::kClassID, &Morva::Cloth::RegisterClass, &Morva::Cloth::InitializeClass,
                               nullptr, &Morva::Cloth::CleanupClass);
    AddClassLifecycleCallbacks(Morva::InteractiveCloth::kClassID, &Morva::InteractiveCloth::RegisterClass, nullptr,
                               nullptr, nullptr);
    AddClassLifecycleCallbacks(Morva::ClothRenderer::kClassID, &Morva::ClothRenderer::RegisterClass, nullptr, nullptr,
                               nullptr);
    AddClassLifecycleCallbacks(Morva::SkinnedCloth::kClassID, &Morva::SkinnedCloth::RegisterClass, nullptr, nullptr,
                               nullptr);
}

// Runs neither hook itself; it only hands both to the module initialiser list, so no class is
// registered by this call alone. The services are not part of the entry: PhysicsModuleStart
// creates them separately.
void RegisterPhysicsModule() {
    AddModuleInitializer(RuntimeModuleEntry{&RegisterPhysicsClasses, &PhysicsModuleSecondHook});
}
