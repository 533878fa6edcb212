// Quest battle requests against the loopback game server, over the sample master data: the rows of the API
// table, the path of each quest kind, the play fields that are sent only when set, the exact result text
// of a finish (theater-only and from the battle's records), and what each answer changes in the shared
// user state, only for a caller with a success callback.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/platform/Platform.h"
#include "game/api/QuestBattleApi.h"
#include "game/api/tests/ApiTestWorld.h"
#include "game/battle/quest/Attack.h"
#include "game/battle/quest/QuestRecords.h"
#include "game/common/MissionManager.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/SimpleRequest.h"
#include "game/common/User.h"
#include "game/common/menus/MenuHeaderController.h"
#include "game/masterdata/records/MBoss.h"
#include "game/masterdata/records/MEnemy.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/masterdata/store/MasterSqliteClient.h"
#include "game/model/CharacterModel.h"
#include "game/model/ItemModel.h"
#include "game/model/MissionItemModel.h"
#include "game/model/PlayerModel.h"
#include "game/model/QuestBattleResponses.h"
#include "game/model/TeamModel.h"
#include "platform/ios/AppEnvironment.h"
#include "platform/managed/Array.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/json/Json.h"
#include "scripting-api/object/GameObject.h"
#include "testsupport/game-api/ApiTable.h"
#include "tools/sample-data/masterdb/MasterDatabase.h"
#include "tools/sample-data/masterdb/MasterTables.h"

