// The stored form of a particle system: all sixteen modules in order, a round trip, and damaged
// input (truncations, oversized burst and key counts, out-of-range settings).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/Particles/tests/ParticleTestWorld.h"
#include "Runtime/Serialization/TransferUtility.h"
#include "Runtime/Serialization/TypeTree.h"

using namespace Morva;
using particletest::ParticleWorldTest;

namespace {

// Test fixture that turns particle systems into bytes and compares them. The tests locate a field
// by writing two systems that differ in that field alone and taking the first differing byte, so
// they hard-code no layout offsets and keep working when the stored form changes.
class ParticleSerializationTest : public ParticleWorldTest {
  protected:
    ParticleSystem* Fresh() { return CreateObject<ParticleSystem>(); }
    // A failed write is recorded with EXPECT, not ASSERT, so the test goes on with whatever bytes
    // were produced.
    std::vector<uint8_t> Write(ParticleSystem& ps) {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(WriteObjectToVector(ps, bytes, 0));
        return bytes;
    }
    // The first offset where two forms differ.
    size_t FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        // Walks the common prefix. For equal forms, or when one form is a prefix of the other, the
        // result is the length of the shorter one, so callers must check it before using it as an
        // index.
        size_t i = 0;
        while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
        return i;
    }
};

// The order is part of the check: the vectors are compared element by element, with the game
// object first, then eight settings, then the modules. A renamed, moved or added field makes this
// test fail.
TEST_F(ParticleSerializationTest, TypeTreeListsTheSettingsThenSixteenModules) {
    ParticleSystem* ps = Fresh();
    TypeTree tree;
    GenerateTypeTree(*ps, tree, 0);
    std::vector<std::string> names;
    // Collects the direct children only. Fields nested inside a module are looked up by dotted
    // path further down.
    for (const TypeTree& child : tree.m_Children) names.push_back(std::string(child.m_Name.c_str()));
    const std::vector<std::string> expected = {"m_GameObject",
                                               "lengthInSec",
                                               "startDelay",
                                               "speed",
                                               "randomSeed",
                                               "looping",
                                               "prewarm",
                                               "playOnAwake",
                                               "moveWithTransform",
                                               "InitialModule",
                                               "ShapeModule",
                                               "EmissionModule",
                                               "SizeModule",
                                               "RotationModule",
                                               "ColorModule",
                                               "UVModule",
                                               "VelocityModule",
                                               "ForceModule",
                                               "ExternalForcesModule",
                                               "ClampVelocityModule",
                                               "SizeBySpeedModule",
                                               "RotationBySpeedModule",
                                               "ColorBySpeedModule",
                                               "CollisionModule",
                                               "SubModule"};
    EXPECT_EQ(names, expected);
    const TypeTree* gradient = FindTypeTreeChildByPath(tree, "InitialModule.startColor.maxGradient");
    // ASSERT is needed here because the next line dereferences the pointer; with EXPECT a missing
    // path would crash the test run.
    ASSERT_NE(gradient, nullptr);
    EXPECT_EQ(std::string(gradient->m_Type.c_str()), "GradientNEW");
    const TypeTree* range = FindTypeTreeChildByPath(tree, "SizeBySpeedModule.range");
    ASSERT_NE(range, nullptr);
    // Masks out a single bit, so other flags on the same node may change without failing the test.
    EXPECT_EQ(range->m_MetaFlag & 0x200000u, 0x200000u);
    // The code sets this mask as a plain integer, but its stored form is a node with a child that
    // holds the bits.
    EXPECT_NE(FindTypeTreeChildByPath(tree, "CollisionModule.collidesWith.m_Bits"), nullptr);
    EXPECT_NE(FindTypeTreeChildByPath(tree, "SubModule.subEmitterDeath1"), nullptr);
    DestroySingleObject(ps);
}

