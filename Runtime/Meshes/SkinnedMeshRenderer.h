#pragma once
// SkinnedMeshRenderer (class 137): draws a mesh deformed every frame by bones, blend shapes or both.
// It resolves its bones to transforms, keeps its bounds in the root bone's space (recomputed from the
// bones when flagged or every frame with update-when-offscreen), joins the visible skinned renderer
// list while visible, enabled and active, and draws its own vertex buffer, which the once-per-frame
// skinning pass (UpdateAllSkinnedMeshes) fills on the CPU or, on a device that can, on the GPU.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Meshes/Renderer.h"

class GPUSkinningInfo;
namespace Morva {
class Mesh;
}
class VBO;
struct MinMaxAABB;
struct BoneJob;
struct SkinMeshInfo;

// Skinning flags of the preparation.
enum SkinningFlags {
    kSkinningKeepCopy = 2,    // deformed vertices go to the renderer's vertex copy
    kSkinningWorldSpace = 4,  // bones relative to the root bone's position only
    kSkinningAllowGPU = 8     // the device may skin on the GPU
};

namespace Morva {
class SkinnedMeshRenderer : public Renderer {
    MORVA_DECLARE_OBJECT_CLASS(SkinnedMeshRenderer, 137)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Renderer Super;
    ~SkinnedMeshRenderer() override;

    void AwakeAfterLoad(int awakeMode) override;
    void Reset() override;
    void Deactivate(int deactivateMode) override;
    void UpdateTransformInfo() override;
    void UpdateRenderer() override;
    void Render(int subsetIndex, const ChannelAssigns& channels) override;

    // --- Mesh, bones, settings ---
    PPtr<Mesh> GetMeshReference() const { return m_Mesh; }
    void SetMeshReference(PPtr<Mesh> mesh) { m_Mesh = mesh; }
    // Names the mesh and binds it at once (weights follow its channel count).
    void SetSharedMesh(PPtr<Mesh> mesh);
    // The mesh the reference resolves to now (not the cached one).
    Mesh* GetMesh() const;
    Mesh* GetCachedMesh() const { return m_CachedMesh; }
    void UpdateCachedMesh();
    const std::vector<PPtr<Transform>>& GetBones() const { return m_Bones; }
    void SetBones(const std::vector<PPtr<Transform>>& bones) { m_Bones = bones; }
    PPtr<Transform> GetRootBoneReference() const { return m_RootBone; }
    void SetRootBone(PPtr<Transform> root) { m_RootBone = root; }
    Transform* GetActualRootBone() const;
    int GetQuality() const { return m_Quality; }
    void SetQuality(int quality) { m_Quality = quality; }
    // Bones per vertex: the quality, or the current quality level's blend weights when it is 0.
    int GetBonesPerVertex() const;
    bool GetUpdateWhenOffscreen() const { return m_UpdateWhenOffscreen; }
    void SetUpdateWhenOffscreen(bool update);
    const AABB& GetStoredAABB() const { return m_AABB; }
    bool IsAABBDirty() const { return m_DirtyAABB; }
    void SetStoredAABB(const AABB& box, bool dirty) {
        m_AABB = box;
        m_DirtyAABB = dirty;
    }
    const std::vector<float>& GetBlendShapeWeights() const { return m_BlendShapeWeights; }
    std::vector<float>& GetBlendShapeWeightsArray() { return m_BlendShapeWeights; }
    uint32_t GetBlendShapeChannelCount() const { return m_ChannelCount; }
    // The weight of a channel; 0 past the channels or the stored weights.
    float GetBlendShapeWeight(int index) const;
    // Sets a channel's weight (the weights grow to the channel count); an index outside the channels
    // is reported and changes nothing.
    void SetBlendShapeWeight(int index, float value);

