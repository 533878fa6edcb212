/*
 * Keeps a kit cloth in step with a component and prepares its vertices for drawing. SetupClothMesh
 * welds the mesh and fills arrays that SetupClothDesc hands to the kit by pointer, so the kit
 * writes its results straight into them and they must keep their size while the cloth lives. Two
 * vertex layouts exist side by side: the welded one the kit simulates and, where seams matter, a
 * render one that ProcessMeshForRenderer refills from it. Tearing shows as a kit vertex count
 * above the welded count last processed. InteractiveCloth adds pressure, tearing and collider
 * attachments, and rebuilds the cloth for changes a live one cannot take.
 */
#include "Runtime/Physics/Cloth.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Managers/BehaviourManager.h"
#include "Runtime/Core/Managers/CallbackArray.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/MathSerializeTraits.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/CollisionMeshData.h"
#include "Runtime/Physics/MemoryStream.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "platform/physics/PhysicsKit.h"

namespace {

constexpr float kClothWakeCounter = 0.39999998f;
// Starts in the state Seed(1) produces, so draws made before InitializeClass follow the same
// sequence.
ClothRandom s_ClothRandom = {1, 0x6C078966u, 0x714ACB3Fu, 0xDBFFE6DCu};

// Run after a level has loaded, so the random accelerations repeat the same sequence from that
// point.
void ClothReseedRandom() { s_ClothRandom.Seed(1); }

enum ClothRangeKind { kClothUnitClosed, kClothUnitOpenLow, kClothPositive, kClothNonNegative };

// Clamps a parameter into its range, logging why; answers the value to store.
float ClothClamp(float value, ClothRangeKind kind) {
    // The low tests are written as a negated comparison so that NaN fails them and becomes 0. A
    // value that is too low becomes 0 for the open ranges as well. For example -0.5 gives 0, while
    // 1.5 gives 1 in the unit ranges and stays 1.5 in the ranges without an upper end.
    const bool openLow = kind == kClothUnitOpenLow || kind == kClothPositive;
    const bool hasHigh = kind == kClothUnitClosed || kind == kClothUnitOpenLow;
    if (openLow ? !(value > 0) : !(value >= 0)) {
        ErrorString(openLow ? "value must be greater than 0" : "value must be greater than or equal to 0");
        return 0;
    }
    if (hasHigh && value > 1) {
        ErrorString("value must be smaller than or equal to 1");
        return 1;
    }
    return value;
}

// A float channel of the mesh (normals, tangents), or a null iterator.
template <class T>
StrideIterator<T> ClothFloatChannel(const Morva::Mesh& mesh, int channel, int dimension) {
    const VertexData& data = mesh.GetVertexData();
    const ChannelInfo& info = data.GetChannel(channel);
    // A channel stored in another format or with too few components counts as absent, so the
    // caller has one null test for both cases.
    if (!info.IsValid() || info.format != kChannelFormatFloat || info.dimension < dimension) return StrideIterator<T>();
    return data.MakeStrideIterator<T>(channel);
}

}  // namespace

// Each word is derived from the one before. The +1 keeps seed 0 usable: it gives y = 1, whereas a
// xorshift state of four zeros would produce zeros for ever.
void ClothRandom::Seed(uint32_t seed) {
    x = seed;
    y = x * 1812433253u + 1;
    z = y * 1812433253u + 1;
    w = z * 1812433253u + 1;
}

// One xorshift step over 128 bits of state: the words move down one place and the new w is mixed
// from the old x and the old w.
uint32_t ClothRandom::Next() {
    const uint32_t t = x ^ (x << 11);
    x = y;
    y = z;
    z = w;
    w = w ^ (w >> 19) ^ t ^ (t >> 8);
    return w;
}

ClothRandom& GetClothRandom() { return s_ClothRandom; }

template <class TransferFunction>
void ClothAttachment::Transfer(TransferFunction& transfer) {
    transfer.Transfer(m_Collider, "m_Collider");
    transfer.Transfer(m_TwoWayInteraction, "m_TwoWayInteraction");
    transfer.Transfer(m_Tearable, "m_Tearable");
}

// --- Cloth -----------------------------------------------------------------------------------------

MORVA_IMPLEMENT_ABSTRACT_OBJECT_CLASS(Morva::Cloth)

Morva::Cloth::Cloth(MemoryLabel label, int creationMode)
    : Behaviour(label, creationMode),
      m_BendingStiffness(0),
      m_StretchingStiffness(1),
      m_Damping(0),
      m_Thickness(0.2f),
      m_UseGravity(true),
      m_SelfCollision(false),
      m_ExternalAcceleration(0, 0, 0),
      m_RandomAcceleration(0, 0, 0),
      m_FixedNode(this) {}

// The node points back at this object, so it has to leave the manager's list before the memory
// goes.
Morva::Cloth::~Cloth() {
    Morva::Cloth::Cleanup();
    m_FixedNode.RemoveFromList();
}

void Morva::Cloth::InitializeClass() {
    s_ClothRandom.Seed(1);
    // CleanupClass takes the same function out again; the two calls have to stay paired.
    GetGlobalCallbacks()[kAfterLevelLoaded].Register(&ClothReseedRandom);
}
void Morva::Cloth::CleanupClass() { GetGlobalCallbacks()[kAfterLevelLoaded].Unregister(&ClothReseedRandom); }

void Morva::Cloth::Reset() {
    Super::Reset();
    m_BendingStiffness = 0;
    m_StretchingStiffness = 1;
    m_Damping = 0;
    m_Thickness = 0.2f;
    m_UseGravity = true;
    m_SelfCollision = false;
    m_ExternalAcceleration = m_RandomAcceleration = Vector3f(0, 0, 0);
}

