/*
 * Keeps a mesh's vertices, indices, skin and blend shapes on the CPU and passes them to a device
 * buffer. Loading runs through Transfer, which reads the arrays, decompresses them if needed and
 * validates them; AwakeAfterLoad then fits the vertices to the device layout, uploads them and may
 * drop the CPU copies. Skin caches and bone bounds are built on demand from the stored arrays and
 * have to be cleared when their sources change. Edits mark the vertices or indices dirty and
 * notify the linked components. Code that replaces vertex or index memory first waits for the
 * pending render fence.
 */
#include "Runtime/Meshes/Mesh.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <mutex>
#include <string>

#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/SceneGraph/Component.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/StringUtilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Meshes/MeshCompression.h"
#include "Runtime/Meshes/MeshSerializeTraits.h"
#include "Runtime/Serialization/ObjectCopy.h"
#include "Runtime/Serialization/TransferFunctions.h"

MORVA_IMPLEMENT_OBJECT_CLASS(Morva::Mesh)

static_assert(sizeof(BoneInfluence) == 32, "a bone influence is stored as it lies in memory");
MORVA_MESH_BLOCK_RECORD(BoneInfluence)

// --- Mesh IDs --------------------------------------------------------------------------------------

namespace {
// A free list kept in one array: head is the next ID to give out and next links each free ID to
// the one after it. ID 0 is never handed out, so a mesh can use it to mean that it has none.
struct MeshIDPoolState {
    std::mutex mutex;
    std::vector<uint32_t> next{0};  // entry i: the next free ID after i
    uint32_t head = 1;
};
MeshIDPoolState& GetMeshIDPoolState() {
    // Allocated once and never deleted, so a mesh destroyed during program shutdown can still
    // return its ID.
    static MeshIDPoolState* state = new MeshIDPoolState();
    return *state;
}
}  // namespace

// Pops the head of the free list. On a fresh pool the first call finds head 1, grows next to two
// entries, links 1 to 2 and returns 1. If 1 is then returned, its link becomes the current head 2
// and the following Take gives 1 again.
uint32_t MeshIDPool::Take() {
    MeshIDPoolState& pool = GetMeshIDPoolState();
    std::lock_guard<std::mutex> lock(pool.mutex);
    const uint32_t id = pool.head;
    if (id >= pool.next.size()) pool.next.resize(size_t(id) + 1, 0);
    if (pool.next[id] == 0) pool.next[id] = id + 1;  // never handed out: the next number follows
    pool.head = pool.next[id];
    return id;
}

// Pushes the ID to the front of the free list, so the last one returned is the first reused. Each
// taken ID may come back once only: pushing the current head again would link it to itself.
void MeshIDPool::Return(uint32_t id) {
    if (id == 0) return;
    MeshIDPoolState& pool = GetMeshIDPoolState();
    std::lock_guard<std::mutex> lock(pool.mutex);
    if (id >= pool.next.size()) return;
    pool.next[id] = pool.head;
    pool.head = id;
}

// --- Records ---------------------------------------------------------------------------------------

template <class TransferFunction>
void SubMesh::Transfer(TransferFunction& transfer) {
    // The order of these calls is the stored order of the fields.
    transfer.SetVersion(2);
    transfer.Transfer(firstByte, "firstByte");
    transfer.Transfer(indexCount, "indexCount");
    transfer.Transfer(topology, "topology");
    transfer.Transfer(firstVertex, "firstVertex");
    transfer.Transfer(vertexCount, "vertexCount");
    transfer.Transfer(localAABB, "localAABB");
}

template <class TransferFunction>
void BoneInfluence::Transfer(TransferFunction& transfer) {
    transfer.Transfer(weight[0], "weight[0]");
    transfer.Transfer(weight[1], "weight[1]");
    transfer.Transfer(weight[2], "weight[2]");
    transfer.Transfer(weight[3], "weight[3]");
    transfer.Transfer(boneIndex[0], "boneIndex[0]");
    transfer.Transfer(boneIndex[1], "boneIndex[1]");
    transfer.Transfer(boneIndex[2], "boneIndex[2]");
    transfer.Transfer(boneIndex[3], "boneIndex[3]");
}

// --- Construction and release ----------------------------------------------------------------------

Morva::Mesh::Mesh(MemoryLabel label, int creationMode)
    : Super(label, creationMode),
      m_BindPose(label),
      m_BoneNameHashes(label),
      m_CachedBonesBounds(label),
      m_Skin(label),
      m_CachedSkin2(label),
      m_CachedSkin1(label) {
    // A mesh starts with one empty submesh, the same state that Clear and ClearAfterDamagedRead
    // leave behind.
    m_SubMeshes.push_back(SubMesh());
}

