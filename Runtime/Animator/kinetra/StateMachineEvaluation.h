#pragma once
// One frame of a state machine: re-timing the current state, transition tests, requested jumps and
// cross-fades, transition progress and completion; and the blend trees that turn a state into
// weighted clip leaves. Everything works in records sized at binding and allocates nothing.

#include <cstdint>

#include "Runtime/Animator/kinetra/RuntimeRecords.h"

namespace kinetra {

struct AnimationSet;

// The weighted clips of one motion set of a state.
struct LeafList {
    uint32_t m_Count = 0;
    uint32_t m_Capacity = 0;
    int32_t* m_ClipIndex = nullptr;
    float* m_Weight = nullptr;
    uint8_t* m_Reverse = nullptr;
    uint8_t* m_Mirror = nullptr;
    float* m_CycleOffset = nullptr;
};

struct StateOutput {
    LeafList* m_LeafLists = nullptr;  // one per motion set
    float m_Time = 0;
    float m_PreviousTime = 0;
    bool m_IKOnFeet = false;
};

struct StateMachineOutput {
    float m_BlendFactor = 0;
    uint32_t m_MotionSetCount = 0;
    StateOutput m_Left;
    StateOutput m_Right;
};

struct BlendTreeLeaf {
    float m_Weight = 0;
    int32_t m_ClipID = -1;
    bool m_Reverse = false;
    bool m_Mirror = false;
    float m_CycleOffset = 0;
};

struct BlendTreeInput {
    const ValueArrayConstant* m_ValueConstant = nullptr;
    const ValueArray* m_Values = nullptr;
};

struct BlendTreeOutput {
    BlendTreeLeaf* m_Leaves = nullptr;
    uint32_t m_Capacity = 0;
    float m_Duration = 0;
};

// Sized by the largest node count of the state machine's blend trees.
struct BlendTreeWorkspace {
    float* m_NodeWeights = nullptr;
    float* m_ChildWeights = nullptr;
    float* m_ChildInputs = nullptr;  // two per child
    uint64_t* m_Scratch = nullptr;   // zero-filled
    uint32_t m_NodeCapacity = 0;
};

struct BlendTreeSet {
    BlendTreeInput* m_Inputs = nullptr;
    BlendTreeOutput* m_Outputs = nullptr;
    BlendTreeWorkspace* m_Workspaces = nullptr;
    uint32_t m_MotionSetCount = 0;
};

struct StateMachineWorkspace {
    BlendTreeSet* m_BlendTrees = nullptr;
    const ValueArrayConstant* m_ValueConstant = nullptr;
    uint8_t* m_TriggerReset = nullptr;
};

struct StateMachineInput {
    float m_DeltaTime = 0;
    const ValueArray* m_Values = nullptr;
    const float* m_MotionSetWeights = nullptr;
    StateRequest* m_Request = nullptr;
};

struct ConditionResult {
    bool m_Passed = false;
    float m_Overshoot = 0;
};

struct StateResult {
    float m_Duration = 0;
    StateOutput* m_Output = nullptr;
};

enum : uint32_t { kAnyStateTransitionBase = 20000, kRequestTransitionID = 30000 };

int32_t FindStateByID(const StateMachineConstant& machine, uint32_t id);
const TransitionConstant* GetTransitionByID(const StateMachineConstant& machine, const StateConstant* state,
                                            uint32_t id);
// previousTime and time are the current state's normalized times of this frame.
void TestTransitionConditions(const TransitionConstant& transition, const ValueArray& values, float previousTime,
                              float time, ConditionResult& result, const ValueArrayConstant& valueConstant);
void UpdateState(const ValueArrayConstant& valueConstant, const StateConstant& state, const StateMachineInput& input,
                 StateMachineMemory& memory, StateResult& result, BlendTreeSet& trees, bool isCurrent,
                 const AnimationSet& set);
void UpdateStateMachine(const StateMachineConstant& machine, const StateMachineInput& input, StateMachineOutput& output,
                        StateMachineMemory& memory, StateMachineWorkspace& workspace, const AnimationSet& set);

// Blend trees.
float CollectStateLeaves(const StateConstant& state, StateResult& result, BlendTreeSet& trees,
                         const ValueArrayConstant& valueConstant, const StateMachineInput& input,
                         const AnimationSet& set);
void EvaluateBlendTree(const BlendTreeConstant& tree, const BlendTreeInput& input, BlendTreeOutput& output,
                       BlendTreeWorkspace& workspace, const AnimationSet& set, uint32_t indexOffset);
uint32_t EvaluateBlendTreeNodes(const BlendTreeConstant& tree, const BlendTreeInput& input, BlendTreeOutput& output,
                                BlendTreeWorkspace& workspace, const AnimationSet& set, uint32_t indexOffset);
void ComputeBlend1dWeights(const float* thresholds, uint32_t count, float x, float* weights);
void ComputeSimpleDirectionalWeights(const Vector2f* positions, uint32_t count, float x, float y, float* weights);
void ComputeFreeformDirectionalWeights(const Blend2dDataConstant& data, float x, float y, float* weights,
                                       float* childInputs);
void ComputeFreeformCartesianWeights(const Blend2dDataConstant& data, float x, float y, float* weights,
                                     float* childInputs);

}  // namespace kinetra
