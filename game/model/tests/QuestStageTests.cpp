// Quest stages over a test master database: a single stage and a batch built from the same rows, the
// block layout (groups, bosses, boxes, events, barricades) with its slot limits and failures, the
// block sequence, the one-query-per-table batch, the main quest's stage binding and the quest kinds.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "game/masterdata/records/MBoss.h"
#include "game/masterdata/records/MBossAi.h"
#include "game/masterdata/records/MCharacterTheater.h"
#include "game/masterdata/records/MEnemy.h"
#include "game/masterdata/records/MMainQuest.h"
#include "game/masterdata/records/MMapModel.h"
#include "game/masterdata/records/MQuestBlock.h"
#include "game/masterdata/records/MQuestBlockAssignment.h"
#include "game/masterdata/records/MQuestBlockEvent.h"
#include "game/masterdata/records/MQuestBoxModel.h"
#include "game/masterdata/records/MQuestStage.h"
#include "game/masterdata/records/MRawImage.h"
#include "game/masterdata/records/MStageMission.h"
#include "game/masterdata/store/MConstant.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/model/QuestBlockObjects.h"
#include "game/model/QuestStage.h"
#include "game/model/tests/ModelTestWorld.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"

namespace queststagetest {
namespace {
using masterdatatest::Thrown;
using modeltest::Cells;
using modeltest::MasterTable;
using namespace Vantor::Model;
using namespace Vantor::Model::Orvels;
using IntList = System::Collections::Generic::List<int32_t>;

// The described table with these rows; a cell a row leaves out is NULL.
MasterTable Table(const std::string& name, const std::vector<Cells>& rows) {
    // The sample supplies the column names and their order, and its rows are dropped so that a
    // test sees just the rows it lists. The order matters later: tests that edit a finished table
    // take row[0] for the id.
    MasterTable table = modeltest::SampleTable(name);
    table.rows.clear();
    for (const Cells& cells : rows) {
        std::vector<modeltest::Cell> row;
        // Walking the columns rather than the cells puts the values in table order whatever order
        // the map has. A cell whose key matches no column is dropped without an error, so a
        // misspelt column name shows up as NULL in the database.
        for (const auto& column : table.columns) {
            auto it = cells.find(column.name);
            row.push_back(it == cells.end() ? modeltest::kNull : it->second);
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}

// The four structure limits the stage builder reads. Box points (3) and bosses (2) stay fixed,
// while the two parameters let a test cut the stage's block slots and a block's spawn points.
// StageTables keeps this table first, because the limits test edits it as tables[0].
MasterTable Constants(int maxBlocks, int maxSpawnPoints) {
    return Table("m_constant", {{{"id", "quest.stage.max_blocks"}, {"value", std::to_string(maxBlocks)}},
                                {{"id", "quest.block.max_spwn_point"}, {"value", std::to_string(maxSpawnPoints)}},
                                {{"id", "quest.block.max_box_point"}, {"value", "3"}},
                                {{"id", "quest.block.max_bosses"}, {"value", "2"}}});
}

// One stage row. The caller must pass three missions and four theaters, as they are indexed
// without a check; blocks may be shorter than the slots. The theaters run in play order: before
// the action, before boss 1, before boss 2, result. exp and coin are percentages, so 150 reads
// back as 1.5.
Cells Stage(int id, std::vector<const char*> blocks, std::vector<int> missions, std::vector<int> theaters, int exp,
            int coin) {
    Cells c{{"id", std::to_string(id)},
            {"stage_type", "mix_boss_small"},
            {"m_stage_mission_id1", std::to_string(missions[0])},
            {"m_stage_mission_id2", std::to_string(missions[1])},
            {"m_stage_mission_id3", std::to_string(missions[2])},
            {"m_character_theater_id_before_action", std::to_string(theaters[0])},
            {"m_character_theater_id_before_boss1", std::to_string(theaters[1])},
            {"m_character_theater_id_before_boss2", std::to_string(theaters[2])},
            {"m_character_theater_id_result", std::to_string(theaters[3])},
            {"boss2_theater_play_timing", "FALL"},
            {"result_theater_play_timing", "DIE"},
            {"exp_coefficient", std::to_string(exp)},
            {"coin_coefficient", std::to_string(coin)}};
    // Block columns count from 1, so blocks[0] fills m_quest_block_id1. A nullptr leaves the cell
    // NULL, while "0" writes a real zero; stage 7 uses both, to show that either kind of empty
    // slot is dropped.
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (blocks[i] != nullptr) c["m_quest_block_id" + std::to_string(i + 1)] = std::string(blocks[i]);
    }
    return c;
}

// One block row. The id, model and clear condition given here replace any the slots carry, but a
// start point in the slots is kept. The default 0&-1000 is in hundredths and reads back as Z -10.
Cells Block(int id, int model, Cells slots) {
    slots["id"] = std::to_string(id);
    slots["model_id"] = std::to_string(model);
    slots["clear_condition"] = "1";
    if (!slots.count("start_point")) slots["start_point"] = "0&-1000";
    return slots;
}

// An assignment belongs to the block with the same id, as the event and barricade rows do. There
// is no separate key column, so leaving an id out of a table is how a test takes that part away
// from a block.
Cells Assignment(int id, Cells slots) {
    slots["id"] = std::to_string(id);
    return slots;
}

// Stage 7: blocks 11, 12; stage 9: blocks 12, 13, 14, 15, 11. Blocks 16 (no assignment) and 17 (no
// event row) fail to prepare.
std::vector<MasterTable> StageTables(int maxBlocks = 5, int maxSpawnPoints = 6) {
    // Blocks 11 and 12 are in both stages on purpose: the batch test needs shared records, and a
    // bad cell in row 11 must hit stages 7 and 9 together. Stage 9 holds 11 in its last slot,
    // which decides whose values a shared record ends up with. Stage 21 has a zero as its one
    // slot, so it is a stage without blocks.
    return {
        Constants(maxBlocks, maxSpawnPoints),
        Table("m_quest_stage", {Stage(7, {"11", "12", "0", nullptr, nullptr}, {1, 0, 99}, {0, 0, 0, 5}, 150, 50),
                                Stage(9, {"12", "13", "14", "15", "11"}, {2, 3, 4}, {1, 2, 3, 4}, 100, 100),
                                Stage(20, {"16"}, {1, 1, 1}, {0, 0, 0, 0}, 100, 100),
                                Stage(21, {"0"}, {0, 0, 0}, {0, 0, 0, 0}, 100, 100)}),
        Table("m_quest_block",
              {Block(11, 1,
                     {{"spawn_point1_formation_type", "2"},
                      {"spawn_point1_formation_amount", "3"},
                      {"spawn_point1_formation_range", "250"},
                      {"spawn_point1_location", "100&200&90"},
                      {"spawn_point2_formation_type", "0"},
                      {"spawn_point2_location", "1&1"},
                      {"spawn_point3_formation_type", "1"},
                      {"spawn_point3_location", "0&0"},
                      {"spawn_point4_formation_type", "1"},
                      {"spawn_point4_location", "500&500"},
                      {"boss_location1", ""},
                      {"boss_location2", "300&400"},
                      {"box_point1_location", "1500&-500"},
                      {"box_point1_model_id", "2"},
                      {"box_point2_model_id", "3"},
                      {"box_point3_location", "10&10"},
                      {"box_point3_model_id", "77"}}),
               Block(12, 2, {{"spawn_point1_formation_type", "4"}, {"spawn_point1_location", "0&500"}}),
               Block(13, 1, {}), Block(14, 1, {}), Block(15, 1, {}), Block(16, 1, {}), Block(17, 2, {})}),
        Table("m_quest_block_assignment",
              {Assignment(11, {{"is_night", "2"},
                               {"spawn_point1_enemy_ids", "1=5&1=5"},
                               {"spawn_point2_enemy_ids", "2=3"},
                               {"spawn_point3_enemy_ids", ""},
                               {"spawn_point4_enemy_ids", "3=1"},
                               {"boss_id1", "1001"},
                               {"boss_id1_ai", "4242"},
                               {"boss_id1_level", "10"},
                               {"boss_id1_character_element", "3"},
                               {"boss_id2", "0"},
                               {"remove_destroyed_boss", "1"}}),
               Assignment(12, {{"is_night", "1"},
                               {"spawn_point1_enemy_ids", "2=7&3=4@8&1=2"},
                               {"boss_id1", "1001"},
                               {"boss_id1_ai", "1001"},
                               {"boss_id1_level", "20"},
                               {"boss_id1_character_element", "5"}}),
               Assignment(13, {}), Assignment(14, {}), Assignment(15, {}), Assignment(17, {})}),
        Table("m_quest_block_event",
              {{{"id", "11"}, {"event2_location", "0&1800&180"}, {"event2_size", "300&150"}, {"event2_property", "p"}},
               {{"id", "12"}, {"event1_location", "0&1&0"}, {"event1_size", "400&200"}, {"event1_type", "1"}},
               {{"id", "13"}},
               {{"id", "14"}},
               {{"id", "15"}},
               {{"id", "16"}}}),
        Table("m_quest_block_barricade", {{{"id", "11"},
                                           {"barricade2_location", "0&1400"},
                                           {"barricade2_size", "250&100"},
                                           {"barricade2_is_destroyable", "2"}},
                                          {{"id", "13"},
                                           {"barricade1_location", "5&5"},
                                           {"barricade1_size", "100&100"},
                                           {"barricade1_is_destroyable", "1"}}}),
        modeltest::SampleTable("m_enemy"),
        modeltest::SampleTable("m_boss"),
        modeltest::SampleTable("m_boss_ai"),
        modeltest::SampleTable("m_quest_box_model"),
        modeltest::SampleTable("m_map_model"),
        modeltest::SampleTable("m_stage_mission"),
        modeltest::SampleTable("m_main_quest"),
        modeltest::SampleTable("m_main_quest_section"),
        // The thumbnails of two of the sample's three enemy models.
        MasterTable{"m_raw_image",
                    SampleData::RawImageTableColumns().columns,
                    {{"1", "QUEST", "QuestEnemyThumbnail/zk_0001.pb", "1", "100", "2015-07-01 00:00:00"},
                     {"2", "QUEST", "QuestEnemyThumbnail/zk_0010.pb", "1", "100", "2015-07-01 00:00:00"}}},
    };
}

std::vector<int32_t> Ids(QuestStage::BlockList* blocks) {
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < blocks->Count(); ++i) ids.push_back(blocks->get_Item(i)->get_Id());
    return ids;
}

// Copies the numbers out, because the theater list is refilled in place when it is asked for again
// and a kept pointer would follow the change.
std::vector<int32_t> Values(IntList* list) {
    std::vector<int32_t> values;
    for (int32_t i = 0; i < list->Count(); ++i) values.push_back(list->get_Item(i));
    return values;
}

IntList* List(std::vector<int32_t> values) {
    auto* list = managed::New<IntList>();
    for (int32_t v : values) list->Add(v);
    return list;
}

// Queries run on every connection opened while a counter is alive (each connection's set-up pragma aside).
int g_statements = 0;
int CountStatement(unsigned, void*, void* statement, void*) {
    const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
    if (sql != nullptr && std::string(sql).rfind("SELECT", 0) == 0) ++g_statements;
    return 0;
}
// An auto extension: SQLite calls it for each connection it opens while it is registered. It must
// return SQLITE_OK, since another code would make the open fail.
int TraceConnection(sqlite3* db, const char**, const void*) {
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, CountStatement, nullptr);
    return SQLITE_OK;
}
// Registers the trace for its own lifetime and starts the count at zero. A connection opened
// before the counter is not traced. Cancelling only stops new connections from being hooked; one
// that was hooked keeps its trace until it closes. The count is a global, so two counters alive
// together would share it.
struct StatementCounter {
    StatementCounter() {
        g_statements = 0;
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&TraceConnection));
    }
    ~StatementCounter() { sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&TraceConnection)); }
};

