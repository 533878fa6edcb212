/*
 * Creates the physics SDK and its main, inactive and cloth scenes, and steps them from player-loop
 * callbacks. The SDK and scenes are file-level statics, while the manager object holds the
 * settings and pushes them to the main scene when it awakes. A fixed step records old poses,
 * simulates, copies the new poses to the transforms by hierarchy depth and then processes reports;
 * a separate pass writes blended poses for display. After a level unload an empty main scene is
 * rebuilt, with the materials carried over as saved descriptions.
 */
#include "Runtime/Physics/PhysicsManager.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "Runtime/Core/Managers/CallbackArray.h"
#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/MathSerializeTraits.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Threads/JobScheduler.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Meshes/SkinnedMeshRenderer.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/Cloth.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SkinnedCloth.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Serialization/AllowNameConversionTable.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Time/TimeManager.h"

namespace {

// IDs used with the message handlers: the rigidbody ID is looked up as it stands, the collider ID
// is a base whose derived classes the constructor collects.
constexpr int kRigidbodyClassIDForMessages = 54;
constexpr int kColliderClassIDForMessages = 56;

// The kit's memory: every block under the "Physics" label, 16-byte aligned.
class NovodexAllocator final : public NxUserAllocator {
  public:
    void* mallocDEBUG(size_t size, const char* fileName, int line) override {
        return AllocateLabeled(size, 16, MemoryLabel::Physics, kAllocateOptionNone, fileName, line);
    }
    void* mallocDEBUG(size_t size, const char* fileName, int line, const char*, int) override {
        return AllocateLabeled(size, 16, MemoryLabel::Physics, kAllocateOptionNone, fileName, line);
    }
    void* malloc(size_t size) override {
        return AllocateLabeled(size, 16, MemoryLabel::Physics, kAllocateOptionNone, "", __LINE__);
    }
    void* malloc(size_t size, int) override { return malloc(size); }
    void* realloc(void* memory, size_t size) override {
        return ReallocateLabeled(memory, size, 16, MemoryLabel::Physics, kAllocateOptionNone, "", __LINE__);
    }
    void free(void* memory) override { DeallocateWithLabel(memory, MemoryLabel::Physics); }
    void check() override {}
};

// The kit's messages reach the log reporter; debug warnings are dropped.
class PhysicsErrorStream final : public NxUserOutputStream {
  public:
    void reportError(NxErrorCode code, const char* message, const char* file, int line) override {
        if (code == NXE_DB_WARNING) return;
        EmitLogMessage(message, 0, file, line, kLogModeError, 0, 0);
    }
    NxAssertResponse reportAssertViolation(const char* message, const char* file, int line) override {
        EmitLogMessage(message, 0, file, line, kLogModeAssert, 0, 0);
        // The answer lets the kit carry on after a failed assertion, which is then only logged.
        return NX_AR_CONTINUE;
    }
    void print(const char* message) override { EmitLogMessage(message, 0, "", 0, kLogModeLog, 0, 0); }
};

// The allocator and the error stream are passed to the SDK by pointer, so they need static
// lifetime to outlast it.
NovodexAllocator s_PhysicsAllocator;
PhysicsErrorStream s_PhysicsErrorStream;
// Null until InitializeClass succeeds and again after CleanupClass; the functions below test it to
// learn whether physics is available.
NxPhysicsSDK* s_PhysicsSDK = nullptr;
NxScene* s_MainScene = nullptr;
// Created once and kept when a level unload rebuilds the main scene.
NxScene* s_InactiveScene = nullptr;
// A null slot is a scene not created yet or already released; ChooseClothScene fills it on demand.
std::vector<NxScene*> s_ClothScenes;

// Shared starting point for the scenes. The main and cloth scenes replace gravity and timing right
// after creation, so only the inactive scene keeps zero gravity and 1/60 s sub-steps.
NxSceneDesc PhysicsSceneDesc() {
    NxSceneDesc desc;
    desc.gravity = NxVec3{0, 0, 0};
    desc.maxTimestep = 1.0f / 60.0f;
    desc.maxIter = 8;
    desc.timeStepMethod = NX_TIMESTEP_FIXED;
    return desc;
}

void CreatePhysicsScenes() {
    NxSceneDesc desc = PhysicsSceneDesc();
    if (s_InactiveScene == nullptr) s_InactiveScene = s_PhysicsSDK->createScene(desc);
    s_MainScene = s_PhysicsSDK->createScene(desc);
    s_MainScene->setGravity(NxVec3{0, -9.81f, 0});
    // Variable timing advances the scene by the whole step passed to simulate, where the fixed
    // mode of the description would cut it into 1/60 s pieces.
    s_MainScene->setTiming(1.0f, 8, NX_TIMESTEP_VARIABLE);
    unsigned processors = std::thread::hardware_concurrency();
    // Four scenes per hardware thread, at most 32: 4 threads give 16 and 12 threads give 32. One
    // thread, or 0 when the count is unknown, gives a single scene.
    size_t pool = processors >= 2 ? std::min<size_t>(size_t(processors) * 4, 32) : 1;
    // This overwrites every slot without releasing it, so on a rebuild ReleaseClothScenes must
    // have run first.
    s_ClothScenes.assign(pool, nullptr);
    // Actor groups 0, 1, 2: nothing; start and end of touch; start, end and continued touch.
    const uint32_t reports[3] = {0, 6, 14};
    // A pair gets the union of both groups' reports: groups 1 and 2 give 6 | 14 = 14, groups 0 and
    // 1 give 6, and only 0 with 0 reports nothing.
    for (uint16_t i = 0; i < 3; ++i)
        for (uint16_t j = 0; j < 3; ++j) s_MainScene->setActorGroupPairFlags(i, j, reports[i] | reports[j]);
    NxMaterialDesc plain;
    plain.dirOfAnisotropy = NxVec3{1, 0, 0};
    // Indices follow creation order, so these two must be made before any other material of the
    // new scene.
    s_MainScene->createMaterial(plain);  // index 1
    plain.flags = NX_MF_DISABLE_FRICTION;
    s_MainScene->createMaterial(plain);  // index 2: the wheels' material
}

// Collected by the level-unload reset and shutdown: every loaded material's description, its kit
// material released.
struct SavedPhysicMaterial {
    // Not owned; the rebuild uses the pointer again within the same call to give the material its
    // new kit object.
    Morva::PhysicMaterial* material;
    NxMaterialDesc desc;
};
// The rebuild feeds the result back into the new scene, while shutdown calls this only for the
// release and drops the list.
std::vector<SavedPhysicMaterial> SaveAndReleasePhysicMaterials() {
    std::vector<SavedPhysicMaterial> saved;
    std::vector<Morva::Object*> objects;
    FindObjectsOfClass(Morva::PhysicMaterial::kClassID, &objects, true);
    for (Morva::Object* object : objects) {
        Morva::PhysicMaterial* material = static_cast<Morva::PhysicMaterial*>(object);
        NxMaterial* kit = material->GetKitMaterial();
        // Materials without a kit object stay out of the list, so the rebuild does not awake them.
        if (kit == nullptr) continue;
        SavedPhysicMaterial entry{material, NxMaterialDesc()};
        // The description has to be copied before the release, since the kit material is gone
        // afterwards.
        kit->saveToDesc(entry.desc);
        kit->getScene().releaseMaterial(*kit);
        // Clearing the pointer keeps the material's destructor from releasing the same kit object
        // again.
        material->SetKitMaterial(nullptr, -1);
        saved.push_back(entry);
    }
    return saved;
}

void ReleaseClothScenes() {
    // Iterating by reference nulls the slots themselves but leaves the pool size unchanged.
    for (NxScene*& scene : s_ClothScenes) {
        if (scene != nullptr) s_PhysicsSDK->releaseScene(*scene);
        scene = nullptr;
    }
}

// The five player-loop entries.
void PhysicsFixedUpdateEntry() {
    if (PhysicsManager* manager = GetPhysicsManagerPtr()) manager->Simulate();
}
void PhysicsZeroTimeStepEntry() {
    if (PhysicsManager* manager = GetPhysicsManagerPtr()) manager->SimulateZeroTime();
}
void PhysicsResetInterpolatedPosesEntry() {
    if (PhysicsManager* manager = GetPhysicsManagerPtr()) manager->ResetInterpolatedPoses();
}
void PhysicsInterpolateEntry() {
    if (PhysicsManager* manager = GetPhysicsManagerPtr()) manager->InterpolateRigidbodies();
}
// After each level load the manager is awakened again (gravity, matrix, default material).
void PhysicsReawakeAfterLevelLoad() {
    if (PhysicsManager* manager = GetPhysicsManagerPtr()) manager->AwakeAfterLoad(0);
}

// One cloth scene's step (a job): gravity and the cloths' accelerations scaled from the fixed step
// to the frame, the step, then each cloth's write-back.
struct ClothSceneJob {
    NxScene* scene = nullptr;
    Vector3f gravity;
    float fixedStep = 0;
    float frameTime = 0;
};
// Jobs receive pointers to these elements, so the vector must not be resized between
// BeginClothSimulation and the wait in EndClothSimulation.
std::vector<ClothSceneJob> s_ClothJobs;

void* SimulateClothSceneJob(void* data) {
    ClothSceneJob& job = *static_cast<ClothSceneJob*>(data);
    NxScene& scene = *job.scene;
    // Scaling makes acceleration times frame time equal to the unscaled acceleration times the
    // fixed step. With a step of 0.02 and a frame of 0.01, s is 2 and a gravity of -9.81 becomes
    // -19.62. The caller guarantees a frame time above zero.
    const float s = job.fixedStep / job.frameTime;
    scene.setGravity(NxVec3{job.gravity.x * s, job.gravity.y * s, job.gravity.z * s});
    for (uint32_t i = 0; i < scene.getNbCloths(); ++i) {
        NxCloth& cloth = *scene.getCloths()[i];
        const NxVec3 a = cloth.getExternalAcceleration();
        cloth.setExternalAcceleration(NxVec3{a.x * s, a.y * s, a.z * s});
    }
    scene.simulate(job.frameTime);
    scene.flushStream();
    // Blocks until the step is finished, because the write-back below needs its results.
    scene.fetchResults(NX_RIGID_BODY_FINISHED, true);
    for (uint32_t i = 0; i < scene.getNbCloths(); ++i) {
        Morva::Cloth* owner = static_cast<Morva::Cloth*>(scene.getCloths()[i]->userData);
        // The exact class is checked before the cast; a plain cloth, or one without an owner, is
        // not written back here.
        if (owner != nullptr && owner->GetClassID() == Morva::SkinnedCloth::kClassID)
            static_cast<Morva::SkinnedCloth*>(owner)->WriteBack();
    }
    return nullptr;
}

void ClothUpdateEntry() {
    if (PhysicsManager* manager = GetPhysicsManagerPtr()) {
        // The two halves run back to back, so the player loop waits in this entry until the cloth
        // jobs are done.
        manager->BeginClothSimulation();
        manager->EndClothSimulation();
    }
}

void PhysicsDepthListAppend(RigidbodyDepthLink& head, RigidbodyDepthLink& link) {
    // Appends at the end of the circular list whose sentinel is head.
    RigidbodyDepthLink* last = head.previous != nullptr ? head.previous : &head;
    link.previous = last;
    link.next = &head;
    last->next = &link;
    head.previous = &link;
    if (head.next == nullptr) head.next = &link;
}

}  // namespace

