// The main road of downloaded content: the sample generator's bundle and asset host folder served by the
// sample server over HTTPS, the master records of its database, and the game's bridge with the manager's
// gatherers bringing its enciphered bundle, its plain bundle and its raw images into the engine; a second
// round with the server gone is served from the caches.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Core/Managers/TagManager.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Player/PreloadManager.h"
#include "Runtime/Serialization/PersistentManager.h"
#include "framework/core/lang/Callables.h"
#include "framework/core/logging/Logger.h"
#include "framework/core/platform/Platform.h"
#include "game/battle/common/MotionSetting.h"
#include "game/battle/hud/CharacterStatus.h"
#include "game/battle/managers/BossManager.h"
#include "game/battle/managers/BoxManager.h"
#include "game/battle/managers/EffectManager.h"
#include "game/battle/managers/EnemiesManager.h"
#include "game/battle/managers/EventsManager.h"
#include "game/battle/managers/GameManager.h"
#include "game/battle/managers/MapManager.h"
#include "game/battle/managers/PlayablesManager.h"
#include "game/battle/quest/Attack.h"
#include "game/battle/quest/BombStock.h"
#include "game/battle/quest/CoolTime.h"
#include "game/battle/quest/EffectLifeTime.h"
#include "game/battle/quest/EnemyGroupController.h"
#include "game/battle/quest/ExAnimTimeShifter.h"
#include "game/battle/quest/FollowFriendInfo.h"
#include "game/battle/quest/MapBox.h"
#include "game/battle/quest/QuestBattleController.h"
#include "game/battle/quest/QuestMapComponents.h"
#include "game/battle/quest/SoulTreeEnhancement.h"
#include "game/battle/quest/StatusEffects.h"
#include "game/battle/quest/characters/Boss.h"
#include "game/battle/quest/characters/CharaBase.h"
#include "game/battle/quest/characters/Playable.h"
#include "game/common/AnimationSound.h"
#include "game/common/CharacterMenu.h"
#include "game/common/CommonThumbnail.h"
#include "game/common/Config.h"
#include "game/common/ObjectImages.h"
#include "game/common/RawImageLoader.h"
#include "game/common/RenderComponents.h"
#include "game/common/Scenes.h"
#include "game/common/User.h"
#include "game/common/menus/MenuBgController.h"
#include "game/masterdata/records/MAssetBundle.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/records/MCharacterTheater.h"
#include "game/masterdata/records/MCharacterVisual.h"
#include "game/masterdata/records/MItem.h"
#include "game/masterdata/records/MQuestBlock.h"
#include "game/masterdata/records/MRawImage.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/masterdata/store/MasterSqliteClient.h"
#include "game/menus/character-theater/CharacterTheaterController.h"
#include "game/menus/character-theater/TheaterTypes.h"
#include "game/menus/character-theater/views/BackgroundView.h"
#include "game/menus/character-theater/views/CameraShakeView.h"
#include "game/menus/character-theater/views/CharacterViews.h"
#include "game/menus/character-theater/views/FullScreenViews.h"
#include "game/menus/character-theater/views/TapDispatcherView.h"
#include "game/menus/character-theater/views/WindowView.h"
#include "game/menus/my-page/MyPageScene.h"
#include "game/menus/my-page/MyPageWidgets.h"
#include "game/menus/shop/ShopCommand.h"
#include "game/menus/shop/ShopViewModels.h"
#include "game/menus/shop/ShopViews.h"
#include "game/model/CharacterFaceModel.h"
#include "game/model/CharacterModel.h"
#include "game/model/CharacterTheaterResourceManagerModel.h"
#include "game/model/CurrentQuest.h"
#include "game/model/PreDrawnDrops.h"
#include "game/model/QuestStage.h"
#include "game/model/RewardContent.h"
#include "game/model/TeamModel.h"
#include "game/resources/assetbundle/AssetBundleFamily.h"
#include "game/resources/assetbundle/ResourceManagerExtAssetBundle.h"
#include "game/resources/bridge/AssetBundleLoader.h"
#include "game/resources/bridge/ResourceManagerBridge.h"
#include "game/resources/core/Database.h"
#include "game/resources/core/FileSystem.h"
#include "game/resources/core/ResourceManager.h"
#include "game/resources/core/ResourceManagerImpl.h"
#include "game/resources/core/Scheduler.h"
#include "platform/audio/SoundEngine.h"
#include "platform/audio/binding/SoundKit.h"
#include "platform/ios/AppEnvironment.h"
#include "platform/ios/DeploymentSettings.h"
#include "platform/ios/WWW.h"
#include "platform/managed/Box.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/InterfaceCast.h"
#include "platform/managed/String.h"
#include "scripting-api/animation/Animation.h"
#include "scripting-api/animation/Animator.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Mesh.h"
#include "scripting-api/rendering/Renderer.h"
#include "scripting-api/rendering/SkinnedMeshRenderer.h"
#include "scripting-api/rendering/Texture.h"
#include "testsupport/ChildProcess.h"
#include "testsupport/GameWorld.h"
#include "testsupport/SampleInstallation.h"
#include "tools/sample-data/masterdb/MasterDatabase.h"
#include "tools/sample-server/SampleServer.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"

namespace downloadstest {
namespace {
namespace fs = std::filesystem;
using Bridge = Vantor::Common::ResourceManagerBridge;
using RM = Pellings::ResourceManager;

[[maybe_unused]] const bool g_physics = [] {
    gametest::UseGameWorldPhysics();  // a block's boss-area walls and barricades are colliders
    return true;
}();

class DownloadedContentTest : public gametest::GameWorldTest {
  protected:
    void SetUp() override {
        gametest::GameWorldTest::SetUp();
        // The pictures decode as on a device: the theater's standing pictures are larger than the bare caps' limit.
        savedMaxTextureSize_ = GetGraphicsCaps().maxTextureSize;
        GetGraphicsCaps().maxTextureSize = 2048;
        // A child process of a kill-restart case plays the installation its parent generated and serves.
        const char* shared = std::getenv("MORVA_KILL_TEST_ROOT");
        sharedRoot_ = shared != nullptr && *shared != '\0';
        root_ =
            sharedRoot_ ? fs::path(shared) : fs::temp_directory_path() / ("downloads-" + std::to_string(::getpid()));
        if (!sharedRoot_) {
            fs::remove_all(root_);
            fs::create_directories(root_);
            const gametest::GeneratedSample& sample = gametest::TheGeneratedSample(MORVA_SAMPLE_DATA_TOOL);
            ASSERT_TRUE(sample.made) << sample.command;
            // Each test plays its own copy: what one changes in the bundle or on the server never reaches the next.
            for (const char* part : {"bundle", "server"})
                fs::copy(sample.folder / part, root_ / part,
                         fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        }
        environment_ = std::make_unique<ios::RecordingAppEnvironment>();
        environment_->SetHomeDirectory((root_ / "home").string());
        ios::SetAppEnvironment(environment_.get());
        Pinwale::IosPlatform::ResetCachedValues();
        Vantor::Model::Orvels::BaseMasterData::ClearCache();
        Vantor::Database::MasterSqliteClient::ClearFileExists();
    }
    void TearDown() override {
        GetGraphicsCaps().maxTextureSize = savedMaxTextureSize_;
        server_.reset();
        Bridge::ResetForTests();
        RM::ResetHooks();
        ios::SetMainDeploymentSettings(ios::DeploymentSettings());
        ::SetWebRequestCertificateAuthorities("");
        Vantor::Model::Orvels::BaseMasterData::ClearCache();
        Vantor::Database::MasterSqliteClient::ClearFileExists();
        Pinwale::IosPlatform::ResetCachedValues();
        ios::SetAppEnvironment(nullptr);
        environment_.reset();
        std::error_code error;
        if (!sharedRoot_) fs::remove_all(root_, error);
        gametest::GameWorldTest::TearDown();
    }

    // The sample's deployment pointed at a running sample server, and its master database as the client
    // keeps it once downloaded.
    void StartServerAndClient(bool logRequests = false) {
        MorvaSampleServer::SampleServerOptions options;
        options.logRequests = logRequests;
        options.dataDir = (root_ / "server").string();
        options.certsDir = (root_ / "certs").string();
        options.statePath = (root_ / "state.sqlite").string();
        server_ = std::make_unique<MorvaSampleServer::SampleServer>();
        std::string error;
        ASSERT_TRUE(server_->Start(options, error)) << error;
        PointClientAt(server_->AssetHost(), server_->CaFile());
    }
    // The client's side of it: the deployment and the trusted authority, and the master database in place.
    void PointClientAt(const std::string& assetHost, const std::string& authorityFile) {
        std::string error;
        ASSERT_TRUE(gametest::PointClientAtSample(root_, assetHost, authorityFile, error)) << error;
    }

    // Requests the paths as the given type and runs frames until the manager's queue is empty.
    void Load(std::initializer_list<const char*> paths, System::Type* type) {
        auto* list = managed::New<Pellings::PathList>();
        for (const char* path : paths) list->Add(System::String::New(path));
        RM::AddTypedLoadRequest(list, Pellings::PriorityEnum::Asynchronous, Pellings::LifeTimeEnum::Never, type,
                                nullptr);
        Pellings::ResourceManagerImpl* rmi = Pellings::ResourceManagerImpl::get_Instance();
        // The game world's frames leave web requests and background loads to their owners: pumped here.
        for (int i = 0; i < 3000 && rmi->scheduler->asyncQueue->Count() != 0; ++i) {
            PreloadQueueInstance().WaitForAllOperations();
            UpdateWebRequests();
            FrameAfterPause();
        }
        ASSERT_EQ(rmi->scheduler->asyncQueue->Count(), 0) << "timed out";
    }

    // Caches the bundle holding the game object at `path` and runs frames until its callback has answered: what it
    // said ("true" or "false" per call).
    std::vector<std::string> CacheGameObjectBundle(const char* path) {
        std::vector<std::string> cached;
        Vantor::Common::AssetBundleLoader::CacheAssetBundle<MorvaEngine::GameObject>(
            System::String::New(path), Pellings::LifeTimeEnum::Never,
            managed::NewDelegate<Vantor::Common::AssetBundleLoader::CacheCallback>(
                [&cached](System::String*, bool ok) { cached.push_back(ok ? "true" : "false"); }));
        for (int i = 0; i < 3000 && cached.empty(); ++i) {
            PreloadQueueInstance().WaitForAllOperations();
            UpdateWebRequests();
            FrameAfterPause();
        }
        return cached;
    }

    Pellings::ResourceManagerImpl* Manager() { return Pellings::ResourceManagerImpl::get_Instance(); }

    void ForgetAll() {
        Pellings::Database* db = Manager()->DB;
        for (const char* path : {"sample_common.byte", "sample_plain", "bg/sample_picture.pb", "bg/sample_picture.png"})
            if (Pellings::IItem* item = db->Get(System::String::New(path))) db->Remove(item);
    }

    void ExpectEverythingLoaded() {
        auto* common = Manager()->Get<Pellings::PluginAssetBundle::AssetBundleCache>(S("sample_common.byte"));
        ASSERT_NE(common, nullptr) << "the enciphered bundle";
        EXPECT_NE(common->get_AssetBundle()->Load(S("sample_shapes")), nullptr) << "the atlas texture it holds";
        auto* plain = Manager()->Get<Pellings::PluginAssetBundle::AssetBundleCache>(S("sample_plain"));
        ASSERT_NE(plain, nullptr) << "the plain bundle";
        EXPECT_NE(plain->get_AssetBundle()->Load(S("sample_picture")), nullptr);
        for (const char* image : {"bg/sample_picture.pb", "bg/sample_picture.png"}) {
            auto* texture = RM::Get<MorvaEngine::Texture2D>(S(image));
            ASSERT_NE(texture, nullptr) << image;
            EXPECT_EQ(texture->get_width(), 101) << image;
            EXPECT_EQ(texture->get_height(), 50) << image;
        }
    }

    static System::String* S(const char* text) { return System::String::New(text); }
    // Where the asset host serves a raw image: under the version its master row names.
    static std::string ServedPath(const char* image) {
        auto* record = Vantor::Model::Orvels::MRawImage::LoadByPath(S(image));
        return "/raw_image/" + std::to_string(record != nullptr ? record->get_Version() : 0) + "/" + image;
    }

    fs::path root_;
    bool sharedRoot_ = false;
    int savedMaxTextureSize_ = 0;
    std::unique_ptr<ios::RecordingAppEnvironment> environment_;
    std::unique_ptr<MorvaSampleServer::SampleServer> server_;
};

TEST_F(DownloadedContentTest, SampleBundlesAndImagesArriveAndComeBackFromTheCachesOffline) {
    StartServerAndClient();
    Bridge::Activate();
    Load({"[AB]sample_common.byte", "[AB]sample_plain"},
         managed::TypeOf<Pellings::PluginAssetBundle::AssetBundleCache>());
    Load({"bg/sample_picture.pb", "bg/sample_picture.png"}, managed::TypeOf<MorvaEngine::Texture2D>());
    ExpectEverythingLoaded();

    // The next round without the server: the enciphered bundle and the images from the cache folder, the
    // plain bundle from the engine's bundle cache.
    ForgetAll();
    server_.reset();
    Load({"[AB]sample_common.byte", "[AB]sample_plain"},
         managed::TypeOf<Pellings::PluginAssetBundle::AssetBundleCache>());
    Load({"bg/sample_picture.pb", "bg/sample_picture.png"}, managed::TypeOf<MorvaEngine::Texture2D>());
    ExpectEverythingLoaded();
}

// The title's download by tag over the sample server, then its prefab by short name: the shared bundle it
// depends on comes first, and the loader spawns the prefab from the cached bundle.
TEST_F(DownloadedContentTest, ATagDownloadsThenAShortNameLoadsFromTheCachedBundle) {
    StartServerAndClient();
    Bridge::Activate();
    std::vector<std::string> events;
    Vantor::Common::AssetBundleLoader::DownloadAssetBundleByTag(
        S("TOP_DL"), managed::NewDelegate<System::Action>([&events] { events.push_back("success"); }),
        managed::NewDelegate<Vantor::Common::AssetBundleLoader::TagProgress>([&events](int64_t done, int64_t total) {
            if (done == total) events.push_back("all " + std::to_string(total));
        }),
        managed::NewDelegate<System::Action>([&events] { events.push_back("failure"); }));
    for (int i = 0; i < 3000 && (events.empty() || events.back() != "success"); ++i) FrameAfterPause();
    ASSERT_FALSE(events.empty()) << "no end reported";
    EXPECT_EQ(events.back(), "success");
    EXPECT_EQ(std::count(events.begin(), events.end(), "success"), 1);
    EXPECT_EQ(events.front().rfind("all ", 0), 0u) << "the whole download reported before its end";
    for (const char* bundle : {"sample_shared.byte", "sample_title.byte", "sample_common.byte"})
        EXPECT_TRUE(Manager()->Filesystem->Contains(S(bundle))) << bundle;

    std::vector<std::string> cached;
    Vantor::Common::AssetBundleLoader::CacheAssetBundle<MorvaEngine::GameObject>(
        S("IntroTitle"), Pellings::LifeTimeEnum::Never,
        managed::NewDelegate<Vantor::Common::AssetBundleLoader::CacheCallback>(
            [&cached](System::String* name, bool ok) {
                cached.push_back(gametest::U(name) + (ok ? " true" : " false"));
            }));
    Pellings::ResourceManagerImpl* rmi = Manager();
    for (int i = 0; i < 3000 && cached.empty(); ++i) {
        PreloadQueueInstance().WaitForAllOperations();
        UpdateWebRequests();
        FrameAfterPause();
    }
    ASSERT_EQ(cached, std::vector<std::string>{"IntroTitle true"});
    EXPECT_TRUE(rmi->DB->Contains<Pellings::PluginAssetBundle::AssetBundleCache>(S("sample_shared.byte")));
    MorvaEngine::GameObject* title = Vantor::Common::AssetBundleLoader::LoadGameObject(
        S("IntroTitle"), nullptr, Pellings::CategoryEnum::Default, Pellings::LifeTimeEnum::Short);
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->get_activeSelf());
    // Asked for with a short lifetime, the prefab's load is kept at least Medium.
    Pellings::IItem* prefab = rmi->DB->Get(S("sample_title.byte|Default/Prefabs/IntroTitle"));
    ASSERT_NE(prefab, nullptr);
    auto* timed = managed::InterfaceCast<Pellings::ILifeTimed>(Pellings::ItemObject(prefab));
    ASSERT_NE(timed, nullptr);
    EXPECT_EQ(timed->get_LifeTime(), Pellings::LifeTimeEnum::Medium);
}

// The battle's motion settings come with the title's download: each model's text loads by its short name
// and parses whole.
TEST_F(DownloadedContentTest, MotionSettingsLoadFromTheTagDownloadedBundle) {
    StartServerAndClient();
    Bridge::Activate();
    bool done = false;
    Vantor::Common::AssetBundleLoader::DownloadAssetBundleByTag(
        S("TOP_DL"), managed::NewDelegate<System::Action>([&done] { done = true; }), nullptr,
        managed::NewDelegate<System::Action>([] { ADD_FAILURE() << "the download failed"; }));
    for (int i = 0; i < 3000 && !done; ++i) FrameAfterPause();
    ASSERT_TRUE(done);
    using Vantor::Games::Common::AnimationEventUtility;
    for (const char* model : {"ch1001_base_00_mdl", "ch10001ex_base_00_mdl", "ZK_0001_mdl", "BS_0001_mdl"}) {
        SCOPED_TRACE(model);
        // The battle's loader caches what a stage needs before it reads it synchronously.
        std::vector<std::string> cached;
        Vantor::Common::AssetBundleLoader::CacheAssetBundleOfType(
            System::String::Concat(S("_Settings/"), S(model)), Vantor::Common::ResourceManagerBridge::get_StringType(),
            Pellings::LifeTimeEnum::Never,
            managed::NewDelegate<Vantor::Common::AssetBundleLoader::CacheCallback>(
                [&cached](System::String* name, bool ok) {
                    cached.push_back(gametest::U(name) + (ok ? " true" : " false"));
                }));
        for (int i = 0; i < 3000 && cached.empty(); ++i) {
            PreloadQueueInstance().WaitForAllOperations();
            UpdateWebRequests();
            FrameAfterPause();
        }
        ASSERT_EQ(cached.size(), 1u);
        EXPECT_EQ(cached[0], "_Settings/" + std::string(model) + " true");
        auto* setting = AnimationEventUtility::LoadMotionSetting(S(model));
        ASSERT_NE(setting, nullptr);
        // Every model attacks: an attack state or its skill.
        EXPECT_TRUE(setting->GetMotionEventByState(S("Attack1")) != nullptr ||
                    setting->GetMotionEventByState(S("Skill")) != nullptr);
        EXPECT_TRUE(gametest::U(setting->get_CharacterAssetBundlePath()).ends_with(model));
    }

    // An owned character's model reads its setting by the master's 3-D id, once.
    auto* character = managed::New<Vantor::Model::CharacterModel>(Vantor::Model::Orvels::MCharacter::LoadFromPK(10001));
    std::vector<std::string> cached;
    Vantor::Common::AssetBundleLoader::CacheAssetBundleOfType(
        S("_Settings/ch10001_base_00"), Vantor::Common::ResourceManagerBridge::get_StringType(),
        Pellings::LifeTimeEnum::Never,
        managed::NewDelegate<Vantor::Common::AssetBundleLoader::CacheCallback>(
            [&cached](System::String*, bool ok) { cached.push_back(ok ? "true" : "false"); }));
    for (int i = 0; i < 3000 && cached.empty(); ++i) {
        PreloadQueueInstance().WaitForAllOperations();
        UpdateWebRequests();
        FrameAfterPause();
    }
    ASSERT_EQ(cached, std::vector<std::string>{"true"});
    auto* own = character->get_MotionSetting();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(character->get_MotionSetting(), own);
    EXPECT_NE(own->GetMotionEventByState(S("Skill")), nullptr);
}

// The battle's effects come with the title's download: every effect path the quest battle preloads is in the
// asset map (the drops' carriers wait for the map's drop items), and an emitted hit effect loads from the
// cached bundle, stands where it was asked and goes back to the pool after its two seconds.
TEST_F(DownloadedContentTest, BattleEffectsLoadByThePathsTheEffectManagerNames) {
    StartServerAndClient();
    Bridge::Activate();
    bool done = false;
    Vantor::Common::AssetBundleLoader::DownloadAssetBundleByTag(
        S("TOP_DL"), managed::NewDelegate<System::Action>([&done] { done = true; }), nullptr,
        managed::NewDelegate<System::Action>([] { ADD_FAILURE() << "the download failed"; }));
    for (int i = 0; i < 3000 && !done; ++i) FrameAfterPause();
    ASSERT_TRUE(done);
    auto* effects =
        managed::New<MorvaEngine::GameObject>(S("EffectManager"))->AddComponent<Vantor::Managers::EffectManager>();
    for (System::String* path : *effects->GetQuestBattleAssetBundleEffectPaths(nullptr)) {
        if (path->ToUTF8().rfind("QuestBattle/Items/", 0) == 0) continue;
        EXPECT_NE(Vantor::Common::AssetBundleLoader::GetAssetPath(path, Bridge::get_GameObjectType()), nullptr)
            << path->ToUTF8();
    }
    ASSERT_EQ(CacheGameObjectBundle("Effects/Game/Common/Battle/FX_CMN/FX_CMN_003"), std::vector<std::string>{"true"});
    Vantor::Games::QuestBattle::Battle::Attack punch{};
    punch.EffectType = Vantor::Games::QuestBattle::Battle::AttackEffectType::Punch;
    MorvaEngine::GameObject* hit =
        effects->EmitFromAB(Vantor::Managers::EffectManager::GetEffectPath(punch), MorvaEngine::Vector3{1, 2, 3});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->get_transform()->get_position().y, 2.0f);
    auto* life = hit->GetComponent<Vantor::Games::QuestBattle::EffectLifeTime>();
    ASSERT_NE(life, nullptr);
    EXPECT_EQ(life->lifeTime, 2.0f);
    for (int i = 0; i < 110; ++i) Frame();
    ASSERT_TRUE(managed::IsAlive(hit));
    EXPECT_TRUE(hit->get_activeSelf());
    for (int i = 0; i < 20; ++i) Frame();
    // Handed back: the pool keeps it hidden or lets it go.
    EXPECT_TRUE(!managed::IsAlive(hit) || !hit->get_activeSelf());

