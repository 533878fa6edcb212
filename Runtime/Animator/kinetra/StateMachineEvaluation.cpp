/*
 * Advances a state machine by one step and produces, for its current and next state, the weighted
 * clips to play. UpdateStateMachine first evaluates the current state, since the transition
 * conditions test the times this yields, then starts or continues a transition and evaluates the
 * next state. UpdateState gets a state's duration from CollectStateLeaves, which runs a blend tree
 * for each motion set and maps the leaves to clips of the animation set. StateMachineMemory
 * carries indices, times and transition progress from call to call, and the request record also
 * hands a start time to the next state.
 */
#include "Runtime/Animator/kinetra/StateMachineEvaluation.h"

#include <cmath>
#include <limits>

#include "Runtime/Animator/kinetra/AnimationSet.h"
#include "Runtime/Animator/kinetra/ClipConstant.h"
#include "Runtime/Animator/kinetra/ValueArrayOps.h"

namespace kinetra {

namespace {

constexpr float kStateMachinePi = 3.14159265358979f;

const ValueConstant* FindValueConstantByID(const ValueArrayConstant& constant, uint32_t id) {
    int32_t index = FindValueIndex(&constant, id);
    return index >= 0 ? &constant.m_ValueArray[size_t(index)] : nullptr;
}

// On false, out keeps its old value: the ID is unknown or its index lies outside the float
// section.
bool ReadBlendParameter(const ValueArrayConstant& constant, const ValueArray& values, uint32_t id, float& out) {
    const ValueConstant* value = FindValueConstantByID(constant, id);
    if (value == nullptr || value->m_Index >= values.m_FloatCount) return false;
    out = values.m_FloatValues[value->m_Index];
    return true;
}

float ClipLengthAt(const AnimationSet& set, uint32_t leafIndex) {
    if (set.m_ClipConstant == nullptr || leafIndex >= set.m_ClipCount) return 0.0f;
    const ClipMuscleConstant* clip = set.m_ClipConstant[leafIndex].m_Clip;
    return clip != nullptr ? clip->m_StopTime - clip->m_StartTime : 0.0f;
}

// Only the counts are reset; the arrays stay and CollectStateLeaves appends from index 0 again.
void ClearLeafLists(StateOutput& output, uint32_t motionSets) {
    if (output.m_LeafLists == nullptr) return;
    for (uint32_t m = 0; m < motionSets; ++m) output.m_LeafLists[m].m_Count = 0;
}

bool LeafListEmpty(const StateOutput& output, uint32_t m) {
    return output.m_LeafLists == nullptr || output.m_LeafLists[m].m_Count == 0;
}

// Fractional part with the sign of the argument.
float SignedFraction(float x) { return std::fmod(x, 1.0f); }

// Tells whether the step from previous to now crossed the exit time, and by how much in normalized
// time. An exit time above 1 is compared with the full time; up to 1 it is compared with the
// fraction and so can be met in every cycle.
bool TestExitTime(float exitTime, float previous, float now, float& overshoot) {
    if (exitTime > 1.0f) {
        if (previous < exitTime && now >= exitTime) {
            overshoot = now - exitTime;
            return true;
        }
        return false;
    }
    float p = SignedFraction(previous);
    float n = SignedFraction(now);
    // When the fraction wrapped, the step is tried both one cycle back and one cycle on. From 0.9
    // to 1.1, p is 0.9, n 0.1, a -0.1 and b 1.1: an exit time of 0.05 passes the first test with
    // overshoot 0.05, and 0.95 passes the second with overshoot 0.15.
    float a = p <= n ? p : p - 1.0f;
    float b = p <= n ? n : n + 1.0f;
    if (a < exitTime && exitTime <= n) {
        overshoot = n - exitTime;
        return true;
    }
    if (p < exitTime && exitTime <= b) {
        overshoot = b - exitTime;
        return true;
    }
    return false;
}

// Mode 5 tests the exit time and needs no parameter, 1 and 2 test a bool for set or unset, 3 and 4
// compare strictly above or below the threshold, 6 and 7 test equality and inequality. An unknown
// mode or parameter, or an index outside its section, fails the condition.
bool TestCondition(const ConditionConstant& condition, const ValueArray& values, const ValueArrayConstant& constant,
                   float previous, float now, ConditionResult& result) {
    const uint32_t mode = condition.m_ConditionMode;
    if (mode == 5) {
        float overshoot = 0;
        if (!TestExitTime(condition.m_ExitTime, previous, now, overshoot)) return false;
        result.m_Overshoot = overshoot;
        return true;
    }
    if (mode == 0 || mode > 7) return false;
    const ValueConstant* value = FindValueConstantByID(constant, condition.m_EventID);
    if (value == nullptr) return false;
    switch (mode) {
        case 1:
        case 2: {
            if (value->m_Index >= values.m_BoolCount) return false;
            bool set = values.m_BoolValues[value->m_Index] != 0;
            return mode == 1 ? set : !set;
        }
        case 3:
        case 4: {
            float v = 0;
            if (value->m_Type == kFloatType && value->m_Index < values.m_FloatCount)
                v = values.m_FloatValues[value->m_Index];
            else if (value->m_Type == kIntType && value->m_Index < values.m_IntCount)
                v = float(values.m_IntValues[value->m_Index]);
            else
                return false;
            return mode == 3 ? v > condition.m_EventThreshold : v < condition.m_EventThreshold;
        }
        default: {
            // Equality tests read the integer section whatever the value's type; an index outside it fails.
            if (value->m_Index >= values.m_IntCount) return false;
            float v = float(values.m_IntValues[value->m_Index]);
            return mode == 6 ? v == condition.m_EventThreshold : v != condition.m_EventThreshold;
        }
    }
}

// Keeps every weight in [0, 1] for nodes whose parameter is missing: the first child takes all.
void FirstChildTakesAll(float* weights, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) weights[i] = i == 0 ? 1.0f : 0.0f;
}

}  // namespace