template <class TransferFunction>
void Morva::Cloth::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.Transfer(m_BendingStiffness, "m_BendingStiffness");
    transfer.Transfer(m_StretchingStiffness, "m_StretchingStiffness");
    transfer.Transfer(m_Damping, "m_Damping");
    transfer.Transfer(m_Thickness, "m_Thickness");
    transfer.Transfer(m_UseGravity, "m_UseGravity");
    transfer.Transfer(m_SelfCollision, "m_SelfCollision");
    // Two bools come just before, so the stream is padded here ahead of the vectors. Moving a
    // field across this line changes the stored layout.
    transfer.Align();
    transfer.Transfer(m_ExternalAcceleration, "m_ExternalAcceleration");
    transfer.Transfer(m_RandomAcceleration, "m_RandomAcceleration");
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(Morva::Cloth)

void Morva::Cloth::AddToManager() { GetFixedBehaviourManager().AddBehaviour(m_FixedNode, -1); }
void Morva::Cloth::RemoveFromManager() { BaseBehaviourManager::RemoveBehaviour(m_FixedNode); }

// Changes the named bits and leaves the others alone. Without a cloth nothing happens;
// SetupClothDesc works the flags out from the fields when one is made.
void Morva::Cloth::SetKitFlag(uint32_t flag, bool on) {
    if (m_Cloth == nullptr) return;
    const uint32_t flags = m_Cloth->getFlags();
    m_Cloth->setFlags(on ? flags | flag : flags & ~flag);
}

// The field is stored even without a cloth, for the next SetupClothDesc. Zero is not sent as a
// coefficient: clearing the flag turns bending off. Damping works the same way.
void Morva::Cloth::SetBendingStiffness(float value) {
    m_BendingStiffness = ClothClamp(value, kClothUnitClosed);
    m_ParametersChanged = true;
    if (m_Cloth == nullptr) return;
    if (m_BendingStiffness > 0) m_Cloth->setBendingStiffness(m_BendingStiffness);
    SetKitFlag(NX_CLF_BENDING, m_BendingStiffness > 0);
}
void Morva::Cloth::SetStretchingStiffness(float value) {
    m_StretchingStiffness = ClothClamp(value, kClothUnitOpenLow);
    m_ParametersChanged = true;
    // The kit refuses 0 (a rejected value) and keeps its last stiffness.
    if (m_Cloth != nullptr) m_Cloth->setStretchingStiffness(m_StretchingStiffness);
}
void Morva::Cloth::SetDamping(float value) {
    m_Damping = ClothClamp(value, kClothUnitClosed);
    m_ParametersChanged = true;
    if (m_Cloth == nullptr) return;
    if (m_Damping > 0) m_Cloth->setDampingCoefficient(m_Damping);
    SetKitFlag(NX_CLF_DAMPING, m_Damping > 0);
}
void Morva::Cloth::SetThickness(float value) {
    m_Thickness = ClothClamp(value, kClothPositive);
    m_ParametersChanged = true;
    if (m_Cloth == nullptr) return;
    m_Cloth->setThickness(m_Thickness);
    // Both thicknesses follow the one field, as they do in SetupClothDesc.
    m_Cloth->setSelfCollisionThickness(m_Thickness);
}
void Morva::Cloth::SetUseGravity(bool value) {
    m_UseGravity = value;
    m_ParametersChanged = true;
    SetKitFlag(NX_CLF_GRAVITY, value);
}
void Morva::Cloth::SetSelfCollision(bool value) {
    m_SelfCollision = value;
    m_ParametersChanged = true;
    SetKitFlag(NX_CLF_SELFCOLLISION, value);
}

// Sends the stored fields through their own setters, so loaded values are clamped to their ranges
// and reach a live cloth by the same path as script changes.
void Morva::Cloth::ApplyClothParameters() {
    SetThickness(m_Thickness);
    SetBendingStiffness(m_BendingStiffness);
    SetStretchingStiffness(m_StretchingStiffness);
    SetDamping(m_Damping);
    SetUseGravity(m_UseGravity);
    SetSelfCollision(m_SelfCollision);
}

// Handles first activation as well as a reload of a live object. A live cloth takes the new
// parameters, an inactive object loses its cloth, and an active one without a cloth gets one.
void Morva::Cloth::AwakeAfterLoad(int awakeMode) {
    if (m_Cloth != nullptr) ApplyClothParameters();
    Super::AwakeAfterLoad(awakeMode);
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy())
        Cleanup();
    else if (m_Cloth != nullptr)
        m_ParametersChanged = true;
    else
        Create();
    // Has to follow Create, because the new cloth knows nothing of the component's disabled state
    // or of pause requests counted earlier.
    if (!GetEnabled() || m_PauseCount != 0) PauseSimulation();
}

void Morva::Cloth::Deactivate(int deactivateMode) {
    Super::Deactivate(deactivateMode);
    // The kit cloth exists just while the object is active; AwakeAfterLoad builds it again from
    // the mesh.
    Cleanup();
}