NxPhysicsSDK* GetPhysicsSDK() { return s_PhysicsSDK; }
// The pointer changes when a level unload rebuilds the scene, so it should be fetched again rather
// than kept.
NxScene* GetPhysicsScene() { return s_MainScene; }
NxScene* GetInactivePhysicsScene() { return s_InactiveScene; }
// Counts the slots, including those without a scene; 0 before start-up and after shutdown.
int GetClothScenePoolSize() { return int(s_ClothScenes.size()); }

PhysicsManager* GetPhysicsManagerPtr() { return static_cast<PhysicsManager*>(GlobalManagerAt(kPhysicsManager)); }
// Dereferences without a check, so callers must know that the manager exists; the loop entries use
// the pointer form instead.
PhysicsManager& GetPhysicsManager() { return *GetPhysicsManagerPtr(); }

MORVA_IMPLEMENT_OBJECT_CLASS(PhysicsManager)

PhysicsManager::PhysicsManager(MemoryLabel label, int creationMode)
    : GlobalGameManager(label, creationMode),
      m_Gravity(0, -9.81f, 0),
      m_ResolvedDefaultMaterial(nullptr),
      m_RaycastsHitTriggers(true),
      m_SolverIterationCount(6),
      m_LayerCollisionMatrix(32, 0xffffffffu),
      m_ColliderTransformMessagesEnabled(true),
      m_SmoothedClothTime(0) {
    // A sentinel linked to itself is an empty list, which lets the loops stop at the head without
    // testing for null.
    m_InterpolationHead.previous = m_InterpolationHead.next = &m_InterpolationHead;
    for (RigidbodyDepthLink& head : m_DepthLists) head.previous = head.next = &head;
    if (s_PhysicsSDK != nullptr) {
        s_PhysicsSDK->setParameter(NX_SKIN_WIDTH, 0.01f);
        s_PhysicsSDK->setParameter(NX_CONTINUOUS_CD, 1.0f);
        s_PhysicsSDK->setParameter(NX_CCD_EPSILON, 0.01f);
        ApplyDefaultMaterial();
        InstallSimulationReports();
    }
    // Cached because SetColliderTransformMessagesEnabled walks this list twice in each step and
    // twice in each interpolation pass.
    FindAllDerivedClasses(kColliderClassIDForMessages, m_ColliderClassIDs, true);
}

