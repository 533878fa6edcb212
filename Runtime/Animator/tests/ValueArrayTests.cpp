/*
 * Checks the operations on value arrays, which keep bools, ints, floats, positions, quaternions
 * and scales in separate sections described by a constant, together with the name hashes that
 * identify entries. The fixture builds a constant with one entry per type and a mask that selects
 * them, and its tests blend, layer, mask and correct small arrays against hand-computed results.
 * Tests reuse and alter the same arrays from step to step, so the order of the calls within a test
 * matters. The BindingNamesTest cases build their own constants and need no fixture.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Animator/kinetra/Allocator.h"
#include "Runtime/Animator/kinetra/BindingNames.h"
#include "Runtime/Animator/kinetra/ControllerConstant.h"
#include "Runtime/Animator/kinetra/PoseMath.h"
#include "Runtime/Animator/kinetra/RuntimeRecords.h"
#include "Runtime/Animator/kinetra/ValueArrayOps.h"

namespace {

using namespace kinetra;

// A constant of one value per section type (bool, int, float, position, quaternion, scale).
class ValueArrayFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        constant = allocator.Construct<ValueArrayConstant>();
        ValueConstant* entries = allocator.ConstructArray<ValueConstant>(6);
        const uint32_t types[6] = {kBoolType, kIntType, kFloatType, kPositionType, kQuaternionType, kScaleType};
        for (uint32_t i = 0; i < 6; ++i) {
            // The entries are named "v0" to "v5" in the order of the types array, so "v2" is the
            // float.
            entries[i].m_ID = HashName(std::string("v") + char('0' + i));
            entries[i].m_Type = types[i];
            // An index counts within the section of its own type, not across the constant. With
            // one entry per type, all six are 0.
            entries[i].m_Index = 0;
        }
        constant->m_Count = 6;
        constant->m_ValueArray = entries;
        mask = CreateValueArrayMask(constant, allocator);
        // Selects the entries by default; tests clear single ones to see that they are left alone.
        FillValueMask(*mask, 1);
    }
    // Fills one value per section except the bool, which keeps what CreateValueArray gave it.
    ValueArray* Make(float f, int32_t i, float4 p, float4 q, float4 s) {
        ValueArray* v = CreateValueArray(constant, allocator);
        v->m_FloatValues[0] = f;
        v->m_IntValues[0] = i;
        v->m_PositionValues[0] = p;
        v->m_QuaternionValues[0] = q;
        v->m_ScaleValues[0] = s;
        return v;
    }
    static void ExpectNear4(const float4& a, const float4& b, float tolerance = 1e-5f) {
        EXPECT_NEAR(a.x, b.x, tolerance);
        EXPECT_NEAR(a.y, b.y, tolerance);
        EXPECT_NEAR(a.z, b.z, tolerance);
        EXPECT_NEAR(a.w, b.w, tolerance);
    }

    memory::ChainedAllocator allocator{4096};
    ValueArrayConstant* constant = nullptr;
    ValueArrayMask* mask = nullptr;
};

TEST_F(ValueArrayFixture, CreatedArraysHoldTheInitialValuesOfEachSection) {
    ValueArray* values = CreateValueArray(constant, allocator);
    EXPECT_EQ(values->m_BoolCount, 1u);
    EXPECT_EQ(values->m_BoolValues[0], 0);
    ExpectNear4(values->m_QuaternionValues[0], float4(0, 0, 0, 1));
    ExpectNear4(values->m_ScaleValues[0], float4(1, 1, 1, 1));
    EXPECT_EQ(mask->m_BoolCount, 0u);  // masks have no boolean section
    // The result is the position in the constant's list, here 2, not the index inside the float
    // section, which is 0. An unknown name and a null constant both give -1.
    EXPECT_EQ(FindValueIndex(constant, HashName("v2")), 2);
    EXPECT_EQ(FindValueIndex(constant, HashName("none")), -1);
    EXPECT_EQ(FindValueIndex(nullptr, HashName("v2")), -1);
}

TEST_F(ValueArrayFixture, BlendValuesFollowsTheWeightsAndTheDefaults) {
    float4 q = Normalize4(float4(0.2f, 0.3f, 0.1f, 0.9f));
    ValueArray* a = Make(1, 7, float4(1, 0, 0, 0), q, float4(2, 2, 2, 1));
    // -q is the same rotation as q with opposite signs, so a plain weighted sum of the two would
    // cancel to zero. The blend has to bring them to the same sign first.
    ValueArray* b = Make(3, 9, float4(0, 1, 0, 0), -q, float4(4, 4, 4, 1));
    ValueArray* d = Make(10, 0, float4(0, 0, 10, 0), float4(0, 0, 0, 1), float4(1, 1, 1, 1));
    ValueArray* out = CreateValueArray(constant, allocator);
    const ValueArray* sources[2] = {a, b};

    // q and -q at half weight each: q, not zero.
    const float halves[2] = {0.5f, 0.5f};
    BlendValues(nullptr, *out, sources, halves, 2, *mask);
    ExpectNear4(out->m_QuaternionValues[0], q);
    EXPECT_FLOAT_EQ(out->m_FloatValues[0], 2.0f);
    EXPECT_EQ(out->m_IntValues[0], 7);  // ties go to the first source

    // 0.3 and 0.3 with defaults: 0.4 of the default fills every blended section.
    const float light[2] = {0.3f, 0.3f};
    ValueArray* c = Make(1, 1, float4(1, 0, 0, 0), float4(0, 0, 0, 1), float4(2, 2, 2, 1));
    const ValueArray* same[2] = {a, c};
    // With a, c and the default all at identity, the rotation must stay identity whatever the
    // weights, which leaves the other sections to show the share of the default.
    a->m_QuaternionValues[0] = float4(0, 0, 0, 1);
    BlendValues(d, *out, same, light, 2, *mask);
    // The weights add up to 0.6, so the default 10 gets the remaining 0.4: 0.3 + 0.3 + 4 = 4.6.
    EXPECT_NEAR(out->m_FloatValues[0], 0.3f + 0.3f + 0.4f * 10, 1e-5f);
    ExpectNear4(out->m_PositionValues[0], float4(0.6f, 0, 4.0f, 0));
    // Each axis is 0.6 * 2 + 0.4 * 1 = 1.6, while w is 1 in all three inputs and stays 1.
    ExpectNear4(out->m_ScaleValues[0], float4(1.6f, 1.6f, 1.6f, 0.6f + 0.4f));
    ExpectNear4(out->m_QuaternionValues[0], float4(0, 0, 0, 1));

    // Without defaults the quaternion is the normalised 0.3/0.3 blend.
    a->m_QuaternionValues[0] = q;
    c->m_QuaternionValues[0] = float4(0, 0, 0, 1);
    BlendValues(nullptr, *out, same, light, 2, *mask);
    ExpectNear4(out->m_QuaternionValues[0], Normalize4(q * 0.3f + float4(0, 0, 0, 1) * 0.3f));

    // Integers follow the heaviest source; masked-out entries stay.
    const float uneven[2] = {0.2f, 0.8f};
    // A marker that neither source holds, so the 9 below must have been written by this call.
    out->m_IntValues[0] = -1;
    BlendValues(nullptr, *out, sources, uneven, 2, *mask);
    EXPECT_EQ(out->m_IntValues[0], 9);
    // Only the float is masked out. Had it been blended, it would be 0.2 * 1 + 0.8 * 3 = 2.6
    // rather than 42.
    mask->m_FloatValues[0] = 0;
    out->m_FloatValues[0] = 42;
    BlendValues(nullptr, *out, sources, uneven, 2, *mask);
    EXPECT_EQ(out->m_FloatValues[0], 42);
}

TEST_F(ValueArrayFixture, LayersBlendOverTheDefaultUntilWrittenThisFrame) {
    ValueArray* defaults = Make(10, 1, float4(0, 0, 0, 0), float4(0, 0, 0, 1), float4(1, 1, 1, 1));
    ValueArray* layer = Make(20, 5, float4(2, 0, 0, 0), QuatAxisAngle(0, 1, 0, 1.0f), float4(3, 3, 3, 1));
    // Stands for leftovers of an earlier frame; the values differ clearly from the defaults, so
    // using them as the base would show up.
    ValueArray* output = Make(99, 99, float4(9, 9, 9, 0), float4(0, 0, 0, 1), float4(9, 9, 9, 1));
    ValueArrayMask* unwritten = CreateValueArrayMask(constant, allocator);
    FillValueMask(*unwritten, 1);

    // While an entry is still marked unwritten, the base is the default: 10 + 0.5 * (20 - 10) =
    // 15. Starting from the 99 in the output would give 59.5. The call then clears the mark, so
    // later layers build on the output.
    BlendLayerValues(*defaults, *layer, *mask, false, *output, *unwritten, 0.5f);
    // Blended with the default, not with the previous frame's output.
    EXPECT_FLOAT_EQ(output->m_FloatValues[0], 15.0f);
    ExpectNear4(output->m_PositionValues[0], float4(1, 0, 0, 0));
    EXPECT_EQ(output->m_IntValues[0], 1);  // weight 0.5 keeps the base
    EXPECT_EQ(unwritten->m_FloatValues[0], 0);

    // A second, additive layer builds on what the first wrote.
    BlendLayerValues(*defaults, *layer, *mask, true, *output, *unwritten, 0.5f);
    // Additive adds the weighted value to what is there: 15 + 0.5 * 20 = 25, and for the position
    // 1 + 0.5 * 2 = 2.
    EXPECT_FLOAT_EQ(output->m_FloatValues[0], 25.0f);
    ExpectNear4(output->m_PositionValues[0], float4(2, 0, 0, 0));
    // Full weight overrides.
    BlendLayerValues(*defaults, *layer, *mask, false, *output, *unwritten, 1.0f);
    EXPECT_EQ(output->m_IntValues[0], 5);
    ExpectNear4(output->m_QuaternionValues[0], layer->m_QuaternionValues[0]);
}

TEST_F(ValueArrayFixture, MasksCombineSectionBySection) {
    ValueArrayMask* other = CreateValueArrayMask(constant, allocator);
    FillValueMask(*other, 0);
    other->m_FloatValues[0] = 1;
    // The first argument is both operand and result. The float stays 1 and the others drop to 0;
    // inverting then swaps them.
    AndValueMask(*mask, *other);
    EXPECT_EQ(mask->m_FloatValues[0], 1);
    EXPECT_EQ(mask->m_IntValues[0], 0);
    InvertValueMask(*mask);
    EXPECT_EQ(mask->m_FloatValues[0], 0);
    EXPECT_EQ(mask->m_IntValues[0], 1);
    // The float comes back from the other mask while the int keeps its 1 from the inversion, so
    // the 0 expected after CopyValueMask proves that a copy overwrites rather than merges.
    OrValueMask(*mask, *other);
    EXPECT_EQ(mask->m_FloatValues[0], 1);
    CopyValueMask(*mask, *other);
    EXPECT_EQ(mask->m_IntValues[0], 0);
}

TEST_F(ValueArrayFixture, ReferenceValuesAndLoopBlendCorrectClipValues) {
    ValueArray* reference = Make(1, 0, float4(1, 1, 1, 0), QuatAxisAngle(0, 0, 1, 0.5f), float4(1, 1, 1, 1));
    ValueArray* values = Make(3, 4, float4(2, 3, 4, 0), QuatAxisAngle(0, 0, 1, 0.75f), float4(2, 2, 2, 1));
    // Subtraction works in place: 3 - 1 = 2 for the float, and the 0.5 rad turn is taken off the
    // 0.75 rad one, leaving 0.25. Integers have no such difference and keep their value.
    SubtractReferenceValues(*reference, *values, *mask);
    EXPECT_FLOAT_EQ(values->m_FloatValues[0], 2);
    ExpectNear4(values->m_PositionValues[0], float4(1, 2, 3, 0));
    ExpectNear4(values->m_QuaternionValues[0], QuatAxisAngle(0, 0, 1, 0.25f));
    EXPECT_EQ(values->m_IntValues[0], 4);

    ValueArray* start = Make(0, 0, float4(0, 0, 0, 0), float4(0, 0, 0, 1), float4(1, 1, 1, 1));
    ValueArray* stop = Make(2, 0, float4(4, 0, 0, 0), QuatAxisAngle(0, 1, 0, 0.4f), float4(1, 1, 1, 1));
    ValueArray* looped = Make(1, 0, float4(1, 0, 0, 0), float4(0, 0, 0, 1), float4(1, 1, 1, 1));
    // Adds half of start minus stop to the value: 1 + 0.5 * (0 - 2) = 0 for the float and 1 + 0.5
    // * (0 - 4) = -1 for position x.
    ApplyLoopBlend(*start, *stop, *looped, *mask, 0.5f);
    EXPECT_FLOAT_EQ(looped->m_FloatValues[0], 0);
    ExpectNear4(looped->m_PositionValues[0], float4(-1, 0, 0, 0));
    // Half of the stop-to-start rotation, by scaling its vector part: close to a -0.2 rad turn.
    float4 d = QuatAxisAngle(0, 1, 0, -0.4f);
    ExpectNear4(looped->m_QuaternionValues[0], Normalize4(float4(0.5f * d.x, 0.5f * d.y, 0.5f * d.z, d.w)));
    // Scaling the vector part only approximates a half turn: y comes to about -0.1008 against the
    // exact -0.0998, hence the wider tolerance.
    EXPECT_NEAR(looped->m_QuaternionValues[0].y, std::sin(-0.1f), 2e-3f);
}

TEST(BindingNamesTest, NameHashesAreTheStandardCrc) {
    EXPECT_EQ(HashName("T"), 0xBE047A60u);
    EXPECT_EQ(HashName(""), 0u);
    EXPECT_EQ(GetBindingNameHash(0), 0xBE047A60u);
    EXPECT_EQ(GetBindingNameHash(kGravityWeightBindingName), 0x7D7FBE84u);
    EXPECT_EQ(GetBindingNameHash(102), 0xC233C3B4u);
    EXPECT_STREQ(GetBindingNameTable()[43].name, "GravityWeight");
    // A path ID extends its parent's register by "/" and the component; the root's children take none.
    uint32_t hips = ExtendPathRegister(kEmptyPathRegister, "Hips");
    EXPECT_EQ(PathIDFromRegister(hips), HashName("Hips"));
    // The parent's running register is enough to continue the hash, so the parent's path need not
    // be hashed again for a child.
    EXPECT_EQ(PathIDFromRegister(ExtendPathRegister(hips, "Spine")), HashName("Hips/Spine"));
}

TEST(BindingNamesTest, ValueConstantServicesCopyOnlyMatchingTypes) {
    memory::ChainedAllocator allocator(1024);
    ValueArrayConstant* empty = CreateValueArrayConstant(kFloatType, 0, allocator);
    EXPECT_EQ(empty->m_Count, 0u);
    EXPECT_TRUE(empty->m_ValueArray.IsNull());

    ValueArrayConstant* source = CreateValueArrayConstant(kFloatType, 2, allocator);
    EXPECT_EQ(source->m_ValueArray[1].m_Index, 1u);
    EXPECT_EQ(source->m_ValueArray[1].m_Type, uint32_t(kFloatType));
    ValueArrayConstant* destination = CopyValueArrayConstant(*source, 2, allocator);
    destination->m_ValueArray[1].m_Type = kIntType;
    // Entry 1 becomes the first int, so its index restarts at 0. The type and index must be set
    // before CreateValueArray below, which sizes the sections from them.
    destination->m_ValueArray[1].m_Index = 0;
    ValueArray* from = CreateValueArray(source, allocator);
    from->m_FloatValues[0] = 1.5f;
    from->m_FloatValues[1] = 2.5f;
    ValueArray* to = CreateValueArray(destination, allocator);
    to->m_IntValues[0] = 7;
    const int32_t map[2] = {0, 1};
    CopyValuesByConstant(*source, *from, *destination, *to, map);
    EXPECT_FLOAT_EQ(to->m_FloatValues[0], 1.5f);
    EXPECT_EQ(to->m_IntValues[0], 7);  // float source, int destination: unchanged
}

TEST(BindingNamesTest, SkeletonPoseToValuesWritesOnlyBoundNodes) {
    memory::ChainedAllocator allocator(1024);
    Skeleton skeleton;
    skeleton.m_Count = 2;
    SkeletonPose* pose = CreateSkeletonPose(skeleton, allocator);
    pose->m_X[0].t = float4(1, 2, 3, 0);
    pose->m_X[1].t = float4(4, 5, 6, 0);
    ValueArrayConstant* constant = CreateValueArrayConstant(kPositionType, 1, allocator);
    ValueArray* values = CreateValueArray(constant, allocator);
    // Node 0 keeps the default binding and so has no target. There is one position slot, and
    // writing node 0 as well would compete with node 1 for it.
    SkeletonTQSMap bindings[2];
    bindings[1].m_TIndex = 0;
    SkeletonPoseToValues(skeleton, *pose, bindings, *values);
    EXPECT_EQ(values->m_PositionValues[0], float4(4, 5, 6, 0));
}

}  // namespace
