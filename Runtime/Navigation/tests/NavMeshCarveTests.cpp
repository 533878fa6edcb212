// Carving: obstacle planes, clipping and re-tessellation, merges, the carved-tile writer and its
// limits, and the registry driven by obstacles in the manager's update.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Navigation/NavMesh.h"
#include "Runtime/Navigation/NavMeshCarve.h"
#include "Runtime/Navigation/NavMeshCarving.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Navigation/NavMeshObstacle.h"
#include "Runtime/Navigation/Pathing/NavTileWriter.h"
#include "Runtime/Navigation/tests/NavigationTestWorld.h"

using namespace MorvaNav;
using navtest::NavigationWorld;

namespace {

// Writes a matrix whose axes are stored one after another: m[0..2] is where the box's x axis
// points, m[4..6] y, m[8..10] z, and m[12..14] the position. The planes test relies on this layout
// when it zeroes m[0..2] to flatten one axis.
void CarveTestMatrix(float* m, float yawDegrees, const Vector3f& t) {
    const float a = yawDegrees * 3.14159265f / 180.0f;
    const float c = std::cos(a), s = std::sin(a);
    const float values[16] = {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, t.x, t.y, t.z, 1};
    std::memcpy(m, values, sizeof(values));
}

// One 10 x 10 square polygon tile (two detail triangles), optionally with two off-mesh connections.
std::vector<uint8_t> SquareTile(int connections = 0) {
    TileWriterInput in;
    in.header.walkableHeight = 2;
    in.header.walkableRadius = 0.5f;
    in.header.walkableClimb = 0.5f;
    const float bmin[3] = {0, 0, 0}, bmax[3] = {10, 1, 10};
    std::memcpy(in.header.bmin, bmin, sizeof(bmin));
    std::memcpy(in.header.bmax, bmax, sizeof(bmax));
    // Corner order matters: edge k runs from corner k to corner k + 1, so edge 2 is the x = 10
    // border, walked from z = 10 down to z = 0. The portal check in the carving test depends on
    // that direction.
    in.verts = {0, 0, 0, 0, 0, 10, 10, 0, 10, 10, 0, 0};
    Poly p{};
    p.vertCount = 4;
    for (int i = 0; i < 4; ++i) p.verts[i] = static_cast<uint16_t>(i);
    p.flags = 1;
    in.polys.push_back(p);
    in.detailMeshes.push_back(PolyDetail{0, 0, 0, 2});
    // Both triangles fan out from corner 0 and index the polygon's own four corners, so no extra
    // detail vertices are needed.
    in.detailTris = {DetailTri{{0, 1, 2}, 0}, DetailTri{{0, 2, 3}, 0}};
    for (int i = 0; i < connections; ++i) {
        Poly link{};
        link.SetArea(2);
        link.flags = 4;
        in.offMeshPolys.push_back(link);
        // Connections cross the square from x = 1 to x = 9 at z = 2 and z = 8, clear of a hole cut
        // around the centre. A third one would land at z = 14, outside the tile.
        const float z = 2.0f + 6.0f * i;
        const float ends[6] = {1, 0, z, 9, 0, z};
        in.offMeshVerts.insert(in.offMeshVerts.end(), ends, ends + 6);
        OffMeshConnection con{};
        std::memcpy(con.pos, ends, sizeof(ends));
        con.rad = 0.5f;
        con.cost = -1;
        con.side = kInternalSide;
        in.offMeshCons.push_back(con);
    }
    int size = 0;
    uint8_t* data = WriteTileData(in, &size);
    // The writer's buffer is copied before NavFree releases it, so callers get a vector that owns
    // its bytes.
    std::vector<uint8_t> out(data, data + size);
    NavFree(data);
    return out;
}

// Sums the ground polygons' areas in the xz plane. Stopping at offMeshBase leaves out the
// connection polygons, which follow the ground ones. The uncarved square gives two fan triangles
// of 50 each, 100 in all.
float TileArea(const MeshTile* tile) {
    float area = 0;
    for (int i = 0; i < tile->header->offMeshBase; ++i) {
        const Poly& p = tile->polys[i];
        for (int k = 1; k + 1 < p.vertCount; ++k) {
            const float* a = &tile->verts[p.verts[0] * 3];
            const float* b = &tile->verts[p.verts[k] * 3];
            const float* c = &tile->verts[p.verts[k + 1] * 3];
            // Half the cross product of two triangle sides; the absolute value makes the result
            // independent of winding.
            area += 0.5f * std::fabs((b[0] - a[0]) * (c[2] - a[2]) - (c[0] - a[0]) * (b[2] - a[2]));
        }
    }
    return area;
}

// Keeps the serialized set next to the store built from it, because a test later restores a carved
// slot from these original bytes.
struct SquareStore {
    std::vector<uint8_t> set;
    NavMeshStore store;
    explicit SquareStore(int connections = 0, int maxPolys = 1 << 13) {
        const std::vector<uint8_t> tile = SquareTile(connections);
        const float origin[3] = {0, 0, 0};
        // Finds the smallest bit count that can number maxPolys polygons: 8192 gives 13, 16384
        // gives 14. The tile's reference below then has just the bit above those set.
        int polyBits = 0;
        while ((1 << polyBits) < maxPolys) ++polyBits;
        set = WriteMeshSet(origin, 10, 10, 1, maxPolys, {{1u << polyBits, tile.data(), static_cast<int>(tile.size())}});
        // EXPECT rather than ASSERT, because a fatal assertion returns from the function and
        // cannot be used in a constructor.
        EXPECT_TRUE(StatusSucceeded(store.InitFromSet(set.data(), set.size())));
    }
};

}  // namespace

