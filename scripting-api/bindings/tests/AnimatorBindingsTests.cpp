// The animator as scripts see it: parameters by name and hash with their refused writes, layer
// weights, play and cross-fade requests, state queries, modes and the controller, through the
// managed members and their internal calls; a destroyed animator raises the null-reference error.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "platform/managed/Exception.h"
#include "scripting-api/animation/Animator.h"
#include "scripting-api/tests/ScriptingWorld.h"
#include "testsupport/AnimationConstantBuilder.h"
#include "testsupport/ManagedText.h"

namespace AnimatorBindingsTests {

using managedtest::S;

// Sets the name and the outgoing transitions and leaves every other field of the row at its
// default. The time checks below lean on those defaults: 0.1 s of Update moves a state's
// normalized time by 0.1, so a state counts as one second long.
testsupport::StateRow AnimatorBindingState(const char* name, std::vector<testsupport::TransitionRow> transitions) {
    testsupport::StateRow row;
    row.name = name;
    row.transitions = std::move(transitions);
    return row;
}

// Idle -(Go)-> Run; two layers, the second at weight 0.25.
testsupport::ControllerTable AnimatorBindingTable() {
    testsupport::ControllerTable table;
    table.parameters = {{"Go", kinetra::kTriggerType},
                        {"Grounded", kinetra::kBoolType},
                        {"Lives", kinetra::kIntType},
                        {"Speed", kinetra::kFloatType, 1.5f}};
    testsupport::TransitionRow go;
    // An index into machine.states below, where Run is entry 1; reordering the states would
    // retarget the transition.
    go.destination = 1;
    go.duration = 0.5f;
    go.conditions = {{1, "Go"}};
    testsupport::StateMachineRow machine;
    machine.states = {AnimatorBindingState("Idle", {go}), AnimatorBindingState("Run", {})};
    // Becomes entry 1 of table.machines, which second.stateMachine picks, so Wave can be played
    // only on layer 1 while the default first layer runs Idle and Run.
    testsupport::StateMachineRow other;
    other.states = {AnimatorBindingState("Wave", {})};
    table.machines = {machine, other};
    testsupport::LayerRow second;
    second.stateMachine = 1;
    second.weight = 0.25f;
    table.layers = {testsupport::LayerRow{}, second};
    return table;
}

class AnimatorBindingsTest : public ::testing::Test {
  protected:
    // Attaches the controller through the managed setter, so every test depends on that call
    // working. The bindings are rebuilt before the controller is handed over, and the native
    // component is checked before a wrapper is asked for.
    void SetUp() override {
        scriptingtest::EnsureScriptingWorld();
        go_ = Morva::CreateGameObjectWithTransform("Hero");
        std::string error;
        native_ = static_cast<Morva::Animator*>(AddComponentByName(*go_, "Animator", &error));
        ASSERT_NE(native_, nullptr) << error;
        controller_ = testsupport::MakeController(AnimatorBindingTable());
        controller_->RebuildAnimationSetBindings();
        animator_ = static_cast<MorvaEngine::Animator*>(GetScriptingWrapper(native_));
        ASSERT_NE(animator_, nullptr);
        managedController_ = static_cast<MorvaEngine::RuntimeAnimatorController*>(GetScriptingWrapper(controller_));
        animator_->set_runtimeAnimatorController(managedController_);
    }
    // The object goes first and takes its animator with it, so no animator still refers to the
    // controller when that is destroyed.
    void TearDown() override {
        if (go_ != nullptr) DestroyObjectImmediate(go_, true);
        DestroyObjectImmediate(controller_, true);
    }
    Morva::GameObject* go_ = nullptr;
    Morva::Animator* native_ = nullptr;
    AnimatorController* controller_ = nullptr;
    // The wrapper of native_, fetched once. The pointer stays usable after the native component is
    // gone, which the last test depends on.
    MorvaEngine::Animator* animator_ = nullptr;
    MorvaEngine::RuntimeAnimatorController* managedController_ = nullptr;
};

TEST_F(AnimatorBindingsTest, ParametersByNameAndHashWithTheirDefaults) {
    EXPECT_EQ(animator_->get_runtimeAnimatorController(), managedController_);
    EXPECT_EQ(native_->GetRuntimeAnimatorController(), controller_);
    EXPECT_FLOAT_EQ(animator_->GetFloat(S("Speed")), 1.5f);
    animator_->SetFloat(S("Speed"), 3.25f);
    EXPECT_FLOAT_EQ(animator_->GetFloat(S("Speed")), 3.25f);
    // Reads the same value on the engine side, where the result is a status and the number comes
    // back through the second argument.
    float native = 0;
    EXPECT_EQ(native_->GetFloat(Morva::Animator::StringToHash("Speed"), native), kParameterDone);
    EXPECT_FLOAT_EQ(native, 3.25f);
    // Refused writes change nothing; missing or mistyped reads give 0.
    animator_->SetFloat(S("Lives"), 9);
    EXPECT_EQ(animator_->GetInteger(S("Lives")), 0);
    EXPECT_FLOAT_EQ(animator_->GetFloat(S("Nothing")), 0.0f);
    EXPECT_FLOAT_EQ(animator_->GetFloat(S("Lives")), 0.0f);
    // The setter of the right type gets through, so the 0 read above came from the refusal and not
    // from a parameter that takes no writes.
    animator_->SetInteger(S("Lives"), 3);
    EXPECT_EQ(animator_->GetInteger(S("Lives")), 3);
    const int32_t grounded = MorvaEngine::Animator::StringToHash(S("Grounded"));
    EXPECT_EQ(grounded, Morva::Animator::StringToHash("Grounded")) << "one hash for scripts and the engine";
    // Written by hash and read by name, then the reverse, so both overloads must reach the same
    // parameter.
    animator_->SetBool(grounded, true);
    EXPECT_TRUE(animator_->GetBool(S("Grounded")));
    animator_->SetBool(S("Grounded"), false);
    EXPECT_FALSE(animator_->GetBool(grounded));
    // A trigger is read back with GetBool. No Update runs in between, so no transition can consume
    // it before ResetTrigger does.
    animator_->SetTrigger(S("Go"));
    EXPECT_TRUE(animator_->GetBool(S("Go")));
    animator_->ResetTrigger(S("Go"));
    EXPECT_FALSE(animator_->GetBool(S("Go")));
    EXPECT_EQ(MorvaEngine::Animator::StringToHash(nullptr), 0);
}

TEST_F(AnimatorBindingsTest, TriggersDriveTransitionsAndStatesAnswerQueries) {
    animator_->Update(0.1f);
    MorvaEngine::AnimatorStateInfo info = animator_->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName(S("Idle")));
    EXPECT_TRUE(info.IsName(S("Base Layer.Idle")));
    EXPECT_NEAR(info.get_normalizedTime(), 0.1f, 1e-5f);
    MorvaEngine::AnimatorStateInfo next = animator_->GetNextAnimatorStateInfo(0);
    EXPECT_EQ(next.m_Name, 0) << "outside a transition the next state is zero";
    EXPECT_EQ(next.m_Length, 0.0f);
    animator_->SetTrigger(S("Go"));
    animator_->Update(0.1f);
    EXPECT_TRUE(animator_->IsInTransition(0));
    EXPECT_TRUE(animator_->GetNextAnimatorStateInfo(0).IsName(S("Run")));
    // The blend takes 0.5; six more steps of 0.1 pass its end with room for rounding.
    for (int i = 0; i < 6; ++i) animator_->Update(0.1f);
    EXPECT_FALSE(animator_->IsInTransition(0));
    EXPECT_TRUE(animator_->GetCurrentAnimatorStateInfo(0).IsName(S("Run")));
    EXPECT_FALSE(animator_->GetBool(S("Go"))) << "the completed transition consumed the trigger";
}

