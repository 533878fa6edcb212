// The terrain collider against the live physics module: its height-field shape and tree capsules, the
// height map's shared collider list, rebuilds on a new asset and the asset's announced destruction.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Serialization/TransferUtility.h"
#include "Runtime/Serialization/TypeTree.h"
#include "Runtime/Terrain/TerrainCollider.h"
#include "Runtime/Terrain/tests/TerrainTestSupport.h"
#include "platform/physics/PhysicsKit.h"

using Morva::GameObject;
using Morva::TerrainCollider;
using terraintest::TerrainWorld;

namespace terraincollidertest {

// The slopes differ along x and y, so swapped axes show up as wrong heights. On the largest map
// used here, 33 x 33, the sum peaks at 32 * 211 + 32 * 97 = 9856. The modulo therefore doesn't
// take effect, and the surface is a smooth tilted plane with no negative sample.
int16_t ColliderTestSample(int x, int y) { return int16_t((x * 211 + y * 97) % 20000); }

// Builds the scene objects for the collider tests. Trees are written straight into the asset's
// instance list, so they must be added before a collider is created on it, or the collider must be
// created again. Setting the asset builds the shape at once, so the tests can read it without
// stepping the physics.
class TerrainColliderTest : public TerrainWorld {
  protected:
    GameObject* MakeObject(const char* name, const Vector3f& position) {
        GameObject* gameObject = Morva::CreateGameObjectWithTransform(name);
        m_Objects.push_back(gameObject->GetInstanceID());
        gameObject->GetTransform()->SetPosition(position);
        return gameObject;
    }
    template <class T>
    T* Add(GameObject* gameObject) {
        std::string error;
        // The component is created by name and then cast without a check, so T::kClassName has to
        // be the name under which T itself is registered.
        auto* component = static_cast<T*>(AddComponentByName(*gameObject, T::kClassName, &error));
        EXPECT_NE(component, nullptr) << error;
        return component;
    }
    TerrainCollider* MakeCollider(TerrainData* data, const Vector3f& position = Vector3f(0, 0, 0)) {
        // The object is placed first, so the shape is built at its final position when the asset
        // is set.
        TerrainCollider* collider = Add<TerrainCollider>(MakeObject("Terrain", position));
        collider->SetTerrainData(data);
        return collider;
    }
    // A tree prefab with a capsule collider (radius, height, centre), on a layer.
    GameObject* MakeCapsulePrefab(float radius, float height, const Vector3f& center, int direction, int layer) {
        // The prefab has a live capsule of its own. It is parked far away so that it can't get in
        // the way of rays aimed at the terrain.
        GameObject* prefab = MakeObject("Tree", Vector3f(500, 500, 500));
        prefab->SetLayer(uint32_t(layer));
        auto* capsule = Add<Morva::CapsuleCollider>(prefab);
        capsule->SetRadius(radius);
        capsule->SetHeight(height);
        capsule->SetCenter(center);
        capsule->SetDirection(direction);
        return prefab;
    }
    static void AddTree(TerrainData* data, const Vector3f& position, float width, float height, int prototype) {
        TreeInstance tree;
        // The position is a fraction of the terrain's size, not world units. The prototype index
        // is stored as given, which lets a test pass one that is out of range.
        tree.position = position;
        tree.widthScale = width;
        tree.heightScale = height;
        tree.index = prototype;
        data->GetTreeDatabase().GetInstances().push_back(tree);
    }
    static std::vector<const Heightmap::ColliderNode*> ListOf(const Heightmap& map) {
        std::vector<const Heightmap::ColliderNode*> nodes;
        const Heightmap::ColliderNode& head = map.GetColliderList();
        // The list is circular and its head is a sentinel without a collider. The walk ends when
        // it comes back to the head, so an empty list, whose head points to itself, gives an empty
        // vector.
        for (const Heightmap::ColliderNode* node = head.next; node != &head; node = node->next) nodes.push_back(node);
        return nodes;
    }
};

}  // namespace terraincollidertest

using terraincollidertest::ColliderTestSample;
using terraincollidertest::TerrainColliderTest;

