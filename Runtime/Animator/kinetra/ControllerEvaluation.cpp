/*
 * Turns the state of a controller into animated values, root motion and a human pose.
 * UpdateStateMachines has to run first: it fills the state machine outputs with times, blend
 * factors and leaf lists. EvaluateLayers then samples the listed clips into slots, blends the
 * slots into one layer result and lays the layers over each other in index order. The slots, masks
 * and layer result live in the ControllerWorkspace and are reused by each layer, while
 * ControllerMemory keeps what must last between evaluations. AccumulateRootMotion finally applies
 * the resulting motion to the stored avatar transform.
 */
#include "Runtime/Animator/kinetra/ControllerEvaluation.h"

#include <cmath>

#include "Runtime/Animator/kinetra/AnimationSet.h"
#include "Runtime/Animator/kinetra/AvatarConstant.h"
#include "Runtime/Animator/kinetra/BindingNames.h"
#include "Runtime/Animator/kinetra/ClipConstant.h"
#include "Runtime/Animator/kinetra/ClipMotion.h"
#include "Runtime/Animator/kinetra/ClipSampling.h"
#include "Runtime/Animator/kinetra/HumanPoseOps.h"
#include "Runtime/Animator/kinetra/PoseMath.h"
#include "Runtime/Animator/kinetra/SkeletonPoseOps.h"
#include "Runtime/Animator/kinetra/StateMachineEvaluation.h"
#include "Runtime/Animator/kinetra/ValueArrayOps.h"

