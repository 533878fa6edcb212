/*
 * Allocates and frees the per-controller animation set and the working memory used to sample its
 * clips. CreateAnimationSet sizes its arrays from the controller and the clip count, then walks
 * layers, state machines, states and blend trees to size the blending. CreateAnimationSetMemory
 * reads a set's clip entries, so these must be filled in before it runs. Each destroy function
 * needs the allocator that its create function was given.
 */
#include "Runtime/Animator/kinetra/AnimationSet.h"

#include "Runtime/Animator/kinetra/Allocator.h"
#include "Runtime/Animator/kinetra/BindingNames.h"
#include "Runtime/Animator/kinetra/ClipConstant.h"
#include "Runtime/Animator/kinetra/ClipSampling.h"
#include "Runtime/Animator/kinetra/ValueArrayOps.h"

namespace kinetra {

namespace {
// Children come after their parents (checked when the constant loads), so the recursion ends.
uint32_t NodeLeafCount(const BlendTreeConstant& tree, uint32_t index) {
    const BlendTreeNodeConstant& node = *tree.m_NodeArray[index].Get();
    // A node with a clip counts as one leaf itself, before its children are considered.
    uint32_t count = node.m_ClipID != 0xFFFFFFFFu ? 1 : 0;
    const uint32_t* children = node.m_ChildIndices.Get();
    if (children == nullptr) return count;
    if (node.m_BlendType == kSimple1D) {
        // At most two neighbouring children of a 1D blend are weighted at once.
        uint32_t previous = 0;
        // Keeps the largest sum of two neighbours instead of the total: children with 1, 3 and 2
        // leaves give max(1, 1+3, 3+2) = 5. A child index outside the tree counts as 0.
        for (uint32_t c = 0; c < node.m_ChildCount; ++c) {
            uint32_t d = children[c] < tree.m_NodeCount ? NodeLeafCount(tree, children[c]) : 0;
            if (previous + d > count) count = previous + d;
            previous = d;
        }
    } else {
        // Children of the other blend types may all carry weight together, so their leaves add up:
        // 1, 3 and 2 give 6.
        for (uint32_t c = 0; c < node.m_ChildCount; ++c)
            if (children[c] < tree.m_NodeCount) count += NodeLeafCount(tree, children[c]);
    }
    return count;
}
}  // namespace

// Node 0 is taken as the root; a tree without nodes has no leaves.
uint32_t GetBlendTreeMaxLeafCount(const BlendTreeConstant& tree) {
    if (tree.m_NodeCount == 0 || tree.m_NodeArray.IsNull()) return 0;
    return NodeLeafCount(tree, 0);
}

// Returns a set with its arrays allocated but its clip entries not yet bound, or null when an
// allocation fails. A null controller is allowed and gives no layers and no additional values.
AnimationSet* CreateAnimationSet(const ControllerConstant* controller, uint32_t clipCount,
                                 memory::Allocator& allocator) {
    AnimationSet* set = allocator.Construct<AnimationSet>();
    if (set == nullptr) return nullptr;
    set->m_LayerCount = controller != nullptr ? controller->m_LayerCount : 0;
    set->m_ClipCount = clipCount;
    const ValueArrayConstant* values = controller != nullptr ? controller->m_Values.Get() : nullptr;
    set->m_AdditionalCount = values != nullptr ? values->m_Count : 0;
    bool ok = true;
    // ConstructArray also returns null for a count of zero, so the zero test is needed to keep an
    // empty set from being treated as a failed one.
    if (clipCount != 0) ok = (set->m_ClipConstant = allocator.ConstructArray<AnimationSetClip>(clipCount)) != nullptr;
    if (ok && set->m_AdditionalCount != 0) {
        set->m_AdditionalIndexArray = allocator.ConstructArray<int32_t>(set->m_AdditionalCount);
        ok = set->m_AdditionalIndexArray != nullptr;
        // ConstructArray leaves the integers at 0, which as an index would mean the first element;
        // -1 cannot be mistaken for one.
        for (uint32_t i = 0; ok && i < set->m_AdditionalCount; ++i) set->m_AdditionalIndexArray[i] = -1;
    }
    if (ok && set->m_LayerCount != 0)
        ok = (set->m_LayerMaskArray = allocator.ConstructArray<ValueArrayMask*>(set->m_LayerCount)) != nullptr;
    // DestroyAnimationSet copes with arrays that are still null, so a partly built set can be
    // handed to it.
    if (!ok) {
        DestroyAnimationSet(set, allocator);
        return nullptr;
    }

    // Holds the largest leaf count of a single blend tree, not a sum over trees. The controller is
    // not null inside the loop, because without one the layer count is 0.
    uint32_t leaves = 0;
    for (uint32_t l = 0; l < set->m_LayerCount; ++l) {
        const LayerConstant* layer = controller->m_LayerArray[l].Get();
        if (layer == nullptr || layer->m_StateMachineIndex == 0xFFFFFFFFu ||
            layer->m_StateMachineIndex >= controller->m_StateMachineCount)
            continue;
        const StateMachineConstant* machine = controller->m_StateMachineArray[layer->m_StateMachineIndex].Get();
        for (uint32_t s = 0; machine != nullptr && s < machine->m_StateConstantCount; ++s) {
            const StateConstant* state = machine->m_StateConstantArray[s].Get();
            for (uint32_t b = 0; state != nullptr && b < state->m_BlendTreeCount; ++b) {
                const BlendTreeConstant* tree = state->m_BlendTreeConstantArray[b].Get();
                if (tree == nullptr) continue;
                uint32_t count = GetBlendTreeMaxLeafCount(*tree);
                if (count > leaves) leaves = count;
            }
        }
    }
    // Twice the largest leaf count, but at least 2: 0 or 1 leaves give 2, and 5 leaves give 10.
    set->m_MaxBlendState = leaves * 2 < 2 ? 2 : leaves * 2;
    return set;
}

// What the arrays point to is freed before the arrays themselves. The clips that the entries refer
// to are not freed here; the set only points to them.
void DestroyAnimationSet(AnimationSet* set, memory::Allocator& allocator) {
    if (set == nullptr) return;
    for (uint32_t l = 0; set->m_LayerMaskArray != nullptr && l < set->m_LayerCount; ++l)
        DestroyValueArrayMask(set->m_LayerMaskArray[l], allocator);
    for (uint32_t c = 0; set->m_ClipConstant != nullptr && c < set->m_ClipCount; ++c) {
        AnimationSetClip& clip = set->m_ClipConstant[c];
        allocator.Deallocate(clip.m_PositionIndex);
        allocator.Deallocate(clip.m_QuaternionIndex);
        allocator.Deallocate(clip.m_ScaleIndex);
        allocator.Deallocate(clip.m_FloatIndex);
        allocator.Deallocate(clip.m_IntIndex);
        // The entry sees the table as const, yet the set owns it, so the const is cast away to
        // free it.
        allocator.Deallocate(const_cast<int32_t*>(clip.m_IntegerTable));
    }
    allocator.Deallocate(set->m_ClipConstant);
    allocator.Deallocate(set->m_AdditionalIndexArray);
    allocator.Deallocate(set->m_LayerMaskArray);
    DestroyValueArrayConstant(set->m_DynamicFullValuesConstant, allocator);
    allocator.Deallocate(set);
}

// A null set gives an empty record, not a failure; null comes back only when the record or its
// array of clip pointers cannot be allocated.
AnimationSetMemory* CreateAnimationSetMemory(const AnimationSet* set, bool constantClipOptimization,
                                             memory::Allocator& allocator) {
    AnimationSetMemory* memory = allocator.Construct<AnimationSetMemory>();
    if (memory == nullptr || set == nullptr) return memory;
    memory->m_ClipCount = set->m_ClipCount;
    if (set->m_ClipCount != 0) {
        memory->m_ClipMemory = allocator.ConstructArray<ClipMemory*>(set->m_ClipCount);
        if (memory->m_ClipMemory == nullptr) {
            memory->m_ClipCount = 0;
            DestroyAnimationSetMemory(memory, allocator);
            return nullptr;
        }
    }
    uint32_t maxCurves = 0;
    for (uint32_t i = 0; i < set->m_ClipCount; ++i) {
        const AnimationSetClip& entry = set->m_ClipConstant[i];
        const Clip* clip = entry.m_Clip != nullptr ? entry.m_Clip->m_Clip.Get() : nullptr;
        // The slot of an entry without a clip stays null, so that slot i still belongs to the
        // set's clip i.
        if (clip == nullptr) continue;
        // The same count sizes the clip's memory and feeds the maximum, so the output buffer fits
        // the curves counted in the chosen mode.
        uint32_t n = constantClipOptimization ? entry.m_TotalUsedOptimizedCurveCount : GetClipCurveCount(*clip);
        if (n > maxCurves) maxCurves = n;
        memory->m_ClipMemory[i] = CreateClipMemory(*clip, int32_t(n), allocator);
    }
    // One output buffer is made for the largest clip: curve counts of 3, 8 and 5 give room for 8.
    memory->m_ClipOutput = CreateClipOutput(maxCurves, allocator);
    return memory;
}

// Uses the clip count stored in the memory, so the set is not needed here and may already be gone.
void DestroyAnimationSetMemory(AnimationSetMemory* memory, memory::Allocator& allocator) {
    if (memory == nullptr) return;
    for (uint32_t i = 0; memory->m_ClipMemory != nullptr && i < memory->m_ClipCount; ++i)
        DestroyClipMemory(memory->m_ClipMemory[i], allocator);
    allocator.Deallocate(memory->m_ClipMemory);
    DestroyClipOutput(memory->m_ClipOutput, allocator);
    allocator.Deallocate(memory);
}

}  // namespace kinetra