    // A resumed freeze shows its loop on the chest; when it ends, the ice breaks where it stood, left in the world.
    auto* head = managed::New<MorvaEngine::GameObject>(S("head"))->get_transform();
    auto* chest = managed::New<MorvaEngine::GameObject>(S("chest"))->get_transform();
    chest->set_position(MorvaEngine::Vector3{4, 1, 0});
    using Vantor::Games::QuestBattle::UI::StateEffectSingle;
    auto* saved = managed::New<StateEffectSingle::SavedData>();
    saved->set_Item(S("state_type"), managed::Box(int32_t(2)));
    saved->set_Item(S("effect_time"), managed::Box(6.0f));
    saved->set_Item(S("progress"), managed::Box(2.5f));
    auto* freeze = managed::New<StateEffectSingle>(1.0f);
    freeze->Resume(saved, head, chest);
    ASSERT_TRUE(freeze->FxObj);
    EXPECT_EQ(freeze->FxObj->get_transform()->get_parent(), chest);
    auto* loop = freeze->FxObj.Get();
    freeze->Finish();
    Frame();
    EXPECT_FALSE(managed::IsAlive(loop));
    MorvaEngine::GameObject* broken = nullptr;
    for (auto* life : *MorvaEngine::Object::FindObjectsOfType<Vantor::Games::QuestBattle::EffectLifeTime>()) {
        if (life->get_transform()->get_position().x == 4.0f) broken = life->get_gameObject();
    }
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->get_transform()->get_parent(), nullptr);
}

// The soul tree's two bonus effects belong to the character they saved: the nullification shows at the head and the
// survival at the body, each carried along when the hit that follows knocks the character away.
TEST_F(DownloadedContentTest, TheBonusEffectsFollowTheCharacterThroughAKnockBack) {
    StartServerAndClient();
    Bridge::Activate();
    bool done = false;
    Vantor::Common::AssetBundleLoader::DownloadAssetBundleByTag(
        S("TOP_DL"), managed::NewDelegate<System::Action>([&done] { done = true; }), nullptr,
        managed::NewDelegate<System::Action>([] { ADD_FAILURE() << "the download failed"; }));
    for (int i = 0; i < 3000 && !done; ++i) FrameAfterPause();
    ASSERT_TRUE(done);
    for (const char* path :
         {"Effects/Game/Common/Battle/FX_SOE/FX_SOE_003", "Effects/Game/Common/Battle/FX_SOE/FX_SOE_004"})
        ASSERT_EQ(CacheGameObjectBundle(path), std::vector<std::string>{"true"}) << path;
    using Vantor::Games::QuestBattle::Characters::Playable;
    using Vantor::Model::Orvels::MCharacter;
    managed::New<MorvaEngine::GameObject>(S("EffectManager"))->AddComponent<Vantor::Managers::EffectManager>();
    auto* controller = managed::New<MorvaEngine::GameObject>(S("Controller"))
                           ->AddComponent<Vantor::Games::QuestBattle::QuestBattleController>();
    controller->set_enabled(false);  // only its controllable phase is asked
    auto* body = managed::New<MorvaEngine::GameObject>(S("Chara"));
    body->AddComponent<MorvaEngine::Rigidbody>();
    auto* chara = body->AddComponent<Playable>();
    chara->CharacterModel = managed::New<Vantor::Model::CharacterModel>(MCharacter::LoadFromPK(10001), 50);
    chara->CharacterModel->set_CorrectionHp(1000);
    chara->CoolTime = managed::New<Vantor::Games::QuestBattle::Battle::CoolTime>(chara->CharacterModel->get_Master());
    chara->RegisterAllAttacks();
    chara->SetCharacterStatus(0);
    auto* head = managed::New<MorvaEngine::GameObject>(S("head"))->get_transform();
    head->set_parent(body->get_transform());
    head->set_localPosition(MorvaEngine::Vector3{0, 1.5f, 0});
    chara->nodeHead = head;
    Frame();
    auto* foe = managed::New<MorvaEngine::GameObject>(S("Attacker"));
    foe->get_transform()->set_position(MorvaEngine::Vector3{0, 0, 2});
    auto* attacker = foe->AddComponent<Playable>();
    attacker->CharacterModel = managed::New<Vantor::Model::CharacterModel>(MCharacter::LoadFromPK(10001), 1);
    attacker->CharacterStatus = managed::New<Vantor::Games::QuestBattle::UI::CharacterStatus>();
    attacker->CharacterStatus->Attack = 300;
    Vantor::Games::QuestBattle::Battle::Attack hit{};
    hit.Attacker = attacker;
    hit.OwnerType = Vantor::Games::QuestBattle::Battle::CharacterType::Enemy;
    hit.Power = 300;
    hit.Magnification = 1;
    hit.KnockBackWeight = 1;
    auto shown = [] {
        std::vector<MorvaEngine::GameObject*> out;
        for (auto* life : *MorvaEngine::Object::FindObjectsOfType<Vantor::Games::QuestBattle::EffectLifeTime>())
            if (life->get_gameObject()->get_activeSelf()) out.push_back(life->get_gameObject());
        return out;
    };
    auto* enhance = chara->CharacterStatus->StEnhance.Get();
    enhance->sum->rcvDmgInvalidProb = 1;
    chara->GetDamage(hit);
    enhance->sum->rcvDmgInvalidProb = 0;
    std::vector<MorvaEngine::GameObject*> effects = shown();
    ASSERT_EQ(effects.size(), 1u);
    MorvaEngine::GameObject* invalid = effects[0];
    EXPECT_EQ(invalid->get_transform()->get_parent(), head);
    EXPECT_FLOAT_EQ(invalid->get_transform()->get_position().y, 1.5f);

    enhance->sum->dyingSurvivalProb = 1;
    chara->CharacterStatus->set_HP(1);
    chara->GetDamage(hit);
    ASSERT_EQ(chara->CharacterStatus->get_HP(), 1);
    MorvaEngine::GameObject* survival = nullptr;
    for (MorvaEngine::GameObject* fx : shown())
        if (fx != invalid) survival = fx;
    ASSERT_NE(survival, nullptr);
    EXPECT_EQ(survival->get_transform()->get_parent(), body->get_transform());
    // The knock-back carries the character away from the attacker; both effects go with it.
    ASSERT_TRUE(chara->IsStunned);
    ASSERT_LT(chara->velocityKnockback.z, 0.0f);
    body->get_transform()->set_position(chara->velocityKnockback * 0.5f);
    const MorvaEngine::Vector3 at = body->get_transform()->get_position();
    EXPECT_FLOAT_EQ(survival->get_transform()->get_position().z, at.z);
    EXPECT_FLOAT_EQ(invalid->get_transform()->get_position().z, at.z);
    EXPECT_FLOAT_EQ(invalid->get_transform()->get_position().y, at.y + 1.5f);
}

