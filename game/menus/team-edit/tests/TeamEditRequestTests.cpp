// The team-edit command against the loopback game server: loading teams and characters into the view model
// (and the player's cache), the save that signals the leave before the cache changes, and failures that keep
// the edits and raise the error event again for the same code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "game/api/tests/ApiTestWorld.h"
#include "game/common/TutorialManager.h"
#include "game/common/User.h"
#include "game/menus/team-edit/TeamEditCommand.h"
#include "game/model/CharacterModel.h"
#include "game/model/TeamModel.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"

namespace apitest {
namespace {
using gametest::U;
using Vantor::Common::User;
using Vantor::Menus::TeamEdit::TeamEditCommand;
using Vantor::Menus::TeamEdit::TeamEditViewModel;

// Each test gets a new view model and a command built over it. Server answers are set before the
// request that needs them, and Pump then waits for the effect in the model or the cache, since
// nothing has arrived when a Request call returns.
class TeamEditRequestTest : public ApiWorldTest {
  protected:
    void SetUp() override {
        ApiWorldTest::SetUp();
        model = managed::New<TeamEditViewModel>();
        command = managed::New<TeamEditCommand>(model);
    }
    void TearDown() override {
        // The cached characters and teams are static, so a list loaded here would still be there
        // when the next test starts.
        User::set_Characters(nullptr);
        User::set_Teams(nullptr);
        ApiWorldTest::TearDown();
    }
    // Takes the path without its leading slash, as Answer does, while the recorded path has one. A
    // later match overwrites an earlier one, so the result is the field of the last such request,
    // or an empty string if there was none.
    std::string SentField(const std::string& path, const std::string& field) {
        std::string value;
        for (const gameapitest::GameRequest& request : Server().Requests())
            if (request.raw.path == "/" + path) value = request.Field(field);
        return value;
    }