TEST_F(TerrainColliderTest, HeightFieldShapeCarriesTheMapsScalesAndStandsUnrotatedAtTheObjectsPosition) {
    const Vector3f scale(2, 300, 3);
    TerrainData* data = MakeTerrain(1, scale, ColliderTestSample);
    const Vector3f origin(10, -5, 20);
    TerrainCollider* collider = MakeCollider(data, origin);
    // A rotated or scaled transform never reaches the field.
    collider->GetComponentTransform().SetRotation(Quaternionf(0.0f, 0.3826834f, 0.0f, 0.9238795f));
    // Both changes come after the shape was built, so the checks below also cover a transform that
    // changes under a live collider.
    collider->GetComponentTransform().SetLocalScale(Vector3f(4, 4, 4));

    ASSERT_NE(collider->GetShape(), nullptr);
    ASSERT_EQ(collider->GetShape()->getType(), NX_SHAPE_HEIGHTFIELD);
    auto* shape = static_cast<NxHeightFieldShape*>(collider->GetShape());
    EXPECT_EQ(&shape->getHeightField(), data->GetHeightmap().GetNxHeightField()) << "the map's shared field";
    // Sample 32766 stands for the full height, so one step is 300 / 32766 units. Rows run along x
    // and columns along z.
    EXPECT_FLOAT_EQ(shape->getHeightScale(), 300.0f / 32766.0f);
    EXPECT_FLOAT_EQ(shape->getRowScale(), 2.0f);
    EXPECT_FLOAT_EQ(shape->getColumnScale(), 3.0f);
    // The mask limits the check to these bits; others may be set without failing the test.
    EXPECT_EQ(shape->getFlags() & 0x120008u, 0x120008u);
    EXPECT_EQ(shape->getActor().userData, nullptr) << "a static actor";
    // Rays hit the map's interpolated height over the unrotated, unscaled terrain, here and after a move.
    const Vector3f size = data->GetHeightmap().GetSize();
    // The 33 x 33 map spans 64 x 300 x 96 units. For the first pair the ray goes down at x = 10 +
    // 0.37 * 64 = 33.68 and z = 20 + 0.52 * 96 = 69.92. It starts far above the highest sample,
    // which is about 90 units up. A rotation or scale that leaked into the shape would change the
    // height it hits.
    auto expectSurfaceAt = [&](const Vector3f& at) {
        for (auto [fx, fy] : {std::pair{0.37f, 0.52f}, std::pair{0.9f, 0.05f}, std::pair{0.04f, 0.93f}}) {
            NxRaycastHit hit;
            const NxRay ray{{at.x + fx * size.x, 1000, at.z + fy * size.z}, {0, -1, 0}};
            ASSERT_EQ(GetPhysicsScene()->raycastClosestShape(ray, NX_ALL_SHAPES, hit), shape) << fx << ", " << fy;
            EXPECT_NEAR(hit.worldImpact.y, at.y + data->GetHeightmap().GetInterpolatedHeight(fx, fy), 5e-3f);
        }
    };
    expectSurfaceAt(origin);
    const Vector3f moved(-7, 3, 4);
    // Setting the position is enough to move the shape; the test doesn't call Create again.
    collider->GetComponentTransform().SetPosition(moved);
    expectSurfaceAt(moved);
    NxRaycastHit miss;
    // The old and new areas overlap, so the point has to be chosen with care. This one is at x =
    // 67.6, z = 106.4, while the moved terrain covers x from -7 to 57 and z from 4 to 100.
    EXPECT_EQ(GetPhysicsScene()->raycastClosestShape(
                  NxRay{{origin.x + 0.9f * size.x, 1000, origin.z + 0.9f * size.z}, {0, -1, 0}}, NX_ALL_SHAPES, miss),
              nullptr)
        << "nothing left at the old place";
}

