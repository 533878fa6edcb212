// The Animator component end to end: generic clips played through controller state machines onto
// a small hierarchy, parameters and triggers, layers, state requests and queries, update modes,
// culling, rebinding on asset changes and the stored form.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimatorPropertyBindings.h"
#include "Runtime/Animation/tests/LegacyAnimationTestSupport.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Animator/kinetra/BindingNames.h"
#include "Runtime/Animator/kinetra/ClipConstant.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Threads/JobScheduler.h"
#include "Runtime/Core/Utilities/PendingHooks.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/GraphicsModule.h"
#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Serialization/TransferUtility.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Time/TimeManager.h"
#include "testsupport/AnimationConstantBuilder.h"

using namespace legacyanimtest;

namespace {

testsupport::StateRow NamedState(const char* name) {
    testsupport::StateRow row;
    row.name = name;
    return row;
}

// GoogleTest runs this once, before the first test, and owns the instance passed to
// AddGlobalTestEnvironment. The class registrations therefore precede each fixture SetUp, which
// creates a TimeManager by class ID and adds components the same way.
class AnimatorTestClasses : public ::testing::Environment {
  public:
    void SetUp() override {
        RegisterTimeClasses();
        RegisterGraphicsClasses();
        RegisterShaderAssetClasses();
    }
};
::testing::Environment* const kAnimatorTestClasses = ::testing::AddGlobalTestEnvironment(new AnimatorTestClasses);

// Seconds, read by the time manager through the callback the fixture installs. It sits at
// namespace scope because that callback is a lambda without captures. The fixture puts it back to
// 100, so no test starts from the time another one reached.
double s_AnimatorTestClock = 100.0;

// One animated property. The order of the bindings is also the order of the columns in each sample
// frame: class 4 with attribute 2 takes four floats, class 4 with another attribute three, and
// other classes one.
struct CurveBinding {
    const char* path;
    uint32_t attribute;  // 1 position, 2 rotation, 3 scale; else a float attribute hash
    int classID;
};

// A generic clip of dense frames (frame-major, one float per curve), sampled at rate; unboundCurves
// more curves follow the bound ones in every frame.
Morva::AnimationClip* MakeGenericClip(const char* name, const std::vector<CurveBinding>& bindings, int frames,
                                      float rate, const std::vector<float>& samples, float stop, bool loop,
                                      uint32_t unboundCurves = 0) {
    // The samples must hold at least frames x curves floats, because the delta loop below reads
    // the first and the last frame by index without checking the size.
    Morva::AnimationClip* clip = CreateObject<Morva::AnimationClip>();
    clip->SetName(name);
    clip->SetAnimationType(Morva::AnimationClip::kGeneric);
    // The muscle constant, the curve data and the deltas are all allocated from the clip's own
    // memory, so the caller has nothing to release but the clip.
    kinetra::memory::ChainedAllocator& memory = clip->GetMuscleClipMemory();
    kinetra::ClipMuscleConstant* muscle = memory.Construct<kinetra::ClipMuscleConstant>();
    uint32_t curves = 0;
    for (const CurveBinding& b : bindings) {
        GenericBinding g;
        // An empty path means the animator's own object and is stored as 0, not as the hash of an
        // empty name.
        g.path = b.path[0] != 0 ? testsupport::NameID(b.path) : 0;
        g.attribute = b.attribute;
        g.classID = uint16_t(b.classID);
        clip->GetBindingConstant().genericBindings.push_back(g);
        // The running count gives the width of a frame. Idle binds the Cube position and the float
        // "Speed", 3 + 1 = 4 curves, so its two frames need eight samples.
        curves += b.classID == 4 ? (b.attribute == 2 ? 4 : 3) : 1;
    }
    // These curves get no binding and so drive no property by themselves. They still widen each
    // frame and get a delta, which lets a test point the muscle constant's indexes at them.
    curves += unboundCurves;
    testsupport::ClipTable table;
    table.denseFrames = frames;
    table.denseCurves = curves;
    table.sampleRate = rate;
    table.denseSamples = samples;
    muscle->m_Clip = testsupport::BuildClip(table, memory);
    muscle->m_StartTime = 0;
    muscle->m_StopTime = stop;
    muscle->m_LoopTime = loop;
    kinetra::ValueDelta* deltas = memory.ConstructArray<kinetra::ValueDelta>(curves);
    for (uint32_t c = 0; c < curves; ++c) {
        deltas[c].m_Start = samples[c];
        // The last frame starts at (frames - 1) * curves. For Idle that is index 4, so curve 0
        // runs from samples[0] = 0 to samples[4] = 10.
        deltas[c].m_Stop = samples[size_t(frames - 1) * curves + c];
    }
    muscle->m_ValueArrayDelta = deltas;
    muscle->m_ValueArrayDeltaCount = curves;
    clip->SetMuscleClip(muscle, 1024);
    return clip;
}

testsupport::BlendNodeRow Leaf(const char* clip) {
    testsupport::BlendNodeRow row;
    row.clip = clip;
    return row;
}

// A one-dimensional blend on "Blend" of the clips Idle (at 0) and Walk (at 1).
std::vector<testsupport::BlendNodeRow> IdleWalkBlend() {
    testsupport::BlendNodeRow blend;
    blend.parameter = "Blend";
    // The children are indexes into the returned list, where the blend itself is 0, Idle 1 and
    // Walk 2. The thresholds run parallel to them, so reordering the list means changing both.
    blend.children = {1, 2};
    blend.thresholds = {0, 1};
    return {blend, Leaf("Idle"), Leaf("Walk")};
}

// A state machine of one state, named after the clip it plays.
testsupport::StateMachineRow OneStateMachine(const char* clip, bool loop = false) {
    testsupport::StateMachineRow machine;
    testsupport::StateRow state = NamedState(clip);
    state.loop = loop;
    // The outer braces list the motion sets and the inner ones the nodes of one tree. Here that is
    // a single set whose tree is one leaf.
    state.motionSets = {{Leaf(clip)}};
    machine.states = {state};
    return machine;
}

// Builds a fresh engine time, a Root with an Animator, and a child Cube for each test. The three
// clips move the same Cube position along different axes, Idle on x, Walk on y and Lift on z, so
// an expected position shows at once which clips contributed and with what weight.
class AnimatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::StartAnimationEngine();
        // The static initializer runs once per process, so the null device is installed by the
        // first test only and shared by the later ones.
        static bool s_Device = (InstallNullGfxDevice(), true);
        (void)s_Device;
        s_AnimatorTestClock = 100.0;
        SetTimeManagerClock([](void*) { return s_AnimatorTestClock; }, nullptr);
        // The time manager is a real object reading the fake clock. It is reset, awakened and
        // configured before it becomes the global manager, and before the first clock steps.
        time = static_cast<TimeManager*>(
            CreateObjectOfClass(TimeManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        time->Reset();
        time->AwakeAfterLoad(0);
        // The update mode test relies on this value: one pair of fixed passes must move an
        // animator by exactly 0.02 s.
        time->SetFixedDeltaTime(0.02f);
        // Far above the 0.1 s steps the tests take, so a frame's delta is not cut short by the
        // limit.
        time->SetMaximumTimestep(10.0f);
        SetGlobalManagerAt(kTimeManager, time);
        // The first frames only start the clocks.
        for (int i = 0; i < 3; ++i) AdvanceClock(0.02);

        root = Morva::CreateGameObjectWithTransform("Root");
        cube = Morva::CreateGameObjectWithTransform("Cube");
        // The animator goes on Root and the clips bind the path "Cube", so the child's name and
        // its place directly below Root are part of what makes the curves bind.
        cube->GetTransform()->SetParent(root->GetTransform(), false);
        std::string error;
        animator = static_cast<Morva::Animator*>(
            AddComponentByClassID(*root, Morva::Animator::kClassID, nullptr, nullptr, &error));
        // A fatal failure here skips the test body, but GoogleTest still calls TearDown.
        ASSERT_NE(animator, nullptr) << error;
        // Cube x = 10 t over 1 s (looping); "Speed" follows t.
        idle = Keep(MakeGenericClip("Idle", {{"Cube", 1, 4}, {"", testsupport::NameID("Speed"), 95}}, 2, 1.0f,
                                    {0, 0, 0, 0, 10, 0, 0, 1}, 1.0f, true));
        // Cube y = 2 t over 2 s.
        walk = Keep(MakeGenericClip("Walk", {{"Cube", 1, 4}}, 2, 0.5f, {0, 0, 0, 0, 4, 0}, 2.0f, true));
        // Cube z = 8 t over 1 s.
        lift = Keep(MakeGenericClip("Lift", {{"Cube", 1, 4}}, 2, 1.0f, {0, 0, 0, 0, 0, 8}, 1.0f, true));
    }
    // The hierarchy goes first, because its animator refers to the controllers, avatars and clips
    // in assets. The time manager goes last, once nothing that is being destroyed can still ask
    // for it.
    void TearDown() override {
        DestroyObjectImmediate(root, false);
        for (Morva::Object* object : assets) DestroyObjectImmediate(object, false);
        // The global pointer is cleared before the object it names is destroyed, so it never
        // dangles.
        SetGlobalManagerAt(kTimeManager, nullptr);
        DestroySingleObject(time);
        SetTimeManagerClock(nullptr, nullptr);
    }
    // Hands the object to the fixture, which destroys it in TearDown, and returns it so that a
    // creation can be wrapped in place. A test that destroys a kept object itself must first take
    // it out of assets.
    template <class T>
    T* Keep(T* object) {
        assets.push_back(object);
        return object;
    }

    // Idle -(Go, 0.5)-> Walk; Walk -(exit time 0.9, 0.25)-> Idle; optional second layer playing Lift.
    testsupport::ControllerTable Table(int secondLayerMode = -1, float secondWeight = 0.5f) {
        testsupport::ControllerTable table;
        table.parameters = {{"Go", kinetra::kTriggerType},
                            {"Flag", kinetra::kBoolType},
                            {"Count", kinetra::kIntType},
                            {"Speed", kinetra::kFloatType},
                            {"Blend", kinetra::kFloatType}};
        testsupport::StateMachineRow machine;
        testsupport::StateRow idleState = NamedState("Idle");
        idleState.loop = true;
        idleState.motionSets = {{Leaf("Idle")}};
        testsupport::TransitionRow go;
        go.destination = 1;
        // Idle lasts 1 s, so after the update that starts the transition it takes two more updates
        // of 0.25 s to complete: the first brings it to the halfway point, the second to the end.
        go.duration = 0.5f;
        go.conditions = {{1, "Go"}};
        idleState.transitions = {go};
        // The loop flag is set for Idle but left alone here, although the Walk clip itself loops.
        // The state query reports the state's flag, so Walk shows up as not looping.
        testsupport::StateRow walkState = NamedState("Walk");
        walkState.motionSets = {{Leaf("Walk")}};
        testsupport::TransitionRow back;
        back.destination = 0;
        back.duration = 0.25f;
        // The exit time condition names no parameter. Its 0.9 is a fraction of the state's length,
        // so for the 2 s Walk it is reached at 1.8 s.
        back.conditions = {{5, "", 0, 0.9f}};
        walkState.transitions = {back};
        machine.states = {idleState, walkState};
        table.machines = {machine};
        table.layers = {testsupport::LayerRow{}};
        // A negative mode leaves the controller with its base layer only. The tests pass 0 for an
        // overriding layer and 1 for an additive one.
        if (secondLayerMode >= 0) {
            table.machines.push_back(OneStateMachine("Lift"));
            testsupport::LayerRow layer;
            // Index into table.machines, where the Lift machine has just been added behind the
            // base one.
            layer.stateMachine = 1;
            layer.weight = secondWeight;
            layer.blendingMode = secondLayerMode;
            table.layers.push_back(layer);
        }
        return table;
    }
    AnimatorController* Controller(const testsupport::ControllerTable& table,
                                   std::vector<Morva::AnimationClip*> clips) {
        AnimatorController* controller = Keep(testsupport::MakeController(table));
        AnimationClipReferences references;
        // The controller gets references by instance ID, not pointers, so each clip must already
        // exist as an object.
        for (Morva::AnimationClip* clip : clips) references.push_back(AnimationClipReference{clip->GetInstanceID()});
        controller->SetAnimationClips(references);
        // The bindings are built from the clips the controller lists, so this has to follow
        // SetAnimationClips.
        controller->RebuildAnimationSetBindings();
        return controller;
    }
    void Play(AnimatorController* controller) { animator->SetRuntimeAnimatorController(controller); }
    Vector3f CubePosition() const { return cube->GetTransform()->GetLocalPosition(); }
    static int32_t Hash(const char* name) { return Morva::Animator::StringToHash(name); }
    // Moves the fake clock and lets the time manager take a frame from it. It does not update the
    // animator: tests either call Animator::Update with their own step or run the manager's passes
    // afterwards.
    void AdvanceClock(double seconds) {
        s_AnimatorTestClock += seconds;
        time->Update();
    }

    TimeManager* time = nullptr;
    Morva::GameObject* root = nullptr;
    Morva::GameObject* cube = nullptr;
    Morva::Animator* animator = nullptr;
    Morva::AnimationClip* idle = nullptr;
    Morva::AnimationClip* walk = nullptr;
    Morva::AnimationClip* lift = nullptr;
    std::vector<Morva::Object*> assets;
};

// The tolerance absorbs the rounding of sampling and blending. The positions compared are of the
// order of 1 to 10.
void ExpectPosition(const Vector3f& actual, float x, float y, float z) {
    EXPECT_NEAR(actual.x, x, 1e-4f);
    EXPECT_NEAR(actual.y, y, 1e-4f);
    EXPECT_NEAR(actual.z, z, 1e-4f);
}

TEST_F(AnimatorTest, ClipsPlayThroughATriggeredTransitionAndTheTriggerResetsWhenItCompletes) {
    Play(Controller(Table(), {idle, walk}));
    ASSERT_TRUE(animator->IsValid());
    EXPECT_TRUE(animator->IsVisible());
    // Idle gives x = 10 t, so 0.25 s puts the cube at 2.5.
    animator->Update(0.25f);
    ExpectPosition(CubePosition(), 2.5f, 0, 0);

    EXPECT_EQ(animator->SetTrigger(Hash("Go")), kParameterDone);
    animator->Update(0.25f);  // the transition starts: the next state has no weight yet
    ExpectPosition(CubePosition(), 5.0f, 0, 0);
    EXPECT_TRUE(animator->IsInTransition(0));
    bool go = false;
    // A trigger can be read as a bool, which shows whether a transition has consumed it yet.
    EXPECT_EQ(animator->GetBool(Hash("Go"), go), kParameterDone);
    EXPECT_TRUE(go) << "the trigger waits for the transition to complete";

    animator->Update(0.25f);  // halfway: Idle at 0.75 (x 7.5), Walk at 0.125 of 2 s (y 0.5)
    // Both states weigh 0.5 here: x = 0.5 x 7.5 = 3.75 and y = 0.5 x 0.5 = 0.25.
    ExpectPosition(CubePosition(), 3.75f, 0.25f, 0);
    Morva::AnimatorStateInfo next;
    ASSERT_TRUE(animator->GetAnimatorStateInfo(0, false, next));
    // m_Name hashes the bare state name, while m_Path hashes the name with its layer in front.
    // State requests accept either form.
    EXPECT_EQ(next.m_Name, Hash("Walk"));
    EXPECT_EQ(next.m_Path, Hash("Base Layer.Walk"));
    EXPECT_NEAR(next.m_NormalizedTime, 0.125f, 1e-5f);
    EXPECT_NEAR(next.m_Length, 2.0f, 1e-5f);

    animator->Update(0.25f);  // completes
    // Walk has now run for 0.5 s, so y = 2 x 0.5 = 1, and nothing is left of Idle's x.
    ExpectPosition(CubePosition(), 0, 1.0f, 0);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_EQ(animator->GetBool(Hash("Go"), go), kParameterDone);
    EXPECT_FALSE(go);
    Morva::AnimatorStateInfo current;
    ASSERT_TRUE(animator->GetAnimatorStateInfo(0, true, current));
    EXPECT_EQ(current.m_Name, Hash("Walk"));
    EXPECT_NEAR(current.m_NormalizedTime, 0.25f, 1e-5f);
    EXPECT_EQ(current.m_Loop, 0);
    Morva::AnimatorStateInfo none{};
    EXPECT_FALSE(animator->GetAnimatorStateInfo(0, false, none)) << "no next state outside a transition";
    EXPECT_EQ(none.m_Name, 0);

    // Walk leaves by exit time 0.9: 0.25 + 1.3 (of 2 s) crosses it.
    animator->Update(1.3f);
    // The step of 1.3 s is 0.65 of Walk's length, and 0.25 + 0.65 only just gets to 0.9. A shorter
    // step would leave the animator in Walk with no transition.
    EXPECT_TRUE(animator->IsInTransition(0));
}

TEST_F(AnimatorTest, ParameterResultCodesAndCurveDrivenParameters) {
    EXPECT_EQ(animator->SetFloat(Hash("Blend"), 1), kParameterNoController);
    float f = 5;
    EXPECT_EQ(animator->GetFloat(Hash("Blend"), f), kParameterNoController);
    // f held 5 before the call, so a failed read does write its output: it becomes 0 instead of
    // keeping the caller's value.
    EXPECT_EQ(f, 0.0f);
    Play(Controller(Table(), {idle, walk}));
    EXPECT_EQ(animator->SetFloat(Hash("Blend"), 0.5f), kParameterDone);
    EXPECT_EQ(animator->GetFloat(Hash("Blend"), f), kParameterDone);
    EXPECT_EQ(f, 0.5f);
    // An int parameter refuses a float write even when the value is a whole number.
    EXPECT_EQ(animator->SetFloat(Hash("Count"), 1), kParameterTypeMismatch);
    int32_t count = 9;
    EXPECT_EQ(animator->GetInteger(Hash("Count"), count), kParameterDone);
    EXPECT_EQ(count, 0) << "a refused write leaves the value";
    EXPECT_EQ(animator->SetInteger(Hash("Missing"), 1), kParameterDoesNotExist);
    EXPECT_EQ(animator->SetBool(Hash("Go"), true), kParameterDone) << "SetBool sets a trigger";
    EXPECT_EQ(animator->SetTrigger(Hash("Flag")), kParameterDone) << "SetTrigger sets a bool";
    bool flag = false;
    EXPECT_EQ(animator->GetBool(Hash("Flag"), flag), kParameterDone);
    EXPECT_TRUE(flag);
    EXPECT_EQ(animator->ResetTrigger(Hash("Flag")), kParameterDone);
    EXPECT_EQ(animator->GetBool(Hash("Flag"), flag), kParameterDone);
    EXPECT_FALSE(flag);
    // The Idle clip animates "Speed": scripts cannot set it but read what the curve wrote.
    EXPECT_EQ(animator->SetFloat(Hash("Speed"), 3), kParameterControlledByCurve);
    animator->Update(0.25f);
    EXPECT_EQ(animator->GetFloat(Hash("Speed"), f), kParameterDone);
    // The curve runs from 0 to 1 over Idle's one second, so at 0.25 s the parameter reads 0.25.
    EXPECT_NEAR(f, 0.25f, 1e-5f);
}

TEST_F(AnimatorTest, LayerWeightsBlendOverrideAndAdditiveLayers) {
    Play(Controller(Table(0, 0.5f), {idle, walk, lift}));
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.5f);
    animator->Update(0.25f);
    ExpectPosition(CubePosition(), 1.25f, 0, 1.0f);  // halfway between (2.5, 0, 0) and (0, 0, 2)
    EXPECT_TRUE(animator->SetLayerWeight(1, 1.0f));
    // An update of zero time applies the new weight without moving the states on, so both layers
    // are still at 0.25 s: Lift at z = 8 x 0.25 = 2 and Idle at x = 2.5.
    animator->Update(0.0f);
    ExpectPosition(CubePosition(), 0, 0, 2.0f);
    EXPECT_TRUE(animator->SetLayerWeight(1, 0.0f));
    animator->Update(0.0f);
    ExpectPosition(CubePosition(), 2.5f, 0, 0);
    {
        ScopedLogCapture logs;
        EXPECT_FALSE(animator->SetLayerWeight(3, 1.0f));
        EXPECT_EQ(animator->GetLayerWeight(3), 0.0f);
        // One message from the setter and one from the getter. Both refuse the index, and the
        // getter then returns 0.
        EXPECT_EQ(logs.Count("Invalid Layer Index"), 2);
    }

