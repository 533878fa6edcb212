#pragma once
// Muscle space of human avatars: the fixed orders of human bones, body and finger muscles, the
// table of the three muscles that drive each bone, and the conversions between muscle values and a
// bone's local rotation through the bone's axes record.

#include <cstdint>

#include "Runtime/Animator/kinetra/BlobTypes.h"

namespace kinetra {

struct Skeleton;
struct SkeletonPose;
struct Human;
struct HumanPose;
struct HandPose;
struct Hand;

enum HumanBone : int32_t {
    kHips = 0,
    kLeftUpperLeg,
    kRightUpperLeg,
    kLeftLowerLeg,
    kRightLowerLeg,
    kLeftFoot,
    kRightFoot,
    kSpine,
    kChest,
    kNeck,
    kHead,
    kLeftShoulder,
    kRightShoulder,
    kLeftUpperArm,
    kRightUpperArm,
    kLeftLowerArm,
    kRightLowerArm,
    kLeftHand,
    kRightHand,
    kLeftToes,
    kRightToes,
    kLeftEye,
    kRightEye,
    kJaw,
    kLastHumanBone
};

const char* GetHumanBoneName(int32_t bone);
const char* GetMuscleName(int32_t muscle);
// Finger f (0 thumb .. 4 little), muscle k (0 "1 Stretched", 1 "Spread", 2 "2 Stretched", 3 "3 Stretched").
const char* GetFingerName(int32_t finger);
const char* GetFingerMuscleName(int32_t k);

// The muscles of a bone's x (twist), y and z lanes; -1 where the lane is unused.
void GetBoneMuscles(int32_t bone, int32_t& x, int32_t& y, int32_t& z);
// The muscle vector of a human bone from a pose's body muscles (unused lanes 0).
float4 BoneMuscleVector(const float* dofs, int32_t bone);

// Limb rows in goal order: {end bone, root bone, middle bone, end bone}.
extern const int32_t kLimbTable[4][4];

// The skeleton node of a human bone, or -1 when the avatar lacks it (or the entry is unusable).
int32_t HumanBoneNode(const Human& human, int32_t bone);
// One past the highest node of a present human bone (0 without any): the nodes the body passes need
// globals for, since every ancestor of a node comes before it.
uint32_t HumanBoneNodeEnd(const Human& human);

void MusclesToRotation(const Skeleton& skeleton, SkeletonPose& localPose, const float4& muscles, int32_t node);
float4 MusclesToQuaternion(const Skeleton& skeleton, const float4& muscles, int32_t node);
float4 RotationToMuscles(const Skeleton& skeleton, const SkeletonPose& localPose, int32_t node);
float4 QuaternionToMuscles(const Skeleton& skeleton, const float4& q, int32_t node);
// The same conversions for count nodes at once, several a time: each result is what the one-node form
// gives for that node.
void MusclesToQuaternions(const Skeleton& skeleton, const int32_t* nodes, const float4* muscles, int32_t count,
                          float4* rotations);
void QuaternionsToMuscles(const Skeleton& skeleton, const int32_t* nodes, const float4* rotations, int32_t count,
                          float4* muscles);

float4 ToAxesFrame(const Human& human, int32_t node, const float4& q);
float4 FromAxesFrame(const Human& human, int32_t node, const float4& q);

void FoldMissingBoneMuscles(const Human& human, HumanPose& pose);
void HumanMusclesToSkeleton(const Human& human, const HumanPose& pose, SkeletonPose& localPose);
void HandMusclesToSkeleton(const Hand& hand, const Skeleton& skeleton, const HandPose& handPose,
                           SkeletonPose& localPose);

}  // namespace kinetra
