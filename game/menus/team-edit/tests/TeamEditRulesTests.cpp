// The team-edit rules over teams built in code: joins by identity and slot, swaps, removals and team 0's last
// member, the main team and the saved form's main flag, the sort preferences, and the master's team count and
// size (also the league's battle order).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "game/api/TeamBattleApi.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/SortConditions.h"
#include "game/common/User.h"
#include "game/masterdata/store/MConstant.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "game/masterdata/tests/RecordTables.h"
#include "game/menus/team-edit/TeamEditCommand.h"
#include "game/menus/team-edit/TeamEditScene.h"
#include "game/model/CharacterModel.h"
#include "game/model/TeamBattleLeagueRecords.h"
#include "game/model/TeamModel.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"

namespace teamedittest {
namespace {
using gametest::S;
using gametest::U;
using masterdatatest::MasterGameWorldTest;
using masterdatatest::RecordTable;
using Vantor::Menus::TeamEdit::TeamEditCommand;
using Vantor::Menus::TeamEdit::TeamEditScene;
using Vantor::Menus::TeamEdit::TeamEditViewModel;
using Vantor::Model::CharacterModel;
using Vantor::Model::TeamModel;
using TeamList = System::Collections::Generic::List<TeamModel*>;
using CharacterList = System::Collections::Generic::List<CharacterModel*>;

// The linked team list starts empty rather than null, so a test can add to it directly. The team
// and slot numbers are left for the caller to set.
CharacterModel* Character(int32_t id, const char* identity) {
    auto* character = managed::New<CharacterModel>();
    character->set_Id(id);
    character->set_CharaIdentityId(S(identity));
    character->set_LinkedTeamIds(managed::New<CharacterModel::IntList>());
    return character;
}

// Teams of members given as {id, identity}; ids 1, 2, ... and the main flag on `main` (-1: none).
struct Member {
    int32_t id;
    // Two characters with different ids and the same identity are versions of one person, such as
    // 101 and 111, both "a".
    const char* identity;
};
// `main` is a position, not an id: 0 flags the team with id 1. Members get the team and slot
// numbers of their positions, so a freshly built list shows no "?" in Layout.
TeamList* Teams(const std::vector<std::vector<Member>>& teams, int32_t main) {
    auto* list = managed::New<TeamList>();
    for (size_t t = 0; t < teams.size(); ++t) {
        auto* team = managed::New<TeamModel>();
        team->set_Id(int32_t(t) + 1);
        team->set_IsMain(int32_t(t) == main);
        for (size_t m = 0; m < teams[t].size(); ++m) {
            CharacterModel* member = Character(teams[t][m].id, teams[t][m].identity);
            member->set_TeamIndex(int32_t(t));
            member->set_CharacterIndex(int32_t(m));
            member->set_IsInTeam(true);
            team->get_Characters()->Add(member);
        }
        list->Add(team);
    }
    return list;
}

// "1:101,102 2:- ..." with the slot and team numbers checked against the positions.
std::string Layout(TeamEditViewModel* model) {
    std::string text;
    for (int32_t t = 0; t < model->Teams->get_Count(); ++t) {
        TeamModel* team = model->Teams->get_Item(t);
        text += (t ? " " : "") + std::to_string(team->get_Id()) + (team->get_IsMain() ? "*" : "") + ":";
        if (team->get_Characters()->Count() == 0) text += "-";
        for (int32_t m = 0; m < team->get_Characters()->Count(); ++m) {
            CharacterModel* member = (*team->get_Characters())[m];
            text += (m ? "," : "") + std::to_string(member->get_Id());
            // A command that moves members without renumbering them is caught here: after a
            // removal, a member now at slot 0 that still says 1 prints as "102?".
            if (member->get_TeamIndex() != t || member->get_CharacterIndex() != m) text += "?";
        }
    }
    return text;
}

// The rules run directly on the model, with no server. Tests load teams, call the command, then
// compare the layout, the number of team events and the edited flag.
class TeamEditRulesTest : public MasterGameWorldTest {
  protected:
    void SetUp() override {
        MasterGameWorldTest::SetUp();
        model = managed::New<TeamEditViewModel>();
        command = managed::New<TeamEditCommand>(model);
        kept.Reset(model);
        keptCommand.Reset(command);
        // Counts every event of the team list, which lets a test tell a change that notifies
        // listeners from one that is silent or refused.
        model->Teams->Bind(managed::NewDelegate<TeamEditViewModel::TeamBindableList::Handler>(
            [this](System::Object*, TeamEditViewModel::TeamBindableList::Args*) { ++teamEvents; }));
    }
    void TearDown() override {
        Vantor::Common::User::set_Characters(nullptr);
        Vantor::Common::User::set_Teams(nullptr);
        // This maximum is set through a static call too, so it is put back to 0 for the next test.
        Vantor::Common::Api::TeamBattleApi::SetTeamCharacterMaxForTests(0);
        MasterGameWorldTest::TearDown();
    }
    void Load(const std::vector<std::vector<Member>>& teams, int32_t main) {
        model->Teams->Edit(Teams(teams, main));
        // Cleared after the Edit, so that an event from the loading itself is not counted as the
        // command's.
        teamEvents = 0;
    }
    // Looks the member up at the time of the call. After a join, swap or removal the same numbers
    // may give another character, and an index past the members is not checked here.
    CharacterModel* Slot(int32_t team, int32_t slot) { return (*model->Teams->get_Item(team)->get_Characters())[slot]; }

