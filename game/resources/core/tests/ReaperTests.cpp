// Freeing resources: the reaper's passes on the stepped clock, kills by lifetime and category, and
// the librarian's per-category counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "game/resources/core/Config.h"
#include "game/resources/core/Database.h"
#include "game/resources/core/Pools.h"
#include "game/resources/core/Reaper.h"
#include "game/resources/core/ResourceManager.h"
#include "game/resources/core/ResourceManagerImpl.h"
#include "game/resources/core/Scheduler.h"
#include "game/resources/core/Unique.h"
#include "game/resources/core/tests/ResourcesWorld.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/String.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/object/GameObject.h"

namespace resourcestest {
namespace {
using namespace Pellings;
using RM = Pellings::ResourceManager;

// Works on a bare Database without a manager, so nothing but the tests' own reaper calls removes
// entries. The two tests that assemble a manager leave db_ alone and look at the manager's
// database.
class ReaperTest : public ResourcesTest {
  protected:
    void SetUp() override {
        ResourcesTest::SetUp();
        db_.Reset(managed::New<Database>());
    }
    // A unique resource in the database, idle for `idle` seconds.
    ResourceUnique* Item(const char* path, LifeTimeEnum lifetime, CategoryEnum category = CategoryEnum::Default,
                         float idle = 0.0f) {
        auto* unique = managed::New<ResourceUnique>();
        unique->set_Path(S(path));
        unique->set_Data(AddPrefab((std::string("data/") + path).c_str()));
        unique->set_Type(managed::TypeOf<MorvaEngine::GameObject>());
        unique->set_LifeTime(lifetime);
        unique->set_Category(category);
        // Back-dates the start instead of stepping the clock, so an idle time such as 15.4 s needs
        // no frames.
        unique->set_TickStart(Now() - idle);
        db_->Add(unique);
        return unique;
    }
    // One pass of a reaper over the database.
    void Pass() {
        // A new reaper each time, so passes share nothing but the database. The first MoveNext
        // runs the loop to its first yield, which is one pass; Release then clears running, and
        // the second MoveNext lets the loop see that and end.
        GrimReaper* reaper = MorvaEngine::ScriptableObject::CreateInstance<GrimReaper>();
        reaper->Initialize(db_.Get());
        System::Collections::IEnumerator* loop = reaper->Reap();
        ASSERT_TRUE(loop->MoveNext());
        EXPECT_TRUE(reaper->running);
        reaper->Release();
        EXPECT_FALSE(loop->MoveNext()) << "the loop ends once running is cleared";
    }
    bool Has(const char* path) { return db_->Contains(S(path)); }
    managed::Handle<Database> db_;
};

// A plain TEST without the fixture, so it has to start the world itself. The value -1 stands for
// no time limit, and a number outside the enum, such as 9, is treated the same way.
TEST(PellingsConfig, LifetimesInSeconds) {
    EnsureResourcesWorld();
    EXPECT_FLOAT_EQ(Config::LifetimeToSec(LifeTimeEnum::Immediate), 0.1f);
    EXPECT_EQ(Config::LifetimeToSec(LifeTimeEnum::Short), 15.0f);
    EXPECT_EQ(Config::LifetimeToSec(LifeTimeEnum::Medium), 60.0f);
    EXPECT_EQ(Config::LifetimeToSec(LifeTimeEnum::Long), 300.0f);
    EXPECT_EQ(Config::LifetimeToSec(LifeTimeEnum::OnLevelChange), -1.0f);
    EXPECT_EQ(Config::LifetimeToSec(LifeTimeEnum::Never), -1.0f);
    EXPECT_EQ(Config::LifetimeToSec(static_cast<LifeTimeEnum>(9)), -1.0f);
}

// Remaining time is rounded before it is judged: 15 - 15.6 = -0.6 becomes -1 and the item goes,
// while 60 - 59 = 1 is still time left. Immediate goes at once although its 0.1 s minus 0 idle
// rounds to 0, a result that lets a Short item stay. The items with a lifetime of -1 stay even
// after a million seconds, so they are not judged by this subtraction.
TEST_F(ReaperTest, APassRemovesWhatOutlivedItsLifetime) {
    Item("short-15.4", LifeTimeEnum::Short, CategoryEnum::Default, 15.4f);  // 15 - 15.4 rounds to 0: stays
    Item("short-15.6", LifeTimeEnum::Short, CategoryEnum::Default, 15.6f);
    Item("medium-59", LifeTimeEnum::Medium, CategoryEnum::Default, 59.0f);
    Item("immediate", LifeTimeEnum::Immediate);
    Item("level", LifeTimeEnum::OnLevelChange, CategoryEnum::Default, 1e6f);
    Item("never", LifeTimeEnum::Never, CategoryEnum::Default, 1e6f);
    Pass();
    EXPECT_TRUE(Has("short-15.4"));
    EXPECT_FALSE(Has("short-15.6"));
    EXPECT_TRUE(Has("medium-59"));
    EXPECT_FALSE(Has("immediate"));
    EXPECT_TRUE(Has("level"));
    EXPECT_TRUE(Has("never"));
}

TEST_F(ReaperTest, PooledInstancesInUseGoOnlyWhenImmediate) {
    auto* family = managed::New<FamilyPoolable>();
    auto* parameters = managed::New<SchedulerJobParams>();
    parameters->lifetime = LifeTimeEnum::Short;
    ItemList* pool = family->OnJobDataAcquired(AddPrefab("fx/a"), S("fx/a"), parameters);
    db_->Add(pool);
    auto* bucket = managed::Cast<PoolBucket*>(ItemObject((*pool)[1]));
    ResourcePoolManaged* inUse = family->Spawn(bucket, nullptr, CategoryEnum::Default, true)->get_B();
    ResourcePoolManaged* idle = family->Spawn(bucket, nullptr, CategoryEnum::Default, true)->get_B();
    // Calling the family directly bypasses the facade, so the records have to be put in the
    // database by hand for the reaper to see them.
    db_->Add(inUse);
    db_->Add(idle);
    family->Unspawn(bucket, idle, nullptr);
    // Set after the unspawn, because Unspawn restarts the idle clock. Both are now 1000 s idle
    // against a 15 s lifetime, so only isUsed tells them apart.
    inUse->set_TickStart(Now() - 1000.0f);
    idle->set_TickStart(Now() - 1000.0f);
    Pass();
    EXPECT_TRUE(db_->Contains(inUse->get_UniqueID()));
    EXPECT_FALSE(db_->Contains(idle->get_UniqueID()));
    inUse->set_LifeTime(LifeTimeEnum::Immediate);
    Pass();
    EXPECT_FALSE(db_->Contains(inUse->get_UniqueID()));
    EXPECT_EQ(db_->GetAll()->Count(), 0) << "the last instance takes its bucket and definition";
}

// KillByLifetime(Short) takes Short items alone, while OnLevelChange takes everything but Never.
// Categories act as bit masks: an item goes when it has all the bits of the killed one.
// QuestEffect takes 4, 5, 6 and 7, which share bit 4; Compose takes 3 and 7, which share bits 1
// and 2; Default takes all, as a mask without bits does. A category kill also removes the Never
// item.
TEST_F(ReaperTest, KillsByLifetimeAndByCategory) {
    const struct {
        const char* path;
        LifeTimeEnum lifetime;
        int32_t category;
    } items[] = {
        {"i", LifeTimeEnum::Immediate, 0}, {"s", LifeTimeEnum::Short, 4},         {"m", LifeTimeEnum::Medium, 5},
        {"l", LifeTimeEnum::Long, 6},      {"o", LifeTimeEnum::OnLevelChange, 3}, {"n", LifeTimeEnum::Never, 7},
    };
    struct Case {
        const char* kill;
        std::string survivors;
    };
    const Case cases[] = {
        {"lifetime Short", "imlon"},  {"lifetime OnLevelChange", "n"}, {"category QuestEffect", "io"},
        {"category Compose", "imls"}, {"category Default", ""},
    };
    for (const Case& c : cases) {
        // Every case starts from the full six items, since the kill before it has emptied part of
        // the database.
        db_.Reset(managed::New<Database>());
        for (const auto& item : items) Item(item.path, item.lifetime, static_cast<CategoryEnum>(item.category));
        GrimReaper* reaper = MorvaEngine::ScriptableObject::CreateInstance<GrimReaper>();
        reaper->Initialize(db_.Get());
        const std::string kill = c.kill;
        if (kill == "lifetime Short") reaper->KillByLifetime(LifeTimeEnum::Short);
        if (kill == "lifetime OnLevelChange") reaper->KillByLifetime(LifeTimeEnum::OnLevelChange);
        if (kill == "category QuestEffect") reaper->KillByCategory(CategoryEnum::QuestEffect);
        if (kill == "category Compose") reaper->KillByCategory(CategoryEnum::Compose);
        if (kill == "category Default") reaper->KillByCategory(CategoryEnum::Default);
        std::string survivors;
        for (const auto& item : items)
            if (Has(item.path)) survivors += item.path;
        std::sort(survivors.begin(), survivors.end());
        std::string expected = c.survivors;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(survivors, expected) << c.kill;
    }
}

TEST_F(ReaperTest, TheManagersLoopExpiresIdleItemsAndTheFacadeKills) {
    ResourceManagerImpl* rmi = AssembleManager();
    AddPrefab("fx/a");
    AddText("texts/t", "t");
    RM::AddLoadRequest<MorvaEngine::TextAsset>(S("texts/t"), PriorityEnum::Synchronous, LifeTimeEnum::Short);
    RM::AddLoadRequest(S("fx/a"), PriorityEnum::Synchronous, LifeTimeEnum::Never);
    RM::Get<MorvaEngine::TextAsset>(S("texts/t"), CategoryEnum::Theater);
    // A step of 0.25 has no rounding error in binary, so sixty of them add up to 15 s exactly.
    for (int i = 0; i < 60; ++i) Frame(0.25);  // 15 s: still idle for less than 15.5 s at every pass
    EXPECT_TRUE(RM::Contains(S("texts/t")));
    // These 28 frames add 7 s, 22 s in all, which leaves room for a pass to come round after the
    // 15.5 s limit.
    for (int i = 0; i < 28; ++i) Frame(0.25);  // the pass after 15.5 s takes it
    EXPECT_FALSE(RM::Contains(S("texts/t")));
    EXPECT_TRUE(RM::Contains(S("fx/a")));
    RM::KillByLifetime(LifeTimeEnum::OnLevelChange);
    EXPECT_TRUE(RM::Contains(S("fx/a"))) << "Never stays";
    MorvaEngine::GameObject* instance = RM::Spawn(S("fx/a"), nullptr, CategoryEnum::QuestEffect);
    RM::KillByCategory(CategoryEnum::QuestEffect);
    Frame();
    EXPECT_FALSE(managed::IsAlive(instance)) << "in use or not, a kill by category takes it";
    (void)rmi;
}

TEST_F(ReaperTest, TheLibrarianClearsACategoryAfterItsLastReturn) {
    ResourceManagerImpl* rmi = AssembleManager();
    AddPrefab("fx/a");
    RM::AddLoadRequest(S("fx/a"), PriorityEnum::Synchronous, LifeTimeEnum::Short);
    // Theater items of the database, indexed under their category.
    for (auto [path, lifetime] :
         {std::pair{"theater/long", LifeTimeEnum::Long}, std::pair{"theater/never", LifeTimeEnum::Never}}) {
        auto* unique = managed::New<ResourceUnique>();
        unique->set_Path(S(path));
        unique->set_Data(AddPrefab((std::string("data/") + path).c_str()));
        unique->set_Type(managed::TypeOf<MorvaEngine::GameObject>());
        unique->set_LifeTime(lifetime);
        unique->set_Category(CategoryEnum::Theater);
        rmi->DB->Add(unique);
    }
    // All three are out before any comes back. If first were spawned after plain's return it would
    // reuse that record, which keeps the Default category, and would not count towards Theater.
    MorvaEngine::GameObject* plain = RM::Spawn(S("fx/a"), nullptr, CategoryEnum::Default);
    MorvaEngine::GameObject* first = RM::Spawn(S("fx/a"), nullptr, CategoryEnum::Theater);
    MorvaEngine::GameObject* second = RM::Spawn(S("fx/a"), nullptr, CategoryEnum::Theater);
    RM::Unspawn(plain);
    RM::Unspawn(first);
    EXPECT_TRUE(RM::Contains(S("theater/long"))) << "one Theater instance is still out";
    // The last Theater return brings the count to zero and the category is cleared. Unlike a
    // direct kill by category, this leaves Never items in place.
    RM::Unspawn(second);
    EXPECT_FALSE(RM::Contains(S("theater/long")));
    EXPECT_TRUE(RM::Contains(S("theater/never")));
    EXPECT_FALSE(RM::IsPoolManaged(second)) << "the returned instances of the category go too";
    EXPECT_TRUE(RM::IsPoolManaged(plain)) << "Default instances are not counted";
}
}  // namespace
}  // namespace resourcestest