// Builds the mesh in memory the caller has allocated, which must be large enough and aligned for a
// Mesh.
Morva::Mesh* Morva::Mesh::ConstructInPlace(void* memory, MemoryLabel label, int creationMode) {
    return new (memory) Morva::Mesh(label, creationMode);
}

// Users and listeners are unlinked only after the release has told them that the mesh is going
// away.
Morva::Mesh::~Mesh() {
    ReleaseMainThreadResources();
    m_Users.UnlinkAll();
    m_Listeners.UnlinkAll();
}

// Can run before the destructor and then again from it: the buffer pointer and the ID are reset
// once given back, so neither is released twice. The fence wait comes first because the render
// side may still be reading the mesh.
bool Morva::Mesh::ReleaseMainThreadResources() {
    WaitForRenderFence();
    NotifyUsers(kDidDeleteMesh);
    ListenerList::Notify(m_Listeners, kListenerNotifyDestroyed);
    m_PhysicsMeshes.Release();
    if (m_VBO != nullptr) {
        if (IsGfxDevice()) GetGfxDevice().DeleteVBO(m_VBO);
        m_VBO = nullptr;
    }
    if (m_MeshID != 0) {
        MeshIDPool::Return(m_MeshID);
        m_MeshID = 0;
    }
    return true;
}

// Blocks until the device has passed the last fence given to SetRenderFence, and does nothing when
// none is pending. Without a device there is nothing to wait for and only the flag is dropped.
void Morva::Mesh::WaitForRenderFence() {
    if (!m_RenderFencePending) return;
    if (IsGfxDevice()) GetGfxDevice().WaitOnCPUFence(m_RenderFence);
    m_RenderFencePending = false;
}

void Morva::Mesh::SetRenderFence(GfxCPUFence fence) {
    m_RenderFence = fence;
    m_RenderFencePending = true;
}

// May run more than once on the same mesh; the ID is taken only when there is none, so it stays
// the same across repeated awakes.
void Morva::Mesh::AwakeAfterLoad(int awakeMode) {
    Super::AwakeAfterLoad(awakeMode);
    m_PhysicsMeshes.AwakeAfterLoad(awakeMode);
    PrepareAfterLoad();
    if (m_MeshID == 0) m_MeshID = MeshIDPool::Take();
}

void Morva::Mesh::AwakeAfterLoadThreaded() { m_PhysicsMeshes.CookOnLoadingThread(*this); }

// Must run whenever skin or bind pose contents change. The getters notice a stale cache only by
// its element count, so new weights for the same number of vertices would otherwise go unseen. A
// m_MaxBoneIndex of -1 means not computed yet.
void Morva::Mesh::ClearDerivedSkinData() {
    m_CachedBonesBounds.clear();
    m_CachedSkin2.clear();
    m_CachedSkin1.clear();
    m_MaxBoneIndex = -1;
}

// Brings freshly read data into its runtime form: layout first, then colour order, then the
// upload, since the buffer is filled from the converted vertices. A readable mesh keeps its CPU
// arrays; the others may give them up after the upload.
void Morva::Mesh::PrepareAfterLoad() {
    ClearDerivedSkinData();
    // Loaded data goes into the layout this device uses (half channels become floats without support).
    ResizeVerticesWithLayout(m_VertexData.GetVertexCount(), m_VertexData.GetChannelMask());
    UpdateColorOrder();
    // Skinned meshes get their buffers from skinning.
    if (!m_Skin.empty()) return;
    if (m_IsReadable) {
        UpdateVBO(m_VertexData.GetChannelMask());
        return;
    }
    // Awoken again after its CPU copy went to the device: the buffer keeps what it holds (with the
    // indices gone, an update would delete it).
    if (m_VBO != nullptr && (m_VertexData.GetDataPtr() == nullptr || m_IndexBuffer.empty())) return;
    uint32_t channels = m_VertexData.GetChannelMask();
    // The buffer needs its colours before the CPU copy goes.
    if (!m_KeepVertices) channels |= kVertexChannelMaskColor;
    UpdateVBO(channels);
    // Without a buffer the CPU arrays are the only copy, so they stay.
    if (m_VBO == nullptr) return;
    // A buffer that keeps its vertices in client memory still needs them, so they are freed only
    // when the device has its own copy. The buffer is then told to forget its source.
    if (!m_KeepVertices && !m_VBO->IsVertexDataInClientMemory()) {
        m_VertexData.FreeData();
        m_VBO->UnloadSourceVertices();
    }
    // Swapping with an empty vector releases the allocation; clear() would keep the capacity.
    if (!m_KeepIndices && !m_VBO->IsIndexDataInClientMemory()) std::vector<uint8_t>().swap(m_IndexBuffer);
}

// --- Layout ----------------------------------------------------------------------------------------

