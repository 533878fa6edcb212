// The won quest's end against the loopback game server: slow motion at 0.3 for 2.5 seconds of real time,
// then the finish request of the quest's kind (its record closed by the integrity value), the resume data dropped once
// it is answered, the time scale back to 1; and a refused finish sends the player home at full speed with the resume
// data kept for the title's resume; a lost team is offered the continue 2.5 seconds later, a continue revives the
// party and restarts the battle 3 seconds after the answer, and a refused continue offers it again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Managers/TagManager.h"
#include "game/api/tests/ApiTestWorld.h"
#include "game/battle/hud/CharacterStatus.h"
#include "game/battle/managers/BossManager.h"
#include "game/battle/managers/EnemiesManager.h"
#include "game/battle/managers/PlayablesManager.h"
#include "game/battle/quest/CoolTime.h"
#include "game/battle/quest/QuestBattleController.h"
#include "game/battle/quest/QuestRecords.h"
#include "game/battle/quest/characters/Enemy.h"
#include "game/battle/quest/characters/Playable.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/SceneManager.h"
#include "game/common/Scenes.h"
#include "game/common/User.h"
#include "game/common/tests/UserWorld.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/model/CharacterModel.h"
#include "game/model/PlayerModel.h"
#include "game/model/QuestBattleResponses.h"
#include "game/model/QuestStage.h"
#include "game/model/tests/ModelTestWorld.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "platform/managed/crypto/Hash.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"

namespace questfinishflowtest {
namespace {
using gametest::S;
using MorvaEngine::GameObject;
using Prefs = Vantor::Common::PlayerPrefsManager;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
using Vantor::Games::QuestBattle::QuestBattleController;

// Sets up a won or lost battle without playing one: the controller gets its managers, stage and
// log id by hand, and the cases then call its end-of-quest methods directly. The server's answers
// have to be registered before the call that sends the request.
class QuestFinishFlowTest : public usertest::UserWorldTestOf<apitest::ApiWorldTest> {
  protected:
    void SetUp() override {
        UserWorldTestOf::SetUp();
        // SetUp runs once per test while the tag table may already know the name, so the tag is
        // registered only when the lookup finds nothing.
        if (StringToTag("QuestBattleResult") < 0) RegisterTag(kFirstUserTag + 50, "QuestBattleResult");
        std::vector<SampleData::MasterTable> tables;
        for (const char* name : {"m_constant",
                                 "m_quest_stage",
                                 "m_main_quest",
                                 "m_main_quest_section",
                                 "m_quest_block",
                                 "m_quest_block_assignment",
                                 "m_quest_block_event",
                                 "m_quest_block_barricade",
                                 "m_enemy",
                                 "m_boss",
                                 "m_boss_ai",
                                 "m_map_model",
                                 "m_quest_box_model",
                                 "m_stage_mission",
                                 "m_character_theater",
                                 "m_item",
                                 "m_item_soul_piece_category",
                                 "m_character",
                                 "m_character_attack",
                                 "m_attack_collision",
                                 "m_character_element"})
            tables.push_back(modeltest::SampleTable(name));
        tables.push_back(SampleData::RawImageTableColumns());
        WriteMaster(tables);
        auto* player = managed::New<Vantor::Model::PlayerModel>();
        player->set_UserType(1);  // past the tutorial
        Vantor::Common::User::set_Player(player);
        // The scene is set first because the continue case tells an open popup from a closed one
        // by comparing the current scene with QuestBattle and QuestBattleContinue.
        SceneManager::get_Instance()->ChangeSceneImmediate(Scenes::QuestBattle, true);
        controller_ = managed::New<GameObject>(S("QuestBattleController"))->AddComponent<QuestBattleController>();
        // Three keys make up the resume data. ResumeDataKept looks at QuestSceneParam alone, so
        // that key has to be among those written here, or each check that the data was dropped
        // would pass for nothing.
        for (const char* key : {"QuestSceneQuestType", "QuestSceneParam", "QuestSceneUIParam"})
            Prefs::SetString(S(key), S("kept"));
        Frame();  // the controller's Start finds no play here and starts nothing
        // The records are a singleton and can carry values from an earlier test, so they are
        // emptied before the quest is started on them. The other order would wipe what StartQuest
        // records.
        Vantor::Menus::Quest::QuestRecords::get_Instance()->Reset();  // as the scene's game manager does
        Vantor::Menus::Quest::QuestRecords::get_Instance()->StartQuest();
        TakeLoggerLines();
        controller_->playablesManager =
            managed::New<GameObject>(S("Players"))->AddComponent<Vantor::Managers::PlayablesManager>();
        controller_->bossManager = managed::New<GameObject>(S("Bosses"))->AddComponent<Vantor::Managers::BossManager>();
        controller_->questStage = Vantor::Model::QuestStage::GetById(1101, S("Main"));
        // The next line dereferences the stage. A failed assertion here leaves SetUp, and the test
        // framework then skips the test body, so a missing stage is reported as such and does not
        // crash.
        ASSERT_NE(controller_->questStage, nullptr);
        controller_->questBlockSequence = controller_->questStage->GetSequence();
        controller_->dontDisplayTheater = true;  // the slow-motion end
        // The continue case looks for this number again, as the text "77" in the request's
        // play_log_id field.
        controller_->playLogId = 77;
    }
    void TearDown() override {
        // The time scale is global. A case that fails during the slow motion would otherwise leave
        // 0.3 behind for the tests after it.
        MorvaEngine::Time::set_timeScale(1);
        UserWorldTestOf::TearDown();
    }
    static Scenes Scene() { return SceneManager::get_Instance()->get_CurrentScene(); }
    static bool ResumeDataKept() { return Prefs::HasKey(S("QuestSceneParam")); }

