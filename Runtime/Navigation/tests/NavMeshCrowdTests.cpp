// The crowd over a baked floor: slices and jobs, neighbours and priorities, collisions, arrival,
// off-mesh connections taken one agent at a time, move requests and the path queue.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "Runtime/Core/Threads/JobScheduler.h"
#include "Runtime/Navigation/NavMeshCrowd.h"
#include "testsupport/NavigationBake.h"

using namespace MorvaNav;

namespace {

// A crowd on a freshly baked mesh. The crowd is given the store's address, so the store is
// declared before it and is destroyed after it.
struct CrowdFixture {
    NavBake::BakedSet baked;
    NavMeshStore store;
    NavMeshCrowd crowd;
    explicit CrowdFixture(const NavBake::Geometry& g, const std::vector<NavBake::OffMeshSpec>& offMesh = {},
                          int iterations = 100) {
        baked = NavBake::BakeSet(g, NavBake::Settings(), offMesh);
        EXPECT_TRUE(StatusSucceeded(store.InitFromSet(baked.set.data(), baked.set.size())));
        // Starts with room for four agents. The iteration count limits the path search work of one
        // update; tests pass 1 to keep a search open across several updates.
        crowd.Init(4, iterations);
        EXPECT_TRUE(crowd.AttachMesh(&store, 10 * 0.4f));
        // Without a scheduler the update runs as a single job, which keeps the tests serial unless
        // they set one.
        crowd.SetJobScheduler(nullptr);
    }
    // Returns the new agent's handle, or -1 on failure. Agents share priority 49 by default, so
    // none outranks another unless a test asks for it.
    int Add(float x, float z, int priority = 49) {
        CrowdAgentParams p;
        p.radius = 0.4f;
        p.priority = priority;
        const float pos[3] = {x, 0, z};
        int h = -1;
        EXPECT_TRUE(crowd.AddAgent(pos, p, &h));
        return h;
    }
    // Snaps the target to the mesh with the agent's own filter before requesting, since a request
    // needs a polygon as well as a point. Returns false when no polygon is near.
    bool Request(int h, float x, float z) {
        const float target[3] = {x, 0, z};
        PolyRef ref = 0;
        float nearest[3];
        crowd.GetQuery()->FindNearestPoly(target, crowd.GetQueryExtents(), crowd.GetFilter(h), &ref, nearest);
        return ref != 0 && crowd.RequestMoveTarget(h, ref, nearest);
    }
    // With the default step, 30 frames make one second, so 200 frames are about 6.7 seconds.
    void Run(int frames, float dt = 1.0f / 30.0f) {
        for (int i = 0; i < frames; ++i) crowd.Update(nullptr, dt);
    }
};

NavBake::Geometry Floor(float size) {
    NavBake::Geometry g;
    g.AddQuad(0, 0, size, size, 0);
    return g;
}

}  // namespace

// The rows fit one job per 50 agents, with at least one job: 49 gives 1 and 400 gives 8. For 1000
// agents that would be 20, but it is held to 16 with eight workers and 12 with two. Without
// workers there is a single job.
TEST(NavMeshCrowd, JobCountsAndSlices) {
    struct Case {
        int workers, agents, jobs;
    } cases[] = {{4, 49, 1}, {4, 50, 1}, {1, 100, 2}, {8, 1000, 16}, {0, 1000, 1}, {2, 400, 8}, {2, 1000, 12}};
    for (const Case& c : cases)
        EXPECT_EQ(NavMeshCrowd::ComputeJobCount(c.workers, c.agents), c.jobs) << c.workers << " " << c.agents;
    int starts[3], counts[3];
    // Ten agents in three slices start at 0, 3 and 6; the last slice takes the agent left over.
    NavMeshCrowd::ComputeSlices(10, 3, starts, counts);
    EXPECT_EQ(counts[0], 3);
    EXPECT_EQ(counts[1], 3);
    EXPECT_EQ(counts[2], 4);
    EXPECT_EQ(starts[2], 6);
}