// The bomb and heal balls carry their BombItem in the bundle: the effect manager takes it (one on the ball) and starts
// it, so the heal ball rests 1.2 s and is handed back to the pool once; a copy no one started (as the league battle
// shows the bomb over a broken box) stays as the effect it is instead of handing itself back.
TEST_F(DownloadedContentTest, TheBallsCarryTheirBombItemAndOnlyAStartedOneLeaves) {
    StartServerAndClient();
    Bridge::Activate();
    bool done = false;
    Vantor::Common::AssetBundleLoader::DownloadAssetBundleByTag(
        S("TOP_DL"), managed::NewDelegate<System::Action>([&done] { done = true; }), nullptr,
        managed::NewDelegate<System::Action>([] { ADD_FAILURE() << "the download failed"; }));
    for (int i = 0; i < 3000 && !done; ++i) FrameAfterPause();
    ASSERT_TRUE(done);
    using Vantor::Games::QuestBattle::Battle::BombItem;
    using Vantor::Managers::EffectManager;
    auto* effects = managed::New<MorvaEngine::GameObject>(S("EffectManager"))->AddComponent<EffectManager>();
    std::vector<std::string> cached;
    for (const char* path : {EffectManager::BombPrefabPath, EffectManager::HealBallPrefabPath})
        Vantor::Common::AssetBundleLoader::CacheAssetBundle<MorvaEngine::GameObject>(
            S(path), Pellings::LifeTimeEnum::Never,
            managed::NewDelegate<Vantor::Common::AssetBundleLoader::CacheCallback>(
                [&cached](System::String*, bool ok) { cached.push_back(ok ? "true" : "false"); }));
    for (int i = 0; i < 3000 && cached.size() < 2; ++i) {
        PreloadQueueInstance().WaitForAllOperations();
        UpdateWebRequests();
        FrameAfterPause();
    }
    ASSERT_EQ(cached, std::vector<std::string>(2, "true"));
    TakeEngineLog();
    MorvaEngine::GameObject* shown = EffectManager::LoadGameObject(S(EffectManager::BombPrefabPath));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetComponents<BombItem>()->Length(), 1);
    effects->InstantiateHealBallAtPosition(MorvaEngine::Vector3{2, 0, 0}, 10);
    BombItem* started = nullptr;
    for (BombItem* item : *MorvaEngine::Object::FindObjectsOfType<BombItem>())
        if (item->get_gameObject() != shown) started = item;
    ASSERT_NE(started, nullptr);
    MorvaEngine::GameObject* ball = started->get_gameObject();
    EXPECT_EQ(ball->GetComponents<BombItem>()->Length(), 1);  // taken, not added beside the prefab's
    EXPECT_FLOAT_EQ(started->Lifetime, 1.2f);
    for (int i = 0; i < 66; ++i) Frame();  // 1.1 s: resting
    EXPECT_TRUE(ball->get_activeSelf());
    for (int i = 0; i < 12; ++i) Frame();  // past 1.2 s: with no character to fly to, it is gone at once
    EXPECT_TRUE(!managed::IsAlive(ball) || !ball->get_activeSelf());
    for (int i = 0; i < 120; ++i) Frame();
    ASSERT_TRUE(managed::IsAlive(shown));
    EXPECT_TRUE(shown->get_activeSelf());
    EXPECT_EQ(shown->get_transform()->get_position().y, 0.0f);
    for (const std::string& line : TakeEngineLog()) ADD_FAILURE() << line;
}

// An EX with the sample's cut-in: the character is parked at (-1000, 0, -1000) while the cut-in (with its time
// shifter) plays and time stands still; at its end the character is back exactly where it stood and time runs
// again.
TEST_F(DownloadedContentTest, AnExCutInParksTheCharacterAndStopsTimeUntilItsEnd) {
    StartServerAndClient();
    Bridge::Activate();
    bool done = false;
    Vantor::Common::AssetBundleLoader::DownloadAssetBundleByTag(
        S("TOP_DL"), managed::NewDelegate<System::Action>([&done] { done = true; }), nullptr,
        managed::NewDelegate<System::Action>([] { ADD_FAILURE() << "the download failed"; }));
    for (int i = 0; i < 3000 && !done; ++i) FrameAfterPause();
    ASSERT_TRUE(done);
    managed::New<MorvaEngine::GameObject>(S("EffectManager"))->AddComponent<Vantor::Managers::EffectManager>();
    ASSERT_EQ(CacheGameObjectBundle("Skillcuts/SKL_ch1001_base_00/SKL_ch1001_base_00"),
              std::vector<std::string>{"true"});
    using Vantor::Games::QuestBattle::Characters::CharaBase;
    auto* go = managed::New<MorvaEngine::GameObject>(S("Chara"));
    go->AddComponent<MorvaEngine::Animator>();
    auto* chara = go->AddComponent<CharaBase>();
    chara->BaseResourceSetup(nullptr);
    const MorvaEngine::Vector3 stood{3.25f, 0, -4.5f};
    go->get_transform()->set_position(stood);
    chara->ex_CharaRefName = S("ch1001_base_00");
    MorvaEngine::GameObject* cutIn = chara->ExCreateWithPositionControl();
    ASSERT_NE(cutIn, nullptr);
    EXPECT_NE(cutIn->GetComponent<Vantor::Games::QuestBattle::Characters::ExAnimTimeShifter>(), nullptr);
    EXPECT_EQ(go->get_transform()->get_position(), (MorvaEngine::Vector3{-1000, 0, -1000}));
    EXPECT_EQ(MorvaEngine::Time::get_timeScale(), 0.0f);
    EXPECT_TRUE(chara->IsSkillCutInView);
    chara->ExFinishWithPositionControl();
    EXPECT_EQ(go->get_transform()->get_position(), stood);
    EXPECT_EQ(MorvaEngine::Time::get_timeScale(), 1.0f);
    EXPECT_FALSE(chara->IsSkillCutInView);
}

// The quest's map blocks and characters come with the title's download under the paths the master rows and
// motion settings give: the field map with its navigation ground, walls, camera-size marker and day and
// night lights, both lightmaps, the gate map's gate under its animator, a box under its animator, and an
// enemy's and the boss's model, controller and state clips.
TEST_F(DownloadedContentTest, QuestMapBlocksAndTheirCharactersLoadByTheirMasterPaths) {
    StartServerAndClient();
    Bridge::Activate();
    bool done = false;
    Vantor::Common::AssetBundleLoader::DownloadAssetBundleByTag(
        S("TOP_DL"), managed::NewDelegate<System::Action>([&done] { done = true; }), nullptr,
        managed::NewDelegate<System::Action>([] { ADD_FAILURE() << "the download failed"; }));
    for (int i = 0; i < 3000 && !done; ++i) FrameAfterPause();
    ASSERT_TRUE(done);
    struct Wanted {
        const char* name;
        System::Type* type;
    };
    const std::vector<Wanted> wanted{{"Maps/MAP_001/MAP_001_pfb", Bridge::get_GameObjectType()},
                                     {"Maps/MAP_002/MAP_002_pfb", Bridge::get_GameObjectType()},
                                     {"Models/Map_Objects/Box/BOX_002", Bridge::get_GameObjectType()}};
    // Only what the battle's loader caches (the maps and boxes; characters by their settings, which the enemies'
    // and the boss's models do not hold): the block's enemies and boss are created from what that brought in.
    std::vector<std::string> cached;
    for (const Wanted& w : wanted)
        Vantor::Common::AssetBundleLoader::CacheAssetBundleOfType(
            S(w.name), w.type, Pellings::LifeTimeEnum::Never,
            managed::NewDelegate<Vantor::Common::AssetBundleLoader::CacheCallback>(
                [&cached](System::String*, bool ok) { cached.push_back(ok ? "true" : "false"); }));
    for (int i = 0; i < 3000 && cached.size() < wanted.size(); ++i) {
        PreloadQueueInstance().WaitForAllOperations();
        UpdateWebRequests();
        FrameAfterPause();
    }
    ASSERT_EQ(cached, std::vector<std::string>(wanted.size(), "true"));
    auto load = [](const char* path) {
        return Vantor::Common::AssetBundleLoader::LoadGameObject(S(path), nullptr, Pellings::CategoryEnum::Default,
                                                                 Pellings::LifeTimeEnum::Immediate);
    };
    MorvaEngine::GameObject* field = load("Maps/MAP_001/MAP_001_pfb");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(gametest::U(field->get_name()), "MAP_001_pfb(Clone)");
    for (const char* child : {"MAP", "Collider_Ground", "Collider_Wall", "Collider_Size", "MAP_001_D_RealtimeLight",
                              "MAP_001_N_RealtimeLight"})
        EXPECT_NE(field->get_transform()->Find(S(child)), nullptr) << child;
    for (const char* time : {"D", "N"})
        EXPECT_NE(Vantor::Common::AssetBundleLoader::Load<MorvaEngine::Texture2D>(
                      S((std::string("Maps/MAP_001/MAP_001_") + time).c_str()), Pellings::CategoryEnum::Default,
                      Pellings::LifeTimeEnum::Immediate),
                  nullptr)
            << time;
    MorvaEngine::GameObject* gateMap = load("Maps/MAP_002/MAP_002_pfb");
    ASSERT_NE(gateMap, nullptr);
    MorvaEngine::Transform* gate = gateMap->get_transform()->Find(S("Gate"));
    ASSERT_NE(gate, nullptr);
    EXPECT_NE(gate->GetComponentInChildren<MorvaEngine::Animator>(), nullptr);
    MorvaEngine::GameObject* box = load("Models/Map_Objects/Box/BOX_002");
    ASSERT_NE(box, nullptr);
    EXPECT_NE(box->GetComponent<MorvaEngine::Animator>(), nullptr);
    for (const char* model : {"ZK_0001", "BS_0001"}) {
        const std::string folder = model[0] == 'Z' ? "Enemy/" : "Boss/";
        MorvaEngine::GameObject* body = load((folder + model + "_mdl").c_str());
        ASSERT_NE(body, nullptr) << model;
        // The battle reads an enemy's kind from its model's name.
        EXPECT_EQ(gametest::U(body->get_name()), std::string(model) + "_mdl(Clone)");
        EXPECT_NE(body->GetComponentInChildren<MorvaEngine::Animator>(), nullptr) << model;
        EXPECT_NE(Vantor::Common::AssetBundleLoader::Load<MorvaEngine::RuntimeAnimatorController>(
                      S((folder + model + "_ctrl").c_str()), Pellings::CategoryEnum::Default,
                      Pellings::LifeTimeEnum::Immediate),
                  nullptr)
            << model;
        EXPECT_NE(Vantor::Common::AssetBundleLoader::Load<MorvaEngine::AnimationClip>(
                      S((folder + model + "_attack01").c_str()), Pellings::CategoryEnum::Default,
                      Pellings::LifeTimeEnum::Immediate),
                  nullptr)
            << model;
    }
}

