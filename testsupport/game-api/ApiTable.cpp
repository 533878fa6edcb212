/*
 * Holds a table of game API calls, each row pairing a request with the answer to give it and a way
 * to observe the outcome. A row's lambda builds the API object and its managed arguments, then
 * makes the call with callbacks that write into an ApiOutcome. The row's answer function supplies
 * JSON, and a describer turns the record read from it into a short text. Answers, describers and
 * rows are therefore coupled: changing an id or a count in an answer changes the text its row
 * produces. Managed objects are made only when a lambda runs, not when the table is built.
 */
#include "testsupport/game-api/ApiTable.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <initializer_list>

#include "framework/billing/BillingRecords.h"
#include "game/api/CharacterApi.h"
#include "game/api/DataLinkingApi.h"
#include "game/api/GachaApi.h"
#include "game/api/JsonReader.h"
#include "game/api/LoginBonusApi.h"
#include "game/api/MainQuestApi.h"
#include "game/api/MissionApi.h"
#include "game/api/PresentBoxApi.h"
#include "game/api/QuestBattleApi.h"
#include "game/api/ShopApi.h"
#include "game/api/SoulPieceApi.h"
#include "game/api/TeamApi.h"
#include "game/api/TeamBattleApi.h"
#include "game/common/SimpleRequest.h"
#include "game/model/CharacterGrowthRecords.h"
#include "game/model/CharacterModel.h"
#include "game/model/DataLinkModel.h"
#include "game/model/EconomyRecords.h"
#include "game/model/GachaModels.h"
#include "game/model/ItemModel.h"
#include "game/model/LoginBonusModels.h"
#include "game/model/MissionResponse.h"
#include "game/model/PlayerModel.h"
#include "game/model/PresentModels.h"
#include "game/model/QuestBattleResponses.h"
#include "game/model/QuestStateResponse.h"
#include "game/model/ShopModels.h"
#include "game/model/SoulPieceModels.h"
#include "game/model/TeamBattleLeagueRecords.h"
#include "game/model/TeamBattlePlayRecords.h"
#include "game/model/TeamModel.h"
#include "game/model/TimeBuffItemModel.h"
#include "platform/managed/Array.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "tools/sample-server/PlayerJson.h"