// Sends the fixed acceleration plus a fresh random part, then wakes the cloth if a setter ran
// since the last step.
void Morva::Cloth::FixedUpdate() {
    if (m_Cloth == nullptr) return;
    Vector3f random;
    for (int axis = 0; axis < 3; ++axis) {
        // Keeps 23 bits and scales them to 0..1. A draw of 0 gives the factor 1 and 0x7FFFFF gives
        // about -1, so each axis lies between plus and minus its m_RandomAcceleration.
        const float t = float(s_ClothRandom.Next() & 0x7FFFFFu) * 1.1920930e-07f;
        random[axis] = m_RandomAcceleration[axis] * (1.0f - 2.0f * t);
    }
    const Vector3f acceleration = m_ExternalAcceleration + random;
    m_Cloth->setExternalAcceleration(NxVec3{acceleration.x, acceleration.y, acceleration.z});
    // A sleeping cloth would not show the change until something stirred it. A cloth put to sleep
    // by PauseSimulation is left alone; ResumeSimulation wakes it later.
    if (m_ParametersChanged && !m_PausedBySleep) m_Cloth->wakeUp(kClothWakeCounter);
    m_ParametersChanged = false;
}

// The pause counter counts the reasons to pause besides a disabled component (renderer requests);
// a disabled component is one more reason. Counting the disabled state itself would leave a cloth
// loaded disabled paused for ever once enabled (its count would go below zero).
void Morva::Cloth::SetEnabled(bool enable) {
    if (GetEnabled() == enable) return;
    Super::SetEnabled(enable);
    if (m_Cloth == nullptr) return;
    if (!enable || m_PauseCount != 0)
        PauseSimulation();
    else
        ResumeSimulation();
}

void Morva::Cloth::SetPauseRequest(bool add) {
    // Requests add up: after two adds and one removal the count is 1 and the cloth stays paused.
    // The floor at 0 keeps an extra removal from cancelling a later request.
    m_PauseCount = std::max(0, m_PauseCount + (add ? 1 : -1));
    if (m_Cloth == nullptr) return;
    if (!GetEnabled() || m_PauseCount != 0)
        PauseSimulation();
    else
        ResumeSimulation();
}

// m_PausedBySleep marks a sleep caused here. A cloth that had already come to rest returns early
// and is not marked, so ResumeSimulation leaves it asleep.
void Morva::Cloth::PauseSimulation() {
    if (m_Cloth == nullptr || m_Cloth->isSleeping()) return;
    m_PausedBySleep = true;
    m_Cloth->putToSleep();
}

void Morva::Cloth::ResumeSimulation() {
    if (!m_PausedBySleep) return;
    m_PausedBySleep = false;
    if (m_Cloth != nullptr) m_Cloth->wakeUp(kClothWakeCounter);
}

void Morva::Cloth::Cleanup() {
    if (m_Cloth != nullptr) {
        // The mesh pointer is read while the cloth still exists, and the cloth is released before
        // the mesh it was built on. m_PauseCount is left alone, since the requests it counts do
        // not end with the kit cloth.
        NxClothMesh* mesh = m_Cloth->getClothMesh();
        m_ClothScene->releaseCloth(*m_Cloth);
        if (NxPhysicsSDK* sdk = GetPhysicsSDK()) sdk->releaseClothMesh(*mesh);
        m_Cloth = nullptr;
        m_ClothScene = nullptr;
    }
    m_PausedBySleep = false;
    m_WeldedVertexCount = m_IndexCount = 0;
    m_KitVertexCount = m_KitIndexCount = m_KitParentCount = 0;
    m_RenderVertexCount = m_RenderIndexCount = 0;
}