TEST_F(TerrainColliderTest, TreeCapsulesFollowTheInstancesScalesAndThePrefabsCapsule) {
    const Vector3f scale(4, 100, 2);
    // With 16 cells a side the terrain measures 64 x 100 x 32, so a mix-up of the axes changes the
    // expected tree positions.
    TerrainData* data = MakeTerrain(0, scale, ColliderTestSample);
    const Vector3f size = data->GetHeightmap().GetSize();
    GameObject* tall = MakeCapsulePrefab(0.5f, 6.0f, Vector3f(1, 2, 3), 0, 9);
    GameObject* squat = MakeCapsulePrefab(2.0f, 1.0f, Vector3f(0, 0, 0), 2, 4);
    GameObject* bare = MakeObject("Bush", Vector3f(0, 0, 0));
    auto& prototypes = data->GetTreeDatabase().GetTreePrototypes();
    prototypes.resize(4);
    prototypes[0].prefab = tall;
    prototypes[1].prefab = squat;
    prototypes[2].prefab = bare;  // no capsule: no actor
    // prototype 3 names no prefab: no actor

    struct TreeCase {
        const char* what;
        Vector3f position;
        float width, height;
        int prototype;
        // Rows with false here must produce no shape at all, so the values after it are unused.
        bool made;
        // The physics capsule's height is the straight part between the caps, while the prefab's
        // height includes both caps.
        float radius, capsuleHeight;
        int layer;
        Vector3f centre;
    };
    // In the first row width 2 and height 1.5 turn radius 0.5 into 1, and height 6 into 9 less two
    // caps of 1, which is 7. The centre (1, 2, 3) becomes (2, 3, 6): x and z follow the width, y
    // the height. A negative width loses its sign in the radius but keeps it in the centre. The
    // squat prefab would get 1 - 4 = -3, so a tiny positive height is used instead.
    const TreeCase cases[] = {
        {"scaled", {0.25f, 0.5f, 0.75f}, 2.0f, 1.5f, 0, true, 1.0f, 9.0f - 2.0f, 9, {2, 3, 6}},
        {"negative width gives the same radius",
         {0.5f, 0, 0.5f},
         -2.0f,
         1.0f,
         0,
         true,
         1.0f,
         6.0f - 2.0f,
         9,
         {-2, 2, -6}},
        {"cap sum above the height: minimal height",
         {0.1f, 0.2f, 0.3f},
         1.0f,
         1.0f,
         1,
         true,
         2.0f,
         0.00001f,
         4,
         {0, 0, 0}},
        {"prefab without capsule", {0.5f, 0.5f, 0.5f}, 1, 1, 2, false, 0, 0, 0, {}},
        {"prototype without prefab", {0.5f, 0.5f, 0.5f}, 1, 1, 3, false, 0, 0, 0, {}},
        {"index past the prototypes", {0.5f, 0.5f, 0.5f}, 1, 1, 4, false, 0, 0, 0, {}},
        {"negative index", {0.5f, 0.5f, 0.5f}, 1, 1, -1, false, 0, 0, 0, {}},
    };
    for (const TreeCase& c : cases) AddTree(data, c.position, c.width, c.height, c.prototype);

    const Vector3f origin(100, 10, -50);
    NxScene& scene = *GetPhysicsScene();
    // Counted after the prefabs are made, so their own actors don't enter the differences below.
    const uint32_t actorsBefore = scene.getNbActors();
    TerrainCollider* collider = MakeCollider(data, origin);
    ASSERT_NE(collider->GetShape(), nullptr);
    const std::vector<NxShape*>& shapes = collider->GetTreeShapes();
    ASSERT_EQ(shapes.size(), 3u);
    EXPECT_EQ(scene.getNbActors(), actorsBefore + 4) << "the terrain and three trees";
    // Shapes come in the order of the tree instances, with the unusable ones left out and no gap
    // in their place. The index therefore advances just for rows that made a shape.
    size_t k = 0;
    for (const TreeCase& c : cases) {
        if (!c.made) continue;
        SCOPED_TRACE(c.what);
        ASSERT_EQ(shapes[k]->getType(), NX_SHAPE_CAPSULE);
        auto* capsule = static_cast<NxCapsuleShape*>(shapes[k++]);
        EXPECT_FLOAT_EQ(capsule->getRadius(), c.radius);
        EXPECT_NEAR(capsule->getHeight(), c.capsuleHeight, 1e-6f);
        EXPECT_EQ(capsule->getGroup(), c.layer);
        // A tree's shape points back to the terrain collider, not to the prefab, so a hit on a
        // tree resolves to the terrain.
        EXPECT_EQ(capsule->userData, collider);
        const NxPose pose = capsule->getGlobalPose();
        // For the first tree this gives x = 100 + 64 * 0.25 + 2 = 118, y = 10 + 100 * 0.5 + 3 = 63
        // and z = -50 + 32 * 0.75 + 6 = -20.
        EXPECT_NEAR(pose.t.x, origin.x + size.x * c.position.x + c.centre.x, 1e-4f);
        EXPECT_NEAR(pose.t.y, origin.y + size.y * c.position.y + c.centre.y, 1e-4f);
        EXPECT_NEAR(pose.t.z, origin.z + size.z * c.position.z + c.centre.z, 1e-4f);
        // A w of 1 is the identity rotation. The prefabs use directions 0 and 2, so a direction
        // that was carried over would show here.
        EXPECT_NEAR(pose.q.w, 1.0f, 1e-6f) << "upright whatever the prefab's direction";
    }

    // Without tree colliders only the height field; cleaning up releases every actor.
    collider->SetCreateTreeColliders(false);
    // Create replaces what the collider had instead of adding to it: the count drops to one actor
    // here and returns to four after the next call, not five.
    collider->Create(nullptr);
    EXPECT_TRUE(collider->GetTreeShapes().empty());
    EXPECT_EQ(scene.getNbActors(), actorsBefore + 1);
    collider->SetCreateTreeColliders(true);
    collider->Create(nullptr);
    EXPECT_EQ(scene.getNbActors(), actorsBefore + 4);
    collider->Cleanup();
    EXPECT_EQ(collider->GetShape(), nullptr);
    EXPECT_TRUE(collider->GetTreeShapes().empty());
    EXPECT_EQ(scene.getNbActors(), actorsBefore);
}