    // --- Bone matrices and bounds ---
    bool GetBoneMatrices(Matrix4x4f* out, int count);
    bool GetRootRelativeBoneMatrices(const Matrix4x4f& base, Matrix4x4f* out, int count);
    bool GetSkinnedBoneMatrices(const Matrix4x4f& base, Matrix4x4f* out, int count);
    bool CalculateBoneBounds(const Matrix4x4f* matrices, int count, MinMaxAABB& out);
    bool CalculateRootLocalBounds(MinMaxAABB& out);
    // Bones from an Animator's skeleton (when m_Bones is empty and the mesh has bind poses), mapped
    // by the animation module; true when that is this renderer's bone source.
    bool UsesAnimatorSkeleton();
    void BindSkeleton();
    // With onlyFrom, only when that object is the bound Animator.
    void ReleaseSkeletonBinding(Morva::Object* onlyFrom = nullptr);

    // --- Visibility ---
    void BecameVisible();
    void BecameInvisible();
    void UpdateVisibleListMembership(bool active);
    bool IsOnVisibleList() const { return m_VisibleNode.IsInList(); }
    bool IsVisibleFlag() const { return m_IsVisible; }
    void OnDidDeleteMesh();
    void OnDidModifyMesh() { m_MeshDirty = true; }

    // --- Skinning (once per frame and on demand) ---
    // pass 1: the visible renderers without cloth; pass 0: those with a cloth, into their vertex copies.
    static void UpdateAllSkinnedMeshes(int pass, std::vector<SkinnedMeshRenderer*>* output);
    // Runs the jobs as one group on the job scheduler (at once on this thread without one).
    static void RunBoneJobs(BoneJob* jobs, size_t count);
    static void UploadCachedSkinnedVertices(const std::vector<SkinnedMeshRenderer*>& renderers);
    bool SkinImmediately(uint32_t channels);
    VBO* GetSkinnedVBO() const { return m_VBO; }
    GPUSkinningInfo* GetGPUSkinningInfo() const { return m_GPUSkinning; }
    bool IsSkinNeeded() const { return m_SkinNeeded; }
    bool IsMeshDirty() const { return m_MeshDirty; }
    const std::vector<uint8_t>& GetSkinnedVertexCopy() const { return m_SkinnedVertexCopy; }
    // The attached cloth is the Morva::Object of the skinned cloth component.
    void* GetAttachedCloth() const { return m_AttachedCloth; }
    void SetAttachedCloth(void* cloth) { m_AttachedCloth = cloth; }
    // Hands the cloth pass's skinned copy to the attached cloth (through the physics module).
    void HandOverToCloth(const SkinMeshInfo& record);
    // How many renderers are on the visible list.
    static size_t GetVisibleCount();

    static void InitializeClass();
    static void CleanupClass();

  private:
    struct Prepared;
    // With a job, an animator-driven renderer leaves its bone matrices to the job (its pose set); without one, or
    // for bones of transforms, they are computed here.
    bool PrepareSkinCommon(uint32_t wantedChannels, int flags, SkinMeshInfo& record, bool& gpu, BoneJob* job);
    bool PrepareVBO(bool skin, bool blend, bool gpu);
    bool PrepareSkinning(uint32_t wantedChannels, int flags, SkinMeshInfo& record, bool& gpu, BoneJob* job);
    void SkinOnDevice(SkinMeshInfo& record, bool gpu, bool lastGPU, uint32_t fence, int flags);
    int BlendShapeWeightCount() const;

    // Serialized.
    int32_t m_Quality = 0;
    bool m_UpdateWhenOffscreen = false;
    PPtr<Mesh> m_Mesh;
    std::vector<PPtr<Transform>> m_Bones;
    std::vector<float> m_BlendShapeWeights;
    PPtr<Transform> m_RootBone;
    AABB m_AABB;
    bool m_DirtyAABB = true;

    // Run time.
    Mesh* m_CachedMesh = nullptr;
    std::vector<uint16_t> m_SkeletonIndices;
    Morva::Object* m_BoundAnimator = nullptr;
    uint32_t m_ChannelCount = 0;
    bool m_IsVisible = false;
    VBO* m_VBO = nullptr;
    std::vector<uint8_t> m_SkinnedVertexCopy;
    uint32_t m_MeshChannels = 0;
    bool m_MeshDirty = false;
    bool m_SkinNeeded = false;
    void* m_AttachedCloth = nullptr;
    GPUSkinningInfo* m_GPUSkinning = nullptr;
    ObjectListNode m_MeshNode;
    ObjectListNode m_VisibleNode;
};
}  // namespace Morva
