/*
 * Parses the JSON answers of the team battle league into records: the league summary, the battle
 * preparation, the battle result and the ranking. Most answers enter through a text overload that
 * wraps the JSON in a reader and calls the reader overload, and nested lists go through
 * ReadModelArray, which calls CreateFromJson for each element. Parsing stores plain ids; master
 * rows and character models are loaded by getters on first use and then kept in the record. Such
 * an id must therefore hold its final value before its getter is first called.
 */
#include "game/model/TeamBattleLeagueRecords.h"

#include <string>

#include "game/api/JsonReader.h"
#include "game/common/User.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/records/MTeamBattleLeague.h"
#include "game/masterdata/records/MTeamBattleLoseComment.h"
#include "game/masterdata/records/MTeamBattleOrder.h"
#include "game/model/CharacterModel.h"
#include "game/model/PresentModels.h"
#include "game/model/RequiredJson.h"
#include "game/model/RewardContent.h"
#include "game/model/TeamBattlePlayRecords.h"
#include "game/model/TeamModel.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Iteration.h"

namespace Vantor::Model {
namespace {
using Common::Api::JsonReader;
using RankingPresent = TeamBattleIndexResponse::RankingPresent;

// Null until get_Empty is called for the first time, then holds the one summary it hands out.
managed::StaticRoot<TeamBattleIndexResponse> s_emptyLeagueSummary{managed::StaticImage::Game};

// Each caller picks the value a missing field should have, and it isn't 0 everywhere: rates in the
// battle result use 100 and the new rank uses -1.
int32_t LeagueInt(JsonReader* reader, const char* key, int32_t defaultValue) {
    return reader->GetValue<int32_t>(System::String::New(key), defaultValue);
}

// A missing text becomes the empty string, so callers need no separate case for an absent name or
// comment.
System::String* LeagueText(JsonReader* reader, const char* key) {
    return reader->GetValue<System::String*>(System::String::New(key), System::String::Empty());
}

JsonReader* TextReader(System::String* json) { return managed::New<JsonReader>(json); }

// Each element of the list read by the reader, in list order; a missing list gives an empty array.
template <class Model>
managed::Array<Model*>* ReadModelArray(JsonReader* reader, const char* key) {
    // Sized from the element count, so each slot gets its model and the array index equals the
    // position in the JSON list.
    auto* elements = reader->GetJsonReaderList(System::String::New(key));
    auto* result = managed::Array<Model*>::New(elements->Count());
    for (int32_t i = 0; i < elements->Count(); ++i) (*result)[i] = Model::CreateFromJson((*elements)[i]);
    return result;
}
}  // namespace

// A present without a type gets the empty string as its type, and missing numbers become 0.
RankingPresent* RankingPresent::Parse(JsonReader* reader) {
    return managed::New<RankingPresent>(LeagueText(reader, "type"), LeagueInt(reader, "id", 0),
                                        LeagueInt(reader, "amount", 0));
}

// Makes a new Present on each call, so changing the result doesn't alter this record.
Present* RankingPresent::ToPresent() {
    auto* present = managed::New<Present>();
    present->set_ContentType(ContentType);
    present->set_ContentId(ContentId);
    present->set_Amount(Amount);
    return present;
}

// Worked out from the current fields on each call, so it follows later changes to them.
System::String* RankingPresent::get_Text() {
    return RewardContentTypeUtility::GetDisplayText(ContentType, ContentId, Amount);
}

TeamBattleIndexResponse* TeamBattleIndexResponse::CreateFromJson(System::String* json) {
    return CreateFromJson(TextReader(json));
}

// The ranking_present object is optional and feeds two results, the present list and RankingNum.
// The other values come from the root of the answer.
TeamBattleIndexResponse* TeamBattleIndexResponse::CreateFromJson(JsonReader* reader) {
    auto* response = managed::New<TeamBattleIndexResponse>();
    JsonReader* ranking = reader->GetJsonReader(MORVA_LITERAL("ranking_present"));
    // Created before the test, so the list is empty and not null when the answer has no presents.
    response->RankingPresents = managed::New<PresentList>();
    // The null test has to come first, because HasField is called on the nested reader.
    if (ranking != nullptr && ranking->HasField(MORVA_LITERAL("presents"))) {
        auto* presents = ranking->GetJsonReaderList(MORVA_LITERAL("presents"));
        for (int32_t i = 0; i < presents->Count(); ++i)
            response->RankingPresents->Add(RankingPresent::Parse((*presents)[i]));
    }
    response->FreeBattleCount = LeagueInt(reader, "free_battle_count", 0);
    // The flag arrives as a number: 0 is false and any other value, such as 2, is true.
    response->IsAlreadyShowRankChange = LeagueInt(reader, "is_rank_up_view", 0) != 0;
    // The number is taken as the enum value without a mapping, so the enum's numbers must stay
    // equal to those in the answer.
    response->LeagueRankChange = static_cast<LeagueRankChangeState>(LeagueInt(reader, "rank_updown", 0));
    response->Score = LeagueInt(reader, "point", 0);
    response->Rank = LeagueInt(reader, "rank", 0);
    response->LeagueId = LeagueInt(reader, "league_id", 0);
    response->LeagueRate = LeagueInt(reader, "league_rate", 0);
    response->WinningCount = LeagueInt(reader, "successive_victory", 0);
    response->TotalWinCount = LeagueInt(reader, "total_victory", 0);
    response->Power = LeagueInt(reader, "team_power", 0);
    // Read from the nested object and not from the root, hence the second null test on it.
    response->RankingNum = ranking != nullptr ? LeagueInt(ranking, "ranking_num", 0) : 0;
    return response;
}

// Created on first use and shared by all callers, so a field changed through one of them shows for
// the others as well. Treat it as read-only.
TeamBattleIndexResponse* TeamBattleIndexResponse::get_Empty() {
    if (s_emptyLeagueSummary.Get() == nullptr) s_emptyLeagueSummary = managed::New<TeamBattleIndexResponse>();
    return s_emptyLeagueSummary.Get();
}

// Loads the row on first use and keeps it. LeagueId is not looked at again afterwards, so it must
// be set before the first call. A lookup that finds nothing is not remembered and runs again next
// time.
Orvels::MTeamBattleLeague* TeamBattleIndexResponse::get_MLeague() {
    if (league_ == nullptr) league_ = Orvels::MTeamBattleLeague::LoadFromPK(LeagueId);
    return league_;
}

TeamBattleTeamInfoModel* TeamBattleTeamInfoModel::CreateFromJson(System::String* json) {
    return CreateFromJson(TextReader(json));
}

// The battle_order object is required, and it is fetched before the record is made, so a team
// without it yields no half-filled record.
TeamBattleTeamInfoModel* TeamBattleTeamInfoModel::CreateFromJson(JsonReader* reader) {
    JsonReader* order = RequiredJsonReader(reader, "battle_order");
    int32_t tactics[3] = {};
    // The keys are the texts "1" to "3" while the array counts from 0, so {"1":2,"2":3} gives 2, 3
    // and, for the missing third slot, the default 1.
    for (int32_t slot = 1; slot <= 3; ++slot) tactics[slot - 1] = LeagueInt(order, std::to_string(slot).c_str(), 1);
    auto* info = managed::New<TeamBattleTeamInfoModel>();
    // The team's tactics are those of slot 1, stored at index 0.
    info->TeamTactics = static_cast<Menus::TeamBattle::BattleTactics>(tactics[0]);
    info->ID = LeagueInt(reader, "id", 0);
    info->Power = LeagueInt(reader, "combat_power", 1);
    return info;
}

// Returns the first row whose id equals the number of the tactics, or null when the query gives no
// rows.
Orvels::MTeamBattleOrder* TeamBattleTeamInfoModel::GetMaster(Menus::TeamBattle::BattleTactics tactics) {
    // The cast to an integer means only digits go between the quotes: tactics number 2 gives id =
    // '2'.
    System::String* condition = System::String::New("id = '" + std::to_string(int32_t(tactics)) + "'");
    Orvels::MTeamBattleOrder* found = nullptr;
    managed::ForEach<Orvels::MTeamBattleOrder*>(Orvels::MTeamBattleOrder::LoadAll(condition)->GetEnumerator(),
                                                [&found](Orvels::MTeamBattleOrder* row) {
                                                    found = row;
                                                    // False ends the walk, so the first row is kept and
                                                    // later ones can't replace it.
                                                    return false;
                                                });
    return found;
}

// TeamTactics is a bound field that can change after parsing, so the kept row is reused only while
// it still matches. With the row of tactics 1 kept and TeamTactics set to 2, the next call loads
// again.
Orvels::MTeamBattleOrder* TeamBattleTeamInfoModel::get_TeamTacticsMaster() {
    if (tacticsMaster_ != nullptr && tacticsMaster_->get_Tactics() == TeamTactics) return tacticsMaster_;
    tacticsMaster_ = GetMaster(TeamTactics);
    return tacticsMaster_;
}

// Searches the user's current teams on each call and keeps nothing, so the result follows changes
// to that list. Null means there are no teams or none has this ID.
TeamModel* TeamBattleTeamInfoModel::get_Team() {
    Common::User::TeamList* teams = Common::User::get_Teams();
    for (int32_t i = 0; teams != nullptr && i < teams->Count(); ++i) {
        TeamModel* team = (*teams)[i];
        // Empty entries in the list are skipped before their id is read.
        if (team != nullptr && team->get_Id() == ID) return team;
    }
    return nullptr;
}

TeamBattleEnemyInfoModel* TeamBattleEnemyInfoModel::CreateFromJson(System::String* json) {
    return CreateFromJson(TextReader(json));
}

// Several defaults differ from 0, so an enemy with missing fields still gets usable values.
TeamBattleEnemyInfoModel* TeamBattleEnemyInfoModel::CreateFromJson(JsonReader* reader) {
    auto* info = managed::New<TeamBattleEnemyInfoModel>();
    info->PlayerId = LeagueInt(reader, "player_id", 0);
    info->PlayerName = LeagueText(reader, "name");
    // The default is used as a master character key when get_LeaderCharacter looks up the row.
    info->LeaderCharacterId = LeagueInt(reader, "leader_character", 1001);
    // Defaults to 1, so an enemy whose answer lacks the flag counts as an NPC. The ranking rows
    // below default the other way.
    info->IsNpc = LeagueInt(reader, "is_npc", 1) != 0;
    // The one fractional value here, so it is read as a float and not through LeagueInt.
    info->PointRate = reader->GetValue<float>(MORVA_LITERAL("point_rate"), 1.0f);
    info->Power = LeagueInt(reader, "combat_power", 0);
    info->Comment = LeagueText(reader, "comment");
    info->LeaderCharacterLevel = LeagueInt(reader, "level", 1);
    info->Rank = LeagueInt(reader, "rank", 1);
    info->Score = LeagueInt(reader, "point", 10);
    return info;
}

// Builds the leader's model on first use from the id and level held at that moment, and returns
// the same model afterwards. Without a master row the result is null and the next call tries
// again.
CharacterModel* TeamBattleEnemyInfoModel::get_LeaderCharacter() {
    if (leaderCharacter_ == nullptr) {
        Orvels::MCharacter* master = Orvels::MCharacter::LoadFromPK(LeaderCharacterId);
        if (master != nullptr) {
            leaderCharacter_ = managed::New<CharacterModel>(master);
            // A model made from the master record has level 0; the answer names the leader's level beside it, and the
            // rival's thumbnail shows it.
            leaderCharacter_->set_Level(LeaderCharacterLevel);
        }
    }
    return leaderCharacter_;
}

// Expects "enemy" to be a list and returns all its entries in order. It stands outside the unnamed
// namespace, so other source files can call it too.
managed::Array<TeamBattleEnemyInfoModel*>* ReadTeamBattleEnemyInfos(JsonReader* reader) {
    return ReadModelArray<TeamBattleEnemyInfoModel>(reader, "enemy");
}

TeamBattlePrepareResponse* TeamBattlePrepareResponse::CreateFromJson(System::String* json) {
    return CreateFromJson(TextReader(json));
}

// A single team without its battle_order makes the whole parse fail, because the team parser
// requires that object.
TeamBattlePrepareResponse* TeamBattlePrepareResponse::CreateFromJson(JsonReader* reader) {
    auto* response = managed::New<TeamBattlePrepareResponse>();
    response->FreeBattleCount = LeagueInt(reader, "free_battle_count", 0);
    response->LeagueId = LeagueInt(reader, "league_id", 0);
    response->TeamInfos = ReadModelArray<TeamBattleTeamInfoModel>(reader, "team");
    response->EnemyInfos = ReadTeamBattleEnemyInfos(reader);
    return response;
}

// Keeps the row after the first successful load, by the same rule as the getter of the league
// summary: LeagueId has to be final by then.
Orvels::MTeamBattleLeague* TeamBattlePrepareResponse::get_MLeague() {
    if (league_ == nullptr) league_ = Orvels::MTeamBattleLeague::LoadFromPK(LeagueId);
    return league_;
}

TeamBattleFinishResponse* TeamBattleFinishResponse::CreateFromJson(System::String* json) {
    return CreateFromJson(TextReader(json));
}

// BeforePoint and TotalPoint are both taken from the answer as they stand; nothing here adds the
// gained points up or checks that they agree.
TeamBattleFinishResponse* TeamBattleFinishResponse::CreateFromJson(JsonReader* reader) {
    auto* response = managed::New<TeamBattleFinishResponse>();
    response->BattleResult = LeagueInt(reader, "battle_result", 0);
    response->GainPoint = LeagueInt(reader, "get_normal_point", 0);
    response->WinningPoint = LeagueInt(reader, "successive_victory_point", 0);
    response->TotalPoint = LeagueInt(reader, "now_point", 0);
    response->BeforePoint = LeagueInt(reader, "before_point", 0);
    response->AdviceMessageId = LeagueInt(reader, "advice_comment", 0);
    // Both rates fall back to 100 and not to 0 when the answer leaves them out.
    response->MatchingRate = LeagueInt(reader, "matching_rate", 100);
    response->BuffRate = LeagueInt(reader, "buff_rate", 100);
    // With -1 as the default, an answer without new_rank can be told apart from one that gives 0.
    response->NewRank = LeagueInt(reader, "new_rank", -1);
    // Keeps a single enemy, unlike the preparation answer, which keeps the whole list under the
    // same key.
    response->Enemy = ReadFirstTeamBattleEnemy(reader, "enemy");
    return response;
}

// An id of 0, the default for a missing field, or below means there is no advice, and no lookup is
// made. This test comes before the kept row, so setting the id to 0 later gives null even after a
// row was loaded.
Orvels::MTeamBattleLoseComment* TeamBattleFinishResponse::get_AdviceCharacterTheater() {
    if (AdviceMessageId <= 0) return nullptr;
    if (advice_ == nullptr) advice_ = Orvels::MTeamBattleLoseComment::LoadFromPK(AdviceMessageId);
    return advice_;
}

TeamBattleRankingPlayerInfoModel* TeamBattleRankingPlayerInfoModel::CreateFromJson(System::String* json) {
    return CreateFromJson(TextReader(json));
}

// The ids are stored as an array here; their character models are built later by get_Characters.
TeamBattleRankingPlayerInfoModel* TeamBattleRankingPlayerInfoModel::CreateFromJson(JsonReader* reader) {
    auto* row = managed::New<TeamBattleRankingPlayerInfoModel>();
    row->PlayerId = LeagueInt(reader, "player_id", 0);
    row->PlayerName = LeagueText(reader, "name");
    row->LeaderCharacterIds = reader->GetIntList(MORVA_LITERAL("m_character_ids"))->ToArray();
    // Read as a bool and false by default, while the enemy record reads a number under the same
    // key and defaults to true.
    row->IsNpc = reader->GetValue<bool>(MORVA_LITERAL("is_npc"), false);
    // Read as 64 bits, so a ranking score may exceed 2147483647, the limit of the scores read
    // through LeagueInt.
    row->Score = reader->GetValue<int64_t>(MORVA_LITERAL("point"), 0);
    row->Rank = LeagueInt(reader, "rank", 0);
    return row;
}

// Builds the array once and keeps it, so changes to LeaderCharacterIds after the first call have
// no effect. Null ids give an empty array, which is kept as well.
TeamBattleRankingPlayerInfoModel::CharacterArray* TeamBattleRankingPlayerInfoModel::get_Characters() {
    if (characters_ != nullptr) return characters_;
    const int32_t count = LeaderCharacterIds != nullptr ? LeaderCharacterIds->Length() : 0;
    characters_ = CharacterArray::New(count);
    for (int32_t i = 0; i < count; ++i) {
        Orvels::MCharacter* master = Orvels::MCharacter::LoadFromPK((*LeaderCharacterIds)[i]);
        // An id without a master row leaves its slot null, so positions still match the ids: if
        // only the second of three ids is unknown, slots 0 and 2 are filled and slot 1 is null.
        // Callers must test each entry.
        if (master != nullptr) (*characters_)[i] = managed::New<CharacterModel>(master);
    }
    return characters_;
}

TeamBattleRankingResponse* TeamBattleRankingResponse::CreateFromJson(System::String* json) {
    return CreateFromJson(TextReader(json));
}

// Two leagues are kept apart here: LeagueId is the player's own, and RankingLeagueId is the one
// the ranking belongs to.
TeamBattleRankingResponse* TeamBattleRankingResponse::CreateFromJson(JsonReader* reader) {
    auto* response = managed::New<TeamBattleRankingResponse>();
    response->FreeBattleCount = LeagueInt(reader, "free_battle_count", 0);
    response->Score = LeagueInt(reader, "point", 0);
    response->Rank = LeagueInt(reader, "rank", 0);
    response->LeagueId = LeagueInt(reader, "player_league_id", 0);
    response->RankingLeagueId = LeagueInt(reader, "ranking_league_id", 9);
    response->Power = LeagueInt(reader, "team_power", 0);
    // Pages count from 1, so an answer without paging fields reads as page 1 of 1.
    response->CurrentPageIndex = LeagueInt(reader, "page", 1);
    response->TotalPage = LeagueInt(reader, "total_page", 1);
    response->RankingList = ReadModelArray<TeamBattleRankingPlayerInfoModel>(reader, "ranking");
    return response;
}

// Text is bound as a getter because it is computed, while the three values it is made from are
// plain fields.
MORVA_BIND(TeamBattleIndexResponse::RankingPresent) {
    MORVA_METHOD(Parse).Params("reader");
    MORVA_METHOD(ToPresent);
    MORVA_GETTER(Text);
    MORVA_FIELD(ContentType);
    MORVA_FIELD(ContentId);
    MORVA_FIELD(Amount);
}

// Only the text overload of CreateFromJson is bound for this class; the response and record
// classes below bind the reader overload as well.
MORVA_BIND(TeamBattleIndexResponse) {
    MORVA_OVERLOAD(CreateFromJson, (TeamBattleIndexResponse * (System::String*))).Params("json");
    MORVA_GETTER(Empty);
    MORVA_GETTER(MLeague);
    MORVA_FIELD(FreeBattleCount);
    MORVA_FIELD(IsAlreadyShowRankChange);
    MORVA_FIELD(LeagueRankChange);
    MORVA_FIELD(Score);
    MORVA_FIELD(Rank);
    MORVA_FIELD(LeagueId);
    MORVA_FIELD(LeagueRate);
    MORVA_FIELD(WinningCount);
    MORVA_FIELD(TotalWinCount);
    MORVA_FIELD(Power);
    MORVA_FIELD(RankingNum);
    MORVA_FIELD(RankingPresents);
}

// CreateFromJson is overloaded, so each entry spells out its signature to select one; GetMaster
// has a single form and needs only its name.
MORVA_BIND(TeamBattleTeamInfoModel) {
    MORVA_OVERLOAD(CreateFromJson, (TeamBattleTeamInfoModel * (System::String*))).Params("json");
    MORVA_OVERLOAD(CreateFromJson, (TeamBattleTeamInfoModel * (JsonReader*))).Params("reader");
    MORVA_METHOD(GetMaster).Params("tactics");
    MORVA_GETTER(TeamTacticsMaster);
    MORVA_GETTER(Team);
    MORVA_FIELD(ID);
    MORVA_FIELD(Power);
    MORVA_FIELD(TeamTactics);
}

// LeaderCharacter is bound as a getter so that reading it goes through the lazy load, unlike
// LeaderCharacterId and LeaderCharacterLevel, which are plain fields.
MORVA_BIND(TeamBattleEnemyInfoModel) {
    MORVA_OVERLOAD(CreateFromJson, (TeamBattleEnemyInfoModel * (System::String*))).Params("json");
    MORVA_OVERLOAD(CreateFromJson, (TeamBattleEnemyInfoModel * (JsonReader*))).Params("reader");
    MORVA_GETTER(LeaderCharacter);
    MORVA_FIELD(PlayerId);
    MORVA_FIELD(PlayerName);
    MORVA_FIELD(LeaderCharacterId);
    MORVA_FIELD(IsNpc);
    MORVA_FIELD(PointRate);
    MORVA_FIELD(Power);
    MORVA_FIELD(Comment);
    MORVA_FIELD(LeaderCharacterLevel);
    MORVA_FIELD(Rank);
    MORVA_FIELD(Score);
}

MORVA_BIND(TeamBattlePrepareResponse) {
    MORVA_OVERLOAD(CreateFromJson, (TeamBattlePrepareResponse * (System::String*))).Params("json");
    MORVA_OVERLOAD(CreateFromJson, (TeamBattlePrepareResponse * (JsonReader*))).Params("reader");
    MORVA_GETTER(MLeague);
    MORVA_FIELD(FreeBattleCount);
    MORVA_FIELD(LeagueId);
    MORVA_FIELD(TeamInfos);
    MORVA_FIELD(EnemyInfos);
}

// AdviceMessageId is the raw id from the answer, and AdviceCharacterTheater is the row loaded for
// it.
MORVA_BIND(TeamBattleFinishResponse) {
    MORVA_OVERLOAD(CreateFromJson, (TeamBattleFinishResponse * (System::String*))).Params("json");
    MORVA_OVERLOAD(CreateFromJson, (TeamBattleFinishResponse * (JsonReader*))).Params("reader");
    MORVA_GETTER(IsWin);
    MORVA_GETTER(AdviceCharacterTheater);
    MORVA_FIELD(BattleResult);
    MORVA_FIELD(GainPoint);
    MORVA_FIELD(WinningPoint);
    MORVA_FIELD(TotalPoint);
    MORVA_FIELD(BeforePoint);
    MORVA_FIELD(AdviceMessageId);
    MORVA_FIELD(MatchingRate);
    MORVA_FIELD(BuffRate);
    MORVA_FIELD(NewRank);
    MORVA_FIELD(Enemy);
}

// LeaderCharacterIds and Characters run in parallel, with the same index meaning the same leader.
MORVA_BIND(TeamBattleRankingPlayerInfoModel) {
    MORVA_OVERLOAD(CreateFromJson, (TeamBattleRankingPlayerInfoModel * (System::String*))).Params("json");
    MORVA_OVERLOAD(CreateFromJson, (TeamBattleRankingPlayerInfoModel * (JsonReader*))).Params("reader");
    MORVA_GETTER(Characters);
    MORVA_FIELD(PlayerId);
    MORVA_FIELD(PlayerName);
    MORVA_FIELD(LeaderCharacterIds);
    MORVA_FIELD(IsNpc);
    MORVA_FIELD(Score);
    MORVA_FIELD(Rank);
}

MORVA_BIND(TeamBattleRankingResponse) {
    MORVA_OVERLOAD(CreateFromJson, (TeamBattleRankingResponse * (System::String*))).Params("json");
    MORVA_OVERLOAD(CreateFromJson, (TeamBattleRankingResponse * (JsonReader*))).Params("reader");
    MORVA_FIELD(FreeBattleCount);
    MORVA_FIELD(Score);
    MORVA_FIELD(Rank);
    MORVA_FIELD(LeagueId);
    MORVA_FIELD(RankingLeagueId);
    MORVA_FIELD(Power);
    MORVA_FIELD(CurrentPageIndex);
    MORVA_FIELD(TotalPage);
    MORVA_FIELD(RankingList);
}

}  // namespace Vantor::Model
