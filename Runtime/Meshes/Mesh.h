#pragma once
// Mesh (class 43): the engine's geometry asset. Vertex data in streams, 16-bit indices cut into
// submeshes, skin and bind poses for skinning, blend shapes and bounds, plus what ties it to the
// device (its vertex buffer, a render-thread fence) and to its users (components, listeners and
// shared collision meshes).

#include <cstdint>
#include <vector>

#include "Runtime/Core/Managers/NamedObject.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Math/Vector4f.h"
#include "Runtime/Core/Memory/DynamicArray.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Meshes/BlendShapeData.h"
#include "Runtime/Meshes/MeshUsers.h"
#include "Runtime/Meshes/VertexData.h"

struct ColorRGBA32;
struct ColorRGBAf;
struct MessageIdentifier;
struct VertexBufferData;
struct IndexBufferData;
namespace Morva {
class Component;
}

struct SubMesh {
    uint32_t firstByte = 0;  // byte offset of the first index in the index buffer
    uint32_t indexCount = 0;
    int32_t topology = kPrimitiveTriangles;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    AABB localAABB;

    static const char* GetTypeString() { return "SubMesh"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct BoneInfluence {
    float weight[4] = {0, 0, 0, 0};
    int32_t boneIndex[4] = {0, 0, 0, 0};

    static const char* GetTypeString() { return "BoneInfluence"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// The two strongest influences, renormalised (skinning with two bones per vertex).
struct BoneInfluence2 {
    float weight[2];
    int32_t boneIndex[2];
};

// Flags of Mesh::SetIndices.
enum MeshSetIndicesFlags {
    kMeshIndices16Bit = 1,
    kMeshIndicesMarkPhysicsStale = 4,
    kMeshIndicesOnlyMakeRoom = 8,
    kMeshIndicesWholeVertexRange = 0x10,
    kMeshIndicesSkipBounds = 0x20,
};

// The global free list of mesh IDs: 0 is never handed out; the last returned ID is reused first.
namespace MeshIDPool {
uint32_t Take();
void Return(uint32_t id);
}  // namespace MeshIDPool

class VBO;

namespace Morva {
class Mesh : public NamedObject {
    MORVA_DECLARE_OBJECT_CLASS(Mesh, 43)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef NamedObject Super;
    ~Mesh() override;

    // Runs the constructor on given memory (code that creates meshes itself).
    static Mesh* ConstructInPlace(void* memory, MemoryLabel label, int creationMode = 0);

    bool ReleaseMainThreadResources() override;
    void AwakeAfterLoad(int awakeMode) override;
    void AwakeAfterLoadThreaded() override;
    void CheckConsistency() override {}
    void Reset() override {}
    bool QueryFixedClassFlag() const override { return true; }

    // --- Data model and lifecycle ---
    void WaitForRenderFence();
    // Code that hands the CPU data to the render thread records the fence it must pass first.
    void SetRenderFence(GfxCPUFence fence);
    const VertexStreamsLayout& GetStreamsLayout() const;
    const VertexChannelsLayout& GetChannelsLayout() const;
    // Returns the channels added.
    uint32_t ResizeVertices(uint32_t vertexCount, uint32_t channelMask, const VertexStreamsLayout& streams,
                            const VertexChannelsLayout& channels);
    uint32_t ResizeVerticesWithLayout(uint32_t vertexCount, uint32_t channelMask);
    void FillDefaultChannelValues(uint32_t firstVertex, uint32_t count, uint32_t channelMask);
    void SetChannelsDirty(uint32_t channelMask, bool indicesChanged);
    void Clear(bool keepVertexLayout);
    void SetSubMeshCount(uint32_t count, bool notify = true);
    uint32_t GetSubMeshCount() const { return uint32_t(m_SubMeshes.size()); }
    uint32_t GetTotalIndexCount() const { return uint32_t(m_IndexBuffer.size() / 2); }
    const uint16_t* GetSubMeshBuffer16(uint32_t submesh) const;
    uint16_t* GetSubMeshBuffer16(uint32_t submesh);
    bool GetIsReadable() const { return m_IsReadable; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    uint32_t GetAvailableChannels() const { return m_VertexData.GetChannelMask(); }
    uint32_t GetVertexCount() const { return m_VertexData.GetVertexCount(); }
    void RecalculateSubMeshVertexRange(uint32_t submesh);
    const void* GetSkinInfluence(int bonesPerVertex);
    int GetMaxBoneIndex();
    const DynamicArray<MinMaxAABB>& GetCachedBonesBounds();
    void UpdateColorOrder();

    // --- Script operations ---
    void SetVertices(const Vector3f* positions, uint32_t count);
    void SetNormals(const Vector3f* normals, uint32_t count);
    void SetTangents(const Vector4f* tangents, uint32_t count);
    void SetUV(int set, const Vector2f* uvs, uint32_t count);
    void SetColors32(const ColorRGBA32* colors, uint32_t count);
    void SetColors(const ColorRGBAf* colors, uint32_t count);
    void GetTriangles(std::vector<uint32_t>& out) const;
    void AppendSubMeshTriangles(std::vector<uint32_t>& out, uint32_t submesh) const;
    bool SetTriangles(const uint32_t* indices, uint32_t count, uint32_t submesh, int topology = kPrimitiveTriangles);
    bool SetIndices(const void* indices, uint32_t count, uint32_t submesh, int topology, int flags);
    // Lays out submeshCount submeshes of 16-bit triangle lists with the given index counts back to back
    // and sizes the index buffer for them, in one pass: code that fills a mesh itself then writes the
    // indices through GetSubMeshBuffer16, the vertex ranges and boxes, and marks the mesh changed.
    void ReserveSubMeshTriangles(const uint32_t* indexCounts, uint32_t submeshCount);
    void RecalculateBounds();
    void SetBounds(const AABB& bounds);
    void RecalculateNormals();
    void MarkDynamic() { m_IsDynamic = true; }
    void CopyTransformed(const Mesh& source, const Matrix4x4f& matrix);
    int GetPrimitiveCount() const;
    void ExtractVertexArray(Vector3f* out) const;
    void ExtractUVArray(int set, Vector2f* out) const;
    void ComputeBounds();
    void ComputeSubMeshBounds(uint32_t submesh);
    // The vertices below 4q when the submesh's indices are the quads a UI draw call lists from vertex 0 (all of them
    // within the vertices), else 0.
    uint32_t QuadListVertices(uint32_t submesh) const;

    // --- Vertex buffers ---
    VBO* GetOrCreateVBO(uint32_t wantedChannels);
    void UpdateVBO(uint32_t channels);
    bool FillVBO(uint32_t channels, VBO& vbo);
    void GetVertexBufferData(VertexBufferData& record, uint32_t channels);
    void GetIndexBufferData(IndexBufferData& record) const;
    void EnsureColorChannel(uint32_t channels);
    VBO* GetSharedVBO() const { return m_VBO; }
    uint32_t GetVBOChannels() const { return m_VBOChannels; }

    // --- Users, listeners, collision meshes ---
    void AddUser(ObjectListNode& node) { m_Users.PushBack(node); }
    void AddListener(MeshListener& listener) { m_Listeners.PushBack(listener.GetListenerNode()); }
    void NotifyUsers(const MessageIdentifier& message);
    IntrusiveObjectList& GetUsers() { return m_Users; }
    IntrusiveObjectList& GetListeners() { return m_Listeners; }
    void* GetSharedPhysicsTriangleMesh() { return m_PhysicsMeshes.GetTriangleMesh(*this); }
    void* GetSharedPhysicsConvexMesh() { return m_PhysicsMeshes.GetConvexMesh(*this); }
    SharedPhysicsMeshCache& GetPhysicsMeshCache() { return m_PhysicsMeshes; }

    // --- Field access ---
    VertexData& GetVertexData() { return m_VertexData; }
    const VertexData& GetVertexData() const { return m_VertexData; }
    std::vector<uint8_t>& GetIndexBuffer() { return m_IndexBuffer; }
    const std::vector<uint8_t>& GetIndexBuffer() const { return m_IndexBuffer; }
    const SubMesh& GetSubMesh(uint32_t i) const { return m_SubMeshes[i]; }
    // Code that fills a mesh itself writes each submesh's local box here.
    SubMesh& GetSubMesh(uint32_t i) { return m_SubMeshes[i]; }
    DynamicArray<BoneInfluence>& GetSkin() { return m_Skin; }
    const DynamicArray<BoneInfluence>& GetSkin() const { return m_Skin; }
    DynamicArray<Matrix4x4f>& GetBindPose() { return m_BindPose; }
    const DynamicArray<Matrix4x4f>& GetBindPose() const { return m_BindPose; }
    DynamicArray<uint32_t>& GetBoneNameHashes() { return m_BoneNameHashes; }
    BlendShapeData& GetBlendShapeData() { return m_Shapes; }
    const BlendShapeData& GetBlendShapeData() const { return m_Shapes; }
    const AABB& GetBounds() const { return m_LocalAABB; }
    uint32_t GetMeshID() const { return m_MeshID; }
    int GetMeshCompression() const { return m_MeshCompression; }
    void SetMeshCompression(int level) { m_MeshCompression = uint8_t(level); }
    int GetStreamCompression() const { return m_StreamCompression; }
    void SetStreamCompression(int value) { m_StreamCompression = uint8_t(value); }
    bool GetKeepVertices() const { return m_KeepVertices; }
    void SetKeepVertices(bool keep) { m_KeepVertices = keep; }
    bool GetKeepIndices() const { return m_KeepIndices; }
    void SetKeepIndices(bool keep) { m_KeepIndices = keep; }
    int GetMeshUsageFlags() const { return m_MeshUsageFlags; }
    void SetMeshUsageFlags(int flags) { m_MeshUsageFlags = flags; }
    int32_t GetOwnerInstanceID() const { return m_OwnerInstanceID; }
    void SetOwnerInstanceID(int32_t id) { m_OwnerInstanceID = id; }
    bool GetVerticesDirty() const { return m_VerticesDirty; }
    bool GetIndicesDirty() const { return m_IndicesDirty; }
    bool IsDynamic() const { return m_IsDynamic; }
    bool GetColorsInDeviceOrder() const { return m_ColorsInDeviceOrder; }
    uint32_t GetRootBoneNameHash() const { return m_RootBoneNameHash; }
    void SetRootBoneNameHash(uint32_t hash) { m_RootBoneNameHash = hash; }
    void SetVBOFlag(bool flag) { m_VBOFlag = flag; }

  private:
    friend class CompressedMesh;
    void PrepareAfterLoad();
    void ComputeBonesBounds();
    void ClearDerivedSkinData();
    void ReplaceSubMeshIndices(uint32_t submesh, const void* indices, uint32_t count, int topology, int flags);
    void SetChannel(int channel, const void* values, uint32_t count, size_t elementSize, const char* name);
    // After a read: checks what the data model only assumes; false (mesh cleared, reported) on damage.
    bool ValidateAfterRead();
    void ClearAfterDamagedRead(const char* what);
    void NotifyBoundsChanged();

    VertexData m_VertexData;
    uint8_t m_MeshCompression = 0;
    uint8_t m_StreamCompression = 0;
    bool m_IsReadable = true;
    bool m_KeepVertices = false;
    bool m_KeepIndices = false;
    uint32_t m_MeshID = 0;
    int32_t m_MeshUsageFlags = 0;
    std::vector<uint8_t> m_IndexBuffer;
    std::vector<SubMesh> m_SubMeshes;
    DynamicArray<Matrix4x4f> m_BindPose;
    BlendShapeData m_Shapes;
    DynamicArray<uint32_t> m_BoneNameHashes;
    uint32_t m_RootBoneNameHash = 0;
    DynamicArray<MinMaxAABB> m_CachedBonesBounds;
    DynamicArray<BoneInfluence> m_Skin;
    DynamicArray<BoneInfluence2> m_CachedSkin2;
    DynamicArray<int32_t> m_CachedSkin1;
    int32_t m_MaxBoneIndex = -1;
    AABB m_LocalAABB;
    SharedPhysicsMeshCache m_PhysicsMeshes;
    IntrusiveObjectList m_Users;
    IntrusiveObjectList m_Listeners;
    GfxCPUFence m_RenderFence = 0;
    bool m_RenderFencePending = false;
    int32_t m_OwnerInstanceID = 0;
    VBO* m_VBO = nullptr;
    uint32_t m_VBOChannels = 0;
    bool m_VerticesDirty = true;
    bool m_IndicesDirty = true;
    bool m_IsDynamic = false;
    bool m_VBOFlag = false;
    bool m_ColorsInDeviceOrder = false;
};
}  // namespace Morva

// ConvertColorToRGBA32: clamps below at 0; above 1 gives 255, else truncate(value x 255 + 0.5).
ColorRGBA32 ConvertColorToRGBA32(const ColorRGBAf& color);

// The owner's own mesh (MeshFilter.mesh): the mesh itself when the owner already owns it, a copy named
// "<name> Instance" when it has vertex bytes, else the mesh (or a new one) taken over and reset.
Morva::Mesh* InstantiateMeshForOwner(Morva::Mesh* mesh, Morva::Object& owner);

// A new, empty run-time mesh: constructed, given an instance ID, reset and awoken with the mode.
Morva::Mesh* CreateMeshFromCode(int awakeMode, MemoryLabel label);

// The graphics library's mesh classes, for the engine's class list.
void RegisterMeshClasses();
