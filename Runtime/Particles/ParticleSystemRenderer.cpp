/*
 * Draws a particle system and every descendant system reached without crossing one that has its
 * own renderer, as camera-facing quads or as meshes. ParticleSystem reaches this code through a
 * table of service functions filled at class initialization, and uses it to hand over bounds and
 * ask about the render mode. A draw first waits for the update jobs, then counts particles
 * recursively. It either reads one system's arrays directly or merges several systems into a
 * temporary world-space block, then evaluates colours and sizes, sorts, and writes geometry into
 * the device's dynamic buffer. Batched draws run the same path but fill one shared chunk.
 */
#include "Runtime/Particles/ParticleSystemRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "Runtime/Camera/BatchRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Intersection.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/TriangleStripUtility.h"
#include "Runtime/Particles/ParticleArrays.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/TrailRenderer.h"
#include "Runtime/Serialization/TransferFunctions.h"

using Morva::ParticleArrays;
using Morva::ParticleGeometryConstants;
using Morva::ParticleRenderData;
using Morva::ParticleRendererSettings;
using Morva::ParticleSystem;
using Morva::ParticleVertex;

namespace {

// Position, normal, colour, uv 0 and tangent.
constexpr uint32_t kParticleQuadChannels = 47;

ParticleSystemRenderer* ParticleRendererOn(Morva::GameObject* gameObject) {
    return gameObject != nullptr ? gameObject->QueryComponent<ParticleSystemRenderer>() : nullptr;
}
ParticleSystem* ParticleSystemOn(Morva::GameObject* gameObject) {
    return gameObject != nullptr ? gameObject->QueryComponent<ParticleSystem>() : nullptr;
}

// Visits the particle systems on the children of a system's transform.
template <class Visit>
void ForEachChildParticleSystem(ParticleSystem& system, Visit&& visit) {
    // Only direct children are visited here; the callers recurse from inside the visitor, which is
    // how deeper levels are reached. A child without a particle system is not visited, so a system
    // below such a child is not found through it.
    Morva::Transform* transform =
        system.GetGameObjectPtr() != nullptr ? system.GetGameObjectPtr()->GetTransform() : nullptr;
    if (transform == nullptr) return;
    for (int i = 0; i < transform->GetChildCount(); ++i) {
        Morva::Transform* child = transform->GetChild(i);
        if (child == nullptr) continue;
        if (ParticleSystem* childSystem = ParticleSystemOn(child->GetGameObjectPtr())) visit(*childSystem);
    }
}

// A child system with its own renderer draws itself.
bool ParticleSystemDrawnByItself(ParticleSystem& system, bool isRoot) {
    // The root is exempt because it is the system whose renderer is doing the drawing. Counting,
    // gathering, bounds and axis setup all use this same test, and they have to agree: a system
    // that is counted but not gathered would leave unfilled places in the merged block.
    return !isRoot && ParticleRendererOn(system.GetGameObjectPtr()) != nullptr;
}

// The renderer's render data for the whole draw, with the sheet indices the system evaluates.
void EvaluateParticleRenderData(ParticleSystem& system, const ParticleArrays& particles, ParticleRenderData& data,
                                size_t first, size_t end) {
    // The range is clamped both to the particles present and to the capacity of the render data,
    // so a stale count cannot index past either one.
    end = std::min(end, std::min(particles.GetSize(), data.capacity));
    if (first >= end) return;
    // In a merged draw the sheet indices are not allocated up front. The first system with an
    // enabled sheet module makes them appear, and RenderInternal later reads their presence to set
    // usesSheetIndex.
    if (system.GetUVModule().enabled) data.AllocateSheetIndices();
    system.EvaluateRenderData(particles, data.colors, data.sizes, first, end, data.sheetIndices);
}

// Copies one system into the merged arrays at offset, evaluates it there, then recurses. The
// offset is shared by reference, so systems lie one after another in depth-first order: a root
// with 30 particles fills 0 to 29 and a child with 20 fills 30 to 49.
void GatherParticlesRec(ParticleSystem& system, ParticleArrays& merged, ParticleRenderData& data, size_t& offset,
                        bool withAxis, bool isRoot) {
    if (ParticleSystemDrawnByItself(system, isRoot)) return;
    ParticleArrays& source = system.GetParticles();
    // A system that grew since the counting is left out rather than written past the block.
    const size_t n = source.GetSize() <= merged.GetSize() - offset ? source.GetSize() : 0;
    if (n > 0) {
        // The source needs its axis channel before AppendFrom is asked to copy it.
        if (withAxis) source.SetUsesAxisOfRotation();
        merged.AppendFrom(source, offset, withAxis, false);
        // Systems that move with their transform store local positions, so they are brought to
        // world space here. The others are already in world space and are copied unchanged. After
        // this step one view matrix fits the whole merged block.
        if (system.GetSettings().moveWithTransform) {
            Morva::Transform* transform = system.GetGameObjectPtr()->GetTransform();
            const Matrix4x4f m = transform != nullptr ? transform->GetLocalToWorldMatrixNoScale() : Matrix4x4f();
            for (size_t i = offset; i < offset + n; ++i) {
                merged.position[i] = m.MultiplyPoint3(merged.position[i]);
                merged.velocity[i] = m.MultiplyVector3(merged.velocity[i]);
                merged.animatedVelocity[i] = m.MultiplyVector3(merged.animatedVelocity[i]);
                if (withAxis && merged.UsesAxisOfRotation())
                    merged.axisOfRotation[i] = m.MultiplyVector3(merged.axisOfRotation[i]);
            }
        }
        // Evaluation happens per system, before the next one is appended, because each system
        // applies its own colour, size and sheet modules to its own range.
        EvaluateParticleRenderData(system, merged, data, offset, offset + n);
        offset += n;
    }
    ForEachChildParticleSystem(
        system, [&](ParticleSystem& child) { GatherParticlesRec(child, merged, data, offset, withAxis, false); });
}

// Mesh batches go into the device's dynamic buffer, each drawn with the saved view and the draw's world.
class ParticleDeviceMeshSink final : public Morva::ParticleMeshSink {
  public:
    // The matrices are copied but the channel assignments are kept by reference, so the sink must
    // not outlive the draw call that supplied them.
    ParticleDeviceMeshSink(const ChannelAssigns& channels, const Matrix4x4f& view, const Matrix4x4f& world)
        : m_Channels(channels), m_View(view), m_World(world) {}
    bool GetChunk(uint32_t channelMask, uint32_t vertices, uint32_t indices, void** outVertices,
                  uint16_t** outIndices) override {
        void* indexPointer = nullptr;
        if (!GetGfxDevice().GetDynamicVBO().GetChunk(channelMask, vertices, indices, kDrawIndexedTriangles, outVertices,
                                                     &indexPointer))
            return false;
        *outIndices = static_cast<uint16_t*>(indexPointer);
        return true;
    }
    void DrawChunk(uint32_t vertices, uint32_t indices) override {
        GfxDevice& device = GetGfxDevice();
        DynamicVBO& vbo = device.GetDynamicVBO();
        // The chunk is released with the counts really written before it is drawn. The matrices
        // are set again for each chunk, so a chunk does not depend on what the device held from
        // the one before.
        vbo.ReleaseChunk(vertices, indices);
        device.SetViewMatrix(m_View.GetPtr());
        device.SetWorldMatrix(m_World.GetPtr());
        vbo.DrawChunk(m_Channels);
    }