    // A new controller starts its states again, so the next 0.25 s gives x = 2.5 and not 5. With
    // weight 1 the additive Lift contributes its full z of 2 on top.
    Play(Controller(Table(1, 1.0f), {idle, walk, lift}));
    animator->Update(0.25f);
    ExpectPosition(CubePosition(), 2.5f, 0, 2.0f);  // the additive layer adds its change from frame 0
}

TEST_F(AnimatorTest, LayerZeroAlwaysBlendsFullyAndNoControllerGivesDefaultWeights) {
    EXPECT_EQ(animator->GetLayerWeight(0), 1.0f);
    EXPECT_EQ(animator->GetLayerWeight(3), 0.0f);
    Play(Controller(Table(), {idle, walk}));
    // The base layer's weight has no effect on the pose: the update below still gives Idle's full
    // x of 2.5.
    animator->SetLayerWeight(0, 0.0f);
    animator->Update(0.25f);
    ExpectPosition(CubePosition(), 2.5f, 0, 0);
}

TEST_F(AnimatorTest, PlayAndCrossFadeRequests) {
    Play(Controller(Table(), {idle, walk}));
    // Negative infinity stands for "from the start, unless the state is already playing". It
    // differs from an explicit 0, and the requests below depend on that difference.
    const float fromStart = -std::numeric_limits<float>::infinity();
    // Layer -1 leaves the layer open, so the state is looked up by its name alone. With a duration
    // of 0 the change is immediate, with no transition.
    animator->GotoState(-1, Hash("Walk"), fromStart, 0, 0);
    animator->Update(0.5f);
    Morva::AnimatorStateInfo info;
    ASSERT_TRUE(animator->GetAnimatorStateInfo(0, true, info));
    EXPECT_EQ(info.m_Name, Hash("Walk"));
    EXPECT_NEAR(info.m_NormalizedTime, 0.25f, 1e-5f);
    ExpectPosition(CubePosition(), 0, 1.0f, 0);
    // Playing the current state "from the start" leaves it running; an explicit 0 restarts it.
    animator->GotoState(-1, Hash("Walk"), fromStart, 0, 0);
    animator->Update(0.5f);
    animator->GetAnimatorStateInfo(0, true, info);
    // The clip ran on from 0.25, and another 0.5 s of 2 s adds 0.25. A restart would have shown
    // 0.25 again.
    EXPECT_NEAR(info.m_NormalizedTime, 0.5f, 1e-5f);
    // This request names the layer and gives the full path, and its time of 0 restarts the state:
    // 0.5 s later it is at 0.25 once more.
    animator->GotoState(0, Hash("Base Layer.Walk"), 0.0f, 0, 0);
    animator->Update(0.5f);
    animator->GetAnimatorStateInfo(0, true, info);
    EXPECT_NEAR(info.m_NormalizedTime, 0.25f, 1e-5f);
    // Cross-fade: the second request of a frame wins.
    animator->GotoState(0, Hash("Walk"), 0.0f, 0.5f, 0);
    animator->GotoState(0, Hash("Idle"), 0.0f, 0.5f, 0);
    animator->Update(0.1f);
    EXPECT_TRUE(animator->IsInTransition(0));
    animator->GetAnimatorStateInfo(0, false, info);
    EXPECT_EQ(info.m_Name, Hash("Idle"));

    // The capture starts only here, so the counts below cover this one request. When no layer has
    // the state, both messages are logged, once each.
    ScopedLogCapture logs;
    animator->GotoState(-1, Hash("Nowhere"), 0, 0, 0);
    EXPECT_EQ(logs.Count("Animator.GotoState: State could not be found"), 1);
    EXPECT_EQ(logs.Count("Invalid Layer Index"), 1);
}

