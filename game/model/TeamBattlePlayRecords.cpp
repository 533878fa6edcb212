/*
 * Turns the play answer of a team battle from JSON into managed records: the two teams of
 * fighters, the opponent player and the response that ties them together. Control enters at
 * TeamBattlePlayResponse::CreateFromJson, which hands sub-objects to the free Read functions, and
 * these build the smaller records. Optional numbers fall back to a default, while the team and
 * order objects are required and are read before anything shared is changed. Rows from the master
 * tables are not touched during reading; the getters load them on demand and keep what they find.
 * The bindings at the end register the records' fields and methods under their own names.
 */
#include "game/model/TeamBattlePlayRecords.h"

#include <string>

#include "game/api/JsonReader.h"
#include "game/common/AppTime.h"
#include "game/common/I18n.h"
#include "game/common/User.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/records/MTeamBattleLeague.h"
#include "game/model/CharacterModel.h"
#include "game/model/PlayerModel.h"
#include "game/model/RequiredJson.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"

namespace Vantor::Model {
namespace {
using Common::Api::JsonReader;

// Flags such as "is_npc" also come through here as integers, and their callers turn them into bool
// with a test against 0.
int32_t PlayInt(JsonReader* reader, const char* key, int32_t defaultValue) {
    return reader->GetValue<int32_t>(System::String::New(key), defaultValue);
}

// Slots are object members with decimal names, not list elements, so slot 2 is read from the key
// "2".
System::String* SlotKey(int32_t slot) { return System::String::New(std::to_string(slot)); }

// Master character row as a display model, or none.
CharacterModel* MasterCharacter(int32_t id) {
    Orvels::MCharacter* master = Orvels::MCharacter::LoadFromPK(id);
    // The row is tested before a model is built around it, so an unknown id gives a null model
    // that the getters pass on to their callers.
    return master != nullptr ? managed::New<CharacterModel>(master) : nullptr;
}
}  // namespace

// The defaults passed here repeat the field initializers in the header, so a record read from an
// object with no members equals a newly made one. Change a default in both places to keep that
// true.
TeamBattleCharacterModel* TeamBattleCharacterModel::CreateFromJson(JsonReader* reader) {
    auto* fighter = managed::New<TeamBattleCharacterModel>();
    fighter->MCharacterId = PlayInt(reader, "m_character_id", 1001);
    fighter->Level = PlayInt(reader, "level", 1);
    fighter->Hp = PlayInt(reader, "hp", 1);
    fighter->Attack = PlayInt(reader, "atk", 1);
    fighter->Defence = PlayInt(reader, "def", 1);
    fighter->Sp = PlayInt(reader, "sp", 1);
    fighter->Crt = PlayInt(reader, "crt", 1);
    fighter->HpEffect1 = PlayInt(reader, "effect1_hp", 1);
    fighter->AttackEffect1 = PlayInt(reader, "effect1_atk", 1);
    fighter->DefenceEffect1 = PlayInt(reader, "effect1_def", 1);
    fighter->SpEffect1 = PlayInt(reader, "effect1_sp", 1);
    fighter->CrtEffect1 = PlayInt(reader, "effect1_crt", 1);
    fighter->HpEffect2 = PlayInt(reader, "effect2_hp", 1);
    fighter->AttackEffect2 = PlayInt(reader, "effect2_atk", 1);
    fighter->DefenceEffect2 = PlayInt(reader, "effect2_def", 1);
    fighter->SpEffect2 = PlayInt(reader, "effect2_sp", 1);
    fighter->CrtEffect2 = PlayInt(reader, "effect2_crt", 1);
    return fighter;
}

// Only wraps the text in a reader and goes on to the other overload, so keys and defaults are kept
// in one place.
TeamBattleCharacterModel* TeamBattleCharacterModel::CreateFromJson(System::String* json) {
    return CreateFromJson(managed::New<JsonReader>(json));
}

// The stats are copied only when the model is made. Changing Hp or Level on the fighter afterwards
// does not reach the kept model, and every caller gets the same object. A failed lookup is not
// remembered, so the next call looks again.
CharacterModel* TeamBattleCharacterModel::get_Character() {
    if (character_ != nullptr) return character_;
    character_ = MasterCharacter(MCharacterId);
    if (character_ != nullptr) {
        character_->set_Hp(Hp);
        character_->set_Def(Defence);
        character_->set_Sp(Sp);
        character_->set_Crt(Crt);
        character_->set_Level(Level);
    }
    return character_;
}

// Values and names are parallel arrays paired by index, and the loop runs to the length of values.
// A new stat must be added to both at the same position, or labels shift and names may be read
// past its end. A newly made fighter starts with "ID: 1001, Level: 1, Hp: 1".
System::String* TeamBattleCharacterModel::ToString() {
    const int32_t values[] = {MCharacterId, Level,      Hp,        Attack,        Defence,
                              Sp,           Crt,        HpEffect1, AttackEffect1, DefenceEffect1,
                              SpEffect1,    CrtEffect1, HpEffect2, AttackEffect2, DefenceEffect2,
                              SpEffect2,    CrtEffect2};
    const char* const names[] = {"ID",     "Level",   "Hp",      "Atk",     "Def",    "Sp",
                                 "Crt",    "HpEff1",  "AtkEff1", "DefEff1", "SpEff1", "CrtEff1",
                                 "HpEff2", "AtkEff2", "DefEff2", "SpEff2",  "CrtEff2"};
    std::string text;
    for (size_t i = 0; i < std::size(values); ++i) {
        if (i > 0) text += ", ";
        text += names[i];
        text += ": ";
        text += std::to_string(values[i]);
    }
    return System::String::New(text);
}

// Some keys differ from the fields they fill: "point" goes to Score, "combat_power" to Power and
// "leader_character" to LeaderCharacterId.
TeamBattleEnemyModel* TeamBattleEnemyModel::CreateFromJson(JsonReader* reader) {
    auto* enemy = managed::New<TeamBattleEnemyModel>();
    enemy->PlayerId = PlayInt(reader, "player_id", 0);
    enemy->Name = reader->GetValue<System::String*>(MORVA_LITERAL("name"), System::String::Empty());
    enemy->IsNpc = PlayInt(reader, "is_npc", 0) != 0;
    enemy->LeaderCharacterId = PlayInt(reader, "leader_character", 1001);
    enemy->Level = PlayInt(reader, "level", 1);
    enemy->Score = PlayInt(reader, "point", 0);
    enemy->Power = PlayInt(reader, "combat_power", 0);
    // The default is itself a date text, so an answer without "last_login" takes the same path
    // through ParseTime as one that has it.
    enemy->LatestLoginDate =
        ParseTime(reader->GetValue<System::String*>(MORVA_LITERAL("last_login"), MORVA_LITERAL("2015-03-20 12:34:56")));
    enemy->FriendStatus = reader->GetValue<System::String*>(MORVA_LITERAL("friend_status"), MORVA_LITERAL("none"));
    return enemy;
}

TeamBattleEnemyModel::DateTimeOffset TeamBattleEnemyModel::ParseTime(System::String* text) {
    DateTimeOffset result;
    // The success flag is dropped, so a text that does not parse still yields a value and the rest
    // of the enemy is read.
    Common::AppTime::TryParse(text, result);
    return result;
}

// Unlike the fighter's getter, this copies no stats: the model stays as the master row gives it,
// whatever Level and Power say.
CharacterModel* TeamBattleEnemyModel::get_LeaderCharacter() {
    if (leaderCharacter_ == nullptr) leaderCharacter_ = MasterCharacter(LeaderCharacterId);
    return leaderCharacter_;
}

// Changes only this record's status text. Any other status is left alone, so a second call does
// nothing more: "none" becomes "send" and then stays "send".
void TeamBattleEnemyModel::SetRequested() {
    if (System::String::Equals(FriendStatus, MORVA_LITERAL("none"))) {
        FriendStatus = MORVA_LITERAL("send");
    } else if (System::String::Equals(FriendStatus, MORVA_LITERAL("receive"))) {
        FriendStatus = MORVA_LITERAL("friend");
    }
}

System::String* TeamBattleEnemyModel::ToString() {
    System::String* name = IsNpc ? I18n::GetMessage(Name, nullptr) : Name;
    std::string text = "ID: " + std::to_string(PlayerId) + ", Name: ";
    // With a null name the label is kept and its value left blank, as in "ID: 7, Name: , IsNpc:
    // False".
    if (name != nullptr) text += name->ToUTF8();
    text += IsNpc ? ", IsNpc: True" : ", IsNpc: False";
    return System::String::New(text);
}

// Present slots are packed together, so an index in the result is not a slot number. With only
// slots 1 and 3 filled, the result has two fighters and index 1 holds slot 3. The buffer of three
// matches the loop's last slot; change both together.
managed::Array<TeamBattleCharacterModel*>* ReadTeamBattleFighters(JsonReader* team) {
    TeamBattleCharacterModel* fighters[3] = {};
    int32_t count = 0;
    for (int32_t slot = 1; slot <= 3; ++slot) {
        JsonReader* member = team->GetJsonReader(SlotKey(slot));
        if (member != nullptr) fighters[count++] = TeamBattleCharacterModel::CreateFromJson(member);
    }
    // Sized by the fighters found, so the array has no null entries, and a team without members
    // gives an empty array rather than null.
    auto* result = managed::Array<TeamBattleCharacterModel*>::New(count);
    for (int32_t i = 0; i < count; ++i) (*result)[i] = fighters[i];
    return result;
}

// Packs the values as the fighter reader does, which means that tactics and fighters share an
// index only if the same slots are present in both objects.
managed::Array<int32_t>* ReadTeamBattleTactics(JsonReader* order) {
    int32_t tactics[3] = {};
    int32_t count = 0;
    for (int32_t slot = 1; slot <= 3; ++slot) {
        // The default -1 doubles as the mark of an absent slot, which keeps 0 usable as a value:
        // slots "1": 2 and "3": 0 give an array of 2 and 0.
        const int32_t value = order->GetValue<int32_t>(SlotKey(slot), -1);
        if (value != -1) tactics[count++] = value;
    }
    auto* result = managed::Array<int32_t>::New(count);
    for (int32_t i = 0; i < count; ++i) (*result)[i] = tactics[i];
    return result;
}

TeamBattleEnemyModel* ReadFirstTeamBattleEnemy(JsonReader* reader, const char* key) {
    auto* enemies = reader->GetJsonReaderList(System::String::New(key));
    // Later elements of the list are ignored, and an empty list leaves the response's Enemy null.
    return enemies->Count() > 0 ? TeamBattleEnemyModel::CreateFromJson((*enemies)[0]) : nullptr;
}

// The required objects are fetched first because a missing one throws FormatException. As long as
// these reads stay ahead of the player update, such an answer leaves the shared player as it was.
TeamBattlePlayResponse* TeamBattlePlayResponse::CreateFromJson(JsonReader* reader) {
    JsonReader* playerTeam = RequiredJsonReader(reader, "player_team");
    FighterArray* playerFighters = ReadTeamBattleFighters(playerTeam);
    JsonReader* playerOrder = RequiredJsonReader(playerTeam, "order");
    JsonReader* enemyTeam = RequiredJsonReader(reader, "enemy_team");
    JsonReader* enemyOrder = RequiredJsonReader(enemyTeam, "order");
    FighterArray* enemyFighters = ReadTeamBattleFighters(enemyTeam);
    // The shared player is replaced while the answer is read; the record keeps a copy of its own.
    JsonReader* player = reader->GetJsonReader(MORVA_LITERAL("player"));
    if (player != nullptr) Common::User::UpdatePlayer(PlayerModel::CreateFromJson(player));

    auto* response = managed::New<TeamBattlePlayResponse>();
    response->BattleId = PlayInt(reader, "battle_id", 0);
    response->PlayerTeam = playerFighters;
    response->PlayerTeamId = PlayInt(playerTeam, "team_id", 1);
    response->PlayerBattlePower = PlayInt(playerTeam, "combat_power", 1);
    response->PlayerBattleTactics = ReadTeamBattleTactics(playerOrder);
    response->PlayerTeamEffects = playerTeam->GetIntList(MORVA_LITERAL("team_effect"))->ToArray();
    response->EnemyTeam = enemyFighters;
    response->EnemyTeamId = PlayInt(enemyTeam, "team_id", 1);
    response->EnemyBattlePower = PlayInt(enemyTeam, "combat_power", 1);
    response->EnemyBattleTactics = ReadTeamBattleTactics(enemyOrder);
    response->EnemyTeamEffects = enemyTeam->GetIntList(MORVA_LITERAL("team_effect"))->ToArray();
    response->LeagueId = PlayInt(reader, "league_id", 0);
    response->IsCancelGold = PlayInt(reader, "is_cancel_gold", 0) != 0;
    // Parses the same "player" object a second time, so the record and the shared user data do not
    // hold the same PlayerModel. Without that object Player stays null and the shared player is
    // not replaced.
    if (player != nullptr) response->Player = PlayerModel::CreateFromJson(player);
    response->Enemy = ReadFirstTeamBattleEnemy(reader, "enemy");
    response->UseBuffItems = reader->GetIntList(MORVA_LITERAL("use_buff_items"))->ToArray();
    return response;
}

TeamBattlePlayResponse* TeamBattlePlayResponse::CreateFromJson(System::String* json) {
    return CreateFromJson(managed::New<JsonReader>(json));
}

// The row found first is kept, so a later change to LeagueId has no effect on it; a lookup that
// found nothing is repeated on the next call.
Orvels::MTeamBattleLeague* TeamBattlePlayResponse::get_MLeague() {
    if (league_ == nullptr) league_ = Orvels::MTeamBattleLeague::LoadFromPK(LeagueId);
    return league_;
}

MORVA_BIND(TeamBattleCharacterModel) {
    // CreateFromJson has two forms, so each is registered with its full signature to pick the
    // right one.
    MORVA_OVERLOAD(CreateFromJson, (TeamBattleCharacterModel * (JsonReader*))).Params("reader");
    MORVA_OVERLOAD(CreateFromJson, (TeamBattleCharacterModel * (System::String*))).Params("json");
    MORVA_GETTER(Character);
    MORVA_FIELD(MCharacterId);
    MORVA_FIELD(Level);
    MORVA_FIELD(Hp);
    MORVA_FIELD(Attack);
    MORVA_FIELD(Defence);
    MORVA_FIELD(Sp);
    MORVA_FIELD(Crt);
    MORVA_FIELD(HpEffect1);
    MORVA_FIELD(AttackEffect1);
    MORVA_FIELD(DefenceEffect1);
    MORVA_FIELD(SpEffect1);
    MORVA_FIELD(CrtEffect1);
    MORVA_FIELD(HpEffect2);
    MORVA_FIELD(AttackEffect2);
    MORVA_FIELD(DefenceEffect2);
    MORVA_FIELD(SpEffect2);
    MORVA_FIELD(CrtEffect2);
}

MORVA_BIND(TeamBattleEnemyModel) {
    // There is a single CreateFromJson here, so the name alone is enough to bind it.
    MORVA_METHOD(CreateFromJson).Params("reader");
    MORVA_METHOD(ParseTime).Params("text");
    MORVA_GETTER(LeaderCharacter);
    MORVA_METHOD(SetRequested);
    MORVA_FIELD(PlayerId);
    MORVA_FIELD(Name);
    MORVA_FIELD(IsNpc);
    MORVA_FIELD(LeaderCharacterId);
    MORVA_FIELD(Level);
    MORVA_FIELD(Score);
    MORVA_FIELD(Power);
    MORVA_FIELD(FriendStatus);
}

MORVA_BIND(TeamBattlePlayResponse) {
    MORVA_OVERLOAD(CreateFromJson, (TeamBattlePlayResponse * (JsonReader*))).Params("reader");
    MORVA_OVERLOAD(CreateFromJson, (TeamBattlePlayResponse * (System::String*))).Params("json");
    MORVA_GETTER(MLeague);
    MORVA_FIELD(BattleId);
    MORVA_FIELD(PlayerTeam);
    MORVA_FIELD(PlayerTeamId);
    MORVA_FIELD(PlayerBattlePower);
    MORVA_FIELD(PlayerBattleTactics);
    MORVA_FIELD(PlayerTeamEffects);
    MORVA_FIELD(EnemyTeam);
    MORVA_FIELD(EnemyTeamId);
    MORVA_FIELD(EnemyBattlePower);
    MORVA_FIELD(EnemyBattleTactics);
    MORVA_FIELD(EnemyTeamEffects);
    MORVA_FIELD(LeagueId);
    MORVA_FIELD(IsCancelGold);
    MORVA_FIELD(Player);
    MORVA_FIELD(Enemy);
    MORVA_FIELD(UseBuffItems);
}

}  // namespace Vantor::Model