TEST(NavMeshCarve, AlignedBoxHasSixPlanesTurnedBoxAddsBevels) {
    const float center[3] = {5, 0.5f, 5};
    float m[16];
    // Room for the six faces and up to three bevel pairs.
    CarvePlane planes[12];
    CarveTestMatrix(m, 0, Vector3f(5, 0, 5));
    EXPECT_EQ(BuildCarvePlanes(m, Vector3f(1, 1, 1), Vector3f(4, -1, 4), Vector3f(6, 1, 6), center, 0.5f, 2, planes),
              6);
    // Turned by 45 degrees, a half-size of 1 reaches about 1.41 along x and z, hence bounds of 5 -
    // 1.4 and 5 + 1.4.
    CarveTestMatrix(m, 45, Vector3f(5, 0, 5));
    EXPECT_EQ(BuildCarvePlanes(m, Vector3f(1, 1, 1), Vector3f(3.6f, -1, 3.6f), Vector3f(6.4f, 1, 6.4f), center, 0.5f, 2,
                               planes),
              10);  // the x and z bevel pairs, not the y pair
    // Bevels follow the six face planes, so they start at index 6: -x, +x, then -z.
    EXPECT_EQ(planes[6].n[0], -1.0f);
    EXPECT_EQ(planes[7].n[0], 1.0f);
    EXPECT_EQ(planes[8].n[2], -1.0f);
    // A flattened axis makes the obstacle degenerate.
    m[0] = m[1] = m[2] = 0;
    // The bounds passed here are still a proper box, so the zero count comes from the matrix
    // alone.
    EXPECT_EQ(BuildCarvePlanes(m, Vector3f(1, 1, 1), Vector3f(4, -1, 4), Vector3f(6, 1, 6), center, 0.5f, 2, planes),
              0);
}