// Each unlink moves head.next on, so the loops end when the heads point to themselves. The removed
// nodes are left with null links, which makes a later unlink of them return at once.
PhysicsManager::~PhysicsManager() {
    RemoveSimulationReports();
    // Rigidbodies keep their links; they only lose the lists.
    for (RigidbodyDepthLink& head : m_DepthLists) {
        while (head.next != &head) UnlinkRigidbodyDepth(*head.next);
    }
    while (m_InterpolationHead.next != &m_InterpolationHead) RemoveInterpolationNode(*m_InterpolationHead.next);
}

// The five values the kit holds: read into the SDK, written from it.
template <class TransferFunction>
void PhysicsManager::TransferKitSettings(TransferFunction& transfer) {
    // When writing without an SDK these values go out as they are, except skin, which becomes 1.
    float bounce = 2, sleepVelocity = 0.15f, sleepAngular = 0.14f, maxAngular = 7, skin = 0.01f;
    if constexpr (TransferFunction::kIsWriting) {
        if (s_PhysicsSDK != nullptr) {
            // The kit stores the threshold with the opposite sign and the sleep speeds squared: a
            // bounce of 2 is -2 there, and a sleep velocity of 0.15 is 0.0225.
            bounce = -s_PhysicsSDK->getParameter(NX_BOUNCE_THRESHOLD);
            sleepVelocity = std::sqrt(s_PhysicsSDK->getParameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED));
            sleepAngular = std::sqrt(s_PhysicsSDK->getParameter(NX_DEFAULT_SLEEP_ANG_VEL_SQUARED));
            maxAngular = s_PhysicsSDK->getParameter(NX_MAX_ANGULAR_VELOCITY);
            skin = s_PhysicsSDK->getParameter(NX_SKIN_WIDTH);
        } else {
            skin = 1;
        }
    }
    transfer.Transfer(bounce, "m_BounceThreshold");
    transfer.Transfer(sleepVelocity, "m_SleepVelocity");
    transfer.Transfer(sleepAngular, "m_SleepAngularVelocity");
    transfer.Transfer(maxAngular, "m_MaxAngularVelocity");
    transfer.Transfer(skin, "m_MinPenetrationForPenalty");
    if constexpr (TransferFunction::kIsReading) {
        // The manager has no fields for these five values, so what is read without an SDK is
        // discarded.
        if (s_PhysicsSDK != nullptr) {
            s_PhysicsSDK->setParameter(NX_BOUNCE_THRESHOLD, -bounce);
            s_PhysicsSDK->setParameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED, sleepVelocity * sleepVelocity);
            s_PhysicsSDK->setParameter(NX_DEFAULT_SLEEP_ANG_VEL_SQUARED, sleepAngular * sleepAngular);
            s_PhysicsSDK->setParameter(NX_MAX_ANGULAR_VELOCITY, maxAngular);
            s_PhysicsSDK->setParameter(NX_SKIN_WIDTH, skin);
        }
    }
}

