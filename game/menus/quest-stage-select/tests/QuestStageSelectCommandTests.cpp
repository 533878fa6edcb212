// The stage select's rules and moves against master rows the suite writes and the loopback game server: which
// difficulties of a section are playable and their completion rates, the clear-time text, the stage detail
// popup's parameter, the theater-only play request and its parameter, the section's stages with their models.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/bindings/BindableObject.h"
#include "framework/core/lang/Callables.h"
#include "game/api/JsonReader.h"
#include "game/api/tests/ApiTestWorld.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/User.h"
#include "game/menus/quest-stage-select/QuestStageSelectCommand.h"
#include "game/menus/quest-stage-select/tests/QuestSelectTestWorld.h"
#include "game/model/CurrentQuest.h"
#include "game/model/QuestStage.h"
#include "game/model/QuestStateResponse.h"
#include "game/model/TeamModel.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"

namespace quest_stage_select_command_tests {
namespace {
using gametest::S;
using gametest::U;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
using Vantor::Model::AllQuestStateResponse;
using Vantor::Model::MainQuestCurrentStateResponse;
using Vantor::Model::QuestProgressModel;
using Vantor::Model::Orvels::MMainQuest;
using namespace Vantor::Menus::QuestStageSelect;
using ProgressList = QuestStageSelectCommand::ProgressList;

// "N+ H- X+": each difficulty of the map, + playable, - not; an absent one is left out.
std::string Describe(PlayableMap* map) {
    // A difficulty that is in the map as false prints "H-", while one that is not in the map
    // prints nothing, so the cases can tell "closed" from "no such stage". Normal true and hard
    // false give "N+ H-", and an empty map gives "". The map itself must not be null.
    std::string out;
    // The array fixes the output order, so the expected strings do not depend on the order in
    // which the map holds its entries.
    const std::pair<Level, const char*> names[] = {{Level::Normal, "N"}, {Level::Hard, "H"}, {Level::Nightmare, "X"}};
    for (const auto& [level, name] : names) {
        bool value = false;
        if (!map->TryGetValue(level, &value)) continue;
        if (!out.empty()) out += " ";
        out += std::string(name) + (value ? "+" : "-");
    }
    return out;
}

// Fixture on top of the user and API worlds. It hands each test a fresh view model and a command
// built on it, with the quest master rows written and the current difficulty at 0. Tests that need
// another difficulty or a team list set it themselves.
class QuestStageSelectCommandTest : public usertest::UserWorldTestOf<apitest::ApiWorldTest> {
  protected:
    void SetUp() override {
        // The base world has to stand before anything managed is created or any master row is
        // written, so this call stays first.
        UserWorldTestOf::SetUp();
        WriteMaster(questselecttest::QuestMaster());
        // The current difficulty is static state that outlives a test. Resetting it here keeps a
        // value such as the 1 set by the theater test from reaching the next test.
        Vantor::Model::CurrentMainQuest::set_CurrentDifficulty(0);
        viewModel_.Reset(managed::New<QuestStageSelectViewModel>());
        command_.Reset(managed::New<QuestStageSelectCommand>(viewModel_.Get()));
    }
    void TearDown() override {
        // The team list is static too. It is dropped before the base tears its world down, so no
        // list from a finished test stays behind in User.
        Vantor::Common::User::set_Teams(nullptr);
        UserWorldTestOf::TearDown();
    }
    // One entry per letter: "n" cleared on normal, "b" on normal and hard, "-" on none.
    static ProgressList* Progress(const std::string& cleared) {
        // Quest ids count from 1 by position: "nn-" makes quests 1 and 2 cleared on normal and
        // quest 3 reached but not cleared. A '-' still adds an entry, and an empty string gives an
        // empty list, which is a different input from nullptr.
        auto* list = managed::New<ProgressList>();
        for (size_t i = 0; i < cleared.size(); ++i) {
            auto* entry = managed::New<QuestProgressModel>();
            entry->set_QuestId(int32_t(i) + 1);
            // This tests for "not '-'" rather than for 'n', so that 'b' sets the normal flag as
            // well as the hard one below.
            entry->set_HasClearedNormal(cleared[i] != '-');
            entry->set_HasClearedHard(cleared[i] == 'b');
            list->Add(entry);
        }
        return list;
    }

