/*
 * Draws a game object's mesh, singly through Render or in runs through RenderMultiple, which
 * merges neighbouring instances into static or dynamic batches. The renderer caches the mesh
 * pointer and links itself into that mesh's user list, so messages about changed bounds, changed
 * data or deletion reach it and set dirty flags. Those flags are acted on lazily:
 * GetMeshUsedForRendering checks the scale at the next draw and, under non-uniform scale,
 * substitutes a copy with the scale baked into its vertices. Statically batched renderers,
 * recognised by their subset indices, skip that check and draw submeshes of a combined mesh.
 */
#include "Runtime/Meshes/MeshRenderer.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "Runtime/Camera/BatchRenderer.h"
#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Shaders/runtime/MaterialPropertyBlock.h"

namespace {
void MeshRendererTransformChanged(Morva::Object* receiver, int, MessageData& data) {
    static_cast<Morva::MeshRenderer*>(receiver)->OnTransformChangedMask(data.data.intValue);
}
void MeshRendererMeshBoundsChanged(Morva::Object* receiver, int, MessageData&) {
    static_cast<Morva::MeshRenderer*>(receiver)->OnDidModifyMeshBounds();
}
void MeshRendererMeshDeleted(Morva::Object* receiver, int, MessageData&) {
    static_cast<Morva::MeshRenderer*>(receiver)->OnDidModifyMeshDelete();
}
void MeshRendererMeshChanged(Morva::Object* receiver, int, MessageData&) {
    static_cast<Morva::MeshRenderer*>(receiver)->OnDidModifyMesh();
}

// The object is static because GetSubMesh returns a reference, which must outlive the call when a
// mesh has no submeshes.
const SubMesh& MeshRendererEmptySubMesh() {
    static const SubMesh s_Empty;
    return s_Empty;
}

// Bytes per vertex of the packed batch vertices for a channel mask (position, normal, colour, uv, uv2,
// tangent).
uint32_t MeshRendererPackedStride(uint32_t mask) {
    static const uint32_t kSizes[6] = {12, 12, 4, 8, 8, 16};
    // Bit c of the mask selects kSizes[c]: mask 11 (bits 0, 1 and 3) gives 12 + 12 + 8 = 32 bytes.
    uint32_t stride = 0;
    for (int c = 0; c < 6; ++c)
        if ((mask & (1u << c)) != 0) stride += kSizes[c];
    return stride;
}

// Applies to submeshes joining a static run; the first one is not tested, so an oversized submesh
// is still drawn, alone.
constexpr uint32_t kStaticBatchMaxIndices = 49152;
// The first submesh must stay below this, while the running total after a join may reach it
// exactly.
constexpr uint32_t kDynamicBatchMaxIndices = 32000;
// Compared with >=, so a joined batch holds at most 65535 vertices and 16-bit indices can address
// all of them.
constexpr uint32_t kDynamicBatchMaxVertices = 65536;
}  // namespace

MORVA_IMPLEMENT_OBJECT_CLASS(Morva::MeshRenderer)

Morva::MeshRenderer::MeshRenderer(MemoryLabel label, int creationMode)
    : Morva::Renderer(kRendererMesh, label, creationMode), m_MeshNode(static_cast<Morva::Component*>(this)) {}

// Unlinking keeps the mesh's user list from holding a node of a destroyed renderer.
Morva::MeshRenderer::~MeshRenderer() {
    FreeScaledMesh();
    m_MeshNode.Unlink();
}

void Morva::MeshRenderer::InitializeClass() {
    Morva::GameObject::RegisterMessageHandler(kClassID, kTransformChanged, &MeshRendererTransformChanged,
                                              kMessageIntParameter);
    Morva::GameObject::RegisterMessageHandler(kClassID, kDidModifyBounds, &MeshRendererMeshBoundsChanged,
                                              kMessageNoParameter);
    Morva::GameObject::RegisterMessageHandler(kClassID, kDidDeleteMesh, &MeshRendererMeshDeleted, kMessageNoParameter);
    Morva::GameObject::RegisterMessageHandler(kClassID, kDidModifyMesh, &MeshRendererMeshChanged, kMessageNoParameter);
    // RenderMultiple is registered for kRendererMesh alone, which is what lets it cast each
    // instance's renderer to MeshRenderer without a check.
    SetBatchedDrawFunction(kRendererMesh, &Morva::MeshRenderer::RenderMultiple);
}