TEST(NavMeshCrowd, FifthAgentDoublesCapacityAndFarAgentFails) {
    CrowdFixture f(Floor(20));
    const float far[3] = {100, 0, 100};
    // Starts at a value that is neither a failure nor the first slot, so the check below proves
    // that a failed add writes -1.
    int h = 5;
    EXPECT_FALSE(f.crowd.AddAgent(far, CrowdAgentParams(), &h));
    EXPECT_EQ(h, -1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(f.Add(2.0f + i, 2), i);  // the failed slot is reused first
    EXPECT_EQ(f.crowd.GetAgentCapacity(), 4);
    // The grid pool holds four entries per agent slot and must grow with the capacity: 4 x 4 = 16,
    // then 8 x 4 = 32.
    EXPECT_EQ(f.crowd.GetProximityGridPoolSize(), 16);
    EXPECT_EQ(f.Add(8, 2), 4);
    EXPECT_EQ(f.crowd.GetAgentCapacity(), 8);
    EXPECT_EQ(f.crowd.GetProximityGridPoolSize(), 32);
}

TEST(NavMeshCrowd, TwoAgentsOnOneSpotArePushedApartSideways) {
    CrowdFixture f(Floor(20));
    // At zero distance there is no direction from one agent to the other, so the separation has to
    // come from their desired velocities.
    const int a = f.Add(5, 10), b = f.Add(5, 10);
    ASSERT_TRUE(f.Request(a, 15, 10));
    ASSERT_TRUE(f.Request(b, 15, 10));
    f.Run(1);
    const float* pa = f.crowd.GetAgent(a).npos;
    const float* pb = f.crowd.GetAgent(b).npos;
    // Desired velocities point along +x: the pushes are along z, opposite ways.
    EXPECT_LT(pa[2], 10.0f);
    EXPECT_GT(pb[2], 10.0f);
    // Equal and opposite pushes, so the pair stays centred on z = 10.
    EXPECT_NEAR(pa[2] - 10.0f, -(pb[2] - 10.0f), 1e-4f);
}

TEST(NavMeshCrowd, LowerPriorityValueIsNotListedByTheHigherOne) {
    CrowdFixture f(Floor(20));
    // The centres are 0.6 apart while the radii add up to 0.8, so the agents overlap by 0.2.
    const int important = f.Add(10, 10, 10), minor = f.Add(10.6f, 10, 60);
    f.Run(1);
    // Neighbours are gathered during the update, hence the frame run first. The agent with value
    // 60 leaves out the one with value 10, but not the other way round.
    EXPECT_EQ(f.crowd.GetAgent(minor).nneis, 0);
    ASSERT_EQ(f.crowd.GetAgent(important).nneis, 1);
    // The important agent is pushed out of the overlap at full weight; the minor one is not pushed.
    const float minorBefore = f.crowd.GetAgent(minor).npos[0];
    f.Run(1);
    EXPECT_NEAR(f.crowd.GetAgent(minor).npos[0], minorBefore, 1e-4f);
    EXPECT_LT(f.crowd.GetAgent(important).npos[0], 10.0f);
}

TEST(NavMeshCrowd, ArrivalStopsExactlyAtTheTarget) {
    CrowdFixture f(Floor(20));
    const int a = f.Add(3, 3);
    ASSERT_TRUE(f.Request(a, 12.5f, 7.25f));
    f.Run(200);
    const CrowdAgent& agent = f.crowd.GetAgent(a);
    // Exact equality on purpose: an arriving agent ends on the corridor's target itself, not
    // merely close to it. Only the comparison with the requested point allows for the snap to the
    // mesh.
    EXPECT_EQ(agent.npos[0], agent.corridor.GetTarget()[0]);
    EXPECT_EQ(agent.npos[2], agent.corridor.GetTarget()[2]);
    EXPECT_NEAR(agent.npos[0], 12.5f, 1e-3f);
    EXPECT_EQ(agent.vel[0], 0.0f);
    EXPECT_EQ(f.crowd.GetRemainingDistance(a), 0.0f);
}

TEST(NavMeshCrowd, SecondAgentWaitsForTheConnection) {
    NavBake::Geometry g;
    g.AddQuad(0, 0, 10, 10, 0);
    g.AddQuad(12, 0, 22, 10, 0);
    // The floors are separated by a gap from x = 10 to x = 12, so this connection is the only way
    // across.
    CrowdFixture f(g, {NavBake::OffMeshSpec{{9.3f, 0, 5}, {12.7f, 0, 5}, 0.5f, true, 2, 0}});
    // One agent starts 1.8 from the entrance and the other about 2.3, close enough that both want
    // the connection at the same time. The checks accept either one going first.
    const int a = f.Add(7.5f, 5), b = f.Add(7.5f, 6.5f);
    ASSERT_TRUE(f.Request(a, 20, 5));
    ASSERT_TRUE(f.Request(b, 20, 5));
    bool sawWaiting = false;
    for (int i = 0; i < 200; ++i) {
        f.Run(1);
        const CrowdAgent& A = f.crowd.GetAgent(a);
        const CrowdAgent& B = f.crowd.GetAgent(b);
        // Checked every frame, because both agents on the connection for even one frame would
        // break the rule.
        EXPECT_FALSE(A.state == kCrowdAgentOffMesh && B.state == kCrowdAgentOffMesh);
        if ((A.state == kCrowdAgentOffMesh && B.state == kCrowdAgentWaitingOffMesh) ||
            (B.state == kCrowdAgentOffMesh && A.state == kCrowdAgentWaitingOffMesh)) {
            sawWaiting = true;
            const CrowdAgent& waiting = A.state == kCrowdAgentWaitingOffMesh ? A : B;
            EXPECT_EQ(waiting.desiredSpeed, 0.0f);
        }
    }
    // Without this the test would also pass if the two agents never met at the entrance.
    EXPECT_TRUE(sawWaiting);
    // Both aim for one point but cannot share it, as their centres keep apart by their radii;
    // hence the wide tolerance.
    EXPECT_NEAR(f.crowd.GetAgent(a).npos[0], 20, 0.5f);
    EXPECT_NEAR(f.crowd.GetAgent(b).npos[0], 20, 0.5f);
}

TEST(NavMeshCrowd, RequestsReplaceInPlaceAndNinthWaitsForTheQueue) {
    CrowdFixture f(Floor(30));
    int agents[9];
    for (int i = 0; i < 9; ++i) agents[i] = f.Add(2.0f + 2.5f * i, 2);
    ASSERT_TRUE(f.Request(agents[0], 20, 20));
    ASSERT_TRUE(f.Request(agents[1], 20, 22));
    ASSERT_TRUE(f.Request(agents[0], 22, 20));
    // The second request of agents[0] overwrote its first entry, so the list keeps two entries and
    // their order.
    ASSERT_EQ(f.crowd.GetMoveRequests().size(), 2u);
    EXPECT_EQ(f.crowd.GetMoveRequests()[0].agent, agents[0]);
    EXPECT_EQ(f.crowd.GetMoveRequests()[0].pos[0], 22.0f);
    for (int i = 2; i < 9; ++i) ASSERT_TRUE(f.Request(agents[i], 25, 25));
    f.crowd.UpdateMoveRequests();
    int requesting = 0;
    for (const MoveRequest& r : f.crowd.GetMoveRequests()) requesting += r.state == kMoveRequestRequesting ? 1 : 0;
    // One update hands eight of the nine requests to the path queue. The last in the list finds it
    // full and stays in the requesting state for a later update.
    EXPECT_EQ(requesting, 1);
    EXPECT_EQ(f.crowd.GetMoveRequests().back().agent, agents[8]);
}

TEST(NavMeshCrowd, ResultNotStartingAtTheCorridorEndIsDropped) {
    CrowdFixture f(Floor(30), {}, 1);  // one search iteration per update: the search stays open
    const int a = f.Add(2, 2);
    const int other = f.Add(25, 25);
    ASSERT_TRUE(f.Request(a, 28, 28));
    f.crowd.UpdateMoveRequests();
    ASSERT_EQ(f.crowd.GetMoveRequests().size(), 1u);
    ASSERT_EQ(f.crowd.GetMoveRequests()[0].state, kMoveRequestWaitingForQueue);
    // The corridor moves elsewhere while the search runs.
    CrowdAgent& agent = f.crowd.GetAgentMutable(a);
    const PolyRef elsewhere = f.crowd.GetAgent(other).corridor.GetFirstPoly();
    // The running search began at the old polygon, so its result no longer connects to this
    // corridor.
    agent.corridor.Reset(elsewhere, f.crowd.GetAgent(other).npos);
    // The bound keeps a request that never finishes from hanging the test; the check after the
    // loop then fails instead.
    for (int i = 0; i < 200 && !f.crowd.GetMoveRequests().empty(); ++i) f.crowd.UpdateMoveRequests();
    EXPECT_TRUE(f.crowd.GetMoveRequests().empty());
    // Dropping the result must also clear the pending flag and leave the corridor as it was reset,
    // with one polygon.
    EXPECT_EQ(agent.moveRequestPending, 0);
    EXPECT_EQ(agent.corridor.GetPathCount(), 1);
    EXPECT_EQ(agent.corridor.GetFirstPoly(), elsewhere);
}

TEST(NavMeshCrowd, SameCrowdOnNoWorkersAndEightEndsAtTheSamePositions) {
    // Builds the same crowd from scratch for each scheduler, appends the final positions to out
    // and returns the job count of the last update.
    auto run = [](JobScheduler* scheduler, std::vector<float>& out) {
        CrowdFixture f(Floor(40));
        f.crowd.SetJobScheduler(scheduler);
        std::vector<int> agents;
        for (int i = 0; i < 120; ++i) agents.push_back(f.Add(2.0f + (i % 12) * 1.2f, 2.0f + (i / 12) * 1.2f));
        for (size_t i = 0; i < agents.size(); ++i)
            EXPECT_TRUE(f.Request(agents[i], 38.0f - (i % 12) * 1.1f, 38.0f - (i / 12) * 1.3f));
        f.Run(40);
        for (int h : agents) out.insert(out.end(), f.crowd.GetAgent(h).npos, f.crowd.GetAgent(h).npos + 3);
        return f.crowd.GetLastJobCount();
    };
    std::vector<float> serial, parallel;
    EXPECT_EQ(run(nullptr, serial), 1);
    // Declared outside the lambda, so it outlives the crowd that uses it.
    JobScheduler scheduler(8, 4);
    // 120 agents are enough for two jobs, so the comparison does cover a split update.
    EXPECT_EQ(run(&scheduler, parallel), 2);
    ASSERT_EQ(serial.size(), parallel.size());
    // Bit-for-bit equality: an agent's result may not depend on how the crowd is sliced or which
    // job finishes first.
    for (size_t i = 0; i < serial.size(); ++i) ASSERT_EQ(serial[i], parallel[i]) << i;
}

TEST(NavMeshCrowd, WalkableMaskChangeRestartsTheRunningSearch) {
    CrowdFixture f(Floor(30), {}, 1);
    const int a = f.Add(2, 2);
    ASSERT_TRUE(f.Request(a, 28, 28));
    f.crowd.UpdateMoveRequests();
    ASSERT_EQ(f.crowd.GetMoveRequests()[0].state, kMoveRequestWaitingForQueue);
    CrowdAgentParams p = f.crowd.GetAgent(a).params;
    p.walkableMask = 0;  // nothing is walkable any more: the search restarts and ends where it began
    f.crowd.SetAgentParams(a, p);
    for (int i = 0; i < 400 && !f.crowd.GetMoveRequests().empty(); ++i) f.crowd.UpdateMoveRequests();
    ASSERT_TRUE(f.crowd.GetMoveRequests().empty());
    const PathCorridor& c = f.crowd.GetAgent(a).corridor;
    // The agent keeps just the polygon it stands on, flagged partial because the target was not
    // reached.
    EXPECT_EQ(c.GetPathCount(), 1);
    EXPECT_NE(c.flags & PathCorridor::kPathPartial, 0);
}

TEST(NavMeshCrowd, ResultJoinedToTheWalkedCorridorIsCutAt256) {
    CrowdFixture f(Floor(30), {}, 1);  // one search iteration per update: the search stays open
    const int a = f.Add(2, 2);
    ASSERT_TRUE(f.Request(a, 28, 28));
    f.crowd.UpdateMoveRequests();  // the corridor is now just its first polygon while the search runs
    CrowdAgent& agent = f.crowd.GetAgentMutable(a);
    // As if the agent had walked 254 polygons since: the result goes behind them.
    const PolyRef first = agent.corridor.GetFirstPoly();
    // 255 entries, the last being the polygon where the search began. The result joins there, its
    // first polygon overlapping that entry, which leaves one free place for its second.
    std::vector<PolyRef> walked(255, first);
    float here[3];
    // Copied out first, because GetPos points into the corridor that SetCorridor is about to
    // change.
    std::memcpy(here, agent.corridor.GetPos(), sizeof(here));
    agent.corridor.SetCorridor(here, walked.data(), 255);
    ASSERT_FALSE(f.crowd.GetMoveRequests().empty());
    for (int i = 0; i < 400 && !f.crowd.GetMoveRequests().empty(); ++i) f.crowd.UpdateMoveRequests();
    EXPECT_EQ(agent.corridor.GetPathCount(), 256);
    EXPECT_NE(agent.corridor.GetPath()[255], first);  // the result's second polygon, its end cut away
}

TEST(NavMeshCrowd, TopologyOptimisationWaitsHalfASecondAndSkipsShortCorridors) {
    NavBake::Geometry g;
    g.AddQuad(0, 0, 40, 40, 0);
    // Three walls, each from z = 5 to z = 35, leave passages only at their ends, so the route
    // winds through more than two polygons.
    for (int i = 0; i < 3; ++i) g.AddBox(8.0f + 10 * i, 5, 10.0f + 10 * i, 35, 0, 3);
    CrowdFixture f(g);
    const int a = f.Add(3, 3), b = f.Add(3, 20);
    ASSERT_TRUE(f.Request(a, 37, 37));
    // A tiny step lets the path arrive while hardly advancing the optimisation timer.
    f.Run(1, 0.0001f);
    ASSERT_GT(f.crowd.GetAgent(a).corridor.GetPathCount(), 2);
    EXPECT_EQ(f.crowd.GetAgent(b).corridor.GetPathCount(), 1);
    f.Run(1, 0.3f);
    // 0.0001 + 0.3 is still below half a second, so the timer keeps counting.
    EXPECT_NEAR(f.crowd.GetAgent(a).topologyOptTime, 0.3001f, 1e-4f);
    // No request was made for this agent. Its corridor is a single polygon, so its timer does not
    // even start.
    EXPECT_EQ(f.crowd.GetAgent(b).topologyOptTime, 0.0f);
    f.Run(1, 0.3f);
    // 0.6001 has passed the half second: the optimisation ran and reset the timer.
    EXPECT_EQ(f.crowd.GetAgent(a).topologyOptTime, 0.0f);
}