    managed::Handle<QuestStageSelectViewModel> viewModel_;
    managed::Handle<QuestStageSelectCommand> command_;
};

// Section 1 holds quests 1 to 3 and section 2 begins with quest 4, so the third letter of a
// progress string decides whether section 2 opens on normal. Letters from the fourth on count
// towards hard in section 2.
TEST_F(QuestStageSelectCommandTest, PlayableDifficultiesFollowTheProgressOfTheSectionAndThePreviousOne) {
    struct Case {
        const char* progress;  // nullptr: no list
        int section;
        const char* expected;
    };
    // The expected text also fixes which keys exist. Section 1 lists all three difficulties even
    // when two are closed, section 2 has no nightmare key, and the last three rows give a map
    // without entries.
    const Case cases[] = {
        {"", 1, "N+ H- X-"},     // the first section opens on normal with no progress at all
        {"nnn", 2, "N+ H-"},     // the previous section's last stage cleared; no nightmare stage, no entry
        {"nn-", 2, "N- H-"},     // the previous section's last stage not cleared
        {"nn", 2, "N- H-"},      // the previous section not even reached
        {"bb", 1, "N+ H- X-"},   // a list shorter than the section keeps hard and nightmare closed
        {"nnb", 1, "N+ H+ X-"},  // every stage on normal: hard opens
        {"bbb", 1, "N+ H+ X+"},  // every stage on hard: nightmare opens
        {"bbbnn", 2, "N+ H+"},   //
        {"bbb", 3, ""},          // a section without stages
        {"bbb", 0, ""},          // no section
        {nullptr, 1, ""},        // no progress list
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.progress ? c.progress : "(none)") + " section " + std::to_string(c.section));
        // The null row passes a real nullptr, not an empty list. The two differ: section 1 with an
        // empty list opens on normal, with nullptr it yields no entries.
        ProgressList* progress = c.progress != nullptr ? Progress(c.progress) : nullptr;
        // Describe reads the result without a null check, so the command has to return a map, if
        // only an empty one, even for a null list or section 0.
        EXPECT_EQ(Describe(command_->GetPlayableDifficulty(progress, c.section)), c.expected);
    }
}

TEST_F(QuestStageSelectCommandTest, CompletionRatesOnlyForPlayableDifficultiesAndZeroWithoutAnEntry) {
    // The rates are keyed by difficulty and then by section id as text. Section 2 has a rate on
    // normal only, which is what the zero case further down relies on.
    auto* reader = managed::New<Vantor::Common::Api::JsonReader>(S(R"({"opened_sections":[],"progresses":[],
        "mission_complete_rate":{"normal":{"1":40,"2":10},"hard":{"1":70},"nightmare":{"1":90}},
        "friends_following":[],"exp_up_item":{}})"));
    MainQuestCurrentStateResponse* state = MainQuestCurrentStateResponse::CreateFromJson(reader);
    ASSERT_NE(state, nullptr);
    // Prints each entry as "level:rate " with the level's number, normal 0, hard 1 and nightmare
    // 2, so "0:40 " reads as normal at 40 percent.
    const auto rates = [&](PlayableMap* playable, int section) {
        RateMap* map = command_->GetPlayableDifficultyMissionCompleteRate(state, section, playable);
        std::string out;
        for (Level level : {Level::Normal, Level::Hard, Level::Nightmare}) {
            int32_t rate = 0;
            // Only entries found in the map are printed. A "1:0" in the output is therefore a
            // stored zero and not the starting value of rate.
            if (map->TryGetValue(level, &rate)) out += std::to_string(int(level)) + ":" + std::to_string(rate) + " ";
        }
        return out;
    };
    // Nightmare is left out at first and hard is false. Both must be missing from the rates,
    // although the state carries 70 and 90 for them.
    auto* playable = managed::New<PlayableMap>();
    playable->set_Item(Level::Normal, true);
    playable->set_Item(Level::Hard, false);
    EXPECT_EQ(rates(playable, 1), "0:40 ");
    playable->set_Item(Level::Hard, true);
    playable->set_Item(Level::Nightmare, true);
    EXPECT_EQ(rates(playable, 1), "0:40 1:70 2:90 ");
    // Section 2 has no hard or nightmare rate in the state, yet both are playable here, so they
    // come back as 0 instead of being left out.
    EXPECT_EQ(rates(playable, 2), "0:10 1:0 2:0 ");
    // Without playable difficulties, with a null map or with section 0 the result has no entries
    // at all, not zeros. A null state must likewise give an empty map, since the count is read
    // straight from it.
    EXPECT_EQ(rates(managed::New<PlayableMap>(), 1), "");
    EXPECT_EQ(rates(nullptr, 1), "");
    EXPECT_EQ(rates(playable, 0), "");
    EXPECT_EQ(command_->GetPlayableDifficultyMissionCompleteRate(nullptr, 1, playable)->get_Count(), 0);
}

