// Main quests and sections, and the event quests (guerrilla, limited, weekly) with their stages: the
// section's quests by area and stage, stage ids by difficulty, sections by number, the extension each
// section reads, event quests as sections, the stage tables' own column layouts, and the non-player
// profiles' plain and optional columns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/masterdata/records/MGuerrillaQuest.h"
#include "game/masterdata/records/MGuerrillaQuestStage.h"
#include "game/masterdata/records/MLimitedQuest.h"
#include "game/masterdata/records/MLimitedQuestStage.h"
#include "game/masterdata/records/MMainQuest.h"
#include "game/masterdata/records/MMainQuestSection.h"
#include "game/masterdata/records/MNpc.h"
#include "game/masterdata/records/MWeeklyQuest.h"
#include "game/masterdata/records/MWeeklyQuestStage.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "platform/managed/List.h"

namespace questrecordtest {
namespace {
using gametest::U;
using masterdatatest::MasterDataTest;
using masterdatatest::MasterTable;
using masterdatatest::Thrown;
using namespace Vantor::Model::Orvels;
using Cell = std::optional<std::string>;
using Values = std::map<std::string, Cell>;
using IntList = System::Collections::Generic::List<int32_t>;

// Picks a column's declared type from its name alone, since the query text that TableOf reads
// carries no types. A name that matches neither test becomes INTEGER, so a new text column with
// another kind of name needs an entry here.
bool IsText(const std::string& column) {
    // These two markers may stand anywhere in the name: main_quest_progress_normal is text and can
    // hold "1-3".
    if (column.find("_progress_") != std::string::npos || column.find("_rate_") != std::string::npos) return true;
    // The remaining text columns are known by their ending. The size check must come before the
    // subtraction: for "id" against "_type" the unsigned difference would wrap and compare would
    // throw. "_ids" does not catch a plain "_id", so m_main_quest_section_id stays INTEGER.
    for (const char* end : {"_type", "title", "description", "_timing", "_path", "name", "_ids", "_comment"})
        if (column.size() >= strlen(end) && column.compare(column.size() - strlen(end), std::string::npos, end) == 0)
            return true;
    return false;
}

// A table of every column the record's query names; a row holds the given values and NULL elsewhere.
template <class T>
MasterTable TableOf(const char* name, const std::vector<Values>& rows) {
    // Taking the columns from the record's own query keeps the table in the order the record
    // selects them, so a test need only name the cells it cares about.
    std::string select = T::SELECT_STMT;
    // Skips the 7 characters of "SELECT " and stops before the first " FROM ", which leaves the
    // bare column list.
    select = select.substr(7, select.find(" FROM ") - 7);
    MasterTable table{name, {}, {}};
    // Splits on ", ". For "id, number" the first pass ends at 2 and moves start to 4; the second
    // finds no separator, is clamped to the size 10 and moves start to 12, which ends the loop.
    for (size_t start = 0; start <= select.size();) {
        const size_t end = std::min(select.find(", ", start), select.size());
        const std::string column = select.substr(start, end - start);
        table.columns.push_back({column, IsText(column) ? "TEXT" : "INTEGER"});
        start = end + 2;
    }
    for (const Values& values : rows) {
        table.rows.emplace_back();
        // Cells are pushed in column order, whatever order the map holds them in. A key that
        // matches no column is ignored, so a misspelt one shows up as NULL in the record.
        for (const auto& column : table.columns) {
            const auto found = values.find(column.name);
            table.rows.back().push_back(found != values.end() ? found->second : std::nullopt);
        }
    }
    return table;
}

IntList* Ints(std::initializer_list<int32_t> values) {
    auto* list = managed::New<IntList>();
    for (int32_t v : values) list->Add(v);
    return list;
}

// Joins the ids with commas in list order, so one string comparison checks both content and order;
// an empty list gives an empty string.
std::string Ids(IntList* list) {
    std::string text;
    for (int32_t i = 0; i < list->Count(); ++i) text += (i ? "," : "") + std::to_string(list->get_Item(i));
    return text;
}

class QuestRecordTest : public MasterDataTest {};

TEST_F(QuestRecordTest, ASectionsQuestsComeByAreaThenStage) {
    auto quest = [](const char* id, const char* section, const char* area, const char* stage) {
        return Values{{"id", id}, {"m_main_quest_section_id", section}, {"area_number", area}, {"stage_number", stage}};
    };
    // The rows are out of order on purpose. Section 1 owns quest 4 (area 1, stage 1), quest 2
    // (area 1, stage 3) and quest 1 (area 2, stage 1), hence "421"; quest 3 belongs to section 2
    // and must not appear.
    WriteMasterDatabase({TableOf<MMainQuest>("m_main_quest", {quest("1", "1", "2", "1"), quest("2", "1", "1", "3"),
                                                              quest("3", "2", "1", "2"), quest("4", "1", "1", "1")}),
                         TableOf<MMainQuestSection>("m_main_quest_section", {{{"id", "1"}}})});
    MMainQuest::QuestList* quests = MMainQuest::LoadFromParentSection(MMainQuestSection::LoadFromPK(1));
    std::string order;
    for (int32_t i = 0; i < quests->Count(); ++i) order += std::to_string(quests->get_Item(i)->get_Id());
    EXPECT_EQ(order, "421");
    // A section id without quests gives an empty list, not null.
    EXPECT_EQ(MMainQuest::LoadFromParentSectionId(9)->Count(), 0);
    // rfind with position 0 can match only at the start, so a result of 0 means the text begins
    // with the exception's name; the message after it is left free.
    EXPECT_EQ(Thrown([] { MMainQuest::LoadFromParentSection(nullptr); }).rfind("System.ArgumentNullException", 0), 0u);
}

TEST_F(QuestRecordTest, StageIdsAboveZeroByDifficulty) {
    // The sixth to eighth arguments are the stage ids by difficulty, here 0, -1 and 5. Zero and
    // negative ids both count as no stage, so only the nightmare one remains.
    auto* quest = managed::New<MMainQuest>(1, 1, 1, 1, 1, 0, -1, 5, nullptr, nullptr);
    EXPECT_EQ(Ids(quest->GetStageIds()), "5");
    EXPECT_FALSE(quest->get_HasNormalQuest());
    EXPECT_FALSE(quest->get_HasHardQuest());
    EXPECT_TRUE(quest->get_HasNightmareQuest());
    EXPECT_FALSE(quest->HasLeveledQuest(MMainQuest::Level::Hard));
    EXPECT_TRUE(quest->HasLeveledQuest(MMainQuest::Level::Nightmare));
    // The bare number 3 cast to Level must also answer true, although the nightmare id is the only
    // one above zero here.
    EXPECT_TRUE(quest->HasLeveledQuest(MMainQuest::Level(3)));
    // Descending ids show that the list follows the difficulty and is not sorted by id.
    EXPECT_EQ(Ids(managed::New<MMainQuest>(1, 1, 1, 1, 1, 3, 2, 1, nullptr, nullptr)->GetStageIds()), "3,2,1");
}

TEST_F(QuestRecordTest, SectionsByNumberAndTheExtensionEachReads) {
    auto section = [](const char* id, const char* number) { return Values{{"id", id}, {"number", number}}; };
    WriteMasterDatabase(
        {TableOf<MMainQuestSection>("m_main_quest_section", {section("3", "5"), section("12", "2"), section("4", "9")}),
         TableOf<MGuerrillaQuest>("m_guerrilla_quest",
                                  {{{"id", "7"}, {"priority", "4"}, {"title", "G"}, {"description", "GD"}}}),
         TableOf<MLimitedQuest>("m_limited_quest",
                                {{{"id", "30"}, {"priority", "3"}, {"title", "T"}, {"description", "D"}}}),
         TableOf<MWeeklyQuest>("m_weekly_quest", {{{"id", "12"}, {"priority", "3"}, {"title", "W"}}})});
    // 99 has no row and is left out, and the repeated 12 comes back once. Section 12 has number 2
    // and section 3 has number 5, so 12 leads although its id is larger.
    MMainQuestSection::SectionList* sections = MMainQuestSection::LoadFromPKs(Ints({12, 3, 99, 12}));
    ASSERT_EQ(sections->Count(), 2);
    EXPECT_EQ(sections->get_Item(0)->get_Id(), 12);
    EXPECT_EQ(sections->get_Item(1)->get_Id(), 3);
    EXPECT_EQ(MMainQuestSection::LoadFromPKs(Ints({}))->Count(), 0);
    EXPECT_EQ(Thrown([] { MMainQuestSection::LoadFromPKs(nullptr); }).rfind("System.ArgumentNullException", 0), 0u);

    // The event quest's row is recast as a section: title becomes the name and priority becomes
    // the number. What the row has no counterpart for comes out as 0 or null.
    MMainQuestSection* limited = MLimitedQuest::LoadFromPKCreateMMainQuestSection(30);
    ASSERT_NE(limited, nullptr);
    EXPECT_EQ(limited->get_Id(), 30);
    EXPECT_EQ(U(limited->get_Name()), "T");
    EXPECT_EQ(U(limited->get_Description()), "D");
    EXPECT_EQ(limited->get_Number(), 3);
    EXPECT_EQ(limited->get_ComingSoon(), 0);
    EXPECT_EQ(limited->get_BackgroundResource2DId(), nullptr);
    // The extension is a prefix followed by the id, not the number: section 4 has number 9 yet
    // reads "Main4". The last entry passes its prefix to the constructor, which shows that the id
    // 5 is appended to it.
    const std::pair<MMainQuestSection*, const char*> extensions[] = {
        {MMainQuestSection::LoadFromPK(4), "Main4"},
        {limited, "Limited30"},
        {MGuerrillaQuest::LoadFromPKCreateMMainQuestSection(7), "Guerrilla7"},
        {MWeeklyQuest::LoadFromPKCreateMMainQuestSection(12), "Weekly12"},
        {managed::New<MMainQuestSection>(5, nullptr, nullptr, 1, 0, System::String::New("Weekly")), "Weekly5"},
    };
    for (const auto& [read, extension] : extensions) {
        ASSERT_NE(read, nullptr) << extension;
        EXPECT_EQ(U(read->get_QuestExtension()), extension);
    }
    EXPECT_EQ(MWeeklyQuest::LoadFromPKCreateMMainQuestSection(12)->get_Number(), 3);
    // An id without a row gives null, not an empty section.
    EXPECT_EQ(MLimitedQuest::LoadFromPKCreateMMainQuestSection(31), nullptr);
    EXPECT_EQ(MGuerrillaQuest::LoadFromPKCreateMMainQuestSection(8), nullptr);
    EXPECT_EQ(MWeeklyQuest::LoadFromPKCreateMMainQuestSection(13), nullptr);

    // No news: the value is empty and written as nothing.
    const std::string text = U(MWeeklyQuest::LoadFromPK(12)->ToString());
    EXPECT_EQ(text.substr(text.size() - 10), ",NewsId=,)");
    EXPECT_FALSE(MWeeklyQuest::LoadFromPK(12)->get_NewsId().hasValue);
}

TEST_F(QuestRecordTest, EventStagesReadTheirOwnLayouts) {
    // One row serves all three stage tables; every column not named here is NULL. The two theater
    // ids, one positive and one negative, are there for the scene checks below.
    const Values stage = {{"id", "1"},
                          {"m_stage_mission_id1", "71"},
                          {"first_clear_reward_content1_type", "coin"},
                          {"m_character_theater_id_before_boss1", "5"},
                          {"m_character_theater_id_before_boss2", "-2"},
                          {"coin_coefficient", "150"}};
    // An explicit nullopt is written as NULL, just like a key left out; it spells out the case
    // that the content 2 checks rely on.
    Values limited = stage;
    limited["first_clear_reward_content2_type"] = std::nullopt;
    WriteMasterDatabase({TableOf<MWeeklyQuestStage>("m_weekly_quest_stage", {stage}),
                         TableOf<MGuerrillaQuestStage>("m_guerrilla_quest_stage", {stage}),
                         TableOf<MLimitedQuestStage>("m_limited_quest_stage", {limited})});
    MWeeklyQuestStage* weekly = MWeeklyQuestStage::LoadFromPK(1);
    MGuerrillaQuestStage* guerrilla = MGuerrillaQuestStage::LoadFromPK(1);
    MLimitedQuestStage* limitedStage = MLimitedQuestStage::LoadFromPK(1);
    ASSERT_TRUE(weekly && guerrilla && limitedStage);
    // A NULL text reads as a null string, while the NULL id and amount beside it read as 0.
    EXPECT_EQ(limitedStage->get_FirstClearRewardContent2Type(), nullptr);
    EXPECT_EQ(limitedStage->get_FirstClearRewardContent2Id(), 0);
    EXPECT_EQ(limitedStage->get_FirstClearRewardContent2Amount(), 0);
    // Going through the shared interface holds the three records to the same answers, though each
    // reads its own column layout.
    for (QuestStageMaster::IQuestStageMaster* view :
         std::vector<QuestStageMaster::IQuestStageMaster*>{weekly, guerrilla, limitedStage}) {
        EXPECT_EQ(view->get_MStageMissionId1(), 71);  // column 7 of the tables without a stage type
        EXPECT_EQ(view->get_CoinCoefficient(), 150);
        EXPECT_TRUE(view->get_HasTheaterBeforeBoss2());  // any value but 0 is a scene
        EXPECT_FALSE(view->get_HasTheaterResult());
        // Scenes are listed in order with the unset ones skipped. The second call must return the
        // same list object, and the repeated comparison shows that it did not append the ids
        // again, which would give "5,-2,5,-2".
        IntList* theaters = view->get_TheaterIds();
        EXPECT_EQ(Ids(theaters), "5,-2");
        EXPECT_EQ(view->get_TheaterIds(), theaters);
        EXPECT_EQ(Ids(theaters), "5,-2");
    }
    EXPECT_EQ(U(weekly->get_FirstClearRewardContent1Type()), "coin");
    const std::string text = U(guerrilla->ToString());
    // Both block ids are NULL in the row, but the first is a plain number written as 0 and the
    // second is optional and written as nothing.
    EXPECT_EQ(text.rfind("MGuerrillaQuestStage(Id=1,MQuestBlockId1=0,MQuestBlockId2=,", 0), 0u) << text;
    EXPECT_EQ(text.substr(text.size() - 22), ",CoinCoefficient=150,)");
}

TEST_F(QuestRecordTest, NonPlayerProfilesReadCharacterOnePlainAndTheRestOptional) {
    // Character 2 is left out entirely while character 3 has an explicit 0, so the test can tell a
    // missing value from a zero one.
    WriteMasterDatabase({TableOf<MNpc>("m_npc", {{{"id", "1"},
                                                  {"character1_master_id", "1001"},
                                                  {"character3_master_id", "0"},
                                                  {"main_quest_progress_normal", "1-3"},
                                                  {"max_combo", "88"}}})});
    MNpc* npc = MNpc::LoadFromPK(1);
    ASSERT_NE(npc, nullptr);
    EXPECT_EQ(npc->get_Character1MasterId(), 1001);
    EXPECT_EQ(npc->get_Character1Level(), 0);  // NULL as 0
    EXPECT_FALSE(npc->get_Character2MasterId().hasValue);
    EXPECT_FALSE(npc->get_Character2Level().hasValue);
    EXPECT_FALSE(npc->get_Character2LimitBreakLevel().hasValue);
    EXPECT_FALSE(npc->get_Character2BattleOrder().hasValue);
    EXPECT_TRUE(npc->get_Character3MasterId().hasValue);  // 0 is a value
    EXPECT_EQ(U(npc->get_MainQuestProgressNormal()), "1-3");
    EXPECT_EQ(npc->get_PlayerName(), nullptr);
    const std::string text = U(npc->ToString());
    EXPECT_EQ(text.rfind("MNpc(Id=1,PlayerName=,PlayerComment=,Character1MasterId=1001,Character1Level=0,", 0), 0u)
        << text;
    // Within one character the id can be set while the level is empty: each optional column keeps
    // its own state.
    EXPECT_NE(text.find(",Character3MasterId=0,Character3Level=,"), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 14), ",MaxCombo=88,)");
    EXPECT_EQ(MNpc::LoadFromPK(2), nullptr);
}

}  // namespace
}  // namespace questrecordtest
