/*
 * Drives one AnimationState through hand-picked clock values and checks its time, weight, enabled
 * flag and fired events. Start gives the fixture's state a fresh wrap mode and time, then
 * UpdateTime is called with absolute clock times, so the difference between two calls is the
 * length of the step. Events are gathered by the recorder from the support header, and a reaction
 * installed there can call back into the state while a step is still running. The recorder's lists
 * and gReactingState are global, so a test sets them up before the step that needs them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animation/tests/LegacyAnimationTestSupport.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"

using namespace legacyanimtest;

namespace {

TEST(AnimationWrapTimeTest, EveryModeWrapsAsTable) {
    // Ping-pong repeats after twice the span: 1.25 folds back to 2 - 1.25 = 0.75, and 2.25 is 0.25
    // into the next round. Loop brings -0.25 up by one span to 0.75. Once and clamp-forever hold
    // the nearer end of the range, while the default mode hands the time back unchanged, even past
    // the stop.
    struct Case {
        float t, start, stop;
        int mode;
        float expected;
    } cases[] = {
        {1.0f, 0, 1, kWrapLoop, 0.0f},  // exactly at the stop loops to the start
        {1.25f, 0, 1, kWrapLoop, 0.25f},
        {-0.25f, 0, 1, kWrapLoop, 0.75f},
        {1.25f, 0, 1, kWrapPingPong, 0.75f},
        {2.25f, 0, 1, kWrapPingPong, 0.25f},
        {1.0f, 0, 1, kWrapPingPong, 1.0f},
        {3.0f, 0, 2, kWrapOnce, 2.0f},
        {-1.0f, 0, 2, kWrapClampForever, 0.0f},
        {1.5f, 0, 1, kWrapDefault, 1.5f},
        {0.5f, 0, 1, kWrapLoop, 0.5f},
        // A clip of one instant never divides by its zero span.
        {3.0f, 2, 2, kWrapLoop, 2.0f},
        {3.0f, 2, 2, kWrapPingPong, 2.0f},
    };
    for (const Case& c : cases) {
        float wrapped = WrapAnimationTime(c.t, c.start, c.stop, c.mode);
        EXPECT_NEAR(wrapped, c.expected, 1e-5f) << c.t << " mode " << c.mode;
        EXPECT_FALSE(std::isnan(wrapped));
    }
}

class AnimationStateTest : public ::testing::Test {
  protected:
    // The clip lasts one second, so times in these tests also read as fractions of the clip.
    void SetUp() override {
        clip = MakeMovingClip("state clip", "", 1.0f, 1.0f);
        go = Morva::CreateGameObjectWithTransform("state owner");
    }
    void TearDown() override {
        DestroyObjectImmediate(go, false);
        DestroyObjectImmediate(clip, false);
    }
    // The last argument of Init is the clock time the first step counts from, so
    // UpdateTime(Owner(), 0.5) straight after Start moves the time by 0.5 at speed 1. One test
    // calls Start several times and relies on Init to undo what the previous round left behind,
    // such as a speed of -1.
    Morva::AnimationState& Start(int wrapMode, double time = 0.0) {
        state.Init("s", clip, wrapMode, false, 0.0);
        state.SetEnabled(true);
        state.SetWeightTargetImmediate(1.0f);
        state.SetTime(time);
        return state;
    }
    Morva::Component& Owner() { return *go->GetTransform(); }

    Morva::AnimationClip* clip = nullptr;
    Morva::GameObject* go = nullptr;
    Morva::AnimationState state;
};

TEST_F(AnimationStateTest, LoopingPastTheEndFiresTheRestThenTheStart) {
    clip->AddEvent(MakeEvent(0.05f, "start"));
    clip->AddEvent(MakeEvent(0.95f, "end"));
    ScopedEventRecorder recorder;
    Start(kWrapLoop, 0.9);
    // The step runs from 0.9 to 1.15: it passes 0.95, wraps at 1 and passes 0.05 in the second
    // round. GetTime keeps counting beyond the clip, and only GetWrappedTime folds to 0.15.
    EXPECT_FALSE(state.UpdateTime(Owner(), 0.25));
    EXPECT_NEAR(state.GetTime(), 1.15, 1e-6);
    EXPECT_NEAR(state.GetWrappedTime(), 0.15f, 1e-5f);
    EXPECT_EQ(recorder.Names(), (std::vector<std::string>{"end", "start"}));
    EXPECT_EQ(FiredEvents()[0].state, &state);
}

TEST_F(AnimationStateTest, OnceStopsInTheStepThatPassesTheEndAndKeepsTheEndForTheLastSample) {
    Start(kWrapOnce);
    EXPECT_FALSE(state.UpdateTime(Owner(), 0.5));
    EXPECT_TRUE(state.UpdateTime(Owner(), 1.5));
    EXPECT_FALSE(state.IsEnabled());
    EXPECT_FLOAT_EQ(state.GetWeight(), 0.0f);
    // Stopping has set the weight to 0, which would drop the state from the final sample. This
    // call lends it a weight above the threshold, with its time at the clip's end, until
    // CleanupUnstoppedState takes that back; the two belong together.
    state.SetupUnstoppedState();
    EXPECT_FLOAT_EQ(state.GetWrappedTime(), 1.0f);
    EXPECT_GT(state.GetWeight(), Morva::AnimationState::kWeightThreshold);
    state.CleanupUnstoppedState();
    EXPECT_FALSE(state.IsEnabled());
}

TEST_F(AnimationStateTest, EndFadeOutFadesBeforeTheEndInEitherDirection) {
    Start(kWrapOnce);
    state.SetFadeOutLength(0.3f);
    // With a fade of 0.3 on a one-second clip the fade begins at 1 - 0.3 = 0.7, so at 0.6 the
    // weight is still full.
    EXPECT_FALSE(state.UpdateTime(Owner(), 0.6));
    EXPECT_FLOAT_EQ(state.GetWeight(), 1.0f);
    EXPECT_FALSE(state.UpdateTime(Owner(), 0.75));  // passes 0.7: the fade towards 0 starts
    EXPECT_TRUE(state.IsFading());
    EXPECT_LT(state.GetWeight(), 1.0f);
    bool stopped = false;
    for (int i = 1; i <= 10 && !stopped; ++i) stopped = state.UpdateTime(Owner(), 0.75 + 0.05 * i);
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(state.IsEnabled());

    // Speed -1 fades out near the range start and stops there.
    Start(kWrapOnce, 1.0);
    state.SetSpeed(-1.0f);
    state.SetFadeOutLength(0.2f);
    // At negative speed the range start is the end to stop at, so the fade begins once the time
    // falls to 0.2.
    EXPECT_FLOAT_EQ(state.GetStopTime(), 0.0f);
    stopped = false;
    double now = 0.0;
    for (int i = 0; i < 30 && !stopped; ++i) stopped = state.UpdateTime(Owner(), now += 0.05);
    EXPECT_TRUE(stopped);
    // Running from 1 down to 0 takes one second. The tolerance covers about two steps of 0.05, as
    // a stop can only be noticed on a step.
    EXPECT_NEAR(now, 1.0, 0.11);
}

TEST_F(AnimationStateTest, FadesOfATinyLengthAreImmediateAndASlowerFadeKeepsTheFasterOne) {
    Start(kWrapLoop);
    state.SetWeightTargetImmediate(0.0f);
    // The first argument tells whether the state stops when the fade is done. It is false here, so
    // UpdateFading returns false although the weight arrives; the last fade in this test passes
    // true and ends with the state disabled.
    state.SetWeightTarget(false, 1.0f, 0.0005f);
    EXPECT_FALSE(state.UpdateFading(false, 0.016f));
    EXPECT_FLOAT_EQ(state.GetWeight(), 1.0f);
    EXPECT_FALSE(state.IsFading());

    state.SetWeightTargetImmediate(0.0f);
    state.SetWeightTarget(false, 1.0f, 0.1f);
    state.SetWeightTarget(false, 1.0f, 1.0f);  // slower towards the same target: ignored
    state.UpdateFading(false, 0.05f);
    // A fade of 0.1 seconds is half done after 0.05. Had the slower request replaced it, the
    // weight would be 0.05.
    EXPECT_NEAR(state.GetWeight(), 0.5f, 1e-5f);

    // Fading to the weight it already has completes at once.
    state.SetWeightTarget(true, state.GetWeight(), 0.5f);
    EXPECT_TRUE(state.UpdateFading(false, 0.001f));
    EXPECT_FALSE(state.IsEnabled());
}

TEST_F(AnimationStateTest, AnUnknownWrapModeIsReportedEveryStepAndNeverStops) {
    ScopedLogCapture logs;
    Start(3);
    // Three steps of 0.5 reach 1.5, which comes back unwrapped although the clip ends at 1.
    for (int i = 1; i <= 3; ++i) EXPECT_FALSE(state.UpdateTime(Owner(), 0.5 * i));
    EXPECT_EQ(logs.Count("Unknown wrapMode"), 3);
    EXPECT_NEAR(state.GetWrappedTime(), 1.5f, 1e-5f);
    EXPECT_TRUE(state.IsEnabled());
}

TEST_F(AnimationStateTest, AStepAdvancesBySpeedTimesTheTimeSinceTheLastStep) {
    Start(kWrapLoop);
    state.SetSpeed(2.0f);
    state.UpdateTime(Owner(), 2.0);
    EXPECT_NEAR(state.GetTime(), 4.0, 1e-6);
}

// Callbacks that change the firing state while it fires.
Morva::AnimationState* gReactingState = nullptr;

TEST_F(AnimationStateTest, CallbacksThatMoveStopOrReverseTheStateSteerTheWalk) {
    for (float t : {0.2f, 0.4f, 0.6f}) clip->AddEvent(MakeEvent(t, std::to_string(int(t * 10)).c_str()));
    // The reaction is a plain function pointer, so the lambdas cannot capture the fixture and
    // reach its state through this global.
    gReactingState = &state;
    {
        // SetTime inside a callback ends the step's events; the next step re-seeks from the new time.
        ScopedEventRecorder recorder;
        // Install the reaction after the recorder, whose constructor clears it.
        EventReaction() = [](Morva::AnimationEvent& e, Morva::AnimationState*) {
            if (e.functionName == "2") gReactingState->SetTime(0.5);
        };
        Start(kWrapDefault);
        state.UpdateTime(Owner(), 0.7);
        EXPECT_EQ(recorder.Names(), (std::vector<std::string>{"2"}));
        EXPECT_FLOAT_EQ(state.GetWrappedTime(), 0.5f);
        // The clock moves by 0.1, taking the time from 0.5 to the event at 0.6. The event at 0.4
        // lies behind the new time and is skipped.
        state.UpdateTime(Owner(), 0.8);
        EXPECT_EQ(recorder.Names(), (std::vector<std::string>{"2", "6"}));
    }
    {
        // Speed 0 pauses at the event; a positive speed continues after it without firing it again.
        ScopedEventRecorder recorder;
        EventReaction() = [](Morva::AnimationEvent& e, Morva::AnimationState*) {
            if (e.functionName == "4") gReactingState->SetSpeed(0.0f);
        };
        Start(kWrapDefault);
        state.UpdateTime(Owner(), 0.5);
        EXPECT_EQ(recorder.Names(), (std::vector<std::string>{"2", "4"}));
        EXPECT_FLOAT_EQ(state.GetWrappedTime(), 0.4f);
        EXPECT_NEAR(state.GetTime(), 0.4, 1e-6);
        EventReaction() = nullptr;
        state.SetSpeed(1.0f);
        // Only the 0.3 seconds since the last call count, so the time goes from 0.4 to 0.7. The
        // 0.1 cut off by the pause is not made up.
        state.UpdateTime(Owner(), 0.8);
        EXPECT_EQ(recorder.Names(), (std::vector<std::string>{"2", "4", "6"}));
    }
    {
        // Reversing at an event continues backwards from the event before it.
        ScopedEventRecorder recorder;
        EventReaction() = [](Morva::AnimationEvent& e, Morva::AnimationState*) {
            if (e.functionName == "4") gReactingState->SetSpeed(-1.0f);
        };
        Start(kWrapDefault);
        state.UpdateTime(Owner(), 0.5);
        EXPECT_FLOAT_EQ(state.GetWrappedTime(), 0.4f);
        EventReaction() = nullptr;
        state.UpdateTime(Owner(), 0.75);  // back to 0.15
        EXPECT_EQ(recorder.Names(), (std::vector<std::string>{"2", "4", "2"}));
        EXPECT_NEAR(state.GetWrappedTime(), 0.15f, 1e-5f);
    }
    {
        // A callback that adds events moves the list: the walk reads it again and goes on.
        ScopedEventRecorder recorder;
        // This block comes last because it lengthens the clip's event list, which the blocks above
        // expect to hold three events.
        EventReaction() = [](Morva::AnimationEvent& e, Morva::AnimationState* s) {
            if (e.functionName == "2") s->GetClip()->AddEvent(MakeEvent(0.1f, "added"));
        };
        Start(kWrapDefault);
        state.UpdateTime(Owner(), 0.5);
        EXPECT_EQ(recorder.Names().front(), "2");
        EXPECT_GE(recorder.Names().size(), 2u);
    }
    gReactingState = nullptr;
}

TEST_F(AnimationStateTest, PingPongBouncesFireEveryEventTheTimePassesOnEachWay) {
    // The later event is added first, so the expected order below follows time and not insertion.
    clip->AddEvent(MakeEvent(0.9f, "near end"));
    clip->AddEvent(MakeEvent(0.1f, "near start"));
    ScopedEventRecorder recorder;
    Start(kWrapPingPong);
    state.UpdateTime(Owner(), 0.5);   // 0 -> 0.5 passes 0.1
    state.UpdateTime(Owner(), 1.25);  // up to 1 and back to 0.75 passes 0.9 twice
    EXPECT_NEAR(state.GetWrappedTime(), 0.75f, 1e-5f);
    state.UpdateTime(Owner(), 2.25);  // down to 0 and back up to 0.25 passes 0.1 twice
    EXPECT_NEAR(state.GetWrappedTime(), 0.25f, 1e-5f);
    EXPECT_EQ(recorder.Names(),
              (std::vector<std::string>{"near start", "near end", "near end", "near start", "near start"}));
}

}  // namespace
