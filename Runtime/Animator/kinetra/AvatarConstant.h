#pragma once
// The avatar constant: the skeleton an animator animates, its poses and the optional human
// description, as one relocatable blob.

#include "Runtime/Animator/kinetra/BlobTypes.h"

// A record of a constant: its type-tree name and one transfer description for every transfer kind
// (bodies in the record's .cpp, instantiated there for each kind).
#define KINETRA_DECLARE_TRANSFER(TypeName)                   \
    static const char* GetTypeString() { return #TypeName; } \
    template <class TransferFunction>                        \
    void Transfer(TransferFunction& transfer);

namespace kinetra {

constexpr int32_t kHumanBoneCount = 24;
constexpr int32_t kHandBoneCount = 15;

struct Node {
    KINETRA_DECLARE_TRANSFER(Node)
    int32_t m_ParentId = -1;
    int32_t m_AxesId = -1;
};

struct Limit {
    KINETRA_DECLARE_TRANSFER(Limit)
    float4 m_Min;
    float4 m_Max;
};

struct Axes {
    KINETRA_DECLARE_TRANSFER(Axes)
    float4 m_PreQ{0, 0, 0, 1};
    float4 m_PostQ{0, 0, 0, 1};
    float4 m_Sgn{1, 1, 1, 1};
    Limit m_Limit;
    float m_Length = 1;
    uint32_t m_Type = 0;
};

struct Skeleton {
    KINETRA_DECLARE_TRANSFER(Skeleton)
    uint32_t m_Count = 0;  // shared by m_Node and m_ID
    OffsetPtr<Node> m_Node;
    OffsetPtr<uint32_t> m_ID;
    uint32_t m_AxesCount = 0;
    OffsetPtr<Axes> m_AxesArray;
};

struct SkeletonPose {
    KINETRA_DECLARE_TRANSFER(SkeletonPose)
    uint32_t m_Count = 0;
    OffsetPtr<xform> m_X;
};

struct Hand {
    KINETRA_DECLARE_TRANSFER(Hand)
    Hand();
    staticvector<int32_t, kHandBoneCount> m_HandBoneIndex;
};

struct Handle {
    KINETRA_DECLARE_TRANSFER(Handle)
    xform m_X;
    uint32_t m_ParentHumanIndex = 0;
    uint32_t m_ID = 0;
};

struct Collider {
    KINETRA_DECLARE_TRANSFER(Collider)
    xform m_X;
    uint32_t m_Type = 0;
    uint32_t m_XMotionType = 0;
    uint32_t m_YMotionType = 0;
    uint32_t m_ZMotionType = 0;
    float m_MinLimitX = 0;
    float m_MaxLimitX = 0;
    float m_MaxLimitY = 0;
    float m_MaxLimitZ = 0;
};

struct Human {
    KINETRA_DECLARE_TRANSFER(Human)
    Human();
    xform m_RootX;
    OffsetPtr<Skeleton> m_Skeleton;
    OffsetPtr<SkeletonPose> m_SkeletonPose;
    OffsetPtr<Hand> m_LeftHand;
    OffsetPtr<Hand> m_RightHand;
    uint32_t m_HandlesCount = 0;
    OffsetPtr<Handle> m_Handles;
    uint32_t m_ColliderCount = 0;
    OffsetPtr<Collider> m_ColliderArray;
    staticvector<int32_t, kHumanBoneCount> m_HumanBoneIndex;
    staticvector<float, kHumanBoneCount> m_HumanBoneMass;
    staticvector<int32_t, kHumanBoneCount> m_ColliderIndex;
    float m_Scale = 1;
    float m_ArmTwist = 0.5f;
    float m_ForeArmTwist = 0.5f;
    float m_UpperLegTwist = 0.5f;
    float m_LegTwist = 0.5f;
    float m_ArmStretch = 0.05f;
    float m_LegStretch = 0.05f;
    float m_FeetSpacing = 0;
    bool m_HasLeftHand = false;
    bool m_HasRightHand = false;
};

struct AvatarConstant {
    KINETRA_DECLARE_TRANSFER(AvatarConstant)
    OffsetPtr<Skeleton> m_AvatarSkeleton;
    OffsetPtr<SkeletonPose> m_AvatarSkeletonPose;
    OffsetPtr<SkeletonPose> m_DefaultPose;
    uint32_t m_SkeletonNameIDCount = 0;
    OffsetPtr<uint32_t> m_SkeletonNameIDArray;
    OffsetPtr<Human> m_Human;
    uint32_t m_HumanSkeletonIndexCount = 0;
    OffsetPtr<int32_t> m_HumanSkeletonIndexArray;
    uint32_t m_HumanSkeletonReverseIndexCount = 0;
    OffsetPtr<int32_t> m_HumanSkeletonReverseIndexArray;
    int32_t m_RootMotionBoneIndex = -1;
    xform m_RootMotionBoneX;
    OffsetPtr<Skeleton> m_RootMotionSkeleton;
    OffsetPtr<SkeletonPose> m_RootMotionSkeletonPose;
    uint32_t m_RootMotionSkeletonIndexCount = 0;
    OffsetPtr<int32_t> m_RootMotionSkeletonIndexArray;
};

// The default relative human bone masses (the table divided by its sum, in single precision).
const float* GetDefaultHumanBoneMasses();

// The index of the first node whose path ID is id, scanning from node 0; -1 when none.
int32_t FindSkeletonNodeIndex(const Skeleton* skeleton, uint32_t id);
// For each node of `from`, the index of the first node of `to` with the same ID (-1 when none).
void BuildSkeletonIndexArray(const Skeleton& from, const Skeleton& to, int32_t* out);

}  // namespace kinetra