// Statements a thumbnail row's lookup makes: none once the stage's preload has cached it.
int ThumbnailLookupStatements(const char* path, bool* found) {
    // The count is shared with StatementCounter and restarts here, so any count still needed must
    // be checked before this is called.
    g_statements = 0;
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&TraceConnection));
    *found = Orvels::MRawImage::LoadByPath(System::String::New(path)) != nullptr;
    // Unregistered straight after the lookup, so that connections opened by the rest of the test
    // are not traced.
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&TraceConnection));
    return g_statements;
}

class QuestStageTest : public modeltest::ModelWorldTest {};

// Stage 7 loaded alone, checked part by part against the rows in StageTables. The single form
// differs from the batch in two ways that are tested here: blocks do not share boss records, and a
// missing AI row gives the default plan.
TEST_F(QuestStageTest, SingleStageIsBuiltAndPreparedFromItsRows) {
    WriteMasterDatabase(StageTables());
    QuestStage* stage = QuestStage::GetById(7, System::String::New("Main"));
    ASSERT_NE(stage, nullptr);
    // The spawned enemies' thumbnails are cached with the stage (enemy 1's model, 2's and 3's).
    bool found = false;
    // The thumbnail checks come before anything else could load those rows. Zero statements alone
    // would also fit a remembered miss, so found shows that there is a record behind the answer.
    EXPECT_EQ(ThumbnailLookupStatements("QuestEnemyThumbnail/zk_0001.pb", &found), 0);
    EXPECT_TRUE(found);
    EXPECT_EQ(ThumbnailLookupStatements("QuestEnemyThumbnail/zk_0010.pb", &found), 0);
    EXPECT_TRUE(found);
    EXPECT_EQ(stage->get_Id(), 7);
    // The row holds percentages: exp 150 becomes 1.5 and coin 50 becomes 0.5.
    EXPECT_FLOAT_EQ(stage->get_ExpCoefficient(), 1.5f);
    EXPECT_FLOAT_EQ(stage->get_CoinCoefficient(), 0.5f);
    EXPECT_EQ(Ids(stage->get_Blocks()), (std::vector<int32_t>{11, 12}));  // the zero and empty slots dropped
    ASSERT_NE(stage->get_StageMission1(), nullptr);
    EXPECT_EQ(stage->get_StageMission1()->get_Id(), 1);
    EXPECT_EQ(stage->get_StageMission2(), nullptr);  // id 0
    EXPECT_EQ(stage->get_StageMission3(), nullptr);  // no row
    EXPECT_EQ(gametest::U(stage->get_Boss2TheaterPlayTiming()), "FALL");

    // Only a result scene: one id, refilled into the same list.
    IntList* theaters = stage->get_TheaterIds();
    EXPECT_EQ(Values(theaters), (std::vector<int32_t>{5}));
    EXPECT_EQ(stage->get_TheaterIds(), theaters);
    // Asking again must clear the list before filling it; otherwise this would read 5, 5.
    EXPECT_EQ(Values(theaters), (std::vector<int32_t>{5}));
    EXPECT_TRUE(stage->get_HasTheaterResult());
    EXPECT_FALSE(stage->get_HasTheaterBeforeAction() || stage->get_HasTheaterBeforeBoss1() ||
                 stage->get_HasTheaterBeforeBoss2());

    MQuestBlock* block = stage->get_Blocks()->get_Item(0);
    // Block 11, the fuller of the two: its slots mix filled, empty and half-filled entries, so the
    // counts below show which cells a slot needs to be kept.
    EXPECT_EQ(block->get_Map()->get_Id(), 1);
    EXPECT_EQ(block->get_IsNight(), MapTime::Day);  // is_night 2
    EXPECT_FLOAT_EQ(block->get_StartPointData().Z, -10.0f);
    EXPECT_EQ(block->get_ClearConditionType(), QuestClearCondition::DestroyAllEnemy);
    // Comes from remove_destroyed_boss, which is 1 in the assignment and not in the block row, so
    // it can be read only after the block is prepared.
    EXPECT_TRUE(block->get_IsBossDestroyable());

    // Slot 2 has formation 0 (skipped though it lists an enemy), slot 3 has no enemies, slot 4 one.
    auto* groups = block->get_EnemiesSpawnPoints();
    // Skipped slots leave no gap, so an index here is not a slot number: items 0, 1 and 2 are
    // slots 1, 3 and 4.
    ASSERT_EQ(groups->Count(), 3);
    QuestEnemySpawnPoint* first = groups->get_Item(0);
    EXPECT_EQ(first->get_FormationType(), EnemyFormationType::Triangle);
    EXPECT_EQ(first->get_Amount(), 3);
    // Ranges and places are stored in hundredths: 250 becomes 2.5, and the 100 of 100&200&90
    // becomes X 1.0. The third part is an angle and is taken as it is, 90.
    EXPECT_FLOAT_EQ(first->get_FormationRange(), 2.5f);
    EXPECT_FLOAT_EQ(first->get_Location().X, 1.0f);
    EXPECT_EQ(first->get_Location().AngleY, 90);
    // The list 1=5&1=5 is split at & into entries of id=level, so it asks for enemy 1 at level 5
    // twice.
    ASSERT_EQ(first->get_Enemies()->Count(), 2);
    MEnemy* a = first->get_Enemies()->get_Item(0);
    MEnemy* b = first->get_Enemies()->get_Item(1);
    // The same id twice must give two records. Level and stage exp are set on the record, so a
    // shared one would let one enemy's set-up change the other's.
    EXPECT_NE(a, b);
    for (MEnemy* enemy : {a, b}) {
        EXPECT_EQ(enemy->get_Id(), 1);
        EXPECT_EQ(enemy->get_Level(), 5);
        EXPECT_EQ(enemy->get_CharacterElementType(), Vantor::Common::CharacterElementType::Hp);
        // The stage's 1.5 is applied to the enemy's own exp and rounded up: an exp of 5 would give
        // 7.5, so 8. The sum is done in float here too, so that both sides round from the same
        // value.
        EXPECT_EQ(enemy->get_ExpOnStage(), int32_t(std::ceil(float(enemy->get_Exp()) * 1.5f)));
    }
    // Slot 3 has a formation but an empty enemy list. The group is kept with no enemies, so code
    // that walks the groups must accept an empty one.
    EXPECT_EQ(groups->get_Item(1)->get_Enemies()->Count(), 0);
    // Two from slot 1, none from slot 3 and one from slot 4. The enemy listed in the skipped slot
    // 2 is not counted.
    EXPECT_EQ(block->GetAllSpawnedEnemies()->Count(), 3);

    // Boss slot 2 (id 0) skipped; slot 1's empty place is the origin; a missing AI row gives the default.
    auto* bosses = block->get_BossesSpawnPoints();
    ASSERT_EQ(bosses->Count(), 1);
    QuestBossesSpawnPoint* boss = bosses->get_Item(0);
    EXPECT_EQ(boss->get_Boss()->get_Level(), 10);
    EXPECT_EQ(boss->get_Boss()->CharacterElementType, Vantor::Common::CharacterElementType::Atk);
    EXPECT_EQ(boss->get_Ai()->get_Id(), MBossAi::DefaultAi);
    EXPECT_EQ(boss->get_Location().X, 0.0f);
    EXPECT_EQ(boss->get_Location().Z, 0.0f);

    // Box 2 has a model but no place; box 3's model has no row.
    auto* boxes = block->get_Boxes();
    // The place decides whether a box exists, not the model: slot 2 is dropped for want of a
    // place, while slot 3 stays although its model 77 is not found. A caller must therefore expect
    // a box with a null model.
    ASSERT_EQ(boxes->Count(), 2);
    EXPECT_EQ(boxes->get_Item(0)->get_Model()->get_Id(), 2);
    EXPECT_EQ(boxes->get_Item(1)->get_Model(), nullptr);

    ASSERT_EQ(block->get_Events()->Count(), 1);  // slot 1 empty
    QuestBlockEvent* event = block->get_Events()->get_Item(0);
    // Sizes are hundredths too: 300&150 is 3.0 wide and 1.5 long.
    EXPECT_FLOAT_EQ(event->get_Width(), 3.0f);
    EXPECT_FLOAT_EQ(event->get_Length(), 1.5f);
    // Event slot 2 has no type cell, and a NULL type reads as 0 instead of failing.
    EXPECT_EQ(int32_t(event->get_Type()), 0);
    EXPECT_EQ(gametest::U(event->get_Parameter()), "p");

    ASSERT_EQ(block->get_Barricades()->Count(), 1);  // only slot 2
    EXPECT_FLOAT_EQ(block->get_Barricades()->get_Item(0)->get_Width(), 2.5f);
    EXPECT_FLOAT_EQ(block->get_Barricades()->get_Item(0)->get_Length(), 1.0f);
    // The flag is not a plain nonzero test: 2 means no, while 1, as block 13 has it, means yes.
    EXPECT_FALSE(block->get_Barricades()->get_Item(0)->get_IsDestroyable());  // flag 2

    MQuestBlock* second = stage->get_Blocks()->get_Item(1);
    EXPECT_EQ(second->get_IsNight(), MapTime::Night);
    EXPECT_EQ(second->get_Events()->get_Item(0)->get_Type(), QuestBlockEventType::GoNextBlock);
    EXPECT_EQ(second->get_Barricades()->Count(), 0);  // no row
    // Two independent boss records in the single form.
    EXPECT_NE(second->get_BossesSpawnPoints()->get_Item(0)->get_Boss(), boss->get_Boss());
    // Block 12 was prepared after block 11 and puts the same boss at level 20. The level here is
    // still 10, because that change went to block 12's own record.
    EXPECT_EQ(boss->get_Boss()->get_Level(), 10);

    // Enemy 1 twice and enemy 3, the boss, then block 2's new enemy 2: each model once.
    auto* models = stage->GetAllSpawnEnemyModelIds();
    std::string names;
    for (int32_t i = 0; i < models->Count(); ++i) names += gametest::U(models->get_Item(i)) + ";";
    EXPECT_EQ(names, "ZK_0001_mdl;ZK_0009_mdl;BS_0001_mdl;ZK_0010_mdl;");

    // Only enemy 1 has a variation ("b"): its body texture once though it spawns twice; the others none.
    auto* textures = stage->GetTextureVariationPathEnemyAndBoss();
    ASSERT_EQ(textures->Count(), 1);
    EXPECT_EQ(gametest::U(textures->get_Item(0)), "Models/Character/Enemy/ZK_0001/ZK_0001_b_body_o");
}