TEST_F(QuestStageSelectCommandTest, ClearTimesShowMinutesCountingHoursAndNoTimeAsNotCleared) {
    // Times are milliseconds and the rest below a second is dropped: 3725400 is 3725 seconds,
    // which is 62 minutes and 5 seconds, so an hour runs on in the minutes. Zero and negative
    // values both mean that there is no time.
    const std::pair<int, const char*> cases[] = {
        {3725400, "62:05"}, {75500, "01:15"}, {1000, "00:01"}, {0, "Not cleared"}, {-5, "Not cleared"}};
    for (const auto& [ms, text] : cases) EXPECT_EQ(U(QuestStageSelectCommand::ClearTimeText(ms)), text) << ms;
}

TEST_F(QuestStageSelectCommandTest, TheSectionsStagesComeByAreaAndStageWithTheirModelsAttached) {
    MMainQuest::QuestList* quests = viewModel_->GetMainQuestByParentSectionId(1, S("Main"));
    // An assertion that stops the test, because get_Item(0) and get_Item(1) below need these
    // entries to exist.
    ASSERT_EQ(quests->get_Count(), 3);
    std::vector<int> ids;
    for (int32_t i = 0; i < quests->get_Count(); ++i) ids.push_back(quests->get_Item(i)->get_Id());
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
    MMainQuest* first = quests->get_Item(0);
    // The stage rows must already be attached when the list is returned; the test does no further
    // lookup. Each is checked for null first, since its id is read through the pointer.
    ASSERT_NE(first->get_NormalQuestStage(), nullptr);
    EXPECT_EQ(first->get_NormalQuestStage()->get_Id(), 1001);
    ASSERT_NE(first->get_NightmareQuestStage(), nullptr);
    EXPECT_EQ(first->get_NightmareQuestStage()->get_Id(), 1201);
    // A hard stage id without a row stays unbound.
    EXPECT_EQ(quests->get_Item(1)->get_HardQuestStage(), nullptr);
    // The id is padded to at least three digits, so 7 becomes 007, while a longer one such as 1234
    // is kept whole.
    EXPECT_EQ(U(QuestStageSelectViewModel::MainVisualPath(7)), "QuestDetail/007.pb");
    EXPECT_EQ(U(QuestStageSelectViewModel::MainVisualPath(1234)), "QuestDetail/1234.pb");
    EXPECT_EQ(viewModel_->PresentCount->get_Value(), 0);
}

