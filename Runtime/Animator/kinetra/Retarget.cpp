/*
 * Moves part of the twist of arm and leg bones to their child bones, then carries the human pose
 * over to the avatar's skeleton; bound animation values are also turned into node transforms here.
 * For a twist, the bone's rotation goes to muscle values, the x muscle is scaled, the bone is
 * rebuilt and re-aimed, and the child's local rotation is recomputed to keep its orientation. With
 * SSE2 the four limbs are tried together first, and the row-by-row path takes over when they don't
 * qualify. Retargeting works on a workspace copy, so the twist changes don't reach the body pose
 * it starts from.
 */
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Runtime/Animator/kinetra/AvatarConstant.h"
#include "Runtime/Animator/kinetra/BindingNames.h"
#include "Runtime/Animator/kinetra/HumanPasses.h"
#include "Runtime/Animator/kinetra/MuscleSpace.h"
#include "Runtime/Animator/kinetra/PoseMath.h"
#include "Runtime/Animator/kinetra/RuntimeRecords.h"
#include "Runtime/Animator/kinetra/SkeletonPoseOps.h"

namespace kinetra {

namespace {

// The factor is a member pointer, so the table can be constant while each avatar's Human record
// supplies the actual fraction.
struct TwistRow {
    int32_t bone;
    int32_t child;
    float Human::*factor;
};

// Within a limb the lower bone comes before the upper one. In the reverse order, twist passed from
// the upper arm to the lower arm would be scaled again and partly moved on to the hand. The
// side-by-side path also relies on rows 2k and 2k + 1 belonging to one limb.
const TwistRow kTwistTable[8] = {
    {kLeftLowerArm, kLeftHand, &Human::m_ForeArmTwist},   {kLeftUpperArm, kLeftLowerArm, &Human::m_ArmTwist},
    {kRightLowerArm, kRightHand, &Human::m_ForeArmTwist}, {kRightUpperArm, kRightLowerArm, &Human::m_ArmTwist},
    {kLeftLowerLeg, kLeftFoot, &Human::m_LegTwist},       {kLeftUpperLeg, kLeftLowerLeg, &Human::m_UpperLegTwist},
    {kRightLowerLeg, kRightFoot, &Human::m_LegTwist},     {kRightUpperLeg, kRightLowerLeg, &Human::m_UpperLegTwist},
};

// The x axis after rotation by the unit quaternion q, which is the first column of its matrix. For
// q = (0, 0, 0.7071, 0.7071) it gives about (0, 1, 0): x = 1 - 2 * 0.5 and y = 2 * 0.5.
float4 TwistXAxis(const float4& q) {
    return float4(1.0f - 2.0f * (q.y * q.y + q.z * q.z), 2.0f * (q.x * q.y + q.w * q.z), 2.0f * (q.x * q.z - q.w * q.y),
                  0.0f);
}

// Null for a node outside the skeleton and for one whose axes id is negative or past the axes
// array; callers then leave the rotation unaligned.
const Axes* TwistNodeAxes(const Skeleton& skeleton, int32_t node) {
    if (node < 0 || uint32_t(node) >= skeleton.m_Count) return nullptr;
    const int32_t id = skeleton.m_Node[node].m_AxesId;
    return id >= 0 && uint32_t(id) < skeleton.m_AxesCount ? &skeleton.m_AxesArray[id] : nullptr;
}

#if defined(__SSE2__)
// Quaternions of four limbs, one a lane. Every operation repeats the scalar pose arithmetic lane by lane
// in the same order, so the results are the same to the bit.
struct TwistQuatLanes {
    __m128 x, y, z, w;
};

// Takes a where the mask is set and b elsewhere, bit by bit, so each mask lane must be all ones or
// all zeros, as the SSE comparisons produce.
__m128 TwistSelect(__m128 mask, __m128 a, __m128 b) { return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b)); }

TwistQuatLanes TwistGather(const float4* const (&q)[4]) {
    TwistQuatLanes r;
    r.x = _mm_setr_ps(q[0]->x, q[1]->x, q[2]->x, q[3]->x);
    r.y = _mm_setr_ps(q[0]->y, q[1]->y, q[2]->y, q[3]->y);
    r.z = _mm_setr_ps(q[0]->z, q[1]->z, q[2]->z, q[3]->z);
    r.w = _mm_setr_ps(q[0]->w, q[1]->w, q[2]->w, q[3]->w);
    return r;
}