// A block built on the downloaded map from stage 1006's master rows, with the battle's managers: LoadMap places the
// enemy groups, then the bosses, then the end point's event box, then the barricades, then the boxes (each later
// object made after every earlier one), and pairs the drawn boxes with the block's box points by running index: two
// drawn on three points fill the first two, three drawn on one point fill only it. The followed friend is made with
// the first block built and only placed by the next.
TEST_F(DownloadedContentTest, ABlocksObjectsAreBuiltInOrderAndItsDrawnBoxesPairWithItsPointsByIndex) {
    namespace M = Vantor::Managers;
    using MorvaEngine::GameObject;
    StartServerAndClient();
    Bridge::Activate();
    bool done = false;
    Vantor::Common::AssetBundleLoader::DownloadAssetBundleByTag(
        S("TOP_DL"), managed::NewDelegate<System::Action>([&done] { done = true; }), nullptr,
        managed::NewDelegate<System::Action>([] { ADD_FAILURE() << "the download failed"; }));
    for (int i = 0; i < 3000 && !done; ++i) FrameAfterPause();
    ASSERT_TRUE(done);
    // What the battle's loader caches before a block: the map (which brings the enemies' and the boss's models), the
    // boxes, the friend's models and the characters' settings as texts (the barricade's wall effect and the friend's
    // name tag are built-in resources this world lacks: both stand without them).
    std::vector<std::string> cached;
    const std::vector<std::pair<std::string, System::Type*>> wanted{
        {"Maps/MAP_001/MAP_001_pfb", Bridge::get_GameObjectType()},
        {"Models/Map_Objects/Box/BOX_002", Bridge::get_GameObjectType()},
        {"Models/Map_Objects/Box/BOX_004", Bridge::get_GameObjectType()},
        {"Models/Map_Objects/Box/BOX_005", Bridge::get_GameObjectType()},
        {"Models/Map_Objects/Box/BOX_006", Bridge::get_GameObjectType()},
        {"_Settings/ZK_0001_mdl", Bridge::get_StringType()},
        {"_Settings/ZK_0009_mdl", Bridge::get_StringType()},
        {"_Settings/ZK_0010_mdl", Bridge::get_StringType()},
        {"_Settings/BS_0001_mdl", Bridge::get_StringType()},
        {"_Settings/ch10001_base_00", Bridge::get_StringType()},
        {"_Settings/ch10001ex_base_00", Bridge::get_StringType()},
        {"Chara/ch10001_base_00_mdl", Bridge::get_GameObjectType()},
        {"Chara/ch10001ex_base_00_mdl", Bridge::get_GameObjectType()}};
    for (const auto& [path, type] : wanted)
        Vantor::Common::AssetBundleLoader::CacheAssetBundleOfType(
            S(path.c_str()), type, Pellings::LifeTimeEnum::Never,
            managed::NewDelegate<Vantor::Common::AssetBundleLoader::CacheCallback>(
                [&cached](System::String*, bool ok) { cached.push_back(ok ? "true" : "false"); }));
    for (int i = 0; i < 3000 && cached.size() < wanted.size(); ++i) {
        PreloadQueueInstance().WaitForAllOperations();
        UpdateWebRequests();
        FrameAfterPause();
    }
    ASSERT_EQ(cached, std::vector<std::string>(wanted.size(), "true"));

    // The layers the battle level has, by the numbers the battle suites use.
    if (MorvaEngine::LayerMask::NameToLayer(S("UI")) < 0) RegisterDefaultTagsAndLayers();
    const char* layers[] = {"Invisible", "Evade", "Map", "MyTeam", "OpTeam", "Playable", "Enemy", "Box"};
    for (int i = 0; i < 8; ++i) RegisterLayerName(24 + i, layers[i]);
    RegisterLayerName(21, "Ground");
    M::GameManager* game = managed::New<GameObject>(S("GameManager"))->AddComponent<M::GameManager>();
    game->playablesManager = managed::New<GameObject>(S("PlayablesManager"))->AddComponent<M::PlayablesManager>();
    game->enemiesManager = managed::New<GameObject>(S("EnemiesManager"))->AddComponent<M::EnemiesManager>();
    game->bossManager = managed::New<GameObject>(S("BossManager"))->AddComponent<M::BossManager>();
    game->eventsManager = managed::New<GameObject>(S("EventsManager"))->AddComponent<M::EventsManager>();
    game->boxManager = managed::New<GameObject>(S("BoxManager"))->AddComponent<M::BoxManager>();
    game->barricadeManager = managed::New<GameObject>(S("BarricadeManager"))->AddComponent<M::BarricadeManager>();
    managed::New<GameObject>(S("MapManager"))->AddComponent<M::MapManager>();
    // The references the battle level's managers hold.
    game->enemiesManager->playablesManager = game->playablesManager;
    game->bossManager->enemiesManager = game->enemiesManager;
    game->bossManager->playablesManager = game->playablesManager;
    game->barricadeManager->enemiesManager = game->enemiesManager;
    game->boxManager->playablesManager = game->playablesManager;
    game->Characters = managed::Array<Vantor::Model::CharacterModel*>::New(0);
    // The followed friend's leader: character 10001 at level 32, as the sample server's Mira brings it.
    auto* leader =
        managed::New<Vantor::Model::CharacterModel>(Vantor::Model::Orvels::MCharacter::LoadFromPK(10001), 32);
    game->FollowFriendInfo = managed::New<Vantor::Games::QuestBattle::Characters::FollowFriendInfo>(S("Mira"), leader);
    // The party as the first block left it (its members' bundles are another suite's): the controlled character is
    // only placed.
    auto* leadObject = managed::New<GameObject>(S("Lead"));
    leadObject->SetActive(false);
    game->playablesManager->playable = leadObject->AddComponent<Vantor::Games::QuestBattle::Characters::Playable>();

    Vantor::Model::QuestStage* stage = Vantor::Model::QuestStage::GetById(1006, S("Main"));
    ASSERT_NE(stage, nullptr);
    ASSERT_EQ(stage->get_Blocks()->Count(), 3);
    Vantor::Model::Orvels::MQuestBlock* first = stage->get_Blocks()->get_Item(0);  // groups, event, barricade, 2 boxes
    Vantor::Model::Orvels::MQuestBlock* last = stage->get_Blocks()->get_Item(2);   // a group, the boss, 2 boxes
    // The boss block takes the first block's event, barricade and first box point too: every kind in one block,
    // three box points.
    last->get_Events()->Add(first->get_Events()->get_Item(0));
    last->get_Barricades()->Add(first->get_Barricades()->get_Item(0));
    last->get_Boxes()->Add(first->get_Boxes()->get_Item(0));
    auto drawn = [](int32_t count) {
        Vantor::Model::BlockDroppedBoxes block;
        block.Boxes = managed::New<Vantor::Model::BlockDroppedBoxes::BoxList>();
        for (int32_t k = 0; k < count; ++k) {
            Vantor::Model::BlockBox box;
            box.BoxParameter.DropContentType = S("coin");
            box.BoxParameter.Amount = 10 * (k + 1);
            box.BoxName = System::String::New("box" + std::to_string(k + 1));
            block.Boxes->Add(box);
        }
        Vantor::Model::PreDroppedBoxes boxes;
        boxes.Blocks = managed::New<Vantor::Model::PreDroppedBoxes::BlockList>();
        boxes.Blocks->Add(block);
        return boxes;
    };
    game->PreDroppedBoxes = drawn(2);
    Frame();  // the managers' Start
    TakeEngineLog();
    auto thrown = [](auto&& fn) {
        System::Exception* e = managed::CatchManaged(fn);
        return e == nullptr ? std::string()
                            : e->GetClass()->GetFullName() + ": " + gametest::U(e->get_Message()) + " " +
                                  gametest::U(e->get_StackTrace());
    };
    ASSERT_EQ(thrown([&] { game->LoadMap(stage, last, 0); }), "");

    auto ids = [](auto* components) {
        std::vector<int32_t> found;
        for (auto* c : *components) found.push_back(c->get_gameObject()->GetInstanceID());
        return found;
    };
    using namespace Vantor::Games::QuestBattle;
    // The field's blocks start at the bottom (z 10, facing up the field).
    EXPECT_NEAR(leadObject->get_transform()->get_position().x, 0, 1e-4f) << "the lead on the block's start line";
    EXPECT_GT(leadObject->get_transform()->get_position().z, 10) << "pushed back from the start point";
    const std::vector<int32_t> groups = ids(MorvaEngine::Object::FindObjectsOfType<EnemyGroupController>());
    const std::vector<int32_t> bosses = ids(MorvaEngine::Object::FindObjectsOfType<Characters::Boss>());
    GameObject* event = game->eventsManager->get_MainEventBox();
    const std::vector<int32_t> barricades = ids(MorvaEngine::Object::FindObjectsOfType<Map::Barricade>());
    auto* boxes = MorvaEngine::Object::FindObjectsOfType<Battle::MapBox>();
    ASSERT_EQ(groups.size(), 1u);
    ASSERT_EQ(bosses.size(), 1u);
    ASSERT_NE(event, nullptr);
    ASSERT_EQ(barricades.size(), 1u);
    ASSERT_EQ(boxes->Length(), 2) << "two drawn boxes on three points";
    // The friend joins with the block: one, kept out of sight until the battle lets it in.
    ASSERT_EQ(game->playablesManager->friends->Count(), 1);
    Vantor::Games::QuestBattle::Characters::Playable* friendOne = game->playablesManager->friends->get_Item(0);
    EXPECT_TRUE(friendOne->IsFriend);
    EXPECT_FALSE(friendOne->get_gameObject()->get_activeSelf());
    // Objects made later have lower runtime instance ids.
    EXPECT_GT(groups[0], bosses[0]) << "the groups before the bosses";
    EXPECT_GT(bosses[0], event->GetInstanceID()) << "the bosses before the event box";
    EXPECT_GT(event->GetInstanceID(), barricades[0]) << "the event box before the barricades";
    for (int32_t box : ids(boxes)) EXPECT_GT(barricades[0], box) << "the barricades before the boxes";
    // The drawn boxes on the first two points in order: box1 at (15, 0) as model 5, box2 at (-15, 0) as model 6.
    std::map<int32_t, std::pair<float, std::string>> placed;  // model -> x, box name
    for (Battle::MapBox* box : *boxes)
        placed[box->ModelId] = {box->get_transform()->get_position().x, gametest::U(box->get_PreDroppedBox().BoxName)};
    EXPECT_EQ(placed, (std::map<int32_t, std::pair<float, std::string>>{{5, {15.0f, "box1"}}, {6, {-15.0f, "box2"}}}));

    // Three drawn on the one point of the middle block: only the first is placed, there.
    game->ClearMap();
    Frame();
    game->PreDroppedBoxes = drawn(3);
    ASSERT_EQ(thrown([&] { game->LoadMap(stage, stage->get_Blocks()->get_Item(1), 0); }), "");
    Frame();
    boxes = MorvaEngine::Object::FindObjectsOfType<Battle::MapBox>();
    ASSERT_EQ(boxes->Length(), 1) << "three drawn boxes on one point";
    // The next block places the friend the first made; none is made again.
    ASSERT_EQ(game->playablesManager->friends->Count(), 1);
    EXPECT_EQ(game->playablesManager->friends->get_Item(0), friendOne);
    EXPECT_EQ(game->playablesManager->get_transform()->get_childCount(), 1) << "one friend under the party's manager";
    EXPECT_EQ((*boxes)[0]->ModelId, 4);
    EXPECT_EQ(gametest::U((*boxes)[0]->get_PreDroppedBox().BoxName), "box1");
    EXPECT_EQ((*boxes)[0]->get_transform()->get_position(), (MorvaEngine::Vector3{-8, 0, -12}));
    for (const std::string& line : TakeEngineLog())
        if (line.find("rror") != std::string::npos) ADD_FAILURE() << line;
}

// Pictures of things fetched on demand from the sample's asset host through the raw-image loader: a visual's
// faces (its one callback after the last face, the Default face standing in for
// the others, unloading), a master character's thumbnail, a rarity background with the caller's path
// handed back, an item's thumbnail; nothing of these is in the title's download.
TEST_F(DownloadedContentTest, PicturesOfThingsArriveOnDemandAsRawImages) {
    StartServerAndClient();
    Bridge::Activate();
    auto pump = [this](auto done) {
        for (int i = 0; i < 3000 && !done(); ++i) {
            PreloadQueueInstance().WaitForAllOperations();
            UpdateWebRequests();
            FrameAfterPause();
        }
        return done();
    };

    // Visual 1 of the sample: 2-D id 1001 with a smiling face.
    auto* visual = Vantor::Model::Orvels::MCharacterVisual::LoadFromPK(1);
    ASSERT_NE(visual, nullptr);
    std::vector<int32_t> called;
    visual->PreLoad(managed::NewDelegate<Vantor::Model::Orvels::MCharacterVisual::LoadedCallback>(
        [&called](int32_t id) { called.push_back(id); }));
    EXPECT_TRUE(called.empty()) << "the smile is still on its way";
    ASSERT_TRUE(pump([&] { return !called.empty(); }));
    pump([] { return false; });  // a second report would come meanwhile
    EXPECT_EQ(called, (std::vector<int32_t>{1}));
    EXPECT_TRUE(visual->get_HasFaces());
    using Vantor::Model::CharacterFaceType;
    MorvaEngine::Texture2D* smile = visual->GetFace(CharacterFaceType::Smile)->get_Texture();
    ASSERT_NE(smile, nullptr);
    EXPECT_EQ(smile->get_width(), 144);
    EXPECT_EQ(visual->GetFace(CharacterFaceType::Angry)->Type, CharacterFaceType::Default);
    visual->UnLoadTexture();
    EXPECT_FALSE(visual->get_HasFaces());

    MorvaEngine::Texture* thumbnail = nullptr;
    Vantor::Common::CharacterImage::GetThumbnail(
        Vantor::Model::Orvels::MCharacter::LoadFromPK(10001),
        managed::NewDelegate<Vantor::Common::CharacterImage::TextureCallback>(
            [&thumbnail](MorvaEngine::Texture* texture) { thumbnail = texture; }));
    std::string backgroundPath;
    MorvaEngine::Texture2D* background = nullptr;
    Vantor::Common::RawImageLoader::LoadAsync(S("Thumbnail/ch_frame_bg5"),
                                              managed::NewDelegate<Vantor::Common::RawImageLoader::Callback>(
                                                  [&](System::String* path, MorvaEngine::Texture2D* texture) {
                                                      backgroundPath = path->ToUTF8();
                                                      background = texture;
                                                  }));
    MorvaEngine::Texture* item = nullptr;
    Vantor::Common::ItemImage::GetThumbnail(Vantor::Model::Orvels::MItem::LoadFromPK(1),
                                            managed::NewDelegate<Vantor::Common::ItemImage::TextureCallback>(
                                                [&item](MorvaEngine::Texture* texture) { item = texture; }));
    ASSERT_TRUE(pump([&] { return thumbnail != nullptr && background != nullptr && item != nullptr; }));
    EXPECT_EQ(thumbnail->get_width(), 64);
    EXPECT_EQ(backgroundPath, "Thumbnail/ch_frame_bg5");
    EXPECT_EQ(background->get_height(), 64);
    EXPECT_EQ(item->get_height(), 64);
}

// A thumbnail view cleared and given another thing while the last one's picture is still on its way: the late
// picture is not put in over the new thing's (a list that hands its rows other entries as it scrolls).
TEST_F(DownloadedContentTest, AThumbnailsLatePictureForTheThingBeforeDoesNotLandOnTheNextOne) {
    StartServerAndClient();
    Bridge::Activate();
    auto pump = [this](auto done) {
        for (int i = 0; i < 3000 && !done(); ++i) {
            PreloadQueueInstance().WaitForAllOperations();
            UpdateWebRequests();
            FrameAfterPause();
        }
        return done();
    };
    // The item's picture is at hand already; the character's has to come from the host.
    auto* orb = Vantor::Model::Orvels::MItem::LoadFromPK(1);
    auto* hero = Vantor::Model::Orvels::MCharacter::LoadFromPK(10001);
    ASSERT_NE(orb, nullptr);
    ASSERT_NE(hero, nullptr);
    MorvaEngine::Texture* item = nullptr;
    Vantor::Common::ItemImage::GetThumbnail(orb, managed::NewDelegate<Vantor::Common::ItemImage::TextureCallback>(
                                                     [&item](MorvaEngine::Texture* texture) { item = texture; }));
    ASSERT_TRUE(pump([&] { return item != nullptr; }));
    managed::Handle<MorvaEngine::Texture> itemPicture(item);

    auto* root = managed::New<MorvaEngine::GameObject>(S("Thumbnail"));
    managed::Handle<MorvaEngine::GameObject> kept(root);
    auto* view = root->AddComponent<Vantor::Common::CommonThumbnailView>();
    const auto part = [root](const char* name) {
        auto* child = managed::New<MorvaEngine::GameObject>(S(name));
        child->get_transform()->SetParent(root->get_transform(), false);
        return child;
    };
    view->background = part("Background")->AddComponent<UITexture>();
    view->thumbnail = part("Picture")->AddComponent<UITexture>();
    view->frame = part("Frame")->AddComponent<UISprite>();
    view->enemyElement = part("EnemyElement")->AddComponent<UISprite>();
    view->characterElement = part("CharacterElement")->AddComponent<UISprite>();
    view->Initialize(hero);
    view->ClearForAnother();
    view->Initialize(orb);
    // The character's picture arrives for anyone who asks after it.
    MorvaEngine::Texture* heroPicture = nullptr;
    Vantor::Common::CharacterImage::GetThumbnail(
        hero, managed::NewDelegate<Vantor::Common::CharacterImage::TextureCallback>(
                  [&heroPicture](MorvaEngine::Texture* texture) { heroPicture = texture; }));
    ASSERT_TRUE(pump([&] { return heroPicture != nullptr; }));
    pump([] { return false; });
    ASSERT_NE(heroPicture, item);
    EXPECT_EQ(view->thumbnail->get_mainTexture(), item);
    EXPECT_FALSE(view->characterElement->get_enabled() &&
                 gametest::U(view->characterElement->get_spriteName()).rfind("ch_element_", 0) == 0);
    MorvaEngine::Object::DestroyImmediate(root);
}