// Fills the simulation and render arrays from the mesh. Both failure returns come before a member
// is written. tearMultiplier sets how much room is kept for vertices and triangles that tearing
// adds. With simulationOnly the render attributes stay empty.
bool Morva::Cloth::SetupClothMesh(Mesh& mesh, bool transformToWorld, bool simulationOnly, int tearMultiplier) {
    std::vector<Vector3f> welded;
    std::vector<uint16_t> indices, remap;
    if (!ExtractCollisionData(mesh, welded, indices, remap) || indices.empty()) return false;
    const uint32_t meshVertices = mesh.GetVertexCount();
    const uint32_t weldedCount = uint32_t(welded.size());
    const uint32_t m = uint32_t(std::max(1, tearMultiplier));
    // remap gives the welded vertex of each mesh vertex and is indexed by mesh vertex from here
    // on, so its length has to match.
    if (remap.size() != meshVertices) return false;
    m_MeshVertexCount = meshVertices;
    m_WeldedVertexCount = weldedCount;
    m_IndexCount = uint32_t(indices.size());

    // The first mesh vertex of each welded vertex stands for it.
    std::vector<uint32_t> first(weldedCount, 0xffffffffu);
    // With remap {0, 1, 0, 2} the result is {0, 1, 3}: mesh vertex 2 shares welded vertex 0, which
    // vertex 0 already stands for.
    for (uint32_t i = 0; i < meshVertices; ++i)
        if (first[remap[i]] == 0xffffffffu) first[remap[i]] = i;

    // The render layout keeps the mesh's own vertices when merged vertices differ in UV or colour.
    bool keepRemap = simulationOnly;
    std::vector<Vector2f> uv(meshVertices), uv2(meshVertices);
    const uint32_t channels = mesh.GetAvailableChannels();
    const bool hasUV = (channels & kVertexChannelMaskUV) != 0, hasUV2 = (channels & kVertexChannelMaskUV2) != 0;
    if (hasUV) mesh.ExtractUVArray(0, uv.data());
    if (hasUV2) mesh.ExtractUVArray(1, uv2.data());
    const VertexData& vertexData = mesh.GetVertexData();
    const ChannelInfo& colorInfo = vertexData.GetChannel(kVertexChannelColor);
    StrideIterator<ColorRGBA32> colors = colorInfo.IsValid() && colorInfo.format == kChannelFormatColor
                                             ? vertexData.MakeStrideIterator<ColorRGBA32>(kVertexChannelColor)
                                             : StrideIterator<ColorRGBA32>();
    if (!simulationOnly) {
        // Stops at the first merged vertex that differs. On a tube whose texture wraps round, the
        // seam has two vertices in one place with different UVs; drawing the welded vertex would
        // smear the texture there.
        for (uint32_t i = 0; i < meshVertices && !keepRemap; ++i) {
            const uint32_t f = first[remap[i]];
            if (f == i) continue;
            if ((hasUV && !(uv[i] == uv[f])) || (hasUV2 && !(uv2[i] == uv2[f])) ||
                (!colors.IsNull() && colors[i].GetUInt32() != colors[f].GetUInt32()))
                keepRemap = true;
        }
    }
    // The render triangles are the mesh's own; they must name the same welded corners. A
    // simulation-only cloth draws nothing of its own: it keeps the remap as its vertex-to-particle map.
    std::vector<uint32_t> meshTriangles;
    if (keepRemap && !simulationOnly) {
        mesh.GetTriangles(meshTriangles);
        // Corners are compared in order, because ProcessMeshForRenderer later pairs corner j of
        // the mesh with corner j of the kit.
        bool agree = meshTriangles.size() == indices.size();
        for (size_t j = 0; agree && j < indices.size(); ++j)
            agree = meshTriangles[j] < meshVertices && remap[meshTriangles[j]] == indices[j];
        if (!agree) {
            ErrorStringObject("Cloth: the mesh's triangles do not match its collision data; seams are welded",
                              mesh.GetInstanceID());
            keepRemap = false;
        }
    }
    m_HasRemap = keepRemap && !simulationOnly;

    // The kit appends torn vertices behind the welded ones in these same arrays. With 100 welded
    // vertices a multiplier of 2 gives 200 places, the last 100 of them zero for now.
    const uint32_t capacity = std::max(weldedCount, m * weldedCount);
    m_Positions.assign(capacity, Vector3f(0, 0, 0));
    m_Normals.assign(capacity, Vector3f(0, 0, 0));
    std::copy(welded.begin(), welded.end(), m_Positions.begin());
    m_Indices.assign(size_t(m) * indices.size(), 0);
    std::copy(indices.begin(), indices.end(), m_Indices.begin());
    // Parent indices tell which vertex a torn one came from, so they are kept just when there is
    // room for tearing.
    if (m >= 2)
        m_ParentIndices.assign(capacity, 0);
    else
        m_ParentIndices.clear();

    m_WeldedToRender.assign(first.begin(), first.end());
    if (m_HasRemap) {
        // Room for the mesh's own vertices plus one render vertex for each torn one that fits: 120
        // mesh vertices over 100 welded ones with multiplier 2 give 120 + 100 = 220.
        const uint32_t renderCapacity = meshVertices + (m - 1) * weldedCount;
        m_Remap.assign(remap.begin(), remap.end());
        m_MeshIndices.assign(meshTriangles.begin(), meshTriangles.end());
        m_RenderIndices.assign(size_t(m) * m_MeshIndices.size(), 0);
        std::copy(m_MeshIndices.begin(), m_MeshIndices.end(), m_RenderIndices.begin());
        m_RenderPositions.assign(renderCapacity, Vector3f(0, 0, 0));
        m_RenderNormals.assign(renderCapacity, Vector3f(0, 0, 0));
        m_RenderVertexCount = meshVertices;
        m_RenderIndexCount = uint32_t(m_MeshIndices.size());
    } else {
        if (simulationOnly)
            m_Remap.assign(remap.begin(), remap.end());
        else
            m_Remap.clear();
        m_MeshIndices.clear();
        m_RenderIndices.clear();
        m_RenderPositions.clear();
        m_RenderNormals.clear();
        // Without a render layout the kit's arrays are drawn directly, so a welded vertex is its
        // own render vertex.
        for (uint32_t w = 0; w < weldedCount; ++w) m_WeldedToRender[w] = w;
        m_RenderVertexCount = weldedCount;
        m_RenderIndexCount = m_IndexCount;
    }
    // Render vertex r takes its attributes from mesh vertex source(r).
    auto source = [&](uint32_t r) { return m_HasRemap ? r : first[r]; };
    const uint32_t renderCount = m_RenderVertexCount;

    StrideIterator<Vector3f> normals = ClothFloatChannel<Vector3f>(mesh, kVertexChannelNormal, 3);
    if (!normals.IsNull()) {
        // Where several mesh vertices share a welded one, the last one's normal is what remains.
        // The render copy below keeps them apart until the cloth's own normals replace them.
        for (uint32_t i = 0; i < meshVertices; ++i) m_Normals[remap[i]] = normals[i];
        if (m_HasRemap)
            for (uint32_t r = 0; r < renderCount; ++r) m_RenderNormals[r] = normals[r];
    } else {
        ReportLogMessage("Cloth simulation requires normals!", __LINE__, kLogModeWarning, GetInstanceID());
    }

    // These arrays grow by appending, here and again on tearing, so they have to start empty. An
    // array left empty means the mesh lacks that channel.
    m_UV.clear(), m_UV2.clear(), m_Colors.clear(), m_Tangents.clear();
    if (!simulationOnly) {
        StrideIterator<Vector4f> tangents = ClothFloatChannel<Vector4f>(mesh, kVertexChannelTangent, 4);
        for (uint32_t r = 0; r < renderCount; ++r) {
            const uint32_t i = source(r);
            if (hasUV) m_UV.push_back(uv[i]);
            if (hasUV2) m_UV2.push_back(uv2[i]);
            if (!colors.IsNull()) m_Colors.push_back(colors[i]);
            if (!tangents.IsNull()) m_Tangents.push_back(tangents[i]);
        }
    }

    // From here the cloth lives in world space. Positions take the full matrix including scale;
    // normals and tangents take the rotation alone.
    if (transformToWorld) {
        Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObjectPtr()->GetTransform() : nullptr;
        if (transform != nullptr) {
            const Matrix4x4f matrix = transform->GetLocalToWorldMatrix();
            const Quaternionf rotation = transform->GetRotation();
            for (uint32_t w = 0; w < weldedCount; ++w) {
                m_Positions[w] = matrix.MultiplyPoint3(m_Positions[w]);
                m_Normals[w] = RotateVectorByQuat(rotation, m_Normals[w]);
            }
            if (m_HasRemap)
                for (uint32_t r = 0; r < renderCount; ++r)
                    m_RenderNormals[r] = RotateVectorByQuat(rotation, m_RenderNormals[r]);
            for (Vector4f& t : m_Tangents) {
                Vector3f v = RotateVectorByQuat(rotation, Vector3f(t.x, t.y, t.z));
                const float length = Magnitude(v);
                // A tangent too short to normalise becomes zero instead of being divided by almost
                // nothing. Its w is carried over unchanged.
                v = length > 0.00001f ? v / length : Vector3f(0, 0, 0);
                t = Vector4f(v, t.w);
            }
        }
    }
    // Comes after the transform step, so the render copy starts in the same space as the simulated
    // positions.
    if (m_HasRemap)
        for (uint32_t r = 0; r < renderCount; ++r) m_RenderPositions[r] = m_Positions[m_Remap[r]];
    // Starting values of the counters the kit is given by pointer. m_WeldedVertexCount stays
    // behind as the count already processed.
    m_KitVertexCount = weldedCount;
    m_KitIndexCount = m_IndexCount;
    return true;
}

