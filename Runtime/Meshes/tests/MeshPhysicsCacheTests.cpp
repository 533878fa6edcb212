/*
 * Replaces the physics module with one that records its calls and checks which collision objects a
 * mesh makes, converts and frees. Collision meshes come about in two ways: cooked when first asked
 * for, or cooked to a stream by the threaded awake and turned into a mesh by the loading awake.
 * The tests clear the call list just before the step they look at and compare the complete list
 * after it. The module must stay installed until the meshes are destroyed, because destroying them
 * calls it too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Objects/ModuleInterfaces.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/tests/MeshTestSupport.h"
#include "Runtime/Player/PlayerModules.h"

namespace {

// A physics module that hands out numbered objects and records what it is asked.
class RecordingPhysics final : public IPhysics {
  public:
    std::vector<std::string> calls;
    // Handles are plain numbers that nothing may dereference. Counting starts at 1 so that the
    // first handle is not null.
    intptr_t next = 1;
    void* Make(const char* what) {
        calls.push_back(what);
        return reinterpret_cast<void*>(next++);
    }
    void SetRigidbodyState(Morva::Object*, const void*) override {}
    void GetRigidbodyState(Morva::Object*, void*) override {}
    Vector3f GetRigidbodyVelocity(Morva::Object*) override { return Vector3f(); }
    Vector3f GetGravity() override { return Vector3f(); }
    void* CreateNxMeshFromNxStream(bool convex, void*) override {
        return Make(convex ? "convex from stream" : "triangles from stream");
    }
    void ReleaseNxTriangleMesh(void*) override { calls.push_back("release triangles"); }
    void ReleaseNxConvexMesh(void*) override { calls.push_back("release convex"); }
    void SetCapsuleColliderHeight(Morva::Object*, float) override {}
    void* ConvertCollisionToScripting(const void*) override { return nullptr; }
    int GetColliderMaterial(Morva::Object*) override { return 0; }
    int GetMeshColliderSharedMesh(Morva::Object*) override { return 0; }
    bool CookMesh(Morva::Object*, bool, const float*, int, void*) override { return false; }
    // The text differs from that of CreateNxMeshFromNxStream, so the call list shows whether a
    // mesh was cooked directly or built from a stream.
    void* CreateNxMeshFromMesh(Morva::Object*, bool convex, const float*, int) override {
        return Make(convex ? "cook convex" : "cook triangles");
    }
    void* CookMeshToNewStream(Morva::Object*, bool convex) override {
        return Make(convex ? "stream convex" : "stream triangles");
    }
    void DeleteNxStream(void*) override { calls.push_back("delete stream"); }
    void ReleaseHeightField(void*) override {}
    void* CreateHeightField(const void*) override { return nullptr; }
    void SetSkinnedClothVertices(Morva::Object*, const void*, const void*, const void*, int) override {}
};

struct PhysicsInstalled {
    RecordingPhysics physics;
    // Member initializers run before the constructor body, so this holds the module that was
    // installed before SetIPhysics replaces it.
    IPhysics* previous = GetIPhysics();
    PhysicsInstalled() { SetIPhysics(&physics); }
    ~PhysicsInstalled() { SetIPhysics(previous); }
};

TEST(MeshCollisionCache, SharedMeshesGoStaleOnlyWithGeometry) {
    PhysicsInstalled installed;
    Morva::Mesh* mesh = meshtest::NewQuadMesh();
    void* shared = mesh->GetSharedPhysicsTriangleMesh();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(mesh->GetSharedPhysicsTriangleMesh(), shared) << "made once, then shared";
    const Vector3f normals[4] = {};
    // The values do not matter, only that the normals are set without the cache becoming stale.
    mesh->SetNormals(normals, 4);
    EXPECT_FALSE(mesh->GetPhysicsMeshCache().IsStale()) << "normals do not change collision";
    const Vector3f positions[4] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    mesh->SetVertices(positions, 4);
    EXPECT_TRUE(mesh->GetPhysicsMeshCache().IsStale());
    installed.physics.calls.clear();
    DestroySingleObject(mesh);
    // One release for two requests shows that one object was shared. Being stale does not spare it
    // from release, and no convex mesh was asked for, so none is released.
    EXPECT_EQ(installed.physics.calls, std::vector<std::string>{"release triangles"});
}

TEST(MeshCollisionCache, CookedStreamsAreNeverReleasedAsMeshes) {
    PhysicsInstalled installed;
    Morva::Mesh* mesh = meshtest::NewQuadMesh();
    mesh->SetMeshUsageFlags(kMeshUsageCookConvex | kMeshUsageCookTriangles);
    // Both usage flags are set, so this cooks one convex stream and one triangle stream.
    mesh->AwakeAfterLoadThreaded();
    EXPECT_NE(mesh->GetPhysicsMeshCache().GetTriangleStream(), nullptr);
    // An awake without the loading bit keeps the streams unconverted and marks the cache stale.
    mesh->AwakeAfterLoad(0);
    EXPECT_TRUE(mesh->GetPhysicsMeshCache().IsStale());
    EXPECT_EQ(mesh->GetPhysicsMeshCache().GetStoredTriangleMesh(), nullptr);
    installed.physics.calls.clear();
    DestroySingleObject(mesh);
    // One deletion for each stream and no release call: a stream handle passed to a mesh release
    // would show up in this exact list.
    EXPECT_EQ(installed.physics.calls, (std::vector<std::string>{"delete stream", "delete stream"}));

    Morva::Mesh* loaded = meshtest::NewQuadMesh();
    loaded->SetMeshUsageFlags(kMeshUsageCookTriangles);
    loaded->AwakeAfterLoadThreaded();
    installed.physics.calls.clear();
    loaded->AwakeAfterLoad(2 | 1);
    EXPECT_FALSE(loaded->GetPhysicsMeshCache().IsStale());
    // The order matters: the mesh is built from the stream, so the stream may be deleted only
    // afterwards.
    EXPECT_EQ(installed.physics.calls, (std::vector<std::string>{"triangles from stream", "delete stream"}));
    EXPECT_NE(loaded->GetPhysicsMeshCache().GetStoredTriangleMesh(), nullptr);
    // The handle is cleared along with the stream, so destroying the mesh has no stream left to
    // delete a second time.
    EXPECT_EQ(loaded->GetPhysicsMeshCache().GetTriangleStream(), nullptr);
    DestroySingleObject(loaded);
}

TEST(MeshCollisionCache, WithoutThePhysicsModuleThereIsNone) {
    meshtest::EnsureMeshTestEngine();
    IPhysics* previous = GetIPhysics();
    SetIPhysics(nullptr);
    Morva::Mesh* mesh = meshtest::NewQuadMesh();
    EXPECT_EQ(mesh->GetSharedPhysicsConvexMesh(), nullptr);
    // The mesh goes before the module is put back, so its destruction also runs with no module
    // installed.
    DestroySingleObject(mesh);
    SetIPhysics(previous);
}

}  // namespace