template <class TransferFunction>
void PhysicsManager::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.Transfer(m_Gravity, "m_Gravity", 0x800);
    transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial", 0x800);
    TransferKitSettings(transfer);
    // Goes through a local so that a stored 0 becomes 1 and a stored 500 becomes 100 before
    // reaching the field. Without an SDK the field keeps its old count.
    int32_t iterations = m_SolverIterationCount;
    transfer.Transfer(iterations, "m_SolverIterationCount");
    if constexpr (TransferFunction::kIsReading) {
        if (s_PhysicsSDK != nullptr) m_SolverIterationCount = std::clamp(iterations, 1, 100);
    }
    transfer.Transfer(m_RaycastsHitTriggers, "m_RaycastsHitTriggers");
    // Realigns the stream after the single flag, ahead of the matrix.
    transfer.Align();
    transfer.Transfer(m_LayerCollisionMatrix, "m_LayerCollisionMatrix", 1);
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(PhysicsManager)

void PhysicsManager::AwakeAfterLoad(int awakeMode) {
    Super::AwakeAfterLoad(awakeMode);
    if (s_PhysicsSDK == nullptr) return;
    // The main scene needs no check of its own: it is created together with the SDK, and a rebuild
    // replaces it before awaking the manager.
    s_MainScene->setGravity(ToKit(m_Gravity));
    ApplyLayerCollisionMatrix();
    // Gravity and the matrix are applied by whichever instance awakes, but only the registered
    // manager may set the default material and take the reports.
    if (GlobalManagerAt(kPhysicsManager) == this) {
        ApplyDefaultMaterial();
        // The engine's manager takes the reports back from any copy made since.
        InstallSimulationReports();
    }
}

void PhysicsManager::Reset() {
    Super::Reset();
    if (s_PhysicsSDK == nullptr) return;
    m_Gravity = Vector3f(0, -9.81f, 0);
    // Only missing rows are added, set to collide with everything; existing rows keep their bits.
    // The scene sees the reset gravity and matrix at the next AwakeAfterLoad.
    if (m_LayerCollisionMatrix.size() < 32) m_LayerCollisionMatrix.resize(32, 0xffffffffu);
    m_SolverIterationCount = 6;
    s_PhysicsSDK->setParameter(NX_SKIN_WIDTH, 0.01f);
}

void PhysicsManager::SetGravity(const Vector3f& gravity) {
    // One NaN or infinite component rejects the whole vector, so the field and the scene both keep
    // the previous gravity.
    if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y) || !std::isfinite(gravity.z)) {
        ErrorString("Physics gravity must be finite");
        return;
    }
    m_Gravity = gravity;
    if (s_MainScene != nullptr) s_MainScene->setGravity(ToKit(gravity));
}

void PhysicsManager::SetSolverIterationCount(int count) { m_SolverIterationCount = std::clamp(count, 1, 100); }

void PhysicsManager::SetLayerCollisionMatrix(const std::vector<uint32_t>& matrix) {
    m_LayerCollisionMatrix = matrix;
    ApplyLayerCollisionMatrix();
}

// A stored matrix shorter than 32 entries leaves its missing layers colliding with everything.
void PhysicsManager::ApplyLayerCollisionMatrix() {
    if (s_MainScene == nullptr) return;
    for (int i = 0; i < 32; ++i) {
        uint32_t row = size_t(i) < m_LayerCollisionMatrix.size() ? m_LayerCollisionMatrix[size_t(i)] : 0xffffffffu;
        // Bit j of row i decides the pair, and j starts at i, so only the upper half of the matrix
        // is read. Clearing bit 5 of row 2 separates layers 2 and 5; bit 2 of row 5 has no effect.
        for (int j = i; j < 32; ++j) s_MainScene->setGroupCollisionFlag(uint16_t(i), uint16_t(j), (row >> j) & 1u);
    }
}

void PhysicsManager::SetDefaultMaterial(PPtr<Morva::PhysicMaterial> material) {
    m_DefaultMaterial = material;
    ApplyDefaultMaterial();
}