void Morva::MeshRenderer::AwakeAfterLoad(int awakeMode) {
    Super::AwakeAfterLoad(awakeMode);
    UpdateCachedMesh();
}

void Morva::MeshRenderer::Deactivate(int deactivateMode) {
    Super::Deactivate(deactivateMode);
    FreeScaledMesh();
    // The next draw looks at the scale again and rebuilds the copy when it is still needed.
    m_ScaleCheckNeeded = true;
}

// Once subset indices exist, GetMeshUsedForRendering no longer checks the scale and returns a
// scaled copy if there is one. The copy therefore has to go here, or it would be drawn in place of
// the combined mesh.
void Morva::MeshRenderer::SetSubsetIndex(int index, int value) {
    Super::SetSubsetIndex(index, value);
    FreeScaledMesh();
}

// --- Mesh cache ----------------------------------------------------------------------------------

void Morva::MeshRenderer::SetSharedMesh(PPtr<Morva::Mesh> mesh) {
    m_MeshReference = mesh;
    UpdateCachedMesh();
}

// Resolves the reference and moves the renderer from the old mesh's user list to the new one's. An
// unchanged pointer returns early, so repeated calls keep the static batch indices and the scaled
// copy.
void Morva::MeshRenderer::UpdateCachedMesh() {
    Morva::Mesh* mesh = m_MeshReference.Get();
    if (mesh == m_CachedMesh) return;
    // A new mesh takes the renderer out of its static batch.
    if (m_CachedMesh != nullptr) ClearSubsetIndices();
    m_ScaleCheckNeeded = true;
    // Forces an existing scaled copy to be rebuilt from the new mesh even if the scale is the
    // same.
    m_MeshChanged = true;
    m_CachedMesh = mesh;
    m_TransformDirty = true;
    SetDirty();
    // The node has to leave the old mesh's list before it joins another.
    m_MeshNode.Unlink();
    if (mesh != nullptr) mesh->AddUser(m_MeshNode);
}

// Only a scale change can make the scaled copy stale; moving or rotating the object just refreshes
// the transform data.
void Morva::MeshRenderer::OnTransformChangedMask(int mask) {
    if ((uint32_t(mask) & kScaleChanged) != 0) m_ScaleCheckNeeded = true;
    SetTransformInfoDirty();
}

void Morva::MeshRenderer::OnDidModifyMeshBounds() {
    m_TransformDirty = true;
    SetDirty();
}

// Drops the raw pointer to the dying mesh. With no cached mesh GetMeshUsedForRendering returns
// null, so nothing is drawn until UpdateCachedMesh finds another.
void Morva::MeshRenderer::OnDidModifyMeshDelete() {
    m_CachedMesh = nullptr;
    m_MeshNode.Unlink();
    SetDirty();
}

// Both flags are needed: m_ScaleCheckNeeded gets GetMeshUsedForRendering past its early return,
// and m_MeshChanged stops it from keeping a copy whose scale still matches but whose vertices are
// old.
void Morva::MeshRenderer::OnDidModifyMesh() {
    m_MeshChanged = true;
    m_ScaleCheckNeeded = true;
    m_TransformDirty = true;
    SetDirty();
}

// --- Bounds and sort data ------------------------------------------------------------------------

