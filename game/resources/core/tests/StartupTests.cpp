// The manager's own start-up and shut-down, and the refresh of owned paths.
#include <gtest/gtest.h>

#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "game/resources/assetbundle/AssetBundleFamily.h"
#include "game/resources/assetbundle/AssetBundleGatherers.h"
#include "game/resources/assetbundle/GathererAssetBundleWWW.h"
#include "game/resources/core/Database.h"
#include "game/resources/core/FileSystem.h"
#include "game/resources/core/Gatherers.h"
#include "game/resources/core/Pools.h"
#include "game/resources/core/Reaper.h"
#include "game/resources/core/ResourceManager.h"
#include "game/resources/core/ResourceManagerImpl.h"
#include "game/resources/core/Scheduler.h"
#include "game/resources/core/Unique.h"
#include "game/resources/core/tests/ResourcesWorld.h"
#include "game/resources/raw/GathererRawImageAsync.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"

namespace resourcestest {
namespace {
using namespace Pellings;
using RM = Pellings::ResourceManager;

// The tests hold managed wrappers while DestroyObjectImmediate takes the engine's native object.
// The cast is unchecked, so the wrapper must still have its native side when this is called.
Morva::Object* StartupNativeOf(MorvaEngine::Object* wrapper) {
    return static_cast<Morva::Object*>(GetCachedPtrFromScriptingWrapper(wrapper));
}

class StartupTest : public ResourcesTest {};

// The positions are checked along with the types, because the scheduler tests pick the local
// gatherers by index: 0 is the asynchronous one, 1 the synchronous one.
TEST_F(StartupTest, TheFirstComponentBuildsTheManagerInOrder) {
    ResourceManagerImpl* rmi = AssembleManager();
    EXPECT_TRUE(rmi->get_IsReady());
    ASSERT_NE(rmi->DB, nullptr);
    ASSERT_NE(rmi->Filesystem, nullptr);
    EXPECT_TRUE(managed::IsAlive(rmi->reaper));
    EXPECT_TRUE(rmi->reaper->running) << "the loop started with the manager";
    // The manager's own families and local gatherers, then the plug-in configuration's.
    ASSERT_EQ(rmi->Famillies->Count(), 3);
    EXPECT_TRUE(managed::Is<FamilyPoolable*>(dynamic_cast<System::Object*>((*rmi->Famillies)[0])));
    EXPECT_TRUE(managed::Is<FamilyUnique*>(dynamic_cast<System::Object*>((*rmi->Famillies)[1])));
    EXPECT_TRUE(
        managed::Is<PluginAssetBundle::FamilyAssetBundle*>(dynamic_cast<System::Object*>((*rmi->Famillies)[2])));
    // A fatal check, since the lines below index up to entry 6 and a shorter list would be read
    // past its end.
    ASSERT_EQ(rmi->gatherers->Count(), 7);
    EXPECT_TRUE(managed::Is<GathererLocalAsync*>(dynamic_cast<System::Object*>((*rmi->gatherers)[0])));
    EXPECT_TRUE(managed::Is<GathererLocalSync*>(dynamic_cast<System::Object*>((*rmi->gatherers)[1])));
    EXPECT_TRUE(managed::Is<GathererWWW*>(dynamic_cast<System::Object*>((*rmi->gatherers)[2])));
    EXPECT_TRUE(
        managed::Is<PluginAssetBundle::GathererAssetBundleAsync*>(dynamic_cast<System::Object*>((*rmi->gatherers)[3])));
    auto* bundleSync =
        managed::As<PluginAssetBundle::GathererAssetBundleSync*>(dynamic_cast<System::Object*>((*rmi->gatherers)[4]));
    ASSERT_NE(bundleSync, nullptr);
    EXPECT_EQ(bundleSync->db, rmi->DB) << "given the database at registration";
    auto* www =
        managed::As<PluginAssetBundle::GathererAssetBundleWWW*>(dynamic_cast<System::Object*>((*rmi->gatherers)[5]));
    ASSERT_NE(www, nullptr);
    // This plug-in gatherer and the raw image one below are given the manager itself, where the
    // synchronous bundle gatherer gets the database.
    EXPECT_EQ(www->rmi, rmi);
    auto* raw = managed::As<PluginRaw::GathererRawImageAsync*>(dynamic_cast<System::Object*>((*rmi->gatherers)[6]));
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw->rmi, rmi);
    EXPECT_EQ(rmi->scheduler->Preprocessors->Count(), 1) << "the bundle family's pre-processor";
    // The limits and provider functions belong to the static ResourceManager and not to the
    // component, so they are read through RM.
    EXPECT_EQ(RM::MaxTransfers, 3) << "4 until configured";
    EXPECT_EQ(RM::MaxSpeedSamples, 10);
    EXPECT_NE(RM::get_UrlProviderFunc(), nullptr);
    EXPECT_NE(RM::get_TextureUrlProviderFunc(), nullptr);
    EXPECT_NE(RM::get_DecryptProviderFunc(), nullptr);
    EXPECT_NE(RM::get_TextureProviderFunc(), nullptr);
    EXPECT_EQ(RM::get_VersionProviderFunc(), nullptr) << "left as it was";
    EXPECT_EQ(RM::get_SizeProviderFunc(), nullptr);
    EXPECT_NE(rmi->FindFamilly<FamilyPoolable>()->onSpawn, nullptr) << "the librarian counts spawns";
    EXPECT_TRUE(TakeEngineLog().empty()) << "start-up is quiet";