namespace kinetra {

namespace {

// Marks a layer without a state machine; EvaluateLayers passes over it.
constexpr uint32_t kNoStateMachine = 0xFFFFFFFFu;

// The tests run in this order so that m_LeafLists[m] is read only when m is in range and the lists
// exist. EvaluateLayer uses the answer to give the other side of a transition full weight.
bool LeafListIsEmpty(const StateOutput& output, uint32_t m, uint32_t motionSets) {
    return m >= motionSets || output.m_LeafLists == nullptr || output.m_LeafLists[m].m_Count == 0;
}

// Number of curves this animator sampled for the clip: only those may be read from the buffer.
uint32_t SampledCurveCount(const Clip& clip, const ClipMemory& memory) {
    // Streamed and constant counts come from the memory, so the sum can be smaller than the clip's
    // own total. With 10 streamed and 4 dense curves and no constants sampled the result is 14,
    // even if the clip also holds 6 constant curves.
    return memory.m_StreamedCurveCount + clip.m_DenseClip.m_CurveCount + uint32_t(memory.m_ConstantCurveCount);
}

// Writes the curves of one clip into values and the clip mask through the clip's curve tables.
// Transform curves past the sampled ones are constant curves that were left out of sampling: they
// are read straight from the clip's constants.
void MapCurvesToValues(const AnimationSetClip& entry, const Clip* clip, const float* c, uint32_t curveCount,
                       const ValueArray& defaults, ValueArray& values, ValueArrayMask& mask, int32_t integerStride) {
    // Returns the first buffer position of a value, or -1 when there is no table, the entry is
    // negative or the last component would lie past the sampled curves. With 14 curves and width
    // 4, entry 10 is accepted (10 + 4 = 14) and entry 11 is not, so a value is never read in part.
    auto curveAt = [&](const int16_t* map, uint32_t i, uint32_t width) -> int32_t {
        if (map == nullptr) return -1;
        int32_t j = map[i];
        if (j < 0 || uint32_t(j) + width > curveCount) return -1;
        return j;
    };
    // Constant curves are numbered after all streamed and dense curves of the clip. With 12
    // streamed and 4 dense curves, curve 18 is constant 2. The clip's own counts are used here,
    // since the sampled count may be lower.
    const uint32_t constantBase =
        clip != nullptr ? clip->m_StreamedClip.curveCount + clip->m_DenseClip.m_CurveCount : 0;
    // Tries the sampled buffer first and the clip's constants second. On failure it leaves out
    // untouched and returns false, and the caller then takes the default.
    auto readTransform = [&](const int16_t* map, uint32_t i, uint32_t width, float4& out) -> bool {
        int32_t j = curveAt(map, i, width);
        if (j >= 0) {
            // Writes the components as consecutive floats from x on. With width 3 the w component
            // keeps the value the caller put there.
            float* o = &out.x;
            for (uint32_t k = 0; k < width; ++k) o[k] = c[j + int32_t(k)];
            return true;
        }
        if (map == nullptr || map[i] < 0 || clip == nullptr || clip->m_ConstantClip.data.IsNull()) return false;
        const uint32_t curve = uint32_t(map[i]);
        // A curve below curveCount begins in the buffer but runs past its end, and one below
        // constantBase is not a constant; both are refused. Testing against constantBase first
        // also keeps the unsigned subtraction from wrapping. With constantBase 16 and 6 constants,
        // curve 19 of width 3 just fits (3 + 3 = 6).
        if (curve < curveCount || curve < constantBase || curve - constantBase + width > clip->m_ConstantClip.dataSize)
            return false;
        float* o = &out.x;
        for (uint32_t k = 0; k < width; ++k) o[k] = clip->m_ConstantClip.data[curve - constantBase + k];
        return true;
    };
    // Each loop writes all values of its section, from the clip or from the defaults, so nothing
    // of an earlier clip is left in the slot. The mask records which source was used, and its own
    // count is tested because it may be shorter than the values.
    for (uint32_t i = 0; i < values.m_PositionCount; ++i) {
        float4 v(0, 0, 0, 0);
        bool set = readTransform(entry.m_PositionIndex, i, 3, v);
        values.m_PositionValues[i] = set ? v : defaults.m_PositionValues[i];
        if (i < mask.m_PositionCount) mask.m_PositionValues[i] = set;
    }
    for (uint32_t i = 0; i < values.m_QuaternionCount; ++i) {
        float4 v(0, 0, 0, 1);
        bool set = readTransform(entry.m_QuaternionIndex, i, 4, v);
        values.m_QuaternionValues[i] = set ? v : defaults.m_QuaternionValues[i];
        if (i < mask.m_QuaternionCount) mask.m_QuaternionValues[i] = set;
    }
    for (uint32_t i = 0; i < values.m_ScaleCount; ++i) {
        float4 v(0, 0, 0, 1);
        bool set = readTransform(entry.m_ScaleIndex, i, 3, v);
        values.m_ScaleValues[i] = set ? v : defaults.m_ScaleValues[i];
        if (i < mask.m_ScaleCount) mask.m_ScaleValues[i] = set;
    }
    // Floats and integers look only at the sampled buffer; the fallback to the clip's constants is
    // for transforms.
    for (uint32_t i = 0; i < values.m_FloatCount; ++i) {
        int32_t j = curveAt(entry.m_FloatIndex, i, 1);
        bool set = j >= 0;
        values.m_FloatValues[i] = set ? c[j] : defaults.m_FloatValues[i];
        if (i < mask.m_FloatCount) mask.m_FloatValues[i] = set;
    }
    // A stride of 0 or less counts as 4, which makes the curve value and the table position the
    // same number.
    const uint32_t stride = integerStride > 0 ? uint32_t(integerStride) : 4u;
    for (uint32_t i = 0; i < values.m_IntCount; ++i) {
        int32_t j = curveAt(entry.m_IntIndex, i, 1);
        bool set = false;
        int32_t value = defaults.m_IntValues[i];
        if (j >= 0) {
            // A curve value is a table position from the clip's data: read only inside the table.
            float raw = c[j];
            // Converting a float outside the uint32_t range is undefined in C++, so the range is
            // tested before the cast. NaN fails both comparisons and keeps the default as well.
            if (raw >= 0.0f && raw < 4294967296.0f) {
                // Scales the position by stride / 4: value 3 gives word 3 with stride 4 and word 6
                // with stride 8. The product is formed in 64 bits so that a large value cannot
                // wrap back into the table.
                uint64_t word = (uint64_t(uint32_t(raw)) * stride) / 4u;
                if (entry.m_IntegerTable != nullptr && word < entry.m_IntegerTableCount) {
                    value = entry.m_IntegerTable[word];
                    set = true;
                }
            }
        }
        values.m_IntValues[i] = value;
        if (i < mask.m_IntCount) mask.m_IntValues[i] = set;
    }
}

// Collects the clip's values at its start and stop, found through the same curve tables that map
// the samples. Values the clip did not set are passed over, and the subtraction and loop blend
// that follow are given the same clip mask. Integers have no reference values here.
void ReadClipReferenceValues(const ClipMuscleConstant& clip, const AnimationSetClip& entry, const ValueArrayMask& mask,
                             ValueArray& start, ValueArray& stop) {
    const ValueDelta* deltas = clip.m_ValueArrayDelta.Get();
    const uint32_t count = clip.m_ValueArrayDeltaCount;
    auto read = [&](const int16_t* map, uint32_t i, uint32_t width, float4& a, float4& b) {
        if (map == nullptr || deltas == nullptr) return;
        int32_t j = map[i];
        // There is one delta per curve, so a quaternion needs four in a row. All of them must be
        // inside the array before the first is read.
        if (j < 0 || uint32_t(j) + width > count) return;
        float* pa = &a.x;
        float* pb = &b.x;
        for (uint32_t k = 0; k < width; ++k) {
            pa[k] = deltas[j + int32_t(k)].m_Start;
            pb[k] = deltas[j + int32_t(k)].m_Stop;
        }
    };
    for (uint32_t i = 0; i < start.m_PositionCount && i < mask.m_PositionCount; ++i)
        if (mask.m_PositionValues[i])
            read(entry.m_PositionIndex, i, 3, start.m_PositionValues[i], stop.m_PositionValues[i]);
    for (uint32_t i = 0; i < start.m_QuaternionCount && i < mask.m_QuaternionCount; ++i)
        if (mask.m_QuaternionValues[i])
            read(entry.m_QuaternionIndex, i, 4, start.m_QuaternionValues[i], stop.m_QuaternionValues[i]);
    for (uint32_t i = 0; i < start.m_ScaleCount && i < mask.m_ScaleCount; ++i)
        if (mask.m_ScaleValues[i]) read(entry.m_ScaleIndex, i, 3, start.m_ScaleValues[i], stop.m_ScaleValues[i]);
    for (uint32_t i = 0; i < start.m_FloatCount && i < mask.m_FloatCount; ++i) {
        if (!mask.m_FloatValues[i] || entry.m_FloatIndex == nullptr || deltas == nullptr) continue;
        int32_t j = entry.m_FloatIndex[i];
        if (j < 0 || uint32_t(j) >= count) continue;
        start.m_FloatValues[i] = deltas[j].m_Start;
        stop.m_FloatValues[i] = deltas[j].m_Stop;
    }
}

// Gathers what one layer's evaluation needs. EvaluateLayers fills it by position in a braced list,
// so a field added or moved here must be matched there. It holds references and pointers to data
// owned elsewhere and lives for one layer only.
struct LayerContext {
    const ControllerBindingConstant& constants;
    const AnimationSet& set;
    AnimationSetMemory& setMemory;
    ControllerWorkspace& ws;
    uint32_t layerIndex;
    bool additive;
    ValueArray* direct;  // layer 0's first clip writes straight into the output
    AvatarWorkspace* avatarWorkspace = nullptr;
    HumanPoseMask bodyMask;
    bool rootMotion = false;  // a human or a root-motion bone
    bool human = false;
    bool rootBone = false;  // a generic root-motion bone
    // A value of 0 turns off the foot speed measurement, which divides by it.
    float deltaTime = 0;
};

// How fast a clip moves a foot between the previous and current evaluation (position, angle).
void MeasureFootSpeed(const xform& dx, const xform& goal, const xform& previous, float dt, float& speedT,
                      float& speedQ) {
    // Applies the clip's motion to the current foot goal and expresses the result relative to the
    // previous foot transform. A foot that stays planted while the body moves comes out near
    // identity and thus has a speed near zero.
    const xform r = XFormMul(XFormInverse(previous), XFormMul(dx, goal));
    const float t = std::sqrt(r.t.x * r.t.x + r.t.y * r.t.y + r.t.z * r.t.z) / dt;
    // Avoids a division by zero at a half turn. With x = 1 and w = 0 the angle below comes out
    // just under pi.
    const float w = r.q.w != 0.0f ? r.q.w : 2.2555e-05f;
    // Twice the arc tangent of component over w gives the angle for a turn about one axis: for 90
    // degrees about x, x and w are equal and the result is pi / 2.
    const float ax = 2.0f * std::atan(r.q.x / w), ay = 2.0f * std::atan(r.q.y / w), az = 2.0f * std::atan(r.q.z / w);
    const float q = std::sqrt(ax * ax + ay * ay + az * az) / dt;
    // Keeps the fastest value seen over the clips and layers, without regard to weight.
    // EvaluateLayers sets the speeds to zero before the first layer.
    speedT = std::fmax(speedT, t);
    speedQ = std::fmax(speedQ, q);
}

// Evaluates one state's clips into consecutive slots. The counter is shared by the left and right
// state: if the left one fills slots 0 and 1, the right one starts at 2. The multiplier is the
// state's share of the transition.
void EvaluateStateClips(LayerContext& context, const StateOutput& state, uint32_t m, uint32_t motionSets,
                        uint32_t& counter, float multiplier) {
    if (LeafListIsEmpty(state, m, motionSets)) return;
    const LeafList& list = state.m_LeafLists[m];
    ClipOutputArray& slots = *context.ws.m_ClipOutputs;
    const ValueArray& defaults = *context.constants.m_DefaultValues;
    for (uint32_t i = 0; i < list.m_Count; ++i) {
        const int32_t clipIndex = list.m_ClipIndex[i];
        // A clip that is skipped takes no slot and does not advance the counter, so the used slots
        // stay without gaps for the blend.
        if (clipIndex < 0 || uint32_t(clipIndex) >= context.set.m_ClipCount) continue;
        const AnimationSetClip& entry = context.set.m_ClipConstant[clipIndex];
        const ClipMuscleConstant* muscle = entry.m_Clip;
        if (muscle == nullptr) continue;
        const uint32_t k = counter;
        // When the slots run out, the remaining clips of the state are left out.
        if (k >= slots.m_Count) return;
        const bool reverse = list.m_Reverse[i] != 0;
        const float offset = muscle->m_CycleOffset + list.m_CycleOffset[i];
        float fraction = 0;
        // The fraction returned here is kept for the loop blend further down.
        const float t = ComputeClipTime(muscle->m_LoopTime, reverse, state.m_Time, muscle->m_StartTime,
                                        muscle->m_StopTime, offset, fraction);
        float ignored = 0;
        // Goes only into the record of evaluated clips, so its fraction is dropped.
        const float previous = ComputeClipTime(muscle->m_LoopTime, reverse, state.m_PreviousTime, muscle->m_StartTime,
                                               muscle->m_StopTime, offset, ignored);
        const Clip* clip = muscle->m_Clip.Get();
        ClipMemory* memory =
            context.setMemory.m_ClipMemory != nullptr && uint32_t(clipIndex) < context.setMemory.m_ClipCount
                ? context.setMemory.m_ClipMemory[clipIndex]
                : nullptr;
        // One buffer serves all clips. Everything that reads the samples of this clip has to do so
        // before the next pass of the loop overwrites them.
        float* buffer = context.setMemory.m_ClipOutput != nullptr ? context.setMemory.m_ClipOutput->m_Values : nullptr;
        // Both pointers stay null when the avatar has no use for them, and the steps below rely on
        // that null to skip their work.
        MotionOutput* motion = context.rootMotion && slots.m_MotionArray != nullptr ? slots.m_MotionArray[k] : nullptr;
        HumanPose* pose = context.human && slots.m_HumanPoseArray != nullptr ? slots.m_HumanPoseArray[k] : nullptr;
        ClipMotionInput motionInput;
        motionInput.time = state.m_Time;
        motionInput.previousTime = state.m_PreviousTime;
        motionInput.reverse = reverse;
        motionInput.mirror = list.m_Mirror[i] != 0;
        motionInput.cycleOffset = list.m_CycleOffset[i];
        // A human avatar takes the first branch even if it also has a root-motion bone. Its full
        // motion is worked out later, by ComputeHumanClipMotion, once the current samples are in
        // the buffer.
        if (motion != nullptr && clip != nullptr && memory != nullptr && context.human)
            SamplePreviousRootAndFeet(*muscle, motionInput, *motion, *memory);
        else if (motion != nullptr && clip != nullptr && memory != nullptr && context.rootBone)
            ComputeClipMotion(*muscle, motionInput, *motion, *memory);
        // Stays 0 when the clip cannot be sampled. MapCurvesToValues then reads no buffer entry
        // and uses the clip's constants or the defaults.
        uint32_t sampled = 0;
        if (clip != nullptr && memory != nullptr && buffer != nullptr) {
            SampleClip(*clip, *memory, t, buffer);
            sampled = SampledCurveCount(*clip, *memory);
        }
        // Slot 0 of layer 0 is the final output itself, which saves a copy when that clip is the
        // only one at full weight.
        ValueArray& values = (k == 0 && context.direct != nullptr) ? *context.direct : *slots.m_ValuesArray[k];
        MapCurvesToValues(entry, clip, buffer, sampled, defaults, values, *context.ws.m_ClipMask,
                          context.set.m_IntegerRemapStride);
        // The clip mask is rewritten for each clip, while the layer mask gathers the values that
        // at least one clip has set.
        OrValueMask(*context.ws.m_LayerMask, *context.ws.m_ClipMask);
        const bool loopBlend = muscle->m_LoopTime && muscle->m_LoopBlend;
        // An additive clip needs its start values to subtract, and a loop blend needs both ends.
        if (context.additive || loopBlend)
            ReadClipReferenceValues(*muscle, entry, *context.ws.m_ClipMask, *context.ws.m_ClipStartValues,
                                    *context.ws.m_ClipStopValues);
        if (motion != nullptr && context.rootBone && !context.human && !context.additive) {
            // The bone's own values lose the motion the object is moved by, and so do the
            // reference values the loop blend reads.
            AvatarWorkspace* aws = context.avatarWorkspace;
            SkeletonPose* local = aws != nullptr ? aws->m_RootMotionSkeletonPoseWsA : nullptr;
            SkeletonPose* global = aws != nullptr ? aws->m_RootMotionSkeletonPoseWsB : nullptr;
            const AvatarConstant* avatar = context.constants.m_Avatar;
            if (local != nullptr && global != nullptr && avatar != nullptr) {
                const SkeletonTQSMap* nodes = context.constants.m_NodeValueIndices;
                const uint32_t nodeCount = context.constants.m_NodeValueCount;
                RebaseRootMotionBone(*avatar, nodes, nodeCount, motion->m_MotionX, values, *local, *global);
                // The start and stop values are each rebased with the motion at their own end of
                // the clip, so all three sets describe the bone without the root motion.
                if (loopBlend) {
                    RebaseRootMotionBone(*avatar, nodes, nodeCount, motion->m_MotionStartX,
                                         *context.ws.m_ClipStartValues, *local, *global);
                    RebaseRootMotionBone(*avatar, nodes, nodeCount, motion->m_MotionStopX, *context.ws.m_ClipStopValues,
                                         *local, *global);
                }
            }
        }
        if (motion != nullptr) {
            // How much gravity the move keeps: the clip's "GravityWeight" curve, else full for
            // clips that hold their height over the loop.
            const int32_t gravity = context.set.m_GravityWeightIndex;
            const ValueArrayMask& clipMask = *context.ws.m_ClipMask;
            // The curve counts only if this clip set it; otherwise the slot holds a default. This
            // has to come before the subtraction and loop blend below, which can change the float
            // values.
            if (gravity >= 0 && uint32_t(gravity) < values.m_FloatCount && uint32_t(gravity) < clipMask.m_FloatCount &&
                clipMask.m_FloatValues[gravity])
                motion->m_GravityWeight = values.m_FloatValues[gravity];
            else
                motion->m_GravityWeight = muscle->m_LoopBlendPositionY ? 1.0f : 0.0f;
        }
        // The two cases exclude each other: an additive clip keeps its difference from the start
        // and gets no loop blend.
        if (context.additive)
            SubtractReferenceValues(*context.ws.m_ClipStartValues, values, *context.ws.m_ClipMask);
        else if (loopBlend)
            ApplyLoopBlend(*context.ws.m_ClipStartValues, *context.ws.m_ClipStopValues, values, *context.ws.m_ClipMask,
                           fraction);
        if (motion != nullptr && pose != nullptr && memory != nullptr) {
            ComputeHumanClipMotion(*muscle, motionInput, buffer, sampled, *motion, *pose, *memory);
            HumanPose* reference =
                context.avatarWorkspace != nullptr ? context.avatarWorkspace->m_HumanPoseWs : nullptr;
            if (context.additive && reference != nullptr) {
                // Additive clips add their difference from their own first frame.
                ReadStartHumanPose(*muscle, muscle->m_ValueArrayDelta.Get(), muscle->m_ValueArrayDeltaCount,
                                   *reference);
                if (muscle->m_Mirror) MirrorHumanPose(*reference);
                // Puts the clip's motion back into the pose root before the subtraction, so the
                // difference includes it. The motion is reset to neutral afterwards, or the same
                // movement would be counted twice.
                pose->m_RootX = XFormMul(motion->m_MotionX, pose->m_RootX);
                SubtractHumanPose(*pose, *pose, *reference);
                // The difference of the foot and hand goals is not used for additive clips;
                // identity takes its place.
                for (HumanGoal& goal : pose->m_GoalArray) goal.m_X = xform();
                InitMotionOutput(*motion);
            }
        } else if (motion != nullptr && context.rootBone && context.additive) {
            // The values of a generic additive clip were not rebased, so the bone's movement is
            // still in them and the separate motion is cleared.
            InitMotionOutput(*motion);
        }
        // With a leaf weight of 0.5 and a state share of 0.75, the slot weighs 0.375.
        const float weight = list.m_Weight[i] * multiplier;
        slots.m_WeightArray[k] = weight;
        // These records pile up over all layers of one EvaluateLayers call, whereas slot numbers
        // start again at 0 for each layer. The layer weight is not part of the weight stored here.
        EvaluatedClip& evaluated = context.ws.m_EvaluatedClips[context.ws.m_EvaluatedClipCount++];
        evaluated.m_ClipIndex = entry.m_ClipIndex;
        evaluated.m_LayerIndex = int32_t(context.layerIndex);
        evaluated.m_Weight = weight;
        evaluated.m_PreviousTime = previous;
        evaluated.m_Time = t;
        evaluated.m_Reverse = reverse ? 1 : 0;
        evaluated.m_Mirror = list.m_Mirror[i];
        ++counter;
    }
}

// Evaluates one layer and returns the number of slots used. The result lands in
// ws.m_BlendingState, except when straightToOutput is set: then the values are already in the
// output. With 0 slots the motion and pose of the blending state are left over from earlier work,
// so the caller must test the count before using them.
uint32_t EvaluateLayer(LayerContext& context, const LayerConstant& layer, ControllerMemory& controllerMemory,
                       bool& straightToOutput) {
    straightToOutput = false;
    ControllerWorkspace& ws = context.ws;
    const uint32_t s = layer.m_StateMachineIndex;
    const uint32_t m = layer.m_StateMachineMotionSetIndex;
    StateMachineOutput& machineOutput = *ws.m_StateMachineOutput[s];
    StateMachineMemory& machineMemory = *controllerMemory.m_StateMachineMemory[s].Get();
    // Lasts between evaluations. During a transition the layer's result is saved here, and when
    // that transition is interrupted the saved result takes the place of the left state.
    BlendingState& frozen = controllerMemory.m_InteruptedTransitionsBlendingStateArray[context.layerIndex];
    ClipOutputArray& slots = *ws.m_ClipOutputs;
    const uint32_t motionSets = machineOutput.m_MotionSetCount;
    const float blend = machineOutput.m_BlendFactor;
    // The clips only add to this mask, so it has to start empty for each layer.
    FillValueMask(*ws.m_LayerMask, 0);
    uint32_t n = 0;
    if (machineMemory.m_InInterruptedTransition) {
        if (slots.m_Count != 0) {
            // The frozen result fills slot 0 and fades out as the new state fades in: a blend
            // factor of 0.3 gives 0.7 here and 0.3 to the right state.
            slots.m_WeightArray[0] = 1.0f - blend;
            ValueArray& values = context.direct != nullptr ? *context.direct : *slots.m_ValuesArray[0];
            if (ValueArray* source = frozen.m_DynamicValuesBlending.Get()) CopyValueArray(*source, values);
            // Values held by the frozen result must count as set, even if no clip of the new state
            // touches them.
            if (ValueArrayMask* mask = frozen.m_DynamicValuesBlendingMask.Get()) CopyValueMask(*ws.m_LayerMask, *mask);
            if (context.rootMotion && slots.m_MotionArray != nullptr && !frozen.m_MotionBlending.IsNull())
                CopyMotionOutput(*slots.m_MotionArray[0], *frozen.m_MotionBlending, context.rootBone, context.human,
                                 context.bodyMask);
            if (context.human && slots.m_HumanPoseArray != nullptr && !frozen.m_HumanPoseBlending.IsNull())
                CopyHumanPose(*slots.m_HumanPoseArray[0], *frozen.m_HumanPoseBlending);
            n = 1;
        }
    } else {
        // If the right state has nothing to play for this motion set, the left one keeps full
        // weight. With a blend factor of 0.25 the left state normally gets 0.75, and 1 when the
        // right is empty.
        const bool rightEmpty = LeafListIsEmpty(machineOutput.m_Right, m, motionSets);
        EvaluateStateClips(context, machineOutput.m_Left, m, motionSets, n, rightEmpty ? 1.0f : 1.0f - blend);
    }
    // The same rule for the right state. During an interrupted transition the frozen slot stands
    // on the left, so the blend factor applies whatever the left leaf list holds.
    const bool leftEmpty = LeafListIsEmpty(machineOutput.m_Left, m, motionSets);
    EvaluateStateClips(context, machineOutput.m_Right, m, motionSets, n,
                       (!leftEmpty || machineMemory.m_InInterruptedTransition) ? blend : 1.0f);

    ValueArray& layerOutput = *ws.m_BlendingState.m_DynamicValuesBlending.Get();
    const ValueArray& defaults = *context.constants.m_DefaultValues;
    if (n == 0) {
        CopyMaskedValues(defaults, layerOutput, *ws.m_LayerMask);
    } else if (n == 1 && std::fabs(slots.m_WeightArray[0] - 1.0f) <= 1e-6f) {
        // A single clip at full weight in layer 0 already lies in the output, so nothing is copied
        // and the caller is told so.
        if (context.direct != nullptr)
            straightToOutput = true;
        else
            CopyMaskedValues(*slots.m_ValuesArray[0], layerOutput, *ws.m_LayerMask);
    } else {
        // Slot 0 of layer 0 lives in the output: lend its place in the slot table for the blend.
        ValueArray* slotZero = slots.m_ValuesArray[0];
        if (context.direct != nullptr) slots.m_ValuesArray[0] = context.direct;
        // Additive slots hold differences, to which default values have no relation, so the blend
        // gets null in place of the defaults.
        BlendValues(context.additive ? nullptr : &defaults, layerOutput, slots.m_ValuesArray, slots.m_WeightArray, n,
                    *ws.m_LayerMask);
        // The table belongs to the workspace. Without this line the next layer would write its
        // first clip straight into the output.
        slots.m_ValuesArray[0] = slotZero;
    }
    // The same test as above, now for motion and pose: one slot at full weight is copied, all else
    // is blended.
    const bool single = n == 1 && std::fabs(slots.m_WeightArray[0] - 1.0f) <= 1e-6f;
    MotionOutput* layerMotion = ws.m_BlendingState.m_MotionBlending.Get();
    if (context.rootMotion && layerMotion != nullptr && slots.m_MotionArray != nullptr && n != 0) {
        if (single)
            CopyMotionOutput(*layerMotion, *slots.m_MotionArray[0], context.rootBone, context.human, context.bodyMask);
        else
            BlendMotionOutputs(*layerMotion, slots.m_MotionArray, slots.m_WeightArray, n, context.rootBone,
                               context.human, context.bodyMask);
        // Saves the layer's own result, before the caller applies the layer weight.
        if (machineMemory.m_InTransition && !frozen.m_MotionBlending.IsNull())
            CopyMotionOutput(*frozen.m_MotionBlending, *layerMotion, context.rootBone, context.human, context.bodyMask);
    }
    HumanPose* layerPose = ws.m_BlendingState.m_HumanPoseBlending.Get();
    if (context.human && layerPose != nullptr && slots.m_HumanPoseArray != nullptr && n != 0) {
        if (single)
            CopyHumanPose(*layerPose, *slots.m_HumanPoseArray[0]);
        else
            BlendHumanPoses(*layerPose, slots.m_HumanPoseArray, slots.m_WeightArray, n);
        if (machineMemory.m_InTransition && !frozen.m_HumanPoseBlending.IsNull())
            CopyHumanPose(*frozen.m_HumanPoseBlending, *layerPose);
        AvatarWorkspace* aws = context.avatarWorkspace;
        // MeasureFootSpeed divides by the time step, so a zero step is kept out here. The speeds
        // then stay at the zero set by EvaluateLayers.
        if (context.deltaTime != 0.0f && aws != nullptr && slots.m_MotionArray != nullptr) {
            // Goal 0 is measured against the previous left foot and goal 1 against the right.
            // Inside this loop m is a motion output and hides the motion set index of the same
            // name.
            for (uint32_t k = 0; k < n; ++k) {
                const MotionOutput& m = *slots.m_MotionArray[k];
                const HumanPose& p = *slots.m_HumanPoseArray[k];
                MeasureFootSpeed(m.m_DX, p.m_GoalArray[0].m_X, m.m_PrevLeftFootX, context.deltaTime,
                                 aws->m_LeftFootSpeedT, aws->m_LeftFootSpeedQ);
                MeasureFootSpeed(m.m_DX, p.m_GoalArray[1].m_X, m.m_PrevRightFootX, context.deltaTime,
                                 aws->m_RightFootSpeedT, aws->m_RightFootSpeedQ);
            }
        }
    }
    if (machineMemory.m_InTransition) {
        // The result has to be taken from where it was written; in the straight case layerOutput
        // was never filled.
        const ValueArray& result = straightToOutput ? *context.direct : layerOutput;
        if (ValueArray* target = frozen.m_DynamicValuesBlending.Get())
            CopyMaskedValues(result, *target, *ws.m_LayerMask);
        // The mask is saved before the caller narrows it with the layer's own mask, so it matches
        // the values saved beside it.
        if (ValueArrayMask* mask = frozen.m_DynamicValuesBlendingMask.Get()) CopyValueMask(*mask, *ws.m_LayerMask);
    }
    return n;
}

}  // namespace

// Turns a normalised state time into clip time. A looping clip adds the offset and keeps the
// fractional part; any other clip ignores the offset and is clamped to 0..1. With loop on, x =
// 1.75 and offset 0.5 the position is 0.25, so a clip from 2 to 6 gives time 3. Reversed, the
// position is 0.75 and the time 5.
float ComputeClipTime(bool loop, bool reverse, float x, float start, float stop, float offset, float& cycleFraction) {
    float u = loop ? std::fmod(x + offset, 1.0f) : (x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x));
    if (reverse) u = 1.0f - u;
    // Stored after the reversal, so it always matches the returned time.
    cycleFraction = u;
    return start + (stop - start) * u;
}

