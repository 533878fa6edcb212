// One quest battle frame on the null device, in the world the game has: the sample's QuestBattle level (its
// controller, game manager, HUD and loader) loaded from the generated bundle with the stage a play gives (stage 1001
// with three party characters), its downloaded content served by a loopback sample server through the resource
// manager's bridge, the title's download done first. Once the story before the stage has been tapped through and
// the start cut-in played, the battle runs under auto play with every fighter made unkillable, so each frame is the
// same fight: the player loop's updates, fixed steps, animator passes and late updates over the controlled
// character (the party's others wait off the field), the first block's enemies, the map, the camera and the HUD.
// Against the same frame with every script behaviour disabled (what the engine alone spends on the bodies, colliders,
// animators and transforms).
#include <benchmark/benchmark.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Managers/TagManager.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/PreloadManager.h"
#include "Runtime/Resources/ResourceManager.h"
#include "Runtime/Serialization/PersistentManager.h"
#include "Runtime/Settings/BuildSettings.h"
#include "framework/core/logging/Logger.h"
#include "game/battle/hud/CharacterStatus.h"
#include "game/battle/quest/QuestBattleController.h"
#include "game/battle/quest/characters/CharaBase.h"
#include "game/battle/quest/characters/Enemy.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "game/model/CharacterModel.h"
#include "game/resources/bridge/AssetBundleLoader.h"
#include "game/resources/bridge/ResourceManagerBridge.h"
#include "platform/audio/binding/SoundKit.h"
#include "platform/ios/AppEnvironment.h"
#include "platform/ios/SystemServices.h"
#include "platform/ios/WWW.h"
#include "platform/managed/Array.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Exception.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/String.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"
#include "testsupport/GameWorld.h"
#include "testsupport/SampleInstallation.h"
#include "tools/sample-behaviours/SampleScripts.h"
#include "tools/sample-server/SampleServer.h"

namespace {
namespace chars = Vantor::Games::QuestBattle::Characters;
namespace fs = std::filesystem;
using Vantor::Games::QuestBattle::QuestBattleController;

[[maybe_unused]] const bool g_registered = [] {
    gametest::UseGameWorldPhysics();       // the characters' bodies
    gametest::UseGameWorldLevelClasses();  // the level's listener, the main data's managers
    // The sample's scripts, as the player registers them beside the game (the level's theater tapper).
    gametest::RegisterGameWorldClasses([](managed::Image*) { Sample::RegisterSampleScriptClasses(); });
    return true;
}();

[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "the battle world could not be set up: %s\n", why.c_str());
    std::abort();
}

struct QuestBattleWorld : masterdatatest::MasterGameWorldTest {
    std::unique_ptr<MorvaSampleServer::SampleServer> server;
    std::vector<managed::Handle<MorvaEngine::Behaviour>> behaviours;

    void TestBody() override {}
    void Step() { Frame(); }

