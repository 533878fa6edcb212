// The pathfinding kit: a 60 x 40 ground grid with a wall (a gap in the triangles) scanned into one tile,
// paths around the wall whose corners lie on the mesh, requests snapping onto the mesh or failing, a
// rescan replacing the graph under running funnels, hostile meshes, and requests answered on a later
// frame.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/pathfinding/NavMeshGraphBuilder.h"
#include "platform/pathfinding/Pathfinding.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/rendering/Mesh.h"
#include "testsupport/EngineFrames.h"
#include "testsupport/ScriptingSetup.h"

namespace pathfindingtest {
namespace {

using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using Pathfinding::AstarPath;
using Pathfinding::Float3;
using Pathfinding::NavMeshGraphData;
using Pathfinding::Path;
using Pathfinding::RichFunnel;
using Pathfinding::RichPath;
using Pathfinding::Seeker;
using Vector3List = System::Collections::Generic::List<Vector3>;

// Collects answered paths.
class PathProbe : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("PathfindingTests", PathProbe, MorvaEngine::MonoBehaviour)
  public:
    // The claim lets a test release the path once without an error and provoke one with a second
    // release. The order of answers is the order of the callbacks.
    void OnPath(Path* path) {
        path->Claim(this);
        answers->Add(path);
    }
    // OnPath uses this without a null check, so the fixture assigns it before a request is made.
    managed::Ptr<System::Collections::Generic::List<Path*>> answers;
};
MORVA_BIND(PathProbe) { MORVA_METHOD(OnPath); }

void RegisterPathfindingWorld() {
    Pathfinding::PathfindingClasses::Register(managed::GetGameImage());
    managed::ClassList<PathProbe>::Register(managed::GetGameImage());
}

class PathfindingWorld : public ::testing::Environment {
  public:
    void SetUp() override {
        testsupport::ScriptingSetup setup;
        setup.managerClassIDs = true;
        setup.graphicsClasses = true;
        setup.registerGameClasses = &RegisterPathfindingWorld;
        testsupport::StartScriptingWorld(setup);
    }
};
// The variable exists for its initializer: it registers the environment before main, and
// googletest then runs SetUp once ahead of the tests. Googletest owns the object, so nothing here
// deletes it.
[[maybe_unused]] ::testing::Environment* const g_world = ::testing::AddGlobalTestEnvironment(new PathfindingWorld);

// A ground of 1 x 1 cells from (-30, -20) to (30, 20) on y = 0. With the wall, the cells of -1 <= x < 1 and
// z < 10 are left out. Each cell is two triangles, wound one way or the other.
struct Grid {
    std::vector<Float3> vertices;
    std::vector<int32_t> triangles;
};
// Gives 61 x 41 = 2501 vertices and, without the wall, 60 x 40 x 2 = 4800 triangles. The wall
// leaves out 2 x 30 cells, or 120 triangles, for 4680. The vertices inside the gap stay in the
// list with no triangle using them.
Grid MakeGrid(bool wall, bool clockwise) {
    Grid g;
    // Both bounds are inclusive, because 60 cells in a row need 61 corners.
    for (int z = -20; z <= 20; ++z)
        for (int x = -30; x <= 30; ++x) g.vertices.push_back(Float3{float(x), 0, float(z)});
    // Must match the order in which the vertices were pushed, x running fastest: at(-30, -20) is
    // 0, at(-30, -19) is 61 and at(0, 0) is 20 * 61 + 30 = 1250.
    auto at = [](int x, int z) { return (z + 20) * 61 + (x + 30); };
    for (int z = -20; z < 20; ++z) {
        for (int x = -30; x < 30; ++x) {
            // The cells starting at x = -1 and x = 0 cover -1 to 1, and the last one left out in z
            // runs from 9 to 10. The strip from z = 10 to 20 stays open as the way round.
            if (wall && x >= -1 && x < 1 && z < 10) continue;
            const int a = at(x, z), b = at(x + 1, z), c = at(x + 1, z + 1), d = at(x, z + 1);
            // The two branches list the same triangles with reversed corner order. Both split the
            // cell along a to c, so the pair shares that edge.
            if (clockwise)
                g.triangles.insert(g.triangles.end(), {a, d, c, a, c, b});
            else
                g.triangles.insert(g.triangles.end(), {a, b, c, a, c, d});
        }
    }
    return g;
}

// The outer limits are widened by 0.001 and the gap is narrowed by as much, so a corner exactly on
// a border counts as ground. With the wall, (1, 0, 5) passes and (0, 0, 5) does not.
bool OnGround(Float3 p, bool wall) {
    if (std::fabs(p.y) > 1e-3f || p.x < -30.001f || p.x > 30.001f || p.z < -20.001f || p.z > 20.001f) return false;
    // Inside the wall's gap (not on its border) is off the mesh.
    return !(wall && p.x > -0.999f && p.x < 0.999f && p.z < 9.999f);
}

TEST(NavMeshGraphData, PathGoesAroundTheWallWithCornersOnTheMeshEitherWinding) {
    for (bool clockwise : {false, true}) {
        SCOPED_TRACE(clockwise ? "clockwise" : "counter-clockwise");
        const Grid g = MakeGrid(true, clockwise);
        NavMeshGraphData data;
        std::string error;
        ASSERT_TRUE(data.Build(g.vertices, g.triangles, &error)) << error;
        // Together with the zero dropped count this shows that each input triangle became one
        // polygon, 4680 in this grid.
        EXPECT_EQ(data.PolygonCount(), static_cast<int>(g.triangles.size() / 3));
        EXPECT_EQ(data.DroppedTriangles(), 0);
        Pathfinding::GraphPath path;
        ASSERT_TRUE(data.FindPath(Float3{-10, 0, 0}, Float3{10, 0, 0}, &path, &error)) << error;
        // The straight line at z = 0 is blocked, so the shortest way bends at (-1, 0, 10) and (1,
        // 0, 10). With the start and the end that makes four corners.
        ASSERT_GE(path.corners.size(), 4u);
        EXPECT_NEAR(path.corners.front().x, -10, 1e-3f);
        EXPECT_NEAR(path.corners.back().x, 10, 1e-3f);
        bool passedTheWallEnd = false;
        for (const Float3& c : path.corners) {
            EXPECT_TRUE(OnGround(c, true)) << c.x << ", " << c.z;
            // Matches either end of the wall: the double fabs gives 0 for x = -1 and for x = 1.
            if (c.z >= 9.99f && std::fabs(std::fabs(c.x) - 1) < 1e-3f) passedTheWallEnd = true;
        }
        EXPECT_TRUE(passedTheWallEnd);
    }
}

TEST(NavMeshGraphData, EndsSnapOntoTheMeshWithinFiveUnits) {
    const Grid g = MakeGrid(false, false);
    NavMeshGraphData data;
    // Also covers Build with no place for a reason.
    ASSERT_TRUE(data.Build(g.vertices, g.triangles, nullptr));
    struct Case {
        Float3 end;
        bool found;
        Float3 snapped;
    };
    // The start is the centre of the ground, so only the end can make a case fail. The 4.5 and 10
    // unit cases lie on either side of the snapping limit, and NaN must fail instead of matching
    // some polygon.
    const Case cases[] = {
        {{31, 0, 5}, true, {30, 0, 5}},     // 1 beyond the edge
        {{12, 3, 4}, true, {12, 0, 4}},     // above the ground
        {{40, 0, 5}, false, {}},            // 10 beyond the edge
        {{0, 0, 24.5f}, true, {0, 0, 20}},  // 4.5 beyond the far edge
        {{NAN, 0, 0}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.end.x) + ", " + std::to_string(c.end.z));
        Pathfinding::GraphPath path;
        std::string error;
        EXPECT_EQ(data.FindPath(Float3{0, 0, 0}, c.end, &path, &error), c.found);
        if (!c.found) {
            EXPECT_EQ(error.empty(), false);
            continue;
        }
        EXPECT_NEAR(path.end.x, c.snapped.x, 1e-3f);
        EXPECT_NEAR(path.end.y, c.snapped.y, 1e-3f);
        EXPECT_NEAR(path.end.z, c.snapped.z, 1e-3f);
        // The snapped end and the last corner are separate outputs and have to agree.
        EXPECT_NEAR(path.corners.back().x, c.snapped.x, 1e-3f);
    }
}

