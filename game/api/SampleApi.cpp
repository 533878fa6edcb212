/*
 * Sends the sample, sell and serial-code requests and hands each answer to the caller as a typed
 * record. Each request method builds its success delegate first, passes it with the wrapped error
 * callback to CreateApiRequest, adds any body fields and calls Send last. The sample and
 * serial-code answers go through ApiSuccess with no update step, while the sell answer has a
 * delegate of its own that also writes to the shared User. The binding blocks at the end register
 * the methods with the managed layer.
 */
#include "game/api/SampleApi.h"

#include <string>

#include "framework/network/HTTPRequest.h"
#include "game/api/ApiCall.h"
#include "game/api/JsonReader.h"
#include "game/common/User.h"
#include "game/model/CharacterModel.h"
#include "game/model/ItemModel.h"
#include "game/model/PlayerModel.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"

namespace Vantor::Common::Api {
namespace {
using Model::SellResponse;
using Model::SellType;

// Body fields are text, so numbers are turned into decimal here: 250 becomes "250" and -1 becomes
// "-1". An int32_t argument widens to 64 bits without loss.
System::String* DecimalText(int64_t value) { return System::String::New(std::to_string(value)); }
}  // namespace

void SampleApi::GetSampleInfo(Pinwale::Action<Model::SampleInfoResponse*>* onSuccessCallback,
                              ErrorCallback* onErrorCallback) {
    SuccessCallback* success =
        ApiSuccess<Model::SampleInfoResponse>(logger, onSuccessCallback, onErrorCallback, &ParseSampleInfo);
    CreateApiRequest(MORVA_LITERAL(SamplePath), success, ApiError(onErrorCallback), true, 3, false, true)->Send();
}

// Each getter is given a fallback, 0 or an empty string, so the caller cannot tell a fallback from
// a real 0 or empty text.
Model::SampleInfoResponse* SampleApi::ParseSampleInfo(JsonReader* json) {
    auto* info = managed::New<Model::SampleInfoResponse>();
    info->set_Id(json->GetInt(MORVA_LITERAL("id"), 0));
    info->set_PlayerId(json->GetInt(MORVA_LITERAL("player_id"), 0));
    info->set_Title(json->GetString(MORVA_LITERAL("title"), System::String::Empty()));
    info->set_Description(json->GetString(MORVA_LITERAL("description"), System::String::Empty()));
    return info;
}

void SellApi::RequestExecute(SellType sellType, IdList* sellIds, int32_t amount,
                             Pinwale::Action<SellResponse*>* onSuccessCallback, ErrorCallback* onErrorCallback) {
    // The answer is read by the sold kind, so the builder and the update close over it.
    Pinwale::ILogger* log = logger;
    auto* success = managed::NewDelegate<SuccessCallback>(
        [log, sellType, onSuccessCallback, onErrorCallback](System::String* text) {
            // Without a success callback the delegate ends here: the answer is neither parsed nor
            // applied to User.
            if (onSuccessCallback == nullptr) return;
            SellResponse* record = nullptr;
            // Only the parsing is guarded. An exception from the caller's own callback below is
            // therefore not reported as an invalid response.
            System::Exception* failure = managed::CatchManaged(
                [&] { record = SellResponse::CreateFromJson(ApiCallDetail::ReaderOver(text), sellType); });
            if (failure != nullptr) {
                ApiCallDetail::ReportInvalidResponse(log, onErrorCallback, failure);
                return;
            }
            // The sell kind picks the one list to replace; for another kind both lists stay as
            // they are and only the player is updated.
            if (sellType == SellType::SoulPieces) User::set_Items(record->get_Items());
            if (sellType == SellType::Characters) User::set_Characters(record->get_Characters());
            User::UpdatePlayer(record->get_Player());
            onSuccessCallback->Invoke(record);
        });
    Pinwale::Network::HTTPRequest* request =
        CreateApiRequest(MORVA_LITERAL("resource/sell"), success, ApiError(onErrorCallback), true, 3, false, true);
    // Ids are joined with commas and no trailing one: {4, 7, 9} gives "4,7,9". A null or empty
    // list gives an empty string, and the ids field is still sent.
    std::string ids;
    for (int32_t i = 0; sellIds != nullptr && i < sellIds->Count(); ++i) {
        if (i > 0) ids += ',';
        ids += std::to_string((*sellIds)[i]);
    }
    request->AddBody(MORVA_LITERAL("type"), DecimalText(int32_t(sellType)));
    request->AddBody(MORVA_LITERAL("ids"), System::String::New(ids));
    request->AddBody(MORVA_LITERAL("amount"), DecimalText(amount));
    request->Send();
}

void SerialCodeApi::Register(Pinwale::Action<Model::SerialCodeRegisterResponse*>* onSuccessCallback,
                             ErrorCallback* onErrorCallback) {
    SuccessCallback* success = ApiSuccess<Model::SerialCodeRegisterResponse>(
        logger, onSuccessCallback, onErrorCallback, &Model::SerialCodeRegisterResponse::CreateFromJson);
    Pinwale::Network::HTTPRequest* request = CreateApiRequest(MORVA_LITERAL("serial_code/register"), success,
                                                              ApiError(onErrorCallback), true, 3, false, true);
    // Both values come from Ctor; a default-constructed object sends campaign id 0 and an empty
    // serial.
    request->AddBody(MORVA_LITERAL("campaign_id"), DecimalText(campaignId_));
    request->AddBody(MORVA_LITERAL("serial_code"), serial_ != nullptr ? serial_ : System::String::Empty());
    request->Send();
}

MORVA_BIND(SampleApi) {
    MORVA_METHOD(GetSampleInfo).Params("onSuccess, onError");
    MORVA_METHOD(ParseSampleInfo).Params("json");
}

MORVA_BIND(SellApi) { MORVA_METHOD(RequestExecute).Params("sellType, sellIds, amount, onSuccess, onError"); }

MORVA_BIND(SerialCodeApi) {
    MORVA_CTOR().Params("campaignId, serial");
    MORVA_METHOD(Register).Params("onSuccess, onError");
}

}  // namespace Vantor::Common::Api