TEST(NavMeshCarve, MergesConvexPairsAndRefusesSevenVerticesAndFlatCorners) {
    // Points wound as the tiles store them (corners with a positive cross value).
    const CarveMesh::Points a = {0, 0, 0, 0, 0, 1, 1, 0, 1};
    // Shares the edge between (0, 0) and (1, 1) with a, walked the opposite way. Two shared
    // corners drop out: 3 + 3 - 2 = 4 corners, or 12 floats.
    const CarveMesh::Points b = {0, 0, 0, 1, 0, 1, 1, 0, 0};
    CarveMesh::Points merged;
    ASSERT_TRUE(TryMergePolygons(a, b, merged));
    EXPECT_EQ(merged.size(), 12u);
    // Three collinear corners: the merge would make a corner of cross value 0.
    const CarveMesh::Points c = {0, 0, 0, 0, 0, 1, 1, 0, 1};
    // Joined to c, the corner at the origin would sit between (0, -1) and (0, 1), all on the line
    // x = 0.
    const CarveMesh::Points d = {0, 0, 0, 1, 0, 1, 0, 0, -1};
    EXPECT_FALSE(TryMergePolygons(c, d, merged));
    // A hexagon and a triangle sharing an edge would give 7 vertices.
    const CarveMesh::Points hex = {0, 0, 0, 0, 0, 1, 1, 0, 2, 2, 0, 2, 3, 0, 1, 3, 0, 0};
    // Every corner of this union would still be convex, so only the count, 6 + 3 - 2 = 7, can
    // cause the refusal.
    const CarveMesh::Points tri = {0, 0, 0, 3, 0, 0, 1.5f, 0, -1};
    EXPECT_FALSE(TryMergePolygons(hex, tri, merged));
    const CarveMesh::Points quad = {0, 0, 0, 0, 0, 1, 1, 0, 1, 1, 0, 0};
    const CarveMesh::Points triB = {0, 0, 0, 1, 0, 0, 0.5f, 0, -1};
    EXPECT_TRUE(TryMergePolygons(quad, triB, merged));
    // 4 + 3 - 2 = 5 corners. The output vector still held earlier points, so the size also shows
    // that a merge replaces its contents instead of appending.
    EXPECT_EQ(merged.size() / 3, 5u);
}

