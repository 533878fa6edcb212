// Teams: reading with team positions and member slots, the character-link lookup, the update request's
// main-flag rule and its exact text, and the team answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/model/CharacterModel.h"
#include "game/model/PlayerModel.h"
#include "game/model/TeamEffect.h"
#include "game/model/TeamModel.h"
#include "game/model/tests/ModelTestWorld.h"
#include "platform/managed/List.h"

namespace teammodeltest {
namespace {
using gametest::U;
using modeltest::Reader;
using namespace Vantor::Model;

class TeamModelTest : public modeltest::ModelWorldTest {
  protected:
    void SetUp() override {
        ModelWorldTest::SetUp();
        // Reading a team computes its effects, and a missing effect table makes that read throw.
        // Both tables are therefore needed even by the tests that say nothing about effects.
        WriteMasterDatabase({modeltest::SampleTable("m_character"), modeltest::SampleTable("m_team_effect")});
    }
    // A team object: id, main flag and its members' ids.
    static std::string TeamJson(int id, bool main, const std::vector<int>& members) {
        // TeamJson(2, false, {5}) gives {"id":2,"is_main":0,"characters":[{"id":5}]}. Members
        // carry no master id, as the tests using this look only at ids, slots and flags.
        std::string json = "{\"id\":" + std::to_string(id) + ",\"is_main\":" + (main ? "1" : "0") + ",\"characters\":[";
        for (size_t i = 0; i < members.size(); ++i) {
            json += (i ? "," : "") + std::string("{\"id\":") + std::to_string(members[i]) + "}";
        }
        return json + "]}";
    }
    // The position in the list is handed to the reader as the team's index, separate from the id
    // in the text.
    static TeamListRequest::TeamList* Teams(const std::vector<std::string>& objects) {
        auto* teams = managed::New<TeamListRequest::TeamList>();
        for (size_t i = 0; i < objects.size(); ++i) {
            teams->Add(TeamModel::CreateFromJson(Reader(objects[i]), static_cast<int32_t>(i)));
        }
        return teams;
    }
    // One digit per team in list order, so "010" means that only the second team is main.
    static std::string Mains(TeamListRequest* request) {
        std::string out;
        for (int32_t i = 0; i < request->get_UpdateTeams()->Count(); ++i) {
            out += (*request->get_UpdateTeams())[i]->IsMain ? "1" : "0";
        }
        return out;
    }
};

// The position 4 comes from the caller and appears nowhere in the JSON, while a member's slot is
// its place in the characters array. Slot 0 is the leader. Characters without any link, like 77,
// give null and not an empty link.
TEST_F(TeamModelTest, ReadingPlacesMembersBySlotAndTeamByPosition) {
    TeamModel* team = TeamModel::CreateFromJson(
        Reader(R"({"id":9,"is_main":2,"characters":[{"id":5,"m_character_id":101},{"id":6}],)"
               R"("character_link":[{"id":1,"team_id":9,"character_id":5,"linked_character_ids":[7,8]},)"
               R"({"id":2,"character_id":5},{"id":3,"character_id":6}]})"),
        4);
    EXPECT_EQ(team->get_Id(), 9);
    EXPECT_TRUE(team->get_IsMain());  // any non-zero value
    ASSERT_EQ(team->get_Characters()->Count(), 2);
    CharacterModel* second = (*team->get_Characters())[1];
    EXPECT_TRUE(second->get_IsInTeam());
    EXPECT_EQ(second->get_TeamIndex(), 4);
    EXPECT_EQ(second->get_CharacterIndex(), 1);
    EXPECT_TRUE((*team->get_Characters())[0]->get_IsLeader());
    EXPECT_EQ(team->GetCharacterLink(5)->get_Id(), 1);  // the first of two
    EXPECT_EQ(team->GetCharacterLink(5)->get_LinkedCharacterIds()->Count(), 2);
    EXPECT_EQ(team->GetCharacterLink(6)->get_Id(), 3);
    EXPECT_EQ(team->GetCharacterLink(77), nullptr);
    ASSERT_NE(team->get_TeamEffects(), nullptr);  // computed while reading

    // Absent keys leave usable empty lists, so callers can count characters and links without a
    // null check.
    TeamModel* plain = TeamModel::CreateFromJson(Reader(R"({"id":1})"), 0);
    EXPECT_FALSE(plain->get_IsMain());
    EXPECT_FALSE(plain->HasCharacters());
    EXPECT_EQ(plain->get_CharacterLinks()->Count(), 0);

    // Off the main thread the effects are left for the main thread to compute.
    EXPECT_EQ(TeamModel::CreateFromJson(Reader(R"({"id":1})"), 0, false)->get_TeamEffects(), nullptr);
    // On a newly made team the character list is empty but the effects are null. Null thus means
    // "not computed yet", which is different from a computed list with nothing in it.
    auto* fresh = managed::New<TeamModel>();
    EXPECT_EQ(fresh->get_TeamEffects(), nullptr);
    EXPECT_EQ(fresh->get_Characters()->Count(), 0);
}

// The flag moves only if the main team has no members. It then goes to the previous main team if
// that one has members, or to the first team with members if the previous one is empty. If the
// previous id is not in the list, or no team has members, the flag is cleared and no team is main.
TEST_F(TeamModelTest, TheMainFlagNeverRestsOnAnEmptyTeam) {
    struct Case {
        const char* name;
        std::vector<std::string> teams;
        // This is a team id, not a position: 7 names no team in a list of three and leaves "000".
        int previousMain;
        const char* mains;
    };
    const std::vector<Case> cases = {
        {"back to the previous main team",
         {TeamJson(1, true, {}), TeamJson(2, false, {5}), TeamJson(3, false, {6})},
         2,
         "010"},
        {"the previous main team is empty too: the first with members",
         {TeamJson(1, true, {}), TeamJson(2, false, {5}), TeamJson(3, false, {6})},
         1,
         "010"},
        {"the previous main team is not in the list: no main team",
         {TeamJson(1, true, {}), TeamJson(2, false, {5}), TeamJson(3, false, {6})},
         7,
         "000"},
        {"a main team with members keeps its flag, nothing else changes",
         {TeamJson(1, false, {}), TeamJson(2, true, {5}), TeamJson(3, false, {6})},
         3,
         "010"},
        {"no team has members", {TeamJson(1, true, {}), TeamJson(2, false, {})}, 1, "00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rule runs while the request is constructed, so the flags can be read at once, before
        // any text is made.
        auto* request = managed::New<TeamListRequest>(Teams(c.teams), c.previousMain);
        EXPECT_EQ(Mains(request), c.mains);
    }
}

// The first team is shorter than the three slots and the second is longer. An unfilled slot is
// sent as the quoted text "null", whereas a missing team name is a bare null. Members 4 and 5 of
// the second team are left out. Ids and flags go as strings, and the exact comparison also fixes
// the key order and the lack of spaces.
TEST_F(TeamModelTest, TheRequestTextHasSixKeysAndThreeSlots) {
    TakeLoggerLines();
    auto* request =
        managed::New<TeamListRequest>(Teams({TeamJson(1, true, {101, 102}), TeamJson(2, false, {1, 2, 3, 4, 5})}), 1);
    const std::string expected =
        R"({"teams":[{"id":"1","is_main":"1","team_name":null,"character_id_1":"101","character_id_2":"102",)"
        R"("character_id_3":"null"},{"id":"2","is_main":"0","team_name":null,"character_id_1":"1",)"
        R"("character_id_2":"2","character_id_3":"3"}]})";
    EXPECT_EQ(U(request->ToJsonString()), expected);
    // Taken after the text is made, because the same JSON must also appear in the debug log. The
    // loop accepts it in any line, so other debug output does no harm.
    const auto debug = TakeLoggerLines("Debug");
    bool logged = false;
    for (const auto& line : debug) logged |= line.find("request json: " + expected) != std::string::npos;
    EXPECT_TRUE(logged);

    // No teams still gives the key with an empty array.
    EXPECT_EQ(U(managed::New<TeamListRequest>(managed::New<TeamListRequest::TeamList>(), 0)->ToJsonString()),
              R"({"teams":[]})");
}

TEST_F(TeamModelTest, TeamAnswersGiveEachTeamItsPosition) {
    // This answer has neither max_team nor player, which read as 0 and null.
    TeamListResponse* list = TeamListResponse::CreateFromJson(
        Reader("{\"teams\":[" + TeamJson(1, true, {1}) + "," + TeamJson(2, false, {2}) + "]}"));
    EXPECT_EQ(list->get_MaxTeam(), 0);
    EXPECT_EQ(list->get_Player(), nullptr);
    ASSERT_EQ(list->get_Teams()->Count(), 2);
    // The index is the team's place in the answer, not its id: team 2 is second, so its member
    // carries 1.
    EXPECT_EQ((*(*list->get_Teams())[1]->get_Characters())[0]->get_TeamIndex(), 1);

    TeamListResponse* withPlayer =
        TeamListResponse::CreateFromJson(Reader(R"({"max_team":5,"player":{"id":3,"name":"Mira"}})"));
    EXPECT_EQ(withPlayer->get_MaxTeam(), 5);
    ASSERT_NE(withPlayer->get_Player(), nullptr);
    EXPECT_EQ(withPlayer->get_Player()->get_Id(), 3);

    // Id 1 appears both in the team and in the answer's own character list. Being a member does
    // not mark the entry in the list, and entries there get no slot: the second one still has
    // index 0.
    TeamsResponse* teams = TeamsResponse::CreateFromJson(
        Reader("{\"teams\":[" + TeamJson(4, true, {1}) + "],\"characters\":[{\"id\":1},{\"id\":2}]}"));
    ASSERT_EQ(teams->get_Characters()->Count(), 2);
    EXPECT_EQ((*teams->get_Characters())[1]->get_CharacterIndex(), 0);  // the plain reader
    EXPECT_FALSE((*teams->get_Characters())[1]->get_IsInTeam());
    EXPECT_EQ((*teams->get_Teams())[0]->get_Id(), 4);
}

}  // namespace
}  // namespace teammodeltest
