// The tutorial manager's requests against the loopback game server: the tutorial's end and the debug skip
// end the tutorial and restart at the intro, the title told so; a failed end changes nothing. The quests:
// a resumed or new first quest starts from the play answer (a lone character joined by the guest), the
// finish moves the step on, and a failed finish restarts at the intro at normal speed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/api/JsonReader.h"
#include "game/api/tests/ApiTestWorld.h"
#include "game/battle/quest/QuestRecords.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/TutorialManager.h"
#include "game/common/User.h"
#include "game/common/tests/UserWorld.h"
#include "game/masterdata/records/MBoss.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/records/MEnemy.h"
#include "game/model/CharacterModel.h"
#include "game/model/PlayerModel.h"
#include "game/model/QuestBattleResponses.h"
#include "platform/managed/Array.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/application/PlayerPrefs.h"

namespace tutorialrequesttest {
namespace {

using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
using Vantor::Common::User;
using Vantor::Managers::TutorialManager;
using Vantor::Managers::TutorialStep;
using Vantor::Model::CharacterModel;

// A start-up answer without team members, so it reads no master rows.
const char kFinishAnswer[] =
    R"({"player":{"id":77,"name":"Mira","user_type":1,"tutorial_status":70},"teams":[{"id":1,"is_main":1}],)"
    R"("characters":[{"id":5}],"items":[],"data_link":{},"warning":{},"using_exp_up_item":{}})";

// Base fixture for both suites here. The tutorial and scene managers are process-wide singletons,
// so each test must find and leave them reset, or a step or scene from one test would show up in
// the next.
class TutorialRequestTest : public apitest::ApiWorldTest {
  protected:
    // The base world comes up first, then the singletons are reset. The player is set to null so
    // that no player from an earlier test is in place.
    void SetUp() override {
        ApiWorldTest::SetUp();
        TutorialManager::ResetForTests();
        SceneManager::ResetForTests();
        Vantor::Common::User::set_Player(nullptr);
    }
    // The managers are reset before the base world is taken down, the reverse of the order in
    // SetUp.
    void TearDown() override {
        TutorialManager::ResetForTests();
        SceneManager::ResetForTests();
        ApiWorldTest::TearDown();
    }
};

// Both ways out of the tutorial share one flow, so a table holds the path, the answer and a
// pointer to the TutorialManager method to call.
TEST_F(TutorialRequestTest, TheEndAndTheSkipRestartAtTheIntro) {
    struct Case {
        const char* path;
        std::string body;
        void (TutorialManager::*op)();
        // Expected value of "isTutorialEnd" in the title's parameter. It is read with false as the
        // default, so the skip case passes whether the key is false or was never set.
        bool titleTold;
    };
    const Case cases[] = {
        {"tutorial/finish", kFinishAnswer, &TutorialManager::EndMyPageToTutorialEnd, true},
        {"debug_api/tutorial_skip", R"({"player":{"id":77,"user_type":1},"teams":[],"characters":[]})",
         &TutorialManager::SkipTutorial, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The first case leaves the Intro scene and the title's flag behind. Without this reset
        // the skip case would find both already there.
        SceneManager::ResetForTests();
        TutorialManager* t = TutorialManager::get_Instance();
        // The manager itself is not reset between cases, so the step is put back by hand; the wait
        // for TutorialEnd below would otherwise be met before the second request.
        t->set_CurrentStep(TutorialStep::MyPageToTutorialEnd);
        // The answer has to be registered before the call, because the call sends the request.
        Server().Answer(c.path, gameapitest::SignedBody(c.body));
        (t->*c.op)();
        EXPECT_EQ(t->get_CurrentStep(), TutorialStep::MyPageToTutorialEnd);  // nothing before the answer
        // Waits on the step, since the scene and the title's flag can only be judged once the
        // answer has been handled.
        Pump([&] { return t->get_CurrentStep() == TutorialStep::TutorialEnd; });
        EXPECT_EQ(SceneManager::get_Instance()->get_CurrentScene(), Scenes::Intro);
        EXPECT_EQ(SceneManager::get_Instance()->GetParameter(Scenes::Title)->Get<bool>("isTutorialEnd", false),
                  c.titleTold);
    }
}

TEST_F(TutorialRequestTest, AFailedEndLeavesTheStep) {
    Server().Fail("tutorial/finish", 1102, "error_sample");
    TutorialManager* t = TutorialManager::get_Instance();
    t->set_CurrentStep(TutorialStep::MyPageToTutorialEnd);
    t->EndMyPageToTutorialEnd();
    // Waiting for the step would prove nothing, as it must not change. The test first waits until
    // the request has reached the server, then settles so that the failure can be handled before
    // the checks.
    Pump([&] { return Server().RequestCount("tutorial/finish") > 0; });
    Settle();
    EXPECT_EQ(t->get_CurrentStep(), TutorialStep::MyPageToTutorialEnd);
    // None is the scene that the reset in SetUp leaves, so this shows that no scene change was
    // started.
    EXPECT_EQ(SceneManager::get_Instance()->get_CurrentScene(), Scenes::None);
}

// A play answer of story 1's first stage with the given player characters (sample master rows).
std::string PlayAnswer(const char* characters) {
    // The characters text is pasted between the brackets of the JSON array, so it must be
    // comma-separated objects without brackets of their own. The other values are the ones the
    // first quest test expects to find in the battle's parameter and in User.
    return std::string(R"({"player":{"id":77,"user_type":0,"tutorial_status":10},"play_log_id":55,"quest_id":1,)") +
           R"("stage_id":1001,"characters":[)" + characters +
           R"(],"pre_dropped_boxes":{},"pre_enemy_dropped_contents":[],"pre_dropped_soul_pieces":[],)"
           R"("used_buff_items":[2],"exp_up_item":{"enabled":true},"can_use_ex_count":3,)"
           R"("player_attack_damage_rate":120,"enemy_attack_damage_rate":90})";
}
// The total of 100 coins is what the callback case reads back from the response.
const char kQuestFinishAnswer[] = R"({"clear_time":{"time":1000},"player":{"id":77},"total_coin":100})";

// Adds sample master tables to the tutorial fixture, because the play answers here name characters
// and a stage that are looked up in master rows.
class TutorialQuestTest : public usertest::UserWorldTestOf<TutorialRequestTest> {
  protected:
    // If the tables cannot be read, the ASSERT leaves SetUp at once and gtest skips the test body,
    // so no test runs on a half-filled master.
    void SetUp() override {
        UserWorldTestOf::SetUp();
        std::vector<SampleData::MasterTable> tables;
        std::string error;
        ASSERT_TRUE(SampleData::ReadMasterTables(MORVA_GAME_DESCRIPTIONS_DIR, tables, error)) << error;
        WriteMaster(tables);
        Vantor::Menus::Quest::QuestRecords::get_Instance()->Reset();  // the finish reports the battle's records
    }
    // The time scale and the User fields are static and outlive the fixture. The finish test
    // lowers the scale to 0.5, which would slow down later tests if it were not put back to 1.
    void TearDown() override {
        MorvaEngine::Time::set_timeScale(1);
        User::set_Player(nullptr);
        User::set_Teams(nullptr);
        User::set_Characters(nullptr);
        User::set_Items(nullptr);
        UserWorldTestOf::TearDown();
    }
    // Builds the player through the JSON reader as a server answer would, so Player(10) yields a
    // player whose tutorial_status is 10.
    static void Player(int32_t status) {
        auto* reader = managed::New<Vantor::Common::Api::JsonReader>(
            gametest::S((R"({"id":77,"user_type":0,"tutorial_status":)" + std::to_string(status) + "}").c_str()));
        User::set_Player(Vantor::Model::PlayerModel::CreateFromJson(reader));
    }
    static Scenes Current() { return SceneManager::get_Instance()->get_CurrentScene(); }
    // Looked up on every call and not kept, because the cases reset the SceneManager between them.
    static Vantor::Model::SceneParameter* Battle() {
        return SceneManager::get_Instance()->GetParameter(Scenes::QuestBattle);
    }
    // The battle's characters as (master id, character index) pairs.
    static std::vector<std::pair<int32_t, int32_t>> BattleCharacters() {
        std::vector<std::pair<int32_t, int32_t>> out;
        auto* array =
            static_cast<managed::Array<CharacterModel*>*>(Battle()->Get<System::Object*>("characters", nullptr));
        // A missing parameter gives an empty list, so the comparison in the test fails with a
        // readable message instead of a null access.
        if (array == nullptr) return out;
        for (int32_t i = 0; i < array->Length(); ++i)
            out.emplace_back(array->Get()[i]->get_MCharacterId(), array->Get()[i]->get_CharacterIndex());
        return out;
    }
};

// Covers both sides of the guest rule: a lone character gets the guest, a pair is passed through
// unchanged.
TEST_F(TutorialQuestTest, TheFirstQuestStartsFromThePlayAnswerWithTheGuestLeadingALoneCharacter) {
    struct Case {
        const char* name;
        const char* characters;
        std::vector<std::pair<int32_t, int32_t>> battle;  // master id, character index
    };
    // Array order and character index are separate things. The guest stands first in the array but
    // has index 1, while the player's own character keeps index 0. In the second case both indices
    // are 0, as neither character was renumbered.
    const Case cases[] = {
        {"one character: the guest first", R"({"id":5,"m_character_id":101})", {{10001, 1}, {101, 0}}},
        {"two characters as sent",
         R"({"id":5,"m_character_id":101},{"id":6,"m_character_id":102})",
         {{101, 0}, {102, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // After the first case the scene is already QuestBattle. Without the resets the wait below
        // would end at once and the checks would read the first case's battle.
        SceneManager::ResetForTests();
        TutorialManager::ResetForTests();
        Server().Answer("tutorial/quest_play", gameapitest::SignedBody(PlayAnswer(c.characters)));
        // A returning player whose status is the first quest plays it again at once.
        Player(10);
        TutorialManager::get_Instance()->EndInitialize();
        // Checked before any pumping, so EndInitialize must set the step itself and not leave it
        // to the answer.
        EXPECT_EQ(TutorialManager::get_Instance()->get_CurrentStep(), TutorialStep::Quest1_1);
        Pump([&] { return Current() == Scenes::QuestBattle; });
        EXPECT_EQ(BattleCharacters(), c.battle);
        EXPECT_EQ(Battle()->Get<int32_t>("play_log_id"), 55);
        EXPECT_EQ(Battle()->Get<int32_t>("quest_id"), 1);
        EXPECT_EQ(Battle()->Get<int32_t>("stage_id"), 1001);
        // The answer carries an object with an "enabled" member; the battle's parameter holds just
        // the bool.
        EXPECT_TRUE(Battle()->Get<bool>("exp_up_item"));
        // The play answer has no quest type, so this value has to come from the client.
        EXPECT_EQ(gametest::U(Battle()->Get<System::String*>("quest_type")), "Main");
        // Only the presence of these keys is checked. "following_friend" is not in the answer at
        // all, yet the battle must still find the key.
        for (const char* key : {"following_friend", "pre_dropped_boxes", "pre_enemy_dropped_contents",
                                "pre_dropped_soul_pieces", "used_buff_items"})
            EXPECT_TRUE(Battle()->Contains(gametest::S(key))) << key;
        // The extra-skill count and the two damage rates go to the static User state and not into
        // the scene's parameter.
        EXPECT_EQ(User::get_CanUseExCount(), 3);
        EXPECT_EQ(User::get_PlayerAttackDamageRate(), 120);
        EXPECT_EQ(User::get_EnemyAttackDamageRate(), 90);
        // The rest concerns the guest alone, so the case whose first character is 101 stops here.
        if (c.battle.front().first != TutorialManager::GuestCharacterId) continue;

        // The guest: master row 10001 at level 1 in the main team, corrections at the initial stats.
        auto* array =
            static_cast<managed::Array<CharacterModel*>*>(Battle()->Get<System::Object*>("characters", nullptr));
        CharacterModel* guest = array->Get()[0];
        EXPECT_EQ(guest->get_Level(), 1);
        EXPECT_EQ(guest->get_Exp(), 0);
        EXPECT_EQ(guest->get_TeamIndex(), 0);
        EXPECT_TRUE(guest->get_IsMainTeam());
        EXPECT_TRUE(guest->get_Visible());
        // Gathered into one vector so that a failure prints all five corrections together.
        const std::vector<int32_t> corrections = {guest->get_CorrectionHp(), guest->get_CorrectionSp(),
                                                  guest->get_CorrectionAtk(), guest->get_CorrectionDef(),
                                                  guest->get_CorrectionCrt()};
        EXPECT_EQ(corrections, (std::vector<int32_t>{1200, 300, 320, 240, 90}));
        // An ASSERT and not an EXPECT, because the next check dereferences the master row.
        ASSERT_NE(guest->get_Master(), nullptr);
        EXPECT_EQ(guest->get_Speed(), guest->get_Master()->get_Speed());
    }
}

// Checks the signup path into the same first quest, with the stage's texts prepared on the way.
TEST_F(TutorialQuestTest, SignupPreparesTheFirstStagesTextsAndStartsTheQuest) {
    Server().Answer("tutorial/quest_play", gameapitest::SignedBody(PlayAnswer(R"({"id":5,"m_character_id":101})")));
    TutorialManager* t = TutorialManager::get_Instance();
    t->EndSignup();
    EXPECT_EQ(t->get_CurrentStep(), TutorialStep::Quest1_1);
    // The texts belong to the stage select's parameter, not the battle's. They are read before any
    // pumping, so EndSignup must have written them by the time it returns.
    auto* p = SceneManager::get_Instance()->GetParameter(Scenes::QuestStageSelect);
    for (const char* key :
         {"quest_title", "quest_progression", "stage_mission1_text", "stage_mission2_text", "stage_mission3_text"}) {
        EXPECT_TRUE(p->Contains(gametest::S(key))) << key;
    }
    // Story 1's normal stage (1001) is of element 1.
    EXPECT_EQ(gametest::U(p->Get<System::String*>("quest_stage_element_sprite_name")), "ch_element_1_m");
    // Carries the flow on to the battle, so that the play request is answered within this test.
    Pump([&] { return Current() == Scenes::QuestBattle; });
}

// Runs EndQuest through its three outcomes: to the next scene, to the caller's callback, and to
// the intro after a failure.
TEST_F(TutorialQuestTest, AFinishedQuestMovesTheStepOnAndAFailedOneRestartsAtTheIntro) {
    struct Case {
        const char* name;
        TutorialStep before;
        bool fails;
        bool callback;
        TutorialStep after;
        Scenes scene;
    };
    // With a callback the step still moves on, but the scene stays None because the caller takes
    // over. In the failed case the step before and after is the same, Quest1_2.
    const Case cases[] = {
        {"first quest", TutorialStep::Quest1_1, false, false, TutorialStep::MyPageToGacha, Scenes::MyPage},
        {"second quest, its callback", TutorialStep::Quest1_2, false, true, TutorialStep::MyPageToTutorialEnd,
         Scenes::None},
        {"failed finish", TutorialStep::Quest1_2, true, false, TutorialStep::Quest1_2, Scenes::Intro},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneManager::ResetForTests();
        ClearPopups();
        if (c.fails) {
            // A code the common handling leaves to the caller.
            Server().Fail("tutorial/quest_finish", 4242, "error_sample");
        } else {
            Server().Answer("tutorial/quest_finish", gameapitest::SignedBody(kQuestFinishAnswer));
        }
        // A scale other than 1 is needed, or the failed case could not show that normal speed was
        // restored.
        MorvaEngine::Time::set_timeScale(0.5f);
        TutorialManager* t = TutorialManager::get_Instance();
        t->set_CurrentStep(c.before);
        // -1 marks a callback that has not run. The answer's total is 100, so any value from 0 up
        // means it was called.
        int32_t finishedCoins = -1;
        // The delegate writes to a local by reference, so it has to run within this pass of the
        // loop; the wait below sees to that.
        auto* onFinished = c.callback ? managed::NewDelegate<TutorialManager::FinishedCallback>(
                                            [&finishedCoins](Vantor::Model::QuestBattleFinishResponse* r) {
                                                finishedCoins = r->get_TotalCoins();
                                            })
                                      : nullptr;
        // The server counts requests across all cases, so each case compares with the count before
        // its own call.
        const size_t before = Server().RequestCount("tutorial/quest_finish");
        t->EndQuest(55, onFinished, managed::New<TutorialManager::EnemyList>(),
                    managed::New<TutorialManager::BossList>(), 12.5f);
        if (c.fails) {
            Pump([&] { return Current() == Scenes::Intro; });
            EXPECT_EQ(MorvaEngine::Time::get_timeScale(), 1.0f);
        } else {
            // The callback case expects the scene None, which already holds before the answer.
            // Waiting for the scene would end at once, so the coins are awaited instead.
            Pump([&] { return c.callback ? finishedCoins >= 0 : Current() == c.scene; });
        }
        // Settling before the count lets a second request, such as a retry, show up as a failure.
        Settle();
        ASSERT_EQ(Server().RequestCount("tutorial/quest_finish"), before + 1);
        std::string result;
        // Walks every request so far and keeps the last match, which is this case's own. The
        // recorded path starts with a slash, unlike the one given to Answer.
        for (const gameapitest::GameRequest& request : Server().Requests()) {
            if (request.raw.path != "/tutorial/quest_finish") continue;
            for (const auto& [name, value] : request.form)
                if (name == "result_json") result = value;
        }
        // The log id passed to EndQuest as the number 55 is sent as a JSON string, hence the
        // quotes.
        EXPECT_NE(result.find(R"("play_log_id":"55")"), std::string::npos) << result;
        EXPECT_EQ(t->get_CurrentStep(), c.after);
        EXPECT_EQ(Current(), c.scene);
        if (c.callback) {
            EXPECT_EQ(finishedCoins, 100);
        }
    }
}

}  // namespace
}  // namespace tutorialrequesttest