namespace gameapitest {
namespace {
using Vantor::Common::Api::DataLinkingApi;
using LinkCallback = DataLinkingApi::LinkCallback;
using ErrorCallback = DataLinkingApi::ErrorCallback;

// Makes a new managed string on each call, so the lambdas can use it only once the managed runtime
// is up.
System::String* Text(const char* text) { return System::String::New(text); }

// The delegate keeps the bare outcome pointer, so the ApiOutcome must outlive every call that may
// still answer. A null record and a record without a destination player give the same text, "no
// destination", and both count as successes.
LinkCallback* LinkSuccess(ApiOutcome* outcome) {
    return managed::NewDelegate<LinkCallback>([outcome](Vantor::Model::DataLinkingResponse* record) {
        ++outcome->successes;
        outcome->record = record != nullptr && record->get_DestinationPlayer() != nullptr
                              ? "destination " + std::to_string(record->get_DestinationPlayer()->get_Id())
                              : "no destination";
    });
}

// Codes are appended in order of arrival, so repeated failures stay visible as separate entries.
// The record and the success count are left alone.
ErrorCallback* Errors(ApiOutcome* outcome) {
    return managed::NewDelegate<ErrorCallback>([outcome](Vantor::Common::HTTPResponseWrapper* response) {
        outcome->errorCodes.push_back(response->get_ErrorCode());
    });
}

// The player a transfer gives up: id 31, 500 gold, 20 coins.
Vantor::Model::PlayerModel* GivenUpPlayer() {
    // The transfer rows that pass this player also list delete_user_id, delete_gold and
    // delete_coin, so its id, gold and coin should stay distinct: with 31, 500 and 20, swapped
    // values can be told apart.
    auto* json = managed::New<Vantor::Common::Api::JsonReader>(
        Text(R"({"id":31,"name":"old","gold":500,"coin":20,"opened_guerrilla_quest_event_ids":[]})"));
    return Vantor::Model::PlayerModel::CreateFromJson(json);
}

// Both players are named "linked" because the second is a copy of the first, and only the ids, 77
// and 78, tell them apart in the text LinkSuccess writes. The writer adds members only, so the
// enclosing object is opened and closed here. The text is copied into the returned string before
// the buffer goes away.
std::string LinkAnswer() {
    rapidjson::StringBuffer buffer;
    MorvaSampleServer::JsonWriter json(buffer);
    json.StartObject();
    MorvaSampleServer::Player japan;
    japan.id = 77;
    japan.name = "linked";
    MorvaSampleServer::Player global = japan;
    global.id = 78;
    MorvaSampleServer::WriteDataLinkingMembers(json, true, false, &japan, &global);
    json.EndObject();
    return buffer.GetString();
}

DataLinkingApi* NewLinking() { return managed::New<DataLinkingApi>(); }

// The quest state's record as the first opened limited quest.
Vantor::Common::Api::MainQuestApi::StateCallback* StateSuccess(ApiOutcome* outcome) {
    using State = Vantor::Common::Api::MainQuestApi::StateCallback;
    // With StateAnswer's single opened quest, 30, the record reads "limited 30". The count is
    // checked first, so an empty list gives "no limited" instead of an index out of range.
    return managed::NewDelegate<State>([outcome](Vantor::Model::AllQuestStateResponse* record) {
        ++outcome->successes;
        auto* opened = record->eventQuestStateResponse->get_LimitedOpenedQuestIds();
        outcome->record = opened->Count() > 0 ? "limited " + std::to_string(opened->get_Item(0)) : "no limited";
    });
}

// A quest state without sections or friends, so reading it needs no master data.
std::string StateAnswer() {
    // The adjacent raw literals join into one JSON text, so the comma ending the first belongs
    // between "main" and "event".
    return R"({"main":{"mission_complete_rate":{"normal":{},"hard":{},"nightmare":{}},"exp_up_item":{}},)"
           R"("event":{"limited":{"opened_quest_ids":[30]},"guerrilla":{},"weekly":{}}})";
}

// A success callback writing the record's text form through the describer.
template <class Record>
Pinwale::Action<Record*>* Recorded(ApiOutcome* outcome, std::string (*describe)(Record*)) {
    // The record type is deduced from the describer, so passing &PlayerText yields an Action for
    // PlayerResponse. The success is counted before the describer runs, so a describer that throws
    // still leaves it counted. The record is handed over without a null check, and the describers
    // read it directly.
    return managed::NewDelegate<Pinwale::Action<Record*>>([outcome, describe](Record* record) {
        ++outcome->successes;
        outcome->record = describe(record);
    });
}

// Builds the 64-bit list that presents and missions take; IntIdList below is its 32-bit
// counterpart, and the two list types are not interchangeable.
System::Collections::Generic::List<int64_t>* Ids(std::initializer_list<int64_t> ids) {
    auto* list = managed::New<System::Collections::Generic::List<int64_t>>();
    for (int64_t id : ids) list->Add(id);
    return list;
}

// Counts the dictionary's entries, not the presents, so several presents under one key add one.
std::string PresentListText(Vantor::Model::PresentGetListResponse* r) {
    return "groups " + std::to_string(r->get_PresentDict()->Count());
}
// Reports how many ids came back, so [3,10,7] reads "received 3". MissionReceiveText uses the same
// word for the id itself, where "received 5" means id 5.
std::string PresentReceiveText(Vantor::Model::PresentReceiveBulkResponse* r) {
    return "received " + std::to_string(r->ReceivedIds->Count());
}
std::string MissionStateText(Vantor::Model::MissionResponse* r) {
    return "free " + std::to_string(r->get_MissionFreeInfoList()->Count());
}
std::string MissionReceiveText(Vantor::Model::MissionReceiveResponse* r) {
    return "received " + std::to_string(r->ReceivedId);
}
std::string LoginBonusText(Vantor::Model::LoginBonusReceiveResponse* r) {
    return "day " + std::to_string(r->get_NormalLoginDay());
}
std::string ItemListText(Vantor::Model::ItemListResponse* r) {
    return "characters " + std::to_string(r->get_Characters()->Count());
}

std::string PresentListAnswer() {
    return R"({"presents":{"other":[{"id":1,"player_id":1,"description":"d","description_params":{},)"
           R"("content_type":"coin","content_id":0,"amount":10,"created":"c","expiration":"e"}]}})";
}
// The ids repeat those the Receive row sends, in the same order.
std::string PresentReceiveAnswer() { return R"({"received_ids":[3,10,7],"player":{"id":1}})"; }
std::string MissionStateAnswer() { return R"({"mission_free":[{"m_mission_free_id":1,"is_receive":0,"id":1}]})"; }
std::string MissionReceiveAnswer() { return R"({"received_id":5,"player":{"id":1}})"; }
std::string LoginBonusAnswer() { return R"({"normal_login_day":3,"player":{"id":1}})"; }
std::string ItemListAnswer() { return R"({"characters":[],"soulpieces":[]})"; }

std::string PlayerText(Vantor::Model::PlayerResponse* r) {
    return "player " + std::to_string(r->get_Player()->get_Id());
}
std::string MaxCharacterText(Vantor::Model::PurchaseMaxCharacterResponse* r) {
    return "max " + std::to_string(r->get_MaxCharacter());
}
std::string MaxTeamText(Vantor::Model::TeamListResponse* r) { return "max " + std::to_string(r->get_MaxTeam()); }
// The parentheses are needed because + binds tighter than ?:, and the std::string keeps the + from
// being pointer arithmetic on a literal.
std::string TimeBuffText(Vantor::Model::UsedTimeBuffItemModel* r) {
    return std::string("using ") + (r->get_IsEnabled() ? "true" : "false");
}
std::string PrePurchaseText(Vantor::Model::GooglePlayPrePurchaseResponse* r) {
    return "payload " + r->get_Payload()->ToUTF8();
}
// One drawn content id of 113 gives "drawn 113"; further ids follow with a space between them, and
// an empty result leaves just "drawn".
std::string GachaText(Vantor::Model::GachaPlayResponse* r) {
    std::string text = "drawn";
    for (int32_t i = 0; i < r->get_ContentIds()->Count(); ++i) text += " " + std::to_string((*r->get_ContentIds())[i]);
    return text;
}
// WalletHistoryAnswer, with page 2 of 3, reads "page 2/3". WalletAmountAnswer has no page members,
// so that row shows whatever the record holds when they are absent.
std::string WalletText(Vantor::Model::WalletHistoryListResponse* r) {
    return "page " + std::to_string(r->page) + "/" + std::to_string(r->pageCount);
}

std::string PlayerAnswer() { return R"({"player":{"id":1,"gold":90}})"; }
std::string MaxCharacterAnswer() { return R"({"max_character":105,"player":{"id":1}})"; }
std::string MaxTeamAnswer() { return R"({"max_team":6,"teams":[],"player":{"id":1}})"; }
std::string ExpUpAnswer() { return R"({"player":{"id":1},"expired_at":"2026-12-18T15:30:00+00:00","using_now":true})"; }
std::string PrePurchaseAnswer() { return R"({"process_response":{"developer_payload":"pay-1"}})"; }
std::string GachaAnswer() {
    // The drawn id 113 is both in new_content_ids and the m_character_id of the returned
    // character, whose own id is 9. Keep the two 113s equal when editing, so that the answer stays
    // consistent.
    return R"({"new_content_ids":[113],"characters":[{"id":9,"m_character_id":113}],"player":{"id":1},)"
           R"("items":[],"activity_log_id":0})";
}
std::string WalletAmountAnswer() { return R"({"coin":5,"gold":7})"; }
std::string WalletHistoryAnswer() { return R"({"history":[],"page":2,"page_count":3})"; }

// Edited teams of no team: the request still carries its JSON text.
Vantor::Model::TeamListRequest* NoTeams() {
    // The list is empty but not null. The second argument is 0 here, while the UpdateTeamList row
    // builds its own request with 1, which that row's text calls main 1.
    return managed::New<Vantor::Model::TeamListRequest>(managed::New<Vantor::Model::TeamListRequest::TeamList>(), 0);
}

// An Android purchase with every field set.
Pinwale::Billing::PurchasedProduct* AndroidPurchase() {
    // The arguments are positional and mostly strings, so two swapped ones would still compile;
    // the distinct texts make such a swap visible. The large number does not fit 32 bits, and
    // naming int64_t fixes the forwarded type on platforms where the bare literal would have
    // another 64-bit type.
    return managed::New<Pinwale::Billing::PurchasedProduct>(Text("gold_100"), Text("signed-1"), Text("sig-1"),
                                                            Text("order-1"), Text("com.example.game"),
                                                            int64_t{1700000000123}, 0, Text("token-1"), Text("pay-1"));
}

// The character, team and league requests' records as short texts.
using IntIds = System::Collections::Generic::List<int32_t>;
// An empty initialiser gives an empty list, never null; the rows for no links and no buffs rely on
// that.
IntIds* IntIdList(std::initializer_list<int32_t> ids) {
    auto* list = managed::New<IntIds>();
    for (int32_t id : ids) list->Add(id);
    return list;
}
std::string CharacterListText(Vantor::Model::CharacterListResponse* r) {
    return "characters " + std::to_string(r->get_Characters()->Count());
}
std::string BookText(System::Collections::Generic::List<Vantor::Model::BookModel*>* r) {
    return "book " + std::to_string(r->Count());
}
std::string LinkText(Vantor::Model::CharacterLinkResponse* r) {
    return "characters " + std::to_string(r->Characters->Count());
}
std::string LimitBreakText(Vantor::Model::LimitBreakExecuteResponse* r) {
    return "base " + std::to_string(r->BaseCharacter->get_Id());
}
// Reports the owning character's id, not the board's. SoulBoardAnswer gives them different values,
// 7 and 1, so reading the wrong one would show as "chara 1".
std::string SoulBoardText(Vantor::Model::SoulPieceResponse* r) {
    return "chara " + std::to_string(r->get_SoulPieceChara()->get_PlayerCharacterId());
}
std::string SoulUpdateText(Vantor::Model::SoulPieceUpdateResponse* r) {
    return "characters " + std::to_string(r->get_Characters()->Count());
}
std::string TeamListText(Vantor::Model::TeamListResponse* r) { return "max " + std::to_string(r->get_MaxTeam()); }
std::string TeamsText(Vantor::Model::TeamsResponse* r) { return "teams " + std::to_string(r->get_Teams()->Count()); }
std::string LeagueText(Vantor::Model::TeamBattleIndexResponse* r) { return "league " + std::to_string(r->LeagueId); }
// PrepareAnswer has one team and one enemy, so the text is "teams 1, enemies 1". These are managed
// arrays, hence Length() where the list describers use Count().
std::string PrepareText(Vantor::Model::TeamBattlePrepareResponse* r) {
    return "teams " + std::to_string(r->TeamInfos->Length()) + ", enemies " + std::to_string(r->EnemyInfos->Length());
}
// This callback receives the enemy array itself, not a response object around it; RematchAnswer's
// two enemies read "enemies 2".
std::string RematchText(managed::Array<Vantor::Model::TeamBattleEnemyInfoModel*>* r) {
    return "enemies " + std::to_string(r->Length());
}
std::string PlayText(Vantor::Model::TeamBattlePlayResponse* r) { return "battle " + std::to_string(r->BattleId); }
// A win with a total of 130 points reads "won 130". The conditional is parenthesised so that it
// picks only the word, not the whole concatenation.
std::string FinishText(Vantor::Model::TeamBattleFinishResponse* r) {
    return std::string(r->get_IsWin() ? "won " : "lost ") + std::to_string(r->TotalPoint);
}
std::string RankingText(Vantor::Model::TeamBattleRankingResponse* r) {
    return "rows " + std::to_string(r->RankingList->Length());
}

Vantor::Common::Api::SoulPieceApi::SpecialCallback* SpecialSuccess(ApiOutcome* outcome) {
    using Special = Vantor::Common::Api::SoulPieceApi::SpecialCallback;
    // Recorded makes delegates of one argument, and this callback has two, so it gets its own.
    // Character 7 at its highest level reads "character 7, max level"; a null character still
    // counts as a success and reads "no character".
    return managed::NewDelegate<Special>([outcome](Vantor::Model::CharacterModel* character, bool maxLevel) {
        ++outcome->successes;
        outcome->record = (character != nullptr ? "character " + std::to_string(character->get_Id()) : "no character") +
                          (maxLevel ? ", max level" : "");
    });
}

// Two teams of the league: 5 guarding and 7 attacking.
Vantor::Common::Api::TeamBattleApi::TeamInfoList* LeagueTeams() {
    // The battle_order value sets the two apart: 2 for the guarding team, 1 for the attacking one.
    // Both RequestPlayBattle rows send this same pair and differ in which of the two ids they name
    // as the team.
    auto* infos = managed::New<Vantor::Common::Api::TeamBattleApi::TeamInfoList>();
    infos->Add(Vantor::Model::TeamBattleTeamInfoModel::CreateFromJson(Text(R"({"id":5,"battle_order":{"1":2}})")));
    infos->Add(Vantor::Model::TeamBattleTeamInfoModel::CreateFromJson(Text(R"({"id":7,"battle_order":{"1":1}})")));
    return infos;
}

std::string CharacterListAnswer() { return R"({"max_character":100,"characters":[{"id":1},{"id":2}]})"; }
std::string BookAnswer() { return R"({"player_character_book":[{"m_character_id":101,"is_new":1}]})"; }
// Shared by both RequestApplyLink rows, including the one that links nobody, so the text is
// "characters 2" in each and does not reflect the ids sent.
std::string LinkAnswer7() { return R"({"teams":[],"characters":[{"id":7},{"id":3}]})"; }
std::string LimitBreakAnswer() {
    // The base character and the material ids repeat the RequestExecute row's arguments, 7 and [3,
    // 4]; LimitBreakText reports only the base, "base 7".
    return R"({"base_character":{"id":7},"teams":[],"material_character_ids":[3,4],"player":{"id":1}})";
}
std::string SoulBoardAnswer() {
    return R"({"player_soul_piece_chara":{"id":1,"player_character_id":7,"player_soul_piece_node":[]}})";
}
std::string SoulUpdateAnswer() {
    // The updated character id is 0 although one character is listed; SoulUpdateText counts the
    // list, so it reads "characters 1".
    return R"({"player_soul_piece_chara":{"player_soul_piece_node":[]},"update_character_id":0,)"
           R"("characters":[{"id":7}],"teams":[],"player":{"id":1},"soul_piece_item":[]})";
}
std::string SpecialAnswer() {
    // Id 7 stands in three places: the characters, the updated character and the list of those at
    // their highest level. It is also the character the UpdateSpecialNode row asks for, so change
    // all of them together.
    return R"({"player":{"id":1},"characters":[{"id":7}],"update_character_id":7,"teams":[],)"
           R"("special_soul_piece_items":[{"m_item_id":101,"amount":3}],"be_max_level_in_spec_character_ids":[7]})";
}
std::string TeamListAnswer() { return R"({"max_team":3,"teams":[],"player":{"id":1}})"; }
std::string TeamsAnswer() { return R"({"teams":[],"characters":[]})"; }
std::string LeagueAnswer() {
    return R"({"league_id":3,"point":120,"ranking_present":{"ranking_num":1,)"
           R"("presents":[{"type":"coin","id":0,"amount":100}]}})";
}
std::string PrepareAnswer() {
    // The team carries a battle order for three keys while the teams in LeagueTeams have only one,
    // so this text exercises a fuller order.
    return R"({"free_battle_count":3,"league_id":1,)"
           R"("team":[{"id":1,"combat_power":500,"battle_order":{"1":2,"2":2,"3":2}}],"enemy":[{"player_id":9001}]})";
}
std::string RematchAnswer() { return R"({"enemy":[{"player_id":9001},{"player_id":9002}],"player":{"id":1}})"; }
std::string PlayAnswer() {
    return R"({"battle_id":55,"player_team":{"order":{}},"enemy_team":{"order":{}},"player":{"id":1}})";
}
std::string FinishAnswer() { return R"({"battle_result":1,"now_point":130})"; }
// The points exceed the 32-bit range, so the record must read them as a wider type. RankingText
// reports only the number of rows, so a wrong point value would not show in it.
std::string RankingAnswer() { return R"({"ranking":[{"player_id":1,"point":5000000000}]})"; }

using Vantor::Common::Api::TeamBattleApi;

// With QuestPlayAnswer the text is "play log 55". That id comes from the answer and is unrelated
// to the 123 the finish and continue rows send.
std::string QuestPlayText(Vantor::Model::QuestBattlePlayResponse* r) {
    return "play log " + std::to_string(r->get_PlayLogId());
}
std::string QuestFinishText(Vantor::Model::QuestBattleFinishResponse* r) {
    return "coins " + std::to_string(r->get_TotalCoins());
}
std::string QuestContinueText(Vantor::Model::QuestBattleContinueResponse* r) {
    return "player " + std::to_string(r->get_Player()->get_Id());
}
// Quest answers with only their required objects and no drops, so reading them needs no master rows but the
// finish's stage-number lookups.
std::string QuestPlayAnswer() { return R"({"player":{"id":1},"play_log_id":55,"exp_up_item":{}})"; }
std::string QuestFinishAnswer() { return R"({"clear_time":{"time":1000},"player":{"id":1},"total_coin":100})"; }
// The player id is 7 here, where the other quest answers use 1, so "player 7" can only come from
// this answer.
std::string QuestContinueAnswer() { return R"({"player":{"id":7}})"; }

// A managed array has a fixed length, so the size given to New must match the slots filled below.
// The ids 3 and 8 are also spelled out in the GetQuestBattlePlay row's argument text.
Vantor::Common::Api::QuestBattleApi::IdArray* QuestBuffIds() {
    auto* ids = Vantor::Common::Api::QuestBattleApi::IdArray::New(2);
    (*ids)[0] = 3;
    (*ids)[1] = 8;
    return ids;
}

// Rows are positional, and neither the two neighbouring flags nor the two name lists are told
// apart by type, so swapped ones still compile. The third text is a hand-written form of the
// lambda's arguments and must be kept in step with it; it also separates rows that share a method.
// Where the second name list is filled, its names also occur in the first. Answers are given as
// functions, so their JSON is built only when asked for.
const ApiRow kRows[] = {
    {"DataLinkingApi",
     "LinkWithGameCenter",
     "\"G:123456789\"",
     "data_linking/link_with_game_center",
     true,
     true,
     {"apple_game_center_id"},
     {"apple_game_center_id"},
     [](ApiOutcome* o) { NewLinking()->LinkWithGameCenter(Text("G:123456789"), LinkSuccess(o), Errors(o)); },
     &LinkAnswer},
    {"DataLinkingApi",
     "TransferWithGameCenter",
     "\"G:123456789\", player 31",
     "data_linking/transfer_with_game_center",
     true,
     true,
     {"apple_game_center_id", "delete_user_id", "delete_gold", "delete_coin"},
     {"apple_game_center_id"},
     [](ApiOutcome* o) {
         // The same id as in the link row above, plus the player being given up, which goes with
         // the three extra delete_ names in the first list.
         NewLinking()->TransferWithGameCenter(Text("G:123456789"), LinkSuccess(o), Errors(o), GivenUpPlayer());
     },
     &LinkAnswer},
    {"DataLinkingApi",
     "LinkWithGooglePlayGameServices",
     "\"g-42\", \"pass\"",
     "data_linking/link_with_google_play_game_services",
     true,
     true,
     {"gpgs_id", "gpgs_pass"},
     {"gpgs_pass"},
     [](ApiOutcome* o) {
         // Only the password is in the second list here, while the Game Center rows put their id
         // there.
         NewLinking()->LinkWithGooglePlayGameServices(Text("g-42"), Text("pass"), LinkSuccess(o), Errors(o));
     },
     &LinkAnswer},
    {"DataLinkingApi",
     "TransferWithGooglePlayGameServices",
     "\"g-42\", \"pass\", player 31",
     "data_linking/transfer_with_google_play_game_services",
     true,
     true,
     {"gpgs_id", "gpgs_pass", "delete_user_id", "delete_gold", "delete_coin"},
     {"gpgs_pass"},
     [](ApiOutcome* o) {
         // The given-up player is the last argument, after the callbacks, and again brings the
         // three delete_ names with it.
         NewLinking()->TransferWithGooglePlayGameServices(Text("g-42"), Text("pass"), LinkSuccess(o), Errors(o),
                                                          GivenUpPlayer());
     },
     &LinkAnswer},
    {"DataLinkingApi",
     "UnlinkWithGooglePlayGameServices",
     "\"g-42\"",
     "data_linking/unlink_with_google_play_game_services",
     true,
     true,
     {"gpgs_id"},
     {},
     [](ApiOutcome* o) { NewLinking()->UnlinkWithGooglePlayGameServices(Text("g-42"), LinkSuccess(o), Errors(o)); },
     &LinkAnswer},
    {"DataLinkingApi",
     "LinkWithFacebook",
     "\"fb-7\", \"token\"",
     "data_linking/link_with_facebook",
     true,
     true,
     {"facebook_id", "access_token"},
     {"access_token"},
     [](ApiOutcome* o) { NewLinking()->LinkWithFacebook(Text("fb-7"), Text("token"), LinkSuccess(o), Errors(o)); },
     &LinkAnswer},
    {"DataLinkingApi",
     "TransferWithFacebook",
     "\"fb-7\", \"token\", none",
     "data_linking/transfer_with_facebook",
     true,
     true,
     {"facebook_id", "access_token"},
     {"access_token"},
     [](ApiOutcome* o) {
         // The counterpart of the other two transfers: no player is given up, and the row lists no
         // delete_ names. It covers the null case of that last argument.
         NewLinking()->TransferWithFacebook(Text("fb-7"), Text("token"), LinkSuccess(o), Errors(o), nullptr);
     },
     &LinkAnswer},
    {"DataLinkingApi",
     "UnlinkWithFacebook",
     "\"fb-7\"",
     "data_linking/unlink_with_facebook",
     true,
     true,
     {"facebook_id"},
     {},
     [](ApiOutcome* o) { NewLinking()->UnlinkWithFacebook(Text("fb-7"), LinkSuccess(o), Errors(o)); },
     &LinkAnswer},
    {"MainQuestApi",
     "GetCurrentState",
     "",
     "current_quest_state/get_all_quests",
     false,
     true,
     {},
     {},
     [](ApiOutcome* o) {
         // Uses StateSuccess rather than Recorded, because the text has to handle an empty list of
         // opened quests.
         managed::New<Vantor::Common::Api::MainQuestApi>()->GetCurrentState(StateSuccess(o), Errors(o));
     },
     &StateAnswer},
    {"PresentBoxApi",
     "GetList",
     "",
     "present/get_list",
     false,
     true,
     {"offset", "limit"},
     {},
     [](ApiOutcome* o) {
         // The call passes no paging, yet the row names offset and limit, so those come from
         // GetList itself and not from its caller.
         managed::New<Vantor::Common::Api::PresentBoxApi>()->GetList(Recorded(o, &PresentListText), Errors(o));
     },
     &PresentListAnswer},
    {"PresentBoxApi",
     "Receive",
     "[3, 10, 7]",
     "present/receive_bulk",
     false,
     true,
     {"present_ids"},
     {},
     [](ApiOutcome* o) {
         managed::New<Vantor::Common::Api::PresentBoxApi>()->Receive(Ids({3, 10, 7}), Recorded(o, &PresentReceiveText),
                                                                     Errors(o));
     },
     &PresentReceiveAnswer},
    {"MissionApi",
     "GetCompleteMission",
     "loading false",
     "mission/get_all",
     false,
     false,
     {},
     {},
     [](ApiOutcome* o) {
         // Passes false for loading, as the argument text says. This row and GetQuestBattleFinish
         // are the two whose second flag is false.
         managed::New<Vantor::Common::Api::MissionApi>()->GetCompleteMission(Recorded(o, &MissionStateText), Errors(o),
                                                                             false);
     },
     &MissionStateAnswer},
    {"MissionApi",
     "GetReward",
     "5, \"free\"",
     "mission/receive",
     false,
     true,
     {"type", "ids"},
     {},
     [](ApiOutcome* o) {
         // A single id, yet the row's name is the plural "ids", as for GetRewards below. Both
         // methods share one path, and the order of their names differs: type first here, ids
         // first there.
         managed::New<Vantor::Common::Api::MissionApi>()->GetReward(5, Text("free"), Recorded(o, &MissionReceiveText),
                                                                    Errors(o));
     },
     &MissionReceiveAnswer},
    {"MissionApi",
     "GetRewards",
     "[5, 6], \"period\"",
     "mission/receive",
     false,
     true,
     {"ids", "type"},
     {},
     [](ApiOutcome* o) {
         // Sends two ids but shares the single-id answer, so the text is "received 5" here too and
         // says nothing about id 6.
         managed::New<Vantor::Common::Api::MissionApi>()->GetRewards(Ids({5, 6}), Text("period"),
                                                                     Recorded(o, &MissionReceiveText), Errors(o));
     },
     &MissionReceiveAnswer},
    {"LoginBonusApi",
     "Receive",
     "",
     "login_bonus/receive",
     false,
     true,
     {},
     {},
     [](ApiOutcome* o) {
         managed::New<Vantor::Common::Api::LoginBonusApi>()->Receive(Recorded(o, &LoginBonusText), Errors(o));
     },
     &LoginBonusAnswer},
    {"ResourceApi",
     "GetItemList",
     "",
     "item/list",
     false,
     true,
     {},
     {},
     [](ApiOutcome* o) {
         managed::New<Vantor::Common::Api::ResourceApi>()->GetItemList(Recorded(o, &ItemListText), Errors(o));
     },
     &ItemListAnswer},
    {"ShopApi",
     "ContentPurchase",
     "7",
     "shop/purchase",
     false,
     true,
     {"product_id"},
     {},
     [](ApiOutcome* o) {
         managed::New<Vantor::Common::Api::ShopApi>()->ContentPurchase(7, Recorded(o, &PlayerText), Errors(o));
     },
     &PlayerAnswer},
    {"ShopApi",
     "PurchaseMaxCharacter",
     "",
     "shop/purchase_max_character",
     false,
     true,
     {},
     {},
     [](ApiOutcome* o) {
         managed::New<Vantor::Common::Api::ShopApi>()->PurchaseMaxCharacter(Recorded(o, &MaxCharacterText), Errors(o));
     },
     &MaxCharacterAnswer},
    {"ShopApi",
     "PurchaseMaxCharacter",
     "teams",
     "shop/purchase_max_character",
     false,
     true,
     {"teams"},
     {},
     [](ApiOutcome* o) {
         // The same method and path as the row above, with an edited team list added after the
         // callbacks. That argument alone adds the name "teams"; the answer is shared, so both
         // rows read "max 105".
         managed::New<Vantor::Common::Api::ShopApi>()->PurchaseMaxCharacter(Recorded(o, &MaxCharacterText), Errors(o),
                                                                            NoTeams());
     },
     &MaxCharacterAnswer},
    {"ShopApi",
     "PurchaseMaxTeam",
     "",
     "shop/purchase_max_team",
     false,
     true,
     {},
     {},
     [](ApiOutcome* o) {
         managed::New<Vantor::Common::Api::ShopApi>()->PurchaseMaxTeam(Recorded(o, &MaxTeamText), Errors(o));
     },
     &MaxTeamAnswer},
    {"ShopApi",
     "PurchaseMaxTeam",
     "teams",
     "shop/purchase_max_team",
     false,
     true,
     {"teams"},
     {},
     [](ApiOutcome* o) {
         // Follows the PurchaseMaxCharacter pair: the optional request adds "teams", and both rows
         // read "max 6".
         managed::New<Vantor::Common::Api::ShopApi>()->PurchaseMaxTeam(Recorded(o, &MaxTeamText), Errors(o), NoTeams());
     },
     &MaxTeamAnswer},
    {"ShopApi",
     "PurchaseExpUpItem",
     "3",
     "shop/purchase_exp_up_item",
     false,
     true,
     {"immediately_item_id"},
     {},
     [](ApiOutcome* o) {
         // The argument 3 is listed under the name immediately_item_id, unlike ContentPurchase,
         // whose id is listed as product_id.
         managed::New<Vantor::Common::Api::ShopApi>()->PurchaseExpUpItem(3, Recorded(o, &TimeBuffText), Errors(o));
     },
     &ExpUpAnswer},
    {"BillingApi",
     "AppleFeatureDelivery",
     "\"receipt-1\"",
     "apple_feature_delivery/deliver",
     true,
     true,
     {"receipt"},
     {},
     [](ApiOutcome* o) {
         managed::New<Vantor::Common::Api::BillingApi>()->AppleFeatureDelivery(Text("receipt-1"),
                                                                               Recorded(o, &PlayerText), Errors(o));
     },
     &PlayerAnswer},
    {"BillingApi",
     "GooglePlayPrePurchase",
     "\"gold_100\"",
     "google_play/pre_purchase",
     true,
     true,
     {"product_id"},
     {},
     [](ApiOutcome* o) {
         // The describer reads the payload nested in the answer, giving "payload pay-1".
         // AndroidPurchase carries the same "pay-1", so the two billing rows tell one consistent
         // story.
         managed::New<Vantor::Common::Api::BillingApi>()->GooglePlayPrePurchase(
             Text("gold_100"), Recorded(o, &PrePurchaseText), Errors(o));
     },
     &PrePurchaseAnswer},
    {"BillingApi",
     "GooglePlayPurchaseFinished",
     "Android purchase",
     "google_play/purchase_finished",
     true,
     true,
     {"signed_data", "base64_signature", "order_id", "package_name", "sku", "purchase_state", "purchase_time",
      "purchase_token", "payload"},
     {},
     [](ApiOutcome* o) {
         // One object supplies all nine names in the list. The product appears there as "sku", not
         // as the product_id of the pre-purchase row.
         managed::New<Vantor::Common::Api::BillingApi>()->GooglePlayPurchaseFinished(
             AndroidPurchase(), Recorded(o, &PlayerText), Errors(o));
     },
     &PlayerAnswer},
    {"GachaApi",
     "GachaPlay",
     "gacha 1",
     "gacha/play",
     false,
     true,
     {"gacha_id"},
     {},
     [](ApiOutcome* o) {
         // The gacha's id goes to the constructor, not to GachaPlay, so an API object stands for
         // one gacha.
         managed::New<Vantor::Common::Api::GachaApi>(1)->GachaPlay(Recorded(o, &GachaText), Errors(o));
     },
     &GachaAnswer},
    {"WalletHistoryApi",
     "GetWalletAmount",
     "",
     "wallet_history/get_wallet_amount",
     false,
     true,
     {},
     {},
     [](ApiOutcome* o) {
         managed::New<Vantor::Common::Api::WalletHistoryApi>()->GetWalletAmount(Recorded(o, &WalletText), Errors(o));
     },
     &WalletAmountAnswer},
    {"WalletHistoryApi",
     "GetChargeHistory",
     "2",
     "wallet_history/get_charge_history",
     false,
     true,
     {"page"},
     {},
     [](ApiOutcome* o) {
         // Page 2 is sent and the shared answer is also page 2, so this row's text matches its
         // request; the two history rows below get the same "page 2/3" for other pages.
         managed::New<Vantor::Common::Api::WalletHistoryApi>()->GetChargeHistory(2, Recorded(o, &WalletText),
                                                                                 Errors(o));
     },
     &WalletHistoryAnswer},
    {"WalletHistoryApi",
     "GetUseGoldHistory",
     "0",
     "wallet_history/get_use_gold_history",
     false,
     true,
     {},
     {},
     [](ApiOutcome* o) {
         // Page 0 is the edge case: the row lists no names at all, where pages 1 and 2 in the
         // neighbouring rows list "page".
         managed::New<Vantor::Common::Api::WalletHistoryApi>()->GetUseGoldHistory(0, Recorded(o, &WalletText),
                                                                                  Errors(o));
     },
     &WalletHistoryAnswer},
    {"WalletHistoryApi",
     "GetUseCoinHistory",
     "1",
     "wallet_history/get_use_coin_history",
     false,
     true,
     {"page"},
     {},
     [](ApiOutcome* o) {
         // Page 1 is listed as "page", so together with the row above it marks the boundary
         // between a page that is left out and one that is sent.
         managed::New<Vantor::Common::Api::WalletHistoryApi>()->GetUseCoinHistory(1, Recorded(o, &WalletText),
                                                                                  Errors(o));
     },
     &WalletHistoryAnswer},
    {"CharacterApi",
     "GetCharacterList",
     "",
     "character/get_all",
     false,
     true,
     {},
     {},
     [](ApiOutcome* o) {
         managed::New<Vantor::Common::Api::CharacterApi>()->GetCharacterList(Recorded(o, &CharacterListText),
                                                                             Errors(o));
     },
     &CharacterListAnswer},
    {"BookApi",
     "GetCharacterBookState",
     "",
     "character_book/get_all_to_update",
     false,
     true,
     {},
     {},
     [](ApiOutcome* o) {
         managed::New<Vantor::Common::Api::BookApi>()->GetCharacterBookState(Recorded(o, &BookText), Errors(o));
     },
     &BookAnswer},
    {"CharacterLinkApi",
     "RequestApplyLink",
     "7, [3, 4]",
     "character_link/apply_link",
     false,
     true,
     {"linked_character_ids", "character_id"},
     {},
     [](ApiOutcome* o) {
         // The name list puts the linked ids before the character, the reverse of the argument
         // order.
         managed::New<Vantor::Common::Api::CharacterLinkApi>()->RequestApplyLink(7, IntIdList({3, 4}),
                                                                                 Recorded(o, &LinkText), Errors(o));
     },
     &LinkAnswer7},
    {"CharacterLinkApi",
     "RequestApplyLink",
     "7, []",
     "character_link/apply_link",
     false,
     true,
     {"linked_character_ids", "character_id"},
     {},
     [](ApiOutcome* o) {
         // An empty list of links still has linked_character_ids among the names, so the field is
         // not left out when nothing is linked.
         managed::New<Vantor::Common::Api::CharacterLinkApi>()->RequestApplyLink(7, IntIdList({}),
                                                                                 Recorded(o, &LinkText), Errors(o));
     },
     &LinkAnswer7},
    {"LimitBreakApi",
     "RequestExecute",
     "7, [3, 4]",
     "limit_break/execute",
     false,
     true,
     {"base_character_id", "material_character_ids"},
     {},
     [](ApiOutcome* o) {
         managed::New<Vantor::Common::Api::LimitBreakApi>()->RequestExecute(7, IntIdList({3, 4}),
                                                                            Recorded(o, &LimitBreakText), Errors(o));
     },
     &LimitBreakAnswer},
    {"SoulPieceApi",
     "GetSoulPieceNode",
     "7",
     "soul_piece/index",
     false,
     true,
     {"player_character_id"},
     {},
     [](ApiOutcome* o) {
         managed::New<Vantor::Common::Api::SoulPieceApi>()->GetSoulPieceNode(7, Recorded(o, &SoulBoardText), Errors(o));
     },
     &SoulBoardAnswer},
    {"SoulPieceApi",
     "UpdateNode",
     "7, 12, \"GOLD\", [2, 3]",
     "soul_piece/update",
     false,
     true,
     {"player_character_id", "node_id", "unlock_consume_type", "level"},
     {},
     [](ApiOutcome* o) {
         // The overload taking a list of levels. The row below passes a plain 2 instead, and both
         // list the same four names, with "level" in the singular.
         managed::New<Vantor::Common::Api::SoulPieceApi>()->UpdateNode(7, 12, Text("GOLD"), IntIdList({2, 3}),
                                                                       Recorded(o, &SoulUpdateText), Errors(o));
     },
     &SoulUpdateAnswer},
    {"SoulPieceApi",
     "UpdateNode",
     "7, 12, \"COIN\", 2",
     "soul_piece/update",
     false,
     true,
     {"player_character_id", "node_id", "unlock_consume_type", "level"},
     {},
     [](ApiOutcome* o) {
         managed::New<Vantor::Common::Api::SoulPieceApi>()->UpdateNode(7, 12, Text("COIN"), 2,
                                                                       Recorded(o, &SoulUpdateText), Errors(o));
     },
     &SoulUpdateAnswer},
    {"SoulPieceApi",
     "UpdateSpecialNode",
     "7, [101, 102], [2, 1]",
     "soul_piece/use_special_soul_piece",
     false,
     true,
     {"player_character_id", "m_item_ids", "quantities"},
     {},
     [](ApiOutcome* o) {
         // The two lists have equal length, with 101 and 102 beside the quantities 2 and 1. No
         // error callback is passed, unlike the other rows, so a failure of this call adds nothing
         // to errorCodes through Errors.
         managed::New<Vantor::Common::Api::SoulPieceApi>()->UpdateSpecialNode(7, IntIdList({101, 102}),
                                                                              IntIdList({2, 1}), SpecialSuccess(o));
     },
     &SpecialAnswer},
    {"TeamApi",
     "GetTeamList",
     "",
     "team/get_all",
     false,
     true,
     {},
     {},
     [](ApiOutcome* o) {
         managed::New<Vantor::Common::Api::TeamApi>()->GetTeamList(Recorded(o, &TeamListText), Errors(o));
     },
     &TeamListAnswer},
    {"TeamApi",
     "UpdateTeamList",
     "no teams, main 1",
     "team/update_teams",
     false,
     true,
     {"json"},
     {},
     [](ApiOutcome* o) {
         // Built here rather than with NoTeams, because this row needs 1 as the second argument.
         // The whole edit is listed under the single name "json".
         auto* edited =
             managed::New<Vantor::Model::TeamListRequest>(managed::New<Vantor::Model::TeamListRequest::TeamList>(), 1);
         managed::New<Vantor::Common::Api::TeamApi>()->UpdateTeamList(Recorded(o, &TeamsText), Errors(o), edited);
     },
     &TeamsAnswer},
    {"TeamBattleApi",
     "RequestIndex",
     "",
     "team_battle/index",
     false,
     true,
     {},
     {},
     [](ApiOutcome* o) { managed::New<TeamBattleApi>()->RequestIndex(Recorded(o, &LeagueText), Errors(o)); },
     &LeagueAnswer},
    {"TeamBattleApi",
     "RequestPrepareBattle",
     "",
     "team_battle/prepare_battle",
     false,
     true,
     {},
     {},
     [](ApiOutcome* o) { managed::New<TeamBattleApi>()->RequestPrepareBattle(Recorded(o, &PrepareText), Errors(o)); },
     &PrepareAnswer},
    {"TeamBattleApi",
     "RequestRematching",
     "",
     "team_battle/rematching",
     false,
     true,
     {},
     {},
     [](ApiOutcome* o) { managed::New<TeamBattleApi>()->RequestRematching(Recorded(o, &RematchText), Errors(o)); },
     &RematchAnswer},
    {"TeamBattleApi",
     "RequestPlayBattle",
     "5, teams 5 and 7, 9001, no buffs, false",
     "team_battle/play",
     false,
     true,
     {"team_id", "order", "enemy_player_id", "additional_battle"},
     {},
     [](ApiOutcome* o) {
         // The buff list is empty and the row leaves out "buff_items"; the next row passes 3 and 8
         // and lists it. An empty list here thus differs from RequestApplyLink, where the name
         // stays.
         managed::New<TeamBattleApi>()->RequestPlayBattle(Recorded(o, &PlayText), Errors(o), 5, LeagueTeams(), 9001,
                                                          IntIdList({}), false);
     },
     &PlayAnswer},
    {"TeamBattleApi",
     "RequestPlayBattle",
     "7, teams 5 and 7, 9002, buffs [3, 8], true",
     "team_battle/play",
     false,
     true,
     {"team_id", "order", "enemy_player_id", "additional_battle", "buff_items"},
     {},
     [](ApiOutcome* o) {
         // Besides the buffs, this row changes the team to 7, the enemy to 9002 and the last flag
         // to true, so a value fixed inside the method would differ from one of the two rows.
         managed::New<TeamBattleApi>()->RequestPlayBattle(Recorded(o, &PlayText), Errors(o), 7, LeagueTeams(), 9002,
                                                          IntIdList({3, 8}), true);
     },
     &PlayAnswer},
    {"TeamBattleApi",
     "RequestFinishBattle",
     "55, 12.34, 0",
     "team_battle/finish",
     false,
     true,
     {"battle_id", "result_json"},
     {},
     [](ApiOutcome* o) {
         // Only the battle id has a name of its own; the two numbers have none, which leaves
         // result_json to carry them. FinishAnswer does not depend on what was sent.
         managed::New<TeamBattleApi>()->RequestFinishBattle(Recorded(o, &FinishText), Errors(o), 55, 12.34f, 0.0f);
     },
     &FinishAnswer},
    {"TeamBattleApi",
     "RequestWeeklyRankingPage",
     "4, true",
     "team_battle/weekly_ranking_page",
     false,
     true,
     {"is_self", "league_id"},
     {},
     [](ApiOutcome* o) {
         // League 4 and true are passed in that order, while the names list is_self first.
         managed::New<TeamBattleApi>()->RequestWeeklyRankingPage(Recorded(o, &RankingText), Errors(o), 4, true);
     },
     &RankingAnswer},
    {"TeamBattleApi",
     "RequestTotalRankingPage",
     "false",
     "team_battle/total_ranking_page",
     false,
     true,
     {"is_self"},
     {},
     [](ApiOutcome* o) {
         // The total ranking takes no league, so only is_self is listed, and false here
         // complements the true of the weekly row.
         managed::New<TeamBattleApi>()->RequestTotalRankingPage(Recorded(o, &RankingText), Errors(o), false);
     },
     &RankingAnswer},
    {"QuestBattleApi",
     "GetQuestBattlePlay",
     "quest 1, team 1, level 0, buffs [3, 8], friend 900001, \"Main\", product 5",
     "main_quest/play",
     false,
     true,
     {"quest_id", "team_id", "level", "ap_product_id", "use_buff_items", "follow_friend_id"},
     {},
     [](ApiOutcome* o) {
         // The kind "Main" has no name in the list and shows in the path instead, as main_quest.
         // The finish and continue rows do the same with "Weekly" and "Limited", giving
         // weekly_quest and limited_quest. The other six arguments each have a listed name.
         managed::New<Vantor::Common::Api::QuestBattleApi>()->GetQuestBattlePlay(
             Recorded(o, &QuestPlayText), Errors(o), 1, 1, 0, QuestBuffIds(), 900001, Text("Main"), 5);
     },
     &QuestPlayAnswer},
    {"QuestBattleApi",
     "GetQuestBattleFinish",
     "play log 123, cleared, theater only, \"Weekly\"",
     "weekly_quest/finish",
     false,
     false,
     {"result_json"},
     {},
     [](ApiOutcome* o) {
         // Both object arguments are null, so the result is made from the remaining values alone.
         // Neither the play log id nor the cleared flag has a listed name; result_json is the only
         // one.
         managed::New<Vantor::Common::Api::QuestBattleApi>()->GetQuestBattleFinish(
             Recorded(o, &QuestFinishText), Errors(o), 123, true, nullptr, nullptr, 5.0f, Text("Weekly"), true);
     },
     &QuestFinishAnswer},
    {"QuestBattleApi",
     "RequestContinue",
     "play log 123, \"Limited\"",
     "limited_quest/do_continuation",
     false,
     true,
     {"play_log_id"},
     {},
     [](ApiOutcome* o) {
         // Unlike the finish, the play log id is listed under its own name, and the callbacks come
         // before the id.
         managed::New<Vantor::Common::Api::QuestBattleApi>()->RequestContinue(Recorded(o, &QuestContinueText),
                                                                              Errors(o), 123, Text("Limited"));
     },
     &QuestContinueAnswer},
};
}  // namespace

// The span refers to the static array without copying it, so it stays valid for as long as the
// program runs, and callers see the rows in the order written above.
std::span<const ApiRow> ApiTable() { return kRows; }

}  // namespace gameapitest