// Three kinds of missing input: an unknown or null type name, an id without a row, and a quest
// type outside the enum. The single forms answer null and the list form answers an empty list, so
// callers of the batch need no null check here.
TEST_F(QuestStageTest, TypeNamesAndMissingRows) {
    WriteMasterDatabase(StageTables());
    EXPECT_EQ(QuestStage::GetById(7, System::String::New("main")), nullptr);  // case counts
    EXPECT_EQ(QuestStage::GetById(7, nullptr), nullptr);
    EXPECT_EQ(QuestStage::GetById(8, System::String::New("Main")), nullptr);
    EXPECT_EQ(QuestStage::GetByIds(List({7}), System::String::New("Daily"))->Count(), 0);
    // Stage 20 is in the list although its block cannot be prepared: the ids are given without
    // building the stages.
    EXPECT_EQ(Values(QuestStage::GetAllQuestId()), (std::vector<int32_t>{7, 9, 20, 21}));

    // A value outside the enum, such as 7 or -1, falls back to the name Main. Quest::Load does not
    // follow that fallback and gives null for type 7, so the two must not be taken to agree on
    // unknown types.
    const std::pair<int, const char*> names[] = {{0, "Main"},    {1, "Guerrilla"}, {2, "Weekly"},
                                                 {3, "Limited"}, {7, "Main"},      {-1, "Main"}};
    for (auto [value, name] : names) EXPECT_EQ(gametest::U(Quest::GetQuestTypeNameString(QuestType(value))), name);

    IQuest* quest = Quest::Load(QuestType::Main, 1);
    ASSERT_NE(quest, nullptr);
    EXPECT_EQ(quest->get_Id(), 1);
    EXPECT_EQ(Quest::Load(QuestType::Main, 999), nullptr);
    EXPECT_EQ(Quest::Load(QuestType(7), 1), nullptr);
}

