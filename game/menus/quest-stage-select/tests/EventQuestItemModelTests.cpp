// The event-quest item model over master rows the suite writes: the difficulties a quest has and opens by
// progress, force-open, announced and closed state; the state flags from the announced or closed ids; the
// schedule's dates in their own offset; stage and mission ids; the mission flags shown without a record; the paths.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/api/JsonReader.h"
#include "game/masterdata/records/MLimitedQuest.h"
#include "game/masterdata/records/MWeeklyQuest.h"
#include "game/menus/quest-stage-select/event-select/EventQuestItemModel.h"
#include "game/menus/quest-stage-select/tests/QuestSelectTestWorld.h"
#include "game/model/QuestStateResponse.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"

namespace event_quest_item_model_tests {
namespace {
using gametest::S;
using gametest::U;
using questselecttest::Values;
using Vantor::Menus::QuestStageSelect::EventSelect::EventQuestItemModel;
using Vantor::Model::QuestProgressModel;
using Vantor::Model::QuestType;
using Vantor::Model::Orvels::MLimitedQuest;
using Vantor::Model::Orvels::MWeeklyQuest;
using Level = EventQuestItemModel::Level;

// Builds small master tables for limited and weekly event quests and checks what the item model
// derives from them. The fixture writes the rows before a test, Progress makes a one-record
// progress list from JSON, and Describe turns a difficulty map into a string that can be compared.
// One test calls the static difficulty rule directly with its flags as arguments; the other loads
// a row by its key and constructs whole items from it. Two ids must be kept apart: announced ids
// and schedules go by event id (50), progress records by quest id (5).
Values Limited(int id, int event, int force, int normal, int hard, int nightmare) {
    return {{"id", std::to_string(id)},
            {"event_id", std::to_string(event)},
            {"priority", "5"},
            {"is_all_level_force_open", std::to_string(force)},
            {"m_limited_quest_stage_id_normal", std::to_string(normal)},
            {"m_limited_quest_stage_id_hard", std::to_string(hard)},
            {"m_limited_quest_stage_id_nightmare", std::to_string(nightmare)},
            {"title", "limited_title"},
            {"sub_description", "limited_sub"},
            {"news_id", "8"}};
}

// "N+ H- X+": the map's entries in its order.
std::string Describe(EventQuestItemModel::PlayableMap* map) {
    std::string out;
    // The level's number is the index into these names, so this relies on normal, hard and
    // nightmare being 0, 1 and 2. Keys are read in the map's own order, which makes the order part
    // of the expectation; a map without entries gives an empty string.
    const char* names[] = {"N", "H", "X"};
    auto* keys = map->get_Keys();
    for (int32_t i = 0; i < keys->get_Count(); ++i) {
        const Level level = keys->get_Item(i);
        if (!out.empty()) out += " ";
        out += std::string(names[int(level)]) + (map->get_Item(level) ? "+" : "-");
    }
    return out;
}

class EventQuestItemModelTest : public usertest::UserWorldTest {
  protected:
    void SetUp() override {
        UserWorldTest::SetUp();
        // Quest 5 has a gap in the middle (stages 5, 0, 7); quest 6 has force-open set, stages 8
        // and 9 and no nightmare. Stage 5 leaves its second mission at 0, while stage 7 names no
        // missions. The weekly row gives a normal stage alone.
        WriteMaster(rewardstest::RewardsMaster(
            {}, {{"m_limited_quest", {Limited(5, 50, 0, 5, 0, 7), Limited(6, 60, 1, 8, 9, 0)}},
                 {"m_limited_quest_stage",
                  {{{"id", "5"},
                    {"m_stage_mission_id1", "11"},
                    {"m_stage_mission_id2", "0"},
                    {"m_stage_mission_id3", "12"}},
                   {{"id", "7"}}}},
                 {"m_weekly_quest",
                  {{{"id", "12"}, {"event_id", "120"}, {"m_weekly_quest_stage_id_normal", "3"}, {"title", "w"}}}}}));
    }
    // A list of one record. The kind is not in the JSON but handed to CreateFromJson beside it, so
    // the same quest id can be recorded under another kind. The normal mission flags are fixed at
    // true and false, whatever the clears are.
    static EventQuestItemModel::ProgressList* Progress(QuestType type, int questId, bool normal, bool hard) {
        auto* list = managed::New<EventQuestItemModel::ProgressList>();
        auto* entry = QuestProgressModel::CreateFromJson(
            managed::New<Vantor::Common::Api::JsonReader>(S(
                ("{\"quest_id\":" + std::to_string(questId) + ",\"has_cleared_normal\":" + (normal ? "true" : "false") +
                 ",\"has_cleared_hard\":" + (hard ? "true" : "false") +
                 ",\"stage_missions\":{\"normal\":[true,false],\"hard\":[],\"nightmare\":[]}}")
                    .c_str())),
            type);
        list->Add(entry);
        return list;
    }
};

TEST_F(EventQuestItemModelTest, DifficultiesOpenByProgressForceOpenAnnouncedAndClosedState) {
    struct Case {
        int quest;
        EventQuestItemModel::ProgressList* progress;
        bool force, soon, closed;
        const char* expected;
    };
    // Normal is open without a record. Nightmare opens by the hard clear, even though quest 5 has
    // no hard stage, and a normal clear alone leaves it shut: "N+ X-" against "N+ X+". Announced
    // outranks force-open, while closed does not.
    const Case cases[] = {
        {5, nullptr, false, false, false, "N+ X-"},  // stage ids (5, 0, 7): no hard entry
        {5, Progress(QuestType::Limited, 5, true, false), false, false, false, "N+ X-"},
        {5, Progress(QuestType::Limited, 5, true, true), false, false, false, "N+ X+"},
        {5, Progress(QuestType::Weekly, 5, true, true), false, false, false, "N+ X-"},  // another kind's record
        {6, nullptr, true, false, false, "N+ H+"},                                      // force-open, no record needed
        {6, nullptr, true, true, false, "N- H-"},                                       // force-open but announced
        {6, nullptr, true, false, true, "N+ H+"},   // force-open stays open after the close
        {5, nullptr, false, false, true, "N- X-"},  // closed
        {5, nullptr, false, true, false, "N- X-"},  // announced
        {99, nullptr, false, false, false, ""},     // no row
    };
    for (const Case& c : cases) {
        // The label names the quest and the flags that are set, for example "6 force soon"; the
        // progress record is not part of it.
        SCOPED_TRACE(std::to_string(c.quest) + (c.force ? " force" : "") + (c.soon ? " soon" : "") +
                     (c.closed ? " closed" : ""));
        EXPECT_EQ(Describe(EventQuestItemModel::GetPlayableDifficulty(c.progress, c.quest, QuestType::Limited, c.force,
                                                                      c.soon, c.closed)),
                  c.expected);
    }
    // Quest 5 has a limited row, but the id alone is not enough: asked for as a main quest it
    // yields an empty map, not null, which Describe would dereference.
    EXPECT_EQ(Describe(EventQuestItemModel::GetPlayableDifficulty(nullptr, 5, QuestType::Main, false, false, false)),
              "");
}

TEST_F(EventQuestItemModelTest, AnItemTakesItsStateScheduleStagesMissionsAndPaths) {
    auto* announced = managed::New<EventQuestItemModel::IntList>();
    announced->Add(50);
    auto* schedules = managed::New<EventQuestItemModel::ScheduleList>();
    // The dates carry +09:00 and are expected back with the same clock reading, so they must not
    // be converted to the time zone of the machine that runs the test.
    schedules->Add(Vantor::Model::EventSchedule::CreateFromJson(managed::New<Vantor::Common::Api::JsonReader>(S(
        R"({"event_id":50,"quest_start_date":"2015-07-01T10:05:00+09:00","quest_end_date":"2015-07-08T23:59:00+09:00"})"))));
    MLimitedQuest* row = MLimitedQuest::LoadFromPK(5);
    ASSERT_NE(row, nullptr);
    auto* soon = managed::New<EventQuestItemModel>(row, nullptr, announced, schedules, false);
    EXPECT_TRUE(soon->IsComingSoon);
    EXPECT_FALSE(soon->IsClosed);
    EXPECT_FALSE(soon->IsPlayable);
    // Event 50 is still in the announced list here, so closed takes precedence over coming soon
    // and the two flags are not set together.
    auto* closed = managed::New<EventQuestItemModel>(row, nullptr, announced, schedules, true);
    EXPECT_FALSE(closed->IsComingSoon);
    EXPECT_TRUE(closed->IsClosed);

    auto* open =
        managed::New<EventQuestItemModel>(row, nullptr, managed::New<EventQuestItemModel::IntList>(), schedules, false);
    EXPECT_TRUE(open->IsPlayable);
    // No progress record was given and the item counts as new; the undated item further down has a
    // record and does not.
    EXPECT_TRUE(open->get_IsNew());
    EXPECT_EQ(open->Id, 5);
    EXPECT_EQ(open->Priority, 5);
    EXPECT_EQ(U(open->Title.Get()), "limited_title");
    EXPECT_EQ(U(open->SubDescription.Get()), "limited_sub");
    EXPECT_TRUE(open->NewsId.get_HasValue());
    EXPECT_EQ(U(open->get_StartDateString()), "07/01 10:05");
    EXPECT_EQ(U(open->get_EndDateString()), "07/08 23:59");
    // The paths are built from the kind and the quest id 5, not the event id 50. The main and
    // detail images add a suffix to the banner's name.
    EXPECT_EQ(U(open->get_BannerImagePath()), "EventQuest/bn_event_limited_5");
    EXPECT_EQ(U(open->get_MainImagePath()), "EventQuest/bn_event_limited_5_detail");
    EXPECT_EQ(U(open->get_DetailImagePath()), "EventQuest/bn_event_limited_5_detail_2");
    EXPECT_EQ(open->GetQuestStageIdByDifficulty(Level::Normal), 5);
    // A difficulty without a stage answers in three ways: 0 as the stage id, null for the mission
    // ids, and an empty list for the mission flags. Callers must test the mission ids for null
    // before counting them.
    EXPECT_EQ(open->GetQuestStageIdByDifficulty(Level::Hard), 0);
    EXPECT_EQ(open->GetQuestStageIdByDifficulty(Level::Nightmare), 7);
    EXPECT_EQ(open->GetMissionIdsByDifficulty(Level::Hard), nullptr);
    auto* missions = open->GetMissionIdsByDifficulty(Level::Normal);
    ASSERT_NE(missions, nullptr);
    // The mission ids keep their slots, zeros included: 11, 0, 12 gives three entries with 12 at
    // index 2. The flags skip the 0, so an index into one list does not fit the other.
    EXPECT_EQ(missions->get_Count(), 3);
    EXPECT_EQ(missions->get_Item(2), 12);
    // No record: one unlit star per mission the stage has (11, 0, 12: two).
    EXPECT_EQ(open->GetMissionProgressListByDifficulty(Level::Normal)->get_Count(), 2);
    EXPECT_EQ(open->GetMissionProgressListByDifficulty(Level::Hard)->get_Count(), 0);

    // Without a schedule: empty dates.
    auto* undated =
        managed::New<EventQuestItemModel>(row, Progress(QuestType::Limited, 5, true, false), nullptr, nullptr, false);
    // The announced ids and the schedules were null here, not empty, and the item still builds.
    EXPECT_FALSE(undated->IsExistDate());
    EXPECT_EQ(U(undated->get_StartDateString()), "");
    EXPECT_FALSE(undated->get_IsNew());
    // The record's own flags.
    auto* flags = undated->GetMissionProgressListByDifficulty(Level::Normal);
    ASSERT_EQ(flags->get_Count(), 2);
    EXPECT_TRUE(flags->get_Item(0));

    auto* weekly = managed::New<EventQuestItemModel>(MWeeklyQuest::LoadFromPK(12), nullptr, nullptr, nullptr, false);
    EXPECT_EQ(weekly->QuestType, QuestType::Weekly);
    EXPECT_EQ(U(weekly->get_BannerImagePath()), "EventQuest/bn_event_weekly_12");
    // The weekly row sets no hard or nightmare column, and a column left out counts as no stage,
    // so the map has a single entry.
    EXPECT_EQ(Describe(weekly->PlayableDifficulty.Get()), "N+");
}
}  // namespace
}  // namespace event_quest_item_model_tests