// Runs each state machine once and leaves its result in the workspace for EvaluateLayers. Without
// a controller, its memory or its workspace, it returns before changing anything.
void UpdateStateMachines(const AvatarConstant*, AvatarInput& input, AvatarOutput*, AvatarMemory& memory,
                         AvatarWorkspace& workspace, const ControllerConstant* controller, const AnimationSet& set) {
    ControllerMemory* controllerMemory = memory.m_ControllerMemory.Get();
    ControllerWorkspace* ws = workspace.m_ControllerWorkspace;
    if (controller == nullptr || controllerMemory == nullptr || ws == nullptr) return;
    workspace.m_IKOnFeet = 0;
    ValueArray& values = *controllerMemory->m_Values.Get();
    // Cleared before the machines run and acted on after the last one. A trigger consumed by one
    // machine is therefore still set for the machines after it.
    if (ws->m_TriggerReset != nullptr)
        for (uint32_t b = 0; b < values.m_BoolCount; ++b) ws->m_TriggerReset[b] = 0;
    static StateRequest noRequest;
    for (uint32_t i = 0; i < controller->m_StateMachineCount && i < controllerMemory->m_StateMachineCount; ++i) {
        const StateMachineConstant* machine = controller->m_StateMachineArray[i].Get();
        StateMachineMemory* machineMemory = controllerMemory->m_StateMachineMemory[i].Get();
        if (machine == nullptr || machineMemory == nullptr) continue;
        float* weights = ws->m_MotionSetTimingWeightArray;
        StateRequest* request = nullptr;
        // Looks through all layers for those that play this machine. They supply its timing
        // weights and, through motion set 0, its request.
        for (uint32_t j = 0; j < controller->m_LayerCount; ++j) {
            const LayerConstant* layer = controller->m_LayerArray[j].Get();
            if (layer == nullptr || layer->m_StateMachineIndex != i) continue;
            const uint32_t m = layer->m_StateMachineMotionSetIndex;
            if (weights == nullptr || m >= machine->m_MotionSetCount) continue;
            // The layer on motion set 0 leads: it counts fully in the timing whatever its own
            // weight, and its state request is the one the machine gets.
            if (m == 0) {
                weights[0] = 1.0f;
                if (input.m_GotoStateInfos != nullptr) request = &input.m_GotoStateInfos[j];
            } else {
                // A synced layer of weight 0.4 adds 0.4 to the timing if it is allowed to affect
                // it, and 0 otherwise.
                weights[m] = layer->m_SyncedLayerAffectsTiming ? controllerMemory->m_LayerWeights[j] : 0.0f;
            }
        }
        // A state machine no layer owns still runs, with a request nobody can make.
        StateRequest unowned;
        if (request == nullptr) {
            // The request is passed by non-const pointer, so a local copy is handed over and the
            // shared empty one stays as it is.
            unowned = noRequest;
            request = &unowned;
        }
        StateMachineInput machineInput;
        machineInput.m_DeltaTime = input.m_DeltaTime;
        machineInput.m_Values = &values;
        machineInput.m_MotionSetWeights = weights;
        machineInput.m_Request = request;
        StateMachineOutput& output = *ws->m_StateMachineOutput[i];
        UpdateStateMachine(*machine, machineInput, output, *machineMemory, *ws->m_StateMachineWorkspace[i], set);
        // One state on either side of any machine is enough to raise the flag, which was cleared
        // at the top of the function.
        if (output.m_Left.m_IKOnFeet || output.m_Right.m_IKOnFeet) workspace.m_IKOnFeet = 1;
    }
    if (ws->m_TriggerReset != nullptr)
        for (uint32_t b = 0; b < values.m_BoolCount; ++b)
            if (ws->m_TriggerReset[b]) values.m_BoolValues[b] = 0;
}