TEST_F(TerrainColliderTest, CollidersOnOneAssetShareTheFieldAndTheLastCreatedComesFirst) {
    TerrainData* data = MakeTerrain(0, Vector3f(1, 10, 1), ColliderTestSample);
    TerrainData* other = MakeTerrain(0, Vector3f(1, 20, 1), ColliderTestSample);
    Heightmap& map = data->GetHeightmap();
    TerrainCollider* first = MakeCollider(data);
    TerrainCollider* second = MakeCollider(data);
    ASSERT_NE(first->GetShape(), nullptr);
    ASSERT_NE(second->GetShape(), nullptr);
    EXPECT_EQ(&static_cast<NxHeightFieldShape*>(first->GetShape())->getHeightField(),
              &static_cast<NxHeightFieldShape*>(second->GetShape())->getHeightField());
    ASSERT_EQ(ListOf(map).size(), 2u);
    EXPECT_EQ(ListOf(map)[0], &second->GetListNode()) << "created last, first in the list";
    EXPECT_EQ(ListOf(map)[1], &first->GetListNode());

    // Setting the same asset again keeps the shape; rebuilding the first moves it to the front.
    NxShape* shape = second->GetShape();
    // Keeping the shape pointer shows that an unchanged asset is no reason to rebuild.
    second->SetTerrainData(data);
    EXPECT_EQ(second->GetShape(), shape);
    // Creating again takes the node out of the list before putting it at the front, so the list
    // still has two entries and not three.
    first->Create(nullptr);
    ASSERT_EQ(ListOf(map).size(), 2u);
    EXPECT_EQ(ListOf(map)[0], &first->GetListNode());

    // A refreshed map rebuilds every collider on it (the new scale shows in both shapes).
    std::vector<int16_t> heights = map.GetRawHeights();
    map.SetResolutionAndHeights(0, Vector3f(1, 40, 1), heights);
    // This call carries the new scale to the colliders. It goes through the map's list, and the
    // colliders put themselves back into that list as they are rebuilt.
    map.UpdateHeightFieldAndColliders();
    for (TerrainCollider* collider : {first, second}) {
        ASSERT_NE(collider->GetShape(), nullptr);
        EXPECT_FLOAT_EQ(static_cast<NxHeightFieldShape*>(collider->GetShape())->getHeightScale(), 40.0f / 32766.0f);
    }

    // Another asset rebuilds at once and leaves the first asset's list; none leaves it empty.
    second->SetTerrainData(other);
    ASSERT_NE(second->GetShape(), nullptr);
    EXPECT_FLOAT_EQ(static_cast<NxHeightFieldShape*>(second->GetShape())->getHeightScale(), 20.0f / 32766.0f);
    EXPECT_EQ(ListOf(map).size(), 1u);
    EXPECT_EQ(ListOf(other->GetHeightmap()).size(), 1u);
    // An empty reference removes the shape and unlinks the node, so the asset's map no longer
    // refers to this collider.
    second->SetTerrainData(PPtr<TerrainData>());
    EXPECT_EQ(second->GetShape(), nullptr);
    EXPECT_TRUE(ListOf(other->GetHeightmap()).empty());
}