// Runs the sample tables through the four quest kinds, to show that the type name picks the stage
// table and the type value picks the quest table. The block, enemy and boss tables are shared by
// the kinds.
TEST_F(QuestStageTest, EveryQuestKindReadsItsOwnTables) {
    std::vector<MasterTable> tables;
    for (const char* name : {"m_constant",
                             "m_quest_stage",
                             "m_guerrilla_quest_stage",
                             "m_weekly_quest_stage",
                             "m_limited_quest_stage",
                             "m_guerrilla_quest",
                             "m_weekly_quest",
                             "m_limited_quest",
                             "m_main_quest",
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
                             "m_character"})
        tables.push_back(modeltest::SampleTable(name));
    tables.push_back(SampleData::RawImageTableColumns());  // the stage looks up its enemies' thumbnails
    WriteMasterDatabase(tables);
    // For each kind, a quest and a stage id from the sample. The stage ids must not occur in the
    // table the last check of the loop reads: Weekly for the Main entry and Main for the other
    // three.
    const struct {
        QuestType type;
        int32_t quest;
        int32_t stage;
    } kinds[] = {{QuestType::Main, 1, 1001},
                 {QuestType::Guerrilla, 10101, 201},
                 {QuestType::Weekly, 12, 401},
                 {QuestType::Limited, 30, 301}};
    for (const auto& kind : kinds) {
        System::String* name = Quest::GetQuestTypeNameString(kind.type);
        SCOPED_TRACE(gametest::U(name));
        IQuest* quest = Quest::Load(kind.type, kind.quest);
        ASSERT_NE(quest, nullptr);
        EXPECT_EQ(quest->get_Id(), kind.quest);
        QuestStage* stage = QuestStage::GetById(kind.stage, name);
        ASSERT_NE(stage, nullptr);
        EXPECT_GT(stage->get_Blocks()->Count(), 0);
        auto* batch = QuestStage::GetByIds(List({kind.stage}), name);
        ASSERT_EQ(batch->Count(), 1);
        // The ids are compared, not the pointers, because the two forms need not hand out the same
        // block records.
        EXPECT_EQ(Ids(batch->get_Item(0)->get_Blocks()), Ids(stage->get_Blocks()));
        // Another kind's table has no stage of this id.
        EXPECT_EQ(
            QuestStage::GetById(kind.stage, System::String::New(kind.type == QuestType::Main ? "Weekly" : "Main")),
            nullptr);
    }
}