    // The quit handler is called directly. The component still exists afterwards, but it no longer
    // reports ready.
    rmi->OnApplicationQuit();
    EXPECT_FALSE(rmi->get_IsReady());
}

TEST_F(StartupTest, ASecondComponentRemovesItsObjectAndLeavesTheFirst) {
    ResourceManagerImpl* first = AssembleManager();
    auto* other = managed::New<MorvaEngine::GameObject>(S("AnotherManager"));
    auto* second = other->AddComponent<ResourceManagerImpl>();
    // The component's start-up code has run by the time AddComponent returns, so a database would
    // already be visible here.
    EXPECT_EQ(second->DB, nullptr) << "never configured";
    Frame();  // the removal takes effect at the end of the frame
    EXPECT_FALSE(managed::IsAlive(other));
    EXPECT_EQ(ResourceManagerImpl::get_Instance(), first);
    EXPECT_TRUE(first->get_IsReady());
    // The extra component goes together with its object, leaving the first as the only one the
    // engine finds.
    EXPECT_EQ(MorvaEngine::Object::FindObjectsOfType<ResourceManagerImpl>()->Length(), 1);
}

TEST_F(StartupTest, AfterOnDestroyANewComponentConfiguresAgain) {
    ResourceManagerImpl* first = AssembleManager();
    AddPrefab("fx/a");
    // Loaded synchronously so that Spawn on the next line finds the prefab already owned.
    RM::AddLoadRequest(S("fx/a"), PriorityEnum::Synchronous, LifeTimeEnum::Short);
    MorvaEngine::GameObject* instance = RM::Spawn(S("fx/a"), nullptr);
    // Database and reaper are kept in locals because they are inspected after their manager has
    // been destroyed.
    Database* db = first->DB;
    GrimReaper* reaper = first->reaper;
    // Immediate destruction runs the manager's OnDestroy within this call, so the checks on the
    // instance, the database and the reaper need no frame in between.
    DestroyObjectImmediate(StartupNativeOf(first->get_gameObject()));
    EXPECT_EQ(ResourceManagerImpl::get_Instance(), nullptr);
    EXPECT_EQ(db->GetAll()->Count(), 0) << "the database released everything";
    EXPECT_FALSE(reaper->running);
    EXPECT_EQ(reaper->db, nullptr);
    // The spawned instance is removed at the end of the frame, unlike the manager's own object.
    Frame();
    EXPECT_FALSE(managed::IsAlive(instance));

    ResourceManagerImpl* second = AssembleManager();
    EXPECT_NE(second, first);
    EXPECT_TRUE(second->get_IsReady());
    // The same static calls now have to reach the second manager. Its database starts empty, so
    // the path must be loaded again before Contains can find it.
    RM::AddLoadRequest(S("fx/a"), PriorityEnum::Synchronous, LifeTimeEnum::Short);
    EXPECT_TRUE(RM::Contains(S("fx/a")));
}

TEST_F(StartupTest, ReRequestingAnOwnedPathRefreshesItsLifetimeAndIdleClock) {
    ResourceManagerImpl* rmi = AssembleManager();
    AddText("texts/a", "a");
    // Starting from Never keeps the entry from expiring during the frames below and makes the
    // later change to Short visible.
    RM::AddLoadRequest<MorvaEngine::TextAsset>(S("texts/a"), PriorityEnum::Synchronous, LifeTimeEnum::Never);
    ResourceUnique* unique = rmi->DB->Get<ResourceUnique>(S("texts/a"));
    // Eight frames of 0.25 seconds let the idle clock fall about 2 seconds behind.
    for (int i = 0; i < 8; ++i) Frame(0.25);
    const float before = unique->get_TickStart();
    Texts calls;
    RM::AddLoadRequest<MorvaEngine::TextAsset>(
        Paths({"texts/a", "texts/a"}), PriorityEnum::Asynchronous, LifeTimeEnum::Short,
        managed::NewDelegate<LoadCallback>(
            [&calls](System::Type*, System::String* path) { calls.push_back(U(path)); }));
    EXPECT_EQ(calls, (Texts{"texts/a"})) << "at once, once";
    EXPECT_EQ(unique->get_LifeTime(), LifeTimeEnum::Short) << "a later request also shortens";
    // An untouched clock would still equal the earlier value. The 1.5 leaves a margin below the 2
    // seconds that passed, and the next check pins the clock to the current time.
    EXPECT_GT(unique->get_TickStart(), before + 1.5f);
    EXPECT_FLOAT_EQ(unique->get_TickStart(), Now());
    EXPECT_EQ(rmi->scheduler->asyncQueue->Count(), 0);
}
}  // namespace
}  // namespace resourcestest