const VertexStreamsLayout& Morva::Mesh::GetStreamsLayout() const {
    // Skinned meshes and those with blend shape channels use the skinned stream split; the rest
    // use a single stream. The choice depends on the current m_Skin and m_Shapes, so a resize
    // after changing either can move the data to another layout.
    if (!m_Skin.empty() || !m_Shapes.channels.empty()) return VertexData::SkinnedStreamLayout;
    return VertexData::SingleStreamLayout;
}

const VertexChannelsLayout& Morva::Mesh::GetChannelsLayout() const {
    // Compression settings count only where the device reads half floats. With a setting of 2 and
    // no such support, the value becomes 0 and the full float layout is chosen.
    const int compression = GetGraphicsCaps().hasVertexHalfFloat ? m_StreamCompression : 0;
    if (compression == 2) return VertexData::ByteNormalChannelLayout;
    if (compression == 1) return VertexData::HalfChannelLayout;
    return VertexData::FloatChannelLayout;
}

// Returns the channels that exist now but did not before, so the caller knows which ones need
// values. Going from position and normal to position, normal and colour returns only the colour
// bit; an unchanged layout returns 0.
uint32_t Morva::Mesh::ResizeVertices(uint32_t vertexCount, uint32_t channelMask, const VertexStreamsLayout& streams,
                                     const VertexChannelsLayout& channels) {
    const uint32_t oldMask = m_VertexData.GetChannelMask();
    if (vertexCount == m_VertexData.GetVertexCount() && channelMask == oldMask &&
        m_VertexData.StreamsFitLayout(streams) && m_VertexData.ChannelsMatchLayout(channels))
        return 0;
    // A mesh whose CPU copy went to the device has nothing to re-lay out (a fresh buffer would only
    // hold garbage for the next upload).
    if (m_VertexData.GetDataPtr() == nullptr && m_VertexData.GetVertexCount() != 0 && vertexCount != 0) return 0;
    // Resize replaces the memory that a pending render may still read.
    WaitForRenderFence();
    m_VertexData.Resize(vertexCount, channelMask, streams, channels);
    if (m_VertexData.GetVertexCount() != vertexCount) {
        // The layout did not fit in 32-bit sizes and the vertices are gone: nothing may refer to them.
        std::vector<uint8_t>().swap(m_IndexBuffer);
        m_SubMeshes.assign(1, SubMesh());
        m_Skin.clear();
        m_Shapes.Clear();
        ClearDerivedSkinData();
        return 0;
    }
    // Keeps one influence per vertex, which ValidateAfterRead also demands; added vertices get
    // default influences.
    if (!m_Skin.empty()) m_Skin.resize(m_VertexData.GetVertexCount(), BoneInfluence());
    return m_VertexData.GetChannelMask() & ~oldMask;
}

uint32_t Morva::Mesh::ResizeVerticesWithLayout(uint32_t vertexCount, uint32_t channelMask) {
    return ResizeVertices(vertexCount, channelMask, GetStreamsLayout(), GetChannelsLayout());
}

// Fills the given channels with neutral values: white for colour, a copy of the first UV set for
// the second when format and dimension match, and zero for everything else. The range is cut at
// the vertex count, so first vertex 10 with count 5 on a mesh of 12 touches vertices 10 and 11.
// Channels the mesh lacks are skipped.
void Morva::Mesh::FillDefaultChannelValues(uint32_t firstVertex, uint32_t count, uint32_t channelMask) {
    const uint32_t end = std::min(firstVertex + count, m_VertexData.GetVertexCount());
    if (m_VertexData.GetDataPtr() == nullptr) return;
    for (int c = 0; c < kVertexChannelCount; ++c) {
        if ((channelMask & (1u << c)) == 0 || !m_VertexData.HasChannel(c)) continue;
        const ChannelInfo& info = m_VertexData.GetChannel(c);
        const size_t bytes = size_t(GetChannelFormatSize(info.format)) * info.dimension;
        uint8_t* base = m_VertexData.GetChannelPointer(c);
        const size_t stride = m_VertexData.GetChannelStride(c);
        // The copy is bytewise, so both UV sets must have the same format and dimension; if they
        // differ, the second set is zeroed.
        const bool copyUV = c == kVertexChannelUV2 && m_VertexData.HasChannel(kVertexChannelUV) &&
                            m_VertexData.GetChannel(kVertexChannelUV).format == info.format &&
                            m_VertexData.GetChannel(kVertexChannelUV).dimension == info.dimension;
        const uint8_t* uv = copyUV ? m_VertexData.GetChannelPointer(kVertexChannelUV) : nullptr;
        const size_t uvStride = copyUV ? m_VertexData.GetChannelStride(kVertexChannelUV) : 0;
        for (uint32_t v = firstVertex; v < end; ++v) {
            uint8_t* p = base + v * stride;
            if (c == kVertexChannelColor)
                std::memset(p, 0xFF, bytes);
            else if (uv != nullptr)
                std::memcpy(p, uv + v * uvStride, bytes);
            else
                std::memset(p, 0, bytes);
        }
    }
}

