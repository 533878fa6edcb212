/*
 * Drives a kit cloth from a skinned mesh and feeds the simulated result back into the skinned
 * vertices. SetSkinnedClothVertices turns the skinned pose into constraints for the particles and
 * records the output pointers; WriteBack later turns the particles by the inverse root rotation
 * and copies them through those pointers. LateUpdate works beside this path: it makes acceleration
 * out of the root bone's motion and moves the fade weight that scales the allowed distances. Both
 * copy directions go through m_Remap, from mesh vertex to particle. Create begins with Cleanup,
 * which drops the recorded pointers and the renderer's link.
 */
#include "Runtime/Physics/SkinnedCloth.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Managers/BehaviourManager.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/SkinnedMeshRenderer.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Time/TimeManager.h"
#include "platform/physics/PhysicsKit.h"

template <class TransferFunction>
void ClothConstrainCoefficients::Transfer(TransferFunction& transfer) {
    transfer.Transfer(maxDistance, "maxDistance");
    transfer.Transfer(maxDistanceBias, "maxDistanceBias");
    transfer.Transfer(collisionSphereRadius, "collisionSphereRadius");
    transfer.Transfer(collisionSphereDistance, "collisionSphereDistance");
}

MORVA_IMPLEMENT_OBJECT_CLASS(Morva::SkinnedCloth)

Morva::SkinnedCloth::SkinnedCloth(MemoryLabel label, int creationMode)
    : Cloth(label, creationMode), m_WorldVelocityScale(0.5f), m_WorldAccelerationScale(1), m_LateNode(this) {}

Morva::SkinnedCloth::~SkinnedCloth() {
    // Runs here, while this class's part still exists; the base destructor can no longer reach
    // this override.
    Morva::SkinnedCloth::Cleanup();
    // The node is a member, so it must be out of the manager's list before its memory goes.
    m_LateNode.RemoveFromList();
}

void Morva::SkinnedCloth::Reset() {
    Super::Reset();
    m_WorldVelocityScale = 0.5f;
    m_WorldAccelerationScale = 1;
}

template <class TransferFunction>
void Morva::SkinnedCloth::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.Transfer(m_WorldVelocityScale, "m_WorldVelocityScale");
    transfer.Transfer(m_WorldAccelerationScale, "m_WorldAccelerationScale");
    transfer.Transfer(m_Coefficients, "m_Coefficients", 1);
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(Morva::SkinnedCloth)

void Morva::SkinnedCloth::AddToManager() { GetLateBehaviourManager().AddBehaviour(m_LateNode, -1); }
void Morva::SkinnedCloth::RemoveFromManager() { BaseBehaviourManager::RemoveBehaviour(m_LateNode); }

// Looked up afresh on each call, so a renderer that was added or removed is noticed; callers must
// handle null.
Morva::SkinnedMeshRenderer* Morva::SkinnedCloth::FindRenderer() const {
    GameObject* gameObject = GetGameObjectPtr();
    // A game object being destroyed deletes its components one by one while still listing them: the
    // renderer may be gone already, and goes with the cloth anyway.
    if (gameObject == nullptr || gameObject->IsDestroying()) return nullptr;
    return gameObject->QueryComponent<SkinnedMeshRenderer>();
}

Vector3f Morva::SkinnedCloth::RootPosition(SkinnedMeshRenderer& renderer) const {
    Transform* root = renderer.GetActualRootBone();
    // Without a root bone the position is the origin each time, so the measured root velocity is
    // zero.
    return root != nullptr ? root->GetPosition() : Vector3f(0, 0, 0);
}

void Morva::SkinnedCloth::Cleanup() {
    Super::Cleanup();
    // WriteBack takes a null m_OutPositions as nothing to write, so a stale vertex buffer is not
    // touched after a cleanup.
    m_OutPositions = m_OutNormals = m_OutTangents = nullptr;
    // Unlinks only while the renderer still points at this cloth; another cloth attached since
    // then keeps its link.
    if (SkinnedMeshRenderer* renderer = FindRenderer())
        if (renderer->GetAttachedCloth() == static_cast<Morva::Object*>(this)) renderer->SetAttachedCloth(nullptr);
}

void Morva::SkinnedCloth::Create() {
    Cleanup();
    SkinnedMeshRenderer* renderer = FindRenderer();
    Mesh* mesh = renderer != nullptr ? renderer->GetMesh() : nullptr;
    if (mesh == nullptr) return;
    // Motion is measured from the present root position, so a rebuild does not read as a jump.
    m_LastRootPosition = RootPosition(*renderer);
    m_ReversedVelocity = Vector3f(0, 0, 0);
    renderer->SetAttachedCloth(static_cast<Morva::Object*>(this));
    // SetSkinnedClothVertices compares the renderer's mesh with this one and calls Create again
    // when they differ.
    m_ClothMesh = mesh;
    // Particles live in the skinned output's frame: the pose arrives with the first constraints.
    if (!SetupClothMesh(*mesh, false, true, 1)) return;
    NxScene* scene = ChooseClothScene();
    if (scene == nullptr) return;
    NxClothDesc desc;
    SetupClothDesc(desc, false);
    // Held by its constraints, a skinned cloth collides with nothing.
    desc.flags |= NX_CLF_DISABLE_COLLISION;
    if (!CreateKitCloth(*scene, desc)) return;
    // At weight 0, as at the start of a fade, this sends allowed distances of 0.
    ApplyCoefficients();
    m_OutPositions = m_OutNormals = m_OutTangents = nullptr;
}