void PhysicsManager::ApplyDefaultMaterial() {
    // PhysicMaterial::AwakeAfterLoad compares itself with this pointer to decide whether to
    // refresh index 0.
    m_ResolvedDefaultMaterial = m_DefaultMaterial.Get();
    if (s_MainScene == nullptr) return;
    NxMaterial* target = s_MainScene->getMaterialFromIndex(0);
    NxMaterialDesc desc;
    // A default material that has no kit object yet gets the fallback values here, and its own
    // AwakeAfterLoad copies the real ones to index 0 later.
    if (m_ResolvedDefaultMaterial != nullptr && m_ResolvedDefaultMaterial->GetKitMaterial() != nullptr) {
        m_ResolvedDefaultMaterial->GetKitMaterial()->saveToDesc(desc);
    } else {
        desc.dynamicFriction = 0.6f;
        desc.staticFriction = 0.6f;
        desc.restitution = 0;
        desc.dirOfAnisotropy = NxVec3{1, 0, 0};
    }
    target->loadFromDesc(desc);
}

void PhysicsManager::SetColliderTransformMessagesEnabled(bool enabled) {
    MessageHandlers& handlers = GetMessageHandlers();
    int message = kTransformChanged.messageID;
    // A negative ID skips the handler table, yet the requested state is still recorded below.
    if (message >= 0) {
        for (int32_t classID : m_ColliderClassIDs) {
            const ClassMessageHandlers* record = handlers.GetClassHandlers(classID);
            bool has = record != nullptr && record->HasHandler(kTransformChanged);
            // Enabling restores support only for classes that have a handler, so it cannot switch
            // the message on for one that lacks it.
            handlers.SetMessageSupported(classID, message, enabled && has);
        }
    }
    m_ColliderTransformMessagesEnabled = enabled;
}

// --- The step ----------------------------------------------------------------------------------

void PhysicsManager::Simulate() {
    if (s_PhysicsSDK == nullptr) return;
    for (RigidbodyInterpolationNode* node = m_InterpolationHead.next; node != &m_InterpolationHead; node = node->next) {
        // Ends any suspension, so a body that the interpolation pass was skipping takes part again
        // after this step.
        node->suspended = 0;
        Morva::Rigidbody* body = node->owner;
        // Only mode 1 blends from the pose before the step; mode 2 extrapolates from the current
        // pose and needs no record.
        if (body->GetInterpolation() == 1 && body->GetActor() != nullptr) {
            NxPose pose = body->GetActor()->getGlobalPose();
            node->previousPosition = FromKit(pose.t);
            node->previousRotation[0] = pose.q.x;
            node->previousRotation[1] = pose.q.y;
            node->previousRotation[2] = pose.q.z;
            node->previousRotation[3] = pose.q.w;
        }
    }
    s_InactiveScene->flushCaches();
    TimeManager* time = GetTimeManagerPtr();
    float step = time != nullptr ? time->GetFixedDeltaTime() : 0.02f;
    s_MainScene->simulate(step);
    s_MainScene->flushStream();
    // Blocks until the rigid bodies are finished; the pose reads below depend on it.
    s_MainScene->fetchResults(NX_RIGID_BODY_FINISHED, true);

    // The poses written below come from the kit, so colliders must not take them as outside moves.
    SetColliderTransformMessagesEnabled(false);
    // Lists run from the shallowest depth down the hierarchy. Moving a parent carries its children
    // along, so a nested body's world pose has to be written after its parent's.
    for (RigidbodyDepthLink& head : m_DepthLists) {
        // link->next is read after the velocity message has been sent, so a receiver must not
        // unlink the body being visited.
        for (RigidbodyDepthLink* link = head.next; link != &head; link = link->next) {
            Morva::Rigidbody* body = link->owner;
            NxActor* actor = body->GetActor();
            // Sleeping bodies have not moved, and bodies marked as moved by their transform keep
            // that transform.
            if (actor == nullptr || actor->isSleeping() || body->GetMovedByTransform()) continue;
            Morva::GameObject* gameObject = body->GetGameObjectPtr();
            if (gameObject == nullptr) continue;
            NxPose pose = actor->getGlobalPose();
            gameObject->GetTransform()->SetPositionAndRotation(FromKit(pose.t), FromKit(pose.q));
            if ((gameObject->GetSupportedMessages() & 0x20) != 0) {
                Vector3f velocity = FromKit(actor->getLinearVelocity());
                MessageData data;
                data.type = kMessageVelocityParameter;
                // The message carries the address of a local, so receivers must read the velocity
                // during the send and not keep the pointer.
                data.data.pointer = reinterpret_cast<intptr_t>(&velocity);
                gameObject->SendMessageToComponents(kDidVelocityChange, data);
            }
        }
    }
    // Switched back on before the reports are processed, so that transforms moved in response
    // reach the colliders again.
    SetColliderTransformMessagesEnabled(true);
    ProcessReports();
}

void PhysicsManager::SimulateZeroTime() {
    if (s_PhysicsSDK == nullptr) return;
    // Runs the scene for zero time and then processes the reports; unlike Simulate, it records no
    // previous poses and writes no transforms.
    s_MainScene->simulate(0);
    s_MainScene->flushCaches();
    s_MainScene->flushStream();
    s_MainScene->fetchResults(NX_RIGID_BODY_FINISHED, true);
    ProcessReports();
}

// Replaces the display pose left by InterpolateRigidbodies with the kit's real pose. No
// notification is sent, as the kit already holds that pose.
void PhysicsManager::ResetInterpolatedPoses() {
    for (RigidbodyInterpolationNode* node = m_InterpolationHead.next; node != &m_InterpolationHead; node = node->next) {
        Morva::Rigidbody* body = node->owner;
        NxActor* actor = body->GetActor();
        if (actor == nullptr || actor->isSleeping()) continue;
        Morva::GameObject* gameObject = body->GetGameObjectPtr();
        if (gameObject == nullptr) continue;
        NxPose pose = actor->getGlobalPose();
        gameObject->GetTransform()->SetPositionAndRotationWithoutNotification(FromKit(pose.t), FromKit(pose.q));
    }
}