TEST(NavMeshCarve, CarvingCutsAHoleWritesPortalsAndKeepsConnections) {
    SquareStore s(2);
    const MeshTile* tile = s.store.GetTile(0);
    float m[16];
    CarveTestMatrix(m, 0, Vector3f(5, 0, 5));
    const Vector3f ext(1, 1, 1), bmin(4, -1, 4), bmax(6, 1, 6);
    ASSERT_TRUE(CarveNavMeshTile(tile, s.store, 1, m, &ext, &bmin, &bmax));
    // Looked up again because the carve has rewritten the slot.
    tile = s.store.GetTile(0);
    ASSERT_NE(tile->header, nullptr);
    EXPECT_EQ(tile->header->offMeshConCount, 2);
    EXPECT_EQ(tile->header->bvNodeCount, 0);
    // Connection polygons must stay behind the ground polygons, however many pieces the carve
    // produced.
    EXPECT_EQ(tile->header->offMeshBase, tile->header->polyCount - 2);
    // The 2 x 2 box grows by 0.5 on each side to 3 x 3, which removes 9 of the 100 units.
    EXPECT_NEAR(TileArea(tile), 100.0f - 9.0f, 1e-3f);  // the box grown by the walkable radius
    // No polygon covers the centre; the borders are portals.
    NavMeshQuery q;
    q.Init(&s.store, 256);
    const float centre[3] = {5, 0, 5}, small[3] = {0.5f, 1, 0.5f};
    PolyRef ref = 0;
    float nearest[3];
    q.FindNearestPoly(centre, small, QueryFilter(), &ref, nearest);
    // The hole's edge is 1.5 from the centre, beyond the 0.5 search box. If a polygon is returned
    // anyway, its nearest point must lie on or past that edge; 1.4 leaves room for rounding.
    EXPECT_TRUE(ref == 0 || std::fabs(nearest[0] - 5) + std::fabs(nearest[2] - 5) > 1.4f);
    int maxXPortals = 0;
    for (int i = 0; i < tile->header->offMeshBase; ++i) {
        const Poly& p = tile->polys[i];
        for (int k = 0; k < p.vertCount; ++k) {
            const float* a = &tile->verts[p.verts[k] * 3];
            const float* b = &tile->verts[p.verts[(k + 1) % p.vertCount] * 3];
            if (std::fabs(a[0] - 10) < 0.01f && std::fabs(b[0] - 10) < 0.01f) {
                // A piece on the x = 10 border keeps the square's direction, towards smaller z,
                // and carries 0x8000 there; an edge running the other way would carry 0.
                EXPECT_EQ(p.neis[k], b[2] < a[2] ? 0x8000 : 0);
                maxXPortals += p.neis[k] == 0x8000 ? 1 : 0;
            }
        }
        // Carved pieces carry fan detail triangles with the boundary edge flags.
        const PolyDetail& pd = tile->detailMeshes[i];
        EXPECT_EQ(pd.triCount, p.vertCount - 2);
        if (p.vertCount == 3) {
            // Each side has its own bit pair, and 1 marks a boundary side: 1 + 4 + 16 = 21 when
            // all three sides are polygon edges.
            EXPECT_EQ(tile->detailTris[pd.triBase].flags, 21);
        }
        if (p.vertCount == 4) {
            // The diagonal of a quad's fan is no boundary: triangle 0, 1, 2 has it as its last
            // side (1 + 4 = 5), triangle 0, 2, 3 as its first (4 + 16 = 20).
            EXPECT_EQ(tile->detailTris[pd.triBase].flags, 5);
            EXPECT_EQ(tile->detailTris[pd.triBase + 1].flags, 20);
        }
    }
    // Makes sure the loop really met a portal, since its edge check passes silently when no edge
    // lies on the border.
    EXPECT_GE(maxXPortals, 1);
    // Restoring the slot brings the square back with a new salt.
    const TileRef before = s.store.GetTileRef(tile);
    ASSERT_TRUE(StatusSucceeded(s.store.RestoreTile(s.set.data(), s.set.size(), 0)));
    // The square and its two connections.
    EXPECT_EQ(s.store.GetTile(0)->header->polyCount, 3);
    EXPECT_NE(s.store.GetTileRef(s.store.GetTile(0)), before);
}

TEST(NavMeshCarve, PolygonInsideTheObstacleIsRemovedAndTouchingOneKept) {
    SquareStore s;
    float m[16];
    CarveTestMatrix(m, 0, Vector3f(5, 0, 5));
    const Vector3f big(8, 1, 8), bmin(-3, -1, -3), bmax(13, 1, 13);
    ASSERT_TRUE(CarveNavMeshTile(s.store.GetTile(0), s.store, 1, m, &big, &bmin, &bmax));
    // The tile keeps its header even with no polygons left, so the slot stays occupied.
    EXPECT_EQ(s.store.GetTile(0)->header->polyCount, 0);
    // An obstacle whose grown face lies on the border only touches: the polygon keeps its whole area.
    SquareStore t;
    CarveTestMatrix(m, 0, Vector3f(12, 0, 5));
    // The box starts at 12 - 1.5 = 10.5; grown by 0.5, its face falls exactly on x = 10.
    const Vector3f ext(1.5f, 1, 1), tmin(10.5f, -1, 4), tmax(13.5f, 1, 6);
    EXPECT_FALSE(CarveNavMeshTile(t.store.GetTile(0), t.store, 1, m, &ext, &tmin, &tmax));
    const float area = TileArea(t.store.GetTile(0));
    EXPECT_NEAR(area, 100.0f, 1e-3f);
}

