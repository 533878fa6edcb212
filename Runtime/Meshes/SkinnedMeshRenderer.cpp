/*
 * Turns a mesh with bone weights or blend shapes into deformed vertices for drawing, and keeps the
 * renderer's bounds in step with its bones. Visibility messages keep a shared list of drawable
 * renderers. The frame pass walks that list, prepares one SkinMeshInfo per renderer, runs the
 * deferred bone jobs and then passes the records to the device. Render draws the resulting vertex
 * buffer and skins on the spot when that buffer is not ready. Bones come from the renderer's own
 * transforms or, when it has none, from an Animator's skeleton that is bound on first use.
 */
#include "Runtime/Meshes/SkinnedMeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Camera/BatchRenderer.h"
#include "Runtime/Camera/Intersection.h"
#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Objects/ModuleInterfaces.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Threads/JobScheduler.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/StringUtilities.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GPUSkinningInfo.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshSerializeTraits.h"
#include "Runtime/Meshes/SkinMeshInfo.h"
#include "Runtime/Player/PlayerModules.h"
#include "Runtime/Player/PlayerSeams.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/runtime/MaterialPropertyBlock.h"

namespace {

// Allocated once and never deleted, so no static destructor runs for it and a renderer destroyed
// late in shutdown can still unlink its node.
IntrusiveObjectList& SkinnedVisibleList() {
    static IntrusiveObjectList* list = new IntrusiveObjectList();
    return *list;
}

// The downcasts in these four handlers rely on InitializeClass registering them under this class's
// own id.
void SkinnedRendererBecameVisible(Morva::Object* receiver, int, MessageData&) {
    static_cast<Morva::SkinnedMeshRenderer*>(receiver)->BecameVisible();
}
void SkinnedRendererBecameInvisible(Morva::Object* receiver, int, MessageData&) {
    static_cast<Morva::SkinnedMeshRenderer*>(receiver)->BecameInvisible();
}
void SkinnedRendererMeshDeleted(Morva::Object* receiver, int, MessageData&) {
    static_cast<Morva::SkinnedMeshRenderer*>(receiver)->OnDidDeleteMesh();
}
void SkinnedRendererMeshChanged(Morva::Object* receiver, int, MessageData&) {
    static_cast<Morva::SkinnedMeshRenderer*>(receiver)->OnDidModifyMesh();
}

// Pass 1 takes the renderers without cloth and lets them use the GPU; their vertices go straight
// to the vertex buffers, so no list of renderers is asked for.
void SkinnedRendererFramePass() { Morva::SkinnedMeshRenderer::UpdateAllSkinnedMeshes(1, nullptr); }

// Scratch for n bone matrices: on the stack for up to 31, else on the heap.
class SkinnedBoneScratch {
  public:
    explicit SkinnedBoneScratch(int count) {
        // The heap vector stays empty up to the inline limit, and Get uses that emptiness to
        // choose the array: 31 bones stay inline, 32 go to the heap.
        if (count > kInline) m_Heap.resize(size_t(count));
    }
    // The pointer leads into this object or its vector, so it must not outlive the scratch.
    Matrix4x4f* Get() { return m_Heap.empty() ? m_Inline : m_Heap.data(); }

  private:
    static constexpr int kInline = 31;
    Matrix4x4f m_Inline[kInline];
    std::vector<Matrix4x4f> m_Heap;
};

// A component without a game object counts as inactive.
bool SkinnedActiveInHierarchy(const Morva::Component& component) {
    Morva::GameObject* go = component.GetGameObjectPtr();
    return go != nullptr && go->IsActiveInHierarchy();
}

}  // namespace

MORVA_IMPLEMENT_OBJECT_CLASS(Morva::SkinnedMeshRenderer)

Morva::SkinnedMeshRenderer::SkinnedMeshRenderer(MemoryLabel label, int creationMode)
    : Morva::Renderer(kRendererSkinnedMesh, label, creationMode),
      m_MeshNode(static_cast<Morva::Component*>(this)),
      m_VisibleNode(this) {}

// The GPU skinning record goes before the vertex buffer because it may still name that buffer as
// its destination. The skeleton binding has to be dropped as well, since the animator holds a
// callback with this object's address.
Morva::SkinnedMeshRenderer::~SkinnedMeshRenderer() {
    if (m_GPUSkinning != nullptr && IsGfxDevice()) GetGfxDevice().DeleteGPUSkinningInfo(m_GPUSkinning);
    m_GPUSkinning = nullptr;
    if (m_VBO != nullptr && IsGfxDevice()) GetGfxDevice().DeleteVBO(m_VBO);
    m_VBO = nullptr;
    m_VisibleNode.Unlink();
    m_MeshNode.Unlink();
    ReleaseSkeletonBinding();
}