TEST_F(QuestStageSelectCommandTest, TheStageDetailGetsItsKeysWithMissionTextsNeverAbsent) {
    MMainQuest::QuestList* quests = viewModel_->GetMainQuestByParentSectionId(1, S("Main"));
    MMainQuest* quest = quests->get_Item(0);
    Vantor::Model::QuestStage* stage = quest->get_NormalQuestStage();
    auto* state = managed::New<AllQuestStateResponse>();
    // Only quest 1 has progress, with a clear time and missions on normal alone. The second half
    // of the test uses quest 3 from the same state to get the case without progress.
    state->mainQuestStateResponse = MainQuestCurrentStateResponse::CreateFromJson(
        managed::New<Vantor::Common::Api::JsonReader>(S(R"({"opened_sections":[],"progresses":[
        {"quest_id":1,"has_cleared_normal":true,"clear_time":{"normal":3725400},
         "stage_missions":{"normal":[true,false,true],"hard":[],"nightmare":[]}}],
        "mission_complete_rate":{"normal":{},"hard":{},"nightmare":{}},"friends_following":[],"exp_up_item":{}})")));
    ASSERT_NE(state->mainQuestStateResponse, nullptr);
    // The checks read the parameter that the call leaves in SceneManager, so what CatchManaged
    // reports is not looked at.
    managed::CatchManaged([&] {
        command_->GotoQuestDetail(state, quest, stage, stage->get_StageMission1(), stage->get_StageMission2(),
                                  stage->get_StageMission3());
    });
    Vantor::Model::SceneParameter* p = SceneManager::get_Instance()->GetParameter(Scenes::QuestStageDetail);
    EXPECT_EQ(U(p->Get<System::String*>("quest_type")), "Main");
    EXPECT_EQ(U(p->Get<System::String*>("clear_time")), "62:05");
    // The fallback is Hard on purpose: if the key were absent, Get would return Hard and the check
    // would fail, whereas a fallback of Normal would hide it.
    EXPECT_EQ(p->Get<Level>("main_difficulty", Level::Hard), Level::Normal);
    EXPECT_EQ(p->Get<MMainQuest*>("current_quest"), quest);
    EXPECT_EQ(p->Get<Vantor::Model::QuestStage*>("questStage"), stage);
    EXPECT_EQ(U(p->Get<System::String*>("progression")), "Stage 1");
    EXPECT_EQ(U(p->Get<System::String*>("mission1")), "Clear the stage");
    EXPECT_EQ(U(p->Get<System::String*>("mission2")), "Clear the stage");
    // Null is checked apart from the text, so an absent mission cannot pass for an empty one,
    // whatever U makes of null.
    ASSERT_NE(p->Get<System::String*>("mission3"), nullptr);
    EXPECT_EQ(U(p->Get<System::String*>("mission3")), "");
    auto* missions = p->Get<QuestProgressModel::BoolList*>("cleared_stage_missions");
    ASSERT_NE(missions, nullptr);
    // Three entries match the normal list of the state; the hard and nightmare lists are empty, so
    // a wrong choice of difficulty would show here.
    EXPECT_EQ(missions->get_Count(), 3);

    // A stage without progress: the not-cleared text and no mission list.
    managed::CatchManaged(
        [&] { command_->GotoQuestDetail(state, quests->get_Item(2), nullptr, nullptr, nullptr, nullptr); });
    // Fetched again after the second call, so that the checks do not rest on the object from the
    // first one.
    p = SceneManager::get_Instance()->GetParameter(Scenes::QuestStageDetail);
    EXPECT_EQ(U(p->Get<System::String*>("clear_time")), "Not cleared");
    EXPECT_EQ(U(p->Get<System::String*>("progression")), "Stage 3");
    // Without progress the mission list is null, while the mission texts below still come as empty
    // strings, although null was passed for them.
    EXPECT_EQ(p->Get<QuestProgressModel::BoolList*>("cleared_stage_missions"), nullptr);
    EXPECT_EQ(U(p->Get<System::String*>("mission1")), "");
}