// Cooks the welded arrays into memory and makes a kit mesh from the result. Null means there was
// no SDK, or cooking or creation failed. The caller owns the mesh.
NxClothMesh* Morva::Cloth::CookClothMesh(bool tearable) {
    NxPhysicsSDK* sdk = GetPhysicsSDK();
    NxClothMeshDesc desc;
    desc.numVertices = m_WeldedVertexCount;
    desc.numTriangles = m_IndexCount / 3;
    // Three floats make 12 bytes for a point and three 16-bit indices make 6 for a triangle, so
    // both arrays must stay tightly packed.
    desc.pointStrideBytes = 12;
    desc.triangleStrideBytes = 6;
    desc.points = m_Positions.data();
    desc.triangles = m_Indices.data();
    desc.flags = NX_MF_16_BIT_INDICES | (tearable ? NX_CLOTH_MESH_TEARABLE : 0u);
    MemoryStream stream(nullptr, 0);
    NxClothMesh* mesh = nullptr;
    if (sdk != nullptr && NxCookClothMesh(desc, stream)) mesh = sdk->createClothMesh(stream);
    if (mesh == nullptr) ErrorString("Failed cooking cloth");
    return mesh;
}

// Resets the description first, so a caller has to set its own fields after this call. The kit
// receives raw pointers to the vectors and counters of this object: resizing the simulation arrays
// while the cloth lives would leave it writing to freed memory.
void Morva::Cloth::SetupClothDesc(NxClothDesc& desc, bool tearable) {
    desc = NxClothDesc();
    NxMeshData& data = desc.meshData;
    data.verticesPosBegin = m_Positions.data();
    data.verticesNormalBegin = m_Normals.data();
    data.verticesPosByteStride = data.verticesNormalByteStride = 12;
    // The maxima are the full array sizes including the spare room; the counters next to them say
    // how much is in use.
    data.maxVertices = uint32_t(m_Positions.size());
    data.numVerticesPtr = &m_KitVertexCount;
    data.indicesBegin = m_Indices.data();
    data.indicesByteStride = 2;
    data.maxIndices = uint32_t(m_Indices.size());
    data.numIndicesPtr = &m_KitIndexCount;
    if (!m_ParentIndices.empty()) {
        data.parentIndicesBegin = m_ParentIndices.data();
        data.parentIndicesByteStride = 2;
        data.maxParentIndices = uint32_t(m_ParentIndices.size());
        data.numParentIndicesPtr = &m_KitParentCount;
    }
    data.flags = NX_MDF_16_BIT_INDICES;
    GameObject* gameObject = GetGameObjectPtr();
    desc.collisionGroup = uint16_t(gameObject != nullptr ? gameObject->GetLayer() : 0);
    // A failed cook leaves null here, which CreateKitCloth turns into a refusal.
    desc.clothMesh = CookClothMesh(tearable);
    desc.thickness = desc.selfCollisionThickness = m_Thickness;
    desc.bendingStiffness = m_BendingStiffness;
    desc.stretchingStiffness = m_StretchingStiffness;
    desc.dampingCoefficient = m_Damping;
    desc.userData = this;
    uint32_t flags = desc.flags;
    if (m_BendingStiffness > 0) flags |= NX_CLF_BENDING;
    if (m_Damping > 0) flags |= NX_CLF_DAMPING;
    // Gravity is set or cleared explicitly, so the result does not depend on what the default
    // flags contain. The other flags are just added.
    flags = m_UseGravity ? flags | NX_CLF_GRAVITY : flags & ~uint32_t(NX_CLF_GRAVITY);
    if (m_SelfCollision) flags |= NX_CLF_SELFCOLLISION;
    desc.flags = flags;
}