void PhysicsManager::InterpolateRigidbodies() {
    MessageHandlers& handlers = GetMessageHandlers();
    int message = kTransformChanged.messageID;
    const ClassMessageHandlers* bodyRecord = handlers.GetClassHandlers(kRigidbodyClassIDForMessages);
    // Remembered so that the end of the pass restores support only if the rigidbody class really
    // has a handler.
    bool bodyHas = bodyRecord != nullptr && bodyRecord->HasHandler(kTransformChanged);
    SetColliderTransformMessagesEnabled(false);
    // Rigidbodies are silenced as well as colliders, because the poses written below are for
    // display and must not feed back into the simulation.
    if (message >= 0) handlers.SetMessageSupported(kRigidbodyClassIDForMessages, message, false);

    TimeManager* time = GetTimeManagerPtr();
    float elapsed = 0, t = 0;
    if (time != nullptr) {
        // Time since the last fixed step. With 0.005 elapsed and a step of 0.02, t is 0.25. Only t
        // is clamped; extrapolation uses the raw elapsed time. Without a time manager both stay 0.
        elapsed = float(time->GetTimeDouble()) - float(time->GetFixedClock().time);
        float fixedStep = time->GetFixedDeltaTime();
        t = fixedStep > 0 ? std::clamp(elapsed / fixedStep, 0.0f, 1.0f) : 1.0f;
    }
    for (RigidbodyInterpolationNode* node = m_InterpolationHead.next; node != &m_InterpolationHead; node = node->next) {
        if (node->suspended != 0) continue;
        Morva::Rigidbody* body = node->owner;
        NxActor* actor = body->GetActor();
        if (actor == nullptr || actor->isSleeping()) continue;
        Morva::GameObject* gameObject = body->GetGameObjectPtr();
        if (gameObject == nullptr) continue;
        NxPose pose = actor->getGlobalPose();
        Vector3f position;
        Quaternionf rotation;
        if (body->GetInterpolation() == 2) {
            // Mode 2 predicts ahead of the last step: at 10 units per second and 0.005 s elapsed,
            // the body is drawn 0.05 units further on.
            position = FromKit(pose.t) + FromKit(actor->getLinearVelocity()) * elapsed;
            Vector3f w = FromKit(actor->getAngularVelocity());
            float length = Magnitude(w);
            rotation = FromKit(pose.q);
            // Below this speed the rotation is left as it is, which also avoids dividing by a zero
            // length.
            if (length > 0.00001f) {
                // A quaternion holds half the turning angle: 2 rad/s over 0.01 s turns 0.02 rad,
                // so half is 0.01.
                float half = elapsed * length * 0.5f;
                Vector3f axis = w / length * std::sin(half);
                Quaternionf delta(axis.x, axis.y, axis.z, std::cos(half));
                float dl = Magnitude(delta);
                delta = dl < 0.00001f ? Quaternionf::identity() : delta / dl;
                // The angular velocity is in world space, so the turn is applied on the left of
                // the current rotation.
                rotation = delta * rotation;
            }
        } else if (body->GetInterpolation() == 1) {
            // Mode 1 draws between the last two steps, hence up to one step late: with t 0.25,
            // going from x = 1 to x = 2 gives 1.25.
            position = FromKit(pose.t) * t + node->previousPosition * (1.0f - t);
            Quaternionf previous(node->previousRotation[0], node->previousRotation[1], node->previousRotation[2],
                                 node->previousRotation[3]);
            rotation = Slerp(previous, FromKit(pose.q), t);
        } else {
            continue;
        }
        gameObject->GetTransform()->SetPositionAndRotation(position, rotation);
    }
    SetColliderTransformMessagesEnabled(true);
    if (message >= 0) handlers.SetMessageSupported(kRigidbodyClassIDForMessages, message, bodyHas);
}