TEST_F(AnimatorTest, SpeedScalesTimeAndZeroFreezesIt) {
    Play(Controller(Table(), {idle, walk}));
    animator->SetSpeed(2.0f);
    animator->Update(0.1f);
    // 0.1 s at speed 2 advances Idle by 0.2 s, so x = 2. At speed 0 the pose and the normalized
    // time both stay there.
    ExpectPosition(CubePosition(), 2.0f, 0, 0);
    animator->SetSpeed(0.0f);
    animator->Update(0.1f);
    ExpectPosition(CubePosition(), 2.0f, 0, 0);
    Morva::AnimatorStateInfo info;
    animator->GetAnimatorStateInfo(0, true, info);
    EXPECT_NEAR(info.m_NormalizedTime, 0.2f, 1e-5f);
}

TEST_F(AnimatorTest, UpdateModesPickTheirListAndClock) {
    AnimatorController* controller = Controller(Table(), {idle, walk});
    Play(controller);
    AnimatorManager& manager = *GetAnimatorManagerPtr();
    ASSERT_EQ(manager.GetNormalList().size(), 1u);
    animator->SetUpdateMode(kAnimatorUnscaledTime);
    // Unscaled animators share the normal list. The mode changes the clock they read, and only the
    // physics mode has a list of its own.
    EXPECT_EQ(manager.GetNormalList().size(), 1u);
    EXPECT_EQ(manager.GetPhysicsList().size(), 0u);

    // Time scale 0: the unscaled animator still moves; a normal one would not.
    time->SetTimeScale(0.0f);
    AdvanceClock(0.1);
    // A frame takes both passes, in this order. Each step of this test runs them as a pair, the
    // fixed passes as well.
    manager.UpdateFirstPass();
    manager.UpdateSecondPass();
    Morva::AnimatorStateInfo info;
    animator->GetAnimatorStateInfo(0, true, info);
    EXPECT_GT(info.m_NormalizedTime, 0.0f);
    const float unscaled = info.m_NormalizedTime;
    animator->SetUpdateMode(kAnimatorNormal);
    AdvanceClock(0.1);
    manager.UpdateFirstPass();
    manager.UpdateSecondPass();
    animator->GetAnimatorStateInfo(0, true, info);
    // An exact comparison: with time scale 0 the normal animator's delta is zero, so its time must
    // not change at all.
    EXPECT_EQ(info.m_NormalizedTime, unscaled);

    // Animate physics: only the fixed passes move it, by the fixed step.
    time->SetTimeScale(1.0f);
    animator->SetUpdateMode(kAnimatorAnimatePhysics);
    // Changing the mode moves an animator that is already registered from one list to the other at
    // once, so it is in exactly one of them.
    EXPECT_EQ(manager.GetNormalList().size(), 0u);
    ASSERT_EQ(manager.GetPhysicsList().size(), 1u);
    AdvanceClock(0.1);
    manager.UpdateFirstPass();
    manager.UpdateSecondPass();
    animator->GetAnimatorStateInfo(0, true, info);
    EXPECT_EQ(info.m_NormalizedTime, unscaled);
    manager.UpdateFixedFirstPass();
    manager.UpdateFixedSecondPass();
    animator->GetAnimatorStateInfo(0, true, info);
    // Idle is 1 s long, so the fixed step of 0.02 s adds 0.02 to the normalized time.
    EXPECT_NEAR(info.m_NormalizedTime, unscaled + 0.02f, 1e-5f);

    // A manual update of an unscaled animator advances by zero time.
    animator->SetUpdateMode(kAnimatorUnscaledTime);
    animator->Update(0.5f);
    animator->GetAnimatorStateInfo(0, true, info);
    EXPECT_NEAR(info.m_NormalizedTime, unscaled + 0.02f, 1e-5f);

    // Without a controller the animator leaves the manager.
    animator->SetRuntimeAnimatorController(nullptr);
    EXPECT_EQ(manager.GetNormalList().size() + manager.GetPhysicsList().size(), 0u);
    EXPECT_FALSE(animator->IsValid());
}