// The targets are written one after another, so they must be distinct or a later lane would
// overwrite an earlier one.
void TwistScatter(const TwistQuatLanes& q, float4* const (&out)[4]) {
    alignas(16) float x[4], y[4], z[4], w[4];
    _mm_store_ps(x, q.x);
    _mm_store_ps(y, q.y);
    _mm_store_ps(z, q.z);
    _mm_store_ps(w, q.w);
    for (int i = 0; i < 4; ++i) *out[i] = float4(x[i], y[i], z[i], w[i]);
}

// The additions and subtractions run left to right as in QuatMul; regrouping them could change the
// rounding.
TwistQuatLanes TwistMul(const TwistQuatLanes& a, const TwistQuatLanes& b) {
    TwistQuatLanes r;
    r.x = _mm_sub_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(a.w, b.x), _mm_mul_ps(a.x, b.w)), _mm_mul_ps(a.y, b.z)),
                     _mm_mul_ps(a.z, b.y));
    r.y = _mm_add_ps(_mm_add_ps(_mm_sub_ps(_mm_mul_ps(a.w, b.y), _mm_mul_ps(a.x, b.z)), _mm_mul_ps(a.y, b.w)),
                     _mm_mul_ps(a.z, b.x));
    r.z = _mm_add_ps(_mm_sub_ps(_mm_add_ps(_mm_mul_ps(a.w, b.z), _mm_mul_ps(a.x, b.y)), _mm_mul_ps(a.y, b.x)),
                     _mm_mul_ps(a.z, b.w));
    r.w = _mm_sub_ps(_mm_sub_ps(_mm_sub_ps(_mm_mul_ps(a.w, b.w), _mm_mul_ps(a.x, b.x)), _mm_mul_ps(a.y, b.y)),
                     _mm_mul_ps(a.z, b.z));
    return r;
}

// Flipping the sign bit negates zeros too, as the scalar unary minus does; subtracting from zero
// would turn +0 into +0 instead of -0.
TwistQuatLanes TwistConjugate(const TwistQuatLanes& q) {
    const __m128 sign = _mm_set1_ps(-0.0f);
    return TwistQuatLanes{_mm_xor_ps(q.x, sign), _mm_xor_ps(q.y, sign), _mm_xor_ps(q.z, sign), q.w};
}

__m128 TwistDot4(const TwistQuatLanes& a, const TwistQuatLanes& b) {
    return _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(a.x, b.x), _mm_mul_ps(a.y, b.y)), _mm_mul_ps(a.z, b.z)),
                      _mm_mul_ps(a.w, b.w));
}

TwistQuatLanes TwistNormalize(const TwistQuatLanes& q) {
    const __m128 lengthSquared = TwistDot4(q, q);
    const __m128 threeHalves = _mm_set1_ps(1.5f);
    const __m128 halfLength = _mm_mul_ps(_mm_set1_ps(0.5f), lengthSquared);
    __m128 e = _mm_div_ps(_mm_set1_ps(1.0f), _mm_sqrt_ps(lengthSquared));
    e = _mm_mul_ps(e, _mm_sub_ps(threeHalves, _mm_mul_ps(_mm_mul_ps(halfLength, e), e)));
    e = _mm_mul_ps(e, _mm_sub_ps(threeHalves, _mm_mul_ps(_mm_mul_ps(halfLength, e), e)));
    // A zero-length lane divides by zero above and its estimate becomes NaN. The selection drops
    // that result and returns the lane unchanged, matching the early return of Normalize4.
    const __m128 positive = _mm_cmpgt_ps(lengthSquared, _mm_setzero_ps());
    return TwistQuatLanes{
        TwistSelect(positive, _mm_mul_ps(q.x, e), q.x), TwistSelect(positive, _mm_mul_ps(q.y, e), q.y),
        TwistSelect(positive, _mm_mul_ps(q.z, e), q.z), TwistSelect(positive, _mm_mul_ps(q.w, e), q.w)};
}