// The sample's section 1 as the main job plays it: quests 1-3 with a Normal and a Hard stage each, and quest 1's
// Normal stage laid out for the first battle (two blocks: the boxes, the event to the next block and the
// barricade in the first, the boss in the second; a theater before the battle).
TEST_F(QuestStageTest, TheSampleSectionPlaysQuestsOneToThreeOnBothDifficulties) {
    std::vector<MasterTable> tables;
    for (const char* name :
         {"m_constant", "m_quest_stage", "m_main_quest", "m_main_quest_section", "m_quest_block",
          "m_quest_block_assignment", "m_quest_block_event", "m_quest_block_barricade", "m_enemy", "m_boss",
          "m_boss_ai", "m_map_model", "m_quest_box_model", "m_stage_mission", "m_character_theater"})
        tables.push_back(modeltest::SampleTable(name));
    tables.push_back(SampleData::RawImageTableColumns());
    WriteMasterDatabase(tables);
    System::String* main = System::String::New("Main");
    // The ids follow a pattern in the sample: quest n has its Normal stage at 1000+n and its Hard
    // stage at 1100+n, so quest 2 has 1002 and 1102.
    const struct { int32_t quest, normal, hard; } quests[] = {{1, 1001, 1101}, {2, 1002, 1102}, {3, 1003, 1103}};
    for (const auto& q : quests) {
        SCOPED_TRACE("quest " + std::to_string(q.quest));
        MMainQuest* quest = MMainQuest::LoadFromPK(q.quest);
        ASSERT_NE(quest, nullptr);
        EXPECT_EQ(quest->get_MMainQuestSectionId(), 1);
        EXPECT_FALSE(gametest::U(quest->get_Title()).empty());
        EXPECT_EQ(quest->get_MQuestStageIdNormal(), q.normal);
        EXPECT_EQ(quest->get_MQuestStageIdHard(), q.hard);
        for (int32_t id : {q.normal, q.hard}) {
            QuestStage* stage = QuestStage::GetById(id, main);
            ASSERT_NE(stage, nullptr) << id;
            EXPECT_GT(stage->get_Blocks()->Count(), 0) << id;
        }
    }

    QuestStage* first = QuestStage::GetById(1001, main);
    // The count is asserted because items 0 and 1 are read next.
    ASSERT_EQ(first->get_Blocks()->Count(), 2);
    MQuestBlock* opening = first->get_Blocks()->get_Item(0);
    MQuestBlock* last = first->get_Blocks()->get_Item(1);
    EXPECT_GT(opening->GetAllSpawnedEnemies()->Count(), 0);
    EXPECT_EQ(opening->GetAllSpawnedBosses()->Count(), 0);
    EXPECT_GT(opening->get_Boxes()->Count(), 0);
    ASSERT_GT(opening->get_Events()->Count(), 0);
    EXPECT_EQ(opening->get_Events()->get_Item(0)->get_Type(), QuestBlockEventType::GoNextBlock);
    EXPECT_GT(opening->get_Barricades()->Count(), 0);
    EXPECT_GT(last->GetAllSpawnedBosses()->Count(), 0) << "the boss waits in block 2";
    EXPECT_TRUE(first->get_HasTheaterBeforeAction());
    EXPECT_NE(MCharacterTheater::LoadByTheaterId(first->get_MCharacterTheaterIdBeforeAction())->Count(), 0)
        << "the theater has its pages";
    ASSERT_NE(first->get_StageMission1(), nullptr);
    EXPECT_NE(first->get_StageMission3(), nullptr);
    // The reward is read from the stage's master row, not through QuestStage, so the row is loaded
    // by its key here.
    MQuestStage* row = MQuestStage::LoadFromPK(1001);
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(gametest::U(row->get_MissionCompleteRewardContentType()).empty()) << "a mission-complete reward";
    EXPECT_GT(row->get_MissionCompleteRewardAmount(), 0);
}

