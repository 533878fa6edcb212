/*
 * Allocates skeleton poses and converts them between local and global space. The whole-pose
 * conversion goes through the nodes by rising index, so a parent's global is ready before its
 * children need it, while the chain versions touch only the nodes from one node towards the root.
 */
#include "Runtime/Animator/kinetra/SkeletonPoseOps.h"

#include "Runtime/Animator/kinetra/Allocator.h"
#include "Runtime/Animator/kinetra/PoseMath.h"
#include "Runtime/Animator/kinetra/RuntimeRecords.h"

namespace kinetra {

SkeletonPose* CreateSkeletonPose(const Skeleton& skeleton, memory::Allocator& allocator) {
    SkeletonPose* pose = allocator.Construct<SkeletonPose>();
    if (pose == nullptr || skeleton.m_Count == 0) return pose;
    xform* transforms = allocator.ConstructArray<xform>(skeleton.m_Count);
    // A pose without its transforms would be half built, so it is released and the caller gets
    // null.
    if (transforms == nullptr) {
        allocator.Deallocate(pose);
        return nullptr;
    }
    pose->m_Count = skeleton.m_Count;
    pose->m_X = transforms;
    return pose;
}

void DestroySkeletonPose(SkeletonPose* pose, memory::Allocator& allocator) {
    if (pose == nullptr) return;
    // The pose holds the pointer to its transforms, so they go first.
    allocator.Deallocate(pose->m_X.Get());
    allocator.Deallocate(pose);
}

void SkeletonPoseLocalToGlobal(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global) {
    SkeletonPoseLocalToGlobal(skeleton, local, global, skeleton.m_Count);
}

void SkeletonPoseLocalToGlobal(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global,
                               uint32_t nodeCount) {
    const uint32_t count = nodeCount < skeleton.m_Count ? nodeCount : skeleton.m_Count;
    if (count == 0) return;
    const Node* nodes = skeleton.m_Node.Get();
    const xform* in = local.m_X.Get();
    xform* out = global.m_X.Get();
    out[0] = in[0];
    for (uint32_t i = 1; i < count; ++i) {
        int32_t parent = nodes[i].m_ParentId;
        out[i] = parent >= 0 ? XFormMul(out[parent], in[i]) : in[i];
    }
}

void ChainLocalToGlobal(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global, int32_t node,
                        int32_t stop) {
    const Node* nodes = skeleton.m_Node.Get();
    int32_t parent = nodes[node].m_ParentId;
    if (parent < 0) {
        global.m_X[node] = local.m_X[node];
        return;
    }
    // The recursion climbs to stop or a root first, so each product below finds its parent's
    // global already written; for stop itself, the parent's global must be valid beforehand.
    if (node != stop) ChainLocalToGlobal(skeleton, local, global, parent, stop);
    global.m_X[node] = XFormMul(global.m_X[parent], local.m_X[node]);
}

void ChainGlobalToLocal(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local, int32_t node,
                        int32_t stop) {
    const Node* nodes = skeleton.m_Node.Get();
    for (;;) {
        int32_t parent = nodes[node].m_ParentId;
        if (parent < 0) {
            local.m_X[node] = global.m_X[node];
            return;
        }
        // Working from child to parent reads each parent's global before that node's local is
        // written, so both poses may be the same one.
        local.m_X[node] = XFormInvMul(global.m_X[parent], global.m_X[node]);
        if (node == stop) return;
        node = parent;
    }
}

}  // namespace kinetra