template <class TransferFunction>
void Morva::SkinnedMeshRenderer::Transfer(TransferFunction& transfer) {
    // The sequence of fields and Align calls is the layout of the serialized data, so moving or
    // inserting a line changes how stored renderers are read.
    Super::Transfer(transfer);
    transfer.Transfer(m_Quality, "m_Quality", 2048);
    transfer.Transfer(m_UpdateWhenOffscreen, "m_UpdateWhenOffscreen", 2048);
    transfer.Align();
    transfer.Transfer(m_Mesh, "m_Mesh");
    transfer.Transfer(m_Bones, "m_Bones", 1);
    transfer.Align();
    transfer.Transfer(m_BlendShapeWeights, "m_BlendShapeWeights");
    transfer.Transfer(m_RootBone, "m_RootBone");
    transfer.Transfer(m_AABB, "m_AABB");
    transfer.Transfer(m_DirtyAABB, "m_DirtyAABB", 1);
    transfer.Align();
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(Morva::SkinnedMeshRenderer)

void Morva::SkinnedMeshRenderer::InitializeClass() {
    Morva::GameObject::RegisterMessageHandler(kClassID, kBecameVisible, &SkinnedRendererBecameVisible,
                                              kMessageNoParameter);
    Morva::GameObject::RegisterMessageHandler(kClassID, kBecameInvisible, &SkinnedRendererBecameInvisible,
                                              kMessageNoParameter);
    Morva::GameObject::RegisterMessageHandler(kClassID, kDidDeleteMesh, &SkinnedRendererMeshDeleted,
                                              Morva::Mesh::kClassID);
    Morva::GameObject::RegisterMessageHandler(kClassID, kDidModifyMesh, &SkinnedRendererMeshChanged,
                                              kMessageNoParameter);
    // The player's frame loop reaches this class through this hook, with no direct call to it.
    GetPlayerSeams().updateSkinnedMeshes = &SkinnedRendererFramePass;
}

void Morva::SkinnedMeshRenderer::CleanupClass() {
    // Clears the hook only while it still holds this class's function, so a replacement installed
    // by someone else survives.
    if (GetPlayerSeams().updateSkinnedMeshes == &SkinnedRendererFramePass)
        GetPlayerSeams().updateSkinnedMeshes = nullptr;
    SkinnedVisibleList().UnlinkAll();
}

// --- Lifecycle -------------------------------------------------------------------------------------

void Morva::SkinnedMeshRenderer::AwakeAfterLoad(int awakeMode) {
    // Created once and kept; without a device it stays null, which makes PrepareSkinCommon choose
    // the CPU path.
    if (m_GPUSkinning == nullptr && IsGfxDevice()) m_GPUSkinning = GetGfxDevice().CreateGPUSkinningInfo();
    Super::AwakeAfterLoad(awakeMode);
    UpdateCachedMesh();
    UpdateVisibleListMembership(SkinnedActiveInHierarchy(*this));
    SetTransformInfoDirty();
    // Must follow UpdateCachedMesh, which sets the channel count. Surplus loaded weights are cut
    // off and absent ones become 0.
    m_BlendShapeWeights.resize(m_ChannelCount, 0.0f);
}

void Morva::SkinnedMeshRenderer::Reset() {
    Super::Reset();
    m_AABB = AABB();
    m_Quality = 0;
    m_UpdateWhenOffscreen = false;
}

void Morva::SkinnedMeshRenderer::Deactivate(int deactivateMode) {
    Super::Deactivate(deactivateMode);
    // An inactive renderer must leave the list or the frame pass would go on skinning it; the
    // binding is made again when the skeleton is next needed.
    m_VisibleNode.Unlink();
    ReleaseSkeletonBinding();
}

Morva::Mesh* Morva::SkinnedMeshRenderer::GetMesh() const { return m_Mesh.Get(); }

void Morva::SkinnedMeshRenderer::SetSharedMesh(PPtr<Morva::Mesh> mesh) {
    m_Mesh = mesh;
    // Refreshes the channel count that the resize below depends on. Weights of channels both
    // meshes have are kept by index, not by name.
    UpdateCachedMesh();
    m_BlendShapeWeights.resize(m_ChannelCount, 0.0f);
    m_DirtyAABB = true;
    SetTransformInfoDirty();
}

// Brings the cached pointer, the mesh's user list and the channel count in line with m_Mesh. The
// cached pointer is what the skinning and drawing code reads, so a change to m_Mesh has no effect
// there until this has run.
void Morva::SkinnedMeshRenderer::UpdateCachedMesh() {
    Morva::Mesh* mesh = m_Mesh.Get();
    if (mesh != m_CachedMesh) {
        m_MeshDirty = true;
        m_CachedMesh = mesh;
        SetDirty();
        m_TransformDirty = true;
        // The node can sit in one mesh's user list at a time, so it leaves the old list before it
        // joins the new one.
        m_MeshNode.Unlink();
        if (mesh != nullptr) mesh->AddUser(m_MeshNode);
    }
    m_ChannelCount = mesh != nullptr ? uint32_t(mesh->GetBlendShapeData().GetChannelCount()) : 0;
    // Runs even when the pointer is unchanged, because the stored indices were mapped from the
    // mesh's bone name hashes and must be mapped again if those differ.
    ReleaseSkeletonBinding();
}

float Morva::SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    // The cast turns a negative index into a very large one, so a single comparison rejects both
    // ends: -1 becomes 4294967295 and yields 0.
    const uint32_t i = uint32_t(index);
    return i < m_ChannelCount && i < m_BlendShapeWeights.size() ? m_BlendShapeWeights[i] : 0.0f;
}

void Morva::SkinnedMeshRenderer::SetBlendShapeWeight(int index, float value) {
    const uint32_t i = uint32_t(index);
    if (i >= m_ChannelCount) {
        ErrorStringObject(
            FormatString("Array index (%d) is out of bounds (size=%d)", index, int(m_BlendShapeWeights.size())),
            GetInstanceID());
        return;
    }
    // The weight array may be shorter than the channel count; it then grows to the full count at
    // once, with new entries at 0.
    if (m_BlendShapeWeights.size() < size_t(i) + 1) m_BlendShapeWeights.resize(m_ChannelCount, 0.0f);
    m_BlendShapeWeights[i] = value;
}

void Morva::SkinnedMeshRenderer::OnDidDeleteMesh() {
    // The mesh is going away, so the raw pointer is dropped here; the draw and skinning paths test
    // it for null and stop.
    m_CachedMesh = nullptr;
    m_ChannelCount = 0;
    m_MeshNode.Unlink();
}

