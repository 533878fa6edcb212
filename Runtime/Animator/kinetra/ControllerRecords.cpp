// Creation and release of the per-animator records. Every Create either completes or releases what
// it made and returns null; every Destroy accepts partly built records (unset parts are null).

#include <cstring>

#include "Runtime/Animator/kinetra/Allocator.h"
#include "Runtime/Animator/kinetra/AnimationSet.h"
#include "Runtime/Animator/kinetra/AvatarConstant.h"
#include "Runtime/Animator/kinetra/ControllerEvaluation.h"
#include "Runtime/Animator/kinetra/HumanPoseOps.h"
#include "Runtime/Animator/kinetra/StateMachineEvaluation.h"
#include "Runtime/Animator/kinetra/ValueArrayOps.h"

namespace kinetra {

namespace {

// A human whose skeleton is missing or has zero nodes does not count as human here. The blending
// states and the clip outputs use this answer to decide which optional parts they get, and a yes
// also implies root motion, so a change to the test changes the shape of those records.
bool HumanHasSkeleton(const AvatarConstant& avatar) {
    const Human* human = avatar.m_Human.Get();
    const Skeleton* skeleton = human != nullptr ? human->m_Skeleton.Get() : nullptr;
    return skeleton != nullptr && skeleton->m_Count != 0;
}

// Construct only supplies the object; ConstructHumanPose then writes the starting values. Every
// human pose held by these records is made through this function, so none is handed out without
// that second step. A failed allocation skips it and returns null.
HumanPose* NewHumanPose(memory::Allocator& allocator) {
    HumanPose* pose = allocator.Construct<HumanPose>();
    if (pose != nullptr) ConstructHumanPose(*pose);
    return pose;
}

// The state itself is embedded in the per-layer array or in the controller workspace, so only what
// it points to is released. The fields are then set to null, which leaves a second call with
// nothing to release.
void DestroyBlendingStateParts(BlendingState& state, memory::Allocator& allocator) {
    DestroyValueArray(state.m_DynamicValuesBlending.Get(), allocator);
    DestroyValueArrayMask(state.m_DynamicValuesBlendingMask.Get(), allocator);
    allocator.Deallocate(state.m_MotionBlending.Get());
    allocator.Deallocate(state.m_HumanPoseBlending.Get());
    state.m_DynamicValuesBlending = nullptr;
    state.m_DynamicValuesBlendingMask = nullptr;
    state.m_MotionBlending = nullptr;
    state.m_HumanPoseBlending = nullptr;
}

// On failure this returns false and leaves the parts made so far in the state, unlike the creators
// that return a record. The caller has to run its own Destroy function, which reaches them through
// DestroyBlendingStateParts. For that reason each pointer is stored before it is tested.
bool CreateBlendingStateParts(BlendingState& state, const AvatarConstant& avatar, const ValueArrayConstant& output,
                              bool withMask, memory::Allocator& allocator) {
    ValueArray* values = CreateValueArray(&output, allocator);
    state.m_DynamicValuesBlending = values;
    if (values == nullptr) return false;
    // The per-layer states in the controller memory carry a mask. The single state inside the
    // controller workspace is made with withMask false and keeps a null mask.
    if (withMask) {
        ValueArrayMask* mask = CreateValueArrayMask(&output, allocator);
        state.m_DynamicValuesBlendingMask = mask;
        if (mask == nullptr) return false;
    }
    const bool human = HumanHasSkeleton(avatar);
    // Motion is needed more widely than the human pose. With no human skeleton, a root motion bone
    // index of 3 gives a MotionOutput and no human pose, while an index of -1 gives neither.
    if (human || avatar.m_RootMotionBoneIndex != -1) {
        MotionOutput* motion = allocator.Construct<MotionOutput>();
        state.m_MotionBlending = motion;
        if (motion == nullptr) return false;
    }
    if (human) {
        HumanPose* pose = NewHumanPose(allocator);
        state.m_HumanPoseBlending = pose;
        if (pose == nullptr) return false;
    }
    return true;
}

// Yields the size for the blend tree scratch buffers, so that one set of buffers can serve
// whichever tree of the machine is evaluated. Null states and null trees are skipped. Trees of 4,
// 9 and 6 nodes give 9; a machine without trees gives 0, and CreateStateMachineWorkspace then
// makes no node buffers.
uint32_t LargestNodeCount(const StateMachineConstant& machine) {
    uint32_t largest = 0;
    for (uint32_t s = 0; s < machine.m_StateConstantCount; ++s) {
        const StateConstant* state = machine.m_StateConstantArray[s].Get();
        for (uint32_t b = 0; state != nullptr && b < state->m_BlendTreeCount; ++b) {
            const BlendTreeConstant* tree = state->m_BlendTreeConstantArray[b].Get();
            if (tree != nullptr && tree->m_NodeCount > largest) largest = tree->m_NodeCount;
        }
    }
    return largest;
}

// The count must be the length the array was created with. Entries that were never filled hold
// null arrays, and the list array goes last because the loop still reads the addresses stored in
// it.
void DestroyLeafLists(LeafList* lists, uint32_t count, memory::Allocator& allocator) {
    if (lists == nullptr) return;
    for (uint32_t m = 0; m < count; ++m) {
        allocator.Deallocate(lists[m].m_ClipIndex);
        allocator.Deallocate(lists[m].m_Weight);
        allocator.Deallocate(lists[m].m_Reverse);
        allocator.Deallocate(lists[m].m_Mirror);
        allocator.Deallocate(lists[m].m_CycleOffset);
    }
    allocator.Deallocate(lists);
}

// A null result has two meanings: there are no motion sets, which is a normal case, or an
// allocation failed. Only ok tells them apart, so callers test ok and not the pointer.
LeafList* CreateLeafLists(uint32_t motionSets, uint32_t clipCount, memory::Allocator& allocator, bool& ok) {
    ok = true;
    if (motionSets == 0) return nullptr;
    LeafList* lists = allocator.ConstructArray<LeafList>(motionSets);
    if (lists == nullptr) {
        ok = false;
        return nullptr;
    }
    // With a clip count of 0 the loop body never runs, and the lists are returned without arrays
    // and without a capacity being written.
    for (uint32_t m = 0; m < motionSets && clipCount != 0; ++m) {
        LeafList& list = lists[m];
        list.m_ClipIndex = allocator.ConstructArray<int32_t>(clipCount);
        list.m_Weight = allocator.ConstructArray<float>(clipCount);
        list.m_Reverse = allocator.ConstructArray<uint8_t>(clipCount);
        list.m_Mirror = allocator.ConstructArray<uint8_t>(clipCount);
        list.m_CycleOffset = allocator.ConstructArray<float>(clipCount);
        if (!list.m_ClipIndex || !list.m_Weight || !list.m_Reverse || !list.m_Mirror || !list.m_CycleOffset) {
            ok = false;
            break;
        }
        // Written after all five arrays are known to exist, so the capacity describes each of
        // them: 12 clips give room for 12 leaves in every array of the list.
        list.m_Capacity = clipCount;
    }
    if (!ok) {
        // The full motionSets length is passed even when the loop stopped early. The entries after
        // the failed one still hold nulls, and the failed one may hold a mix.
        DestroyLeafLists(lists, motionSets, allocator);
        return nullptr;
    }
    return lists;
}

void DestroyStateMachineOutput(StateMachineOutput* output, memory::Allocator& allocator) {
    if (output == nullptr) return;
    // Both sides share the one m_MotionSetCount as their length, so the two lists have to be
    // created with the same count.
    DestroyLeafLists(output->m_Left.m_LeafLists, output->m_MotionSetCount, allocator);
    DestroyLeafLists(output->m_Right.m_LeafLists, output->m_MotionSetCount, allocator);
    allocator.Deallocate(output);
}

StateMachineOutput* CreateStateMachineOutput(uint32_t motionSets, uint32_t clipCount, memory::Allocator& allocator) {
    StateMachineOutput* output = allocator.Construct<StateMachineOutput>();
    if (output == nullptr) return nullptr;
    // The count is stored before any list exists because DestroyStateMachineOutput depends on it
    // to walk the lists, including on the failure path below.
    output->m_MotionSetCount = motionSets;
    bool okLeft = true, okRight = true;
    output->m_Left.m_LeafLists = CreateLeafLists(motionSets, clipCount, allocator, okLeft);
    // If the left side failed, CreateLeafLists has already released its lists and returned null.
    // The right side is then not attempted, and the cleanup below meets two null lists.
    if (okLeft) output->m_Right.m_LeafLists = CreateLeafLists(motionSets, clipCount, allocator, okRight);
    if (!okLeft || !okRight) {
        DestroyStateMachineOutput(output, allocator);
        return nullptr;
    }
    return output;
}

// Works from the inside out: the buffers of each motion set are released while the arrays holding
// their addresses still exist, then the arrays, the set and the workspace. m_ValueConstant and
// m_TriggerReset are borrowed pointers and are left alone here; the trigger array belongs to the
// controller workspace.
void DestroyStateMachineWorkspace(StateMachineWorkspace* workspace, memory::Allocator& allocator) {
    if (workspace == nullptr) return;
    if (BlendTreeSet* set = workspace->m_BlendTrees) {
        // The null test sits in the loop condition because a set can exist with only some of its
        // three arrays after a failed creation.
        for (uint32_t m = 0; set->m_Outputs != nullptr && m < set->m_MotionSetCount; ++m)
            allocator.Deallocate(set->m_Outputs[m].m_Leaves);
        for (uint32_t m = 0; set->m_Workspaces != nullptr && m < set->m_MotionSetCount; ++m) {
            BlendTreeWorkspace& ws = set->m_Workspaces[m];
            allocator.Deallocate(ws.m_NodeWeights);
            allocator.Deallocate(ws.m_ChildWeights);
            allocator.Deallocate(ws.m_ChildInputs);
            allocator.Deallocate(ws.m_Scratch);
        }
        allocator.Deallocate(set->m_Inputs);
        allocator.Deallocate(set->m_Outputs);
        allocator.Deallocate(set->m_Workspaces);
        allocator.Deallocate(set);
    }
    allocator.Deallocate(workspace);
}

StateMachineWorkspace* CreateStateMachineWorkspace(const StateMachineConstant& machine, uint32_t clipCount,
                                                   memory::Allocator& allocator) {
    StateMachineWorkspace* workspace = allocator.Construct<StateMachineWorkspace>();
    if (workspace == nullptr) return nullptr;
    // The set is attached to the workspace before the result is tested, so one call to
    // DestroyStateMachineWorkspace cleans up from any point of failure.
    BlendTreeSet* set = allocator.Construct<BlendTreeSet>();
    workspace->m_BlendTrees = set;
    bool ok = set != nullptr;
    const uint32_t motionSets = machine.m_MotionSetCount;
    const uint32_t nodes = LargestNodeCount(machine);
    if (ok && motionSets != 0) {
        set->m_Inputs = allocator.ConstructArray<BlendTreeInput>(motionSets);
        set->m_Outputs = allocator.ConstructArray<BlendTreeOutput>(motionSets);
        set->m_Workspaces = allocator.ConstructArray<BlendTreeWorkspace>(motionSets);
        ok = set->m_Inputs && set->m_Outputs && set->m_Workspaces;
        // Set only when all three arrays exist. A cleanup after a partial failure therefore has no
        // entries to walk and just releases the arrays that were made.
        if (ok) set->m_MotionSetCount = motionSets;
        for (uint32_t m = 0; ok && m < motionSets; ++m) {
            if (clipCount != 0) {
                // One leaf per clip in the animation set, the same bound that CreateLeafLists uses
                // for its arrays, so a tree output and a leaf list have equal capacity.
                set->m_Outputs[m].m_Leaves = allocator.ConstructArray<BlendTreeLeaf>(clipCount);
                ok = set->m_Outputs[m].m_Leaves != nullptr;
                if (ok) set->m_Outputs[m].m_Capacity = clipCount;
            }
            if (ok && nodes != 0) {
                BlendTreeWorkspace& ws = set->m_Workspaces[m];
                ws.m_NodeWeights = allocator.ConstructArray<float>(nodes);
                ws.m_ChildWeights = allocator.ConstructArray<float>(nodes);
                // Two inputs per node: 9 nodes give 18 floats here and 9 entries in each of the
                // other three buffers. Widening to size_t before the multiplication keeps the
                // doubling out of 32-bit arithmetic where size_t is larger.
                ws.m_ChildInputs = allocator.ConstructArray<float>(size_t(nodes) * 2);
                ws.m_Scratch = allocator.ConstructArray<uint64_t>(nodes);
                ok = ws.m_NodeWeights && ws.m_ChildWeights && ws.m_ChildInputs && ws.m_Scratch;
                // The capacity counts nodes, not entries of m_ChildInputs, which is twice as long.
                if (ok) ws.m_NodeCapacity = nodes;
            }
        }
    }
    if (!ok) {
        DestroyStateMachineWorkspace(workspace, allocator);
        return nullptr;
    }
    return workspace;
}

// Gives the length of the trigger reset array, in which bool and trigger values both take a slot.
// Values of type bool, float, trigger and bool give 3. A controller without a value list gives 0,
// and no array is made for it.
uint32_t BoolValueCount(const ControllerConstant& controller) {
    const ValueArrayConstant* values = controller.m_Values.Get();
    uint32_t count = 0;
    for (uint32_t i = 0; values != nullptr && i < values->m_Count; ++i) {
        uint32_t type = values->m_ValueArray[i].m_Type;
        if (type == kBoolType || type == kTriggerType) ++count;
    }
    return count;
}

}  // namespace

void ConstructHumanPose(HumanPose& pose) { InitHumanPose(pose); }

bool AvatarIsHuman(const AvatarConstant& avatar) { return HumanHasSkeleton(avatar); }
// This is the same condition that CreateBlendingStateParts and CreateControllerWorkspace use to
// decide whether to make MotionOutput records. The three have to stay in step, or code that asks
// here could expect a record that was never created.
bool AvatarHasRootMotion(const AvatarConstant& avatar) {
    return HumanHasSkeleton(avatar) || avatar.m_RootMotionBoneIndex != -1;
}

AvatarConstant* CreateEmptyAvatarConstant(memory::Allocator& allocator) {
    return allocator.Construct<AvatarConstant>();
}

// Releases the three index arrays and the constant, and nothing else. Skeletons, the human and any
// other data the constant points to are not touched, so their owner must release them separately.
// The index arrays must come from this same allocator.
void DestroyOwnedAvatarConstant(AvatarConstant* constant, memory::Allocator& allocator) {
    if (constant == nullptr) return;
    allocator.Deallocate(constant->m_HumanSkeletonIndexArray.Get());
    allocator.Deallocate(constant->m_HumanSkeletonReverseIndexArray.Get());
    allocator.Deallocate(constant->m_RootMotionSkeletonIndexArray.Get());
    allocator.Deallocate(constant);
}

// The avatar has no influence on the result. The controller memory is not made here; once it has
// been attached, DestroyAvatarMemory releases it together with this record.
AvatarMemory* CreateAvatarMemory(const AvatarConstant&, memory::Allocator& allocator) {
    return allocator.Construct<AvatarMemory>();
}

void DestroyAvatarMemory(AvatarMemory* memory, memory::Allocator& allocator) {
    if (memory == nullptr) return;
    DestroyControllerMemory(memory->m_ControllerMemory.Get(), allocator);
    memory->m_ControllerMemory = nullptr;
    allocator.Deallocate(memory);
}

AvatarInput* CreateAvatarInput(memory::Allocator& allocator) { return allocator.Construct<AvatarInput>(); }

// CreateAvatarInput does not allocate m_GotoStateInfos, yet it is released here. An array placed
// in that field passes into the ownership of the input and has to come from the same allocator.
void DestroyAvatarInput(AvatarInput* input, memory::Allocator& allocator) {
    if (input == nullptr) return;
    allocator.Deallocate(input->m_GotoStateInfos);
    allocator.Deallocate(input);
}

StateRequest* CreateStateRequests(uint32_t layerCount, memory::Allocator& allocator) {
    return allocator.ConstructArray<StateRequest>(layerCount);
}

// Human here means that the avatar has a human record at all, even one whose skeleton is empty.
// That is a looser test than HumanHasSkeleton, which the blending states and clip outputs use.
AvatarOutput* CreateAvatarOutput(const AvatarConstant& avatar, bool hasTransformHierarchy,
                                 memory::Allocator& allocator) {
    AvatarOutput* output = allocator.Construct<AvatarOutput>();
    if (output == nullptr) return nullptr;
    bool ok = true;
    const Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    const bool human = !avatar.m_Human.IsNull();
    // Without a transform hierarchy any avatar with a non-empty skeleton gets a skeleton pose.
    // With a hierarchy only a human avatar does, so a non-human avatar with a hierarchy ends up
    // with a null m_SkeletonPoseOutput, which is not a failure.
    if (skeleton != nullptr && skeleton->m_Count != 0 && (!hasTransformHierarchy || human))
        ok = (output->m_SkeletonPoseOutput = CreateSkeletonPose(*skeleton, allocator)) != nullptr;
    if (ok && (human || avatar.m_RootMotionBoneIndex != -1))
        ok = (output->m_MotionOutput = allocator.Construct<MotionOutput>()) != nullptr;
    if (ok && human) {
        // Both poses are requested before either is tested. If just one succeeds,
        // DestroyAvatarOutput releases it and passes over the null one.
        output->m_HumanPoseOutput = NewHumanPose(allocator);
        output->m_HumanPoseBaseOutput = NewHumanPose(allocator);
        ok = output->m_HumanPoseOutput && output->m_HumanPoseBaseOutput;
    }
    if (!ok) {
        DestroyAvatarOutput(output, allocator);
        return nullptr;
    }
    return output;
}

void DestroyAvatarOutput(AvatarOutput* output, memory::Allocator& allocator) {
    if (output == nullptr) return;
    // CreateAvatarOutput leaves this value array unset. If one has been attached since, it is
    // owned by the output and goes with it.
    DestroyValueArray(output->m_DynamicValuesOutput, allocator);
    DestroySkeletonPose(output->m_SkeletonPoseOutput, allocator);
    allocator.Deallocate(output->m_MotionOutput);
    allocator.Deallocate(output->m_HumanPoseOutput);
    allocator.Deallocate(output->m_HumanPoseBaseOutput);
    allocator.Deallocate(output);
}

// An avatar gets working poses for its human skeleton, for its root motion skeleton, or none at
// all. None is a valid outcome, so a non-null workspace does not promise that any given pose
// exists, and users have to test the ones they need.
AvatarWorkspace* CreateAvatarWorkspace(const AvatarConstant& avatar, memory::Allocator& allocator) {
    AvatarWorkspace* workspace = allocator.Construct<AvatarWorkspace>();
    if (workspace == nullptr) return nullptr;
    bool ok = true;
    const Human* human = avatar.m_Human.Get();
    const Skeleton* humanSkeleton = human != nullptr ? human->m_Skeleton.Get() : nullptr;
    if (humanSkeleton != nullptr && humanSkeleton->m_Count != 0 && !avatar.m_AvatarSkeleton.IsNull()) {
        // Three poses of the same human skeleton, so that local, global and scratch transforms can
        // be held side by side; HumanIKPass uses them in that order. They are sized by the human
        // skeleton, not by the avatar skeleton.
        workspace->m_BodySkeletonPoseWs = CreateSkeletonPose(*humanSkeleton, allocator);
        workspace->m_BodySkeletonPoseWsA = CreateSkeletonPose(*humanSkeleton, allocator);
        workspace->m_BodySkeletonPoseWsB = CreateSkeletonPose(*humanSkeleton, allocator);
        workspace->m_HumanPoseWs = NewHumanPose(allocator);
        ok = workspace->m_BodySkeletonPoseWs && workspace->m_BodySkeletonPoseWsA && workspace->m_BodySkeletonPoseWsB &&
             workspace->m_HumanPoseWs;
    } else if (human == nullptr && avatar.m_RootMotionBoneIndex != -1 && !avatar.m_RootMotionSkeleton.IsNull()) {
        // Reached only when there is no human record. A human record with an empty skeleton enters
        // neither branch, even if the root motion bone is set.
        const Skeleton& rootSkeleton = *avatar.m_RootMotionSkeleton.Get();
        workspace->m_RootMotionSkeletonPoseWsA = CreateSkeletonPose(rootSkeleton, allocator);
        workspace->m_RootMotionSkeletonPoseWsB = CreateSkeletonPose(rootSkeleton, allocator);
        ok = workspace->m_RootMotionSkeletonPoseWsA && workspace->m_RootMotionSkeletonPoseWsB;
    }
    if (!ok) {
        DestroyAvatarWorkspace(workspace, allocator);
        return nullptr;
    }
    return workspace;
}

void DestroyAvatarWorkspace(AvatarWorkspace* workspace, memory::Allocator& allocator) {
    if (workspace == nullptr) return;
    DestroySkeletonPose(workspace->m_BodySkeletonPoseWs, allocator);
    DestroySkeletonPose(workspace->m_BodySkeletonPoseWsA, allocator);
    DestroySkeletonPose(workspace->m_BodySkeletonPoseWsB, allocator);
    DestroySkeletonPose(workspace->m_RootMotionSkeletonPoseWsA, allocator);
    DestroySkeletonPose(workspace->m_RootMotionSkeletonPoseWsB, allocator);
    allocator.Deallocate(workspace->m_HumanPoseWs);
    allocator.Deallocate(workspace);
}

// Builds in stages: the pointer and layer arrays first, then the values, then the parts of each
// layer and each machine. Every later stage runs only while ok holds, and every result is attached
// to the memory at once, so DestroyControllerMemory can undo a creation that stopped at any stage.
ControllerMemory* CreateControllerMemory(const ControllerConstant& controller, const AvatarConstant& avatar,
                                         const ValueArrayConstant& outputConstant, memory::Allocator& allocator) {
    ControllerMemory* memory = allocator.Construct<ControllerMemory>();
    if (memory == nullptr) return nullptr;
    bool ok = true;
    const uint32_t machines = controller.m_StateMachineCount;
    const uint32_t layers = controller.m_LayerCount;
    if (machines != 0) {
        OffsetPtr<StateMachineMemory>* pointers = allocator.ConstructArray<OffsetPtr<StateMachineMemory>>(machines);
        ok = pointers != nullptr;
        if (ok) {
            // The array and its count are stored together, before any machine record exists. The
            // slots not yet filled are null, and DestroyControllerMemory skips them.
            memory->m_StateMachineMemory = pointers;
            memory->m_StateMachineCount = machines;
        }
    }
    if (ok && layers != 0) {
        BlendingState* states = allocator.ConstructArray<BlendingState>(layers);
        float* weights = allocator.ConstructArray<float>(layers);
        memory->m_InteruptedTransitionsBlendingStateArray = states;
        memory->m_LayerWeights = weights;
        ok = states != nullptr && weights != nullptr;
        // Stays unset if either array failed. DestroyControllerMemory then walks no layers but
        // still releases whichever of the two arrays was made.
        if (ok) memory->m_LayerCount = layers;
    }
    if (ok) {
        ValueArray* values = CreateValueArray(controller.m_Values.Get(), allocator);
        memory->m_Values = values;
        ok = values != nullptr;
        // Default values are optional. Without them the array keeps the contents CreateValueArray
        // gave it.
        if (ok && !controller.m_DefaultValues.IsNull()) CopyValueArray(*controller.m_DefaultValues.Get(), *values);
    }
    for (uint32_t l = 0; ok && l < layers; ++l) {
        const LayerConstant* layer = controller.m_LayerArray[l].Get();
        // A null layer entry gets weight 0 but still receives its blending state, so the per-layer
        // arrays have no gaps.
        memory->m_LayerWeights[l] = layer != nullptr ? layer->m_DefaultWeight : 0.0f;
        ok = CreateBlendingStateParts(memory->m_InteruptedTransitionsBlendingStateArray[l], avatar, outputConstant,
                                      true, allocator);
    }
    for (uint32_t s = 0; ok && s < machines; ++s) {
        const StateMachineConstant* machine = controller.m_StateMachineArray[s].Get();
        StateMachineMemory* state = allocator.Construct<StateMachineMemory>();
        ok = state != nullptr;
        if (!ok) break;
        // Attached before the motion set count is checked, so that the early exit below still
        // leaves this record reachable for cleanup.
        memory->m_StateMachineMemory[s] = state;
        // A null machine keeps a freshly constructed record with no default state and no weights
        // assigned. The slot is filled all the same, which keeps machine indices aligned with the
        // controller's.
        if (machine == nullptr) continue;
        state->m_CurrentStateIndex = machine->m_DefaultState;
        // A stored count with no data behind it: one weight per layer playing this machine, so a
        // count above the layers is damaged data (it asked for gigabytes), and the controller stays unbound.
        if (machine->m_MotionSetCount > layers) {
            ok = false;
            break;
        }
        if (machine->m_MotionSetCount != 0) {
            // At this point the count is between 1 and the number of layers. With 4 layers, a
            // count of 4 gives 4 floats, while a count of 5 has already ended the creation.
            float* weights = allocator.ConstructArray<float>(machine->m_MotionSetCount);
            ok = weights != nullptr;
            if (ok) {
                state->m_MotionSetAutoWeightArray = weights;
                state->m_MotionSetCount = machine->m_MotionSetCount;
            }
        }
    }
    if (!ok) {
        DestroyControllerMemory(memory, allocator);
        return nullptr;
    }
    return memory;
}

void DestroyControllerMemory(ControllerMemory* memory, memory::Allocator& allocator) {
    if (memory == nullptr) return;
    // The raw array pointers are fetched once, used to walk the entries, and released after the
    // loops, because the parts of each entry can only be reached through its array.
    BlendingState* states = memory->m_InteruptedTransitionsBlendingStateArray.Get();
    for (uint32_t l = 0; states != nullptr && l < memory->m_LayerCount; ++l)
        DestroyBlendingStateParts(states[l], allocator);
    OffsetPtr<StateMachineMemory>* machines = memory->m_StateMachineMemory.Get();
    for (uint32_t s = 0; machines != nullptr && s < memory->m_StateMachineCount; ++s) {
        StateMachineMemory* state = machines[s].Get();
        if (state == nullptr) continue;
        allocator.Deallocate(state->m_MotionSetAutoWeightArray.Get());
        allocator.Deallocate(state);
    }
    DestroyValueArray(memory->m_Values.Get(), allocator);
    allocator.Deallocate(memory->m_LayerWeights.Get());
    allocator.Deallocate(states);
    allocator.Deallocate(machines);
    allocator.Deallocate(memory);
}

// Allocates the working buffers for evaluating this controller with this animation set. Sizes come
// from the clip count, the layer count and the motion set counts, so a workspace fits only the
// controller and set it was created from.
ControllerWorkspace* CreateControllerWorkspace(const ControllerConstant& controller, const AvatarConstant& avatar,
                                               const AnimationSet& set, const ValueArrayConstant& outputConstant,
                                               memory::Allocator& allocator) {
    ControllerWorkspace* ws = allocator.Construct<ControllerWorkspace>();
    if (ws == nullptr) return nullptr;
    bool ok = true;
    const uint32_t machines = controller.m_StateMachineCount;
    const uint32_t clips = set.m_ClipCount;
    if (machines != 0) {
        ws->m_StateMachineWorkspace = allocator.ConstructArray<StateMachineWorkspace*>(machines);
        ws->m_StateMachineOutput = allocator.ConstructArray<StateMachineOutput*>(machines);
        ok = ws->m_StateMachineWorkspace && ws->m_StateMachineOutput;
        // The count is set only when both arrays exist, because DestroyControllerWorkspace indexes
        // the two of them in the same loop.
        if (ok) ws->m_StateMachineCount = machines;
    }
    uint32_t largestMotionSets = 0;
    for (uint32_t s = 0; s < machines; ++s) {
        const StateMachineConstant* machine = controller.m_StateMachineArray[s].Get();
        if (machine != nullptr && machine->m_MotionSetCount > largestMotionSets)
            largestMotionSets = machine->m_MotionSetCount;
    }
    // One timing array is shared by all machines, so it takes the largest motion set count:
    // machines with 2, 5 and 3 sets give 5 floats. If no machine has a motion set, the pointer
    // stays null.
    if (ok && largestMotionSets != 0)
        ok = (ws->m_MotionSetTimingWeightArray = allocator.ConstructArray<float>(largestMotionSets)) != nullptr;
    for (uint32_t s = 0; ok && s < machines; ++s) {
        const StateMachineConstant* machine = controller.m_StateMachineArray[s].Get();
        // A default-constructed constant replaces a null machine, so each slot still gets an
        // output and a workspace. It lives only for this iteration, and neither creator stores a
        // pointer to it.
        StateMachineConstant empty;
        const StateMachineConstant& m = machine != nullptr ? *machine : empty;
        ws->m_StateMachineOutput[s] = CreateStateMachineOutput(m.m_MotionSetCount, clips, allocator);
        ws->m_StateMachineWorkspace[s] = CreateStateMachineWorkspace(m, clips, allocator);
        ok = ws->m_StateMachineOutput[s] && ws->m_StateMachineWorkspace[s];
    }
    if (ok) {
        ClipOutputArray* outputs = allocator.Construct<ClipOutputArray>();
        ws->m_ClipOutputs = outputs;
        ok = outputs != nullptr;
        const bool human = HumanHasSkeleton(avatar);
        const bool motion = human || avatar.m_RootMotionBoneIndex != -1;
        if (ok && clips != 0) {
            outputs->m_ValuesArray = allocator.ConstructArray<ValueArray*>(clips);
            outputs->m_WeightArray = allocator.ConstructArray<float>(clips);
            if (motion) outputs->m_MotionArray = allocator.ConstructArray<MotionOutput*>(clips);
            if (human) outputs->m_HumanPoseArray = allocator.ConstructArray<HumanPose*>(clips);
            ok = outputs->m_ValuesArray && outputs->m_WeightArray && (!motion || outputs->m_MotionArray) &&
                 (!human || outputs->m_HumanPoseArray);
            // Set before the per-clip records are made. If a later allocation fails, cleanup
            // visits every clip and finds null in the entries that were not reached.
            if (ok) outputs->m_Count = clips;
            for (uint32_t c = 0; ok && c < clips; ++c) {
                ok = (outputs->m_ValuesArray[c] = CreateValueArray(&outputConstant, allocator)) != nullptr;
                if (ok && motion) ok = (outputs->m_MotionArray[c] = allocator.Construct<MotionOutput>()) != nullptr;
                if (ok && human) ok = (outputs->m_HumanPoseArray[c] = NewHumanPose(allocator)) != nullptr;
            }
        }
    }
    if (ok) ok = CreateBlendingStateParts(ws->m_BlendingState, avatar, outputConstant, false, allocator);
    if (ok && controller.m_LayerCount != 0 && clips != 0) {
        // One entry for each pair of layer and clip: 3 layers and 40 clips give 120. The product
        // is formed in size_t rather than in the 32-bit type of the counts.
        size_t entries = size_t(controller.m_LayerCount) * clips;
        ok = (ws->m_EvaluatedClips = allocator.ConstructArray<EvaluatedClip>(entries)) != nullptr;
    }
    if (ok) {
        // These two arrays and three masks are shaped by the controller's output values, not by
        // its parameters in m_Values.
        ws->m_ClipStartValues = CreateValueArray(&outputConstant, allocator);
        ws->m_ClipStopValues = CreateValueArray(&outputConstant, allocator);
        ws->m_ClipMask = CreateValueArrayMask(&outputConstant, allocator);
        ws->m_LayerMask = CreateValueArrayMask(&outputConstant, allocator);
        ws->m_UnwrittenMask = CreateValueArrayMask(&outputConstant, allocator);
        ok = ws->m_ClipStartValues && ws->m_ClipStopValues && ws->m_ClipMask && ws->m_LayerMask && ws->m_UnwrittenMask;
    }
    const uint32_t bools = BoolValueCount(controller);
    if (ok && bools != 0) ok = (ws->m_TriggerReset = allocator.ConstructArray<uint8_t>(bools)) != nullptr;
    if (!ok) {
        DestroyControllerWorkspace(ws, allocator);
        return nullptr;
    }
    // Done last because it dereferences every machine workspace, which is valid only after all of
    // them were created. All machines share the one reset array, so a mark made through one
    // machine's workspace is visible to the others.
    for (uint32_t s = 0; s < machines; ++s) {
        ws->m_StateMachineWorkspace[s]->m_ValueConstant = controller.m_Values.Get();
        ws->m_StateMachineWorkspace[s]->m_TriggerReset = ws->m_TriggerReset;
    }
    return ws;
}

void DestroyControllerWorkspace(ControllerWorkspace* ws, memory::Allocator& allocator) {
    if (ws == nullptr) return;
    for (uint32_t s = 0; s < ws->m_StateMachineCount; ++s) {
        DestroyStateMachineOutput(ws->m_StateMachineOutput[s], allocator);
        DestroyStateMachineWorkspace(ws->m_StateMachineWorkspace[s], allocator);
    }
    // The per-clip entries go before the arrays that hold them. The motion and human arrays are
    // tested separately since they exist only for avatars that need them, while a nonzero m_Count
    // guarantees m_ValuesArray.
    if (ClipOutputArray* outputs = ws->m_ClipOutputs) {
        for (uint32_t c = 0; c < outputs->m_Count; ++c) {
            DestroyValueArray(outputs->m_ValuesArray[c], allocator);
            if (outputs->m_MotionArray != nullptr) allocator.Deallocate(outputs->m_MotionArray[c]);
            if (outputs->m_HumanPoseArray != nullptr) allocator.Deallocate(outputs->m_HumanPoseArray[c]);
        }
        allocator.Deallocate(outputs->m_ValuesArray);
        allocator.Deallocate(outputs->m_MotionArray);
        allocator.Deallocate(outputs->m_HumanPoseArray);
        allocator.Deallocate(outputs->m_WeightArray);
        allocator.Deallocate(outputs);
    }
    DestroyBlendingStateParts(ws->m_BlendingState, allocator);
    allocator.Deallocate(ws->m_EvaluatedClips);
    allocator.Deallocate(ws->m_TriggerReset);
    allocator.Deallocate(ws->m_MotionSetTimingWeightArray);
    allocator.Deallocate(ws->m_StateMachineWorkspace);
    allocator.Deallocate(ws->m_StateMachineOutput);
    DestroyValueArray(ws->m_ClipStartValues, allocator);
    DestroyValueArray(ws->m_ClipStopValues, allocator);
    DestroyValueArrayMask(ws->m_ClipMask, allocator);
    DestroyValueArrayMask(ws->m_LayerMask, allocator);
    DestroyValueArrayMask(ws->m_UnwrittenMask, allocator);
    allocator.Deallocate(ws);
}

}  // namespace kinetra
