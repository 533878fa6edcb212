/*
 * Answers skinned-mesh queries about an animator's skeleton and finds the transform that a
 * skeleton fits best. Bone queries cast the object to Animator, and a different kind of object
 * yields null or false. MapBonesToSkeleton turns bone IDs into node indices, and the matrix query
 * and SkinningJob take such indices to read bones from a pose. The matrix query prefers the
 * animator's own output pose and otherwise builds a temporary one from the avatar's default pose.
 * FindAvatarRoot is separate from this path: it scores the transforms under a root by how many
 * skeleton nodes their descendants or children match.
 */
#include "Runtime/Animator/KinetraAnimation.h"

#include <string>
#include <vector>

#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Animator/kinetra/AvatarConstant.h"
#include "Runtime/Animator/kinetra/BindingNames.h"
#include "Runtime/Animator/kinetra/HumanPasses.h"
#include "Runtime/Animator/kinetra/PoseMath.h"
#include "Runtime/Animator/kinetra/RuntimeRecords.h"
#include "Runtime/Animator/kinetra/SkeletonPoseOps.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Memory/VectorKernels.h"
#include "Runtime/Core/Objects/ModuleInterfaces.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/LogReporter.h"

namespace {

// The 4×4 matrix of a pose transform; the rotation is normalised first.
void KinetraBoneMatrix(const kinetra::xform& x, Matrix4x4f& out) {
    const kinetra::float4 q = kinetra::Normalize4(x.q);
    out.SetTRS(Vector3f(x.t.x, x.t.y, x.t.z), Quaternionf(q.x, q.y, q.z, q.w), Vector3f(x.s.x, x.s.y, x.s.z));
}

// Writes one matrix per index, in the order of the indices. An index at or past the pose's node
// count gives identity instead of reading beyond m_X, so with a pose of 20 nodes index 19 is read
// and index 20 is not. A count of zero or less writes nothing.
void KinetraPoseMatrices(const kinetra::SkeletonPose& pose, const uint16_t* indices, int32_t count,
                         Matrix4x4f* output) {
    for (int32_t i = 0; i < count; ++i) {
        const uint16_t node = indices[i];
        if (node < pose.m_Count)
            KinetraBoneMatrix(pose.m_X[node], output[i]);
        else
            output[i].SetIdentity();
    }
}

// Empty when the transform has no game object. The view owns no characters, so use it at once, as
// the callers here do by hashing it.
std::string_view KinetraTransformName(Morva::Transform& transform) {
    Morva::GameObject* owner = transform.GetGameObjectPtr();
    return owner != nullptr ? std::string_view(owner->GetName()) : std::string_view();
}

// Puts a transform before its descendants and keeps siblings in child order; FindAvatarRoot relies
// on this order for ties. Recursion goes as deep as the hierarchy.
void KinetraCollectPreOrder(Morva::Transform& transform, std::vector<Morva::Transform*>& out) {
    out.push_back(&transform);
    for (int i = 0; i < transform.GetChildCount(); ++i)
        if (Morva::Transform* child = transform.GetChild(i)) KinetraCollectPreOrder(*child, out);
}

}  // namespace

// The pose is the animator's own and is not copied, so the caller must not free it. Null means
// either that the object is no Animator or that it has no output pose.
const kinetra::SkeletonPose* KinetraAnimation::GetGlobalSpaceSkeletonPose(Morva::Object& object) {
    Morva::Animator* animator = dynamic_object_cast<Morva::Animator>(&object);
    return animator != nullptr ? animator->GetSkeletonPoseOutput() : nullptr;
}