// Keeps one coefficient per particle, counted by the kit cloth or, before there is one, by the
// welded vertices. Growing adds entries with the struct's defaults; shrinking drops the tail.
void Morva::SkinnedCloth::ApplyCoefficients() {
    const uint32_t particles = m_Cloth != nullptr ? m_Cloth->getNumberOfParticles() : m_WeldedVertexCount;
    m_Coefficients.resize(particles);
    if (m_Cloth == nullptr || particles == 0) return;
    static_assert(sizeof(ClothConstrainCoefficients) == 16, "the kit reads 16-byte coefficients");
    if (m_CurrentWeight == 1) {
        m_Cloth->setConstrainCoefficients(reinterpret_cast<const NxClothConstrainCoefficients*>(m_Coefficients.data()),
                                          16);
        return;
    }
    // Scales a copy so that the stored distances survive the fade: 0.05 at weight 0.5 is sent as
    // 0.025 while m_Coefficients keeps 0.05. The other three fields are sent unweighted.
    std::vector<ClothConstrainCoefficients> weighted(m_Coefficients);
    for (ClothConstrainCoefficients& c : weighted) c.maxDistance *= m_CurrentWeight;
    m_Cloth->setConstrainCoefficients(reinterpret_cast<const NxClothConstrainCoefficients*>(weighted.data()), 16);
}

void Morva::SkinnedCloth::SetEnabled(bool enable) {
    if (GetEnabled() == enable) return;
    Super::SetEnabled(enable);
    SkinnedMeshRenderer* renderer = FindRenderer();
    if (enable) {
        m_CurrentWeight = 0;
        m_TargetWeight = 1;
        m_FadeTime = 0.1f;
        // The next SetSkinnedClothVertices then puts the particles on the skinned pose instead of
        // leaving them where they stopped.
        m_FirstConstraints = true;
        if (renderer != nullptr) {
            // Root motion made while the cloth was disabled must not count as speed in the first
            // frame.
            m_LastRootPosition = RootPosition(*renderer);
            renderer->SetAttachedCloth(static_cast<Morva::Object*>(this));
        }
        m_ReversedVelocity = Vector3f(0, 0, 0);
    } else if (renderer != nullptr && renderer->GetAttachedCloth() == static_cast<Morva::Object*>(this)) {
        renderer->SetAttachedCloth(nullptr);
    }
}

void Morva::SkinnedCloth::LateUpdate() {
    TimeManager* time = GetTimeManagerPtr();
    const float delta = time != nullptr ? time->GetDeltaTime() : 0;
    SkinnedMeshRenderer* renderer = FindRenderer();
    if (m_Cloth != nullptr) {
        Vector3f acceleration = m_ExternalAcceleration;
        ClothRandom& random = GetClothRandom();
        for (int axis = 0; axis < 3; ++axis) {
            const float r = m_RandomAcceleration[axis];
            // The low 23 bits give u from 0 to 1, and the next line adds r * (1 - 2u): r = 2 and u
            // = 0.25 add 1, and the result stays between -2 and 2.
            const float u = float(random.Next() & 0x7FFFFFu) / 8388607.0f;
            acceleration[axis] += r * (1 - u) - r * u;
        }
        // The root's motion: its reversed velocity, and the change of it, push the cloth. A frame
        // without time (paused) has no motion to measure.
        if (renderer != nullptr && delta > 0) {
            const Vector3f root = RootPosition(*renderer);
            // The root moving from x = 0 to 0.1 in 0.02 s gives w = -5. At scale 0.5 the next line
            // adds -5 * 5 * 0.5 = -12.5, a drag that grows with the square of the speed.
            const Vector3f w = (m_LastRootPosition - root) * (1.0f / delta);
            acceleration += w * Magnitude(w) * m_WorldVelocityScale;
            // From rest, the same w = -5 adds -(0 + 5) / 0.02 = -250 at scale 1, so a starting
            // root pushes the cloth back and a stopping one pushes it forward.
            acceleration -= (m_ReversedVelocity - w) * (1.0f / delta) * m_WorldAccelerationScale;
            m_LastRootPosition = root;
            m_ReversedVelocity = w;
        }
        m_Cloth->setExternalAcceleration(NxVec3{acceleration.x, acceleration.y, acceleration.z});
    }
    if (m_CurrentWeight != m_TargetWeight) {
        // A fade time of zero jumps to the target and keeps the division below from dividing by
        // zero.
        if (m_FadeTime == 0) {
            m_CurrentWeight = m_TargetWeight;
        } else {
            // A delta of 0.02 with a fade time of 0.1 moves the weight by 0.2. The clamp lands
            // exactly on the target, which is what ends the fade in the comparison above.
            const float step = delta / m_FadeTime;
            m_CurrentWeight = m_CurrentWeight < m_TargetWeight ? std::min(m_TargetWeight, m_CurrentWeight + step)
                                                               : std::max(m_TargetWeight, m_CurrentWeight - step);
        }
        ApplyCoefficients();
        // Fading out to 0 ends by disabling the cloth, on the step that arrives there.
        if (m_CurrentWeight == 0 && m_TargetWeight == 0) SetEnabled(false);
    }
}

