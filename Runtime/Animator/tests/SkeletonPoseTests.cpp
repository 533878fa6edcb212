/*
 * Checks the conversions between a pose relative to each node's parent and one in a common global
 * space, in both directions, plus the inverse of a zero scale. Skeletons are given as name and
 * parent-index lists with parents ahead of their children. Poses and skeletons come from an
 * allocator local to the test, so nothing is freed by hand.
 */
#include <gtest/gtest.h>

#include "Runtime/Animator/kinetra/Allocator.h"
#include "Runtime/Animator/kinetra/PoseMath.h"
#include "Runtime/Animator/kinetra/RuntimeRecords.h"
#include "Runtime/Animator/kinetra/SkeletonPoseOps.h"
#include "testsupport/AnimationConstantBuilder.h"

namespace {

using namespace kinetra;

void ExpectNearXForm(const xform& a, const xform& b, float tolerance = 1e-5f) {
    for (const auto& [x, y] : {std::pair{a.t, b.t}, std::pair{a.q, b.q}, std::pair{a.s, b.s}}) {
        EXPECT_NEAR(x.x, y.x, tolerance);
        EXPECT_NEAR(x.y, y.y, tolerance);
        EXPECT_NEAR(x.z, y.z, tolerance);
        EXPECT_NEAR(x.w, y.w, tolerance);
    }
}

TEST(SkeletonPoseTest, ChildGlobalPositionFollowsTheParentsRotationAndScale) {
    memory::ChainedAllocator allocator(4096);
    Skeleton* skeleton = testsupport::BuildSkeleton({{"Root", -1}, {"Child", 0}}, allocator, nullptr);
    SkeletonPose* local = CreateSkeletonPose(*skeleton, allocator);
    SkeletonPose* global = CreateSkeletonPose(*skeleton, allocator);
    float4 q = QuatAxisAngle(0, 1, 0, 0.7f);
    local->m_X[0] = xform(float4(1, 2, 3, 0), q, float4(2, 2, 2, 1));
    local->m_X[1].t = float4(4, 1, 0, 0);
    SkeletonPoseLocalToGlobal(*skeleton, *local, *global);
    // The parent's scale acts first, then its rotation, then its translation: (4, 1, 0) doubled is
    // (8, 2, 0), which is turned by q and moved by (1, 2, 3).
    float4 expected = float4(1, 2, 3, 0) + QuatRotate(q, float4(8, 2, 0, 0));
    EXPECT_NEAR(global->m_X[1].t.x, expected.x, 1e-5f);
    EXPECT_NEAR(global->m_X[1].t.y, expected.y, 1e-5f);
    EXPECT_NEAR(global->m_X[1].t.z, expected.z, 1e-5f);
    EXPECT_NEAR(global->m_X[1].s.x, 2.0f, 1e-6f);
}

TEST(SkeletonPoseTest, GlobalToLocalAndBackReproducesThePose) {
    memory::ChainedAllocator allocator(4096);
    Skeleton* skeleton =
        testsupport::BuildSkeleton({{"Root", -1}, {"A", 0}, {"B", 1}, {"C", 2}, {"D", 1}}, allocator, nullptr);
    SkeletonPose* local = CreateSkeletonPose(*skeleton, allocator);
    for (uint32_t i = 0; i < 5; ++i)
        local->m_X[i] = xform(float4(0.5f * i, 1, -0.25f * i, 0), QuatAxisAngle(0.6f, 0.8f, 0, 0.3f * i + 0.1f),
                              float4(1 + 0.1f * i, 1, 2 - 0.2f * i, 1));
    SkeletonPose* global = CreateSkeletonPose(*skeleton, allocator);
    SkeletonPoseLocalToGlobal(*skeleton, *local, *global);
    SkeletonPose* back = CreateSkeletonPose(*skeleton, allocator);
    ChainGlobalToLocal(*skeleton, *global, *back, 3, 0);
    // The chain from node 3 to node 0 covers 3, 2, 1 and 0. Node 4 hangs off node 1 and is not on
    // it, so it needs its own one-node chain.
    ChainGlobalToLocal(*skeleton, *global, *back, 4, 4);
    for (uint32_t i : {0u, 1u, 2u, 3u, 4u}) ExpectNearXForm(back->m_X[i], local->m_X[i], 1e-4f);

    // Chain conversion of the node up to itself touches only that node.
    SkeletonPose* chain = CreateSkeletonPose(*skeleton, allocator);
    // A chain that stops below the root reads the global transform of the parent above it, so node
    // 1 is supplied by hand before node 2 is converted.
    chain->m_X[1] = global->m_X[1];
    ChainLocalToGlobal(*skeleton, *local, *chain, 2, 2);
    ExpectNearXForm(chain->m_X[2], global->m_X[2], 1e-4f);
    ExpectNearXForm(chain->m_X[3], xform());
    ChainLocalToGlobal(*skeleton, *local, *chain, 3, 0);
    ExpectNearXForm(chain->m_X[3], global->m_X[3], 1e-4f);
}

TEST(SkeletonPoseTest, ZeroParentScaleGivesLargeFiniteValues) {
    xform parent(float4(0, 0, 0, 0), float4(0, 0, 0, 1), float4(0, 1, 1, 1));
    xform child(float4(1, 1, 1, 0), float4(0, 0, 0, 1), float4(1, 1, 1, 1));
    // Dividing by the parent's x scale of 0 would give infinity; the result must instead be huge
    // but finite.
    xform local = XFormInvMul(parent, child);
    EXPECT_TRUE(std::isfinite(local.t.x));
    EXPECT_TRUE(std::isfinite(local.s.x));
    EXPECT_GT(local.s.x, 1e30f);
}

}  // namespace