TEST_F(AnimatorTest, CullingByRenderersSkipsTheWriteUntilARendererBecomesVisible) {
    Play(Controller(Table(), {idle, walk}));
    animator->SetCullingMode(kAnimatorBasedOnRenderers);
    EXPECT_FALSE(animator->IsVisible()) << "no renderer below: invisible";
    animator->Update(0.25f);
    // The state has moved to 0.25 s, but the cube is still where SetUp left it, because culling
    // holds back the write.
    ExpectPosition(CubePosition(), 0, 0, 0);
    Morva::AnimatorStateInfo info;
    animator->GetAnimatorStateInfo(0, true, info);
    EXPECT_NEAR(info.m_NormalizedTime, 0.25f, 1e-5f) << "culled animators still advance";

    std::string error;
    Morva::MeshRenderer* renderer = static_cast<Morva::MeshRenderer*>(
        AddComponentByClassID(*cube, Morva::MeshRenderer::kClassID, nullptr, nullptr, &error));
    ASSERT_NE(renderer, nullptr) << error;
    // The component was added below the animator's own game object: culling is set up again.
    animator->InitializeVisibilityCulling();
    ASSERT_EQ(animator->GetCullingRenderers().size(), 1u);
    // Having a renderer in the list is not enough. The animator becomes visible only when that
    // renderer reports that it is.
    EXPECT_FALSE(animator->IsVisible());
    // Becoming visible while the frame has time brings a fresh pose at once.
    AdvanceClock(0.1);
    // A precondition for what follows: the fresh pose on becoming visible comes only in a frame
    // whose delta is above zero.
    ASSERT_GT(time->GetDeltaTime(), 0.0f);
    renderer->RendererBecameVisible();
    EXPECT_TRUE(animator->IsVisible());
    // The culled state stood at 0.25 s, which is x = 2.5. A larger x shows that the pose was
    // written and that time also moved on.
    EXPECT_GT(CubePosition().x, 2.5f);
    renderer->RendererBecameInvisible();
    EXPECT_FALSE(animator->IsVisible());
    DestroyObjectImmediate(renderer, false);
    // A destroyed renderer leaves the animator's list by itself, so no pointer to it remains
    // there.
    EXPECT_TRUE(animator->GetCullingRenderers().empty());
}