    // Frames with the web requests and the loading thread's work handed back, as the player's loop has them, until
    // done answers true; false when `frames` ran out first.
    template <class F>
    bool FramesWhileLoading(int frames, F done) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            PreloadQueueInstance().WaitForAllOperations();
            UpdateWebRequests();
            FrameAfterPause();
        }
        return done();
    }

    QuestBattleWorld() {
        MasterGameWorldTest::SetUp();
        // The fighters move, attack and are knocked about by their animators' states and events: without the
        // animators' passes the controlled character stands in its idle state and no enemy ever wakes.
        RunAnimatorPasses();
        SetConsoleFilterCallback([](int, const char*, va_list) { return 0; });
        Pinwale::Logger::SetLogLevel(Pinwale::LogLevel::Off);
        const gametest::GeneratedSample& sample = gametest::TheGeneratedSample(MORVA_SAMPLE_DATA_TOOL);
        if (!sample.made) Fail("the sample generator failed: " + sample.command);
        ServeSampleManagersAndResources(sample.folder);
        StartServerAndDownload(sample.folder);
    }

    // The battle's level loaded anew and run until its fight has begun: each measured run starts from the same
    // point of the same fight, since the fight's load changes as it goes on (after about 50,000 frames the enemies
    // left on the field make a frame about half as heavy as at its start).
    void StartBattle() {
        behaviours.clear();
        LoadBattleLevel(TheSample().folder);
        // Nobody falls, so every timed frame is the same fight.
        for (chars::CharaBase* fighter : *MorvaEngine::Object::FindObjectsOfType<chars::CharaBase>()) {
            if (!fighter->CharacterStatus) continue;
            fighter->CharacterStatus->set_HPMax(1000000000);
            fighter->CharacterStatus->set_HP(1000000000);
        }
        for (MorvaEngine::MonoBehaviour* b : *MorvaEngine::Object::FindObjectsOfType<MorvaEngine::MonoBehaviour>())
            if (b->get_enabled()) behaviours.emplace_back(b);
        for (int i = 0; i < 10; ++i) Frame();
    }

    static const gametest::GeneratedSample& TheSample() { return gametest::TheGeneratedSample(MORVA_SAMPLE_DATA_TOOL); }

    // What the player finds in the bundle's main data: the tags and layers (characters, effects and map pieces are
    // put on layers by name), the build settings (the levels by name) and, by path, what its resource table lists
    // (the managers' prefabs, the effects, the goal arrow), served from this world's table.
    void ServeSampleManagersAndResources(const fs::path& sample) {
        const fs::path data = sample / "bundle" / "Data";
        for (const auto& entry : fs::directory_iterator(data))
            if (entry.is_regular_file())
                fs::copy_file(entry.path(), fs::path(Folder()) / entry.path().filename(),
                              fs::copy_options::overwrite_existing);
        PersistentManager* files = GetPersistentManager();
        // The built-in resources (the default shaders among them) where the player finds them: without them every
        // material a fighter's body flash tints asks the disk for the missing file at each colour it sets.
        files->SetPathRedirect("library/morva default resources",
                               (fs::path(Folder()) / "morva default resources").string());
        bool tags = false, levels = false;
        int served = 0;
        for (int32_t pathID = 1; pathID < 64; ++pathID) {
            const int classID = files->ClassIDForPathAndPathID("mainData", pathID);
            if (classID != TagManager::kClassID && classID != ResourceManager::kClassID &&
                classID != BuildSettings::kClassID)
                continue;
            Morva::Object* manager = ResolveObjectReference(files->InstanceIDForPathAndPathID("mainData", pathID));
            if (manager == nullptr) continue;
            tags = tags || classID == TagManager::kClassID;
            if (classID == BuildSettings::kClassID) {
                SetGlobalManagerAt(kBuildSettings, manager);
                levels = true;
            }
            if (auto* table = dynamic_object_cast<ResourceManager>(manager)) {
                for (auto it = table->GetAllEntries().first; it != table->GetAllEntries().second; ++it, ++served)
                    ServeResource(it->first.c_str(), it->second.GetInstanceID());
                // One resource manager in the world: a second is reported when the level's managers are checked.
                DestroySingleObject(table);
            }
        }
        if (!tags || !levels || served == 0) Fail("the sample bundle's tags, levels or resource table were not found");
    }

    // A sample server on the installation, the client pointed at it with the room a device has, the sound engine,
    // the bridge, then the title's download.
    void StartServerAndDownload(const fs::path& sample) {
        MorvaSampleServer::SampleServerOptions options;
        options.dataDir = (sample / "server").string();
        options.certsDir = (sample / "certs").string();
        options.statePath = (sample / "state.sqlite").string();
        server = std::make_unique<MorvaSampleServer::SampleServer>();
        std::string error;
        if (!server->Start(options, error)) Fail("the sample server did not start: " + error);
        if (!gametest::PointClientAtSample(sample, server->AssetHost(), server->CaFile(), error)) Fail(error);
        Vantor::Model::Orvels::BaseMasterData::ClearCache();
        if (auto* device = dynamic_cast<ios::RecordingAppEnvironment*>(&ios::CurrentAppEnvironment()))
            device->SetFreeBytes(int64_t(8) << 30);
        // The application's bundle is the generated one: its streaming assets hold the sound banks the level's
        // music and effects load by name (without them every bank load is a failure the world reports).
        ios::SetBundleFolder((sample / "bundle").string());
        SoundKit::SoundEngine::SetManualRenderForTests(true);
        if (SoundKit::SoundEngine::Init() != SoundKit::SoundResult::Success) Fail("the sound engine did not start");
        std::atexit([] { SoundKit::SoundEngine::Term(); });  // its audio device closed before the process ends
        Vantor::Common::ResourceManagerBridge::Activate();
        bool done = false, failed = false;
        Vantor::Common::AssetBundleLoader::DownloadAssetBundleByTag(
            System::String::New("TOP_DL"), managed::NewDelegate<System::Action>([&done] { done = true; }), nullptr,
            managed::NewDelegate<System::Action>([&failed] { failed = true; }));
        if (!FramesWhileLoading(3000, [&] { return done || failed; }) || failed) Fail("the title's download failed");
    }

    // The stage select's hand-over (the play's stage, quest and party, auto play as the player's default), then the
    // level by name as the scene manager loads it, run until the battle has started.
    void LoadBattleLevel(const fs::path&) {
        using Vantor::Common::SceneManager;
        using Vantor::Common::Scenes;
        Vantor::Common::PlayerPrefsManager::SetBool(
            System::String::New(Vantor::Common::PlayerPrefsManager::DefaultAutoModeIsTrueKey), true);
        Vantor::Model::SceneParameter* parameter = SceneManager::get_Instance()->GetParameter(Scenes::QuestBattle);
        parameter->Set<int32_t>("stage_id", 1001);
        parameter->Set<int32_t>("quest_id", 1);
        parameter->Set<System::String*>("quest_type", System::String::New("Main"));
        auto* party = managed::Array<Vantor::Model::CharacterModel*>::New(3);
        for (int32_t i = 0; i < 3; ++i)
            (*party)[i] =
                managed::New<Vantor::Model::CharacterModel>(Vantor::Model::Orvels::MCharacter::LoadFromPK(10001), 1);
        parameter->Set<System::Object*>("characters", party);
        SceneManager::get_Instance()->StoreParameter(Scenes::QuestBattle, parameter);
        std::string levelPath, sharedAssets;
        int index = -1;
        if (!GetLevelPaths("QuestBattle", -1, levelPath, sharedAssets, index))
            Fail("the bundle has no QuestBattle level");
        PreloadLevelOperation* load =
            PreloadLevelOperation::LoadLevel(levelPath, sharedAssets, index, PreloadLevelOperation::kLoadLevel, true);
        PreloadQueueInstance().WaitForAllOperations();
        load->Release();
        const bool started = FramesWhileLoading(3000, [] {
            QuestBattleController* controller = QuestBattleController::get_Instance();
            return controller != nullptr && controller->hasPlayedStartCutIn && controller->isAutoMode &&
                   MorvaEngine::Object::FindObjectsOfType<chars::Enemy>()->Length() > 0;
        });
        if (!started) Fail("the battle did not start under auto play");
    }

    void SetBattleEnabled(bool on) {
        for (auto& b : behaviours)
            if (managed::IsAlive(b.Get())) b->set_enabled(on);
    }
};