    QuestBattleController* controller_ = nullptr;
};

TEST_F(QuestFinishFlowTest, SlowMotionForTwoAndAHalfRealSecondsThenTheFinishAndItsAnswer) {
    Server().Answer("main_quest/finish",
                    gameapitest::SignedBody(R"({"clear_time":{"time":83500},"player":{"id":3},"quest_id":1})"));
    controller_->StartCoroutine(controller_->FinishQuest());
    // Checked before any frame has run: starting the coroutine executes it up to its first wait,
    // so the slow motion begins within the call itself.
    EXPECT_FLOAT_EQ(MorvaEngine::Time::get_timeScale(), 0.3f);
    // At 60 frames a second these are 2.0 real seconds but only 0.6 seconds of scaled time. The 40
    // frames after them bring the total to 160, or 2.67 real seconds. A wait in scaled time would
    // need about 500 frames for its 2.5 seconds, and the later checks would fail.
    Frames(120);  // 2.0 real seconds: still slow, nothing sent
    EXPECT_FLOAT_EQ(MorvaEngine::Time::get_timeScale(), 0.3f);
    EXPECT_EQ(Server().RequestCount("main_quest/finish"), 0u);
    Frames(40);  // past 2.5 seconds
    EXPECT_FLOAT_EQ(MorvaEngine::Time::get_timeScale(), 1.0f);
    // The request reaches the server some frames after it is issued, so the test pumps until it
    // has arrived before reading it.
    Pump([&] { return Server().RequestCount("main_quest/finish") == 1; });
    const gameapitest::GameRequest sent = Server().Requests().back();
    // The record ends with its integrity value: the SHA-256 of its text without it.
    const std::string record = sent.Field("result_json");
    const std::string key = ",\"play_log\":\"";
    // The search runs from the end because the integrity value is the last key; an earlier match
    // inside the record must not be taken for it.
    const size_t at = record.rfind(key);
    ASSERT_NE(at, std::string::npos) << record;
    managed::crypto::Bytes digest;
    // Cutting at the comma also removes the closing brace, so it is put back before hashing: for
    // {"a":1,"play_log":"..."} the hash is taken over {"a":1}. The comparison below also covers
    // the final quote and brace, so nothing may follow the value.
    managed::crypto::ComputeHash(managed::crypto::HashAlgorithm::SHA256,
                                 managed::crypto::AsBytes(record.substr(0, at) + "}"), digest);
    EXPECT_EQ(record.substr(at + key.size()), managed::crypto::ToHexLower(digest) + "\"}");
    Pump([&] { return !ResumeDataKept(); });
    EXPECT_NE(controller_->questBattleResult->QuestBattleFinishResponse, nullptr);
}

TEST_F(QuestFinishFlowTest, ARefusedFinishGoesHomeAtFullSpeedAndKeepsTheResumeData) {
    Server().Fail("main_quest/finish", 500, "error_exception");
    controller_->StartCoroutine(controller_->FinishQuest());
    // The condition is "at least one", so the case does not depend on how often the finish is
    // sent. The frames that Settle adds give the failure time to be handled before the outcome is
    // read.
    Pump([&] { return Server().RequestCount("main_quest/finish") >= 1; });
    Settle(60);
    EXPECT_FLOAT_EQ(MorvaEngine::Time::get_timeScale(), 1.0f);
    EXPECT_TRUE(ResumeDataKept()) << "the title resumes the same play";
    EXPECT_TRUE(LevelRequested("MyPage"));
}

TEST_F(QuestFinishFlowTest, ALostTeamIsOfferedTheContinueAndAContinueRevivesThePartyAndRestartsTheBattle) {
    using Vantor::Games::QuestBattle::Characters::Enemy;
    using Vantor::Games::QuestBattle::Characters::Playable;
    using Vantor::Managers::EnemiesManager;
    // One fallen member and one enemy of the block.
    auto* member = managed::New<GameObject>(S("Chara"))->AddComponent<Playable>();
    member->CharacterModel =
        managed::New<Vantor::Model::CharacterModel>(Vantor::Model::Orvels::MCharacter::LoadFromPK(10001), 1);
    // The correction goes in before SetCharacterStatus, and that call has to come before the HP is
    // set to 0 below, which writes through CharacterStatus.
    member->CharacterModel->set_CorrectionHp(5000);
    member->SetCharacterStatus(0);
    member->CoolTime = managed::New<Vantor::Games::QuestBattle::Battle::CoolTime>(member->CharacterModel->get_Master());
    // The component is disabled, as the enemy is further down, so its own update does not run in
    // the many frames below and the changes seen come from the controller.
    member->set_enabled(false);
    controller_->playablesManager->playables->Add(member);
    // HP and the dead flag are set separately, since the disabled member does not draw the second
    // from the first. The continue has to undo both, and both are checked.
    member->CharacterStatus->set_HP(0);
    member->IsDead = true;
    auto* enemy = managed::New<GameObject>(S("Enemy"))->AddComponent<Enemy>();
    enemy->set_enabled(false);
    EnemiesManager::GetEnemies()->Add(enemy);
    using Mode = Enemy::EnemyActionBaseMode;

    Server().Answer("main_quest/do_continuation", gameapitest::SignedBody(R"({"player":{"id":3}})"));
    controller_->AllPlayablesHasBeenKilled();
    EXPECT_FALSE(ResumeDataKept()) << "the resume data goes at once";
    EXPECT_EQ(enemy->get_ActionMode(), Mode::NoMove);
    Frames(140);  // 2.33 s: no offer yet
    EXPECT_EQ(Scene(), Scenes::QuestBattle);
    // Now 160 frames, or 2.67 seconds, have passed: the offer falls between 2.33 and 2.67 seconds,
    // which brackets the 2.5.
    Frames(20);
    EXPECT_EQ(Scene(), Scenes::QuestBattleContinue);

    // The continue: the party is back at full health at the answer, the battle goes on 3 seconds later.
    controller_->ContinueRequest();
    // Ends as soon as the member is alive again, so the frames counted below start close to the
    // answer and can measure the 3 seconds: 170 frames are still too few, 190 (3.17 seconds) are
    // enough.
    Pump([&] { return !member->IsDead; });
    EXPECT_EQ(Scene(), Scenes::QuestBattle) << "the popup closes";
    EXPECT_EQ(Server().RequestCount("main_quest/do_continuation"), 1u);
    EXPECT_EQ(Server().Requests().back().Field("play_log_id"), "77");
    EXPECT_EQ(member->CharacterStatus->get_HP(), member->CharacterStatus->get_HPMax());
    Frames(170);  // 2.83 s
    EXPECT_EQ(enemy->get_ActionMode(), Mode::NoMove);
    Frames(20);
    EXPECT_EQ(enemy->get_ActionMode(), Mode::Stay);
    EXPECT_TRUE(enemy->IsTargetable);
    // The quest must count as running again, or the resumed battle could not be won or lost a
    // second time.
    EXPECT_FALSE(controller_->IsFinishedQuest);

    // A refused continue closes the popup and offers it again; nothing is revived.
    member->IsDead = true;
    // Replaces the successful answer registered above for the same path. The count awaited below
    // is 2 because the accepted continue already made one request.
    Server().Fail("main_quest/do_continuation", 500, "error_exception");
    controller_->ContinueRequest();
    Pump([&] { return Server().RequestCount("main_quest/do_continuation") == 2; });
    Settle(30);
    // The accepted continue had left the scene at QuestBattle, so finding the popup here means
    // that it was opened anew.
    EXPECT_EQ(Scene(), Scenes::QuestBattleContinue);
    EXPECT_TRUE(member->IsDead);
    // The enemy list is static, so the enemy added here is removed before the next test can meet
    // it.
    EnemiesManager::GetEnemies()->Clear();
}

// A fixture of its own, without the battle set-up: the theater id comes from a static method that
// needs only the constant in the master data.
class AllClearTheaterTest : public usertest::UserWorldTestOf<apitest::ApiWorldTest> {};

TEST_F(AllClearTheaterTest, TheMainStorysLastTheaterIsNoneUnlessItsIdReadsWhole) {
    std::vector<usertest::HostileConstant> ids = usertest::HostileConstants();
    ids.insert(ids.begin(), {{"an id", "12"}, {"an id before text", "12 (all clear)"}});
    for (const usertest::HostileConstant& id : ids) {
        SCOPED_TRACE(id.what);
        WriteMaster(usertest::WithConstant({usertest::Constants({})}, "quest.result.all_clear_theater_id", id));
        // Starts at -1, a value no case expects, so a 0 must have been returned by the call and
        // cannot be a leftover. The call must not throw for any of the texts either.
        int32_t read = -1;
        EXPECT_EQ(managed::CatchManaged([&] { read = QuestBattleController::AllClearTheaterId(); }), nullptr);
        // Only the plain "12" gives 12. "12 (all clear)" gives 0: the number in front is not
        // accepted when text follows it. Wrapping id.what in a string compares the characters and
        // not the pointers.
        EXPECT_EQ(read, std::string(id.what) == "an id" ? 12 : 0);
    }
    TakeLoggerLines();
}

}  // namespace
}  // namespace questfinishflowtest