TEST_F(AnimatorTest, AssetChangesReleaseTheRecordsAndTheNextUpdateRebindsFromDefaults) {
    AnimatorController* controller = Controller(Table(), {idle, walk});
    Play(controller);
    animator->SetFloat(Hash("Blend"), 0.75f);
    animator->Update(0.25f);
    ASSERT_TRUE(animator->IsBound());
    MessageData data;
    // The message goes straight to the animator, standing for a change of its avatar without
    // editing one.
    Morva::GameObject::GetMessageHandlers().DispatchMessage(animator, Morva::Animator::kClassID,
                                                            kDidModifyAvatar.messageID, data);
    // Bound and valid are separate states. The records are gone, but the animator can still play,
    // and its next update binds it again.
    EXPECT_FALSE(animator->IsBound());
    EXPECT_TRUE(animator->IsValid());
    float blend = 1;
    animator->GetFloat(Hash("Blend"), blend);
    EXPECT_EQ(blend, 0.0f) << "parameters return to the controller's defaults";
    Morva::AnimatorStateInfo info;
    animator->GetAnimatorStateInfo(0, true, info);
    EXPECT_EQ(info.m_NormalizedTime, 0.0f);
    // A changed clip rebuilds the controller's bindings; its animators drop theirs first.
    controller->RebuildAnimationSetBindings();
    EXPECT_FALSE(animator->IsBound());
    animator->Update(0.25f);
    // Starting again from 0, Idle reaches 0.25 s and x = 2.5. Had the earlier 0.25 s been kept, x
    // would be 5.
    ExpectPosition(CubePosition(), 2.5f, 0, 0);
}