TEST(NavMeshCarve, WriterRefusesMoreThan4096Polygons) {
    // The store allows 16384 polygons, so the refusal at 4097 comes from the writer's own limit.
    SquareStore s(0, 1 << 14);
    const MeshTile* tile = s.store.GetTile(0);
    const float center[3] = {5, 0.5f, 5};
    for (int count : {4096, 4097}) {
        CarveMesh mesh(1.0f / 1024);
        for (int i = 0; i < count; ++i) {
            // Triangles of side 0.05 on a 0.1 grid, 64 to a row, share no vertices. The 4097th
            // opens row 64 at z = 2.4.
            const float x = static_cast<float>(i % 64) * 0.1f - 4, z = static_cast<float>(i / 64) * 0.1f - 4;
            mesh.AddPolygon(CarveMesh::Points{x, 0, z, x, 0, z + 0.05f, x + 0.05f, 0, z}, 0);
        }
        mesh.Finalize();
        int size = 0;
        navtest::CapturedLogs().clear();
        uint8_t* data = BuildCarvedTileData(mesh, tile, center, 1 << 14, &size);
        if (count == 4096) {
            ASSERT_NE(data, nullptr);
            NavFree(data);
        } else {
            EXPECT_EQ(data, nullptr);
        }
    }
}

TEST_F(NavigationWorld, CarvingObstacleCutsTheMeshAndMovesPastItsThreshold) {
    NavBake::Geometry g;
    g.AddQuad(0, 0, 20, 20, 0);
    LoadMesh(g);
    Morva::GameObject* go = MakeObject("wall", Vector3f(10, 0, 10));
    go->GetTransform()->SetLocalScale(Vector3f(1, 1, 1));
    NavMeshObstacle* obstacle = Add<NavMeshObstacle>(go);
    // Disabled while its fields change, so that enabling registers it with the final values. As a
    // carver it joins the carving registry and gets no crowd handle.
    obstacle->SetEnabled(false);
    obstacle->m_Carve = true;
    obstacle->m_Radius = 1;
    obstacle->m_MoveThreshold = 0.5f;
    obstacle->SetEnabled(true);
    EXPECT_EQ(obstacle->GetCrowdHandle(), -1);
    EXPECT_GE(obstacle->GetCarvingIndex(), 0);
    NavMeshCarving* carving = GetNavMeshManagerPtr()->GetCarving();
    Step(1);
    EXPECT_EQ(carving->GetRestoredTileCount(), 1);
    const NavMeshQuery* q = m_Settings->GetNavMesh()->GetQuery();
    // Casts a ray along constant z from x = 2 to x = 18, starting at the point snapped to the
    // mesh; t below 1 means a wall stopped it.
    auto blocked = [&](float z) {
        const float a[3] = {2, 0, z}, b[3] = {18, 0, z}, ext[3] = {1, 2, 1};
        PolyRef ref = 0;
        float p[3];
        q->FindNearestPoly(a, ext, QueryFilter(), &ref, p);
        RaycastHit hit;
        q->Raycast(ref, p, b, QueryFilter(), 0, &hit);
        return hit.t < 1.0f;
    };
    EXPECT_TRUE(blocked(10));
    EXPECT_FALSE(blocked(16));
    // Small moves accumulate against the pose the carve was made at.
    go->GetTransform()->SetPosition(Vector3f(10, 0, 10.3f));
    Step(1);
    // The count covers only the latest update: 0.3 is below the 0.5 threshold, so no tile was
    // touched.
    EXPECT_EQ(carving->GetRestoredTileCount(), 0);
    // Only 0.3 from the previous position, but 0.6 from the carved pose at z = 10, which exceeds
    // 0.5.
    go->GetTransform()->SetPosition(Vector3f(10, 0, 10.6f));
    Step(1);
    EXPECT_EQ(carving->GetRestoredTileCount(), 1);
    // Disabled, its area comes back at the next update.
    obstacle->SetEnabled(false);
    Step(1);
    EXPECT_EQ(carving->GetRestoredTileCount(), 1);
    EXPECT_FALSE(blocked(10));
}