TEST(NavMeshGraphData, HostileMeshes) {
    const std::vector<Float3> square = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
    struct Case {
        const char* what;
        std::vector<Float3> vertices;
        std::vector<int32_t> triangles;
        bool builds;
        int polygons;
        int dropped;
    };
    // One vertex more than the 65,535 allowed. The first three form a good triangle, so the count
    // is the only reason to refuse this mesh.
    std::vector<Float3> tooMany(65536, Float3{});
    tooMany[1] = {1, 0, 0};
    tooMany[2] = {0, 0, 1};
    // Two kinds of bad input are told apart. A degenerate or infinite triangle is dropped and the
    // rest still builds: in the second case three triangles give two polygons and one dropped. A
    // bad index, or an index count that is not a multiple of three, refuses the whole mesh. The
    // edge-on wall has height but covers no area seen from above.
    const Case cases[] = {
        {"a square", square, {0, 1, 2, 0, 2, 3}, true, 2, 0},
        {"a repeated corner and a vertical sliver dropped", square, {0, 1, 2, 0, 0, 3, 0, 2, 3}, true, 2, 1},
        {"a wall seen edge-on dropped", {{0, 0, 0}, {1, 0, 0}, {1, 5, 0}, {0, 0, 1}}, {0, 1, 2, 0, 1, 3}, true, 1, 1},
        {"a corner at infinity dropped",
         {{0, 0, 0}, {1, 0, 0}, {INFINITY, 0, 1}, {0, 0, 1}},
         {0, 1, 2, 0, 1, 3},
         true,
         1,
         1},
        {"an index past the vertices", square, {0, 1, 4}, false, 0, 0},
        {"a negative index", square, {0, -1, 2}, false, 0, 0},
        {"an index count not of triples", square, {0, 1, 2, 3}, false, 0, 0},
        {"nothing but degenerate triangles", square, {0, 0, 1}, false, 0, 0},
        {"no triangles", square, {}, false, 0, 0},
        {"more than 65,535 vertices", tooMany, {0, 1, 2}, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavMeshGraphData data;
        std::string error;
        EXPECT_EQ(data.Build(c.vertices, c.triangles, &error), c.builds) << error;
        EXPECT_EQ(data.IsBuilt(), c.builds);
        // The polygon and dropped counts in the table are not compared for meshes that are
        // refused.
        if (!c.builds) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(data.PolygonCount(), c.polygons);
        EXPECT_EQ(data.DroppedTriangles(), c.dropped);
    }
}

// --- The scene object, seeker and rich path ---

class PathfindingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        frames_.Start();
        frames_.Frame(0.02);
        frames_.Frame(0.02);
        // Taken after the first frames, so errors logged while starting up are not charged to the
        // test.
        errors_ = GetLogMessageCount(LogType::Error);
        auto* go = Make("A*");
        astar_ = go->AddComponent<AstarPath>();
        auto* walker = Make("Walker");
        seeker_ = walker->AddComponent<Seeker>();
        probe_ = walker->AddComponent<PathProbe>();
        probe_->answers = managed::New<System::Collections::Generic::List<Path*>>();
    }
    void TearDown() override {
        // An exact match, so a missing error fails the test just as an unexpected one does. A test
        // raises expectedErrors_ for each error it provokes. The count is read before the objects
        // are destroyed.
        EXPECT_EQ(GetLogMessageCount(LogType::Error), errors_ + expectedErrors_);
        // A test may have destroyed one of these itself, as the failure test does with the scene
        // object, so dead ones are skipped.
        for (GameObject* go : made_)
            if (managed::IsAlive(go)) MorvaEngine::Object::DestroyImmediate(go);
        frames_.Stop();
    }
    // Objects made here are remembered for TearDown, so tests need not destroy them.
    GameObject* Make(const char* name) {
        auto* go = managed::New<GameObject>(System::String::New(name));
        made_.push_back(go);
        return go;
    }
    MorvaEngine::Mesh* MeshOf(const Grid& g) {
        auto* mesh = managed::New<MorvaEngine::Mesh>();
        auto* vertices = managed::Array<Vector3>::New(static_cast<int32_t>(g.vertices.size()));
        for (size_t i = 0; i < g.vertices.size(); ++i)
            vertices->Get()[i] = Vector3{g.vertices[i].x, g.vertices[i].y, g.vertices[i].z};
        mesh->set_vertices(vertices);
        auto* triangles = managed::Array<int32_t>::New(static_cast<int32_t>(g.triangles.size()));
        for (size_t i = 0; i < g.triangles.size(); ++i) triangles->Get()[i] = g.triangles[i];
        mesh->set_triangles(triangles);
        return mesh;
    }
    // Answers go to the probe, which claims the path; a test that releases a path must name probe_
    // as the owner.
    Path* Request(Vector3 from, Vector3 to) {
        return seeker_->StartPath(from, to,
                                  managed::NewDelegate<Pathfinding::OnPathDelegate>(probe_, &PathProbe::OnPath));
    }

    testsupport::EngineFrames frames_;
    std::vector<GameObject*> made_;
    uint64_t errors_ = 0;
    uint64_t expectedErrors_ = 0;
    AstarPath* astar_ = nullptr;
    Seeker* seeker_ = nullptr;
    PathProbe* probe_ = nullptr;
};