// Cloth scenes step once per frame, each as one job: the renderers that carry a skinned cloth are
// skinned ahead (their cloths take the pose as constraints), every scene holding cloth steps by the
// smoothed frame time and writes its cloths back into the skinned copies, and the copies are
// uploaded once every job is done. Scenes left without cloth are released.
void PhysicsManager::BeginClothSimulation() {
    TimeManager* time = GetTimeManagerPtr();
    float delta = time != nullptr ? time->GetDeltaTime() : 0;
    // The first non-zero frame time is taken whole, later ones count for one percent: 0.02
    // followed by a 0.04 frame gives 0.0198 + 0.0004 = 0.0202, so a single slow frame barely
    // changes the cloth step.
    m_SmoothedClothTime = m_SmoothedClothTime == 0 ? delta : 0.99f * m_SmoothedClothTime + 0.01f * delta;
    if (s_PhysicsSDK == nullptr) return;
    Morva::SkinnedMeshRenderer::UpdateAllSkinnedMeshes(0, &m_ClothSkinnedRenderers);
    // Sized in full before anything is submitted, so the element addresses given to jobs stay
    // valid.
    s_ClothJobs.assign(s_ClothScenes.size(), ClothSceneJob{});
    JobScheduler* scheduler = GetJobScheduler();
    // -1 means no group, in which case the steps run on the calling thread.
    m_ClothJobGroup =
        scheduler != nullptr && !s_ClothScenes.empty() ? scheduler->BeginGroup(int(s_ClothScenes.size())) : -1;
    const float fixedStep = time != nullptr ? time->GetFixedDeltaTime() : 0.02f;
    for (size_t i = 0; i < s_ClothScenes.size(); ++i) {
        // A reference, so that releasing an empty scene also clears its slot for ChooseClothScene
        // to fill again.
        NxScene*& scene = s_ClothScenes[i];
        if (scene == nullptr) continue;
        if (scene->getNbCloths() == 0) {
            s_PhysicsSDK->releaseScene(*scene);
            scene = nullptr;
            continue;
        }
        // No frame time yet: nothing to step by.
        if (!(m_SmoothedClothTime > 0)) continue;
        // The smoothed time is above zero at this point, which the job relies on when dividing by
        // it.
        s_ClothJobs[i] = ClothSceneJob{scene, m_Gravity, fixedStep, m_SmoothedClothTime};
        // A scene whose job cannot be submitted is stepped at once on this thread, so it does not
        // miss the frame.
        if (m_ClothJobGroup < 0 ||
            !scheduler->SubmitJob(m_ClothJobGroup, &SimulateClothSceneJob, &s_ClothJobs[i], nullptr))
            SimulateClothSceneJob(&s_ClothJobs[i]);
    }
}

void PhysicsManager::EndClothSimulation() {
    if (m_ClothJobGroup >= 0) {
        // The jobs write into the skinned copies, so the upload must wait for all of them. Without
        // a group they already ran in BeginClothSimulation.
        if (JobScheduler* scheduler = GetJobScheduler()) scheduler->WaitForGroup(m_ClothJobGroup);
        m_ClothJobGroup = -1;
    }
    Morva::SkinnedMeshRenderer::UploadCachedSkinnedVertices(m_ClothSkinnedRenderers);
    // Swapping with an empty vector also frees the storage, and no renderer pointer is kept beyond
    // this pass.
    std::vector<Morva::SkinnedMeshRenderer*>().swap(m_ClothSkinnedRenderers);
}

// Spreads cloths over the pool: the first slot without cloth wins, being created if needed,
// otherwise the scene with the fewest cloths. Loads of 2, 1 and 3 pick the second; on a tie the
// earlier one stays. Returns null without an SDK or pool. A scene still without cloth at the next
// BeginClothSimulation is released there.
NxScene* ChooseClothScene() {
    if (s_PhysicsSDK == nullptr || s_ClothScenes.empty()) return nullptr;
    NxScene* best = nullptr;
    uint32_t bestLoad = 0;
    for (NxScene*& scene : s_ClothScenes) {
        if (scene == nullptr) {
            scene = s_PhysicsSDK->createScene(PhysicsSceneDesc());
            scene->setGravity(NxVec3{0, -9.81f, 0});
            scene->setTiming(1.0f, 8, NX_TIMESTEP_VARIABLE);
        }
        if (scene->getNbCloths() == 0) return scene;
        uint32_t load = scene->getNbCloths();
        if (best == nullptr || load < bestLoad) {
            best = scene;
            bestLoad = load;
        }
    }
    return best;
}

// --- Depth lists and interpolation nodes ---------------------------------------------------------

void PhysicsManager::SetRigidbodyDepth(int depth, RigidbodyDepthLink& link) {
    // The last list takes everything from its own depth on, so bodies in it are ordered by
    // insertion and not by depth. The depth must not be negative, as it is used as an index.
    if (depth >= kDepthListCount - 1) {
        ErrorString("Too deep hierarchy to perform rigidbody ordering. Nested rigidbodies might look strange");
        depth = kDepthListCount - 1;
    }
    // Unlinking first lets a body change depth by calling this again, without ever being in two
    // lists.
    UnlinkRigidbodyDepth(link);
    PhysicsDepthListAppend(m_DepthLists[depth], link);
    link.depth = depth;
}

void PhysicsManager::UnlinkRigidbodyDepth(RigidbodyDepthLink& link) {
    // Makes unlinking a body that is in no list harmless, which SetRigidbodyDepth relies on for
    // new links.
    if (!link.IsLinked()) return;
    link.previous->next = link.next;
    link.next->previous = link.previous;
    link.previous = link.next = nullptr;
    link.depth = -1;
}

void PhysicsManager::AddInterpolationNode(RigidbodyInterpolationNode& node) {
    // Adding a node that is already listed moves it to the end instead of linking it twice.
    RemoveInterpolationNode(node);
    RigidbodyInterpolationNode* last = m_InterpolationHead.previous;
    node.previous = last;
    node.next = &m_InterpolationHead;
    last->next = &node;
    m_InterpolationHead.previous = &node;
}

void PhysicsManager::RemoveInterpolationNode(RigidbodyInterpolationNode& node) {
    // A null next marks a node as unlisted, so nodes must start out with null links.
    if (node.next == nullptr) return;
    node.previous->next = node.next;
    node.next->previous = node.previous;
    node.previous = node.next = nullptr;
}

// --- Start-up, level reset, shutdown --------------------------------------------------------------