// Can return null when neither a root bone nor a rendering transform exists, and callers check for
// that.
Morva::Transform* Morva::SkinnedMeshRenderer::GetActualRootBone() const {
    if (Morva::Transform* root = m_RootBone.Get()) return root;
    return GetTransformForRendering();
}

int Morva::SkinnedMeshRenderer::GetBonesPerVertex() const {
    // A quality of 0 defers to the current quality level; another value, such as 4, overrides it
    // for this renderer. Without quality settings one bone per vertex is used.
    if (m_Quality != 0) return m_Quality;
    Morva::QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr ? quality->GetCurrent().blendWeights : 1;
}

void Morva::SkinnedMeshRenderer::SetUpdateWhenOffscreen(bool update) {
    m_UpdateWhenOffscreen = update;
    SetNeedsPerFrameUpdate(SkinnedActiveInHierarchy(*this));
    SetDirty();
}

// --- Bones -----------------------------------------------------------------------------------------

namespace {

// The bound Animator dropped its records or goes away: its skeleton must be mapped again.
void SkinnedAnimatorEvent(void* userData, Morva::Object* sender, int32_t) {
    auto* renderer = static_cast<Morva::SkinnedMeshRenderer*>(userData);
    renderer->ReleaseSkeletonBinding(sender);
}

}  // namespace

// True means the renderer lists no bones while its mesh has bind poses, so the pose has to come
// from an Animator. It does not promise a successful binding: BindSkeleton may leave the indices
// empty, in which case the next call tries again. Callers therefore also test m_BoundAnimator or
// the index count.
bool Morva::SkinnedMeshRenderer::UsesAnimatorSkeleton() {
    Morva::Mesh* mesh = m_CachedMesh;
    if (!m_Bones.empty() || mesh == nullptr || mesh->GetBindPose().empty()) return false;
    if (m_SkeletonIndices.empty()) BindSkeleton();
    return true;
}

// Writes bone-to-world matrices without bind poses, which is the form CalculateBoneBounds needs.
// On false the contents of out must not be used.
bool Morva::SkinnedMeshRenderer::GetBoneMatrices(Matrix4x4f* out, int count) {
    if (UsesAnimatorSkeleton()) {
        IAnimation* animation = GetIAnimation();
        if (animation == nullptr || m_BoundAnimator == nullptr || count < 1 || size_t(count) > m_SkeletonIndices.size())
            return false;
        return animation->GetWorldSpaceBoneMatrices(*m_BoundAnimator, m_SkeletonIndices.data(), count, out);
    }
    if (count < 1 || size_t(count) > m_Bones.size()) return false;
    bool any = false;
    for (int i = 0; i < count; ++i) {
        if (Morva::Transform* bone = m_Bones[size_t(i)].Get()) {
            out[i] = bone->GetLocalToWorldMatrix();
            any = true;
        } else {
            // A missing bone gets identity so that the later indices keep their places.
            out[i].SetIdentity();
        }
    }
    // Fails when not a single bone exists, so callers do not take an array of pure identities for
    // a pose.
    return any;
}

bool Morva::SkinnedMeshRenderer::GetRootRelativeBoneMatrices(const Matrix4x4f& base, Matrix4x4f* out, int count) {
    if (!GetBoneMatrices(out, count)) return false;
    for (int i = 0; i < count; ++i) out[i] = base * out[i];
    return true;
}

// Each result is base * bone * bind pose: the bind pose takes a vertex from mesh space to bone
// space, the bone takes it to the world, and base takes it to the space wanted. With a bone at x =
// 5, a bind pose of -5 and an identity base, a vertex at x = 6 goes to 1 and back to 6.
bool Morva::SkinnedMeshRenderer::GetSkinnedBoneMatrices(const Matrix4x4f& base, Matrix4x4f* out, int count) {
    if (UsesAnimatorSkeleton()) {
        // The evaluated pose is skinned by the animation module's job; before the first evaluation
        // the bone matrices come from the avatar's default pose.
        IAnimation* animation = GetIAnimation();
        const DynamicArray<Matrix4x4f>& bindPoses = m_CachedMesh->GetBindPose();
        if (animation != nullptr && m_BoundAnimator != nullptr && count >= 1 &&
            size_t(count) <= m_SkeletonIndices.size() && size_t(count) <= bindPoses.size()) {
            if (const kinetra::SkeletonPose* pose = animation->GetGlobalSpaceSkeletonPose(*m_BoundAnimator)) {
                // Calls the same function that RunBoneJobs schedules, but on this thread, so the
                // matrices are complete on return.
                BoneJob job{pose, m_SkeletonIndices.data(), base, count, &bindPoses[0], out};
                animation->GetSkinningJobFunction()(&job);
                return true;
            }
        }
    }
    if (!GetBoneMatrices(out, count)) return false;
    const DynamicArray<Matrix4x4f>* bindPoses = m_CachedMesh != nullptr ? &m_CachedMesh->GetBindPose() : nullptr;
    for (int i = 0; i < count; ++i) {
        // The product goes into a temporary because out[i] is both the bone matrix read here and
        // the slot written next.
        Matrix4x4f m = base * out[i];
        out[i] = bindPoses != nullptr && size_t(i) < bindPoses->size() ? m * (*bindPoses)[size_t(i)] : m;
    }
    return true;
}

