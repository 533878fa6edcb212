// Main-quest stages: every column read by its reader (empty block slots and texts included), the block
// ids cut and cleaned, the stage-type texts both ways, the theater timings and the one theater-id list a
// stage refills.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/masterdata/records/MQuestStage.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "platform/managed/List.h"
#include "platform/managed/corlib/Iteration.h"

namespace queststagetest {
namespace {
using masterdatatest::MasterDataTest;
using masterdatatest::MasterTable;
using masterdatatest::Thrown;
using namespace Vantor::Model::Orvels;
using QuestStageMaster::IQuestStageMasterExtention;
using Cell = std::optional<std::string>;
using IntList = System::Collections::Generic::List<int32_t>;
using NInt = managed::Nullable<int32_t>;
// A cell without a value. The sparse row uses it where a block id must read back without a value
// and a text as null.
const Cell N = std::nullopt;

// The position in this list is part of the test data: Row derives each cell from it, the sparse
// row empties cells by index, and the expected ToString text repeats the numbers. Inserting or
// moving a column shifts all three.
const std::vector<std::pair<const char*, const char*>> kColumns = {
    {"id", "INTEGER"},
    {"m_quest_block_id1", "INTEGER"},
    {"m_quest_block_id2", "INTEGER"},
    {"m_quest_block_id3", "INTEGER"},
    {"m_quest_block_id4", "INTEGER"},
    {"m_quest_block_id5", "INTEGER"},
    {"stage_element", "INTEGER"},
    {"stage_type", "TEXT"},
    {"m_stage_mission_id1", "INTEGER"},
    {"m_stage_mission_id2", "INTEGER"},
    {"m_stage_mission_id3", "INTEGER"},
    {"first_clear_reward_content1_type", "TEXT"},
    {"first_clear_reward_content1_id", "INTEGER"},
    {"first_clear_reward_content1_amount", "INTEGER"},
    {"mission_complete_reward_content_type", "TEXT"},
    {"mission_complete_reward_content_id", "INTEGER"},
    {"mission_complete_reward_amount", "INTEGER"},
    {"m_quest_enemy_drop_content_group_id", "INTEGER"},
    {"enemy_drop_content_minimum_count", "INTEGER"},
    {"m_soul_piece_drop_probability_group_id", "INTEGER"},
    {"m_character_theater_id_before_action", "INTEGER"},
    {"m_character_theater_id_before_boss1", "INTEGER"},
    {"m_character_theater_id_before_boss2", "INTEGER"},
    {"boss2_theater_play_timing", "TEXT"},
    {"m_character_theater_id_result", "INTEGER"},
    {"result_theater_play_timing", "TEXT"},
    {"exp_coefficient", "INTEGER"},
    {"coin_coefficient", "INTEGER"},
};

// Cells are matched to columns by position, so a row needs one cell per entry of kColumns, in that
// order.
MasterTable Stages(std::vector<std::vector<Cell>> rows) {
    MasterTable table{"m_quest_stage", {}, std::move(rows)};
    for (const auto& [column, type] : kColumns) table.columns.push_back({column, type});
    return table;
}

// Every column its own value, so a column read from the wrong position shows.
std::vector<Cell> Row(int id) {
    std::vector<Cell> row;
    // The id comes from the caller; the other integers are ten times their position and the texts
    // are "t" and their position. Position 6 (stage_element) holds 60 and position 7 (stage_type)
    // holds t7.
    for (size_t i = 0; i < kColumns.size(); ++i)
        row.push_back(std::string(kColumns[i].second) == "TEXT" ? "t" + std::to_string(i)
                                                                : std::to_string(i == 0 ? id : int(i) * 10));
    return row;
}

// Builds a stage in memory, with no table behind it. The arguments follow the column order, and
// what the block and theater tests don't look at is zero or null. The first block id is handed
// over as a plain number, 0 when absent, while the other four keep their absence.
MQuestStage* Stage(NInt b1, NInt b2, NInt b3, NInt b4, NInt b5, int beforeAction = 0, int boss1 = 0, int boss2 = 0,
                   int result = 0, System::String* boss2Timing = nullptr, System::String* resultTiming = nullptr) {
    return managed::New<MQuestStage>(1, b1.hasValue ? b1.value : 0, b2, b3, b4, b5, 0, nullptr, 0, 0, 0, nullptr, 0, 0,
                                     nullptr, 0, 0, 0, 0, 0, beforeAction, boss1, boss2, boss2Timing, result,
                                     resultTiming, 100, 100);
}

// Joins the ids in list order without removing duplicates, so a list that was filled twice shows
// up as repeated ids. An empty list gives an empty text.
std::string Ids(IntList* list) {
    std::string text;
    for (int32_t i = 0; i < list->Count(); ++i) text += (i ? "," : "") + std::to_string(list->get_Item(i));
    return text;
}

// Takes a new enumerator on each call, which is what lets a test walk the same sequence twice. An
// id adds at least one digit, so a non-empty text is enough to tell that a comma is due.
std::string Walk(MasterRecordSequence* sequence) {
    std::string ids;
    managed::ForEach<MQuestStage*>(sequence->GetEnumerator(), [&ids](MQuestStage* stage) {
        ids += (ids.empty() ? "" : ",") + std::to_string(stage->get_Id());
    });
    return ids;
}

class QuestStageRecordTest : public MasterDataTest {};

TEST_F(QuestStageRecordTest, ReadsEveryColumnInOrderAndLoadsLazily) {
    std::vector<Cell> sparse = Row(102);
    sparse[2] = sparse[3] = N;  // empty block slots and texts
    // Positions 7 and 23 are stage_type and boss2_theater_play_timing; both have a fallback that
    // is checked below.
    sparse[7] = sparse[23] = N;
    WriteMasterDatabase({Stages({Row(101), sparse, Row(103)})});

    MQuestStage* stage = MQuestStage::LoadFromPK(101);
    ASSERT_NE(stage, nullptr);
    // A swap of two columns in the reader shows here as two exchanged numbers, for example 200 and
    // 210 for the first two theater ids.
    EXPECT_EQ(stage->ToString()->ToUTF8(),
              "MQuestStage(Id=101,MQuestBlockId1=10,MQuestBlockId2=20,MQuestBlockId3=30,MQuestBlockId4=40,"
              "MQuestBlockId5=50,StageElement=60,StageType=t7,MStageMissionId1=80,MStageMissionId2=90,"
              "MStageMissionId3=100,FirstClearRewardContent1Type=t11,FirstClearRewardContent1Id=120,"
              "FirstClearRewardContent1Amount=130,MissionCompleteRewardContentType=t14,"
              "MissionCompleteRewardContentId=150,MissionCompleteRewardAmount=160,MQuestEnemyDropContentGroupId=170,"
              "EnemyDropContentMinimumCount=180,MSoulPieceDropProbabilityGroupId=190,"
              "MCharacterTheaterIdBeforeAction=200,MCharacterTheaterIdBeforeBoss1=210,"
              "MCharacterTheaterIdBeforeBoss2=220,Boss2TheaterPlayTiming=t23,MCharacterTheaterIdResult=240,"
              "ResultTheaterPlayTiming=t25,ExpCoefficient=260,CoinCoefficient=270,)");

    MQuestStage* sparseStage = MQuestStage::LoadFromPK(102);
    ASSERT_NE(sparseStage, nullptr);
    EXPECT_FALSE(sparseStage->get_MQuestBlockId2().hasValue);
    EXPECT_EQ(sparseStage->get_StageType(), nullptr);
    // A null text is no error for either conversion: the timing falls back to BossDie and the
    // stage type to MixBossSmall.
    EXPECT_EQ(sparseStage->get_TheaterPlayTimingBoss2(), TheaterPlayTiming::BossDie);
    EXPECT_EQ(QuestStageType::GetStageType(sparseStage->get_StageType()), StageType::MixBossSmall);
    // The slots are 10, empty, empty, 40 and 50. The count of 5 covers them all, and the empty
    // ones leave no gap or zero in the result.
    EXPECT_EQ(Ids(IQuestStageMasterExtention::GetBlockIds(sparseStage, 5)), "10,40,50");
    // A key without a row gives null and does not throw.
    EXPECT_EQ(MQuestStage::LoadFromPK(9), nullptr);

    // Each walk of one sequence queries anew; the condition goes after WHERE.
    MasterRecordSequence* all = MQuestStage::LoadAll(System::String::Empty());
    EXPECT_EQ(Walk(all), "101,102,103");
    EXPECT_EQ(Walk(all), "101,102,103");
    EXPECT_EQ(Walk(MQuestStage::LoadAll(System::String::New("id IN (101,103)"))), "101,103");
}

TEST_F(QuestStageRecordTest, BlockIdsAreCutToTheCountThenCleanedOfZeros) {
    struct Case {
        NInt slots[5];
        int32_t count;
        const char* ids;
    };
    const NInt none;
    // A count above the five slots, such as 9, takes what there is, and a negative one acts like
    // 0. Zeros and absent values are both dropped wherever they stand: {0, 12, 0, 0, 0} gives 12,
    // and {7, none, none, 8, none} gives 7,8.
    const Case cases[] = {
        {{10, 11, 0, 0, 0}, 5, "10,11"}, {{10, 11, 0, 0, 0}, 1, "10"},         {{10, 11, 0, 0, 0}, 0, ""},
        {{10, 11, 0, 0, 0}, -3, ""},     {{0, 12, 0, 0, 0}, 5, "12"},          {{1, 2, 3, 4, 5}, 9, "1,2,3,4,5"},
        {{1, 2, 3, 4, 5}, 3, "1,2,3"},   {{7, none, none, 8, none}, 5, "7,8"},
    };
    for (const Case& c : cases) {
        MQuestStage* stage = Stage(c.slots[0], c.slots[1], c.slots[2], c.slots[3], c.slots[4]);
        IntList* ids = IQuestStageMasterExtention::GetBlockIds(stage, c.count);
        EXPECT_EQ(Ids(ids), c.ids) << "count " << c.count;
        EXPECT_NE(IQuestStageMasterExtention::GetBlockIds(stage, c.count), ids);  // a new list per call
    }
    // Searching backwards from position 0 can match only at the start, so this checks the
    // exception's type name and leaves its message open.
    EXPECT_EQ(
        Thrown([] { IQuestStageMasterExtention::GetBlockIds(nullptr, 5); }).rfind("System.ArgumentNullException", 0),
        0u);
}

TEST_F(QuestStageRecordTest, StageTypeTextsBothWays) {
    // The last three texts are near misses. Capitals, an empty text and a trailing space all take
    // the fallback, so the match is exact and nothing is trimmed.
    const std::pair<const char*, StageType> texts[] = {
        {"only_theater", StageType::OnlyTheater},    {"only_action", StageType::OnlyAction},
        {"mix_boss_small", StageType::MixBossSmall}, {"mix_boss_medium", StageType::MixBossMedium},
        {"mix_boss_large", StageType::MixBossLarge}, {"secret_story", StageType::SecretStory},
        {"MIX_BOSS_LARGE", StageType::MixBossSmall}, {"", StageType::MixBossSmall},
        {"secret_story ", StageType::MixBossSmall},
    };
    for (const auto& [text, type] : texts) {
        EXPECT_EQ(QuestStageType::GetStageType(System::String::New(text)), type) << text;
        // A fallback text does not survive the way back: "MIX_BOSS_LARGE" reads as MixBossSmall,
        // whose own text is mix_boss_small. Such texts skip the round trip.
        if (QuestStageType::GetStageTypeString(type)->ToUTF8() != text) continue;
        EXPECT_EQ(QuestStageType::GetStageType(QuestStageType::GetStageTypeString(type)), type);
    }
    EXPECT_EQ(QuestStageType::GetStageType(nullptr), StageType::MixBossSmall);
    EXPECT_EQ(QuestStageType::GetStageTypeString(StageType::SecretStory)->ToUTF8(), "secret_story");
    EXPECT_EQ(QuestStageType::GetStageTypeString(StageType::MixBossSmall)->ToUTF8(), "mix_boss_small");
    // Numbers outside the enumeration, above or below, get the same fallback as unknown texts.
    EXPECT_EQ(QuestStageType::GetStageTypeString(StageType(9))->ToUTF8(), "mix_boss_small");
    EXPECT_EQ(QuestStageType::GetStageTypeString(StageType(-1))->ToUTF8(), "mix_boss_small");
}

TEST_F(QuestStageRecordTest, TheaterScenesAndTheirTimings) {
    // Theater ids are 0 before the action, 5 before boss 1, 0 before boss 2 and 7 for the result;
    // an id of 0 means there is no scene.
    MQuestStage* stage =
        Stage(1, NInt(), NInt(), NInt(), NInt(), 0, 5, 0, 7, System::String::New("fall"), System::String::New("FALL"));
    EXPECT_FALSE(stage->get_HasTheaterBeforeAction());
    EXPECT_TRUE(stage->get_HasTheaterBeforeBoss1());
    EXPECT_FALSE(stage->get_HasTheaterBeforeBoss2());
    EXPECT_TRUE(stage->get_HasTheaterResult());
    // The two timings differ only in case: "fall" is not recognised and becomes BossDie, while
    // "FALL" gives BossFall.
    EXPECT_EQ(stage->get_TheaterPlayTimingBoss2(), TheaterPlayTiming::BossDie);
    EXPECT_EQ(stage->get_TheaterPlayTimingResult(), TheaterPlayTiming::BossFall);

    // One list, refilled: the ids once each, however often asked.
    IntList* first = stage->get_TheaterIds();
    EXPECT_EQ(Ids(first), "5,7");
    // Callers share this list with the stage. A refill that did not empty it first would leave
    // 5,7,5,7 in the list already held.
    EXPECT_EQ(stage->get_TheaterIds(), first);
    EXPECT_EQ(Ids(first), "5,7");
    QuestStageMaster::IQuestStageMaster* view = stage;
    EXPECT_EQ(view->get_TheaterIds(), first);

    MQuestStage* all = Stage(1, NInt(), NInt(), NInt(), NInt(), 2, 3, 4, 6);
    // With all four scenes set, the order is before action, before boss 1, before boss 2, result.
    EXPECT_EQ(Ids(all->get_TheaterIds()), "2,3,4,6");
    // A stage without scenes still hands out a list, an empty one; Ids would fail on null.
    EXPECT_EQ(Ids(Stage(1, NInt(), NInt(), NInt(), NInt())->get_TheaterIds()), "");
}

}  // namespace
}  // namespace queststagetest
