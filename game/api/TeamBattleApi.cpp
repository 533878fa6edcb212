/*
 * Builds, sends and answers the team-battle league's requests. Each request method wraps its
 * success callback in a JSON reading step, gets a request from Create, adds its body fields and
 * sends it last. Create routes errors through LeagueError, so HandleError sees them before the
 * caller does. Two answers also touch shared state: rematching replaces the player and refreshes
 * the menu header, and play resets the header's buff-item total. The static JSON builders prepare
 * the "order" and "result_json" fields.
 */
#include "game/api/TeamBattleApi.h"

#include <set>
#include <string>

#include "framework/network/HTTPRequest.h"
#include "game/api/ApiCall.h"
#include "game/api/ApiErrorHandler.h"
#include "game/api/ApiScreens.h"
#include "game/api/JsonReader.h"
#include "game/common/CommonPopup.h"
#include "game/common/I18n.h"
#include "game/common/PopupButton.h"
#include "game/common/SimpleRequest.h"
#include "game/common/User.h"
#include "game/common/WidgetUtils.h"
#include "game/common/menus/MenuHeaderController.h"
#include "game/common/menus/MenuHeaderManager.h"
#include "game/menus/team-edit/TeamEditScene.h"
#include "game/model/PlayerModel.h"
#include "game/model/RequiredJson.h"
#include "game/model/TeamBattleLeagueRecords.h"
#include "game/model/TeamBattlePlayRecords.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/NumberFormat.h"
#include "platform/managed/json/Json.h"

