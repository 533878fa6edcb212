/*
 * Bends a human pose so that it looks at a target and its limbs reach their goals. HumanIKPass
 * checks the records, computes the global transforms that will be read and calls SolveHumanIK,
 * which turns spine, chest, neck, head and eyes first, then solves limb positions, and sets end
 * rotations last. The local pose holds the result; the global pose is a working copy that goes
 * stale whenever a joint turns, so chains are rebuilt before they are read again. Weights are
 * consumed by the pass and reset to zero.
 */
#include <cmath>
#include <cstring>

#include "Runtime/Animator/kinetra/AvatarConstant.h"
#include "Runtime/Animator/kinetra/HumanPasses.h"
#include "Runtime/Animator/kinetra/MuscleSpace.h"
#include "Runtime/Animator/kinetra/PoseMath.h"
#include "Runtime/Animator/kinetra/RuntimeRecords.h"
#include "Runtime/Animator/kinetra/SkeletonPoseOps.h"

namespace kinetra {

namespace {

// Uses x, y and z only, so a stray w in a position does not affect lengths or angles.
float IKDot3(const float4& a, const float4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float IKLength(const float4& v) { return std::sqrt(IKDot3(v, v)); }
float4 IKCross(const float4& a, const float4& b) {
    return float4(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f);
}
float IKClamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// The shortest-arc rotation carrying a onto b (normalized; identity for degenerate input).
float4 IKShortestArc(const float4& a, const float4& b) {
    const float4 c = IKCross(a, b);
    // Adding the product of the lengths to the dot product gives the half-angle quaternion without
    // trigonometry. For a = (1,0,0) and b = (0,1,0) this is (0,0,1,1), which normalizes to a 90
    // degree turn about z.
    const float4 q(c.x, c.y, c.z, IKLength(a) * IKLength(b) + IKDot3(a, b));
    // Exactly opposite vectors and zero-length vectors both sum to a zero quaternion and take this
    // exit. Written as a negated comparison, the test also catches NaN.
    if (!(Dot4(q, q) > 0.0f)) return float4(0, 0, 0, 1);
    return Normalize4(q);
}

// Since q and -q are the same rotation, b is flipped when needed so that the blend takes the
// shorter way. Weight 0 gives a, and weight 1 gives b up to its sign.
float4 IKNlerp(const float4& a, const float4& b, float w) {
    const float4 target = Dot4(a, b) < 0.0f ? -b : b;
    return Normalize4(a + (target - a) * w);
}

int32_t IKParent(const Skeleton& skeleton, int32_t node) { return skeleton.m_Node[node].m_ParentId; }

// local.q of node from its global rotation and its parent's global rotation.
void IKLocalRotationFromGlobal(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local,
                               int32_t node) {
    // Inverts global = parent * local, so the parent's global rotation must be current. A node
    // without a parent has the same local and global rotation.
    const int32_t parent = IKParent(skeleton, node);
    local.m_X[node].q =
        parent < 0 ? global.m_X[node].q : Normalize4(QuatMul(QuatConjugate(global.m_X[parent].q), global.m_X[node].q));
}

// Whether node lies on the path from end up to top (both included).
bool IKOnChain(const Skeleton& skeleton, int32_t end, int32_t node, int32_t top) {
    for (int32_t n = end; n >= 0; n = IKParent(skeleton, n)) {
        // Tested before the top check, so that the top node itself counts as being on the chain.
        if (n == node) return true;
        if (n == top) return false;
    }
    return false;
}

// A rotation applied to v without normalising u first (the look-at clamp's formula).
float4 IKRotateUnnormalized(const float4& u, const float4& v) {
    const float4 axis(u.x, u.y, u.z, 0.0f);
    return v * (2.0f * u.w * u.w - 1.0f) + IKCross(axis, v) * (2.0f * u.w) + axis * (2.0f * IKDot3(axis, v));
}

}  // namespace

// The aimed direction is the opposite of axis: the point that lies at the target's distance along
// -axis from origin is swung about the bone onto the target. With weight 0.5 only the vector part
// is halved, so a 90 degree turn becomes about 53 degrees rather than 45.
float4 AimRotation(const xform& bone, const float4& origin, const float4& frameQ, const float4& axis,
                   const float4& target, float weight) {
    const float dist = IKLength(target - origin);
    const float4 p = origin - QuatRotate(frameQ, axis * dist) - bone.t;
    const float4 v = target - bone.t;
    const float4 r = IKShortestArc(p, v);
    return Normalize4(float4(r.x * weight, r.y * weight, r.z * weight, r.w));
}

void StretchLimb(const Skeleton&, int32_t root, int32_t mid, int32_t end, const float4& target, float s,
                 SkeletonPose& local, const SkeletonPose& global) {
    if (!(s > 0.0f)) return;
    const float d = IKLength(target - global.m_X[root].t);
    const float length =
        IKLength(global.m_X[mid].t - global.m_X[root].t) + IKLength(global.m_X[end].t - global.m_X[mid].t);
    if (!(length > 0.0f)) return;
    const float u = d / length;
    // Lengthening starts before the limb is fully extended and eases in. With s = 0.1 it begins at
    // 90% of the length: a reach of 0.95 gives k = 0.25 and a factor of 1.00625, and from 1.1 on
    // the factor stays at 1.1. Only local translations change, so the caller has to rebuild the
    // globals.
    if (u > 1.0f - s) {
        const float k = IKClamp((u - (1.0f - s)) / (2.0f * s), 0.0f, 1.0f);
        const float factor = 1.0f + s * k * k;
        local.m_X[mid].t = local.m_X[mid].t * factor;
        local.m_X[end].t = local.m_X[end].t * factor;
    }
}

// The mid joint is bent until the end is as far from the root as the target is, then the root
// swings the end into the target's direction. Globals from the root to the end must be current on
// entry. The final root blend changes only the local pose, so the chain must be rebuilt before its
// globals are used again.
void SolveLimbIK(const Skeleton& skeleton, int32_t root, int32_t mid, int32_t end, const float4& target, float w,
                 SkeletonPose& local, SkeletonPose& global) {
    const float4 savedRoot = local.m_X[root].q;
    const float4 savedMid = local.m_X[mid].q;
    const float4 rootT = global.m_X[root].t;
    // The solve starts from the mid joint's own muscle values with y cleared and z reduced to 90%.
    // The saved rotation is blended back in later according to w.
    const float4 m = RotationToMuscles(skeleton, local, mid);
    MusclesToRotation(skeleton, local, float4(m.x, 0.0f, 0.9f * m.z, 0.0f), mid);
    ChainLocalToGlobal(skeleton, local, global, end, mid);
    const float4 A = global.m_X[mid].t - rootT;
    const float4 B = global.m_X[end].t - global.m_X[mid].t;
    const float a = IKLength(A), b = IKLength(B);
    // Stored avatars may hold zero-length segments: 2ab would divide by zero.
    if (!(a > 0.0f) || !(b > 0.0f) || !std::isfinite(a * b)) {
        // The adjusted start rotation has already been written, so leaving here has to restore the
        // saved one and its globals.
        local.m_X[mid].q = savedMid;
        ChainLocalToGlobal(skeleton, local, global, end, mid);
        return;
    }
    const float c = IKLength(global.m_X[end].t - rootT);
    const float4 T = target - rootT;
    const float t = IKLength(T);
    const float twoAB = 2.0f * a * b;
    // Law of cosines: the present inner angle at the mid joint minus the angle needed. With a = b
    // = 1, c = 1.414 and t = 1 that is 90 - 60 = 30 degrees of extra bend. A target beyond a + b
    // is clamped to a straight limb.
    const float alpha = std::acos(IKClamp((a * a + b * b - c * c) / twoAB, -1.0f, 1.0f)) -
                        std::acos(IKClamp((a * a + b * b - t * t) / twoAB, -1.0f, 1.0f));
    const float4 n = IKCross(A, B);
    const float nl = IKLength(n);
    // A limb in a straight line has no bend axis. The zero axis leaves only the cosine part of the
    // turn, which merely scales the joint's quaternion and is removed by the normalization.
    const float4 axis = nl > 0.0f ? n * (1.0f / nl) : float4(0, 0, 0, 0);
    const float sh = std::sin(alpha * 0.5f);
    const float4 turn(axis.x * sh, axis.y * sh, axis.z * sh, std::cos(alpha * 0.5f));
    global.m_X[mid].q = Normalize4(QuatMul(turn, global.m_X[mid].q));
    IKLocalRotationFromGlobal(skeleton, global, local, mid);
    local.m_X[mid].q = IKNlerp(savedMid, local.m_X[mid].q, w);

    // The swing must start from where the end really is after the weighted bend, not from the
    // fully solved position.
    ChainLocalToGlobal(skeleton, local, global, end, mid);
    const float4 r = IKShortestArc(global.m_X[end].t - rootT, T);
    global.m_X[root].q = Normalize4(QuatMul(r, global.m_X[root].q));
    IKLocalRotationFromGlobal(skeleton, global, local, root);
    // The fourth power lets the root follow the goal early: at w = 0.5 only 0.0625 of the saved
    // rotation is kept, and at w = 1 none.
    const float keep = (1.0f - w) * (1.0f - w) * (1.0f - w) * (1.0f - w);
    local.m_X[root].q = IKNlerp(local.m_X[root].q, savedRoot, keep);
}

// Gives the twist of the end joint to the mid joint without changing the end's orientation. With
// the mid's parent set to identity in scratch, all rotations are relative to that parent. The mid
// is aligned to the rotation that would put the end at its zero-muscle pose, and the end's local
// rotation is then recomputed from the saved orientation e. The end has to be a direct child of
// mid.
void MoveTwistToParent(const Human& human, SkeletonPose& local, SkeletonPose& scratch, int32_t mid, int32_t end) {
    const Skeleton& skeleton = *human.m_Skeleton;
    const int32_t parent = IKParent(skeleton, mid);
    if (parent >= 0) scratch.m_X[parent].q = float4(0, 0, 0, 1);
    ComputeGlobalRotations(skeleton, local, scratch, end, mid);
    const float4 e = scratch.m_X[end].q;
    const float4 rest = MusclesToQuaternion(skeleton, float4(0, 0, 0, 0), end);
    const float4 q = Normalize4(QuatMul(e, QuatConjugate(rest)));
    local.m_X[mid].q = AlignTwistAxis(skeleton, local.m_X[mid].q, q, mid);
    ComputeGlobalRotations(skeleton, local, scratch, end, mid);
    local.m_X[end].q = Normalize4(QuatMul(QuatConjugate(scratch.m_X[mid].q), e));
}

void SetEndRotation(const Human& human, const float4& q, int32_t goal, SkeletonPose& local, SkeletonPose& global,
                    SkeletonPose& scratch) {
    const Skeleton& skeleton = *human.m_Skeleton;
    const int32_t end = HumanBoneNode(human, kLimbTable[goal][0]);
    const int32_t mid = HumanBoneNode(human, kLimbTable[goal][2]);
    if (end < 0) return;
    const int32_t parent = IKParent(skeleton, end);
    // Turns the wanted global rotation into a local one, so the parent's global rotation has to be
    // up to date when this is called.
    local.m_X[end].q = parent < 0 ? q : Normalize4(QuatMul(QuatConjugate(global.m_X[parent].q), q));
    if (mid >= 0 && parent == mid) MoveTwistToParent(human, local, scratch, mid, end);
}

void SolveHumanIK(const Human& human, HumanPose& pose, SkeletonPose& local, SkeletonPose& global,
                  SkeletonPose& scratch) {
    const Skeleton& skeleton = *human.m_Skeleton;
    const int32_t hips = HumanBoneNode(human, kHips);
    const int32_t spine = HumanBoneNode(human, kSpine);
    const int32_t chest = HumanBoneNode(human, kChest);
    const int32_t neck = HumanBoneNode(human, kNeck);
    const int32_t head = HumanBoneNode(human, kHead);
    const int32_t eyes[2] = {HumanBoneNode(human, kLeftEye), HumanBoneNode(human, kRightEye)};
    const float4 lookW(IKClamp(pose.m_LookAtWeight.x, 0, 1), IKClamp(pose.m_LookAtWeight.y, 0, 1),
                       IKClamp(pose.m_LookAtWeight.z, 0, 1), IKClamp(pose.m_LookAtWeight.w, 0, 1));
    float4 target = pose.m_LookAtPosition;
    target.w = 0.0f;

    if (head >= 0 && spine >= 0) {
        float4 origin = global.m_X[head].t;
        const SkeletonPose* defaults = human.m_SkeletonPose.Get();
        // The look starts midway between the eyes when both exist in the default pose. Their
        // default translations are relative to the head, so the midpoint is scaled, rotated and
        // moved by the head's transform. Otherwise the head's own position is used.
        if (eyes[0] >= 0 && eyes[1] >= 0 && defaults != nullptr && uint32_t(eyes[0]) < defaults->m_Count &&
            uint32_t(eyes[1]) < defaults->m_Count) {
            const xform& h = global.m_X[head];
            const float4 middle = (defaults->m_X[eyes[0]].t + defaults->m_X[eyes[1]].t) * 0.5f;
            origin = h.t + QuatRotate(h.q, h.s * middle);
        }
        origin.w = 0.0f;
        if (lookW.x > 0.0f) {
            const float4 toTarget = target - origin;
            const float4 a =
                QuatRotate(ToAxesFrame(human, head, global.m_X[head].q), float4(0, -IKLength(toTarget), 0, 0));
            float4 u = IKShortestArc(a, toTarget);
            if (u.w < 0.0f) u = -u;
            // The x weight limits how far the look may turn from the head's facing. At 0.5, c is
            // cos(45 degrees) = 0.707, which allows a full turn of 90 degrees, because u.w is the
            // cosine of half the angle. At 1 any turn exceeds the limit and the look stays ahead.
            const float c = std::cos((1.0f - lookW.x) * 180.0f * 0.017453292f * 0.5f);
            if (c > u.w) {
                const float k = (c - u.w) / c;
                u = float4(u.x * (1.0f - k), u.y * (1.0f - k), u.z * (1.0f - k), c + (1.0f - c) * k);
            }
            // The target itself is replaced, so spine, neck, head and eyes all follow the limited
            // direction. The reduced u is not of unit length, which is why the unnormalized
            // formula is used.
            target = origin + IKRotateUnnormalized(u, a);
            target.w = 0.0f;
        }
        const float4 yAxis(0, 1, 0, 0);
        if (lookW.y > 0.0f) {
            // With a chest present the spine takes half the weight, and the chest then works at
            // full weight on what remains.
            const float spineWeight = chest >= 0 ? lookW.y * 0.5f : lookW.y;
            float4 r = AimRotation(global.m_X[spine], global.m_X[head].t, ToAxesFrame(human, head, global.m_X[head].q),
                                   yAxis, target, spineWeight);
            global.m_X[spine].q = Normalize4(QuatMul(r, global.m_X[spine].q));
            IKLocalRotationFromGlobal(skeleton, global, local, spine);
            if (chest >= 0) {
                // The spine's turn has moved the chest and the head, so both need fresh globals
                // before the chest is aimed.
                ChainLocalToGlobal(skeleton, local, global, head, spine);
                r = AimRotation(global.m_X[chest], global.m_X[head].t, ToAxesFrame(human, head, global.m_X[head].q),
                                yAxis, target, lookW.y);
                global.m_X[chest].q = Normalize4(QuatMul(r, global.m_X[chest].q));
                IKLocalRotationFromGlobal(skeleton, global, local, chest);
            }
        }
        if (lookW.z > 0.0f) {
            ChainLocalToGlobal(skeleton, local, global, head, spine);
            if (neck >= 0) {
                const float4 r = AimRotation(global.m_X[neck], origin, ToAxesFrame(human, head, global.m_X[head].q),
                                             yAxis, target, lookW.z * 0.5f);
                global.m_X[neck].q = Normalize4(QuatMul(r, global.m_X[neck].q));
                IKLocalRotationFromGlobal(skeleton, global, local, neck);
            }
            // Each pass turns the head by the squared weight, 0.25 for a z weight of 0.5, starting
            // from the result of the pass before. The rebuild at the end of the loop is what makes
            // that result visible.
            for (int i = 0; i < 3; ++i) {
                const float4 r = AimRotation(global.m_X[head], origin, ToAxesFrame(human, head, global.m_X[head].q),
                                             yAxis, target, lookW.z * lookW.z);
                global.m_X[head].q = Normalize4(QuatMul(r, global.m_X[head].q));
                IKLocalRotationFromGlobal(skeleton, global, local, head);
                ChainLocalToGlobal(skeleton, local, global, head, head);
            }
        }
        if (lookW.w > 0.0f) {
            for (int32_t eye : eyes) {
                if (eye < 0) continue;
                // Rebuilding from the spine brings in all turns made above, including those of the
                // head, before the eye is aimed.
                ChainLocalToGlobal(skeleton, local, global, eye, spine);
                const float4 r =
                    AimRotation(global.m_X[eye], global.m_X[eye].t, ToAxesFrame(human, eye, global.m_X[eye].q),
                                float4(-1, 0, 0, 0), target, lookW.w);
                global.m_X[eye].q = Normalize4(QuatMul(r, global.m_X[eye].q));
                IKLocalRotationFromGlobal(skeleton, global, local, eye);
            }
        }
    }

    // Position goals are solved for all limbs before any rotation goal, because solving a limb
    // would turn an end whose rotation had already been set.
    for (int32_t j = 0; j < kHumanGoalCount; ++j) {
        const HumanGoal& goal = pose.m_GoalArray[j];
        if (!(goal.m_WeightT > 0.0f)) continue;
        const float w = IKClamp(goal.m_WeightT, 0, 1);
        const int32_t root = HumanBoneNode(human, kLimbTable[j][1]);
        const int32_t mid = HumanBoneNode(human, kLimbTable[j][2]);
        const int32_t end = HumanBoneNode(human, kLimbTable[j][3]);
        if (root < 0 || mid < 0 || end < 0 || hips < 0) continue;
        // Earlier look-at or limb work may have left these globals stale, so each limb starts with
        // a rebuild from the hips.
        ChainLocalToGlobal(skeleton, local, global, end, hips);
        float4 goalT = goal.m_X.t;
        goalT.w = 0.0f;
        // The stretch is measured against a goal scaled by the weight, so a weak goal far away
        // does not lengthen the limb as a full one would. SolveLimbIK gets the full goal and
        // applies the weight itself.
        const float4 partial = global.m_X[end].t + (goalT - global.m_X[end].t) * w;
        const float4 midT = local.m_X[mid].t, endT = local.m_X[end].t;
        StretchLimb(skeleton, root, mid, end, partial, (j < 2 ? human.m_LegStretch : human.m_ArmStretch) * w, local,
                    global);
        // The chain's globals from the root down stand as computed above unless the stretch moved a joint.
        if (std::memcmp(&midT, &local.m_X[mid].t, sizeof(float4)) != 0 ||
            std::memcmp(&endT, &local.m_X[end].t, sizeof(float4)) != 0 || !IKOnChain(skeleton, end, root, hips))
            ChainLocalToGlobal(skeleton, local, global, end, root);
        SolveLimbIK(skeleton, root, mid, end, goalT, w, local, global);
    }
    for (int32_t j = 0; j < kHumanGoalCount; ++j) {
        const HumanGoal& goal = pose.m_GoalArray[j];
        if (!(goal.m_WeightR > 0.0f)) continue;
        const float w = IKClamp(goal.m_WeightR, 0, 1);
        const int32_t end = HumanBoneNode(human, kLimbTable[j][3]);
        if (end < 0 || hips < 0) continue;
        ChainLocalToGlobal(skeleton, local, global, end, hips);
        float4 f = ToAxesFrame(human, end, global.m_X[end].q);
        // The blend runs in the end bone's axes frame, and the goal is flipped to the nearer sign
        // first so that the end turns the short way.
        const float4 g = Dot4(f, goal.m_X.q) < 0.0f ? -goal.m_X.q : goal.m_X.q;
        f = Normalize4(f + (g - f) * w);
        SetEndRotation(human, FromAxesFrame(human, end, f), j, local, global, scratch);
    }
}

void HumanIKPass(const AvatarConstant& avatar, const AvatarInput&, AvatarOutput& output, AvatarMemory& memory,
                 AvatarWorkspace& workspace, const ControllerConstant* controller) {
    const Human* human = avatar.m_Human.Get();
    const Skeleton* skeleton = human != nullptr ? human->m_Skeleton.Get() : nullptr;
    if (controller == nullptr || skeleton == nullptr || skeleton->m_Count == 0) return;
    HumanPose* pose = output.m_HumanPoseBaseOutput;
    SkeletonPose* local = workspace.m_BodySkeletonPoseWs;
    SkeletonPose* global = workspace.m_BodySkeletonPoseWsA;
    SkeletonPose* scratch = workspace.m_BodySkeletonPoseWsB;
    // Leaving here or above changes nothing: goal weights stay set, and the foot transforms in
    // memory keep their former values.
    if (pose == nullptr || local == nullptr || global == nullptr || scratch == nullptr) return;
    bool wanted = pose->m_LookAtWeight.x > 0.0f || pose->m_LookAtWeight.y > 0.0f || pose->m_LookAtWeight.z > 0.0f ||
                  pose->m_LookAtWeight.w > 0.0f;
    for (const HumanGoal& goal : pose->m_GoalArray)
        if (!wanted && (goal.m_WeightT > 0.0f || goal.m_WeightR > 0.0f)) wanted = true;
    // Done even when no goal has weight, so the local pose carries the pose's root transform in
    // either case.
    local->m_X[0] = pose->m_RootX;
    if (wanted) {
        // The look-at reads the globals of any human bone. The limb goals rebuild their chains from the
        // Hips down and so read only the Hips' ancestors: the other nodes' globals are not needed.
        const bool lookAt = pose->m_LookAtWeight.x > 0.0f || pose->m_LookAtWeight.y > 0.0f ||
                            pose->m_LookAtWeight.z > 0.0f || pose->m_LookAtWeight.w > 0.0f;
        const int32_t hips = HumanBoneNode(*human, kHips);
        // The end index is exclusive: hips at node 1 means nodes 0 and 1 are computed. Without
        // hips it is 0, and SolveHumanIK then skips every limb goal.
        const uint32_t nodeEnd = lookAt ? HumanBoneNodeEnd(*human) : (hips >= 0 ? uint32_t(hips) + 1 : 0u);
        SkeletonPoseLocalToGlobal(*skeleton, *local, *global, nodeEnd);
        SolveHumanIK(*human, *pose, *local, *global, *scratch);
    }
    // Stores the goal transforms as given in the pose, not the positions the feet reached.
    memory.m_LeftFootX = pose->m_GoalArray[0].m_X;
    memory.m_RightFootX = pose->m_GoalArray[1].m_X;
    // Clearing the weights makes each goal count for one pass; it has to be given a weight again
    // to act in the next.
    pose->m_LookAtWeight = float4(0, 0, 0, 0);
    for (HumanGoal& goal : pose->m_GoalArray) goal.m_WeightT = goal.m_WeightR = 0.0f;
}

}  // namespace kinetra
