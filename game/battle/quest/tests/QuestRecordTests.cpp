// Quest play records: what the reports add up to, the movement rule, the snapshot's keys and nesting,
// reading a snapshot back, and hostile snapshots refused whole without touching the records.
#include <gtest/gtest.h>

#include <string>

#include "game/api/JsonReader.h"
#include "game/battle/quest/Attack.h"
#include "game/battle/quest/QuestRecords.h"
#include "game/battle/result/ResultGridItems.h"
#include "game/common/MissionManager.h"
#include "game/masterdata/records/MBoss.h"
#include "game/masterdata/records/MEnemy.h"
#include "game/masterdata/records/MItemSoulPieceCategory.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "game/model/MissionItemModel.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "tools/sample-data/masterdb/MasterTables.h"

namespace battlequestrecordtest {
namespace {
using namespace Vantor::Menus::Quest;
using gametest::S;
using gametest::U;
using masterdatatest::Thrown;
using Vantor::Games::QuestBattle::Battle::AttackButtonType;
using Vantor::Games::QuestBattle::Result::GridItem::ResultPresentItemModel;
using Vantor::Model::RewardContentType;

// The records are one shared object, so each test resets it first. This fixture has no master
// data; cases that load enemies or bosses by id use the second fixture below.
class QuestRecordTest : public gametest::GameWorldTest {
  protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        records = QuestRecords::get_Instance();
        records->Reset();
    }
    QuestRecords* records = nullptr;
};

TEST_F(QuestRecordTest, ReportsAddUp) {
    EXPECT_EQ(QuestRecords::get_Instance(), records);
    records->SetComboCount(8);
    records->SetComboCount(5);
    EXPECT_EQ(records->get_ComboMax(), 8);
    records->SetDamageMaxToEnemy(40);
    records->SetDamageMaxToEnemy(12);
    EXPECT_EQ(records->get_DamageMaxToEnemey(), 40);
    // The second argument marks a hit by the boss. Such a hit counts in both sums: 10 + 7 = 17 in
    // total, of which 7 from the boss.
    records->HitEnemyAttackToPlayer(10, false);
    records->HitEnemyAttackToPlayer(7, true);
    EXPECT_EQ(records->get_DamagePlayerTotal(), 17);
    EXPECT_EQ(records->get_DamagePlayerTotalFromBoss(), 7);

    struct Use {
        AttackButtonType button;
        int normal, sp, ex;
    };
    // The counts run on from row to row. SP2 and SP3 share one counter, so it reaches 2. The last
    // row is a value outside the named buttons: it is remembered as the last attack but raises no
    // counter.
    for (const Use& u :
         {Use{AttackButtonType::Normal, 1, 0, 0}, Use{AttackButtonType::SP2, 1, 1, 0},
          Use{AttackButtonType::SP3, 1, 2, 0}, Use{AttackButtonType::Ex, 1, 2, 1}, Use{AttackButtonType(9), 1, 2, 1}}) {
        records->UsePlayerAttack(u.button);
        EXPECT_EQ(records->get_LastAttackType(), u.button);
        EXPECT_EQ(records->get_CountNormalAttack(), u.normal);
        EXPECT_EQ(records->get_CountSpAttack(), u.sp);
        EXPECT_EQ(records->get_CountExAttack(), u.ex);
    }

    Frame(1.0 / 60.0);                     // the movement rule reads the frame's delta time
    // The height is left out: the length of (0.03, 0.04) is 0.05, and a sixtieth of that is about
    // 0.0008, so the step is dropped.
    records->Movement({0.03f, 5, 0.04f});  // 0.05 x 1/60 is below 0.001
    EXPECT_EQ(records->get_MovementDistance(), 0.0f);
    // The length 5 over a sixtieth of a second is about 0.083 and passes the limit. What is added
    // is the full 5, so the frame time decides only whether a movement counts, not how much.
    records->Movement({3, 0, 4});
    EXPECT_EQ(records->get_MovementDistance(), 5.0f);

    records->ChangedBadStatus();
    records->DeadFriendChara();
    EXPECT_FALSE(records->get_Rsp_no_bad_status());
    // A fallen friend clears only the friend's flag; the flag for the player's own characters
    // stays true. These flags start out true and Reset sets them back to true, unlike the
    // counters, which go to zero.
    EXPECT_TRUE(records->get_Rsp_no_character_defeated());
    EXPECT_FALSE(records->get_Rsp_no_following_friend_defeated());
    records->Reset();
    EXPECT_TRUE(records->get_Rsp_no_bad_status());
    EXPECT_EQ(records->get_ComboMax(), 0);
    EXPECT_EQ(records->get_GetItems()->Count(), 0);
}

TEST_F(QuestRecordTest, ReportsCountTowardTheUnfinishedMissionsOfTheirKind) {
    using Vantor::Common::MissionManager;
    auto* prefab = managed::New<MorvaEngine::GameObject>(S("Mission"));
    prefab->AddComponent<MissionManager>();
    // The mission manager is loaded from this resource path, so the prefab has to be served before
    // get_Instance is called.
    ServeResource("Default/Prefabs/Common/Mission", prefab);
    int id = 0;
    for (const char* type :
         {"total_destroy_enemy", "total_destroy_boss", "quest_auto_battle_first", "total_soul_piece_small"}) {
        auto* mission = managed::New<Vantor::Model::MissionItemModel>();
        // The ids 1 to 4 follow the order of the types above, so a queue text such as "12" reads
        // as the enemy mission followed by the boss mission.
        mission->MissionId = ++id;
        mission->MissionType = S(type);
        mission->Parameter = 3;
        MissionManager::get_MissionFreeItems()->Add(mission);
    }
    MissionManager* missions = MissionManager::get_Instance();
    ASSERT_NE(missions, nullptr);
    // The parameters here are the progress so far, against a goal of 3 in each mission. The enemy
    // mission stands at 1 and needs two more; the other three stand at 2 and need one.
    missions->SetUnachievedMissions(managed::New<Vantor::Common::Api::JsonReader>(S(
        R"({"mission_free":[{"type":"total_destroy_enemy","parameter":1},{"type":"total_destroy_boss","parameter":2},)"
        R"({"type":"quest_auto_battle_first","parameter":2},{"type":"total_soul_piece_small","parameter":2}]})")));
    auto queued = [&] {
        std::string ids;
        for (int32_t i = 0; i < missions->get_AchievedMissionItems()->Count(); ++i)
            ids += std::to_string((*missions->get_AchievedMissionItems())[i]->MissionId);
        return ids;
    };
    // A null enemy still counts toward the mission, which goes from 1 to 2 and is not yet reached.
    // The boss below adds one to each kind, taking both to 3 and queueing both at once.
    records->AddDefeatedEnemie(nullptr);
    EXPECT_EQ(queued(), "");
    records->AddDefeatedBoss(nullptr);  // an enemy and a boss
    EXPECT_EQ(queued(), "12");
    records->IncrementAutoModeCount();
    EXPECT_EQ(queued(), "123");
    records->AddDroppedSoulPieces(
        managed::New<Vantor::Model::Orvels::MItemSoulPieceCategory>(7, 107, S("atk"), S("LARGE")));
    EXPECT_EQ(queued(), "123") << "a large piece counts for the large kind only";
    records->AddDroppedSoulPieces(
        managed::New<Vantor::Model::Orvels::MItemSoulPieceCategory>(1, 101, S("hp"), S("SMALL")));
    EXPECT_EQ(queued(), "1234");
    // Both pieces are in the list: the size decides which mission a piece counts for, not whether
    // it is recorded.
    EXPECT_EQ(records->get_DroppedSoulPiecesList()->Count(), 2);
    // The mission list is static, so the four missions are taken out again for the tests that
    // follow.
    MissionManager::get_MissionFreeItems()->Clear();
}

TEST_F(QuestRecordTest, EmptyRecordsWriteEmptyListsAndObjectsInKeyOrder) {
    // The whole text is compared, so this pins the order of the keys as well as their defaults. A
    // new or moved key in ToJson has to be entered here too. The defeated enemies are written as
    // an object even when empty, the bosses as a list.
    EXPECT_EQ(U(records->ToJson()),
              R"({"current_block_index":0,"get_coins":0,"game_start_time":0,"game_end_time":0,"is_stage_clear":false,)"
              R"("combo_max":0,"damage_max":0,"damage_player_total":0,"damage_player_total_from_boss":0,)"
              R"("damage_enemy_total":0,"last_attack_type":0,"movement_distance":0,"count_dash":0,)"
              R"("count_normal_attack":0,"count_sp_attack":0,"count_ex_attack":0,"count_player_change":0,)"
              R"("cleared_time":0,"quest_battle_snapshot_time":0,"auto_mode_count":0,"get_items":[],)"
              R"("dropped_soul_pieces":[],"dropped_box_records":{},"temp_dropped_items":{},"defeated_enemies":{},)"
              R"("defeated_bosses":[]})");
}

TEST_F(QuestRecordTest, ASnapshotReadsBackToTheSameRecords) {
    records->MoveNextBlock();
    records->MoveNextBlock();
    records->UpdateQuestBattleClearedTime(12.5f);
    // Takes over the cleared time as it stands, 12.5. The update after it must not reach the
    // stored snapshot time, which is checked as 12.5 once the text has been read back.
    records->SetQuestBattleSnapshotTime();
    records->UpdateQuestBattleClearedTime(0.25f);
    records->FinishQuest(true);
    records->SetComboCount(31);
    records->UsePlayerAttack(AttackButtonType::SP2);
    records->IncrementCountDash();
    records->AddItem(3);
    records->AddItem(101);
    records->AddDestroyedBox(S("Block_01"), S("Box_a"));
    records->AddDestroyedBox(S("Block_01"), S("Box_b"));
    // The same box name in a second block has to be kept apart from the first, so boxes are
    // grouped under their block and not by name alone.
    records->AddDestroyedBox(S("Block_02"), S("Box_a"));
    auto* coin = managed::New<ResultPresentItemModel>();
    coin->ContentType = RewardContentType::Coin;
    coin->Amount = 250;
    records->AddTempDroppedItems(coin);
    // The bad status and the auto time are set on purpose although the snapshot does not carry
    // them: after reading back they must show the values left by Reset.
    records->ChangedBadStatus();
    records->AddAutoTime(4);

    const std::string snapshot = U(records->ToJson());
    EXPECT_NE(snapshot.find(R"("dropped_box_records":{"Block_01":{"Box_a":1,"Box_b":1},"Block_02":{"Box_a":1}})"),
              std::string::npos);
    EXPECT_NE(snapshot.find(R"("temp_dropped_items":{"0":{"content_id":0,"content_type":3,"amount":250,"size":0}})"),
              std::string::npos);

    records->Reset();  // the battle resets before it resumes
    EXPECT_EQ(records->CreateFromJson(S(snapshot.c_str())), records);
    // Writing the restored records again must give the identical text, which covers every key of
    // the snapshot, including those without a check of their own below.
    EXPECT_EQ(U(records->ToJson()), snapshot);
    EXPECT_EQ(records->get_CurrentBlockIndex(), 2);
    EXPECT_EQ(records->get_QuestBattleSnapshotTime(), 12.5f);
    EXPECT_EQ(records->get_LastAttackType(), AttackButtonType::SP2);
    EXPECT_TRUE(records->get_IsStageClear());
    EXPECT_EQ(records->GetDestroyedBoxDict()->Count(), 2);
    ASSERT_EQ(records->GetTempDroppedItems()->Count(), 1);
    EXPECT_EQ(records->GetTempDroppedItems()->get_Item(0)->Amount, 250);
    EXPECT_TRUE(records->get_Rsp_no_bad_status());  // not part of the snapshot
    EXPECT_EQ(records->get_CountAutoTime(), 0.0f);

    // Missing keys read as zero and empty.
    records->CreateFromJson(S(R"({"combo_max":4})"));
    EXPECT_EQ(records->get_ComboMax(), 4);
    EXPECT_EQ(records->get_MovementDistance(), 0.0f);
    EXPECT_EQ(records->get_GetItems()->Count(), 0);
    EXPECT_EQ(records->GetDestroyedBoxDict()->Count(), 0);
}

TEST_F(QuestRecordTest, HostileSnapshotsChangeNothing) {
    // Marker values: if a refused text had been applied even in part, the combo or the item count
    // would differ afterwards.
    records->SetComboCount(9);
    records->AddItem(7);
    // Each text breaks one expectation: the outer shape, the type of a value, a fraction where a
    // whole number belongs, a key that is no number, or a count out of range. In [1,"x"] the first
    // item is valid, yet it must not be kept when the second fails.
    const char* hostile[] = {
        "",
        "[1,2]",
        R"({"combo_max":"many"})",
        R"({"combo_max":{}})",
        R"({"is_stage_clear":[true]})",
        R"({"get_items":{"a":1}})",
        R"({"get_items":[1,"x"]})",
        R"({"get_items":[1.5]})",
        R"({"dropped_box_records":{"b":[1]}})",
        R"({"dropped_box_records":{"b":{"x":"one"}}})",
        R"({"temp_dropped_items":{"0":5}})",
        R"({"temp_dropped_items":{"0":{"content_id":1}}})",
        R"({"defeated_enemies":{"1001":{"5":-1}}})",
        R"({"defeated_enemies":{"1001":{"5":2.5}}})",
        R"({"defeated_enemies":{"x":{"5":1}}})",
        R"({"defeated_enemies":{"1001":{"lv":1}}})",
        R"({"defeated_enemies":{"1001":3}})",
        R"({"defeated_enemies":{"1001":{"5":6000},"1002":{"5":4001}}})",
        R"({"defeated_enemies":{"1001":{"5":2147483647}}})",
        R"({"defeated_bosses":[null]})",
    };
    for (const char* text : hostile) {
        SCOPED_TRACE(text);
        // Thrown gives the exception's text and an empty string when nothing was thrown, so "not
        // empty" means the snapshot was refused.
        EXPECT_NE(Thrown([&] { records->CreateFromJson(S(text)); }), "");
        EXPECT_EQ(records->get_ComboMax(), 9);
        EXPECT_EQ(records->get_GetItems()->Count(), 1);
    }
    EXPECT_EQ(Thrown([&] { records->CreateFromJson(nullptr); }),
              "System.NullReferenceException: Object reference not set to an instance of an object");
}

class QuestRecordMasterTest : public masterdatatest::MasterGameWorldTest {
  protected:
    void SetUp() override {
        MasterGameWorldTest::SetUp();
        std::vector<SampleData::MasterTable> tables;
        std::string error;
        ASSERT_TRUE(SampleData::ReadMasterTables(MORVA_GAME_DESCRIPTIONS_DIR, tables, error)) << error;
        // The database has to be written before any record is loaded by id. The assertion above
        // leaves SetUp when the descriptions cannot be read, and the test body is then skipped.
        WriteMasterDatabase(tables);
        records = QuestRecords::get_Instance();
        records->Reset();
    }
    QuestRecords* records = nullptr;
};

TEST_F(QuestRecordMasterTest, EnemiesAreGroupedByIdAndLevelAndReadBackOnePerRecord) {
    using Vantor::Model::Orvels::MBoss;
    using Vantor::Model::Orvels::MEnemy;
    for (int level : {5, 7, 5}) {
        // The loaded record is copied before its level is changed, so the level goes into the copy
        // and the loaded one keeps its own for later lookups of the same id.
        MEnemy* enemy = MEnemy::LoadFromPK(2)->ShallowCopy();
        enemy->set_Level(level);
        records->AddDefeatedEnemie(enemy);
    }
    records->AddDefeatedEnemie(MEnemy::LoadFromPK(1));
    records->AddDefeatedBoss(MBoss::LoadFromPK(1001));
    const std::string snapshot = U(records->ToJson());
    // Groups are written in the order of first appearance: id 2 before id 1, level 5 before level
    // 7. The levels 5, 7, 5 become "5":2 and "7":1. The boss appears only under the bosses and
    // adds no entry to the enemies.
    EXPECT_NE(snapshot.find(R"("defeated_enemies":{"2":{"5":2,"7":1},"1":{"0":1}},"defeated_bosses":[1001]})"),
              std::string::npos)
        << snapshot;

    records->Reset();
    // Empties the log first, so that the entries read by position below are the ones written while
    // the snapshot is read.
    TakeEngineLog();
    records->CreateFromJson(S(snapshot.c_str()));
    auto* enemies = records->get_DefeatedEnemies();
    // Two of level 5, one of level 7 and the single enemy 1 make four. They come back group by
    // group, as 5, 5, 7 and not in the 5, 7, 5 of the defeats; the rewritten text is the same all
    // the same.
    ASSERT_EQ(enemies->Count(), 4);
    EXPECT_EQ(enemies->get_Item(0)->get_Level(), 5);
    EXPECT_EQ(enemies->get_Item(1)->get_Level(), 5);
    EXPECT_NE(enemies->get_Item(0), enemies->get_Item(1));  // a record per count
    EXPECT_EQ(enemies->get_Item(2)->get_Level(), 7);
    EXPECT_EQ(enemies->get_Item(3)->get_Id(), 1);
    ASSERT_EQ(records->get_DefeatedBosses()->Count(), 1);
    EXPECT_EQ(records->get_DefeatedBosses()->get_Item(0)->get_Id(), 1001);
    EXPECT_EQ(U(records->ToJson()), snapshot);
    const std::vector<std::string> log = TakeEngineLog();
    // Stops the test before the log is indexed if too few lines were written.
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[0], "id:2");
    EXPECT_EQ(log[1], "level:5");
    EXPECT_EQ(log[2], "count:2");

    // Well-formed texts whose ids the master data does not know. They are refused as a whole too,
    // and the four enemies read before stay in place.
    for (const char* unknown : {R"({"defeated_enemies":{"424242":{"1":1}}})", R"({"defeated_bosses":[424242]})"}) {
        SCOPED_TRACE(unknown);
        EXPECT_NE(Thrown([&] { records->CreateFromJson(S(unknown)); }), "");
        EXPECT_EQ(records->get_DefeatedEnemies()->Count(), 4);
    }
}

}  // namespace
}  // namespace battlequestrecordtest