TEST_F(AnimatorBindingsTest, PlayCrossFadeLayerWeightsAndModes) {
    animator_->Play(S("Run"));
    // A zero-length Update carries out the request without moving time on.
    animator_->Update(0.0f);
    EXPECT_TRUE(animator_->GetCurrentAnimatorStateInfo(0).IsName(S("Run")));
    // The table has no transition leaving Run, so only this request can bring Idle back. After 0.1
    // of the 0.5 blend it is still the next state, not the current one.
    animator_->CrossFade(S("Idle"), 0.5f);
    animator_->Update(0.1f);
    EXPECT_TRUE(animator_->IsInTransition(0));
    EXPECT_TRUE(animator_->GetNextAnimatorStateInfo(0).IsName(S("Idle")));
    // Starts Wave halfway through on layer 1; because the Update has no length, the normalized
    // time is still 0.5 when read.
    animator_->Play(S("Wave"), 1, 0.5f);
    animator_->Update(0.0f);
    EXPECT_NEAR(animator_->GetCurrentAnimatorStateInfo(1).get_normalizedTime(), 0.5f, 1e-5f);

    EXPECT_FLOAT_EQ(animator_->GetLayerWeight(1), 0.25f);
    animator_->SetLayerWeight(1, 0.75f);
    EXPECT_FLOAT_EQ(animator_->GetLayerWeight(1), 0.75f);
    EXPECT_FLOAT_EQ(native_->GetLayerWeight(1), 0.75f);

    animator_->set_speed(2.0f);
    EXPECT_FLOAT_EQ(animator_->get_speed(), 2.0f);
    animator_->set_cullingMode(MorvaEngine::AnimatorCullingMode(1));
    EXPECT_EQ(int(animator_->get_cullingMode()), 1);
    animator_->set_updateMode(MorvaEngine::AnimatorUpdateMode(1));
    EXPECT_EQ(native_->GetUpdateMode(), 1);
    animator_->set_applyRootMotion(false);
    EXPECT_FALSE(native_->GetApplyRootMotion());
    // Clearing the controller comes last: the animator is no longer valid afterwards, so the state
    // and layer checks have to come before it.
    animator_->set_runtimeAnimatorController(nullptr);
    EXPECT_EQ(animator_->get_runtimeAnimatorController(), nullptr);
    EXPECT_FALSE(native_->IsValid());
}

TEST_F(AnimatorBindingsTest, ADestroyedAnimatorRaisesTheNullReferenceError) {
    // Destroys only the component. native_ is cleared because it now dangles, while go_ stays for
    // TearDown.
    DestroyObjectImmediate(native_, true);
    native_ = nullptr;
    bool raised = false;
    try {
        animator_->SetFloat(S("Speed"), 1.0f);
    } catch (const managed::ManagedException&) {
        raised = true;
    }
    EXPECT_TRUE(raised);
}

}  // namespace AnimatorBindingsTests