// Records what the next upload must refresh and drops the data derived from geometry. Physics
// meshes and bone bounds depend on positions and indices, so a change of colours alone leaves them
// valid. Users are notified in every case.
void Morva::Mesh::SetChannelsDirty(uint32_t channelMask, bool indicesChanged) {
    m_VerticesDirty |= channelMask != 0;
    m_IndicesDirty |= indicesChanged;
    if ((channelMask & kVertexChannelMaskPosition) != 0 || indicesChanged) {
        m_PhysicsMeshes.MarkStale();
        m_CachedBonesBounds.clear();
    }
    NotifyUsers(kDidModifyMesh);
}

void Morva::Mesh::NotifyBoundsChanged() {
    NotifyUsers(kDidModifyBounds);
    ListenerList::Notify(m_Listeners, kListenerNotifyBoundsChanged);
}

// Empties the geometry, shapes and skin but leaves the bind poses and bone name hashes. With
// keepVertexLayout the channel mask survives at zero vertices; otherwise the mesh ends with no
// channels.
void Morva::Mesh::Clear(bool keepVertexLayout) {
    WaitForRenderFence();
    m_SubMeshes.clear();
    m_SubMeshes.push_back(SubMesh());
    m_Shapes.Clear();
    m_IndexBuffer.clear();
    // Read before the vertex data is swapped away, because SetChannelsDirty needs to know which
    // channels held data.
    const uint32_t oldMask = m_VertexData.GetChannelMask();
    if (m_VertexData.GetVertexCount() != 0) {
        if (keepVertexLayout) {
            ResizeVerticesWithLayout(0, oldMask);
        } else {
            VertexData empty;
            m_VertexData.Swap(empty);
        }
    }
    if (!m_Skin.empty()) m_Skin.clear();
    m_ColorsInDeviceOrder = false;
    ClearDerivedSkinData();
    SetChannelsDirty(oldMask, true);
}

// Keeps the submeshes back to back in the index buffer. Only growth with notify set recomputes and
// announces the bounds.
void Morva::Mesh::SetSubMeshCount(uint32_t count, bool notify) {
    WaitForRenderFence();
    const uint32_t current = GetSubMeshCount();
    if (count == 0) {
        m_IndexBuffer.clear();
        m_SubMeshes.clear();
        return;
    }
    if (count < current) {
        // Everything from the first dropped submesh onwards is cut off. With submeshes of 6 and 3
        // indices the second starts at byte 12, so a count of 1 leaves a 12-byte buffer.
        m_IndexBuffer.resize(std::min<size_t>(m_SubMeshes[count].firstByte, m_IndexBuffer.size()));
        m_SubMeshes.resize(count);
        return;
    }
    if (count == current) return;
    while (m_SubMeshes.size() < count) {
        SubMesh submesh;
        // A new submesh is empty and starts at the end of the buffer, which keeps the back-to-back
        // order intact.
        submesh.firstByte = uint32_t(m_IndexBuffer.size());
        m_SubMeshes.push_back(submesh);
    }
    if (notify) {
        ComputeBounds();
        NotifyBoundsChanged();
    }
}

// Returns null for a submesh number out of range and for an empty submesh that starts at the end
// of the buffer. The pointer lasts only until the index buffer is resized or released.
const uint16_t* Morva::Mesh::GetSubMeshBuffer16(uint32_t submesh) const {
    if (submesh >= m_SubMeshes.size() || m_IndexBuffer.empty() ||
        m_SubMeshes[submesh].firstByte >= m_IndexBuffer.size())
        return nullptr;
    return reinterpret_cast<const uint16_t*>(m_IndexBuffer.data() + m_SubMeshes[submesh].firstByte);
}

uint16_t* Morva::Mesh::GetSubMeshBuffer16(uint32_t submesh) {
    return const_cast<uint16_t*>(static_cast<const Morva::Mesh*>(this)->GetSubMeshBuffer16(submesh));
}

// Finds the span of vertices the submesh uses: indices 4, 7 and 5 give firstVertex 4 and
// vertexCount 4. The submesh number is not checked and must be valid.
void Morva::Mesh::RecalculateSubMeshVertexRange(uint32_t submesh) {
    SubMesh& s = m_SubMeshes[submesh];
    const uint16_t* indices = GetSubMeshBuffer16(submesh);
    if (indices == nullptr || s.indexCount == 0) {
        s.firstVertex = s.vertexCount = 0;
        return;
    }
    uint32_t lo = 0xFFFF, hi = 0;
    for (uint32_t i = 0; i < s.indexCount; ++i) {
        lo = std::min<uint32_t>(lo, indices[i]);
        hi = std::max<uint32_t>(hi, indices[i]);
    }
    s.firstVertex = lo;
    s.vertexCount = hi - lo + 1;
}