void Morva::SkinnedMeshRenderer::BindSkeleton() {
    // Releasing first keeps the event callback from being registered twice on a rebind.
    ReleaseSkeletonBinding();
    Morva::Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr) return;
    // Entry i of the mapped indices is later paired with bind pose i, so the two arrays must have
    // equal length.
    if (mesh->GetBoneNameHashes().size() != mesh->GetBindPose().size()) {
        ErrorStringObject("Bones do not match bindpose.", mesh->GetInstanceID());
        return;
    }
    IAnimation* animation = GetIAnimation();
    Morva::GameObject* gameObject = GetGameObjectPtr();
    Morva::Component* animator = gameObject != nullptr ? gameObject->FindComponentOfClass(kAnimatorClassID) : nullptr;
    if (animation == nullptr || animator == nullptr) return;
    const auto& ids = mesh->GetBoneNameHashes();
    m_SkeletonIndices.resize(ids.size());
    if (!animation->MapBonesToSkeleton(*animator, ids.data(), int32_t(ids.size()), m_SkeletonIndices.data())) {
        // Empty indices mark the skeleton as unbound, so UsesAnimatorSkeleton will try the mapping
        // again.
        m_SkeletonIndices.clear();
        return;
    }
    // The animator is recorded only after the mapping succeeded, so a non-null m_BoundAnimator
    // goes with filled indices and a registered callback.
    m_BoundAnimator = animator;
    animator->AddEventCallback(&SkinnedAnimatorEvent, this);
}

void Morva::SkinnedMeshRenderer::ReleaseSkeletonBinding(Morva::Object* onlyFrom) {
    // With an argument, the binding is dropped only if that object is the bound animator; events
    // from another sender are ignored. Null releases whatever is bound.
    if (onlyFrom != nullptr && onlyFrom != m_BoundAnimator) return;
    if (m_BoundAnimator != nullptr) m_BoundAnimator->RemoveEventCallback(&SkinnedAnimatorEvent, this);
    m_SkeletonIndices.clear();
    m_BoundAnimator = nullptr;
}

// Joins the per-bone boxes after moving each by its bone's matrix. The result is in the space the
// matrices lead to: world space for GetBoneMatrices, root space for GetRootRelativeBoneMatrices.
bool Morva::SkinnedMeshRenderer::CalculateBoneBounds(const Matrix4x4f* matrices, int count, MinMaxAABB& out) {
    Morva::Mesh* mesh = m_CachedMesh;
    // The count must exceed the highest index used by the weights: with a highest index of 19, 20
    // matrices pass and 19 fail.
    if (mesh == nullptr || count <= mesh->GetMaxBoneIndex()) return false;
    const DynamicArray<MinMaxAABB>& boxes = mesh->GetCachedBonesBounds();
    if (boxes.size() < size_t(count)) return false;
    const float inf = std::numeric_limits<float>::infinity();
    out = MinMaxAABB();
    for (int i = 0; i < count; ++i) {
        const MinMaxAABB& box = boxes[size_t(i)];
        // A bone that weights no vertex has an empty box.
        if (box.m_Min == Vector3f(inf, inf, inf) || box.m_Max == Vector3f(-inf, -inf, -inf)) continue;
        AABB moved = TransformAABB(box.ToAABB(), matrices[i]);
        out.Encapsulate(MinMaxAABB(moved));
    }
    return true;
}

// Measures the current pose in the root's full local space, scale included, so the stored box can
// later be moved by the root's matrix alone.
bool Morva::SkinnedMeshRenderer::CalculateRootLocalBounds(MinMaxAABB& out) {
    int count = m_CachedMesh != nullptr ? int(m_CachedMesh->GetBindPose().size()) : 0;
    Morva::Transform* root = GetActualRootBone();
    if (root == nullptr || count == 0) return false;
    SkinnedBoneScratch scratch(count);
    if (!GetRootRelativeBoneMatrices(root->GetWorldToLocalMatrix(), scratch.Get(), count)) return false;
    return CalculateBoneBounds(scratch.Get(), count, out);
}

// --- Bounds ----------------------------------------------------------------------------------------

void Morva::SkinnedMeshRenderer::UpdateTransformInfo() {
    TransformInfo& info = m_TransformInfo;
    Morva::Transform* root = GetActualRootBone();
    if (root == nullptr) {
        info.worldMatrix.SetIdentity();
        info.transformType = 0;
        info.invScale = 1.0f;
        // With no root there is nothing to move the box by, so the stored box serves as both the
        // local and the world one.
        info.localAABB = info.worldAABB = m_AABB;
        return;
    }
    Vector3f position;
    Quaternionf rotation;
    int type = root->GetPositionRotationAndType(position, rotation);
    Morva::Mesh* mesh = m_CachedMesh;
    // A missing mesh counts as skinned, which keeps the branches that read the mesh for the
    // unskinned case from meeting a null pointer.
    const bool skinned = mesh == nullptr || !mesh->GetSkin().empty();
    int scaleType = type;
    if (skinned || type == 0) {
        // The root's scale is left out of the draw matrix because PrepareSkinCommon skins into a
        // root space without scale, so the scale is already in the vertices. Keeping it here would
        // apply it twice.
        info.worldMatrix.SetTR(position, rotation);
        info.transformType = type & 4;
        info.invScale = 1.0f;
    } else {
        // Blend shapes only under a scaled root: the renderer draws with the root's whole matrix.
        info.worldMatrix = root->GetLocalToWorldMatrix();
        float scale = 1.0f;
        scaleType = ComputeMatrixScaleType(info.worldMatrix, scale, 1e-5f);
        info.transformType = scaleType;
        // A scale of 2 gives 0.5; a scale of 0 gives 1 and avoids a division by zero.
        info.invScale = scale != 0.0f ? 1.0f / scale : 1.0f;
    }
    if (GetBonesPerVertex() != 1) info.transformType |= 2;

    // Follows the animated bones on each update and leaves m_AABB untouched. If no bones can be
    // read, control falls through to the stored box below.
    if (m_UpdateWhenOffscreen && skinned) {
        int count = mesh != nullptr ? int(mesh->GetBindPose().size()) : 0;
        // The scratch is sized for at least one matrix; a count of 0 is rejected by the test below
        // before it is used.
        SkinnedBoneScratch scratch(std::max(count, 1));
        MinMaxAABB box;
        if (count > 0 && GetBoneMatrices(scratch.Get(), count) && CalculateBoneBounds(scratch.Get(), count, box)) {
            info.worldAABB = box.ToAABB();
            info.localAABB = InverseTransformAABBByRotation(info.worldAABB, position, rotation);
            return;
        }
    }
    if (m_DirtyAABB) {
        if (skinned) {
            MinMaxAABB box;
            if (CalculateRootLocalBounds(box)) {
                m_AABB = box.ToAABB();
                m_DirtyAABB = false;
            } else {
                // The dirty flag stays set on this path, so the bounds are tried again on the next
                // update, for instance once the skeleton can be bound.
                m_AABB = AABB();
            }
        } else {
            m_AABB = mesh->GetBounds();
            m_DirtyAABB = false;
        }
    }
    // An unscaled root needs only rotation and position, and its local box is the stored one.
    if (scaleType == 0) {
        info.localAABB = m_AABB;
        info.worldAABB = TransformAABBByRotation(m_AABB, position, rotation);
    } else {
        Matrix4x4f m;
        root->GetLocalToWorldMatrixWithType(m);
        info.worldAABB = TransformAABB(m_AABB, m);
        // Multiplying the full matrix by the inverse of position and rotation leaves the scale, as
        // the local box is kept in the root's unscaled space. For a root at x = 10 with scale 2, a
        // corner at 1 goes to 12 in the world and to 2 here.
        Matrix4x4f inverse;
        inverse.SetTRInverse(position, rotation);
        info.localAABB = TransformAABB(m_AABB, inverse * m);
    }
}