TEST_F(TerrainColliderTest, OnlyTheAnnouncedDestructionOfTheAssetDropsTheShapes) {
    NxPhysicsSDK* sdk = GetPhysicsSDK();
    // Taken before the asset exists, so the comparison at the end shows whether its height field
    // was freed.
    const uint32_t fieldsBefore = sdk->getNbHeightFields();
    TerrainData* data = MakeTerrain(0, Vector3f(1, 10, 1), ColliderTestSample);
    GameObject* prefab = MakeCapsulePrefab(0.5f, 3.0f, Vector3f(0, 1, 0), 1, 0);
    data->GetTreeDatabase().GetTreePrototypes().resize(1);
    data->GetTreeDatabase().GetTreePrototypes()[0].prefab = prefab;
    AddTree(data, Vector3f(0.5f, 0, 0.5f), 1, 1, 0);
    TerrainCollider* collider = MakeCollider(data);
    // Messages from the asset go to its registered users, and MakeCollider doesn't register one,
    // so without this call UpdateUsers wouldn't reach the collider.
    data->AddUser(collider->GetGameObjectPtr());
    ASSERT_NE(collider->GetShape(), nullptr);
    ASSERT_EQ(collider->GetTreeShapes().size(), 1u);

    for (int flags :
         {int(kTerrainFlushEverythingImmediately), int(kTerrainTreeInstances), int(kTerrainHeightmap), 257}) {
        data->UpdateUsers(flags);
        EXPECT_NE(collider->GetShape(), nullptr) << flags;
        EXPECT_EQ(collider->GetTreeShapes().size(), 1u) << flags;
    }
    // The asset still exists at this point; the message alone makes the collider let go of its
    // shapes and its place in the map's list. That is why Create can build everything again below.
    data->UpdateUsers(kTerrainWillBeDestroyed);
    EXPECT_EQ(collider->GetShape(), nullptr);
    EXPECT_TRUE(collider->GetTreeShapes().empty());
    EXPECT_TRUE(ListOf(data->GetHeightmap()).empty());

    // Destroying the asset: the collider's shapes go first, so the field is freed with it.
    collider->Create(nullptr);
    ASSERT_NE(collider->GetShape(), nullptr);
    DestroySingleObject(data);
    EXPECT_EQ(collider->GetShape(), nullptr);
    // The shape refers to the shared height field, so it must be released before the field. The
    // count returns to its start when that order is kept.
    EXPECT_EQ(sdk->getNbHeightFields(), fieldsBefore);
    EXPECT_EQ(collider->GetTerrainData(), nullptr);
}

