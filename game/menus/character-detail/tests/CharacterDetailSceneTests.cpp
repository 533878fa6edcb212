// The character detail scene's set-up over the suite's master data: the mode by previous scene (the introduction
// leading back to its parent's mode), the character each mode shows, the set-up failing instead of waiting when the
// opener's guarantees do not hold, the theater id read once, and a sale against the loopback game server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/bindings/BindableObject.h"
#include "framework/core/lang/Callables.h"
#include "game/battle/common/MotionSetting.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/SoundManager.h"
#include "game/common/User.h"
#include "game/common/tests/CommonSounds.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "game/menus/character-detail/CharacterDetailScene.h"
#include "game/menus/character-detail/CharacterDetailView.h"
#include "game/menus/character-detail/SellConfirmScene.h"
#include "game/menus/character-detail/tests/CharacterDetailWorld.h"
#include "game/model/CharacterModel.h"
#include "game/model/GachaModels.h"
#include "game/model/SoundBankInfo.h"
#include "game/model/TeamModel.h"
#include "platform/audio/SoundEngine.h"
#include "platform/managed/Array.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UILabel.h"

namespace characterdetailtest {
namespace {
using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
using Vantor::Model::CharacterModel;
using Vantor::Model::SceneParameter;
using namespace Vantor::Menus::CharacterDetail;

// Fills the parameter bags and the user's list as an opening screen would, builds the detail scene
// from them and reads back how its set-up ended. Own and Drawn write what the opener promises, and
// Open turns a previous scene into a running set-up. The scene manager's bags, its previous scene
// and the user's characters are shared state, so a value stays for the next case until something
// removes or replaces it. Whatever a case needs has to be in place before Open, because the set-up
// runs inside it.
SceneParameter* Bag(Scenes scene) { return SceneManager::get_Instance()->GetParameter(scene); }

class CharacterDetailSceneTest : public CharacterDetailWorld {
  protected:
    // The scene opened from `previous`, frames run until its set-up ends (or 120 frames).
    CharacterDetailScene* Open(Scenes previous) {
        // Set before the host goes active, because the set-up picks its mode from the previous
        // scene.
        SceneManager::get_Instance()->set_PreviousScene(previous);
        CharacterDetailView* view = MakeView();
        GameObject* host = Node(nullptr, "CharacterDetailScene");
        // The host stays inactive while the component is added and its fields are filled, so the
        // set-up started by the activation below finds the view and the protecter.
        host->SetActive(false);
        scenes_.emplace_back(host);
        auto* scene = host->AddComponent<CharacterDetailScene>();
        scene->characterDetailView = view;
        scene->protecter = Node(host, "Protecter")->AddComponent<UIPanel>();
        host->SetActive(true);
        // Running out of frames is no failure here: a set-up still waiting for a report comes back
        // incomplete, so the caller has to check get_IsCompleted itself.
        FramesUntil([scene] { return scene->get_IsCompleted(); }, 120);
        return scene;
    }
    void TearDown() override {
        // The hosts go before the base class takes down the world they were built in.
        for (auto& host : scenes_) MorvaEngine::Object::DestroyImmediate(host.Get());
        scenes_.clear();
        CharacterDetailWorld::TearDown();
    }
    // Replaces the user's whole list instead of adding to it, so characters named in an earlier
    // call are no longer owned.
    static void Own(const std::vector<CharacterModel*>& characters) {
        auto* owned = managed::New<managed::List<CharacterModel*>>();
        for (CharacterModel* c : characters) owned->Add(c);
        Vantor::Common::User::set_Characters(owned);
    }
    // With `any` false the key is still set, but to an array of length zero; that differs from a
    // bag without the key. Otherwise the array holds one new draw from gacha 1.
    static void Drawn(int32_t master, bool any = true) {
        auto* infos = managed::Array<Vantor::Model::GachaDrawInfo*>::New(any ? 1 : 0);
        if (any)
            (*infos)[0] = managed::New<Vantor::Model::GachaDrawInfo>(
                1, Vantor::Model::Orvels::MCharacter::LoadFromPK(master), true);
        Bag(Scenes::CharacterDetail)->Set(Vantor::Model::GachaDrawInfo::DrawnGachaInfos, infos);
    }