TEST_F(PathfindingTest, RequestsAreAnsweredOnALaterFrameAndFollowedByTheFunnel) {
    // No frame has run since the component was added, so Awake must already have happened inside
    // AddComponent.
    EXPECT_EQ(AstarPath::get_active(), astar_);
    astar_->get_navmesh()->sourceMesh = MeshOf(MakeGrid(true, false));
    astar_->Scan();
    Path* path = Request(Vector3{-10, 0, 0}, Vector3{10, 0, 0});
    astar_->FlushPaths();  // the same frame: not yet
    EXPECT_EQ(probe_->answers->Count(), 0);
    // Runs the scene object's Update with a higher frame count, which lets the request through.
    frames_.Frame(0.02);
    ASSERT_EQ(probe_->answers->Count(), 1);
    EXPECT_EQ((*probe_->answers)[0], path);
    EXPECT_FALSE(path->error);
    EXPECT_GE(path->vectorPath->Count(), 4);

    auto* rich = managed::New<RichPath>();
    rich->Initialize(seeker_, path, true, false);
    // The funnel has its own copy of the corridor and end points, so the checks below do not
    // depend on the claim.
    path->Release(probe_);
    auto* funnel = managed::As<RichFunnel*>(rich->GetCurrentPart());
    ASSERT_NE(funnel, nullptr);
    auto* buffer = managed::New<Vector3List>();
    // Both start as true so that the false results below must have been written by Update.
    bool last = true, repath = true;
    // At least three corners lie ahead of the start, so asking for two cannot reach the end and
    // last must be false.
    funnel->Update(Vector3{-10, 0, 0}, buffer, 2, last, repath);
    ASSERT_EQ(buffer->Count(), 2);
    EXPECT_FALSE(last);
    EXPECT_FALSE(repath);
    // From the start the funnel hands the path's own next corners.
    EXPECT_NEAR((*buffer)[0].x, (*path->vectorPath)[1].x, 1e-3f);
    // The path's corner 0 is the start itself, so the buffer runs one behind: entry 1 matches
    // corner 2.
    EXPECT_NEAR((*buffer)[1].z, (*path->vectorPath)[2].z, 1e-3f);

    // Near the end: the end is the one corner left.
    buffer->Clear();
    // The same funnel is moved on to a point near the end, so it has to advance its place in the
    // corridor past the wall.
    funnel->Update(Vector3{9.6f, 0, 0.2f}, buffer, 2, last, repath);
    ASSERT_EQ(buffer->Count(), 1);
    EXPECT_TRUE(last);
    EXPECT_NEAR((*buffer)[0].x, 10, 1e-3f);
    // A rich path has a single funnel part, so one step finishes it.
    rich->NextPart();
    EXPECT_EQ(rich->GetCurrentPart(), nullptr);

    // A rescan replaces the graph: the old funnel asks for a new path, and a new one goes straight.
    astar_->get_navmesh()->sourceMesh = MeshOf(MakeGrid(false, false));
    // The scan releases the old data, so the funnel's weak pointer no longer locks.
    astar_->Scan();
    buffer->Clear();
    funnel->Update(Vector3{9.6f, 0, 0.2f}, buffer, 2, last, repath);
    EXPECT_TRUE(repath);
    Request(Vector3{-10, 0, 0}, Vector3{10, 0, 0});
    frames_.Frame(0.02);
    ASSERT_EQ(probe_->answers->Count(), 2);
    // With no wall the path is the start and the end alone.
    EXPECT_EQ((*probe_->answers)[1]->vectorPath->Count(), 2);
}

