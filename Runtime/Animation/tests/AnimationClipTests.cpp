/*
 * Checks how a legacy animation clip derives its time range, keeps its events in order and fires
 * them, and how a state bound to the clip tracks its changes. Curves are edited in place and
 * followed by NotifyChanged before the range is read, while AddEvent is enough by itself. From
 * there the effects are observed in three places: the clip's own range and length, an
 * AnimationState initialised with the clip, and the event dispatch to a component of a GameObject.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animation/tests/LegacyAnimationTestSupport.h"
#include "Runtime/Animator/kinetra/ClipConstant.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"

using namespace legacyanimtest;

namespace {

TEST(AnimationClipRangeTest, RangeAndLengthFollowCurvesReferencesEventsAndTheMuscleClip) {
    Morva::AnimationClip* empty = MakeClip("empty");
    // With no curves or events the range falls back to 0..1, so the length is 1 and not 0.
    EXPECT_EQ(empty->GetRange(), std::make_pair(0.0f, 1.0f));
    EXPECT_FLOAT_EQ(empty->GetLength(), 1.0f);

    // The length of a legacy clip is the end of its range, not its span.
    Morva::AnimationClip* late = MakeClip("late");
    FloatCurve fc;
    fc.attribute = "m_Value";
    fc.curve = LinearCurve({{0.5f, 0.0f}, {2.0f, 1.0f}});
    late->GetFloatCurves().push_back(fc);
    // The curve was pushed straight into the clip's vector, so the clip has to be told before the
    // range can reflect it.
    late->NotifyChanged();
    EXPECT_EQ(late->GetRange(), std::make_pair(0.5f, 2.0f));
    EXPECT_FLOAT_EQ(late->GetLength(), 2.0f);

    // The last object of a reference curve stays for one frame.
    Morva::AnimationClip* swaps = MakeClip("swaps");
    swaps->SetSampleRate(30.0f);
    PPtrCurve pc;
    pc.curve = {PPtrKeyframe{0.0f, PPtr<Morva::Object>()}, PPtrKeyframe{2.0f, PPtr<Morva::Object>()}};
    swaps->GetPPtrCurves().push_back(pc);
    swaps->NotifyChanged();
    // At 30 samples per second the last key at 2.0 holds until about 2.033. Both keys hold null
    // references and still count.
    EXPECT_FLOAT_EQ(swaps->GetRange().second, 2.0f + 1.0f / 30.0f);

    // Events widen the range too.
    late->AddEvent(MakeEvent(3.0f, "Late"));
    EXPECT_FLOAT_EQ(late->GetRange().second, 3.0f);

    // A skeletal clip reports its muscle clip's span whatever its curves say.
    kinetra::ClipMuscleConstant* muscle = late->GetMuscleClipMemory().Construct<kinetra::ClipMuscleConstant>();
    ASSERT_NE(muscle, nullptr);
    muscle->m_StartTime = 0.5f;
    muscle->m_StopTime = 2.0f;
    late->SetMuscleClip(muscle, 1024);
    late->SetAnimationType(Morva::AnimationClip::kGeneric);
    // 2.0 - 0.5 = 1.5: here the length is a span, and the event at 3.0 has no say. Back in legacy
    // mode that event sets the length to 3.0 again.
    EXPECT_FLOAT_EQ(late->GetLength(), 1.5f);
    late->SetAnimationType(Morva::AnimationClip::kLegacy);
    EXPECT_FLOAT_EQ(late->GetLength(), 3.0f);

    // A damaged type is repaired to legacy and loses its muscle clip.
    late->SetAnimationType(7);
    late->CheckConsistency();
    EXPECT_EQ(late->GetAnimationType(), Morva::AnimationClip::kLegacy);
    EXPECT_EQ(late->GetMuscleClip(), nullptr);
}

TEST(AnimationClipEventTest, EqualTimesPutTheNewEventFirst) {
    Morva::AnimationClip* clip = MakeClip("events");
    clip->AddEvent(MakeEvent(1.0f, "first"));
    clip->AddEvent(MakeEvent(0.5f, "early"));
    // Goes in ahead of the existing event at 1.0, giving early, second, first: sorted by time,
    // with the newest leading among equals.
    clip->AddEvent(MakeEvent(1.0f, "second"));
    ASSERT_EQ(clip->GetEvents().size(), 3u);
    EXPECT_EQ(clip->GetEvents()[0].functionName, "early");
    EXPECT_EQ(clip->GetEvents()[1].functionName, "second");
    EXPECT_EQ(clip->GetEvents()[2].functionName, "first");
}

TEST(AnimationClipEventTest, TimeStepsFireWhatTheyPassIncludingWrappedSteps) {
    Morva::AnimationClip* clip = MakeClip("walker");
    // Each event is named after the first four characters of its time, so 0.1 becomes "0.10" and
    // the expected lists below can be read as times.
    for (float t : {0.0f, 0.1f, 0.5f, 0.95f}) clip->AddEvent(MakeEvent(t, std::to_string(t).substr(0, 4).c_str()));
    Morva::GameObject* go = Morva::CreateGameObjectWithTransform("walker target");
    Morva::Component* target = go->GetTransform();

    struct Case {
        float from, to;
        std::vector<std::string> fired;
    } cases[] = {
        {0.0f, 0.1f, {"0.00", "0.10"}},  // an event at 0 fires on a step from 0
        {0.1f, 0.2f, {}},                // and not again later
        {0.2f, 0.2f, {}},
        {0.9f, 0.1f, {"0.95", "0.00"}},  // wrapped: (0.9, end] then [0, 0.1)
    };
    for (const Case& c : cases) {
        // A new recorder per case keeps each comparison to the events of that single step.
        ScopedEventRecorder recorder;
        clip->FireAnimationEvents(target, c.from, c.to);
        EXPECT_EQ(recorder.Names(), c.fired) << c.from << " -> " << c.to;
    }
    DestroyObjectImmediate(go, false);
}

TEST(AnimationClipChangeTest, StatesFollowChangesAndForgetADestroyedClip) {
    Morva::AnimationClip* clip = MakeMovingClip("changing", "", 1.0f, 1.0f);
    Morva::AnimationState state;
    state.Init("changing", clip, kWrapOnce, false, 0.0);
    EXPECT_FLOAT_EQ(state.GetLength(), 1.0f);
    // Cleared so that the rebind flag checked below can only come from the event added next.
    state.ClearDirty();

    clip->AddEvent(MakeEvent(4.0f, "late"));
    EXPECT_FLOAT_EQ(state.GetLength(), 4.0f);
    EXPECT_FLOAT_EQ(state.GetStopTime(), 4.0f);
    EXPECT_NE(state.GetFlags() & Morva::AnimationState::kHasEvents, 0);
    EXPECT_NE(state.GetDirty() & Morva::AnimationState::kRebindDirty, 0);

    // Clearing curves keeps the events and the sample rate; the range is computed again.
    clip->SetSampleRate(24.0f);
    clip->ClearCurves();
    EXPECT_EQ(clip->GetEvents().size(), 1u);
    EXPECT_FLOAT_EQ(clip->GetSampleRate(), 24.0f);
    // The event at 4.0 is all that is left, so it sets both the start and the end.
    EXPECT_EQ(clip->GetRange(), std::make_pair(4.0f, 4.0f));

    // The state outlives its clip here, so it must drop its pointer and its event flag when the
    // clip is destroyed.
    DestroyObjectImmediate(clip, false);
    EXPECT_EQ(state.GetClip(), nullptr);
    EXPECT_EQ(state.GetFlags() & Morva::AnimationState::kHasEvents, 0);
}

}  // namespace

namespace {

TEST(AnimationEventDispatchTest, AnInactiveGameObjectReceivesNothingAndTheEventIsLeftAsStored) {
    testsupport::StartAnimationEngine();
    Morva::GameObject* go = Morva::CreateGameObjectWithTransform("receiver");
    Morva::AnimationEvent event = MakeEvent(0.5f, "Hit");
    event.intParameter = 7;
    // True does not mean that a receiver was found; the inactive object below is what turns the
    // result to false.
    EXPECT_TRUE(FireAnimationEvent(event, nullptr, *go->GetTransform()));  // no script receivers: nothing called
    go->SetActive(false);
    EXPECT_FALSE(FireAnimationEvent(event, nullptr, *go->GetTransform()));
    EXPECT_EQ(event.state, nullptr);
    EXPECT_EQ(event.intParameter, 7);
    DestroyObjectImmediate(go, false);
}

}  // namespace
