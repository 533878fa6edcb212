// The battle's resource loader: the paths it derives from the battle's lists, the free-space rule, and the
// whole load on a device with nothing to download (status texts in order, the path functions asked, the
// end reported once).
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "game/battle/common/MotionSetting.h"
#include "game/battle/common/ResourceLoader.h"
#include "game/battle/managers/EffectManager.h"
#include "game/common/I18n.h"
#include "platform/audio/SoundBank.h"
#include "platform/audio/SoundEngine.h"
#include "platform/audio/binding/SoundKit.h"
#include "platform/audio/tests/WavFixture.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"
#include "testsupport/GameWorld.h"

namespace battleresourceloadertest {
namespace {
using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using Vantor::Games::Common::ResourceLoader;

ResourceLoader::StringList* Names(std::initializer_list<const char*> names) {
    auto* list = managed::New<ResourceLoader::StringList>();
    for (const char* name : names) list->Add(S(name));
    return list;
}

std::vector<std::string> Texts(ResourceLoader::StringList* list) {
    std::vector<std::string> out;
    for (System::String* s : *list) out.push_back(U(s));
    return out;
}

class ResourceLoaderTest : public gametest::GameWorldTest {
  protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        auto* go = managed::New<GameObject>(S("ResourceLoader"));
        loader_ = go->AddComponent<ResourceLoader>();
    }
    // The three path functions, each answering an empty list and counted in `asked`.
    void SetEmptyPathFunctions(int* asked) {
        loader_->set_GetCacheResourcesEffectPathsFunc(managed::NewDelegate<ResourceLoader::PathsFunc>([asked] {
            ++*asked;
            return managed::New<ResourceLoader::StringList>();
        }));
        auto paths = [asked](ResourceLoader::MotionSettingList* settings) {
            ++*asked;
            EXPECT_NE(settings, nullptr);
            return managed::New<ResourceLoader::StringList>();
        };
        loader_->set_GetDownloadAssetBundleEffectPathsFunc(
            managed::NewDelegate<ResourceLoader::MotionPathsFunc>(paths));
        loader_->set_GetCacheAssetBundleEffectPathsFunc(managed::NewDelegate<ResourceLoader::MotionPathsFunc>(paths));
    }
    // The whole load, with the effect manager it asks for and the path functions (counted in `asked`); the end
    // counted in `finished`. False when it does not end within 200 frames.
    bool LoadToTheEnd(int* finished, int* asked) {
        auto* managerObject = managed::New<GameObject>(S("EffectManager"));
        managerObject->AddComponent<Vantor::Managers::EffectManager>();
        loader_->set_OnLoadFinish(managed::NewDelegate<System::Action>([finished] { ++*finished; }));
        SetEmptyPathFunctions(asked);
        loader_->StartCoroutine(loader_->DownloadAndCache());
        return FramesUntil([finished] { return *finished > 0; }, 200);
    }
    // The sound engine started, with a bank file per name carrying one short sound.
    void StartSoundWithBanks(std::initializer_list<const char*> names) {
        SoundKit::SoundEngine::SetManualRenderForTests(true);
        ASSERT_EQ(SoundKit::SoundEngine::Init(), SoundKit::SoundResult::Success);
        for (const char* name : names) {
            soundengine::SoundBankData bank;
            bank.name = name;
            bank.media.push_back(
                soundengine::BankMedium{"hit", AudioKitTest::MakeWav16(std::vector<float>(4800, 0.25f), 1, 48000)});
            bank.events.push_back(soundengine::BankEvent{std::string("Play_") + name, {}});
            const std::vector<uint8_t> bytes = soundengine::WriteSoundBank(bank);
            std::ofstream(U(SoundKit::SoundEngine::GetBankFolderPath()) + name + ".bnk", std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        }
    }
    ResourceLoader* loader_ = nullptr;
};

TEST_F(ResourceLoaderTest, MotionSettingPathsOnlyForModelIds) {
    loader_->SetUp(Names({"ZK_0001_mdl", "CH_1001", "BS_0001_mdl"}), nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(Texts(loader_->Resolve3DModelPaths()),
              (std::vector<std::string>{"_Settings/ZK_0001_mdl", "_Settings/BS_0001_mdl"}));
    // Nothing set: no paths rather than a fault.
    loader_->set_CharacterResource3dIds(nullptr);
    EXPECT_EQ(loader_->Resolve3DModelPaths()->Count(), 0);
}

TEST_F(ResourceLoaderTest, EnemyTextureVariationPath) {
    EXPECT_EQ(U(ResourceLoader::GetEnemyTextureVariationPath(S("ZK_0001"), S("b"))),
              "Models/Character/Enemy/ZK_0001/ZK_0001_b_body_o");
    EXPECT_EQ(U(ResourceLoader::GetEnemyTextureVariationPath(S("BS_0003"), S("red"))),
              "Models/Character/Enemy/BS_0003/BS_0003_red_body_o");
}

TEST(ResourceLoaderFreeSpace, MarginAndSixtyFourBitBytes) {
    constexpr int64_t kMiB = 1024 * 1024;
    struct Case {
        int64_t freeBytes;
        int64_t download;
        bool fits;
    };
    const Case cases[] = {
        {100 * kMiB + 10 * kMiB, 100 * kMiB, true},       // exactly the size plus 10 MiB
        {100 * kMiB + 10 * kMiB - 1, 100 * kMiB, false},  // a byte short
        {10 * kMiB, 0, true},
        {0, 1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResourceLoader::HasFreeSpaceFor(c.freeBytes, c.download), c.fits) << c.freeBytes << " " << c.download;
    }
    // 3,000,000 KiB free is about 2.9 GiB: beyond 32 bits once in bytes, and still enough for 1 GiB.
    EXPECT_EQ(ResourceLoader::FreeSpaceBytes(3000000), int64_t(3072000000));
    EXPECT_TRUE(ResourceLoader::HasFreeSpaceFor(ResourceLoader::FreeSpaceBytes(3000000), 1024 * kMiB));
}

// Nothing to fetch on this device: no download text, the loading texts in order, the end once.
TEST_F(ResourceLoaderTest, LoadWithNothingToDownloadReportsStepsInOrder) {
    AddTextResources({{"Default/I18n/quest",
                       "ui_quest_download_additional_data\tdl\tdownload\n"
                       "ui_quest_loading_data\tl\tloading\n"
                       "ui_quest_loading_additional_texture\tt\ttextures\n"
                       "ui_quest_deploying_data\td\tdeploying\n"
                       "ui_quest_deploying_sound\ts\tsound\n"}});
    Vantor::I18n::ClearLocalDictionaries();
    std::vector<std::string> log;
    loader_->SetUp(Names({"ZK_0001_mdl"}), Names({}), managed::New<ResourceLoader::IntList>(), Names({}), Names({}));
    loader_->set_OnStart(managed::NewDelegate<System::Action>([&log] { log.push_back("start"); }));
    loader_->set_OnUpdateStatusMessage(managed::NewDelegate<Pinwale::Action<System::String*>>(
        [&log](System::String* message) { log.push_back(U(message)); }));
    int finished = 0;
    int asked = 0;
    ASSERT_TRUE(LoadToTheEnd(&finished, &asked));
    Frames(3);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "loading", "textures", "deploying", "sound"}));
}