// Writes a changed system, reads it into a fresh one and writes that again. Equal bytes cover
// everything that is stored, while the field checks afterwards catch a field that is left out of
// both forms and would go unnoticed in the byte comparison.
TEST_F(ParticleSerializationTest, RoundTripKeepsEveryModule) {
    ParticleSystem* ps = Fresh();
    // The values set here have to lie inside the ranges enforced after a read. A value that the
    // read corrects would make the second form differ from the first.
    ps->GetSettings().lengthInSec = 3.0f;
    ps->GetSettings().randomSeed = 77;
    ps->GetSettings().moveWithTransform = false;
    ps->GetInitialModule().startSpeed.SetScalar(4.0f);
    ps->GetInitialModule().startColor.minMaxState = kMinMaxGradientTwoColors;
    // Four different channel values, so that swapped channels would show up.
    ps->GetInitialModule().startColor.minColor = ColorRGBA32(1, 2, 3, 4);
    ps->GetEmissionModule().data.burstsInUse = 3;
    // Slot 2 is the last one in use when the count is 3, so this also covers the end of the burst
    // list.
    ps->GetEmissionModule().data.burstCount[2] = 77;
    ps->GetShapeModule().type = 5;
    ps->GetUVModule().enabled = true;
    ps->GetUVModule().tilesX = 4;
    ps->GetClampVelocityModule().dampen = 0.25f;
    ps->GetCollisionModule().quality = 2;
    ps->GetCollisionModule().collidesWith = 0x5u;
    // The upper end lies above the lower one, so the correction for reversed ranges leaves this
    // range alone.
    ps->GetColorBySpeedModule().range = Vector2f(1.0f, 3.0f);
    ps->GetExternalForcesModule().multiplier = 2.5f;
    ps->GetForceModule().randomizePerFrame = true;
    const std::vector<uint8_t> first = Write(*ps);
    ParticleSystem* again = Fresh();
    // Nothing after this line means anything if the read failed, hence ASSERT.
    ASSERT_TRUE(ReadObjectFromVector(*again, first, 0));
    EXPECT_EQ(Write(*again), first);
    EXPECT_EQ(again->GetSettings().randomSeed, 77u);
    EXPECT_FALSE(again->GetSettings().moveWithTransform);
    EXPECT_EQ(again->GetInitialModule().startSpeed.scalar, 4.0f);
    EXPECT_EQ(again->GetInitialModule().startColor.minColor.GetUInt32(), ColorRGBA32(1, 2, 3, 4).GetUInt32());
    EXPECT_EQ(again->GetEmissionModule().data.burstCount[2], 77);
    EXPECT_EQ(again->GetShapeModule().type, 5);
    EXPECT_EQ(again->GetUVModule().tilesX, 4);
    EXPECT_EQ(again->GetCollisionModule().collidesWith, 0x5u);
    EXPECT_EQ(again->GetExternalForcesModule().multiplier, 2.5f);
    EXPECT_TRUE(again->GetForceModule().randomizePerFrame);
    // After a read the system cannot be reconstructed until it is awoken or restarted.
    EXPECT_TRUE(again->GetRunState().invalidateProcedural);
    EXPECT_FALSE(again->GetRunState().supportsProcedural);  // world space
    DestroySingleObject(again);
    DestroySingleObject(ps);
}