// What the asset host is asked for: each picture under its stored name (the path with ".pb"), also for a
// load nobody waits on, and the hidden drop character's question picture by rarity, the ordinary one for a
// rarity without a picture of its own. The host's request lines are the record.
TEST_F(DownloadedContentTest, RawImagesAreAskedForByStoredNameAndDropPicturesByRarity) {
    StartServerAndClient(/*logRequests=*/true);
    Bridge::Activate();
    testing::internal::CaptureStderr();
    Vantor::Common::RawImageLoader::LoadRequest(S("Characters/10001/stand_gacha"), Pellings::CategoryEnum::Default,
                                                Pellings::PriorityEnum::Asynchronous, Pellings::LifeTimeEnum::Immediate,
                                                nullptr);
    std::vector<int32_t> delivered;
    for (int32_t rarity : {5, 6}) {
        auto* drop = managed::New<Vantor::Model::ReceiveItemModel>();
        drop->set_ContentType(Vantor::Model::RewardContentType::DropCharacter);
        drop->set_ResourceId(S("10001"));
        drop->set_Rarity(rarity);
        Vantor::Common::ItemImage::GetDropCharacterThumbnail(
            drop, managed::NewDelegate<Vantor::Common::ItemImage::TextureCallback>(
                      [&delivered, rarity](MorvaEngine::Texture* texture) {
                          if (texture != nullptr) delivered.push_back(rarity);
                      }));
    }
    Pellings::ResourceManagerImpl* rmi = Manager();
    for (int i = 0; i < 3000 && (delivered.size() < 2 || rmi->scheduler->asyncQueue->Count() != 0); ++i) {
        PreloadQueueInstance().WaitForAllOperations();
        UpdateWebRequests();
        FrameAfterPause();
    }
    const std::string log = testing::internal::GetCapturedStderr();
    std::sort(delivered.begin(), delivered.end());
    EXPECT_EQ(delivered, (std::vector<int32_t>{5, 6}));
    for (const char* asked : {"Characters/10001/stand_gacha.pb", "ThumbQuestion/thumb_question_gold.pb",
                              "ThumbQuestion/thumb_question_normal.pb"})
        EXPECT_NE(log.find("asset " + ServedPath(asked) + " -> 200"), std::string::npos) << asked;
    EXPECT_EQ(log.find("thumb_question_silver"), std::string::npos);
    EXPECT_EQ(log.find("stand_gacha -> "), std::string::npos) << "never without the stored suffix";
}

// A device that kept a picture from before it was drawn anew holds it under the version it fetched then: the
// sample publishes the new drawing under a later version, and the device fetches that one and shows it. Here the
// cache holds the gacha's standing picture at version 1 as a 64 px thumbnail would have been (the old stand-in).
TEST_F(DownloadedContentTest, APictureCachedAtAnEarlierVersionIsFetchedAgainAtItsPublishedOne) {
    StartServerAndClient(/*logRequests=*/true);
    Bridge::Activate();
    const char* name = "Characters/10001/stand_gacha.pb";
    auto* record = Vantor::Model::Orvels::MRawImage::LoadByPath(S(name));
    ASSERT_NE(record, nullptr);
    const int32_t published = record->get_Version();
    EXPECT_GT(published, 1) << "drawn anew since the stand-ins of version 1";
    Load({name}, managed::TypeOf<MorvaEngine::Texture2D>());
    auto* fresh = RM::Get<MorvaEngine::Texture2D>(S(name));
    ASSERT_NE(fresh, nullptr);
    const int32_t width = fresh->get_width(), height = fresh->get_height();

    // The old device: the stand-in's file under the picture's name at version 1, nothing of it in memory.
    Pellings::Database* db = Manager()->DB;
    if (Pellings::IItem* item = db->Get(S(name))) db->Remove(item);
    const fs::path cached = fs::path(Pellings::FileSystem::get_FSPath()->ToUTF8()) / name;
    ASSERT_TRUE(fs::exists(cached));
    fs::copy_file(root_ / "server/raw_image/1/Thumbnail/bg_item.pb", cached, fs::copy_options::overwrite_existing);
    Manager()->Filesystem->AddEntry(S(name), 1);

    testing::internal::CaptureStderr();
    Load({name}, managed::TypeOf<MorvaEngine::Texture2D>());
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("asset " + ServedPath(name) + " -> 200"), std::string::npos) << log;
    auto* shown = RM::Get<MorvaEngine::Texture2D>(S(name));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->get_width(), width);
    EXPECT_EQ(shown->get_height(), height);
    EXPECT_NE(width, 64) << "the stand-in differs from the picture";
    EXPECT_EQ(Manager()->Filesystem->GetVersion(S(name)), published);
}

// A play of four rows against the sample's asset host: backgrounds 4, 5, then 4 twice. The background window runs one
// dynamic row ahead; a background asked for by one row is released once the next dynamic row has shown its own, a
// shared one stays. Standing pictures load once per path and are dropped when no slot shows them.
TEST_F(DownloadedContentTest, TheaterCacheLoadsBackgroundsAndStandingPicturesFromTheAssetHost) {
    StartServerAndClient();
    {
        // Rows made from a sample row, with neither linework nor speakers; visual 1 is 2-D id 1001, visual 2
        // 10001.
        const std::string db =
            Pinwale::Platform::GetPersistentDirectoryPath(System::String::Empty())->ToUTF8() + "/_master.db";
        sqlite3* handle = nullptr;
        ASSERT_EQ(sqlite3_open(db.c_str(), &handle), SQLITE_OK);
        const char* sql =
            "CREATE TEMP TABLE row AS SELECT * FROM m_character_theater WHERE id = 20101;"
            "UPDATE row SET theater_id = 9901, pre_full_screen_effect = 0, post_full_screen_effect = 0, "
            "special_full_screen_effect = 0, talk_with_bounce = 0, m_character_visual_id_window_narrator = '0', "
            "se = '', m_character_visual_id_left = 1, m_character_visual_id_center = NULL, "
            "m_character_visual_id_right = NULL;"
            "UPDATE row SET id = 990101, background_resource_2d_id = '4';"
            "INSERT INTO m_character_theater SELECT * FROM row;"
            "UPDATE row SET id = 990102, background_resource_2d_id = '5', m_character_visual_id_center = 2, "
            "m_character_visual_id_right = 1;"
            "INSERT INTO m_character_theater SELECT * FROM row;"
            "UPDATE row SET id = 990103, background_resource_2d_id = '4', m_character_visual_id_center = NULL, "
            "m_character_visual_id_right = NULL;"
            "INSERT INTO m_character_theater SELECT * FROM row;"
            "UPDATE row SET id = 990104;"
            "INSERT INTO m_character_theater SELECT * FROM row;";
        char* error = nullptr;
        const int rc = sqlite3_exec(handle, sql, nullptr, nullptr, &error);
        const std::string message = error != nullptr ? error : "";
        sqlite3_free(error);
        sqlite3_close(handle);
        ASSERT_EQ(rc, SQLITE_OK) << message;
    }
    Bridge::Activate();
    auto pump = [this](auto done) {
        for (int i = 0; i < 3000 && !done(); ++i) {
            PreloadQueueInstance().WaitForAllOperations();
            UpdateWebRequests();
            FrameAfterPause();
        }
        return done();
    };
    using Model = Vantor::Model::CharacterTheaterResourceManagerModel;
    using State = Model::CacheState;
    auto* model = managed::New<Model>(nullptr, 9901);
    auto* rows = model->get_CharacterTheaters();
    ASSERT_EQ(rows->Count(), 4);
    Vantor::Model::Orvels::MCharacterTheater* row[4] = {(*rows)[0], (*rows)[1], (*rows)[2], (*rows)[3]};

    int started = 0;
    model->CacheResources(managed::NewDelegate<System::Action>([&started] { ++started; }));
    EXPECT_EQ(started, 0) << "the visuals' faces are on their way";
    EXPECT_EQ(model->GetCacheState(row[0]), State::Caching);
    EXPECT_TRUE(model->get_IsCachingAny());
    ASSERT_TRUE(pump([&] { return started == 1 && !model->get_IsCachingAny(); }));
    EXPECT_EQ(model->GetCacheState(row[0]), State::Completed);
    MorvaEngine::Texture2D* first = model->GetBackground(4);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->get_width(), 1024) << "the sample's story background, made at the size it is shown";
    EXPECT_EQ(model->GetCacheState(row[1]), State::Waiting) << "one row ahead only";

    model->OnStartedTheater(row[0]);
    EXPECT_EQ(model->GetCacheState(row[1]), State::Caching);
    ASSERT_TRUE(pump([&] { return model->GetCacheState(row[1]) == State::Completed; }));
    ASSERT_NE(model->GetBackground(5), nullptr);

    // Only the background order of a dynamic row releases; 4 was asked for once, so it goes.
    model->OnProgress(row[1], 5);
    EXPECT_EQ(model->GetBackground(4), first);
    model->OnProgress(row[1], 10);
    EXPECT_EQ(model->GetBackground(4), nullptr);
    FrameAfterPause();
    EXPECT_FALSE(managed::IsAlive(first));

    // 4 again: loaded anew for the third row, then shared by the fourth, which no release touches.
    model->OnStartedTheater(row[1]);
    EXPECT_EQ(model->GetCacheState(row[2]), State::Caching);
    ASSERT_TRUE(pump([&] { return model->GetCacheState(row[2]) == State::Completed; }));
    MorvaEngine::Texture2D* again = model->GetBackground(4);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(managed::IsAlive(again)) << "not the released picture";
    model->OnStartedTheater(row[2]);
    EXPECT_EQ(model->GetCacheState(row[3]), State::Completed) << "cached already";
    EXPECT_FALSE(model->get_IsCachingAny());
    model->OnProgress(row[3], 10);
    EXPECT_EQ(model->GetBackground(4), again);

    // Standing pictures: visual 1 shown twice and visual 2 make two loads and one callback.
    auto* sora = model->GetVisual(1);
    auto* ren = model->GetVisual(2);
    ASSERT_NE(sora, nullptr);
    ASSERT_NE(ren, nullptr);
    int standing = 0;
    model->CacheStandingTexture(row[1], managed::NewDelegate<System::Action>([&standing] { ++standing; }));
    EXPECT_EQ(standing, 0);
    ASSERT_TRUE(pump([&] { return standing != 0; }));
    pump([] { return false; });  // a second report would come meanwhile
    EXPECT_EQ(standing, 1);
    MorvaEngine::Texture2D* soraStand = model->GetStandingTexture(sora);
    ASSERT_NE(soraStand, nullptr);
    EXPECT_EQ(soraStand->get_height(), 576);
    ASSERT_NE(model->GetStandingTexture(ren), nullptr);
    // All of the first row's characters are cached: at once.
    model->CacheStandingTexture(row[0], managed::NewDelegate<System::Action>([&standing] { ++standing; }));
    EXPECT_EQ(standing, 2);

    // Only Ren is still shown.
    auto* shown = managed::New<System::Collections::Generic::List<System::String*>>();
    shown->Add(ren->get_StandRawImagePath());
    model->RemoveUnusedStandingTextureCache(shown);
    EXPECT_EQ(model->GetStandingTexture(sora), nullptr);
    MorvaEngine::Texture2D* renStand = model->GetStandingTexture(ren);
    ASSERT_NE(renStand, nullptr);
    FrameAfterPause();
    EXPECT_TRUE(managed::IsAlive(renStand));
    EXPECT_FALSE(managed::IsAlive(soraStand));
    // A disposed visual's picture goes; asking again for one not cached changes nothing.
    model->RemoveStandingTextureCache(ren);
    model->RemoveStandingTextureCache(ren);
    EXPECT_EQ(model->GetStandingTexture(ren), nullptr);
    FrameAfterPause();
    EXPECT_FALSE(managed::IsAlive(renStand));

    model->UnLoadAllTexture();
    FrameAfterPause();
    EXPECT_FALSE(managed::IsAlive(again));
    EXPECT_EQ(model->GetVisual(1), nullptr);
    EXPECT_EQ(model->GetCacheState(row[0]), State::Completed) << "the states stay";
}

// Path IDs scanned for the objects of the sample's built-in resources file: well past what it stores today, as
// every screen's prefabs join it.
constexpr int32_t kResourcesPathIDScan = 40000;

