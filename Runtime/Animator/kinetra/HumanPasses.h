#pragma once
// The human stages of an animator's second pass: the blended human pose to the human skeleton's
// local pose (Hips from the centre of mass, foot goals), the IK pass (look-at chain, limb stretch,
// two-bone IK, end rotations), twist distribution and retargeting onto the avatar skeleton; and the
// generic values to the avatar skeleton pose.

#include <cstdint>

#include "Runtime/Animator/kinetra/BlobTypes.h"

namespace kinetra {

struct AvatarConstant;
struct AvatarInput;
struct AvatarOutput;
struct AvatarMemory;
struct AvatarWorkspace;
struct ControllerConstant;
struct Human;
struct HumanPose;
struct Skeleton;
struct SkeletonPose;
struct ValueArray;
struct SkeletonTQSMap;

// --- Human pose to skeleton ---
void HumanPosePass(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output, AvatarMemory& memory,
                   AvatarWorkspace& workspace, const ControllerConstant* controller);
void HumanPoseToSkeleton(const Human& human, const HumanPose& bodyPose, const HumanPose* musclePose,
                         const xform& avatarX, HumanPose& outPose, SkeletonPose& localPose, SkeletonPose& globalPose);
// False (and a zero point) when the present bones carry no mass.
bool CenterOfMass(const Human& human, const SkeletonPose& globalPose, float4& center);
float4 BodyRotation(const Human& human, const SkeletonPose& globalPose);
void PrepareFootGoal(bool isLeft, const Human& human, const AvatarMemory& memory, HumanPose& pose);

// --- IK ---
void HumanIKPass(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output, AvatarMemory& memory,
                 AvatarWorkspace& workspace, const ControllerConstant* controller);
void SolveHumanIK(const Human& human, HumanPose& pose, SkeletonPose& localPose, SkeletonPose& globalPose,
                  SkeletonPose& scratchPose);
float4 AimRotation(const xform& boneGlobal, const float4& origin, const float4& originFrameQ, const float4& axis,
                   const float4& target, float weight);
void StretchLimb(const Skeleton& skeleton, int32_t root, int32_t mid, int32_t end, const float4& target, float stretch,
                 SkeletonPose& localPose, const SkeletonPose& globalPose);
// Leaves the pose as it stands when a limb segment has no length.
void SolveLimbIK(const Skeleton& skeleton, int32_t root, int32_t mid, int32_t end, const float4& target, float weight,
                 SkeletonPose& localPose, SkeletonPose& globalPose);
void SetEndRotation(const Human& human, const float4& q, int32_t goalIndex, SkeletonPose& localPose,
                    SkeletonPose& globalPose, SkeletonPose& scratchPose);
void MoveTwistToParent(const Human& human, SkeletonPose& localPose, SkeletonPose& scratchPose, int32_t mid,
                       int32_t end);

// --- Twist and retargeting ---
void RetargetToAvatarSkeleton(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output,
                              AvatarMemory& memory, AvatarWorkspace& workspace, const ControllerConstant* controller);
void DistributeHumanTwists(const Human& human, SkeletonPose& localPose, SkeletonPose& scratchPose);
void DistributeTwist(const Human& human, SkeletonPose& localPose, SkeletonPose& scratchPose, int32_t bone,
                     int32_t child, float factor);
float4 AlignTwistAxis(const Skeleton& skeleton, const float4& reference, const float4& q, int32_t node);
void GenericValuesToSkeletonPose(const Skeleton& skeleton, const SkeletonPose& defaultPose, const ValueArray& values,
                                 const SkeletonTQSMap* binding, SkeletonPose& outPose, const int32_t* reverseIndex,
                                 int32_t firstNode);
void CopySkeletonPose(const SkeletonPose& source, SkeletonPose& destination);
void CopySkeletonPoseToIndices(const SkeletonPose& source, SkeletonPose& destination, uint32_t count,
                               const int32_t* indices);
void ComputeGlobalRotations(const Skeleton& skeleton, const SkeletonPose& localPose, SkeletonPose& globalPose,
                            int32_t node, int32_t stopNode);
void ComputeLocalRotations(const Skeleton& skeleton, const SkeletonPose& globalPose, SkeletonPose& localPose,
                           int32_t node, int32_t stopNode);

}  // namespace kinetra