// The battle's banks are read ahead from the load's first step; the sound step hands them over, and nothing
// read ahead is left once the load has finished.
TEST_F(ResourceLoaderTest, TheBattlesBanksAreReadAheadAndLoadedInTheSoundStep) {
    StartSoundWithBanks({"BATTLE_A", "BATTLE_B"});
    soundengine::TakeCallRecords();
    loader_->SetUp(Names({}), Names({}), managed::New<ResourceLoader::IntList>(), Names({}),
                   Names({"BATTLE_A.bnk", "BATTLE_B.bnk", "BATTLE_MISSING.bnk"}));
    int finished = 0;
    int asked = 0;
    ASSERT_TRUE(LoadToTheEnd(&finished, &asked));
    std::vector<std::string> banks;
    for (const std::string& line : soundengine::TakeCallRecords())
        if (line.find("Bank") != std::string::npos) banks.push_back(line);
    EXPECT_EQ(banks,
              (std::vector<std::string>{
                  "LoadBankAhead BATTLE_A.bnk -> Success", "LoadBankAhead BATTLE_B.bnk -> Success",
                  "LoadBankAhead BATTLE_MISSING.bnk -> Success", "LoadBank BATTLE_A.bnk pool=-1 -> Success",
                  "LoadBank BATTLE_B.bnk pool=-1 -> Success", "LoadBank BATTLE_MISSING.bnk pool=-1 -> FileNotFound",
                  "CancelBankAhead BATTLE_A.bnk -> IDNotFound", "CancelBankAhead BATTLE_B.bnk -> IDNotFound",
                  "CancelBankAhead BATTLE_MISSING.bnk -> IDNotFound"}));
    EXPECT_EQ(soundengine::GetLoadedBanks(), (std::vector<std::string>{"BATTLE_A.bnk", "BATTLE_B.bnk"}));
    EXPECT_TRUE(soundengine::GetBanksAhead().empty());
    EXPECT_EQ(soundengine::GetBankAheadBytes(), 0u);
    SoundKit::SoundEngine::Term();
}