    TeamEditViewModel* model = nullptr;
    TeamEditCommand* command = nullptr;
    // The fixture is on the heap, where the collector does not look: the two are held by handles.
    managed::Handle<TeamEditViewModel> kept;
    managed::Handle<TeamEditCommand> keptCommand;
    int teamEvents = 0;
};

// Runs each case through the check first and performs the join only where it is allowed. A null
// target stands for an empty slot.
TEST_F(TeamEditRulesTest, JoinsAreCheckedByIdAndIdentityAndLandInPlaceOrAtTheEnd) {
    struct Case {
        const char* name;
        Member joining;
        int32_t targetSlot;  // -1: an empty slot
        bool allowed;
        // The expected Layout after the join; refused cases leave it empty because they stop
        // before the comparison.
        const char* after;
    };
    // Team 1 (main) holds 101 ("a") and 102 ("b"); team 2 holds 201.
    const Case cases[] = {
        {"onto its own slot", {101, "a"}, 0, false, ""},
        {"a new person onto an empty slot appends", {103, "c"}, -1, true, "1*:101,102,103 2:201"},
        {"a new person onto a filled slot replaces it", {103, "c"}, 1, true, "1*:101,103 2:201"},
        {"another version replaces its own person", {111, "a"}, 0, true, "1*:111,102 2:201"},
        {"another version beside its person", {111, "a"}, 1, false, ""},
        {"another version onto an empty slot", {111, "a"}, -1, false, ""},
        {"a member of another team may stand here too", {201, "d"}, -1, true, "1*:101,102,201 2:201"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A join changes the teams, so each case starts from newly built ones. The target has to
        // be fetched after this, as the members are new objects.
        Load({{{101, "a"}, {102, "b"}}, {{201, "d"}}}, 0);
        // Always a separate object, even for 101, so a refusal has to come from the id or identity
        // and not from the pointer.
        CharacterModel* joining = Character(c.joining.id, c.joining.identity);
        CharacterModel* target = c.targetSlot >= 0 ? Slot(0, c.targetSlot) : nullptr;
        ASSERT_EQ(command->CheckChangeJoinCharacter(joining, target), c.allowed);
        if (!c.allowed) continue;
        // Cleared so that the true value checked below can come only from this join.
        command->set_IsEdited(false);
        command->JoinCharacter(joining, target);
        EXPECT_EQ(Layout(model), c.after);
        EXPECT_EQ(teamEvents, 1);
        EXPECT_TRUE(command->get_IsEdited());
        EXPECT_TRUE(joining->get_IsInTeam());
        // The team holds a copy; the list keeps its record.
        EXPECT_NE(Slot(0, c.targetSlot >= 0 ? c.targetSlot : 2), joining);
    }
}

TEST_F(TeamEditRulesTest, TheSavedFormsThreeSlotsBoundAJoin) {
    Load({{{101, "a"}, {102, "b"}, {103, "c"}}}, 0);
    // Whatever the team size says, a fourth member would be dropped from the saved form.
    EXPECT_FALSE(command->CheckChangeJoinCharacter(Character(104, "d"), nullptr));
    // Called in spite of the refused check: the join keeps the limit itself, leaving the layout,
    // the event count and the edited flag as they were.
    command->JoinCharacter(Character(104, "d"), nullptr);
    EXPECT_EQ(Layout(model), "1*:101,102,103");
    EXPECT_EQ(teamEvents, 0);
    EXPECT_FALSE(command->get_IsEdited());
    // Replacing a member is still allowed.
    EXPECT_TRUE(command->CheckChangeJoinCharacter(Character(104, "d"), Slot(0, 2)));
}

TEST_F(TeamEditRulesTest, TheJoinCheckRefusesLinkedCharactersAndRepeatedPeople) {
    Load({{{101, "a"}}}, -1);
    CharacterModel* linked = Character(105, "e");
    // One linked team is enough for a refusal, although neither 105 nor "e" is in the team.
    linked->get_LinkedTeamIds()->Add(3);
    EXPECT_FALSE(command->CheckJoinCharcter(nullptr));
    EXPECT_FALSE(command->CheckJoinCharcter(linked));
    // Id and identity are tested apart: here only the id 101 repeats, in the next line only the
    // identity "a".
    EXPECT_FALSE(command->CheckJoinCharcter(Character(101, "z")));
    EXPECT_FALSE(command->CheckJoinCharcter(Character(111, "a")));
    EXPECT_TRUE(command->CheckJoinCharcter(Character(102, "b")));
}

TEST_F(TeamEditRulesTest, SwapsStayInOneTeamAndRenumber) {
    Load({{{101, "a"}, {102, "b"}, {103, "c"}}, {{201, "d"}}}, 0);
    // A different object with the same id 101 counts as the same character, so there is nothing to
    // swap.
    EXPECT_FALSE(command->CheckChangeOrderCharacter(Slot(0, 0), Character(101, "a")));
    EXPECT_FALSE(command->CheckChangeOrderCharacter(Slot(0, 0), nullptr));
    ASSERT_TRUE(command->CheckChangeOrderCharacter(Slot(0, 0), Slot(0, 2)));
    // The two ends trade places and 102 stays in the middle. The layout has no "?", so both moved
    // members also got their new slot numbers.
    command->ChangeOrderCharacter(Slot(0, 0), Slot(0, 2));
    EXPECT_EQ(Layout(model), "1*:103,102,101 2:201");
    EXPECT_EQ(teamEvents, 1);
    // Across teams, or a slot with itself: nothing.
    command->set_IsEdited(false);
    command->ChangeOrderCharacter(Slot(0, 1), Slot(1, 0));
    CharacterModel* same = Slot(0, 1)->Clone();
    // The new id makes the clone look like another character while it still stands for slot 1, so
    // the refusal has to come from the slot and not from the id.
    same->set_Id(999);
    command->ChangeOrderCharacter(Slot(0, 1), same);
    EXPECT_EQ(Layout(model), "1*:103,102,101 2:201");
    EXPECT_EQ(teamEvents, 1);
    EXPECT_FALSE(command->get_IsEdited());
}

TEST_F(TeamEditRulesTest, TeamZeroKeepsItsLastMemberAndOtherTeamsMayEmpty) {
    Load({{{101, "a"}, {102, "b"}}, {{201, "d"}}}, 0);
    // The list's record is a separate object from the team's member and shares only its id. Its
    // in-team flag must still be cleared when the member is removed.
    auto* listed = Character(101, "a");
    listed->set_IsInTeam(true);
    model->Characters->Add(listed);
    ASSERT_TRUE(command->CheckRemoveTeamCharacter(Slot(0, 0)));
    command->RemoveTeamCharacter(Slot(0, 0));
    EXPECT_EQ(Layout(model), "1*:102 2:201");
    EXPECT_FALSE(listed->get_IsInTeam());
    // Only 102 is left in the first team, so its removal is refused. The second team, also down to
    // one member, may give up 201.
    EXPECT_FALSE(command->CheckRemoveTeamCharacter(Slot(0, 0)));
    ASSERT_TRUE(command->CheckRemoveTeamCharacter(Slot(1, 0)));
    command->RemoveTeamCharacter(Slot(1, 0));
    EXPECT_EQ(Layout(model), "1*:102 2:-");
    EXPECT_EQ(teamEvents, 2);
}

TEST_F(TeamEditRulesTest, TheMainTeamMovesWithoutAnEventAndTheSaveFallsBackToTheLastFilledOne) {
    Load({{{101, "a"}}, {}, {{301, "f"}}}, 0);
    EXPECT_EQ(command->GetMainTeamIndex(), 0);
    // Valid positions are 0 to 2; 3 is ignored and does not mark the teams as edited.
    command->SetMainTeam(3);  // past the teams
    EXPECT_FALSE(command->get_IsEdited());
    EXPECT_EQ(Layout(model), "1*:101 2:- 3:301");
    // From team 1 (filled) to team 2 (empty) to team 3... and back to the empty team 2.
    command->SetMainTeam(1);
    EXPECT_EQ(command->get_PrevMainTeamId(), 1);
    EXPECT_TRUE(command->get_IsEdited());
    // Moving the main flag sets the edited flag but raises no team event, so code listening to the
    // list must not rely on one here.
    EXPECT_EQ(teamEvents, 0);
    command->SetMainTeam(2);
    EXPECT_EQ(command->get_PrevMainTeamId(), 1);  // team 2 had nobody
    command->SetMainTeam(1);
    // The team just left is remembered only if it has members: leaving team 3 (301) stores 3,
    // while leaving the empty team 2 above kept 1.
    EXPECT_EQ(command->get_PrevMainTeamId(), 3);
    EXPECT_EQ(command->GetMainTeamIndex(), 1);
    const std::string slots = R"("character_id_1":"101","character_id_2":"null","character_id_3":"null")";
    // The model's main team is team 2, which is empty, so the saved form gives the flag to the
    // remembered team 3. Only the form differs; the model keeps its own choice.
    EXPECT_EQ(U(command->MakeTeamListRequest()->ToJsonString()),
              R"({"teams":[{"id":"1","is_main":"0","team_name":null,)" + slots +
                  R"(},{"id":"2","is_main":"0","team_name":null,"character_id_1":"null","character_id_2":"null",)"
                  R"("character_id_3":"null"},{"id":"3","is_main":"1","team_name":null,"character_id_1":"301",)"
                  R"("character_id_2":"null","character_id_3":"null"}]})");
}

TEST_F(TeamEditRulesTest, AnEmptyMainTeamFromTheCacheIsSentWithoutAMainTeam) {
    // prevMainTeamId stays 0 when the teams came from the cache and no tab was chosen.
    Load({{{101, "a"}}, {}}, 1);
    const std::string json = U(command->MakeTeamListRequest()->ToJsonString());
    EXPECT_EQ(json.find(R"("is_main":"1")"), std::string::npos) << json;
}

TEST_F(TeamEditRulesTest, TheSortConditionComesFromThePreferencesAndIsStoredBack) {
    using Vantor::Common::PlayerPrefsManager;
    using Vantor::Common::SortCharacterCondition;
    // Stored preferences outlast a test, so the keys are removed before the defaults are read and
    // again at the end.
    for (const char* key : {"sort_teamedit_type", "sort_teamedit_order", "sort_teamedit_attr"})
        PlayerPrefsManager::DeleteKey(S(key));
    // The fixture's model was created before the keys were removed and may hold an older
    // condition, so the defaults are read from a new one.
    auto* fresh = managed::New<TeamEditViewModel>();
    EXPECT_EQ(fresh->SortCondition->get_SortType(), Vantor::Common::SortType::Id);
    EXPECT_EQ(fresh->SortCondition->get_SortOrder(), Vantor::Common::SortOrder::Descent);
    EXPECT_EQ(U(SortCharacterCondition::ConvertAttributesToJsonString(fresh->SortCondition->get_SortAttrs())),
              U(SortCharacterCondition::get_DefaultSortAttributesJson()));

    auto* owned = managed::New<CharacterList>();
    for (int32_t id : {3, 1, 2}) owned->Add(Character(id, "x"));
    // The sort takes its characters from the player's cache; the model's own list has not been
    // filled at this point.
    Vantor::Common::User::set_Characters(owned);
    auto* condition = managed::New<SortCharacterCondition>();
    condition->set_SortType(Vantor::Common::SortType::Id);
    condition->set_SortOrder(Vantor::Common::SortOrder::Ascent);
    command->SortCharacters(condition);
    std::string ids;
    for (int32_t i = 0; i < model->Characters->get_Count(); ++i)
        ids += std::to_string(model->Characters->get_Item(i)->get_Id());
    EXPECT_EQ(ids, "123");
    // Ascent is stored as 2. The fallback of 0 would show if nothing had been written.
    EXPECT_EQ(PlayerPrefsManager::GetInt(S("sort_teamedit_order"), 0), 2);
    // A view model created afterwards starts with the stored order, which shows that the
    // preference is read back as well as written.
    EXPECT_EQ(managed::New<TeamEditViewModel>()->SortCondition->get_SortOrder(), Vantor::Common::SortOrder::Ascent);
    // The player's own list keeps its order.
    EXPECT_EQ((*owned)[0]->get_Id(), 3);
    for (const char* key : {"sort_teamedit_type", "sort_teamedit_order", "sort_teamedit_attr"})
        PlayerPrefsManager::DeleteKey(S(key));
}

TEST_F(TeamEditRulesTest, TheTeamCountAndSizeComeFromTheMasterAndSizeTheLeagueOrder) {
    // Has to be written before the getters below are called, since both numbers come from these
    // rows. The values are stored as text and come back as integers.
    WriteMasterDatabase({RecordTable(
        Vantor::Model::Orvels::MConstant::SELECT_STMT, {"id", "value", "description"},
        {{{"id", "player.max_teams"}, {"value", "5"}}, {{"id", "team.max_characters_in_team"}, {"value", "3"}}})});
    EXPECT_EQ(TeamEditScene::get_TeamMax(), 5);
    EXPECT_EQ(TeamEditScene::get_TeamCharacterMax(), 3);
    auto* infos = managed::New<Vantor::Common::Api::TeamBattleApi::TeamInfoList>();
    infos->Add(Vantor::Model::TeamBattleTeamInfoModel::CreateFromJson(S(R"({"id":11,"battle_order":{"1":3}})")));
    // The record gives an order for battle 1 only, yet the text has three entries, as many as the
    // team size of 3 set above. The key "11" is the record's id.
    EXPECT_EQ(U(Vantor::Common::Api::TeamBattleApi::TeamBattleOrderToJson(infos)), R"({"11":"3,3,3"})");
}

}  // namespace
}  // namespace teamedittest
