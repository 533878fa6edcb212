// Mission records and lists: the two joined queries as they run (lazy, once per enumeration, logged at debug),
// every reward kind's content and resource ids, the rows' own NULLs, and the rows left out of a list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/masterdata/records/MItem.h"
#include "game/masterdata/records/MMissionFree.h"
#include "game/masterdata/records/MMissionPeriod.h"
#include "game/masterdata/records/MissionInfo.h"
#include "game/masterdata/store/Sqlite.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "game/masterdata/tests/RecordTables.h"
#include "game/model/MissionItemModel.h"
#include "game/model/RewardContent.h"
#include "platform/managed/corlib/Iteration.h"

namespace missionrecordtest {
namespace {
using gametest::U;
using masterdatatest::MasterDataTest;
using masterdatatest::RecordTable;
using masterdatatest::Thrown;
using namespace Vantor::Model::Orvels;
using Vantor::Model::MissionItemModel;
using Vantor::Model::RewardContentType;
using Row = masterdatatest::RecordRow;

// The names are the text columns of the free mission statement; parameter, content1_id and
// content1_amount are numbers and are not among them.
SampleData::MasterTable FreeMissions(const std::vector<Row>& rows) {
    return RecordTable(MMissionFree::SELECT_STMT,
                       {"achievement_id", "title", "description", "memo", "memo_2", "type", "content1_type"}, rows);
}
// Period missions are told apart by the text column period, which the conditions in the tests
// compare with words such as 'daily'.
SampleData::MasterTable PeriodMissions(const std::vector<Row>& rows) {
    return RecordTable(MMissionPeriod::SELECT_STMT,
                       {"period", "title", "description", "memo", "type", "content1_type", "start_date", "end_date"},
                       rows);
}
// resource_2d_id is a text column, so "0031" keeps its leading zeros. Item 6 has a resource id
// that is no number, which the test of the left-out rewards needs.
SampleData::MasterTable Items() {
    return RecordTable(MItem::SELECT_STMT, {"name", "resource_2d_id", "description", "effect_id", "effect_quantity"},
                       {{{"id", "5"}, {"name", "item_potion"}, {"resource_2d_id", "0031"}},
                        {{"id", "6"}, {"name", "item_odd"}, {"resource_2d_id", "odd"}}});
}
// The currencies' default picture ids, the battle ticket's left out.
SampleData::MasterTable Constants() {
    // The table is put together by hand, with the value column as text so that "0004" keeps its
    // zeros. An "ap" reward gets its ids from the soulticket entry. There is no entry for "bp",
    // and the test of the left-out rewards depends on that gap.
    SampleData::MasterTable table{"m_constant", {{"id", "TEXT"}, {"value", "TEXT"}, {"description", "TEXT"}}, {}};
    table.rows.push_back({"default_resource2did_coin", "0001", ""});
    table.rows.push_back({"default_resource2did_soulticket", "0004", ""});
    return table;
}

// Character 12 is the one that the mission rows name as their reward. Its name becomes the
// reward's name key and its rarity the reward's rarity.
SampleData::MasterTable Characters() {
    SampleData::MasterTable table{"m_character", {{"id", "INTEGER"}, {"name", "TEXT"}, {"rarity", "INTEGER"}}, {}};
    table.rows = {{"12", "chara_name_12", "4"}};
    return table;
}

// Runs the sequence to its end and keeps the models in order. Mission sequences are lazy, so each
// call with the same sequence runs its query again and returns what the database holds at that
// moment.
std::vector<MissionItemModel*> Models(managed::Sequence* sequence) {
    std::vector<MissionItemModel*> models;
    managed::ForEach<MissionItemModel*>(sequence, [&models](MissionItemModel* model) { models.push_back(model); });
    return models;
}

class MissionRecordTest : public MasterDataTest {};

TEST_F(MissionRecordTest, EachRewardKindGetsItsContentAndResourceIds) {
    // One mission for each kind of reward: a character, an item and a currency. The currency row
    // has no content1_id, because its ids come from the constants and not from the row. Mission 2
    // leaves out its parameter for the NULL check further down.
    WriteMasterDatabase(
        {Items(), Characters(), Constants(),
         FreeMissions({{{"id", "1"},
                        {"achievement_id", "ach_1"},
                        {"title", "t1"},
                        {"type", "clear"},
                        {"parameter", "3"},
                        {"content1_type", "character"},
                        {"content1_id", "12"},
                        {"content1_amount", "1"}},
                       {{"id", "2"}, {"content1_type", "item"}, {"content1_id", "5"}, {"content1_amount", "4"}},
                       {{"id", "3"}, {"content1_type", "ap"}, {"content1_amount", "2"}}})});
    const std::vector<MissionItemModel*> models = Models(MissionInfo::GetMissionFreeItems());
    // The lines below index models 0 to 2, so a shorter list has to stop the test here.
    ASSERT_EQ(models.size(), 3u);
    // A currency's ids are its default picture id from the master constants.
    EXPECT_EQ(models[2]->RewardContentId, 4);
    EXPECT_EQ(U(models[2]->RewardInfo->get_ResourceId()), "0004");
    MissionItemModel* character = models[0];
    EXPECT_EQ(character->MissionId, 1);
    EXPECT_EQ(U(character->AchievementId), "ach_1");
    EXPECT_EQ(U(character->Title), "t1");
    EXPECT_EQ(U(character->MissionType), "clear");
    EXPECT_EQ(character->Parameter, 3);
    EXPECT_EQ(character->RewardContentId, 12);
    EXPECT_EQ(character->RewardContentAmount, 1);
    EXPECT_EQ(character->RewardInfo->get_ContentType(), RewardContentType::Character);
    // The character's id 12 is written with four digits as the resource id, while RewardContentId
    // above stays the plain number.
    EXPECT_EQ(U(character->RewardInfo->get_ResourceId()), "0012");
    EXPECT_EQ(U(character->RewardInfo->get_ContentNameKey()), "chara_name_12");
    EXPECT_EQ(character->RewardInfo->get_Rarity(), 4);
    // The id and amount of the reward stand on the mission model itself, as 12 and 1. The same two
    // members of RewardInfo are not filled by this list and stay 0, so code that shows a mission
    // must not read them there.
    EXPECT_EQ(character->RewardInfo->get_ContentId(), 0);
    EXPECT_EQ(character->RewardInfo->get_Amount(), 0);

    // An item's content id is its resource id as a number, not the item's id.
    MissionItemModel* item = models[1];
    EXPECT_EQ(item->RewardInfo->get_ContentType(), RewardContentType::Item);
    // "0031" read as a number is 31. The row's own content1_id was 5, and that number served only
    // to find the item.
    EXPECT_EQ(item->RewardContentId, 31);
    EXPECT_EQ(U(item->RewardInfo->get_ResourceId()), "0031");
    EXPECT_EQ(U(item->RewardInfo->get_ContentNameKey()), "item_potion");
    // Items bring no rarity, so the member stays 0 where a character has its own.
    EXPECT_EQ(item->RewardInfo->get_Rarity(), 0);
    EXPECT_EQ(item->Parameter, 0);                                        // NULL reads as 0 here ...
    EXPECT_FALSE(MMissionFree::LoadFromPK(2)->get_Parameter().hasValue);  // ... and as no value in the record

    // The copy keeps the reward's content in a record of its own.
    auto* copy = managed::New<MissionItemModel>(item);
    // The pointers must differ: sharing one RewardInfo would let a change to the copy reach the
    // model it was made from.
    EXPECT_NE(copy->RewardInfo, item->RewardInfo);
    EXPECT_EQ(U(copy->RewardInfo->get_ResourceId()), "0031");
    EXPECT_EQ(copy->RewardContentId, 31);
    // The copy needs a source that has been filled. A model built without values cannot be copied
    // and raises the exception. Comparing rfind(text, 0) with 0 means "starts with", so the
    // message after the type name is left open.
    EXPECT_EQ(Thrown([] {
                  managed::New<MissionItemModel>(managed::New<MissionItemModel>());
              }).rfind("System.NullReferenceException", 0),
              0u);
}

TEST_F(MissionRecordTest, ContentTypesAreExactTexts) {
    struct Case {
        const char* text;
        RewardContentType type;
    };
    // The comparison is by exact text: "Coin" with a capital is not "coin". "drop_character" gives
    // None although the enum has a DropCharacter value, so that type cannot come from a row's
    // text. Empty and null texts give None too and do not throw.
    const Case cases[] = {{"character", RewardContentType::Character},
                          {"coin", RewardContentType::Coin},
                          {"common_gold", RewardContentType::CommonGold},
                          {"friend_point", RewardContentType::FriendPoint},
                          {"item", RewardContentType::Item},
                          {"ap", RewardContentType::AP},
                          {"bp", RewardContentType::BP},
                          {"Coin", RewardContentType::None},
                          {"drop_character", RewardContentType::None},
                          {"", RewardContentType::None},
                          {nullptr, RewardContentType::None}};
    // The null case needs care twice: it is passed on as a null string, and it is named "(null)"
    // in the message, since a null character pointer must not be streamed.
    for (const Case& c : cases)
        EXPECT_EQ(MissionInfo::GetContentType(c.text ? System::String::New(c.text) : nullptr), c.type)
            << (c.text ? c.text : "(null)");
    // A DropCharacter reward has no resource id of its own, whatever number is passed with it.
    EXPECT_EQ(U(MissionInfo::GetResourceId(RewardContentType::DropCharacter, 3)), "");
    // Called directly, the function gives a character's id as it is, 7 as "7", without filling it
    // up to four digits.
    EXPECT_EQ(U(MissionInfo::GetResourceId(RewardContentType::Character, 7)), "7");
}

TEST_F(MissionRecordTest, RewardsWithoutANumericResourceIdAreLeftOutOfTheList) {
    struct Case {
        Row row;
        const char* error;  // what the row's reader refuses it with
    };
    // In the first row "Coin" is read as type None, which leads to no resource id to parse. In the
    // second, item 6 exists but its resource id is "odd". The third names an item that has no row.
    // All three lack a number for RewardContentId.
    const Case cases[] = {
        {{{"id", "1"}, {"content1_type", "Coin"}}, "System.FormatException"},
        {{{"id", "1"}, {"content1_type", "item"}, {"content1_id", "6"}}, "System.FormatException"},
        {{{"id", "1"}, {"content1_type", "item"}, {"content1_id", "99"}},
         "System.Collections.Generic.KeyNotFoundException: No item has the id 99."},
        // A currency whose default picture id the master constants lack.
        {{{"id", "1"}, {"content1_type", "bp"}}, "System.FormatException"},
    };
    // Empties the log, so that the count at the end covers just the lines written by this loop.
    TakeLogLines();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // The bad row stands between two good ones. Mission 2 can be seen only if the enumeration
        // carries on after the refusal, and mission 0 shows that the earlier row is not lost.
        WriteMasterDatabase({Items(), Characters(), Constants(),
                             FreeMissions({{{"id", "0"}, {"content1_type", "character"}, {"content1_id", "12"}},
                                           c.row,
                                           {{"id", "2"}, {"content1_type", "character"}, {"content1_id", "12"}}})});
        // Counted after the database is written and before the query runs. The same number
        // afterwards means that a refused row does not leave the query's connection open.
        const int32_t connections = Sqlite::OpenConnectionCount();
        std::vector<int32_t> seen;
        const std::string error = Thrown([&] {
            managed::ForEach<MissionItemModel*>(MissionInfo::GetMissionFreeItems(),
                                                [&seen](MissionItemModel* model) { seen.push_back(model->MissionId); });
        });
        // The mission screen lists the rest: nothing leaves the list's enumeration.
        EXPECT_EQ(error, "");
        EXPECT_EQ(seen, (std::vector<int32_t>{0, 2}));
        EXPECT_EQ(Sqlite::OpenConnectionCount(), connections);
    }
    // The refusal names the first row's error, and is said once however many rows follow it.
    const std::vector<std::string> lines = TakeLogLines();
    // Four lists were read and each had a refused row, yet there is one line. The message is
    // therefore held back across enumerations and not just within one.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("mission row left out: "), std::string::npos) << lines[0];
}

TEST_F(MissionRecordTest, PeriodListsRunTheirQueryAtEachEnumeration) {
    WriteMasterDatabase(
        {Items(), Characters(),
         PeriodMissions({{{"id", "1"},
                          {"period", "daily"},
                          {"content1_type", "character"},
                          {"content1_id", "12"},
                          {"end_date", "2026-01-01 00:00:00"}},
                         {{"id", "2"}, {"period", "weekly"}, {"content1_type", "character"}, {"content1_id", "12"}}})});
    // Only the part from " from " on is compared, so the selected columns can change without
    // touching this test. The condition goes in after WHERE exactly as given. It becomes part of
    // the statement, so callers have to pass valid SQL.
    EXPECT_EQ(U(MissionInfo::PeriodItemsQuery(System::String::New("period = 'daily'")))
                  .substr(U(MissionInfo::PeriodItemsQuery(System::String::New("period = 'daily'"))).find(" from ")),
              " from m_mission_period period  WHERE period = 'daily'");
    // With an empty condition the word WHERE has to go as well, or the statement would not parse.
    const std::string all = U(MissionInfo::PeriodItemsQuery(System::String::Empty()));
    EXPECT_EQ(all.substr(all.find(" from ")), " from m_mission_period period ");
    // The free missions take no condition, so their statement is closed with a semicolon right
    // after the table.
    const std::string free = U(MissionInfo::FreeItemsQuery());
    EXPECT_EQ(free.substr(free.find(" from ")), " from m_mission_free free;");

    TakeLogLines();
    // The sequence is made while the first database is in place and enumerated after the second
    // has replaced it. Had the query run here, the result would be mission 1 alone; mission 3
    // exists only in the second database.
    managed::Sequence* daily = MissionInfo::GetMissionPeriodItems(System::String::New("period = 'daily'"));
    // Nothing runs before the enumeration; a second enumeration runs the query again and sees new rows.
    WriteMasterDatabase(
        {Items(), Characters(),
         PeriodMissions({{{"id", "1"}, {"period", "daily"}, {"content1_type", "character"}, {"content1_id", "12"}},
                         {{"id", "3"}, {"period", "daily"}, {"content1_type", "character"}, {"content1_id", "12"}}})});
    std::vector<int32_t> ids;
    for (MissionItemModel* model : Models(daily)) ids.push_back(model->MissionId);
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 3}));
    // Models enumerates the same sequence a second time, which has to start from the first row
    // again and not carry on at the end.
    EXPECT_EQ(U(Models(daily)[0]->PeriodType), "daily");
    // Without a condition both rows of the second database come back; the weekly mission went with
    // the first one.
    EXPECT_EQ(Models(MissionInfo::GetMissionPeriodItems(System::String::Empty())).size(), 2u);

    // A break closes the query.
    const int32_t connections = Sqlite::OpenConnectionCount();
    // A callback that returns false ends the enumeration, here after the first of two missions.
    // The query is then not read to its end, so closing it depends on the enumerator being
    // disposed.
    managed::ForEach<MissionItemModel*>(daily, [](MissionItemModel*) { return false; });
    EXPECT_EQ(Sqlite::OpenConnectionCount(), connections);
}

}  // namespace
}  // namespace missionrecordtest
