// Cooking meshes into the kit's streams and the mesh collider over them: welding and the doubled
// single triangle, mirrored winding, refused topologies and indices, stream growth and reads, shared
// and privately cooked kit meshes, and what a mesh's deletion does to its colliders.
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshFilter.h"
#include "Runtime/Physics/CollisionMeshData.h"
#include "Runtime/Physics/MemoryStream.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsQueries.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/tests/PhysicsTestWorld.h"

namespace physicstest {
namespace {

// Fixture for meshes built in code. It adds to the physics world builders for test meshes and
// colliders, and clean-up for the meshes, which hang on no game object.
class MeshColliderTest : public PhysicsWorld {
  protected:
    // The world goes down first, so meshes are destroyed after the base class has finished. The
    // lookup by id skips a mesh that a test has already deleted, as the deletion test does.
    void TearDown() override {
        PhysicsWorld::TearDown();
        for (int32_t id : m_Meshes)
            if (Morva::Object* mesh = FindObjectFromInstanceID(id)) DestroyObjectImmediate(mesh, true);
        m_Meshes.clear();
    }
    // Records the new mesh's instance id, so TearDown can find it again without holding a pointer
    // that may have gone stale.
    Morva::Mesh* NewMesh() {
        Morva::Mesh* mesh =
            CreateMeshFromCode(Morva::kInstantiateOrCreateFromCodeAwakeFromLoad, MemoryLabel::BaseObject);
        m_Meshes.push_back(mesh->GetInstanceID());
        return mesh;
    }
    // A unit cube as renderers have it: four vertices of its own per face (24), two triangles each.
    Morva::Mesh* CubeMesh() {
        Morva::Mesh* mesh = NewMesh();
        std::vector<Vector3f> positions;
        std::vector<uint32_t> triangles;
        for (int axis = 0; axis < 3; ++axis) {
            for (int side = -1; side <= 1; side += 2) {
                const uint32_t base = uint32_t(positions.size());
                // The two low bits of corner pick the signs on the other two axes: 0 is (-,-), 1
                // is (+,-), 2 is (-,+) and 3 is (+,+). For axis 1, y is fixed, bit 0 moves z and
                // bit 1 moves x.
                for (int corner = 0; corner < 4; ++corner) {
                    Vector3f p;
                    p[axis] = 0.5f * float(side);
                    p[(axis + 1) % 3] = (corner & 1) ? 0.5f : -0.5f;
                    p[(axis + 2) % 3] = (corner & 2) ? 0.5f : -0.5f;
                    positions.push_back(p);
                }
                // Splits the quad along the diagonal from corner 0 to corner 3. The numbers are
                // local to the face, so base is added: the third face starts at vertex 8 and its
                // first triangle is 8, 9, 11.
                const uint32_t face[6] = {0, 1, 3, 0, 3, 2};
                for (uint32_t f : face) triangles.push_back(base + f);
            }
        }
        mesh->SetVertices(positions.data(), uint32_t(positions.size()));
        mesh->SetTriangles(triangles.data(), uint32_t(triangles.size()), 0);
        return mesh;
    }
    // A 20 x 20 floor of two triangles at y = 0.
    Morva::Mesh* FloorMesh() {
        Morva::Mesh* mesh = NewMesh();
        const Vector3f positions[4] = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
        // Both triangles are wound so that (b - a) x (c - a) points up: for 0, 2, 1 that is
        // (20,0,20) x (20,0,0) = (0,400,0). The front thus faces the rays cast from above.
        const uint32_t triangles[6] = {0, 2, 1, 0, 3, 2};
        mesh->SetVertices(positions, 4);
        mesh->SetTriangles(triangles, 6, 0);
        return mesh;
    }
    Morva::MeshCollider* AddMeshCollider(Morva::GameObject* go, Morva::Mesh* mesh, bool convex = false) {
        auto* collider = Add<Morva::MeshCollider>(go);
        // Convex is set before the mesh, so the shape built when the mesh is assigned is of the
        // wanted kind from the start.
        collider->SetConvex(convex);
        collider->SetSharedMesh(PPtr<Morva::Mesh>(mesh));
        return collider;
    }
    // Gives the address of the kit mesh behind a collider, for identity checks only. A shape that
    // is not a triangle mesh is taken to be convex, so pass mesh colliders alone. Two colliders
    // without shapes would both give null and compare equal, so check GetShape first.
    static void* KitMeshOf(Morva::Collider* collider) {
        NxShape* shape = collider->GetShape();
        if (shape == nullptr) return nullptr;
        if (shape->getType() == NX_SHAPE_MESH) return &static_cast<NxTriangleMeshShape*>(shape)->getTriangleMesh();
        return &static_cast<NxConvexShape*>(shape)->getConvexMesh();
    }
    // Casts from y = 10 over 100 units, down to y = -90, with layer mask -1. A floor at y = 0 is
    // therefore hit at distance 10.
    bool RayDown(float x, float z, Morva::RaycastHit& hit) {
        return m_Manager->Raycast(PhysicsRay{Vector3f(x, 10, z), Vector3f(0, -1, 0)}, hit, -1, 100.0f);
    }
    // Reads the count from the four bytes at offset 16 of a cooked stream. The stream must hold at
    // least 20 bytes, so call this after a successful cook; memcpy avoids an unaligned read.
    static uint32_t CookedTriangleCount(const MemoryStream& stream) {
        uint32_t count = 0;
        std::memcpy(&count, stream.GetBuffer() + 16, 4);
        return count;
    }
    // Instance ids, not pointers: an id whose mesh is gone simply finds nothing.
    std::vector<int32_t> m_Meshes;
};

TEST_F(MeshColliderTest, CollisionDataWeldsEqualPositionsAndCooksASingleTriangleTwice) {
    Morva::Mesh* cube = CubeMesh();
    std::vector<Vector3f> positions;
    std::vector<uint16_t> indices, remap;
    ASSERT_TRUE(ExtractCollisionData(*cube, positions, indices, remap));
    // Three faces meet at a cube corner, so 24 vertices weld to 24 / 3 = 8. Welding drops no
    // triangle: 6 faces x 2 triangles x 3 still gives 36 indices.
    EXPECT_EQ(positions.size(), 8u);
    EXPECT_EQ(indices.size(), 36u);
    // The remap keeps one entry per source vertex, 24 and not 8, and each entry names a welded
    // vertex.
    ASSERT_EQ(remap.size(), 24u);
    for (size_t i = 0; i < remap.size(); ++i) EXPECT_LT(remap[i], 8u);
    for (uint16_t index : indices) EXPECT_LT(index, 8u);

    Morva::Mesh* single = NewMesh();
    const Vector3f p[3] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    const uint32_t t[3] = {0, 1, 2};
    single->SetVertices(p, 3);
    single->SetTriangles(t, 3, 0);
    MemoryStream stream(nullptr, 0);
    ASSERT_TRUE(CookMesh(*single, false, Matrix4x4f(), 0, stream));
    // One triangle went in and two come out.
    EXPECT_EQ(CookedTriangleCount(stream), 2u);

    // A mesh without vertices cooks nothing and says nothing.
    Morva::Mesh* empty = NewMesh();
    MemoryStream none(nullptr, 0);
    EXPECT_FALSE(CookMesh(*empty, false, Matrix4x4f(), 0, none));
    EXPECT_EQ(none.GetLength(), 0u);
    EXPECT_TRUE(CapturedLogs().empty());
}

TEST_F(MeshColliderTest, MirroredCookTurnsTheWindingButNotTheHull) {
    Morva::Mesh* floor = FloorMesh();
    Matrix4x4f mirror;
    // A scale of -1 on one axis has a negative determinant and turns every triangle inside out.
    // The mirrored flag tells the cook to swap two corners to make up for it.
    mirror.SetScale(Vector3f(-1, 1, 1));
    auto* plain = static_cast<NxTriangleMesh*>(CreateNxMeshFromMesh(*floor, false, Matrix4x4f(), 0));
    auto* mirrored =
        static_cast<NxTriangleMesh*>(CreateNxMeshFromMesh(*floor, false, mirror, 1 | kCookTransformMirrored));
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(mirrored, nullptr);
    // The first triangle's second and third indices trade places: (a, b, c) in the plain mesh is
    // (a, c, b) in the mirrored one.
    EXPECT_EQ(plain->getTriangles()[1], mirrored->getTriangles()[2]);
    EXPECT_EQ(plain->getTriangles()[2], mirrored->getTriangles()[1]);
    EXPECT_EQ(mirrored->getPoints()[0], 10.0f);  // (-10, 0, -10) went through the matrix
    // These kit meshes were created directly, not through a collider, so the test releases them
    // itself.
    GetPhysicsSDK()->releaseTriangleMesh(*plain);
    GetPhysicsSDK()->releaseTriangleMesh(*mirrored);
    auto* hull =
        static_cast<NxConvexMesh*>(CreateNxMeshFromMesh(*CubeMesh(), true, mirror, 1 | kCookTransformMirrored));
    ASSERT_NE(hull, nullptr);
    // A mirrored unit cube is still a unit cube, so the volume stays +1 whatever the winding of
    // the source triangles.
    EXPECT_NEAR(hull->getVolume(), 1.0f, 1e-4f);
    GetPhysicsSDK()->releaseConvexMesh(*hull);
}

TEST_F(MeshColliderTest, LinesAndIndicesFromDamagedFilesRefuseToCook) {
    Morva::Mesh* lines = NewMesh();
    const Vector3f p[3] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    const uint32_t segment[2] = {0, 1};
    lines->SetVertices(p, 3);
    // Three vertices would be enough for a triangle; it is the line topology that makes the cook
    // refuse.
    lines->SetTriangles(segment, 2, 0, kPrimitiveLines);
    MemoryStream stream(nullptr, 0);
    EXPECT_FALSE(CookMesh(*lines, false, Matrix4x4f(), 0, stream));
    EXPECT_EQ(CountLogs("Failed to extract collision data: non-triangle mesh."), 1);

    // An index past the vertices, as a damaged file could hold it, is caught before welding.
    Morva::Mesh* damaged = FloorMesh();
    uint16_t* indices = damaged->GetSubMeshBuffer16(0);
    ASSERT_NE(indices, nullptr);
    // The floor has vertices 0 to 3. Entry 4 is the middle corner of the second triangle (0, 3,
    // 2), so that triangle now asks for vertex 40.
    indices[4] = 40;
    EXPECT_FALSE(CookMesh(*damaged, false, Matrix4x4f(), 0, stream));
    EXPECT_EQ(CountLogs("an index lies outside the mesh's vertices"), 1);

    // Whether a mesh cooks depends on its vertex data being in memory, not on its readable flag.
    struct {
        // Printed when a check fails, to tell which row it was.
        const char* name;
        bool readable;
        bool dataFreed;
        bool cooks;
    } const cases[] = {
        {"readable", true, false, true},
        {"non-readable, vertices kept for its collider", false, false, true},
        {"non-readable, vertices gone to the device", false, true, false},
        {"readable flag set, vertices gone", true, true, false},
    };
    // The captured log keeps growing across the rows, so the expected count is a running total: 0,
    // 0, 1, 2.
    int refused = 0;
    for (const auto& c : cases) {
        // Each row needs a new floor, because freeing the vertex data cannot be undone for the
        // next one.
        Morva::Mesh* mesh = FloorMesh();
        mesh->SetIsReadable(c.readable);
        if (c.dataFreed) mesh->GetVertexData().FreeData();
        MemoryStream cooked(nullptr, 0);
        EXPECT_EQ(CookMesh(*mesh, false, Matrix4x4f(), 0, cooked), c.cooks) << c.name;
        // A refused cook must also leave the stream empty, so a caller cannot pick up half a mesh.
        EXPECT_EQ(cooked.GetLength() > 0, c.cooks) << c.name;
        refused += c.cooks ? 0 : 1;
        EXPECT_EQ(CountLogs("marked as non-accessible"), refused) << c.name;
    }
}

TEST_F(MeshColliderTest, StreamGrowsByPagesAndReadsOnlyWhatItHolds) {
    MemoryStream stream(nullptr, 0);
    // Reading an empty stream yields zeros and does not move the read position: the 7 stored next
    // is still the first value read further down.
    EXPECT_EQ(stream.readDword(), 0u);
    EXPECT_EQ(stream.readFloat(), 0.0f);
    EXPECT_EQ(stream.readDouble(), 0.0);
    stream.storeDword(7);
    EXPECT_EQ(stream.GetCapacity(), 4096u);
    std::vector<uint8_t> small(4092, 1);
    // 4 + 4092 = 4096 bytes. A full buffer already grows by another page, before a further byte is
    // stored.
    stream.storeBuffer(small.data(), uint32_t(small.size()));  // length reaches the capacity exactly
    EXPECT_EQ(stream.GetCapacity(), 8192u);
    std::vector<uint8_t> big(5000, 2);
    stream.storeBuffer(big.data(), uint32_t(big.size()));
    // The length would be 4096 + 5000 = 9096, past 8192. A write too big for the room left adds
    // twice its own size, here 10000, rather than a page.
    EXPECT_EQ(stream.GetCapacity(), 8192u + 10000u);
    EXPECT_EQ(stream.readDword(), 7u);
    // Reads end at the written length, not at the capacity.
    std::vector<uint8_t> rest(4092 + 5000);
    // After the dword, 9096 - 4 = 9092 bytes remain, which is exactly the size of rest. The
    // capacity of 18192 would allow far more.
    EXPECT_TRUE(stream.readBuffer(rest.data(), uint32_t(rest.size())));
    EXPECT_EQ(rest.back(), 2);
    EXPECT_EQ(stream.readByte(), 0);
    EXPECT_FALSE(stream.readBuffer(rest.data(), 1));

    // Over outside bytes the whole buffer is readable, and nothing past it.
    uint8_t outside[6] = {1, 0, 0, 0, 9, 9};
    MemoryStream reader(outside, sizeof(outside));
    // The stream only borrows the array, which must outlive it.
    EXPECT_FALSE(reader.OwnsData());
    EXPECT_EQ(reader.readDword(), 1u);
    // Two bytes are left, too few for a dword. The read gives 0 and consumes nothing, so the
    // following readWord still finds both nines.
    EXPECT_EQ(reader.readDword(), 0u);
    EXPECT_EQ(reader.readWord(), 0x0909u);
}

TEST_F(MeshColliderTest, UnscaledCollidersShareTheMeshsKitMeshAndScaledOnesCookTheirOwn) {
    Morva::Mesh* floor = FloorMesh();
    Morva::MeshCollider* a = AddMeshCollider(MakeObject("A"), floor);
    Morva::MeshCollider* b = AddMeshCollider(MakeObject("B", Vector3f(50, 0, 0)), floor);
    ASSERT_NE(a->GetShape(), nullptr);
    EXPECT_TRUE(a->UsesSharedMesh());
    EXPECT_EQ(KitMeshOf(a), KitMeshOf(b));
    // The shared kit mesh is the one stored in the mesh's own cache, not a copy made for the first
    // collider.
    EXPECT_EQ(KitMeshOf(a), floor->GetPhysicsMeshCache().GetStoredTriangleMesh());
    Morva::RaycastHit hit;
    ASSERT_TRUE(RayDown(2, 1, hit));
    EXPECT_EQ(hit.collider, a);
    EXPECT_NEAR(hit.distance, 10.0f, 1e-4f);
    // Removing one user must not take the shared kit mesh from the other. B's floor spans x = 40
    // to 60, so the ray at 52 still hits it.
    DestroyObjectImmediate(a);
    ASSERT_TRUE(RayDown(52, 1, hit));
    EXPECT_EQ(hit.collider, b);

    // Scaled: a private mesh; back to scale 1: the shared one again.
    uint32_t before = GetPhysicsSDK()->getNbTriangleMeshes();
    // Doubling the scale stretches B's floor to x = 30 to 70. The shared mesh has no scale in it,
    // so a second kit mesh is cooked and the count goes up by one.
    b->GetGameObjectPtr()->GetTransform()->SetLocalScale(Vector3f(2, 1, 2));
    EXPECT_FALSE(b->UsesSharedMesh());
    EXPECT_EQ(GetPhysicsSDK()->getNbTriangleMeshes(), before + 1);
    ASSERT_TRUE(RayDown(68, 0, hit));  // only the doubled floor reaches x = 68
    EXPECT_EQ(hit.collider, b);
    b->GetGameObjectPtr()->GetTransform()->SetLocalScale(Vector3f(1, 1, 1));
    EXPECT_TRUE(b->UsesSharedMesh());
    // The private mesh is released on the way back, not kept beside the shared one.
    EXPECT_EQ(GetPhysicsSDK()->getNbTriangleMeshes(), before);
    EXPECT_FALSE(RayDown(68, 0, hit));
}

TEST_F(MeshColliderTest, SharedMeshChangesBuildOnlyOnActiveObjects) {
    Morva::Mesh* floor = FloorMesh();
    Morva::Mesh* cube = CubeMesh();
    Morva::GameObject* go = MakeObject("Collider");
    Morva::MeshCollider* collider = AddMeshCollider(go, floor);
    NxShape* shape = collider->GetShape();
    ASSERT_NE(shape, nullptr);
    collider->SetSharedMesh(PPtr<Morva::Mesh>(floor));
    EXPECT_EQ(collider->GetShape(), shape);  // the same mesh again: nothing
    // Deactivating drops the shape. Assigning a mesh while inactive just records it, and
    // activation builds from the recorded one.
    go->SetActive(false);
    EXPECT_EQ(collider->GetShape(), nullptr);
    collider->SetSharedMesh(PPtr<Morva::Mesh>(cube));
    EXPECT_EQ(collider->GetSharedMesh(), cube->GetInstanceID());
    EXPECT_EQ(collider->GetShape(), nullptr);
    go->SetActive(true);
    ASSERT_NE(collider->GetShape(), nullptr);
    // GetSharedMesh tells what was assigned, GetMeshInUse what the shape was built from. They may
    // differ until the object is active again.
    EXPECT_EQ(collider->GetMeshInUse(), cube->GetInstanceID());

    // A mesh without vertices: no shape and no message.
    Morva::MeshCollider* empty = AddMeshCollider(MakeObject("Empty"), NewMesh());
    EXPECT_EQ(empty->GetShape(), nullptr);
    EXPECT_TRUE(CapturedLogs().empty());
}

TEST_F(MeshColliderTest, NewColliderTakesTheMeshOfTheFilterBesideIt) {
    Morva::Mesh* floor = FloorMesh();
    Morva::GameObject* go = MakeObject("Filtered");
    auto* filter = Add<Morva::MeshFilter>(go);
    // The filter must hold its mesh before the collider is added, since the collider picks it up
    // on being added; no SetSharedMesh call follows.
    filter->SetMesh(floor);
    Morva::MeshCollider* collider = Add<Morva::MeshCollider>(go);
    EXPECT_EQ(collider->GetSharedMesh(), floor->GetInstanceID());
    EXPECT_NE(collider->GetShape(), nullptr);
}

TEST_F(MeshColliderTest, DeletingTheMeshReleasesItsCollidersShapes) {
    Morva::Mesh* floor = FloorMesh();
    Morva::MeshCollider* shared = AddMeshCollider(MakeObject("Shared"), floor);
    Morva::GameObject* scaledObject = MakeObject("Scaled", Vector3f(50, 0, 0));
    // Scaled before the collider is added, so this one cooks a private mesh while the other uses
    // the shared one. Deletion has to reach both kinds.
    scaledObject->GetTransform()->SetLocalScale(Vector3f(2, 2, 2));
    Morva::MeshCollider* scaled = AddMeshCollider(scaledObject, floor);
    ASSERT_NE(shared->GetShape(), nullptr);
    ASSERT_NE(scaled->GetShape(), nullptr);
    DestroyObjectImmediate(floor);
    EXPECT_EQ(shared->GetShape(), nullptr);
    EXPECT_EQ(scaled->GetShape(), nullptr);
    // Zero means that the cached kit mesh and the private one are both gone.
    EXPECT_EQ(GetPhysicsSDK()->getNbTriangleMeshes(), 0u);
}

TEST_F(MeshColliderTest, ConvexBodyComesToRestOnATriangleFloor) {
    AddMeshCollider(MakeObject("Floor"), FloorMesh());
    Morva::GameObject* crate = MakeObject("Crate", Vector3f(0, 3, 0));
    // The body comes before the hull, so the hull is built as part of a dynamic actor.
    Add<Morva::Rigidbody>(crate);
    Morva::MeshCollider* hull = AddMeshCollider(crate, CubeMesh(), true);
    ASSERT_NE(hull->GetShape(), nullptr);
    EXPECT_EQ(hull->GetShape()->getType(), NX_SHAPE_CONVEX);
    Step(150);
    // The cube reaches 0.5 below its centre and the floor lies at y = 0, so the centre settles at
    // 0.5.
    EXPECT_NEAR(crate->GetTransform()->GetPosition().y, 0.5f, 0.05f);
}

}  // namespace
}  // namespace physicstest