// Takes over desc.clothMesh. If the kit refuses the cloth, the mesh is released here; otherwise
// Cleanup finds it through the cloth and releases it.
bool Morva::Cloth::CreateKitCloth(NxScene& scene, NxClothDesc& desc) {
    if (desc.clothMesh == nullptr) return false;
    m_Cloth = scene.createCloth(desc);
    if (m_Cloth == nullptr) {
        if (NxPhysicsSDK* sdk = GetPhysicsSDK()) sdk->releaseClothMesh(*desc.clothMesh);
        return false;
    }
    m_ClothScene = &scene;
    return true;
}

// With a render layout the separate arrays are returned, otherwise the ones the kit writes. The
// three getters test the same flag, so positions, normals and indices belong together.
const Vector3f* Morva::Cloth::GetRenderPositions() const {
    return m_HasRemap ? m_RenderPositions.data() : m_Positions.data();
}
const Vector3f* Morva::Cloth::GetRenderNormals() const {
    return m_HasRemap ? m_RenderNormals.data() : m_Normals.data();
}
const uint16_t* Morva::Cloth::GetRenderIndices() const {
    return m_HasRemap ? m_RenderIndices.data() : m_Indices.data();
}

// Brings the render arrays up to date in three steps: grow a render vertex for each newly torn
// one, copy positions and normals across, and rebuild the triangles if something tore.
void Morva::Cloth::ProcessMeshForRenderer() {
    if (m_Cloth == nullptr) return;
    const uint32_t positionsHeld = uint32_t(m_Positions.size());
    const uint32_t kitCount = std::min(m_KitVertexCount, positionsHeld);
    bool torn = false;
    if (kitCount > m_WeldedVertexCount) {
        // Goes in ascending order because m_WeldedToRender grows by one entry per vertex. A vertex
        // torn from another torn vertex then finds its parent's entry already there.
        for (uint32_t v = m_WeldedVertexCount; v < kitCount; ++v) {
            // The kit names the vertex each new one tore from; an unknown parent lends the first.
            uint32_t parent = v < m_ParentIndices.size() && v < m_KitParentCount ? m_ParentIndices[v] : 0;
            if (parent >= m_WeldedToRender.size()) parent = 0;
            const uint32_t from = m_WeldedToRender.empty() ? 0 : m_WeldedToRender[parent];
            uint32_t render = v;
            if (m_HasRemap) {
                // The new vertex goes behind the render vertices in use. With 120 render and 100
                // welded vertices, welded vertex 100 becomes render vertex 120 and m_Remap[120] is
                // 100.
                render = m_RenderVertexCount;
                if (render >= m_RenderPositions.size()) break;  // no room: the vertex is not drawn
                m_Remap.push_back(uint16_t(v));
            }
            m_WeldedToRender.push_back(render);
            // The torn vertex inherits the attributes of its parent, which keeps the attribute
            // arrays as long as the render vertices. For a channel the mesh lacks the array is
            // empty and the test skips it.
            if (from < m_UV.size()) m_UV.push_back(m_UV[from]);
            if (from < m_UV2.size()) m_UV2.push_back(m_UV2[from]);
            if (from < m_Colors.size()) m_Colors.push_back(m_Colors[from]);
            if (from < m_Tangents.size()) m_Tangents.push_back(m_Tangents[from]);
            ++m_RenderVertexCount;
            // Advanced inside the loop, so after a break the count covers just the vertices that
            // received a render vertex.
            m_WeldedVertexCount = v + 1;
            torn = true;
        }
        if (!m_HasRemap) m_WeldedVertexCount = kitCount;
    }
    // The kit's own arrays are what is drawn, so the counts are enough and nothing needs copying.
    if (!m_HasRemap) {
        m_RenderVertexCount = m_WeldedVertexCount;
        m_RenderIndexCount = std::min(m_KitIndexCount, uint32_t(m_Indices.size()));
        return;
    }
    // Mesh vertices on a seam read the same welded vertex, so the seam stays closed although its
    // UVs differ.
    for (uint32_t r = 0; r < m_RenderVertexCount && r < m_Remap.size(); ++r) {
        const uint32_t w = m_Remap[r];
        if (w >= positionsHeld) continue;
        m_RenderPositions[r] = m_Positions[w];
        m_RenderNormals[r] = m_Normals[w];
    }
    // Corners change just when something tears, so the previous render triangles still hold.
    if (!torn) return;
    // The kit rewrites the corners of torn triangles to their new welded vertices (and may add
    // triangles): each render corner follows its welded corner, through the mesh's own vertex when
    // that still names it, else through the render vertex grown for it. A triangle with a corner
    // outside the render arrays is dropped.
    const uint32_t kitIndices = std::min(m_KitIndexCount, uint32_t(m_Indices.size())) / 3 * 3;
    uint32_t out = 0;
    for (uint32_t t = 0; t < kitIndices; t += 3) {
        uint16_t corners[3];
        bool keep = true;
        for (uint32_t c = 0; c < 3 && keep; ++c) {
            const uint32_t w = m_Indices[t + c];
            const uint32_t j = t + c;
            // Say mesh corner 7 maps to welded vertex 5. While the kit still names 5, the corner
            // stays 7 and keeps its own UV. Once the kit names torn vertex 100, the second branch
            // takes that vertex's render vertex instead.
            if (j < m_MeshIndices.size() && m_MeshIndices[j] < m_Remap.size() && m_Remap[m_MeshIndices[j]] == w) {
                corners[c] = m_MeshIndices[j];
            } else if (w < m_WeldedToRender.size() && m_WeldedToRender[w] < m_RenderVertexCount) {
                corners[c] = uint16_t(m_WeldedToRender[w]);
            } else {
                keep = false;
            }
        }
        // out does not advance for a dropped triangle, so the next one fills its place and the
        // list stays without gaps.
        if (!keep || out + 3 > m_RenderIndices.size()) continue;
        std::copy(corners, corners + 3, m_RenderIndices.begin() + out);
        out += 3;
    }
    m_RenderIndexCount = out;
}