    // Hosts in the order they were made, destroyed by TearDown. The sell popup test relies on that
    // order when it takes the last one back.
    std::vector<managed::Handle<GameObject>> scenes_;
};

// The cases share their bags and are not cleared in between, so their order is part of the test:
// the introduction case prepares nothing and lives on what the book case left.
TEST_F(CharacterDetailSceneTest, EachOpenerGivesItsModeAndCharacterAndTheSetUpCompletes) {
    Own({Owned(R"({"id":5,"m_character_id":701,"rarity":7,"level":3,"max_level":10})")});
    auto* team = managed::New<Vantor::Model::TeamModel>();
    struct Case {
        const char* name;
        Scenes previous;
        // A plain function pointer, so the lambdas cannot capture; the team reaches them as the
        // argument.
        void (*prepare)(Vantor::Model::TeamModel*);
        Scenes mode;
        int32_t shownId;  // the owned id, or the master id for a character built from a master row
    };
    const Case cases[] = {
        {"the item box shows the owned character in its team", Scenes::ItemBox,
         [](Vantor::Model::TeamModel* t) {
             // The opener passes the owned id, not the model, so the scene has to find character 5
             // in the user's list.
             Bag(Scenes::CharacterDetail)->Set("select_chr_model", int32_t(5));
             Bag(Scenes::CharacterDetail)->Set("select_team_model", t);
         },
         Scenes::ItemBox, 5},
        {"the book builds it from the master row", Scenes::OtherMenuBook,
         [](Vantor::Model::TeamModel*) {
             // The book leaves its character in the bag of OtherMenuDetail, not in that of the
             // detail scene.
             Bag(Scenes::OtherMenuDetail)->Set("m_character", Vantor::Model::Orvels::MCharacter::LoadFromPK(kOdd));
             Bag(Scenes::OtherMenuDetail)->Set("is_max_level", true);
         },
         Scenes::OtherMenuBook, kOdd},
        {"back from the introduction the book's mode again", Scenes::CharacterDetailIntroduction,
         [](Vantor::Model::TeamModel*) {}, Scenes::OtherMenuBook, kOdd},
        {"a gacha result shows the first drawn character", Scenes::CharaGachaResult,
         [](Vantor::Model::TeamModel*) { Drawn(kOdd); }, Scenes::CharaGachaResult, kOdd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare(team);
        CharacterDetailScene* scene = Open(c.previous);
        std::string left;
        // Joins the names of the reports still awaited, each followed by a space, so one
        // comparison shows both which are left and that there are no others.
        for (int32_t i = 0; i < scene->get_LoadingList()->get_Count(); ++i)
            left += U(scene->get_LoadingList()->get_Item(i)) + " ";
        // Outside the book and the gacha the localized button pictures come from the asset host, which this world
        // lacks: the set-up waits for that one report only.
        if (c.mode == Scenes::ItemBox) {
            EXPECT_EQ(left, "LocalizeTextureLoad ");
            EXPECT_FALSE(scene->get_IsCompleted());
            // Gives the missing report by hand; with the list then empty, the set-up can end
            // within the next frames.
            scene->LoadEndCallback(S("LocalizeTextureLoad"));
            FramesUntil([scene] { return scene->get_IsCompleted(); }, 30);
        } else {
            EXPECT_EQ(left, "");
        }
        // Stops the test here if the set-up hangs, since the checks below read what a finished
        // set-up leaves behind.
        ASSERT_TRUE(scene->get_IsCompleted());
        EXPECT_TRUE(scene->get_IsSucceeded());
        EXPECT_EQ(scene->get_Scene(), c.mode);
        EXPECT_EQ(scene->characterDetailView->get_Scene(), c.mode);
        CharacterModel* shown = scene->characterDetailView->get_CharacterModel();
        ASSERT_NE(shown, nullptr);
        // The item box shows a model with an owned id, 5, while the book and the gacha build
        // theirs from a master row and are told apart by the master id, kOdd.
        EXPECT_EQ(c.mode == Scenes::ItemBox ? shown->get_Id() : shown->get_MCharacterId(), c.shownId);
        // Covers the introduction case too: "is_max_level" from the book case still counts on the
        // way back.
        if (c.mode == Scenes::OtherMenuBook) {
            EXPECT_TRUE(shown->get_IsLevelMaxInSpec());
        }
        // "parentScene" keeps the screen that opened the detail, across its introduction.
        EXPECT_EQ(Bag(Scenes::CharacterDetail)->Get<Scenes>("parentScene", Scenes::None), c.mode);
        // Without a theater the protecter goes once the set-up is over.
        EXPECT_FALSE(scene->protecter->get_gameObject()->get_activeSelf());
    }
}

// Each case breaks one promise of its opener, and the set-up has to end as failed instead of using
// up its frames.
TEST_F(CharacterDetailSceneTest, AnOpenersBrokenGuaranteeFailsTheSetUpInsteadOfWaiting) {
    Own({Owned(R"({"id":5,"m_character_id":701,"rarity":7})")});
    struct Case {
        const char* name;
        Scenes previous;
        void (*prepare)();
    };
    // The first case asks for id 6 while only 5 is owned. The drawn cases differ in where the gap
    // lies: an array without entries, then an entry without a character.
    const Case cases[] = {
        {"no owned character with the id", Scenes::ItemBox,
         [] { Bag(Scenes::CharacterDetail)->Set("select_chr_model", int32_t(6)); }},
        {"no drawn character", Scenes::CharaGachaResult, [] { Drawn(kOdd, false); }},
        {"a drawn character without its master row", Scenes::CharaGachaAnimation,
         [] {
             // The draw info is made without arguments, so the array has an entry but no master
             // row was given to it.
             auto* infos = managed::Array<Vantor::Model::GachaDrawInfo*>::New(1);
             (*infos)[0] = managed::New<Vantor::Model::GachaDrawInfo>();
             Bag(Scenes::CharacterDetail)->Set(Vantor::Model::GachaDrawInfo::DrawnGachaInfos, infos);
         }},
        {"the book without its master character", Scenes::OtherMenuBook, [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both bags are emptied, or a leftover could satisfy a later case; the book case in
        // particular prepares nothing and must find nothing.
        Bag(Scenes::CharacterDetail)->RemoveAll();
        Bag(Scenes::OtherMenuDetail)->RemoveAll();
        c.prepare();
        CharacterDetailScene* scene = Open(c.previous);
        // Completion is checked first: a set-up that waited would still be incomplete after the
        // 120 frames, and only a completed one says by IsSucceeded that it failed.
        ASSERT_TRUE(scene->get_IsCompleted());
        EXPECT_FALSE(scene->get_IsSucceeded());
    }
}

// The shown character's voice banks, its motion setting read by an earlier model, are asked to be read ahead on the
// sound engine's loader thread before its bundle's load and taken by the set-up's load of them, none left read
// ahead; one asked ahead when the screen goes before its load is given up with it.
TEST_F(CharacterDetailSceneTest, TheShownCharactersVoiceBanksAreReadAheadForItsSetUpAndGivenUpWithTheScreen) {
    using Vantor::Common::SoundManager;
    // Started before the scene opens so that the bank calls are recorded; the end of the test
    // stops it again.
    commontest::StartSoundEngine();
    commontest::WriteSilentBank("vox_a", {"Play_VO_A1"});
    commontest::WriteSilentBank("vox_b", {"Play_VO_B"});
    // Leads from an event name to the bank file that holds it, which is how a voice event in a
    // motion setting turns into a bank to load.
    auto* map = managed::New<SoundManager::SoundBankInfoMap>();
    for (auto [event, file] : {std::pair{"Play_VO_A1", "vox_a.bnk"}, std::pair{"Play_VO_B", "vox_b.bnk"}}) {
        auto* info = managed::New<Vantor::Model::SoundBankInfo>();
        info->EventName = S(event);
        info->FileName = S(file);
        map->set_Item(S(event), info);
    }
    SoundManager::SetSoundBankInfoList(map);
    CharacterModel* shown = Owned(R"({"id":5,"m_character_id":701,"rarity":7})");
    // The setting is put on the model before the scene opens, as if already read. Its one voice
    // event is Play_VO_A1, so vox_a.bnk is wanted and vox_b.bnk must not turn up in the records.
    shown->set_MotionSettingForTests(managed::New<Vantor::Games::QuestBattle::Animations::MotionSetting>(
        S("Default/Prefabs/Chara/ch001\nDefault/Prefabs/Chara/"
          "ch_ctrl\n1\nIdle,idle,1\nOnSound,0.1,,,,,,,,Play_VO_A1\n")));
    Own({shown});
    Bag(Scenes::CharacterDetail)->Set("select_chr_model", int32_t(5));
    CharacterDetailScene* scene = Open(Scenes::TeamEdit);
    std::vector<std::string> banks;
    // Other banks may be loaded as well, so the records are narrowed to the two voice banks of
    // this test.
    for (const std::string& line : soundengine::TakeCallRecords())
        if (line.find("vox_") != std::string::npos) banks.push_back(line);
    // The whole list is compared, so a missing read-ahead, a second load, the wrong order or a
    // vox_b line would each fail.
    EXPECT_EQ(banks, (std::vector<std::string>{"LoadBankAhead vox_a.bnk -> Success",
                                               "LoadBank vox_a.bnk pool=-1 -> Success"}));
    EXPECT_TRUE(SoundManager::get_Instance()->IsBankLoaded(S("vox_a.bnk")));
    EXPECT_TRUE(soundengine::GetBanksAhead().empty());

    // The same model now names Play_VO_B, so the next read-ahead asks for a bank that no load has
    // taken yet.
    shown->set_MotionSettingForTests(managed::New<Vantor::Games::QuestBattle::Animations::MotionSetting>(S(
        "Default/Prefabs/Chara/ch001\nDefault/Prefabs/Chara/ch_ctrl\n1\nIdle,idle,1\nOnSound,0.1,,,,,,,,Play_VO_B\n")));
    // Called directly and without a load after it, which leaves vox_b.bnk read ahead until the
    // scene goes.
    scene->ReadVoiceBanksAhead(shown);
    EXPECT_EQ(soundengine::GetBanksAhead(), std::vector<std::string>{"vox_b.bnk"});
    MorvaEngine::Object::DestroyImmediate(scene->get_gameObject());
    // The host is already destroyed, so its handle is dropped and TearDown does not destroy it a
    // second time.
    scenes_.clear();
    EXPECT_TRUE(soundengine::GetBanksAhead().empty());
    // The loader thread has to be done before the banks are unloaded and the engine stops.
    EXPECT_TRUE(soundengine::WaitForBankLoaderIdle());
    SoundManager::get_Instance()->UnloadAllBanks();
    // The bank list is set through a static call and would outlast the test, so it is taken back.
    SoundManager::SetSoundBankInfoList(nullptr);
    commontest::StopSoundEngine();
}

TEST_F(CharacterDetailSceneTest, TheSameCharacterAgainStillRedrawsAndNoTheaterOnlyLiftsTheProtecter) {
    Own({Owned(R"({"id":5,"m_character_id":701,"rarity":7})")});
    Bag(Scenes::CharacterDetail)->Set("select_chr_model", int32_t(5));
    CharacterDetailScene* scene = Open(Scenes::TeamEdit);
    // Opened from the team edit, neither the book nor a gacha, so the localized pictures are still
    // awaited and are reported by hand.
    scene->LoadEndCallback(S("LocalizeTextureLoad"));
    FramesUntil([scene] { return scene->get_IsCompleted(); }, 30);
    ASSERT_TRUE(scene->get_IsCompleted() && scene->get_IsSucceeded());
    CharacterModel* shown = scene->characterDetailView->get_CharacterModel();
    // Hands the view the very model it already shows; it must keep that pointer after the update.
    scene->get_Command()->UpdateCharacter(shown);
    EXPECT_EQ(scene->characterDetailView->get_CharacterModel(), shown);
    // A theater id of 0 means there is none, so the call has nothing to play and must leave the
    // protecter off.
    Bag(Scenes::CharacterDetail)->Set("theater_id", int32_t(0));
    scene->PlayTheaterIfNeeded();
    EXPECT_FALSE(scene->protecter->get_gameObject()->get_activeSelf());
}

TEST_F(CharacterDetailSceneTest, ASaleSendsTheCharacterAndItsSuccessPopupDropsTheBoxSelectionAndGoesBack) {
    // Two characters are owned, so the later count of 1 can come only from the server's answer,
    // which names just number 6.
    Own({Owned(R"({"id":5,"m_character_id":701,"rarity":7,"sell_price":100})"),
         Owned(R"({"id":6,"m_character_id":401,"rarity":4})")});
    Bag(Scenes::CharacterDetail)->Set("select_chr_model", int32_t(5));
    // An empty list is enough, because the check at the end asks whether the key is still there,
    // not what it holds.
    Bag(Scenes::ItemBox)->Set("selectedCharacters", managed::New<managed::List<CharacterModel*>>());
    CharacterDetailScene* scene = Open(Scenes::ItemBox);
    // Completion is not asked for: from the item box the LocalizeTextureLoad report is still out,
    // and the view can be used without it.
    ASSERT_TRUE(scene->get_IsSucceeded());
    // The answer is laid ready before the button is pressed, since the press sends the request.
    Server().Answer(
        "resource/sell",
        gameapitest::SignedBody(R"({"player":{"id":1,"coin":100},"characters":[{"id":6,"m_character_id":401}]})"));
    scene->characterDetailView->SellConfirmOkButtonClicked();
    Pump([this] { return Popup().shown; });
    const gameapitest::GameRequest sent = Server().Requests().back();
    EXPECT_EQ(sent.Field("type"), "0");
    EXPECT_EQ(sent.Field("ids"), "5");
    EXPECT_EQ(sent.Field("amount"), "1");
    EXPECT_EQ(Popup().title, "Sold");
    EXPECT_EQ(Popup().message, "The sale is done");
    // The answer's list replaced the user's.
    EXPECT_EQ(Vantor::Common::User::get_Characters()->get_Count(), 1);
    // Closing the success popup is what drops the box selection, so the key is checked only after
    // the press and a few frames.
    PressLeftOrMiddle();
    Frames(3);
    EXPECT_FALSE(Bag(Scenes::ItemBox)->Contains(S("selectedCharacters")));
    EXPECT_FALSE(Popup().shown);
}

// Two popups are built by hand on either side of the warning's threshold, and neither may send a
// sale from its OK button alone.
TEST_F(CharacterDetailSceneTest, TheSellPopupWarnsFromRarityThreeAndSellsOnlyOnceItHasClosed) {
    Own({Owned(R"({"id":5,"m_character_id":701,"rarity":7,"sell_price":120})")});
    Bag(Scenes::CharacterDetail)->Set("select_chr_model", int32_t(5));
    CharacterDetailScene* detail = Open(Scenes::ItemBox);
    struct Case {
        int32_t rarity;
        bool warning;
    };
    // Rarities 2 and 3 are the neighbours of the threshold: the first must leave the warning
    // hidden, the second must show it.
    for (const Case& c : {Case{2, false}, Case{3, true}}) {
        SCOPED_TRACE(c.rarity);
        auto* character = Owned(R"({"id":5,"m_character_id":701,"sell_price":120})");
        character->set_Rarity(c.rarity);
        // Filled before Initialize below, which takes the character and its price from this bag.
        SceneParameter* bag = Bag(Scenes::SellConfirmPopup);
        bag->Set("confirm_type", S("SellConfirm"));
        bag->Set("base_character_model", character);
        bag->Set("character_detail_view", detail->characterDetailView.Get());
        GameObject* host = Node(nullptr, "SellConfirmPopup");
        host->SetActive(false);
        scenes_.emplace_back(host);
        auto* popup = host->AddComponent<SellConfirmScene>();
        popup->sellConfirmObject = Node(host, "Confirm");
        // Both objects start hidden, so any that is active afterwards was switched on by
        // Initialize. The host itself stays inactive, which does not matter as activeSelf reads
        // the object's own flag.
        popup->sellConfirmObject->SetActive(false);
        popup->sellRarityCheckDescription = Node(host, "RarityWarning");
        popup->sellRarityCheckDescription->SetActive(false);
        popup->sellPriceValueLabel = Part<UILabel>(host, "Price");
        popup->Initialize();
        EXPECT_EQ(U(popup->sellPriceValueLabel->get_text()), "120");
        EXPECT_TRUE(popup->sellConfirmObject->get_activeSelf());
        EXPECT_EQ(popup->sellRarityCheckDescription->get_activeSelf(), c.warning);
        // OK leaves the sale to the popup's completion, which the scene manager runs once the popup has gone.
        popup->SellConfirmOkButtonClicked();
        Frames(3);
        // Still zero after both rounds, although OK was pressed in each.
        EXPECT_EQ(Server().RequestCount("resource/sell"), 0u);
        ASSERT_NE(popup->get_ActionComplete(), nullptr);
    }
    Server().Answer("resource/sell", gameapitest::SignedBody(R"({"player":{"id":1},"characters":[]})"));
    // The last host is the popup of the rarity 3 round; the first entry belongs to the detail
    // scene.
    auto* last = scenes_.back().Get()->GetComponent<SellConfirmScene>();
    // Runs the completion by hand with the popup's own bag, and only now does the sale of
    // character 5 go out.
    last->get_ActionComplete()->Invoke(Bag(Scenes::SellConfirmPopup));
    Pump([this] { return Server().RequestCount("resource/sell") == 1; });
    EXPECT_EQ(Server().Requests().back().Field("ids"), "5");
}

}  // namespace
}  // namespace characterdetailtest