    TeamEditViewModel* model = nullptr;
    TeamEditCommand* command = nullptr;
};

// The main team is second on purpose: its index (1) and its id (5) then differ, and a mix-up of
// the two shows in the checks.
const char* kTeams = R"({"max_team":3,"teams":[{"id":4,"is_main":0,"characters":[{"id":7}]},)"
                     R"({"id":5,"is_main":1,"characters":[{"id":8},{"id":9}]}],"player":{"id":31}})";

TEST_F(TeamEditRequestTest, LoadedTeamsAndCharactersFillTheModelAndTheCacheInServerOrder) {
    Server().Answer("team/get_all", gameapitest::SignedBody(kTeams));
    // The ids 9, 7, 8 are in neither ascending nor descending order, so any sorting on the way in
    // would change the expected "978".
    Server().Answer("character/get_all",
                    gameapitest::SignedBody(R"({"max_character":60,"characters":[{"id":9},{"id":7},{"id":8}]})"));
    command->RequestGetTeamList();
    command->RequestGetCharacterList();
    // Both requests are under way together, so the wait covers both lists and does not depend on
    // which answer comes first.
    Pump([&] { return model->Teams->get_Count() == 2 && model->Characters->get_Count() == 3; });
    EXPECT_EQ(model->MaxTeam->get_Value(), 3);
    EXPECT_EQ(model->MaxCharacter->get_Value(), 60);
    EXPECT_EQ(command->GetMainTeamIndex(), 1);
    // Loading alone records the main team's id; no SetMainTeam call is needed for the save's
    // fallback to have a value.
    EXPECT_EQ(command->get_PrevMainTeamId(), 5);
    ASSERT_NE(User::get_Teams(), nullptr);
    EXPECT_EQ(User::get_Teams()->Count(), 2);
    std::string ids;
    for (int32_t i = 0; i < model->Characters->get_Count(); ++i)
        ids += std::to_string(model->Characters->get_Item(i)->get_Id());
    EXPECT_EQ(ids, "978");
    EXPECT_EQ(User::get_Characters()->Count(), 3);
}

TEST_F(TeamEditRequestTest, ASaveSignalsTheLeaveBeforeTheCacheIsReplaced) {
    Server().Answer("team/get_all", gameapitest::SignedBody(kTeams));
    command->RequestGetTeamList();
    Pump([&] { return model->Teams->get_Count() == 2; });
    // The main team 5 (also the loaded fallback) loses both members, so the first team with members is sent as main.
    command->RemoveTeamCharacter((*model->Teams->get_Item(1)->get_Characters())[0]);
    // Index 0 again: removing character 8 moves 9 down to the first slot, so the two calls empty
    // the team.
    command->RemoveTeamCharacter((*model->Teams->get_Item(1)->get_Characters())[0]);
    Server().Answer("team/update_teams",
                    gameapitest::SignedBody(R"({"teams":[{"id":4,"is_main":1,"characters":[{"id":7}]}],)"
                                            R"("characters":[{"id":7}]})"));
    User::TeamList* cachedAtSignal = nullptr;
    int signals = 0;
    model->UpdateTeamsSuccess->Bind(managed::NewDelegate<Pinwale::BindableObject<bool>::Handler>(
        [&](System::Object*, Pinwale::BindableObject<bool>::Args*) {
            ++signals;
            // Keeps the list object the cache holds at the moment of the signal, to be compared by
            // address with the one from before the save.
            cachedAtSignal = User::get_Teams();
        }));
    User::TeamList* before = User::get_Teams();
    command->RequestUpdateTeamList();
    // Waiting for the signal alone could stop before the cache is replaced, and the count check
    // below would then read the old list of two teams.
    Pump([&] { return signals == 1 && User::get_Teams() != before; });
    EXPECT_EQ(cachedAtSignal, before);
    EXPECT_EQ(User::get_Teams()->Count(), 1);
    // Both teams are sent although the answer holds just one. Ids and flags travel as strings and
    // an empty slot as the text "null", while the name that was never set is a real JSON null.
    // Team 4 has taken the main flag from the emptied team 5.
    EXPECT_EQ(SentField("team/update_teams", "json"),
              R"({"teams":[{"id":"4","is_main":"1","team_name":null,"character_id_1":"7","character_id_2":"null",)"
              R"("character_id_3":"null"},{"id":"5","is_main":"0","team_name":null,"character_id_1":"null",)"
              R"("character_id_2":"null","character_id_3":"null"}]})");
}

// The code is 1004 both times, so an event raised only on a change of value would miss the second
// failure.
TEST_F(TeamEditRequestTest, TheSameFailureTwiceRaisesTheErrorEventTwiceAndKeepsTheEdits) {
    Server().Answer("team/get_all", gameapitest::SignedBody(kTeams));
    command->RequestGetTeamList();
    Pump([&] { return model->Teams->get_Count() == 2; });
    // Moves the main flag from team 5 to team 4; this is the edit that has to survive both
    // failures.
    command->SetMainTeam(0);
    Server().Fail("team/update_teams", 1004, "error_sample");
    std::vector<std::string> errors;
    model->ErrorString->Bind(managed::NewDelegate<Pinwale::BindableObject<System::String*>::Handler>(
        [&](System::Object*, Pinwale::BindableObject<System::String*>::Args*) {
            errors.push_back(U(model->ErrorString->get_Value()));
        }));
    for (size_t attempt = 1; attempt <= 2; ++attempt) {
        command->RequestUpdateTeamList();
        // The equality makes each attempt wait for its own error, so the second request is not
        // sent before the first has failed.
        Pump([&] { return errors.size() == attempt; });
        ClearPopups();
    }
    EXPECT_EQ(errors, (std::vector<std::string>{"1004", "1004"}));
    EXPECT_TRUE(command->get_IsEdited());
    EXPECT_EQ(command->GetMainTeamIndex(), 0);
    EXPECT_EQ(Server().RequestCount("team/update_teams"), 2u);
}

TEST_F(TeamEditRequestTest, TheTutorialSaveMovesTheStepOnAtOnceAndSignalsTheLeaveOnItsAnswer) {
    using Vantor::Managers::TutorialManager;
    using Vantor::Managers::TutorialStep;
    // The tutorial manager is one shared instance, so it is reset here and again at the end, to
    // keep its step out of other tests.
    TutorialManager::ResetForTests();
    Server().Answer("team/get_all", gameapitest::SignedBody(kTeams));
    command->RequestGetTeamList();
    Pump([&] { return model->Teams->get_Count() == 2; });
    Server().Answer("tutorial/update_teams",
                    gameapitest::SignedBody(R"({"player":{"id":31},"teams":[{"id":5,"is_main":1,"characters":[]}],)"
                                            R"("characters":[]})"));
    // -1 means no signal yet; 0 would be a valid count for an empty cached list.
    int32_t teamsAtSignal = -1;
    model->UpdateTeamsSuccess->Bind(managed::NewDelegate<Pinwale::BindableObject<bool>::Handler>(
        [&](System::Object*, Pinwale::BindableObject<bool>::Args*) { teamsAtSignal = User::get_Teams()->Count(); }));
    TutorialManager* tutorial = TutorialManager::get_Instance();
    tutorial->set_CurrentStep(TutorialStep::TeamEdit);
    tutorial->EndTeamEdit(model);
    // Read before any Pump after EndTeamEdit, so the step has moved without waiting for the
    // server's answer.
    EXPECT_EQ(tutorial->get_CurrentStep(), TutorialStep::MyPageToDataDownload);
    Pump([&] { return teamsAtSignal >= 0; });
    // Two teams were loaded and the answer holds one, so a count of 1 shows the cache already
    // replaced when the signal came. The ordinary save works the other way round.
    EXPECT_EQ(teamsAtSignal, 1);
    EXPECT_EQ(Server().RequestCount("team/update_teams"), 0u);
    std::string json;
    for (const gameapitest::GameRequest& request : Server().Requests())
        if (request.raw.path == "/tutorial/update_teams") json = request.Field("json");
    // The first 24 characters are enough to show the list form with string ids, starting at team
    // 4.
    EXPECT_EQ(json.substr(0, 24), R"({"teams":[{"id":"4","is_)");
    // The answers carry a player as well, which this fixture's TearDown does not clear.
    User::set_Player(nullptr);
    TutorialManager::ResetForTests();
}

}  // namespace
}  // namespace apitest