void Morva::MeshRenderer::UpdateLocalAABB() {
    AABB& local = m_TransformInfo.localAABB;
    if (m_CachedMesh == nullptr) {
        local = AABB();
        return;
    }
    if (m_SubsetIndices.empty()) {
        local = m_CachedMesh->GetBounds();
        return;
    }
    // Statically batched: the union of this renderer's submeshes of the combined mesh. Subset indices
    // past the mesh's submeshes are not read.
    const uint32_t subMeshCount = m_CachedMesh->GetSubMeshCount();
    // Counts at least one entry so that a renderer without materials still gets bounds. The loop
    // also stops at the end of the subset indices: three materials with two indices read two
    // boxes.
    const int materialCount = std::max(1, GetMaterialCount());
    MinMaxAABB bounds;
    for (int i = 0; i < materialCount && size_t(i) < m_SubsetIndices.size(); ++i) {
        const uint32_t index = m_SubsetIndices[size_t(i)];
        if (index >= subMeshCount) continue;
        const AABB& box = m_CachedMesh->GetSubMesh(index).localAABB;
        bounds.Encapsulate(box.GetMin());
        bounds.Encapsulate(box.GetMax());
    }
    // If no subset index was usable the box is still empty, and a default AABB is stored instead
    // of converting it.
    local = bounds.IsEmpty() ? AABB() : bounds.ToAABB();
}

// The combined mesh's instance ID serves as the batch key, so renderers sharing that mesh compare
// equal; 0 means not statically batched.
int Morva::MeshRenderer::GetStaticBatchIndex() const {
    return (!m_SubsetIndices.empty() && m_CachedMesh != nullptr) ? m_CachedMesh->GetInstanceID() : 0;
}

uint32_t Morva::MeshRenderer::GetMeshSortID() const { return m_CachedMesh != nullptr ? m_CachedMesh->GetMeshID() : 0; }

// Clamps the index rather than failing: with three submeshes, 7 picks submesh 2 and -1 picks
// submesh 0. The zero count is handled first because count - 1 would wrap around.
const SubMesh& Morva::MeshRenderer::GetSubMesh(const Morva::Mesh& mesh, int subsetIndex) {
    const uint32_t count = mesh.GetSubMeshCount();
    if (count == 0) return MeshRendererEmptySubMesh();
    return mesh.GetSubMesh(std::min<uint32_t>(uint32_t(std::max(subsetIndex, 0)), count - 1));
}

// --- The pre-scaled copy -------------------------------------------------------------------------

void Morva::MeshRenderer::FreeScaledMesh() {
    if (m_ScaledMesh == nullptr) return;
    if (m_ScaledMesh->mesh != nullptr) DestroySingleObject(m_ScaledMesh->mesh);
    delete m_ScaledMesh;
    m_ScaledMesh = nullptr;
    m_ScaleCheckNeeded = false;
}