// Works in three stages: counts patched directly in the bytes, settings outside their ranges, and
// forms cut short. Damaged counts and settings still read successfully and are corrected; only
// missing bytes make the read return false.
TEST_F(ParticleSerializationTest, DamagedFormsAreClampedAndNeverReadPastTheKeys) {
    ParticleSystem* a = Fresh();
    ParticleSystem* b = Fresh();
    // The only difference between a and b, so the first byte where their forms differ belongs to
    // the burst count.
    b->GetEmissionModule().data.burstsInUse = 1;
    std::vector<uint8_t> bytesA = Write(*a);
    const std::vector<uint8_t> bytesB = Write(*b);
    const size_t burstOffset = FirstDifference(bytesA, bytesB);
    // If the forms were equal the offset would be the size of the form, and the patch below would
    // write past the end of the vector.
    ASSERT_LT(burstOffset, bytesA.size());
    bytesA[burstOffset] = 9;  // five slots more than exist

    ParticleSystem* c = Fresh();
    c->GetInitialModule().startColor.maxGradient.m_NumColorKeys = 3;
    // Compares against a new write of a, since bytesA already carries the patched burst count.
    const size_t keyOffset = FirstDifference(Write(*a), Write(*c));
    // Far above the limit of eight color keys that the check below expects.
    bytesA[keyOffset] = 250;

    ParticleSystem* read = Fresh();
    // Both patched bytes are read in one go: the burst count 9 comes out as 4 and the key count
    // 250 as 8.
    ASSERT_TRUE(ReadObjectFromVector(*read, bytesA, 0));
    EXPECT_EQ(read->GetEmissionModule().data.burstsInUse, 4);
    EXPECT_EQ(read->GetInitialModule().startColor.maxGradient.m_NumColorKeys, 8);

    // Out-of-range settings are corrected by the checks after the read.
    a->GetSettings().lengthInSec = -5.0f;
    a->GetSettings().speed = -1.0f;
    a->GetInitialModule().startLifetime.scalar = 0.0f;
    a->GetInitialModule().maxNumParticles = -3;
    a->GetCollisionModule().bounce = 9.0f;
    a->GetUVModule().cycles = 3.7f;
    a->GetRotationBySpeedModule().range = Vector2f(2.0f, 1.0f);
    std::vector<uint8_t> odd;
    // Written raw: the checks of the write already ran, so write without them by reading back.
    odd = Write(*a);
    // Reads over the object used before, so this also shows that a second read replaces the
    // earlier values.
    ASSERT_TRUE(ReadObjectFromVector(*read, odd, 0));
    // Values below or above a range come back as its nearest bound: length -5 gives 0.1, speed -1
    // gives 0, lifetime 0 gives 0.05, the particle limit -3 gives 0 and bounce 9 gives 2.
    EXPECT_FLOAT_EQ(read->GetSettings().lengthInSec, 0.1f);
    EXPECT_EQ(read->GetSettings().speed, 0.0f);
    EXPECT_FLOAT_EQ(read->GetInitialModule().startLifetime.scalar, 0.05f);
    EXPECT_EQ(read->GetInitialModule().maxNumParticles, 0);
    EXPECT_EQ(read->GetCollisionModule().bounce, 2.0f);
    // The fraction is dropped, not rounded: 3.7 becomes 3.
    EXPECT_EQ(read->GetUVModule().cycles, 3.0f);
    // A reversed range keeps its lower end and gets an upper end just above it: (2, 1) becomes 2
    // to 2.001, which leaves a width above zero.
    EXPECT_FLOAT_EQ(read->GetRotationBySpeedModule().range.y, 2.001f);

    // Every truncation reads without a crash; a short form is reported.
    const std::vector<uint8_t> whole = Write(*b);
    // Tries the lengths 0, 7, 14 and so on, the empty form included. Because 7 is odd, the cuts
    // also fall inside multi-byte values and not just between them. The full length is left out,
    // since that form reads successfully.
    for (size_t n = 0; n < whole.size(); n += 7) {
        std::vector<uint8_t> cut(whole.begin(), whole.begin() + std::ptrdiff_t(n));
        // A new system for each cut, so that a half-read state cannot carry over into the next
        // one.
        ParticleSystem* victim = Fresh();
        EXPECT_FALSE(ReadObjectFromVector(*victim, cut, 0)) << n;
        DestroySingleObject(victim);
    }
    for (ParticleSystem* ps : {a, b, c, read}) DestroySingleObject(ps);
}

// There are no expected values here. The test passes when 300 damaged forms can be read and
// stepped to the end and the particle count respects its limit.
TEST_F(ParticleSerializationTest, RandomlyDamagedFormsReadAndStepWithoutHarm) {
    ParticleSystem* model = Fresh();
    // Bursts, two gradients and two curves are switched on so that the random damage can hit
    // counts and states that are really in use.
    model->GetEmissionModule().data.burstsInUse = 2;
    model->GetInitialModule().startColor.minMaxState = kMinMaxGradientTwoGradients;
    model->GetInitialModule().startSize.SetState(kMinMaxTwoCurves);
    const std::vector<uint8_t> whole = Write(*model);
    // The fixed seed gives the same damage in each run, so a failure can be repeated.
    Rand random(17);
    for (int trial = 0; trial < 300; ++trial) {
        std::vector<uint8_t> bytes = whole;
        // Changes at most six bytes: the same position can be drawn twice, and a drawn value can
        // equal the old one.
        for (int k = 0; k < 6; ++k) bytes[random.Get() % bytes.size()] = uint8_t(random.Get());
        ParticleSystem* ps = Fresh();
        // The result is ignored on purpose. Whether or not the read reports failure, the system it
        // leaves behind has to survive the steps below.
        ReadObjectFromVector(*ps, bytes, 0);
        // A damaged limit can be a huge number. Lowering it keeps memory and run time small and
        // provides the bound that is checked after the steps.
        ps->GetInitialModule().maxNumParticles = std::min(ps->GetInitialModule().maxNumParticles, 2000);
        // Set directly instead of through Play(), which can reset the timeline; the state left by
        // the read is what should be stepped.
        ps->GetRunState().playing = true;
        for (int step = 0; step < 3; ++step) {
            // One step is prepare, update and finish, in this order. Three rounds let later steps
            // work on particles made by earlier ones.
            ps->PrepareForUpdate(false, 0.05f);
            ps->Update(ps->GetParticles(), false, false, 0, 0.05f);
            ps->FinishUpdate();
        }
        EXPECT_LE(ps->GetParticleCount(), 2000);
        DestroySingleObject(ps);
    }
    DestroySingleObject(model);
}

}  // namespace