QuestBattleWorld& World() {
    static QuestBattleWorld* world = [] {
        try {
            return new QuestBattleWorld();
        } catch (const managed::ManagedException& e) {
            // A set-up that cannot run says why instead of ending the process unexplained.
            Fail(e.Get() != nullptr && e.Get()->ToString() != nullptr ? e.Get()->ToString()->ToUTF8() : "?");
        }
    }();
    return *world;
}

// Each run is the first kFightFrames frames of a battle started anew (its start untimed), so every repetition and
// both cases measure the same stretch of the same fight.
constexpr benchmark::IterationCount kFightFrames = 20000;

void BM_QuestBattle_Frame(benchmark::State& state) {
    QuestBattleWorld& w = World();
    w.StartBattle();
    w.SetBattleEnabled(true);
    for (auto _ : state) w.Step();
}
BENCHMARK(BM_QuestBattle_Frame)->Unit(benchmark::kMicrosecond)->Iterations(kFightFrames);

// The baseline: the same objects with every script behaviour off.
void BM_QuestBattle_EngineOnlyFrame(benchmark::State& state) {
    QuestBattleWorld& w = World();
    w.StartBattle();
    w.SetBattleEnabled(false);
    for (auto _ : state) w.Step();
    w.SetBattleEnabled(true);
}
BENCHMARK(BM_QuestBattle_EngineOnlyFrame)->Unit(benchmark::kMicrosecond)->Iterations(kFightFrames);

}  // namespace
