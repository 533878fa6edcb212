#include "testsupport/game-api/ApiTable.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <initializer_list>

#include "framework/billing/BillingRecords.h"
#include "game/api/DataLinkingApi.h"
#include "game/api/GachaApi.h"
#include "game/api/JsonReader.h"
#include "game/api/LoginBonusApi.h"
#include "game/api/MainQuestApi.h"
#include "game/api/MissionApi.h"
#include "game/api/PresentBoxApi.h"
#include "game/api/ShopApi.h"
#include "game/common/SimpleRequest.h"
#include "game/model/DataLinkModel.h"
#include "game/model/EconomyRecords.h"
#include "game/model/GachaModels.h"
#include "game/model/ItemModel.h"
#include "game/model/LoginBonusModels.h"
#include "game/model/MissionResponse.h"
#include "game/model/PlayerModel.h"
#include "game/model/PresentModels.h"
#include "game/model/QuestStateResponse.h"
#include "game/model/ShopModels.h"
#include "game/model/TeamModel.h"
#include "game/model/TimeBuffItemModel.h"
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

System::String* Text(const char* text) { return System::String::New(text); }

LinkCallback* LinkSuccess(ApiOutcome* outcome) {
    return managed::NewDelegate<LinkCallback>([outcome](Vantor::Model::DataLinkingResponse* record) {
        ++outcome->successes;
        outcome->record = record != nullptr && record->get_DestinationPlayer() != nullptr
                              ? "destination " + std::to_string(record->get_DestinationPlayer()->get_Id())
                              : "no destination";
    });
}

ErrorCallback* Errors(ApiOutcome* outcome) {
    return managed::NewDelegate<ErrorCallback>([outcome](Vantor::Common::HTTPResponseWrapper* response) {
        outcome->errorCodes.push_back(response->get_ErrorCode());
    });
}

// The player a transfer gives up: id 31, 500 gold, 20 coins.
Vantor::Model::PlayerModel* GivenUpPlayer() {
    auto* json = managed::New<Vantor::Common::Api::JsonReader>(
        Text(R"({"id":31,"name":"old","gold":500,"coin":20,"opened_guerrilla_quest_event_ids":[]})"));
    return Vantor::Model::PlayerModel::CreateFromJson(json);
}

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
    return managed::NewDelegate<State>([outcome](Vantor::Model::AllQuestStateResponse* record) {
        ++outcome->successes;
        auto* opened = record->eventQuestStateResponse->get_LimitedOpenedQuestIds();
        outcome->record = opened->Count() > 0 ? "limited " + std::to_string(opened->get_Item(0)) : "no limited";
    });
}

// A quest state without sections or friends, so reading it needs no master data.
std::string StateAnswer() {
    return R"({"main":{"mission_complete_rate":{"normal":{},"hard":{},"nightmare":{}},"exp_up_item":{}},)"
           R"("event":{"limited":{"opened_quest_ids":[30]},"guerrilla":{},"weekly":{}}})";
}

// A success callback writing the record's text form through the describer.
template <class Record>
Pinwale::Action<Record*>* Recorded(ApiOutcome* outcome, std::string (*describe)(Record*)) {
    return managed::NewDelegate<Pinwale::Action<Record*>>([outcome, describe](Record* record) {
        ++outcome->successes;
        outcome->record = describe(record);
    });
}

System::Collections::Generic::List<int64_t>* Ids(std::initializer_list<int64_t> ids) {
    auto* list = managed::New<System::Collections::Generic::List<int64_t>>();
    for (int64_t id : ids) list->Add(id);
    return list;
}

std::string PresentListText(Vantor::Model::PresentGetListResponse* r) {
    return "groups " + std::to_string(r->get_PresentDict()->Count());
}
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
std::string TimeBuffText(Vantor::Model::UsedTimeBuffItemModel* r) {
    return std::string("using ") + (r->get_IsEnabled() ? "true" : "false");
}
std::string PrePurchaseText(Vantor::Model::GooglePlayPrePurchaseResponse* r) {
    return "payload " + r->get_Payload()->ToUTF8();
}
std::string GachaText(Vantor::Model::GachaPlayResponse* r) {
    std::string text = "drawn";
    for (int32_t i = 0; i < r->get_ContentIds()->Count(); ++i) text += " " + std::to_string((*r->get_ContentIds())[i]);
    return text;
}
std::string WalletText(Vantor::Model::WalletHistoryListResponse* r) {
    return "page " + std::to_string(r->page) + "/" + std::to_string(r->pageCount);
}

std::string PlayerAnswer() { return R"({"player":{"id":1,"gold":90}})"; }
std::string MaxCharacterAnswer() { return R"({"max_character":105,"player":{"id":1}})"; }
std::string MaxTeamAnswer() { return R"({"max_team":6,"teams":[],"player":{"id":1}})"; }
std::string ExpUpAnswer() { return R"({"player":{"id":1},"expired_at":"2026-12-18T15:30:00+00:00","using_now":true})"; }
std::string PrePurchaseAnswer() { return R"({"process_response":{"developer_payload":"pay-1"}})"; }
std::string GachaAnswer() {
    return R"({"new_content_ids":[113],"characters":[{"id":9,"m_character_id":113}],"player":{"id":1},)"
           R"("items":[],"activity_log_id":0})";
}
std::string WalletAmountAnswer() { return R"({"coin":5,"gold":7})"; }
std::string WalletHistoryAnswer() { return R"({"history":[],"page":2,"page_count":3})"; }

// Edited teams of no team: the request still carries its JSON text.
Vantor::Model::TeamListRequest* NoTeams() {
    return managed::New<Vantor::Model::TeamListRequest>(managed::New<Vantor::Model::TeamListRequest::TeamList>(), 0);
}

// An Android purchase with every field set.
Pinwale::Billing::PurchasedProduct* AndroidPurchase() {
    return managed::New<Pinwale::Billing::PurchasedProduct>(Text("gold_100"), Text("signed-1"), Text("sig-1"),
                                                            Text("order-1"), Text("com.example.game"),
                                                            int64_t{1700000000123}, 0, Text("token-1"), Text("pay-1"));
}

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
         managed::New<Vantor::Common::Api::WalletHistoryApi>()->GetUseCoinHistory(1, Recorded(o, &WalletText),
                                                                                  Errors(o));
     },
     &WalletHistoryAnswer},
};
}  // namespace

std::span<const ApiRow> ApiTable() { return kRows; }

}  // namespace gameapitest
