#pragma once
// Root motion of a clip leaf: the generic path from the seven motion curves (yaw only, with the
// clip's level, orientation offset, keep-original and loop-blend options), and the human path that
// also turns the sampled body into a pose relative to the motion, with loop blend and mirroring.

#include <cstdint>

#include "Runtime/Animator/kinetra/BlobTypes.h"

namespace kinetra {

struct ClipMuscleConstant;
struct ClipMotionInput;
struct ClipMemory;
struct MotionOutput;
struct HumanPose;

xform XFormInverse(const xform& a);
inline xform XFormRigid(const xform& a) { return xform(a.t, a.q, float4(1, 1, 1, 1)); }

// The rotation about the vertical axis left when the tilt of q is removed.
float4 ProjectYaw(const float4& q);
// The yaw rotation of an orientation offset in degrees (the half angle saturates just below 90°).
float4 OrientationOffsetQ(float degrees);
// A normalized leaf time to the clip's cycle position n and its clip time in seconds.
float MapClipMotionTime(const ClipMuscleConstant& clip, float normalizedTime, bool reverse, float leafCycleOffset,
                        float& n);
// The motion travelled from previous to current, with the loop-wrap rule.
xform ComputeMotionDelta(bool loop, float previousN, float currentN, const xform& previous, const xform& current,
                         const xform& start, const xform& stop);

void ComputeClipMotion(const ClipMuscleConstant& clip, const ClipMotionInput& input, MotionOutput& output,
                       ClipMemory& memory);

bool HasMotionCurves(const ClipMuscleConstant& clip);
// values holds valueCount curve values indexed by curve index; indices beyond it read as missing.
void HumanPoseFromValues(const ClipMuscleConstant& clip, const float* values, uint32_t valueCount, HumanPose& pose);
void ComputeHumanClipMotion(const ClipMuscleConstant& clip, const ClipMotionInput& input, const float* values,
                            uint32_t valueCount, MotionOutput& output, HumanPose& pose, ClipMemory& memory);

}  // namespace kinetra
