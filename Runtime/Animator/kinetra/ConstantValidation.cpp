/*
 * Tests that the counts, tables and indices inside skeleton, avatar and controller constants agree
 * with each other, so that code which walks them by index stays within their arrays. The three
 * public functions go from the outer record inwards and hand nested records to the local checks,
 * which test that a table is present before reading its entries. The first mismatch ends the run:
 * FailValidation writes its message and the false result passes straight up through the callers.
 * Nothing is repaired or changed in the constants, and the error string is written only on
 * failure, so it has a meaning only after a false return.
 */
#include "Runtime/Animator/kinetra/ConstantValidation.h"

#include <cstdio>

#include "Runtime/Animator/kinetra/ControllerConstant.h"

namespace kinetra {

namespace {

// Returns false in every case, so a check can report and leave in one return statement. The long
// long parameters widen 32-bit counts and indices to what %lld expects before they reach the
// variadic call; arguments the format doesn't name are ignored. A message over 255 characters is
// cut off.
bool FailValidation(std::string& error, const char* format, long long a = 0, long long b = 0, long long c = 0) {
    char text[256];
    std::snprintf(text, sizeof(text), format, a, b, c);
    error = text;
    return false;
}

// Entries of a stored index table: -1 or below limit.
bool CheckIndexTable(const int32_t* table, uint32_t count, uint32_t limit, const char* what, std::string& error) {
    // The table's label becomes part of the format string, so it must not contain a percent sign.
    // The temporary string lives until the call has returned, which is long enough because the
    // text is copied into error.
    if (count > 0 && table == nullptr) return FailValidation(error, (std::string(what) + " table missing").c_str());
    // With limit 5 the entries -1 to 4 pass, while -2 and 5 fail. With limit 0 only -1 passes. The
    // sign is tested before the cast, since -1 cast to unsigned would look like a huge index.
    for (uint32_t i = 0; i < count; ++i)
        if (table[i] < -1 || (table[i] >= 0 && uint32_t(table[i]) >= limit))
            return FailValidation(error, (std::string(what) + " entry %lld is %lld (limit %lld)").c_str(), i, table[i],
                                  limit);
    return true;
}

// A missing skeleton counts as zero nodes, so index tables measured against it may hold nothing
// but -1.
uint32_t NodeCount(const Skeleton* skeleton) { return skeleton != nullptr ? skeleton->m_Count : 0; }

// A pose is optional: null or empty passes for any skeleton. One that holds transforms must have
// exactly one per node, because the two are matched by position.
bool CheckPose(const SkeletonPose* pose, uint32_t nodes, const char* what, std::string& error) {
    if (pose == nullptr || pose->m_Count == 0) return true;
    if (pose->m_Count != nodes || pose->m_X.IsNull())
        return FailValidation(error, (std::string(what) + " has %lld transforms for %lld nodes").c_str(), pose->m_Count,
                              nodes);
    return true;
}

// Triggers live among the booleans: both count in one section, whichever of the two asks.
uint32_t SectionCount(const ValueArrayConstant& values, uint32_t type) {
    auto isBool = [](uint32_t t) { return t == kBoolType || t == kTriggerType; };
    uint32_t count = 0;
    // The array is not tested for null here; the caller must have done so whenever m_Count is
    // above zero.
    const ValueConstant* entries = values.m_ValueArray.Get();
    for (uint32_t i = 0; i < values.m_Count; ++i) {
        uint32_t t = entries[i].m_Type;
        // For the types float, bool, trigger, bool the result is 3 when asked for bool or trigger
        // and 1 when asked for float.
        if (t == type || (isBool(type) && isBool(t))) ++count;
    }
    return count;
}

// Checks one tree in a single pass over its flat node array, without recursion. Child links are
// tested as plain indices, so a broken link is found before anything follows it.
bool CheckBlendTree(const BlendTreeConstant& tree, std::string& error) {
    const OffsetPtr<BlendTreeNodeConstant>* nodes = tree.m_NodeArray.Get();
    if (tree.m_NodeCount > 0 && nodes == nullptr) return FailValidation(error, "blend tree without its nodes");
    for (uint32_t n = 0; n < tree.m_NodeCount; ++n) {
        const BlendTreeNodeConstant* node = nodes[n].Get();
        if (node == nullptr) return FailValidation(error, "blend tree node %lld is missing", n);
        const uint32_t* children = node->m_ChildIndices.Get();
        // A null child table gives zero children here, and the next test then rejects the node if
        // its stored count says otherwise.
        uint32_t childCount = children != nullptr ? node->m_ChildCount : 0;
        if (node->m_ChildCount > 0 && children == nullptr)
            return FailValidation(error, "blend tree node %lld has no child table", n);
        // Children come after their parent, so the walk from the root meets each node once.
        for (uint32_t c = 0; c < childCount; ++c)
            if (children[c] <= n || children[c] >= tree.m_NodeCount)
                return FailValidation(error, "blend tree node %lld names child %lld of %lld nodes", n, children[c],
                                      tree.m_NodeCount);
        // A node without children blends nothing, so its blend type and blend data are not looked
        // at.
        if (childCount == 0) continue;
        if (node->m_BlendType == kSimple1D) {
            // The thresholds are matched to the children by position, so their count must equal
            // the child count exactly.
            const Blend1dDataConstant* data = node->m_Blend1dData.Get();
            if (data == nullptr || data->m_ChildCount != childCount || data->m_ChildThresholdArray.IsNull())
                return FailValidation(error, "1D blend node %lld needs one threshold per child", n);
        } else if (node->m_BlendType <= kFreeformCartesian2D) {
            const Blend2dDataConstant* data = node->m_Blend2dData.Get();
            // Widened before multiplying, because 65536 children squared is 2^32, which would wrap
            // to 0 in 32 bits and match an empty pair table.
            uint64_t pairs = uint64_t(childCount) * childCount;
            if (data == nullptr || data->m_ChildCount != childCount || data->m_ChildPositionArray.IsNull())
                return FailValidation(error, "2D blend node %lld needs one position per child", n);
            // Simple directional nodes need only the positions. The other 2D types also need one
            // magnitude and one neighbour list per child, and one entry per ordered pair in both
            // pair tables: 4 children take 4 magnitudes, 4 lists and 16 entries in each pair
            // table.
            if (node->m_BlendType != kSimpleDirectional2D &&
                (data->m_ChildMagnitudeCount != childCount || data->m_ChildPairVectorCount != pairs ||
                 data->m_ChildPairAvgMagInvCount != pairs || data->m_ChildNeighborListCount != childCount ||
                 (childCount > 0 &&
                  (data->m_ChildMagnitudeArray.IsNull() || data->m_ChildPairVectorArray.IsNull() ||
                   data->m_ChildPairAvgMagInvArray.IsNull() || data->m_ChildNeighborListArray.IsNull()))))
                return FailValidation(error, "freeform blend node %lld has incomplete pair tables", n);
            const MotionNeighborList* lists = data->m_ChildNeighborListArray.Get();
            // Simple directional nodes reach this loop too. Their lists may be absent, hence the
            // null test, and the loop runs on the stored list count rather than the child count.
            for (uint32_t l = 0; lists != nullptr && l < data->m_ChildNeighborListCount; ++l) {
                const uint32_t* neighbours = lists[l].m_NeighborArray.Get();
                if (lists[l].m_NeighborCount > 0 && neighbours == nullptr)
                    return FailValidation(error, "blend node %lld has an empty neighbour list", n);
                // Neighbours are positions among this node's children, not node indices in the
                // tree, so the limit is childCount.
                for (uint32_t k = 0; k < lists[l].m_NeighborCount; ++k)
                    if (neighbours[k] >= childCount)
                        return FailValidation(error, "blend node %lld names neighbour %lld", n, neighbours[k]);
            }
        } else {
            // Blend types above kFreeformCartesian2D end up here, but only on nodes that have
            // children.
            return FailValidation(error, "blend node %lld has blend type %lld", n, node->m_BlendType);
        }
    }
    return true;
}

// Serves both the any-state transitions of a machine and the transitions of a single state; states
// is the state count of the machine that owns them.
bool CheckTransitions(const OffsetPtr<TransitionConstant>* transitions, uint32_t count, uint32_t states,
                      std::string& error) {
    if (count > 0 && transitions == nullptr) return FailValidation(error, "transition table missing");
    for (uint32_t t = 0; t < count; ++t) {
        const TransitionConstant* transition = transitions[t].Get();
        if (transition == nullptr) return FailValidation(error, "transition %lld is missing", t);
        // Unlike the index tables, a destination has no -1 for none: every transition must lead to
        // an existing state, so a machine without states can't have transitions.
        if (transition->m_DestinationState >= states)
            return FailValidation(error, "transition %lld leads to state %lld of %lld", t,
                                  transition->m_DestinationState, states);
        const OffsetPtr<ConditionConstant>* conditions = transition->m_ConditionConstantArray.Get();
        if (transition->m_ConditionConstantCount > 0 && conditions == nullptr)
            return FailValidation(error, "transition %lld has no condition table", t);
        for (uint32_t c = 0; c < transition->m_ConditionConstantCount; ++c)
            if (conditions[c].IsNull()) return FailValidation(error, "transition %lld lacks condition %lld", t, c);
    }
    return true;
}

// Checks a machine from the top down: default state, any-state transitions, then each state with
// its own transitions and blend trees.
bool CheckStateMachine(const StateMachineConstant& machine, std::string& error) {
    uint32_t states = machine.m_StateConstantCount;
    const OffsetPtr<StateConstant>* stateArray = machine.m_StateConstantArray.Get();
    if (states > 0 && stateArray == nullptr) return FailValidation(error, "state table missing");
    // The default state is tested only when there are states, so an empty machine passes with
    // whatever default it stores.
    if (states > 0 && machine.m_DefaultState >= states)
        return FailValidation(error, "default state %lld of %lld states", machine.m_DefaultState, states);
    if (!CheckTransitions(machine.m_AnyStateTransitionConstantArray.Get(), machine.m_AnyStateTransitionConstantCount,
                          states, error))
        return false;
    for (uint32_t s = 0; s < states; ++s) {
        const StateConstant* state = stateArray[s].Get();
        if (state == nullptr) return FailValidation(error, "state %lld is missing", s);
        if (!CheckTransitions(state->m_TransitionConstantArray.Get(), state->m_TransitionConstantCount, states, error))
            return false;
        // A state needs at least one tree index per motion set; more are accepted. With 2 motion
        // sets a state holding 1 index fails and one holding 3 passes. ValidateControllerConstant
        // keeps each layer's motion set below the same m_MotionSetCount, so together the two tests
        // keep that lookup inside this table.
        if (state->m_BlendTreeConstantIndexCount < machine.m_MotionSetCount ||
            (state->m_BlendTreeConstantIndexCount > 0 &&
             (state->m_BlendTreeConstantIndexArray.IsNull() || state->m_LeafInfoArray.IsNull())))
            return FailValidation(error, "state %lld has %lld motion sets of %lld", s,
                                  state->m_BlendTreeConstantIndexCount, machine.m_MotionSetCount);
        // An entry of -1 is accepted, so a motion set may have no tree in this state.
        if (!CheckIndexTable(state->m_BlendTreeConstantIndexArray.Get(), state->m_BlendTreeConstantIndexCount,
                             state->m_BlendTreeCount, "blend tree index", error))
            return false;
        const OffsetPtr<BlendTreeConstant>* trees = state->m_BlendTreeConstantArray.Get();
        if (state->m_BlendTreeCount > 0 && trees == nullptr) return FailValidation(error, "state %lld lacks trees", s);
        // Goes over every tree the state stores, including those that no index entry names.
        for (uint32_t b = 0; b < state->m_BlendTreeCount; ++b) {
            if (trees[b].IsNull()) return FailValidation(error, "state %lld lacks blend tree %lld", s, b);
            if (!CheckBlendTree(*trees[b].Get(), error)) return false;
        }
    }
    return true;
}

}  // namespace

// An empty skeleton passes at once, without a look at its tables. ValidateAvatarConstant uses this
// for the avatar, human and root motion skeletons alike.
bool ValidateSkeleton(const Skeleton& skeleton, std::string& error) {
    if (skeleton.m_Count == 0) return true;
    const Node* nodes = skeleton.m_Node.Get();
    if (nodes == nullptr || skeleton.m_ID.IsNull()) return FailValidation(error, "skeleton without its node tables");
    if (skeleton.m_AxesCount > 0 && skeleton.m_AxesArray.IsNull())
        return FailValidation(error, "skeleton without its axes");
    // Node 0 can only have parent -1, and node 3 may have -1 to 2. This order lets a single
    // forward pass over the nodes find each parent already handled.
    for (uint32_t i = 0; i < skeleton.m_Count; ++i) {
        // Parents come before children; node 0 is the root.
        if (nodes[i].m_ParentId < -1 || nodes[i].m_ParentId >= int32_t(i))
            return FailValidation(error, "skeleton node %lld has parent %lld", i, nodes[i].m_ParentId);
        // Here -1 stands for a node without axes; any other value must lie inside the axes array.
        if (nodes[i].m_AxesId < -1 || (nodes[i].m_AxesId >= 0 && uint32_t(nodes[i].m_AxesId) >= skeleton.m_AxesCount))
            return FailValidation(error, "skeleton node %lld has axes %lld", i, nodes[i].m_AxesId);
    }
    return true;
}

// Takes the node count of each skeleton first and uses it as the yardstick for the poses and index
// tables that refer to it. The human and root motion parts are optional, and a missing one counts
// as zero nodes.
bool ValidateAvatarConstant(const AvatarConstant& constant, std::string& error) {
    const Skeleton* avatarSkeleton = constant.m_AvatarSkeleton.Get();
    uint32_t avatarNodes = NodeCount(avatarSkeleton);
    if (avatarSkeleton != nullptr && !ValidateSkeleton(*avatarSkeleton, error)) return false;
    if (!CheckPose(constant.m_AvatarSkeletonPose.Get(), avatarNodes, "avatar skeleton pose", error)) return false;
    if (!CheckPose(constant.m_DefaultPose.Get(), avatarNodes, "default pose", error)) return false;
    // Names may be left out altogether, but a partial table fails, since names are matched to
    // nodes by position.
    if (constant.m_SkeletonNameIDCount != 0 &&
        (constant.m_SkeletonNameIDCount != avatarNodes || constant.m_SkeletonNameIDArray.IsNull()))
        return FailValidation(error, "%lld node names for %lld nodes", constant.m_SkeletonNameIDCount, avatarNodes);
    // Without an avatar skeleton only -1 passes, because the limit is then zero.
    if (constant.m_RootMotionBoneIndex < -1 ||
        (constant.m_RootMotionBoneIndex >= 0 && uint32_t(constant.m_RootMotionBoneIndex) >= avatarNodes))
        return FailValidation(error, "root motion bone %lld of %lld nodes", constant.m_RootMotionBoneIndex,
                              avatarNodes);

    const Human* human = constant.m_Human.Get();
    const Skeleton* humanSkeleton = human != nullptr ? human->m_Skeleton.Get() : nullptr;
    uint32_t humanNodes = NodeCount(humanSkeleton);
    if (humanSkeleton != nullptr && !ValidateSkeleton(*humanSkeleton, error)) return false;
    if (human != nullptr) {
        if (!CheckPose(human->m_SkeletonPose.Get(), humanNodes, "human skeleton pose", error)) return false;
        // The table has a fixed length, so bones the rig lacks must hold -1. If the human has no
        // skeleton, all entries must be -1.
        if (!CheckIndexTable(human->m_HumanBoneIndex.m_Data, kHumanBoneCount, humanNodes, "human bone", error))
            return false;
        // These entries point into the human's colliders, so the limit is the collider count and
        // not the node count.
        if (!CheckIndexTable(human->m_ColliderIndex.m_Data, kHumanBoneCount, human->m_ColliderCount, "human collider",
                             error))
            return false;
        // Either hand may be missing. Hand bones are indices into the human skeleton, the same one
        // the body bones use.
        for (const Hand* hand : {human->m_LeftHand.Get(), human->m_RightHand.Get()})
            if (hand != nullptr &&
                !CheckIndexTable(hand->m_HandBoneIndex.m_Data, kHandBoneCount, humanNodes, "hand bone", error))
                return false;
        const Handle* handles = human->m_Handles.Get();
        // A handle must hang on a real node and has no -1 for none, so with zero human nodes any
        // handle fails.
        for (uint32_t h = 0; handles != nullptr && h < human->m_HandlesCount; ++h)
            if (handles[h].m_ParentHumanIndex >= humanNodes)
                return FailValidation(error, "handle %lld hangs on node %lld of %lld", h, handles[h].m_ParentHumanIndex,
                                      humanNodes);
    }
    // The forward table leads from human nodes to avatar nodes and the reverse table leads back,
    // so count and limit swap. With 25 human and 60 avatar nodes, the forward table has 25 entries
    // below 60 and the reverse table has 60 entries below 25, or none at all.
    if (humanNodes > 0 && constant.m_HumanSkeletonIndexCount != humanNodes)
        return FailValidation(error, "%lld human skeleton indices for %lld human nodes",
                              constant.m_HumanSkeletonIndexCount, humanNodes);
    if (!CheckIndexTable(constant.m_HumanSkeletonIndexArray.Get(), constant.m_HumanSkeletonIndexCount, avatarNodes,
                         "human skeleton index", error))
        return false;
    if (constant.m_HumanSkeletonReverseIndexCount != 0 && constant.m_HumanSkeletonReverseIndexCount != avatarNodes)
        return FailValidation(error, "%lld reverse indices for %lld nodes", constant.m_HumanSkeletonReverseIndexCount,
                              avatarNodes);
    if (!CheckIndexTable(constant.m_HumanSkeletonReverseIndexArray.Get(), constant.m_HumanSkeletonReverseIndexCount,
                         humanNodes, "human skeleton reverse index", error))
        return false;

    const Skeleton* rootSkeleton = constant.m_RootMotionSkeleton.Get();
    uint32_t rootNodes = NodeCount(rootSkeleton);
    if (rootSkeleton != nullptr && !ValidateSkeleton(*rootSkeleton, error)) return false;
    if (!CheckPose(constant.m_RootMotionSkeletonPose.Get(), rootNodes, "root motion pose", error)) return false;
    if (constant.m_RootMotionSkeletonIndexCount != 0 && constant.m_RootMotionSkeletonIndexCount != rootNodes)
        return FailValidation(error, "%lld root motion indices for %lld nodes", constant.m_RootMotionSkeletonIndexCount,
                              rootNodes);
    // The table is as long as the root motion skeleton, but its entries name avatar nodes, hence
    // the avatar limit.
    return CheckIndexTable(constant.m_RootMotionSkeletonIndexArray.Get(), constant.m_RootMotionSkeletonIndexCount,
                           avatarNodes, "root motion skeleton index", error);
}

// The state machines must be checked before the layers, because the layer loop dereferences the
// machine each layer names.
bool ValidateControllerConstant(const ControllerConstant& constant, std::string& error) {
    const OffsetPtr<StateMachineConstant>* machines = constant.m_StateMachineArray.Get();
    if (constant.m_StateMachineCount > 0 && machines == nullptr)
        return FailValidation(error, "state machine table missing");
    for (uint32_t m = 0; m < constant.m_StateMachineCount; ++m) {
        if (machines[m].IsNull()) return FailValidation(error, "state machine %lld is missing", m);
        if (!CheckStateMachine(*machines[m].Get(), error)) return false;
    }
    const OffsetPtr<LayerConstant>* layers = constant.m_LayerArray.Get();
    if (constant.m_LayerCount > 0 && layers == nullptr) return FailValidation(error, "layer table missing");
    for (uint32_t l = 0; l < constant.m_LayerCount; ++l) {
        const LayerConstant* layer = layers[l].Get();
        if (layer == nullptr) return FailValidation(error, "layer %lld is missing", l);
        // A layer with this index skips both range tests below, so its motion set index is not
        // checked either.
        if (layer->m_StateMachineIndex == 0xFFFFFFFFu) continue;
        if (layer->m_StateMachineIndex >= constant.m_StateMachineCount)
            return FailValidation(error, "layer %lld plays state machine %lld of %lld", l, layer->m_StateMachineIndex,
                                  constant.m_StateMachineCount);
        // The first loop has shown that no machine pointer is null and the index was tested just
        // above, so the dereference needs no further test.
        const StateMachineConstant& machine = *machines[layer->m_StateMachineIndex].Get();
        if (layer->m_StateMachineMotionSetIndex >= machine.m_MotionSetCount)
            return FailValidation(error, "layer %lld drives motion set %lld of %lld", l,
                                  layer->m_StateMachineMotionSetIndex, machine.m_MotionSetCount);
    }
    const ValueArrayConstant* values = constant.m_Values.Get();
    if (values != nullptr) {
        if (values->m_Count > 0 && values->m_ValueArray.IsNull()) return FailValidation(error, "values missing");
        const ValueConstant* entries = values->m_ValueArray.Get();
        for (uint32_t v = 0; v < values->m_Count; ++v) {
            uint32_t type = entries[v].m_Type;
            // Values of any other type pass without an index check.
            bool sectioned = type == kFloatType || type == kIntType || type == kBoolType || type == kTriggerType ||
                             type == kPositionType || type == kQuaternionType || type == kScaleType;
            // m_Index counts within the section of the value's own type, not within the whole
            // array. For the types float, bool, trigger, the float may only have index 0, while
            // the bool and the trigger may have 0 or 1.
            if (sectioned && entries[v].m_Index >= SectionCount(*values, type))
                return FailValidation(error, "value %lld has index %lld in a section of %lld", v, entries[v].m_Index,
                                      SectionCount(*values, type));
        }
    }
    return true;
}

}  // namespace kinetra