int32_t FindStateByID(const StateMachineConstant& machine, uint32_t id) {
    for (uint32_t i = 0; i < machine.m_StateConstantCount; ++i) {
        const StateConstant* state = machine.m_StateConstantArray[i].Get();
        if (state != nullptr && (state->m_PathID == id || state->m_NameID == id)) return int32_t(i);
    }
    return -1;
}

// The ID's range tells where the transition lives: below kAnyStateTransitionBase it indexes the
// state's own list, from there the any-state list, and from kRequestTransitionID on there is no
// constant. Callers must expect null, as for every requested transition.
const TransitionConstant* GetTransitionByID(const StateMachineConstant& machine, const StateConstant* state,
                                            uint32_t id) {
    if (id >= kRequestTransitionID) return nullptr;
    if (id >= kAnyStateTransitionBase) {
        uint32_t index = id - kAnyStateTransitionBase;
        return index < machine.m_AnyStateTransitionConstantCount
                   ? machine.m_AnyStateTransitionConstantArray[index].Get()
                   : nullptr;
    }
    if (state == nullptr || id >= state->m_TransitionConstantCount) return nullptr;
    return state->m_TransitionConstantArray[id].Get();
}

void TestTransitionConditions(const TransitionConstant& transition, const ValueArray& values, float previousTime,
                              float time, ConditionResult& result, const ValueArrayConstant& valueConstant) {
    result.m_Passed = transition.m_ConditionConstantCount != 0;
    result.m_Overshoot = 0;
    for (uint32_t c = 0; c < transition.m_ConditionConstantCount; ++c) {
        // All conditions must pass: the flag is lowered before each one, so an early return leaves
        // it false. A transition without conditions doesn't pass either.
        result.m_Passed = false;
        const ConditionConstant* condition = transition.m_ConditionConstantArray[c].Get();
        if (condition == nullptr) return;
        if (!TestCondition(*condition, values, valueConstant, previousTime, time, result)) return;
        result.m_Passed = true;
    }
}

// --- Blend trees --------------------------------------------------------------------------------------

void ComputeBlend1dWeights(const float* t, uint32_t n, float x, float* weights) {
    if (n == 0) return;
    // Thresholds must ascend. The parameter is clamped to their range, then shared between the two
    // thresholds around it: with 0, 1 and 3 and x = 2.5, child 1 gets (2.5 - 3) / (1 - 3) = 0.25,
    // child 2 gets (2.5 - 1) / (3 - 1) = 0.75 and child 0 nothing.
    float xc = x < t[0] ? t[0] : x;
    if (xc > t[n - 1]) xc = t[n - 1];
    for (uint32_t i = 0; i < n; ++i) {
        float w;
        if (xc >= t[i]) {
            if (i == n - 1) {
                w = 1.0f;
            } else if (xc > t[i + 1]) {
                w = 0.0f;
            } else {
                // Coinciding thresholds: the later child takes the weight, so the two never share 2.
                float span = t[i] - t[i + 1];
                w = span != 0.0f ? (xc - t[i + 1]) / span : 0.0f;
            }
        } else {
            if (i == 0) {
                w = 1.0f;
            } else if (xc < t[i - 1]) {
                w = 0.0f;
            } else {
                float span = t[i] - t[i - 1];
                w = span != 0.0f ? (xc - t[i - 1]) / span : 0.0f;
            }
        }
        weights[i] = w;
    }
}