TEST_F(TerrainColliderTest, AnAssetReleasingItsFieldTakesTheShapesOfCollidersThatAreNotItsUsers) {
    NxPhysicsSDK* sdk = GetPhysicsSDK();
    const uint32_t fieldsBefore = sdk->getNbHeightFields();
    const uint32_t actorsBefore = GetPhysicsScene()->getNbActors();
    TerrainData* data = MakeTerrain(0, Vector3f(1, 10, 1), ColliderTestSample);
    TerrainCollider* collider = MakeCollider(data);  // never registered as a user of the asset
    ASSERT_NE(collider->GetShape(), nullptr);
    // This collider gets no message as a user of the asset. Its node in the map's collider list is
    // the link through which its shape can be found and released before the field goes.
    DestroySingleObject(data);
    EXPECT_EQ(collider->GetShape(), nullptr);
    EXPECT_EQ(sdk->getNbHeightFields(), fieldsBefore) << "no field kept alive by a dangling shape";
    EXPECT_EQ(GetPhysicsScene()->getNbActors(), actorsBefore);
}

TEST_F(TerrainColliderTest, MaterialCannotBeSetAndTheStoredRecordLeavesItOut) {
    // Without an asset the component is valid but has no shape, and tree colliders are on by
    // default.
    TerrainCollider* collider = Add<TerrainCollider>(MakeObject("Terrain", Vector3f(0, 0, 0)));
    EXPECT_FALSE(collider->SupportsMaterial());
    EXPECT_TRUE(collider->GetCreateTreeColliders());
    EXPECT_EQ(collider->GetTerrainData(), nullptr);
    EXPECT_EQ(collider->GetShape(), nullptr);
    collider->SetMaterial(PPtr<Morva::PhysicMaterial>());
    EXPECT_EQ(CountLogs("Setting the Material property is not supported for Colliders of type TerrainCollider."), 1);
}

TEST_F(TerrainColliderTest, StoredRecordIsTheColliderPartWithoutMaterialThenTheAssetAndTheTreeFlag) {
    TerrainData* data = MakeTerrain(0, Vector3f(1, 10, 1), ColliderTestSample);
    TerrainCollider* source = MakeCollider(data);
    // Both flags are moved away from the values a new collider starts with, so the copy read back
    // below can't pass just by keeping its defaults.
    source->SetCreateTreeColliders(false);
    source->SetIsTrigger(true);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteObjectToVector(*source, bytes, 0));
    // ... m_IsTrigger, m_Enabled, two pad bytes, the asset reference (file, path ID), the flag.
    ASSERT_GE(bytes.size(), 13u);
    // The tail is 1 byte for the trigger, 1 for enabled, 2 of padding, 4 for the file, 4 for the
    // path ID and 1 for the tree flag, 13 in all. Counting from the end keeps the test independent
    // of the length of the part in front.
    const size_t tail = bytes.size() - 13;
    EXPECT_EQ(bytes[tail], 1) << "trigger";
    EXPECT_EQ(bytes[tail + 1], 1) << "enabled";
    EXPECT_EQ(bytes[tail + 2] | bytes[tail + 3], 0) << "aligned to 4";
    EXPECT_EQ(bytes.back(), 0) << "no tree colliders, nothing after it";

    TypeTree tree;
    GenerateTypeTree(*source, tree, 0);
    EXPECT_EQ(tree.m_Type, "TerrainCollider");
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children) names.push_back(std::string(child.m_Name.c_str()));
    // The order is the stored order, so moving a field breaks data already saved. No material
    // entry may appear between the game object and the trigger flag.
    EXPECT_EQ(names, (std::vector<std::string>{"m_GameObject", "m_IsTrigger", "m_Enabled", "m_TerrainData",
                                               "m_CreateTreeColliders"}));

    TerrainCollider* copy = Add<TerrainCollider>(MakeObject("Copy", Vector3f(0, 0, 0)));
    ASSERT_TRUE(ReadObjectFromVector(*copy, bytes, 0));
    EXPECT_FALSE(copy->GetCreateTreeColliders());
    EXPECT_TRUE(copy->GetIsTrigger());
    // The asset is compared by instance ID, which shows that the reference itself survived the
    // round trip.
    EXPECT_EQ(copy->GetTerrainDataInstanceID(), data->GetInstanceID());
}