TEST_F(AnimatorTest, JobWorkersAndTheMainThreadGiveTheSamePose) {
    Play(Controller(Table(), {idle, walk}));
    animator->Update(0.3f);
    const Vector3f inline_ = CubePosition();
    CreateJobScheduler();
    // Dropping the controller first makes the second run start from nothing, like the first one.
    // The two then differ only in whether a job scheduler exists.
    Play(nullptr);
    Play(Controller(Table(), {idle, walk}));
    animator->Update(0.3f);
    const Vector3f pooled = CubePosition();
    DestroyJobScheduler();
    // Compared exactly, without a tolerance: spreading the work over threads must not change even
    // the rounding.
    EXPECT_EQ(inline_.x, pooled.x);
    EXPECT_EQ(inline_.y, pooled.y);
}

TEST_F(AnimatorTest, StoredFormRoundTripsAndSurvivesTruncation) {
    AnimatorController* controller = Controller(Table(), {idle, walk});
    Play(controller);
    animator->SetUpdateMode(kAnimatorAnimatePhysics);
    animator->SetCullingMode(kAnimatorBasedOnRenderers);
    animator->SetApplyRootMotion(false);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteObjectToVector(*animator, bytes, 0));
    Morva::Animator* copy = CreateObject<Morva::Animator>();
    ASSERT_TRUE(ReadObjectFromVector(*copy, bytes, 0));
    EXPECT_EQ(copy->GetUpdateMode(), kAnimatorAnimatePhysics);
    EXPECT_EQ(copy->GetCullingMode(), kAnimatorBasedOnRenderers);
    EXPECT_FALSE(copy->GetApplyRootMotion());
    // The stored reference resolves to the very same controller, which is still alive in this
    // process.
    EXPECT_EQ(copy->GetRuntimeAnimatorController(), controller);
    ScopedLogCapture quiet;
    // Tries each proper prefix, from no bytes to all but the last. The same object takes all the
    // reads, so each one also meets whatever the previous one left in it.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        std::vector<uint8_t> part(bytes.begin(), bytes.begin() + long(cut));
        ReadObjectFromVector(*copy, part, 0);  // no crash, whatever it reads
    }
    // The copy was never handed to Keep, so the test has to destroy it.
    DestroySingleObject(copy);
}

}  // namespace