// The batch form collects the ids of its stages and reads each table in one query, so the number
// of queries does not grow with the number of stages. The price is sharing: a block or boss used
// twice is one record and holds the values of whoever set it last.
TEST_F(QuestStageTest, BatchReadsEachTableOnceAndSharesItsBosses) {
    WriteMasterDatabase(StageTables());
    // Loading one constant is enough to fill the cache. Without this line the constants' query
    // would be counted as well and the twelve below would not hold.
    Orvels::MConstant::LoadById("quest.stage.max_blocks");  // the constants come from their cache
    QuestStage::StageList* stages = nullptr;
    {
        // The inner scope ends the counter before the thumbnail lookup, which registers the same
        // hook and resets the same count.
        StatementCounter counter;
        // The ids are given as 9, 7 and 100 so that the order of the result tells something: it
        // follows the table, 7 before 9, and not the request.
        stages = QuestStage::GetByIds(List({9, 7, 100}), System::String::New("Main"));
        // The stage table, then blocks, missions, assignments, maps, enemies, the enemies' thumbnails,
        // bosses, AIs, boxes, events and barricades.
        EXPECT_EQ(g_statements, 12);
    }
    bool found = false;
    EXPECT_EQ(ThumbnailLookupStatements("QuestEnemyThumbnail/zk_0010.pb", &found), 0);
    EXPECT_TRUE(found);
    ASSERT_EQ(stages->Count(), 2);  // table order; 100 has no row
    QuestStage* seven = stages->get_Item(0);
    QuestStage* nine = stages->get_Item(1);
    EXPECT_EQ(seven->get_Id(), 7);
    // Within a stage the blocks keep their slot order, 12 first and 11 last, even though the batch
    // reads their rows together.
    EXPECT_EQ(Ids(nine->get_Blocks()), (std::vector<int32_t>{12, 13, 14, 15, 11}));
    EXPECT_EQ(seven->get_StageMission1()->get_Id(), 1);
    EXPECT_EQ(seven->get_StageMission2(), nullptr);
    EXPECT_EQ(seven->get_StageMission3(), nullptr);
    EXPECT_EQ(Values(nine->get_TheaterIds()), (std::vector<int32_t>{1, 2, 3, 4}));

    // One block record per id, prepared last by stage 9: its enemies take stage 9's coefficients.
    EXPECT_EQ(seven->get_Blocks()->get_Item(0), nine->get_Blocks()->get_Item(4));
    MEnemy* enemy = seven->get_Blocks()->get_Item(0)->GetAllSpawnedEnemies()->get_Item(0);
    // Stage 9's coefficient is 100, so the stage exp equals the enemy's own. It would be one and a
    // half times as much, rounded up, if stage 7's pass had stayed.
    EXPECT_EQ(enemy->get_ExpOnStage(), enemy->get_Exp());
    // Boss 1001 of blocks 11 (level 10) and 12 (level 20) is one record; block 11 came last.
    MBoss* boss11 = seven->get_Blocks()->get_Item(0)->GetAllSpawnedBosses()->get_Item(0);
    MBoss* boss12 = seven->get_Blocks()->get_Item(1)->GetAllSpawnedBosses()->get_Item(0);
    EXPECT_EQ(boss11, boss12);
    // Stage 9 goes through its slots in order: block 12 sets level 20, then block 11 in the last
    // slot sets 10. The boss seen through block 12 therefore also reads 10, where a stage loaded
    // alone keeps 20 there.
    EXPECT_EQ(boss11->get_Level(), 10);
    // No AI row: no default plan in a batch.
    EXPECT_EQ(seven->get_Blocks()->get_Item(0)->get_BossesSpawnPoints()->get_Item(0)->get_Ai(), nullptr);
    EXPECT_EQ(seven->get_Blocks()->get_Item(1)->get_BossesSpawnPoints()->get_Item(0)->get_Ai()->get_Id(), 1001);
    // Copies, not the model's records.
    auto* group = seven->get_Blocks()->get_Item(1)->get_EnemiesSpawnPoints()->get_Item(0)->get_Enemies();
    EXPECT_EQ(group->Count(), 3);
    EXPECT_EQ(group->get_Item(1)->get_CharacterElementType(), Vantor::Common::CharacterElementType::Def);
    // The entry is 3=4@8. With an @ the level is the number after it, so this is 8 and not 4.
    EXPECT_EQ(group->get_Item(1)->get_Level(), 8);
    EXPECT_EQ(nine->get_Blocks()->get_Item(1)->get_Barricades()->Count(), 1);

    // The sequence over the two-block stage.
    QuestBlockSequence* sequence = seven->GetSequence();
    // A sequence starts on the first block. GetNext moves on and returns the block it moved to, so
    // the index counts from 0 and is 1 on the second of two blocks.
    EXPECT_TRUE(sequence->get_HasNext());
    EXPECT_EQ(sequence->GetCurrent()->get_Id(), 11);
    EXPECT_EQ(sequence->GetNext()->get_Id(), 12);
    EXPECT_EQ(sequence->GetCurrentBlockIndex(), 1);
    EXPECT_FALSE(sequence->get_HasNext());
    // At the end GetNext gives null and stays where it is. The index keeps pointing at the last
    // block, so calling once too often does not lose the place.
    EXPECT_EQ(sequence->GetNext(), nullptr);
    EXPECT_EQ(sequence->GetCurrentBlockIndex(), 1);
    EXPECT_EQ(sequence->GetCurrentStageBlockCount(), 2);
    sequence->Reset();
    EXPECT_EQ(sequence->GetCurrentBlockIndex(), 0);
    // A resumed battle: one GetNext per block passed.
    QuestBlockSequence* resumed = nine->GetSequence();
    // Stage 9 starts at block 12, and three steps pass through 13 and 14 to reach 15.
    for (int i = 0; i < 3; ++i) resumed->GetNext();
    EXPECT_EQ(resumed->GetCurrent()->get_Id(), 15);
}