  private:
    const ChannelAssigns& m_Channels;
    Matrix4x4f m_View;
    Matrix4x4f m_World;
};

// The usable cached meshes as records (empty or vertex-less meshes, and meshes whose indices point
// past their vertices, are left out).
int BuildParticleMeshRecords(const ParticleSystemRenderer& renderer, Morva::ParticleMeshRecord* records) {
    static Vector3f s_ZeroNormal(0, 0, 0);
    static Vector4f s_ZeroTangent(0, 0, 0, 0);
    static ColorRGBA32 s_White(255, 255, 255, 255);
    static Vector2f s_ZeroUV(0, 0);
    int count = 0;
    for (int j = 0; j < ParticleSystemRenderer::kMaxMeshes; ++j) {
        const std::vector<uint16_t>& indices = renderer.GetCachedIndices(j);
        Morva::Mesh* mesh = renderer.GetCachedMesh(j);
        if (indices.empty() || mesh == nullptr) break;
        VertexData& vd = mesh->GetVertexData();
        if (vd.GetDataPtr() == nullptr) break;
        const uint32_t vertexCount = mesh->GetVertexCount();
        const uint16_t highest = *std::max_element(indices.begin(), indices.end());
        // Index values must stay below the vertex count: with 24 vertices a highest index of 23
        // passes and 24 is rejected. Skipping leaves count unchanged, so the next usable mesh
        // takes the same record and the records stay contiguous.
        if (vertexCount == 0 || highest >= vertexCount) continue;
        Morva::ParticleMeshRecord& r = records[count];
        r.vertexCount = vertexCount;
        r.position = vd.MakeStrideIterator<Vector3f>(kShaderChannelVertex);
        if (r.position.IsNull()) continue;
        r.normal = vd.MakeStrideIterator<Vector3f>(kShaderChannelNormal);
        // A stride of 0 makes the iterator return the same element for every vertex, so the
        // geometry code can read all channels without testing which ones exist.
        if (r.normal.IsNull()) r.normal = StrideIterator<Vector3f>(&s_ZeroNormal, 0);
        r.tangent = vd.MakeStrideIterator<Vector4f>(kShaderChannelTangent);
        if (r.tangent.IsNull()) r.tangent = StrideIterator<Vector4f>(&s_ZeroTangent, 0);
        r.color = vd.MakeStrideIterator<ColorRGBA32>(kShaderChannelColor);
        if (r.color.IsNull()) r.color = StrideIterator<ColorRGBA32>(&s_White, 0);
        r.uv = vd.MakeStrideIterator<Vector2f>(kShaderChannelTexCoord0);
        if (r.uv.IsNull()) r.uv = StrideIterator<Vector2f>(&s_ZeroUV, 0);
        // The record borrows the renderer's cached index list and the mesh's vertex data. It is
        // valid only until UpdateCachedMeshes or OnMeshDeleted changes the cache, or the mesh data
        // changes.
        r.indices = indices.data();
        r.indexCount = uint32_t(indices.size());
        ++count;
    }
    return count;
}

void ParticleRendererMeshDeleted(Morva::Object* receiver, int, MessageData& data) {
    // The message data is read as a mesh only when its type says so. Otherwise null is passed on,
    // which OnMeshDeleted takes as an order to drop every cached mesh.
    Morva::Mesh* mesh =
        data.type == Morva::Mesh::kClassID ? reinterpret_cast<Morva::Mesh*>(data.data.pointer) : nullptr;
    static_cast<ParticleSystemRenderer*>(receiver)->OnMeshDeleted(mesh);
}

// --- What the particle system asks of its renderer -----------------------------------------------

int ParticleServiceRenderMode(ParticleSystem& system) {
    ParticleSystemRenderer* renderer = ParticleRendererOn(system.GetGameObjectPtr());
    return renderer != nullptr ? renderer->GetRenderMode() : -1;
}
bool ParticleServiceInScene(ParticleSystem& system) {
    ParticleSystemRenderer* renderer = ParticleRendererOn(system.GetGameObjectPtr());
    return renderer != nullptr && renderer->IsInScene();
}
// The center and extents passed in are ignored. The box is rebuilt from the run states of the
// system and its renderer-less children, so a child's particles also count towards the renderer's
// bounds.
void ParticleServiceSetBounds(ParticleSystem& system, const Vector3f&, const Vector3f&) {
    ParticleSystemRenderer* renderer = ParticleRendererOn(system.GetGameObjectPtr());
    if (renderer == nullptr) return;
    const float inf = std::numeric_limits<float>::infinity();
    Vector3f lo(inf, inf, inf), hi(-inf, -inf, -inf);
    ParticleSystemRenderer::CombineBoundsRec(system, lo, hi, true);
    // Converts corners to center and half size: lo (-1, 0, 0) and hi (3, 2, 0) give center (1, 1,
    // 0) and extents (2, 1, 0).
    renderer->SetLocalAABB((lo + hi) * 0.5f, (hi - lo) * 0.5f);
}
void ParticleServiceStretchScales(ParticleSystem& system, float& velocityScale, float& lengthScale) {
    ParticleSystemRenderer* renderer = ParticleRendererOn(system.GetGameObjectPtr());
    // Without a renderer both outputs keep the values the caller put in them.
    if (renderer == nullptr) return;
    velocityScale = renderer->GetSettings().velocityScale;
    lengthScale = renderer->GetSettings().lengthScale;
}
// Having no game object, or already having a renderer, counts as success. False is returned only
// when adding the component fails, with the reason written to error.
bool ParticleServiceAddRenderer(ParticleSystem& system, std::string& error) {
    Morva::GameObject* gameObject = system.GetGameObjectPtr();
    if (gameObject == nullptr || ParticleRendererOn(gameObject) != nullptr) return true;
    Morva::Component* added = AddComponentWithChecks(*gameObject, ParticleSystemRenderer::kClassID, nullptr, &error);
    if (added == nullptr) return false;
    auto* renderer = static_cast<ParticleSystemRenderer*>(added);
    // Makes sure slot 0 exists before it is written; the new renderer starts with an empty
    // material reference there.
    if (renderer->GetMaterialCount() < 1) renderer->SetMaterialCount(1);
    renderer->SetMaterialRaw(0, PPtr<Morva::Material>());
    return true;
}

// Mesh mode is kept out of batching because RenderInternal sends meshes through their own device
// chunks and ignores the shared vertex chunk that a batch hands it.
bool ParticleRendererCanBatch(BaseRenderer& renderer) {
    return static_cast<ParticleSystemRenderer&>(static_cast<Morva::Renderer&>(renderer)).GetRenderMode() !=
           ParticleRendererSettings::kMesh;
}

}  // namespace