// --- InteractiveCloth ------------------------------------------------------------------------------

MORVA_IMPLEMENT_OBJECT_CLASS(Morva::InteractiveCloth)

Morva::InteractiveCloth::InteractiveCloth(MemoryLabel label, int creationMode)
    : Cloth(label, creationMode),
      m_Friction(0.5f),
      m_Density(1),
      m_Pressure(0),
      m_CollisionResponse(0),
      m_AttachmentTearFactor(0.5f),
      m_AttachmentResponse(0.2f),
      m_TearFactor(0),
      m_InteractiveFixedNode(this) {}

// This class registers its own node in place of the base's, so it takes that node out here; the
// base destructor releases the kit cloth.
Morva::InteractiveCloth::~InteractiveCloth() { m_InteractiveFixedNode.RemoveFromList(); }

void Morva::InteractiveCloth::Reset() {
    Super::Reset();
    m_Mesh = PPtr<Mesh>();
    m_Friction = 0.5f;
    m_Density = 1;
    m_Pressure = 0;
    m_CollisionResponse = 0;
    m_AttachmentTearFactor = 0.5f;
    m_AttachmentResponse = 0.2f;
    m_TearFactor = 0;
    m_AttachedColliders.clear();
}

template <class TransferFunction>
void Morva::InteractiveCloth::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.Transfer(m_Mesh, "m_Mesh");
    transfer.Transfer(m_Friction, "m_Friction");
    transfer.Transfer(m_Density, "m_Density");
    transfer.Transfer(m_Pressure, "m_Pressure");
    transfer.Transfer(m_CollisionResponse, "m_CollisionResponse");
    transfer.Transfer(m_AttachmentTearFactor, "m_AttachmentTearFactor");
    transfer.Transfer(m_AttachmentResponse, "m_AttachmentResponse");
    transfer.Transfer(m_TearFactor, "m_TearFactor");
    transfer.Transfer(m_AttachedColliders, "m_AttachedColliders");
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(Morva::InteractiveCloth)

void Morva::InteractiveCloth::AddToManager() { GetFixedBehaviourManager().AddBehaviour(m_InteractiveFixedNode, -1); }
void Morva::InteractiveCloth::RemoveFromManager() { BaseBehaviourManager::RemoveBehaviour(m_InteractiveFixedNode); }

void Morva::InteractiveCloth::SetMesh(PPtr<Mesh> mesh) {
    m_Mesh = mesh;
    // Create clears the old cloth first, so setting a null mesh just removes it. An inactive
    // object without a cloth waits for AwakeAfterLoad.
    if (m_Cloth != nullptr || (GetGameObjectPtr() != nullptr && GetGameObjectPtr()->IsActiveInHierarchy())) Create();
}

void Morva::InteractiveCloth::SetFriction(float value) {
    m_Friction = ClothClamp(value, kClothUnitClosed);
    m_ParametersChanged = true;
    if (m_Cloth != nullptr) m_Cloth->setFriction(m_Friction);
}
void Morva::InteractiveCloth::SetDensity(float value) {
    m_Density = ClothClamp(value, kClothPositive);
    m_ParametersChanged = true;
    // Density cannot change on a live cloth: it is made again.
    if (m_Cloth != nullptr && m_Cloth->getDensity() != m_Density) Create();
}
void Morva::InteractiveCloth::SetPressure(float value) {
    m_Pressure = ClothClamp(value, kClothNonNegative);
    m_ParametersChanged = true;
    if (m_Cloth == nullptr) return;
    // A torn cloth holds no pressure. The value is stored all the same and takes effect at the
    // next Create, which clears m_Torn.
    const bool on = m_Pressure > 0 && !m_Torn;
    if (on) m_Cloth->setPressure(m_Pressure);
    SetKitFlag(NX_CLF_PRESSURE, on);
}
void Morva::InteractiveCloth::SetCollisionResponse(float value) {
    m_CollisionResponse = ClothClamp(value, kClothNonNegative);
    m_ParametersChanged = true;
    if (m_Cloth == nullptr) return;
    if (m_CollisionResponse > 0) m_Cloth->setCollisionResponseCoefficient(m_CollisionResponse);
    // Zero turns the push back on bodies off through the flag; the coefficient is sent just when
    // it is positive.
    SetKitFlag(NX_CLF_COLLISION_TWOWAY, m_CollisionResponse > 0);
}
void Morva::InteractiveCloth::SetTearFactor(float value) {
    m_TearFactor = ClothClamp(value, kClothNonNegative);
    m_ParametersChanged = true;
    if (m_Cloth == nullptr) return;
    // Whether a cloth can tear is settled when it is made, together with the spare room in the
    // arrays, so crossing 0 either way needs a rebuild. Otherwise the factor goes out with 1
    // added: 0.5 is sent as 1.5.
    if ((m_TearFactor > 0) != ((m_Cloth->getFlags() & NX_CLF_TEARABLE) != 0))
        Create();
    else if (m_TearFactor > 0)
        m_Cloth->setTearFactor(m_TearFactor + 1);
}
void Morva::InteractiveCloth::SetAttachmentTearFactor(float value) {
    m_AttachmentTearFactor = ClothClamp(value, kClothNonNegative);
    m_ParametersChanged = true;
    if (m_Cloth != nullptr && m_AttachmentTearFactor > 0) m_Cloth->setAttachmentTearFactor(m_AttachmentTearFactor + 1);
}
void Morva::InteractiveCloth::SetAttachmentResponse(float value) {
    m_AttachmentResponse = ClothClamp(value, kClothUnitClosed);
    m_ParametersChanged = true;
    if (m_Cloth != nullptr) m_Cloth->setAttachmentResponseCoefficient(m_AttachmentResponse);
}