// The play's icons and lineworks from the sample as generated: the nine emotion icons are built in (the sample's
// resources file, listed under their paths as its mainData lists them), and a row that shouts brings the three
// lineworks from their bundle on the asset host. Nothing is logged as an error on the way.
TEST_F(DownloadedContentTest, TheaterCacheLoadsTheSamplesEmotionIconsAndDownloadedLineworks) {
    StartServerAndClient();
    {
        const std::string db =
            Pinwale::Platform::GetPersistentDirectoryPath(System::String::Empty())->ToUTF8() + "/_master.db";
        sqlite3* handle = nullptr;
        ASSERT_EQ(sqlite3_open(db.c_str(), &handle), SQLITE_OK);
        // One reserved-background row without characters or speakers that talks with a shout.
        const char* sql =
            "CREATE TEMP TABLE row AS SELECT * FROM m_character_theater WHERE id = 20101;"
            "UPDATE row SET id = 990201, theater_id = 9902, pre_full_screen_effect = 0, post_full_screen_effect = 0, "
            "special_full_screen_effect = 0, talk_with_bounce = 2, m_character_visual_id_window_narrator = '0', "
            "se = '', m_character_visual_id_left = NULL, m_character_visual_id_center = NULL, "
            "m_character_visual_id_right = NULL, background_resource_2d_id = '2';"
            "INSERT INTO m_character_theater SELECT * FROM row;";
        char* error = nullptr;
        const int rc = sqlite3_exec(handle, sql, nullptr, nullptr, &error);
        const std::string message = error != nullptr ? error : "";
        sqlite3_free(error);
        sqlite3_close(handle);
        ASSERT_EQ(rc, SQLITE_OK) << message;
    }
    // The sample's built-in resources file beside this world's, each icon served under its path.
    fs::copy_file(root_ / "bundle/Data/resources.assets", fs::path(Folder()) / "resources.assets");
    std::map<std::string, int32_t> icons;
    for (int32_t pathID = 1; pathID < kResourcesPathIDScan && icons.size() < 9; ++pathID) {
        const int32_t id = GetPersistentManager()->InstanceIDForPathAndPathID("resources.assets", pathID);
        auto* object = dynamic_object_cast<Morva::GameObject>(ResolveObjectReference(id));
        if (object == nullptr) continue;
        const std::string name = object->GetName();
        if (name.rfind("UI_EMO_", 0) == 0) icons[name] = id;
    }
    ASSERT_EQ(icons.size(), 9u);
    for (const auto& [name, id] : icons)
        ServeResource(("Default/Prefabs/Effects/Menus/CharacterTheater/" + name).c_str(), id);

    Bridge::Activate();
    TakeLoggerLines();
    TakeEngineLog();
    using Vantor::Menus::CharacterTheater::ConcentratedLineworkType;
    using Vantor::Menus::CharacterTheater::EmotionIcon;
    auto* model = managed::New<Vantor::Model::CharacterTheaterResourceManagerModel>(nullptr, 9902);
    ASSERT_EQ(model->get_CharacterTheaters()->Count(), 1);
    int completed = 0;
    model->CacheResources(managed::NewDelegate<System::Action>([&completed] { ++completed; }));
    EXPECT_EQ(completed, 0) << "the lineworks' bundle is on its way";
    for (int i = 0; i < 3000 && completed == 0; ++i) {
        PreloadQueueInstance().WaitForAllOperations();
        UpdateWebRequests();
        FrameAfterPause();
    }
    ASSERT_EQ(completed, 1);
    EXPECT_TRUE(Manager()->DB->Contains<Pellings::PluginAssetBundle::AssetBundleCache>(S("sample_theater.byte")));

    std::vector<MorvaEngine::Color> tints;
    for (int32_t value = int32_t(EmotionIcon::Exclamation); value <= int32_t(EmotionIcon::Surprise); ++value) {
        MorvaEngine::GameObject* icon = model->GetEmotion(EmotionIcon(value));
        ASSERT_NE(icon, nullptr) << value;
        EXPECT_FALSE(icon->get_activeSelf()) << "a copy of the cached, inactive icon";
        auto* renderer = icon->GetComponent<MorvaEngine::SpriteRenderer>();
        ASSERT_NE(renderer, nullptr) << value;
        tints.push_back(renderer->get_color());
    }
    for (size_t i = 1; i < tints.size(); ++i)
        EXPECT_FALSE(tints[i].r == tints[i - 1].r && tints[i].g == tints[i - 1].g && tints[i].b == tints[i - 1].b)
            << "icons " << i << " and " << i + 1 << " are told apart";

    for (ConcentratedLineworkType type : {ConcentratedLineworkType::ForDeparture, ConcentratedLineworkType::ForRival,
                                          ConcentratedLineworkType::ForShock}) {
        MorvaEngine::GameObject* linework = model->GetConcentratedLinework(type);
        ASSERT_NE(linework, nullptr) << int(type);
        EXPECT_FALSE(linework->get_activeSelf());
        auto* renderers = linework->GetComponentsInChildren<MorvaEngine::SpriteRenderer>(true);
        ASSERT_EQ(renderers->Length(), 1) << int(type);
        EXPECT_NE((*renderers)[0]->get_gameObject(), linework) << "a child draws the lines";
        EXPECT_NE((*renderers)[0]->get_gameObject()->GetComponent<::RenderFrontThanLiro>(), nullptr) << int(type);
    }
    EXPECT_EQ(model->GetAllConcentratedLineworks()->Length(), 3);
    EXPECT_EQ(TakeLoggerLines("Error"), std::vector<std::string>{});
    for (const std::string& line : TakeEngineLog()) ADD_FAILURE() << line;
}

// The sample character's model as the menu spawns it: the path its motion setting names, from the bundle of the
// title's download. Its body is drawn under "mdl", and its run clip's stride posts the step sound on the model
// through its AnimationSound, on the stepped clock.
TEST_F(DownloadedContentTest, TheSampleCharactersRunPostsItsStepSoundOnTheModel) {
    StartServerAndClient();
    Bridge::Activate();
    SoundKit::SoundEngine::SetManualRenderForTests(true);
    ASSERT_EQ(SoundKit::SoundEngine::Init(), SoundKit::SoundResult::Success);
    bool done = false;
    Vantor::Common::AssetBundleLoader::DownloadAssetBundleByTag(
        S("TOP_DL"), managed::NewDelegate<System::Action>([&done] { done = true; }), nullptr,
        managed::NewDelegate<System::Action>([] { ADD_FAILURE() << "the download failed"; }));
    for (int i = 0; i < 3000 && !done; ++i) FrameAfterPause();
    ASSERT_TRUE(done);
    std::vector<std::string> cached;
    for (const char* setting : {"_Settings/ch10001_base_00", "_Settings/ch10001_base_00_mdl"})
        Vantor::Common::AssetBundleLoader::CacheAssetBundleOfType(
            S(setting), Vantor::Common::ResourceManagerBridge::get_StringType(), Pellings::LifeTimeEnum::Never,
            managed::NewDelegate<Vantor::Common::AssetBundleLoader::CacheCallback>(
                [&cached](System::String*, bool ok) { cached.push_back(ok ? "true" : "false"); }));
    for (int i = 0; i < 3000 && cached.size() < 2; ++i) {
        PreloadQueueInstance().WaitForAllOperations();
        UpdateWebRequests();
        FrameAfterPause();
    }
    ASSERT_EQ(cached, (std::vector<std::string>{"true", "true"}));
    auto* character = managed::New<Vantor::Model::CharacterModel>(Vantor::Model::Orvels::MCharacter::LoadFromPK(10001));
    auto* setting = character->get_MotionSetting();
    ASSERT_NE(setting, nullptr);
    System::String* modelPath = setting->get_CharacterAssetBundlePath();
    EXPECT_EQ(gametest::U(modelPath), "Chara/ch10001_base_00_mdl");
    cached.clear();
    Vantor::Common::AssetBundleLoader::CacheAssetBundleOfType(
        modelPath, Vantor::Common::ResourceManagerBridge::get_GameObjectType(), Pellings::LifeTimeEnum::Never,
        managed::NewDelegate<Vantor::Common::AssetBundleLoader::CacheCallback>(
            [&cached](System::String*, bool ok) { cached.push_back(ok ? "true" : "false"); }));
    for (int i = 0; i < 3000 && cached.empty(); ++i) {
        PreloadQueueInstance().WaitForAllOperations();
        UpdateWebRequests();
        FrameAfterPause();
    }
    ASSERT_EQ(cached, std::vector<std::string>{"true"});
    TakeLoggerLines();
    TakeEngineLog();
    MorvaEngine::GameObject* model = Vantor::Common::AssetBundleLoader::LoadGameObject(
        modelPath, nullptr, Pellings::CategoryEnum::Default, Pellings::LifeTimeEnum::Immediate);
    ASSERT_NE(model, nullptr);
    auto* sound = model->GetComponent<Vantor::Common::AnimationSound>();
    ASSERT_NE(sound, nullptr);
    MorvaEngine::Transform* body = model->get_transform()->Find(S("mdl"));
    ASSERT_NE(body, nullptr) << "the child the menu's controller turns";
    EXPECT_NE(body->get_gameObject()->GetComponent<MorvaEngine::Renderer>(), nullptr);
    auto* animation = model->GetComponent<MorvaEngine::Animation>();
    ASSERT_NE(animation, nullptr);

    soundengine::TakeCallRecords();
    const std::string object = "obj=" + std::to_string(uint32_t(model->GetInstanceID()));
    ASSERT_TRUE(animation->Play(S("run")));
    std::vector<std::string> steps;
    for (int frame = 0; frame < 30; ++frame) {  // one second: two strides
        Frame(1.0 / 30.0);
        // The stepped frames leave the animation pass to the suite, as the player loop runs it after Update.
        if (PlayerLoopFunction update = GetPlayerLoopCallbacks().AnimationUpdate) update();
        for (const std::string& line : soundengine::TakeCallRecords())
            if (line.rfind("PostEvent", 0) == 0) steps.push_back(line);
    }
    ASSERT_EQ(steps.size(), 2u);
    for (const std::string& step : steps)
        EXPECT_NE(step.find("PostEvent se_sample_step " + object), std::string::npos) << step;
    EXPECT_EQ(TakeLoggerLines("Error"), std::vector<std::string>{});
    for (const std::string& line : TakeEngineLog()) ADD_FAILURE() << line;
    SoundKit::SoundEngine::Term();
}

// The menu background against the sample's asset host, moved through scenes as the scene manager moves it (the
// layers switched once the picture is there): a picture is read only when a layer's path changes or its texture
// was released, and a shown layer released under a popup scene gets its picture back.
TEST_F(DownloadedContentTest, TheMenuBackgroundAsksForEachPictureOnlyWhenItsLayerNeedsIt) {
    using Vantor::Common::Scenes;
    using Vantor::Menus::Common::MenuBgController;
    using Vantor::Menus::Common::MenuBgManager;
    StartServerAndClient(/*logRequests=*/true);
    Bridge::Activate();
    // "MenuBg(Clone)" as the title makes it from its template: a camera and three full-screen layers.
    auto* bg = managed::New<MorvaEngine::GameObject>(S("MenuBg(Clone)"));
    auto* camera = managed::New<MorvaEngine::GameObject>(S("Camera"));
    camera->get_transform()->SetParent(bg->get_transform(), false);
    UITexture* layers[3];
    for (int i = 0; i < 3; ++i) {
        auto* go = managed::New<MorvaEngine::GameObject>(S(i == 0 ? "Newest" : i == 1 ? "Quest" : "Unique"));
        go->get_transform()->SetParent(bg->get_transform(), false);
        layers[i] = go->AddComponent<UITexture>();
    }
    auto* controller = bg->AddComponent<MenuBgController>();
    controller->cameraObj = camera;
    controller->newestBgTexture = layers[0];
    controller->questBgTexture = layers[1];
    controller->uniqueBgTexture = layers[2];
    Vantor::Model::CurrentMainQuest::set_NewestSection(1);
    Vantor::Model::CurrentMainQuest::set_CurrentSection(2);
    Vantor::Model::CurrentMainQuest::set_CurrentDifficulty(2);
    MenuBgManager* manager = MenuBgManager::get_Instance();

    testing::internal::CaptureStderr();
    std::string asked;  // the host's request lines so far
    auto take = [&asked] {
        asked += testing::internal::GetCapturedStderr();
        testing::internal::CaptureStderr();
    };
    auto count = [&asked](const std::string& name) {
        int n = 0;
        for (size_t at = asked.find(name); at != std::string::npos; at = asked.find(name, at + 1)) ++n;
        return n;
    };
    // One move: the background brought up to date for the scene, then its layers switched.
    auto move = [&](Scenes scene) {
        bool switched = false;
        ASSERT_TRUE(manager->CheckBgEnableScene(scene).value_or(false));
        manager->ChangeBg(scene, managed::NewDelegate<System::Action>([&switched, scene] {
                              MenuBgManager::get_Instance()->UpdateBgActive(scene);
                              switched = true;
                          }));
        for (int i = 0; i < 3000 && !switched; ++i) {
            PreloadQueueInstance().WaitForAllOperations();
            UpdateWebRequests();
            FrameAfterPause();
        }
        ASSERT_TRUE(switched) << int(scene);
        take();
    };
    auto shown = [&] {
        std::string out = camera->get_activeSelf() ? "camera" : "-";
        for (UITexture* layer : layers) {
            out += layer->get_gameObject()->get_activeSelf() ? " on" : " off";
            out += managed::IsAlive(layer->get_mainTexture()) ? "+" : "";
        }
        return out;
    };
    const std::string kNewest = "Background/Menus/bg_001_normal.pb -> 200";
    const std::string kVeryHard = "Background/Menus/bg_002_veryhard.pb -> 200";

    // Hidden layers keep their pictures ("+": a live texture).
    move(Scenes::MyPage);
    EXPECT_EQ(shown(), "camera on+ off off");
    MorvaEngine::Texture* newest = layers[0]->get_mainTexture();
    move(Scenes::Friend);  // the same newest section: nothing to load
    EXPECT_EQ(shown(), "camera on+ off off");
    EXPECT_EQ(layers[0]->get_mainTexture(), newest);

    move(Scenes::QuestStageSelect);  // section 2 at very hard, on the quest layer only
    EXPECT_EQ(shown(), "camera off+ on+ off");
    EXPECT_EQ(count(kVeryHard), 1);

    move(Scenes::Shop);
    EXPECT_EQ(shown(), "camera off+ off+ on+");
    MorvaEngine::Texture* unique = layers[2]->get_mainTexture();
    move(Scenes::PresentBox);  // a popup scene leaves everything
    EXPECT_EQ(shown(), "camera off+ off+ on+");
    EXPECT_EQ(layers[2]->get_mainTexture(), unique);

    // Released for a battle (whose seconds outlast the resource manager's hold on the pictures) and back under
    // a popup scene: the shown layer, and only it, gets its picture back.
    auto battle = [&] {
        manager->AllReleaseBg();
        Frames(7, 1.0);
    };
    battle();
    EXPECT_EQ(shown(), "camera off off on");
    EXPECT_FALSE(managed::IsAlive(unique)) << "the released picture is destroyed";
    move(Scenes::PresentBox);
    EXPECT_EQ(shown(), "camera off off on+");

    // Released again, the same kind of scene reads the same picture again.
    battle();
    move(Scenes::Shop);
    EXPECT_EQ(shown(), "camera off off on+");
    move(Scenes::MyPage);
    EXPECT_EQ(shown(), "camera on+ off off+");
    // The device keeps what it downloaded: the host was asked once for the picture three layers read.
    EXPECT_EQ(count(kNewest), 1);

    EXPECT_FALSE(manager->CheckBgEnableScene(Scenes::QuestBattle).value_or(true));
    manager->UpdateBgActive(Scenes::QuestBattle);
    EXPECT_EQ(shown(), "- on+ off off+");
    take();
    testing::internal::GetCapturedStderr();
}

}  // namespace
}  // namespace downloadstest