MORVA_IMPLEMENT_OBJECT_CLASS(ParticleSystemRenderer)

ParticleSystemRenderer::ParticleSystemRenderer(MemoryLabel label, int creationMode)
    : Morva::Renderer(kRendererParticleSystem, label, creationMode),
      m_MeshNodes{
          ObjectListNode(static_cast<Morva::Component*>(this)), ObjectListNode(static_cast<Morva::Component*>(this)),
          ObjectListNode(static_cast<Morva::Component*>(this)), ObjectListNode(static_cast<Morva::Component*>(this))} {
    m_LocalBounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    // Invisible until its system hands over the first bounds.
    m_Visible = false;
}

ParticleSystemRenderer::~ParticleSystemRenderer() {
    // The nodes sit in the user lists of meshes that can outlive this renderer, so they must leave
    // those lists before their memory goes away.
    for (ObjectListNode& node : m_MeshNodes) node.Unlink();
}

// The quoted names are the keys of the stored data, so renaming one cuts the link to values saved
// under it. A remapping pass is only concerned with object references, which is why the plain
// settings are skipped there while the four meshes are still visited.
template <class TransferFunction>
void ParticleSystemRenderer::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    if constexpr (!TransferFunction::kIsRemapping) {
        transfer.Transfer(m_Settings.renderMode, "m_RenderMode");
        transfer.Transfer(m_Settings.maxParticleSize, "m_MaxParticleSize");
        transfer.Transfer(m_Settings.cameraVelocityScale, "m_CameraVelocityScale");
        transfer.Transfer(m_Settings.velocityScale, "m_VelocityScale");
        transfer.Transfer(m_Settings.lengthScale, "m_LengthScale");
        transfer.Transfer(m_Settings.sortingFudge, "m_SortingFudge");
        transfer.Transfer(m_Settings.normalDirection, "m_NormalDirection");
        transfer.Transfer(m_Settings.sortMode, "m_SortMode");
    }
    transfer.Transfer(m_Meshes[0], "m_Mesh");
    transfer.Transfer(m_Meshes[1], "m_Mesh1");
    transfer.Transfer(m_Meshes[2], "m_Mesh2");
    transfer.Transfer(m_Meshes[3], "m_Mesh3");
}