// Returns the mesh to draw: the cached one, or the scaled copy under non-uniform scale. The work
// is done once per scale or mesh change; later calls take the early return, which matters because
// RenderMultiple asks several times for one instance and expects the same answer.
Morva::Mesh* Morva::MeshRenderer::GetMeshUsedForRendering() {
    if (m_CachedMesh == nullptr) return nullptr;
    if (!m_ScaleCheckNeeded || !m_SubsetIndices.empty())
        return m_ScaledMesh != nullptr ? m_ScaledMesh->mesh : m_CachedMesh;
    m_ScaleCheckNeeded = false;
    Morva::Transform* transform = GetTransformForRendering();
    Matrix4x4f world, scale;
    float uniformScale = 1.0f;
    // Without a transform the type is 0, which counts as no non-uniform scale and selects the
    // cached mesh.
    const int type = transform != nullptr ? transform->ComputeLocalToWorldMatrix(world, scale, uniformScale) : 0;
    const VertexData& vertices = m_CachedMesh->GetVertexData();
    if ((type & kNonUniformScaleTransformType) == 0 || vertices.GetDataPtr() == nullptr ||
        vertices.GetVertexCount() == 0) {
        // A copy from an earlier non-uniform scale is no longer needed once the scale is uniform
        // or there are no vertices to transform.
        FreeScaledMesh();
        m_MeshChanged = false;
        return m_CachedMesh;
    }
    if (m_ScaledMesh != nullptr && !m_MeshChanged) {
        bool same = true;
        // Each matrix element may differ by up to 0.00001, so rounding noise does not trigger a
        // rebuild: 2.0 against 2.000001 keeps the copy, 2.0 against 2.001 rebuilds it.
        for (int i = 0; i < 16 && same; ++i) same = std::fabs(m_ScaledMesh->scale[i] - scale[i]) <= 1e-5f;
        if (same) return m_ScaledMesh->mesh;
    }
    if (m_ScaledMesh == nullptr) {
        m_ScaledMesh = new ScaledMeshRecord();
        m_ScaledMesh->mesh = CreateMeshFromCode(Morva::kInstantiateOrCreateFromCodeAwakeFromLoad, GetMemoryLabel());
        // The copy is internal to this renderer, which destroys it in FreeScaledMesh, so it is
        // hidden and never saved.
        m_ScaledMesh->mesh->SetHideFlags(kHideAndDontSave);
    }
    m_MeshChanged = false;
    // The scale is remembered for the comparison at the next check. An existing copy is refilled
    // rather than recreated, so its mesh object stays the same.
    m_ScaledMesh->scale = scale;
    m_ScaledMesh->mesh->CopyTransformed(*m_CachedMesh, scale);
    return m_ScaledMesh->mesh;
}

// --- Drawing -------------------------------------------------------------------------------------

void Morva::MeshRenderer::Render(int subsetIndex, const ChannelAssigns& channels) {
    Morva::Mesh* mesh = GetMeshUsedForRendering();
    if (mesh == nullptr) return;
    if (m_CustomProperties != nullptr) GetGfxDevice().SetMaterialProperties(*m_CustomProperties);
    DrawMeshSubMesh(channels, *mesh, subsetIndex);
}

// Limits the cost of copying vertices on the CPU, counted as channels times vertices. Three
// channels allow the full 300 vertices (900); four allow 225, since 226 x 4 = 904 is refused.
// Meshes with compressed streams or no index buffer are refused outright.
bool Morva::MeshRenderer::CanDynamicBatch(const Morva::Mesh& mesh, uint32_t channelMask, uint32_t vertexCount) {
    if (mesh.GetStreamCompression() != 0 || mesh.GetIndexBuffer().empty() || vertexCount > 300) return false;
    return uint32_t(std::popcount(channelMask)) * vertexCount <= 900;
}

namespace {
// Index count for the submesh that opens a batch; a strip is counted one larger.
uint32_t MeshRendererIndexCount(const SubMesh& sub) {
    return sub.indexCount + (sub.topology == kPrimitiveTriangleStripDeprecated ? 1 : 0);
}
// Index count for a submesh appended to a batch. Strips need extra indices to be joined, so two
// strips of 10 count as 11 + 13 = 24.
uint32_t MeshRendererJoinCount(const SubMesh& sub) {
    return sub.indexCount + (sub.topology == kPrimitiveTriangleStripDeprecated ? 3 : 0);
}
}  // namespace