// --- Skin ------------------------------------------------------------------------------------------

const void* Morva::Mesh::GetSkinInfluence(int bonesPerVertex) {
    // Gives the skin in the form for 4, 2 or 1 bones per vertex, and null for any other number or
    // an unskinned mesh. The four-bone form is the stored array itself; the smaller ones are built
    // on first use and kept until ClearDerivedSkinData.
    if (m_Skin.empty()) return nullptr;
    if (bonesPerVertex == 4) return m_Skin.data();
    if (bonesPerVertex == 2) {
        if (m_CachedSkin2.size() != m_Skin.size()) {
            m_CachedSkin2.resize(m_Skin.size(), BoneInfluence2{});
            for (size_t v = 0; v < m_Skin.size(); ++v) {
                const BoneInfluence& in = m_Skin[v];
                // The two kept weights are rescaled to add up to 1: 0.5 and 0.3 sum to 0.8 and
                // become 0.625 and 0.375.
                const float sum = in.weight[0] + in.weight[1];
                BoneInfluence2& out = m_CachedSkin2[v];
                // Two zero weights would divide by zero: the first bone takes it all.
                if (sum > 0.0f) {
                    out.weight[0] = in.weight[0] / sum;
                    out.weight[1] = in.weight[1] / sum;
                } else {
                    out.weight[0] = 1.0f;
                    out.weight[1] = 0.0f;
                }
                out.boneIndex[0] = in.boneIndex[0];
                out.boneIndex[1] = in.boneIndex[1];
            }
        }
        return m_CachedSkin2.data();
    }
    if (bonesPerVertex == 1) {
        if (m_CachedSkin1.size() != m_Skin.size()) {
            m_CachedSkin1.resize(m_Skin.size(), 0);
            // One bone per vertex needs no weight, so only the index in slot 0 is stored.
            for (size_t v = 0; v < m_Skin.size(); ++v) m_CachedSkin1[v] = m_Skin[v].boneIndex[0];
        }
        return m_CachedSkin1.data();
    }
    return nullptr;
}

// Counts all four slots, including those with zero weight, and caches the result. A mesh without a
// skin yields 0.
int Morva::Mesh::GetMaxBoneIndex() {
    if (m_MaxBoneIndex == -1) {
        int maxIndex = 0;
        for (const BoneInfluence& influence : m_Skin)
            for (int k = 0; k < 4; ++k) maxIndex = std::max(maxIndex, influence.boneIndex[k]);
        m_MaxBoneIndex = maxIndex;
    }
    return m_MaxBoneIndex;
}

// Yields one box per bind pose, rebuilt when the counts differ. SetChannelsDirty and
// ClearDerivedSkinData empty the array to force that rebuild.
const DynamicArray<MinMaxAABB>& Morva::Mesh::GetCachedBonesBounds() {
    if (m_CachedBonesBounds.size() != m_BindPose.size()) {
        m_CachedBonesBounds.clear();
        m_CachedBonesBounds.resize(m_BindPose.size(), MinMaxAABB());
        ComputeBonesBounds();
    }
    return m_CachedBonesBounds;
}

// Grows each bone's box by the vertices it influences, moved into the bone's space by its bind
// pose. Expects m_CachedBonesBounds to hold one fresh box per bind pose already. Bones without
// weighted vertices keep their default box, as do all bones when positions are absent or not full
// floats.
void Morva::Mesh::ComputeBonesBounds() {
    StrideIterator<Vector3f> positions = m_VertexData.MakeStrideIterator<Vector3f>(kVertexChannelPosition);
    const uint32_t count = std::min<uint32_t>(m_VertexData.GetVertexCount(), uint32_t(m_Skin.size()));
    if (positions.IsNull() || m_VertexData.GetChannel(kVertexChannelPosition).format != kChannelFormatFloat) return;
    const size_t bones = m_BindPose.size();
    auto grow = [&](int bone, const Vector3f& p) {
        if (bone < 0 || size_t(bone) >= bones) return;
        m_CachedBonesBounds[bone].Encapsulate(m_BindPose[bone].MultiplyPoint3(p));
    };
    if (m_Shapes.vertices.empty()) {
        for (uint32_t v = 0; v < count; ++v)
            for (int k = 0; k < 4; ++k)
                if (m_Skin[v].weight[k] > 0.0f) grow(m_Skin[v].boneIndex[k], positions[v]);
        return;
    }
    // With blend shapes each vertex gets a low and a high position over its shape offsets, taken
    // one at a time. A vertex at x = 1 with offsets +2 and -0.5 spans 0.5 to 3, and both ends go
    // into the boxes of its bones.
    std::vector<Vector3f> low(count), high(count);
    for (uint32_t v = 0; v < count; ++v) low[v] = high[v] = positions[v];
    for (const BlendShapeVertex& b : m_Shapes.vertices) {
        if (b.index >= count) continue;
        const Vector3f p = positions[b.index] + b.vertex;
        low[b.index] = Min(low[b.index], p);
        high[b.index] = Max(high[b.index], p);
    }
    for (uint32_t v = 0; v < count; ++v)
        for (int k = 0; k < 4; ++k)
            if (m_Skin[v].weight[k] > 0.0f) {
                grow(m_Skin[v].boneIndex[k], low[v]);
                grow(m_Skin[v].boneIndex[k], high[v]);
            }
}

