// The navigation components on game objects: the asset and its height hook, layers, settings and
// manager, agents, obstacles and links.

#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/ModuleInterfaces.h"
#include "Runtime/Core/Threads/JobScheduler.h"
#include "Runtime/Navigation/NavMesh.h"
#include "Runtime/Navigation/NavMeshAgent.h"
#include "Runtime/Navigation/NavMeshCrowd.h"
#include "Runtime/Navigation/NavMeshLayers.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Navigation/NavMeshObstacle.h"
#include "Runtime/Navigation/OffMeshLink.h"
#include "Runtime/Navigation/tests/NavigationTestWorld.h"
#include "Runtime/Time/TimeManager.h"

using navtest::NavigationWorld;
using namespace MorvaNav;

TEST_F(NavigationWorld, AssetWithBadOrEmptyDataHasNoMesh) {
    NavMesh* mesh =
        static_cast<NavMesh*>(CreateObjectOfClass(NavMesh::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    m_Objects.push_back(mesh->GetInstanceID());
    mesh->Create();
    EXPECT_EQ(mesh->GetNavMeshStore(), nullptr);
    // An asset without data is a normal state: there is no mesh, but no error is logged either.
    // The same holds for the valid set with no tiles below.
    EXPECT_EQ(CountLogs("Creating NavMesh failed"), 0);
    const float origin[3] = {0, 0, 0};
    mesh->SetMeshData(WriteMeshSet(origin, 10, 10, 1, 16, {}));
    mesh->Create();
    EXPECT_EQ(mesh->GetNavMeshStore(), nullptr);
    EXPECT_EQ(CountLogs("Creating NavMesh failed"), 0);
    std::vector<uint8_t> bad = WriteMeshSet(origin, 10, 10, 1, 16, {});
    // Changing one bit of the first byte makes the set unreadable; this is the one case that must
    // log.
    bad[0] ^= 1;
    mesh->SetMeshData(bad);
    mesh->Create();
    EXPECT_EQ(mesh->GetNavMeshStore(), nullptr);
    EXPECT_EQ(CountLogs("Creating NavMesh failed"), 1);
    // A level whose settings name such a mesh runs no crowd.
    m_Settings->SetNavMesh(mesh);
    m_Settings->AwakeAfterLoad(0);
    // The manager has to cope with an asset that exists but holds no mesh.
    EXPECT_EQ(GetNavMeshManagerPtr()->GetCrowd(), nullptr);
}

TEST_F(NavigationWorld, HeightHookOnlyForHeightMeshOrTerrains) {
    NavBake::Geometry g;
    g.AddQuad(0, 0, 10, 10, 0);
    NavMesh* plain = LoadMesh(g);
    EXPECT_EQ(plain->GetHeightMeshQuery(), nullptr);
    NavBake::Settings s;
    s.heightMesh = true;
    NavMesh* withHeights = LoadMesh(g, s);
    ASSERT_NE(withHeights->GetHeightMeshQuery(), nullptr);
    // Heights are looked up from a point raised by slightly more than the agent's climb.
    EXPECT_FLOAT_EQ(withHeights->GetHeightMeshQuery()->GetVerticalOffset(), s.agentClimb * 1.05f);
}

namespace {
float s_TerrainHeights[2];
// Tells the terrains apart by origin alone: x = 0 reads entry 0, a positive x entry 1. It reports
// a height for every position.
bool NavTestTerrainHeight(Morva::Object* terrain, const Vector3f& origin, const Vector3f&, float* height) {
    (void)terrain;
    *height = s_TerrainHeights[origin.x > 0 ? 1 : 0];
    return true;
}
}  // namespace

TEST_F(NavigationWorld, HeightQueryPicksTheClosestHeightTerrainWinningTies) {
    NavBake::Geometry g;
    g.AddQuad(0, 0, 10, 10, 0);
    NavMesh* mesh = LoadMesh(g);
    Morva::GameObject* terrainA = MakeObject("terrain a");
    Morva::GameObject* terrainB = MakeObject("terrain b");
    HeightmapData a{Vector3f(0, 0, 0), PPtr<Morva::Object>(terrainA->GetInstanceID())};
    HeightmapData b{Vector3f(5, 0, 0), PPtr<Morva::Object>(terrainB->GetInstanceID())};
    mesh->GetHeightmaps() = {a, b};
    // The heightmaps were added after loading, so the asset is created again for the hook to
    // appear.
    mesh->Create();
    const HeightMeshQuery* hook = mesh->GetHeightMeshQuery();
    ASSERT_NE(hook, nullptr);
    const float offset = hook->GetVerticalOffset();
    const float p[3] = {5, 0, 5}, ext[3] = {1, 2, 1};
    PolyRef ref = 0;
    float nearest[3];
    mesh->GetQuery()->FindNearestPoly(p, ext, QueryFilter(), &ref, nearest);
    ASSERT_NE(ref, 0u);
    const MeshTile* tile;
    const Poly* poly;
    ASSERT_TRUE(mesh->GetNavMeshStore()->GetTileAndPolyByRef(ref, &tile, &poly));
    float meshHeight = 0;
    // Read before the terrain function is set, so this is the mesh's own height, used as the
    // reference for the cases below.
    ASSERT_TRUE(StatusSucceeded(hook->GetHeight(tile, poly, p, &meshHeight)));
    SetNavMeshTerrainHeightFunction(&NavTestTerrainHeight);
    // Candidates are compared by their distance from this raised point, not from the input height.
    const float sample = p[1] + offset;
    const float dm = std::fabs(meshHeight - sample);
    // The last two cases put terrains 0.125 and 0.15 from the sample, so the mesh must be farther
    // than that for a terrain to win.
    ASSERT_GT(dm, 0.2f);
    // Heights for terrain a and terrain b, and the expected winner. 50 puts a terrain far out of
    // contention. In the last row b is 0.125 away and a 0.15, so b wins although it comes second.
    struct Case {
        float terrainA, terrainB, expected;
    } cases[] = {
        {sample + 2 * dm, 50, meshHeight},                    // the mesh is closer
        {sample + dm * 0.5f, 50, sample + dm * 0.5f},         // the terrain is closer
        {sample + 0.125f, sample - 0.125f, sample + 0.125f},  // two terrains equally close: the earlier one
        {sample + 0.15f, sample - 0.125f, sample - 0.125f},   // the closer terrain
    };
    for (const Case& c : cases) {
        s_TerrainHeights[0] = c.terrainA;
        s_TerrainHeights[1] = c.terrainB;
        // A value no case expects, so an unwritten output cannot pass.
        float h = -100;
        EXPECT_TRUE(StatusSucceeded(hook->GetHeight(tile, poly, p, &h)));
        EXPECT_NEAR(h, c.expected, 1e-4f) << c.terrainA << " " << c.terrainB;
    }
    // The function is global, so it is cleared before later tests run.
    SetNavMeshTerrainHeightFunction(nullptr);
    // Off the mesh and without terrains: failure and the input height.
    mesh->GetHeightmaps().clear();
    const float outside[3] = {50, 3, 50};
    float h = 0;
    EXPECT_TRUE(StatusFailed(hook->GetHeight(tile, poly, outside, &h)));
    // Even on failure the output is written, so a caller that ignores the status still gets its
    // own height back.
    EXPECT_EQ(h, 3.0f);
}

TEST_F(NavigationWorld, LayerCostsAfterResetAndOutOfRange) {
    // Of the first five layers only layer 2 costs more than 1.
    const float expected[] = {1, 1, 2, 1, 1};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(m_Layers->GetLayerCost(i), expected[i]);
    // 31 is the last valid index and 32 the first invalid one. The single log entry shows that
    // only the second lookup complained.
    EXPECT_EQ(m_Layers->GetLayerCost(31), 1.0f);
    EXPECT_EQ(m_Layers->GetLayerCost(32), 0.0f);
    EXPECT_EQ(CountLogs("Index out of bounds"), 1);
    EXPECT_EQ(m_Layers->GetLayer(1).name, "Not Walkable");
}

TEST_F(NavigationWorld, AgentWalksToItsDestinationAndStopsThere) {
    LoadFloor();
    Morva::GameObject* go = MakeObject("agent", Vector3f(3, 0, 3));
    NavMeshAgent* agent = Add<NavMeshAgent>(go);
    ASSERT_GE(agent->GetCrowdHandle(), 0);
    ASSERT_TRUE(agent->SetDestination(Vector3f(25, 0, 20)));
    Step(300);
    const Vector3f p = go->GetTransform()->GetPosition();
    EXPECT_NEAR(p.x, 25, 0.05f);
    EXPECT_NEAR(p.z, 20, 0.05f);
    EXPECT_NEAR(agent->GetRemainingDistance(), 0, 0.05f);
    // Facing follows the walk (towards +x, +z).
    const Vector3f forward = RotateVectorByQuat(go->GetTransform()->GetRotation(), Vector3f(0, 0, 1));
    // The walk from (3, 3) to (25, 20) points along about (0.79, 0.61), so a facing that follows
    // it has x well above 0.5.
    EXPECT_GT(forward.x, 0.5f);
}

TEST_F(NavigationWorld, AgentWithoutMeshOrFarAwayWarnsAndCallsFail) {
    Morva::GameObject* go = MakeObject("agent", Vector3f(3, 0, 3));
    NavMeshAgent* agent = Add<NavMeshAgent>(go);
    // A failed join leaves the component in place with handle -1; it stays known to the manager,
    // which is what lets it join once a mesh loads.
    EXPECT_EQ(agent->GetCrowdHandle(), -1);
    EXPECT_EQ(CountLogs("Failed to create agent because there is no valid NavMesh"), 1);
    EXPECT_FALSE(agent->SetDestination(Vector3f(1, 0, 1)));
    EXPECT_EQ(CountLogs("\"SetDestination\" can only be called on an active agent"), 1);
    // Infinity rather than 0, so an agent outside the crowd does not look as if it had arrived.
    EXPECT_TRUE(std::isinf(agent->GetRemainingDistance()));
    // The mesh arrives: the registered agent joins.
    LoadFloor();
    EXPECT_GE(agent->GetCrowdHandle(), 0);
    Morva::GameObject* far = MakeObject("far", Vector3f(100, 0, 100));
    NavMeshAgent* farAgent = Add<NavMeshAgent>(far);
    EXPECT_EQ(farAgent->GetCrowdHandle(), -1);
    // A different message from the missing mesh: here a mesh exists, but the position is out of
    // reach.
    EXPECT_EQ(CountLogs("Failed to create agent because it is not close enough to the NavMesh"), 1);
}

TEST_F(NavigationWorld, AgentParametersAreClampedAndScaled) {
    LoadFloor();
    Morva::GameObject* go = MakeObject("agent", Vector3f(5, 0, 5));
    go->GetTransform()->SetLocalScale(Vector3f(2, 3, 1));
    NavMeshAgent* agent = Add<NavMeshAgent>(go);
    // Out-of-range values on purpose. The upper priority limit is tested first, the lower one in a
    // second pass, as one field cannot break both at once.
    agent->avoidancePriority = 150;
    agent->m_Speed = -1;
    agent->m_Radius = 0;
    agent->m_StoppingDistance = -3;
    agent->CheckConsistency();
    EXPECT_EQ(agent->avoidancePriority, 99);
    EXPECT_EQ(agent->m_Speed, 0);
    // The radius is held just above zero, while speed and stopping distance may be exactly 0.
    EXPECT_EQ(agent->m_Radius, 1e-5f);
    EXPECT_EQ(agent->m_StoppingDistance, 0);
    agent->avoidancePriority = -5;
    agent->m_Radius = 0.5f;
    agent->CheckConsistency();
    EXPECT_EQ(agent->avoidancePriority, 0);
    agent->avoidancePriority = 99;
    const CrowdAgentParams p = agent->BuildCrowdParams();
    // The component's 99 arrives in the crowd as 0, so the two priority values must not be
    // compared directly.
    EXPECT_EQ(p.priority, 0);
    // The radius takes the larger horizontal scale, 0.5 x max(2, 1) = 1; the height takes the
    // vertical one, 2 x 3 = 6.
    EXPECT_FLOAT_EQ(p.radius, 1.0f);
    EXPECT_FLOAT_EQ(p.height, 6.0f);
    agent->m_ObstacleAvoidanceType = 0;
    EXPECT_EQ(agent->BuildCrowdParams().updateFlags & kCrowdAvoidObstacles, 0);
}

TEST_F(NavigationWorld, StoppingDistanceStopsAndMovingTheDestinationResumes) {
    LoadFloor();
    Morva::GameObject* go = MakeObject("agent", Vector3f(3, 0, 3));
    NavMeshAgent* agent = Add<NavMeshAgent>(go);
    // With the destination at x = 20 the agent should halt near x = 16. The checks below allow 14
    // to 17.5 for braking.
    agent->m_StoppingDistance = 4;
    ASSERT_TRUE(agent->SetDestination(Vector3f(20, 0, 3)));
    Step(200);
    EXPECT_TRUE(agent->IsInsideStoppingDistance());
    EXPECT_LT(go->GetTransform()->GetPosition().x, 17.5f);
    EXPECT_GT(go->GetTransform()->GetPosition().x, 14.0f);
    // The new destination is more than 20 units away, far beyond the stopping distance of 4, so
    // the agent must leave its stopped state.
    ASSERT_TRUE(agent->SetDestination(Vector3f(20, 0, 25)));
    Step(5);
    EXPECT_FALSE(agent->IsInsideStoppingDistance());
}

TEST_F(NavigationWorld, MovingTheTransformMovesTheCrowdAgent) {
    LoadFloor();
    Morva::GameObject* go = MakeObject("agent", Vector3f(3, 0, 3));
    NavMeshAgent* agent = Add<NavMeshAgent>(go);
    go->GetTransform()->SetPosition(Vector3f(10, 0, 12));
    // No update runs in between: the crowd has to follow the transform change at once.
    const float* npos = GetNavMeshManagerPtr()->GetCrowd()->GetAgent(agent->GetCrowdHandle()).npos;
    EXPECT_NEAR(npos[0], 10, 1e-3f);
    EXPECT_NEAR(npos[2], 12, 1e-3f);
}

TEST_F(NavigationWorld, UnregisteringInTheMiddleMovesTheLastAgent) {
    LoadFloor();
    NavMeshAgent* agents[3];
    for (int i = 0; i < 3; ++i) agents[i] = Add<NavMeshAgent>(MakeObject("agent", Vector3f(3.0f + 3 * i, 0, 3)));
    EXPECT_EQ(agents[2]->GetManagerIndex(), 2);
    // The manager fills the gap with its last entry instead of shifting the rest, so agents[2]
    // goes from index 2 to 0. Stored indices must be updated with the move, and code walking the
    // list cannot rely on its order.
    agents[0]->SetEnabled(false);
    EXPECT_EQ(agents[0]->GetManagerIndex(), -1);
    EXPECT_EQ(agents[0]->GetCrowdHandle(), -1);
    EXPECT_EQ(agents[2]->GetManagerIndex(), 0);
    EXPECT_EQ(GetNavMeshManagerPtr()->GetAgents()[0], agents[2]);
}

TEST_F(NavigationWorld, SecondLevelReattachesTheCrowdAndFrameWithoutTimeDoesNotMove) {
    LoadFloor();
    Morva::GameObject* go = MakeObject("agent", Vector3f(3, 0, 3));
    NavMeshAgent* agent = Add<NavMeshAgent>(go);
    NavMeshCrowd* crowd = GetNavMeshManagerPtr()->GetCrowd();
    ASSERT_NE(crowd, nullptr);
    LoadFloor(20);
    // The crowd object survives a change of mesh, and the agent ends up with a valid handle on the
    // new one.
    EXPECT_EQ(GetNavMeshManagerPtr()->GetCrowd(), crowd);
    EXPECT_GE(agent->GetCrowdHandle(), 0);
    ASSERT_TRUE(agent->SetDestination(Vector3f(15, 0, 3)));
    const float before = go->GetTransform()->GetPosition().x;
    // Scale 0 lets frames pass without time. The position is compared exactly, as even a tiny
    // drift would be wrong.
    m_Time->SetTimeScale(0);
    Step(10);
    EXPECT_EQ(go->GetTransform()->GetPosition().x, before);
    m_Time->SetTimeScale(1);
    Step(10);
    EXPECT_GT(go->GetTransform()->GetPosition().x, before + 0.2f);
    // Destroying the asset tears the crowd down first.
    NavMesh* mesh = m_Settings->GetNavMesh();
    mesh->Cleanup();
    EXPECT_EQ(GetNavMeshManagerPtr()->GetCrowd(), nullptr);
    // Agents must lose their handles along with the crowd, or they would index into one that is
    // gone.
    EXPECT_EQ(agent->GetCrowdHandle(), -1);
}

TEST_F(NavigationWorld, OffMeshLinkJoinsIslandsAndHonoursActivationCostAndLayer) {
    NavBake::Geometry g;
    g.AddQuad(0, 0, 10, 10, 0);
    g.AddQuad(12, 0, 22, 10, 0);
    LoadMesh(g);
    Morva::GameObject* start = MakeObject("start", Vector3f(9.3f, 0, 5));
    Morva::GameObject* end = MakeObject("end", Vector3f(12.7f, 0, 5));
    Morva::GameObject* holder = MakeObject("link");
    OffMeshLink* link = Add<OffMeshLink>(holder);
    // Disabled while its fields are set, because enabling the link is what creates the connection
    // from them.
    link->SetEnabled(false);
    link->m_Start = start->GetTransform();
    link->m_End = end->GetTransform();
    link->m_CostOverride = 7;
    link->SetEnabled(true);
    ASSERT_NE(link->GetRunTimeReference(), 0u);
    NavMeshStore* store = m_Settings->GetNavMeshStore();
    // The override on the link is stored in the connection itself.
    EXPECT_EQ(store->GetOffMeshConnectionByRef(link->GetRunTimeReference())->cost, 7.0f);
    // A small move of an endpoint keeps the connection; a large one rebuilds it.
    link->m_AutoUpdatePositions = true;
    const PolyRef first = link->GetRunTimeReference();
    // A move of 0.05 is below the rebuild tolerance; the later one, 2 units along z, is above it.
    // Endpoints are compared during the update, so each move needs a step.
    start->GetTransform()->SetPosition(Vector3f(9.35f, 0, 5));
    Step(1);
    EXPECT_EQ(link->GetRunTimeReference(), first);
    start->GetTransform()->SetPosition(Vector3f(9.3f, 0, 7));
    Step(1);
    // A rebuilt connection gets a new reference, so a reference kept from before the move is no
    // longer current.
    EXPECT_NE(link->GetRunTimeReference(), first);
    EXPECT_NE(link->GetRunTimeReference(), 0u);
    // Disabled: the connection goes; enabled again: it comes back.
    link->SetEnabled(false);
    EXPECT_EQ(link->GetRunTimeReference(), 0u);
    link->SetEnabled(true);
    EXPECT_NE(link->GetRunTimeReference(), 0u);
    // Not activated, or on the "Not Walkable" layer: no connection.
    link->SetEnabled(false);
    link->m_Activated = false;
    link->SetEnabled(true);
    EXPECT_EQ(link->GetRunTimeReference(), 0u);
    link->SetEnabled(false);
    // Activated again, so that the layer alone explains the missing connection.
    link->m_Activated = true;
    link->m_NavMeshLayer = 1;
    link->SetEnabled(true);
    EXPECT_EQ(link->GetRunTimeReference(), 0u);
}

TEST_F(NavigationWorld, AgentCrossesAnOffMeshLink) {
    NavBake::Geometry g;
    g.AddQuad(0, 0, 10, 10, 0);
    g.AddQuad(12, 0, 22, 10, 0);
    LoadMesh(g, NavBake::Settings(), {NavBake::OffMeshSpec{{9.3f, 0, 5}, {12.7f, 0, 5}, 0.5f, true, 2, 0}});
    Morva::GameObject* go = MakeObject("agent", Vector3f(2, 0, 5));
    NavMeshAgent* agent = Add<NavMeshAgent>(go);
    ASSERT_TRUE(agent->SetDestination(Vector3f(20, 0, 5)));
    bool sawLink = false;
    // Steps one frame at a time, because being on the link is a passing state that a longer step
    // could miss.
    for (int i = 0; i < 300 && !sawLink; ++i) {
        Step(1);
        sawLink = agent->IsOnOffMeshLink();
    }
    EXPECT_TRUE(sawLink);
    Step(300);
    EXPECT_NEAR(go->GetTransform()->GetPosition().x, 20, 0.1f);
}

// Crowd jobs ask the height hook, and through it the terrains, from the workers.
TEST_F(NavigationWorld, CrowdJobsReadTerrainHeightsThroughTheHook) {
    NavBake::Geometry g;
    g.AddQuad(0, 0, 40, 40, 0);
    NavMesh* mesh = LoadMesh(g);
    Morva::GameObject* terrain = MakeObject("terrain");
    mesh->GetHeightmaps() = {HeightmapData{Vector3f(0, 0, 0), PPtr<Morva::Object>(terrain->GetInstanceID())}};
    // Awakened again after the heightmap was added, so that the asset has its hook and the manager
    // a crowd using it.
    m_Settings->AwakeAfterLoad(0);
    ASSERT_NE(mesh->GetHeightMeshQuery(), nullptr);
    s_TerrainHeights[0] = s_TerrainHeights[1] = 0.3f;  // closer to the raised sample than the mesh
    SetNavMeshTerrainHeightFunction(&NavTestTerrainHeight);
    NavMeshCrowd* crowd = GetNavMeshManagerPtr()->GetCrowd();
    ASSERT_NE(crowd, nullptr);
    JobScheduler scheduler(8, 4);
    crowd->SetJobScheduler(&scheduler);
    // 120 agents in rows of 12, enough for the update to be split into more than one job.
    for (int i = 0; i < 120; ++i) {
        const float p[3] = {2.0f + (i % 12) * 1.5f, 0, 2.0f + (i / 12) * 1.5f};
        int h = -1;
        ASSERT_TRUE(crowd->AddAgent(p, CrowdAgentParams(), &h));
        const float t[3] = {38.0f - (i % 12) * 1.2f, 0, 38.0f - (i / 12) * 1.2f};
        PolyRef ref = 0;
        float nearest[3];
        crowd->GetQuery()->FindNearestPoly(t, crowd->GetQueryExtents(), crowd->GetFilter(h), &ref, nearest);
        ASSERT_TRUE(crowd->RequestMoveTarget(h, ref, nearest));
    }
    Step(20);
    // Confirms that the update was split; a single job would not exercise lookups from several
    // threads.
    EXPECT_GT(crowd->GetLastJobCount(), 1);
    EXPECT_NEAR(crowd->GetAgent(0).npos[1], 0.3f, 1e-4f);  // the terrain's height, not the detail mesh's
    // The crowd belongs to the manager and outlives this local scheduler, so the pointer is taken
    // back before the scheduler is destroyed.
    crowd->SetJobScheduler(nullptr);
    SetNavMeshTerrainHeightFunction(nullptr);
}

namespace {

// Stands in for the renderers' local-bounds query: one object has a box (centre, extents).
Morva::GameObject* s_NavBoundedObject = nullptr;
Vector3f s_NavBoundsCenter, s_NavBoundsExtents;

// Recognises the object by address. For others it returns false and leaves the outputs untouched,
// which stands for an object without bounds.
bool NavTestLocalBounds(Morva::GameObject& gameObject, float center[3], float extents[3]) {
    if (&gameObject != s_NavBoundedObject) return false;
    for (int i = 0; i < 3; ++i) {
        center[i] = s_NavBoundsCenter[i];
        extents[i] = s_NavBoundsExtents[i];
    }
    return true;
}

}  // namespace

// New agents and obstacles enclose the object's local box measured from the pivot (the larger of the
// x and z reaches; twice the top); the agent stands on its base offset. Without bounds the defaults
// apply, and a carving box falls back to the obstacle's own radius and height.
TEST_F(NavigationWorld, NewAgentsAndObstaclesAreSizedFromTheObjectsLocalBounds) {
    // Installed globally and removed at the end of the test. No mesh is loaded here, so sizing
    // does not depend on joining a crowd.
    SetObjectLocalBoundsQuery(&NavTestLocalBounds);
    s_NavBoundsCenter = Vector3f(0.25f, 0.5f, -0.1f);
    s_NavBoundsExtents = Vector3f(0.5f, 1.5f, 1.0f);

    // The bounded object is set before the component is added, because the sizes are taken at that
    // moment.
    Morva::GameObject* agentObject = s_NavBoundedObject = MakeObject("agent", Vector3f(5, 0, 5));
    NavMeshAgent* agent = Add<NavMeshAgent>(agentObject);
    EXPECT_FLOAT_EQ(agent->m_Radius, 0.9f);  // z: -0.1 + 1 beats x: 0.25 + 0.5
    // The box top is at 0.5 + 1.5 = 2: twice that is the height, and the top itself is the base
    // offset.
    EXPECT_FLOAT_EQ(agent->m_Height, 4.0f);
    EXPECT_FLOAT_EQ(agent->m_BaseOffset, 2.0f);

    Morva::GameObject* obstacleObject = s_NavBoundedObject = MakeObject("obstacle", Vector3f(9, 0, 9));
    NavMeshObstacle* obstacle = Add<NavMeshObstacle>(obstacleObject);
    EXPECT_FLOAT_EQ(obstacle->m_Radius, 0.9f);
    EXPECT_FLOAT_EQ(obstacle->m_Height, 4.0f);
    float matrix[16];
    Vector3f extents, boundsMin, boundsMax;
    obstacle->ComputeCarveShape(matrix, extents, boundsMin, boundsMax);
    EXPECT_EQ(extents, s_NavBoundsExtents);
    // The pivot (9, 0, 9) minus the extents (0.5, 1.5, 1); the maximum adds them.
    EXPECT_EQ(boundsMin, Vector3f(8.5f, -1.5f, 8));
    EXPECT_EQ(boundsMax, Vector3f(9.5f, 1.5f, 10));

    // An object whose box lies below its pivot gets the smallest sizes, not negative ones.
    s_NavBoundsCenter = Vector3f(-2, -3, -2);
    s_NavBoundsExtents = Vector3f(1, 1, 1);
    Morva::GameObject* sunkenObject = s_NavBoundedObject = MakeObject("sunken", Vector3f(20, 0, 20));
    NavMeshAgent* sunken = Add<NavMeshAgent>(sunkenObject);
    // x and z reach only -2 + 1 = -1 and the top is at -3 + 1 = -2, so radius and height fall to
    // the minimum. The base offset is not clamped and stays -2.
    EXPECT_FLOAT_EQ(sunken->m_Radius, 1e-5f);
    EXPECT_FLOAT_EQ(sunken->m_Height, 1e-5f);
    EXPECT_FLOAT_EQ(sunken->m_BaseOffset, -2.0f);

    s_NavBoundedObject = nullptr;
    NavMeshAgent* plainAgent = Add<NavMeshAgent>(MakeObject("plain agent", Vector3f(3, 0, 3)));
    EXPECT_FLOAT_EQ(plainAgent->m_Radius, 0.5f);
    EXPECT_FLOAT_EQ(plainAgent->m_Height, 2.0f);
    EXPECT_FLOAT_EQ(plainAgent->m_BaseOffset, 0.0f);
    NavMeshObstacle* plainObstacle = Add<NavMeshObstacle>(MakeObject("plain obstacle", Vector3f(12, 0, 12)));
    EXPECT_FLOAT_EQ(plainObstacle->m_Radius, 0.5f);
    EXPECT_FLOAT_EQ(plainObstacle->m_Height, 2.0f);
    plainObstacle->ComputeCarveShape(matrix, extents, boundsMin, boundsMax);
    // Radius 0.5 on x and z, height 2 on y.
    EXPECT_EQ(extents, Vector3f(0.5f, 2, 0.5f));
    SetObjectLocalBoundsQuery(nullptr);
}