namespace Vantor::Common::Api {
namespace {
using Model::TeamBattleEnemyInfoModel;
using Model::TeamBattleFinishResponse;
using Model::TeamBattleIndexResponse;
using Model::TeamBattlePlayResponse;
using Model::TeamBattlePrepareResponse;
using Model::TeamBattleRankingResponse;
using JsonFields = System::Collections::Generic::Dictionary<System::String*, System::Object*>;

namespace Widgets = ::Vantor::Common::Widgets;
// Booleans travel in the request body as the texts "1" and "0".
System::String* Flag(bool value) { return value ? MORVA_LITERAL("1") : MORVA_LITERAL("0"); }

// Keeps one digit after the point and at least one before it: 12.34 gives "12.3" and 0 gives
// "0.0".
System::String* OneDecimal(float value) { return System::String::NewUtf16(managed::corlib::ToString(value, u"0.0")); }

// Shared by the whole process, so a test that sets it must put 0 back. Only a value above 0 takes
// effect in TeamBattleOrderToJson.
int32_t s_teamCharacterMaxForTests = 0;

// The play answer's menu-header step: the buff-item purchase total back to 0, which shows the coins again;
// without a header there is nothing to reset.
void ResetHeaderBuffTotal(TeamBattlePlayResponse*) {
    if (Menus::Common::MenuHeaderController* header = Menus::Common::MenuHeaderManager::GetController())
        header->set_BuffItemTotalPurchase(0);
}
}  // namespace

// These five paths are managed fields of each object and are bound below. The two ranking paths
// are constants of the class instead, turned into managed strings where they are used.
TeamBattleApi::TeamBattleApi()
    : indexEndpoint(MORVA_LITERAL("team_battle/index")),
      prepareEndpoint(MORVA_LITERAL("team_battle/prepare_battle")),
      playEndpoint(MORVA_LITERAL("team_battle/play")),
      finishEndpoint(MORVA_LITERAL("team_battle/finish")),
      rematchingEndpoint(MORVA_LITERAL("team_battle/rematching")) {}

// Gives a delegate even when the caller passed no callback, so the league's check still runs for
// that request. The check comes first, which means the popup has been requested by the time the
// caller's callback is invoked.
BaseApiRequest::ErrorCallback* TeamBattleApi::LeagueError(ErrorCallback* onErrorCallback) {
    return managed::NewDelegate<ErrorCallback>([onErrorCallback](HTTPResponseWrapper* response) {
        HandleError(response);
        if (onErrorCallback != nullptr) onErrorCallback->Invoke(response);
    });
}

// Wraps the error callback itself, so callers pass the plain one; passing the result of
// LeagueError would run the check twice. The request comes back unsent, which leaves room for
// AddBody before Send.
Pinwale::Network::HTTPRequest* TeamBattleApi::Create(System::String* path, SuccessCallback* success,
                                                     ErrorCallback* onErrorCallback) {
    return CreateApiRequest(path, success, LeagueError(onErrorCallback), true, 3, false, true);
}

void TeamBattleApi::HandleError(HTTPResponseWrapper* wrapper) {
    // Every other error code, and a missing response, passes without a popup here and is left to
    // the caller's callback.
    if (wrapper == nullptr || wrapper->get_ErrorCode() != int32_t(ApiErrorCode::TeamBattleNotFinishException)) return;
    // Runs when the popup's button is pressed. The popup is closed first, then the scene changes
    // to the league top.
    auto* toLeagueTop = managed::NewDelegate<System::Action>([] {
        CommonPopup::get_Instance()->Close();
        ApiScreens::NextScene(Scenes::TeamBattle);
    });
    auto* button =
        managed::New<PopupButton>(Vantor::I18n::GetMessage(MORVA_LITERAL("ui_teambattle_endofbattle_gototop"), nullptr),
                                  toLeagueTop, ButtonSoundType::None);
    CommonPopup::get_Instance()->Open(
        Vantor::I18n::GetMessage(MORVA_LITERAL("ui_error"), nullptr),
        Vantor::I18n::GetMessage(MORVA_LITERAL("error_exception_team-battle-not-finish"), nullptr), button, false);
}

Pinwale::Network::HTTPRequest* TeamBattleApi::RequestIndex(Callback<TeamBattleIndexResponse>* onSuccessCallback,
                                                           ErrorCallback* onErrorCallback) {
    // The cast picks the CreateFromJson overload that takes a JsonReader, because the name alone
    // would be ambiguous where a record has several. The other requests that read a record do the
    // same.
    SuccessCallback* success = ApiSuccess<TeamBattleIndexResponse>(
        logger, onSuccessCallback, onErrorCallback,
        static_cast<TeamBattleIndexResponse* (*)(JsonReader*)>(&TeamBattleIndexResponse::CreateFromJson));
    Pinwale::Network::HTTPRequest* request = Create(indexEndpoint, success, onErrorCallback);
    request->Send();
    return request;
}

Pinwale::Network::HTTPRequest* TeamBattleApi::RequestPrepareBattle(
    Callback<TeamBattlePrepareResponse>* onSuccessCallback, ErrorCallback* onErrorCallback) {
    SuccessCallback* success = ApiSuccess<TeamBattlePrepareResponse>(
        logger, onSuccessCallback, onErrorCallback,
        static_cast<TeamBattlePrepareResponse* (*)(JsonReader*)>(&TeamBattlePrepareResponse::CreateFromJson));
    Pinwale::Network::HTTPRequest* request = Create(prepareEndpoint, success, onErrorCallback);
    request->Send();
    return request;
}

// Writes its own success callback instead of using ApiSuccess, because the answer is an array of
// opponents plus a player to be applied, not a single record.
Pinwale::Network::HTTPRequest* TeamBattleApi::RequestRematching(Callback<EnemyInfoArray>* onSuccessCallback,
                                                                ErrorCallback* onErrorCallback) {
    // Copied to a local so that the callback holds the logger itself and does not capture this
    // object.
    Pinwale::ILogger* log = logger;
    auto* success =
        managed::NewDelegate<SuccessCallback>([log, onSuccessCallback, onErrorCallback](System::String* text) {
            EnemyInfoArray* enemies = nullptr;
            // Reading and applying both run inside CatchManaged, so a managed exception from
            // either becomes a reported invalid response and does not leave the callback.
            System::Exception* failure =
                managed::CatchManaged([&] { enemies = ApplyRematchingAnswer(ApiCallDetail::ReaderOver(text)); });
            if (failure != nullptr) {
                ApiCallDetail::ReportInvalidResponse(log, onErrorCallback, failure);
                return;
            }
            // Invoked outside CatchManaged, so an exception raised by the caller's own code is not
            // mistaken for an invalid answer.
            if (onSuccessCallback != nullptr) onSuccessCallback->Invoke(enemies);
        });
    Pinwale::Network::HTTPRequest* request = Create(rematchingEndpoint, success, onErrorCallback);
    request->Send();
    return request;
}

// Both reads come before UpdatePlayer, so an answer with a bad opponent list or player leaves the
// shared player as it was. The header is refreshed last because it should show the new player.
// Keep this order when adding further parts of the answer.
TeamBattleApi::EnemyInfoArray* TeamBattleApi::ApplyRematchingAnswer(JsonReader* reader) {
    EnemyInfoArray* enemies = Model::ReadTeamBattleEnemyInfos(reader);
    Model::PlayerModel* player = Model::PlayerModel::CreateFromJson(Model::RequiredJsonReader(reader, "player"));
    User::UpdatePlayer(player);
    Menus::Common::MenuHeaderManager::get_Instance()->UpdateView();
    return enemies;
}

Pinwale::Network::HTTPRequest* TeamBattleApi::RequestPlayBattle(Callback<TeamBattlePlayResponse>* onSuccessCallback,
                                                                ErrorCallback* onErrorCallback, int32_t teamId,
                                                                TeamInfoList* teamInfos, int32_t enemyPlayerId,
                                                                IdList* buffItemIds, bool additionalBattle) {
    // Refused before anything is sent: repeated team ids, or a team size that cannot be read.
    System::String* order = TeamBattleOrderToJson(teamInfos);
    // ResetHeaderBuffTotal goes in as an extra step for the play answer, the only one of these
    // requests that has such a step.
    SuccessCallback* success = ApiSuccess<TeamBattlePlayResponse>(
        logger, onSuccessCallback, onErrorCallback,
        static_cast<TeamBattlePlayResponse* (*)(JsonReader*)>(&TeamBattlePlayResponse::CreateFromJson),
        &ResetHeaderBuffTotal);
    Pinwale::Network::HTTPRequest* request = Create(playEndpoint, success, onErrorCallback);
    request->AddBody(MORVA_LITERAL("team_id"), Widgets::Decimal(teamId));
    request->AddBody(MORVA_LITERAL("order"), order);
    request->AddBody(MORVA_LITERAL("enemy_player_id"), Widgets::Decimal(enemyPlayerId));
    request->AddBody(MORVA_LITERAL("additional_battle"), Flag(additionalBattle));
    // Without buff items the "buff_items" field is left out altogether, not sent empty. Ids are
    // joined by commas with no spaces, so 3 and 7 travel as "3,7".
    if (buffItemIds != nullptr && buffItemIds->Count() > 0) {
        std::string ids;
        for (int32_t i = 0; i < buffItemIds->Count(); ++i) {
            if (i > 0) ids += ',';
            ids += std::to_string((*buffItemIds)[i]);
        }
        request->AddBody(MORVA_LITERAL("buff_items"), System::String::New(ids));
    }
    request->Send();
    return request;
}

// Returns nothing, unlike most of the other requests, so the caller has no request to hold and
// learns the outcome from the callbacks alone.
void TeamBattleApi::RequestFinishBattle(Callback<TeamBattleFinishResponse>* onSuccessCallback,
                                        ErrorCallback* onErrorCallback, int32_t battleId, float playerHp,
                                        float enemyHp) {
    SuccessCallback* success = ApiSuccess<TeamBattleFinishResponse>(
        logger, onSuccessCallback, onErrorCallback,
        static_cast<TeamBattleFinishResponse* (*)(JsonReader*)>(&TeamBattleFinishResponse::CreateFromJson));
    Pinwale::Network::HTTPRequest* request = Create(finishEndpoint, success, onErrorCallback);
    request->AddBody(MORVA_LITERAL("battle_id"), Widgets::Decimal(battleId));
    // The result is a JSON object written to text and carried as one body field, beside the plain
    // "battle_id".
    request->AddBody(MORVA_LITERAL("result_json"), BattleResultToJson(playerHp, enemyHp));
    request->Send();
}

// Also returns no request. The league is chosen by "league_id", which the total ranking below does
// not send.
void TeamBattleApi::RequestWeeklyRankingPage(Callback<TeamBattleRankingResponse>* onSuccessCallback,
                                             ErrorCallback* onErrorCallback, int32_t leagueId, bool isSelf) {
    SuccessCallback* success = ApiSuccess<TeamBattleRankingResponse>(
        logger, onSuccessCallback, onErrorCallback,
        static_cast<TeamBattleRankingResponse* (*)(JsonReader*)>(&TeamBattleRankingResponse::CreateFromJson));
    Pinwale::Network::HTTPRequest* request = Create(MORVA_LITERAL(weeklyRankingEndpoint), success, onErrorCallback);
    request->AddBody(MORVA_LITERAL("is_self"), Flag(isSelf));
    request->AddBody(MORVA_LITERAL("league_id"), Widgets::Decimal(leagueId));
    request->Send();
}

Pinwale::Network::HTTPRequest* TeamBattleApi::RequestTotalRankingPage(
    Callback<TeamBattleRankingResponse>* onSuccessCallback, ErrorCallback* onErrorCallback, bool isSelf) {
    SuccessCallback* success = ApiSuccess<TeamBattleRankingResponse>(
        logger, onSuccessCallback, onErrorCallback,
        static_cast<TeamBattleRankingResponse* (*)(JsonReader*)>(&TeamBattleRankingResponse::CreateFromJson));
    Pinwale::Network::HTTPRequest* request = Create(MORVA_LITERAL(totalRankingEndpoint), success, onErrorCallback);
    request->AddBody(MORVA_LITERAL("is_self"), Flag(isSelf));
    request->Send();
    return request;
}

// Finds the team size and leaves the building to the two-argument overload. A test's size is
// looked at first, so the team-edit constant is not read at all while one is set.
System::String* TeamBattleApi::TeamBattleOrderToJson(TeamInfoList* teamInfos) {
    if (s_teamCharacterMaxForTests > 0) return TeamBattleOrderToJson(teamInfos, s_teamCharacterMaxForTests);
    // The team-edit screen's team size; a missing or unreadable constant raises, so nothing is sent.
    return TeamBattleOrderToJson(teamInfos, Menus::TeamEdit::TeamEditScene::get_TeamCharacterMax());
}

void TeamBattleApi::SetTeamCharacterMaxForTests(int32_t count) { s_teamCharacterMaxForTests = count; }

// Takes the team size as an argument and so needs no game data. With a size of 3, team 5 whose
// tactics value is 2 becomes {"5":"2,2,2"}. A null or empty list gives an empty object, and a size
// of 0 gives each team an empty text.
System::String* TeamBattleApi::TeamBattleOrderToJson(TeamInfoList* teamInfos, int32_t teamCharacterMax) {
    auto* order = managed::New<JsonFields>();
    std::set<int32_t> seen;
    for (int32_t i = 0; teamInfos != nullptr && i < teamInfos->Count(); ++i) {
        Model::TeamBattleTeamInfoModel* info = (*teamInfos)[i];
        if (info == nullptr) managed::ThrowNew<System::ArgumentNullException>("teamInfos");
        // insert reports false for an id already seen, so a repeated team raises an error that
        // names the id before its entry is added.
        if (!seen.insert(info->ID).second)
            managed::ThrowNew<System::ArgumentException>("team %d is listed twice", info->ID);
        std::string tactics;
        for (int32_t k = 0; k < teamCharacterMax; ++k) {
            if (k > 0) tactics += ',';
            // The team has one tactics value, repeated as its integer for each character position.
            tactics += std::to_string(int32_t(info->TeamTactics));
        }
        order->Add(Widgets::Decimal(info->ID), System::String::New(tactics));
    }
    return managed::json::WriteString(order);
}

// Both rates are written as JSON strings, not numbers, because OneDecimal returns text. This fixes
// the number of decimals the server receives.
System::String* TeamBattleApi::BattleResultToJson(float playerHp, float enemyHp) {
    auto* result = managed::New<JsonFields>();
    result->Add(MORVA_LITERAL("player_hp"), OneDecimal(playerHp));
    result->Add(MORVA_LITERAL("enemy_hp"), OneDecimal(enemyHp));
    result->Add(MORVA_LITERAL("battle_detail"), MORVA_LITERAL("hogehoge"));
    return managed::json::WriteString(result);
}

// Field and method names here must match the members. The parameter names are the header's
// onSuccess and onError, not the longer ones used in the definitions above.
MORVA_BIND(TeamBattleApi) {
    MORVA_FIELD(indexEndpoint);
    MORVA_FIELD(prepareEndpoint);
    MORVA_FIELD(playEndpoint);
    MORVA_FIELD(finishEndpoint);
    MORVA_FIELD(rematchingEndpoint);
    MORVA_METHOD(RequestIndex).Params("onSuccess, onError");
    MORVA_METHOD(RequestPrepareBattle).Params("onSuccess, onError");
    MORVA_METHOD(RequestRematching).Params("onSuccess, onError");
    MORVA_METHOD(RequestPlayBattle)
        .Params("onSuccess, onError, teamId, teamInfos, enemyPlayerId, buffItemIds, additionalBattle");
    MORVA_METHOD(RequestFinishBattle).Params("onSuccess, onError, battleId, playerHp, enemyHp");
    MORVA_METHOD(RequestWeeklyRankingPage).Params("onSuccess, onError, leagueId, isSelf");
    MORVA_METHOD(RequestTotalRankingPage).Params("onSuccess, onError, isSelf");
    // The name is overloaded, so the signature has to be spelled out. Only the one-argument form
    // is bound.
    MORVA_OVERLOAD(TeamBattleOrderToJson, (System::String * (TeamInfoList*))).Params("teamInfos");
    MORVA_METHOD(BattleResultToJson).Params("playerHp, enemyHp");
    MORVA_METHOD(HandleError).Params("wrapper");
}

}  // namespace Vantor::Common::Api