void Morva::Mesh::UpdateColorOrder() {
    const bool deviceOrder = GetGraphicsCaps().needsDeviceColorOrder;
    // Both orders are the same bytes in this build: only the flag moves.
    if (deviceOrder != m_ColorsInDeviceOrder) m_ColorsInDeviceOrder = deviceOrder;
}

// --- Users -----------------------------------------------------------------------------------------

void Morva::Mesh::NotifyUsers(const MessageIdentifier& message) {
    // Sends the message, with this mesh as its data, to each linked component whose class has a
    // handler for it; the others are passed over.
    if (m_Users.IsEmpty()) return;
    MessageData data;
    data.type = kClassID;
    data.data.pointer = reinterpret_cast<intptr_t>(this);
    m_Users.ForEach([&](void* object) {
        // The list stores untyped pointers, so whoever links a user must have stored it as a
        // Component pointer for this cast to hold.
        Morva::Component* component = static_cast<Morva::Component*>(object);
        if (message.messageID < 0) return;
        const MessageHandlers& handlers = Morva::GameObject::GetMessageHandlers();
        const int classID = component->GetCachedClassID();
        if (!handlers.HasMessageCallback(classID, message.messageID)) return;
        CallMessageHandler(*handlers.GetClassHandlers(classID), component, message.messageID, data);
    });
}

// --- Per-owner copies and creation from code -------------------------------------------------------

Morva::Mesh* InstantiateMeshForOwner(Morva::Mesh* mesh, Morva::Object& owner) {
    // Ownership is tracked by instance ID, so a second call for the same owner returns the mesh it
    // already has instead of copying again.
    const int32_t ownerID = owner.GetInstanceID();
    if (mesh != nullptr && mesh->GetOwnerInstanceID() == ownerID) return mesh;
    if (mesh != nullptr && mesh->GetVertexData().GetDataPtr() != nullptr) {
        Morva::Mesh* copy =
            static_cast<Morva::Mesh*>(CreateObjectOfClass(Morva::Mesh::kClassID, 0, MemoryLabel::BaseObject, 0));
        CopySerializedObject(*mesh, *copy);
        copy->SetName((std::string(mesh->GetName()) + " Instance").c_str());
        copy->SetOwnerInstanceID(ownerID);
        return copy;
    }
    if (mesh == nullptr)
        mesh = static_cast<Morva::Mesh*>(CreateObjectOfClass(Morva::Mesh::kClassID, 0, MemoryLabel::BaseObject, 0));
    mesh->Reset();
    mesh->SetName(owner.GetName());
    mesh->SetOwnerInstanceID(ownerID);
    mesh->AwakeAfterLoad(Morva::kInstantiateOrCreateFromCodeAwakeFromLoad);
    return mesh;
}

// The mesh gets its instance ID and default values before it awakes, since awaking prepares
// whatever data is in place by then.
Morva::Mesh* CreateMeshFromCode(int awakeMode, MemoryLabel label) {
    void* memory = LabeledNew(sizeof(Morva::Mesh), label, true, 16, "", __LINE__);
    Morva::Mesh* mesh = Morva::Mesh::ConstructInPlace(memory, label);
    mesh->AssignNewInstanceID();
    mesh->Reset();
    mesh->AwakeAfterLoad(awakeMode);
    return mesh;
}

void RegisterMeshClasses() {
    AddClassLifecycleCallbacks(Morva::Mesh::kClassID, &Morva::Mesh::RegisterClass, nullptr, nullptr, nullptr);
}

// --- Serialized form -------------------------------------------------------------------------------

