/*
 * Reads the player's missions and claims their rewards. Each request method wraps the caller's
 * callback in a success delegate, builds the request, adds the body fields it needs and sends it.
 * Claiming one reward and claiming several share the route, the parser and the step that copies
 * the result into the User state, so a change to one of those helpers affects both.
 */
#include "game/api/MissionApi.h"

#include <string>

#include "framework/network/HTTPRequest.h"
#include "game/api/ApiCall.h"
#include "game/api/JsonReader.h"
#include "game/common/User.h"
#include "game/model/MissionResponse.h"
#include "game/model/ReceiveAnswerParts.h"
#include "game/model/RewardContent.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"

namespace Vantor::Common::Api {
namespace {
using Model::MissionReceiveResponse;
using Model::MissionResponse;

// The two lists must exist, since they are counted without a null check, while the player may be
// null. An empty list is skipped because storing it would wipe the characters or items already
// shared.
void ApplyMissionReceive(MissionReceiveResponse* record) {
    if (record->Player != nullptr) Common::User::UpdatePlayer(record->Player);
    if (record->get_Characters()->Count() > 0) Common::User::set_Characters(record->get_Characters());
    if (record->get_Items()->Count() > 0) Common::User::set_Items(record->get_Items());
}

// Joins the ids for the request body: 5, 8 and 13 become "5,8,13", a single id has no comma, and a
// null or empty list gives an empty text.
System::String* MissionIdText(MissionApi::IdList* ids) {
    std::string text;
    for (int32_t i = 0; ids != nullptr && i < ids->Count(); ++i) {
        if (i > 0) text += ',';
        text += std::to_string((*ids)[i]);
    }
    return System::String::New(text);
}
}  // namespace

void MissionApi::GetCompleteMission(Pinwale::Action<MissionResponse*>* onSuccessCallback,
                                    ErrorCallback* onErrorCallback, bool showLoading) {
    SuccessCallback* success =
        ApiSuccess<MissionResponse>(logger, onSuccessCallback, onErrorCallback, &MissionResponse::CreateFromJson);
    CreateApiRequest(MORVA_LITERAL("mission/get_all"), success, ApiError(onErrorCallback), true, 3, false, showLoading)
        ->Send();
}

void MissionApi::GetReward(int64_t id, System::String* type, ReceiveCallback* onSuccessCallback,
                           ErrorCallback* onErrorCallback) {
    SuccessCallback* success = ApiSuccess<MissionReceiveResponse>(logger, onSuccessCallback, onErrorCallback,
                                                                  &ParseReceive, &ApplyMissionReceive);
    Pinwale::Network::HTTPRequest* request =
        CreateApiRequest(MORVA_LITERAL("mission/receive"), success, ApiError(onErrorCallback), true, 3, false, true);
    request->AddBody(MORVA_LITERAL("type"), type);
    // The single id travels in the same "ids" field as a list, so id 7 is sent as "7", just as
    // GetRewards would send a list holding only 7.
    request->AddBody(MORVA_LITERAL("ids"), System::String::New(std::to_string(id)));
    request->Send();
}

void MissionApi::GetRewards(IdList* ids, System::String* type, ReceiveCallback* onSuccessCallback,
                            ErrorCallback* onErrorCallback) {
    SuccessCallback* success = ApiSuccess<MissionReceiveResponse>(logger, onSuccessCallback, onErrorCallback,
                                                                  &ParseReceive, &ApplyMissionReceive);
    Pinwale::Network::HTTPRequest* request =
        CreateApiRequest(MORVA_LITERAL("mission/receive"), success, ApiError(onErrorCallback), true, 3, false, true);
    request->AddBody(MORVA_LITERAL("ids"), MissionIdText(ids));
    request->AddBody(MORVA_LITERAL("type"), type);
    request->Send();
}

MissionReceiveResponse* MissionApi::ParseReceive(JsonReader* reader) {
    auto* response = managed::New<MissionReceiveResponse>();
    // -1 marks an answer without a received id.
    response->ReceivedId = reader->GetInt(MORVA_LITERAL("received_id"), -1);
    // The flag arrives as a number and only 1 counts as set; an absent field reads as 0 and so as
    // false.
    response->set_IsOverflow(reader->GetInt(MORVA_LITERAL("over_flow"), 0) == 1);
    response->Player = Model::ReadAnswerPlayer(reader);
    response->set_Characters(Model::ReadAnswerCharacters(reader));
    response->set_Items(Model::ReadAnswerItems(reader));
    auto* contents = reader->GetJsonReaderList(MORVA_LITERAL("contents"));
    auto* received = managed::New<MissionReceiveResponse::ReceiveList>(contents->Count());
    // CreateFromJson reads one entry of "contents" here, while the answer around it is read by
    // this method. The entries keep the answer's order.
    for (int32_t i = 0; i < contents->Count(); ++i)
        received->Add(MissionReceiveResponse::CreateFromJson((*contents)[i]));
    response->set_ReceiveItems(received);
    return response;
}

MORVA_BIND(MissionApi) {
    MORVA_METHOD(GetCompleteMission).Params("onSuccess, onError, loading");
    MORVA_METHOD(GetReward).Params("id, type, onSuccess, onError");
    MORVA_METHOD(GetRewards).Params("ids, type, onSuccess, onError");
    MORVA_METHOD(ParseReceive).Params("reader");
}

}  // namespace Vantor::Common::Api
