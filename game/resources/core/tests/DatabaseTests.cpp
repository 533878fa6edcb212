/*
 * Checks that Database keeps its maps by path, class or requested type, category and GUID in step
 * while items are added, removed and released. The fixture makes a new database for each test and
 * offers two kinds of content: single resources, and a pooled prefab whose definition and bucket
 * are added at once while the test adds the spawned instance itself. The removal tests follow the
 * links from instance to bucket to definition to game object, and run a frame before they look for
 * the destroyed object.
 */
#include <gtest/gtest.h>

#include "game/resources/core/Database.h"
#include "game/resources/core/Pools.h"
#include "game/resources/core/Scheduler.h"
#include "game/resources/core/Unique.h"
#include "game/resources/core/tests/ResourcesWorld.h"
#include "platform/managed/Exception.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/String.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/rendering/Texture.h"

namespace resourcestest {
namespace {
using namespace Pellings;

class DatabaseTest : public ResourcesTest {
  protected:
    // Path and data can be set only once, so a test that needs particular data passes it here
    // instead of replacing it later. Without data, a prefab named "data/" plus the path is made,
    // such as "data/ui/icon" for "ui/icon", since set_Data accepts only a live engine object.
    ResourceUnique* Unique(const char* path, System::Type* type, MorvaEngine::Object* data = nullptr) {
        auto* unique = managed::New<ResourceUnique>();
        unique->set_Path(S(path));
        unique->set_Data(data != nullptr ? data : AddPrefab((std::string("data/") + path).c_str()));
        unique->set_Type(type);
        return unique;
    }
    // A prefab's definition and bucket in the database, and one spawned instance of it (not yet added).
    ResourcePoolManaged* Pool(Database* db, const char* path, PoolBucket** bucketOut) {
        auto* family = managed::New<FamilyPoolable>();
        auto* parameters = managed::New<SchedulerJobParams>();
        // The family is called directly, with no scheduler: it turns the loaded prefab into two
        // items, the definition and, at index 1, the bucket. A database that was empty therefore
        // counts 2 after this helper and 3 once the instance is added.
        ItemList* items = family->OnJobDataAcquired(AddPrefab(path), S(path), parameters);
        db->Add(items);
        auto* bucket = managed::Cast<PoolBucket*>(ItemObject((*items)[1]));
        if (bucketOut != nullptr) *bucketOut = bucket;
        return family->Spawn(bucket, nullptr, CategoryEnum::Default, true)->get_B();
    }
    void SetUp() override {
        ResourcesTest::SetUp();
        db_.Reset(managed::New<Database>());
    }
    managed::Handle<Database> db_;  // the fixture lives in memory the collector does not scan
};

TEST_F(DatabaseTest, ASecondAddOfAPathKeepsTheFirstItem) {
    ResourceUnique* first = Unique("ui/icon", managed::TypeOf<MorvaEngine::GameObject>());
    // Other data makes this a distinct resource under a path already taken. Add neither replaces
    // the first item nor throws, and the count stays 1.
    ResourceUnique* second = Unique("ui/icon", managed::TypeOf<MorvaEngine::GameObject>(), AddPrefab("other"));
    db_->Add(first);
    db_->Add(second);
    EXPECT_EQ(ItemObject(db_->Get(S("ui/icon"))), first);
    EXPECT_EQ(db_->Get<ResourceUnique>(S("ui/icon")), first);
    EXPECT_EQ(db_->GetAll()->Count(), 1);
    EXPECT_EQ(db_->Get(S("missing")), nullptr);
}

TEST_F(DatabaseTest, ATypedRequestIsIndexedUnderItsClassAndItsRequestedType) {
    // The data is a prefab although the type asked for is Texture2D: the index goes by the
    // requested type, not by the class of the object held.
    ResourceUnique* unique = Unique("textures/bg", managed::TypeOf<MorvaEngine::Texture2D>());
    db_->Add(unique);
    EXPECT_TRUE(db_->Contains<ResourceUnique>(S("textures/bg")));
    EXPECT_TRUE(db_->Contains<MorvaEngine::Texture2D>(S("textures/bg")));
    EXPECT_FALSE(db_->Contains<PoolBucket>(S("textures/bg")));
    EXPECT_EQ(db_->Get<ResourceUnique>(S("textures/bg")), unique);
    ASSERT_NE(db_->Get<ResourceUnique>(), nullptr);
    EXPECT_EQ(db_->Get<ResourceUnique>()->Count(), 1);
    EXPECT_EQ(db_->Get<PoolBucket>(), nullptr) << "no index for a class never added";
    // The index of the requested type holds the item, not a texture: a typed read is a cast error.
    System::Exception* error = managed::CatchManaged([&] { db_->Get<MorvaEngine::Texture2D>(S("textures/bg")); });
    EXPECT_TRUE(managed::Is<System::InvalidCastException*>(error)) << Message(error);

    db_->Remove(unique);
    EXPECT_FALSE(db_->Contains<ResourceUnique>(S("textures/bg")));
    EXPECT_FALSE(db_->Contains<MorvaEngine::Texture2D>(S("textures/bg")));
    EXPECT_EQ(unique->get_Data(), nullptr) << "removal releases";
}

TEST_F(DatabaseTest, CategoriesAreIndexedOnlyWhenNotZeroAndTheirViewsAreLive) {
    ResourceUnique* plain = Unique("a", managed::TypeOf<MorvaEngine::GameObject>());
    db_->Add(plain);
    EXPECT_EQ(db_->mapDataByCategory->Count(), 0);
    // An unused category throws here, unlike the read by class, which answers null for a class
    // without an index.
    System::Exception* error = managed::CatchManaged([&] { db_->GetAllCategory(CategoryEnum::Compose); });
    EXPECT_TRUE(managed::Is<System::Collections::Generic::KeyNotFoundException*>(error)) << Message(error);

    ResourceUnique* composed = Unique("b", managed::TypeOf<MorvaEngine::GameObject>());
    // Set before Add, which then files the item under Compose.
    composed->set_Category(CategoryEnum::Compose);
    db_->Add(composed);
    Database::ItemMap* view = db_->GetAllCategory(CategoryEnum::Compose);
    EXPECT_EQ(view->Count(), 1);
    ResourceUnique* more = Unique("c", managed::TypeOf<MorvaEngine::GameObject>());
    more->set_Category(CategoryEnum::Compose);
    db_->Add(more);
    EXPECT_EQ(view->Count(), 2) << "the view follows the database";
    // Taken while three items are present, so the 2 after the removal shows that this view is live
    // too.
    Database::ItemMap* all = db_->GetAll();
    db_->Remove(composed);
    EXPECT_EQ(view->Count(), 1);
    EXPECT_EQ(all->Count(), 2);
}

TEST_F(DatabaseTest, RemovingTheOnlyInstanceReleasesBucketDefinitionAndGameObject) {
    PoolBucket* bucket = nullptr;
    ResourcePoolManaged* instance = Pool(db_.Get(), "fx/hit", &bucket);
    db_->Add(instance);
    // The definition, game object and GUID are read before the removal; afterwards the bucket has
    // no definition and the instance has no data to reach them through.
    ObjectDefinition* definition = bucket->get_Definition();
    MorvaEngine::GameObject* gameObject = instance->target->get_GameObject();
    const Guid guid = instance->get_UniqueID();
    EXPECT_EQ(db_->GetAll()->Count(), 3);
    EXPECT_TRUE(db_->Contains(guid));
    EXPECT_EQ(db_->Get<ResourcePoolManaged>(guid), instance);

    // The bucket has no other used instance, so this one call also removes the bucket and the
    // definition: the count falls from 3 to 0.
    db_->Remove(instance);
    EXPECT_EQ(db_->GetAll()->Count(), 0);
    EXPECT_FALSE(db_->Contains(guid));
    // Looks inside the maps rather than at the number of keys, because a class may keep its
    // emptied map after a removal. Release drops the keys as well.
    for (auto& index : *db_->mapDataByType) EXPECT_EQ(index.value->Count(), 0);
    EXPECT_EQ(bucket->get_Definition(), nullptr);
    EXPECT_EQ(bucket->get_Used()->Count(), 0);
    EXPECT_EQ(definition->get_Data(), nullptr);
    EXPECT_EQ(instance->get_Data(), nullptr);
    Frame();  // destruction takes effect at the end of the frame
    EXPECT_FALSE(managed::IsAlive(gameObject));
}

TEST_F(DatabaseTest, RemovingAnInstanceWhoseBucketIsGoneStillDestroysIt) {
    PoolBucket* bucket = nullptr;
    ResourcePoolManaged* instance = Pool(db_.Get(), "fx/hit", &bucket);
    db_->Add(instance);
    MorvaEngine::GameObject* gameObject = instance->target->get_GameObject();
    // Removing a bucket does not cascade the way removing its last instance does. The count goes
    // from 3 to 2 here and to 1 below, as an instance without its bucket no longer leads to the
    // definition.
    db_->Remove(bucket);
    EXPECT_EQ(db_->GetAll()->Count(), 2) << "the definition and the instance stay";
    db_->Remove(instance);
    EXPECT_EQ(db_->GetAll()->Count(), 1) << "only the definition is left";
    Frame();
    EXPECT_FALSE(managed::IsAlive(gameObject));
    // Removing it again does no harm.
    EXPECT_EQ(managed::CatchManaged([&] { db_->Remove(instance); }), nullptr);
}

TEST_F(DatabaseTest, GuidErrors) {
    const Guid unknown = Guid::Parse(u"00112233-4455-6677-8899-aabbccddeeff");
    // The typed read by GUID throws for an unknown GUID, while the untyped one below returns null.
    System::Exception* missing = managed::CatchManaged([&] { db_->Get<ResourcePoolManaged>(unknown); });
    EXPECT_TRUE(managed::Is<MorvaEngine::MorvaException*>(missing));
    EXPECT_EQ(Message(missing), "Database doesn't contains guid=00112233-4455-6677-8899-aabbccddeeff");
    EXPECT_EQ(db_->Get(unknown), nullptr);

    ResourcePoolManaged* instance = Pool(db_.Get(), "fx/hit", nullptr);
    db_->Add(instance);
    // Another record with the same GUID under another path: registered by path, refused by GUID.
    auto* twin = managed::New<ResourcePoolManaged>();
    // The GUID belongs to the target held as data, so sharing the data is enough to share the
    // GUID.
    twin->set_Data(instance->get_Data());
    twin->set_Path(S("fx/hit!twin"));
    System::Exception* present = managed::CatchManaged([&] { db_->Add(twin); });
    EXPECT_EQ(Message(present), "Resource already present. Guid=" + instance->get_UniqueID().ToAscii('D'));
    EXPECT_TRUE(db_->Contains(S("fx/hit!twin")));
    EXPECT_EQ(db_->Get<ResourcePoolManaged>(instance->get_UniqueID()), instance);

    // No data means no GUID to register. As with the twin, the path entry is made before the
    // exception and is not rolled back, so a caller that catches it still finds the item by path.
    auto* withoutTarget = managed::New<ResourcePoolManaged>();
    withoutTarget->set_Path(S("fx/none!0"));
    EXPECT_EQ(Message(managed::CatchManaged([&] { db_->Add(withoutTarget); })),
              "Database.AddUniqueID target doesn't have a Guid");
    EXPECT_TRUE(db_->Contains(S("fx/none!0")));
}

TEST_F(DatabaseTest, ReleaseReleasesItemsWithDataAndEmptiesEveryMap) {
    PoolBucket* bucket = nullptr;
    ResourcePoolManaged* instance = Pool(db_.Get(), "fx/hit", &bucket);
    db_->Add(instance);
    ResourceUnique* unique = Unique("t", managed::TypeOf<MorvaEngine::GameObject>());
    // Gives the category map an entry, so that its count of 0 after Release means something.
    unique->set_Category(CategoryEnum::Theater);
    db_->Add(unique);
    db_->Release();
    EXPECT_EQ(unique->get_Data(), nullptr);
    EXPECT_EQ(instance->get_Data(), nullptr);
    EXPECT_NE(bucket->get_Definition(), nullptr) << "buckets carry no data and are not released";
    // The definition is an item with data of its own, so it is emptied even though the bucket
    // still refers to it.
    EXPECT_EQ(bucket->get_Definition()->get_Data(), nullptr);
    EXPECT_EQ(db_->mapData->Count(), 0);
    EXPECT_EQ(db_->mapDataByCategory->Count(), 0);
    EXPECT_EQ(db_->mapDataByGuid->Count(), 0);
    EXPECT_EQ(db_->mapDataByType->Count(), 0);
}
}  // namespace
}  // namespace resourcestest