namespace downloadstest {
namespace {

// The menu builds character 10001 from the title's download by the names its motion setting gives: the model,
// the animator controller and every state's clip are found in their bundle, and the localized notice text by
// its short name under the language's root, all without an error.
TEST_F(DownloadedContentTest, TheMenuFindsTheSampleCharactersModelControllerAndClipsByTheirSettingsNames) {
    StartServerAndClient();
    Bridge::Activate();
    SoundKit::SoundEngine::SetManualRenderForTests(true);
    ASSERT_EQ(SoundKit::SoundEngine::Init(), SoundKit::SoundResult::Success);
    bool done = false;
    Vantor::Common::AssetBundleLoader::DownloadAssetBundleByTag(
        S("TOP_DL"), managed::NewDelegate<System::Action>([&done] { done = true; }), nullptr,
        managed::NewDelegate<System::Action>([] { ADD_FAILURE() << "the download failed"; }));
    for (int i = 0; i < 3000 && !done; ++i) FrameAfterPause();
    ASSERT_TRUE(done);
    struct Wanted {
        const char* name;
        System::Type* type;
    };
    const std::vector<Wanted> wanted{{"_Settings/ch10001_base_00", Bridge::get_StringType()},
                                     {"Chara/ch10001_base_00_mdl", Bridge::get_GameObjectType()},
                                     {"SampleNotice", Bridge::get_StringType()}};
    std::vector<std::string> cached;
    for (const Wanted& w : wanted)
        Vantor::Common::AssetBundleLoader::CacheAssetBundleOfType(
            S(w.name), w.type, Pellings::LifeTimeEnum::Never,
            managed::NewDelegate<Vantor::Common::AssetBundleLoader::CacheCallback>(
                [&cached](System::String*, bool ok) { cached.push_back(ok ? "true" : "false"); }));
    for (int i = 0; i < 3000 && cached.size() < wanted.size(); ++i) {
        PreloadQueueInstance().WaitForAllOperations();
        UpdateWebRequests();
        FrameAfterPause();
    }
    ASSERT_EQ(cached, std::vector<std::string>(wanted.size(), "true"));
    TakeLoggerLines();
    TakeEngineLog();

    EXPECT_EQ(gametest::U(Vantor::Common::AssetBundleLoader::LoadText(
                  S("SampleNotice"), Pellings::CategoryEnum::Default, Pellings::LifeTimeEnum::Immediate)),
              "The sample notice, downloaded with the title's data.\n");
    // As the menu's model maker: the model and the controller by the setting's paths, then the menu controller's
    // clips (the suite has no physics or layers for the rest of the maker).
    auto* character = managed::New<Vantor::Model::CharacterModel>(Vantor::Model::Orvels::MCharacter::LoadFromPK(10001));
    auto* setting = character->get_MotionSetting();
    ASSERT_NE(setting, nullptr);
    MorvaEngine::GameObject* model = Vantor::Common::AssetBundleLoader::LoadGameObject(
        setting->get_CharacterAssetBundlePath(), nullptr, Pellings::CategoryEnum::Default,
        Pellings::LifeTimeEnum::Immediate);
    ASSERT_NE(model, nullptr);
    EXPECT_NE(Vantor::Common::AssetBundleLoader::Load<MorvaEngine::RuntimeAnimatorController>(
                  setting->get_AnimatorControllerAssetBundlePath(), Pellings::CategoryEnum::Default,
                  Pellings::LifeTimeEnum::Immediate),
              nullptr);
    // The body the battle character and the menus take: a skinned renderer in the toon skin with its face atlas, and
    // the bones looked up by name under "Root/center".
    auto* skin = model->GetComponentInChildren<MorvaEngine::SkinnedMeshRenderer>();
    ASSERT_NE(skin, nullptr);
    ASSERT_NE(skin->get_sharedMaterial(), nullptr);
    EXPECT_NE(skin->get_sharedMaterial()->GetTexture(S("_MainTex2")), nullptr);
    for (const char* bone : {"Root/center", "Root/center/Hip", "Root/center/Spine_01/Spine_02/Head"})
        EXPECT_NE(model->get_transform()->Find(S(bone)), nullptr) << bone;
    model->AddComponent<Vantor::Common::CharacterMenuController>()->set_CharacterModel(character);
    auto* states = setting->get_StateNames();
    ASSERT_EQ(states->get_Count(), 12);
    for (int32_t s = 0; s < states->get_Count(); ++s) {
        const std::string state = gametest::U(states->get_Item(s));
        auto* clip = Vantor::Common::AssetBundleLoader::Load<MorvaEngine::AnimationClip>(
            setting->GetClipPathByState(states->get_Item(s)), Pellings::CategoryEnum::Default,
            Pellings::LifeTimeEnum::Immediate);
        ASSERT_NE(clip, nullptr) << state;
        // Run's clip is the model's own stride.
        const std::string path = gametest::U(setting->GetClipPathByState(states->get_Item(s)));
        EXPECT_EQ(gametest::U(clip->get_name()), state == "Run" ? "run" : path.substr(path.rfind('/') + 1)) << state;
    }
    // The controller gave the clips their setting's events, each sound or effect written as the event's text: the
    // first attack's swing sound, and its movable effect (whose hit sound the effect text replaces) at one decimal,
    // the path under the prefab folder as the setting gives it.
    auto* attack = Vantor::Common::AssetBundleLoader::Load<MorvaEngine::AnimationClip>(
        setting->GetClipPathByState(S("Attack1")), Pellings::CategoryEnum::Default, Pellings::LifeTimeEnum::Immediate);
    ASSERT_NE(attack, nullptr);
    auto* native = dynamic_object_cast<Morva::AnimationClip>(ResolveObjectReference(attack->GetInstanceID()));
    ASSERT_NE(native, nullptr);
    std::vector<std::string> events;
    for (const Morva::AnimationEvent& e : native->GetEvents())
        if (!e.data.empty()) events.push_back(e.functionName + " " + e.data);
    EXPECT_EQ(events,
              (std::vector<std::string>{"OnSound _SND_Play_SE_Swing_SND_",
                                        "OnEffect _EFF_Effects/FX_ATK_001_EFF_(0.0, 1.0, 0.5)_EFF_(0.0, 0.0, 0.0)"
                                        "_EFF_True_EFF_False_EFF_False_EFF_"}));
    EXPECT_EQ(TakeLoggerLines("Error"), std::vector<std::string>{});
    for (const std::string& line : TakeEngineLog()) ADD_FAILURE() << line;
    SoundKit::SoundEngine::Term();
}

// The shop caches its featured characters' settings before it makes their models: as the texts they are. Cached as
// prefabs the names found no bundle, no setting loaded and the shop showed no character.
TEST_F(DownloadedContentTest, TheShopCachesItsFeaturedCharactersSettingsAsTexts) {
    StartServerAndClient();
    Bridge::Activate();
    bool done = false;
    Vantor::Common::AssetBundleLoader::DownloadAssetBundleByTag(
        S("TOP_DL"), managed::NewDelegate<System::Action>([&done] { done = true; }), nullptr,
        managed::NewDelegate<System::Action>([] { ADD_FAILURE() << "the download failed"; }));
    for (int i = 0; i < 3000 && !done; ++i) FrameAfterPause();
    ASSERT_TRUE(done);
    using namespace Vantor::Menus::Shop;
    auto* view = managed::New<MorvaEngine::GameObject>(S("Shop"))->AddComponent<ShopView>();
    view->viewModel = managed::New<ShopViewModel>();
    view->command = managed::New<ShopCommand>(view->viewModel.Get());
    view->shopItemModelList = managed::New<ShopView::ItemList>();  // no page: no model to make here
    // The sample's limited page: Yua and Kou.
    ShopCommand::BannerList* banners = view->command->GetBannerList(3);
    ASSERT_EQ(banners->get_Count(), 2);
    bool cached = false;
    view->LoadCharacterModelAssetBundle(managed::NewDelegate<System::Action>([&cached] { cached = true; }));
    for (int i = 0; i < 3000 && !cached; ++i) {
        PreloadQueueInstance().WaitForAllOperations();
        UpdateWebRequests();
        FrameAfterPause();
    }
    ASSERT_TRUE(cached);
    // Each one's own figure.
    const char* const figures[] = {"Chara/ch115_base_00_mdl", "Chara/ch113_base_00_mdl"};
    for (int32_t i = 0; i < banners->get_Count(); ++i) {
        Vantor::Model::CharacterModel* character = banners->get_Item(i)->get_Character();
        ASSERT_NE(character, nullptr);
        auto* setting = character->get_MotionSetting();
        ASSERT_NE(setting, nullptr) << i;
        EXPECT_EQ(gametest::U(setting->get_CharacterAssetBundlePath()), figures[i]);
    }
}

// The home page leaves before its team's settings arrive: the late answer makes no model or name plate on the screen
// that follows, and throws nothing.
TEST_F(DownloadedContentTest, TheHomePagesLateBundleAnswerMakesNothingOnceThePageIsGone) {
    StartServerAndClient();
    Bridge::Activate();
    SoundKit::SoundEngine::SetManualRenderForTests(true);
    ASSERT_EQ(SoundKit::SoundEngine::Init(), SoundKit::SoundResult::Success);
    bool done = false;
    Vantor::Common::AssetBundleLoader::DownloadAssetBundleByTag(
        S("TOP_DL"), managed::NewDelegate<System::Action>([&done] { done = true; }), nullptr,
        managed::NewDelegate<System::Action>([] { ADD_FAILURE() << "the download failed"; }));
    for (int i = 0; i < 3000 && !done; ++i) FrameAfterPause();
    ASSERT_TRUE(done);
    auto* character = managed::New<Vantor::Model::CharacterModel>(Vantor::Model::Orvels::MCharacter::LoadFromPK(10001));
    ASSERT_NE(character->get_Resource3dId(), nullptr);
    auto* members = managed::New<Vantor::Model::TeamModel::CharacterList>();
    members->Add(character);
    auto* team = managed::New<Vantor::Model::TeamModel>();
    team->set_IsMain(true);
    team->set_Characters(members);
    auto* teams = managed::New<Vantor::Common::User::TeamList>();
    teams->Add(team);
    Vantor::Common::User::set_Teams(teams);
    auto* settings = S("_Settings/ch10001_base_00");
    ASSERT_FALSE(Vantor::Common::AssetBundleLoader::IsCachedAssetbundle<System::String>(settings));

    auto* root = managed::New<MorvaEngine::GameObject>(S("MyPage"));
    root->AddComponent<Vantor::Menus::MyPage::MyPageScene>();
    Pellings::ResourceManagerImpl* rmi = Pellings::ResourceManagerImpl::get_Instance();
    ASSERT_TRUE(managed::IsAlive(rmi));
    // The page's first task asks for the settings; the page goes while they are on their way.
    const int32_t queued = rmi->scheduler->asyncQueue->Count();
    for (int i = 0; i < 20 && rmi->scheduler->asyncQueue->Count() == queued; ++i) FrameAfterPause();
    ASSERT_GT(rmi->scheduler->asyncQueue->Count(), queued);
    ASSERT_FALSE(Vantor::Common::AssetBundleLoader::IsCachedAssetbundle<System::String>(settings));
    MorvaEngine::Object::DestroyImmediate(root, false);
    for (int i = 0; i < 3000 && !Vantor::Common::AssetBundleLoader::IsCachedAssetbundle<System::String>(settings);
         ++i) {
        PreloadQueueInstance().WaitForAllOperations();
        UpdateWebRequests();
        FrameAfterPause();
    }
    ASSERT_TRUE(Vantor::Common::AssetBundleLoader::IsCachedAssetbundle<System::String>(settings));
    for (int i = 0; i < 5; ++i) FrameAfterPause();
    ASSERT_NE(character->get_MotionSetting(), nullptr);  // the page's model could have been made
    EXPECT_EQ(MorvaEngine::Object::FindObjectsOfType<Vantor::Common::CharacterMenuController>()->Length(), 0);
    EXPECT_EQ(MorvaEngine::Object::FindObjectsOfType<Vantor::Menus::MyPage::NamePlateView>()->Length(), 0);
    for (const std::string& line : TakeEngineLog()) EXPECT_EQ(line.find("Exception"), std::string::npos) << line;
    TakeLoggerLines();
    Vantor::Common::User::set_Teams(nullptr);
    SoundKit::SoundEngine::Term();
}

// The league battle's foot ring as the sample's built-in resources hold it ("CharacterCircle"): its plate stands in
// its x-y plane, which the ring's spin (90 degrees about x) lays flat under the fighter (a plate lying in x-z stood
// upright through it), and its material is in the ring's own shader, "VANTOR/TeamBattle/Character Circle" (it went to
// whichever shader the sample had built last: the world map's memory picture's).
TEST_F(DownloadedContentTest, TheLeagueFootRingIsAPlateInTheRingsShader) {
    fs::copy_file(root_ / "bundle/Data/resources.assets", fs::path(Folder()) / "resources.assets");
    // The built-in resources, where the player finds them.
    fs::create_directories(fs::path(Folder()) / "Library");
    fs::copy_file(root_ / "bundle/Data/morva default resources",
                  fs::path(Folder()) / "Library" / "morva default resources");
    Morva::GameObject* ring = nullptr;
    for (int32_t pathID = 1; pathID < kResourcesPathIDScan && ring == nullptr; ++pathID) {
        const int32_t id = GetPersistentManager()->InstanceIDForPathAndPathID("resources.assets", pathID);
        auto* object = dynamic_object_cast<Morva::GameObject>(ResolveObjectReference(id));
        if (object != nullptr && object->GetName() == std::string("CharacterCircle") &&
            object->GetTransform()->GetParent() == nullptr)
            ring = object;
    }
    ASSERT_NE(ring, nullptr);
    auto* go = static_cast<MorvaEngine::GameObject*>(GetScriptingWrapper(ring));
    auto* filter = go->GetComponent<MorvaEngine::MeshFilter>();
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(filter->get_sharedMesh(), nullptr);
    const MorvaEngine::Vector3 size = filter->get_sharedMesh()->get_bounds().get_size();
    EXPECT_NEAR(size.x, 1.0f, 1e-4f);
    EXPECT_NEAR(size.y, 1.0f, 1e-4f);
    EXPECT_LT(size.z, 0.05f) << "a plate in its x-y plane";
    auto* renderer = go->GetComponent<MorvaEngine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    MorvaEngine::Material* material = renderer->get_sharedMaterial();
    ASSERT_NE(material, nullptr);
    ASSERT_NE(material->get_shader(), nullptr);
    EXPECT_EQ(gametest::U(material->get_shader()->get_name()), "VANTOR/TeamBattle/Character Circle");
}

// The sample story (theater 100) played by the theater player on the sample's own panel prefabs, its pictures,
// faces, linework and music from the sample server: a finger taps each page half a second after it waits, and
// the play ends once, without an error. On the way the characters stand at their places with their pictures.
TEST_F(DownloadedContentTest, TheSampleStoryPlaysToItsEndOnTheSamplesPanels) {
    using namespace Vantor::Menus::CharacterTheater;
    StartServerAndClient();
    fs::copy_file(root_ / "bundle/Data/resources.assets", fs::path(Folder()) / "resources.assets");
    const std::set<std::string> panels{"BackgroundPanel",       "CharacterPanel", "WindowPanel",
                                       "FullScreenEffectPanel", "FillPanel",      "CharacterPositionView"};
    int served = 0;
    for (int32_t pathID = 1; pathID < kResourcesPathIDScan; ++pathID) {
        const int32_t id = GetPersistentManager()->InstanceIDForPathAndPathID("resources.assets", pathID);
        auto* object = dynamic_object_cast<Morva::GameObject>(ResolveObjectReference(id));
        if (object == nullptr || object->GetTransform()->GetParent() != nullptr) continue;
        const std::string name = object->GetName();
        const char* folder = name.rfind("UI_EMO_", 0) == 0 ? "Default/Prefabs/Effects/Menus/CharacterTheater/"
                             : panels.count(name) != 0     ? "Default/Prefabs/Menus/CharacterTheater/"
                             : name == "CommonThumbnail"   ? "Default/Prefabs/Common/"  // the thumbnail row's slots
                                                           : nullptr;
        if (folder == nullptr || object->GetComponentCount() < 2) continue;
        ServeResource((folder + name).c_str(), id);
        ++served;
    }
    ASSERT_EQ(served, 9 + 6 + 1);
    Bridge::Activate();
    SoundKit::SoundEngine::SetManualRenderForTests(true);
    ASSERT_EQ(SoundKit::SoundEngine::Init(), SoundKit::SoundResult::Success);

    auto* uiRoot = managed::New<MorvaEngine::GameObject>(S("UI Root"));
    auto* camera = managed::New<MorvaEngine::GameObject>(S("Camera"));
    camera->get_transform()->SetParent(uiRoot->get_transform(), false);
    camera->AddComponent<MorvaEngine::Camera>();
    managed::New<MorvaEngine::GameObject>(S("AudioListener"));
    auto* player = managed::New<MorvaEngine::GameObject>(S("Theater"))->AddComponent<CharacterTheaterController>();
    ASSERT_NE(CharacterPositionContainerView::get_Instance(), nullptr) << "the panels were loaded";
    TakeLoggerLines();
    TakeEngineLog();
    int finished = 0;
    player->OnFinished = managed::NewDelegate<System::Action>([&finished] { ++finished; });
    player->Play(100, true, true, nullptr);

    int waited = 0;
    int taps = 0;
    bool sawSora = false;
    bool sawMark = false;      // an emotion mark over a character, from the play's icons
    bool sawLinework = false;  // the shout's lines, from the downloaded bundle
    bool sawTackler = false;   // the fresh view that knocked Ren out of the right slot
    for (int i = 0; i < 12000 && finished == 0; ++i) {
        PreloadQueueInstance().WaitForAllOperations();
        UpdateWebRequests();
        FrameAfterPause();
        CharacterPositionView* left =
            CharacterPositionContainerView::get_Instance()->GetPositionView(Vantor::Model::TheaterPosition::Left);
        if (!sawSora && left != nullptr && left->get_IsShown() && left->get_CurrentVisual() != nullptr &&
            left->get_MainTexture()->get_mainTexture() != nullptr) {
            sawSora = true;
            EXPECT_EQ(left->get_CurrentVisual()->get_Id(), 1001);
            EXPECT_EQ(left->get_PositionNumber(), 3);
            // Place 3 of the twelve columns of the screen the theater measured (its screen widget is stretched over
            // the screen: -284 under a 1136-wide root; this world's camera has no UI root of its own).
            const FullScreenSizeView* screen = FullScreenSizeView::get_Instance();
            ASSERT_NE(screen, nullptr);
            EXPECT_GT(screen->get_Width(), 0);
            EXPECT_EQ(left->get_BaseX(), screen->GetXByPositionNumber(3));
            EXPECT_LT(left->get_BaseX(), 0) << "left of the screen's centre";
            EXPECT_EQ(left->get_MainTexture()->get_width(), 288) << "the slot laid out over its standing picture";
            EXPECT_EQ(left->get_MainTexture()->get_height(), 576);
        }
        for (CharacterPositionView* view : *CharacterPositionContainerView::get_Instance()->get_Positions()) {
            if (view == nullptr) continue;
            if (view->get_Emotion()->get_CurrentObject() != nullptr) sawMark = true;
            if (gametest::U(view->get_gameObject()->get_name()) == "Right(Replace)" && view->get_IsShown()) {
                sawTackler = true;
                EXPECT_EQ(view->get_CurrentVisual()->get_Id(), 1001);
            }
        }
        if (ConcentratedLineworkView::get_Instance()->IsShown(ConcentratedLineworkType::ForShock)) sawLinework = true;
        WindowView* window = WindowView::get_Instance();
        SystemWindowView* system = SystemWindowView::get_Instance();
        EndPageButtonView* ring = BackgroundView::get_Instance()->get_EndPageButton();
        const bool waiting = window->get_IsWaitingTap() || (system->get_IsShown() && !system->get_IsPushedNext()) ||
                             ring->inner->get_alpha() > 0.0f;
        waited = waiting ? waited + 1 : 0;
        if (waited >= 30) {
            waited = 0;
            ++taps;
            TapDispatcherView::get_Instance()->OnTapped();
        }
    }
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(sawSora);
    EXPECT_TRUE(sawMark);
    EXPECT_TRUE(sawLinework);
    EXPECT_TRUE(sawTackler);
    EXPECT_EQ(taps, 13) << "ten talk rows (one of two pages), the big system window and the text-less row";
    EXPECT_FALSE(player->get_IsPlaying());
    EXPECT_EQ(TakeLoggerLines("Error"), std::vector<std::string>{});
    for (const std::string& line : TakeEngineLog())
        if (line.find("rror") != std::string::npos) ADD_FAILURE() << line;
}

}  // namespace
}  // namespace downloadstest

