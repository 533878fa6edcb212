#pragma once
// The per-animator runtime records: persistent memories carried from frame to frame, and the
// human pose, motion and request records the evaluation writes. Plain records linked by offset
// pointers, allocated by the animator's runtime allocator with the alignments noted.

#include "Runtime/Animator/kinetra/ControllerConstant.h"

namespace kinetra {

namespace memory {
class Allocator;
}

constexpr int kHumanGoalCount = 4;
constexpr int kHandDoFCount = 20;
constexpr int kHumanDoFCount = 52;

struct HumanGoal {
    KINETRA_DECLARE_TRANSFER(HumanGoal)
    xform m_X;
    float m_WeightT = 0;
    float m_WeightR = 0;
};

struct HandPose {
    KINETRA_DECLARE_TRANSFER(HandPose)
    xform m_GrabX;
    float m_DoFArray[kHandDoFCount] = {};
    float m_Override = 0;
    float m_CloseOpen = 0;
    float m_InOut = 0;
    float m_Grab = 0;
};

// Created neutral: identity transforms, every weight and degree of freedom 0 (alignment 16).
struct HumanPose {
    KINETRA_DECLARE_TRANSFER(HumanPose)
    xform m_RootX;
    float4 m_LookAtPosition;
    float4 m_LookAtWeight;
    HumanGoal m_GoalArray[kHumanGoalCount];
    HandPose m_LeftHandPose;
    HandPose m_RightHandPose;
    float m_DoFArray[kHumanDoFCount] = {};
};

// Alignment 16; identity transforms, no gravity weight.
struct MotionOutput {
    xform m_DX;
    xform m_MotionX;
    xform m_MotionStartX;
    xform m_MotionStopX;
    xform m_PrevRootX;
    xform m_PrevLeftFootX;
    xform m_PrevRightFootX;
    xform m_TargetX;
    float m_GravityWeight = 0;
};

// One per layer: a jump or cross-fade a script asked for.
struct StateRequest {
    uint32_t m_StateID = 0;
    float m_NormalizedTime = 0;
    float m_TransitionDuration = 0;
    float m_TransitionTime = 0;
    float m_TimeOffset = 0;
};

struct StateMachineMemory {
    uint32_t m_MotionSetCount = 0;
    OffsetPtr<float> m_MotionSetAutoWeightArray;
    uint32_t m_CurrentStateIndex = 0;
    uint32_t m_NextStateIndex = 0;
    uint32_t m_TransitionId = 0;
    float m_CurrentStatePreviousTime = 0;
    float m_NextStatePreviousTime = 0;
    float m_CurrentStateDuration = 0;
    float m_NextStateDuration = 0;
    float m_ExitStateDuration = 0;
    float m_TransitionTime = 0;
    float m_TransitionDuration = 0;
    float m_TransitionOffset = 0;
    bool m_InInterruptedTransition = false;
    bool m_InTransition = false;
    bool m_ActiveGotoState = false;
};

struct BlendingState {
    OffsetPtr<ValueArray> m_DynamicValuesBlending;
    OffsetPtr<ValueArrayMask> m_DynamicValuesBlendingMask;
    OffsetPtr<MotionOutput> m_MotionBlending;
    OffsetPtr<HumanPose> m_HumanPoseBlending;
    float m_BlendFactor = 0;
};

struct ControllerMemory {
    uint32_t m_StateMachineCount = 0;
    OffsetPtr<OffsetPtr<StateMachineMemory>> m_StateMachineMemory;
    uint32_t m_LayerCount = 0;
    OffsetPtr<BlendingState> m_InteruptedTransitionsBlendingStateArray;
    OffsetPtr<float> m_LayerWeights;
    OffsetPtr<ValueArray> m_Values;
};

struct alignas(16) AvatarMemory {
    OffsetPtr<ControllerMemory> m_ControllerMemory;
    xform m_AvatarX;
    xform m_LeftFootX;
    xform m_RightFootX;
    float4 m_Pivot;
    float m_PivotWeight = 0.5f;
    bool m_FirstEval = true;
    bool m_SkeletonPoseOutputReady = false;
};

struct AvatarInput {
    StateRequest* m_GotoStateInfos = nullptr;  // one per layer, zero-filled by the controller binding
    float m_DeltaTime = 0;                     // speed times the frame's delta before every evaluation
    float m_FeetPivotActive = 1.0f;
};

struct AvatarOutput {
    ValueArray* m_DynamicValuesOutput = nullptr;
    SkeletonPose* m_SkeletonPoseOutput = nullptr;
    MotionOutput* m_MotionOutput = nullptr;
    HumanPose* m_HumanPoseOutput = nullptr;
    HumanPose* m_HumanPoseBaseOutput = nullptr;
};

struct ControllerWorkspace;

struct alignas(16) AvatarWorkspace {
    SkeletonPose* m_BodySkeletonPoseWs = nullptr;
    SkeletonPose* m_BodySkeletonPoseWsA = nullptr;
    SkeletonPose* m_BodySkeletonPoseWsB = nullptr;
    SkeletonPose* m_RootMotionSkeletonPoseWsA = nullptr;
    SkeletonPose* m_RootMotionSkeletonPoseWsB = nullptr;
    HumanPose* m_HumanPoseWs = nullptr;
    ControllerWorkspace* m_ControllerWorkspace = nullptr;
    xform m_AvatarX;
    float m_LeftFootSpeedT = 0;
    float m_LeftFootSpeedQ = 0;
    float m_RightFootSpeedT = 0;
    float m_RightFootSpeedQ = 0;
    uint8_t m_IKOnFeet = 0;
};

// One slot per clip entry of the animation set.
struct ClipOutputArray {
    ValueArray** m_ValuesArray = nullptr;
    MotionOutput** m_MotionArray = nullptr;  // with a human skeleton or a root-motion bone
    HumanPose** m_HumanPoseArray = nullptr;  // with a human
    float* m_WeightArray = nullptr;          // zero-filled
    uint32_t m_Count = 0;
};

struct StateMachineWorkspace;
struct StateMachineOutput;

// One evaluated clip of a layer: clip index -1 until used.
struct EvaluatedClip {
    int32_t m_ClipIndex = -1;
    int32_t m_LayerIndex = 0;
    float m_Weight = 0;
    float m_Time = 0;
    float m_PreviousTime = 0;
    uint8_t m_Mirror = 0;
    uint8_t m_Reverse = 0;
};

struct ControllerWorkspace {
    StateMachineWorkspace** m_StateMachineWorkspace = nullptr;
    StateMachineOutput** m_StateMachineOutput = nullptr;
    uint32_t m_StateMachineCount = 0;
    float* m_MotionSetTimingWeightArray = nullptr;
    ClipOutputArray* m_ClipOutputs = nullptr;
    BlendingState m_BlendingState;  // the layer output: values always, mask null
    uint32_t m_EvaluatedClipCount = 0;
    EvaluatedClip* m_EvaluatedClips = nullptr;  // layer count times clip count
    ValueArray* m_ClipStartValues = nullptr;
    ValueArray* m_ClipStopValues = nullptr;
    ValueArrayMask* m_ClipMask = nullptr;
    ValueArrayMask* m_LayerMask = nullptr;
    ValueArrayMask* m_UnwrittenMask = nullptr;
    uint8_t* m_TriggerReset = nullptr;  // one byte per bool or trigger value; null without any
    bool m_HumanRequest = false;
    bool m_WriteRequest = false;
};

struct AvatarConstant;
struct AnimationSet;
struct AnimationSetMemory;

// What an animator holds between binding and the release of its bindings; all null until bound.
struct AnimatorMemorySet {
    const AvatarConstant* m_AvatarConstant = nullptr;
    AvatarInput* m_AvatarInput = nullptr;
    AvatarOutput* m_AvatarOutput = nullptr;
    AvatarMemory* m_AvatarMemory = nullptr;
    AvatarWorkspace* m_AvatarWorkspace = nullptr;
    const ControllerConstant* m_ControllerConstant = nullptr;
    AnimationSetMemory* m_AnimationSetMemory = nullptr;
    void* m_ControllerBindings = nullptr;      // filled by the animation bindings
    void* m_AvatarSkeletonBindings = nullptr;  // filled by the animation bindings
    const AnimationSet* m_AnimationSetBindings = nullptr;
    bool m_OwnsAvatarConstant = false;
};

// Puts a human pose in its neutral state: identity transforms, every weight and degree of freedom 0.
void ConstructHumanPose(HumanPose& pose);

// A skeleton pose sized for the skeleton, every transform identity; released with
// DestroySkeletonPose.
SkeletonPose* CreateSkeletonPose(const Skeleton& skeleton, memory::Allocator& allocator);
void DestroySkeletonPose(SkeletonPose* pose, memory::Allocator& allocator);

}  // namespace kinetra
