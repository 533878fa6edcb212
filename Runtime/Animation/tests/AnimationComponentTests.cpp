/*
 * Drives one Animation component on a small object tree and checks the poses, states and bindings
 * that result. Tests hand clips over through Add, which gives the component a new clip list, then
 * fetch the matching states by clip name. Time moves in two ways: UpdateAnimation takes a clock
 * reading and steps playback, fades, queues and events, while Sample writes a pose from the times
 * and weights the test has set. Clips belong to the fixture, so those made by a test or by AddClip
 * go into its list, which TearDown destroys after the tree. Two plain tests check weight
 * calculation and curve binding without the fixture.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationBinding.h"
#include "Runtime/Animation/tests/LegacyAnimationTestSupport.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Serialization/TransferUtility.h"

using namespace legacyanimtest;

namespace {

// A root with an Animation and a child "Child" (with a grandchild "Child/Leaf").
class AnimationComponentTest : public ::testing::Test {
  protected:
    // A failed ASSERT here skips the test body, but TearDown still runs. The tree is therefore
    // complete before the component is added and checked.
    void SetUp() override {
        testsupport::StartAnimationEngine();
        root = Morva::CreateGameObjectWithTransform("Root");
        child = Morva::CreateGameObjectWithTransform("Child");
        leaf = Morva::CreateGameObjectWithTransform("Leaf");
        child->GetTransform()->SetParent(root->GetTransform(), false);
        leaf->GetTransform()->SetParent(child->GetTransform(), false);
        std::string error;
        animation = static_cast<Morva::Animation*>(
            AddComponentByClassID(*root, Morva::Animation::kClassID, nullptr, nullptr, &error));
        ASSERT_NE(animation, nullptr) << error;
    }
    // The tree goes first, so the component that refers to the clips is gone before the clips are
    // destroyed.
    void TearDown() override {
        DestroyObjectImmediate(root, false);
        for (Morva::AnimationClip* clip : clips) DestroyObjectImmediate(clip, false);
    }
    // Appends to a copy of the current list and sets the whole list again, so clips keep the order
    // in which they were added. The clip is recorded for TearDown before the component sees it,
    // and the same pointer is returned for chaining.
    Morva::AnimationClip* Add(Morva::AnimationClip* clip) {
        clips.push_back(clip);
        Morva::Animation::Clips list = animation->GetClips();
        list.push_back(PPtr<Morva::AnimationClip>(clip));
        animation->SetClips(list);
        return clip;
    }
    // Moving clips in these tests drive the local x of "Child" from 0 to their last argument over
    // their length. A clip of 2 s and distance 4 therefore gives 2 at 1 s.
    float ChildX() const { return child->GetTransform()->GetLocalPosition().x; }

    Morva::GameObject* root = nullptr;
    Morva::GameObject* child = nullptr;
    Morva::GameObject* leaf = nullptr;
    Morva::Animation* animation = nullptr;
    // TearDown destroys each entry, so a clip must be listed once and must not be destroyed by the
    // test itself.
    std::vector<Morva::AnimationClip*> clips;
};

TEST_F(AnimationComponentTest, PlayingStatesByNameAndReportingMissingOnes) {
    Add(MakeMovingClip("walk", "Child", 1.0f, 1.0f));
    Add(MakeMovingClip("run", "Child", 1.0f, 2.0f));
    ScopedLogCapture logs;
    // Play returns true even for a name that has no state; the log message is the sign that
    // nothing was started.
    EXPECT_TRUE(animation->Play("jump", kPlayStopSameLayer));
    EXPECT_EQ(logs.Count("The animation state jump could not be played because it couldn't be found!"), 1);
    EXPECT_FALSE(animation->PlayDefaultAnimation(kPlayStopSameLayer));  // no default clip: silent
    EXPECT_EQ(logs.Count("Default clip"), 0);

    animation->Play("walk", kPlayStopSameLayer);
    EXPECT_TRUE(animation->IsPlaying("walk"));
    EXPECT_FLOAT_EQ(animation->GetState("walk")->GetWeight(), 1.0f);
    // A cross-fade of 0.001 s or less is a play: the others stop at once with weight 0.
    animation->CrossFade("run", 0.001f, kPlayStopSameLayer);
    EXPECT_FALSE(animation->IsPlaying("walk"));
    EXPECT_FLOAT_EQ(animation->GetState("walk")->GetWeight(), 0.0f);
    EXPECT_FLOAT_EQ(animation->GetState("run")->GetWeight(), 1.0f);
    // A longer cross-fade fades the other out and stops it when the fade completes.
    animation->CrossFade("walk", 0.5f, kPlayStopSameLayer);
    EXPECT_TRUE(animation->GetState("run")->IsFading());
    // The fade began at clock 0 and lasts 0.5 s, so at 0.25 s "walk" has risen from 0 to 0.25 /
    // 0.5 = 0.5.
    animation->UpdateAnimation(0.25);
    EXPECT_NEAR(animation->GetState("walk")->GetWeight(), 0.5f, 1e-4f);
    // The argument is a clock reading, not a step: 0.6 is past the fade's end at 0.5, so the fade
    // completes in this update.
    animation->UpdateAnimation(0.6);
    EXPECT_FALSE(animation->IsPlaying("run"));
    EXPECT_TRUE(animation->IsPlaying("walk"));
}

TEST_F(AnimationComponentTest, QueuedPlaysStartWhenTheLayerIsDoneAndStopAllDropsThem) {
    Add(MakeMovingClip("once", "Child", 1.0f, 1.0f, kWrapOnce));
    Add(MakeMovingClip("loop", "Child", 1.0f, 1.0f, kWrapLoop));
    // Nothing playing: the clone starts at the next update and answers for its state's name.
    animation->Play("once", kPlayQueue);
    // The two clips give two states and the queued play adds a third, a clone placed after them.
    // The original "once" state stays untouched, and the clone does not count as playing while it
    // waits.
    EXPECT_EQ(animation->GetStateCount(), 3);
    EXPECT_EQ(animation->GetStateAtIndex(2)->GetName(), "once - Queued Clone");
    EXPECT_FALSE(animation->IsPlaying("once"));
    // A step to time 0 moves nothing forward but still serves the queue, so the clone starts and
    // its queue entry is removed.
    animation->UpdateAnimation(0.0);
    EXPECT_TRUE(animation->IsPlaying("once"));
    EXPECT_EQ(animation->GetQueueSize(), 0u);

    // A clone that reaches its end is deleted in that update.
    animation->UpdateAnimation(1.5);
    // The clip lasts 1 s and wraps once, so clock 1.5 is past its end. Only the states of the two
    // clips remain.
    EXPECT_EQ(animation->GetStateCount(), 2);

    // A looping state blocks its layer's queue.
    animation->Play("loop", kPlayStopSameLayer);
    animation->Play("once", kPlayQueue);
    // Eight updates, at 2.0 to 5.5, carry the 1 s loop over its end several times. Passing the end
    // of a loop does not count as being done, so the entry must still be waiting afterwards.
    for (double t = 2.0; t < 6.0; t += 0.5) animation->UpdateAnimation(t);
    EXPECT_EQ(animation->GetQueueSize(), 1u);
    EXPECT_FALSE(animation->IsPlaying("once"));

    // StopAll discards every queued play; its clone goes at the next update.
    animation->Play("loop", kPlayStopAll);
    EXPECT_EQ(animation->GetQueueSize(), 0u);
    // Emptying the queue and deleting the clone are separate steps: the queue is empty right after
    // Play, while the state count is checked only after an update has run.
    animation->UpdateAnimation(6.5);
    EXPECT_EQ(animation->GetStateCount(), 2);
}

TEST_F(AnimationComponentTest, AStateThatEndsIsSampledOnceMoreAtItsStopTime) {
    Add(MakeMovingClip("once", "Child", 2.0f, 4.0f, kWrapOnce));
    animation->Play("once", kPlayStopSameLayer);
    animation->UpdateAnimation(1.0);
    EXPECT_NEAR(ChildX(), 2.0f, 1e-4f);
    // At 2.5 the clock is half a second past the end of this 2 s clip. The last sample is taken at
    // 2.0, giving x = 4, and only then is the state switched off. Without that sample the child
    // would stay at the 2.0 left by the update at 1.0.
    animation->UpdateAnimation(2.5);
    EXPECT_NEAR(ChildX(), 4.0f, 1e-4f);  // the final pose of the clip
    Morva::AnimationState* state = animation->GetState("once");
    EXPECT_FALSE(state->IsEnabled());
    EXPECT_FLOAT_EQ(state->GetWeight(), 0.0f);
    EXPECT_EQ(child->GetTransform()->GetFreeFlagBit14(), true);
    ASSERT_EQ(animation->GetAnimatedTransforms().size(), 1u);
}

// Syncing works on time as a fraction of clip length. The fractions are 0.2 / 1 = 0.2 and 0.8 / 2
// = 0.4, and equal weights average them to 0.3, which is 0.3 s and 0.6 s. The rates 1 / 1 and 1 /
// 2 average to 0.75 lengths per second, so the effective speeds are 0.75 and 1.5.
TEST_F(AnimationComponentTest, SyncedLayersShareTheirNormalisedTimeAndSpeed) {
    Add(MakeMovingClip("short", "Child", 1.0f, 1.0f, kWrapLoop));
    Add(MakeMovingClip("long", "Child", 2.0f, 1.0f, kWrapLoop));
    Morva::AnimationState* a = animation->GetState("short");
    Morva::AnimationState* b = animation->GetState("long");
    // Both states are enabled with equal weight so that the averages below are plain means;
    // unequal weights would pull the shared time towards the heavier state.
    for (Morva::AnimationState* s : {a, b}) {
        s->SetEnabled(true);
        s->SetWeight(1.0f);
    }
    a->SetTime(0.2);
    b->SetTime(0.8);
    animation->SyncLayerTime(0);
    EXPECT_NEAR(a->GetTime(), 0.3, 1e-5);
    EXPECT_NEAR(b->GetTime(), 0.6, 1e-5);
    EXPECT_NEAR(a->GetEffectiveSpeed(), 0.75f, 1e-5f);
    EXPECT_NEAR(b->GetEffectiveSpeed(), 1.5f, 1e-5f);
}

// A clip whose range starts and ends at 0.5 has length 0. Turning its time into a fraction, or
// wrapping it in a loop, would divide by that length and spread NaN into the state times and the
// blended pose.
TEST_F(AnimationComponentTest, AZeroSpanClipIsNeverSyncedNorWrappedIntoNaN) {
    Morva::AnimationClip* instant = MakeClip("instant");
    instant->AddEvent(MakeEvent(0.5f, "only"));  // range (0.5, 0.5)
    Add(instant);
    Add(MakeMovingClip("normal", "Child", 1.0f, 1.0f, kWrapLoop));
    Morva::AnimationState* s = animation->GetState("instant");
    // Looping is the mode that wraps time by the clip's length, so it puts the zero length to the
    // test.
    s->SetWrapMode(kWrapLoop);
    s->SetEnabled(true);
    s->SetWeight(1.0f);
    // The first sync sees the zero-length state as the layer's only enabled one. The normal clip
    // joins afterwards, so the updates below cover the mixed layer too.
    animation->SyncLayer(0);
    animation->GetState("normal")->SetEnabled(true);
    animation->GetState("normal")->SetWeight(1.0f);
    ScopedEventRecorder recorder;
    for (double t = 0.1; t < 1.0; t += 0.1) animation->UpdateAnimation(t);
    EXPECT_FALSE(std::isnan(s->GetWrappedTime()));
    EXPECT_FALSE(std::isnan(float(s->GetTime())));
    EXPECT_FALSE(std::isnan(ChildX()));
}

// The highest layer takes its weight first and lower layers share what is left; the row is then
// scaled to sum to 1. For weights 0.5, 0.5 and 1.0 on layers 2, 1 and 0, the shares are 0.5, then
// 0.5 of the remaining 0.5 = 0.25, then the last 0.25. A single weight of 0.3 scales up to 1.0.
TEST(AnimationWeightTest, LayersTakeWeightFirstThenRowsNormalise) {
    Morva::AnimationClip* clip = MakeMovingClip("weights", "", 1.0f, 1.0f);
    struct Case {
        std::vector<std::pair<int, float>> states;  // (layer, weight), highest layer first
        std::vector<float> expected;
    } cases[] = {
        {{{0, 0.3f}}, {1.0f}},
        {{{1, 0.5f}, {0, 1.0f}}, {0.5f, 0.5f}},
        {{{1, 1.0f}, {0, 1.0f}}, {1.0f, 0.0f}},
        {{{0, 0.3f}, {0, 0.2f}}, {0.6f, 0.4f}},
        {{{2, 0.5f}, {1, 0.5f}, {0, 1.0f}}, {0.5f, 0.25f, 0.25f}},
    };
    // Declared outside the loop because the states below keep a pointer to it.
    AnimationCurveVec3 curve = LinearXCurve({{0, 0}, {1, 1}});
    for (const Case& c : cases) {
        // The states live on the heap, so the raw pointers collected next to them stay valid when
        // this vector grows.
        std::vector<std::unique_ptr<Morva::AnimationState>> owned;
        std::vector<const Morva::AnimationState*> states;
        for (auto [layer, weight] : c.states) {
            owned.emplace_back(new Morva::AnimationState());
            Morva::AnimationState& s = *owned.back();
            s.Init("s", clip, kWrapLoop, false, 0.0);
            s.SetEnabled(true);
            s.SetWeight(weight);
            s.SetLayer(layer);
            // The curve table must be allocated before its slot is filled. Every state in the row
            // gets the same curve, so the cases differ only in layer and weight.
            s.AllocateCurves(1);
            s.GetCurves()[0] = &curve;
            states.push_back(&s);
        }
        std::vector<float> weights(states.size());
        Morva::Animation::CalculateWeights(states.data(), states.size(), 0, weights.data());
        for (size_t i = 0; i < weights.size(); ++i) EXPECT_NEAR(weights[i], c.expected[i], 1e-5f);
    }
    // By now the states built on this clip have gone out of scope with the loop body, so nothing
    // refers to it any more.
    DestroyObjectImmediate(clip, false);
}

// q and -q describe the same rotation, but a plain weighted sum gives 0.5q - 0.5q = 0, which
// cannot be normalised. The blend must bring both to the same sign before adding them.
TEST_F(AnimationComponentTest, OppositeQuaternionsOfOneRotationBlendToThatRotation) {
    Quaternionf q = Normalize(Quaternionf(0.2f, 0.3f, 0.1f, 0.9f));
    Morva::AnimationClip* a = MakeClip("q");
    Morva::AnimationClip* b = MakeClip("minus q");
    for (auto [clip, value] : {std::make_pair(a, q), std::make_pair(b, -q)}) {
        QuaternionCurve rotation;
        rotation.path = "Child";
        rotation.curve = ConstantRotationCurve(value, 1.0f);
        clip->GetRotationCurves().push_back(rotation);
        // Curves were added through a direct reference, so the clip has to be told of the change
        // before the component takes it.
        clip->NotifyChanged();
        Add(clip);
    }
    for (const char* name : {"q", "minus q"}) {
        animation->GetState(name)->SetEnabled(true);
        animation->GetState(name)->SetWeight(0.5f);
    }
    animation->Sample();
    Quaternionf r = child->GetTransform()->GetLocalRotation();
    // The absolute value accepts either sign, since both are the right rotation. The check after
    // it is stricter and asks for the sign of q.
    EXPECT_NEAR(std::fabs(Dot(r, q)), 1.0f, 1e-5f);
    EXPECT_GT(Dot(r, q), 0.0f);
}

TEST_F(AnimationComponentTest, AdditiveStatesAddTheirChangeFromTheFirstKey) {
    Add(MakeMovingClip("base", "Child", 1.0f, 2.0f, kWrapLoop));
    Morva::AnimationClip* add = Add(MakeMovingClip("add", "Child", 1.0f, 1.0f, kWrapLoop));
    (void)add;
    Morva::AnimationState* base = animation->GetState("base");
    Morva::AnimationState* additive = animation->GetState("add");
    base->SetEnabled(true);
    base->SetWeight(1.0f);
    additive->SetEnabled(true);
    additive->SetWeight(1.0f);
    additive->SetBlendMode(kBlendModeAdditive);
    base->SetTime(0.5);
    additive->SetTime(0.5);
    animation->Sample();
    EXPECT_NEAR(ChildX(), 1.0f + 0.5f, 1e-4f);
}

// The cached path (at most 32 blending states ending the list) and the generic one give one pose.
TEST_F(AnimationComponentTest, CachedAndGenericBlendingAgree) {
    for (int i = 0; i < 32; ++i) {
        // Starting at 10 keeps the numbers two digits long, "s10" to "s41", so the names sort in
        // the order of the loop.
        std::string name = "s" + std::to_string(10 + i);
        Add(MakeMovingClip(name.c_str(), "Child", 1.0f, float(i + 1), kWrapLoop));
    }
    Add(MakeMovingClip("a", "Child", 1.0f, 100.0f, kWrapLoop));  // sorts last, never enabled
    for (int i = 0; i < 32; ++i) {
        Morva::AnimationState* s = animation->GetState("s" + std::to_string(10 + i));
        s->SetEnabled(true);
        // Weights run from 0.10 to 0.41 over three layers and each clip covers a different
        // distance, so a state skipped or weighted differently by one path can change the
        // resulting x.
        s->SetWeight(0.1f + 0.01f * i);
        s->SetLayer(i % 3);
        s->SetTime(0.37);
    }
    animation->Sample();  // the 32nd blending state is not the last: generic
    float generic = ChildX();
    // Clears the first result, so a second sample that wrote nothing could not pass by leaving the
    // old pose in place.
    child->GetTransform()->SetLocalPosition(Vector3f(0, 0, 0));
    // Without the extra state the 32nd blending state is the last: the cache serves.
    Morva::Animation::Clips withoutExtra = animation->GetClips();
    // The extra clip was added last, so it is the last entry of the list.
    withoutExtra.pop_back();
    animation->SetClips(withoutExtra);
    // Every state is given the same settings again, so both samples start from equal input
    // whatever setting the clip list did to the states.
    for (int i = 0; i < 32; ++i) {
        Morva::AnimationState* s = animation->GetState("s" + std::to_string(10 + i));
        s->SetEnabled(true);
        s->SetWeight(0.1f + 0.01f * i);
        s->SetLayer(i % 3);
        s->SetTime(0.37);
    }
    animation->Sample();
    EXPECT_NEAR(ChildX(), generic, 1e-4f);
    // Rules out the empty agreement in which both paths leave the child at 0.
    EXPECT_GT(generic, 0.0f);
}

// Rows follow the clip's curves, position curves first and float curves after them, each group in
// the order added. Rows 0 to 2 are "Nowhere", the leaf and the child; rows 3 to 5 are y, the play
// flag and the active flag.
TEST_F(AnimationComponentTest, BindingKeepsUnboundRowsAndWritesFieldsActiveStateAndChildren) {
    Morva::AnimationClip* clip = MakeClip("fields");
    Vector3Curve missing;
    missing.path = "Nowhere";
    missing.curve = LinearXCurve({{0, 0}, {1, 1}});
    clip->GetPositionCurves().push_back(missing);
    Vector3Curve leafMove;
    leafMove.path = "Child/Leaf";
    leafMove.curve = LinearXCurve({{0, 0}, {1, 1}});
    clip->GetPositionCurves().push_back(leafMove);
    Vector3Curve childMove;
    childMove.path = "Child";
    childMove.curve = LinearXCurve({{0, 0}, {1, 3}});
    clip->GetPositionCurves().push_back(childMove);
    // Aims at the same position as the child's vector curve. Both must show in the result: x = 1.5
    // from the vector curve, halfway from 0 to 3, and y = 5 from this one.
    FloatCurve y;
    y.path = "Child";
    y.classID = 4;
    y.attribute = "m_LocalPosition.y";
    y.curve = LinearCurve({{0, 5}, {1, 5}});
    clip->GetFloatCurves().push_back(y);
    // No path is set, so the curve targets the object that holds the Animation, and the component
    // animates one of its own fields.
    FloatCurve play;
    play.classID = Morva::Animation::kClassID;
    play.attribute = "m_PlayAutomatically";
    play.curve = LinearCurve({{0, 0.0005f}, {1, 0.0005f}});
    clip->GetFloatCurves().push_back(play);
    FloatCurve active;
    active.path = "Child/Leaf";
    active.classID = 1;
    active.attribute = "m_IsActive";
    active.curve = LinearCurve({{0, 0}, {1, 0}});
    clip->GetFloatCurves().push_back(active);
    clip->NotifyChanged();
    Add(clip);
    Morva::AnimationState* s = animation->GetState("fields");
    s->SetEnabled(true);
    s->SetWeight(1.0f);
    s->SetTime(0.5);
    animation->Sample();

    const std::vector<LegacyBoundProperty>& rows = animation->GetBoundCurves();
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0].kind, 0u);  // "Nowhere" keeps its index, unbound
    EXPECT_EQ(rows[1].kind, uint32_t(kBindTransformPosition));
    EXPECT_EQ(rows[3].kind, uint32_t(kBindFloatField));
    EXPECT_EQ(rows[4].kind, uint32_t(kBindBoolField));
    EXPECT_EQ(rows[5].kind, uint32_t(kBindGameObjectActive));
    // Sampled at 0.5 s on a curve that runs from 0 to 3 in 1 s.
    EXPECT_NEAR(ChildX(), 1.5f, 1e-4f);
    EXPECT_FLOAT_EQ(child->GetTransform()->GetLocalPosition().y, 5.0f);
    EXPECT_FALSE(animation->GetPlayAutomatically());  // 0.0005 is off
    EXPECT_FALSE(leaf->IsActive());
    // The leaf moves below an animated child: only the child is listed.
    ASSERT_EQ(animation->GetAnimatedTransforms().size(), 1u);
    EXPECT_EQ(animation->GetAnimatedTransforms()[0], child->GetTransform());

    // A destroyed target makes the next sample bind again; its rows stay unbound.
    leaf->SetActive(true);
    // Rows 1 and 5 both point into the leaf. Had the next sample kept the old binding, it would
    // write through addresses of a destroyed object.
    DestroyObjectImmediate(leaf, false);
    leaf = nullptr;
    animation->Sample();
    ASSERT_EQ(animation->GetBoundCurves().size(), 6u);
    EXPECT_EQ(animation->GetBoundCurves()[1].kind, 0u);
    EXPECT_EQ(animation->GetBoundCurves()[5].kind, 0u);
}

TEST(LegacyCurveBinderTest, MaterialAttributesAndBoolWritesAndHashFloor) {
    testsupport::StartAnimationEngine();
    Morva::GameObject* go = Morva::CreateGameObjectWithTransform("material target");
    struct Case {
        const char* attribute;
        bool bound;
        uint32_t kind;
        uint32_t component;
        uintptr_t materialIndex;
    } cases[] = {
        {"_Glow", true, kBindMaterialFloat, 0, 0},
        {"[1]._Color.a", true, kBindMaterialVectorComponent, 3, 1},
        {"_MainTex.offset.y", true, kBindMaterialScaleOffsetComponent, 3, 0},
        {"_MainTex.scale.x", true, kBindMaterialScaleOffsetComponent, 0, 0},
        {"_Color.r", true, kBindMaterialVectorComponent, 0, 0},
        {"_Color.rgb", false, 0, 0, 0},
        {"_Color.q", false, 0, 0, 0},
        {"[2]", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Both outputs start at 99, which no case expects, so a successful bind that failed to
        // write them would show up.
        uintptr_t address = 99;
        uint32_t kind = 99;
        bool bound = LegacyCurveBinder::BindCurve(21, *go, c.attribute, nullptr, address, kind);
        EXPECT_EQ(bound, c.bound) << c.attribute;
        // A refused attribute makes no promise about the two outputs, so they are not compared.
        if (!bound) continue;
        EXPECT_EQ(kind & 0xF, c.kind) << c.attribute;
        EXPECT_EQ(kind >> 28, c.component) << c.attribute;
        EXPECT_EQ(address, c.materialIndex) << c.attribute;
    }

    // Starts at neither 0 nor 1, so reading 0 below proves that a write took place.
    uint8_t flag = 7;
    LegacyBoundProperty row;
    row.kind = kBindBoolField;
    row.address = reinterpret_cast<uintptr_t>(&flag);
    EXPECT_TRUE(LegacyCurveBinder::WriteFloat(row, 0.0005f));
    EXPECT_EQ(flag, 0);
    // The size of the value decides, not its sign: 0.0005 counts as off, while -0.002 is far
    // enough from zero to count as on.
    EXPECT_TRUE(LegacyCurveBinder::WriteFloat(row, -0.002f));
    EXPECT_EQ(flag, 1);

    // Hashes of 0 and 1 are the set's empty and deleted keys: real keys never take them.
    for (const char* attribute : {"\x04", "\x05"}) {
        CurveKey key("", 4, attribute, nullptr);
        key.ComputeHash();
        EXPECT_EQ(key.hash, 2) << int(attribute[0]);
    }
    CurveKeySet set;
    // Both keys end up with hash 2, yet they get separate indices 0 and 1, so the set must compare
    // the keys themselves and not just their hashes. Inserting the first key again returns its old
    // index and adds nothing.
    EXPECT_EQ(set.Insert(CurveKey("", 4, "\x04", nullptr)), 0);
    EXPECT_EQ(set.Insert(CurveKey("", 4, "\x05", nullptr)), 1);
    EXPECT_EQ(set.Insert(CurveKey("", 4, "\x04", nullptr)), 0);
    EXPECT_EQ(set.Size(), 2u);
    DestroyObjectImmediate(go, false);
}

TEST_F(AnimationComponentTest, AddClipCutsFrameRangesWithBoundaryKeysAndLoopFrames) {
    Morva::AnimationClip* source = MakeClip("source");
    source->SetSampleRate(30.0f);
    FloatCurve ramp;
    ramp.attribute = "m_Value";
    ramp.curve = LinearCurve({{0, 0}, {1, 1}});
    source->GetFloatCurves().push_back(ramp);
    FloatCurve steps;
    steps.attribute = "m_Step";
    steps.curve = LinearCurve({{0, 0}, {1, 1}});
    float inf = std::numeric_limits<float>::infinity();
    // An infinite slope makes the segment a step that holds its left value until the next key. The
    // keys are written directly, so the curve's cache has to be dropped afterwards.
    steps.curve.GetKeysForWriting()[0].outSlope = inf;
    steps.curve.InvalidateCache();
    source->GetFloatCurves().push_back(steps);
    source->NotifyChanged();
    // Listed for destruction only. The component never gets this clip itself, just the pieces cut
    // from it.
    clips.push_back(source);

    animation->AddClip(*source, "middle", 6, 24, false);  // 0.2 .. 0.8
    Morva::AnimationClip* middle = animation->GetState("middle")->GetClip();
    ASSERT_NE(middle, source);
    // AddClip made a new clip for the cut, and the test must see to its destruction, as with each
    // later cut.
    clips.push_back(middle);
    ASSERT_EQ(middle->GetFloatCurves().size(), 2u);
    const AnimationCurve& cut = middle->GetFloatCurves()[0].curve;
    ASSERT_EQ(cut.GetKeyCount(), 2);
    EXPECT_NEAR(cut.GetKey(0).time, 0.0f, 1e-5f);
    EXPECT_NEAR(cut.GetKey(0).value, 0.2f, 1e-5f);
    EXPECT_NEAR(cut.GetKey(0).outSlope, 1.0f, 1e-4f);
    EXPECT_NEAR(cut.GetKey(1).time, 0.6f, 1e-5f);
    EXPECT_NEAR(cut.GetKey(1).value, 0.8f, 1e-5f);
    // A stepped segment keeps its left value at the window start.
    EXPECT_FLOAT_EQ(middle->GetFloatCurves()[1].curve.GetKey(0).value, 0.0f);

    animation->AddClip(*source, "sliver", 10, 10, false);  // under 0.001 s: nothing left
    Morva::AnimationClip* sliver = animation->GetState("sliver")->GetClip();
    clips.push_back(sliver);
    EXPECT_TRUE(sliver->GetFloatCurves().empty());

    animation->AddClip(*source, "looped", 10, 20, true);
    Morva::AnimationClip* looped = animation->GetState("looped")->GetClip();
    clips.push_back(looped);
    const AnimationCurve& loop = looped->GetFloatCurves()[0].curve;
    // Frames 10 to 20 last 10/30 s, and the loop option adds one more frame, so the last key is at
    // 11/30 s. Its value repeats the one at the start of the cut, 10/30 = 1/3, which closes the
    // loop.
    EXPECT_NEAR(loop.GetKey(loop.GetKeyCount() - 1).time, 11.0f / 30.0f, 1e-5f);
    EXPECT_NEAR(loop.GetKey(loop.GetKeyCount() - 1).value, 1.0f / 3.0f, 1e-5f);

    // The outermost frame numbers mean the whole clip, not a window shifted by years.
    animation->AddClip(*source, "whole", INT_MIN, INT_MAX, true);
    Morva::AnimationClip* whole = animation->GetState("whole")->GetClip();
    clips.push_back(whole);
    const AnimationCurve& all = whole->GetFloatCurves()[0].curve;
    EXPECT_NEAR(all.GetKey(0).time, 0.0f, 1e-5f);
    EXPECT_NEAR(all.GetKey(1).time, 1.0f, 1e-5f);
    EXPECT_NEAR(all.GetKey(2).time, 1.0f + 1.0f / 30.0f, 1e-5f);

    // Adding under an existing name replaces that entry and its state.
    size_t count = animation->GetClips().size();
    animation->AddClip(*source, "middle", 0, 15, false);
    // The entry count must not grow, and the new cut of frames 0 to 15 ends at 15 / 30 = 0.5 s.
    // The clip it replaces is still in the fixture's list, so old and new are both destroyed at
    // the end.
    EXPECT_EQ(animation->GetClips().size(), count);
    Morva::AnimationClip* replaced = animation->GetState("middle")->GetClip();
    clips.push_back(replaced);
    EXPECT_NE(replaced, middle);
    EXPECT_NEAR(replaced->GetFloatCurves()[0].curve.GetKey(1).time, 0.5f, 1e-5f);
}

TEST_F(AnimationComponentTest, CulledAnimationsLeaveTheManagerAndCatchUpWhenVisible) {
    Add(MakeMovingClip("walk", "Child", 1.0f, 1.0f, kWrapLoop));
    animation->Play("walk", kPlayStopSameLayer);
    AnimationManager* manager = GetAnimationManagerPtr();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(animation->GetManagerNode().IsInList());
    // No renderer below: nothing is ever visible.
    animation->SetCullingType(kCullBasedOnRenderers);
    EXPECT_FALSE(animation->GetManagerNode().IsInList());
    animation->SetCullingType(kCullAlwaysAnimate);
    EXPECT_TRUE(animation->GetManagerNode().IsInList());
    // Here the manager drives the step instead of the test. Reaching x = 0.25 shows that being
    // linked in its list is what gets the animation updated.
    manager->UpdateList(false, 0.25);
    EXPECT_NEAR(ChildX(), 0.25f, 1e-4f);
    // Disabling leaves the manager.
    animation->SetEnabled(false);
    EXPECT_FALSE(animation->GetManagerNode().IsInList());
    animation->SetEnabled(true);
    EXPECT_TRUE(animation->GetManagerNode().IsInList());
}

}  // namespace

namespace {

// Writes the component to bytes and reads them into a fresh one. Culling choices 2 and 3 come back
// as 1, while 0 and 1 survive unchanged. Clip references must resolve to the very same clip
// object, so the clip has to stay alive throughout.
TEST_F(AnimationComponentTest, StoredFormRoundTripsAndOlderCullingChoicesReadAsRenderers) {
    Morva::AnimationClip* walk = Add(MakeMovingClip("walk", "Child", 1.0f, 1.0f));
    animation->SetClip(walk);
    animation->SetWrapMode(kWrapLoop);
    animation->SetAnimatePhysics(true);
    animation->SetPlayAutomatically(false);
    struct Case {
        int stored, read;
    } cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 1}};
    for (const Case& c : cases) {
        animation->SetCullingType(c.stored);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(WriteObjectToVector(*animation, bytes, 0));
        // The copy is created without a game object, so each round destroys it by itself.
        Morva::Animation* copy = CreateObject<Morva::Animation>();
        ASSERT_TRUE(ReadObjectFromVector(*copy, bytes, 0));
        EXPECT_EQ(copy->GetCullingType(), c.read) << c.stored;
        EXPECT_EQ(copy->GetClip(), walk);
        ASSERT_EQ(copy->GetClips().size(), 1u);
        EXPECT_EQ(copy->GetClips()[0].Get(), walk);
        EXPECT_EQ(copy->GetWrapMode(), kWrapLoop);
        EXPECT_TRUE(copy->GetAnimatePhysics());
        EXPECT_FALSE(copy->GetPlayAutomatically());
        DestroySingleObject(copy);
    }
    animation->SetCullingType(kCullAlwaysAnimate);

    // Truncated stored forms read without crashing.
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteObjectToVector(*animation, bytes, 0));
    // Starts with empty input. Steps of 3 bytes make the cuts fall at every offset within a 4-byte
    // word (0, 3, 2, 1), so fields are also split in the middle.
    for (size_t cut = 0; cut < bytes.size(); cut += 3) {
        std::vector<uint8_t> part(bytes.begin(), bytes.begin() + std::ptrdiff_t(cut));
        Morva::Animation* copy = CreateObject<Morva::Animation>();
        // The result is ignored, since a short form may be refused or partly read. Asking for the
        // state count then makes the copy work with whatever it received.
        ReadObjectFromVector(*copy, part, 0);
        copy->GetStateCount();
        DestroySingleObject(copy);
    }
}

}  // namespace

namespace {

// The event reaction below captures nothing, so it reaches the component and the new clip through
// these two globals.
Morva::Animation* gReplacingAnimation = nullptr;
Morva::AnimationClip* gReplacement = nullptr;

// Replaces a state while that same state is stepping and firing events. Deleting it on the spot
// would pull it from under the running update, so it may only be marked then and removed before
// UpdateAnimation returns.
TEST_F(AnimationComponentTest, AddClipFromAnEventCallbackReplacesTheFiringStateAfterItsStep) {
    Morva::AnimationClip* clip = Add(MakeMovingClip("act", "Child", 1.0f, 1.0f, kWrapLoop));
    clip->AddEvent(MakeEvent(0.2f, "swap"));
    clip->AddEvent(MakeEvent(0.3f, "later"));
    gReplacement = MakeMovingClip("replacement", "Child", 1.0f, 5.0f, kWrapLoop);
    clips.push_back(gReplacement);
    gReplacingAnimation = animation;
    ScopedEventRecorder recorder;
    EventReaction() = [](Morva::AnimationEvent& e, Morva::AnimationState*) {
        if (e.functionName == "swap") gReplacingAnimation->AddClip(*gReplacement, "act", INT_MIN, INT_MAX, false);
    };
    animation->Play("act", kPlayStopSameLayer);
    Morva::AnimationState* firing = animation->GetState("act");
    // One step from 0 to 0.5 passes both events, at 0.2 and 0.3, so the swap happens with part of
    // the step still to come.
    animation->UpdateAnimation(0.5);
    // The firing state finished its step (its later event is not fired by a stopped state) and is gone.
    Morva::AnimationState* now = animation->GetState("act");
    ASSERT_NE(now, nullptr);
    EXPECT_NE(now->GetClip(), clip);
    // A state still marked here would mean that the removal had been put off beyond the update
    // that caused it.
    for (const Morva::AnimationState* s : animation->GetStatesForTests()) EXPECT_FALSE(s->IsDestroyPending());
    EXPECT_EQ(recorder.Names().front(), "swap");
    (void)firing;
    // AddClip built this clip inside the callback, so this is the first chance to list it for
    // destruction.
    clips.push_back(now->GetClip());
    // The reaction outlives the test unless it is cleared, and it would then act on a destroyed
    // component in a later test.
    EventReaction() = nullptr;
    gReplacingAnimation = nullptr;
}

}  // namespace