// The two setters that may rebuild the cloth come last, so a rebuild reads friction, pressure,
// collision response and attachment values that have already been clamped.
void Morva::InteractiveCloth::ApplyInteractiveParameters() {
    SetFriction(m_Friction);
    SetPressure(m_Pressure);
    SetCollisionResponse(m_CollisionResponse);
    SetAttachmentTearFactor(m_AttachmentTearFactor);
    SetAttachmentResponse(m_AttachmentResponse);
    SetTearFactor(m_TearFactor);
    SetDensity(m_Density);
}

void Morva::InteractiveCloth::AwakeAfterLoad(int awakeMode) {
    if (m_Cloth != nullptr) {
        // m_CachedMesh is the mesh the cloth was built from. A difference means the reference
        // changed by loading, without SetMesh.
        if (m_Mesh.Get() != m_CachedMesh) Create();
        ApplyInteractiveParameters();
    }
    Super::AwakeAfterLoad(awakeMode);
}

void Morva::InteractiveCloth::FixedUpdate() {
    Super::FixedUpdate();
    // Notices a tear during simulation, without waiting for a renderer to ask for the mesh.
    if (m_Cloth != nullptr && m_KitVertexCount > m_WeldedVertexCount) {
        m_Torn = true;
        SetKitFlag(NX_CLF_PRESSURE, false);
    }
}

void Morva::InteractiveCloth::ProcessMeshForRenderer() {
    // Must come before the base call, which raises m_WeldedVertexCount to the vertices it has
    // processed and so hides the difference this test relies on.
    if (m_Cloth != nullptr && m_KitVertexCount > m_WeldedVertexCount) {
        m_Torn = true;
        SetKitFlag(NX_CLF_PRESSURE, false);
    }
    Super::ProcessMeshForRenderer();
}

void Morva::InteractiveCloth::PauseSimulation() {
    Super::PauseSimulation();
    // Set even when the cloth was already asleep. A static cloth without collision is not stirred
    // by bodies that move into it during the pause.
    SetKitFlag(NX_CLF_STATIC | NX_CLF_DISABLE_COLLISION, true);
}

void Morva::InteractiveCloth::ResumeSimulation() {
    Super::ResumeSimulation();
    SetKitFlag(NX_CLF_STATIC | NX_CLF_DISABLE_COLLISION, false);
}

// Rebuilds from scratch: releases the old cloth, fills the arrays, describes and creates the new
// one, then attaches the colliders. Without a mesh or a physics scene the component is left
// without a kit cloth.
void Morva::InteractiveCloth::Create() {
    Cleanup();
    m_CachedMesh = m_Mesh.Get();
    if (m_CachedMesh == nullptr) return;
    m_Torn = false;
    const bool tearable = m_TearFactor > 0;
    // A tearable cloth gets twice the vertices and indices, the spare half being for torn ones.
    // The arrays are filled in world space.
    if (!SetupClothMesh(*m_CachedMesh, true, false, tearable ? 2 : 1)) return;
    NxScene* scene = GetPhysicsScene();
    if (scene == nullptr) return;
    NxClothDesc desc;
    // Comes before the fields below because it resets the whole description.
    SetupClothDesc(desc, true);
    desc.density = m_Density;
    desc.pressure = m_Pressure;
    desc.friction = m_Friction;
    desc.collisionResponseCoefficient = m_CollisionResponse;
    desc.attachmentResponseCoefficient = m_AttachmentResponse;
    if (tearable) desc.tearFactor = m_TearFactor + 1;
    desc.attachmentTearFactor = m_AttachmentTearFactor + 1;
    if (m_Pressure > 0) desc.flags |= NX_CLF_PRESSURE;
    if (m_CollisionResponse > 0) desc.flags |= NX_CLF_COLLISION_TWOWAY;
    if (tearable) desc.flags |= NX_CLF_TEARABLE;
    if (!CreateKitCloth(*scene, desc)) return;
    // Attachments belong to the kit cloth and went with the old one, so the serialized list is
    // applied again to each new cloth.
    for (const ClothAttachment& attachment : m_AttachedColliders)
        AttachToCollider(attachment.m_Collider.Get(), attachment.m_TwoWayInteraction, attachment.m_Tearable);
}

// Attaches to the live cloth and does not add to m_AttachedColliders, so a rebuild brings back
// just the listed colliders.
void Morva::InteractiveCloth::AttachToCollider(Collider* collider, bool twoWayInteraction, bool tearable) {
    if (collider == nullptr || m_Cloth == nullptr) return;
    // The collider may not have made its shape yet, for instance when this cloth wakes first, so
    // an active one is asked to do so now. A disabled one without a shape is skipped.
    if (collider->GetShape() == nullptr && collider->IsActiveAndEnabled()) collider->Create(nullptr);
    NxShape* shape = collider->GetShape();
    if (shape == nullptr) return;
    m_Cloth->attachToShape(
        shape, (twoWayInteraction ? NX_CLOTH_ATTACHMENT_TWOWAY : 0u) | (tearable ? NX_CLOTH_ATTACHMENT_TEARABLE : 0u));
    // Makes the next FixedUpdate wake the cloth so the attachment takes hold, unless it is paused.
    m_ParametersChanged = true;
}
