#pragma once
// The team battle's play answer: both teams' fighters with their stats, tactics, powers and team effects,
// the league, the opponent player and the buff items used. Reading it replaces the shared player record.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/corlib/DateTime.h"

namespace Vantor::Common::Api {
class JsonReader;
}
namespace Vantor::Model::Orvels {
class MTeamBattleLeague;
}
namespace managed {
template <class T>
class Array;
}

namespace Vantor::Model {

class CharacterModel;
class PlayerModel;

// One fighter of a team battle.
class TeamBattleCharacterModel : public System::Object {
    MORVA_CLASS("Vantor.Model", TeamBattleCharacterModel, System::Object)
  public:
    static TeamBattleCharacterModel* CreateFromJson(Common::Api::JsonReader* reader);
    static TeamBattleCharacterModel* CreateFromJson(System::String* json);
    // The master character with this fighter's hp, defence, sp, critical and level (attack as the
    // master gives it); made once. None when the master table has no such character.
    CharacterModel* get_Character();
    System::String* ToString() override;

    int32_t MCharacterId = 1001;
    int32_t Level = 1;
    int32_t Hp = 1;
    int32_t Attack = 1;
    int32_t Defence = 1;
    int32_t Sp = 1;
    int32_t Crt = 1;
    int32_t HpEffect1 = 1;
    int32_t AttackEffect1 = 1;
    int32_t DefenceEffect1 = 1;
    int32_t SpEffect1 = 1;
    int32_t CrtEffect1 = 1;
    int32_t HpEffect2 = 1;
    int32_t AttackEffect2 = 1;
    int32_t DefenceEffect2 = 1;
    int32_t SpEffect2 = 1;
    int32_t CrtEffect2 = 1;

  private:
    CharacterModel* character_ = nullptr;
};

// The opponent player of a team battle.
class TeamBattleEnemyModel : public System::Object {
    MORVA_CLASS("Vantor.Model", TeamBattleEnemyModel, System::Object)
  public:
    using DateTimeOffset = managed::corlib::DateTimeOffset;

    static TeamBattleEnemyModel* CreateFromJson(Common::Api::JsonReader* reader);
    // The text's date-time; the earliest one for a text that does not parse.
    static DateTimeOffset ParseTime(System::String* text);
    // The leader's master character; made once. None when the master table has no such character.
    CharacterModel* get_LeaderCharacter();
    // A friend request was sent: "none" becomes "send", "receive" becomes "friend".
    void SetRequested();
    // "ID: …, Name: …, IsNpc: …"; an NPC's name is a message key and shows its text.
    System::String* ToString() override;

    int32_t PlayerId = 0;
    System::String* Name = nullptr;
    bool IsNpc = false;
    int32_t LeaderCharacterId = 1001;
    int32_t Level = 1;
    int32_t Score = 0;
    int32_t Power = 0;
    DateTimeOffset LatestLoginDate;
    System::String* FriendStatus = nullptr;

  private:
    CharacterModel* leaderCharacter_ = nullptr;
};

class TeamBattlePlayResponse : public System::Object {
    MORVA_CLASS("Vantor.Model", TeamBattlePlayResponse, System::Object)
  public:
    using FighterArray = managed::Array<TeamBattleCharacterModel*>;
    using IntArray = managed::Array<int32_t>;

    // FormatException without "player_team", "enemy_team" or their "order" objects.
    static TeamBattlePlayResponse* CreateFromJson(Common::Api::JsonReader* reader);
    static TeamBattlePlayResponse* CreateFromJson(System::String* json);
    // The league's row, loaded on first use; none when the table has no such league.
    Orvels::MTeamBattleLeague* get_MLeague();

    int32_t BattleId = 0;
    FighterArray* PlayerTeam = nullptr;
    int32_t PlayerTeamId = 1;
    int32_t PlayerBattlePower = 1;
    IntArray* PlayerBattleTactics = nullptr;
    IntArray* PlayerTeamEffects = nullptr;
    FighterArray* EnemyTeam = nullptr;
    int32_t EnemyTeamId = 1;
    int32_t EnemyBattlePower = 1;
    IntArray* EnemyBattleTactics = nullptr;
    IntArray* EnemyTeamEffects = nullptr;
    int32_t LeagueId = 0;
    bool IsCancelGold = false;
    PlayerModel* Player = nullptr;
    TeamBattleEnemyModel* Enemy = nullptr;
    IntArray* UseBuffItems = nullptr;

  private:
    Orvels::MTeamBattleLeague* league_ = nullptr;
};

// Members "1" to "3" of a team object in slot order, absent and non-object slots left out.
managed::Array<TeamBattleCharacterModel*>* ReadTeamBattleFighters(Common::Api::JsonReader* team);
// Members "1" to "3" of an order object, absent ones and -1 left out.
managed::Array<int32_t>* ReadTeamBattleTactics(Common::Api::JsonReader* order);
// The first object of the list under the key, or none for an empty or absent list.
TeamBattleEnemyModel* ReadFirstTeamBattleEnemy(Common::Api::JsonReader* reader, const char* key);

}  // namespace Vantor::Model