// --- Per-frame participation and visibility ---------------------------------------------------------

void Morva::SkinnedMeshRenderer::UpdateRenderer() {
    const bool active = SkinnedActiveInHierarchy(*this);
    // With a separate root bone, or with bounds taken from the bones, the box can move without
    // this object's own transform changing, so it is recomputed on each update.
    if (m_Enabled && active && (m_UpdateWhenOffscreen || m_RootBone.GetInstanceID() != 0)) {
        SetNeedsPerFrameUpdate(true);
        SetTransformInfoDirty();
    }
    UpdateVisibleListMembership(active);
    Super::UpdateRenderer();
}

void Morva::SkinnedMeshRenderer::UpdateVisibleListMembership(bool active) {
    const bool belongs = m_IsVisible && active && m_Enabled;
    // A renderer is in the list exactly when it is visible, active and enabled. Returning early
    // when that already matches avoids a second insertion.
    if (belongs == m_VisibleNode.IsInList()) return;
    if (belongs)
        SkinnedVisibleList().PushBack(m_VisibleNode);
    else
        m_VisibleNode.Unlink();
}

void Morva::SkinnedMeshRenderer::BecameVisible() {
    m_IsVisible = true;
    if (m_UpdateWhenOffscreen || m_RootBone.GetInstanceID() != 0) m_TransformDirty = true;
    UpdateVisibleListMembership(SkinnedActiveInHierarchy(*this));
    // The frame pass may have run before this renderer joined the list, so its next Render must
    // skin it first if no pass gets there sooner.
    m_SkinNeeded = true;
}

void Morva::SkinnedMeshRenderer::BecameInvisible() {
    m_IsVisible = false;
    UpdateVisibleListMembership(SkinnedActiveInHierarchy(*this));
}

size_t Morva::SkinnedMeshRenderer::GetVisibleCount() { return SkinnedVisibleList().Count(); }

// --- Drawing ---------------------------------------------------------------------------------------

void Morva::SkinnedMeshRenderer::Render(int subsetIndex, const ChannelAssigns& channels) {
    Morva::Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr) return;
    if (mesh->GetSkin().empty() && m_ChannelCount == 0) {
        ErrorStringObject("SkinnedMeshRenderer requires a mesh with skinning or blendshape information.",
                          GetInstanceID());
        return;
    }
    uint32_t wanted = channels.GetSourceMap();
    if (m_AttachedCloth != nullptr) wanted |= 2;
    // Normally the frame pass has filled the buffer already. This covers a renderer that has just
    // become visible, a changed mesh, a first draw and a buffer lost by the device.
    if (m_SkinNeeded || m_MeshDirty || m_VBO == nullptr || m_VBO->IsVertexBufferLost())
        if (!SkinImmediately(wanted)) return;
    if (m_VBO == nullptr) return;
    if (m_PropertyBlock != nullptr) GetGfxDevice().SetMaterialProperties(*m_PropertyBlock);
    DrawVBOSubMesh(*m_VBO, *mesh, channels, subsetIndex);
}

// --- Skinning --------------------------------------------------------------------------------------

int Morva::SkinnedMeshRenderer::BlendShapeWeightCount() const {
    size_t n = std::min<size_t>(m_ChannelCount, m_BlendShapeWeights.size());
    for (size_t i = n; i > 0; --i)
        if (m_BlendShapeWeights[i - 1] > 0.0001f) return int(i);
    return 0;
}