// TwistXAxis per lane (w 0).
TwistQuatLanes TwistXAxisLanes(const TwistQuatLanes& q) {
    const __m128 one = _mm_set1_ps(1.0f), two = _mm_set1_ps(2.0f);
    TwistQuatLanes r;
    r.x = _mm_sub_ps(one, _mm_mul_ps(two, _mm_add_ps(_mm_mul_ps(q.y, q.y), _mm_mul_ps(q.z, q.z))));
    r.y = _mm_mul_ps(two, _mm_add_ps(_mm_mul_ps(q.x, q.y), _mm_mul_ps(q.w, q.z)));
    r.z = _mm_mul_ps(two, _mm_sub_ps(_mm_mul_ps(q.x, q.z), _mm_mul_ps(q.w, q.y)));
    r.w = _mm_setzero_ps();
    return r;
}

// AlignTwistAxis per lane; lanes whose node has no axes keep q.
TwistQuatLanes TwistAlignLanes(const TwistQuatLanes& reference, const TwistQuatLanes& q, const TwistQuatLanes& post,
                               __m128 hasAxes) {
    // Multiplying by the post rotation moves into the axes frame, where x is the twist axis. So a
    // is where the new rotation points that axis and b is where the reference points it.
    const TwistQuatLanes a = TwistXAxisLanes(TwistNormalize(TwistMul(q, post)));
    const TwistQuatLanes b = TwistXAxisLanes(TwistNormalize(TwistMul(reference, post)));
    const __m128 la =
        _mm_sqrt_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(a.x, a.x), _mm_mul_ps(a.y, a.y)), _mm_mul_ps(a.z, a.z)));
    const __m128 lb =
        _mm_sqrt_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(b.x, b.x), _mm_mul_ps(b.y, b.y)), _mm_mul_ps(b.z, b.z)));
    // The unnormalised shortest turn from a to b: cross product in x, y, z and |a||b| + a·b in w.
    // For a = (1, 0, 0) and b = (0, 1, 0) it is (0, 0, 1, 1), which normalises to 90 degrees about
    // z.
    TwistQuatLanes s;
    s.x = _mm_sub_ps(_mm_mul_ps(a.y, b.z), _mm_mul_ps(a.z, b.y));
    s.y = _mm_sub_ps(_mm_mul_ps(a.z, b.x), _mm_mul_ps(a.x, b.z));
    s.z = _mm_sub_ps(_mm_mul_ps(a.x, b.y), _mm_mul_ps(a.y, b.x));
    s.w = _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(la, lb), _mm_mul_ps(a.x, b.x)), _mm_mul_ps(a.y, b.y)),
                     _mm_mul_ps(a.z, b.z));
    // Exactly opposite axes give a zero cross product and w = 1 - 1 = 0, so no turn can be derived
    // and the lane keeps q.
    const __m128 turn = _mm_and_ps(hasAxes, _mm_cmpgt_ps(TwistDot4(s, s), _mm_setzero_ps()));
    const TwistQuatLanes aligned = TwistNormalize(TwistMul(TwistNormalize(s), q));
    return TwistQuatLanes{TwistSelect(turn, aligned.x, q.x), TwistSelect(turn, aligned.y, q.y),
                          TwistSelect(turn, aligned.z, q.z), TwistSelect(turn, aligned.w, q.w)};
}

