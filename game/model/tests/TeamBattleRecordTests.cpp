// Character growth and team-battle league records: the book flags, limit-break and link answers, the
// play answer's slots, tactics, fighters and opponent, and the league summary, preparation, result and
// ranking pages with their defaults and master rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/common/User.h"
#include "game/common/World.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/records/MTeamBattleLeague.h"
#include "game/masterdata/records/MTeamBattleLoseComment.h"
#include "game/masterdata/records/MTeamBattleOrder.h"
#include "game/model/CharacterGrowthRecords.h"
#include "game/model/CharacterModel.h"
#include "game/model/PlayerModel.h"
#include "game/model/PresentModels.h"
#include "game/model/TeamBattleLeagueRecords.h"
#include "game/model/TeamBattlePlayRecords.h"
#include "game/model/TeamModel.h"
#include "game/model/tests/ModelTestWorld.h"
#include "platform/managed/Array.h"
#include "platform/managed/List.h"

namespace teambattlerecordtest {
namespace {
using gametest::S;
using masterdatatest::Thrown;
using modeltest::Reader;
using namespace Vantor::Model;
using Vantor::Menus::TeamBattle::BattleTactics;

// Copies a managed array into a vector so that whole contents can be compared. A null array
// becomes an empty vector, so a comparison with an empty vector passes for both and does not tell
// them apart.
template <class T>
std::vector<T> Values(managed::Array<T>* array) {
    return array ? std::vector<T>(array->begin(), array->end()) : std::vector<T>{};
}

// Tests here change the shared player and the shared team list, which belong to no single test, so
// the fixture clears both afterwards.
class TeamBattleRecordTest : public modeltest::ModelWorldTest {
  protected:
    // Without this, the player set by a play answer or the teams set by the master row test would
    // still be there for the next test. The base class tears down last, after the shared
    // references are gone.
    void TearDown() override {
        Vantor::Common::User::set_Player(nullptr);
        Vantor::Common::User::set_Teams(nullptr);
        ModelWorldTest::TearDown();
    }
    // Called only by tests that look up master rows. The others run without these tables, and the
    // result page test relies on that to show that no lookup takes place.
    void WriteLeagueTables() {
        WriteMasterDatabase({modeltest::SampleTable("m_character"), modeltest::SampleTable("m_team_battle_league"),
                             modeltest::SampleTable("m_team_battle_order"),
                             modeltest::SampleTable("m_team_battle_lose_comment"),
                             modeltest::SampleTable("m_team_effect")});
    }
};

// An entry's flags are true for any of the nonzero values used here, the string "2" included, and
// false when left out. The id may come as a number or as a string. An answer without the book
// gives an empty list, not null, but an entry without its character id throws.
TEST_F(TeamBattleRecordTest, BookEntriesKeepTheServersOrderAndFlags) {
    struct Case {
        const char* answer;
        std::vector<std::string> entries;  // "id new max"
    };
    const Case cases[] = {
        {"{}", {}},
        {R"({"player_character_book":[{"m_character_id":101,"is_new":1}]})", {"101 1 0"}},
        {R"({"player_character_book":[{"m_character_id":"102","is_new":0,"is_max_level_in_spec":1},)"
         R"({"m_character_id":101,"is_new":"2","is_max_level_in_spec":0}]})",
         {"102 0 1", "101 1 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        BookModel::BookList* book = BookModel::CreateFromJson(Reader(c.answer));
        std::vector<std::string> entries;
        // Walks the list by index, so the comparison also checks that 102 stays ahead of 101 as in
        // the answer and that nothing is sorted by id.
        for (int32_t i = 0; i < book->Count(); ++i) {
            BookModel* e = (*book)[i];
            entries.push_back(std::to_string(e->characterId) + " " + (e->isNew ? "1" : "0") + " " +
                              (e->isLevelMaxInSpec ? "1" : "0"));
        }
        EXPECT_EQ(entries, c.entries);
    }
    // The thrown text starts with the exception's class name. "System.FormatException" has 22
    // characters, so cutting there leaves the message out of the comparison.
    EXPECT_EQ(
        Thrown([] { BookModel::CreateFromJson(Reader(R"({"player_character_book":[{"is_new":1}]})")); }).substr(0, 22),
        "System.FormatException");
    WriteLeagueTables();
    // An entry made from a master row holds the character but does not fill characterId, which
    // stays 0. Code that handles such entries has to take the id from the character.
    auto* fromMaster = managed::New<BookModel>(Orvels::MCharacter::LoadFromPK(101));
    EXPECT_NE(fromMaster->character, nullptr);
    EXPECT_FALSE(fromMaster->isNew);
    EXPECT_EQ(fromMaster->characterId, 0);
}

TEST_F(TeamBattleRecordTest, LimitBreakAndLinkAnswersNumberTeamsButNotCharacters) {
    // The answer names no material characters, and the list is then empty, not null, so callers
    // can count it directly.
    auto* limitBreak = managed::New<LimitBreakExecuteResponse>(
        Reader(R"({"base_character":{"id":7},"player":{"id":2},"teams":[{"id":3,"characters":[]}]})"));
    EXPECT_EQ(limitBreak->MaterialCharacterIds->Count(), 0);
    EXPECT_EQ(limitBreak->BaseCharacter->get_Id(), 7);
    EXPECT_EQ(limitBreak->Teams->Count(), 1);
    // An answer that holds only the player is refused with an exception; no half-filled response
    // comes back.
    EXPECT_EQ(Thrown([] { managed::New<LimitBreakExecuteResponse>(Reader(R"({"player":{"id":2}})")); }).substr(0, 22),
              "System.FormatException");

    // Teams are numbered by their place in the answer, and their characters take that number: the
    // team with id 9 is second, so its character has team index 1.
    CharacterLinkResponse* link = CharacterLinkResponse::CreateFromJson(Reader(
        R"({"characters":[{"id":1},{"id":2}],"teams":[{"id":8,"characters":[]},{"id":9,"characters":[{"id":2}]}]})"));
    ASSERT_EQ(link->Teams->Count(), 2);
    EXPECT_EQ((*link->Teams)[1]->get_Id(), 9);
    EXPECT_EQ((*(*link->Teams)[1]->get_Characters())[0]->get_TeamIndex(), 1);
    ASSERT_EQ(link->Characters->Count(), 2);
    // Characters in the top-level list get no numbering, so both indexes are 0 even for the second
    // one. Character 2 thus has team index 1 inside its team and 0 here; the list cannot tell
    // where a character is placed.
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ((*link->Characters)[i]->get_CharacterIndex(), 0);
        EXPECT_EQ((*link->Characters)[i]->get_TeamIndex(), 0);
    }
}

TEST_F(TeamBattleRecordTest, ThePlayAnswerClosesSlotGapsDropsMissingTacticsAndReplacesTheSharedPlayer) {
    struct Case {
        const char* playerTeam;
        std::vector<int32_t> fighters;  // master ids in slot order
        std::vector<int32_t> tactics;
    };
    // Slots and tactics are read by number and packed without gaps. In the first case slot 2 is
    // absent, so 101 and 103 end up next to each other. In the last case the empty object in slot
    // 1 becomes a fighter with the default id 1001, the plain 5 in slot 2 is skipped, and the
    // tactics -1, 3, -1 shrink to just 3. The keys order and team_id are not taken for fighters.
    const Case cases[] = {
        {R"({"1":{"m_character_id":101},"3":{"m_character_id":103},"order":{"1":2,"3":1}})", {101, 103}, {2, 1}},
        {R"({"2":{"m_character_id":102},"order":{}})", {102}, {}},
        {R"({"1":{},"2":5,"order":{"1":-1,"2":3,"3":-1},"team_id":4})", {1001}, {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playerTeam);
        // The enemy team has tactics and effects but no fighters, so its array must have length 0.
        // Two enemies are sent to show that the first, player 70, is the one kept, and the cancel
        // flag of 2 must count as true.
        const std::string answer =
            std::string(R"({"battle_id":8,"player_team":)") + c.playerTeam +
            R"(,"enemy_team":{"order":{"1":1,"2":1,"3":1},"team_effect":[4,5]},)"
            R"("player":{"id":12},"is_cancel_gold":2,"enemy":[{"player_id":70},{"player_id":71}]})";
        TeamBattlePlayResponse* play = TeamBattlePlayResponse::CreateFromJson(S(answer.c_str()));
        std::vector<int32_t> fighters;
        for (TeamBattleCharacterModel* f : Values(play->PlayerTeam)) fighters.push_back(f->MCharacterId);
        EXPECT_EQ(fighters, c.fighters);
        EXPECT_EQ(Values(play->PlayerBattleTactics), c.tactics);
        EXPECT_EQ(Values(play->EnemyBattleTactics), (std::vector<int32_t>{1, 1, 1}));
        EXPECT_EQ(Values(play->EnemyTeamEffects), (std::vector<int32_t>{4, 5}));
        EXPECT_EQ(Values(play->PlayerTeamEffects), std::vector<int32_t>{});
        EXPECT_EQ(Values(play->UseBuffItems), std::vector<int32_t>{});
        EXPECT_EQ(play->EnemyTeam->Length(), 0);
        EXPECT_TRUE(play->IsCancelGold);
        ASSERT_NE(play->Enemy, nullptr);
        EXPECT_EQ(play->Enemy->PlayerId, 70);
        // The shared player is a separate record from the answer's.
        ASSERT_NE(Vantor::Common::User::get_Player(), nullptr);
        // Parsing has a side effect: it sets the shared player. The two objects are distinct, so
        // changing one record does not change the other.
        EXPECT_EQ(Vantor::Common::User::get_Player()->get_Id(), 12);
        EXPECT_NE(Vantor::Common::User::get_Player(), play->Player);
    }
    // The smallest answer tried here that still parses: both teams with an order, even an empty
    // one. An empty enemy list gives a null enemy, while the numbers left out, such as the team id
    // and battle power, become 1 and not 0.
    TeamBattlePlayResponse* bare = TeamBattlePlayResponse::CreateFromJson(
        S(R"({"player_team":{"order":{}},"enemy_team":{"order":{}},"enemy":[],"is_cancel_gold":0})"));
    EXPECT_EQ(bare->Enemy, nullptr);
    EXPECT_FALSE(bare->IsCancelGold);
    EXPECT_EQ(bare->PlayerTeamId, 1);
    EXPECT_EQ(bare->EnemyBattlePower, 1);
    // Each answer breaks one rule: the enemy team is missing, the player team has no order, or the
    // buff items are a number instead of a list. All three throw.
    for (const char* broken : {R"({"player_team":{"order":{}}})", R"({"player_team":{},"enemy_team":{"order":{}}})",
                               R"({"player_team":{"order":{}},"enemy_team":{"order":{}},"use_buff_items":3})"}) {
        EXPECT_EQ(Thrown([&] { TeamBattlePlayResponse::CreateFromJson(S(broken)); }).substr(0, 22),
                  "System.FormatException")
            << broken;
    }
}

// Missing stats default to 1 and a missing master id to 1001, so only the 900 and the 7 in the
// printed fighter come from the answer. An opponent's leader id and level use the same defaults.
TEST_F(TeamBattleRecordTest, FightersAndOpponentsReadTheirDefaultsAndTexts) {
    TeamBattleCharacterModel* fighter = TeamBattleCharacterModel::CreateFromJson(S(R"({"hp":900,"effect2_crt":7})"));
    EXPECT_EQ(fighter->ToString()->ToUTF8(),
              "ID: 1001, Level: 1, Hp: 900, Atk: 1, Def: 1, Sp: 1, Crt: 1, HpEff1: 1, AtkEff1: 1, DefEff1: 1, "
              "SpEff1: 1, CrtEff1: 1, HpEff2: 1, AtkEff2: 1, DefEff2: 1, SpEff2: 1, CrtEff2: 7");
    // A login time that cannot be parsed gives a date with 0 ticks, without an exception. A
    // missing one behaves differently: it becomes the fixed default time that is checked below
    // against 2015-03-20 12:34:56.
    TeamBattleEnemyModel* enemy =
        TeamBattleEnemyModel::CreateFromJson(Reader(R"({"player_id":5,"name":"Rival","last_login":"not a time"})"));
    EXPECT_EQ(enemy->ToString()->ToUTF8(), "ID: 5, Name: Rival, IsNpc: False");
    EXPECT_EQ(enemy->LeaderCharacterId, 1001);
    EXPECT_EQ(enemy->Level, 1);
    EXPECT_EQ(enemy->LatestLoginDate.UtcTicks(), 0);
    TeamBattleEnemyModel* dated = TeamBattleEnemyModel::CreateFromJson(Reader("{}"));
    EXPECT_NE(dated->LatestLoginDate.UtcTicks(), 0);
    EXPECT_EQ(TeamBattleEnemyModel::ParseTime(S("2015-03-20 12:34:56")).UtcTicks(), dated->LatestLoginDate.UtcTicks());

    // An NPC's name is a message key and shows its text.
    Vantor::Common::World::SelectWorld(Vantor::Common::WorldType::Global);
    // The answer sends the key npc_name_7 as the name. With is_npc set it is looked up and the
    // second text, Jiro, is shown; the name Rival above came from an opponent that is no NPC and
    // is shown as sent.
    AddTextResources({{"Default/I18n/league", "npc_name_7\tジロウ\tJiro\n"}});
    TeamBattleEnemyModel* npc =
        TeamBattleEnemyModel::CreateFromJson(Reader(R"({"player_id":7,"name":"npc_name_7","is_npc":1})"));
    EXPECT_EQ(npc->ToString()->ToUTF8(), "ID: 7, Name: Jiro, IsNpc: True");

    // A request moves none to send, and receive to friend, because the other side has already
    // asked. The states send and friend stay as they are, so a repeated request changes nothing.
    const struct {
        const char* before;
        std::vector<std::string> after;  // after one and two requests
    } statuses[] = {{"none", {"send", "send"}},
                    {"receive", {"friend", "friend"}},
                    {"friend", {"friend", "friend"}},
                    {"send", {"send", "send"}}};
    for (const auto& s : statuses) {
        TeamBattleEnemyModel* e =
            TeamBattleEnemyModel::CreateFromJson(Reader(std::string(R"({"friend_status":")") + s.before + "\"}"));
        for (const std::string& expected : s.after) {
            e->SetRequested();
            EXPECT_EQ(e->FriendStatus->ToUTF8(), expected) << s.before;
        }
    }
}

TEST_F(TeamBattleRecordTest, MasterCharactersCarryTheFightersStats) {
    WriteLeagueTables();
    // The level and hp of the answer replace those of the master character, but atk does not: the
    // answer's 5 must not appear on the shown character.
    TeamBattleCharacterModel* fighter =
        TeamBattleCharacterModel::CreateFromJson(S(R"({"m_character_id":101,"hp":900,"atk":5,"level":30})"));
    CharacterModel* shown = fighter->get_Character();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->get_Hp(), 900);
    EXPECT_EQ(shown->get_Level(), 30);
    EXPECT_NE(shown->get_Atk(), 5);
    // The character is built once and the same object is returned on later calls. An id without a
    // master row gives null, so callers have to check before using it.
    EXPECT_EQ(fighter->get_Character(), shown);
    EXPECT_EQ(TeamBattleCharacterModel::CreateFromJson(S(R"({"m_character_id":999999})"))->get_Character(), nullptr);
    TeamBattleRankingPlayerInfoModel* row =
        TeamBattleRankingPlayerInfoModel::CreateFromJson(S(R"({"m_character_ids":[101,999999,102]})"));
    auto* characters = row->get_Characters();
    // The unknown id 999999 leaves a null at its place instead of being dropped, so positions
    // still match the id list: three ids, three entries. The array is kept too, and a second call
    // returns the same one.
    ASSERT_EQ(characters->Length(), 3);
    EXPECT_NE((*characters)[0], nullptr);
    EXPECT_EQ((*characters)[1], nullptr);
    EXPECT_EQ(row->get_Characters(), characters);
}

TEST_F(TeamBattleRecordTest, TheLeagueSummaryReadsItsRewardsAndRankChange) {
    struct Case {
        const char* answer;
        int32_t rankingNum;
        int32_t rewards;
        LeagueRankChangeState change;
    };
    // The rank change is Up when the field is missing, Down for 2 and Stay for 1. Rewards are
    // counted per object in the list, so one with only an id counts as well, and a summary without
    // rewards holds an empty list.
    const Case cases[] = {
        {R"({"point":40})", 0, 0, LeagueRankChangeState::Up},
        {R"({"ranking_present":{"ranking_num":3},"rank_updown":2})", 3, 0, LeagueRankChangeState::Down},
        {R"({"ranking_present":{"ranking_num":1,"presents":[{"type":"coin","amount":100},{"id":4}]},"rank_updown":1})",
         1, 2, LeagueRankChangeState::Stay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        TeamBattleIndexResponse* summary = TeamBattleIndexResponse::CreateFromJson(S(c.answer));
        EXPECT_EQ(summary->RankingNum, c.rankingNum);
        EXPECT_EQ(summary->RankingPresents->Count(), c.rewards);
        EXPECT_EQ(summary->LeagueRankChange, c.change);
    }
    // The first reward of the last case has a type and an amount but no id, so the present made
    // from it has content id 0.
    TeamBattleIndexResponse::RankingPresent* reward =
        (*TeamBattleIndexResponse::CreateFromJson(S(cases[2].answer))->RankingPresents)[0];
    Present* present = reward->ToPresent();
    EXPECT_EQ(present->get_ContentType()->ToUTF8(), "coin");
    EXPECT_EQ(present->get_Amount(), 100);
    EXPECT_EQ(present->get_ContentId(), 0);
    // The empty summary is one shared object, so a change to it would be seen by every user. Its
    // reward list is null, unlike the empty list of a parsed summary, and must be checked before
    // it is counted.
    EXPECT_EQ(TeamBattleIndexResponse::get_Empty(), TeamBattleIndexResponse::get_Empty());
    EXPECT_EQ(TeamBattleIndexResponse::get_Empty()->RankingPresents, nullptr);
    EXPECT_EQ(TeamBattleIndexResponse::get_Empty()->LeagueId, 0);
    // The presents must be a list and its entries must be objects; an object in place of the list,
    // or a number inside it, throws.
    for (const char* broken : {R"({"ranking_present":{"presents":{}}})", R"({"ranking_present":{"presents":[3]}})"}) {
        EXPECT_EQ(Thrown([&] { TeamBattleIndexResponse::CreateFromJson(S(broken)); }).substr(0, 22),
                  "System.FormatException")
            << broken;
    }
}

TEST_F(TeamBattleRecordTest, PreparationResultAndRankingPagesReadTheirDefaults) {
    // The team's tactic comes from the battle order: the 3 under key 1 becomes Support, and the 1
    // under key 2 does not affect it.
    TeamBattlePrepareResponse* prepare = TeamBattlePrepareResponse::CreateFromJson(
        S(R"({"team":[{"id":2,"battle_order":{"1":3,"2":1}}],"enemy":[{}]})"));
    ASSERT_EQ(prepare->TeamInfos->Length(), 1);
    EXPECT_EQ((*prepare->TeamInfos)[0]->TeamTactics, BattleTactics::Support);
    EXPECT_EQ((*prepare->TeamInfos)[0]->Power, 1);
    // An opponent sent as an empty object counts as an NPC with score 10, rate 1 and leader 1001.
    TeamBattleEnemyInfoModel* opponent = (*prepare->EnemyInfos)[0];
    EXPECT_TRUE(opponent->IsNpc);
    EXPECT_EQ(opponent->Score, 10);
    EXPECT_FLOAT_EQ(opponent->PointRate, 1.0f);
    EXPECT_EQ(opponent->LeaderCharacterId, 1001);
    EXPECT_EQ(opponent->Rank, 1);
    // The battle order is required for a team, even though other fields such as its power have
    // defaults.
    EXPECT_EQ(Thrown([] { TeamBattlePrepareResponse::CreateFromJson(S(R"({"team":[{"id":2}]})")); }).substr(0, 22),
              "System.FormatException");

    // A result of 2 is not a win. Both rates default to 100, and the new rank defaults to -1,
    // which keeps a missing rank apart from 0.
    TeamBattleFinishResponse* finish = TeamBattleFinishResponse::CreateFromJson(S(R"({"battle_result":2})"));
    EXPECT_FALSE(finish->get_IsWin());
    EXPECT_EQ(finish->MatchingRate, 100);
    EXPECT_EQ(finish->BuffRate, 100);
    EXPECT_EQ(finish->NewRank, -1);
    EXPECT_EQ(finish->Enemy, nullptr);
    // No advice reads no master data: there is no master database here.
    EXPECT_EQ(finish->get_AdviceCharacterTheater(), nullptr);
    // A negative advice number is treated like a missing one and gives null without a lookup.
    EXPECT_EQ(TeamBattleFinishResponse::CreateFromJson(S(R"({"advice_comment":-3})"))->get_AdviceCharacterTheater(),
              nullptr);

    // The score of 6000000000 is beyond the 32-bit limit of 2147483647, so it must be held in 64
    // bits all the way from the answer. Fields left out give league 9 and page 1 of 1.
    TeamBattleRankingResponse* page = TeamBattleRankingResponse::CreateFromJson(
        S(R"({"ranking":[{"player_id":4,"point":6000000000,"is_npc":true,"m_character_ids":[101,102]}]})"));
    EXPECT_EQ(page->RankingLeagueId, 9);
    EXPECT_EQ(page->CurrentPageIndex, 1);
    EXPECT_EQ(page->TotalPage, 1);
    ASSERT_EQ(page->RankingList->Length(), 1);
    EXPECT_EQ((*page->RankingList)[0]->Score, 6000000000LL);
    EXPECT_TRUE((*page->RankingList)[0]->IsNpc);
    EXPECT_EQ(Values((*page->RankingList)[0]->LeaderCharacterIds), (std::vector<int32_t>{101, 102}));
    EXPECT_EQ(Thrown([] { TeamBattleRankingResponse::CreateFromJson(S(R"({"ranking":{}})")); }).substr(0, 22),
              "System.FormatException");
}

// Checks the getters that resolve ids through the master tables or the shared teams. An id that is
// not found gives null, as league 77 and tactic 8 show.
TEST_F(TeamBattleRecordTest, MasterRowsFollowTheLeagueTacticsAndAdvice) {
    WriteLeagueTables();
    TeamBattleTeamInfoModel* info = TeamBattleTeamInfoModel::CreateFromJson(S(R"({"id":1,"battle_order":{"1":1}})"));
    ASSERT_NE(info->get_TeamTacticsMaster(), nullptr);
    EXPECT_EQ(info->get_TeamTacticsMaster()->get_Id(), 1);
    // The tactic row follows the current field on each call and is not kept from the first one:
    // changing the field moves the result from row 1 to row 3, then to null.
    info->TeamTactics = BattleTactics::Support;
    ASSERT_NE(info->get_TeamTacticsMaster(), nullptr);
    EXPECT_EQ(info->get_TeamTacticsMaster()->get_Id(), 3);
    info->TeamTactics = static_cast<BattleTactics>(8);  // no such row
    EXPECT_EQ(info->get_TeamTacticsMaster(), nullptr);

    // The team with id 1 is placed second on purpose. The info has id 1 and must find it by id; a
    // lookup by position would hit the same entry, but taking the first would return team 4.
    auto* teams = managed::New<Vantor::Common::User::TeamList>();
    teams->Add(TeamModel::CreateFromJson(Reader(R"({"id":4,"characters":[]})"), 0));
    teams->Add(TeamModel::CreateFromJson(Reader(R"({"id":1,"characters":[]})"), 1));
    Vantor::Common::User::set_Teams(teams);
    EXPECT_EQ(info->get_Team(), (*teams)[1]);

    TeamBattleIndexResponse* summary = TeamBattleIndexResponse::CreateFromJson(S(R"({"league_id":2})"));
    ASSERT_NE(summary->get_MLeague(), nullptr);
    EXPECT_EQ(summary->get_MLeague()->get_Id(), 2);
    EXPECT_EQ(TeamBattlePrepareResponse::CreateFromJson(S(R"({"league_id":77})"))->get_MLeague(), nullptr);
    // Advice number 1 has a row in the lose comment table written above, and the theater id 9012
    // comes from that row, not from the answer.
    TeamBattleFinishResponse* lost = TeamBattleFinishResponse::CreateFromJson(S(R"({"advice_comment":1})"));
    ASSERT_NE(lost->get_AdviceCharacterTheater(), nullptr);
    EXPECT_EQ(lost->get_AdviceCharacterTheater()->get_CharacterTheaterId(), 9012);
    TeamBattleEnemyInfoModel* opponent = TeamBattleEnemyInfoModel::CreateFromJson(S(R"({"leader_character":102})"));
    ASSERT_NE(opponent->get_LeaderCharacter(), nullptr);
    EXPECT_EQ(opponent->get_LeaderCharacter()->get_MCharacterId(), 102);
    // The leader's level is the answer's, its default 1 when the answer leaves it out: a rival's thumbnail never reads
    // "Lv.0".
    EXPECT_EQ(opponent->get_LeaderCharacter()->get_Level(), 1);
    TeamBattleEnemyInfoModel* levelled =
        TeamBattleEnemyInfoModel::CreateFromJson(S(R"({"leader_character":102,"level":37})"));
    ASSERT_NE(levelled->get_LeaderCharacter(), nullptr);
    EXPECT_EQ(levelled->get_LeaderCharacter()->get_Level(), 37);
}

}  // namespace
}  // namespace teambattlerecordtest