MORVA_IMPLEMENT_OBJECT_SERIALIZE(ParticleSystemRenderer)

void ParticleSystemRenderer::InitializeClass() {
    // Asks for mesh deletion messages so that cached mesh pointers are dropped before a draw can
    // use them.
    Morva::GameObject::RegisterMessageHandler(kClassID, kDidDeleteMesh, &ParticleRendererMeshDeleted,
                                              Morva::Mesh::kClassID);
    SetBatchedDrawFunction(kRendererParticleSystem, &ParticleSystemRenderer::RenderMultiple, &ParticleRendererCanBatch);
    Morva::ParticleRendererServices& services = Morva::GetParticleRendererServices();
    services.getRenderMode = &ParticleServiceRenderMode;
    services.isInRendererScene = &ParticleServiceInScene;
    services.setLocalBounds = &ParticleServiceSetBounds;
    services.getStretchScales = &ParticleServiceStretchScales;
    services.addRenderer = &ParticleServiceAddRenderer;
}

void ParticleSystemRenderer::CleanupClass() {
    SetBatchedDrawFunction(kRendererParticleSystem, nullptr);
    // Puts the table back to its default null entries, so no function pointer of this class stays
    // installed after cleanup.
    Morva::GetParticleRendererServices() = Morva::ParticleRendererServices();
}

// --- Object slots ---------------------------------------------------------------------------------

void ParticleSystemRenderer::AwakeAfterLoad(int awakeMode) {
    Super::AwakeAfterLoad(awakeMode);
    // The cached pointers and index lists are derived from m_Meshes and are not serialized, so
    // they are rebuilt after each load.
    UpdateCachedMeshes();
}

void ParticleSystemRenderer::CheckConsistency() {
    Super::CheckConsistency();
    m_Settings.CheckConsistency();
}

void ParticleSystemRenderer::Reset() {
    Super::Reset();
    m_Settings = ParticleRendererSettings();
    for (PPtr<Morva::Mesh>& mesh : m_Meshes) mesh = PPtr<Morva::Mesh>();
    m_LocalBounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
}

void ParticleSystemRenderer::RendererBecameVisible() {
    Super::RendererBecameVisible();
    // Visibility changes are passed on to the system, which has its own handlers for them. A
    // renderer whose game object has no particle system just skips this.
    if (ParticleSystem* system = GetParticleSystem()) system->OnRendererBecameVisible();
}

void ParticleSystemRenderer::RendererBecameInvisible() {
    Super::RendererBecameInvisible();
    if (ParticleSystem* system = GetParticleSystem()) system->OnRendererBecameInvisible();
}

ParticleSystem* ParticleSystemRenderer::GetParticleSystem() const { return ParticleSystemOn(GetGameObjectPtr()); }

// --- Mesh cache -----------------------------------------------------------------------------------

