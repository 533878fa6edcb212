/*
 * Turns plain row tables into linked kinetra constants, placed in an allocator the caller passes
 * or in the blob allocator of a newly created asset. A builder constructs a parent, builds its
 * children from the same allocator and stores their counts and pointers in the parent, so a whole
 * tree shares one allocator. Names hashed on the way are collected in an optional AnimationTOS,
 * which the Make functions hand to the asset together with the constant. The remaining functions
 * write assets to bytes, read them back, copy constants through the blob writer and format bytes
 * as hex. Whatever creates an asset starts the engine first.
 */
#include "testsupport/AnimationConstantBuilder.h"

#include <cstdio>
#include <cstring>

#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/AnimatorRegistration.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Animator/kinetra/BindingNames.h"
#include "Runtime/Animator/kinetra/ConstantTransfer.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Serialization/TransferUtility.h"
#include "testsupport/EngineSetup.h"

namespace testsupport {

namespace {

using kinetra::OffsetPtr;
using kinetra::memory::Allocator;

// Copies a vector into the allocator and sets a count field and its pointer field together, so the
// two can't disagree. The source may be a short-lived local, since its elements are copied. An
// empty vector gives count 0 and a null pointer and allocates nothing.
template <class T>
void FillBuiltArray(Allocator& allocator, const std::vector<T>& from, uint32_t& count, OffsetPtr<T>& pointer) {
    count = uint32_t(from.size());
    pointer = nullptr;
    if (from.empty()) return;
    T* elements = allocator.ConstructArray<T>(from.size());
    for (size_t i = 0; i < from.size(); ++i) elements[i] = from[i];
    pointer = elements;
}

// Gives an array of pointers for constants that are allocated one by one; the caller fills each
// slot and then stores the array in its parent.
template <class T>
OffsetPtr<T>* BuildPointerArray(Allocator& allocator, size_t count) {
    return allocator.ConstructArray<OffsetPtr<T>>(count);
}

// The node count, not the number of transforms, sets the size of the pose. With 3 nodes and 1
// transform, m_Count is 3, x[0] is copied and x[1] and x[2] stay as ConstructArray left them;
// transforms beyond the node count are ignored. With no nodes the pose is returned as constructed,
// without an array.
kinetra::SkeletonPose* BuildPose(const std::vector<kinetra::xform>& transforms, size_t nodes, Allocator& allocator) {
    kinetra::SkeletonPose* pose = allocator.Construct<kinetra::SkeletonPose>();
    if (nodes == 0) return pose;
    kinetra::xform* x = allocator.ConstructArray<kinetra::xform>(nodes);
    for (size_t i = 0; i < nodes && i < transforms.size(); ++i) x[i] = transforms[i];
    pose->m_Count = uint32_t(nodes);
    pose->m_X = x;
    return pose;
}

// Builds one transition with its conditions. It serves both the transitions of a state and the
// any-state transitions of a machine, through BuildTransitionArray.
kinetra::TransitionConstant* BuildTransition(const TransitionRow& row, Allocator& allocator, AnimationTOS* tos) {
    kinetra::TransitionConstant* transition = allocator.Construct<kinetra::TransitionConstant>();
    transition->m_DestinationState = row.destination;
    transition->m_TransitionDuration = row.duration;
    transition->m_TransitionOffset = row.offset;
    transition->m_Atomic = row.atomic;
    transition->m_CanTransitionToSelf = row.canTransitionToSelf;
    // An unnamed transition gets ID 0 directly; going through NameID would store a hash and add an
    // entry to tos.
    transition->m_ID = row.name.empty() ? 0 : NameID(row.name, tos);
    transition->m_UserID = transition->m_ID;
    transition->m_ConditionConstantCount = uint32_t(row.conditions.size());
    if (!row.conditions.empty()) {
        OffsetPtr<kinetra::ConditionConstant>* conditions =
            BuildPointerArray<kinetra::ConditionConstant>(allocator, row.conditions.size());
        for (size_t c = 0; c < row.conditions.size(); ++c) {
            kinetra::ConditionConstant* condition = allocator.Construct<kinetra::ConditionConstant>();
            condition->m_ConditionMode = row.conditions[c].mode;
            // A condition finds its parameter by hash: BuildControllerConstant stores the same
            // NameID in the parameter's m_ID, so both rows must spell the name identically.
            condition->m_EventID = NameID(row.conditions[c].parameter, tos);
            condition->m_EventThreshold = row.conditions[c].threshold;
            condition->m_ExitTime = row.conditions[c].exitTime;
            conditions[c] = condition;
        }
        transition->m_ConditionConstantArray = conditions;
    }
    return transition;
}

// Transitions keep the order of their rows. With no rows only the count is written, and the
// pointer stays as its owner was constructed.
void BuildTransitionArray(const std::vector<TransitionRow>& rows, Allocator& allocator, AnimationTOS* tos,
                          uint32_t& count, OffsetPtr<OffsetPtr<kinetra::TransitionConstant>>& pointer) {
    count = uint32_t(rows.size());
    if (rows.empty()) return;
    OffsetPtr<kinetra::TransitionConstant>* transitions =
        BuildPointerArray<kinetra::TransitionConstant>(allocator, rows.size());
    for (size_t t = 0; t < rows.size(); ++t) transitions[t] = BuildTransition(rows[t], allocator, tos);
    pointer = transitions;
}

// Builds one tree whose nodes keep the order of their rows, so the child indices in a row are
// positions in rows. Clip IDs are appended to leafIDs in that order. For a root followed by clips
// "Walk" and "Run", leafIDs ends up with the IDs of the two clips, and their nodes get clip
// indices 0 and 1.
kinetra::BlendTreeConstant* BuildBlendTree(const std::vector<BlendNodeRow>& rows, Allocator& allocator,
                                           AnimationTOS* tos, std::vector<uint32_t>& leafIDs) {
    kinetra::BlendTreeConstant* tree = allocator.Construct<kinetra::BlendTreeConstant>();
    tree->m_NodeCount = uint32_t(rows.size());
    OffsetPtr<kinetra::BlendTreeNodeConstant>* nodes =
        BuildPointerArray<kinetra::BlendTreeNodeConstant>(allocator, rows.size());
    for (size_t n = 0; n < rows.size(); ++n) {
        const BlendNodeRow& row = rows[n];
        kinetra::BlendTreeNodeConstant* node = allocator.Construct<kinetra::BlendTreeNodeConstant>();
        node->m_BlendType = row.type;
        // Hashed only when given, so a node without a blend parameter keeps its constructed ID and
        // adds no empty text to tos.
        if (!row.parameter.empty()) node->m_BlendEventID = NameID(row.parameter, tos);
        if (!row.parameterY.empty()) node->m_BlendEventYID = NameID(row.parameterY, tos);
        FillBuiltArray(allocator, row.children, node->m_ChildCount, node->m_ChildIndices);
        // Only nodes with children get blend data: thresholds for kSimple1D, the position tables
        // below for every other type. The count inside the blend data comes from the thresholds or
        // positions, not from the children, so a row should list one of them per child.
        if (!row.children.empty() && row.type == kinetra::kSimple1D) {
            kinetra::Blend1dDataConstant* data = allocator.Construct<kinetra::Blend1dDataConstant>();
            FillBuiltArray(allocator, row.thresholds, data->m_ChildCount, data->m_ChildThresholdArray);
            node->m_Blend1dData = data;
        } else if (!row.children.empty()) {
            kinetra::Blend2dDataConstant* data = allocator.Construct<kinetra::Blend2dDataConstant>();
            FillBuiltArray(allocator, row.positions, data->m_ChildCount, data->m_ChildPositionArray);
            size_t count = row.positions.size();
            std::vector<float> magnitudes(count);
            // Both pair tables are square, and slot j * count + i belongs to the pair from child i
            // to child j. For positions (0,0) and (3,4), pairs[2] (i 0, j 1) is (3,4) and pairs[1]
            // is (-3,-4); the diagonal is zero.
            std::vector<Vector2f> pairs(count * count);
            std::vector<float> averages(count * count);
            for (size_t i = 0; i < count; ++i) {
                const Vector2f& p = row.positions[i];
                magnitudes[i] = std::sqrt(p.x * p.x + p.y * p.y);
            }
            for (size_t i = 0; i < count; ++i)
                for (size_t j = 0; j < count; ++j) {
                    pairs[j * count + i] =
                        Vector2f(row.positions[j].x - row.positions[i].x, row.positions[j].y - row.positions[i].y);
                    float average = (magnitudes[i] + magnitudes[j]) * 0.5f;
                    // Stores the inverse of the mean magnitude of both children. Magnitudes 0 and
                    // 5 have the mean 2.5 and give 0.4. Two children at the origin have the mean 0
                    // and get 0 instead of a division by zero.
                    averages[j * count + i] = average > 0 ? 1.0f / average : 0.0f;
                }
            FillBuiltArray(allocator, magnitudes, data->m_ChildMagnitudeCount, data->m_ChildMagnitudeArray);
            FillBuiltArray(allocator, pairs, data->m_ChildPairVectorCount, data->m_ChildPairVectorArray);
            FillBuiltArray(allocator, averages, data->m_ChildPairAvgMagInvCount, data->m_ChildPairAvgMagInvArray);
            data->m_ChildNeighborListCount = uint32_t(count);
            if (count > 0) {
                // Every child lists all the others as neighbors, with no attempt to narrow them
                // down: of three children, child 1 gets {0, 2}. A single child gets an empty list,
                // but its list entry still exists.
                kinetra::MotionNeighborList* lists = allocator.ConstructArray<kinetra::MotionNeighborList>(count);
                for (size_t i = 0; i < count; ++i) {
                    std::vector<uint32_t> others;
                    for (size_t j = 0; j < count; ++j)
                        if (j != i) others.push_back(uint32_t(j));
                    FillBuiltArray(allocator, others, lists[i].m_NeighborCount, lists[i].m_NeighborArray);
                }
                data->m_ChildNeighborListArray = lists;
            }
            node->m_Blend2dData = data;
        }
        if (!row.clip.empty()) {
            node->m_ClipID = NameID(row.clip, tos);
            // Taken before the push, so the index is the position this clip's ID is about to get
            // in leafIDs. A clip used by two nodes is entered twice, each node with its own index.
            node->m_ClipIndex = uint32_t(leafIDs.size());
            leafIDs.push_back(node->m_ClipID);
        }
        node->m_Duration = row.duration;
        nodes[n] = node;
    }
    tree->m_NodeArray = nodes;
    return tree;
}

// Builds a state with one index and one leaf range per motion set of its machine. leafOffset is a
// running total owned by the caller: it comes in as the number of leaves built so far and goes out
// raised by the leaves of this state.
kinetra::StateConstant* BuildState(const StateRow& row, uint32_t motionSets, Allocator& allocator, AnimationTOS* tos,
                                   uint32_t& leafOffset) {
    kinetra::StateConstant* state = allocator.Construct<kinetra::StateConstant>();
    state->m_NameID = NameID(row.name, tos);
    // The prefix is the same for every machine and layer, so a state "Walk" has the path "Base
    // Layer.Walk" wherever it is used.
    state->m_PathID = NameID("Base Layer." + row.name, tos);
    state->m_TagID = row.tag.empty() ? 0 : NameID(row.tag, tos);
    state->m_Speed = row.speed;
    state->m_Loop = row.loop;
    BuildTransitionArray(row.transitions, allocator, tos, state->m_TransitionConstantCount,
                         state->m_TransitionConstantArray);
    state->m_BlendTreeConstantIndexCount = motionSets;
    if (motionSets > 0) {
        int32_t* indices = allocator.ConstructArray<int32_t>(motionSets);
        kinetra::LeafInfoConstant* leaves = allocator.ConstructArray<kinetra::LeafInfoConstant>(motionSets);
        std::vector<kinetra::BlendTreeConstant*> trees;
        // Trees are stored without gaps, and the index array maps each motion set to its tree.
        // Take leafOffset 4 and three sets with 2 clips, no tree and 1 clip: the indices become 0,
        // -1, 1, the leaf offsets 4, 6, 6, and leafOffset ends at 7.
        for (uint32_t m = 0; m < motionSets; ++m) {
            indices[m] = -1;
            // Set before the skip below, so a motion set without a tree still has a valid offset.
            leaves[m].m_IndexOffset = leafOffset;
            // A row may list fewer sets than the machine has; the missing ones count as empty.
            // Sets listed beyond the machine's count are never visited.
            if (m >= row.motionSets.size() || row.motionSets[m].empty()) continue;
            std::vector<uint32_t> leafIDs;
            indices[m] = int32_t(trees.size());
            trees.push_back(BuildBlendTree(row.motionSets[m], allocator, tos, leafIDs));
            FillBuiltArray(allocator, leafIDs, leaves[m].m_Count, leaves[m].m_IDArray);
            leafOffset += uint32_t(leafIDs.size());
        }
        state->m_BlendTreeConstantIndexArray = indices;
        state->m_LeafInfoArray = leaves;
        // Counts only the trees that were built, so it can be smaller than
        // m_BlendTreeConstantIndexCount.
        state->m_BlendTreeCount = uint32_t(trees.size());
        if (!trees.empty()) {
            OffsetPtr<kinetra::BlendTreeConstant>* treeArray =
                BuildPointerArray<kinetra::BlendTreeConstant>(allocator, trees.size());
            for (size_t t = 0; t < trees.size(); ++t) treeArray[t] = trees[t];
            state->m_BlendTreeConstantArray = treeArray;
        }
    }
    return state;
}

}  // namespace

// The hash is the same with or without tos; tos only records which text an ID came from. emplace
// keeps an existing entry, so repeated names are harmless and the first text entered for an ID
// stays.
uint32_t NameID(const std::string& text, AnimationTOS* tos) {
    uint32_t id = kinetra::HashName(text);
    if (tos != nullptr) tos->emplace(id, text);
    return id;
}

// Builds the nodes and, in parallel, the ID of each node's path. Rows must list a parent before
// its children, because a child extends the path state already computed for its parent.
kinetra::Skeleton* BuildSkeleton(const std::vector<SkeletonRow>& rows, Allocator& allocator, AnimationTOS* tos) {
    kinetra::Skeleton* skeleton = allocator.Construct<kinetra::Skeleton>();
    if (rows.empty()) return skeleton;
    kinetra::Node* nodes = allocator.ConstructArray<kinetra::Node>(rows.size());
    uint32_t* ids = allocator.ConstructArray<uint32_t>(rows.size());
    // The unfinished hash state of each path is kept beside the finished ID, since children extend
    // the state and not the ID. A row whose parent is negative or not earlier in the list keeps
    // this empty state, and with it the empty path.
    std::vector<uint32_t> registers(rows.size(), kinetra::kEmptyPathRegister);
    std::vector<std::string> paths(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        nodes[i].m_ParentId = rows[i].parent;
        nodes[i].m_AxesId = -1;
        // The root has the empty path; the others extend their parent's.
        if (rows[i].parent >= 0 && size_t(rows[i].parent) < i) {
            registers[i] = kinetra::ExtendPathRegister(registers[rows[i].parent], rows[i].name);
            // The root's own name never appears in a path, and its children get no leading slash.
            // Rows "Root" (-1), "Hips" (0) and "Spine" (1) give "", "Hips" and "Hips/Spine".
            paths[i] = paths[rows[i].parent].empty() ? rows[i].name : paths[rows[i].parent] + "/" + rows[i].name;
        }
        ids[i] = kinetra::PathIDFromRegister(registers[i]);
        // Entered directly because this ID comes from the register, not from NameID.
        if (tos != nullptr) tos->emplace(ids[i], paths[i]);
    }
    skeleton->m_Count = uint32_t(rows.size());
    skeleton->m_Node = nodes;
    skeleton->m_ID = ids;
    return skeleton;
}

// Builds the avatar's skeleton, poses and node names and, for a human table, the human part with
// its mapping to the avatar skeleton. The human fields stay as constructed when table.human is
// false.
kinetra::AvatarConstant* BuildAvatarConstant(const AvatarTable& table, Allocator& allocator, AnimationTOS* tos) {
    kinetra::AvatarConstant* constant = allocator.Construct<kinetra::AvatarConstant>();
    kinetra::Skeleton* skeleton = BuildSkeleton(table.skeleton, allocator, tos);
    constant->m_AvatarSkeleton = skeleton;
    // The two poses hold equal transforms but are separate allocations, so changing one leaves the
    // other alone.
    constant->m_AvatarSkeletonPose = BuildPose(table.pose, table.skeleton.size(), allocator);
    constant->m_DefaultPose = BuildPose(table.pose, table.skeleton.size(), allocator);
    std::vector<uint32_t> names;
    // These IDs hash the bare node name, unlike the path IDs in the skeleton: the node at
    // "Hips/Spine" is entered here as "Spine".
    for (const SkeletonRow& row : table.skeleton) names.push_back(NameID(row.name, tos));
    FillBuiltArray(allocator, names, constant->m_SkeletonNameIDCount, constant->m_SkeletonNameIDArray);
    constant->m_RootMotionBoneIndex = table.rootMotionBone;
    if (table.human) {
        kinetra::Human* human = allocator.Construct<kinetra::Human>();
        kinetra::Skeleton* humanSkeleton = BuildSkeleton(table.humanSkeleton, allocator, tos);
        human->m_Skeleton = humanSkeleton;
        // No transforms are given, so each human node keeps the transform ConstructArray made.
        human->m_SkeletonPose = BuildPose({}, table.humanSkeleton.size(), allocator);
        human->m_LeftHand = allocator.Construct<kinetra::Hand>();
        human->m_RightHand = allocator.Construct<kinetra::Hand>();
        // The first number selects the slot and must lie within m_HumanBoneIndex; the second is
        // the human skeleton node stored there. Bones that aren't listed keep their constructed
        // value.
        for (const auto& bone : table.humanBones) human->m_HumanBoneIndex[size_t(bone.first)] = bone.second;
        constant->m_Human = human;
        // The mapping is built in both directions, each array sized by the skeleton passed first:
        // one entry per human node, then one per avatar node. Clearing the flag leaves both arrays
        // as constructed.
        if (table.fillHumanIndexArray) {
            std::vector<int32_t> indices(humanSkeleton->m_Count);
            kinetra::BuildSkeletonIndexArray(*humanSkeleton, *skeleton, indices.data());
            FillBuiltArray(allocator, indices, constant->m_HumanSkeletonIndexCount,
                           constant->m_HumanSkeletonIndexArray);
            std::vector<int32_t> reverse(skeleton->m_Count);
            kinetra::BuildSkeletonIndexArray(*skeleton, *humanSkeleton, reverse.data());
            FillBuiltArray(allocator, reverse, constant->m_HumanSkeletonReverseIndexCount,
                           constant->m_HumanSkeletonReverseIndexArray);
        }
    }
    return constant;
}

// Builds parameters, then state machines, then layers. Layers refer to machines by their position
// in table.machines, so the order of that table matters.
kinetra::ControllerConstant* BuildControllerConstant(const ControllerTable& table, Allocator& allocator,
                                                     AnimationTOS* tos) {
    kinetra::ControllerConstant* constant = allocator.Construct<kinetra::ControllerConstant>();

    // Parameters: one value constant each, indexed within the section of its type.
    kinetra::ValueArrayConstant* values = allocator.Construct<kinetra::ValueArrayConstant>();
    kinetra::ValueArray* defaults = allocator.Construct<kinetra::ValueArray>();
    // Values are gathered per type first because the section sizes are known only after the last
    // row. Parameters of type float, bool, float get the indices 0, 0, 1: each index counts within
    // its own section.
    std::vector<kinetra::ValueConstant> entries;
    std::vector<uint8_t> bools;
    std::vector<int32_t> ints;
    std::vector<float> floats;
    std::vector<kinetra::float4> positions, quaternions, scales;
    for (const ParameterRow& row : table.parameters) {
        kinetra::ValueConstant entry;
        entry.m_ID = NameID(row.name, tos);
        entry.m_Type = row.type;
        switch (row.type) {
            case kinetra::kBoolType:
            // Triggers share the bool section, so a bool followed by a trigger get the indices 0
            // and 1. Any nonzero value is stored as 1.
            case kinetra::kTriggerType:
                entry.m_Index = uint32_t(bools.size());
                bools.push_back(row.value != 0 ? 1 : 0);
                break;
            case kinetra::kIntType:
                entry.m_Index = uint32_t(ints.size());
                // The conversion drops the fraction, so 2.9 becomes 2.
                ints.push_back(int32_t(row.value));
                break;
            case kinetra::kPositionType:
                entry.m_Index = uint32_t(positions.size());
                // The single value of a row goes to the first component only.
                positions.emplace_back(row.value, 0.0f, 0.0f, 0.0f);
                break;
            case kinetra::kQuaternionType:
                entry.m_Index = uint32_t(quaternions.size());
                // Starts as the identity rotation, whatever value the row gives; scales below
                // likewise ignore it and start at one.
                quaternions.emplace_back(0.0f, 0.0f, 0.0f, 1.0f);
                break;
            case kinetra::kScaleType:
                entry.m_Index = uint32_t(scales.size());
                scales.emplace_back(1.0f, 1.0f, 1.0f, 1.0f);
                break;
            // Floats land here, and so does any type number without a case of its own; m_Type
            // still keeps the number from the row.
            default:
                entry.m_Index = uint32_t(floats.size());
                floats.push_back(row.value);
                break;
        }
        entries.push_back(entry);
    }
    FillBuiltArray(allocator, entries, values->m_Count, values->m_ValueArray);
    FillBuiltArray(allocator, bools, defaults->m_BoolCount, defaults->m_BoolValues);
    FillBuiltArray(allocator, ints, defaults->m_IntCount, defaults->m_IntValues);
    FillBuiltArray(allocator, floats, defaults->m_FloatCount, defaults->m_FloatValues);
    FillBuiltArray(allocator, positions, defaults->m_PositionCount, defaults->m_PositionValues);
    FillBuiltArray(allocator, quaternions, defaults->m_QuaternionCount, defaults->m_QuaternionValues);
    FillBuiltArray(allocator, scales, defaults->m_ScaleCount, defaults->m_ScaleValues);
    constant->m_Values = values;
    constant->m_DefaultValues = defaults;

    // Declared outside the machine loop so that leaf offsets run on through all states of all
    // machines instead of starting over with each one.
    uint32_t leafOffset = 0;
    constant->m_StateMachineCount = uint32_t(table.machines.size());
    if (!table.machines.empty()) {
        OffsetPtr<kinetra::StateMachineConstant>* machines =
            BuildPointerArray<kinetra::StateMachineConstant>(allocator, table.machines.size());
        for (size_t m = 0; m < table.machines.size(); ++m) {
            const StateMachineRow& row = table.machines[m];
            kinetra::StateMachineConstant* machine = allocator.Construct<kinetra::StateMachineConstant>();
            machine->m_DefaultState = row.defaultState;
            machine->m_MotionSetCount = row.motionSetCount;
            machine->m_StateConstantCount = uint32_t(row.states.size());
            if (!row.states.empty()) {
                OffsetPtr<kinetra::StateConstant>* states =
                    BuildPointerArray<kinetra::StateConstant>(allocator, row.states.size());
                // Every state gets the motion set count of its machine, so all states of a machine
                // have index and leaf arrays of equal length, however many sets their own rows
                // list.
                for (size_t s = 0; s < row.states.size(); ++s)
                    states[s] = BuildState(row.states[s], row.motionSetCount, allocator, tos, leafOffset);
                machine->m_StateConstantArray = states;
            }
            // Placed outside the check for states, so a machine without states still gets its
            // any-state transitions.
            BuildTransitionArray(row.anyState, allocator, tos, machine->m_AnyStateTransitionConstantCount,
                                 machine->m_AnyStateTransitionConstantArray);
            machines[m] = machine;
        }
        constant->m_StateMachineArray = machines;
    }

    constant->m_LayerCount = uint32_t(table.layers.size());
    if (!table.layers.empty()) {
        OffsetPtr<kinetra::LayerConstant>* layers =
            BuildPointerArray<kinetra::LayerConstant>(allocator, table.layers.size());
        for (size_t l = 0; l < table.layers.size(); ++l) {
            const LayerRow& row = table.layers[l];
            kinetra::LayerConstant* layer = allocator.Construct<kinetra::LayerConstant>();
            layer->m_StateMachineIndex = row.stateMachine;
            layer->m_StateMachineMotionSetIndex = row.motionSet;
            layer->m_DefaultWeight = row.weight;
            layer->m_LayerBlendingMode = row.blendingMode;
            layer->m_BodyMask.word0 = row.bodyMask[0];
            layer->m_BodyMask.word1 = row.bodyMask[1];
            // The binding is the layer's own position in the table.
            layer->m_Binding = uint32_t(l);
            // A layer without mask rows keeps its constructed m_SkeletonMask and gets no empty
            // mask object.
            if (!row.mask.empty()) {
                kinetra::SkeletonMask* mask = allocator.Construct<kinetra::SkeletonMask>();
                std::vector<kinetra::SkeletonMaskElement> elements;
                for (const auto& entry : row.mask) {
                    kinetra::SkeletonMaskElement element;
                    element.m_PathHash = NameID(entry.first, tos);
                    element.m_Weight = entry.second;
                    elements.push_back(element);
                }
                FillBuiltArray(allocator, elements, mask->m_Count, mask->m_Data);
                layer->m_SkeletonMask = mask;
            }
            layers[l] = layer;
        }
        constant->m_LayerArray = layers;
    }
    return constant;
}

// Flattens the blocks into 32-bit words: time, key count, then curve index and four coefficients
// per key. A block with 2 keys takes 2 + 2 * 5 = 12 words, and a block without keys takes 2.
std::vector<uint32_t> StreamedClipWords(const std::vector<StreamedBlockRow>& blocks) {
    std::vector<uint32_t> words;
    // Copies the bit pattern, so floats and signed integers pass through unchanged. Each value
    // pushed must be 4 bytes wide.
    auto push = [&words](const void* value) {
        uint32_t word;
        std::memcpy(&word, value, 4);
        words.push_back(word);
    };
    for (const StreamedBlockRow& block : blocks) {
        push(&block.time);
        int32_t count = int32_t(block.keys.size());
        push(&count);
        for (const StreamedKeyRow& key : block.keys) {
            push(&key.curve);
            push(&key.c0);
            push(&key.c1);
            push(&key.c2);
            push(&key.c3);
        }
    }
    return words;
}

// Fills the streamed, dense and constant parts of one clip; a part with no data gets size 0 and a
// null pointer.
kinetra::Clip* BuildClip(const ClipTable& table, Allocator& allocator) {
    kinetra::Clip* clip = allocator.Construct<kinetra::Clip>();
    std::vector<StreamedBlockRow> blocks = table.blocks;
    // The closing block adds two words, its time and a key count of 0. It goes on a copy of the
    // blocks, since the table is const, and is left out when the clip has no streamed curves.
    if (table.streamedCurves > 0) blocks.push_back(StreamedBlockRow{1e30f, {}});
    std::vector<uint32_t> words = StreamedClipWords(blocks);
    // dataSize counts 32-bit words here, not bytes.
    FillBuiltArray(allocator, words, clip->m_StreamedClip.dataSize, clip->m_StreamedClip.data);
    clip->m_StreamedClip.curveCount = table.streamedCurves;
    clip->m_DenseClip.m_FrameCount = table.denseFrames;
    clip->m_DenseClip.m_CurveCount = table.denseCurves;
    clip->m_DenseClip.m_SampleRate = table.sampleRate;
    clip->m_DenseClip.m_BeginTime = table.beginTime;
    // The array size comes from the samples given and isn't compared with the frame and curve
    // counts, so the table must keep the three consistent.
    FillBuiltArray(allocator, table.denseSamples, clip->m_DenseClip.m_SampleArraySize, clip->m_DenseClip.m_SampleArray);
    FillBuiltArray(allocator, table.constants, clip->m_ConstantClip.dataSize, clip->m_ConstantClip.data);
    return clip;
}

// Called ahead of each asset creation in this code, so a test can begin with any of the Make or
// Read functions.
void StartAnimationEngine() {
    EngineSetup setup;
    setup.registerClasses = &RegisterAnimatorAssetClasses;
    StartEngine(setup);
}

// The avatar has no constant set yet. Nothing here destroys it later, so that is left to the
// caller.
Avatar* MakeEmptyAvatar() {
    StartAnimationEngine();
    return CreateObject<Avatar>();
}

Avatar* MakeAvatar(const AvatarTable& table, const char* name) {
    Avatar* avatar = MakeEmptyAvatar();
    avatar->SetName(name);
    AnimationTOS tos;
    // Built in the avatar's own blob allocator, so the constant sits in the asset's memory and not
    // in a temporary one. tos is filled during this call and has to be complete before it is
    // passed on below.
    kinetra::AvatarConstant* constant = BuildAvatarConstant(table, avatar->GetBlobAllocator(), &tos);
    avatar->SetAvatarConstant(constant, tos, 0);
    return avatar;
}

AnimatorController* MakeEmptyController() {
    StartAnimationEngine();
    return CreateObject<AnimatorController>();
}

AnimatorController* MakeController(const ControllerTable& table, const char* name) {
    AnimatorController* controller = MakeEmptyController();
    controller->SetName(name);
    AnimationTOS tos;
    // Works as in MakeAvatar: the controller's own allocator holds the constant, and the build
    // fills tos before both are set.
    kinetra::ControllerConstant* constant = BuildControllerConstant(table, controller->GetBlobAllocator(), &tos);
    controller->SetControllerConstant(constant, tos, 0);
    return controller;
}

std::vector<uint8_t> WriteAsset(Morva::Object& object) {
    std::vector<uint8_t> bytes;
    WriteObjectToVector(object, bytes, 0);
    return bytes;
}

namespace {
// Reads into a newly created object. When the read fails, the partly filled object is destroyed
// here, so a caller that gets null has nothing to release.
template <class T>
T* ReadAsset(const std::vector<uint8_t>& bytes) {
    StartAnimationEngine();
    T* asset = CreateObject<T>();
    if (!ReadObjectFromVector(*asset, bytes, 0)) {
        DestroySingleObject(asset);
        return nullptr;
    }
    return asset;
}

// Runs any constant type through the blob writer. The transfer writes through the writer into
// buffer, which therefore has to be declared first and outlive both.
template <class T>
std::vector<uint8_t> BlobOf(T& root, int target) {
    std::vector<uint8_t> buffer;
    BlobWriter writer(buffer, 0, target);
    kinetra::BlobTransfer transfer(writer);
    kinetra::BlobTransferRecord(transfer, root);
    return buffer;
}
}  // namespace

Avatar* ReadAvatar(const std::vector<uint8_t>& bytes) { return ReadAsset<Avatar>(bytes); }
AnimatorController* ReadController(const std::vector<uint8_t>& bytes) { return ReadAsset<AnimatorController>(bytes); }

std::vector<uint8_t> BlobOfAvatar(kinetra::AvatarConstant& constant, int target) { return BlobOf(constant, target); }
std::vector<uint8_t> BlobOfController(kinetra::ControllerConstant& constant, int target) {
    return BlobOf(constant, target);
}
std::vector<uint8_t> BlobOfClip(kinetra::Clip& clip, int target) { return BlobOf(clip, target); }

std::string HexOf(const std::vector<uint8_t>& bytes) {
    std::string text;
    // Exactly enough for two hex digits, the space and the terminating zero.
    char digits[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Every byte but the last is followed by a space, so {0x0a, 0xff} gives "0a ff" with
        // nothing trailing; no bytes give an empty text.
        std::snprintf(digits, sizeof(digits), i + 1 < bytes.size() ? "%02x " : "%02x", bytes[i]);
        text += digits;
    }
    return text;
}

}  // namespace testsupport