// Picks the child nearest in direction on each side of (x, y) and weights the triangle they form
// with the centre. With children at (0, 0), (0, 1) and (1, 0) and the input (0.25, 0.5), b is the
// second child, a the third, and the weights in child order are 0.25, 0.5 and 0.25.
void ComputeSimpleDirectionalWeights(const Vector2f* p, uint32_t n, float x, float y, float* weights) {
    for (uint32_t i = 0; i < n; ++i) weights[i] = 0.0f;
    if (n == 0) return;
    if (n == 1) {
        weights[0] = 1.0f;
        return;
    }
    if (x == 0.0f && y == 0.0f) {
        for (uint32_t i = 0; i < n; ++i)
            if (p[i].x == 0.0f && p[i].y == 0.0f) {
                weights[i] = 1.0f;
                return;
            }
        for (uint32_t i = 0; i < n; ++i) weights[i] = 1.0f / float(n);
        return;
    }
    int32_t centre = -1, a = -1, b = -1;
    float bestA = -100000.0f, bestB = -100000.0f;
    for (uint32_t i = 0; i < n; ++i) {
        if (p[i].x == 0.0f && p[i].y == 0.0f) {
            if (centre >= 0) {
                for (uint32_t k = 0; k < n; ++k) weights[k] = 0.0f;
                return;
            }
            centre = int32_t(i);
            continue;
        }
        // The length isn't 0, as children at the origin were skipped above. Dividing by it makes
        // dot depend on the child's direction alone, so a far child doesn't win over one at a
        // smaller angle.
        float length = std::sqrt(p[i].x * p[i].x + p[i].y * p[i].y);
        float ux = p[i].x / length, uy = p[i].y / length;
        float dot = ux * x + uy * y;
        float cross = ux * y - uy * x;
        if (cross > 0.0f) {
            if (dot > bestA) {
                bestA = dot;
                a = int32_t(i);
            }
        } else if (dot > bestB) {
            bestB = dot;
            b = int32_t(i);
        }
    }
    // The centre keeps all the weight when only one side has a child.
    float wC = 1.0f;
    if (a >= 0 && b >= 0) {
        const Vector2f& A = p[a];
        const Vector2f& B = p[b];
        float det = A.x * B.y - A.y * B.x;
        // Two children on one line through the centre: no triangle, the centre (or all) take it.
        if (det != 0.0f) {
            // Cramer's rule solves wA * A + wB * B = (x, y), and the centre takes the rest.
            float wA = (B.y * x - B.x * y) / det;
            float wB = (A.x * y - A.y * x) / det;
            wC = 1.0f - wA - wB;
            // Past the edge between A and B the two are scaled to a sum of 1, so wA = wB = 1
            // become 0.5 each.
            if (wC < 0.0f) {
                float sum = wA + wB;
                wA /= sum;
                wB /= sum;
                wC = 0.0f;
            } else if (wC > 1.0f) {
                wC = 1.0f;
                wA = wB = 0.0f;
            }
            weights[a] = wA;
            weights[b] = wB;
        }
    }
    if (centre >= 0) {
        weights[centre] = wC;
    } else {
        // Without a centre its share is spread over all children, a and b included, which keeps
        // the sum at 1.
        for (uint32_t i = 0; i < n; ++i) weights[i] += wC / float(n);
    }
}

namespace {
// Gives the weight that neighbour j leaves to child i: 1 minus the scaled projection of the
// input's offset from i on the stored pair vector. The offset is an angle at inputs[2 * i] and a
// length difference at inputs[2 * i + 1]. Missing pair data gives 1, which is no limit.
float FreeformPairWeight(const Blend2dDataConstant& data, uint32_t i, uint32_t j, float x, float y,
                         const float* inputs) {
    const uint32_t n = data.m_ChildCount;
    const uint64_t k = uint64_t(j) * n + i;
    if (k >= data.m_ChildPairVectorCount || k >= data.m_ChildPairAvgMagInvCount) return 1.0f;
    const Vector2f* positions = data.m_ChildPositionArray.Get();
    float e = data.m_ChildPairVectorArray[k].x;
    float f = data.m_ChildPairVectorArray[k].y;
    float c = data.m_ChildPairAvgMagInvArray[k];
    float l = inputs[2 * i];
    bool pi0 = positions[i].x == 0.0f && positions[i].y == 0.0f;
    bool pj0 = positions[j].x == 0.0f && positions[j].y == 0.0f;
    // A child at the origin has no angle, so the stored one is replaced by the angle between the
    // input and the other child. With i there, l is 0 and the angle only enlarges the denominator;
    // with j there, l equals e and the angular part counts in full.
    if (pi0)
        e = inputs[2 * j];
    else if (pj0)
        e = inputs[2 * i];
    else if (e == 0.0f || (x == 0.0f && y == 0.0f))
        l = e;
    float denominator = e * e + f * f;
    if (denominator == 0.0f) return 1.0f;
    return 1.0f - (e * l + f * c * inputs[2 * i + 1]) / denominator;
}
}  // namespace