// Evaluates the layers in index order into the output, then fills what no layer wrote with
// defaults. Needs the state machine outputs of UpdateStateMachines. Without a workspace, an output
// array or default values it returns at once.
void EvaluateLayers(const ControllerBindingConstant& constants, const AvatarInput& input, AvatarOutput& output,
                    AvatarMemory& memory, AvatarWorkspace& workspace, AnimationSetMemory& setMemory) {
    ControllerWorkspace* ws = workspace.m_ControllerWorkspace;
    ControllerMemory* controllerMemory = memory.m_ControllerMemory.Get();
    if (ws == nullptr || output.m_DynamicValuesOutput == nullptr || constants.m_DefaultValues == nullptr) return;
    // Starts with all values marked as unwritten. Layers take their values off the mask, and the
    // fill after the loop uses what is left.
    FillValueMask(*ws->m_UnwrittenMask, 1);
    ws->m_EvaluatedClipCount = 0;
    const AvatarConstant* avatar = constants.m_Avatar;
    const bool rootMotion = avatar != nullptr && AvatarHasRootMotion(*avatar);
    if (rootMotion && output.m_MotionOutput != nullptr) *output.m_MotionOutput = MotionOutput();
    const bool human = avatar != nullptr && AvatarIsHuman(*avatar);
    const bool rootBone = avatar != nullptr && avatar->m_RootMotionBoneIndex != -1;
    if (human) {
        // The layers only ever raise these speeds, so they must start from zero in each
        // evaluation.
        workspace.m_LeftFootSpeedT = workspace.m_LeftFootSpeedQ = 0;
        workspace.m_RightFootSpeedT = workspace.m_RightFootSpeedQ = 0;
    }
    const ControllerConstant* controller = constants.m_Controller;
    const AnimationSet* set = constants.m_AnimationSet;
    ValueArray& out = *output.m_DynamicValuesOutput;
    if (controller != nullptr && set != nullptr && controllerMemory != nullptr &&
        controllerMemory->m_StateMachineCount != 0) {
        for (uint32_t i = 0; i < controller->m_LayerCount && i < controllerMemory->m_LayerCount; ++i) {
            const LayerConstant* layer = controller->m_LayerArray[i].Get();
            if (layer == nullptr || layer->m_StateMachineIndex == kNoStateMachine ||
                layer->m_StateMachineIndex >= controllerMemory->m_StateMachineCount ||
                layer->m_StateMachineIndex >= ws->m_StateMachineCount)
                continue;
            const StateMachineMemory* machineMemory =
                controllerMemory->m_StateMachineMemory[layer->m_StateMachineIndex].Get();
            // Layer 0 is always at full weight. The others multiply the layer weight by the
            // automatic weight of their motion set, for example 0.5 * 0.8 = 0.4, and a missing
            // automatic weight counts as 0.
            float w = 1.0f;
            if (i != 0) {
                const float* autoWeights = machineMemory->m_MotionSetAutoWeightArray.Get();
                float autoWeight =
                    autoWeights != nullptr && layer->m_StateMachineMotionSetIndex < machineMemory->m_MotionSetCount
                        ? autoWeights[layer->m_StateMachineMotionSetIndex]
                        : 0.0f;
                w = controllerMemory->m_LayerWeights[i] * autoWeight;
            }
            // Narrower than the avatar's own flags: without a place to put the motion or the
            // poses, the layer skips that work altogether.
            const bool layerRootMotion = rootMotion && output.m_MotionOutput != nullptr;
            const bool layerHuman =
                human && output.m_HumanPoseOutput != nullptr && output.m_HumanPoseBaseOutput != nullptr;
            LayerContext context{constants,
                                 *set,
                                 setMemory,
                                 *ws,
                                 i,
                                 layer->m_LayerBlendingMode == 1,
                                 i == 0 ? &out : nullptr,
                                 &workspace,
                                 layer->m_BodyMask,
                                 layerRootMotion,
                                 layerHuman,
                                 rootBone,
                                 input.m_DeltaTime};
            bool straight = false;
            const uint32_t n = EvaluateLayer(context, *layer, *controllerMemory, straight);
            // Applied after the evaluation, so the clips may have written values that this layer
            // is not allowed to set. Those are dropped here by clearing their bits.
            if (set->m_LayerMaskArray != nullptr && set->m_LayerMaskArray[i] != nullptr)
                AndValueMask(*ws->m_LayerMask, *set->m_LayerMaskArray[i]);
            if (straight) {
                // Only layer 0 can be straight, so replacing the mask loses no earlier layer's
                // marks. Values outside the layer mask become unwritten again, and the fill at the
                // end puts defaults over whatever the clip left in the output.
                CopyValueMask(*ws->m_UnwrittenMask, *ws->m_LayerMask);
                InvertValueMask(*ws->m_UnwrittenMask);
            } else {
                BlendLayerValues(*constants.m_DefaultValues, *ws->m_BlendingState.m_DynamicValuesBlending.Get(),
                                 *ws->m_LayerMask, context.additive, out, *ws->m_UnwrittenMask, w);
            }
            // A later layer without clips leaves the outputs as the layers before it made them.
            if (context.rootMotion) {
                // The count is tested because a layer without clips leaves the previous contents
                // in the blending state.
                if (n != 0 && ws->m_BlendingState.m_MotionBlending.Get() != nullptr)
                    BlendLayerMotion(
                        *ws->m_BlendingState.m_MotionBlending, i, context.additive, *output.m_MotionOutput,
                        rootBone && constants.m_LayerRootMotion != nullptr && constants.m_LayerRootMotion[i] != 0,
                        human, layer->m_BodyMask, w);
                else if (i == 0)
                    InitMotionOutput(*output.m_MotionOutput);
            }
            if (context.human) {
                if (n != 0 && ws->m_BlendingState.m_HumanPoseBlending.Get() != nullptr)
                    BlendLayerHumanPose(w, *avatar->m_Human, *ws->m_BlendingState.m_HumanPoseBlending,
                                        layer->m_BodyMask, i, context.additive, *output.m_HumanPoseBaseOutput,
                                        *output.m_HumanPoseOutput);
                else if (i == 0) {
                    // When the first layer has no clips, both poses are reset so that the last
                    // evaluation's pose does not show through.
                    ResetHumanPose(*output.m_HumanPoseOutput);
                    ResetHumanPose(*output.m_HumanPoseBaseOutput);
                }
            }
        }
    }
    // Has to come after the last layer, since a later layer may still write a value that earlier
    // ones left alone.
    CopyMaskedValues(*constants.m_DefaultValues, out, *ws->m_UnwrittenMask);
    if (controller != nullptr && set != nullptr && controllerMemory != nullptr &&
        constants.m_OutputConstant != nullptr && set->m_AdditionalIndexArray != nullptr &&
        !controller->m_Values.IsNull())
        CopyMappedValues(*constants.m_OutputConstant, out, *controller->m_Values.Get(),
                         *controllerMemory->m_Values.Get(), set->m_AdditionalIndexArray);
    // Comes last because it needs the blended motion, the base pose and the foot speeds of all
    // layers.
    if (human && output.m_MotionOutput != nullptr && output.m_HumanPoseBaseOutput != nullptr)
        ApplyFeetPivot(*avatar, input, output, memory, workspace);
}