namespace downloadstest {
namespace {
// The title's tag download while the asset host spoils its first bundle download (cut short, the wrong size,
// missing, a 5xx, a dropped connection): the download ends in failure, that bundle is not indexed while the
// others are, each indexed file is whole, and a second attempt once the fault is spent fetches only what is
// missing and ends well. A corrupted body of the right size cannot be told apart: the records carry sizes,
// no hashes.
struct DownloadFault {
    const char* mode;
    bool fails;
};

class TagDownloadTest : public DownloadedContentTest {
  protected:
    std::vector<std::string> DownloadTopTag() {
        std::vector<std::string> events;
        Vantor::Common::AssetBundleLoader::DownloadAssetBundleByTag(
            S("TOP_DL"), managed::NewDelegate<System::Action>([&events] { events.push_back("success"); }), nullptr,
            managed::NewDelegate<System::Action>([&events] { events.push_back("failure"); }));
        for (int i = 0; i < 3000 && events.empty(); ++i) FrameAfterPause();
        for (int i = 0; i < 30; ++i) FrameAfterPause();  // nothing further comes
        return events;
    }
    // The tag's bundles that are indexed, each checked to be the whole file the records announce.
    int IndexedWhole(const std::vector<std::string>& names) {
        int indexed = 0;
        for (const std::string& name : names) {
            if (!Manager()->Filesystem->Contains(S(name.c_str()))) continue;
            ++indexed;
            const managed::Nullable<int64_t> size =
                Pellings::ResourceManager::get_SizeProviderFunc()->Invoke(S(name.c_str()));
            std::error_code ec;
            const auto onDisk = fs::file_size(gametest::U(Pellings::FileSystem::get_FSPath()) + "/" + name, ec);
            EXPECT_FALSE(ec) << name;
            EXPECT_TRUE(size.hasValue) << name;
            EXPECT_EQ(int64_t(onDisk), size.value) << name << " is indexed but not whole";
        }
        return indexed;
    }
    // The tag's bundles that need a transfer (the engine's own cache may hold plain ones already).
    std::vector<std::string> MissingTopBundles() {
        auto* tagged = managed::New<Pellings::PathList>();
        auto* records = Vantor::Model::Orvels::MAssetBundle::LoadByTag(S("TOP_DL"));
        for (int32_t i = 0; records != nullptr && i < records->Count(); ++i)
            if ((*records)[i]->get_Version() > 0) tagged->Add((*records)[i]->get_AssetBundleName());
        Pellings::PathList* missing =
            Pellings::PluginAssetBundle::ResourceManagerExtAssetBundle::CleanupDownloadList(Manager(), tagged);
        std::vector<std::string> names;
        for (int32_t i = 0; i < missing->Count(); ++i) names.push_back(gametest::U((*missing)[i]));
        return names;
    }
};

class ServerFaultsDownloadTest : public TagDownloadTest, public ::testing::WithParamInterface<DownloadFault> {};

TEST_P(ServerFaultsDownloadTest, ASpoiltBundleIsNeverIndexedAndASecondAttemptIsClean) {
    StartServerAndClient();
    Bridge::Activate();
    // The cache index outlives a test's folder: the earlier cases' bundles are forgotten first.
    Manager()->FormatFilesystem();
    const std::vector<std::string> names = MissingTopBundles();
    ASSERT_GE(names.size(), 2u);
    std::vector<MorvaSampleServer::FaultRule> rules;
    std::string error;
    ASSERT_TRUE(MorvaSampleServer::ParseFaultSpec(std::string("asset:") + GetParam().mode + "@once", rules, error))
        << error;
    server_->SetFaults(rules);

    EXPECT_EQ(DownloadTopTag(), std::vector<std::string>{GetParam().fails ? "failure" : "success"});
    ASSERT_EQ(server_->FaultMatches(), std::vector<int64_t>{int64_t(names.size())}) << "each bundle asked for once";
    EXPECT_EQ(IndexedWhole(names), int(names.size()) - (GetParam().fails ? 1 : 0));

    EXPECT_EQ(DownloadTopTag(), std::vector<std::string>{"success"});
    EXPECT_EQ(server_->FaultMatches(), std::vector<int64_t>{int64_t(names.size()) + (GetParam().fails ? 1 : 0)})
        << "only the missing bundle again";
    EXPECT_EQ(IndexedWhole(names), int(names.size()));
}

INSTANTIATE_TEST_SUITE_P(Modes, ServerFaultsDownloadTest,
                         ::testing::Values(DownloadFault{"cut", true}, DownloadFault{"wrong-size", true},
                                           DownloadFault{"not-found", true}, DownloadFault{"http=503", true},
                                           DownloadFault{"drop-before", true}, DownloadFault{"corrupt", false}),
                         [](const ::testing::TestParamInfo<DownloadFault>& info) {
                             std::string name;
                             for (const char* c = info.param.mode; *c != '\0'; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

// The title's tag download killed outright (SIGKILL) while a bundle arrives or while its entry in the cache index
// is written, then started again against the same sample server: the bundle cut off is not indexed, the indexed
// ones are whole, and the next start's download fetches what is missing and ends well. The game runs in a child
// process (a disabled case) over the parent's installation.
class BundleKillChild : public TagDownloadTest {
  protected:
    void SetUp() override {
        if (std::getenv("MORVA_KILL_TEST_ROOT") == nullptr) GTEST_SKIP() << "run by BundleKillRestartTest";
        TagDownloadTest::SetUp();
    }
};

TEST_F(BundleKillChild, DISABLED_Run) {
    PointClientAt(std::getenv("MORVA_KILL_TEST_ASSETS"), std::getenv("MORVA_KILL_TEST_CA"));
    Bridge::Activate();
    const char* killAt = std::getenv("MORVA_KILL_AT");
    if (killAt != nullptr && *killAt != '\0') {
        Manager()->FormatFilesystem();  // a new installation
        DownloadTopTag();
        ADD_FAILURE() << "the kill point " << killAt << " was not reached";
        return;
    }
    const std::vector<std::string> missing = MissingTopBundles();
    EXPECT_GE(missing.size(), 1u) << "the bundle cut off counts as missing";
    EXPECT_EQ(DownloadTopTag(), std::vector<std::string>{"success"});
    EXPECT_EQ(IndexedWhole(missing), int(missing.size()));
    EXPECT_TRUE(MissingTopBundles().empty());
    // The piece the kill cut off went with the download that replaced it.
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(gametest::U(Pellings::FileSystem::get_FSPath()), ec))
        EXPECT_EQ(entry.path().string().find(".part"), std::string::npos) << entry.path();
}

using BundleKillRestartTest = TagDownloadTest;
TEST_F(BundleKillRestartTest, AKillDuringTheTagDownloadLeavesNoHalfBundleIndexedAndTheNextStartFetchesTheRest) {
    StartServerAndClient();
    for (const char* killAt : {"download:/asset_bundle/", "file-write:/rmfs/toc/"}) {
        SCOPED_TRACE(killAt);
        fs::remove_all(root_ / "home");
        gametest::ChildEnvironment environment = {{"MORVA_KILL_TEST_ROOT", root_.string()},
                                                  {"MORVA_KILL_TEST_ASSETS", server_->AssetHost()},
                                                  {"MORVA_KILL_TEST_CA", server_->CaFile()},
                                                  {"MORVA_KILL_AT", killAt}};
        const gametest::ChildRun killed = gametest::RunTestInChild("BundleKillChild.DISABLED_Run", environment);
        ASSERT_TRUE(killed.KilledOutright()) << gametest::TailOf(killed.output);
        environment[3].second = "";
        const gametest::ChildRun again = gametest::RunTestInChild("BundleKillChild.DISABLED_Run", environment);
        EXPECT_TRUE(again.Passed()) << gametest::TailOf(again.output);
    }
}
}  // namespace
}  // namespace downloadstest
