#pragma once
// The team-battle league's answers: the league summary with its ranking rewards, the battle preparation
// (the player's teams and the offered opponents), the battle result and a ranking page.
#include <cstdint>

#include "game/menus/team-battle/TeamBattleTypes.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace Vantor::Common::Api {
class JsonReader;
}
namespace Vantor::Model::Orvels {
class MTeamBattleLeague;
class MTeamBattleLoseComment;
class MTeamBattleOrder;
}  // namespace Vantor::Model::Orvels
namespace System::Collections::Generic {
template <class T>
class List;
}
namespace managed {
template <class T>
class Array;
}

namespace Vantor::Model {

class CharacterModel;
class Present;
class TeamModel;
class TeamBattleEnemyModel;

enum class LeagueRankChangeState : int32_t { Up = 0, Stay = 1, Down = 2 };
MORVA_ENUM("Vantor.Model", LeagueRankChangeState, Up, Stay, Down)

// The league summary of the league top screen.
class TeamBattleIndexResponse : public System::Object {
    MORVA_CLASS("Vantor.Model", TeamBattleIndexResponse, System::Object)
  public:
    // One ranking reward.
    class RankingPresent : public System::Object {
        MORVA_CLASS_NAMED("Vantor.Model", RankingPresent, "TeamBattleIndexResponse/RankingPresent", System::Object)
      public:
        RankingPresent(System::String* contentType, int32_t contentId, int32_t amount)
            : ContentType(contentType), ContentId(contentId), Amount(amount) {}
        static RankingPresent* Parse(Common::Api::JsonReader* reader);
        // A new present of the same content.
        Present* ToPresent();
        // The reward's display text.
        System::String* get_Text();

        System::String* ContentType;
        int32_t ContentId;
        int32_t Amount;
    };
    using PresentList = System::Collections::Generic::List<RankingPresent*>;

    static TeamBattleIndexResponse* CreateFromJson(System::String* json);
    static TeamBattleIndexResponse* CreateFromJson(Common::Api::JsonReader* reader);
    // Every field zero and no reward list; made once.
    static TeamBattleIndexResponse* get_Empty();
    // The league's row, loaded on first use; none when the table has no such league.
    Orvels::MTeamBattleLeague* get_MLeague();

    int32_t FreeBattleCount = 0;
    bool IsAlreadyShowRankChange = false;
    LeagueRankChangeState LeagueRankChange = LeagueRankChangeState::Up;
    int32_t Score = 0;
    int32_t Rank = 0;
    int32_t LeagueId = 0;
    int32_t LeagueRate = 0;
    int32_t WinningCount = 0;
    int32_t TotalWinCount = 0;
    int32_t Power = 0;
    int32_t RankingNum = 0;
    PresentList* RankingPresents = nullptr;

  private:
    Orvels::MTeamBattleLeague* league_ = nullptr;
};

// One of the player's teams as the league sees it.
class TeamBattleTeamInfoModel : public System::Object {
    MORVA_CLASS("Vantor.Model", TeamBattleTeamInfoModel, System::Object)
  public:
    // FormatException without "battle_order".
    static TeamBattleTeamInfoModel* CreateFromJson(System::String* json);
    static TeamBattleTeamInfoModel* CreateFromJson(Common::Api::JsonReader* reader);
    // The first order row of those tactics, or none.
    static Orvels::MTeamBattleOrder* GetMaster(Menus::TeamBattle::BattleTactics tactics);
    // The order row of TeamTactics, looked up again when the tactics changed or nothing was found.
    Orvels::MTeamBattleOrder* get_TeamTacticsMaster();
    // The shared team list's team with this id, or none.
    TeamModel* get_Team();

    int32_t ID = 0;
    int32_t Power = 1;
    Menus::TeamBattle::BattleTactics TeamTactics = Menus::TeamBattle::BattleTactics::Attack;

  private:
    Orvels::MTeamBattleOrder* tacticsMaster_ = nullptr;
};

// One opponent offered by the preparation or the rematching.
class TeamBattleEnemyInfoModel : public System::Object {
    MORVA_CLASS("Vantor.Model", TeamBattleEnemyInfoModel, System::Object)
  public:
    static TeamBattleEnemyInfoModel* CreateFromJson(System::String* json);
    static TeamBattleEnemyInfoModel* CreateFromJson(Common::Api::JsonReader* reader);
    // The leader's master character, made once; none when the master table has no such character.
    CharacterModel* get_LeaderCharacter();