// Weights children by angle and magnitude rather than by position. The inputs array must hold two
// floats per child and is filled for all children before FreeformPairWeight runs, as that can also
// read the entry of neighbour j. Without children or positions nothing is written.
void ComputeFreeformDirectionalWeights(const Blend2dDataConstant& data, float x, float y, float* weights,
                                       float* inputs) {
    const uint32_t n = data.m_ChildCount;
    if (n == 0 || data.m_ChildPositionArray.IsNull()) return;
    const Vector2f* p = data.m_ChildPositionArray.Get();
    const float* magnitudes = data.m_ChildMagnitudeArray.Get();
    float length = std::sqrt(x * x + y * y);
    for (uint32_t i = 0; i < n; ++i) {
        float angle = 0.0f;
        float pl = std::sqrt(p[i].x * p[i].x + p[i].y * p[i].y);
        if (length != 0.0f && pl != 0.0f) {
            float c = (p[i].x * x + p[i].y * y) / (length * pl);
            // Rounding can push the cosine slightly past 1 or -1, where acos gives NaN.
            c = c < -1.0f ? -1.0f : (c > 1.0f ? 1.0f : c);
            angle = std::acos(c);
            if (p[i].x * y - p[i].y * x < 0.0f) angle = -angle;
        }
        inputs[2 * i] = angle;
        float m = magnitudes != nullptr && i < data.m_ChildMagnitudeCount ? magnitudes[i] : 0.0f;
        inputs[2 * i + 1] = length - m;
    }
    float sum = 0.0f;
    for (uint32_t i = 0; i < n; ++i) {
        // Turning away alone costs weight: 1 when the input points along the child, 0.5 at a right
        // angle, 0 when opposite. Neighbours can only lower this.
        float w = 1.0f - std::fabs(inputs[2 * i]) / kStateMachinePi;
        if (i < data.m_ChildNeighborListCount) {
            const MotionNeighborList& list = data.m_ChildNeighborListArray[i];
            for (uint32_t k = 0; k < list.m_NeighborCount; ++k) {
                uint32_t j = list.m_NeighborArray[k];
                if (j >= n) continue;
                float h = FreeformPairWeight(data, i, j, x, y, inputs);
                if (h <= 0.0f) {
                    w = 0.0f;
                    break;
                }
                if (h < w) w = h;
            }
        }
        weights[i] = w;
        sum += w;
    }
    if (sum > 0.0f) {
        for (uint32_t i = 0; i < n; ++i) weights[i] *= 1.0f / sum;
    } else {
        for (uint32_t i = 0; i < n; ++i) weights[i] = 1.0f / float(n);
    }
}

// Works like ComputeFreeformDirectionalWeights but on plain positions: inputs now holds the x and
// y offsets from each child.
void ComputeFreeformCartesianWeights(const Blend2dDataConstant& data, float x, float y, float* weights, float* inputs) {
    const uint32_t n = data.m_ChildCount;
    if (n == 0 || data.m_ChildPositionArray.IsNull()) return;
    const Vector2f* p = data.m_ChildPositionArray.Get();
    for (uint32_t i = 0; i < n; ++i) {
        inputs[2 * i] = x - p[i].x;
        inputs[2 * i + 1] = y - p[i].y;
    }
    float sum = 0.0f;
    for (uint32_t i = 0; i < n; ++i) {
        float w = 1.0f;
        if (i < data.m_ChildNeighborListCount) {
            const MotionNeighborList& list = data.m_ChildNeighborListArray[i];
            for (uint32_t k = 0; k < list.m_NeighborCount; ++k) {
                uint32_t j = list.m_NeighborArray[k];
                if (j == i || j >= n) continue;
                uint64_t pair = uint64_t(j) * n + i;
                if (pair >= data.m_ChildPairVectorCount || pair >= data.m_ChildPairAvgMagInvCount) continue;
                const Vector2f& v = data.m_ChildPairVectorArray[pair];
                // Falls linearly along the vector to the neighbour. With vector (2, 0), factor
                // 0.25 and an offset of (0.5, 0), h = 1 - 0.5 * 2 * 0.25 = 0.75.
                float h = 1.0f - (inputs[2 * i] * v.x + inputs[2 * i + 1] * v.y) * data.m_ChildPairAvgMagInvArray[pair];
                if (h < 0.0f) {
                    w = 0.0f;
                    break;
                }
                if (h < w) w = h;
            }
        }
        weights[i] = w;
        sum += w;
    }
    // A zero sum (only from degenerate pair data) would divide by 0: share equally instead.
    if (sum > 0.0f) {
        for (uint32_t i = 0; i < n; ++i) weights[i] *= 1.0f / sum;
    } else {
        for (uint32_t i = 0; i < n; ++i) weights[i] = 1.0f / float(n);
    }
}