namespace apitest {
namespace {
using gametest::S;
using gametest::U;
using Vantor::Common::HTTPResponseWrapper;
using Vantor::Common::User;
using Vantor::Common::Api::QuestBattleApi;
using Vantor::Model::QuestBattleContinueResponse;
using Vantor::Model::QuestBattleFinishResponse;
using Vantor::Model::QuestBattlePlayResponse;
using Vantor::Model::Orvels::MBoss;
using Vantor::Model::Orvels::MEnemy;
using Records = Vantor::Menus::Quest::QuestRecords;

constexpr const char* kTheaterResult =
    R"({"play_log_id":"123","clear":1,"destroyed_enemies":{},"destroyed_bosses":[],"clear_time":0})";

// A play answer the sample master data can read: drops of every kind, one soul piece of category 1
// ("atk"), mission progress, auto mode off by default.
constexpr const char* kPlayAnswer =
    R"({"player":{"id":7,"name":"p"},"play_log_id":55,"quest_id":1,"stage_id":1001,"characters":[{"id":1}],)"
    R"("pre_dropped_boxes":{"block1":{"box1":{"drop_content_type":"coin","content_id":0,"amount":50}}},)"
    R"("pre_enemy_dropped_contents":[{"drop_id":1,"content":{"content_type":"item","content_id":1,"amount":1}}],)"
    R"("pre_dropped_soul_pieces":[1],"used_buff_items":[],"exp_up_item":{"enabled":false},"can_use_ex_count":3,)"
    R"("default_auto_mode_use":0,"player_attack_damage_rate":120,"enemy_attack_damage_rate":90,)"
    R"("mission_free":[{"type":"total_destroy_enemy","parameter":8}],"mission_period":[]})";

class QuestBattleApiTest : public ApiWorldTest {
  protected:
    void SetUp() override {
        ApiWorldTest::SetUp();
        // A home of the test's own with the sample master database in its files folder.
        environment_.SetHomeDirectory(Folder());
        ios::SetAppEnvironment(&environment_);
        Pinwale::IosPlatform::ResetCachedValues();
        std::vector<SampleData::MasterTable> tables;
        std::string error;
        ASSERT_TRUE(SampleData::ReadMasterTables(MORVA_GAME_DESCRIPTIONS_DIR, tables, error)) << error;
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(SampleData::BuildMasterDatabase(tables, bytes, error)) << error;
        const std::string files = Pinwale::Platform::GetPersistentDirectoryPath(System::String::Empty())->ToUTF8();
        masterdatatestWrite(files + "/_master.db", bytes);
        Vantor::Model::Orvels::BaseMasterData::ClearCache();
        Vantor::Database::MasterSqliteClient::ClearFileExists();
        Records::get_Instance()->Reset();
        // Every quest path answers; the tests that read an answer give their own.
        for (const char* kind : {"main", "weekly", "guerrilla", "limited"}) {
            for (const char* request : {"play", "finish", "do_continuation"})
                Server().Answer(std::string(kind) + "_quest/" + request, gameapitest::SignedBody("{}"));
        }
    }
    void TearDown() override {
        User::set_Player(nullptr);
        User::set_Teams(nullptr);
        User::set_Characters(nullptr);
        User::set_Items(nullptr);
        Vantor::Common::MissionManager::get_MissionFreeItems()->Clear();
        Vantor::Model::Orvels::BaseMasterData::ClearCache();
        Vantor::Database::MasterSqliteClient::ClearFileExists();
        ios::SetAppEnvironment(nullptr);
        Pinwale::IosPlatform::ResetCachedValues();
        ApiWorldTest::TearDown();
    }
    static void masterdatatestWrite(const std::string& path, const std::vector<uint8_t>& bytes) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // Sends through `send` and waits until the server has the request; returns it.
    // The requests the server has recorded for the path (the transport counts a request before the
    // game server has decoded it, so the test waits for the decoded one).
    std::vector<gameapitest::GameRequest> RecordedFor(const std::string& path) {
        std::vector<gameapitest::GameRequest> found;
        for (const gameapitest::GameRequest& request : Server().Requests()) {
            if (request.raw.path == "/" + path) found.push_back(request);
        }
        return found;
    }
    // Sends through `send` and waits until the server has the request; returns it (empty when none came).
    template <class F>
    gameapitest::GameRequest SentBy(const std::string& path, F send) {
        const size_t before = RecordedFor(path).size();
        send();
        Pump([&] { return RecordedFor(path).size() > before; });
        const std::vector<gameapitest::GameRequest> found = RecordedFor(path);
        return found.size() > before ? found.back() : gameapitest::GameRequest{};
    }
    static std::vector<std::pair<std::string, std::string>> Fields(const gameapitest::GameRequest& sent) {
        if (sent.form.empty()) return {};
        return {sent.form.begin() + 1, sent.form.end()};
    }
    static QuestBattleApi::IdArray* Ids(std::vector<int32_t> ids) {
        auto* array = QuestBattleApi::IdArray::New(static_cast<int32_t>(ids.size()));
        for (size_t i = 0; i < ids.size(); ++i) (*array)[static_cast<int32_t>(i)] = ids[i];
        return array;
    }
    static MEnemy* Enemy(int32_t id, int32_t level) {
        MEnemy* enemy = MEnemy::LoadFromPK(id)->ShallowCopy();
        enemy->set_Level(level);
        return enemy;
    }