void ParticleSystemRenderer::UpdateCachedMeshes() {
    // Counts the filled cache slots separately from the source slots, so the cache has no gaps
    // after a rebuild: meshes in source slots 0 and 2 land in cache slots 0 and 1.
    int slot = 0;
    for (int j = 0; j < kMaxMeshes; ++j) {
        // All slots are emptied and unlinked before any is filled. The refill may write fewer
        // slots than last time, and its test for duplicates must not meet old pointers.
        m_CachedMeshes[j] = nullptr;
        m_MeshNodes[j].Unlink();
        m_CachedIndices[j].clear();
    }
    for (int j = 0; j < kMaxMeshes; ++j) {
        Morva::Mesh* mesh = m_Meshes[j].Get();
        // Only meshes with exactly one submesh are taken, since a single index list is cached for
        // each slot.
        if (mesh == nullptr || mesh->GetSubMeshCount() != 1) continue;
        const int i = slot++;
        m_CachedMeshes[i] = mesh;
        std::vector<uint16_t>& list = m_CachedIndices[i];
        const SubMesh& sub = mesh->GetSubMesh(0);
        const uint16_t* source = mesh->GetSubMeshBuffer16(0);
        const int count = int(sub.indexCount);
        if (source != nullptr && sub.topology == kPrimitiveTriangles) {
            // The indices are copied as a triangle list, so drawing does not depend on the mesh's
            // own topology. For any topology other than triangles or strips the list stays empty.
            list.assign(source, source + count);
        } else if (source != nullptr && sub.topology == kPrimitiveTriangleStripDeprecated) {
            // The list is sized first because the conversion writes straight into its storage,
            // three indices for each triangle counted.
            list.resize(size_t(CountStripTriangles(source, count)) * 3);
            if (!list.empty()) ConvertStripToTriangles(source, count, list.data());
        }
        // One node per mesh: a second slot holding the same mesh does not join its users again.
        bool linked = false;
        for (int k = 0; k < i; ++k) linked = linked || m_CachedMeshes[k] == mesh;
        if (!linked) mesh->AddUser(m_MeshNodes[i]);
    }
}

void ParticleSystemRenderer::OnMeshDeleted(Morva::Mesh* mesh) {
    for (int j = 0; j < kMaxMeshes; ++j) {
        // Null matches every filled slot. With a given mesh the loop goes on after the first
        // match, because the same mesh may fill several slots.
        if (m_CachedMeshes[j] == nullptr || (mesh != nullptr && m_CachedMeshes[j] != mesh)) continue;
        m_CachedMeshes[j] = nullptr;
        m_CachedIndices[j].clear();
        m_MeshNodes[j].Unlink();
    }
}

// --- Bounds ---------------------------------------------------------------------------------------

void ParticleSystemRenderer::SetLocalAABB(const Vector3f& center, const Vector3f& extents) {
    // Storing the box is not enough: the renderer is marked dirty so its transform info is
    // recomputed, and it asks for per-frame updates, in which UpdateRenderer makes it visible.
    m_LocalBounds = AABB(center, extents);
    SetDirty();
    SetNeedsPerFrameUpdate(true);
}

// Gathers the boxes of the root and its renderer-less descendants. The root's box replaces min and
// max, so their starting values do not matter; each later box only widens the result.
void ParticleSystemRenderer::CombineBoundsRec(ParticleSystem& system, Vector3f& min, Vector3f& max, bool isRoot) {
    if (ParticleSystemDrawnByItself(system, isRoot)) return;
    const Morva::ParticleSystemRunState& state = system.GetRunState();
    AABB box((state.minBounds + state.maxBounds) * 0.5f, (state.maxBounds - state.minBounds) * 0.5f);
    if (!system.GetSettings().moveWithTransform) {
        // The box is in world space: bring it into the root renderer's frame.
        ParticleSystemRenderer* root = nullptr;
        // Climbs from the system itself to the nearest object with a particle renderer. The
        // recursion never enters a child that has its own renderer, so for a child this climb ends
        // at the renderer being computed.
        for (Morva::GameObject* go = system.GetGameObjectPtr(); go != nullptr;) {
            root = ParticleRendererOn(go);
            if (root != nullptr) break;
            Morva::Transform* parent = go->GetTransform() != nullptr ? go->GetTransform()->GetParent() : nullptr;
            go = parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
        }
        Morva::Transform* frame = root != nullptr ? root->GetTransformForRendering() : nullptr;
        // Undoes position and rotation only, which is exactly what ComputeWorldAABB applies later.
        // With an unrotated renderer at x = 10, a world box from 9 to 11 is stored as -1 to 1 and
        // comes back as 9 to 11.
        if (frame != nullptr) box = InverseTransformAABBByRotation(box, frame->GetPosition(), frame->GetRotation());
    }
    if (isRoot) {
        min = box.GetMin();
        max = box.GetMax();
    } else {
        min = Min(min, box.GetMin());
        max = Max(max, box.GetMax());
    }
    ForEachChildParticleSystem(system, [&](ParticleSystem& child) { CombineBoundsRec(child, min, max, false); });
}

void ParticleSystemRenderer::UpdateLocalAABB() { m_TransformInfo.localAABB = m_LocalBounds; }

AABB ParticleSystemRenderer::ComputeWorldAABB() const {
    Morva::Transform* transform = GetTransformForRendering();
    if (transform == nullptr) return m_LocalBounds;
    return TransformAABBByRotation(m_LocalBounds, transform->GetPosition(), transform->GetRotation());
}

void ParticleSystemRenderer::UpdateTransformInfo() {
    Morva::Transform* transform = GetTransformForRendering();
    TransformInfo& info = m_TransformInfo;
    // The matrix is refreshed only when the transform changed, but the boxes below are recomputed
    // on every call because particles move even when the transform does not.
    if (m_TransformDirty) {
        info.invScale = 1.0f;
        if (transform != nullptr)
            info.transformType = transform->GetLocalToWorldMatrixWithType(info.worldMatrix);
        else {
            info.worldMatrix.SetIdentity();
            info.transformType = 0;
        }
    }
    UpdateLocalAABB();
    // Particles carry no scale: the box moves with the position and rotation only.
    info.worldAABB = ComputeWorldAABB();
}