// Makes sure a vertex buffer of the right kind exists and holds the mesh's data. The caller must
// have set m_MeshChannels, because FillVBO uses it.
bool Morva::SkinnedMeshRenderer::PrepareVBO(bool skin, bool blend, bool gpu) {
    if (!skin && !blend) return false;
    GfxDevice& device = GetGfxDevice();
    bool created = false;
    if (blend) {
        if (m_VBO == nullptr) {
            m_VBO = device.CreateVBO();
            if (m_VBO == nullptr) return false;
            m_VBO->SetVertexStreamMode(0, kStreamModeDynamic);
            m_VBO->SetIndicesDynamic(false);
            created = true;
        }
    } else {
        // A CPU skin writes a dynamic stream; a GPU skin a stream the device turns into its output.
        if (m_VBO != nullptr && (m_VBO->GetVertexStreamMode(0) != 0) == gpu) {
            device.DeleteVBO(m_VBO);
            m_VBO = nullptr;
            // A null destination makes PrepareSkinning send the source data again for the next
            // buffer.
            if (m_GPUSkinning != nullptr) m_GPUSkinning->SetDestVBO(nullptr);
        }
        if (m_VBO == nullptr) {
            m_VBO = device.CreateVBO();
            if (m_VBO == nullptr) return false;
            if (gpu) {
                m_VBO->UseForGPUSkinning();
            } else {
                m_VBO->SetVertexStreamMode(0, kStreamModeDynamic);
                m_VBO->SetIndicesDynamic(false);
            }
            created = true;
        }
    }
    Morva::Mesh& mesh = *m_CachedMesh;
    if (gpu) {
        // The dirty flag is left set here because PrepareSkinning still has to read it before it
        // clears it.
        if (created || m_MeshDirty) mesh.FillVBO(m_MeshChannels, *m_VBO);
    } else if (created || m_MeshDirty || m_VBO->IsVertexBufferLost()) {
        m_VBO->SetNoCPUCopy(m_AttachedCloth == nullptr);
        mesh.FillVBO(m_MeshChannels, *m_VBO);
        m_MeshDirty = false;
    }
    return true;
}

// Fills the record for one renderer. On false the record holds no memory. On true its block
// belongs to the caller until SkinOnDevice takes it. If a job is passed and its pose comes back
// non-null, the pose matrices are not written yet and that job must run before the record is used.
bool Morva::SkinnedMeshRenderer::PrepareSkinCommon(uint32_t wantedChannels, int flags, SkinMeshInfo& record, bool& gpu,
                                                   BoneJob* job) {
    m_SkinNeeded = false;
    Morva::Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr || mesh->GetSubMeshCount() == 0) return false;
    const int boneCount = int(mesh->GetBindPose().size());
    const int weightCount = BlendShapeWeightCount();
    bool skin = false, blend = false;
    if (boneCount >= 1) {
        // The deformation does not check the bone indices in the weights, so an index past the
        // last matrix has to be stopped here.
        if (mesh->GetMaxBoneIndex() >= boneCount) {
            ErrorStringObject("Bone influences do not match bones.", GetInstanceID());
            return false;
        }
        if (!mesh->GetSkin().empty()) {
            skin = true;
            blend = weightCount > 0;
        } else {
            blend = m_ChannelCount > 0;
        }
    } else {
        blend = m_ChannelCount > 0;
    }
    PlayerSettings* player = GetPlayerSettingsPtr();
    // The GPU path needs bone weights and no blend shapes. Cloth rules it out because the cloth
    // reads and writes the vertices in memory, and the immediate path passes no flags, so it stays
    // on the CPU. Missing player settings count as permission.
    gpu = m_AttachedCloth == nullptr && m_GPUSkinning != nullptr && (flags & kSkinningAllowGPU) != 0 && skin &&
          !blend && (player == nullptr || player->gpuSkinning);
    // A shader that wants vertex colours on a mesh without them gets default ones. This alters the
    // mesh itself and must come before m_MeshChannels is read, or the new channel would be left
    // out of the buffer.
    if ((wantedChannels & (1u << kShaderChannelColor)) != 0 && mesh->GetVertexCount() != 0 &&
        (mesh->GetAvailableChannels() & (1u << kShaderChannelColor)) == 0) {
        uint32_t added = mesh->ResizeVerticesWithLayout(mesh->GetVertexCount(),
                                                        mesh->GetAvailableChannels() | (1u << kShaderChannelColor));
        mesh->FillDefaultChannelValues(0, mesh->GetVertexCount(), added);
    }
    m_MeshChannels = mesh->GetAvailableChannels();
    if (!PrepareVBO(skin, blend, gpu)) return false;

    // Allocate sizes the block from these two counts, so they must be set before it runs.
    record.boneCount = skin ? boneCount : 0;
    record.blendShapeCount = weightCount;
    record.vertexCount = int32_t(mesh->GetVertexCount());
    if (!record.Allocate()) return false;
    if (skin) {
        record.bonesPerVertex = GetBonesPerVertex();
        record.skin = mesh->GetSkinInfluence(record.bonesPerVertex);
        Morva::Transform* root = GetActualRootBone();
        Matrix4x4f base;
        if (root != nullptr) {
            if (flags & kSkinningWorldSpace)
                base.SetTranslate(-root->GetPosition());
            else
                base = root->GetWorldToLocalMatrixNoScale();
        }
        if (record.skin == nullptr) {
            record.Release();
            return false;
        }
        bool byJob = false;
        if (job != nullptr && UsesAnimatorSkeleton()) {
            if (m_SkeletonIndices.empty() || m_BoundAnimator == nullptr) {
                record.Release();
                return false;
            }
            IAnimation* animation = GetIAnimation();
            const kinetra::SkeletonPose* pose = animation != nullptr && size_t(boneCount) <= m_SkeletonIndices.size()
                                                    ? animation->GetGlobalSpaceSkeletonPose(*m_BoundAnimator)
                                                    : nullptr;
            if (pose != nullptr) {
                *job = BoneJob{pose,      m_SkeletonIndices.data(), base,
                               boneCount, &mesh->GetBindPose()[0],  record.poseMatrices};
                byJob = true;
            }
        }
        if (!byJob && !GetSkinnedBoneMatrices(base, record.poseMatrices, boneCount)) {
            record.Release();
            return false;
        }
    }
    if (blend && weightCount > 0) {
        std::copy(m_BlendShapeWeights.begin(), m_BlendShapeWeights.begin() + weightCount, record.blendShapeWeights);
        record.blendShapes = &mesh->GetBlendShapeData();
    } else {
        // Without shapes to apply the count returns to 0, so the deformation does not read the
        // blendShapes pointer, which is still null.
        record.blendShapeCount = 0;
    }
    const VertexData& vertices = mesh->GetVertexData();
    const StreamInfo& stream = vertices.GetStream(0);
    record.sourceVertices = vertices.GetDataPtr() + stream.offset;
    record.sourceStride = record.outputStride = stream.stride;
    // 0x23 has bits 0, 1 and 5 set. A mask of 0x27 leaves 0x04 and is reported, yet preparation
    // carries on.
    if ((stream.channelMask & ~0x23u) != 0)
        ErrorString(
            FormatString("Skinned mesh stream should contain only positions, normals and tangents. channelMask was %x",
                         stream.channelMask));
    if (!gpu) {
        record.skinNormals = vertices.GetChannel(kShaderChannelNormal).IsValid();
        record.normalOffset = vertices.GetChannel(kShaderChannelNormal).offset;
        record.skinTangents = vertices.GetChannel(kShaderChannelTangent).IsValid();
        record.tangentOffset = vertices.GetChannel(kShaderChannelTangent).offset;
        if (flags & kSkinningKeepCopy) {
            // The copy is owned by the renderer, and outputVertices points into it, so resizing
            // the vector again would invalidate a record still in use.
            m_SkinnedVertexCopy.resize(size_t(record.vertexCount) * size_t(record.outputStride));
            record.outputVertices = m_SkinnedVertexCopy.data();
        }
    }
    return true;
}

