/*
 * Holds plain records tied together by offset pointers and indices, with no behaviour beyond
 * Transfer. A layer names a state machine and one of its motion sets by index, while a state owns
 * its transitions and blend trees through pointers. Array pointers are bounded by a count stored
 * beside them, and in StateConstant one count bounds two arrays. The evaluation reads these
 * records as constants and keeps changing state in separate memory structures.
 */
#pragma once
// The controller constant: layers, state machines, states, transitions, blend trees and the
// parameters of an animator controller, as one relocatable blob.

#include "Runtime/Animator/kinetra/AvatarConstant.h"
#include "Runtime/Core/Math/Vector2f.h"

namespace kinetra {

// Value types of ValueConstant::m_Type.
enum ValueType : uint32_t {
    // The numbers are written out and have gaps because m_Type keeps them as a plain uint32_t.
    // Renumbering would change what existing data means.
    kFloatType = 1,
    kIntType = 3,
    kBoolType = 4,
    kPositionType = 6,
    kQuaternionType = 7,
    kScaleType = 8,
    kTriggerType = 9,
    // Also the initial m_Type of a ValueConstant, so a record that was never filled in matches
    // none of the real types.
    kLastType = 10,
};

struct ValueConstant {
    KINETRA_DECLARE_TRANSFER(ValueConstant)
    uint32_t m_ID = 0;
    uint32_t m_TypeID = 0;
    uint32_t m_Type = kLastType;
    uint32_t m_Index = 0;
};

struct ValueArrayConstant {
    KINETRA_DECLARE_TRANSFER(ValueArrayConstant)
    uint32_t m_Count = 0;
    OffsetPtr<ValueConstant> m_ValueArray;
};

// Six typed sections; triggers live among the booleans.
struct ValueArray {
    KINETRA_DECLARE_TRANSFER(ValueArray)
    uint32_t m_BoolCount = 0;
    OffsetPtr<uint8_t> m_BoolValues;
    uint32_t m_IntCount = 0;
    OffsetPtr<int32_t> m_IntValues;
    uint32_t m_FloatCount = 0;
    OffsetPtr<float> m_FloatValues;
    uint32_t m_PositionCount = 0;
    // Four floats per position, although a clip supplies three. The evaluation sets w to 0 for a
    // position taken from a clip.
    OffsetPtr<float4> m_PositionValues;
    uint32_t m_QuaternionCount = 0;
    OffsetPtr<float4> m_QuaternionValues;
    uint32_t m_ScaleCount = 0;
    // As with positions, a clip supplies three floats; here the evaluation sets w to 1.
    OffsetPtr<float4> m_ScaleValues;
};

// One flag byte per value of the same shape as a ValueArray; the boolean section stays empty.
struct ValueArrayMask {
    KINETRA_DECLARE_TRANSFER(ValueArrayMask)
    uint32_t m_BoolCount = 0;
    OffsetPtr<uint8_t> m_BoolValues;
    uint32_t m_IntCount = 0;
    OffsetPtr<uint8_t> m_IntValues;
    uint32_t m_FloatCount = 0;
    OffsetPtr<uint8_t> m_FloatValues;
    uint32_t m_PositionCount = 0;
    OffsetPtr<uint8_t> m_PositionValues;
    uint32_t m_QuaternionCount = 0;
    OffsetPtr<uint8_t> m_QuaternionValues;
    uint32_t m_ScaleCount = 0;
    OffsetPtr<uint8_t> m_ScaleValues;
};

struct HumanPoseMask {
    KINETRA_DECLARE_TRANSFER(HumanPoseMask)
    uint32_t word0 = 0;
    uint32_t word1 = 0;
};

struct SkeletonMaskElement {
    KINETRA_DECLARE_TRANSFER(SkeletonMaskElement)
    uint32_t m_PathHash = 0;
    float m_Weight = 0;
};

struct SkeletonMask {
    KINETRA_DECLARE_TRANSFER(SkeletonMask)
    uint32_t m_Count = 0;
    OffsetPtr<SkeletonMaskElement> m_Data;
};

struct LayerConstant {
    // The state machine index may be 0xFFFFFFFF, in which case the evaluation skips the layer.
    KINETRA_DECLARE_TRANSFER(LayerConstant)
    uint32_t m_StateMachineIndex = 0;
    // Picks which leaf list of the state machine's output this layer plays. Layers that share a
    // machine use different sets; the layer on set 0 also supplies the state requests.
    uint32_t m_StateMachineMotionSetIndex = 0;
    HumanPoseMask m_BodyMask;
    OffsetPtr<SkeletonMask> m_SkeletonMask;
    uint32_t m_Binding = 0;
    // The value 1 makes the layer additive; the evaluation takes any other value as not additive.
    int32_t m_LayerBlendingMode = 0;
    float m_DefaultWeight = 0;
    bool m_IKPass = true;
    // Matters only for motion sets other than 0. When true, the layer's current weight enters the
    // machine's timing; when false, a weight of 0 does.
    bool m_SyncedLayerAffectsTiming = false;
};

struct ConditionConstant {
    KINETRA_DECLARE_TRANSFER(ConditionConstant)
    uint32_t m_ConditionMode = 1;
    uint32_t m_EventID = 0;
    float m_EventThreshold = 0;
    float m_ExitTime = 0;
};

struct TransitionConstant {
    KINETRA_DECLARE_TRANSFER(TransitionConstant)
    uint32_t m_ConditionConstantCount = 0;
    OffsetPtr<OffsetPtr<ConditionConstant>> m_ConditionConstantArray;
    uint32_t m_DestinationState = 0;
    uint32_t m_ID = 0;
    uint32_t m_UserID = 0;
    float m_TransitionDuration = 0;
    float m_TransitionOffset = 0;
    bool m_Atomic = true;
    bool m_CanTransitionToSelf = false;
};

struct Blend1dDataConstant {
    // Stored files name this record's type after its 2D sibling.
    static const char* GetTypeString() { return "Blend2dDataConstant"; }
    // Declared by hand instead of through KINETRA_DECLARE_TRANSFER, so that the type string can
    // differ from the struct's name.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    uint32_t m_ChildCount = 0;
    OffsetPtr<float> m_ChildThresholdArray;
};

struct MotionNeighborList {
    KINETRA_DECLARE_TRANSFER(MotionNeighborList)
    uint32_t m_NeighborCount = 0;
    OffsetPtr<uint32_t> m_NeighborArray;
};

struct Blend2dDataConstant {
    KINETRA_DECLARE_TRANSFER(Blend2dDataConstant)
    uint32_t m_ChildCount = 0;
    OffsetPtr<Vector2f> m_ChildPositionArray;
    uint32_t m_ChildMagnitudeCount = 0;
    OffsetPtr<float> m_ChildMagnitudeArray;
    uint32_t m_ChildPairVectorCount = 0;
    OffsetPtr<Vector2f> m_ChildPairVectorArray;
    uint32_t m_ChildPairAvgMagInvCount = 0;
    OffsetPtr<float> m_ChildPairAvgMagInvArray;
    uint32_t m_ChildNeighborListCount = 0;
    OffsetPtr<MotionNeighborList> m_ChildNeighborListArray;
};

enum BlendTreeType : uint32_t {
    kSimple1D = 0,
    kSimpleDirectional2D = 1,
    kFreeformDirectional2D = 2,
    kFreeformCartesian2D = 3,
};

struct BlendTreeNodeConstant {
    KINETRA_DECLARE_TRANSFER(BlendTreeNodeConstant)
    uint32_t m_BlendType = kSimple1D;
    uint32_t m_BlendEventID = 0xFFFFFFFFu;
    uint32_t m_BlendEventYID = 0xFFFFFFFFu;
    uint32_t m_ChildCount = 0;
    OffsetPtr<uint32_t> m_ChildIndices;
    OffsetPtr<Blend1dDataConstant> m_Blend1dData;
    OffsetPtr<Blend2dDataConstant> m_Blend2dData;
    uint32_t m_ClipID = 0xFFFFFFFFu;
    // Starts with all bits set because 0 is a usable index.
    uint32_t m_ClipIndex = 0xFFFFFFFFu;
    float m_Duration = 0;
    float m_CycleOffset = 0;
    bool m_Mirror = false;
};

struct BlendTreeConstant {
    KINETRA_DECLARE_TRANSFER(BlendTreeConstant)
    uint32_t m_NodeCount = 0;
    OffsetPtr<OffsetPtr<BlendTreeNodeConstant>> m_NodeArray;
};

struct LeafInfoConstant {
    KINETRA_DECLARE_TRANSFER(LeafInfoConstant)
    uint32_t m_Count = 0;
    OffsetPtr<uint32_t> m_IDArray;
    uint32_t m_IndexOffset = 0;
};

struct StateConstant {
    KINETRA_DECLARE_TRANSFER(StateConstant)
    uint32_t m_TransitionConstantCount = 0;
    OffsetPtr<OffsetPtr<TransitionConstant>> m_TransitionConstantArray;
    uint32_t m_BlendTreeConstantIndexCount = 0;  // shared by the next two arrays
    // Signed, unlike m_ChildIndices in a tree node, so an entry can hold a negative value.
    OffsetPtr<int32_t> m_BlendTreeConstantIndexArray;
    OffsetPtr<LeafInfoConstant> m_LeafInfoArray;
    uint32_t m_BlendTreeCount = 0;
    OffsetPtr<OffsetPtr<BlendTreeConstant>> m_BlendTreeConstantArray;
    uint32_t m_NameID = 0;
    uint32_t m_PathID = 0;
    uint32_t m_TagID = 0;
    float m_Speed = 1;
    float m_CycleOffset = 0;
    bool m_IKOnFeet = true;
    bool m_Loop = false;
    bool m_Mirror = false;
};

struct StateMachineConstant {
    KINETRA_DECLARE_TRANSFER(StateMachineConstant)
    uint32_t m_StateConstantCount = 0;
    OffsetPtr<OffsetPtr<StateConstant>> m_StateConstantArray;
    uint32_t m_AnyStateTransitionConstantCount = 0;
    OffsetPtr<OffsetPtr<TransitionConstant>> m_AnyStateTransitionConstantArray;
    uint32_t m_DefaultState = 0;
    // Upper bound for the layers' m_StateMachineMotionSetIndex. A layer at or past it is left out
    // when the timing weights are collected.
    uint32_t m_MotionSetCount = 0;
};

struct ControllerConstant {
    KINETRA_DECLARE_TRANSFER(ControllerConstant)
    uint32_t m_LayerCount = 0;
    // Order matters: layer 0 lays down the base result at full weight, and later layers are
    // blended over it one by one.
    OffsetPtr<OffsetPtr<LayerConstant>> m_LayerArray;
    uint32_t m_StateMachineCount = 0;
    OffsetPtr<OffsetPtr<StateMachineConstant>> m_StateMachineArray;
    OffsetPtr<ValueArrayConstant> m_Values;
    // Separate from the m_DefaultValues of the binding constant, which is the one the layer
    // evaluation falls back on.
    OffsetPtr<ValueArray> m_DefaultValues;
};

}  // namespace kinetra
