// The evaluation runtime of the animator on its own: transition conditions and exit times, state
// machine steps, blend-tree weights, clip times, and the per-animator records with their release.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "Runtime/Animator/kinetra/Allocator.h"
#include "Runtime/Animator/kinetra/AnimationSet.h"
#include "Runtime/Animator/kinetra/ControllerEvaluation.h"
#include "Runtime/Animator/kinetra/StateMachineEvaluation.h"
#include "Runtime/Animator/kinetra/ValueArrayOps.h"
#include "testsupport/AnimationConstantBuilder.h"

namespace {

// Exercises the animator's evaluation functions directly, from pure arithmetic up to stepping a
// whole state machine. The first tests pass hand-made numbers to the condition, blend-weight and
// clip-time functions. The later ones build a controller from a small table, place it and its
// animation set in a block allocator, and create the mutable records through a counting allocator
// that exposes leaks and can refuse one chosen request. The fixtures join those records to an
// avatar memory, workspace and input, change parameters or requests, call Step, and then read the
// machine's memory. Parameter values and machine state therefore carry over from one Step to the
// next, until the records are rebuilt.
testsupport::StateRow EvalNamedState(const char* name) {
    testsupport::StateRow row;
    row.name = name;
    return row;
}

using namespace kinetra;

// Counts live allocations and can refuse the n-th one.
class CountingAllocator : public memory::Allocator {
  public:
    void* Allocate(size_t size, size_t alignment) override {
        // The failing request is counted as well, so made moves past failAt and later requests
        // succeed. Only one allocation is refused, which also tests code that carries on
        // allocating after a failure.
        if (failAt >= 0 && made == failAt) {
            ++made;
            return nullptr;
        }
        ++made;
        void* memory = ::operator new(size, std::align_val_t(alignment < 16 ? 16 : alignment));
        live.insert(memory);
        return memory;
    }
    void Deallocate(void* address) override {
        // Null is accepted and touches neither the set nor the heap, so an absent record may be
        // released without a check by the caller.
        if (address == nullptr) return;
        // erase returns the number of removed entries: 1 for a block that is live, 0 for one
        // already released or never handed out here.
        EXPECT_EQ(live.erase(address), 1u) << "freed twice or never made";
        ::operator delete(address, std::align_val_t(16));
    }
    // Blocks handed out and not yet returned. A test that releases its records properly ends with
    // this set empty.
    std::set<void*> live;
    // Counts requests, refused ones included, and is never lowered by a release. It is thus a
    // running total, not the number of live blocks.
    int made = 0;
    // Zero-based index of the request to refuse. With 0 the very first Allocate returns null; a
    // negative value refuses nothing.
    int failAt = -1;
};

// Fills one condition by hand, without a controller table. The record belongs to the caller, who
// must return it to the same allocator.
ConditionConstant* Condition(memory::Allocator& a, uint32_t mode, uint32_t id, float threshold, float exitTime) {
    ConditionConstant* c = a.Construct<ConditionConstant>();
    c->m_ConditionMode = mode;
    c->m_EventID = id;
    c->m_EventThreshold = threshold;
    c->m_ExitTime = exitTime;
    return c;
}

TEST(AnimatorConditions, ExitTimesWrapEachCycleAndLaterExitTimesPassOnce) {
    testsupport::StartAnimationEngine();
    CountingAllocator a;
    struct Case {
        float exit, previous, now;
        bool passes;
        float overshoot;
    } cases[] = {
        {0.9f, 0.85f, 1.05f, true, 0.15f},  // wrapped: b = 1.05
        {0.9f, 1.85f, 2.05f, true, 0.15f},  // the next cycle fires again
        {0.9f, 0.5f, 0.8f, false, 0},      {0.9f, 0.2f, 0.95f, true, 0.05f},
        {2.5f, 2.4f, 2.6f, true, 0.1f},    {2.5f, 1.4f, 1.6f, false, 0},  // fractional parts do not count above 1
        {2.5f, 2.6f, 2.7f, false, 0},
    };
    // Both stay empty because an exit-time condition looks only at the two times and reads no
    // parameter.
    ValueArrayConstant constant;
    ValueArray values;
    for (const Case& c : cases) {
        TransitionConstant t;
        OffsetPtr<ConditionConstant>* list = a.ConstructArray<OffsetPtr<ConditionConstant>>(1);
        // Mode 5 is the exit-time condition. It ignores the event id and threshold, so both are 0.
        list[0] = Condition(a, 5, 0, 0, c.exit);
        t.m_ConditionConstantArray = list;
        t.m_ConditionConstantCount = 1;
        ConditionResult result;
        TestTransitionConditions(t, values, c.previous, c.now, result, constant);
        EXPECT_EQ(result.m_Passed, c.passes) << c.exit << " " << c.previous << "->" << c.now;
        // The overshoot is compared only when the transition passes; the 0 in the other rows is a
        // filler, not an expectation.
        if (c.passes) {
            EXPECT_NEAR(result.m_Overshoot, c.overshoot, 1e-5f);
        }
        // The condition goes first, because its address is read out of the list that the next line
        // releases.
        a.Deallocate(list[0].Get());
        a.Deallocate(list);
    }
    TransitionConstant none;
    ConditionResult result;
    // The step covers a full cycle, from 0 to 1, so the result cannot be blamed on too short an
    // interval. An empty condition list means never, not always.
    TestTransitionConditions(none, values, 0, 1, result, constant);
    EXPECT_FALSE(result.m_Passed) << "a transition without conditions never fires";
}

// Between two thresholds the weight is shared linearly: x = 0.25 between 0 and 1 gives 0.75 and
// 0.25. Outside the range the nearest end child takes everything, so -3 gives {1, 0}. Where
// thresholds coincide, the later child gets the full weight, as with {1, 1} at x = 1.
TEST(AnimatorBlendTrees, OneDimensionalWeightsStayWithinZeroAndOne) {
    struct Case {
        std::vector<float> thresholds;
        float x;
        std::vector<float> weights;
    } cases[] = {
        {{0, 1}, 0.25f, {0.75f, 0.25f}},
        {{0, 1}, -3, {1, 0}},
        {{0, 1}, 7, {0, 1}},
        {{0, 0.5f, 1}, 0.5f, {0, 1, 0}},
        {{0, 0.5f, 0.5f, 1}, 0.5f, {0, 0, 1, 0}},  // coinciding thresholds: never 0/0
        {{1, 1}, 1, {0, 1}},
    };
    for (const Case& c : cases) {
        // Starting from -1 makes an entry that the function forgets to write fail both checks
        // below; a start of 0 could pass for a real weight.
        std::vector<float> w(c.thresholds.size(), -1);
        ComputeBlend1dWeights(c.thresholds.data(), uint32_t(c.thresholds.size()), c.x, w.data());
        for (size_t i = 0; i < w.size(); ++i) {
            EXPECT_NEAR(w[i], c.weights[i], 1e-6f) << "x " << c.x << " child " << i;
            EXPECT_TRUE(w[i] >= 0 && w[i] <= 1);
        }
    }
}

// The point is expressed through the two children whose directions enclose it, and a centre child
// takes what is left. At (0.25, 0.25) the up and right children get 0.25 each and the centre 0.5.
// At (2, 2) the raw shares add up to 4 and are scaled back to 0.5 each.
TEST(AnimatorBlendTrees, SimpleDirectionalWeightsAndDegenerateChildren) {
    const Vector2f around[] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}, {0, 0}};
    struct Case {
        float x, y;
        float w[5];
    } cases[] = {
        {0.5f, 0.5f, {0.5f, 0.5f, 0, 0, 0}},
        {0.25f, 0.25f, {0.25f, 0.25f, 0, 0, 0.5f}},
        {2, 2, {0.5f, 0.5f, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        float w[5];
        ComputeSimpleDirectionalWeights(around, 5, c.x, c.y, w);
        for (int i = 0; i < 5; ++i) EXPECT_NEAR(w[i], c.w[i], 1e-5f) << c.x << "," << c.y << " child " << i;
    }
    float w[4];
    // Passing 4 leaves out the centre child. At the origin no direction is preferred, so the four
    // remaining children share equally.
    ComputeSimpleDirectionalWeights(around, 4, 0, 0, w);
    for (float v : w) EXPECT_FLOAT_EQ(v, 0.25f);
    // Two children on one line through the centre: a zero determinant gives no NaN.
    const Vector2f line[] = {{1, 0}, {-1, 0}};
    float two[2];
    ComputeSimpleDirectionalWeights(line, 2, 0.5f, 0.0f, two);
    for (float v : two) EXPECT_TRUE(std::isfinite(v) && v >= 0 && v <= 1) << v;
    const Vector2f twins[] = {{0, 0}, {0, 0}, {1, 0}};
    float three[3];
    // Two children sit on the centre, so neither is a unique centre child. The expected answer
    // here is zero for all three, which means callers cannot rely on these weights adding up to 1.
    ComputeSimpleDirectionalWeights(twins, 3, 0.5f, 0.5f, three);
    for (float v : three) EXPECT_EQ(v, 0.0f);
}

TEST(AnimatorBlendTrees, CartesianWeightsSumToOneOrShareEquallyWhenEveryChildIsExcluded) {
    memory::ChainedAllocator a(4096);  // released whole with the test's pair data
    Blend2dDataConstant data;
    Vector2f* positions = a.ConstructArray<Vector2f>(3);
    positions[0] = {0, 0};
    positions[1] = {1, 0};
    positions[2] = {0, 1};
    data.m_ChildCount = 3;
    data.m_ChildPositionArray = positions;
    Vector2f* pairs = a.ConstructArray<Vector2f>(9);
    float* inverse = a.ConstructArray<float>(9);
    for (uint32_t i = 0; i < 3; ++i)
        for (uint32_t j = 0; j < 3; ++j) {
            Vector2f d(positions[j].x - positions[i].x, positions[j].y - positions[i].y);
            float len2 = d.x * d.x + d.y * d.y;
            // The entry at j * 3 + i is the vector from child i to child j, so the row is the
            // target child. For i = 1 and j = 2 the vector is (-1, 1), its squared length 2 and
            // the stored inverse 0.5. Swapping the indices would reverse each vector's direction.
            pairs[j * 3 + i] = d;
            // On the diagonal a child is paired with itself and the length is 0. Storing 0 there
            // avoids a division by zero.
            inverse[j * 3 + i] = len2 > 0 ? 1.0f / len2 : 0;
        }
    data.m_ChildPairVectorArray = pairs;
    data.m_ChildPairVectorCount = 9;
    data.m_ChildPairAvgMagInvArray = inverse;
    data.m_ChildPairAvgMagInvCount = 9;
    MotionNeighborList* lists = a.ConstructArray<MotionNeighborList>(3);
    // One block serves all three lists: child i uses the slice that begins at i * 3. Each list
    // names all three children, itself included, so no pair is skipped.
    uint32_t* neighbours = a.ConstructArray<uint32_t>(9);
    for (uint32_t i = 0; i < 3; ++i) {
        for (uint32_t j = 0; j < 3; ++j) neighbours[i * 3 + j] = j;
        lists[i].m_NeighborCount = 3;
        lists[i].m_NeighborArray = neighbours + i * 3;
    }
    data.m_ChildNeighborListArray = lists;
    data.m_ChildNeighborListCount = 3;
    float w[3], inputs[6];
    // The points lie inside the triangle of children, close to the child at (1, 0), and far
    // outside. Normalized weights must add up to 1 in all three places.
    for (auto [x, y] : {std::pair{0.2f, 0.2f}, std::pair{0.9f, 0.05f}, std::pair{-2.f, 5.f}}) {
        ComputeFreeformCartesianWeights(data, x, y, w, inputs);
        float sum = w[0] + w[1] + w[2];
        EXPECT_NEAR(sum, 1.0f, 1e-5f) << x << "," << y;
        for (float v : w) EXPECT_TRUE(v >= 0 && v <= 1);
    }
    // Pair data that excludes everyone: equal shares instead of 0/0.
    for (int k = 0; k < 9; ++k) inverse[k] = 1000.0f;
    ComputeFreeformCartesianWeights(data, 5, 5, w, inputs);
    for (float v : w) EXPECT_NEAR(v, 1.0f / 3.0f, 1e-6f);
}

TEST(AnimatorClips, ClipTimesLoopOffsetAndReverse) {
    float f = 0;
    // The offset is added to the normalized time before looping: 2.25 + 0.5 = 2.75, of which 0.75
    // remains, and 0.75 of the range 0 to 2 is 1.5. That fraction also comes back through f.
    // Without looping, 2.75 is held at the end, giving 2. Reversed, 0.25 becomes 0.75, and 1 +
    // 0.75 * 2 = 2.5.
    EXPECT_NEAR(ComputeClipTime(true, false, 2.25f, 0, 2, 0.5f, f), 1.5f, 1e-5f);  // 75 %
    EXPECT_NEAR(f, 0.75f, 1e-6f);
    EXPECT_NEAR(ComputeClipTime(false, false, 2.25f, 0, 2, 0.5f, f), 2.0f, 1e-6f);  // stop time
    EXPECT_NEAR(ComputeClipTime(true, true, 0.25f, 1, 3, 0, f), 2.5f, 1e-6f);       // reversed: 75 %
}

// A controller of two states on one layer, with a bool, a trigger, an int and a float.
testsupport::ControllerTable TwoStateTable() {
    testsupport::ControllerTable table;
    // The order matters to the tests: Go and Flag share the boolean section, so Go is boolean 0
    // and Flag is boolean 1.
    table.parameters = {{"Go", kTriggerType}, {"Flag", kBoolType}, {"Count", kIntType}, {"Speed", kFloatType}};
    testsupport::StateMachineRow machine;
    testsupport::StateRow idle = EvalNamedState("Idle");
    idle.motionSets = {{testsupport::BlendNodeRow{kSimple1D, "", "", {}, {}, {}, "IdleClip"}}};
    testsupport::TransitionRow go;
    // Destinations are indices into machine.states, where Idle is 0 and Walk is 1. Reordering the
    // states would redirect this transition.
    go.destination = 1;
    go.duration = 0.5f;
    // Condition mode 1 asks for the named boolean or trigger to be set.
    go.conditions = {{1, "Go"}};
    idle.transitions = {go};
    testsupport::StateRow walk = EvalNamedState("Walk");
    walk.motionSets = {{testsupport::BlendNodeRow{kSimple1D, "", "", {}, {}, {}, "WalkClip"}}};
    machine.states = {idle, walk};
    table.machines = {machine};
    table.layers = {testsupport::LayerRow{}};
    return table;
}

struct Records {
    AvatarConstant* avatar = nullptr;
    AvatarInput* input = nullptr;
    AvatarOutput* output = nullptr;
    AvatarMemory* memory = nullptr;
    AvatarWorkspace* workspace = nullptr;
    ControllerWorkspace* controllerWorkspace = nullptr;
};

// Which optional records exist depends on the avatar and the controller. The test checks the
// pointers that should be null as well as those that should not, then releases everything and
// expects the counting allocator to be empty.
TEST(AnimatorRecords, ShapesFollowTheControllerAndEveryAllocationIsReleased) {
    testsupport::StartAnimationEngine();
    memory::ChainedAllocator blob(4096);
    ControllerConstant* controller = testsupport::BuildControllerConstant(TwoStateTable(), blob, nullptr);
    // The set and the controller live in the block allocator, so the counting allocator sees only
    // the runtime records under test. The 2 matches the two clips of the table and returns below
    // as the count of clip outputs.
    AnimationSet* set = CreateAnimationSet(controller, 2, blob);
    ASSERT_NE(set, nullptr);
    ValueArrayConstant output;

    CountingAllocator a;
    AvatarConstant* avatar = CreateEmptyAvatarConstant(a);
    AvatarMemory* memory = CreateAvatarMemory(*avatar, a);
    AvatarOutput* out = CreateAvatarOutput(*avatar, true, a);
    AvatarWorkspace* workspace = CreateAvatarWorkspace(*avatar, a);
    // A generic avatar without a root-motion bone has no motion, pose or skeleton records.
    EXPECT_EQ(out->m_MotionOutput, nullptr);
    EXPECT_EQ(out->m_HumanPoseOutput, nullptr);
    EXPECT_EQ(out->m_SkeletonPoseOutput, nullptr);
    EXPECT_EQ(workspace->m_HumanPoseWs, nullptr);
    ControllerMemory* cm = CreateControllerMemory(*controller, *avatar, output, a);
    ASSERT_NE(cm, nullptr);
    EXPECT_EQ(cm->m_LayerCount, 1u);
    EXPECT_EQ(cm->m_StateMachineCount, 1u);
    EXPECT_EQ(cm->m_Values->m_BoolCount, 2u);  // the trigger and the bool share one section
    EXPECT_EQ(cm->m_InteruptedTransitionsBlendingStateArray[0].m_MotionBlending.Get(), nullptr);
    EXPECT_NE(cm->m_InteruptedTransitionsBlendingStateArray[0].m_DynamicValuesBlendingMask.Get(), nullptr);
    ControllerWorkspace* ws = CreateControllerWorkspace(*controller, *avatar, *set, output, a);
    ASSERT_NE(ws, nullptr);
    EXPECT_NE(ws->m_TriggerReset, nullptr);
    EXPECT_EQ(ws->m_ClipOutputs->m_Count, 2u);
    EXPECT_EQ(ws->m_ClipOutputs->m_MotionArray, nullptr);
    EXPECT_EQ(ws->m_BlendingState.m_DynamicValuesBlendingMask.Get(), nullptr);
    // From here the avatar memory owns the controller memory. DestroyAvatarMemory releases both,
    // which is why there is no separate DestroyControllerMemory call, and adding one would free
    // the record twice.
    memory->m_ControllerMemory = cm;
    DestroyControllerWorkspace(ws, a);
    DestroyAvatarWorkspace(workspace, a);
    DestroyAvatarOutput(out, a);
    DestroyAvatarMemory(memory, a);
    DestroyOwnedAvatarConstant(avatar, a);
    EXPECT_TRUE(a.live.empty()) << a.live.size() << " records outlived their release";

    // Without bools or triggers there are no trigger-reset bytes; without layers no requests.
    testsupport::ControllerTable plain = TwoStateTable();
    plain.parameters = {{"Speed", kFloatType}};
    // Idle's transition is conditioned on Go, which the shortened parameter list no longer
    // contains, so the transition has to go too.
    plain.machines[0].states[0].transitions.clear();
    ControllerConstant* noBools = testsupport::BuildControllerConstant(plain, blob, nullptr);
    AvatarConstant empty;
    ControllerWorkspace* ws2 = CreateControllerWorkspace(*noBools, empty, *set, output, a);
    EXPECT_EQ(ws2->m_TriggerReset, nullptr);
    DestroyControllerWorkspace(ws2, a);
    EXPECT_EQ(CreateStateRequests(0, a), nullptr);
    EXPECT_TRUE(a.live.empty());
    DestroyAnimationSet(set, blob);
}

// A first run without failures counts the allocations. The creation is then repeated once for each
// of them with that one refused, so each cleanup path is taken in turn.
TEST(AnimatorRecords, AFailedAllocationAnywhereReleasesWhatWasMade) {
    testsupport::StartAnimationEngine();
    memory::ChainedAllocator blob(4096);
    ControllerConstant* controller = testsupport::BuildControllerConstant(TwoStateTable(), blob, nullptr);
    AnimationSet* set = CreateAnimationSet(controller, 2, blob);
    ValueArrayConstant output;
    AvatarConstant avatar;
    CountingAllocator probe;
    // Creating and destroying at once is enough, because made keeps counting across releases. The
    // total covers the workspace and the memory together, in the order used in the loop.
    DestroyControllerWorkspace(CreateControllerWorkspace(*controller, avatar, *set, output, probe), probe);
    DestroyControllerMemory(CreateControllerMemory(*controller, avatar, output, probe), probe);
    const int total = probe.made;
    // Guards the loop below: with a total near zero it would hardly run and the test would pass
    // without testing much.
    ASSERT_GT(total, 10);
    for (int failAt = 0; failAt < total; ++failAt) {
        CountingAllocator a;
        a.failAt = failAt;
        ControllerWorkspace* ws = CreateControllerWorkspace(*controller, avatar, *set, output, a);
        ControllerMemory* cm = CreateControllerMemory(*controller, avatar, output, a);
        // One request fails per round, so at least one of the two creators must report it by
        // returning null. If the refusal falls within the workspace's requests the memory can
        // still succeed, and the other way round.
        EXPECT_TRUE(ws == nullptr || cm == nullptr) << "allocation " << failAt << " failed unnoticed";
        // One of the two pointers is null here, so the destroy functions must accept null.
        // Whatever is still live afterwards was left behind by the creator that failed.
        DestroyControllerWorkspace(ws, a);
        DestroyControllerMemory(cm, a);
        EXPECT_TRUE(a.live.empty()) << "failing allocation " << failAt << " leaked " << a.live.size();
    }
    DestroyAnimationSet(set, blob);
}

// Drives the state machine of TwoStateTable directly.
class StateMachineStepTest : public ::testing::Test {
  protected:
    // Builds a fresh controller for each test, so a test may change its constants without
    // affecting another. The engine is started first, then come the constants, and then the
    // records whose shape follows them.
    void SetUp() override {
        testsupport::StartAnimationEngine();
        controller = testsupport::BuildControllerConstant(TwoStateTable(), blob, nullptr);
        set = CreateAnimationSet(controller, 2, blob);
        memory = CreateControllerMemory(*controller, avatar, output, heap);
        ws = CreateControllerWorkspace(*controller, avatar, *set, output, heap);
        requests = CreateStateRequests(1, heap);
        // The avatar records only point at the controller's records. Whoever replaces memory, ws
        // or requests must set these three links again, or Step would work on released blocks.
        avatarMemory.m_ControllerMemory = memory;
        avatarWorkspace.m_ControllerWorkspace = ws;
        input.m_GotoStateInfos = requests;
    }
    void TearDown() override {
        // The link is cleared before the controller memory is released, so avatarMemory is not
        // left pointing at a freed record.
        avatarMemory.m_ControllerMemory = nullptr;
        DestroyControllerWorkspace(ws, heap);
        DestroyControllerMemory(memory, heap);
        heap.Deallocate(requests);
        DestroyAnimationSet(set, blob);
    }
    // One frame of the state machines. Parameters, requests and machine state are kept between
    // calls, so a test writes its inputs first and then steps.
    void Step(float dt) {
        input.m_DeltaTime = dt;
        UpdateStateMachines(nullptr, input, nullptr, avatarMemory, avatarWorkspace, controller, *set);
    }
    // Looks the machine up anew on each call, so it stays valid after a derived fixture has
    // replaced memory. A reference kept across such a replacement would dangle.
    StateMachineMemory& Machine() { return *memory->m_StateMachineMemory[0].Get(); }
    // The index counts booleans and triggers together in parameter order; integers and floats have
    // arrays of their own. Its meaning therefore changes with the table in use.
    uint8_t& Bool(int i) { return memory->m_Values->m_BoolValues[i]; }

    memory::ChainedAllocator blob{4096};
    CountingAllocator heap;
    ControllerConstant* controller = nullptr;
    AnimationSet* set = nullptr;
    ValueArrayConstant output;
    AvatarConstant avatar;
    ControllerMemory* memory = nullptr;
    ControllerWorkspace* ws = nullptr;
    StateRequest* requests = nullptr;
    AvatarMemory avatarMemory;
    AvatarWorkspace avatarWorkspace;
    AvatarInput input;
};

TEST_F(StateMachineStepTest, ATriggerStaysSetUntilItsTransitionCompletes) {
    Step(0.1f);
    EXPECT_FALSE(Machine().m_InTransition);
    // States without clips have duration 0: time advances by the delta (divisor 1).
    EXPECT_NEAR(Machine().m_CurrentStatePreviousTime, 0.1f, 1e-6f);
    Bool(0) = 1;  // Go
    Step(0.1f);
    EXPECT_TRUE(Machine().m_InTransition);
    EXPECT_EQ(Bool(0), 1) << "a trigger is consumed only when the transition completes";
    Step(0.1f);  // 0.1 of 0.5
    EXPECT_TRUE(Machine().m_InTransition);
    EXPECT_NEAR(Machine().m_TransitionTime, 0.2f, 1e-5f);
    // Five steps of 0.1 cover the full duration of 0.5 by themselves, so the transition must
    // finish here whatever part had already elapsed.
    for (int i = 0; i < 5; ++i) Step(0.1f);
    EXPECT_FALSE(Machine().m_InTransition);
    EXPECT_EQ(Machine().m_CurrentStateIndex, 1u);
    EXPECT_EQ(Bool(0), 0) << "the completed transition reset its trigger";
}

TEST_F(StateMachineStepTest, RequestsJumpOrCrossFadeAndUnknownStatesStayPending) {
    requests[0] = StateRequest{testsupport::NameID("Walk"), 0.25f, 0, 0, 0};
    // Writing the request is not enough: the machine looks at it only while this flag is set.
    Machine().m_ActiveGotoState = true;
    Step(0.1f);
    // A jump of duration 0 completes in the same frame: request time + transition time + step.
    EXPECT_EQ(Machine().m_CurrentStateIndex, 1u);
    EXPECT_NEAR(Machine().m_CurrentStatePreviousTime, 0.35f, 1e-5f);

    requests[0] = StateRequest{12345u, 0, 0.5f, 0, 0};
    Machine().m_ActiveGotoState = true;
    Step(0.1f);
    EXPECT_EQ(Machine().m_CurrentStateIndex, 1u);
    EXPECT_TRUE(Machine().m_ActiveGotoState) << "a request for no state stays pending";

    // The flag is not set again here. The unanswered request left it on, and the new request is
    // picked up through that, which shows that pending requests remain replaceable.
    requests[0] = StateRequest{testsupport::NameID("Idle"), 0, 0.5f, 0, 0};
    Step(0.1f);
    EXPECT_TRUE(Machine().m_InTransition);
    EXPECT_EQ(Machine().m_TransitionId, uint32_t(kRequestTransitionID));
    Bool(0) = 1;
    Step(0.1f);
    EXPECT_EQ(Machine().m_TransitionId, uint32_t(kRequestTransitionID)) << "a cross-fade is not interrupted";
}

TEST_F(StateMachineStepTest, SpeedZeroFreezesTimeWithoutNaN) {
    // The controller is reached through const pointers, hence the cast. Only this test sees the
    // change, since SetUp builds a new controller each time.
    const_cast<StateConstant*>(controller->m_StateMachineArray[0]->m_StateConstantArray[0].Get())->m_Speed = 0;
    for (int i = 0; i < 3; ++i) Step(0.1f);
    EXPECT_EQ(Machine().m_CurrentStatePreviousTime, 0.0f);
    // The states have no clip length, so dividing a length of 0 by a speed of 0 would be 0/0 and
    // yield NaN, which would then spread through later times.
    EXPECT_FALSE(std::isnan(Machine().m_CurrentStateDuration));
    Bool(0) = 1;
    Step(0.1f);
    EXPECT_FALSE(std::isnan(requests[0].m_TimeOffset));
}

}  // namespace