void Morva::SkinnedCloth::SetSkinnedClothVertices(const void* positions, const void* normals, const void* tangents,
                                                  int stride) {
    SkinnedMeshRenderer* renderer = FindRenderer();
    // A position is three floats, 12 bytes, so a smaller stride would make vertices overlap.
    if (renderer == nullptr || positions == nullptr || stride < 12) return;
    Mesh* mesh = renderer->GetMesh();
    if (mesh == nullptr) return;
    // m_Remap is indexed by mesh vertex, so another mesh or vertex count needs a rebuild. If the
    // counts still differ afterwards, the call ends before any indexing.
    if (mesh != m_ClothMesh || mesh->GetVertexCount() != m_Remap.size()) Create();
    if (m_Cloth == nullptr || mesh->GetVertexCount() != m_Remap.size()) return;
    Transform* root = renderer->GetActualRootBone();
    m_InverseRootRotation = root != nullptr ? Inverse(root->GetRotation()) : Quaternionf();
    const uint32_t particles = m_Cloth->getNumberOfParticles();
    std::vector<Vector3f> constrainPositions(particles), constrainNormals(particles);
    const uint8_t* p = static_cast<const uint8_t*>(positions);
    const uint8_t* n = static_cast<const uint8_t*>(normals);
    // Vertices welded together share one particle, and the last of them in mesh order sets its
    // position and normal.
    for (size_t i = 0; i < m_Remap.size(); ++i) {
        const uint32_t particle = m_Remap[i];
        if (particle >= particles) continue;
        std::memcpy(&constrainPositions[particle], p + i * size_t(stride), sizeof(Vector3f));
        if (n != nullptr) std::memcpy(&constrainNormals[particle], n + i * size_t(stride), sizeof(Vector3f));
    }
    if (m_FirstConstraints) {
        m_FirstConstraints = false;
        m_Cloth->setPositions(constrainPositions.data(), 12);
    }
    m_Cloth->setConstrainPositions(constrainPositions.data(), 12);
    if (n != nullptr) m_Cloth->setConstrainNormals(constrainNormals.data(), 12);
    // WriteBack writes through these pointers, so despite the const parameters the caller's
    // buffers must be writable and stay alive until it has run.
    m_OutPositions = const_cast<uint8_t*>(p);
    m_OutNormals = const_cast<uint8_t*>(n);
    m_OutTangents = static_cast<uint8_t*>(const_cast<void*>(tangents));
    m_OutStride = stride;
}

void Morva::SkinnedCloth::WriteBack() {
    if (m_OutPositions == nullptr || m_Cloth == nullptr) return;
    const uint32_t particles = std::min<uint32_t>(m_KitVertexCount, uint32_t(m_Positions.size()));
    for (uint32_t i = 0; i < particles; ++i) {
        // Turns the arrays in place, so each call needs freshly simulated particles; a second call
        // on the same data would turn them twice.
        m_Positions[i] = RotateVectorByQuat(m_InverseRootRotation, m_Positions[i]);
        m_Normals[i] = RotateVectorByQuat(m_InverseRootRotation, m_Normals[i]);
    }
    const size_t stride = size_t(m_OutStride);
    for (size_t i = 0; i < m_Remap.size(); ++i) {
        // Tangents come from skinning, not from the simulation, so they turn for each vertex, even
        // one whose particle index is skipped below.
        if (m_OutTangents != nullptr) {
            // x, y and z turn with the particles; w (the handedness) stays.
            Vector3f tangent;
            std::memcpy(&tangent, m_OutTangents + i * stride, sizeof(Vector3f));
            tangent = RotateVectorByQuat(m_InverseRootRotation, tangent);
            std::memcpy(m_OutTangents + i * stride, &tangent, sizeof(Vector3f));
        }
        const uint32_t particle = m_Remap[i];
        if (particle >= particles) continue;
        std::memcpy(m_OutPositions + i * stride, &m_Positions[particle], sizeof(Vector3f));
        if (m_OutNormals != nullptr) std::memcpy(m_OutNormals + i * stride, &m_Normals[particle], sizeof(Vector3f));
    }
}