void ParticleSystemRenderer::UpdateRenderer() {
    if (GetParticleSystem() != nullptr) {
        // The renderer starts hidden, so this is where it first shows. Once the system is gone,
        // the other branch ends the per-frame updates that SetLocalAABB asked for.
        if (!m_Visible) SetVisible(true);
        SetDirty();
    } else {
        SetNeedsPerFrameUpdate(false);
    }
    Super::UpdateRenderer();
}

// --- Counting and channels of renderer-less children ----------------------------------------------

void ParticleSystemRenderer::GetParticleCountRec(int& count, ParticleSystem& system, bool isRoot) {
    if (ParticleSystemDrawnByItself(system, isRoot)) return;
    // Adds to count instead of setting it, so callers must start from zero.
    count += system.GetParticleCount();
    ForEachChildParticleSystem(system, [&](ParticleSystem& child) { GetParticleCountRec(count, child, false); });
}

void ParticleSystemRenderer::SetUsesAxisOfRotationRec(ParticleSystem& system, bool isRoot) {
    if (ParticleSystemDrawnByItself(system, isRoot)) return;
    system.GetParticles().SetUsesAxisOfRotation();
    ForEachChildParticleSystem(system, [&](ParticleSystem& child) { SetUsesAxisOfRotationRec(child, false); });
}

// --- Drawing --------------------------------------------------------------------------------------

bool ParticleSystemRenderer::HasNothingToDraw() {
    // The counts are the update jobs' to write.
    ParticleSystem::FinishUpdateJobs();
    ParticleSystem* system = GetParticleSystem();
    if (system == nullptr) return true;
    int total = 0;
    GetParticleCountRec(total, *system, true);
    return total == 0;
}

void ParticleSystemRenderer::Render(int, const ChannelAssigns& channels) {
    ParticleSystem::FinishUpdateJobs();
    ParticleSystem* system = GetParticleSystem();
    // A direct draw needs a current camera. RenderInternal itself can work without one, which
    // matters only for batches that call it directly.
    if (system == nullptr || GetCurrentRenderCamera() == nullptr) return;
    int total = 0;
    GetParticleCountRec(total, *system, true);
    if (total == 0) return;
    RenderInternal(*system, *this, channels, nullptr, total);
}

