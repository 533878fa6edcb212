// The event-quest popup over master rows the suite writes: the nine groups in display order by priority, the
// preselection by type and event id (its keys removed), the refusals of a difficulty choice, the clear-time
// texts, and the stage detail popup's parameter of an open one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/bindings/BindableObject.h"
#include "game/api/JsonReader.h"
#include "game/api/tests/ApiTestWorld.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/menus/quest-stage-select/event-select/EventQuestSelect.h"
#include "game/menus/quest-stage-select/tests/QuestSelectTestWorld.h"
#include "game/model/CurrentQuest.h"
#include "game/model/QuestStage.h"
#include "game/model/QuestStateResponse.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"

namespace event_quest_select_tests {
namespace {
using gametest::S;
using gametest::U;
using questselecttest::Values;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
using Vantor::Model::AllQuestStateResponse;
using Vantor::Model::CurrentEventQuest;
using Vantor::Model::QuestType;
using namespace Vantor::Menus::QuestStageSelect::EventSelect;
using Level = EventQuestItemModel::Level;

// Writes quest rows and a JSON quest state, then drives the event-quest popup from them: list
// building, preselection, difficulty choice and time text. EventRow fills the stage column of all
// three kinds, so one builder serves three tables. Kind and State assemble the JSON, OpenScene
// hands the state over through the scene parameter and runs Initialize, and Describe shortens the
// resulting list to text. The remembered selection and the scene manager are shared beyond one
// test, which is why the fixture resets both.
Values EventRow(const char* prefix, int id, int event, int priority, int normal) {
    return {{"id", std::to_string(id)},
            {"event_id", std::to_string(event)},
            {"priority", std::to_string(priority)},
            {"title", std::string(prefix) + "_" + std::to_string(id)},
            {"m_limited_quest_stage_id_normal", std::to_string(normal)},
            {"m_guerrilla_quest_stage_id_normal", std::to_string(normal)},
            {"m_weekly_quest_stage_id_normal", std::to_string(normal)}};
}

std::string Kind(const std::string& opened, const std::string& closed, const std::string& soon,
                 const std::string& progresses = "[]") {
    // Opened ids are quest ids; closed and announced ones are event ids. The first three arguments
    // are pasted between brackets as comma-separated numbers, while progresses must bring its own
    // brackets. The schedule is an empty array throughout, so items built from this state have no
    // dates.
    return R"({"opened_quest_ids":[)" + opened + R"(],"closed_event_ids":[)" + closed + R"(],"announce_event_ids":[)" +
           soon + R"(],"progresses":)" + progresses + R"(,"schedule":[]})";
}

AllQuestStateResponse* State(const std::string& limited, const std::string& guerrilla, const std::string& weekly) {
    // The main part is fixed and has no progress. The three event parts are inserted as ready JSON
    // objects, so a malformed argument would break the whole document.
    const std::string json =
        R"({"main":{"opened_sections":[1],"progresses":[],"mission_complete_rate":{"normal":{},"hard":{},)"
        R"("nightmare":{}},"friends_following":[],"exp_up_item":{}},"event":{"limited":)" +
        limited + R"(,"guerrilla":)" + guerrilla + R"(,"weekly":)" + weekly + "}}";
    return AllQuestStateResponse::CreateFromJson(managed::New<Vantor::Common::Api::JsonReader>(S(json.c_str())));
}

std::string Describe(EventQuestSelectModel::ItemList* items) {
    std::string out;
    // The letters follow the numbers of QuestType: main, guerrilla, weekly, limited. Closed is
    // tested before coming soon, so an item carries one suffix at most: L3c is limited quest 3
    // closed, L4s limited quest 4 announced.
    const char* kinds[] = {"M", "G", "W", "L"};
    for (int32_t i = 0; i < items->get_Count(); ++i) {
        EventQuestItemModel* item = items->get_Item(i);
        if (!out.empty()) out += " ";
        out += kinds[int(item->QuestType)] + std::to_string(item->Id) +
               (item->IsClosed       ? "c"
                : item->IsComingSoon ? "s"
                                     : "");
    }
    return out;
}

class EventQuestSelectTest : public usertest::UserWorldTestOf<apitest::ApiWorldTest> {
  protected:
    void SetUp() override {
        UserWorldTestOf::SetUp();
        // Limited quests 1 and 2 share event 10, and 4 and 5 share event 40 with equal priority.
        // Quest and event ids differ throughout (weekly 13 belongs to event 130), so a mix-up of
        // the two shows. A stage row with a mission is written for weekly stage 12 alone, the one
        // whose detail is opened.
        WriteMaster(rewardstest::RewardsMaster(
            {{"ui_ok", "OK"},
             {"ui_event_quest_before_period", "From {start} to {end}"},
             {"ui_teambattle_endofbattle_summary_text", "Over"},
             {"ui_event_quest_period_closed", "Closed"},
             {"ui_event_quest_before_open", "Not open yet"},
             {"ui_quest_detail_not_clear", "Not cleared"},
             {"ui_progression_weekly", "Weekly quest"},
             {"stage_mission_quest_clear", "Clear the stage"}},
            {{"m_limited_quest",
              {EventRow("limited", 1, 10, 5, 1), EventRow("limited", 2, 10, 1, 2), EventRow("limited", 3, 30, 2, 3),
               EventRow("limited", 4, 40, 0, 4), EventRow("limited", 5, 40, 0, 5)}},
             {"m_guerrilla_quest", {EventRow("guerrilla", 7, 70, 1, 7)}},
             {"m_weekly_quest", {EventRow("weekly", 12, 120, 3, 12), EventRow("weekly", 13, 130, 1, 13)}},
             {"m_weekly_quest_stage", {{{"id", "12"}, {"m_stage_mission_id1", "1"}}}},
             {"m_stage_mission", {{{"id", "1"}, {"mission_type", "quest_clear"}}}}}));
        // These are static values that outlive a scene; without the zeros, the choice made in one
        // test could select an item in the next.
        CurrentEventQuest::set_CurrentEventQuestType(0);
        CurrentEventQuest::set_CurrentEventQuestId(0);
        CurrentEventQuest::set_CurrentEventDifficulty(0);
    }
    void TearDown() override {
        // Popups and the scene manager are cleared while the test world still stands, so the base
        // TearDown comes last.
        ClearPopups();
        SceneManager::ResetForTests();
        UserWorldTestOf::TearDown();
    }
    EventQuestSelectScene* OpenScene(AllQuestStateResponse* state, QuestType openType = QuestType::Main,
                                     int openId = 0) {
        // The parameter is filled and stored before Initialize runs, because the scene takes its
        // state from it. With openId 0 the two preselection keys are not set and openType is
        // ignored; quest_detail_open is set either way, so that its removal can be checked.
        Vantor::Model::SceneParameter* parameter = SceneManager::get_Instance()->GetParameter(Scenes::EventQuestSelect);
        parameter->Set<AllQuestStateResponse*>("quest_state", state);
        if (openId != 0) {
            parameter->Set<QuestType>("event_quest_open_event_quest_type", openType);
            parameter->Set<int32_t>("event_quest_open_event_id", openId);
        }
        parameter->Set<bool>("quest_detail_open", true);
        SceneManager::get_Instance()->StoreParameter(Scenes::EventQuestSelect, parameter);
        auto* scene = questselecttest::Child(nullptr, "EventQuestSelect")->AddComponent<EventQuestSelectScene>();
        scene->Initialize();
        return scene;
    }
};

TEST_F(EventQuestSelectTest, NineGroupsInDisplayOrderEachByPriority) {
    // Opened ids per quest (3 listed before 1, 2 with the lower priority first), then closed and announced events
    // (one item per event however many quests it has), an id without a row skipped.
    AllQuestStateResponse* state = State(Kind("1,3,2,99", "30", "40"), Kind("7", "", "", "[]"), Kind("12", "130", ""));
    // Opened limited quests 1, 3, 2 have priorities 5, 2, 1 and become L2 L3 L1. Quest 3 appears
    // twice because it is opened itself and its event 30 is in the closed list. Announced event 40
    // has quests 4 and 5 and gives L4 alone. Groups without items leave no trace.
    EXPECT_EQ(Describe(EventQuestSelectScene::BuildItems(state)), "L2 L3 L1 G7 W12 L3c W13c L4s");
    // No state gives an empty list, not null.
    EXPECT_EQ(Describe(EventQuestSelectScene::BuildItems(nullptr)), "");
}

TEST_F(EventQuestSelectTest, ThePreselectionPicksTheEventsFirstQuestAndItsKeysGo) {
    AllQuestStateResponse* state = State(Kind("1", "", ""), Kind("", "", ""), Kind("12,13", "", ""));
    EventQuestSelectScene* scene = OpenScene(state, QuestType::Weekly, 130);
    // The key holds event id 130, but what is remembered is the quest id 13 found through it. The
    // list starts with limited quest 1, so this pick cannot be the fallback to the first item.
    EXPECT_EQ(CurrentEventQuest::get_CurrentEventQuestType(), int(QuestType::Weekly));
    EXPECT_EQ(CurrentEventQuest::get_CurrentEventQuestId(), 13);
    ASSERT_NE(scene->model->CurrentQuestItemModel.Get(), nullptr);
    EXPECT_EQ(scene->model->CurrentQuestItemModel->Id, 13);
    Vantor::Model::SceneParameter* parameter = SceneManager::get_Instance()->GetParameter(Scenes::EventQuestSelect);
    // The defaults passed here differ from the stored values (130, true, Weekly), so getting a
    // default back proves that its key is gone.
    EXPECT_EQ(parameter->Get<int32_t>("event_quest_open_event_id", -1), -1);
    EXPECT_EQ(parameter->Get<bool>("quest_detail_open", false), false);
    EXPECT_EQ(parameter->Get<QuestType>("event_quest_open_event_quest_type", QuestType::Guerrilla),
              QuestType::Guerrilla);

    // Nothing remembered matches: the first item; no quest state: an empty list and no selection.
    CurrentEventQuest::set_CurrentEventQuestType(int(QuestType::Guerrilla));
    // The remembered id is still 13, now under the guerrilla kind, which has no item here. Type
    // and id have to match together; otherwise weekly quest 13 would be picked again.
    EXPECT_EQ(OpenScene(state)->model->CurrentQuestItemModel->Id, 1);
    EXPECT_EQ(OpenScene(nullptr)->model->CurrentQuestItemModel.Get(), nullptr);
}

TEST_F(EventQuestSelectTest, ADifficultyChoiceIsRefusedOrOpensTheStageDetail) {
    AllQuestStateResponse* state =
        State(Kind("", "30", "40"), Kind("", "", ""),
              Kind("12", "", "",
                   R"([{"quest_id":12,"has_cleared_normal":true,"clear_time":{"normal":3723000},)"
                   R"("stage_missions":{"normal":[true,false,true],"hard":[],"nightmare":[]}}])"));
    EventQuestSelectScene* scene = OpenScene(state);
    EventQuestSelectCommand* command = scene->command.Get();
    const auto items = scene->model->EventQuestItemModelList.Get();
    // GotoQuestDetail takes a level alone, so the item has to be selected first. The index is a
    // position in the list, which is why the list's order is asserted before the first choice.
    auto choose = [&](int index, Level level) {
        command->SelectEventQuestItemView(items->get_Item(index));
        command->GotoQuestDetail(level);
    };
    ASSERT_EQ(Describe(items), "W12 L3c L4s");
    choose(2, Level::Normal);
    // The template is "From {start} to {end}". Without a schedule both dates are empty, and the
    // spaces around them stay.
    EXPECT_EQ(Popup().message, "From  to ");
    ClearPopups();
    choose(1, Level::Normal);
    EXPECT_EQ(Popup().title, "Over");
    EXPECT_EQ(Popup().message, "Closed");
    ClearPopups();
    // Weekly quest 12 is open, but its row has no hard stage, so this refusal concerns the
    // difficulty and not the event.
    choose(0, Level::Hard);
    EXPECT_EQ(Popup().message, "Not open yet");
    ClearPopups();
    EXPECT_EQ(CurrentEventQuest::get_CurrentEventQuestId(), 0);  // refusals remember nothing

    choose(0, Level::Normal);
    EXPECT_FALSE(Popup().shown);
    EXPECT_EQ(CurrentEventQuest::get_CurrentEventQuestId(), 12);
    EXPECT_EQ(CurrentEventQuest::get_CurrentEventQuestType(), int(QuestType::Weekly));
    Vantor::Model::SceneParameter* detail = SceneManager::get_Instance()->GetParameter(Scenes::QuestStageDetail);
    EXPECT_EQ(U(detail->Get<System::String*>("quest_type")), "Weekly");
    EXPECT_EQ(U(detail->Get<System::String*>("clear_time")), "62:03");
    EXPECT_EQ(U(detail->Get<System::String*>("progression")), "Weekly quest");
    // Stage 12 names mission 1, whose type quest_clear leads to this text. Its second slot is
    // unset and reads as empty text.
    EXPECT_EQ(U(detail->Get<System::String*>("mission1")), "Clear the stage");
    EXPECT_EQ(U(detail->Get<System::String*>("mission2")), "");
    // The item and the state are compared by pointer: the next scene gets the same objects, not
    // copies. The cleared missions are fetched as a plain object, so their presence is checked but
    // not their content.
    EXPECT_EQ(detail->Get<EventQuestItemModel*>("event_current_quest"), items->get_Item(0));
    EXPECT_EQ(detail->Get<AllQuestStateResponse*>("quest_state"), state);
    EXPECT_NE(detail->Get<System::Object*>("cleared_stage_missions"), nullptr);
}

TEST_F(EventQuestSelectTest, ClearTimesCountEveryMinute) {
    // Milliseconds are cut to whole seconds, not rounded: 59999 gives 00:59. Minutes run past 59
    // with no hour part: 3723000 ms is 3723 s, or 62 times 60 plus 3. Zero stands for no clear and
    // gives the text instead of 00:00.
    const std::pair<int32_t, const char*> cases[] = {
        {120000, "02:00"}, {3723000, "62:03"}, {59999, "00:59"}, {0, "Not cleared"}};
    for (const auto& [ms, text] : cases) EXPECT_EQ(U(EventQuestSelectCommand::ClearTimeText(ms)), text) << ms;
}

}  // namespace
}  // namespace event_quest_select_tests