    int32_t PlayerId = 0;
    System::String* PlayerName = nullptr;
    int32_t LeaderCharacterId = 1001;
    bool IsNpc = true;
    float PointRate = 1.0f;
    int32_t Power = 0;
    System::String* Comment = nullptr;
    int32_t LeaderCharacterLevel = 1;
    int32_t Rank = 1;
    int32_t Score = 10;

  private:
    CharacterModel* leaderCharacter_ = nullptr;
};

class TeamBattlePrepareResponse : public System::Object {
    MORVA_CLASS("Vantor.Model", TeamBattlePrepareResponse, System::Object)
  public:
    using TeamInfoArray = managed::Array<TeamBattleTeamInfoModel*>;
    using EnemyInfoArray = managed::Array<TeamBattleEnemyInfoModel*>;

    static TeamBattlePrepareResponse* CreateFromJson(System::String* json);
    static TeamBattlePrepareResponse* CreateFromJson(Common::Api::JsonReader* reader);
    Orvels::MTeamBattleLeague* get_MLeague();

    int32_t FreeBattleCount = 0;
    int32_t LeagueId = 0;
    TeamInfoArray* TeamInfos = nullptr;
    EnemyInfoArray* EnemyInfos = nullptr;

  private:
    Orvels::MTeamBattleLeague* league_ = nullptr;
};

class TeamBattleFinishResponse : public System::Object {
    MORVA_CLASS("Vantor.Model", TeamBattleFinishResponse, System::Object)
  public:
    static TeamBattleFinishResponse* CreateFromJson(System::String* json);
    static TeamBattleFinishResponse* CreateFromJson(Common::Api::JsonReader* reader);
    bool get_IsWin() const { return BattleResult == 1; }
    // The advice row, loaded on first use; none without advice (id 0 or less) or without such a row.
    Orvels::MTeamBattleLoseComment* get_AdviceCharacterTheater();

    int32_t BattleResult = 0;
    int32_t GainPoint = 0;
    int32_t WinningPoint = 0;
    int32_t TotalPoint = 0;
    int32_t BeforePoint = 0;
    int32_t AdviceMessageId = 0;
    int32_t MatchingRate = 100;
    int32_t BuffRate = 100;
    int32_t NewRank = -1;
    TeamBattleEnemyModel* Enemy = nullptr;

  private:
    Orvels::MTeamBattleLoseComment* advice_ = nullptr;
};

// One row of a ranking page.
class TeamBattleRankingPlayerInfoModel : public System::Object {
    MORVA_CLASS("Vantor.Model", TeamBattleRankingPlayerInfoModel, System::Object)
  public:
    using IntArray = managed::Array<int32_t>;
    using CharacterArray = managed::Array<CharacterModel*>;

    static TeamBattleRankingPlayerInfoModel* CreateFromJson(System::String* json);
    static TeamBattleRankingPlayerInfoModel* CreateFromJson(Common::Api::JsonReader* reader);
    // A master character per leader id, in order (none for an id without a row); made once.
    CharacterArray* get_Characters();

    int32_t PlayerId = 0;
    System::String* PlayerName = nullptr;
    IntArray* LeaderCharacterIds = nullptr;
    bool IsNpc = false;
    int64_t Score = 0;
    int32_t Rank = 0;

  private:
    CharacterArray* characters_ = nullptr;
};

class TeamBattleRankingResponse : public System::Object {
    MORVA_CLASS("Vantor.Model", TeamBattleRankingResponse, System::Object)
  public:
    using RowArray = managed::Array<TeamBattleRankingPlayerInfoModel*>;

    static TeamBattleRankingResponse* CreateFromJson(System::String* json);
    static TeamBattleRankingResponse* CreateFromJson(Common::Api::JsonReader* reader);

    int32_t FreeBattleCount = 0;
    int32_t Score = 0;
    int32_t Rank = 0;
    int32_t LeagueId = 0;
    int32_t RankingLeagueId = 9;
    int32_t Power = 0;
    int32_t CurrentPageIndex = 1;
    int32_t TotalPage = 1;
    RowArray* RankingList = nullptr;
};

// Every element of the list under "enemy" as an offered opponent, in order.
managed::Array<TeamBattleEnemyInfoModel*>* ReadTeamBattleEnemyInfos(Common::Api::JsonReader* reader);

}  // namespace Vantor::Model