template <class TransferFunction>
void Morva::Mesh::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    // A mesh holds no object references (colours would only move into stored order and back).
    if constexpr (TransferFunction::kIsRemapping) return;
    transfer.SetVersion(8);
    // Colours are stored in their stored order (the same bytes in this build).
    const bool restoreDeviceOrder = m_ColorsInDeviceOrder;
    // Cleared while the fields are transferred; writing puts the saved flag back at the end, and
    // reading leaves it false until UpdateColorOrder runs.
    m_ColorsInDeviceOrder = false;
    if constexpr (TransferFunction::kIsReading) {
        // The arrays are about to be overwritten, so rendering must be done with them, and caches
        // built from the old skin must go.
        WaitForRenderFence();
        ClearDerivedSkinData();
    }

    transfer.Transfer(m_SubMeshes, "m_SubMeshes", kHideInEditorMask);
    transfer.Transfer(m_Shapes, "m_Shapes", kHideInEditorMask);
    meshserialize::TransferLabeledArray(transfer, m_BindPose, "m_BindPose");
    meshserialize::TransferLabeledArray(transfer, m_BoneNameHashes, "m_BoneNameHashes");
    transfer.Transfer(m_RootBoneNameHash, "m_RootBoneNameHash", kHideInEditorMask);
    transfer.Transfer(m_MeshCompression, "m_MeshCompression", kHideInEditorMask);
    transfer.Transfer(m_StreamCompression, "m_StreamCompression", kHideInEditorMask);
    transfer.Transfer(m_IsReadable, "m_IsReadable", kHideInEditorMask);
    transfer.Transfer(m_KeepVertices, "m_KeepVertices", kHideInEditorMask);
    transfer.Transfer(m_KeepIndices, "m_KeepIndices", kHideInEditorMask);
    transfer.Align();

    // Decides whether the plain arrays or the compressed form carry the geometry. It has to follow
    // the transfer of m_MeshCompression, because on reading that value has only just arrived.
    // Clones always use the plain arrays.
    const bool raw = m_MeshCompression == 0 || (transfer.GetFlags() & kIsCloningObject) != 0;
    CompressedMesh compressed;
    if constexpr (TransferFunction::kIsWriting) {
        if (raw) {
            transfer.Transfer(m_IndexBuffer, "m_IndexBuffer", kHideInEditorMask);
            transfer.Align();
            transfer.Transfer(m_Skin, "m_Skin", kHideInEditorMask);
            transfer.Transfer(m_VertexData, "m_VertexData", kHideInEditorMask);
        } else {
            // Empty arrays are written under the same names, so the sequence of fields is the same
            // in both forms and reading needs no separate path.
            std::vector<uint8_t> emptyIndices;
            DynamicArray<BoneInfluence> emptySkin;
            VertexData emptyVertices;
            transfer.Transfer(emptyIndices, "m_IndexBuffer", kHideInEditorMask);
            transfer.Align();
            transfer.Transfer(emptySkin, "m_Skin", kHideInEditorMask);
            transfer.Transfer(emptyVertices, "m_VertexData", kHideInEditorMask);
            compressed.Compress(*this, m_MeshCompression);
        }
    } else {
        transfer.Transfer(m_IndexBuffer, "m_IndexBuffer", kHideInEditorMask);
        transfer.Align();
        transfer.Transfer(m_Skin, "m_Skin", kHideInEditorMask);
        transfer.Transfer(m_VertexData, "m_VertexData", kHideInEditorMask);
    }
    transfer.Align();
    // Transferred in both forms; for a plain mesh it is simply empty.
    transfer.Transfer(compressed, "m_CompressedMesh", kHideInEditorMask);
    transfer.Transfer(m_LocalAABB, "m_LocalAABB", kHideInEditorMask);
    transfer.Transfer(m_MeshUsageFlags, "m_MeshUsageFlags", kHideInEditorMask);

    // Starts only after the last field has been transferred, so the early return below leaves no
    // field unread.
    if constexpr (TransferFunction::kIsReading) {
        bool vertexDataValid = m_VertexData.WasReadValid();
        if (!raw) {
            // The stored arrays are dropped and rebuilt from the compressed form.
            std::vector<uint8_t>().swap(m_IndexBuffer);
            m_Skin.clear();
            VertexData empty;
            m_VertexData.Swap(empty);
            vertexDataValid = true;
            if (!compressed.Decompress(*this)) {
                ClearAfterDamagedRead("its compressed data is inconsistent");
                return;
            }
        }
        if (!vertexDataValid)
            ClearAfterDamagedRead("its vertex data layout is invalid");
        else
            ValidateAfterRead();
        m_VerticesDirty = m_IndicesDirty = true;
        m_ColorsInDeviceOrder = false;
    } else {
        m_ColorsInDeviceOrder = restoreDeviceOrder;
    }
}

MORVA_IMPLEMENT_OBJECT_SERIALIZE(Morva::Mesh)

void Morva::Mesh::ClearAfterDamagedRead(const char* what) {
    // Resets everything that refers to vertices, indices or bones together, so no remaining array
    // points into one that is gone. The mesh stays usable as an empty one with a single submesh.
    ErrorStringObject(FormatString("Mesh '%s' is corrupt: %s; the mesh is cleared", GetName(), what), GetInstanceID());
    VertexData empty;
    m_VertexData.Swap(empty);
    std::vector<uint8_t>().swap(m_IndexBuffer);
    m_SubMeshes.assign(1, SubMesh());
    m_Skin.clear();
    m_Shapes.Clear();
    m_BindPose.clear();
    m_BoneNameHashes.clear();
    ClearDerivedSkinData();
}

