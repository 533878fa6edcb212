// Particle storage: channels, kill by moving the last particle, optional channels, appends and the
// collision event buffers.
#include <gtest/gtest.h>

#include "Runtime/Particles/ParticleArrays.h"

using namespace Morva;

namespace {

// Derives the values from the index, so a particle can be recognised after it has moved: particle
// 2 has x = 2 and seed 102. The size is set first because the channels are then written by index.
void FillStorage(ParticleArrays& p, size_t n) {
    p.SetSize(n);
    for (size_t i = 0; i < n; ++i) {
        p.position[i] = Vector3f(float(i), 0, 0);
        p.velocity[i] = Vector3f(0, float(i), 0);
        p.animatedVelocity[i] = Vector3f::zero;
        p.rotation[i] = float(i);
        p.size[i] = float(i) + 0.5f;
        p.color[i] = ColorRGBA32(uint8_t(i), 0, 0, 255);
        p.randomSeed[i] = uint32_t(100 + i);
        p.lifetime[i] = 1.0f;
        p.startLifetime[i] = 2.0f;
    }
}

// Killing does not keep the order: slots 0, 1, 2 become 2, 1 after slot 0 is killed. A loop that
// kills while it walks must therefore look at the same slot again.
TEST(ParticleStorage, KillMovesTheLastParticleIntoTheSlot) {
    ParticleArrays p;
    FillStorage(p, 3);
    p.KillParticle(0);
    ASSERT_EQ(p.GetSize(), 2u);
    EXPECT_EQ(p.position[0].x, 2.0f);
    EXPECT_EQ(p.randomSeed[0], 102u);
    EXPECT_EQ(p.position[1].x, 1.0f);
    p.KillParticle(1);  // the last one: nothing moves
    ASSERT_EQ(p.GetSize(), 1u);
    EXPECT_EQ(p.randomSeed[0], 102u);
    p.KillParticle(0);
    EXPECT_EQ(p.GetSize(), 0u);
}

TEST(ParticleStorage, OptionalChannelsStartFilledAndFollowTheSize) {
    ParticleArrays p;
    FillStorage(p, 4);
    EXPECT_FALSE(p.UsesAxisOfRotation());
    EXPECT_EQ(p.axisOfRotation.size(), 0u);
    p.SetUsesAxisOfRotation();
    p.SetUsesRotationalSpeed();
    p.SetEmitAccumulatorCount(5);  // at most two
    EXPECT_EQ(p.GetEmitAccumulatorCount(), 2);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(p.axisOfRotation[i], Vector3f(0, 1, 0));
        EXPECT_EQ(p.rotationalSpeed[i], 0.0f);
        EXPECT_EQ(p.emitAccumulator[1][i], 0.0f);
    }
    // Growing from 4 to 9 must resize the optional channels too, or an index valid for position
    // would be out of range for them.
    p.SetSize(9);
    EXPECT_EQ(p.axisOfRotation.size(), 9u);
    EXPECT_EQ(p.rotationalSpeed.size(), 9u);
    EXPECT_EQ(p.emitAccumulator[0].size(), 9u);
    p.rotationalSpeed[8] = 3.0f;
    // Swap has to include the optional channels, otherwise a particle would leave its rotational
    // speed behind.
    p.Swap(0, 8);
    EXPECT_EQ(p.rotationalSpeed[0], 3.0f);
}

TEST(ParticleStorage, AppendCopiesEveryChannelAndAttachUsesOneBlock) {
    ParticleArrays source;
    FillStorage(source, 3);
    ParticleArrays target;
    target.SetUsesAxisOfRotation();
    target.SetUsesRotationalSpeed();
    FillStorage(target, 2);
    // The target is grown before the append, which fills the slots from 2 on: 2 old particles plus
    // 3 new ones make 5.
    target.SetSize(5);
    target.AppendFrom(source, 2, true, false);
    // Slot 4 holds source particle 2, whose seed is 100 + 2.
    EXPECT_EQ(target.randomSeed[4], 102u);
    EXPECT_EQ(target.axisOfRotation[3], Vector3f(0, 1, 0));  // source has no axes
    EXPECT_EQ(target.rotationalSpeed[3], 0.0f);

    std::vector<uint8_t> block(ParticleArrays::GetBufferBytes(3, false, false, 0));
    ParticleArrays view;
    view.AttachBuffer(block.data(), 3);
    EXPECT_EQ(view.GetSize(), 3u);
    EXPECT_EQ(static_cast<void*>(view.position.data()), static_cast<void*>(block.data()));
    // The last channel ends exactly at the end of the block: 3 floats of 4 bytes are 12 bytes.
    // This ties the computed buffer size to the layout used when attaching.
    EXPECT_EQ(reinterpret_cast<uint8_t*>(view.startLifetime.data()) + 12, block.data() + block.size());
}

TEST(ParticleStorage, CollisionEventsFlipSortAndFree) {
    ParticleArrays p;
    p.SetUsesCollisionEvents(true);
    // The id 10 appears twice; sorting must keep both events.
    for (int32_t id : {30, 10, 20, 10}) {
        ParticleCollisionEvent e{};
        e.bodyInstanceID = id;
        p.PushCollisionEvent(e);
    }
    p.SortCollisionEvents();
    ASSERT_EQ(p.GetCurrentCollisionEvents().size(), 4u);
    EXPECT_EQ(p.GetCurrentCollisionEvents()[0].bodyInstanceID, 10);
    EXPECT_EQ(p.GetCurrentCollisionEvents()[3].bodyInstanceID, 30);
    // Flipping exchanges the two buffers, so the sorted events move to the other side and the
    // current side starts empty.
    p.FlipCollisionEvents();
    EXPECT_EQ(p.GetCurrentCollisionEvents().size(), 0u);
    EXPECT_EQ(p.GetOtherCollisionEvents().size(), 4u);
    p.SetUsesCollisionEvents(false);
    EXPECT_EQ(p.GetOtherCollisionEvents().size(), 0u);
}

}  // namespace