bool Morva::SkinnedMeshRenderer::PrepareSkinning(uint32_t wantedChannels, int flags, SkinMeshInfo& record, bool& gpu,
                                                 BoneJob* job) {
    if (!PrepareSkinCommon(wantedChannels, flags, record, gpu, job)) return false;
    if (!gpu) return true;
    Morva::Mesh& mesh = *m_CachedMesh;
    // The undeformed vertices and weights are uploaded once and reused; after that, a frame sends
    // only new bone matrices until the mesh or the buffer changes.
    if (m_GPUSkinning->GetDestVBO() == nullptr || m_MeshDirty) {
        const VertexData& vertices = mesh.GetVertexData();
        const StreamInfo& stream = vertices.GetStream(0);
        m_GPUSkinning->SetVertexCount(int(mesh.GetVertexCount()));
        m_GPUSkinning->SetChannelMap(stream.channelMask);
        m_GPUSkinning->SetStride(stream.stride);
        m_GPUSkinning->SetDestVBO(m_VBO);
        m_GPUSkinning->SetBonesPerVertex(record.bonesPerVertex);
        GetGfxDevice().UpdateSkinSourceData(m_GPUSkinning, vertices.GetDataPtr() + stream.offset, record.skin,
                                            m_MeshDirty);
    }
    // Cleared last, since both the buffer fill in PrepareVBO and the upload above depend on it.
    m_MeshDirty = false;
    return true;
}

void Morva::SkinnedMeshRenderer::SkinOnDevice(SkinMeshInfo& record, bool gpu, bool lastGPU, uint32_t fence, int flags) {
    GfxDevice& device = GetGfxDevice();
    if (gpu) {
        device.UpdateSkinBonePoses(m_GPUSkinning, record.boneCount, record.poseMatrices);
        // Read before Release, and Release waits until the pose matrices have been handed to the
        // device.
        const int32_t vertices = record.vertexCount;
        record.Release();
        device.SkinOnGPU(m_GPUSkinning, lastGPU);
        GfxDeviceStats& stats = device.GetFrameStats();
        stats.gpuSkinnedMeshes += 1;
        stats.gpuSkinnedVerts += vertices;
        return;
    }
    // Ties the mesh to the fence inserted after this batch, because the deformation reads the
    // mesh's own vertices as its source.
    m_CachedMesh->SetRenderFence(fence);
    // The device owns the record's buffer from here, also when it cannot map the destination.
    device.SkinMesh(record, (flags & kSkinningKeepCopy) ? nullptr : m_VBO);
}

bool Morva::SkinnedMeshRenderer::SkinImmediately(uint32_t channels) {
    GfxDevice& device = GetGfxDevice();
    uint32_t fence = device.GetNextCPUFence();
    // BeginSkinning and EndSkinning stay paired even when preparation fails, so there is no early
    // return between them.
    device.BeginSkinning(1);
    SkinMeshInfo record{};
    bool gpu = false;
    // A null job makes the bone matrices ready on return, so the record can go to the device
    // directly.
    bool ok = PrepareSkinning(channels, 0, record, gpu, nullptr);
    if (ok) SkinOnDevice(record, gpu, false, fence, 0);
    device.EndSkinning();
    device.InsertCPUFence();
    return ok;
}

