// The sound manager against the sound-event engine's record: start-up volumes (a stored value out of
// range brought back into it), the event map, bank loading with the insufficient-memory retry and the
// unloads, background-music switching, the effects' names and the listener made on level load.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/Component.h"
#include "Runtime/Player/Player.h"
#include "game/common/AnimationSound.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/SoundManager.h"
#include "game/menus/opening-movie/OpeningMovieScene.h"
#include "game/model/SoundBankInfo.h"
#include "platform/audio/SoundBank.h"
#include "platform/audio/SoundEngine.h"
#include "platform/audio/binding/SoundKit.h"
#include "platform/ios/Application.h"
#include "platform/ios/MoviePlayer.h"
#include "platform/managed/Box.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/object/GameObject.h"
#include "testsupport/GameWorld.h"

namespace soundmanagertest {
namespace {

using gametest::S;
using gametest::U;
using SoundKit::SoundEngine;
using Vantor::Common::PlayerPrefsManager;
using Vantor::Common::SeEvent;
using Vantor::Common::SoundManager;

// A bank file whose events play nothing (they end at the next render).
void WriteBank(const std::string& folder, const std::string& name, std::initializer_list<const char*> events) {
    soundengine::SoundBankData bank;
    bank.name = name;
    for (const char* event : events) bank.events.push_back(soundengine::BankEvent{event, {}});
    const std::vector<uint8_t> bytes = soundengine::WriteSoundBank(bank);
    std::ofstream(folder + name + ".bnk", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

class SoundManagerTest : public gametest::GameWorldTest {
  protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        SoundEngine::SetManualRenderForTests(true);
        ASSERT_EQ(SoundEngine::Init(), SoundKit::SoundResult::Success);
        const std::string folder = U(SoundEngine::GetBankFolderPath());
        WriteBank(folder, "SE_TITLE",
                  {"Play_SE_UI_YES", "Play_SE_UI_NORMAL_TAP", "Play_SE_UI_STAGE_CURSOR", "Play_SE_UI_GAME_START_TAP",
                   "Play_SE_UI_POPUP_NORMAL"});
        WriteBank(folder, "bgm01_quest", {"Play_BGM01_QUEST", "Stop_BGM01_QUEST"});
        WriteBank(folder, "bgm02_boss", {"Play_BGM02_BOSS"});
        WriteBank(folder, "bgm09_home", {"Play_BGM09_HOME"});
        WriteBank(folder, "SE_UI", {"Play_SE_hollow01_SPAWN", "Play_SE_UI_RESULT_APPER_UNDER_MENU"});
        WriteBank(folder, "bgm04_title", {"Play_BGM04_TITLE"});
        SoundManager::SetSoundBankInfoList(nullptr);
        soundengine::TakeCallRecords();
    }
    void TearDown() override {
        SoundEngine::Term();
        GameWorldTest::TearDown();
    }
    // The map from the given (event, bank file) pairs, as the master data would give it.
    static void UseMap(std::initializer_list<std::pair<const char*, const char*>> entries) {
        auto* map = managed::New<SoundManager::SoundBankInfoMap>();
        for (const auto& [event, bank] : entries) {
            auto* info = managed::New<Vantor::Model::SoundBankInfo>();
            info->EventName = S(event);
            info->FileName = S(bank);
            map->set_Item(S(event), info);
        }
        SoundManager::SetSoundBankInfoList(map);
    }
    static std::vector<std::string> Records(const char* prefix) {
        std::vector<std::string> kept;
        for (const std::string& line : soundengine::TakeCallRecords())
            if (line.rfind(prefix, 0) == 0) kept.push_back(line);
        return kept;
    }
    SoundManager* Manager() { return SoundManager::get_Instance(); }
};

// The fixture rewrites the bank files at each test: they sit in the process's own home, so another suite process
// (a parallel run, another checkout's) never truncates a bank this one is reading.
TEST_F(SoundManagerTest, TheBankFolderIsInTheProcesssOwnHome) {
    const std::string home = ios::HomeDirectory() + "/";
    const std::string folder = U(SoundEngine::GetBankFolderPath());
    EXPECT_EQ(folder.rfind(home, 0), 0u) << folder << " is not below " << home;
    EXPECT_EQ(U(MorvaEngine::Application::get_persistentDataPath()).rfind(home, 0), 0u);
}

TEST_F(SoundManagerTest, StartUpAppliesTheStoredVolumesClampedAndWritesThemBack) {
    PlayerPrefsManager::SetFloat(S(PlayerPrefsManager::PrefsOptionBgmVolume), 250.0f);
    PlayerPrefsManager::SetFloat(S(PlayerPrefsManager::PrefsOptionVoiceVolume), -5.0f);
    ASSERT_NE(Manager(), nullptr);
    const std::vector<std::string> set = Records("SetParameter");
    ASSERT_EQ(set.size(), 3u);
    EXPECT_EQ(set[0], "SetParameter VOL_BGM_MASTER 100 obj=all -> Success");
    EXPECT_EQ(set[1], "SetParameter VOL_SE_MASTER 70 obj=all -> Success");  // absent: the default
    EXPECT_EQ(set[2], "SetParameter VOL_VOX_MASTER 0 obj=all -> Success");
    EXPECT_FLOAT_EQ(PlayerPrefsManager::GetFloat(S(PlayerPrefsManager::PrefsOptionBgmVolume), 0.0f), 100.0f);
    EXPECT_FLOAT_EQ(PlayerPrefsManager::GetFloat(S(PlayerPrefsManager::PrefsOptionSEVolume), 0.0f), 70.0f);
    EXPECT_FLOAT_EQ(PlayerPrefsManager::GetFloat(S(PlayerPrefsManager::PrefsOptionVoiceVolume), 1.0f), 0.0f);
}

TEST_F(SoundManagerTest, VolumeSettersRefuseValuesOutOfRange) {
    SoundManager* manager = Manager();
    soundengine::TakeCallRecords();
    for (float bad : {-1.0f, 101.0f}) {
        System::Exception* error = managed::CatchManaged([&] { manager->SetSEVolume(bad); });
        ASSERT_NE(error, nullptr);
        EXPECT_TRUE(managed::Is<MorvaEngine::MorvaException>(error));
        EXPECT_EQ(U(error->get_Message()), "volume Value was OutOfRange");
    }
    EXPECT_TRUE(Records("SetParameter").empty());
    manager->SetVoiceVolume(0.0f);
    manager->SetBGMVolume(100.0f);
    EXPECT_EQ(Records("SetParameter").size(), 2u);
}

TEST_F(SoundManagerTest, ABankLoadsOnceUntilUnloadedAndInsufficientMemoryRetriesOnce) {
    SoundManager* manager = Manager();
    soundengine::TakeCallRecords();
    EXPECT_NE(manager->PlaySe(SeEvent::Yes, nullptr), 0u);
    EXPECT_NE(manager->PlaySe(SeEvent::UINormalTap, nullptr), 0u);
    EXPECT_EQ(Records("LoadBank").size(), 1u);
    manager->UnloadAllBanks();
    EXPECT_EQ(Records("UnloadBank"), (std::vector<std::string>{"UnloadBank SE_TITLE.bnk -> Success"}));
    manager->PlaySe(SeEvent::Yes, nullptr);
    EXPECT_EQ(Records("LoadBank").size(), 1u);

    UseMap({{"Play_BGM01_QUEST", "bgm01_quest.bnk"}, {"Play_BGM02_BOSS", "bgm02_boss.bnk"}});
    manager->PlayQuestBGM();
    soundengine::ScriptBankLoadResult("bgm02_boss.bnk", soundengine::kInsufficientMemory);
    soundengine::TakeCallRecords();
    EXPECT_NE(manager->PlayBossBGM(), 0u);
    const std::vector<std::string> loads = Records("LoadBank");
    EXPECT_EQ(loads.size(), 2u);
    EXPECT_TRUE(manager->IsBankLoaded(S("bgm02_boss.bnk")));
    EXPECT_FALSE(manager->IsBankLoaded(S("SE_TITLE.bnk")));  // unloaded before the retry
    EXPECT_EQ(TakeLoggerLines("Warn").size(), 1u);
}

// The home page reads its characters' voice banks ahead: each bank of the events once, none the manager has loaded
// and none of an event the map does not know; a load takes its bank read ahead, and the give-up drops only what
// no load took.
TEST_F(SoundManagerTest, EventBanksAreReadAheadOnceAndWhatNoLoadTookIsGivenUp) {
    UseMap({{"Play_VO_A1", "vox_a.bnk"},
            {"Play_VO_A2", "vox_a.bnk"},
            {"Play_VO_B", "vox_b.bnk"},
            {"Play_BGM01_QUEST", "bgm01_quest.bnk"}});
    const std::string folder = U(SoundEngine::GetBankFolderPath());
    WriteBank(folder, "vox_a", {"Play_VO_A1", "Play_VO_A2"});
    WriteBank(folder, "vox_b", {"Play_VO_B"});
    SoundManager* manager = Manager();
    manager->LoadBank(S("bgm01_quest.bnk"));
    soundengine::TakeCallRecords();

    auto* events = managed::New<SoundManager::NameList>();
    for (const char* event : {"Play_VO_A1", "play_vo_a2", "Play_VO_B", "Play_BGM01_QUEST", "Play_UNKNOWN"})
        events->Add(S(event));
    SoundManager::NameList* asked = manager->LoadEventBanksAhead(events);
    ASSERT_EQ(asked->get_Count(), 2);
    EXPECT_EQ(U(asked->get_Item(0)), "vox_a.bnk");
    EXPECT_EQ(U(asked->get_Item(1)), "vox_b.bnk");
    EXPECT_EQ(soundengine::GetBanksAhead(), (std::vector<std::string>{"vox_a.bnk", "vox_b.bnk"}));

    // The first voice plays: its bank is handed over from the read ahead.
    EXPECT_TRUE(manager->LoadSoundBankFromEvent(S("Play_VO_A1")));
    EXPECT_TRUE(manager->IsBankLoaded(S("vox_a.bnk")));
    EXPECT_EQ(soundengine::GetBanksAhead(), std::vector<std::string>{"vox_b.bnk"});
    soundengine::TakeCallRecords();
    manager->CancelBanksAheadNotLoaded(asked);
    EXPECT_EQ(Records("CancelBankAhead"), std::vector<std::string>{"CancelBankAhead vox_b.bnk -> Success"});
    EXPECT_TRUE(soundengine::GetBanksAhead().empty());
    EXPECT_TRUE(soundengine::WaitForBankLoaderIdle());
    EXPECT_EQ(soundengine::GetBankAheadBytes(), 0u);
    EXPECT_TRUE(manager->IsBankLoaded(S("vox_a.bnk")));
    EXPECT_FALSE(manager->IsBankLoaded(S("vox_b.bnk")));
}

// The application's quit stops the sound engine before the battle scenes are destroyed, and a battle's end clears
// the manager: the banks went with the engine, so they are forgotten without a word, and an engine started again
// gets them loaded again when their events play.
TEST_F(SoundManagerTest, BanksTheStoppedEngineTookAreForgottenQuietlyAndLoadAgainOnceItRuns) {
    SoundManager* manager = Manager();
    EXPECT_NE(manager->PlaySe(SeEvent::Yes, nullptr), 0u);
    ASSERT_TRUE(manager->IsBankLoaded(S("SE_TITLE.bnk")));
    TakeLoggerLines();
    SoundEngine::Term();
    manager->Clear(false);
    EXPECT_EQ(TakeLoggerLines("Warn"), std::vector<std::string>{});
    EXPECT_FALSE(manager->IsBankLoaded(S("SE_TITLE.bnk")));

    ASSERT_EQ(SoundEngine::Init(), SoundKit::SoundResult::Success);
    soundengine::TakeCallRecords();
    EXPECT_NE(manager->PlaySe(SeEvent::Yes, nullptr), 0u);
    EXPECT_EQ(Records("LoadBank").size(), 1u);
    EXPECT_TRUE(manager->IsBankLoaded(S("SE_TITLE.bnk")));
}

// The intro's initializer stops the engine when the application quits; scripts still run after that (a download that
// finished under the quit hands the home page its characters, whose animations name their sound banks). Those loads
// find no engine and are no fault; an engine missing for any other reason is still reported.
TEST_F(SoundManagerTest, ABankAskedForAfterTheQuitStoppedTheEngineIsNoFault) {
    SoundEngine::Term();
    auto* holder = managed::New<MorvaEngine::GameObject>(S("SoundInitializer"));
    holder->AddComponent<SoundKit::SoundInitializer>();
    ASSERT_TRUE(SoundEngine::IsInitialized());
    SoundManager* manager = Manager();
    EXPECT_NE(manager->PlaySe(SeEvent::Yes, nullptr), 0u);
    manager->UnloadAllBanks();
    TakeLoggerLines();
    holder->SendMessage(S("OnApplicationQuit"), nullptr, MorvaEngine::SendMessageOptions::DontRequireReceiver);
    ASSERT_FALSE(SoundEngine::IsInitialized());
    EXPECT_EQ(manager->PlaySe(SeEvent::Yes, nullptr), 0u);
    manager->LoadBanks(manager->GetTeamBattleBankPaths());
    EXPECT_FALSE(manager->IsBankLoaded(S("SE_TITLE.bnk")));
    EXPECT_EQ(TakeLoggerLines("Error"), std::vector<std::string>{});

    // Started and stopped by hand, not by its initializer: a load then is a failure, said as one.
    ASSERT_EQ(SoundEngine::Init(), SoundKit::SoundResult::Success);
    SoundEngine::Term();
    EXPECT_EQ(manager->PlaySe(SeEvent::Yes, nullptr), 0u);
    const std::vector<std::string> errors = TakeLoggerLines("Error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Bank Load Failure result: NotInitialized BankName:SE_TITLE.bnk"), std::string::npos)
        << errors[0];
    MorvaEngine::Object::DestroyImmediate(holder);
}

TEST_F(SoundManagerTest, BgmSwitchesThroughTheStopEventWhenKnownElseByPlayingId) {
    SoundManager* manager = Manager();
    UseMap({{"Play_BGM01_QUEST", "bgm01_quest.bnk"},
            {"Stop_BGM01_QUEST", "bgm01_quest.bnk"},
            {"Play_BGM02_BOSS", "bgm02_boss.bnk"},
            {"Play_BGM09_HOME", "bgm09_home.bnk"}});
    const uint32_t quest = manager->PlayQuestBGM();
    ASSERT_NE(quest, 0u);
    EXPECT_EQ(manager->PlayQuestBGM(), 0u);  // already current: keeps playing
    soundengine::TakeCallRecords();
    const uint32_t boss = manager->PlayBossBGM();
    EXPECT_NE(boss, 0u);
    std::vector<std::string> posts = Records("PostEvent");
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[0].rfind("PostEvent Stop_BGM01_QUEST", 0), 0u);
    EXPECT_EQ(posts[1].rfind("PostEvent Play_BGM02_BOSS", 0), 0u);
    soundengine::TakeCallRecords();
    manager->PlayDefaultBGM();  // no Stop_BGM02_BOSS in the map: the boss music's playing id is stopped
    const std::vector<std::string> stops = Records("ExecuteActionOnEvent");
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_NE(stops[0].find("Play_BGM02_BOSS action=0"), std::string::npos);
    EXPECT_NE(stops[0].find("id=" + std::to_string(boss)), std::string::npos);
    EXPECT_EQ(U(manager->get_CurrentBgmName()), "Play_BGM09_HOME");
}

TEST_F(SoundManagerTest, EffectNamesAndEventsOutsideTheMap) {
    SoundManager* manager = Manager();
    EXPECT_EQ(U(SoundManager::GetSeEventName(SeEvent::None)), "");
    EXPECT_EQ(U(SoundManager::GetSeEventName(SeEvent::ResultExp)), "");
    EXPECT_EQ(U(SoundManager::GetSeEventName(SeEvent::ResultApperUnderMenu)),
              U(SoundManager::GetSeEventName(SeEvent::ResultAppearUnderMenu)));
    EXPECT_EQ(U(SoundManager::GetSeEventName(SeEvent::GouseiGaugeFlash)), "Play_SE_UI_GOUSEI_GAGE_FLASH");
    EXPECT_EQ(U(SoundManager::GetSeEventName(SeEvent(134))), "");
    soundengine::TakeCallRecords();
    EXPECT_EQ(manager->PlaySe(SeEvent::None, nullptr), 0u);
    EXPECT_EQ(manager->PlaySe(SeEvent::ResultExp, nullptr), 0u);
    EXPECT_EQ(manager->PlaySe(SeEvent::Buy, nullptr), 0u);  // not in the title's map
    EXPECT_TRUE(Records("PostEvent").empty());
    UseMap({{"Play_SE_hollow01_SPAWN", "SE_UI.bnk"}});
    soundengine::TakeCallRecords();
    EXPECT_NE(manager->PlaySeSpawn(S("hollow01_mdl"), nullptr), 0u);
    EXPECT_EQ(Records("PostEvent")[0].rfind("PostEvent Play_SE_hollow01_SPAWN", 0), 0u);
    // The two direct posts skip the map (the title's banks are loaded for them).
    SoundManager::SetSoundBankInfoList(nullptr);
    manager->LoadBanksForTitle();
    soundengine::TakeCallRecords();
    EXPECT_NE(manager->PlaySeUiStageCursor(), 0u);
    EXPECT_NE(manager->PlaySeGameStart(), 0u);
    EXPECT_EQ(Records("LoadBank").size(), 0u);
}

TEST_F(SoundManagerTest, AnEmptyListKeepsTheTitleEventsAndClearRebuildsThem) {
    SoundManager* manager = Manager();
    SoundManager::SetSoundBankInfoList(managed::New<SoundManager::SoundBankInfoMap>());
    EXPECT_EQ(SoundManager::get_SoundBankInfoList()->get_Count(), 11);
    EXPECT_TRUE(SoundManager::get_SoundBankInfoList()->ContainsKey(S("PLAY_SE_UI_TITLE_LOGO_FIRE")));
    UseMap({{"Play_BGM01_QUEST", "bgm01_quest.bnk"}});
    manager->PlayQuestBGM();
    manager->Clear(true);
    EXPECT_EQ(SoundManager::get_SoundBankInfoList()->get_Count(), 11);
    EXPECT_EQ(U(manager->get_CurrentBgmName()), "");
    EXPECT_FALSE(manager->IsBankLoaded(S("bgm01_quest.bnk")));
}

TEST_F(SoundManagerTest, PauseSuspendsAndALevelLoadMakesOneListener) {
    SoundManager* manager = Manager();
    soundengine::TakeCallRecords();
    manager->PauseBGM();
    EXPECT_TRUE(soundengine::IsSuspended());
    manager->ResumeBGM();
    EXPECT_FALSE(soundengine::IsSuspended());
    LoadEmptyLevel();
    ASSERT_NE(MorvaEngine::GameObject::Find(S("AudioListener")), nullptr);
    EXPECT_NE(MorvaEngine::GameObject::Find(S("AudioListener"))->GetComponent<SoundKit::SoundListener>(), nullptr);
    MorvaEngine::GameObject* listener = MorvaEngine::GameObject::Find(S("AudioListener"));
    manager->OnLevelWasLoaded(0);
    EXPECT_EQ(MorvaEngine::GameObject::Find(S("AudioListener")), listener);  // one is enough
}

// A pause that the intro's scene heard, ended once the resign's last frame had brought up the opening movie (a plain
// behaviour, no scene of the scene framework): the movie's screen wakes the sound, which would otherwise stay
// suspended for the rest of the game.
TEST_F(SoundManagerTest, APauseEndedUnderTheOpeningMovieWakesTheSound) {
    SoundManager* manager = Manager();
    manager->PauseBGM();  // the intro's scene heard the pause
    ASSERT_TRUE(soundengine::IsSuspended());
    auto* movie = managed::New<MorvaEngine::GameObject>(S("Controller"));
    movie->AddComponent<Vantor::Menus::OpeningMovie::OpeningMovieScene>();
    movie->SendMessage(S("OnApplicationPause"), managed::Box(true));
    EXPECT_TRUE(soundengine::IsSuspended());
    movie->SendMessage(S("OnApplicationPause"), managed::Box(false));
    EXPECT_FALSE(soundengine::IsSuspended());
    // Its start played the movie: gone again, the engine running, for the next test.
    ios::ResetMoviePlayer();
    SetPlayerPause(0);
}

// A clip's event naming PostEvent plays the named sound on the animated object and hands back the
// playing id; a name no bank holds plays nothing and is not the component's concern.
TEST_F(SoundManagerTest, AnAnimationEventPostsItsSoundOnTheAnimatedObject) {
    auto* go = managed::New<MorvaEngine::GameObject>(S("runner"));
    auto* sound = go->AddComponent<Vantor::Common::AnimationSound>();
    uint32_t bank = 0;
    ASSERT_EQ(SoundEngine::LoadBank(S("SE_UI.bnk"), -1, &bank), SoundKit::SoundResult::Success);
    soundengine::TakeCallRecords();
    const std::string object = "obj=" + std::to_string(uint32_t(go->GetInstanceID()));

    auto* native = ::FindObjectFromInstanceID(sound->GetInstanceID());
    ASSERT_NE(native, nullptr);
    Morva::AnimationEvent event;
    event.functionName = "PostEvent";
    event.data = "Play_SE_hollow01_SPAWN";
    EXPECT_TRUE(::FireAnimationEvent(event, nullptr, *static_cast<Morva::Component*>(native)));
    const std::vector<std::string> posted = Records("PostEvent");
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_NE(posted[0].find("PostEvent Play_SE_hollow01_SPAWN " + object), std::string::npos) << posted[0];
    EXPECT_EQ(posted[0].find("-> 0"), std::string::npos) << posted[0];

    EXPECT_NE(sound->PostEvent(S("Play_SE_hollow01_SPAWN")), 0u);
    EXPECT_EQ(sound->PostEvent(S("Play_Not_In_Any_Bank")), 0u);
    MorvaEngine::Object::DestroyImmediate(go);
}

}  // namespace
}  // namespace soundmanagertest