// A stage whose slots are all zero or NULL is still a valid stage, unlike one whose block fails to
// prepare. Its lists are empty, not null, and its sequence answers null for the current and the
// next block while the index stays 0.
TEST_F(QuestStageTest, StageWithoutBlocksHasNoCurrentBlock) {
    WriteMasterDatabase(StageTables());
    QuestStage* empty = QuestStage::GetById(21, System::String::New("Main"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->get_Blocks()->Count(), 0);
    QuestBlockSequence* sequence = empty->GetSequence();
    EXPECT_EQ(sequence->GetCurrent(), nullptr);
    EXPECT_FALSE(sequence->get_HasNext());
    EXPECT_EQ(sequence->GetNext(), nullptr);
    EXPECT_EQ(sequence->GetCurrentBlockIndex(), 0);
    EXPECT_EQ(empty->GetAllSpawnEnemyModelIds()->Count(), 0);
    EXPECT_EQ(empty->GetTextureVariationPathEnemyAndBoss()->Count(), 0);
}

TEST_F(QuestStageTest, SlotLimitsComeFromTheConstants) {
    // Three block slots and three spawn points, where the other tests have five and six.
    WriteMasterDatabase(StageTables(3, 3));
    QuestStage* nine = QuestStage::GetById(9, System::String::New("Main"));
    ASSERT_NE(nine, nullptr);
    // Slots 4 and 5, which hold blocks 15 and 11, are past the limit and are not taken.
    EXPECT_EQ(Ids(nine->get_Blocks()), (std::vector<int32_t>{12, 13, 14}));
    QuestStage* seven = QuestStage::GetById(7, System::String::New("Main"));
    // Spawn point 4 lies beyond the limit.
    EXPECT_EQ(seven->get_Blocks()->get_Item(0)->get_EnemiesSpawnPoints()->Count(), 2);
    // The batch must keep the same limit as the single form.
    EXPECT_EQ(QuestStage::GetByIds(List({9}), System::String::New("Main"))->get_Item(0)->get_Blocks()->Count(), 3);
}

// A block is built in a fixed order: map, spawn points, boxes, events, barricades. A missing row
// stops the build there, with the earlier parts set and the later ones null. Calling PreLoad
// directly shows the exception, while QuestStage::GetById turns it into a null stage.
TEST_F(QuestStageTest, PreparationStopsAtTheFirstMissingRow) {
    WriteMasterDatabase(StageTables());
    // No assignment: the map is set, then the build fails; the stage is not handed out.
    MQuestBlock* orphan = MQuestBlock::LoadFromPK(16);
    // The comparison with position 0 asks whether the text starts with the exception's type name,
    // so the message behind it may change freely.
    EXPECT_EQ(Thrown([&] {
                  orphan->PreLoad(QuestStage::GetById(7, System::String::New("Main")));
              }).rfind("System.NullReferenceException", 0),
              0u);
    EXPECT_NE(orphan->get_Map(), nullptr);
    EXPECT_EQ(orphan->get_EnemiesSpawnPoints(), nullptr);
    // Asked for alone, such a stage is none, as one without a row is.
    QuestStage* twenty = nullptr;
    // Thrown gives an empty text when nothing was raised, so this line checks that the failure
    // stays inside GetById.
    EXPECT_EQ(Thrown([&] { twenty = QuestStage::GetById(20, System::String::New("Main")); }), "");
    EXPECT_EQ(twenty, nullptr);

    // No event row: boxes are set, barricades are not.
    MQuestBlock* noEvents = MQuestBlock::LoadFromPK(17);
    EXPECT_NE(Thrown([&] { noEvents->PreLoad(QuestStage::GetById(7, System::String::New("Main"))); }), "");
    EXPECT_NE(noEvents->get_Boxes(), nullptr);
    EXPECT_EQ(noEvents->get_Barricades(), nullptr);

    // No stage: fails at the first enemy.
    MQuestBlock* block = MQuestBlock::LoadFromPK(11);
    // An enemy takes its stage exp from the stage's coefficient, so the stage is needed as soon as
    // a spawn point has an enemy; slot 1 of block 11 has two.
    EXPECT_EQ(Thrown([&] { block->PreLoad(nullptr); }).rfind("System.NullReferenceException", 0), 0u);
    // Never prepared.
    EXPECT_EQ(Thrown([] { MQuestBlock::LoadFromPK(12)->GetAllSpawnedEnemies(); }).rfind("System.NullReference", 0), 0u);
    EXPECT_EQ(Thrown([] { MQuestBlock::LoadFromPK(12)->get_IsBossDestroyable(); }).rfind("System.NullReference", 0),
              0u);
}

// One bad cell must cost only the stages that hold it, never the whole batch. The cases break row
// 11, which stages 7 and 9 share, so both go while stage 21, which has no blocks, stays.
TEST_F(QuestStageTest, AStageWhoseLayoutDoesNotReadIsLeftOutOfItsBatchAndIsNoneAlone) {
    auto stageIds = [](QuestStage::StageList* stages) {
        std::vector<int32_t> ids;
        for (int32_t i = 0; i < stages->Count(); ++i) ids.push_back(stages->get_Item(i)->get_Id());
        return ids;
    };
    struct Case {
        const char* table;
        const char* column;  // of row 11, which stages 7 and 9 both hold
        const char* value;
    };
    // The other cases cover the ways a text can fail: a place with a word for a number, a place
    // with one part instead of two, an enemy id that is no number, a level too large for 32 bits,
    // and an entry without its level. The untouched case must come first, because the single
    // warning checked at the end is the one it causes.
    const Case cases[] = {{nullptr, nullptr, nullptr},  // as written: only 20, whose block has no assignment
                          {"m_quest_block", "spawn_point1_location", "100&far"},
                          {"m_quest_block", "box_point1_location", "1500"},
                          {"m_quest_block_assignment", "spawn_point1_enemy_ids", "one=5"},
                          {"m_quest_block_assignment", "spawn_point1_enemy_ids", "1=99999999999&1=5"},
                          {"m_quest_block_assignment", "spawn_point4_enemy_ids", "3"}};
    // Empties the log of earlier lines, so that the count at the end covers this test alone.
    TakeLoggerLines();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value != nullptr ? c.value : "as written");
        // Built anew for each case, so one case's bad cell does not carry over to the next.
        std::vector<MasterTable> tables = StageTables();
        for (MasterTable& table : tables) {
            if (c.table == nullptr || table.name != c.table) continue;
            for (size_t col = 0; col < table.columns.size(); ++col)
                if (table.columns[col].name == c.column)
                    for (auto& row : table.rows)
                        if (row[0] == std::optional<std::string>("11")) row[col] = c.value;
        }
        WriteMasterDatabase(tables);
        // Rows cached in the previous case would hide the new cell, so the cache is emptied after
        // the database is rewritten and before anything is loaded.
        BaseMasterData::ClearCache();
        QuestStage::StageList* stages = nullptr;
        EXPECT_EQ(Thrown([&] {
                      stages = QuestStage::GetByIds(List({7, 9, 20, 21}), System::String::New("Main"));
                  }),
                  "");
        ASSERT_NE(stages, nullptr);
        // Stage 20 is missing in every case, since its block never has an assignment.
        EXPECT_EQ(stageIds(stages), c.table == nullptr ? (std::vector<int32_t>{7, 9, 21}) : std::vector<int32_t>{21});
        // Alone, such a stage is none.
        QuestStage* seven = nullptr;
        EXPECT_EQ(Thrown([&] { seven = QuestStage::GetById(7, System::String::New("Main")); }), "");
        EXPECT_EQ(seven == nullptr, c.table != nullptr);
    }
    const std::vector<std::string> warnings = TakeLoggerLines("Warn");
    // Six cases leave out at least one stage each, but the warning is written a single time. It
    // names block 16 because the untouched first case fails on nothing else.
    ASSERT_EQ(warnings.size(), 1u);  // once for the run
    EXPECT_NE(warnings[0].find("a quest stage left out: MQuestBlock 16 has no MQuestBlockAssignment"),
              std::string::npos)
        << warnings[0];
}