// Works in two steps. First it shifts this evaluation's motion so that the pivot chosen last time
// stays in place, then it chooses and stores the pivot for the next call. The caller makes sure
// that the motion and the base pose exist.
void ApplyFeetPivot(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output, AvatarMemory& memory,
                    AvatarWorkspace& workspace) {
    MotionOutput& motion = *output.m_MotionOutput;
    // On the first evaluation no pivot has been stored yet, so there is nothing to correct
    // against.
    if (!memory.m_FirstEval) {
        // The old pivot as the blended clips now place it: a point between the two previous feet,
        // found with last time's weight.
        const float4 p =
            motion.m_PrevLeftFootX.t + (motion.m_PrevRightFootX.t - motion.m_PrevLeftFootX.t) * memory.m_PivotWeight;
        float4 d = memory.m_Pivot - p;
        // Height is left out, so the correction only slides the avatar over the ground.
        d.y = 0.0f;
        d.w = 0.0f;
        // The offset is turned and scaled by the motion before it is added, and m_FeetPivotActive
        // sets how much of it applies; 0 leaves the motion unchanged.
        motion.m_DX.t = motion.m_DX.t + QuatRotate(motion.m_DX.q, motion.m_DX.s * (d * input.m_FeetPivotActive));
    }
    const float l = workspace.m_LeftFootSpeedT, r = workspace.m_RightFootSpeedT;
    // Moves the pivot towards the slower foot, with 0 for the left and 1 for the right. Both feet
    // at rest give 0.25 / 0.5 = 0.5; left at rest and right at 2 gives 0.25 / 2.5 = 0.1; the
    // reverse gives 0.9. The added 0.5 keeps the divisor above zero.
    const float weight = ((2.0f * l + 0.5f) * 0.5f) / (l + 0.5f + r);
    memory.m_PivotWeight = weight < 0.0f ? 0.0f : (weight > 1.0f ? 1.0f : weight);
    const float4& t0 = output.m_HumanPoseBaseOutput->m_GoalArray[0].m_X.t;
    const float4& t1 = output.m_HumanPoseBaseOutput->m_GoalArray[1].m_X.t;
    memory.m_Pivot = t0 + (t1 - t0) * memory.m_PivotWeight;
    // Works on a copy, so the motion output keeps its unscaled translation. Only the workspace
    // transform is set here; the stored avatar transform changes in AccumulateRootMotion.
    xform delta = motion.m_DX;
    delta.t = delta.t * avatar.m_Human->m_Scale;
    workspace.m_AvatarX = XFormMul(memory.m_AvatarX, delta);
}