// Rows {0, 2, 4, 6} and then {1, 3, 5, 7} of the twist table, the four limbs side by side. Each limb's
// rows touch only that limb's three nodes, so when the twelve nodes are distinct this is the table's
// order limb by limb. False (nothing changed) when the limbs cannot be taken side by side.
bool DistributeTwistsSideBySide(const Human& human, SkeletonPose& local, SkeletonPose& scratch) {
    const Skeleton& skeleton = *human.m_Skeleton;
    int32_t node[8], child[8], parent[8];
    // All eight rows are checked before anything is written, so one missing bone or indirect child
    // sends the whole table to the scalar loop, which skips just the rows it can't use.
    for (int r = 0; r < 8; ++r) {
        node[r] = HumanBoneNode(human, kTwistTable[r].bone);
        child[r] = HumanBoneNode(human, kTwistTable[r].child);
        if (node[r] < 0 || child[r] < 0 || uint32_t(node[r]) >= local.m_Count || uint32_t(child[r]) >= local.m_Count ||
            uint32_t(node[r]) >= scratch.m_Count || uint32_t(child[r]) >= scratch.m_Count ||
            skeleton.m_Node[child[r]].m_ParentId != node[r])
            return false;
        // A parent is required because the lanes always multiply by a parent rotation, while
        // ComputeGlobalRotations copies a root's rotation without normalising it.
        parent[r] = skeleton.m_Node[node[r]].m_ParentId;
        if (parent[r] < 0 || uint32_t(parent[r]) >= scratch.m_Count) return false;
    }
    // Twelve distinct nodes: each limb's end, middle and root (rows 2k and 2k + 1 share the middle).
    int32_t used[12];
    // Entries 3k to 3k + 2 hold limb k's end, middle and root; for k = 0 these are the left hand,
    // lower arm and upper arm.
    for (int k = 0; k < 4; ++k) {
        if (child[2 * k + 1] != node[2 * k]) return false;
        used[3 * k] = child[2 * k];
        used[3 * k + 1] = node[2 * k];
        used[3 * k + 2] = node[2 * k + 1];
    }
    // The lanes all read before any of them writes, so a node shared by two limbs would lose one
    // limb's change.
    for (int i = 0; i < 12; ++i)
        for (int j = i + 1; j < 12; ++j)
            if (used[i] == used[j]) return false;
    // The bones' parents may be each other's nodes (a middle is the next row's bone), but a row's
    // parent must not be another limb's node, or the scratch identities would collide.
    for (int r = 0; r < 8; ++r)
        for (int i = 0; i < 12; ++i)
            if (used[i] == parent[r] && i / 3 != r / 2) return false;

    const float4 identity(0, 0, 0, 1);
    // Phase 0 treats the lower bones and phase 1 the upper ones. Phase 1 must come second because
    // its child is the middle node whose local rotation phase 0 has just written.
    for (int phase = 0; phase < 2; ++phase) {
        int32_t n[4], c[4], p[4];
        float4 twisted[4];
        float4 post[4];
        const float4* postPtr[4];
        float hasAxes[4];
        for (int k = 0; k < 4; ++k) {
            const int r = 2 * k + phase;
            n[k] = node[r];
            c[k] = child[r];
            p[k] = parent[r];
            scratch.m_X[p[k]].q = identity;
        }
        const float4* nodeQ[4] = {&local.m_X[n[0]].q, &local.m_X[n[1]].q, &local.m_X[n[2]].q, &local.m_X[n[3]].q};
        const float4* childQ[4] = {&local.m_X[c[0]].q, &local.m_X[c[1]].q, &local.m_X[c[2]].q, &local.m_X[c[3]].q};
        const TwistQuatLanes reference = TwistGather(nodeQ);
        // An identity stands for the parent's rotation, so the results are relative to each bone's
        // parent, with the same product and normalisation as ComputeGlobalRotations performs.
        const TwistQuatLanes identities{_mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps(), _mm_set1_ps(1.0f)};
        const TwistQuatLanes boneGlobal = TwistNormalize(TwistMul(identities, reference));
        // Taken before any local rotation changes: this is the child orientation that must survive
        // the twist change.
        const TwistQuatLanes childRelative = TwistNormalize(TwistMul(boneGlobal, TwistGather(childQ)));
        float4* const scratchNode[4] = {&scratch.m_X[n[0]].q, &scratch.m_X[n[1]].q, &scratch.m_X[n[2]].q,
                                        &scratch.m_X[n[3]].q};
        float4* const scratchChild[4] = {&scratch.m_X[c[0]].q, &scratch.m_X[c[1]].q, &scratch.m_X[c[2]].q,
                                         &scratch.m_X[c[3]].q};
        TwistScatter(boneGlobal, scratchNode);
        TwistScatter(childRelative, scratchChild);
        float4 rotations[4], muscles[4];
        for (int k = 0; k < 4; ++k) rotations[k] = *nodeQ[k];
        QuaternionsToMuscles(skeleton, n, rotations, 4, muscles);
        for (int k = 0; k < 4; ++k) {
            const float factor = human.*kTwistTable[2 * k + phase].factor;
            // Only the twist lane is scaled; y and z keep the swing. With factor 0.5, an x muscle
            // of 0.8 becomes 0.4, and the child's local rotation takes up the difference.
            muscles[k] = float4(factor * muscles[k].x, muscles[k].y, muscles[k].z, 0.0f);
            const Axes* axes = TwistNodeAxes(skeleton, n[k]);
            // A node without axes gets an identity so that its lane still has defined input; the
            // mask discards the aligned result for it.
            post[k] = axes != nullptr ? axes->m_PostQ : identity;
            postPtr[k] = &post[k];
            hasAxes[k] = axes != nullptr ? 1.0f : 0.0f;
        }
        MusclesToQuaternions(skeleton, n, muscles, 4, twisted);
        const float4* twistedPtr[4] = {&twisted[0], &twisted[1], &twisted[2], &twisted[3]};
        // Turns the 1 and 0 flags into the all-ones and all-zeros lanes that the selection needs.
        const __m128 hasAxesMask = _mm_cmpneq_ps(_mm_loadu_ps(hasAxes), _mm_setzero_ps());
        const TwistQuatLanes aligned =
            TwistAlignLanes(reference, TwistGather(twistedPtr), TwistGather(postPtr), hasAxesMask);
        // Since aligned is the bone relative to its parent, aligned times this local gives
        // childRelative back, so the child does not turn.
        const TwistQuatLanes childLocal = TwistNormalize(TwistMul(TwistConjugate(aligned), childRelative));
        float4* const outNode[4] = {&local.m_X[n[0]].q, &local.m_X[n[1]].q, &local.m_X[n[2]].q, &local.m_X[n[3]].q};
        float4* const outChild[4] = {&local.m_X[c[0]].q, &local.m_X[c[1]].q, &local.m_X[c[2]].q, &local.m_X[c[3]].q};
        TwistScatter(aligned, outNode);
        TwistScatter(childLocal, outChild);
    }
    return true;
}
#endif

}  // namespace