// Walks the instances in order, growing a run from g to end while each next instance is
// compatible, then draws that run and continues behind it. Only neighbours are merged, so the
// caller's draw order is kept and its sorting decides how well batches form.
void Morva::MeshRenderer::RenderMultiple(const BatchInstance* instances, size_t count, const ChannelAssigns& channels) {
    GfxDevice& device = GetGfxDevice();
    const uint32_t channelMask = channels.GetSourceMap();
    // Read before any drawing because a dynamic batch sets the inverse scale to 1; drawOneByOne
    // puts this value back for each of its draws.
    const float inverseScale = device.GetBuiltinParamValues().instanceScale[3];
    // The first instance's properties are used for the whole call, so all instances passed in must
    // share them.
    MaterialPropertyBlock* block = count > 0 ? instances[0].renderer->GetCustomProperties() : nullptr;
    if (block != nullptr) device.SetMaterialProperties(*block);
    BuildSettings* buildSettings = GetBuildSettingsPtr();
    // Without build settings dynamic batching counts as enabled. The setting does not affect
    // static batches.
    const bool dynamicBatching = buildSettings == nullptr || buildSettings->enableDynamicBatching;

    auto drawOneByOne = [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            Morva::MeshRenderer* renderer =
                static_cast<Morva::MeshRenderer*>(static_cast<Morva::Renderer*>(instances[i].renderer));
            Morva::Mesh* mesh = renderer->GetMeshUsedForRendering();
            VBO* vbo = mesh != nullptr ? mesh->GetOrCreateVBO(channelMask) : nullptr;
            // An instance without a mesh or vertex buffer is skipped and the rest of the range is
            // still drawn.
            if (vbo == nullptr) continue;
            if (block != nullptr) device.SetMaterialProperties(*block);
            device.SetInverseScale(inverseScale);
            SetDeviceWorldMatrixAndType(instances[i].xform, instances[i].xformType);
            DrawVBOSubMesh(*vbo, *mesh, channels, instances[i].subsetIndex);
        }
    };

    size_t g = 0;
    while (g < count) {
        const BatchInstance& first = instances[g];
        Morva::MeshRenderer* firstRenderer =
            static_cast<Morva::MeshRenderer*>(static_cast<Morva::Renderer*>(first.renderer));
        Morva::Mesh* mesh = firstRenderer->GetMeshUsedForRendering();
        VBO* vbo = mesh != nullptr ? mesh->GetOrCreateVBO(channelMask) : nullptr;
        if (vbo == nullptr) {
            ++g;
            continue;
        }
        // The channels that are both requested and present. Each member of a batch must give the
        // same value, because the batch is drawn with one vertex layout.
        const uint32_t available = mesh->GetVBOChannels() & channelMask;
        const int staticIndex = firstRenderer->GetStaticBatchIndex();
        const SubMesh& sub = GetSubMesh(*mesh, first.subsetIndex);
        uint32_t indices = MeshRendererIndexCount(sub);
        size_t end = g + 1;

        if (staticIndex != 0) {
            while (end < count) {
                const BatchInstance& e = instances[end];
                Morva::MeshRenderer* r = static_cast<Morva::MeshRenderer*>(static_cast<Morva::Renderer*>(e.renderer));
                // The run is drawn with the first instance's matrix and type, so a different
                // transform type or combined mesh ends it.
                if (e.xformType != first.xformType || r->GetStaticBatchIndex() != staticIndex) break;
                Morva::Mesh* m = r->GetMeshUsedForRendering();
                if (m == nullptr) break;
                const SubMesh& s = GetSubMesh(*m, e.subsetIndex);
                if (s.topology != sub.topology || m->GetOrCreateVBO(channelMask) != vbo ||
                    (m->GetVBOChannels() & channelMask) != available ||
                    indices + MeshRendererJoinCount(s) > kStaticBatchMaxIndices)
                    break;
                indices += MeshRendererJoinCount(s);
                ++end;
            }
            IndexBufferData indexData;
            mesh->GetIndexBufferData(indexData);
            // A run of one gains nothing from batching, and without index data the ranges cannot
            // be submitted, so both cases are drawn individually.
            if (end - g >= 2 && indexData.indices != nullptr) {
                device.BeginStaticBatching(channels, sub.topology);
                for (size_t i = g; i < end; ++i) {
                    // Reading from the first instance's mesh is valid for the whole run, since the
                    // loop above admitted only renderers with the same combined mesh and vertex
                    // buffer.
                    const SubMesh& s = GetSubMesh(*mesh, instances[i].subsetIndex);
                    device.StaticBatchMesh(s.firstVertex, s.vertexCount,
                                           static_cast<const uint16_t*>(indexData.indices), s.firstByte, s.indexCount);
                }
                device.EndStaticBatching(*vbo, first.xform, first.xformType, int(mesh->GetVBOChannels()));
                mesh->SetRenderFence(device.InsertCPUFence());
            } else {
                drawOneByOne(g, end);
            }
            g = end;
            continue;
        }

        // Line strips stay out because joining two of them would draw a line from one to the
        // other. An instance refused here is drawn alone and the walk moves on by one.
        if (!dynamicBatching || !CanDynamicBatch(*mesh, channelMask, sub.vertexCount) ||
            indices >= kDynamicBatchMaxIndices || sub.topology == kPrimitiveLineStrip) {
            drawOneByOne(g, g + 1);
            ++g;
            continue;
        }
        uint32_t vertices = sub.vertexCount;
        while (end < count) {
            const BatchInstance& e = instances[end];
            Morva::MeshRenderer* r = static_cast<Morva::MeshRenderer*>(static_cast<Morva::Renderer*>(e.renderer));
            // Members of a static batch are left for the next pass of the outer loop, which
            // handles them in the branch above.
            if (e.xformType != first.xformType || r->IsPartOfStaticBatch()) break;
            Morva::Mesh* m = r->GetMeshUsedForRendering();
            if (m == nullptr) break;
            const SubMesh& s = GetSubMesh(*m, e.subsetIndex);
            if (s.topology != sub.topology || !CanDynamicBatch(*m, channelMask, s.vertexCount) ||
                vertices + s.vertexCount >= kDynamicBatchMaxVertices ||
                indices + MeshRendererJoinCount(s) > kDynamicBatchMaxIndices ||
                m->GetOrCreateVBO(channelMask) == nullptr || (m->GetVBOChannels() & channelMask) != available)
                break;
            vertices += s.vertexCount;
            indices += MeshRendererJoinCount(s);
            ++end;
        }
        if (vertices == 0 || indices == 0) {
            g = end;
            continue;
        }
        // A lone instance is drawn from its own vertex buffer, which avoids copying its vertices.
        if (end - g == 1) {
            drawOneByOne(g, end);
            g = end;
            continue;
        }
        // The fence is taken before the meshes are read so that each can be marked with it; the
        // InsertCPUFence call after the batch ends then places it, so no other fence may be
        // inserted in between.
        const GfxCPUFence fence = device.GetNextCPUFence();
        // The vertex and index totals gathered above are passed as the batch's size, so the loop
        // below must submit the same submeshes that were counted.
        device.BeginDynamicBatching(channels, available, MeshRendererPackedStride(available), vertices, indices,
                                    sub.topology);
        int endType = -1;
        for (size_t i = g; i < end; ++i) {
            Morva::MeshRenderer* r =
                static_cast<Morva::MeshRenderer*>(static_cast<Morva::Renderer*>(instances[i].renderer));
            Morva::Mesh* m = r->GetMeshUsedForRendering();
            if (m == nullptr) continue;
            const SubMesh& s = GetSubMesh(*m, instances[i].subsetIndex);
            VertexBufferData vertexData;
            m->GetVertexBufferData(vertexData, available);
            IndexBufferData indexData;
            m->GetIndexBufferData(indexData);
            m->SetRenderFence(fence);
            // Each instance's own matrix goes in with its vertices, which is why
            // EndDynamicBatching takes a transform type but no matrix.
            device.DynamicBatchMesh(instances[i].xform, &vertexData, s.firstVertex, s.vertexCount,
                                    static_cast<const uint16_t*>(indexData.indices), s.firstByte, s.indexCount);
            endType = instances[i].xformType;
        }
        // Replaces the two low bits with 2 and keeps the rest. The test against -1 comes first
        // because -1 has every bit set and would otherwise turn into -2, losing its meaning of
        // nothing submitted.
        if (endType != -1 && (endType & kUniformScaleTransformType) != 0) endType = (endType & ~3) | 2;
        device.SetInverseScale(1.0f);
        device.EndDynamicBatching(endType);
        device.InsertCPUFence();
        g = end;
    }
}