TEST_F(QuestStageSelectCommandTest, ATheaterOnlyStageSendsQuestTeamAndLevelAndStoresThePlayLog) {
    // The main team, id 12, is put second. A request that simply took the first team would send 11
    // and fail.
    auto* teams = managed::New<Vantor::Common::User::TeamList>();
    teams->Add(Vantor::Model::TeamModel::CreateFromJson(
        managed::New<Vantor::Common::Api::JsonReader>(S(R"({"id":11,"is_main":0,"characters":[]})")), 0));
    teams->Add(Vantor::Model::TeamModel::CreateFromJson(
        managed::New<Vantor::Common::Api::JsonReader>(S(R"({"id":12,"is_main":1,"characters":[]})")), 1));
    Vantor::Common::User::set_Teams(teams);
    // The current difficulty is 1 while the stage passed in is the normal one, level 0. The "1"
    // expected in the level field thus follows the current difficulty and not the stage.
    Vantor::Model::CurrentMainQuest::set_CurrentDifficulty(1);
    MMainQuest* quest = viewModel_->GetMainQuestByParentSectionId(2, S("Main"))->get_Item(0);
    Vantor::Model::QuestStage* stage = quest->get_NormalQuestStage();
    ASSERT_NE(stage, nullptr);
    // The answer has to be in place before the request goes out. Its play_log_id of 77 is what
    // later turns up in the scene parameter.
    Server().Answer("main_quest/play",
                    gameapitest::SignedBody(R"({"player":{"id":1},"play_log_id":77,"exp_up_item":{}})"));
    command_->GotoTheaterOnlyQuest(nullptr, quest, stage);
    // The reply comes in while the world is pumped, so the test waits until the theater scene's
    // parameter has keys. Reading it right after the call would find it empty.
    Pump([&] { return SceneManager::get_Instance()->GetParameter(Scenes::TheaterOnlyQuest)->get_Count() > 0; });
    const gameapitest::GameRequest sent = Server().Requests().back();
    std::vector<std::string> names;
    for (const auto& field : sent.form)
        if (field.first != "XXX") names.push_back(field.first);  // every request's filler
    // Comparing the whole list fixes the fields, their order and that no others are sent, which
    // the single lookups below would not notice.
    EXPECT_EQ(names, (std::vector<std::string>{"quest_id", "team_id", "level"}));
    EXPECT_EQ(sent.Field("quest_id"), "4");
    EXPECT_EQ(sent.Field("team_id"), "12");
    EXPECT_EQ(sent.Field("level"), "1");
    Vantor::Model::SceneParameter* p = SceneManager::get_Instance()->GetParameter(Scenes::TheaterOnlyQuest);
    EXPECT_EQ(p->Get<int32_t>("playLogId"), 77);
    // The theater id 205 is in neither the request nor the reply; it has to come from the master
    // data of the quest or its stage.
    EXPECT_EQ(p->Get<int32_t>("theaterId"), 205);
    EXPECT_EQ(p->Get<MMainQuest*>("currentQuest"), quest);
    EXPECT_EQ(p->Get<Vantor::Model::QuestStage*>("questStage"), stage);
}

// The server fails the state request with a number and a text, and the error callback must receive
// the number as a string, "1234", not "error_x".
TEST_F(QuestStageSelectCommandTest, AFailedStateRequestHandsTheErrorCodeAsText) {
    Server().Fail("current_quest_state/get_all_quests", 1234, "error_x");
    std::string code;
    bool done = false;
    // Both callbacks set done, so the wait ends on either outcome. If the success one ran by
    // mistake, code would stay empty and the comparison would fail. The lambdas hold references to
    // locals, so the test must not return before one has run.
    viewModel_->GetQuestAsync(
        managed::NewDelegate<QuestStageSelectViewModel::StateCallback>([&](AllQuestStateResponse*) { done = true; }),
        managed::NewDelegate<QuestStageSelectViewModel::ErrorCallback>([&](System::String* text) {
            code = U(text);
            done = true;
        }));
    Pump([&] { return done; });
    EXPECT_EQ(code, "1234");
    // Popups are cleared at the end so that none is carried over into the next test.
    ClearPopups();
}
}  // namespace
}  // namespace quest_stage_select_command_tests