// Recurses up to stop or the root, then multiplies on the way back down. When stop has a parent,
// that parent's global rotation must already be set, because it is read but not computed. Only
// rotations are written.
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

// Walks upwards and includes stop, whose parent's global rotation must be valid. Each node reads
// its parent before the parent is rewritten, so global and local may be the same pose.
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

// Rebuilding a bone from a scaled twist can tilt its x axis. This applies the smallest turn that
// points the axis back where the reference has it, leaving the changed twist in place.
float4 AlignTwistAxis(const Skeleton& skeleton, const float4& reference, const float4& q, int32_t node) {
    const Axes* axes = TwistNodeAxes(skeleton, node);
    if (axes == nullptr) return q;
    const float4 a = TwistXAxis(Normalize4(QuatMul(q, axes->m_PostQ)));
    const float4 b = TwistXAxis(Normalize4(QuatMul(reference, axes->m_PostQ)));
    const float4 c(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f);
    const float la = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    const float lb = std::sqrt(b.x * b.x + b.y * b.y + b.z * b.z);
    const float4 s(c.x, c.y, c.z, la * lb + a.x * b.x + a.y * b.y + a.z * b.z);
    // Opposite axes make s zero and leave the turn undefined, so q is returned as it is.
    if (!(Dot4(s, s) > 0.0f)) return q;
    return Normalize4(QuatMul(Normalize4(s), q));
}

void DistributeTwist(const Human& human, SkeletonPose& local, SkeletonPose& scratch, int32_t bone, int32_t child,
                     float factor) {
    const Skeleton& skeleton = *human.m_Skeleton;
    const int32_t node = HumanBoneNode(human, bone);
    const int32_t childNode = HumanBoneNode(human, child);
    // The child must hang directly below the bone: the final product corrects one parent link and
    // would be wrong with another node between them.
    if (node < 0 || childNode < 0 || skeleton.m_Node[childNode].m_ParentId != node) return;
    const int32_t parent = skeleton.m_Node[node].m_ParentId;
    // With an identity here, the rotations computed next are relative to the bone's parent, so the
    // ancestors above it need not be evaluated.
    if (parent >= 0) scratch.m_X[parent].q = float4(0, 0, 0, 1);
    ComputeGlobalRotations(skeleton, local, scratch, childNode, node);
    const float4 childRelative = scratch.m_X[childNode].q;
    const float4 m = RotationToMuscles(skeleton, local, node);
    const float4 q = MusclesToQuaternion(skeleton, float4(factor * m.x, m.y, m.z, 0.0f), node);
    // The bone's old local rotation is still in place as the reference, and is replaced only once
    // the aligned result is ready.
    local.m_X[node].q = AlignTwistAxis(skeleton, local.m_X[node].q, q, node);
    // The child's new local comes from its rotation relative to the bone's parent taken above; the
    // scratch rotations are not read again.
    local.m_X[childNode].q = Normalize4(QuatMul(QuatConjugate(local.m_X[node].q), childRelative));
}