// Draws one system, with its renderer-less children if they hold particles. With externalVertices
// set, quads are written there and the caller submits them; with null, this function gets and
// draws its own chunks. The update jobs must be finished, and totalCount must come from
// GetParticleCountRec.
void ParticleSystemRenderer::RenderInternal(ParticleSystem& system, ParticleSystemRenderer& renderer,
                                            const ChannelAssigns& channels, ParticleVertex* externalVertices,
                                            int totalCount) {
    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f view(device.GetViewMatrix());
    const ParticleRendererSettings& settings = renderer.m_Settings;
    const bool meshMode = settings.renderMode == ParticleRendererSettings::kMesh;
    const size_t n = size_t(system.GetParticleCount());
    // A total above the system's own count means that children contribute. A root with 30
    // particles and a child with 20 gives 50 > 30 and is merged; if the children are empty the
    // total is 30 and the system's arrays are used directly, without a copy.
    const bool merged = totalCount > 0 && size_t(totalCount) > n;
    size_t count = merged ? size_t(totalCount) : n;
    // An external chunk holds exactly the counted particles.
    if (externalVertices != nullptr) count = std::min(count, size_t(std::max(totalCount, 0)));
    if (count == 0) return;

    // Mesh particles need an axis of rotation, so the channel is switched on in every system
    // taking part before any array is read.
    if (meshMode) SetUsesAxisOfRotationRec(system, true);

    // Merged draws copy every system's particles, in world space, into one temporary block.
    ParticleArrays mergedArrays;
    void* mergedBlock = nullptr;
    ParticleArrays* particles = &system.GetParticles();
    if (merged) {
        if (meshMode) mergedArrays.SetUsesAxisOfRotation();
        const size_t bytes = ParticleArrays::GetBufferBytes(count, false, meshMode, 0);
        // aligned_alloc expects a size that is a multiple of the alignment, so the byte count is
        // rounded up to 16: 100 becomes 112. Returning on failure is possible here because nothing
        // else has been allocated yet.
        mergedBlock = std::aligned_alloc(16, (bytes + 15) & ~size_t(15));
        if (mergedBlock == nullptr) return;
        mergedArrays.AttachBuffer(mergedBlock, count);
        particles = &mergedArrays;
    }

    // Stays identity for merged draws and for world-space systems, whose positions need no further
    // transform. Otherwise it carries position and rotation without scale.
    Matrix4x4f world;
    if (!merged && system.GetSettings().moveWithTransform) {
        Morva::Transform* transform =
            system.GetGameObjectPtr() != nullptr ? system.GetGameObjectPtr()->GetTransform() : nullptr;
        if (transform != nullptr) world = transform->GetLocalToWorldMatrixNoScale();
    }

    ParticleRenderData data;
    data.Allocate(count, !merged && system.GetUVModule().enabled);
    if (merged) {
        size_t offset = 0;
        GatherParticlesRec(system, mergedArrays, data, offset, meshMode, true);
        // The colours and sizes were already evaluated per system, so they are passed along to be
        // reordered together with the particles. Positions are in world space, which makes the
        // view matrix enough for sorting.
        if (settings.sortMode != 0) Morva::SortParticles(settings.sortMode, view, mergedArrays, &data);
    } else {
        if (settings.sortMode != 0) {
            Matrix4x4f viewWorld;
            // Here the positions may be local, so they are sorted by view times world. The sort
            // works on the system's own arrays, and evaluation comes after it, so there is no
            // render data to reorder yet.
            MultiplyMatrices3x4(view, world, viewWorld);
            Morva::SortParticles(settings.sortMode, viewWorld, *particles, nullptr);
        }
        EvaluateParticleRenderData(system, *particles, data, 0, count);
    }

    ParticleGeometryConstants constants;
    int tilesX = 1, tilesY = 1;
    system.GetTextureSheetTiles(tilesX, tilesY);
    constants.Setup(view, world, settings, tilesX, tilesY);
    constants.usesSheetIndex = data.sheetIndices != nullptr;
    Morva::Camera* camera = GetCurrentRenderCamera();
    if (camera != nullptr) {
        constants.cameraVelocity = view.MultiplyVector3(camera->GetVelocity());
        // The largest allowed particle width, measured at the far plane. An orthographic view is
        // equally wide at every depth, so there it serves as a constant limit.
        const float width = camera->GetFarPlaneWorldWidth() * settings.maxParticleSize;
        if (camera->GetOrthographic()) {
            constants.sizeConstant = width;
            constants.sizeFactor = 0.0f;
        } else {
            constants.sizeConstant = 0.0f;
            // A perspective view widens in proportion to depth, so the limit is stored per unit of
            // depth. A width of 500 with a far plane at 1000 gives -0.5. A far distance of zero
            // gives 0 instead of a division by zero.
            constants.sizeFactor = camera->GetFar() != 0.0f ? -width / camera->GetFar() : 0.0f;
        }
    } else {
        // No camera (an external batch drawn without one): no limit.
        constants.sizeConstant = std::numeric_limits<float>::max();
    }
    for (int j = 0; j < kMaxMeshes; ++j) {
        constants.meshIndices[j].indices = renderer.m_CachedIndices[j].data();
        constants.meshIndices[j].count = uint32_t(renderer.m_CachedIndices[j].size());
    }

    if (meshMode) {
        Morva::ParticleMeshRecord records[kMaxMeshes];
        const int recordCount = BuildParticleMeshRecords(renderer, records);
        // The mask depends on which channels the shader reads. A negative result means that
        // combination is not supported, so an error is logged and no mesh is drawn.
        const int mask = Morva::ComputeParticleNormalTangentMask(channels.GetSourceMap());
        if (mask < 0) {
            ErrorString("Invalid normalTangentMask");
        } else if (recordCount > 0) {
            ParticleDeviceMeshSink sink(channels, view, world);
            Morva::GenerateMeshParticles(sink, records, recordCount, mask, *particles, data);
            // The sink sets the view matrix for every chunk, so the caller's view is put back once
            // at the end.
            device.SetViewMatrix(view.GetPtr());
        }
    } else if (settings.renderMode >= 0 && settings.renderMode <= 3) {
        if (externalVertices != nullptr) {
            Morva::GenerateParticleGeometry(externalVertices, constants, *particles, data, 0, count);
        } else {
            DynamicVBO& vbo = device.GetDynamicVBO();
            const Matrix4x4f identity;
            for (size_t first = 0; first < count;) {
                // Large systems are split into chunks of at most kMaxParticlesPerChunk quads, four
                // vertices each and no indices. If the device cannot supply a chunk, the remaining
                // particles are not drawn in this call.
                const size_t batch = std::min(count - first, size_t(kMaxParticlesPerChunk));
                void* vertices = nullptr;
                void* indices = nullptr;
                if (!vbo.GetChunk(kParticleQuadChannels, uint32_t(batch * 4), 0, kDrawQuads, &vertices, &indices))
                    break;
                Morva::GenerateParticleGeometry(static_cast<ParticleVertex*>(vertices), constants, *particles, data,
                                                first, first + batch);
                vbo.ReleaseChunk(uint32_t(batch * 4), 0);
                // The view and world matrices already went into the vertices through the geometry
                // constants, so drawing with the real view would apply it twice. It is restored
                // after each chunk.
                device.SetViewMatrix(identity.GetPtr());
                vbo.DrawChunk(channels);
                device.SetViewMatrix(view.GetPtr());
                first += batch;
            }
        }
    }
    data.Free();
    if (mergedBlock != nullptr) {
        // mergedArrays is destroyed only at the end of the function, after its block has been
        // freed, so it is emptied first.
        mergedArrays.SetSize(0);
        std::free(mergedBlock);
    }
}