// Takes the root motion out of the bone's animated values. It builds the bone chain from the
// values, notes where the bone ends up, puts motionX at the root and solves for the local
// transform that leaves the bone in the same place. The two poses are scratch space and are
// overwritten. If the chain or the scratch poses do not fit, the values stay as they were.
void RebaseRootMotionBone(const AvatarConstant& avatar, const SkeletonTQSMap* nodeValueIndices, uint32_t nodeCount,
                          const xform& motionX, ValueArray& values, SkeletonPose& localPose, SkeletonPose& globalPose) {
    const Skeleton* chain = avatar.m_RootMotionSkeleton.Get();
    const Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    if (chain == nullptr || skeleton == nullptr || chain->m_Count < 2 || chain->m_Node.IsNull() ||
        localPose.m_Count < chain->m_Count || globalPose.m_Count < chain->m_Count)
        return;
    const uint32_t count = chain->m_Count;
    // The root-motion bone is the last node of the chain and node 0 is its root, which is why at
    // least two nodes are needed.
    const uint32_t bone = count - 1;
    const int32_t boneParent = chain->m_Node[bone].m_ParentId;
    // The parent must come before the bone, as its global transform is computed from the nodes
    // below index bone.
    if (boneParent < 0 || uint32_t(boneParent) >= bone) return;
    // The chain's nodes as avatar nodes: by the stored table, else by their path IDs.
    const int32_t* table =
        avatar.m_RootMotionSkeletonIndexCount == count ? avatar.m_RootMotionSkeletonIndexArray.Get() : nullptr;
    auto avatarNode = [&](uint32_t i) -> int32_t {
        int32_t node =
            table != nullptr ? table[i] : (chain->m_ID.IsNull() ? -1 : FindSkeletonNodeIndex(skeleton, chain->m_ID[i]));
        // A node outside the avatar skeleton is treated like one that was not found.
        return node >= 0 && uint32_t(node) < skeleton->m_Count ? node : -1;
    };
    const SkeletonPose* defaults =
        !avatar.m_DefaultPose.IsNull() ? avatar.m_DefaultPose.Get() : avatar.m_AvatarSkeletonPose.Get();
    static const SkeletonTQSMap kUnbound;
    auto bindingOf = [&](int32_t node) -> const SkeletonTQSMap& {
        return node >= 0 && nodeValueIndices != nullptr && uint32_t(node) < nodeCount ? nodeValueIndices[node]
                                                                                      : kUnbound;
    };
    xform* local = localPose.m_X.Get();
    xform* global = globalPose.m_X.Get();
    // Stops at 1, as the root is set separately below; the unsigned index never passes zero.
    for (uint32_t i = bone; i >= 1; --i) {
        const int32_t node = avatarNode(i);
        const SkeletonTQSMap& b = bindingOf(node);
        xform d;
        if (node >= 0 && defaults != nullptr && uint32_t(node) < defaults->m_Count) d = defaults->m_X[uint32_t(node)];
        // Each component is chosen on its own: a bone with an animated rotation but no position
        // takes the rotation from the values and the position from the default pose.
        local[i].t = b.m_TIndex >= 0 && uint32_t(b.m_TIndex) < values.m_PositionCount
                         ? values.m_PositionValues[b.m_TIndex]
                         : d.t;
        local[i].q = b.m_QIndex >= 0 && uint32_t(b.m_QIndex) < values.m_QuaternionCount
                         ? values.m_QuaternionValues[b.m_QIndex]
                         : d.q;
        local[i].s =
            b.m_SIndex >= 0 && uint32_t(b.m_SIndex) < values.m_ScaleCount ? values.m_ScaleValues[b.m_SIndex] : d.s;
    }
    local[0] = xform();
    SkeletonPoseLocalToGlobal(*chain, localPose, globalPose, count);
    // Copied by value, because the global pose is computed again below.
    const xform boneGlobal = global[bone];
    // Under the moved root the bone keeps its place: its parent's globals are recomputed.
    local[0] = motionX;
    // Passing bone as the count recomputes only the nodes before the bone: in a chain of four,
    // nodes 0 to 2.
    if (avatar.m_RootMotionBoneIndex > 0) SkeletonPoseLocalToGlobal(*chain, localPose, globalPose, bone);
    // The bone's old global transform seen from its parent's new one. With translations only, a
    // motion of 2 along x and a bone at 5 whose parent sits at the root leave a local x of 3.
    local[bone] = XFormInvMul(global[boneParent], boneGlobal);
    // The root goes back to identity before the write-back, so values bound to it do not receive
    // the motion.
    local[0] = xform();
    // Writes back only components that have a bound value. Nodes between root and bone get their
    // own local values again; the bone itself is what changes.
    for (uint32_t i = 0; i < count; ++i) {
        const SkeletonTQSMap& b = bindingOf(avatarNode(i));
        if (b.m_TIndex >= 0 && uint32_t(b.m_TIndex) < values.m_PositionCount)
            values.m_PositionValues[b.m_TIndex] = local[i].t;
        if (b.m_QIndex >= 0 && uint32_t(b.m_QIndex) < values.m_QuaternionCount)
            values.m_QuaternionValues[b.m_QIndex] = local[i].q;
        if (b.m_SIndex >= 0 && uint32_t(b.m_SIndex) < values.m_ScaleCount)
            values.m_ScaleValues[b.m_SIndex] = local[i].s;
    }
}

// Moves the stored avatar transform by the motion of this evaluation. It reads the finished motion
// output, so it belongs after EvaluateLayers, and each call adds the movement once more.
void AccumulateRootMotion(const AvatarConstant& avatar, const AvatarInput*, const AvatarOutput& output,
                          AvatarMemory& memory, const AvatarWorkspace*) {
    if (!AvatarHasRootMotion(avatar) || output.m_MotionOutput == nullptr) return;
    xform delta = output.m_MotionOutput->m_DX;
    // Human motion is scaled by the avatar's m_Scale: a step of 0.5 with scale 0.9 moves the
    // avatar by 0.45. Generic motion is used as it is.
    if (AvatarIsHuman(avatar)) {
        float scale = avatar.m_Human->m_Scale;
        delta.t = delta.t * scale;
    }
    // The delta stands on the right, so it is taken in the avatar's current space: a forward step
    // follows the direction the avatar already faces.
    memory.m_AvatarX = XFormMul(memory.m_AvatarX, delta);
}

}  // namespace kinetra
