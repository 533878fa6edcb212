#pragma once
// Operations on root-motion records and human poses: copy, blend, mask, subtract, mirror, the layer
// blends into the avatar output, and the small whole-pose operations (neutral pose, add, weight).

#include <cstdint>

#include "Runtime/Animator/kinetra/RuntimeRecords.h"

namespace kinetra {

struct ClipMuscleConstant;
struct ValueDelta;
struct Human;

// Body-mask bits: 0 the root, 1..52 the body muscles, 53..56 the goals, 57 and 58 the fingers.
constexpr int kMaskRootBit = 0;
constexpr int kMaskFirstMuscleBit = 1;
constexpr int kMaskFirstGoalBit = 53;
constexpr int kMaskLeftFingersBit = 57;
constexpr int kMaskRightFingersBit = 58;

inline bool MaskBit(const HumanPoseMask& mask, int bit) {
    return ((bit < 32 ? mask.word0 >> bit : mask.word1 >> (bit - 32)) & 1u) != 0;
}
inline void SetMaskBit(HumanPoseMask& mask, int bit, bool value) {
    uint32_t& word = bit < 32 ? mask.word0 : mask.word1;
    const uint32_t flag = 1u << (bit % 32);
    word = value ? (word | flag) : (word & ~flag);
}
HumanPoseMask FullBodyMask();
bool IsFullBodyMask(const HumanPoseMask& mask);
// Both legs: body muscles 18 to 33 (bits 19 to 34).
bool MaskHasBothLegs(const HumanPoseMask& mask);

// {X.t w, normalize(w X.q.xyz, X.q.w), 1}: a transform moved from identity towards X by w.
xform ScaleXform(const xform& x, float w);
// Component-wise lerp on the shorter arc, rotation renormalised.
xform LerpXform(const xform& a, const xform& b, float w);

void InitMotionOutput(MotionOutput& output);
void CopyMotionOutput(MotionOutput& destination, const MotionOutput& source, bool rootMotionBone, bool human,
                      const HumanPoseMask& mask);
void BlendMotionOutputs(MotionOutput& destination, MotionOutput* const* sources, const float* weights, uint32_t n,
                        bool rootMotionBone, bool human, const HumanPoseMask& mask);
void LerpMotionOutput(MotionOutput& destination, const MotionOutput& layer, bool rootMotionBone, bool human,
                      const HumanPoseMask& mask, float w);
void BlendLayerMotion(const MotionOutput& layer, uint32_t layerIndex, bool additive, MotionOutput& destination,
                      bool rootMotionBone, bool human, const HumanPoseMask& mask, float w);

void ResetHumanPose(HumanPose& pose);
void CopyHumanPose(HumanPose& destination, const HumanPose& source, bool skipRoot = false);
void CopyMaskedHumanPose(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask);
void BlendHumanPoses(HumanPose& destination, HumanPose* const* sources, const float* weights, uint32_t n);
void LerpHumanPoseLayer(HumanPose& destination, const HumanPose& layer, const HumanPoseMask& mask, float w);
void AddHumanPoseLayer(HumanPose& destination, const HumanPose& layer, const HumanPoseMask& mask, float w);
// Pose A receives every layer; pose B only layers whose mask holds the root.
void BlendLayerHumanPose(float w, const Human& human, const HumanPose& layerPose, const HumanPoseMask& mask,
                         uint32_t layerIndex, bool additive, HumanPose& poseA, HumanPose& poseB);
void SubtractHumanPose(HumanPose& destination, const HumanPose& a, const HumanPose& b);
void MirrorHumanPose(HumanPose& pose);
void ReadStartHumanPose(const ClipMuscleConstant& clip, const ValueDelta* deltas, uint32_t deltaCount,
                        HumanPose& destination);

// Neutral pose and hand pose; each returns its argument.
HandPose& InitHandPose(HandPose& hand);
HumanPose& InitHumanPose(HumanPose& pose);
// d = a followed by b (d may be a); d = source scaled by w. Look-at, weights and hand scalars untouched.
void HumanPoseAdd(HumanPose& destination, const HumanPose& a, const HumanPose& b);
void HumanPoseWeight(HumanPose& destination, const HumanPose& source, float w);

}  // namespace kinetra