void DistributeHumanTwists(const Human& human, SkeletonPose& local, SkeletonPose& scratch) {
    if (human.m_Skeleton.IsNull()) return;
#if defined(__SSE2__)
    if (DistributeTwistsSideBySide(human, local, scratch)) return;
#endif
    // Reached with the pose untouched. The rows must run in table order, because an upper row
    // reads the lower bone's result.
    for (const TwistRow& row : kTwistTable)
        DistributeTwist(human, local, scratch, row.bone, row.child, human.*row.factor);
}

// Copies only the nodes both poses have; further destination nodes keep their values.
void CopySkeletonPose(const SkeletonPose& source, SkeletonPose& destination) {
    const uint32_t count = source.m_Count < destination.m_Count ? source.m_Count : destination.m_Count;
    for (uint32_t i = 0; i < count; ++i) destination.m_X[i] = source.m_X[i];
}

// Entry i names the destination node for source node i, so the array needs an entry for each node
// visited. Indices {3, -1, 5} send node 0 to 3, drop node 1 and send node 2 to 5.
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
    // The avatar node that human skeleton node 0 maps to; the two skeletons are joined there.
    const int32_t r = indices[0];
    const int32_t hips = HumanBoneNode(*human, kHips);
    if (r < 0 || uint32_t(r) >= out->m_Count || uint32_t(r) >= avatarSkeleton->m_Count || hips < 0) return;

    // The twists are applied to a copy, with the third pose as scratch, so the first pose stays as
    // it was.
    CopySkeletonPose(*first, *second);
    DistributeHumanTwists(*human, *second, *third);
    // Starting from the avatar's default pose gives a value to nodes that the human skeleton does
    // not map to.
    CopySkeletonPose(*avatar.m_AvatarSkeletonPose, *out);
    out->m_X[0] = memory.m_AvatarX;
    ChainLocalToGlobal(*avatarSkeleton, *out, *out, r, 0);
    ChainLocalToGlobal(*humanSkeleton, *second, *second, hips, hips);
    // The human root takes the avatar's transform at the joining node while both are global. This
    // has to happen before the hips go back to local, so that they are expressed against the new
    // root.
    second->m_X[0] = out->m_X[r];
    ChainGlobalToLocal(*avatarSkeleton, *out, *out, r, 0);
    ChainGlobalToLocal(*humanSkeleton, *second, *second, hips, hips);
    // The copy below writes human node 0 to avatar node r. Giving it r's local transform first
    // makes that write leave r unchanged instead of storing a global one there.
    second->m_X[0] = out->m_X[r];
    CopySkeletonPoseToIndices(*second, *out, avatar.m_HumanSkeletonIndexCount, indices);
}

void GenericValuesToSkeletonPose(const Skeleton& skeleton, const SkeletonPose& defaultPose, const ValueArray& values,
                                 const SkeletonTQSMap* binding, SkeletonPose& out, const int32_t* reverseIndex,
                                 int32_t firstNode) {
    // The smallest of the three node counts bounds the loop; binding and reverseIndex, when given,
    // need an entry for every node below it.
    uint32_t count = skeleton.m_Count < out.m_Count ? skeleton.m_Count : out.m_Count;
    if (defaultPose.m_Count < count) count = defaultPose.m_Count;
    // Node 0 is never written, even when firstNode is zero or negative.
    for (uint32_t i = firstNode > 1 ? uint32_t(firstNode) : 1u; i < count; ++i) {
        // Any reverse index other than -1 leaves the node's current transform alone.
        if (reverseIndex != nullptr && reverseIndex[i] != -1) continue;
        const SkeletonTQSMap none;
        const SkeletonTQSMap& b = binding != nullptr ? binding[i] : none;
        const xform& d = defaultPose.m_X[i];
        xform& x = out.m_X[i];
        // Position, rotation and scale fall back separately: a node with only a valid rotation
        // index takes that rotation from the values and its position and scale from the default
        // pose.
        x.t = b.m_TIndex >= 0 && uint32_t(b.m_TIndex) < values.m_PositionCount ? values.m_PositionValues[b.m_TIndex]
                                                                               : d.t;
        x.q = b.m_QIndex >= 0 && uint32_t(b.m_QIndex) < values.m_QuaternionCount ? values.m_QuaternionValues[b.m_QIndex]
                                                                                 : d.q;
        x.s = b.m_SIndex >= 0 && uint32_t(b.m_SIndex) < values.m_ScaleCount ? values.m_ScaleValues[b.m_SIndex] : d.s;
    }
}

}  // namespace kinetra
