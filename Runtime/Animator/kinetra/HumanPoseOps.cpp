/*
 * Combines the two results an animator evaluates, root motion outputs and human poses, in
 * structures the caller owns; nothing is kept between calls. The n-way blends clear the
 * destination, sum the weighted sources and renormalise the rotations. Layer stacking starts from
 * index 0, which seeds the destination, and later indices interpolate or add on top, so layer 0
 * has to come first. Masks decide which parts take part, and both paths share the small xform
 * helpers. Apart from InitHumanPose, the pose operations work on the root, goal transforms and
 * muscles, and leave look-at data and goal weights as they were.
 */
#include "Runtime/Animator/kinetra/HumanPoseOps.h"

#include "Runtime/Animator/kinetra/AvatarConstant.h"
#include "Runtime/Animator/kinetra/ClipConstant.h"
#include "Runtime/Animator/kinetra/PoseMath.h"

namespace kinetra {

namespace {

// Inclusive range of sixteen mask bits that must all be set for both legs to count as present.
constexpr int kPoseOpsLegFirstBit = 19;
constexpr int kPoseOpsLegLastBit = 34;

// Which parts of a MotionOutput carry data. Members of a group that is off are skipped by the
// copy, lerp and additive paths, so the destination keeps its old values there.
struct MotionGroups {
    bool delta;
    bool motion;
    bool previous;
};

// The delta group has two possible sources, a root motion bone or a human whose mask includes the
// root. The motion group needs the bone, and the previous root and feet need a human with both
// legs unmasked.
MotionGroups PresentMotionGroups(bool rootMotionBone, bool human, const HumanPoseMask& mask) {
    return MotionGroups{rootMotionBone || (human && MaskBit(mask, kMaskRootBit)), rootMotionBone,
                        human && MaskHasBothLegs(mask)};
}

// Calls f on the destination and source xform of every member of the present groups.
template <class F>
void ForPresentMotionXforms(MotionOutput& d, const MotionOutput& s, const MotionGroups& g, F&& f) {
    // m_TargetX and m_GravityWeight are not visited here, so each caller has to deal with them
    // itself. Both outputs must have been described by the same groups.
    if (g.delta) f(d.m_DX, s.m_DX);
    if (g.motion) {
        f(d.m_MotionX, s.m_MotionX);
        f(d.m_MotionStartX, s.m_MotionStartX);
        f(d.m_MotionStopX, s.m_MotionStopX);
    }
    if (g.previous) {
        f(d.m_PrevRootX, s.m_PrevRootX);
        f(d.m_PrevLeftFootX, s.m_PrevLeftFootX);
        f(d.m_PrevRightFootX, s.m_PrevRightFootX);
    }
}

// Gives indexed access to the transforms. Index 7 is m_TargetX, which is why a loop stopping at 7
// leaves it out; i is not range-checked.
xform* MotionXforms(MotionOutput& m, int i) {
    xform* all[] = {&m.m_DX,        &m.m_MotionX,       &m.m_MotionStartX,   &m.m_MotionStopX,
                    &m.m_PrevRootX, &m.m_PrevLeftFootX, &m.m_PrevRightFootX, &m.m_TargetX};
    return all[i];
}

// Accumulates w × q on the shorter arc relative to the running sum.
void AccumulateQuat(float4& sum, const float4& q, float w) { sum = sum + (Dot4(sum, q) < 0.0f ? q * -w : q * w); }

// Value given to parts that a mask excludes when a pose is copied, the same one the init functions
// use.
xform MaskClearedXform() { return xform(); }

}  // namespace

// 59 bits in total: 32 in word0 and the low 27 in word1.
HumanPoseMask FullBodyMask() {
    HumanPoseMask mask;
    mask.word0 = 0xFFFFFFFFu;
    mask.word1 = 0x07FFFFFFu;
    return mask;
}

// The match is exact, so a mask with extra high bits in word1 counts as partial and takes the
// per-part path in CopyMaskedHumanPose.
bool IsFullBodyMask(const HumanPoseMask& mask) { return mask.word0 == 0xFFFFFFFFu && mask.word1 == 0x07FFFFFFu; }

bool MaskHasBothLegs(const HumanPoseMask& mask) {
    for (int bit = kPoseOpsLegFirstBit; bit <= kPoseOpsLegLastBit; ++bit)
        if (!MaskBit(mask, bit)) return false;
    return true;
}

// Fades a delta transform by w. Scaling x, y and z but not w, then normalising, scales the tangent
// of the half angle, not the angle itself: a 90 degree turn at w = 0.5 goes from (0, 0, 0.707,
// 0.707) to (0, 0, 0.447, 0.894), about 53 degrees. The incoming scale is dropped and becomes 1.
xform ScaleXform(const xform& x, float w) {
    xform r;
    r.t = x.t * w;
    r.q = Normalize4(float4(x.q.x * w, x.q.y * w, x.q.z * w, x.q.w));
    r.s = float4(1, 1, 1, 1);
    return r;
}

// Normalised linear interpolation from a at w = 0 to b at w = 1; w is not clamped.
xform LerpXform(const xform& a, const xform& b, float w) {
    xform r;
    r.t = a.t + (b.t - a.t) * w;
    // q and -q are the same rotation, so b is negated when it lies in the opposite hemisphere;
    // otherwise the blend would go the long way round.
    const float4 bq = Dot4(a.q, b.q) < 0.0f ? -b.q : b.q;
    r.q = Normalize4(a.q + (bq - a.q) * w);
    r.s = a.s + (b.s - a.s) * w;
    return r;
}

// --- Motion outputs -----------------------------------------------------------------------------------

void InitMotionOutput(MotionOutput& output) { output = MotionOutput(); }

// Copies only the present groups; gravity weight travels with the delta group, and m_TargetX is
// left alone.
void CopyMotionOutput(MotionOutput& d, const MotionOutput& s, bool rootMotionBone, bool human,
                      const HumanPoseMask& mask) {
    const MotionGroups g = PresentMotionGroups(rootMotionBone, human, mask);
    ForPresentMotionXforms(d, s, g, [](xform& to, const xform& from) { to = from; });
    if (g.delta) d.m_GravityWeight = s.m_GravityWeight;
}

// Weighted sum over the sources. d is cleared before any source is read, so it must not be one of
// them.
void BlendMotionOutputs(MotionOutput& d, MotionOutput* const* sources, const float* weights, uint32_t n,
                        bool rootMotionBone, bool human, const HumanPoseMask& mask) {
    const MotionGroups g = PresentMotionGroups(rootMotionBone, human, mask);
    // Rotations start at zero, not identity, so that they act as a pure running sum. Scale starts
    // at 1 and is not accumulated, so it stays 1.
    for (int i = 0; i < 7; ++i) *MotionXforms(d, i) = xform(float4(0, 0, 0, 0), float4(0, 0, 0, 0), float4(1, 1, 1, 1));
    d.m_TargetX = xform();
    d.m_GravityWeight = 0;
    float sum = 0;
    for (uint32_t i = 0; i < n; ++i) {
        // A null source is skipped and its weight is left out of the sum too.
        if (sources[i] == nullptr) continue;
        const float w = weights[i];
        ForPresentMotionXforms(d, *sources[i], g, [w](xform& to, const xform& from) {
            to.t = to.t + from.t * w;
            AccumulateQuat(to.q, from.q, w);
        });
        if (g.delta) d.m_GravityWeight += w * sources[i]->m_GravityWeight;
        sum += w;
    }
    // Weight missing from a total of 1 is given to the identity rotation. One source turned 90
    // degrees with weight 0.25 leaves rest = 0.75 and ends near 21.6 degrees. A total of 1 or more
    // adds nothing.
    float rest = 1.0f - sum;
    rest = rest < 0.0f ? 0.0f : (rest > 1.0f ? 1.0f : rest);
    // d is passed as both arguments only to reuse the group walk; the second one is ignored.
    ForPresentMotionXforms(d, d, g, [rest](xform& to, const xform&) {
        to.q.w += rest;
        to.q = Normalize4(to.q);
    });
    // Gravity weight is a true average, unlike the rotations: a single source of value 1 at weight
    // 0.5 still gives 1. The test avoids dividing by zero when no source contributed.
    if (sum > 0.0f) d.m_GravityWeight /= sum;
}

// Moves d toward the layer by w, which is not clamped here.
void LerpMotionOutput(MotionOutput& d, const MotionOutput& layer, bool rootMotionBone, bool human,
                      const HumanPoseMask& mask, float w) {
    const MotionGroups g = PresentMotionGroups(rootMotionBone, human, mask);
    ForPresentMotionXforms(d, layer, g, [w](xform& to, const xform& from) { to = LerpXform(to, from, w); });
    if (g.delta) d.m_GravityWeight += (layer.m_GravityWeight - d.m_GravityWeight) * w;
}

void BlendLayerMotion(const MotionOutput& layer, uint32_t layerIndex, bool additive, MotionOutput& d,
                      bool rootMotionBone, bool human, const HumanPoseMask& mask, float w) {
    // The base layer replaces the whole structure, m_TargetX included, whatever its weight or
    // mask.
    if (layerIndex == 0) {
        d = layer;
        return;
    }
    // Written as a negated comparison so that a NaN weight is rejected along with zero and
    // negative ones.
    if (!(w > 0.0f)) return;
    if (!additive) {
        LerpMotionOutput(d, layer, rootMotionBone, human, mask, w);
        return;
    }
    const MotionGroups g = PresentMotionGroups(rootMotionBone, human, mask);
    // The faded layer delta is the right-hand operand, applied on top of what the earlier layers
    // built; swapping the operands would change the result.
    ForPresentMotionXforms(d, layer, g, [w](xform& to, const xform& from) { to = XFormMul(to, ScaleXform(from, w)); });
    if (g.delta) d.m_GravityWeight += layer.m_GravityWeight * w;
}

// --- Human poses --------------------------------------------------------------------------------------

HandPose& InitHandPose(HandPose& hand) {
    hand.m_GrabX = xform();
    for (float& dof : hand.m_DoFArray) dof = 0;
    hand.m_Override = hand.m_CloseOpen = hand.m_InOut = hand.m_Grab = 0;
    return hand;
}

HumanPose& InitHumanPose(HumanPose& pose) {
    pose.m_RootX = xform();
    pose.m_LookAtPosition = float4(0, 0, 0, 0);
    pose.m_LookAtWeight = float4(0, 0, 0, 0);
    for (HumanGoal& goal : pose.m_GoalArray) {
        goal.m_X = xform();
        goal.m_WeightT = goal.m_WeightR = 0;
    }
    InitHandPose(pose.m_LeftHandPose);
    InitHandPose(pose.m_RightHandPose);
    for (float& dof : pose.m_DoFArray) dof = 0;
    return pose;
}

// Narrower than InitHumanPose: look-at data, goal weights and the hands' grab and override fields
// survive.
void ResetHumanPose(HumanPose& pose) {
    pose.m_RootX = xform();
    for (HumanGoal& goal : pose.m_GoalArray) goal.m_X = xform();
    for (float& dof : pose.m_DoFArray) dof = 0;
    for (int i = 0; i < kHandDoFCount; ++i) pose.m_LeftHandPose.m_DoFArray[i] = pose.m_RightHandPose.m_DoFArray[i] = 0;
}

// Copies the same subset that ResetHumanPose clears. With skipRoot, d keeps its own root
// transform.
void CopyHumanPose(HumanPose& d, const HumanPose& s, bool skipRoot) {
    if (!skipRoot) d.m_RootX = s.m_RootX;
    for (int g = 0; g < kHumanGoalCount; ++g) d.m_GoalArray[g].m_X = s.m_GoalArray[g].m_X;
    for (int i = 0; i < kHumanDoFCount; ++i) d.m_DoFArray[i] = s.m_DoFArray[i];
    for (int i = 0; i < kHandDoFCount; ++i) {
        d.m_LeftHandPose.m_DoFArray[i] = s.m_LeftHandPose.m_DoFArray[i];
        d.m_RightHandPose.m_DoFArray[i] = s.m_RightHandPose.m_DoFArray[i];
    }
}

// Parts outside the mask are cleared, not kept, so d needs no initial values in the fields written
// here. The layer functions below do the opposite and leave unmasked parts untouched.
void CopyMaskedHumanPose(HumanPose& d, const HumanPose& s, const HumanPoseMask& mask) {
    if (IsFullBodyMask(mask)) {
        CopyHumanPose(d, s, false);
        return;
    }
    d.m_RootX = MaskBit(mask, kMaskRootBit) ? s.m_RootX : MaskClearedXform();
    for (int g = 0; g < kHumanGoalCount; ++g)
        d.m_GoalArray[g].m_X = MaskBit(mask, kMaskFirstGoalBit + g) ? s.m_GoalArray[g].m_X : MaskClearedXform();
    for (int i = 0; i < kHumanDoFCount; ++i)
        d.m_DoFArray[i] = MaskBit(mask, kMaskFirstMuscleBit + i) ? s.m_DoFArray[i] : 0.0f;
    const bool left = MaskBit(mask, kMaskLeftFingersBit);
    const bool right = MaskBit(mask, kMaskRightFingersBit);
    for (int i = 0; i < kHandDoFCount; ++i) {
        d.m_LeftHandPose.m_DoFArray[i] = left ? s.m_LeftHandPose.m_DoFArray[i] : 0.0f;
        d.m_RightHandPose.m_DoFArray[i] = right ? s.m_RightHandPose.m_DoFArray[i] : 0.0f;
    }
}

// As with BlendMotionOutputs, d must not be among the sources, because it is zeroed first.
void BlendHumanPoses(HumanPose& d, HumanPose* const* sources, const float* weights, uint32_t n) {
    // Scale starts at zero here because the accumulation below sums it as well.
    const xform zero(float4(0, 0, 0, 0), float4(0, 0, 0, 0), float4(0, 0, 0, 0));
    d.m_RootX = zero;
    for (HumanGoal& goal : d.m_GoalArray) goal.m_X = zero;
    for (float& dof : d.m_DoFArray) dof = 0;
    for (int i = 0; i < kHandDoFCount; ++i) d.m_LeftHandPose.m_DoFArray[i] = d.m_RightHandPose.m_DoFArray[i] = 0;
    auto accumulate = [](xform& to, const xform& from, float w) {
        to.t = to.t + from.t * w;
        AccumulateQuat(to.q, from.q, w);
        to.s = to.s + from.s * w;
    };
    float sum = 0;
    for (uint32_t p = 0; p < n; ++p) {
        const HumanPose* s = sources[p];
        if (s == nullptr) continue;
        const float w = weights[p];
        sum += w;
        for (int i = 0; i < kHumanDoFCount; ++i) d.m_DoFArray[i] += w * s->m_DoFArray[i];
        for (int i = 0; i < kHandDoFCount; ++i) {
            d.m_LeftHandPose.m_DoFArray[i] += w * s->m_LeftHandPose.m_DoFArray[i];
            d.m_RightHandPose.m_DoFArray[i] += w * s->m_RightHandPose.m_DoFArray[i];
        }
        accumulate(d.m_RootX, s->m_RootX, w);
        for (int g = 0; g < kHumanGoalCount; ++g) accumulate(d.m_GoalArray[g].m_X, s->m_GoalArray[g].m_X, w);
    }
    // Only rotations are topped up with the missing weight. Muscles stay a plain weighted sum, so
    // a single source with muscle 0.8 at weight 0.5 gives 0.4.
    float rest = 1.0f - sum;
    rest = rest < 0.0f ? 0.0f : (rest > 1.0f ? 1.0f : rest);
    d.m_RootX.q.w += rest;
    d.m_RootX.q = Normalize4(d.m_RootX.q);
    for (HumanGoal& goal : d.m_GoalArray) {
        goal.m_X.q.w += rest;
        goal.m_X.q = Normalize4(goal.m_X.q);
    }
}

void LerpHumanPoseLayer(HumanPose& d, const HumanPose& layer, const HumanPoseMask& mask, float w) {
    if (!(w > 0.0f)) return;
    // From weight 1 upward the layer value is copied outright, which avoids rounding and keeps
    // larger weights from overshooting.
    const bool full = w >= 1.0f;
    auto muscle = [&](float& to, float from) { to = full ? from : (1.0f - w) * to + w * from; };
    for (int i = 0; i < kHumanDoFCount; ++i)
        if (MaskBit(mask, kMaskFirstMuscleBit + i)) muscle(d.m_DoFArray[i], layer.m_DoFArray[i]);
    if (MaskBit(mask, kMaskLeftFingersBit))
        for (int i = 0; i < kHandDoFCount; ++i)
            muscle(d.m_LeftHandPose.m_DoFArray[i], layer.m_LeftHandPose.m_DoFArray[i]);
    if (MaskBit(mask, kMaskRightFingersBit))
        for (int i = 0; i < kHandDoFCount; ++i)
            muscle(d.m_RightHandPose.m_DoFArray[i], layer.m_RightHandPose.m_DoFArray[i]);
    auto transform = [&](xform& to, const xform& from) { to = full ? from : LerpXform(to, from, w); };
    for (int g = 0; g < kHumanGoalCount; ++g)
        if (MaskBit(mask, kMaskFirstGoalBit + g)) transform(d.m_GoalArray[g].m_X, layer.m_GoalArray[g].m_X);
    if (MaskBit(mask, kMaskRootBit)) transform(d.m_RootX, layer.m_RootX);
}

// Adds weighted muscles and multiplies faded transforms onto d. Nothing is clamped, so stacked
// layers can push a muscle beyond the range of each one.
void AddHumanPoseLayer(HumanPose& d, const HumanPose& layer, const HumanPoseMask& mask, float w) {
    if (!(w > 0.0f)) return;
    for (int i = 0; i < kHumanDoFCount; ++i)
        if (MaskBit(mask, kMaskFirstMuscleBit + i)) d.m_DoFArray[i] += layer.m_DoFArray[i] * w;
    if (MaskBit(mask, kMaskLeftFingersBit))
        for (int i = 0; i < kHandDoFCount; ++i)
            d.m_LeftHandPose.m_DoFArray[i] += layer.m_LeftHandPose.m_DoFArray[i] * w;
    if (MaskBit(mask, kMaskRightFingersBit))
        for (int i = 0; i < kHandDoFCount; ++i)
            d.m_RightHandPose.m_DoFArray[i] += layer.m_RightHandPose.m_DoFArray[i] * w;
    for (int g = 0; g < kHumanGoalCount; ++g)
        if (MaskBit(mask, kMaskFirstGoalBit + g))
            d.m_GoalArray[g].m_X = XFormMul(d.m_GoalArray[g].m_X, ScaleXform(layer.m_GoalArray[g].m_X, w));
    if (MaskBit(mask, kMaskRootBit)) d.m_RootX = XFormMul(d.m_RootX, ScaleXform(layer.m_RootX, w));
}

// Maintains two poses side by side: poseA receives each layer with a positive weight, while poseB
// skips later layers whose mask excludes the root.
void BlendLayerHumanPose(float w, const Human& human, const HumanPose& layerPose, const HumanPoseMask& mask,
                         uint32_t layerIndex, bool additive, HumanPose& poseA, HumanPose& poseB) {
    if (layerIndex == 0) {
        CopyMaskedHumanPose(poseB, layerPose, mask);
        CopyMaskedHumanPose(poseA, layerPose, mask);
        return;
    }
    if (!(w > 0.0f)) return;
    // Works on a copy of the mask, so that finger bits can be dropped for a hand the human lacks
    // without changing the caller's mask.
    HumanPoseMask m = mask;
    if (!human.m_HasLeftHand) SetMaskBit(m, kMaskLeftFingersBit, false);
    if (!human.m_HasRightHand) SetMaskBit(m, kMaskRightFingersBit, false);
    auto blend = [&](HumanPose& target) {
        if (additive)
            AddHumanPoseLayer(target, layerPose, m, w);
        else
            LerpHumanPoseLayer(target, layerPose, m, w);
    };
    blend(poseA);
    if (MaskBit(m, kMaskRootBit)) blend(poseB);
}

// Expresses a relative to b, producing the kind of delta that AddHumanPoseLayer multiplies on the
// right. Each entry is computed before it is stored, so d may be the same object as a or b.
void SubtractHumanPose(HumanPose& d, const HumanPose& a, const HumanPose& b) {
    auto relative = [](const xform& x, const xform& base) {
        // The conjugate equals the inverse only for unit quaternions, so base rotations must be
        // normalised. The offset is then rotated into the base's frame.
        const float4 inverse = QuatConjugate(base.q);
        return xform(QuatRotate(inverse, x.t - base.t), QuatMul(inverse, x.q), float4(1, 1, 1, 1));
    };
    d.m_RootX = relative(a.m_RootX, b.m_RootX);
    for (int g = 0; g < kHumanGoalCount; ++g)
        d.m_GoalArray[g].m_X = relative(a.m_GoalArray[g].m_X, b.m_GoalArray[g].m_X);
    for (int i = 0; i < kHumanDoFCount; ++i) d.m_DoFArray[i] = a.m_DoFArray[i] - b.m_DoFArray[i];
    for (int i = 0; i < kHandDoFCount; ++i) {
        d.m_LeftHandPose.m_DoFArray[i] = a.m_LeftHandPose.m_DoFArray[i] - b.m_LeftHandPose.m_DoFArray[i];
        d.m_RightHandPose.m_DoFArray[i] = a.m_RightHandPose.m_DoFArray[i] - b.m_RightHandPose.m_DoFArray[i];
    }
}

// Swaps left and right in place. Mirroring twice gives back the starting pose, up to rounding.
void MirrorHumanPose(HumanPose& pose) {
    // An entry of -1 marks a muscle whose direction reverses under reflection; 1 marks one that is
    // unaffected. The tables cover muscles 0 to 5 and 6 to 17.
    static const float kSpineSigns[6] = {1, -1, -1, 1, -1, -1};
    static const float kHeadSigns[12] = {1, -1, -1, 1, -1, -1, 1, -1, 1, -1, 1, -1};
    float* m = pose.m_DoFArray;
    for (int i = 0; i < 6; ++i) m[i] *= kSpineSigns[i];
    for (int i = 0; i < 12; ++i) m[6 + i] *= kHeadSigns[i];
    // Legs occupy muscles 18 to 25 and 26 to 33, arms 34 to 42 and 43 to 51. They trade places
    // with no sign change, unlike the central muscles above.
    for (int i = 0; i < 8; ++i) {
        const float leg = m[18 + i];
        m[18 + i] = m[26 + i];
        m[26 + i] = leg;
    }
    for (int i = 0; i < 9; ++i) {
        const float arm = m[34 + i];
        m[34 + i] = m[43 + i];
        m[43 + i] = arm;
    }
    HumanGoal* goals = pose.m_GoalArray;
    // Goals are stored as neighbouring pairs, 0 with 1 and 2 with 3, and must be swapped before
    // each is reflected.
    for (int pair = 0; pair < 4; pair += 2) {
        const xform x = goals[pair].m_X;
        goals[pair].m_X = goals[pair + 1].m_X;
        goals[pair + 1].m_X = x;
    }
    for (int g = 0; g < kHumanGoalCount; ++g) {
        xform& x = goals[g].m_X;
        // Reflection across the x = 0 plane: the position flips in x, and the rotation keeps x and
        // w but negates y and z.
        x.t.x = -x.t.x;
        x.q.y = -x.q.y;
        x.q.z = -x.q.z;
        // Adds a half turn in the goal's own frame, about Y for the first two goals and about Z
        // for the rest. An unrotated goal 0 therefore becomes (0, 1, 0, 0).
        const float4 flip = g < 2 ? float4(0, 1, 0, 0) : float4(0, 0, 1, 0);
        x.q = Normalize4(QuatMul(x.q, flip));
    }
    // The root has no opposite side, so it is reflected without a swap or half turn.
    pose.m_RootX.t.x = -pose.m_RootX.t.x;
    pose.m_RootX.q.y = -pose.m_RootX.q.y;
    pose.m_RootX.q.z = -pose.m_RootX.q.z;
    for (int i = 0; i < kHandDoFCount; ++i) {
        const float finger = pose.m_LeftHandPose.m_DoFArray[i];
        pose.m_LeftHandPose.m_DoFArray[i] = pose.m_RightHandPose.m_DoFArray[i];
        pose.m_RightHandPose.m_DoFArray[i] = finger;
    }
}

// Builds a pose from the clip's start values, going from slot to curve index to delta.
void ReadStartHumanPose(const ClipMuscleConstant& clip, const ValueDelta* deltas, uint32_t deltaCount, HumanPose& d) {
    auto value = [&](int slot, float fallback) {
        const int32_t curve = clip.m_IndexArray[slot];
        // A negative index means the slot has no curve. That case, a null array and an index past
        // the end yield the fallback.
        if (curve < 0 || deltas == nullptr || uint32_t(curve) >= deltaCount) return fallback;
        return deltas[curve].m_Start;
    };
    auto position = [&](int slot) { return float4(value(slot, 0), value(slot + 1, 0), value(slot + 2, 0), 0); };
    auto rotation = [&](int slot) {
        // The fallback of 1 for the fourth component makes a rotation without curves come out as
        // identity instead of a zero quaternion.
        return Normalize4(float4(value(slot, 0), value(slot + 1, 0), value(slot + 2, 0), value(slot + 3, 1)));
    };
    d.m_RootX.t = position(kRootCurveIndex);
    d.m_RootX.q = rotation(kRootCurveIndex + 3);
    d.m_RootX.s = float4(1, 1, 1, 1);
    for (int g = 0; g < kHumanGoalCount; ++g) {
        // Each goal takes seven consecutive slots, three for position and four for rotation. Goal
        // scale is not written, so d keeps whatever it had.
        d.m_GoalArray[g].m_X.t = position(kGoalCurveIndex + 7 * g);
        d.m_GoalArray[g].m_X.q = rotation(kGoalCurveIndex + 7 * g + 3);
    }
    // Body muscles begin at slot 42, left fingers at 94 and right fingers at 114; these bases must
    // match the layout of m_IndexArray.
    for (int i = 0; i < kHumanDoFCount; ++i) d.m_DoFArray[i] = value(42 + i, 0);
    for (int i = 0; i < kHandDoFCount; ++i) {
        d.m_LeftHandPose.m_DoFArray[i] = value(94 + i, 0);
        d.m_RightHandPose.m_DoFArray[i] = value(114 + i, 0);
    }
}

// Composes transforms with a on the left and b on the right, so swapping the arguments matters for
// them, though not for the muscles.
void HumanPoseAdd(HumanPose& d, const HumanPose& a, const HumanPose& b) {
    d.m_RootX = XFormMul(a.m_RootX, b.m_RootX);
    for (int g = 0; g < kHumanGoalCount; ++g)
        d.m_GoalArray[g].m_X = XFormMul(a.m_GoalArray[g].m_X, b.m_GoalArray[g].m_X);
    for (int i = 0; i < kHumanDoFCount; ++i) d.m_DoFArray[i] = a.m_DoFArray[i] + b.m_DoFArray[i];
    for (int i = 0; i < kHandDoFCount; ++i) {
        d.m_LeftHandPose.m_DoFArray[i] = a.m_LeftHandPose.m_DoFArray[i] + b.m_LeftHandPose.m_DoFArray[i];
        d.m_RightHandPose.m_DoFArray[i] = a.m_RightHandPose.m_DoFArray[i] + b.m_RightHandPose.m_DoFArray[i];
    }
}

// Fades a whole pose without a mask. Transforms go through ScaleXform, so their scale comes out as
// 1 even at w = 0.
void HumanPoseWeight(HumanPose& d, const HumanPose& s, float w) {
    d.m_RootX = ScaleXform(s.m_RootX, w);
    for (int g = 0; g < kHumanGoalCount; ++g) d.m_GoalArray[g].m_X = ScaleXform(s.m_GoalArray[g].m_X, w);
    for (int i = 0; i < kHumanDoFCount; ++i) d.m_DoFArray[i] = s.m_DoFArray[i] * w;
    for (int i = 0; i < kHandDoFCount; ++i) {
        d.m_LeftHandPose.m_DoFArray[i] = s.m_LeftHandPose.m_DoFArray[i] * w;
        d.m_RightHandPose.m_DoFArray[i] = s.m_RightHandPose.m_DoFArray[i] * w;
    }
}

}  // namespace kinetra