// A structure limit the master cannot give leaves out every stage that reads it, raising nothing; one far past
// the record's slots walks only those slots (it had walked billions, a query each).
TEST_F(QuestStageTest, StructureLimitsThatDoNotReadLeaveTheirStagesOutAndHugeOnesStopAtTheSlots) {
    auto stageIds = [](QuestStage::StageList* stages) {
        std::vector<int32_t> ids;
        for (int32_t i = 0; i < stages->Count(); ++i) ids.push_back(stages->get_Item(i)->get_Id());
        return ids;
    };
    const char* limits[] = {"quest.stage.max_blocks", "quest.block.max_spwn_point", "quest.block.max_box_point",
                            "quest.block.max_bosses"};
    // Four values that give no limit: NULL, an empty text, a word, and a number too large for 32
    // bits. The last one, 2147483647, is the largest 32-bit value, so it does read and asks for
    // far more slots than a row has.
    const std::optional<std::string> values[] = {std::nullopt, "", "many", "99999999999", "2147483647"};
    for (const char* limit : limits) {
        for (const std::optional<std::string>& value : values) {
            SCOPED_TRACE(std::string(limit) + " " + value.value_or("NULL"));
            std::vector<MasterTable> tables = StageTables();
            // Relies on StageTables putting the constants first, and on the id and value being the
            // first two columns of that table.
            for (auto& row : tables[0].rows)
                if (row[0] == std::optional<std::string>(limit)) row[1] = value;
            WriteMasterDatabase(tables);
            BaseMasterData::ClearCache();
            const bool huge = value == std::optional<std::string>("2147483647");
            QuestStage::StageList* stages = nullptr;
            EXPECT_EQ(Thrown([&] {
                          stages = QuestStage::GetByIds(List({7, 9, 21}), System::String::New("Main"));
                      }),
                      "");
            ASSERT_NE(stages, nullptr);
            // Stage 21 has no blocks, so only the stage limit reaches it.
            const bool stageLimit = std::string(limit) == "quest.stage.max_blocks";
            // A huge limit costs no stage. An unreadable stage limit stops all three, as it is
            // needed to find the blocks at all. An unreadable block limit stops 7 and 9, but is
            // never asked for by stage 21.
            EXPECT_EQ(stageIds(stages), huge         ? (std::vector<int32_t>{7, 9, 21})
                                        : stageLimit ? std::vector<int32_t>{}
                                                     : std::vector<int32_t>{21});
            QuestStage* seven = nullptr;
            EXPECT_EQ(Thrown([&] { seven = QuestStage::GetById(7, System::String::New("Main")); }), "");
            ASSERT_EQ(seven != nullptr, huge);
            if (huge) {
                // The same three groups as under the normal limit of six: counting past the row's
                // last slot adds nothing.
                EXPECT_EQ(seven->get_Blocks()->get_Item(0)->get_EnemiesSpawnPoints()->Count(), 3);
            }
        }
    }
}

TEST_F(QuestStageTest, BarricadeAndEventTexts) {
    WriteMasterDatabase(StageTables());
    // Without a model the row is read; a block without one logs and has none.
    EXPECT_EQ(QuestBlockBarricade::GetById(13, nullptr)->get_Item(0)->get_IsDestroyable(), true);
    EXPECT_EQ(QuestBlockBarricade::GetById(12, nullptr)->Count(), 0);

    struct Case {
        const char* size;
        const char* error;  // empty: 3.0 by 1.5
    };
    // Further parts are ignored, so 300&150&9 reads like 300&150. A single part, a text that is no
    // number and a null each raise their own exception. It reaches the caller here because
    // GetEvents is called on the row directly and not through a stage.
    const Case cases[] = {{"300&150", ""},
                          {"300&150&9", ""},
                          {"250", "System.IndexOutOfRangeException"},
                          {"a&b", "System.FormatException"},
                          {nullptr, "System.NullReferenceException"}};
    for (const Case& c : cases) {
        System::String* size = c.size ? System::String::New(c.size) : nullptr;
        // Only the first event slot has a place, so the size under test is the one that gets read;
        // the slots without a place are skipped and cannot add an error of their own.
        auto* row = managed::New<MQuestBlockEvent>(1, System::String::New("0&0"), size, managed::Nullable<int32_t>(),
                                                   nullptr, nullptr, nullptr, managed::Nullable<int32_t>(), nullptr,
                                                   nullptr, nullptr, managed::Nullable<int32_t>(), nullptr);
        System::Collections::Generic::List<QuestBlockEvent*>* events = nullptr;
        std::string error = Thrown([&] { events = row->GetEvents(); });
        // An empty error text marks the cases that must succeed.
        if (*c.error == 0) {
            ASSERT_EQ(error, "") << c.size;
            EXPECT_FLOAT_EQ(events->get_Item(0)->get_Width(), 3.0f);
            EXPECT_FLOAT_EQ(events->get_Item(0)->get_Length(), 1.5f);
        } else {
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << (c.size ? c.size : "null") << ": " << error;
        }
    }
}

TEST_F(QuestStageTest, MainQuestBindsItsStagesByLevel) {
    WriteMasterDatabase(StageTables());
    auto* stages = QuestStage::GetByIds(List({7, 9}), System::String::New("Main"));
    // The last three numbers are the stage ids for Normal, Hard and Nightmare: 7, none and 9.
    auto* quest = managed::New<MMainQuest>(1, 1, 1, 1, 1, 7, 0, 9, nullptr, nullptr);
    auto* list = managed::New<System::Collections::Generic::List<QuestStage*>>();
    // Stage 9 goes in before stage 7, so the stages must be matched by id; going by position would
    // give Normal the wrong one.
    list->Add(stages->get_Item(1));
    list->Add(stages->get_Item(0));
    list->Add(QuestStage::GetById(7, System::String::New("Main")));  // a second 7: the first one binds
    QuestStage* kept = stages->get_Item(1);
    // Set before PreLoad, to show that a level without a stage id keeps what it had and is not
    // cleared.
    quest->set_HardQuestStage(kept);
    quest->PreLoad(list);
    EXPECT_EQ(quest->GetStageQuestByLevel(MMainQuest::Level::Normal), stages->get_Item(0));
    EXPECT_EQ(quest->GetStageQuestByLevel(MMainQuest::Level::Hard), kept);  // stage id 0: unchanged
    EXPECT_EQ(quest->GetStageQuestByLevel(MMainQuest::Level::Nightmare), stages->get_Item(1));
    // A level past Nightmare gives null and no exception.
    EXPECT_EQ(quest->GetStageQuestByLevel(MMainQuest::Level(3)), nullptr);

    // Removes stage 9, which was added first. Unlike the id 0 above, an id that is set but not
    // found overwrites the old binding with null, so a second PreLoad does not leave a stale
    // stage.
    list->RemoveAt(0);  // no stage 9 any more: nightmare becomes null
    quest->PreLoad(list);
    EXPECT_EQ(quest->get_NightmareQuestStage(), nullptr);
    // The list is searched only for a level with a stage id, so null raises here, while the quest
    // below, with ids 0, -1 and 0, never touches it. That last call passes by raising nothing, and
    // shows that a negative id counts as none.
    EXPECT_EQ(Thrown([&] { quest->PreLoad(nullptr); }).rfind("System.ArgumentNullException", 0), 0u);
    managed::New<MMainQuest>(2, 1, 1, 1, 1, 0, -1, 0, nullptr, nullptr)->PreLoad(nullptr);  // nothing to bind
}

}  // namespace
}  // namespace queststagetest