namespace {

// Idle with two non-atomic transitions: 0 to Walk on Flag, 1 to Run on Go.
testsupport::ControllerTable InterruptTable(bool atomic) {
    testsupport::ControllerTable table;
    // The boolean indices run opposite to the transition indices: Go is boolean 0 but starts
    // transition 1, while Flag is boolean 1 and starts transition 0.
    table.parameters = {{"Go", kTriggerType}, {"Flag", kBoolType}};
    testsupport::TransitionRow toWalk, toRun;
    toWalk.destination = 1;
    // With steps of 0.1, a duration of 1 keeps a transition running long enough for the tests to
    // try to interrupt it.
    toWalk.duration = 1.0f;
    toWalk.atomic = atomic;
    toWalk.conditions = {{1, "Flag"}};
    toRun.destination = 2;
    toRun.duration = 1.0f;
    toRun.atomic = atomic;
    toRun.conditions = {{1, "Go"}};
    testsupport::StateRow idle = EvalNamedState("Idle");
    idle.transitions = {toWalk, toRun};
    testsupport::StateMachineRow machine;
    machine.states = {idle, EvalNamedState("Walk"), EvalNamedState("Run")};
    table.machines = {machine};
    table.layers = {testsupport::LayerRow{}};
    return table;
}

class InterruptionTest : public StateMachineStepTest {
  protected:
    void Use(bool atomic) { UseTable(InterruptTable(atomic)); }
    void UseTable(const testsupport::ControllerTable& table) {
        // The records made by SetUp, or by an earlier call, are released before their pointers are
        // overwritten. The framework's own TearDown later releases the last set, so each set is
        // released once and this may be called repeatedly in one test.
        TearDown();
        controller = testsupport::BuildControllerConstant(table, blob, nullptr);
        // The tables used with this fixture name no clips, hence a clip count of 0.
        set = CreateAnimationSet(controller, 0, blob);
        memory = CreateControllerMemory(*controller, avatar, output, heap);
        ws = CreateControllerWorkspace(*controller, avatar, *set, output, heap);
        requests = CreateStateRequests(1, heap);
        avatarMemory.m_ControllerMemory = memory;
        avatarWorkspace.m_ControllerWorkspace = ws;
        input.m_GotoStateInfos = requests;
    }
};

// One machine of the given states (named from the list), parameters B (bool), I (int), F (float),
// Go, Flag, Jump and Other (triggers).
testsupport::ControllerTable MachineTable(std::vector<testsupport::StateRow> states,
                                          std::vector<testsupport::TransitionRow> anyState = {}) {
    testsupport::ControllerTable table;
    table.parameters = {{"B", kBoolType},       {"I", kIntType},        {"F", kFloatType},      {"Go", kTriggerType},
                        {"Flag", kTriggerType}, {"Jump", kTriggerType}, {"Other", kTriggerType}};
    testsupport::StateMachineRow machine;
    machine.states = std::move(states);
    machine.anyState = std::move(anyState);
    table.machines = {machine};
    table.layers = {testsupport::LayerRow{}};
    return table;
}

// Their places in the boolean values (booleans and triggers in parameter order).
enum MachineTableTrigger { kGo = 1, kFlag = 2, kJump = 3, kOther = 4 };

testsupport::TransitionRow To(uint32_t destination, std::vector<testsupport::ConditionRow> conditions) {
    testsupport::TransitionRow row;
    row.destination = destination;
    // Long and non-atomic by default, so that a transition is still running and open to
    // interruption a few steps later.
    row.duration = 1.0f;
    row.atomic = false;
    row.conditions = std::move(conditions);
    return row;
}

// Each case gives Idle a single transition with one condition, so being in transition after one
// step means that the condition held. The integer cases use 2.5 to show that the threshold is not
// rounded: 3 is above it and 2 is below it, whereas a threshold cut to 2 would make the second
// comparison fail.
TEST_F(InterruptionTest, ConditionModesCompareTheirParameters) {
    struct Case {
        const char* name;
        testsupport::ConditionRow condition;
        int b, i;
        float f;
        bool fires;
    } const cases[] = {
        {"2: false, is false", {2, "B", 0}, 0, 0, 0, true},
        {"2: false, is true", {2, "B", 0}, 1, 0, 0, false},
        {"3: float above", {3, "F", 0.5f}, 0, 0, 0.6f, true},
        {"3: float equal is not above", {3, "F", 0.5f}, 0, 0, 0.5f, false},
        {"3: int above", {3, "I", 2.5f}, 0, 3, 0, true},
        {"3: a bool is never compared", {3, "B", 0}, 1, 0, 0, false},
        {"4: float below", {4, "F", 0.5f}, 0, 0, 0.4f, true},
        {"4: int below", {4, "I", 2.5f}, 0, 2, 0, true},
        {"4: int above is not below", {4, "I", 2.5f}, 0, 3, 0, false},
        {"6: int equal", {6, "I", 3}, 0, 3, 0, true},
        {"6: int different", {6, "I", 3}, 0, 2, 0, false},
        {"7: int different", {7, "I", 3}, 0, 2, 0, true},
        {"7: int equal", {7, "I", 3}, 0, 3, 0, false},
        {"0: never", {0, "B", 0}, 1, 0, 0, false},
        {"8: never", {8, "B", 0}, 1, 0, 0, false},
        {"an unknown parameter", {2, "Nope", 0}, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::StateRow idle = EvalNamedState("Idle");
        idle.transitions = {To(1, {c.condition})};
        // Rebuilt for each case, since a transition started by the previous case would otherwise
        // still be running.
        UseTable(MachineTable({idle, EvalNamedState("Walk")}));
        Bool(0) = uint8_t(c.b);
        memory->m_Values->m_IntValues[0] = c.i;
        memory->m_Values->m_FloatValues[0] = c.f;
        Step(0.1f);
        EXPECT_EQ(Machine().m_InTransition, c.fires);
    }
}

TEST_F(InterruptionTest, ATransitionToTheCurrentStateNeedsItsToSelfFlag) {
    for (bool toSelf : {false, true}) {
        SCOPED_TRACE(toSelf);
        testsupport::StateRow idle = EvalNamedState("Idle");
        testsupport::TransitionRow self = To(0, {{1, "Flag"}});
        self.canTransitionToSelf = toSelf;
        // Both transitions wait for Flag. The self transition comes first and wins when allowed,
        // giving id 0; otherwise the search moves on to id 1, to Walk.
        idle.transitions = {self, To(1, {{1, "Flag"}})};
        // An any-state transition to the current state is held to the same rule.
        testsupport::TransitionRow anySelf = To(0, {{1, "Go"}});
        anySelf.canTransitionToSelf = toSelf;
        UseTable(MachineTable({idle, EvalNamedState("Walk")}, {anySelf}));
        Bool(kFlag) = 1;
        Step(0.1f);
        ASSERT_TRUE(Machine().m_InTransition);
        // Without the flag the self transition is passed over and the next candidate is taken.
        EXPECT_EQ(Machine().m_TransitionId, toSelf ? 0u : 1u);
        EXPECT_EQ(Machine().m_NextStateIndex, toSelf ? 0u : 1u);

        // Starts again from Idle with no transition running. Go is used only by the any-state
        // transition, so when that one is refused nothing else can fire.
        UseTable(MachineTable({idle, EvalNamedState("Walk")}, {anySelf}));
        Bool(kGo) = 1;
        Step(0.1f);
        EXPECT_EQ(Machine().m_InTransition, toSelf);
        if (toSelf) {
            // Any-state transitions are numbered from 20000 by their index, which keeps them apart
            // from the state's own ids 0, 1 and so on.
            EXPECT_EQ(Machine().m_TransitionId, 20000u);
        }
    }
}

// The any-state transitions are started in reverse order, so each new trigger belongs to an
// earlier one: the id goes from 20002 to 20001 to 20000. The interrupted transitions never
// complete, so their triggers stay set, yet the earliest candidate is still the one chosen.
TEST_F(InterruptionTest, AnAnyStateTransitionIsInterruptedOnlyByEarlierAnyStateTransitions) {
    testsupport::StateRow idle = EvalNamedState("Idle");
    idle.transitions = {To(1, {{1, "Other"}})};
    const std::vector<testsupport::TransitionRow> anyState = {To(1, {{1, "Flag"}}), To(2, {{1, "Go"}}),
                                                              To(3, {{1, "Jump"}})};
    UseTable(MachineTable({idle, EvalNamedState("Walk"), EvalNamedState("Run"), EvalNamedState("Jump")}, anyState));
    Bool(kJump) = 1;  // any-state transition 2
    Step(0.1f);
    ASSERT_TRUE(Machine().m_InTransition);
    EXPECT_EQ(Machine().m_TransitionId, 20002u);
    Bool(kOther) = 1;  // a state transition cannot interrupt an any-state one
    Step(0.1f);
    EXPECT_EQ(Machine().m_TransitionId, 20002u);
    Bool(kGo) = 1;  // any-state transition 1 comes earlier
    Step(0.1f);
    EXPECT_EQ(Machine().m_TransitionId, 20001u);
    EXPECT_EQ(Machine().m_NextStateIndex, 2u);
    EXPECT_TRUE(Machine().m_InInterruptedTransition);
    Bool(kFlag) = 1;  // any-state transition 0 comes earlier still
    Step(0.1f);
    EXPECT_EQ(Machine().m_TransitionId, 20000u);
    EXPECT_EQ(Machine().m_NextStateIndex, 1u);

    // With no transition running, any-state transitions are tested before the state's own.
    UseTable(MachineTable({idle, EvalNamedState("Walk"), EvalNamedState("Run"), EvalNamedState("Jump")}, anyState));
    // Both triggers are set before the first step. Testing the state's own transitions first would
    // give id 0 through Other; the expected 20001 is the any-state transition on Go.
    Bool(kOther) = 1;
    Bool(kGo) = 1;
    Step(0.1f);
    EXPECT_EQ(Machine().m_TransitionId, 20001u);
}

// The position in the list is the priority. Three runs on new records show an earlier transition
// interrupting a later one, a later one failing to interrupt an earlier one, and the atomic flag
// blocking even the earlier one.
TEST_F(InterruptionTest, OnlyEarlierTransitionsInterruptAndAtomicOnesNever) {
    Use(false);
    Bool(0) = 1;  // Go: transition 1 to Run
    Step(0.1f);
    ASSERT_TRUE(Machine().m_InTransition);
    EXPECT_EQ(Machine().m_TransitionId, 1u);
    Bool(1) = 1;  // Flag: transition 0 comes earlier and interrupts
    Step(0.1f);
    EXPECT_EQ(Machine().m_TransitionId, 0u);
    EXPECT_EQ(Machine().m_NextStateIndex, 1u);
    EXPECT_TRUE(Machine().m_InInterruptedTransition);
    EXPECT_EQ(Bool(0), 1) << "the interrupted transition never completed: its trigger stays";

    Use(false);
    Bool(1) = 1;  // Flag first: transition 0 runs, Go (index 1) cannot interrupt it
    Step(0.1f);
    Bool(0) = 1;
    Step(0.1f);
    EXPECT_EQ(Machine().m_TransitionId, 0u);
    EXPECT_FALSE(Machine().m_InInterruptedTransition);

    // The same order of triggers as in the first run, which did interrupt, so the atomic flag is
    // the only difference.
    Use(true);
    Bool(0) = 1;
    Step(0.1f);
    Bool(1) = 1;
    Step(0.1f);
    EXPECT_EQ(Machine().m_TransitionId, 1u) << "an atomic transition is not interrupted";
}

}  // namespace

namespace {

// A human avatar adds pose records to the output, the workspace, the controller memory and the
// clip outputs. The test checks that they exist and that a new pose is neutral, so that it can be
// blended before anything has been written to it.
TEST(AnimatorRecords, HumanAvatarsGetNeutralPosesInEveryPlaceThatBlendsThem) {
    testsupport::StartAnimationEngine();
    memory::ChainedAllocator blob(4096);
    testsupport::AvatarTable table;
    // The second value is the parent's index, with -1 for the root, so a parent is listed before
    // its children.
    table.skeleton = {{"Root", -1}, {"Hips", 0}, {"Spine", 1}};
    table.human = true;
    table.humanSkeleton = table.skeleton;
    table.humanBones = {{0, 1}, {7, 2}};
    AvatarConstant* human = testsupport::BuildAvatarConstant(table, blob, nullptr);
    ASSERT_TRUE(AvatarIsHuman(*human));
    ControllerConstant* controller = testsupport::BuildControllerConstant(TwoStateTable(), blob, nullptr);
    AnimationSet* set = CreateAnimationSet(controller, 2, blob);
    ValueArrayConstant output;
    // The avatar, controller and set belong to blob; only the four runtime records are counted
    // here, and the same four are destroyed at the end.
    CountingAllocator a;
    AvatarOutput* out = CreateAvatarOutput(*human, true, a);
    AvatarWorkspace* workspace = CreateAvatarWorkspace(*human, a);
    ControllerMemory* memory = CreateControllerMemory(*controller, *human, output, a);
    ControllerWorkspace* ws = CreateControllerWorkspace(*controller, *human, *set, output, a);
    ASSERT_NE(out->m_HumanPoseOutput, nullptr);
    ASSERT_NE(out->m_HumanPoseBaseOutput, nullptr);
    EXPECT_NE(out->m_MotionOutput, nullptr);
    EXPECT_NE(out->m_SkeletonPoseOutput, nullptr) << "a human gets a skeleton pose even with a hierarchy";
    EXPECT_NE(workspace->m_HumanPoseWs, nullptr);
    EXPECT_NE(memory->m_InteruptedTransitionsBlendingStateArray[0].m_HumanPoseBlending.Get(), nullptr);
    ASSERT_NE(ws->m_ClipOutputs->m_HumanPoseArray, nullptr);
    EXPECT_NE(ws->m_ClipOutputs->m_HumanPoseArray[1], nullptr);
    const HumanPose& pose = *out->m_HumanPoseOutput;
    // Neutral is not the same as zeroed: a rotation needs w = 1 and a scale needs 1, while the
    // muscle-like values and the grab rest at 0. Memory merely cleared to zero would fail the
    // first two checks.
    EXPECT_EQ(pose.m_RootX.q.w, 1.0f);
    // Looking at index 3 rather than 0 shows that the initialization reaches beyond the first
    // goal.
    EXPECT_EQ(pose.m_GoalArray[3].m_X.s.x, 1.0f);
    EXPECT_EQ(pose.m_DoFArray[51], 0.0f);
    EXPECT_EQ(pose.m_RightHandPose.m_Grab, 0.0f);
    DestroyControllerWorkspace(ws, a);
    DestroyControllerMemory(memory, a);
    DestroyAvatarWorkspace(workspace, a);
    DestroyAvatarOutput(out, a);
    EXPECT_TRUE(a.live.empty());
    DestroyAnimationSet(set, blob);
}

}  // namespace