bool KinetraAnimation::GetWorldSpaceBoneMatrices(Morva::Object& object, const uint16_t* indices, int32_t count,
                                                 Matrix4x4f* output) {
    Morva::Animator* target = dynamic_object_cast<Morva::Animator>(&object);
    if (target == nullptr) return false;
    Morva::Animator& animator = *target;
    // The output pose is used as it stands, without a local-to-global pass; only the fallback pose
    // below needs one.
    if (const kinetra::SkeletonPose* pose = animator.GetSkeletonPoseOutput()) {
        KinetraPoseMatrices(*pose, indices, count, output);
        return true;
    }
    // The animator's bound constant comes first. Without a skeleton there, the avatar asset is
    // asked through GetAsset, which gives null for a constant that failed its consistency check.
    const kinetra::AvatarConstant* constant = animator.GetAvatarConstant();
    if (constant == nullptr || constant->m_AvatarSkeleton.IsNull()) {
        Avatar* avatar = animator.GetAvatar();
        constant = avatar != nullptr ? avatar->GetAsset() : nullptr;
    }
    // Without a skeleton there is nothing to place the bones by.
    if (constant == nullptr || constant->m_AvatarSkeleton.IsNull()) return false;
    const kinetra::Skeleton& skeleton = *constant->m_AvatarSkeleton;
    // The temporary pose must go back to this same allocator. Once the pose exists, no path
    // returns before DestroySkeletonPose, and an early return added in between would leak it.
    kinetra::memory::KinetraAllocator allocator{int32_t(MemoryLabel::Animation)};
    kinetra::SkeletonPose* pose = kinetra::CreateSkeletonPose(skeleton, allocator);
    if (pose == nullptr) return false;
    if (const kinetra::SkeletonPose* defaults = constant->m_DefaultPose.Get())
        kinetra::CopySkeletonPose(*defaults, *pose);
    Morva::GameObject* gameObject = animator.GetGameObjectPtr();
    Morva::Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    if (transform != nullptr && pose->m_Count != 0) {
        const Vector3f p = transform->GetPosition();
        const Quaternionf q = transform->GetRotation();
        const Vector3f s = transform->GetWorldScaleLossy();
        // Node 0 takes the game object's world position, rotation and scale in place of its
        // default local transform. This has to happen before the pass below, which carries the
        // root's placement down to the other nodes; otherwise the bones would not be placed in the
        // world.
        pose->m_X[0] = kinetra::xform(kinetra::float4(p.x, p.y, p.z, 0), kinetra::float4(q.x, q.y, q.z, q.w),
                                      kinetra::float4(s.x, s.y, s.z, 1));
    }
    // Source and destination are the same pose, so the local transforms are gone after this call.
    kinetra::SkeletonPoseLocalToGlobal(skeleton, *pose, *pose);
    KinetraPoseMatrices(*pose, indices, count, output);
    kinetra::DestroySkeletonPose(pose, allocator);
    return true;
}

IAnimation::SkinningJobFunction KinetraAnimation::GetSkinningJobFunction() { return &kinetra::SkinningJob; }

// Writes the skeleton node index of each bone ID, in order, and stops at the first ID that has no
// node. After a false return the output is at most partly filled and must not be used. An animator
// that has a transform hierarchy, or no skeleton, is refused without a message.
bool KinetraAnimation::MapBonesToSkeleton(Morva::Object& object, const uint32_t* boneIDs, int32_t count,
                                          uint16_t* output) {
    Morva::Animator* target = dynamic_object_cast<Morva::Animator>(&object);
    if (target == nullptr) return false;
    Morva::Animator& animator = *target;
    if (animator.GetHasTransformHierarchy()) return false;
    const kinetra::AvatarConstant* constant = animator.GetAvatarConstant();
    if (constant == nullptr || constant->m_AvatarSkeleton.IsNull()) return false;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t node = kinetra::FindSkeletonNodeIndex(constant->m_AvatarSkeleton.Get(), boneIDs[i]);
        // The cast comes before the sign test, so a result of -1 is stored as 65535 for the
        // failing bone.
        output[i] = uint16_t(node);
        if (node >= 0) continue;
        Avatar* avatar = animator.GetAvatar();
        std::string message = "The input bones do not match the skeleton of the Avatar(";
        message += avatar != nullptr ? avatar->GetName() : "";
        message +=
            ").\nPlease check if the Avatar is generated in optimized mode, or if the Avatar is valid for the attached "
            "SkinnedMeshRenderer.";
        ErrorStringObject(message.c_str(), avatar != nullptr ? avatar->GetInstanceID() : 0);
        return false;
    }
    return true;
}

// Keeps a module that is already installed, so repeated calls allocate nothing more.
void CreateKinetraAnimation() {
    if (GetIAnimation() != nullptr) return;
    SetIAnimation(new KinetraAnimation());
}

// Clearing the pointer after the delete keeps GetIAnimation from handing out a dead module, and
// lets a later create install a new one.
void DestroyKinetraAnimation() {
    IAnimation* module = GetIAnimation();
    if (module == nullptr) return;
    delete module;
    SetIAnimation(nullptr);
}

