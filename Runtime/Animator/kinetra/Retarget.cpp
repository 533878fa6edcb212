#include <cmath>

#include "Runtime/Animator/kinetra/AvatarConstant.h"
#include "Runtime/Animator/kinetra/BindingNames.h"
#include "Runtime/Animator/kinetra/HumanPasses.h"
#include "Runtime/Animator/kinetra/MuscleSpace.h"
#include "Runtime/Animator/kinetra/PoseMath.h"
#include "Runtime/Animator/kinetra/RuntimeRecords.h"
#include "Runtime/Animator/kinetra/SkeletonPoseOps.h"

namespace kinetra {

namespace {

struct TwistRow {
    int32_t bone;
    int32_t child;
    float Human::*factor;
};

const TwistRow kTwistTable[8] = {
    {kLeftLowerArm, kLeftHand, &Human::m_ForeArmTwist},   {kLeftUpperArm, kLeftLowerArm, &Human::m_ArmTwist},
    {kRightLowerArm, kRightHand, &Human::m_ForeArmTwist}, {kRightUpperArm, kRightLowerArm, &Human::m_ArmTwist},
    {kLeftLowerLeg, kLeftFoot, &Human::m_LegTwist},       {kLeftUpperLeg, kLeftLowerLeg, &Human::m_UpperLegTwist},
    {kRightLowerLeg, kRightFoot, &Human::m_LegTwist},     {kRightUpperLeg, kRightLowerLeg, &Human::m_UpperLegTwist},
};

float4 TwistXAxis(const float4& q) {
    return float4(1.0f - 2.0f * (q.y * q.y + q.z * q.z), 2.0f * (q.x * q.y + q.w * q.z), 2.0f * (q.x * q.z - q.w * q.y),
                  0.0f);
}

const Axes* TwistNodeAxes(const Skeleton& skeleton, int32_t node) {
    if (node < 0 || uint32_t(node) >= skeleton.m_Count) return nullptr;
    const int32_t id = skeleton.m_Node[node].m_AxesId;
    return id >= 0 && uint32_t(id) < skeleton.m_AxesCount ? &skeleton.m_AxesArray[id] : nullptr;
}

}  // namespace

void ComputeGlobalRotations(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global, int32_t node,
                            int32_t stop) {
    const int32_t parent = skeleton.m_Node[node].m_ParentId;
    if (parent < 0) {
        global.m_X[node].q = local.m_X[node].q;
        return;
    }
    if (node != stop) ComputeGlobalRotations(skeleton, local, global, parent, stop);
    global.m_X[node].q = Normalize4(QuatMul(global.m_X[parent].q, local.m_X[node].q));
}

void ComputeLocalRotations(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local, int32_t node,
                           int32_t stop) {
    for (;;) {
        const int32_t parent = skeleton.m_Node[node].m_ParentId;
        if (parent < 0) {
            local.m_X[node].q = global.m_X[node].q;
            return;
        }
        local.m_X[node].q = Normalize4(QuatMul(QuatConjugate(global.m_X[parent].q), global.m_X[node].q));
        if (node == stop) return;
        node = parent;
    }
}

float4 AlignTwistAxis(const Skeleton& skeleton, const float4& reference, const float4& q, int32_t node) {
    const Axes* axes = TwistNodeAxes(skeleton, node);
    if (axes == nullptr) return q;
    const float4 a = TwistXAxis(Normalize4(QuatMul(q, axes->m_PostQ)));
    const float4 b = TwistXAxis(Normalize4(QuatMul(reference, axes->m_PostQ)));
    const float4 c(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f);
    const float la = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    const float lb = std::sqrt(b.x * b.x + b.y * b.y + b.z * b.z);
    const float4 s(c.x, c.y, c.z, la * lb + a.x * b.x + a.y * b.y + a.z * b.z);
    if (!(Dot4(s, s) > 0.0f)) return q;
    return Normalize4(QuatMul(Normalize4(s), q));
}

void DistributeTwist(const Human& human, SkeletonPose& local, SkeletonPose& scratch, int32_t bone, int32_t child,
                     float factor) {
    const Skeleton& skeleton = *human.m_Skeleton;
    const int32_t node = HumanBoneNode(human, bone);
    const int32_t childNode = HumanBoneNode(human, child);
    if (node < 0 || childNode < 0 || skeleton.m_Node[childNode].m_ParentId != node) return;
    const int32_t parent = skeleton.m_Node[node].m_ParentId;
    if (parent >= 0) scratch.m_X[parent].q = float4(0, 0, 0, 1);
    ComputeGlobalRotations(skeleton, local, scratch, childNode, node);
    const float4 childRelative = scratch.m_X[childNode].q;
    const float4 m = RotationToMuscles(skeleton, local, node);
    const float4 q = MusclesToQuaternion(skeleton, float4(factor * m.x, m.y, m.z, 0.0f), node);
    local.m_X[node].q = AlignTwistAxis(skeleton, local.m_X[node].q, q, node);
    // The child's new local comes from its rotation relative to the bone's parent taken above; the
    // scratch rotations are not read again.
    local.m_X[childNode].q = Normalize4(QuatMul(QuatConjugate(local.m_X[node].q), childRelative));
}

void DistributeHumanTwists(const Human& human, SkeletonPose& local, SkeletonPose& scratch) {
    if (human.m_Skeleton.IsNull()) return;
    for (const TwistRow& row : kTwistTable)
        DistributeTwist(human, local, scratch, row.bone, row.child, human.*row.factor);
}

void CopySkeletonPose(const SkeletonPose& source, SkeletonPose& destination) {
    const uint32_t count = source.m_Count < destination.m_Count ? source.m_Count : destination.m_Count;
    for (uint32_t i = 0; i < count; ++i) destination.m_X[i] = source.m_X[i];
}

void CopySkeletonPoseToIndices(const SkeletonPose& source, SkeletonPose& destination, uint32_t count,
                               const int32_t* indices) {
    if (indices == nullptr) return;
    for (uint32_t i = 0; i < count && i < source.m_Count; ++i) {
        const int32_t to = indices[i];
        if (to >= 0 && uint32_t(to) < destination.m_Count) destination.m_X[to] = source.m_X[i];
    }
}

void RetargetToAvatarSkeleton(const AvatarConstant& avatar, const AvatarInput&, AvatarOutput& output,
                              AvatarMemory& memory, AvatarWorkspace& workspace, const ControllerConstant*) {
    const Human* human = avatar.m_Human.Get();
    const Skeleton* humanSkeleton = human != nullptr ? human->m_Skeleton.Get() : nullptr;
    const Skeleton* avatarSkeleton = avatar.m_AvatarSkeleton.Get();
    if (humanSkeleton == nullptr || humanSkeleton->m_Count == 0 || avatarSkeleton == nullptr) return;
    SkeletonPose* out = output.m_SkeletonPoseOutput;
    SkeletonPose* first = workspace.m_BodySkeletonPoseWs;
    SkeletonPose* second = workspace.m_BodySkeletonPoseWsA;
    SkeletonPose* third = workspace.m_BodySkeletonPoseWsB;
    const int32_t* indices = avatar.m_HumanSkeletonIndexArray.Get();
    if (out == nullptr || first == nullptr || second == nullptr || third == nullptr || indices == nullptr ||
        avatar.m_HumanSkeletonIndexCount == 0 || out->m_Count == 0 || avatar.m_AvatarSkeletonPose.IsNull())
        return;
    const int32_t r = indices[0];
    const int32_t hips = HumanBoneNode(*human, kHips);
    if (r < 0 || uint32_t(r) >= out->m_Count || uint32_t(r) >= avatarSkeleton->m_Count || hips < 0) return;

    CopySkeletonPose(*first, *second);
    DistributeHumanTwists(*human, *second, *third);
    CopySkeletonPose(*avatar.m_AvatarSkeletonPose, *out);
    out->m_X[0] = memory.m_AvatarX;
    ChainLocalToGlobal(*avatarSkeleton, *out, *out, r, 0);
    ChainLocalToGlobal(*humanSkeleton, *second, *second, hips, hips);
    second->m_X[0] = out->m_X[r];
    ChainGlobalToLocal(*avatarSkeleton, *out, *out, r, 0);
    ChainGlobalToLocal(*humanSkeleton, *second, *second, hips, hips);
    second->m_X[0] = out->m_X[r];
    CopySkeletonPoseToIndices(*second, *out, avatar.m_HumanSkeletonIndexCount, indices);
}

void GenericValuesToSkeletonPose(const Skeleton& skeleton, const SkeletonPose& defaultPose, const ValueArray& values,
                                 const SkeletonTQSMap* binding, SkeletonPose& out, const int32_t* reverseIndex,
                                 int32_t firstNode) {
    uint32_t count = skeleton.m_Count < out.m_Count ? skeleton.m_Count : out.m_Count;
    if (defaultPose.m_Count < count) count = defaultPose.m_Count;
    for (uint32_t i = firstNode > 1 ? uint32_t(firstNode) : 1u; i < count; ++i) {
        if (reverseIndex != nullptr && reverseIndex[i] != -1) continue;
        const SkeletonTQSMap none;
        const SkeletonTQSMap& b = binding != nullptr ? binding[i] : none;
        const xform& d = defaultPose.m_X[i];
        xform& x = out.m_X[i];
        x.t = b.m_TIndex >= 0 && uint32_t(b.m_TIndex) < values.m_PositionCount ? values.m_PositionValues[b.m_TIndex]
                                                                               : d.t;
        x.q = b.m_QIndex >= 0 && uint32_t(b.m_QIndex) < values.m_QuaternionCount ? values.m_QuaternionValues[b.m_QIndex]
                                                                                 : d.q;
        x.s = b.m_SIndex >= 0 && uint32_t(b.m_SIndex) < values.m_ScaleCount ? values.m_ScaleValues[b.m_SIndex] : d.s;
    }
}

}  // namespace kinetra
