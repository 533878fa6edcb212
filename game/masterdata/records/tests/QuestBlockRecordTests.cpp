// Quest block rows and what they name: maps with their cameras, decorations and prefab paths, box models,
// blocks with their one-query loads and slot lookups, the assignments' enemy lists and boss slots, event
// and barricade rows; and the sample data's stages, whose every block has the rows a battle reads.
#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/masterdata/records/MBoss.h"
#include "game/masterdata/records/MBossAi.h"
#include "game/masterdata/records/MEnemy.h"
#include "game/masterdata/records/MGuerrillaQuestStage.h"
#include "game/masterdata/records/MLimitedQuestStage.h"
#include "game/masterdata/records/MMapModel.h"
#include "game/masterdata/records/MQuestBlock.h"
#include "game/masterdata/records/MQuestBlockAssignment.h"
#include "game/masterdata/records/MQuestBlockEvent.h"
#include "game/masterdata/records/MQuestBoxModel.h"
#include "game/masterdata/records/MQuestStage.h"
#include "game/masterdata/records/MWeeklyQuestStage.h"
#include "game/masterdata/store/MConstant.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "platform/managed/List.h"
#include "platform/managed/corlib/Iteration.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "testsupport/ManagedText.h"

namespace questblocktest {
namespace {
using masterdatatest::MasterDataTest;
using masterdatatest::MasterTable;
using masterdatatest::Thrown;
using namespace Vantor::Model::Orvels;
using Cell = std::optional<std::string>;
using Cells = std::map<std::string, Cell>;
using IntList = System::Collections::Generic::List<int32_t>;

// The table as the sample describes its columns, with these rows (a column a row leaves out is NULL).
MasterTable BlockTable(const std::string& name, const std::vector<Cells>& rows) {
    // The descriptions are read once, at the first call, and kept for later tests. A failed read
    // is reported in the test that happens to come first; the others would then see tables as
    // missing.
    static const std::vector<MasterTable> schema = [] {
        std::vector<MasterTable> tables;
        std::string error;
        EXPECT_TRUE(SampleData::ReadMasterSchema(MORVA_GAME_DESCRIPTIONS_DIR, tables, error)) << error;
        return tables;
    }();
    for (const MasterTable& described : schema) {
        if (described.name != name) continue;
        MasterTable table{name, described.columns, {}};
        for (const Cells& cells : rows) {
            // The cells are laid out in the order of the described columns, whatever order the
            // test wrote them in.
            std::vector<Cell> row;
            for (const auto& column : table.columns) {
                // The lookup goes from column to cell, so a cell whose name matches no column is
                // dropped without a message. A misspelt column name in a test therefore shows up
                // as a NULL, not as an error.
                auto it = cells.find(column.name);
                row.push_back(it == cells.end() ? std::nullopt : it->second);
            }
            table.rows.push_back(std::move(row));
        }
        return table;
    }
    // ADD_FAILURE does not end the test, so an empty table is returned and the test runs on,
    // already marked as failed.
    ADD_FAILURE() << "no described table " << name;
    return {};
}

IntList* IdList(std::initializer_list<int32_t> values) {
    auto* list = managed::New<IntList>();
    for (int32_t v : values) list->Add(v);
    return list;
}

// Gives the numbers separated by commas, such as "1001,1002", and an empty text for an empty list.
// One comparison then covers count, order and values.
std::string Joined(IntList* list) {
    std::string text;
    for (int32_t i = 0; i < list->Count(); ++i) text += (i ? "," : "") + std::to_string(list->get_Item(i));
    return text;
}

// The elements as numbers, for the shared formatting of the lists.
IntList* Elements(System::Collections::Generic::List<Vantor::Common::CharacterElementType>* elements) {
    // The enum values are turned into their plain numbers, including those that have no name in
    // the enum.
    auto* numbers = managed::New<IntList>();
    for (int32_t i = 0; i < elements->Count(); ++i) numbers->Add(int32_t(elements->get_Item(i)));
    return numbers;
}

using managedtest::U;

class QuestBlockRecordTest : public MasterDataTest {};

TEST_F(QuestBlockRecordTest, MapsCamerasAndDecorationsReadTheirRows) {
    // Map 1 has a range but no camera id, and map 2 has a camera id but no range, so each shows
    // how the other's missing columns read.
    WriteMasterDatabase({
        BlockTable("m_map_model", {{{"id", "1"},
                                    {"editor_label", "field"},
                                    {"path", "Maps/M1"},
                                    {"camera_range_width", "0"},
                                    {"camera_range_height", "4000"},
                                    {"camera_range_offset_x", "-50"},
                                    {"camera_range_offset_y", "25"}},
                                   {{"id", "2"}, {"path", "Maps/M2"}, {"m_map_camera_id", "7"}}}),
        BlockTable("m_map_camera", {{{"id", "7"},
                                     {"memo", "low"},
                                     {"elevation_angle", "40.5"},
                                     {"elevation_length", "13"},
                                     {"field_of_view", "40"}}}),
        BlockTable("m_map_decoration_model", {{{"id", "3"}, {"memo", "fences"}, {"path", "Deco/D3"}}}),
    });

    // A zero camera width leaves the other range values as they are: the default range is the battle's call.
    MMapModel* map = MMapModel::LoadFromPK(1);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(U(map->ToString()),
              "MMapModel(Id=1,EditorLabel=field,Path=Maps/M1,CameraRangeWidth=0,CameraRangeHeight=4000,"
              "CameraRangeOffsetX=-50,CameraRangeOffsetY=25,MMapCameraId=,)");
    // The camera id is nullable, and a missing one is printed as nothing. Treated as 0 it leads to
    // no row, as the next line shows.
    EXPECT_FALSE(map->get_MMapCameraId().hasValue);
    EXPECT_EQ(MMapCamera::LoadFromPK(0), nullptr);  // what a map without a camera id leads to

    MMapModel* withCamera = MMapModel::LoadFromPK(2);
    ASSERT_NE(withCamera, nullptr);
    ASSERT_TRUE(withCamera->get_MMapCameraId().hasValue);
    // The value may be read only because the line before made sure that there is one. This is the
    // way from a map to its camera: the id in the map's row is the camera's key.
    MMapCamera* camera = MMapCamera::LoadFromPK(withCamera->get_MMapCameraId().value);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(U(camera->ToString()),
              "MMapCamera(Id=7,Memo=low,ElevationAngle=40.5,ElevationLength=13,FieldOfView=40,)");
    EXPECT_DOUBLE_EQ(camera->get_ElevationAngle(), 40.5);

    EXPECT_EQ(U(MMapDecorationModel::LoadFromPK(3)->ToString()), "MMapDecorationModel(Id=3,Memo=fences,Path=Deco/D3,)");
    EXPECT_EQ(MMapDecorationModel::LoadFromPK(4), nullptr);
    EXPECT_EQ(MMapModel::LoadFromPK(9), nullptr);

    // The condition the stage model loads its maps with.
    std::string ids;
    managed::ForEach<MMapModel*>(MMapModel::LoadAll(System::String::New("id IN (2,1)"))->GetEnumerator(),
                                 [&ids](MMapModel* m) { ids += std::to_string(m->get_Id()) + ";"; });
    // The condition names 2 before 1, but the records come as 1 and 2. IN does not set an order,
    // so code that needs the order of its ids must match the records up itself, as
    // MQuestBlock::LoadFromIds does.
    EXPECT_EQ(ids, "1;2;");
}

TEST_F(QuestBlockRecordTest, PrefabPaths) {
    // A map path loses every "Default/Prefabs/" only when it starts with one.
    const std::pair<const char*, const char*> maps[] = {
        {"Default/Prefabs/A/Default/Prefabs/B", "A/B"},
        {"X/Default/Prefabs/B", "X/Default/Prefabs/B"},
        {"Default/Prefabs/Maps/Forest01", "Maps/Forest01"},
        {"Maps/Forest01", "Maps/Forest01"},
        {"default/prefabs/Maps/F", "default/prefabs/Maps/F"},
        {"Default/Prefabs/", ""},
        {"", ""},
    };
    // In the first pair the text occurs twice and both are removed, which leaves "A/B". In the
    // second it does not stand at the start, so the path stays whole. The comparison is
    // case-sensitive, and a path that is nothing but the prefix becomes empty.
    for (const auto& [path, prefab] : maps) {
        // The record is built directly from its values: the prefab path depends on the path member
        // alone, so no database is needed.
        auto* map =
            managed::New<MMapModel>(1, nullptr, System::String::New(path), 0, 0, 0, 0, managed::Nullable<int32_t>());
        EXPECT_EQ(U(map->get_PrefabPath()), prefab) << path;
    }
    // A map without a path cannot give a prefab path and throws. An empty path, by contrast, was
    // accepted in the table above.
    auto* noPath = managed::New<MMapModel>(1, nullptr, nullptr, 0, 0, 0, 0, managed::Nullable<int32_t>());
    EXPECT_EQ(Thrown([noPath] { noPath->get_PrefabPath(); }).rfind("System.NullReferenceException", 0), 0u);

    // A box path follows the box folder directly.
    const std::pair<const char*, const char*> boxes[] = {
        {"Treasure/Box01", "Models/Map_Objects/Treasure/Box01"},
        {"/Box", "Models/Map_Objects//Box"},
        {"", "Models/Map_Objects/"},
    };
    // The folder and the path are joined as they are. A leading slash in the path is not removed,
    // so "/Box" leads to a double slash.
    for (const auto& [path, prefab] : boxes) {
        auto* box = managed::New<MQuestBoxModel>(1, nullptr, System::String::New(path));
        EXPECT_EQ(U(box->get_PrefabPath()), prefab) << path;
    }
    // A null box path counts as empty and gives the bare folder, where a map with a null path
    // throws.
    EXPECT_EQ(U(managed::New<MQuestBoxModel>(1, nullptr, nullptr)->get_PrefabPath()), "Models/Map_Objects/");
}

TEST_F(QuestBlockRecordTest, BoxModelsReadTheirRows) {
    WriteMasterDatabase({BlockTable(
        "m_quest_box_model", {{{"id", "3"}, {"path", "B"}}, {{"id", "4"}, {"editor_label", "chest"}, {"path", "C"}}})});
    MQuestBoxModel* box = MQuestBoxModel::LoadFromPK(3);
    ASSERT_NE(box, nullptr);
    // The row has no label, which reads as null and is printed as nothing between the equals sign
    // and the comma.
    EXPECT_EQ(U(box->ToString()), "MQuestBoxModel(Id=3,EditorLabel=,Path=B,)");
    EXPECT_EQ(U(MQuestBoxModel::LoadFromPK(4)->get_EditorLabel()), "chest");
    EXPECT_EQ(MQuestBoxModel::LoadFromPK(5), nullptr);
}

// The common start of a block row. Tests add the cells they are about by column name, and all the
// rest stay NULL.
Cells BlockRow(int id) {
    return {{"id", std::to_string(id)}, {"model_id", "1"}, {"start_point", "0&-1000"}, {"clear_condition", "1"}};
}

TEST_F(QuestBlockRecordTest, BlocksReadEveryColumnInOrder) {
    // Every column its own value, so one read from the wrong place shows.
    Cells full;
    std::string expected = "MQuestBlock(";
    // Made without rows, just to get the described columns and their order.
    const MasterTable described = BlockTable("m_quest_block", {});
    // The value tells the column's position: a text column at place 2 gets "t2", a number column
    // at place 37 gets 37. Column 0 is the key and gets 5, the id that is loaded below. A new
    // column in the middle shifts the later numbers in the expected texts.
    for (size_t i = 0; i < described.columns.size(); ++i) {
        const auto& column = described.columns[i];
        const std::string value = column.type == "TEXT" ? "t" + std::to_string(i) : std::to_string(i == 0 ? 5 : i);
        full[column.name] = value;
    }
    // One nullable column in the middle is emptied, to see that a NULL does not move the columns
    // after it.
    full["spawn_point4_formation_type"] = std::nullopt;
    WriteMasterDatabase({BlockTable("m_quest_block", {full})});
    MQuestBlock* block = MQuestBlock::LoadFromPK(5);
    ASSERT_NE(block, nullptr);
    const std::string text = U(block->ToString());
    // The start of the text is checked through the whole first spawn point, in the order of the
    // columns.
    EXPECT_EQ(text.rfind("MQuestBlock(Id=5,ModelId=1,StartPoint=t2,ClearCondition=3,SpawnPoint1FormationType=4,"
                         "SpawnPoint1FormationAmount=5,SpawnPoint1FormationRange=6,SpawnPoint1FormationParam=7,"
                         "SpawnPoint1Location=t8,SpawnPoint2FormationType=9,",
                         0),
              0u)
        << text;
    // The type, column 19, prints as nothing, and the amount after it still has its own 20.
    EXPECT_NE(text.find(",SpawnPoint4FormationType=,SpawnPoint4FormationAmount=20,"), std::string::npos) << text;
    EXPECT_NE(text.find(",BossLocation1=t34,BossLocation2=t35,BoxPoint1Location=t36,BoxPoint1ModelId=37,"),
              std::string::npos)
        << text;
    // Checked from the end, so that nothing can follow the last column unnoticed.
    const std::string tail = ",BoxPoint3ModelId=41,MMapDecorationModelId=42,)";
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    EXPECT_EQ(block->get_MMapDecorationModelId(), 42);
    // The members the battle preparation fills are unset.
    EXPECT_EQ(block->get_Map(), nullptr);
    // Loading a block reads its own row only. The map, assignment, spawn points and barricades are
    // empty until something else fills them, so code that uses a freshly loaded block must not
    // count on them.
    EXPECT_EQ(block->Assignment.Get(), nullptr);
    EXPECT_EQ(block->get_IsNight(), Vantor::Model::MapTime::Day);
    EXPECT_EQ(block->get_EnemiesSpawnPoints(), nullptr);
    EXPECT_EQ(block->get_Barricades(), nullptr);
}

TEST_F(QuestBlockRecordTest, LoadFromIdsGivesTheRecordOfEachIdInOrder) {
    // The rows are stored as 1, 3, 2 and asked for as 3, 1, 3, so neither the stored order nor the
    // order of the ids gives the expected list.
    WriteMasterDatabase({BlockTable("m_quest_block", {BlockRow(1), BlockRow(3), BlockRow(2)})});

    // The result has one entry for each id asked for, repeats included. The two entries for block
    // 3 are the same object, so a change made through one is seen through the other.
    auto* blocks = MQuestBlock::LoadFromIds(IdList({3, 1, 3}));
    ASSERT_EQ(blocks->Count(), 3);
    EXPECT_EQ(blocks->get_Item(0)->get_Id(), 3);
    EXPECT_EQ(blocks->get_Item(1)->get_Id(), 1);
    EXPECT_EQ(blocks->get_Item(2), blocks->get_Item(0));  // the same object again, not a copy

    EXPECT_EQ(MQuestBlock::LoadFromIds(IdList({}))->Count(), 0);  // "id IN ()" matches nothing
    // One id without a row fails the whole call. The caller gets no shorter list, which would no
    // longer match its ids by position.
    EXPECT_EQ(Thrown([] {
                  MQuestBlock::LoadFromIds(IdList({1, 99}));
              }).rfind("System.Collections.Generic.KeyNotFoundException", 0),
              0u);
    EXPECT_EQ(Thrown([] { MQuestBlock::LoadFromIds(nullptr); }).rfind("System.ArgumentNullException", 0), 0u);
}

TEST_F(QuestBlockRecordTest, BlockSlotLookups) {
    // Spawn points 1 and 6 are the first and the last, and get all three formation values. Ranges
    // are stored in hundredths: 250 reads as 2.5 and -125 as -1.25, so a negative range is passed
    // on with its sign.
    Cells row = BlockRow(8);
    row["spawn_point1_formation_type"] = "2";
    row["spawn_point1_formation_amount"] = "3";
    row["spawn_point1_formation_range"] = "250";
    row["spawn_point6_formation_type"] = "5";
    row["spawn_point6_formation_amount"] = "7";
    row["spawn_point6_formation_range"] = "-125";
    row["spawn_point2_formation_amount"] = "4";  // amount without a type: read as it is
    row["box_point1_model_id"] = "6";
    row["box_point3_model_id"] = "4";
    WriteMasterDatabase({BlockTable("m_quest_block", {row})});
    MQuestBlock* block = MQuestBlock::LoadFromPK(8);
    ASSERT_NE(block, nullptr);

    struct Slot {
        int32_t n, type, amount;
        float range;
    };
    // Slots are numbered from 1. An empty slot such as 3 and a number outside the range such as 0,
    // 7 or -1 give the same zeros and do not throw, so a caller cannot tell the two apart. Slot 2
    // shows that the amount does not depend on the type being set.
    const Slot slots[] = {{1, 2, 3, 2.5f}, {2, 0, 4, 0.0f}, {3, 0, 0, 0.0f}, {6, 5, 7, -1.25f},
                          {0, 0, 0, 0.0f}, {7, 0, 0, 0.0f}, {-1, 0, 0, 0.0f}};
    for (const Slot& s : slots) {
        EXPECT_EQ(block->GetSpawnPointEnemyFormationType(s.n), s.type) << s.n;
        EXPECT_EQ(block->GetSpawnPointEnemyFormationAmount(s.n), s.amount) << s.n;
        EXPECT_FLOAT_EQ(block->GetSpawnPointEnemyFormationRange(s.n), s.range) << s.n;
    }
    // A box model id of 0 means no box: slot 2 is empty, and 0 and 4 lie outside the three slots.
    const std::pair<int32_t, int32_t> boxes[] = {{1, 6}, {2, 0}, {3, 4}, {0, 0}, {4, 0}};
    for (const auto& [n, model] : boxes) EXPECT_EQ(block->GetBoxModelId(n), model) << n;
}

// Turns a point into a short text such as "12.5,-3,90", or "none" when there is no value. That
// keeps a missing point apart from one at the origin, which gives "0,0,0".
std::string Where(const managed::Nullable<Vantor::Model::Point>& point) {
    if (!point.hasValue) return "none";
    char text[64];
    std::snprintf(text, sizeof text, "%g,%g,%d", point.value.X, point.value.Z, point.value.AngleY);
    return text;
}

TEST_F(QuestBlockRecordTest, LocationLookups) {
    // A place is written as x&z or x&z&angle, with x and z in hundredths and the angle as it is:
    // "1250&-300&90" is 12.5, -3 and 90 degrees. The cells hold a correct place of each length, an
    // empty text, one with too many parts and one with too few; columns not named here are NULL.
    Cells row = BlockRow(9);
    row["spawn_point1_location"] = "100&200";
    row["spawn_point2_location"] = "";
    row["spawn_point5_location"] = "1250&-300&90";
    row["spawn_point6_location"] = "100&200&180&5";
    row["boss_location1"] = "0&1400&180";
    row["boss_location2"] = "";
    row["box_point1_location"] = "-50&75";
    row["box_point3_location"] = "7";
    WriteMasterDatabase({BlockTable("m_quest_block", {row})});
    MQuestBlock* block = MQuestBlock::LoadFromPK(9);
    // Box 3 has the text "7", which is no place, and the block still loads. The texts are parsed
    // by the lookups, so a bad one fails there and only for its own slot.
    ASSERT_NE(block, nullptr);

    // Gives the place as text, or the name of the exception without its message. The lookup is
    // passed as a function so that it runs inside Thrown; called beforehand, its exception would
    // end the test.
    auto where = [](auto lookup) {
        std::string text;
        const std::string error = Thrown([&] { text = Where(lookup()); });
        return error.empty() ? text : error.substr(0, error.find(':'));
    };
    struct Case {
        int32_t n;
        const char* spawn;
        const char* boss;
        const char* box;
    };
    // For spawn points and boxes, an empty text, a NULL and a slot number out of range all mean no
    // value. Boss places are different: they have a value in each case, so hasValue says nothing
    // about whether a boss place was set.
    const Case cases[] = {
        {1, "1,2,0", "0,14,180", "-0.5,0.75,0"},
        {2, "none", "0,0,0", "none"},  // an empty boss place is the origin, with a value
        {3, "none", "0,0,0", "System.IndexOutOfRangeException"},
        {5, "12.5,-3,90", "0,0,0", "none"},
        {6, "1,2,0", "0,0,0", "none"},  // four parts: no angle
        {0, "none", "0,0,0", "none"},
        {7, "none", "0,0,0", "none"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(where([&] { return block->GetSpawnPointLocation(c.n); }), c.spawn) << c.n;
        EXPECT_EQ(where([&] { return block->GetBossLocation(c.n); }), c.boss) << c.n;
        EXPECT_EQ(where([&] { return block->GetBoxLocation(c.n); }), c.box) << c.n;
    }
    // The start point goes through the same parsing: "0&-1000" becomes 0 and -10, with angle 0 as
    // none is given.
    EXPECT_EQ(Where(Vantor::Model::Point::FromString(block->get_StartPoint())), "0,-10,0");
}

TEST_F(QuestBlockRecordTest, BlockLimitsAreReadFromTheConstantsAtEveryAccess) {
    // Builds the constants table with a spawn point limit of the test's choice, as text, while the
    // other two limits stay the same.
    auto constants = [](const char* spawnPoints) {
        return BlockTable("m_constant", {{{"id", "quest.block.max_spwn_point"}, {"value", spawnPoints}},
                                         {{"id", "quest.block.max_box_point"}, {"value", "3"}},
                                         {{"id", "quest.block.max_bosses"}, {"value", "2"}}});
    };
    WriteMasterDatabase({constants("6")});
    EXPECT_EQ(MQuestBlock::get_MaxSpawnPoints(), 6);
    EXPECT_EQ(MQuestBlock::get_MaxBoxes(), 3);
    EXPECT_EQ(MQuestBlock::get_MaxBosses(), 2);
    // The block keeps nothing: a constant read again after the constants' cache is refilled is the new one.
    WriteMasterDatabase({constants("4")});
    // The constants are answered from a cache, so after each rewrite of the table the test has to
    // refill it before reading a limit again.
    MConstant::Cache();
    EXPECT_EQ(MQuestBlock::get_MaxSpawnPoints(), 4);

    WriteMasterDatabase({constants("six")});
    MConstant::Cache();
    // The value is turned into a number when the limit is read. Filling the cache with "six" went
    // through above, and the error comes from the getter.
    EXPECT_EQ(Thrown([] { MQuestBlock::get_MaxSpawnPoints(); }).rfind("System.FormatException", 0), 0u);
    WriteMasterDatabase({BlockTable("m_constant", {{{"id", "quest.block.max_bosses"}, {"value", "2"}}})});
    MConstant::Cache();
    // A limit without a constant is an error that names the missing id; it does not fall back to
    // 0, which would make loops over the slots do nothing.
    EXPECT_EQ(Thrown([] { MQuestBlock::get_MaxBoxes(); }),
              "System.Collections.Generic.KeyNotFoundException: No constant quest.block.max_box_point for quest "
              "blocks");
}

// Builds an assignment straight from up to six enemy lists, one for each spawn point in order.
// Points that are not given have a null list, and the boss and box values are all empty. The array
// has room for six texts, so more must not be passed. The id 42 turns up again in the log line
// checked below.
MQuestBlockAssignment* Assignment(std::initializer_list<const char*> lists) {
    System::String* texts[6] = {};
    int i = 0;
    for (const char* list : lists) texts[i++] = list ? System::String::New(list) : nullptr;
    return managed::New<MQuestBlockAssignment>(42, 0, texts[0], texts[1], texts[2], texts[3], texts[4], texts[5],
                                               managed::Nullable<int32_t>(), 0, 0, 0, managed::Nullable<int32_t>(), 0,
                                               0, 0, 0, managed::Nullable<int32_t>(), managed::Nullable<int32_t>(),
                                               managed::Nullable<int32_t>());
}

TEST_F(QuestBlockRecordTest, EnemyListsParseIntoParallelLists) {
    // What each lookup gives for spawn point 1, or the exception it raises.
    struct Case {
        const char* text;
        const char* ids;
        const char* levels;
        const char* elements;
    };
    // Entries are joined by & and written as id=level or id=element@level. In "1001=5&1002=3@7"
    // the first enemy has level 5 and the default element 1, the second has element 3 and level 7.
    // The number after the equals sign thus changes its meaning when an @ follows. An unreadable
    // or empty element before the @ falls back to 1, but an unreadable level is an error.
    const Case cases[] = {
        {"1001=5&1002=3@7", "1001,1002", "5,7", "1,3"},
        {"1001=5&1001=5&1002=3@7", "1001,1001,1002", "5,5,7", "1,1,3"},
        {"1001=4@x", "1001", "System.FormatException", "4"},
        {"1001=x@9", "1001", "9", "1"},
        {"1001=@9", "1001", "9", "1"},
        {" 7 = 8 ", "7", "8", "1"},
        {"1001=5&", "System.FormatException", "System.IndexOutOfRangeException", "System.IndexOutOfRangeException"},
        {"1001", "1001", "System.IndexOutOfRangeException", "System.IndexOutOfRangeException"},
        {"x=5", "System.FormatException", "5", "1"},
        {"1001=3@", "1001", "System.FormatException", "3"},
        // A number past 32 bits is no 32-bit decimal integer: a format error, as any other text, never an overflow.
        {"1001=99999999999", "1001", "System.FormatException", "1"},
        {"-2147483649=5", "System.FormatException", "5", "1"},
        {"1=0@1&2=9@1", "1,2", "1,1", "0,9"},
        {"", "", "", ""},
        {nullptr, "", "", ""},
    };
    // Gives the list as text or the name of the exception, so that both outcomes fit into one
    // column of the table.
    auto outcome = [](auto lookup) {
        std::string text;
        const std::string error = Thrown([&] { text = Joined(lookup()); });
        return error.empty() ? text : error.substr(0, error.find(':'));
    };
    for (const Case& c : cases) {
        // The text goes to the first spawn point, and the other five stay null.
        MQuestBlockAssignment* a = Assignment({c.text});
        // Each of the three lookups parses the text anew and looks just at its own part, so one
        // can fail while the others succeed. For "1001=4@x" the id and the element are read and
        // the level throws. The lists match by position only when all three succeed.
        EXPECT_EQ(outcome([a] { return a->GetSpawnPointEnemyIds(1); }), c.ids) << (c.text ? c.text : "null");
        EXPECT_EQ(outcome([a] { return a->GetSpawnPointEnemyLevels(1); }), c.levels) << (c.text ? c.text : "null");
        EXPECT_EQ(outcome([a] { return Elements(a->GetSpawnPointEnemyCharacterElements(1)); }), c.elements)
            << (c.text ? c.text : "null");
    }
}

TEST_F(QuestBlockRecordTest, SpawnPointsAndBossSlotsReadAlike) {
    // Each spawn point has an id of its own, so a lookup that read the wrong column would show.
    MQuestBlockAssignment* a = Assignment({"1=1", "2=2", "3=3", "4=4", "2001=3", "6=6@9"});
    for (int32_t n = 1; n <= 6; ++n)
        EXPECT_EQ(Joined(a->GetSpawnPointEnemyIds(n)), n == 5 ? "2001" : std::to_string(n));
    EXPECT_EQ(Joined(a->GetSpawnPointEnemyLevels(6)), "9");
    // Numbers outside 1 to 6 give an empty list, not a null one, so a caller can loop over the
    // result without a check.
    EXPECT_EQ(a->GetSpawnPointEnemyIds(7)->Count(), 0);
    EXPECT_EQ(a->GetSpawnPointEnemyLevels(0)->Count(), 0);
    EXPECT_NE(a->GetSpawnPointEnemyIds(1), a->GetSpawnPointEnemyIds(1));  // a new list per call

    // Boss 2 without an id reads 0 even though its AI and level hold numbers.
    auto* bosses = managed::New<MQuestBlockAssignment>(
        9, 1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, managed::Nullable<int32_t>(1001), 7, 30, 3,
        managed::Nullable<int32_t>(), 8, 40, 4, 1, managed::Nullable<int32_t>(11), managed::Nullable<int32_t>(),
        managed::Nullable<int32_t>(13));
    // Bosses have two slots and boxes three, so the row for 3 has a box but no boss. Boss 2 has no
    // id and still gives its AI and level; whether there is a boss has to be decided by the id,
    // where 0 stands for none. An empty box slot reads as 0 in the same way.
    const int32_t expected[][6] = {
        // n, id, ai, level, box
        {1, 1001, 7, 30, 11},
        {2, 0, 8, 40, 0},
        {3, 0, 0, 0, 13},
        {0, 0, 0, 0, 0},
    };
    for (const auto& e : expected) {
        EXPECT_EQ(bosses->GetBossId(e[0]), e[1]) << e[0];
        EXPECT_EQ(bosses->GetBossAiId(e[0]), e[2]) << e[0];
        EXPECT_EQ(bosses->GetBossLevel(e[0]), e[3]) << e[0];
        EXPECT_EQ(bosses->GetBoxId(e[0]), e[4]) << e[0];
    }
    EXPECT_EQ(bosses->GetBoxId(4), 0);
    // The stored numbers 3 and 4 are read as Atk and Def, so the element of a boss is the number
    // of the enum value.
    EXPECT_EQ(bosses->GetBossCharacterelement(1), Vantor::Common::CharacterElementType::Atk);
    EXPECT_EQ(bosses->GetBossCharacterelement(2), Vantor::Common::CharacterElementType::Def);
    // Reading an element that is set must log nothing. Taking the lines here also leaves the log
    // empty for the next check.
    EXPECT_TRUE(TakeLogLines().empty());
    // A boss slot without an element does not throw. It gives Hp and logs an error that names the
    // column to fill and the id of the row, so the data can be corrected.
    EXPECT_EQ(Assignment({})->GetBossCharacterelement(3), Vantor::Common::CharacterElementType::Hp);
    EXPECT_EQ(TakeLogLines(), std::vector<std::string>{"Error|Vantor.Model.Orvels.MQuestBlockAssignment|Please set "
                                                       "boss_id3_character_element. MQuestBlock id : 42"});
    // The text prints the stored cells, not what the lookups make of them: BossId2 and BoxPoint2Id
    // are left blank here, while GetBossId and GetBoxId gave 0 for them.
    EXPECT_EQ(U(bosses->ToString()),
              "MQuestBlockAssignment(Id=9,IsNight=1,SpawnPoint1EnemyIds=,SpawnPoint2EnemyIds=,SpawnPoint3EnemyIds=,"
              "SpawnPoint4EnemyIds=,SpawnPoint5EnemyIds=,SpawnPoint6EnemyIds=,BossId1=1001,BossId1Ai=7,"
              "BossId1Level=30,BossId1CharacterElement=3,BossId2=,BossId2Ai=8,BossId2Level=40,"
              "BossId2CharacterElement=4,RemoveDestroyedBoss=1,BoxPoint1Id=11,BoxPoint2Id=,BoxPoint3Id=13,)");
}

TEST_F(QuestBlockRecordTest, EventAndBarricadeRowsKeepTheirSlots) {
    // Event 4 fills just its second slot, and the barricade row its first and part of its third. A
    // gap before or between filled slots shows whether the slots keep their numbers and are not
    // moved together.
    WriteMasterDatabase({
        BlockTable(
            "m_quest_block_event",
            {{{"id", "4"}, {"event2_location", "0&1800&180"}, {"event2_size", "300&150"}, {"event2_property", "next"}},
             {{"id", "5"}, {"event1_location", "1&2"}, {"event1_type", "1"}}}),
        BlockTable("m_quest_block_barricade", {{{"id", "4"},
                                                {"barricade1_location", "0&1400"},
                                                {"barricade1_size", "600&100"},
                                                {"barricade1_is_destroyable", "2"},
                                                {"barricade3_is_destroyable", "1"}}}),
    });
    MQuestBlockEvent* events = MQuestBlockEvent::LoadFromPK(4);
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(U(events->ToString()),
              "MQuestBlockEvent(Id=4,Event1Location=,Event1Size=,Event1Type=,Event1Property=,"
              "Event2Location=0&1800&180,Event2Size=300&150,Event2Type=,Event2Property=next,Event3Location=,"
              "Event3Size=,Event3Type=,Event3Property=,)");
    // The slot has a place, a size and a property but no type. The type is nullable, so this stays
    // apart from a type of 0.
    EXPECT_FALSE(events->get_Event2Type().hasValue);
    ASSERT_TRUE(MQuestBlockEvent::LoadFromPK(5)->get_Event1Type().hasValue);
    EXPECT_EQ(MQuestBlockEvent::LoadFromPK(5)->get_Event1Type().value, 1);
    EXPECT_EQ(MQuestBlockEvent::LoadFromPK(6), nullptr);

    MQuestBlockBarricade* barricades = MQuestBlockBarricade::LoadFromPK(4);
    ASSERT_NE(barricades, nullptr);
    // The destroyable numbers are not nullable: the second barricade left its cell out and prints
    // 0, where the missing place and size print nothing. The third has a number without a place,
    // and it is kept as it stands.
    EXPECT_EQ(U(barricades->ToString()),
              "MQuestBlockBarricade(Id=4,Barricade1Location=0&1400,Barricade1Size=600&100,"
              "Barricade1IsDestroyable=2,Barricade2Location=,Barricade2Size=,Barricade2IsDestroyable=0,"
              "Barricade3Location=,Barricade3Size=,Barricade3IsDestroyable=1,)");
    // Events and barricades are separate tables: id 5 has an event row, but that does not give it
    // a barricade row.
    EXPECT_EQ(MQuestBlockBarricade::LoadFromPK(5), nullptr);
}

// The sample's stages can be played: every block of every stage of each quest kind has its map, assignment and event
// row, every enemy, boss and box model they name exists, the lists parse and the places read.
TEST_F(QuestBlockRecordTest, SampleStagesNameRowsThatExist) {
    WriteSampleMasterDatabase();
    // The limit is stored as text among the constants, so it is parsed here before it is used as a
    // count.
    const int32_t maxBlocks = managed::corlib::ParseInt32(MConstant::LoadById("quest.stage.max_blocks")->get_Value());
    auto* stageIds = managed::New<IntList>();
    // Reads the stages through their common interface, so the same code serves all four kinds of
    // stage. The block ids are added to one list, and a block used by more than one stage is
    // simply in it more than once.
    auto addBlocks = [stageIds, maxBlocks](MasterRecordSequence* stages) {
        managed::ForEach<QuestStageMaster::IQuestStageMaster*>(
            stages->GetEnumerator(), [stageIds, maxBlocks](QuestStageMaster::IQuestStageMaster* stage) {
                IntList* ids = QuestStageMaster::IQuestStageMasterExtention::GetBlockIds(stage, maxBlocks);
                for (int32_t i = 0; i < ids->Count(); ++i) stageIds->Add(ids->get_Item(i));
            });
    };
    addBlocks(MQuestStage::LoadAll(System::String::Empty()));
    addBlocks(MGuerrillaQuestStage::LoadAll(System::String::Empty()));
    addBlocks(MLimitedQuestStage::LoadAll(System::String::Empty()));
    addBlocks(MWeeklyQuestStage::LoadAll(System::String::Empty()));
    // Without a single block the loop below would check nothing and the test would pass.
    ASSERT_GT(stageIds->Count(), 0);
    // This is a check as well: LoadFromIds throws when a stage names a block that has no row.
    auto* blocks = MQuestBlock::LoadFromIds(stageIds);
    for (int32_t i = 0; i < blocks->Count(); ++i) {
        MQuestBlock* block = blocks->get_Item(i);
        SCOPED_TRACE("block " + std::to_string(block->get_Id()));
        ASSERT_NE(MMapModel::LoadFromPK(block->get_ModelId()), nullptr);
        // 0 stands for no decoration, so there is a row to look for only when the id is something
        // else.
        if (block->get_MMapDecorationModelId() != 0) {
            EXPECT_NE(MMapDecorationModel::LoadFromPK(block->get_MMapDecorationModelId()), nullptr);
        }
        EXPECT_NE(MQuestBlockEvent::LoadFromPK(block->get_Id()), nullptr);
        // Slots are numbered from 1 and the limit itself is a valid slot, hence the comparison
        // with <=.
        for (int32_t n = 1; n <= MQuestBlock::get_MaxBoxes(); ++n) {
            if (block->GetBoxModelId(n) != 0) {
                EXPECT_NE(MQuestBoxModel::LoadFromPK(block->GetBoxModelId(n)), nullptr);
            }
        }
        // The assignment has the same id as its block, as the event row above does; there is no
        // separate column that links them. The lines below dereference it, so a missing row ends
        // the test.
        MQuestBlockAssignment* assignment = MQuestBlockAssignment::LoadFromPK(block->get_Id());
        ASSERT_NE(assignment, nullptr);
        for (int32_t n = 1; n <= MQuestBlock::get_MaxSpawnPoints(); ++n) {
            // Reading the ids and levels also checks their texts, because a wrong entry would
            // raise an exception here. Equal counts are needed since the two lists are matched by
            // position.
            IntList* ids = assignment->GetSpawnPointEnemyIds(n);
            EXPECT_EQ(ids->Count(), assignment->GetSpawnPointEnemyLevels(n)->Count());
            // A formation type of 0 means that the spawn point is not used, so it must not name
            // enemies. A point with a type needs a place for them to appear.
            if (block->GetSpawnPointEnemyFormationType(n) == 0) {
                EXPECT_EQ(ids->Count(), 0) << n;
            } else {
                EXPECT_TRUE(block->GetSpawnPointLocation(n).hasValue) << n;
            }
            // The counts agree when each id, repeats included, gave a record, so an enemy without
            // a row is noticed. An empty list of ids has to give an empty list of records.
            EXPECT_EQ(MEnemy::LoadFromIds(ids)->Count(), ids->Count());
        }
        for (int32_t n = 1; n <= MQuestBlock::get_MaxBosses(); ++n) {
            // A boss slot without an id is not used, and its place and AI are then of no interest.
            if (assignment->GetBossId(n) == 0) continue;
            EXPECT_NE(MBoss::LoadFromPK(assignment->GetBossId(n)), nullptr);
            // An empty boss place reads as the origin with a value, so hasValue could not show
            // that it was left out. The check asks for a Z other than 0 instead, which means the
            // sample must not put a boss at Z 0.
            EXPECT_NE(block->GetBossLocation(n).value.Z, 0.0f);
            EXPECT_NE(MBossAi::Load(assignment->GetBossAiId(n)), nullptr);
        }
    }
}

}  // namespace
}  // namespace questblocktest