namespace {
// True when every 16-bit index is below the vertex count: one pass, eight indices at a time.
bool IndicesBelow(const uint8_t* bytes, size_t count, uint32_t vertexCount) {
    // With more than 65535 vertices every 16-bit index is in range, so nothing needs checking.
    // This also ensures that the last valid index fits in 16 bits below.
    if (count == 0 || vertexCount > 0xFFFF) return true;
    if (vertexCount == 0) return false;
    const uint16_t last = uint16_t(vertexCount - 1);
    size_t i = 0;
#if defined(__SSE2__)
    // A saturating subtraction of the last valid index leaves non-zero lanes only for larger indices.
    const __m128i limit = _mm_set1_epi16(int16_t(last));
    // Gathers the leftovers of all rounds. With 100 vertices the limit is 99: index 120 leaves 21,
    // while index 40 saturates to 0.
    __m128i over = _mm_setzero_si128();
    for (; i + 8 <= count; i += 8)
        over =
            _mm_or_si128(over, _mm_subs_epu16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 2 * i)), limit));
    // The mask is 0xFFFF only when all eight lanes are still zero, meaning that no index went over
    // the limit.
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(over, _mm_setzero_si128())) != 0xFFFF) return false;
#endif
    // Handles what is left after the groups of eight, such as the last 4 of 20 indices, or all of
    // them without SSE2.
    for (; i < count; ++i) {
        uint16_t index;
        std::memcpy(&index, bytes + 2 * i, 2);
        if (index > last) return false;
    }
    return true;
}
}  // namespace

// Checks that the arrays agree with each other, since later code indexes by them without further
// checks. The first mismatch clears the whole mesh and returns false.
bool Morva::Mesh::ValidateAfterRead() {
    const uint32_t vertexCount = m_VertexData.GetVertexCount();
    // Submeshes lie back to back and cover the index buffer exactly.
    if ((m_IndexBuffer.size() & 1) != 0) {
        ClearAfterDamagedRead("its index buffer has an odd byte count");
        return false;
    }
    // Held in 64 bits because the byte size may not fit in 32: an indexCount of 0x80000000 would
    // wrap to 0 bytes. For submeshes of 6 and 3 indices the expected starts are 0 and 12, and the
    // buffer must hold 18 bytes.
    uint64_t expected = 0;
    for (const SubMesh& s : m_SubMeshes) {
        if (s.firstByte != expected || s.topology < kPrimitiveTriangles || s.topology > kPrimitivePoints) {
            ClearAfterDamagedRead("its submeshes do not lie back to back with known topologies");
            return false;
        }
        expected += uint64_t(s.indexCount) * 2;
        if (expected > m_IndexBuffer.size()) {
            ClearAfterDamagedRead("a submesh lies outside the index buffer");
            return false;
        }
    }
    // Catches index bytes after the last submesh that belong to none; without submeshes the buffer
    // must be empty.
    if (expected != m_IndexBuffer.size()) {
        ClearAfterDamagedRead("its submeshes do not cover the index buffer");
        return false;
    }
    if (!IndicesBelow(m_IndexBuffer.data(), m_IndexBuffer.size() / 2, vertexCount)) {
        ClearAfterDamagedRead("an index refers to a vertex it does not have");
        return false;
    }
    if (!m_Skin.empty()) {
        if (m_Skin.size() != vertexCount) {
            ClearAfterDamagedRead("its skin does not have one entry per vertex");
            return false;
        }
        // A skin without bind poses is accepted as long as its bone indices are not negative; with
        // bind poses each index must name one of them, even in a slot of zero weight.
        const int64_t bones = int64_t(m_BindPose.size());
        for (const BoneInfluence& influence : m_Skin)
            for (int k = 0; k < 4; ++k)
                if (influence.boneIndex[k] < 0 || (bones > 0 && influence.boneIndex[k] >= bones)) {
                    ClearAfterDamagedRead("a bone index is out of range");
                    return false;
                }
    }
    if (!m_Shapes.IsValid(vertexCount)) {
        ClearAfterDamagedRead("its blend shapes refer outside their arrays or vertices");
        return false;
    }
    return true;
}

// --- Colours ---------------------------------------------------------------------------------------

ColorRGBA32 ConvertColorToRGBA32(const ColorRGBAf& color) {
    auto convert = [](float v) -> uint8_t {
        // Written as a negated test so that NaN, which fails every comparison, also becomes 0.
        if (!(v > 0.0f)) return 0;
        if (v > 1.0f) return 255;
        // Adding 0.5 rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives 255.5,
        // which truncates to 255.
        return uint8_t(int(v * 255.0f + 0.5f));
    };
    return ColorRGBA32(convert(color.r), convert(color.g), convert(color.b), convert(color.a));
}