// Spreads weight from node 0 down in one pass, which needs children to have higher indices than
// their parent. Leaves with a positive weight are appended in node order until the output is full.
// The output's m_Duration is added to, so the caller must zero it; the return value is the number
// of leaves written.
uint32_t EvaluateBlendTreeNodes(const BlendTreeConstant& tree, const BlendTreeInput& input, BlendTreeOutput& output,
                                BlendTreeWorkspace& ws, const AnimationSet& set, uint32_t indexOffset) {
    const uint32_t nodeCount = tree.m_NodeCount < ws.m_NodeCapacity ? tree.m_NodeCount : ws.m_NodeCapacity;
    if (nodeCount == 0) return 0;
    for (uint32_t k = 0; k < nodeCount; ++k) ws.m_NodeWeights[k] = 0.0f;
    ws.m_NodeWeights[0] = 1.0f;
    uint32_t leafOrdinal = 0, written = 0;
    for (uint32_t k = 0; k < nodeCount; ++k) {
        const BlendTreeNodeConstant* node = tree.m_NodeArray[k].Get();
        if (node == nullptr) continue;
        const float nodeWeight = ws.m_NodeWeights[k];
        if (node->m_ClipID != 0xFFFFFFFFu) {
            if (nodeWeight > 0.0f && written < output.m_Capacity) {
                // The node's m_Duration scales the clip's length and its sign gives the direction:
                // a clip of length 2 with -0.5 gives d = -1, so the leaf is reversed and, at
                // weight 0.25, adds 0.25 to the total.
                float d = ClipLengthAt(set, indexOffset + leafOrdinal) * node->m_Duration;
                BlendTreeLeaf& leaf = output.m_Leaves[written++];
                leaf.m_Weight = nodeWeight;
                leaf.m_ClipID = int32_t(node->m_ClipID);
                leaf.m_Reverse = d < 0.0f;
                leaf.m_Mirror = node->m_Mirror;
                leaf.m_CycleOffset = node->m_CycleOffset;
                output.m_Duration += std::fabs(d) * nodeWeight;
            }
            // Leaves that don't play count too, or the later ones would read the length of the
            // wrong clip.
            ++leafOrdinal;
            continue;
        }
        const uint32_t children = node->m_ChildCount < ws.m_NodeCapacity ? node->m_ChildCount : ws.m_NodeCapacity;
        if (children == 0 || node->m_ChildIndices.IsNull()) continue;
        float x = 0, y = 0;
        bool found = ReadBlendParameter(*input.m_ValueConstant, *input.m_Values, node->m_BlendEventID, x);
        if (found && node->m_BlendType != kSimple1D)
            found = ReadBlendParameter(*input.m_ValueConstant, *input.m_Values, node->m_BlendEventYID, y);
        float* weights = ws.m_ChildWeights;
        if (!found) {
            FirstChildTakesAll(weights, children);
        } else if (node->m_BlendType == kSimple1D) {
            const Blend1dDataConstant* data = node->m_Blend1dData.Get();
            if (data != nullptr && data->m_ChildCount >= children && !data->m_ChildThresholdArray.IsNull())
                ComputeBlend1dWeights(data->m_ChildThresholdArray.Get(), children, x, weights);
            else
                FirstChildTakesAll(weights, children);
        } else {
            // The count must match exactly here: the freeform functions write m_ChildCount weights
            // and use that count as the row length of the pair tables.
            const Blend2dDataConstant* data = node->m_Blend2dData.Get();
            if (data == nullptr || data->m_ChildCount != children || data->m_ChildPositionArray.IsNull())
                FirstChildTakesAll(weights, children);
            else if (node->m_BlendType == kSimpleDirectional2D)
                ComputeSimpleDirectionalWeights(data->m_ChildPositionArray.Get(), children, x, y, weights);
            else if (node->m_BlendType == kFreeformDirectional2D)
                ComputeFreeformDirectionalWeights(*data, x, y, weights, ws.m_ChildInputs);
            else if (node->m_BlendType == kFreeformCartesian2D)
                ComputeFreeformCartesianWeights(*data, x, y, weights, ws.m_ChildInputs);
        }
        for (uint32_t l = 0; l < children; ++l) {
            uint32_t child = node->m_ChildIndices[l];
            // Requiring child > k means that the child hasn't been visited yet, so its weight
            // arrives in time. Weights multiply down the tree: 0.5 of a node at 0.25 gives 0.125.
            if (child < nodeCount && child > k) ws.m_NodeWeights[child] = weights[l] * nodeWeight;
        }
    }
    return written;
}

void EvaluateBlendTree(const BlendTreeConstant& tree, const BlendTreeInput& input, BlendTreeOutput& output,
                       BlendTreeWorkspace& workspace, const AnimationSet& set, uint32_t indexOffset) {
    // A clip ID of -1 ends the list for readers, so leaves of an earlier call must not remain.
    for (uint32_t i = 0; i < output.m_Capacity; ++i) output.m_Leaves[i].m_ClipID = -1;
    output.m_Duration = 0;
    if (tree.m_NodeCount != 0 && EvaluateBlendTreeNodes(tree, input, output, workspace, set, indexOffset) != 0) return;
    // With no leaf written the duration is 1, so the state's normalized time can still advance.
    output.m_Duration = 1.0f;
}