// Works in stages: prepare all records, finish the bone jobs, then submit one batch to the device.
// Pass 0 handles renderers with cloth and keeps their vertices in memory in world orientation;
// pass 1 handles the rest.
void Morva::SkinnedMeshRenderer::UpdateAllSkinnedMeshes(int pass, std::vector<Morva::SkinnedMeshRenderer*>* output) {
    if (!IsGfxDevice()) return;
    const int flags = pass == 1 ? kSkinningAllowGPU : kSkinningKeepCopy | kSkinningWorldSpace;
    const size_t visible = SkinnedVisibleList().Count();
    std::vector<Morva::SkinnedMeshRenderer*> renderers;
    std::vector<SkinMeshInfo> records;
    std::vector<char> onGPU;
    // Sized up front and never grown, because submitted jobs are referred to by their addresses in
    // this array.
    std::vector<BoneJob> jobs(visible);
    renderers.reserve(visible);
    records.reserve(visible);
    onGPU.reserve(visible);
    size_t jobCount = 0;
    int lastGPU = -1;
    SkinnedVisibleList().ForEach([&](void* object) {
        auto* renderer = static_cast<Morva::SkinnedMeshRenderer*>(object);
        // Skips a renderer whose cloth state does not fit the pass: one with cloth in pass 1, or
        // one without in pass 0.
        if ((renderer->m_AttachedCloth != nullptr) != (pass == 0)) return;
        if (jobCount >= jobs.size()) return;
        SkinMeshInfo record{};
        bool gpu = false;
        // Resets the slot, which may hold a pose left by a renderer whose preparation failed after
        // filling it. A null pose afterwards means the matrices were computed directly, and the
        // slot is used again.
        jobs[jobCount].pose = nullptr;
        if (!renderer->PrepareSkinning(renderer->m_MeshChannels, flags, record, gpu, &jobs[jobCount])) return;
        // Remembers the index of the last GPU record so that SkinOnDevice can flag that one call
        // as the end of the GPU work.
        if (gpu) lastGPU = int(records.size());
        renderers.push_back(renderer);
        records.push_back(record);
        onGPU.push_back(gpu ? 1 : 0);
        if (jobs[jobCount].pose != nullptr) ++jobCount;
    });
    // Has to finish before the submission below, which reads the pose matrices these jobs write.
    RunBoneJobs(jobs.data(), jobCount);
    if (!renderers.empty()) {
        GfxDevice& device = GetGfxDevice();
        uint32_t fence = device.GetNextCPUFence();
        device.BeginSkinning(int(renderers.size()));
        for (size_t i = 0; i < renderers.size(); ++i)
            renderers[i]->SkinOnDevice(records[i], onGPU[i] != 0, int(i) == lastGPU, fence, flags);
        device.EndSkinning();
        device.InsertCPUFence();
        if (pass == 0)
            for (size_t i = 0; i < renderers.size(); ++i) renderers[i]->HandOverToCloth(records[i]);
    }
    if (output != nullptr) *output = renderers;
}

// The animator-driven renderers' bone matrices, one job per renderer in one group; each job writes only its own
// record's matrices and the poses stay as they are until the group is done.
void Morva::SkinnedMeshRenderer::RunBoneJobs(BoneJob* jobs, size_t count) {
    if (count == 0) return;
    IAnimation* animation = GetIAnimation();
    IAnimation::SkinningJobFunction function = animation != nullptr ? animation->GetSkinningJobFunction() : nullptr;
    if (function == nullptr) return;
    JobScheduler* scheduler = GetJobScheduler();
    const int group = scheduler != nullptr ? scheduler->BeginGroup(int(count)) : -1;
    // Without a scheduler or a group, the same jobs run one after another on this thread.
    if (group < 0) {
        for (size_t i = 0; i < count; ++i) function(&jobs[i]);
        return;
    }
    for (size_t i = 0; i < count; ++i) scheduler->SubmitJob(group, function, &jobs[i], nullptr);
    // The job array is local to the caller, so returning before the group is done would leave
    // workers with dangling pointers.
    scheduler->WaitForGroup(group);
}

// The cloth pass's copy goes to the attached cloth, which takes the pose and later writes the
// simulated vertices back into the same copy.
void Morva::SkinnedMeshRenderer::HandOverToCloth(const SkinMeshInfo& record) {
    IPhysics* physics = GetIPhysics();
    // A null outputVertices means no copy was kept for this record, so there is nothing to hand
    // over.
    if (physics == nullptr || m_AttachedCloth == nullptr || record.outputVertices == nullptr) return;
    uint8_t* vertices = static_cast<uint8_t*>(record.outputVertices);
    // All three pointers lead into the one interleaved copy and share its stride; normals or
    // tangents the mesh lacks are passed as null.
    physics->SetSkinnedClothVertices(static_cast<Morva::Object*>(m_AttachedCloth), vertices,
                                     record.skinNormals ? vertices + record.normalOffset : nullptr,
                                     record.skinTangents ? vertices + record.tangentOffset : nullptr,
                                     record.outputStride);
}

// Brings the kept copies, after the cloth has written to them, into the vertex buffers that Render
// draws.
void Morva::SkinnedMeshRenderer::UploadCachedSkinnedVertices(
    const std::vector<Morva::SkinnedMeshRenderer*>& renderers) {
    for (Morva::SkinnedMeshRenderer* renderer : renderers) {
        if (renderer->m_SkinnedVertexCopy.empty() || renderer->m_VBO == nullptr) continue;
        VertexStreamData stream;
        if (!renderer->m_VBO->MapVertexStream(stream, 0)) continue;
        // The smaller size wins, so neither side is overrun: a copy of 4000 bytes and a stream of
        // 90 vertices at stride 40 gives 3600 bytes.
        size_t bytes = std::min(renderer->m_SkinnedVertexCopy.size(), size_t(stream.stride) * stream.vertexCount);
        std::copy(renderer->m_SkinnedVertexCopy.begin(), renderer->m_SkinnedVertexCopy.begin() + bytes, stream.buffer);
        renderer->m_VBO->UnmapVertexStream(0);
    }
}