TEST_F(PathfindingTest, FailuresCarryTheErrorFlagAndAFailedScanKeepsTheGraph) {
    // Before any scan.
    Path* early = Request(Vector3{0, 0, 0}, Vector3{1, 0, 1});
    frames_.Frame(0.02);
    // The failure is carried by the path and not logged, so expectedErrors_ stays as it is.
    EXPECT_TRUE(early->error);

    astar_->get_navmesh()->sourceMesh = MeshOf(MakeGrid(false, false));
    astar_->Scan();
    const int32_t polygons = astar_->get_navmesh()->get_PolygonCount();
    // A mesh without a triangle fails the scan with an error; the graph stays.
    auto* broken = managed::New<MorvaEngine::Mesh>();
    auto* v = managed::Array<Vector3>::New(3);
    v->Get()[1] = Vector3{1, 0, 0};
    v->Get()[2] = Vector3{0, 0, 1};
    broken->set_vertices(v);
    astar_->get_navmesh()->sourceMesh = broken;
    astar_->Scan();
    // Scan logs the reason for the refused mesh.
    ++expectedErrors_;
    EXPECT_EQ(astar_->get_navmesh()->get_PolygonCount(), polygons);

    // The ground ends at x = 30, so this end is 10 units off and fails, while the next is 1 unit
    // off and snaps back to 30. Both are answered in the same frame, which shows that one failure
    // does not hold up the other.
    Path* far = Request(Vector3{0, 0, 0}, Vector3{40, 0, 0});
    Path* good = Request(Vector3{0, 0, 0}, Vector3{31, 0, 0});
    frames_.Frame(0.02);
    EXPECT_TRUE(far->error);
    EXPECT_NE(far->errorLog, nullptr);
    EXPECT_FALSE(good->error);
    EXPECT_NEAR(good->endPoint.x, 30, 1e-3f);

    // Releasing twice logs an error and changes nothing else.
    good->Release(probe_);
    good->Release(probe_);
    ++expectedErrors_;

    // A rich path of a failed path has no part.
    auto* rich = managed::New<RichPath>();
    rich->Initialize(seeker_, far, true, false);
    EXPECT_EQ(rich->GetCurrentPart(), nullptr);

    // Waiting requests hear an error when the scene object goes.
    Path* waiting = Request(Vector3{0, 0, 0}, Vector3{1, 0, 1});
    // No frame runs between the request and the check, so the answer has to come from OnDestroy.
    // The probe sits on the walker, a different object, and can still be called.
    MorvaEngine::Object::DestroyImmediate(astar_->get_gameObject());
    EXPECT_TRUE(waiting->error);
    EXPECT_EQ(AstarPath::get_active(), nullptr);
    // With no scene object a request fails at once.
    Path* none = Request(Vector3{0, 0, 0}, Vector3{1, 0, 1});
    EXPECT_TRUE(none->error);
    // The seeker logs this failure as well as flagging the path, unlike the waiting request above,
    // which is only flagged.
    ++expectedErrors_;
}

}  // namespace
}  // namespace pathfindingtest
