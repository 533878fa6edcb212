#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "scripting-api/bindings/RandomBindings.h"
#include "scripting-api/bindings/ScriptingBindings.h"
#include "scripting-api/math/Random.h"

namespace RandomSuite {
using namespace MorvaEngine;

class RandomTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterAllInternalCalls();
        saved_ = GetRandomState();
        SetRandomState(MakeRandomState(12345));
    }
    void TearDown() override { SetRandomState(saved_); }
    RandomState saved_{};
};

TEST_F(RandomTest, SeedDerivationAndGoldenSequence) {
    RandomState s = MakeRandomState(12345);
    EXPECT_EQ(s.x, 0x3039u);
    EXPECT_EQ(s.y, 0x7770877eu);
    EXPECT_EQ(s.z, 0x3459e2b7u);
    EXPECT_EQ(s.w, 0x28cb6134u);
    const uint32_t expected[] = {0x294b1decu, 0xdaf324ccu, 0x2144297fu, 0x52f52ea2u, 0x2320fd6du};
    for (uint32_t e : expected) EXPECT_EQ(RandomNextUInt(), e);

    SetRandomState(MakeRandomState(12345));
    const float values[] = {0.5868507027626038f, 0.8995605707168579f, 0.5325164198875427f, 0.9154857397079468f,
                            0.2577339708805084f};
    for (float v : values) EXPECT_EQ(Random::get_value(), v);
}

TEST_F(RandomTest, UnitScaleReachesBothEndsExactly) {
    EXPECT_EQ(static_cast<float>(0x7FFFFF) * 1.1920930e-07f, 1.0f);
    // A state whose next output has all 23 low bits set, and one with none.
    SetRandomState(RandomState{0, 0, 0, 0});
    EXPECT_EQ(Random::get_value(), 0.0f);
    // t = x ^ (x << 11) with x = 0 is 0, so w' = w ^ (w >> 19); w = 0x7FFFF0 gives 0x7FFFFF.
    SetRandomState(RandomState{0, 0, 0, 0x7FFFF0});
    EXPECT_EQ(Random::get_value(), 1.0f);
}

TEST_F(RandomTest, IntegerAndFloatRangeEdges) {
    RandomState before = GetRandomState();
    EXPECT_EQ(Random::Range(5, 5), 5);
    RandomState after = GetRandomState();
    EXPECT_EQ(before.w, after.w);  // no step for an empty range
    EXPECT_EQ(before.x, after.x);
    for (int i = 0; i < 2000; ++i) {
        EXPECT_EQ(Random::Range(0, 1), 0);
        int32_t down = Random::Range(10, 0);
        EXPECT_GE(down, 1);
        EXPECT_LE(down, 10);
        int32_t up = Random::Range(-3, 4);
        EXPECT_GE(up, -3);
        EXPECT_LT(up, 4);
        float f = Random::Range(2.0f, 1.0f);
        EXPECT_GE(f, 1.0f);
        EXPECT_LE(f, 2.0f);
    }
    // The span is computed unsigned, so the full int range does not overflow.
    for (int i = 0; i < 100; ++i) {
        int32_t wide = Random::Range(INT32_MIN, INT32_MAX);
        EXPECT_LT(wide, INT32_MAX);
    }
}

// The damage formula's draw pair is Random.value and then Random.Range from the same state: both numbers to the bit
// and the same state after, for seeds, the states at the unit scale's ends and ranges up, down, empty and signed.
TEST_F(RandomTest, ValueThenRangeIsTheTwoDrawsInOrder) {
    const RandomState states[] = {MakeRandomState(12345),  MakeRandomState(20261231u),     MakeRandomState(0),
                                  RandomState{0, 0, 0, 0}, RandomState{0, 0, 0, 0x7FFFF0}, RandomState{~0u, 1, ~0u, 1}};
    const float ranges[][2] = {{0.95f, 1.05f}, {1.05f, 0.95f}, {2.0f, 2.0f}, {-3.5f, 0.25f}, {0.0f, 1.0f}};
    for (const RandomState& state : states) {
        for (const auto& r : ranges) {
            SCOPED_TRACE(std::to_string(state.x) + " " + std::to_string(r[0]) + ".." + std::to_string(r[1]));
            RandomState s = state;
            for (int step = 0; step < 50; ++step) {
                SetRandomState(s);
                const float value = Random::get_value();
                const float range = Random::Range(r[0], r[1]);
                const RandomState after = GetRandomState();
                SetRandomState(s);
                float pairRange = 0;
                const float pairValue = RandomValueThenRange(r[0], r[1], &pairRange);
                const RandomState pairAfter = GetRandomState();
                EXPECT_EQ(std::bit_cast<uint32_t>(pairValue), std::bit_cast<uint32_t>(value));
                EXPECT_EQ(std::bit_cast<uint32_t>(pairRange), std::bit_cast<uint32_t>(range));
                EXPECT_TRUE(pairAfter.x == after.x && pairAfter.y == after.y && pairAfter.z == after.z &&
                            pairAfter.w == after.w);
                s = after;
            }
        }
    }
}

TEST_F(RandomTest, SpheresAndRotationsFollowTheirConstruction) {
    for (int i = 0; i < 1000; ++i) {
        Vector3 on = Random::get_onUnitSphere();
        EXPECT_NEAR(on.x * on.x + on.y * on.y + on.z * on.z, 1.0f, 1e-4f);
        Vector3 in = Random::get_insideUnitSphere();
        EXPECT_LE(in.x * in.x + in.y * in.y + in.z * in.z, 1.0f + 1e-4f);
        Quaternion q = Random::get_rotation();
        EXPECT_GE(q.w, 0.0f);
        EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-4f);
    }
    // Each draw consumes whole steps: two for onUnitSphere, three inside, four for a rotation.
    RandomState s0 = MakeRandomState(7);
    SetRandomState(s0);
    Random::get_onUnitSphere();
    Random::get_insideUnitSphere();
    Random::get_rotation();
    RandomState a = GetRandomState();
    SetRandomState(s0);
    for (int i = 0; i < 9; ++i) RandomNextUInt();
    RandomState b = GetRandomState();
    EXPECT_EQ(a.w, b.w);
    EXPECT_EQ(a.z, b.z);
}

}  // namespace RandomSuite