namespace {

// A generic avatar whose "Cube" node carries the root motion, with the chain from the root to it.
Avatar* MakeRootMotionBoneAvatar() {
    testsupport::AvatarTable table;
    // Each row is a node's name and its parent's index, with -1 for the root. Index 1, the Cube,
    // is what rootMotionBone names below.
    table.skeleton = {{"", -1}, {"Cube", 0}};
    table.rootMotionBone = 1;
    Avatar* avatar = testsupport::MakeEmptyAvatar();
    testsupport::AnimationTOS tos;
    kinetra::memory::ChainedAllocator& memory = avatar->GetBlobAllocator();
    kinetra::AvatarConstant* constant = testsupport::BuildAvatarConstant(table, memory, &tos);
    // The root motion skeleton is built from the same rows as the avatar's, so both number their
    // nodes alike and the chain can be written as plain 0, 1.
    constant->m_RootMotionSkeleton = testsupport::BuildSkeleton(table.skeleton, memory, &tos);
    int32_t* chain = memory.ConstructArray<int32_t>(2);
    chain[0] = 0;
    chain[1] = 1;
    constant->m_RootMotionSkeletonIndexArray = chain;
    constant->m_RootMotionSkeletonIndexCount = 2;
    avatar->SetAvatarConstant(constant, tos, 0);
    return avatar;
}

// One layer playing one looping state of the clip.
testsupport::ControllerTable SingleStateTable(const char* clip) {
    testsupport::ControllerTable table;
    // The state has to loop here, because OneStateMachine does not loop by default and the root
    // motion test plays past the end of the clip.
    table.machines = {OneStateMachine(clip, true)};
    table.layers = {testsupport::LayerRow{}};
    return table;
}

TEST_F(AnimatorTest, ARootMotionBoneMovesTheObjectAndKeepsItsOwnValuesAtTheRoot) {
    // Cube x = 10 t over a looping second, and the clip's motion curves say the same.
    std::vector<float> samples;
    // Each frame holds ten floats: the Cube's x, y, z, then the motion curves, a position of three
    // and a rotation of four whose last component is 1.
    for (float x : {0.0f, 10.0f})
        for (float v : {x, 0.0f, 0.0f, x, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f}) samples.push_back(v);
    Morva::AnimationClip* clip =
        Keep(MakeGenericClip("Slide", {{"Cube", 1, 4}}, 2, 1.0f, samples, 1.0f, true, /*motion curves*/ 7));
    kinetra::ClipMuscleConstant* muscle = const_cast<kinetra::ClipMuscleConstant*>(clip->GetMuscleClip());
    // The motion curves follow the three curves of the Cube binding, so they are numbers 3 to 9 of
    // each frame.
    for (int i = 0; i < 7; ++i) muscle->m_IndexArray[i] = 3 + i;
    // The motion of one whole cycle, needed when a step wraps. The last step goes from 0.9 s to
    // 1.1 s, where the curve falls from 9 to 1; adding the cycle's 10 to that -8 gives the true
    // step of 2.
    muscle->m_MotionStopX.t = kinetra::float4(10, 0, 0, 0);
    animator->SetAvatar(Keep(MakeRootMotionBoneAvatar()));
    Play(Controller(SingleStateTable("Slide"), {clip}));
    ResetPendingHooksForTests();
    ScopedLogCapture logs;
    // Starting away from the origin shows that the motion is added to the object's position: 3 +
    // 2.5 = 5.5, then 8, 12 and 14.
    root->GetTransform()->SetPosition(Vector3f(3, 0, 0));
    const struct {
        float dt, x;
    } frames[] = {{0.25f, 5.5f}, {0.25f, 8.0f}, {0.4f, 12.0f}, {0.2f, 14.0f}};  // the last one wraps the loop
    for (const auto& frame : frames) {
        animator->Update(frame.dt);
        EXPECT_NEAR(animator->GetDeltaPosition().x, 10.0f * frame.dt, 1e-4f);
        ExpectPosition(root->GetTransform()->GetPosition(), frame.x, 0, 0);
        // The bone's own curve is rebased out: it stays where the moving object is.
        ExpectPosition(CubePosition(), 0, 0, 0);
    }
    EXPECT_EQ(logs.Count("root motion"), 0) << "nothing waits any more";

    // Without the avatar the same clip just slides the child, and the object stays.
    animator->SetAvatar(nullptr);
    root->GetTransform()->SetPosition(Vector3f(3, 0, 0));
    animator->Update(0.25f);
    EXPECT_EQ(animator->GetDeltaPosition().x, 0.0f);
    ExpectPosition(root->GetTransform()->GetPosition(), 3, 0, 0);
    // The x of 2.5 also shows that taking the avatar away started the state again. Carrying on
    // from 1.1 s would have given 3.5.
    ExpectPosition(CubePosition(), 2.5f, 0, 0);
}

TEST_F(AnimatorTest, OnlyLayersWhoseMaskHoldsTheRootMotionBoneCarryItsMotion) {
    testsupport::ControllerTable table;
    const struct {
        std::vector<std::pair<std::string, float>> mask;
        uint8_t carries;
    } rows[] = {
        {{}, 0},                // an empty mask names no bone
        {{{"Cube", 1.0f}}, 1},  // the bone
        {{{"Cube", 0.0f}}, 0},  // the bone without weight
        {{{"Other", 1.0f}, {"Cube", 0.5f}}, 1},
        {{{"Other", 1.0f}}, 0},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        // Each row becomes a layer with a state machine of its own. All of them play Idle, so the
        // masks are the only difference between the layers.
        table.machines.push_back(OneStateMachine("Idle"));
        testsupport::LayerRow layer;
        layer.stateMachine = uint32_t(i);
        layer.mask = rows[i].mask;
        table.layers.push_back(layer);
    }
    animator->SetAvatar(Keep(MakeRootMotionBoneAvatar()));
    Play(Controller(table, {idle}));
    ASSERT_TRUE(animator->IsValid());
    // One flag per layer, in layer order. Any weight above zero counts, so 0.5 carries the motion
    // as 1 does, while naming the bone with weight 0 does not.
    const uint8_t* flags = animator->GetControllerBinding()->m_Constants.m_LayerRootMotion;
    ASSERT_NE(flags, nullptr);
    for (size_t i = 0; i < std::size(rows); ++i) EXPECT_EQ(flags[i], rows[i].carries) << i;
}

TEST_F(AnimatorTest, WithoutATransformHierarchyCurvesReachTheSkeletonPoseAndTheExposedChildren) {
    testsupport::AvatarTable table;
    // "Still" has neither a curve nor a game object, so it shows what happens to a node that
    // nothing animates.
    table.skeleton = {{"", -1}, {"Cube", 0}, {"Still", 0}};
    const kinetra::float4 up(0, 5, 0, 0), unit(1, 1, 1, 1), identity(0, 0, 0, 1);
    // The Cube's pose has z = 1 while its curve has z = 0. The z of 0 expected below thus proves
    // that the curve replaces the avatar's position as a whole.
    table.pose = {kinetra::xform(), kinetra::xform(kinetra::float4(0, 0, 1, 0), identity, unit),
                  kinetra::xform(up, identity, unit)};
    animator->SetAvatar(Keep(testsupport::MakeAvatar(table)));
    animator->SetHasTransformHierarchy(false);
    Play(Controller(Table(), {idle, walk}));
    root->GetTransform()->SetPosition(Vector3f(3, 0, 0));
    animator->Update(0.25f);
    const kinetra::SkeletonPose* pose = animator->GetSkeletonPoseOutput();
    ASSERT_NE(pose, nullptr);
    // One entry per skeleton node, in the order of the table's rows, so 1 is the Cube and 2 is
    // "Still".
    ASSERT_EQ(pose->m_Count, 3u);
    // Cube's curve gives x = 2.5 (its other components the curve's 0), below the object at x = 3;
    // the node no curve animates keeps the avatar's pose.
    const kinetra::xform& cubeNode = pose->m_X[1];
    EXPECT_NEAR(cubeNode.t.x, 5.5f, 1e-4f);
    EXPECT_NEAR(cubeNode.t.y, 0.0f, 1e-4f);
    EXPECT_NEAR(cubeNode.t.z, 0.0f, 1e-4f);
    // The entries include the object's own position: (0, 5, 0) from the avatar, moved by the
    // object's x of 3.
    EXPECT_NEAR(pose->m_X[2].t.x, 3.0f, 1e-4f);
    EXPECT_NEAR(pose->m_X[2].t.y, 5.0f, 1e-4f);
    // The child named after the node follows it.
    ExpectPosition(cube->GetTransform()->GetPosition(), 5.5f, 0, 0);
}
}  // namespace

