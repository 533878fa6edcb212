#pragma once
// The team-battle league's requests: the league summary, the battle preparation and a fresh set of
// opponents, the start and end of a battle, and the weekly and total ranking pages. Every request's
// error first meets the league's own check (a battle still running leads back to the league top).
#include <cstdint>

#include "game/api/BaseApiRequest.h"

namespace Vantor::Model {
class TeamBattleEnemyInfoModel;
class TeamBattleFinishResponse;
class TeamBattleIndexResponse;
class TeamBattlePlayResponse;
class TeamBattlePrepareResponse;
class TeamBattleRankingResponse;
class TeamBattleTeamInfoModel;
}  // namespace Vantor::Model
namespace Pinwale::Network {
class HTTPRequest;
}
namespace System::Collections::Generic {
template <class T>
class List;
}
namespace managed {
template <class T>
class Array;
}

namespace Vantor::Common::Api {

class JsonReader;

class TeamBattleApi : public BaseApiRequest {
    MORVA_CLASS("Vantor.Common.Api", TeamBattleApi, BaseApiRequest)
  public:
    using TeamInfoList = System::Collections::Generic::List<Model::TeamBattleTeamInfoModel*>;
    using IdList = System::Collections::Generic::List<int32_t>;
    using EnemyInfoArray = managed::Array<Model::TeamBattleEnemyInfoModel*>;
    template <class Record>
    using Callback = Pinwale::Action<Record*>;

    static constexpr const char* weeklyRankingEndpoint = "team_battle/weekly_ranking_page";
    static constexpr const char* totalRankingEndpoint = "team_battle/total_ranking_page";

    TeamBattleApi();

    Pinwale::Network::HTTPRequest* RequestIndex(Callback<Model::TeamBattleIndexResponse>* onSuccess,
                                                ErrorCallback* onError);
    Pinwale::Network::HTTPRequest* RequestPrepareBattle(Callback<Model::TeamBattlePrepareResponse>* onSuccess,
                                                        ErrorCallback* onError);
    // The answer's player replaces the shared one and the menu header is refreshed, also without onSuccess.
    Pinwale::Network::HTTPRequest* RequestRematching(Callback<EnemyInfoArray>* onSuccess, ErrorCallback* onError);
    // teamInfos: every team of the preparation answer (distinct ids), whose tactics travel in "order".
    // ArgumentException for repeated team ids and FormatException for an unreadable team size: nothing
    // is sent then.
    Pinwale::Network::HTTPRequest* RequestPlayBattle(Callback<Model::TeamBattlePlayResponse>* onSuccess,
                                                     ErrorCallback* onError, int32_t teamId, TeamInfoList* teamInfos,
                                                     int32_t enemyPlayerId, IdList* buffItemIds, bool additionalBattle);
    // playerHp and enemyHp: each side's remaining hit-point rate.
    void RequestFinishBattle(Callback<Model::TeamBattleFinishResponse>* onSuccess, ErrorCallback* onError,
                             int32_t battleId, float playerHp, float enemyHp);
    void RequestWeeklyRankingPage(Callback<Model::TeamBattleRankingResponse>* onSuccess, ErrorCallback* onError,
                                  int32_t leagueId, bool isSelf);
    Pinwale::Network::HTTPRequest* RequestTotalRankingPage(Callback<Model::TeamBattleRankingResponse>* onSuccess,
                                                           ErrorCallback* onError, bool isSelf);

    // {"<team id>":"<tactics>,<tactics>,…"}: the tactics once per character of a team, teams in order.
    static System::String* TeamBattleOrderToJson(TeamInfoList* teamInfos);
    static System::String* TeamBattleOrderToJson(TeamInfoList* teamInfos, int32_t teamCharacterMax);
    // {"player_hp":"12.3","enemy_hp":"0.0","battle_detail":"hogehoge"}.
    static System::String* BattleResultToJson(float playerHp, float enemyHp);
    // The rematching answer: the opponents read and the player with them (FormatException before anything
    // changes), then the player handed to the shared user state and the menu header refreshed.
    static EnemyInfoArray* ApplyRematchingAnswer(JsonReader* reader);
    // Tests only: the team size "order" uses while the team-edit screen's constant cannot be read; 0 for none.
    static void SetTeamCharacterMaxForTests(int32_t count);
    // A battle that has not finished (5704): the popup whose button leads to the league top.
    static void HandleError(HTTPResponseWrapper* wrapper);

    System::String* indexEndpoint;
    System::String* prepareEndpoint;
    System::String* playEndpoint;
    System::String* finishEndpoint;
    System::String* rematchingEndpoint;

  private:
    // The league's error check, then the caller's callback.
    static ErrorCallback* LeagueError(ErrorCallback* onError);
    Pinwale::Network::HTTPRequest* Create(System::String* path, SuccessCallback* success, ErrorCallback* onError);
};

}  // namespace Vantor::Common::Api
