// The skinned mesh renderer on the headless device: stored weights fitted to the mesh's channels,
// bones resolved to transforms, bounds from the bones' boxes, the transform type, the visible list,
// the influence check and the stored form.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/SkinnedMeshRenderer.h"
#include "Runtime/Meshes/tests/MeshTestSupport.h"
#include "Runtime/Serialization/TransferUtility.h"

namespace {

// The fixture owns what its helpers create: each new object or mesh is recorded in one of the two
// vectors, and TearDown destroys whatever is listed there. A test that makes a mesh or object
// another way has to add it to the vector or destroy it itself.
class SkinnedRendererTest : public ::testing::Test {
  protected:
    void SetUp() override { meshtest::EnsureMeshTestEngine(); }
    void TearDown() override {
        // Game objects go before meshes, so the renderers on them are gone by the time the meshes
        // they refer to are destroyed.
        for (Morva::GameObject* go : objects) DestroyObjectImmediate(go, true);
        for (Morva::Mesh* mesh : meshes) DestroySingleObject(mesh);
    }
    Morva::GameObject& NewObject(const char* name, const Vector3f& position) {
        Morva::GameObject* go = CreateGameObject(name, "Transform", nullptr);
        go->GetTransform()->SetPosition(position);
        objects.push_back(go);
        return *go;
    }
    Morva::SkinnedMeshRenderer& NewRenderer() {
        Morva::GameObject* go = CreateGameObject("Skinned", "Transform", "SkinnedMeshRenderer", nullptr);
        objects.push_back(go);
        // Both casts are unchecked, so the class number has to match the component named in the
        // CreateGameObject call above.
        return *static_cast<Morva::SkinnedMeshRenderer*>(
            static_cast<Morva::Renderer*>(go->FindComponentOfExactClass(137)));
    }
    // Two unit squares: square 0 weighted to bone 0, square 1 to bone 1 (bind poses identity).
    Morva::Mesh* NewTwoBoneMesh(int maxBone = 1) {
        Morva::Mesh* mesh = meshtest::NewMesh();
        meshes.push_back(mesh);
        mesh->GetSkin().resize(8);
        for (int v = 0; v < 8; ++v) {
            BoneInfluence& b = mesh->GetSkin()[size_t(v)];
            // Only indices 0 and 1 are valid, because the bind poses below stay at two whatever
            // maxBone is. Passing 2 therefore gives vertices 4 to 7 an index one past the end,
            // which the influence test relies on.
            b.boneIndex[0] = v < 4 ? 0 : maxBone;
            b.weight[0] = 1.0f;
        }
        mesh->GetBindPose().resize(2);
        for (Matrix4x4f& pose : mesh->GetBindPose()) pose.SetIdentity();
        mesh->GetBoneNameHashes().resize(2);
        const Vector3f corners[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        std::vector<Vector3f> positions(corners, corners + 4), normals(8, Vector3f(0, 0, 1));
        // The second square repeats the corners of the first, so the two coincide until bones move
        // them. They share no vertex, so each square follows a single bone.
        positions.insert(positions.end(), corners, corners + 4);
        mesh->SetVertices(positions.data(), 8);
        mesh->SetNormals(normals.data(), 8);
        const uint32_t triangles[12] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
        mesh->SetTriangles(triangles, 12, 0);
        return mesh;
    }
    Morva::Mesh* NewBlendShapeMesh(int channels) {
        Morva::Mesh* mesh = meshtest::NewMesh();
        meshes.push_back(mesh);
        mesh->GetBlendShapeData().channels.resize(size_t(channels));
        // The square is 2 by 2 with its centre at (1, 1, 0), the point the world bounds check in
        // the blend shape test builds on.
        const Vector3f corners[4] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
        mesh->SetVertices(corners, 4);
        const uint32_t triangles[6] = {0, 1, 2, 0, 2, 3};
        mesh->SetTriangles(triangles, 6, 0);
        return mesh;
    }

    std::vector<Morva::GameObject*> objects;
    std::vector<Morva::Mesh*> meshes;
};

TEST_F(SkinnedRendererTest, StoredWeightsAreFittedToTheMeshChannels) {
    struct Case {
        size_t stored;
        std::vector<float> expected;
    };
    // With three channels, five stored weights 1 to 5 are cut to 1, 2, 3, and a single stored
    // weight is padded with zeros to 1, 0, 0.
    for (const Case& c : {Case{5, {1, 2, 3}}, Case{1, {1, 0, 0}}}) {
        Morva::SkinnedMeshRenderer& renderer = NewRenderer();
        renderer.SetMeshReference(PPtr<Morva::Mesh>(NewBlendShapeMesh(3)));
        renderer.GetBlendShapeWeightsArray().clear();
        // Weights are written straight into the array, bypassing any fitting, so that
        // AwakeAfterLoad below meets a count that disagrees with the mesh, as loaded data can.
        for (size_t i = 0; i < c.stored; ++i) renderer.GetBlendShapeWeightsArray().push_back(float(i + 1));
        renderer.AwakeAfterLoad(0);
        EXPECT_EQ(renderer.GetBlendShapeChannelCount(), 3u);
        EXPECT_EQ(renderer.GetBlendShapeWeights(), c.expected) << c.stored << " stored";
    }
}

TEST_F(SkinnedRendererTest, BonesResolveToTransformsAndMissingOnesGiveIdentity) {
    Morva::SkinnedMeshRenderer& renderer = NewRenderer();
    renderer.SetSharedMesh(PPtr<Morva::Mesh>(NewTwoBoneMesh()));
    Matrix4x4f out[2];
    EXPECT_FALSE(renderer.GetBoneMatrices(out, 2)) << "no bones and no animator";

    Morva::Transform* bone = NewObject("Bone", Vector3f(5, 6, 7)).GetTransform();
    // The second reference names no existing object but still takes a place in the list, so the
    // bone count is two and matrix 1 has to be filled with something.
    renderer.SetBones({PPtr<Morva::Transform>(bone), PPtr<Morva::Transform>(12345678)});
    ASSERT_TRUE(renderer.GetBoneMatrices(out, 2));
    // Column 3 holds the translation, so rows 0 and 2 give the bone's x and z.
    EXPECT_EQ(out[0].Get(0, 3), 5.0f);
    EXPECT_EQ(out[0].Get(2, 3), 7.0f);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(out[1][i], Matrix4x4f()[i]) << "a bone that does not resolve is the identity";
    // The array has room for two matrices, so the refusal has to come before a third is written.
    EXPECT_FALSE(renderer.GetBoneMatrices(out, 3)) << "more than the bones listed";
    EXPECT_FALSE(renderer.GetBoneMatrices(out, 0));
    // One resolving bone was enough for success above; with none left the call fails instead of
    // returning two identities.
    renderer.SetBones({PPtr<Morva::Transform>(12345678), PPtr<Morva::Transform>(12345679)});
    EXPECT_FALSE(renderer.GetBoneMatrices(out, 2)) << "none resolving";
}

TEST_F(SkinnedRendererTest, BoundsFollowTheBonesInTheRootSpaceAndAreRetriedWhenTheyFail) {
    Morva::SkinnedMeshRenderer& renderer = NewRenderer();
    renderer.SetSharedMesh(PPtr<Morva::Mesh>(NewTwoBoneMesh()));
    // No bones: zero bounds, still dirty.
    renderer.UpdateTransformInfo();
    // Staying dirty is what makes a later update compute the bounds again once usable bones have
    // been set.
    EXPECT_EQ(renderer.GetStoredAABB(), AABB());
    EXPECT_TRUE(renderer.IsAABBDirty());

    Morva::Transform* bone0 = NewObject("B0", Vector3f(10, 0, 0)).GetTransform();
    Morva::Transform* bone1 = NewObject("B1", Vector3f(0, 20, 0)).GetTransform();
    renderer.SetBones({PPtr<Morva::Transform>(bone0)});
    renderer.UpdateTransformInfo();
    EXPECT_TRUE(renderer.IsAABBDirty()) << "fewer bones than bind poses";

    renderer.SetBones({PPtr<Morva::Transform>(bone0), PPtr<Morva::Transform>(bone1)});
    // Moving the root shows that the stored box is relative to it. Square 0 covers world x 10..11
    // and y 0..1, which is 9..10 and -1..0 from the root; square 1 covers x 0..1 and y 20..21,
    // which is -1..0 and 19..20.
    renderer.GetGameObjectPtr()->GetTransform()->SetPosition(Vector3f(1, 1, 0));
    renderer.UpdateTransformInfo();
    EXPECT_FALSE(renderer.IsAABBDirty());
    // Squares at (10, 0) and (0, 20) seen from the root at (1, 1): x -1..10, y -1..20.
    MinMaxAABB box(renderer.GetStoredAABB());
    EXPECT_EQ(box.m_Min, Vector3f(-1, -1, 0));
    EXPECT_EQ(box.m_Max, Vector3f(10, 20, 0));
    // The world box adds the root position back: the local centre (4.5, 9.5) plus (1, 1) gives
    // (5.5, 10.5).
    EXPECT_EQ(renderer.GetTransformInfoRaw().worldAABB.GetCenter(), Vector3f(5.5f, 10.5f, 0));

    // An empty per-bone box does not widen the bounds.
    const float inf = std::numeric_limits<float>::infinity();
    Matrix4x4f matrices[2];
    // Matrix 0 stays at its default, the identity. If bone 1 still counted, its unit box moved by
    // 100 would push the maximum x to 101.
    matrices[1].SetTranslate(Vector3f(100, 0, 0));
    Morva::Mesh* mesh = renderer.GetCachedMesh();
    // The const_cast lets the test edit the mesh's cached boxes in place, so the calculation below
    // works from the altered box.
    DynamicArray<MinMaxAABB>& boxes = const_cast<DynamicArray<MinMaxAABB>&>(mesh->GetCachedBonesBounds());
    // Minimum above maximum marks a box that holds no point. It has to be skipped rather than
    // transformed, since infinity times a zero matrix element is NaN.
    boxes[1] = MinMaxAABB(Vector3f(inf, inf, inf), Vector3f(-inf, -inf, -inf));
    MinMaxAABB out;
    ASSERT_TRUE(renderer.CalculateBoneBounds(matrices, 2, out));
    EXPECT_EQ(out.m_Max, Vector3f(1, 1, 0));
    // Box 1 is still empty here, yet the call fails: an empty box does not excuse a missing matrix
    // for a bone that vertices refer to.
    EXPECT_FALSE(renderer.CalculateBoneBounds(matrices, 1, out)) << "bone 1 is used by the skin";
}

TEST_F(SkinnedRendererTest, BlendShapesOnlyUseTheRootAndTheMeshBoundsAndQualityMarksTheType) {
    Morva::SkinnedMeshRenderer& renderer = NewRenderer();
    renderer.SetSharedMesh(PPtr<Morva::Mesh>(NewBlendShapeMesh(2)));
    renderer.GetGameObjectPtr()->GetTransform()->SetPosition(Vector3f(3, 0, 0));
    struct Case {
        int quality;
        int typeBit;
    };
    // The same renderer runs through all three qualities, so the bit has to be worked out again on
    // each update: clear for quality 1, set for 2 and 4.
    for (const Case& c : {Case{1, 0}, Case{2, 2}, Case{4, 2}}) {
        renderer.SetQuality(c.quality);
        renderer.UpdateTransformInfo();
        EXPECT_EQ(renderer.GetTransformInfoRaw().transformType & 2, c.typeBit) << "quality " << c.quality;
    }
    // No bones were set, yet the bounds are settled. Only a mesh with bind poses has to wait for
    // its bones.
    EXPECT_FALSE(renderer.IsAABBDirty());
    EXPECT_EQ(renderer.GetStoredAABB(), renderer.GetCachedMesh()->GetBounds());
    // The mesh centre (1, 1, 0) moved by the root's (3, 0, 0) gives (4, 1, 0).
    EXPECT_EQ(renderer.GetTransformInfoRaw().worldAABB.GetCenter(), Vector3f(4, 1, 0));
}

TEST_F(SkinnedRendererTest, OnlyVisibleEnabledActiveRenderersAreOnTheVisibleList) {
    Morva::SkinnedMeshRenderer& renderer = NewRenderer();
    // The count is shared by all renderers, so the test compares against its starting value rather
    // than zero.
    size_t before = Morva::SkinnedMeshRenderer::GetVisibleCount();
    renderer.SetEnabled(false);
    renderer.BecameVisible();
    EXPECT_FALSE(renderer.IsOnVisibleList()) << "disabled";
    renderer.SetEnabled(true);
    // BecameVisible is not called again: the visibility reported while disabled is remembered and
    // takes effect once the renderer is enabled. The argument says whether the object is active.
    renderer.UpdateVisibleListMembership(true);
    EXPECT_TRUE(renderer.IsOnVisibleList());
    EXPECT_EQ(Morva::SkinnedMeshRenderer::GetVisibleCount(), before + 1);
    renderer.UpdateVisibleListMembership(false);
    EXPECT_FALSE(renderer.IsOnVisibleList()) << "inactive";
    // Put back on the list first, so that BecameInvisible has an entry to remove.
    renderer.UpdateVisibleListMembership(true);
    renderer.BecameInvisible();
    EXPECT_FALSE(renderer.IsOnVisibleList());
    renderer.BecameVisible();
    // Deactivating the object has to remove the renderer by itself; the test makes no membership
    // call here.
    renderer.GetGameObjectPtr()->SetActive(false);
    EXPECT_FALSE(renderer.IsOnVisibleList()) << "deactivated";
}

TEST_F(SkinnedRendererTest, InfluencesPastTheBindPosesAreRefusedAndAMeshWithoutSkinIsNotDrawn) {
    meshtest::LogCapture log;
    Morva::SkinnedMeshRenderer& renderer = NewRenderer();
    renderer.SetSharedMesh(PPtr<Morva::Mesh>(NewTwoBoneMesh(2)));
    Morva::Transform* bone = NewObject("B", Vector3f(0, 0, 0)).GetTransform();
    // Two bones match the two bind poses, so the bone count is fine and only the index 2 stored in
    // the vertices can cause the refusal.
    renderer.SetBones({PPtr<Morva::Transform>(bone), PPtr<Morva::Transform>(bone)});
    EXPECT_FALSE(renderer.SkinImmediately(1));
    EXPECT_TRUE(log.Contains("Bone influences do not match bones."));

    log.Clear();
    Morva::Mesh* plain = meshtest::NewQuadMesh();
    // This mesh was not made by a fixture helper, so it is listed by hand for TearDown to destroy.
    meshes.push_back(plain);
    renderer.SetSharedMesh(PPtr<Morva::Mesh>(plain));
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    renderer.Render(0, channels);
    EXPECT_TRUE(log.Contains("SkinnedMeshRenderer requires a mesh with skinning or blendshape information."));
    EXPECT_EQ(renderer.GetSkinnedVBO(), nullptr);
}

TEST_F(SkinnedRendererTest, TheStoredFormKeepsEveryField) {
    Morva::SkinnedMeshRenderer& renderer = NewRenderer();
    Morva::Mesh* mesh = NewTwoBoneMesh();
    renderer.SetMeshReference(PPtr<Morva::Mesh>(mesh));
    renderer.SetQuality(4);
    renderer.SetUpdateWhenOffscreen(true);
    // References are stored as identifiers, so the numbers need not name existing objects to
    // survive the round trip.
    renderer.SetBones({PPtr<Morva::Transform>(111), PPtr<Morva::Transform>(222)});
    renderer.SetRootBone(PPtr<Morva::Transform>(333));
    renderer.GetBlendShapeWeightsArray() = {0.25f, 0.5f};
    // The box is stored as not dirty, and the copy has to come back not dirty as well, or the next
    // update could replace the loaded bounds.
    renderer.SetStoredAABB(AABB(Vector3f(1, 2, 3), Vector3f(4, 5, 6)), false);
    std::vector<uint8_t> bytes;
    WriteObjectToVector(renderer, bytes, 0);
    Morva::SkinnedMeshRenderer* copy = CreateObject<Morva::SkinnedMeshRenderer>();
    ReadObjectFromVector(*copy, bytes, 0);
    EXPECT_EQ(copy->GetMeshReference(), PPtr<Morva::Mesh>(mesh));
    EXPECT_EQ(copy->GetQuality(), 4);
    EXPECT_TRUE(copy->GetUpdateWhenOffscreen());
    EXPECT_EQ(copy->GetBones(),
              (std::vector<PPtr<Morva::Transform>>{PPtr<Morva::Transform>(111), PPtr<Morva::Transform>(222)}));
    EXPECT_EQ(copy->GetRootBoneReference(), PPtr<Morva::Transform>(333));
    EXPECT_EQ(copy->GetBlendShapeWeights(), (std::vector<float>{0.25f, 0.5f}));
    EXPECT_EQ(copy->GetStoredAABB(), AABB(Vector3f(1, 2, 3), Vector3f(4, 5, 6)));
    EXPECT_FALSE(copy->IsAABBDirty());
    // The copy was created on its own and was never added to a game object, so any link is cleared
    // before it is destroyed. It is not in the fixture's lists, so it has to be destroyed here.
    copy->SetGameObjectInternal(nullptr);
    DestroySingleObject(copy);
}

}  // namespace