namespace {

TEST_F(AnimatorTest, ClipEventsFireOnceAsTheirTimesArePassedAcrossLoops) {
    // Event times are in seconds of the clip. The steps below end at 0.25, 0.55 and 1.05 s, so the
    // first passes no event and the second passes only "Half".
    idle->AddEvent(MakeEvent(0.5f, "Half"));
    idle->AddEvent(MakeEvent(0.95f, "Late"));
    Play(Controller(Table(), {idle, walk}));
    ScopedEventRecorder recorder;
    animator->Update(0.25f);
    EXPECT_TRUE(recorder.Names().empty());
    animator->Update(0.3f);
    EXPECT_EQ(recorder.Names(), (std::vector<std::string>{"Half"}));
    animator->Update(0.5f);  // 0.55 to 1.05 wraps: the rest of the cycle, then its start
    // The recorder accumulates, so "Late" is the only new name. After the wrap the state is at
    // 0.05 s of the next cycle, before "Half" is due again.
    EXPECT_EQ(recorder.Names(), (std::vector<std::string>{"Half", "Late"}));
}

// A script an event calls may replace the controller's clip list: the other events of that step still find their
// clips in the list the step began with, and the next step reads the new list.
TEST_F(AnimatorTest, TheEventsOfAStepFindTheirClipsInTheListTheStepBeganWith) {
    // Static so that the reaction, a lambda without captures, can reach the controller.
    static AnimatorController* s_Controller = nullptr;
    idle->AddEvent(MakeEvent(0.1f, "IdleEvent"));
    walk->AddEvent(MakeEvent(0.1f, "WalkEvent"));
    testsupport::ControllerTable table = Table();
    table.machines[0].states[0].motionSets = {IdleWalkBlend()};
    // Three entries for three leaves: Idle and Walk in the blend, then the Walk of the second
    // state.
    s_Controller = Controller(table, {idle, walk, walk});
    Play(s_Controller);
    EXPECT_EQ(animator->SetFloat(Hash("Blend"), 0.25f), kParameterDone);
    ScopedEventRecorder recorder;
    EventReaction() = [](Morva::AnimationEvent& event, Morva::AnimationState*) {
        // Idle's event comes first and empties the list while Walk's event of the same step is
        // still due. That order is what puts the step's own list to the test.
        if (event.functionName == "IdleEvent") s_Controller->SetAnimationClips({});
    };
    animator->Update(0.25f);  // Idle at 0.2 s and Walk at 0.4 s: both pass their events
    EXPECT_EQ(recorder.Names(), (std::vector<std::string>{"IdleEvent", "WalkEvent"}));
    EventReaction() = nullptr;
    // The recorded names are cleared so that the next check sees only the second step.
    FiredEvents().clear();
    // At this blend the state lasts 0.75 x 1 s + 0.25 x 2 s = 1.25 s, so the step is exactly one
    // cycle and must pass each event time again.
    animator->Update(1.25f);  // both pass their events again, but the controller lists no clips now
    EXPECT_TRUE(recorder.Names().empty());
}

}  // namespace

namespace {

TEST_F(AnimatorTest, AOneDimensionalBlendTreeWeighsItsClipsAndTheirLengths) {
    testsupport::ControllerTable table = Table();
    table.machines[0].states[0].motionSets = {IdleWalkBlend()};
    table.machines[0].states[1].motionSets = {{Leaf("Walk")}};
    Play(Controller(table, {idle, walk, walk}));
    EXPECT_EQ(animator->SetFloat(Hash("Blend"), 0.25f), kParameterDone);
    animator->Update(0.25f);
    // Weights 0.75 and 0.25; the state lasts 0.75 x 1 s + 0.25 x 2 s = 1.25 s, so it is at 0.2:
    // Idle at 0.2 s (x 2), Walk at 0.4 s (y 0.8).
    Morva::AnimatorStateInfo info;
    animator->GetAnimatorStateInfo(0, true, info);
    EXPECT_NEAR(info.m_Length, 1.25f, 1e-5f);
    EXPECT_NEAR(info.m_NormalizedTime, 0.2f, 1e-5f);
    // Both clips are read at the same fraction of their own length, and the positions are then
    // weighted: x = 0.75 x 2 = 1.5 and y = 0.25 x 0.8 = 0.2.
    ExpectPosition(CubePosition(), 1.5f, 0.2f, 0);
}

}  // namespace

namespace {

TEST_F(AnimatorTest, ADestroyedClipIsDroppedFromItsControllerBeforeItsCurvesGo) {
    AnimatorController* controller = Controller(Table(), {idle, walk});
    Play(controller);
    animator->Update(0.25f);
    ExpectPosition(CubePosition(), 2.5f, 0, 0);
    // The clip leaves assets before it is destroyed here, or TearDown would destroy it a second
    // time.
    assets.erase(std::find(assets.begin(), assets.end(), idle));
    DestroyObjectImmediate(idle, false);
    idle = nullptr;
    EXPECT_FALSE(animator->IsBound()) << "the controller told its animators to let go";
    animator->Update(0.25f);  // plays on without the clip, reading nothing of it
    // The cube keeps the x of 2.5 that was written before the clip went.
    ExpectPosition(CubePosition(), 2.5f, 0, 0);
}

}  // namespace
