// Unique resources: typed requests, reads with categories and idle clocks, the set-once guards.
#include <gtest/gtest.h>

#include "game/resources/core/Database.h"
#include "game/resources/core/Pools.h"
#include "game/resources/core/ResourceManager.h"
#include "game/resources/core/ResourceManagerImpl.h"
#include "game/resources/core/Scheduler.h"
#include "game/resources/core/Unique.h"
#include "game/resources/core/tests/ResourcesWorld.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"

namespace resourcestest {
namespace {
using namespace Pellings;
using RM = Pellings::ResourceManager;

// Adds no members to ResourcesTest; it only gives these cases their own suite name.
class UniqueTest : public ResourcesTest {};

// Loads one prefab twice, with a type and without, and checks which record the database holds for
// each path. The second half asks the families directly, with no manager in between.
TEST_F(UniqueTest, TheRequestedTypeChoosesTheFamily) {
    ResourceManagerImpl* rmi = AssembleManager();
    MorvaEngine::GameObject* prefab = AddPrefab("chars/hero");
    // The same prefab answers under a second path, so the typed and the untyped request get
    // separate records.
    ServeAs("chars/hero-typed", prefab);
    // Synchronous priority lets the checks below read the result at once, with no Frame call in
    // between.
    RM::AddLoadRequest<MorvaEngine::GameObject>(S("chars/hero-typed"), PriorityEnum::Synchronous, LifeTimeEnum::Long);
    RM::AddLoadRequest(S("chars/hero"), PriorityEnum::Synchronous, LifeTimeEnum::Long);
    ResourceUnique* unique = rmi->DB->Get<ResourceUnique>(S("chars/hero-typed"));
    ASSERT_NE(unique, nullptr) << "the walk from GameObject reaches MorvaEngine.Object";
    EXPECT_EQ(unique->get_Type(), managed::TypeOf<MorvaEngine::GameObject>());
    EXPECT_EQ(unique->get_LifeTime(), LifeTimeEnum::Long);
    EXPECT_TRUE(rmi->DB->Contains<MorvaEngine::GameObject>(S("chars/hero-typed")));
    EXPECT_NE(rmi->DB->Get<ObjectDefinition>(S("chars/hero")), nullptr) << "untyped: the pool family";
    EXPECT_EQ(RM::Get<MorvaEngine::GameObject>(S("chars/hero-typed")), prefab);
    // An untyped prefab path reads as its definition's prefab.
    EXPECT_EQ(RM::Get<MorvaEngine::GameObject>(S("chars/hero")), prefab);
    // A path that was not requested reads as null, while a loaded path asked for with the wrong
    // type throws, as the next check shows.
    EXPECT_EQ(RM::Get<MorvaEngine::GameObject>(S("chars/none")), nullptr);
    System::Exception* wrongType = managed::CatchManaged([] { RM::Get<MorvaEngine::TextAsset>(S("chars/hero")); });
    EXPECT_TRUE(managed::Is<System::InvalidCastException*>(wrongType)) << Message(wrongType);

    // A type that is no engine object: no family takes it.
    auto* parameters = managed::New<SchedulerJobParams>();
    parameters->type = managed::TypeOf<System::String>();
    EXPECT_EQ(managed::New<FamilyUnique>()->CreateJob(parameters), nullptr);
    // Transform is an engine object, so the unique family makes a job for it; the pool family
    // declines the same parameters, so the two do not compete for this type.
    parameters->type = managed::TypeOf<MorvaEngine::Transform>();
    EXPECT_NE(managed::New<FamilyUnique>()->CreateJob(parameters), nullptr);
    EXPECT_EQ(managed::New<FamilyPoolable>()->CreateJob(parameters), nullptr);
}

TEST_F(UniqueTest, ReadsOrTheirCategoryInAndRestartTheIdleClock) {
    ResourceManagerImpl* rmi = AssembleManager();
    AddText("texts/a", "a");
    RM::AddLoadRequest<MorvaEngine::TextAsset>(S("texts/a"), PriorityEnum::Synchronous, LifeTimeEnum::Short);
    ResourceUnique* unique = rmi->DB->Get<ResourceUnique>(S("texts/a"));
    // Kept so the later check can show that the read moved the clock, not just that it equals the
    // current time.
    const float created = unique->get_TickStart();
    for (int i = 0; i < 40; ++i) Frame(0.25);  // 10 s in frames the clock does not clamp
    ASSERT_NE(RM::Get<MorvaEngine::TextAsset>(S("texts/a")), nullptr);
    // The read above named no category, so the one on the record must stay Default.
    EXPECT_EQ(unique->get_Category(), CategoryEnum::Default) << "category 0 changes nothing";
    EXPECT_FLOAT_EQ(unique->get_TickStart(), Now());
    // About 10 s have passed; asking for more than 9 leaves a margin for rounding and frame
    // timing.
    EXPECT_GT(unique->get_TickStart(), created + 9.0f);
    RM::Get<MorvaEngine::TextAsset>(S("texts/a"), CategoryEnum::Compose);
    RM::Get<MorvaEngine::TextAsset>(S("texts/a"), CategoryEnum::Theater);
    // Categories gather bit by bit: 011 | 101 = 111, which is 7. Replacing would leave one of the
    // two values, and adding would give 8.
    EXPECT_EQ(static_cast<int32_t>(unique->get_Category()), 7) << "3 | 5";
}

TEST_F(UniqueTest, ItemsAreFilledOnce) {
    MorvaEngine::GameObject* prefab = AddPrefab("p");
    auto* unique = managed::New<ResourceUnique>();
    // Path and Type are filled here so that the last two cases of the table meet a value already
    // set.
    unique->set_Path(S("p"));
    unique->set_Type(managed::TypeOf<MorvaEngine::GameObject>());
    // The cases share one record, so their order matters. The two refused values come first and
    // must not count as a fill, or the valid set in the third case would fail. The lambdas capture
    // nothing, which lets them convert to plain function pointers; the prefab is therefore passed
    // as an argument.
    const struct {
        const char* expected;
        void (*act)(ResourceUnique*, MorvaEngine::GameObject*);
    } cases[] = {
        {"ResourceUnique.Data.set No data provided",
         [](ResourceUnique* u, MorvaEngine::GameObject*) { u->set_Data(nullptr); }},
        {"set UniqueResource.Data value is not a MorvaEngine.Object",
         [](ResourceUnique* u, MorvaEngine::GameObject*) { u->set_Data(S("text")); }},
        {nullptr, [](ResourceUnique* u, MorvaEngine::GameObject* p) { u->set_Data(p); }},
        {"UniqueResource.Data was already set", [](ResourceUnique* u, MorvaEngine::GameObject* p) { u->set_Data(p); }},
        {"UniqueResource.Path was already set",
         [](ResourceUnique* u, MorvaEngine::GameObject*) { u->set_Path(S("q")); }},
        {"UniqueResource.Type was already set",
         [](ResourceUnique* u, MorvaEngine::GameObject*) { u->set_Type(nullptr); }},
    };
    for (const auto& c : cases) {
        System::Exception* error = managed::CatchManaged([&] { c.act(unique, prefab); });
        // A null expected text marks the case that must succeed.
        if (c.expected == nullptr) {
            EXPECT_EQ(error, nullptr) << Message(error);
        } else {
            EXPECT_TRUE(managed::Is<MorvaEngine::MorvaException*>(error)) << c.expected;
            // The whole message is compared, so a change of wording in a guard fails here.
            EXPECT_EQ(Message(error), c.expected);
        }
    }
    unique->Release();
    EXPECT_EQ(unique->get_Data(), nullptr);
    EXPECT_TRUE(managed::IsAlive(prefab)) << "release neither destroys nor unloads";

    auto* bucket = managed::New<PoolBucket>();
    auto* definition = managed::New<ObjectDefinition>();
    definition->set_Path(S("p"));
    // Unlike ResourceUnique, a definition does not throw on a value that is no engine object: it
    // reads back as null.
    definition->set_Data(S("not an engine object"));
    EXPECT_EQ(definition->get_Data(), nullptr);
    bucket->set_Definition(definition);
    // Setting the definition also fills the bucket's path, with [BC] before the definition's own.
    // That is why set_Path is refused below although the test has not called it on this bucket
    // before.
    EXPECT_EQ(U(bucket->get_Path()), "[BC]p");
    // Even the same definition is refused a second time; the guard does not compare values.
    EXPECT_EQ(Message(managed::CatchManaged([&] { bucket->set_Definition(definition); })),
              "PoolBucket Definition was already set");
    EXPECT_EQ(Message(managed::CatchManaged([&] { bucket->set_Path(S("x")); })), "PoolBucket path was already set");
    auto* record = managed::New<ResourcePoolManaged>();
    EXPECT_EQ(Message(managed::CatchManaged([&] { record->set_Data(prefab); })),
              "Trying to assign a non IPoolManaged to a PoolManagedData");
    record->set_Path(S("p!1"));
    EXPECT_EQ(Message(managed::CatchManaged([&] { record->set_Path(S("p!2")); })),
              "PoolManagedData path was already set");
    // Setting a path gives the record no unique ID.
    EXPECT_TRUE(record->get_UniqueID().IsEmpty());
}
}  // namespace
}  // namespace resourcestest