// Evaluates the state's tree for each motion set, appends its leaves to the lists in result and
// returns the duration before the state's speed is applied. The lists must have been cleared
// first, which UpdateState does.
float CollectStateLeaves(const StateConstant& state, StateResult& result, BlendTreeSet& trees,
                         const ValueArrayConstant& valueConstant, const StateMachineInput& input,
                         const AnimationSet& set) {
    float duration = 0.0f;
    uint32_t motionSets = state.m_BlendTreeConstantIndexCount;
    if (motionSets > trees.m_MotionSetCount) motionSets = trees.m_MotionSetCount;
    const int32_t* treeIndices = state.m_BlendTreeConstantIndexArray.Get();
    const LeafInfoConstant* leafInfos = state.m_LeafInfoArray.Get();
    if (treeIndices == nullptr) return 0.0f;
    auto treeOf = [&](uint32_t m) -> const BlendTreeConstant* {
        int32_t index = treeIndices[m];
        if (index < 0 || uint32_t(index) >= state.m_BlendTreeCount) return nullptr;
        return state.m_BlendTreeConstantArray[uint32_t(index)].Get();
    };
    for (uint32_t m = 0; m < motionSets; ++m) {
        const BlendTreeConstant* tree = treeOf(m);
        if (tree == nullptr) continue;
        const uint32_t indexOffset = leafInfos != nullptr ? leafInfos[m].m_IndexOffset : 0;
        BlendTreeInput& treeInput = trees.m_Inputs[m];
        treeInput.m_ValueConstant = &valueConstant;
        treeInput.m_Values = input.m_Values;
        BlendTreeOutput& out = trees.m_Outputs[m];
        EvaluateBlendTree(*tree, treeInput, out, trees.m_Workspaces[m], set, indexOffset);

        LeafList* list = result.m_Output->m_LeafLists != nullptr ? &result.m_Output->m_LeafLists[m] : nullptr;
        const uint32_t* ids = leafInfos != nullptr ? leafInfos[m].m_IDArray.Get() : nullptr;
        const uint32_t idCount = leafInfos != nullptr ? leafInfos[m].m_Count : 0;
        // Leaves come in node order, so the search resumes after the last match. Repeated clip IDs
        // then get entries of their own: with IDs 5, 7, 5 the leaves 5 and 5 map to positions 0
        // and 2.
        uint32_t searchFrom = 0;
        bool exhausted = false;
        for (uint32_t s = 0; list != nullptr && s < out.m_Capacity && out.m_Leaves[s].m_ClipID != -1; ++s) {
            if (exhausted) break;
            const BlendTreeLeaf& leaf = out.m_Leaves[s];
            uint32_t p = searchFrom;
            while (p < idCount && ids[p] != uint32_t(leaf.m_ClipID)) ++p;
            // An ID not found ends the matching, so this and all later leaves of the motion set
            // are left out.
            if (p >= idCount) {
                exhausted = true;
                continue;
            }
            searchFrom = p + 1;
            if (list->m_Count >= list->m_Capacity) continue;
            uint32_t at = list->m_Count++;
            list->m_ClipIndex[at] = int32_t(indexOffset + p);
            list->m_Weight[at] = leaf.m_Weight;
            // Two reversals cancel: a reversed leaf in a state with negative speed plays forwards.
            // Mirroring combines in the same way.
            list->m_Reverse[at] = uint8_t(leaf.m_Reverse != (state.m_Speed < 0.0f));
            list->m_Mirror[at] = uint8_t(leaf.m_Mirror != state.m_Mirror);
            list->m_CycleOffset[at] = leaf.m_CycleOffset + state.m_CycleOffset;
        }
        // Each later motion set with a tree covers part of this one. With weights 1 and 0.25 and
        // durations 2 and 4, the first adds 0.75 * 2 = 1.5 and the second 4 * 0.25 = 1, giving
        // 2.5.
        float factor = 1.0f;
        for (uint32_t k = m + 1; k < motionSets; ++k)
            if (treeOf(k) != nullptr) factor *= 1.0f - input.m_MotionSetWeights[k];
        duration += factor * (out.m_Duration * input.m_MotionSetWeights[m]);
    }
    return duration;
}

// --- States and state machines ------------------------------------------------------------------------

void UpdateState(const ValueArrayConstant& valueConstant, const StateConstant& state, const StateMachineInput& input,
                 StateMachineMemory& memory, StateResult& result, BlendTreeSet& trees, bool isCurrent,
                 const AnimationSet& set) {
    StateOutput& output = *result.m_Output;
    ClearLeafLists(output, trees.m_MotionSetCount);
    output.m_IKOnFeet = state.m_IKOnFeet;
    float blended = CollectStateLeaves(state, result, trees, valueConstant, input, set);
    // Speed 0 freezes the state: an infinite duration (never 0/0, even for an empty state).
    float duration =
        state.m_Speed != 0.0f ? blended / std::fabs(state.m_Speed) : std::numeric_limits<float>::infinity();
    result.m_Duration = duration;
    // Keeps a duration of 0 from dividing by zero. In the usual case, a blended length of 2 at
    // speed -0.5 lasts 4, and a delta of 0.1 moves the normalized time by 0.025.
    const float divisor = duration != 0.0f ? duration : 1.0f;
    const float step = input.m_DeltaTime / divisor;
    StateRequest& request = *input.m_Request;
    float time;
    // An active flag with state ID 0 means that the request holds a start time for this state; a
    // nonzero ID is a jump to another state, and this one just runs on.
    if (!memory.m_ActiveGotoState || request.m_StateID != 0) {
        float previous = isCurrent ? memory.m_CurrentStatePreviousTime : memory.m_NextStatePreviousTime;
        time = previous + step;
        output.m_PreviousTime = previous;
    } else {
        // The offset is in the unit of the duration, so it is divided to become normalized.
        // Clearing the flag below makes the start time count once.
        time = request.m_NormalizedTime + request.m_TimeOffset / divisor;
        output.m_PreviousTime = time - step;
        memory.m_ActiveGotoState = false;
        request.m_TimeOffset = 0;
    }
    output.m_Time = time;
    if (isCurrent) {
        memory.m_CurrentStatePreviousTime = time;
        memory.m_CurrentStateDuration = duration;
    } else {
        memory.m_NextStatePreviousTime = time;
        memory.m_NextStateDuration = duration;
    }
}