// A battle left during its load (its loader destroyed with the level, as after the download-failure popup)
// gives back the banks it read ahead, but not one another caller still asked for; a load started again on
// a loader whose last load never reached its sound step gives that load's banks up first.
TEST_F(ResourceLoaderTest, ABattleLeftBeforeItsSoundStepGivesItsBanksReadAheadBack) {
    StartSoundWithBanks({"BATTLE_A", "BATTLE_B", "OTHER"});
    ASSERT_EQ(soundengine::LoadBankAhead("BATTLE_A.bnk"), soundengine::kSuccess);  // another caller's
    ASSERT_TRUE(soundengine::WaitForBankLoaderIdle());
    const uint64_t othersBytes = soundengine::GetBankAheadBytes();
    ASSERT_GT(othersBytes, 0u);
    int asked = 0;
    SetEmptyPathFunctions(&asked);

    loader_->SetUp(Names({}), Names({}), managed::New<ResourceLoader::IntList>(), Names({}), Names({"OTHER.bnk"}));
    loader_->StartCoroutine(loader_->DownloadAndCache());
    loader_->StopAllCoroutines();  // cancelled before its sound step
    loader_->SetUp(Names({}), Names({}), managed::New<ResourceLoader::IntList>(), Names({}),
                   Names({"BATTLE_A.bnk", "BATTLE_B.bnk"}));
    loader_->StartCoroutine(loader_->DownloadAndCache());
    ASSERT_TRUE(soundengine::WaitForBankLoaderIdle());
    EXPECT_EQ(soundengine::GetBanksAhead(), (std::vector<std::string>{"BATTLE_A.bnk", "BATTLE_B.bnk"}));
    EXPECT_GT(soundengine::GetBankAheadBytes(), othersBytes);

    MorvaEngine::Object::Destroy(loader_->get_gameObject());
    Frames(2);
    EXPECT_EQ(soundengine::GetBanksAhead(), std::vector<std::string>{"BATTLE_A.bnk"});
    EXPECT_EQ(soundengine::GetBankAheadBytes(), othersBytes);
    EXPECT_TRUE(soundengine::GetLoadedBanks().empty());
    EXPECT_EQ(soundengine::CancelBankAhead("BATTLE_A.bnk"), soundengine::kSuccess);
    EXPECT_EQ(soundengine::GetBankAheadBytes(), 0u);
    SoundKit::SoundEngine::Term();
}

}  // namespace
}  // namespace battleresourceloadertest