  private:
    ios::RecordingAppEnvironment environment_;
};

TEST_F(QuestBattleApiTest, TableRowsSendTheirFieldsToTheKindsPathAndDeliverTheRecord) {
    struct Expected {
        const char* operation;
        std::vector<std::pair<std::string, std::string>> values;
        const char* record;
    };
    const Expected expected[] = {
        {"GetQuestBattlePlay",
         {{"quest_id", "1"},
          {"team_id", "1"},
          {"level", "0"},
          {"ap_product_id", "5"},
          {"use_buff_items", "3,8"},
          {"follow_friend_id", "900001"}},
         "play log 55"},
        {"GetQuestBattleFinish", {{"result_json", kTheaterResult}}, "coins 100"},
        {"RequestContinue", {{"play_log_id", "123"}}, "player 7"},
    };
    size_t walked = 0;
    for (const gameapitest::ApiRow& row : gameapitest::ApiTable()) {
        if (std::string(row.className) != "QuestBattleApi") continue;
        SCOPED_TRACE(std::string(row.operation) + "(" + row.arguments + ")");
        ASSERT_LT(walked, std::size(expected));
        const Expected& want = expected[walked++];
        ASSERT_STREQ(row.operation, want.operation);
        const gameapitest::ApiOutcome outcome = SendAnswered(row);
        EXPECT_EQ(outcome.successes, 1);
        EXPECT_EQ(outcome.errorCodes, std::vector<int>{});
        EXPECT_EQ(outcome.record, want.record);
        const gameapitest::GameRequest sent = Server().Requests().back();
        EXPECT_EQ(sent.raw.path, std::string("/") + row.path);
        EXPECT_TRUE(sent.signatureValid);
        EXPECT_EQ(sent.form.front().first, "XXX");
        EXPECT_EQ(Fields(sent), want.values);
        std::vector<std::string> names;
        for (const auto& field : Fields(sent)) names.push_back(field.first);
        EXPECT_EQ(names, std::vector<std::string>(row.fields.begin(), row.fields.end()));
    }
    EXPECT_EQ(walked, std::size(expected));
}

TEST_F(QuestBattleApiTest, OnlyTheExactKindNamesLeaveTheMainQuestPaths) {
    struct Case {
        const char* questType;  // null: none
        const char* prefix;
    };
    const Case cases[] = {{"Weekly", "weekly"}, {"Guerrilla", "guerrilla"}, {"Limited", "limited"},
                          {"weekly", "main"},   {"Main", "main"},           {"", "main"},
                          {nullptr, "main"},    {"LIMITED", "main"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.questType ? c.questType : "null");
        System::String* type = c.questType ? S(c.questType) : nullptr;
        const std::string prefix = std::string(c.prefix) + "_quest/";
        auto* play = managed::New<QuestBattleApi>();
        EXPECT_EQ(
            SentBy(prefix + "play", [&] { play->GetQuestBattlePlay(nullptr, nullptr, 1, 1, 0, Ids({}), -1, type, 0); })
                .raw.path,
            "/" + prefix + "play");
        EXPECT_TRUE(play->loading);
        auto* finish = managed::New<QuestBattleApi>();
        EXPECT_EQ(
            SentBy(prefix + "finish",
                   [&] { finish->GetQuestBattleFinish(nullptr, nullptr, 1, false, nullptr, nullptr, 0, type, true); })
                .raw.path,
            "/" + prefix + "finish");
        EXPECT_FALSE(finish->loading) << "the finish shows no loading indicator";
        auto* resume = managed::New<QuestBattleApi>();
        EXPECT_EQ(
            SentBy(prefix + "do_continuation", [&] { resume->RequestContinue(nullptr, nullptr, 1, type); }).raw.path,
            "/" + prefix + "do_continuation");
        EXPECT_TRUE(resume->loading);
        Settle();
    }
}

TEST_F(QuestBattleApiTest, PlayFieldsAreSentOnlyWhenSet) {
    using FieldList = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        const char* name;
        std::vector<int32_t> buffs;
        bool nullBuffs;
        int32_t friendId;
        int32_t product;
        FieldList extra;  // after quest, team and level
    };
    const Case cases[] = {
        {"nothing set", {}, false, -1, 0, {}},
        {"no array", {}, true, -1, -1, {}},
        {"friend 0 is a friend", {}, false, 0, 0, {{"follow_friend_id", "0"}}},
        {"one buff", {7}, false, -1, 0, {{"use_buff_items", "7"}}},
        {"all, in order",
         {3, 8},
         false,
         900002,
         2,
         {{"ap_product_id", "2"}, {"use_buff_items", "3,8"}, {"follow_friend_id", "900002"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const gameapitest::GameRequest sent = SentBy("main_quest/play", [&] {
            managed::New<QuestBattleApi>()->GetQuestBattlePlay(
                nullptr, nullptr, 12, 3, 2, c.nullBuffs ? nullptr : Ids(c.buffs), c.friendId, S("Main"), c.product);
        });
        FieldList want = {{"quest_id", "12"}, {"team_id", "3"}, {"level", "2"}};
        want.insert(want.end(), c.extra.begin(), c.extra.end());
        EXPECT_EQ(Fields(sent), want);
    }
}

TEST_F(QuestBattleApiTest, FinishResultCountsDefeatsAndReadsTheBattleRecords) {
    Records* records = Records::get_Instance();
    records->AddDestroyedBox(S("block1"), S("box2"));
    records->AddItem(1);
    records->ChangePlayerChara();
    records->DeadFriendChara();
    records->HitEnemyAttackToPlayer(40, false);
    records->UsePlayerAttack(Vantor::Games::QuestBattle::Battle::AttackButtonType::Ex);
    records->SetComboCount(12);
    records->SetDamageMaxToEnemy(900);

    auto* enemies = managed::New<QuestBattleApi::EnemyList>();
    for (int32_t level : {3, 3, 5}) enemies->Add(Enemy(1, level));
    auto* bosses = managed::New<QuestBattleApi::BossList>();
    bosses->Add(MBoss::LoadFromPK(1001));
    bosses->Add(MBoss::LoadFromPK(1001));
    const std::string text = U(
        managed::json::WriteString(QuestBattleApi::CreateQuestFinishParameter(123, false, enemies, bosses, 12.3456f)));
    EXPECT_EQ(
        text,
        R"({"play_log_id":"123","clear":0,"destroyed_enemies":{"1":{"3":2,"5":1}},"destroyed_bosses":[1001,1001],)"
        R"("clear_time":12346,"dropped_boxes":{"block1":{"box2":1}},"enemy_dropped_ids":[1],)"
        R"("dropped_soul_pieces":[],"change_sub_character":1,"auto_battle":0,"no_bad_status":1,)"
        R"("no_character_defeated":1,"no_following_friend_defeated":0,"received_damage":40,"last_attack_ex":1,)"
        R"("boss_attack_dodge":1,"use_ex_attack":1,"combo_max":12,"damage_max":900})");

    records->Reset();
    records->HitEnemyAttackToPlayer(5, true);
    records->UsePlayerAttack(Vantor::Games::QuestBattle::Battle::AttackButtonType::Normal);
    const std::string empty = U(managed::json::WriteString(QuestBattleApi::CreateQuestFinishParameter(
        7, true, managed::New<QuestBattleApi::EnemyList>(), managed::New<QuestBattleApi::BossList>(), 0)));
    EXPECT_NE(empty.find(R"("destroyed_enemies":{},"destroyed_bosses":[],"clear_time":0,)"), std::string::npos)
        << empty;
    EXPECT_NE(empty.find(R"("last_attack_ex":0,"boss_attack_dodge":0,"use_ex_attack":0,)"), std::string::npos) << empty;

    // Outside a theater-only finish the lists are required: a missing one raises, and nothing is sent.
    for (const auto& lists : {std::pair{enemies, static_cast<QuestBattleApi::BossList*>(nullptr)},
                              std::pair{static_cast<QuestBattleApi::EnemyList*>(nullptr), bosses}}) {
        System::Exception* raised = managed::CatchManaged(
            [&] { QuestBattleApi::CreateQuestFinishParameter(1, true, lists.first, lists.second, 1.0f); });
        ASSERT_NE(raised, nullptr);
        EXPECT_EQ(raised->GetClass()->GetFullName(), "System.NullReferenceException");
    }
    EXPECT_NE(managed::CatchManaged([] { QuestBattleApi::ParseQuestBattleFinishResponse(nullptr); }), nullptr);

    // The theater-only literal whatever the lists and time hold; otherwise the records' result.
    const gameapitest::GameRequest theater = SentBy("main_quest/finish", [&] {
        managed::New<QuestBattleApi>()->GetQuestBattleFinish(nullptr, nullptr, 123, true, enemies, bosses, 9.5f,
                                                             S("Main"), true);
    });
    EXPECT_EQ(theater.Field("result_json"), kTheaterResult);
    const gameapitest::GameRequest battle = SentBy("main_quest/finish", [&] {
        managed::New<QuestBattleApi>()->GetQuestBattleFinish(nullptr, nullptr, 123, false, enemies, bosses, 12.3456f,
                                                             S("Main"), false);
    });
    EXPECT_EQ(battle.Field("result_json").substr(0, 120), text.substr(0, 120));
}

TEST_F(QuestBattleApiTest, PlaySuccessFillsTheUserStateForACallerWithACallback) {
    auto* prefab = managed::New<MorvaEngine::GameObject>(S("Mission"));
    prefab->AddComponent<Vantor::Common::MissionManager>();
    ServeResource("Default/Prefabs/Common/Mission", prefab);
    auto* mission = managed::New<Vantor::Model::MissionItemModel>();
    mission->MissionId = 1;
    mission->MissionType = S("total_destroy_enemy");
    mission->Parameter = 10;
    Vantor::Common::MissionManager::get_MissionFreeItems()->Add(mission);
    Vantor::Common::PlayerPrefsManager::SetBool(S("default_auto_mode_is_true"), true);
    Server().Answer("main_quest/play", gameapitest::SignedBody(kPlayAnswer));

    // Without a callback the answer is ignored entirely.
    auto* ignored = managed::New<QuestBattleApi>();
    SentBy("main_quest/play",
           [&] { ignored->GetQuestBattlePlay(nullptr, nullptr, 1, 1, 0, Ids({}), -1, S("Main"), 0); });
    Settle();
    EXPECT_EQ(U(ignored->get_QuestBattleStartJson()), "");
    EXPECT_EQ(User::get_Player(), nullptr);
    EXPECT_TRUE(Vantor::Common::PlayerPrefsManager::GetBool(S("default_auto_mode_is_true"), false));

    User::set_CanUseExCount(0);
    // The quest screens show the menu header, whose buff total the start sets back.
    auto* header = managed::New<MorvaEngine::GameObject>(S("MenuHeader"))
                       ->AddComponent<Vantor::Menus::Common::MenuHeaderController>();
    header->set_BuffItemTotalPurchase(40);
    auto* api = managed::New<QuestBattleApi>();
    QuestBattlePlayResponse* received = nullptr;
    std::string storedAtCallback;
    auto* success = managed::NewDelegate<QuestBattleApi::PlayCallback>([&](QuestBattlePlayResponse* response) {
        received = response;
        storedAtCallback = U(api->get_QuestBattleStartJson());
    });
    api->GetQuestBattlePlay(success, nullptr, 1, 1, 0, Ids({}), -1, S("Main"), 0);
    Pump([&] { return received != nullptr; });
    EXPECT_EQ(storedAtCallback, kPlayAnswer) << "the text is kept exactly as received";
    EXPECT_EQ(received->get_PlayLogId(), 55);
    EXPECT_EQ(received->get_PreDroppedSoulpieces()->get_Item(0).Attribute, Vantor::Common::CharacterElementType::Atk);
    ASSERT_NE(User::get_Player(), nullptr);
    EXPECT_EQ(User::get_Player()->get_Id(), 7);
    EXPECT_EQ(User::get_CanUseExCount(), 3);
    EXPECT_EQ(User::get_PlayerAttackDamageRate(), 120);
    EXPECT_EQ(User::get_EnemyAttackDamageRate(), 90);
    EXPECT_FALSE(Vantor::Common::PlayerPrefsManager::GetBool(S("default_auto_mode_is_true"), true));
    EXPECT_EQ(header->get_BuffItemTotalPurchase(), 0);
    // The mission manager read the answer's progress.
    auto* manager = Vantor::Common::MissionManager::get_Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->get_UnachievedMissions()->ContainsKey(S("total_destroy_enemy")));

    // An answer the record cannot be built from keeps the stored text and reaches onError as malformed.
    Server().Answer("main_quest/play", gameapitest::SignedBody(R"({"player":{"id":8}})"));
    std::vector<int> codes;
    auto* errors = managed::NewDelegate<QuestBattleApi::ErrorCallback>(
        [&](HTTPResponseWrapper* response) { codes.push_back(response->get_ErrorCode()); });
    auto* failing = managed::New<QuestBattleApi>();
    failing->GetQuestBattlePlay(success, errors, 1, 1, 0, Ids({}), -1, S("Main"), 0);
    Pump([&] { return !codes.empty(); });
    EXPECT_EQ(codes, std::vector<int>{0});
    EXPECT_EQ(U(failing->get_QuestBattleStartJson()), R"({"player":{"id":8}})");
    EXPECT_EQ(User::get_Player()->get_Id(), 7);
}

TEST_F(QuestBattleApiTest, FinishReplacesOnlyTheListsItsAnswerCarries) {
    auto* teams = managed::New<User::TeamList>();
    teams->Add(managed::New<Vantor::Model::TeamModel>());
    User::set_Teams(teams);
    auto* characters = managed::New<User::CharacterList>();
    User::set_Characters(characters);
    auto* items = managed::New<User::ItemList>();
    User::set_Items(items);

    const std::string bare = R"({"clear_time":{"time":83500},"player":{"id":3},"quest_id":1})";
    Server().Answer("main_quest/finish", gameapitest::SignedBody(bare));
    QuestBattleFinishResponse* finish = nullptr;
    auto* done =
        managed::NewDelegate<QuestBattleApi::FinishCallback>([&](QuestBattleFinishResponse* r) { finish = r; });
    managed::New<QuestBattleApi>()->GetQuestBattleFinish(done, nullptr, 55, true, nullptr, nullptr, 0, S("Main"), true);
    Pump([&] { return finish != nullptr; });
    EXPECT_EQ(U(finish->get_StageNumber()), "1-1-1");
    EXPECT_FLOAT_EQ(finish->get_ClearTime().Time, 83.5f);
    EXPECT_EQ(User::get_Player()->get_Id(), 3);
    EXPECT_EQ(User::get_Teams(), teams) << "an answer without teams keeps the player's teams";
    EXPECT_EQ(User::get_Characters(), characters);
    EXPECT_EQ(User::get_Items(), items);

    Server().Answer(
        "main_quest/finish",
        gameapitest::SignedBody(R"({"clear_time":{},"player":{"id":4},"teams":[],"characters":[],"items":[]})"));
    finish = nullptr;
    managed::New<QuestBattleApi>()->GetQuestBattleFinish(done, nullptr, 55, true, nullptr, nullptr, 0, S("Main"), true);
    Pump([&] { return finish != nullptr; });
    EXPECT_EQ(User::get_Teams()->Count(), 0);
    EXPECT_NE(User::get_Characters(), characters);
    EXPECT_EQ(User::get_Items()->Count(), 0);

    Server().Answer("main_quest/do_continuation", gameapitest::SignedBody(R"({"player":{"id":5}})"));
    QuestBattleContinueResponse* continued = nullptr;
    auto* again =
        managed::NewDelegate<QuestBattleApi::ContinueCallback>([&](QuestBattleContinueResponse* r) { continued = r; });
    managed::New<QuestBattleApi>()->RequestContinue(again, nullptr, 55, nullptr);
    Pump([&] { return continued != nullptr; });
    EXPECT_EQ(User::get_Player()->get_Id(), 5);
}

}  // namespace
}  // namespace apitest
