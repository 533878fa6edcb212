// Pools of prefab instances through the facade: spawn new or reuse, unspawn, the fallback load and
// the errors of misuse.
#include <gtest/gtest.h>

#include <string>

#include "game/resources/core/Database.h"
#include "game/resources/core/Pools.h"
#include "game/resources/core/ResourceManager.h"
#include "game/resources/core/ResourceManagerImpl.h"
#include "game/resources/core/tests/ResourcesWorld.h"
#include "game/resources/core/tests/TestPlugins.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"

namespace resourcestest {
namespace {
using Pellings::CategoryEnum;
using Pellings::LifeTimeEnum;
using Pellings::PriorityEnum;
using RM = Pellings::ResourceManager;

class PoolTest : public ResourcesTest {
  protected:
    // Serves the prefab before asking for it, because a Synchronous request loads within the call
    // and would find nothing otherwise. The Short lifetime given here is what the records of later
    // spawns inherit. Calling it twice in one test gives the same manager with a second path
    // added.
    Pellings::ResourceManagerImpl* Manager(const char* prefab, bool active = true, int children = 0) {
        Pellings::ResourceManagerImpl* rmi = AssembleManager();
        AddPrefab(prefab, children, active);
        RM::AddLoadRequest(S(prefab), PriorityEnum::Synchronous, LifeTimeEnum::Short);
        return rmi;
    }
    // Goes from the object to its pool component, then by that component's id to the database
    // record. The object must be pool-managed, since the component is used without a null check.
    static Pellings::ResourcePoolManaged* RecordOf(Pellings::ResourceManagerImpl* rmi, MorvaEngine::GameObject* go) {
        return rmi->DB->Get<Pellings::ResourcePoolManaged>(Pellings::FindPoolManaged(go)->get_UniqueID());
    }
};

TEST_F(PoolTest, AFirstSpawnAddsARecordAndAReuseReturnsTheSameObject) {
    Pellings::ResourceManagerImpl* rmi = Manager("fx/tap");
    auto* family = rmi->FindFamilly<Pellings::FamilyPoolable>();
    Texts events;
    // The callbacks look at isUsed when they run, so a "?" in the events would mean the flag was
    // changed only after the callback.
    family->onSpawn = managed::NewDelegate<Pellings::PoolRecordAction>([&events](Pellings::ResourcePoolManaged* r) {
        events.push_back(std::string("spawn:") + (r->isUsed ? "used" : "?"));
    });
    family->OnUnspawn = managed::NewDelegate<Pellings::PoolRecordAction>([&events](Pellings::ResourcePoolManaged* r) {
        events.push_back(std::string("unspawn:") + (r->isUsed ? "?" : "free"));
    });
    auto* parent = managed::New<MorvaEngine::GameObject>(S("hud"));
    owned_.push_back(parent->GetInstanceID());
    // Counted after the load request, so what the load itself stored is in the baseline and the
    // spawn alone accounts for the one extra entry.
    const int32_t before = rmi->DB->GetAll()->Count();

    MorvaEngine::GameObject* first = RM::Spawn(S("fx/tap"), parent->get_transform(), CategoryEnum::Compose, true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(rmi->DB->GetAll()->Count(), before + 1);
    Pellings::ResourcePoolManaged* record = RecordOf(rmi, first);
    EXPECT_EQ(U(record->get_Path()), "fx/tap!" + record->get_UniqueID().ToAscii('N'));
    EXPECT_EQ(record->get_LifeTime(), LifeTimeEnum::Short) << "the definition's lifetime";
    EXPECT_TRUE(record->isUsed);
    EXPECT_TRUE(first->get_activeSelf());
    EXPECT_EQ(first->get_transform()->get_parent(), parent->get_transform());
    EXPECT_TRUE(RM::IsPoolManaged(first));
    EXPECT_TRUE(managed::Is<PoolManaged*>(first->GetComponent(managed::TypeOf<Pellings::IPoolManaged>())));

    // Moves the object off the origin so the reset on reuse shows: without a reset x would still
    // be 1 after the second spawn.
    first->get_transform()->set_localPosition(MorvaEngine::Vector3{1, 2, 3});
    // Two seconds pass between spawn and unspawn, so a TickStart equal to Now() can only come from
    // the unspawn and not be left from the spawn.
    Frame(2.0);
    RM::Unspawn(first);
    EXPECT_FALSE(first->get_activeSelf());
    EXPECT_EQ(first->get_transform()->get_parent(), rmi->get_transform());
    EXPECT_FALSE(record->isUsed);
    EXPECT_FLOAT_EQ(record->get_TickStart(), Now()) << "the idle clock restarts";

    // Theater differs from the first spawn's Compose, which shows that a reuse does not rewrite
    // the record's category.
    MorvaEngine::GameObject* again = RM::Spawn(S("fx/tap"), parent->get_transform(), CategoryEnum::Theater, true);
    EXPECT_EQ(again, first);
    EXPECT_EQ(rmi->DB->GetAll()->Count(), before + 1) << "a reuse adds nothing";
    EXPECT_EQ(record->get_Category(), CategoryEnum::Compose) << "the category of the spawn that created it";
    EXPECT_TRUE(again->get_activeSelf());
    EXPECT_EQ(again->get_transform()->get_localPosition().x, 0.0f) << "the local transform is reset";
    EXPECT_EQ(events, (Texts{"spawn:used", "unspawn:free", "spawn:used"}));
}

// With activate false, Spawn leaves the active flag alone. A new instance therefore copies the
// prefab's, while a reused one is still inactive because Unspawn switched it off: for the active
// prefab the flag reads true at first and false on reuse.
TEST_F(PoolTest, ActivateFalseKeepsThePrefabsStateForNewInstancesAndLeavesReusedOnesInactive) {
    struct Case {
        bool prefabActive;
        bool newActive;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        // Each case has its own path and so its own pool; a shared path would hand the second case
        // the instance returned by the first.
        const std::string path = c.prefabActive ? "fx/on" : "fx/off";
        Pellings::ResourceManagerImpl* rmi = Manager(path.c_str(), c.prefabActive);
        MorvaEngine::GameObject* made = RM::Spawn(S(path.c_str()), nullptr, CategoryEnum::Default, false);
        EXPECT_EQ(made->get_activeSelf(), c.newActive) << path;
        RM::Unspawn(made);
        MorvaEngine::GameObject* reused = RM::Spawn(S(path.c_str()), nullptr, CategoryEnum::Default, false);
        EXPECT_EQ(reused, made);
        EXPECT_FALSE(reused->get_activeSelf()) << path;
        RM::Unspawn(reused);
        (void)rmi;
    }
}

TEST_F(PoolTest, UnspawnMisuseRaisesAndLeavesTheBucketAsItWas) {
    Pellings::ResourceManagerImpl* rmi = Manager("fx/tap");
    MorvaEngine::GameObject* instance = RM::Spawn(S("fx/tap"), nullptr, CategoryEnum::Default, true);
    Pellings::ResourcePoolManaged* record = RecordOf(rmi, instance);
    auto* bucket = rmi->DB->Get<Pellings::PoolBucket>(S("[BC]fx/tap"));
    // Returned by id here and by object in the next call; both reach the same bucket, so the
    // second finds the item no longer among the used ones.
    RM::Unspawn(record->get_UniqueID());
    System::Exception* twice = managed::CatchManaged([&] { RM::Unspawn(instance); });
    EXPECT_TRUE(managed::Is<MorvaEngine::MorvaException*>(twice));
    EXPECT_EQ(Message(twice), "FamillyPoolable.Unspawn: Bucket doesn't contain managed item. bucket=[BC]fx/tap pm=" +
                                  record->get_UniqueID().ToAscii('N'));
    // The failed second return must not list the instance again: two entries for one object would
    // let two spawns share it.
    EXPECT_EQ(bucket->get_Available()->Count(), 1);
    EXPECT_EQ(bucket->get_Used()->Count(), 0);

    auto* plain = managed::New<MorvaEngine::GameObject>(S("plain"));
    owned_.push_back(plain->GetInstanceID());
    EXPECT_EQ(Message(managed::CatchManaged([&] { RM::Unspawn(plain); })),
              "ResourceManager.Unspawn was called on plain but object doesn't implements IPoolManaged");
    EXPECT_FALSE(RM::IsPoolManaged(plain));
    const Pellings::Guid unknown = Pellings::Guid::Parse(u"00000000-0000-0000-0000-000000000001");
    EXPECT_EQ(Message(managed::CatchManaged([&] { RM::Unspawn(unknown); })),
              "ResourceManager.Unspawn unknown guid guid=00000000-0000-0000-0000-000000000001");

    // Once the record is removed (as the reaper does) the object is no longer pool-managed.
    MorvaEngine::GameObject* reused = RM::Spawn(S("fx/tap"), nullptr, CategoryEnum::Default, true);
    rmi->DB->Remove(RecordOf(rmi, reused));
    EXPECT_FALSE(RM::IsPoolManaged(reused));
}

TEST_F(PoolTest, APrefabsOwnPoolComponentIsUsedAndTold) {
    Pellings::ResourceManagerImpl* rmi = AssembleManager();
    MorvaEngine::GameObject* prefab = AddPrefab("fx/own");
    // Added before the load request, so the instance is cloned with it and the pool has no need to
    // add a PoolManaged of its own.
    prefab->AddComponent<CustomPooled>();
    RM::AddLoadRequest(S("fx/own"), PriorityEnum::Synchronous, LifeTimeEnum::Short);
    MorvaEngine::GameObject* instance = RM::Spawn(S("fx/own"), nullptr, CategoryEnum::Default, true);
    EXPECT_EQ(instance->GetComponent<PoolManaged>(), nullptr);
    auto* own = instance->GetComponent<CustomPooled>();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(RecordOf(rmi, instance)->get_UniqueID(), own->guid);
    EXPECT_EQ(own->spawns, 1);
    RM::Unspawn(instance);
    EXPECT_EQ(own->unspawns, 1);
    EXPECT_TRUE(RM::IsPoolManaged(instance));
}

// Spawn on a path without a definition falls back to loading it on the spot with the Medium
// lifetime. A bundle path such as b|a is refused instead, and a path nothing is served at fails in
// the load first and then for lack of a bucket.
TEST_F(PoolTest, SpawningAnUnrequestedPathLoadsItOrRefusesBundleAssets) {
    Pellings::ResourceManagerImpl* rmi = AssembleManager();
    AddPrefab("fx/late");
    MorvaEngine::GameObject* late = RM::Spawn(S("fx/late"), nullptr, CategoryEnum::Default, true);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(rmi->DB->Get<Pellings::ObjectDefinition>(S("fx/late"))->get_LifeTime(), LifeTimeEnum::Medium);

    System::Exception* bundle =
        managed::CatchManaged([] { RM::Spawn(S("b|a"), nullptr, CategoryEnum::Default, true); });
    EXPECT_TRUE(managed::Is<MorvaEngine::MorvaException*>(bundle));
    EXPECT_EQ(Message(bundle), "ResourceManager.Spawn for an asset bundle resource but AddLoadRequest wasn't called");
    EXPECT_EQ(Message(managed::CatchManaged([] { RM::Spawn(S("fx/none"), nullptr, CategoryEnum::Default, true); })),
              "Bucket is null");
    // The list holds every error since SetUp, so this also shows that the late load and the
    // refused bundle logged none.
    EXPECT_EQ(TakeLoggerErrors(), (Texts{"Pellings.GathererLocalSync|GathererLocal could not acquire \"fx/none\""}));
}
}  // namespace
}  // namespace resourcestest
