/*
 * Turns blended human poses into local skeleton transforms. HumanPosePass checks its inputs and
 * passes a body pose, and with two or more layers a separate muscle pose, to HumanPoseToSkeleton.
 * That method poses the skeleton with the body pose so that CenterOfMass and BodyRotation can
 * measure it, sets the hips relative to the measured centre, then applies the muscle pose on top
 * and writes the root into node 0. When foot IK is on, PrepareFootGoal runs afterwards, because it
 * shifts goals that must already carry the avatar's transform.
 */
#include <cmath>

#include "Runtime/Animator/kinetra/AvatarConstant.h"
#include "Runtime/Animator/kinetra/HumanPasses.h"
#include "Runtime/Animator/kinetra/HumanPoseOps.h"
#include "Runtime/Animator/kinetra/MuscleSpace.h"
#include "Runtime/Animator/kinetra/PoseMath.h"
#include "Runtime/Animator/kinetra/RuntimeRecords.h"
#include "Runtime/Animator/kinetra/SkeletonPoseOps.h"

namespace kinetra {

namespace {

float4 PosePassCross(const float4& a, const float4& b) {
    return float4(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f);
}

// The negated test catches NaN as well as zero length. Both give the zero vector, which
// BodyRotation looks for to detect a body without a usable direction.
float4 PosePassNormalize3(const float4& v) {
    const float lengthSquared = v.x * v.x + v.y * v.y + v.z * v.z;
    if (!(lengthSquared > 0.0f)) return float4(0, 0, 0, 0);
    const float r = ReciprocalSqrt(lengthSquared);
    return float4(v.x * r, v.y * r, v.z * r, 0.0f);
}

// The quaternion of the rotation whose matrix columns are x, y and z.
float4 QuatFromColumns(const float4& x, const float4& y, const float4& z) {
    const float m00 = x.x, m10 = x.y, m20 = x.z;
    const float m01 = y.x, m11 = y.y, m21 = y.z;
    const float m02 = z.x, m12 = z.y, m22 = z.z;
    const float trace = m00 + m11 + m22;
    float4 q;
    // The branch picks a component that is not small, because s is four times that component and
    // divides the others. Identity has trace 3, so s = 4 and w = 1; a half turn about x has
    // diagonal 1, -1, -1, so the second branch gives s = 4 and x = 1.
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = float4((m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s);
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = float4(0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s);
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = float4((m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s);
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = float4((m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s);
    }
    return Normalize4(q);
}

// Global positions of the human bones (zero for bones the avatar lacks).
void HumanBonePositions(const Human& human, const SkeletonPose& globalPose, float4 (&p)[kLastHumanBone]) {
    for (int32_t b = 0; b < kLastHumanBone; ++b) {
        const int32_t node = HumanBoneNode(human, b);
        // HumanBoneNode checks the node against the skeleton only, so the pose's own count is
        // checked here.
        p[b] = node >= 0 && uint32_t(node) < globalPose.m_Count ? globalPose.m_X[node].t : float4(0, 0, 0, 0);
    }
}

bool HasHumanBone(const Human& human, int32_t bone) { return HumanBoneNode(human, bone) >= 0; }

}  // namespace

// Takes the mass-weighted mean of one representative point per bone. Absent bones add neither
// point nor mass, so the divisor matches the bones that were summed. On false the centre is zero
// and HumanPoseToSkeleton leaves the hips as they are.
bool CenterOfMass(const Human& human, const SkeletonPose& globalPose, float4& center) {
    float4 p[kLastHumanBone];
    HumanBonePositions(human, globalPose, p);
    float4 sum(0, 0, 0, 0);
    float mass = 0.0f;
    for (int32_t b = 0; b < kLastHumanBone; ++b) {
        if (!HasHumanBone(human, b)) continue;
        float4 point;
        switch (b) {
            case kHips:
                point = (p[1] + p[2] + p[7]) * 0.33333334f;
                break;
            case kLeftUpperLeg:
            case kRightUpperLeg:
            case kLeftLowerLeg:
            case kRightLowerLeg:
            case kLeftShoulder:
            case kRightShoulder:
            case kLeftUpperArm:
            case kRightUpperArm:
                // Left and right bones alternate in the numbering, so b + 2 is the next joint on
                // the same side: left upper leg 1 leads to left lower leg 3, left shoulder 11 to
                // left upper arm 13.
                point = (p[b] + p[b + 2]) * 0.5f;
                break;
            case kSpine:
                // Without a chest the spine's point reaches up to the upper arms; the weights 0.1
                // + 0.45 + 0.45 still sum to 1.
                point = HasHumanBone(human, kChest) ? (p[7] + p[8]) * 0.5f : p[7] * 0.1f + (p[13] + p[14]) * 0.45f;
                break;
            case kChest:
                // Absent bones have a zero position, which would drag the mean towards the origin,
                // so the upper arms stand in when the neck or a shoulder is missing.
                point = HasHumanBone(human, kNeck) && HasHumanBone(human, kLeftShoulder) &&
                                HasHumanBone(human, kRightShoulder)
                            ? (p[8] + p[9] + p[11] + p[12]) * 0.25f
                            : (p[8] + p[13] + p[14]) * 0.33333334f;
                break;
            case kNeck:
                point = (p[9] + p[10]) * 0.5f;
                break;
            case kLeftLowerArm:
                // The left forearm's point spans upper arm to hand (unlike the right's).
                point = (p[13] + p[17]) * 0.5f;
                break;
            case kRightLowerArm:
                point = (p[16] + p[18]) * 0.5f;
                break;
            default:
                point = p[b];
                break;
        }
        const float m = human.m_HumanBoneMass[size_t(b)];
        sum = sum + point * m;
        mass += m;
    }
    // Stored avatars may carry no mass at all: no centre then, rather than a division by zero.
    if (!(mass != 0.0f) || !std::isfinite(mass)) {
        center = float4(0, 0, 0, 0);
        return false;
    }
    center = sum * (1.0f / mass);
    center.w = 0.0f;
    return true;
}

// Builds the body's frame from four joints: up runs from the middle of the upper legs to the
// middle of the upper arms, right is the sum of the hip and shoulder lines. Multiplying by the
// conjugate of m_RootX.q expresses the result relative to that root rotation.
float4 BodyRotation(const Human& human, const SkeletonPose& globalPose) {
    float4 p[kLastHumanBone];
    HumanBonePositions(human, globalPose, p);
    const float4 up = PosePassNormalize3((p[kLeftUpperArm] + p[kRightUpperArm]) * 0.5f -
                                         (p[kLeftUpperLeg] + p[kRightUpperLeg]) * 0.5f);
    const float4 right =
        PosePassNormalize3((p[kRightUpperLeg] - p[kLeftUpperLeg]) + (p[kRightUpperArm] - p[kLeftUpperArm]));
    const float4 z = PosePassNormalize3(PosePassCross(right, up));
    // The measured right is seldom exactly perpendicular to up, so x is rebuilt from up and z; the
    // three columns are then orthonormal, as QuatFromColumns needs.
    const float4 x = PosePassCross(up, z);
    if (Dot4(z, z) == 0.0f || Dot4(up, up) == 0.0f) return Normalize4(QuatConjugate(human.m_RootX.q));
    return Normalize4(QuatMul(QuatFromColumns(x, up, z), QuatConjugate(human.m_RootX.q)));
}

// The result goes to out and localPose. globalPose is only a measuring aid: it is not refreshed
// after the hips, the second muscles and the root are written, so it does not match the final
// localPose. Since out is overwritten first, musclePose must not point at it.
void HumanPoseToSkeleton(const Human& human, const HumanPose& bodyPose, const HumanPose* musclePose,
                         const xform& avatarX, HumanPose& out, SkeletonPose& localPose, SkeletonPose& globalPose) {
    const Skeleton* skeleton = human.m_Skeleton.Get();
    if (skeleton == nullptr) return;
    CopyHumanPose(out, bodyPose, false);
    xform root = out.m_RootX;
    // Pose translations are stored relative to the human's scale: with m_Scale 0.9 a root height
    // of 1 becomes 0.9 before the avatar's transform is applied.
    root.t = root.t * human.m_Scale;
    out.m_RootX = XFormMul(avatarX, root);
    const HumanPose& goalSource = musclePose != nullptr ? *musclePose : bodyPose;
    for (int g = 0; g < kHumanGoalCount; ++g) {
        xform goal = goalSource.m_GoalArray[g].m_X;
        goal.t = goal.t * human.m_Scale;
        goal = XFormMul(avatarX, goal);
        if (g < 2) {
            const int32_t node = HumanBoneNode(human, g == 0 ? kLeftFoot : kRightFoot);
            const int32_t axesId = node >= 0 ? skeleton->m_Node[node].m_AxesId : -1;
            if (axesId >= 0 && uint32_t(axesId) < skeleton->m_AxesCount) {
                const float length = skeleton->m_AxesArray[axesId].m_Length;
                // Goals 0 and 1 are the feet. Each is moved back along its own x axis by the
                // foot's axes length, scaled by the goal: length 0.1 and scale 1 give a shift of
                // -0.1.
                goal.t = goal.t + QuatRotate(goal.q, float4(-length * goal.s.x, 0, 0, 0));
            }
        }
        out.m_GoalArray[g].m_X = goal;
    }
    // The muscle step writes rotations only, so translations, scales and nodes without muscles
    // have to come from the default pose.
    if (const SkeletonPose* defaults = human.m_SkeletonPose.Get())
        for (uint32_t i = 0; i < defaults->m_Count && i < localPose.m_Count; ++i) localPose.m_X[i] = defaults->m_X[i];
    FoldMissingBoneMuscles(human, out);
    HumanMusclesToSkeleton(human, out, localPose);
    // The centre of mass and the body rotation read the human bones only.
    SkeletonPoseLocalToGlobal(*skeleton, localPose, globalPose, HumanBoneNodeEnd(human));
    float4 center;
    const int32_t hips = HumanBoneNode(human, kHips);
    if (hips >= 0 && CenterOfMass(human, globalPose, center)) {
        const float4 inverse = QuatConjugate(BodyRotation(human, globalPose));
        const xform& g = globalPose.m_X[hips];
        // Removes the body's centre and rotation from the hips, so that the root transform written
        // to node 0 at the end places the centre of mass rather than the hip joint.
        localPose.m_X[hips].t = QuatRotate(inverse, g.t - center);
        localPose.m_X[hips].q = Normalize4(QuatMul(inverse, g.q));
        localPose.m_X[hips].s = g.s;
    }
    if (musclePose != nullptr) {
        for (int i = 0; i < kHumanDoFCount; ++i) out.m_DoFArray[i] = musclePose->m_DoFArray[i];
        for (int i = 0; i < kHandDoFCount; ++i) {
            out.m_LeftHandPose.m_DoFArray[i] = musclePose->m_LeftHandPose.m_DoFArray[i];
            out.m_RightHandPose.m_DoFArray[i] = musclePose->m_RightHandPose.m_DoFArray[i];
        }
        // The copied muscles may again hold values for bones the avatar lacks, so folding is
        // repeated. The second muscle step skips the hips, which keeps the placement made above.
        FoldMissingBoneMuscles(human, out);
        HumanMusclesToSkeleton(human, out, localPose);
    }
    if (localPose.m_Count != 0) localPose.m_X[0] = out.m_RootX;
}

// Gives the foot goal full weight and moves it sideways by the feet spacing. With scale 1 and
// spacing 0.1 the left offset is -0.1 and the right +0.1 along the goal's own z axis.
void PrepareFootGoal(bool isLeft, const Human& human, const AvatarMemory& memory, HumanPose& pose) {
    HumanGoal& goal = pose.m_GoalArray[isLeft ? 0 : 1];
    goal.m_WeightT = 1.0f;
    goal.m_WeightR = 1.0f;
    const float e = (isLeft ? -1.0f : 1.0f) * human.m_Scale * human.m_FeetSpacing;
    float4 offset = QuatRotate(goal.m_X.q, float4(0, 0, e, 0));
    // Dropping y keeps the shift horizontal, so a tilted foot does not change the goal's height.
    offset.y = 0.0f;
    goal.m_X.t = goal.m_X.t + memory.m_AvatarX.s * offset;
    goal.m_X.t.w = 0.0f;
}

void HumanPosePass(const AvatarConstant& avatar, const AvatarInput&, AvatarOutput& output, AvatarMemory& memory,
                   AvatarWorkspace& workspace, const ControllerConstant* controller) {
    const Human* human = avatar.m_Human.Get();
    const Skeleton* skeleton = human != nullptr ? human->m_Skeleton.Get() : nullptr;
    if (controller == nullptr || skeleton == nullptr || skeleton->m_Count == 0) return;
    if (output.m_HumanPoseOutput == nullptr || output.m_HumanPoseBaseOutput == nullptr ||
        workspace.m_BodySkeletonPoseWs == nullptr || workspace.m_BodySkeletonPoseWsA == nullptr)
        return;
    const xform avatarX = memory.m_AvatarX;
    HumanPose muscles;
    const HumanPose* musclePose = nullptr;
    if (controller->m_LayerCount >= 2) {
        // The base output is both the muscle source and the destination of the call below, so its
        // contents are copied before they are overwritten.
        muscles = *output.m_HumanPoseBaseOutput;
        musclePose = &muscles;
    }
    HumanPoseToSkeleton(*human, *output.m_HumanPoseOutput, musclePose, avatarX, *output.m_HumanPoseBaseOutput,
                        *workspace.m_BodySkeletonPoseWs, *workspace.m_BodySkeletonPoseWsA);
    if (workspace.m_IKOnFeet) {
        PrepareFootGoal(true, *human, memory, *output.m_HumanPoseBaseOutput);
        PrepareFootGoal(false, *human, memory, *output.m_HumanPoseBaseOutput);
    }
}

}  // namespace kinetra