// Runs one step in a fixed order: current state, request, conditions, next state, completion. The
// left output belongs to the state that was current on entry, the right one to the next state, and
// m_BlendFactor is the share of the right.
void UpdateStateMachine(const StateMachineConstant& machine, const StateMachineInput& input, StateMachineOutput& output,
                        StateMachineMemory& memory, StateMachineWorkspace& workspace, const AnimationSet& set) {
    const uint32_t motionSets = output.m_MotionSetCount;
    float* autoWeights = memory.m_MotionSetAutoWeightArray.Get();
    output.m_BlendFactor = 0;
    ClearLeafLists(output.m_Left, motionSets);
    ClearLeafLists(output.m_Right, motionSets);
    if (machine.m_StateConstantCount == 0 || memory.m_CurrentStateIndex >= machine.m_StateConstantCount) {
        for (uint32_t m = 0; autoWeights != nullptr && m < memory.m_MotionSetCount; ++m) autoWeights[m] = 0;
        return;
    }
    const ValueArrayConstant& valueConstant = *workspace.m_ValueConstant;
    const ValueArray& values = *input.m_Values;
    StateRequest& request = *input.m_Request;
    BlendTreeSet& trees = *workspace.m_BlendTrees;

    const uint32_t c = memory.m_CurrentStateIndex;
    const StateConstant* current = machine.m_StateConstantArray[c].Get();
    const bool wasInTransition = memory.m_InTransition;
    const TransitionConstant* running =
        wasInTransition ? GetTransitionByID(machine, current, memory.m_TransitionId) : nullptr;

    StateResult currentResult{0, &output.m_Left};
    UpdateState(valueConstant, *current, input, memory, currentResult, trees, true, set);
    const float currentDuration = currentResult.m_Duration;
    for (uint32_t m = 0; autoWeights != nullptr && m < motionSets; ++m)
        autoWeights[m] = LeafListEmpty(output.m_Left, m) ? 0.0f : 1.0f;

    bool requestStarted = false;
    // A script's request goes before the conditions. An unknown state ID starts nothing here and
    // leaves the request as it is.
    if (memory.m_ActiveGotoState && request.m_StateID != 0) {
        int32_t found = FindStateByID(machine, request.m_StateID);
        if (found >= 0) {
            memory.m_ActiveGotoState = false;
            memory.m_InTransition = true;
            memory.m_NextStateIndex = uint32_t(found);
            memory.m_TransitionId = kRequestTransitionID;
            memory.m_TransitionDuration = request.m_TransitionDuration;
            memory.m_TransitionOffset = request.m_NormalizedTime;
            memory.m_TransitionTime = request.m_TransitionTime;
            memory.m_NextStatePreviousTime = request.m_TransitionTime + request.m_NormalizedTime;
            memory.m_InInterruptedTransition = wasInTransition;
            requestStarted = true;
        }
    }

    ConditionResult conditions;
    bool taken = false;
    // Conditions can't interrupt a requested transition, whose ID stays in memory until completion
    // resets it to 0. Another request can still replace it.
    if (!requestStarted && memory.m_TransitionId != kRequestTransitionID) {
        // Candidates: any-state transitions first, then the state's own, as far as the running
        // transition lets them interrupt it.
        uint32_t anyLimit = machine.m_AnyStateTransitionConstantCount;
        uint32_t stateLimit = current != nullptr ? current->m_TransitionConstantCount : 0;
        if (memory.m_InTransition) {
            if (running != nullptr && running->m_Atomic) {
                anyLimit = stateLimit = 0;
            } else if (memory.m_TransitionId < kAnyStateTransitionBase) {
                // One of the state's own transitions yields to all any-state ones and to those
                // listed before it: with ID 2 running, 0 and 1 can interrupt.
                if (memory.m_TransitionId < stateLimit) stateLimit = memory.m_TransitionId;
            } else {
                // An any-state transition yields only to any-state ones listed before it.
                uint32_t index = memory.m_TransitionId - kAnyStateTransitionBase;
                if (index < anyLimit) anyLimit = index;
                stateLimit = 0;
            }
        }
        for (int pass = 0; pass < 2 && !taken; ++pass) {
            const bool anyState = pass == 0;
            const uint32_t limit = anyState ? anyLimit : stateLimit;
            for (uint32_t j = 0; j < limit && !taken; ++j) {
                const TransitionConstant* t = anyState ? machine.m_AnyStateTransitionConstantArray[j].Get()
                                                       : current->m_TransitionConstantArray[j].Get();
                if (t == nullptr) continue;
                TestTransitionConditions(*t, values, output.m_Left.m_PreviousTime, output.m_Left.m_Time, conditions,
                                         valueConstant);
                if (!conditions.m_Passed) continue;
                if (t->m_DestinationState == c && !t->m_CanTransitionToSelf) continue;
                if (t->m_DestinationState >= machine.m_StateConstantCount) continue;
                taken = true;
                memory.m_InTransition = true;
                memory.m_NextStateIndex = t->m_DestinationState;
                memory.m_TransitionId = anyState ? kAnyStateTransitionBase + j : j;
                memory.m_TransitionDuration = t->m_TransitionDuration;
                memory.m_TransitionOffset = t->m_TransitionOffset;
                memory.m_TransitionTime = 0;
                memory.m_InInterruptedTransition = wasInTransition;
                // State ID 0 with the flag set hands the start time to UpdateState for the next
                // state, which consumes it later in this call. The overshoot becomes time through
                // the current duration: 0.05 of a state lasting 2 is 0.1, and a next state lasting
                // 4 starts 0.025 further on.
                memory.m_ActiveGotoState = true;
                request.m_StateID = 0;
                request.m_NormalizedTime = memory.m_TransitionOffset;
                // An infinite (frozen) duration with no overshoot hands over no offset.
                request.m_TimeOffset =
                    conditions.m_Overshoot != 0.0f ? conditions.m_Overshoot * memory.m_CurrentStateDuration : 0.0f;
                if (!std::isfinite(request.m_TimeOffset)) request.m_TimeOffset = 0.0f;
            }
        }
    }

    if (!memory.m_InTransition || memory.m_NextStateIndex >= machine.m_StateConstantCount) {
        memory.m_InTransition = false;
        return;
    }

    float step = 0.0f;
    // A transition just taken from its conditions gets no step, only the overshoot past an exit
    // time, if there is one.
    if (!taken) step = input.m_DeltaTime / (currentDuration != 0.0f ? currentDuration : 1.0f);
    // Transition durations are fractions of the current state's duration. A delta of 0.1 in a
    // state lasting 2 is a step of 0.05, and a transition duration of 0.25 makes that 0.2 of the
    // way; with a transition duration of 0, a transition starting at 0 completes in this call.
    float increment =
        memory.m_TransitionDuration == 0.0f ? 1.0f : (step + conditions.m_Overshoot) / memory.m_TransitionDuration;
    memory.m_TransitionTime += increment;
    float blend = memory.m_TransitionTime;
    output.m_BlendFactor = blend < 0.0f ? 0.0f : (blend > 1.0f ? 1.0f : blend);

    const StateConstant* next = machine.m_StateConstantArray[memory.m_NextStateIndex].Get();
    StateResult nextResult{0, &output.m_Right};
    UpdateState(valueConstant, *next, input, memory, nextResult, trees, false, set);

    // A motion set played by one side only fades with the transition: at blend 0.3 it gets 0.7 if
    // only the left has leaves and 0.3 if only the right has. With both it stays at 1, with
    // neither at 0.
    for (uint32_t m = 0; autoWeights != nullptr && m < motionSets; ++m) {
        bool left = !LeafListEmpty(output.m_Left, m);
        bool right = !LeafListEmpty(output.m_Right, m);
        if (left && !right) autoWeights[m] = 1.0f - output.m_BlendFactor;
        if (!left && right) autoWeights[m] = output.m_BlendFactor;
    }

    if (memory.m_TransitionTime >= 1.0f) {
        // Looked up before the ID is reset below; a requested transition gives null and so uses up
        // no trigger.
        const TransitionConstant* finished = GetTransitionByID(machine, current, memory.m_TransitionId);
        for (uint32_t k = 0; finished != nullptr && k < finished->m_ConditionConstantCount; ++k) {
            const ConditionConstant* condition = finished->m_ConditionConstantArray[k].Get();
            if (condition == nullptr || condition->m_ConditionMode != 1) continue;
            const ValueConstant* value = FindValueConstantByID(valueConstant, condition->m_EventID);
            if (value == nullptr || value->m_Type != kTriggerType) continue;
            // The values themselves aren't changed here: a trigger the transition tested for being
            // set is marked for reset, and only now that the transition is complete.
            if (workspace.m_TriggerReset != nullptr && value->m_Index < values.m_BoolCount)
                workspace.m_TriggerReset[value->m_Index] = 1;
        }
        memory.m_InTransition = false;
        memory.m_TransitionTime = 0;
        memory.m_TransitionId = 0;
        memory.m_TransitionDuration = 0;
        memory.m_TransitionOffset = 0;
        memory.m_InInterruptedTransition = false;
        memory.m_CurrentStateIndex = memory.m_NextStateIndex;
        memory.m_CurrentStatePreviousTime = memory.m_NextStatePreviousTime;
        memory.m_CurrentStateDuration = memory.m_NextStateDuration;
        // This call's result still lies in the right output, so the blend factor is 1 although the
        // memory already names that state as current.
        output.m_BlendFactor = 1.0f;
    }
}

}  // namespace kinetra