// Packs consecutive renderers into groups that fit one chunk. If the limit were 100, counts of 60,
// 30, 40, 250 and 10 would draw as 60 + 30, then 40, then 250 alone, then 10.
void ParticleSystemRenderer::RenderMultiple(const BatchInstance* instances, size_t count,
                                            const ChannelAssigns& channels) {
    ParticleSystem::FinishUpdateJobs();
    auto particlesOf = [](const BatchInstance& instance) {
        auto* renderer = static_cast<ParticleSystemRenderer*>(static_cast<Morva::Renderer*>(instance.renderer));
        ParticleSystem* system = renderer->GetParticleSystem();
        int n = 0;
        if (system != nullptr) GetParticleCountRec(n, *system, true);
        return n;
    };
    size_t groupStart = 0;
    int total = 0;
    for (size_t i = 0; i < count;) {
        const int n = particlesOf(instances[i]);
        if (total + n <= kMaxParticlesPerChunk) {
            total += n;
            ++i;
        } else if (total > 0) {
            // The renderer that did not fit is not consumed: i stays put, and the next pass tests
            // it again against an empty group.
            RenderBatch(instances + groupStart, i - groupStart, total, channels);
            groupStart = i;
            total = 0;
        } else {
            // Reached only when a single renderer exceeds the limit by itself. RenderBatch then
            // lets RenderInternal split it into several chunks.
            RenderBatch(instances + i, 1, n, channels);
            ++i;
            groupStart = i;
        }
    }
    if (total > 0) RenderBatch(instances + groupStart, count - groupStart, total, channels);
}

void ParticleSystemRenderer::RenderBatch(const BatchInstance* instances, size_t count, int totalParticles,
                                         const ChannelAssigns& channels) {
    if (count == 0) return;
    GfxDevice& device = GetGfxDevice();
    // The first renderer's property block is applied for the whole group, since the group is
    // submitted as one draw.
    if (MaterialPropertyBlock* block = instances[0].renderer->GetCustomProperties())
        device.SetMaterialProperties(*block);
    const Matrix4x4f view(device.GetViewMatrix());
    DynamicVBO& vbo = device.GetDynamicVBO();
    ParticleVertex* chunk = nullptr;
    // A shared batch writes all its renderers into one chunk and draws once. A total over the
    // limit cannot fit, so each renderer then draws through its own chunks.
    const bool shared = totalParticles <= kMaxParticlesPerChunk;
    if (shared) {
        void* vertices = nullptr;
        void* indices = nullptr;
        if (!vbo.GetChunk(kParticleQuadChannels, uint32_t(totalParticles) * 4, 0, kDrawQuads, &vertices, &indices))
            return;
        chunk = static_cast<ParticleVertex*>(vertices);
    }
    size_t written = 0;
    for (size_t i = 0; i < count; ++i) {
        auto* renderer = static_cast<ParticleSystemRenderer*>(static_cast<Morva::Renderer*>(instances[i].renderer));
        ParticleSystem* system = renderer->GetParticleSystem();
        if (system == nullptr) continue;
        int n = 0;
        GetParticleCountRec(n, *system, true);
        if (n == 0) continue;
        if (shared) {
            // Never past the chunk, whatever changed since the counting.
            n = std::min(n, totalParticles - int(written));
            if (n <= 0) break;
            // Each renderer writes behind the previous one, four vertices per particle: after 30
            // particles the next starts at vertex 120. The shared chunk is still open here, so
            // RenderInternal only fills it and does not ask the device for another.
            RenderInternal(*system, *renderer, channels, chunk + written * 4, n);
            written += size_t(n);
        } else {
            RenderInternal(*system, *renderer, channels, nullptr, n);
        }
    }
    if (shared) {
        // Only the vertices covered by written are released for drawing, which can be fewer than
        // were requested.
        vbo.ReleaseChunk(uint32_t(written * 4), 0);
        const Matrix4x4f identity;
        device.SetViewMatrix(identity.GetPtr());
        vbo.DrawChunk(channels);
        // Each quad is two triangles and four vertices, so 50 particles report 100 and 200. A lone
        // renderer saves no draw call and is not reported as batching.
        if (count >= 2) device.AddBatchingStats(int(written * 2), int(written * 4), int(count));
        device.SetViewMatrix(view.GetPtr());
    }
}

// --- Registration ---------------------------------------------------------------------------------

namespace Morva {
void RegisterParticleSystemRendererClass() {
    static bool s_Registered = false;
    // Makes repeated calls harmless, so the lifecycle callbacks are added once. The flag is a
    // plain bool without locking, so calls must not overlap on different threads.
    if (s_Registered) return;
    s_Registered = true;
    RegisterRendererClasses();
    RegisterTrailRendererClass();
    AddClassLifecycleCallbacks(ParticleSystemRenderer::kClassID, &ParticleSystemRenderer::RegisterClass,
                               &ParticleSystemRenderer::InitializeClass, nullptr,
                               &ParticleSystemRenderer::CleanupClass);
}
}  // namespace Morva
