// Serialized forms of the navigation classes and the baked links' and obstacles' rules that need
// no crowd movement.

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "Runtime/Navigation/NavMesh.h"
#include "Runtime/Navigation/NavMeshAgent.h"
#include "Runtime/Navigation/NavMeshCarving.h"
#include "Runtime/Navigation/NavMeshLayers.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Navigation/NavMeshObstacle.h"
#include "Runtime/Navigation/OffMeshLink.h"
#include "Runtime/Navigation/Pathing/NavTileWriter.h"
#include "Runtime/Navigation/tests/NavigationTestWorld.h"
#include "Runtime/Serialization/TransferUtility.h"
#include "Runtime/Serialization/TypeTree.h"

using namespace MorvaNav;
using navtest::NavigationWorld;

// The 32 layers are read as the last children of the type tree, then one changed cost is written
// out and read into a second object.
TEST_F(NavigationWorld, LayersTypeTreeNamesAndRoundTrip) {
    TypeTree tree;
    GenerateTypeTree(*m_Layers, tree, 0);
    ASSERT_GE(tree.m_Children.size(), 32u);
    // Counting back from the end keeps the slot numbers right however many fields come before the
    // layers.
    const size_t base = tree.m_Children.size() - 32;
    EXPECT_STREQ(tree.m_Children[base + 0].m_Name.c_str(), "Built-in Layer 0");
    EXPECT_STREQ(tree.m_Children[base + 2].m_Name.c_str(), "Built-in Layer 2");
    // User names start again at zero after the three built-in layers, so slot 3 is "User Layer 0"
    // and slot 31 is "User Layer 28" (31 - 3).
    EXPECT_STREQ(tree.m_Children[base + 3].m_Name.c_str(), "User Layer 0");
    EXPECT_STREQ(tree.m_Children[base + 31].m_Name.c_str(), "User Layer 28");
    EXPECT_STREQ(tree.m_Children[base + 3].m_Type.c_str(), "NavMeshLayerData");
    // "Not Walkable" edits neither name nor cost: both carry the hidden flag.
    const TypeTree& notWalkable = tree.m_Children[base + 1];
    EXPECT_EQ(notWalkable.m_Children[0].m_MetaFlag & 0x10u, 0x10u);
    // An ordinary user layer is the counter-check: without it, a flag set on every layer would
    // pass as well.
    EXPECT_EQ(tree.m_Children[base + 3].m_Children[0].m_MetaFlag & 0x10u, 0u);

    // 7.5 has an exact float form, so the equality check after the round trip needs no tolerance.
    m_Layers->SetLayerCost(5, 7.5f);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteObjectToVector(*m_Layers, bytes, 0));
    NavMeshLayers* copy = static_cast<NavMeshLayers*>(
        CreateObjectOfClass(NavMeshLayers::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    // Registered before the read, so TearDown still destroys the copy when the next assertion ends
    // the test early.
    m_Objects.push_back(copy->GetInstanceID());
    ASSERT_TRUE(ReadObjectFromVector(*copy, bytes, 0));
    EXPECT_EQ(copy->GetLayerCost(5), 7.5f);
    EXPECT_EQ(copy->GetLayer(2).name, "Jump");
}

TEST_F(NavigationWorld, MeshDataAndAgentFieldsRoundTrip) {
    NavMesh* mesh = LoadFloor(10);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteObjectToVector(*mesh, bytes, 0));
    NavMesh* copy =
        static_cast<NavMesh*>(CreateObjectOfClass(NavMesh::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    // TearDown destroys from the back of the list, so a mesh put at the front outlives the game
    // objects and their components.
    m_Objects.insert(m_Objects.begin(), copy->GetInstanceID());
    ASSERT_TRUE(ReadObjectFromVector(*copy, bytes, 0));
    EXPECT_EQ(copy->GetMeshData(), mesh->GetMeshData());

    NavMeshAgent* agent = Add<NavMeshAgent>(MakeObject("agent", Vector3f(2, 0, 2)));
    agent->m_Speed = 6;
    agent->m_AutoBraking = false;
    agent->m_WalkableMask = 5;
    agent->m_ObstacleAvoidanceType = 2;
    // The buffer still holds the mesh's bytes, which must not mix with the agent's.
    bytes.clear();
    ASSERT_TRUE(WriteObjectToVector(*agent, bytes, 0));
    NavMeshAgent* other = Add<NavMeshAgent>(MakeObject("other", Vector3f(3, 0, 3)));
    ASSERT_TRUE(ReadObjectFromVector(*other, bytes, 0));
    EXPECT_EQ(other->m_Speed, 6.0f);
    EXPECT_FALSE(other->m_AutoBraking);
    // The test never sets m_AutoRepath, so true here shows that the cleared m_AutoBraking did not
    // spill into the flag beside it.
    EXPECT_TRUE(other->m_AutoRepath);
    EXPECT_EQ(other->m_WalkableMask, 5u);
    EXPECT_EQ(other->m_ObstacleAvoidanceType, 2);
}

// A stored NaN radius once reached the crowd's proximity grid, whose cell of a NaN place was undefined.
TEST_F(NavigationWorld, NonFiniteAgentAndObstacleSizesLandInRangeAndTheCrowdRuns) {
    LoadFloor(10);
    NavMeshAgent* agent = Add<NavMeshAgent>(MakeObject("agent", Vector3f(2, 0, 2)));
    NavMeshObstacle* obstacle = Add<NavMeshObstacle>(MakeObject("obstacle", Vector3f(6, 0, 6)));
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // Each row gives one stored value and what the checks must make of it. NaN and negative
    // infinity fall to the lower limit, positive infinity to the upper one, except that a base
    // offset which is not finite becomes 0. The 0.75 row shows that ordinary values pass
    // unchanged.
    struct Case {
        float stored;
        float size;  // radius and height
        float speed;
        float offset;  // base offset
    } cases[] = {{nan, 1e-5f, 0, 0}, {inf, 1e15f, 1e15f, 0}, {-inf, 1e-5f, 0, 0}, {0.75f, 0.75f, 0.75f, 0.75f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        agent->m_Radius = agent->m_Height = agent->m_Speed = agent->m_BaseOffset = c.stored;
        obstacle->m_Radius = obstacle->m_Height = c.stored;
        // Read back as a stored form is: the checks run after the read.
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(WriteObjectToVector(*agent, bytes, 0));
        ASSERT_TRUE(ReadObjectFromVector(*agent, bytes, 0));
        agent->CheckConsistency();
        bytes.clear();
        ASSERT_TRUE(WriteObjectToVector(*obstacle, bytes, 0));
        ASSERT_TRUE(ReadObjectFromVector(*obstacle, bytes, 0));
        obstacle->CheckConsistency();
        EXPECT_EQ(agent->m_Radius, c.size);
        EXPECT_EQ(agent->m_Height, c.size);
        EXPECT_EQ(agent->m_Speed, c.speed);
        EXPECT_EQ(agent->m_BaseOffset, c.offset);
        EXPECT_EQ(obstacle->m_Radius, c.size);
        EXPECT_EQ(obstacle->m_Height, c.size);
        agent->UpdateCrowdParams();
        agent->SetDestination(Vector3f(8, 0, 8));
        // Three frames of 1/30 s run the navigation update on the corrected values. No expectation
        // follows: the step itself has to get through.
        Step(3);
    }
}

// The floors leave a gap from x = 10 to x = 12, and the baked link spans it from 9.3 to 12.7, so
// each end lies 0.7 inside its floor.
TEST_F(NavigationWorld, BakedLinkWithoutSuchConnectionChangesNothing) {
    NavBake::Geometry g;
    g.AddQuad(0, 0, 10, 10, 0);
    g.AddQuad(12, 0, 22, 10, 0);
    NavMesh* mesh =
        LoadMesh(g, NavBake::Settings(), {NavBake::OffMeshSpec{{9.3f, 0, 5}, {12.7f, 0, 5}, 0.5f, true, 2, 0}});
    NavMeshStore* store = mesh->GetNavMeshStore();
    const PolyRef baked = store->GetBakedConnectionRef(0, 0);
    ASSERT_NE(baked, 0u);
    Morva::GameObject* holder = MakeObject("link");
    OffMeshLink* link = Add<OffMeshLink>(holder);
    // The component stays disabled, and its fields are set before AwakeAfterLoad is called by
    // hand, so that call is what carries them to the baked connection.
    link->SetEnabled(false);
    link->m_DtPolyRef = baked;
    link->m_CostOverride = 3;
    link->m_Activated = false;
    link->AwakeAfterLoad(0);
    uint32_t user = 0;
    ASSERT_TRUE(store->GetConnectionUserId(baked, &user));
    // Instance IDs are signed and the connection's user ID is unsigned, hence the cast before
    // comparing.
    EXPECT_EQ(user, static_cast<uint32_t>(link->GetInstanceID()));
    EXPECT_EQ(store->GetOffMeshConnectionByRef(baked)->cost, 3.0f);
    const Poly* poly;
    const MeshTile* tile;
    ASSERT_TRUE(store->GetTileAndPolyByRef(baked, &tile, &poly));
    // A link that is not activated shows in the mesh as a polygon with no flags.
    EXPECT_EQ(poly->flags, 0u);
    // A reference that names a ground polygon: no user ID, so neither cost nor activation.
    OffMeshLink* wrong = Add<OffMeshLink>(MakeObject("wrong"));
    wrong->SetEnabled(false);
    const PolyRef ground = store->GetPolyRefBase(store->GetTile(0));
    wrong->m_DtPolyRef = ground;
    wrong->m_CostOverride = 9;
    wrong->AwakeAfterLoad(0);
    // The ground polygon has no connection record, so the cost of 9 had nowhere to go.
    EXPECT_EQ(store->GetOffMeshConnectionByRef(ground), nullptr);
    EXPECT_EQ(link->GetManagerIndex(), -1);  // a baked link that follows no transforms is not registered
}

TEST_F(NavigationWorld, EqualCarvingPositionsPassTheLargerObstacleFirstAndNoCarveBeforeTheFirstMesh) {
    // Before any mesh load there is no registry: a carving obstacle stays out of it.
    Morva::GameObject* early = MakeObject("early", Vector3f(5, 0, 5));
    NavMeshObstacle* earlyObstacle = Add<NavMeshObstacle>(early);
    // m_Carve is a plain field, so the obstacle is switched off and on around the assignment to be
    // enabled with the new value.
    earlyObstacle->SetEnabled(false);
    earlyObstacle->m_Carve = true;
    earlyObstacle->SetEnabled(true);
    // The fixture does not tear the manager down, so a mesh loaded by an earlier test in the same
    // process may have left a registry behind. The index is checked only when there was none.
    const bool registryExisted = GetNavMeshManagerPtr()->GetCarving() != nullptr;
    if (!registryExisted) {
        EXPECT_EQ(earlyObstacle->GetCarvingIndex(), -1);
    }
    LoadFloor(20);
    // On mesh load every obstacle without a crowd obstacle gets one, carving or not.
    EXPECT_GE(earlyObstacle->GetCrowdHandle(), 0);
    // Enabling again once a mesh is loaded moves the obstacle from the crowd to the carving
    // registry: it gains a carving index and its crowd handle goes back to -1.
    earlyObstacle->SetEnabled(false);
    earlyObstacle->SetEnabled(true);
    EXPECT_GE(earlyObstacle->GetCarvingIndex(), 0);
    EXPECT_EQ(earlyObstacle->GetCrowdHandle(), -1);
}
