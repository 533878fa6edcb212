#include "testsupport/game-api/ApiTable.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "game/api/DataLinkingApi.h"
#include "game/api/JsonReader.h"
#include "game/api/MainQuestApi.h"
#include "game/common/SimpleRequest.h"
#include "game/model/DataLinkModel.h"
#include "game/model/PlayerModel.h"
#include "game/model/QuestStateResponse.h"
#include "platform/managed/Delegate.h"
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
};
}  // namespace

std::span<const ApiRow> ApiTable() { return kRows; }

}  // namespace gameapitest
