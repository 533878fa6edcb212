/*
 * Checks how clip curves are read from their three layouts, what the read does with damaged data,
 * and how much room a set of clips needs. Curves are numbered through the layouts in turn, so
 * MixedClip has streamed curves 0 and 1, dense 2 and 3 and constant 4, and index tables refer to
 * those numbers. SampleClip keeps its place in the streamed data in a ClipMemory, which is why a
 * used cache is compared with a fresh one. The last tests size blending capacity and curve buffers
 * from controllers and clips.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Runtime/Animator/kinetra/Allocator.h"
#include "Runtime/Animator/kinetra/AnimationSet.h"
#include "Runtime/Animator/kinetra/ClipConstant.h"
#include "Runtime/Animator/kinetra/ClipSampling.h"
#include "Runtime/Animator/kinetra/PoseMath.h"
#include "testsupport/AnimationConstantBuilder.h"

namespace {

using namespace kinetra;
using testsupport::ClipTable;

// Two streamed curves with a segment change at 0.5 and 1.0, two dense curves over four frames,
// one constant.
ClipTable MixedClip() {
    ClipTable table;
    table.streamedCurves = 2;
    // A key is a curve number and four coefficients, cubic first and constant last, with x counted
    // from the block's time. Curve 0 is t up to 0.5, then 10, then 10 - (t - 1); curve 1 has no
    // key at 0.5, so x^3 + 5 holds until 1.0.
    table.blocks = {{0.0f, {{0, 0, 0, 1, 0}, {1, 1, 0, 0, 5}}},
                    {0.5f, {{0, 0, 0, 0, 10}}},
                    {1.0f, {{0, 0, 0, -1, 10}, {1, 0, 0, 0, -2}}}};
    table.denseFrames = 4;
    table.denseCurves = 2;
    table.sampleRate = 10;
    table.beginTime = 0.2f;
    // Stored frame by frame: curve 2 runs 0, 1, 2, 3 and curve 3 runs 100 to 400, at 0.2, 0.3, 0.4
    // and 0.5 s.
    table.denseSamples = {0, 100, 1, 200, 2, 300, 3, 400};
    table.constants = {7.5f};
    return table;
}

class ClipSamplingFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        clip = testsupport::BuildClip(MixedClip(), allocator);
        memory = CreateClipMemory(*clip, int32_t(GetClipCurveCount(*clip)), allocator);
    }
    std::vector<float> Sample(ClipMemory& cache, float time) {
        std::vector<float> out(GetClipCurveCount(*clip));
        SampleClip(*clip, cache, time, out.data());
        return out;
    }
    memory::ChainedAllocator allocator{4096};
    Clip* clip = nullptr;
    ClipMemory* memory = nullptr;
};

TEST_F(ClipSamplingFixture, CurvesComeStreamedThenDenseThenConstant) {
    ASSERT_EQ(GetClipCurveCount(*clip), 5u);
    // Total less streamed and dense curves: 5 - 2 - 2 = 1.
    EXPECT_EQ(memory->m_ConstantCurveCount, 1);
    std::vector<float> v = Sample(*memory, 0.25f);
    EXPECT_FLOAT_EQ(v[0], 0.25f);  // c2 x + c3 with x = 0.25
    EXPECT_FLOAT_EQ(v[1], 0.25f * 0.25f * 0.25f + 5);
    EXPECT_NEAR(v[2], 0.5f, 1e-5f);  // r = (0.25 - 0.2) * 10 = 0.5
    EXPECT_NEAR(v[3], 150.0f, 1e-3f);
    EXPECT_FLOAT_EQ(v[4], 7.5f);
    v = Sample(*memory, 1.25f);
    EXPECT_FLOAT_EQ(v[0], 10 - 0.25f);
    EXPECT_FLOAT_EQ(v[1], -2);
    EXPECT_FLOAT_EQ(SampleClipCurve(*clip, *memory, 1.25f, 3), 400.0f);  // held after the last frame
    EXPECT_FLOAT_EQ(SampleClipCurve(*clip, *memory, 1.25f, 4), 7.5f);
}

TEST_F(ClipSamplingFixture, BackwardJumpsRescanAndRepeatedTimesLeaveTheCache) {
    Sample(*memory, 0.9f);
    int32_t position = memory->m_NextBlockPosition;
    std::vector<float> again = Sample(*memory, 0.9f);
    EXPECT_EQ(memory->m_NextBlockPosition, position);
    // Goes past the block at 1.0 and then back before the one at 0.5, where the cached position is
    // too far on and the scan has to start again. A fresh cache gives the reference.
    std::vector<float> later = Sample(*memory, 1.3f);
    std::vector<float> back = Sample(*memory, 0.3f);
    ClipMemory* fresh = CreateClipMemory(*clip, int32_t(GetClipCurveCount(*clip)), allocator);
    EXPECT_EQ(back, Sample(*fresh, 0.3f));
    EXPECT_NE(back, later);
    EXPECT_EQ(again, Sample(*fresh, 0.9f));
}

TEST_F(ClipSamplingFixture, DenseFramesExtrapolateBeforeAndHoldAfter) {
    // 0.3 frames before the begin time: v(0) - 0.3 (v(1) - v(0)).
    EXPECT_NEAR(SampleClipCurve(*clip, *memory, 0.17f, 2), -0.3f, 1e-5f);
    EXPECT_NEAR(SampleClipCurve(*clip, *memory, 0.17f, 3), 100 - 0.3f * 100, 1e-3f);
    // 5.0 s would be frame 48 of a clip whose last frame is 3, so the last value holds.
    EXPECT_FLOAT_EQ(SampleClipCurve(*clip, *memory, 5.0f, 2), 3.0f);
}

TEST_F(ClipSamplingFixture, ABlobCopyOfTheClipSamplesTheSame) {
    std::vector<uint8_t> blob = testsupport::BlobOfClip(*clip);
    std::vector<uint8_t> moved(blob.size() + 16);
    // Skips 0 to 15 bytes to reach a 16-byte boundary, for which the 16 spare bytes leave room: an
    // address 4 past a boundary skips 12, an aligned one skips none.
    uint8_t* start = moved.data() + (16 - reinterpret_cast<uintptr_t>(moved.data()) % 16) % 16;
    std::memcpy(start, blob.data(), blob.size());
    // Reads the bytes in place as a Clip; nothing is loaded or patched between the copy and the
    // sampling.
    const Clip& copy = *reinterpret_cast<const Clip*>(start);
    ClipMemory* copyMemory = CreateClipMemory(copy, int32_t(GetClipCurveCount(copy)), allocator);
    for (float time : {0.0f, 0.3f, 0.75f, 1.4f}) {
        std::vector<float> expected = Sample(*memory, time);
        std::vector<float> actual(expected.size());
        SampleClip(copy, *copyMemory, time, actual.data());
        EXPECT_EQ(actual, expected) << time;
    }
}

TEST(ClipSamplingTest, DamagedClipsAreReadWithinTheirData) {
    memory::ChainedAllocator allocator(4096);
    // No end block: the forward scan stops at the end of the data.
    ClipTable table = MixedClip();
    Clip* clip = testsupport::BuildClip(table, allocator);
    clip->m_StreamedClip.dataSize -= 2;  // the end block's header cut in half
    ClipMemory* memory = CreateClipMemory(*clip, 5, allocator);
    std::vector<float> out(5);
    // A time beyond the last key sends the scan through the whole stream, so only dataSize,
    // counted in 32-bit words, can end it.
    SampleClip(*clip, *memory, 1e31f, out.data());
    EXPECT_LE(size_t(memory->m_NextBlockPosition), size_t(clip->m_StreamedClip.dataSize) * 4);

    // A key block naming a curve beyond the streamed count, and one claiming more keys than stored.
    std::vector<uint32_t> words = testsupport::StreamedClipWords({{0.0f, {{9, 1, 1, 1, 1}, {0, 0, 0, 0, 3}}}});
    words.push_back(0);        // a block at time 0 ...
    words.push_back(1000000);  // ... claiming a million keys
    clip->m_StreamedClip.data = allocator.ConstructArray<uint32_t>(words.size());
    for (size_t i = 0; i < words.size(); ++i) clip->m_StreamedClip.data[i] = words[i];
    clip->m_StreamedClip.dataSize = uint32_t(words.size());
    // A new cache, because the old one holds a position in the data just replaced.
    ClipMemory* other = CreateClipMemory(*clip, 5, allocator);
    SampleClip(*clip, *other, 0.5f, out.data());
    EXPECT_FLOAT_EQ(out[0], 3.0f);

    // Dense clips without frames have no dense values; a short sample array holds fewer frames.
    clip->m_DenseClip.m_FrameCount = 0;
    EXPECT_FLOAT_EQ(SampleClipCurve(*clip, *other, 0.5f, 2), 0.0f);
    clip->m_DenseClip.m_FrameCount = 1000;
    // 50 s is frame 498, inside the claimed 1000, so the limit has to come from the 8 stored
    // samples: 4 frames of 2 curves, the last one 400 for curve 3.
    EXPECT_FLOAT_EQ(SampleClipCurve(*clip, *other, 50.0f, 3), 400.0f);
}

TEST(ClipSamplingTest, RootTransformsDefaultToIdentity) {
    memory::ChainedAllocator allocator(4096);
    ClipMuscleConstant* muscle = allocator.Construct<ClipMuscleConstant>();
    Clip* clip = testsupport::BuildClip(MixedClip(), allocator);
    muscle->m_Clip = clip;
    ClipMemory* memory = CreateClipMemory(*clip, 5, allocator);
    xform root = SampleRootX(*muscle, *memory, 0.25f);
    EXPECT_EQ(root.q, float4(0, 0, 0, 1));
    EXPECT_EQ(root.t, float4(0, 0, 0, 0));
    muscle->m_IndexArray[kRootCurveIndex + 1] = 4;  // y from the constant curve
    // Each goal takes 7 slots, 3 for position and 4 for rotation, so 7 + 2 is the z position of
    // goal 1. Time here is in seconds: curve 0 at 0.25 is 0.25.
    muscle->m_IndexArray[kGoalCurveIndex + 7 + 2] = 0;
    EXPECT_FLOAT_EQ(SampleRootX(*muscle, *memory, 0.25f).t.y, 7.5f);
    EXPECT_FLOAT_EQ(SampleGoalX(*muscle, *memory, 0.25f, 1).t.z, 0.25f);
}

TEST(ClipSamplingTest, PreviousRootAndFeetComeFromThePreviousClipTime) {
    memory::ChainedAllocator allocator(4096);
    ClipMuscleConstant* muscle = allocator.Construct<ClipMuscleConstant>();
    muscle->m_Clip = testsupport::BuildClip(MixedClip(), allocator);
    muscle->m_StartTime = 0.0f;
    muscle->m_StopTime = 2.0f;
    muscle->m_IndexArray[kRootCurveIndex] = 0;      // root x: streamed curve 0
    muscle->m_IndexArray[kGoalCurveIndex + 1] = 0;  // left foot y
    muscle->m_IndexArray[kGoalCurveIndex + 9] = 4;  // right foot z: the constant
    ClipMemory* memory = CreateClipMemory(*muscle->m_Clip, 5, allocator);
    MotionOutput output;
    ClipMotionInput input;
    input.previousTime = 0.125f;  // clip time 0.25
    SamplePreviousRootAndFeet(*muscle, input, output, *memory);
    EXPECT_FLOAT_EQ(output.m_PrevRootX.t.x, 0.25f);
    EXPECT_FLOAT_EQ(output.m_PrevLeftFootX.t.y, 0.25f);
    EXPECT_FLOAT_EQ(output.m_PrevRightFootX.t.z, 7.5f);
    // Reversed: 1 - 0.125 of the way, clip time 1.75; looping wraps the offset time.
    input.reverse = true;
    SamplePreviousRootAndFeet(*muscle, input, output, *memory);
    EXPECT_FLOAT_EQ(output.m_PrevRootX.t.x, 10 - 0.75f);
    input.reverse = false;
    // Wraps to 0.125 once looping is on, so it reads clip time 0.25 as the first call did.
    input.previousTime = 1.125f;
    muscle->m_LoopTime = true;
    SamplePreviousRootAndFeet(*muscle, input, output, *memory);
    EXPECT_FLOAT_EQ(output.m_PrevRootX.t.x, 0.25f);
}

TEST(AnimationSetTest, LeafCapacityCountsWhatCanBeWeightedAtOnce) {
    memory::ChainedAllocator allocator(8192);
    testsupport::ControllerTable table;
    testsupport::StateMachineRow machine;
    auto leaf = [](const char* clip) {
        testsupport::BlendNodeRow row;
        row.clip = clip;
        return row;
    };
    // Children with 1, 3 and 2 leaves: a 1D blend weights at most 3 + 2 of them.
    testsupport::BlendNodeRow root, three, two;
    // Children are positions in the flat node list built below, where each parent stands before
    // its children. A 1D blend weights two neighbours at a time, so the pairs give 1 + 3 = 4 and 3
    // + 2 = 5.
    root.children = {1, 2, 3};
    root.thresholds = {0, 1, 2};
    three.children = {4, 5, 6};
    three.type = kFreeformCartesian2D;
    three.positions = {Vector2f(0, 1), Vector2f(1, 0), Vector2f(1, 1)};
    two.children = {7, 8};
    two.type = kFreeformCartesian2D;
    two.positions = {Vector2f(0, 1), Vector2f(1, 0)};
    std::vector<testsupport::BlendNodeRow> nodes = {root,      leaf("a"), three,     two,      leaf("b"),
                                                    leaf("c"), leaf("d"), leaf("e"), leaf("f")};
    testsupport::StateRow state;
    state.name = "Blend";
    state.motionSets = {nodes};
    machine.states = {state};
    table.machines = {machine};
    table.layers = {testsupport::LayerRow{}};
    ControllerConstant* constant = testsupport::BuildControllerConstant(table, allocator, nullptr);
    const BlendTreeConstant& tree =
        *constant->m_StateMachineArray[0]->m_StateConstantArray[0]->m_BlendTreeConstantArray[0];
    EXPECT_EQ(GetBlendTreeMaxLeafCount(tree), 5u);
    AnimationSet* set = CreateAnimationSet(constant, 6, allocator);
    // Twice the leaf count, 2 * 5; a controller with no layers below still gets 2.
    EXPECT_EQ(set->m_MaxBlendState, 10u);
    EXPECT_EQ(set->m_LayerCount, 1u);
    EXPECT_EQ(set->m_ClipConstant[3].m_ClipIndex, -1);

    // The same children under a 2D node give 6; a 2D node that is itself a clip adds 1.
    constant->m_StateMachineArray[0]
        ->m_StateConstantArray[0]
        ->m_BlendTreeConstantArray[0]
        ->m_NodeArray[0]
        ->m_BlendType = kFreeformCartesian2D;
    // tree refers to the node just changed, so the new type counts here: 1 + 3 + 2 = 6.
    EXPECT_EQ(GetBlendTreeMaxLeafCount(tree), 6u);
    tree.m_NodeArray[0]->m_ClipID = 5;
    EXPECT_EQ(GetBlendTreeMaxLeafCount(tree), 7u);

    // Single clips and no layers both give capacity 2.
    testsupport::ControllerTable empty;
    EXPECT_EQ(CreateAnimationSet(testsupport::BuildControllerConstant(empty, allocator, nullptr), 0, allocator)
                  ->m_MaxBlendState,
              2u);
}

TEST(AnimationSetTest, SetMemorySizesTheCurveBufferForThePresentClips) {
    memory::KinetraAllocator allocator(18);
    memory::ChainedAllocator blob(4096);
    AnimationSet* set = CreateAnimationSet(nullptr, 3, blob);
    ClipMuscleConstant* muscle = blob.Construct<ClipMuscleConstant>();
    muscle->m_Clip = testsupport::BuildClip(MixedClip(), blob);
    set->m_ClipConstant[0].m_Clip = muscle;
    // One less than the clip's 5 curves. With the optimisation the count of constants is 4 - 2 - 2
    // = 0, without it 5 - 2 - 2 = 1.
    set->m_ClipConstant[0].m_TotalUsedOptimizedCurveCount = 4;
    set->m_ClipConstant[2].m_Clip = muscle;
    set->m_ClipConstant[2].m_TotalUsedOptimizedCurveCount = 4;

    AnimationSetMemory* full = CreateAnimationSetMemory(set, false, allocator);
    EXPECT_EQ(full->m_ClipMemory[1], nullptr);  // a missing clip gets no cache
    EXPECT_EQ(full->m_ClipMemory[0]->m_ConstantCurveCount, 1);
    EXPECT_NE(full->m_ClipOutput->m_Values, nullptr);
    // Released before the set it was made from, and with the allocator that made it.
    DestroyAnimationSetMemory(full, allocator);

    // With the optimisation the constant count follows the entry's curve count.
    AnimationSetMemory* optimized = CreateAnimationSetMemory(set, true, allocator);
    EXPECT_EQ(optimized->m_ClipMemory[2]->m_ConstantCurveCount, 0);
    DestroyAnimationSetMemory(optimized, allocator);
    DestroyAnimationSet(set, blob);
}

}  // namespace