namespace kinetra {

// Works in two passes over output: first the pose's bone matrices, then each one combined with the
// base matrix and its bind pose. nodeIndices, bindPoses and output therefore need count entries
// each. With no bones or no pose, output stays untouched.
void* SkinningJob(void* data) {
    BoneJob& job = *static_cast<BoneJob*>(data);
    if (job.count <= 0 || job.pose == nullptr) return nullptr;
    KinetraPoseMatrices(*job.pose, job.nodeIndices, job.count, job.output);
    // output may not alias its inputs: multiply in place one matrix at a time.
    for (int32_t i = 0; i < job.count; ++i) {
        Matrix4x4f bone = job.output[i];
        MultiplyMatrixArrayWithBase4x4(&job.baseMatrix, &bone, &job.bindPoses[i], &job.output[i], 1);
    }
    return nullptr;
}

// Counts the skeleton nodes below node p that have a matching transform below the given one. The
// transform is taken to stand for p, so neither its own name nor p is checked or counted. r is the
// path register up to p; extending it by a child's name gives the ID of the whole path, so equal
// names under different parents stay apart.
int32_t CountHierarchyMatches(Morva::Transform& transform, const Skeleton& skeleton, int32_t p, uint32_t r) {
    int32_t sum = 0;
    int32_t found = 0;
    const int32_t children = transform.GetChildCount();
    // Starting after p relies on children being stored behind their parents in the skeleton.
    for (uint32_t j = uint32_t(p) + 1; j < skeleton.m_Count; ++j) {
        if (skeleton.m_Node[j].m_ParentId != p || children == 0) continue;
        // The search starts at the number of matches so far and wraps round. When children A, B, C
        // appear in the same order in the skeleton, each is found at the first try: offset 0, then
        // 1, then 2.
        for (int32_t k = 0; k < children; ++k) {
            Morva::Transform* child = transform.GetChild((found + k) % children);
            if (child == nullptr) continue;
            const uint32_t childRegister = ExtendPathRegister(r, KinetraTransformName(*child));
            if (PathIDFromRegister(childRegister) != skeleton.m_ID[j]) continue;
            // Only a matched child is searched further, so a missing transform also loses the
            // nodes beneath it.
            sum += 1 + CountHierarchyMatches(*child, skeleton, int32_t(j), childRegister);
            found += 1;
            break;
        }
    }
    return sum;
}

// Compares direct children only, by name and not by path. nameIDs runs parallel to the skeleton's
// nodes and needs m_Count entries. A child counts once per node of that name, so one child whose
// name two nodes share adds 2.
int32_t CountChildNameMatches(Morva::Transform& transform, const Skeleton& skeleton, const uint32_t* nameIDs) {
    if (nameIDs == nullptr) return 0;
    int32_t count = 0;
    for (int32_t i = 0; i < transform.GetChildCount(); ++i) {
        Morva::Transform* child = transform.GetChild(i);
        if (child == nullptr) continue;
        const uint32_t id = HashName(KinetraTransformName(*child));
        for (uint32_t j = 0; j < skeleton.m_Count; ++j)
            if (nameIDs[j] == id) ++count;
    }
    return count;
}

Morva::Transform* FindAvatarRoot(const Skeleton& skeleton, const uint32_t* nameIDs, Morva::Transform& root,
                                 bool hasTransformHierarchy) {
    std::vector<Morva::Transform*> candidates;
    candidates.reserve(size_t(skeleton.m_Count) * 2);
    KinetraCollectPreOrder(root, candidates);
    Morva::Transform* best = nullptr;
    int32_t bestScore = 0;
    for (size_t k = 0; k < candidates.size(); ++k) {
        Morva::Transform& candidate = *candidates[k];
        const int32_t score = hasTransformHierarchy ? CountHierarchyMatches(candidate, skeleton, 0, kEmptyPathRegister)
                                                    : CountChildNameMatches(candidate, skeleton, nameIDs);
        // The strict comparison lets the earliest candidate in pre-order win a tie, so a parent
        // beats its descendants. Starting from 0 means that a candidate without a match is never
        // chosen and the result can stay null.
        if (score > bestScore) {
            bestScore = score;
            best = &candidate;
        }
        // No later candidate can beat the best once it reaches the number left.
        if (best != nullptr && size_t(bestScore) >= candidates.size() - k - 1) break;
    }
    return best;
}

}  // namespace kinetra