void PhysicsManager::RecreateSceneIfEmpty() {
    if (s_PhysicsSDK == nullptr || s_MainScene == nullptr) return;
    // Any actor, static shape or joint still present keeps the old scene alive, since releasing it
    // would destroy them.
    if (s_MainScene->getNbActors() != 0 || s_MainScene->getNbStaticShapes() != 0 || s_MainScene->getNbJoints() != 0)
        return;
    // The order matters: materials are saved while their scene exists, and cloth scenes are
    // released before CreatePhysicsScenes overwrites the pool.
    std::vector<SavedPhysicMaterial> saved = SaveAndReleasePhysicMaterials();
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (manager != nullptr) manager->RemoveSimulationReports();
    ReleaseClothScenes();
    s_PhysicsSDK->releaseScene(*s_MainScene);
    s_MainScene = nullptr;
    CreatePhysicsScenes();
    // The new scene starts without the reports that were removed from the old one.
    if (manager != nullptr) manager->InstallSimulationReports();
    for (const SavedPhysicMaterial& entry : saved) {
        NxMaterial* material = s_MainScene->createMaterial(entry.desc);
        if (material == nullptr) {
            ReportLogMessage(std::string("Invalid physics material ") + entry.material->GetName(), __LINE__,
                             kLogModeError);
            entry.material->SetKitMaterial(nullptr, 0);
        } else {
            // The new index may differ from the old one, as it follows the order of creation in
            // the new scene.
            entry.material->SetKitMaterial(material, material->getMaterialIndex());
        }
        // Loads the fields into the new kit material. Where creation failed above, the pointer is
        // null and this tries once more to create it.
        entry.material->AwakeAfterLoad(0);
    }
    // Puts gravity, the layer matrix and the default material into the new scene, which has only
    // its start-up values.
    if (manager != nullptr) manager->AwakeAfterLoad(0);
}

void PhysicsManager::InitializeClass() {
    // Data stored under the older spelling still loads into the renamed field.
    RegisterAllowNameConversion("PhysicsManager", "m_BounceTreshold", "m_BounceThreshold");
    RegisterPhysicMaterialRenames();
    PhysicsModuleStart();
    s_PhysicsSDK =
        NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, &s_PhysicsAllocator, &s_PhysicsErrorStream, NxPhysicsSDKDesc());
    if (s_PhysicsSDK == nullptr) {
        ReportLogMessage("Couldn't load physics", __LINE__, 0x8011);
    } else {
        // A cooking failure is only logged; the scenes are created all the same.
        if (!NxInitCooking(nullptr, &s_PhysicsErrorStream))
            ReportLogMessage("Couldn't load physics ", __LINE__, 0x8011);
        s_PhysicsSDK->setParameter(NxParameter(98), 0);
        CreatePhysicsScenes();
        Morva::CharacterController::CreateControllerManager();
    }
    // Without an SDK the entries still run and find nothing to do.
    PlayerLoopCallbacks& callbacks = GetPlayerLoopCallbacks();
    callbacks.PhysicsFixedUpdate = &PhysicsFixedUpdateEntry;
    callbacks.PhysicsInterpolate = &PhysicsInterpolateEntry;
    callbacks.PhysicsZeroTimeStep = &PhysicsZeroTimeStepEntry;
    callbacks.ClothUpdate = &ClothUpdateEntry;
    callbacks.PhysicsResetInterpolatedPoses = &PhysicsResetInterpolatedPosesEntry;
    // A static function can be registered here because it looks up the manager itself and copes
    // with there being none.
    GetGlobalCallbacks()[kAfterLevelUnloaded].Register(&PhysicsManager::RecreateSceneIfEmpty);
    GetLevelLoadingHooks().reawakePhysics = &PhysicsReawakeAfterLevelLoad;
}

void PhysicsManager::CleanupClass() {
    PhysicsModuleStop();
    // The hooks and loop entries are removed first, so none of them can run into scenes released
    // below.
    GetGlobalCallbacks()[kAfterLevelUnloaded].Unregister(&PhysicsManager::RecreateSceneIfEmpty);
    GetLevelLoadingHooks().reawakePhysics = nullptr;
    PlayerLoopCallbacks& callbacks = GetPlayerLoopCallbacks();
    callbacks.PhysicsFixedUpdate = nullptr;
    callbacks.PhysicsInterpolate = nullptr;
    callbacks.PhysicsZeroTimeStep = nullptr;
    callbacks.ClothUpdate = nullptr;
    callbacks.PhysicsResetInterpolatedPoses = nullptr;
    if (s_PhysicsSDK == nullptr) return;
    // Called for its side effect: materials that outlive physics end up with a null kit pointer
    // and have nothing left to release.
    SaveAndReleasePhysicMaterials();
    Morva::CharacterController::ReleaseControllerManager();
    // Reports come off while the main scene still exists.
    if (PhysicsManager* manager = GetPhysicsManagerPtr()) manager->RemoveSimulationReports();
    s_PhysicsSDK->releaseScene(*s_MainScene);
    s_PhysicsSDK->releaseScene(*s_InactiveScene);
    ReleaseClothScenes();
    // An empty pool makes ChooseClothScene return null.
    s_ClothScenes.clear();
    s_MainScene = s_InactiveScene = nullptr;
    NxCloseCooking();
    // The SDK goes last, after the scenes made from it. The null pointer then makes later calls to
    // the manager return early.
    s_PhysicsSDK->release();
    s_PhysicsSDK = nullptr;
}
