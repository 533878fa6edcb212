/*
 * Sends the shop purchases and the store's payment data to the server, and carries the answers
 * back into the shared User. Most methods pair a CreateFromJson reader with an update function
 * through ApiSuccessApplied, then create the request, fill its body and send it.
 * GooglePlayPrePurchase differs: it parses in its own delegate and changes nothing in User. Server
 * error codes come back through the virtual handlers, where ShopApi deals with the quantity popup
 * and BillingApi decides whether the caller's error callback hears of the failure.
 */
#include "game/api/ShopApi.h"

#include <string>

#include "framework/billing/BillingRecords.h"
#include "framework/core/logging/DebugFacade.h"
#include "framework/network/HTTPRequest.h"
#include "game/api/ApiCall.h"
#include "game/api/ApiErrorHandler.h"
#include "game/api/JsonReader.h"
#include "game/common/QuantityConfirmPopup.h"
#include "game/common/SimpleRequest.h"
#include "game/common/User.h"
#include "game/model/PlayerModel.h"
#include "game/model/ShopModels.h"
#include "game/model/TeamModel.h"
#include "game/model/TimeBuffItemModel.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"

namespace Vantor::Common::Api {
namespace {
using Pinwale::Network::HTTPRequest;

// Takes 64 bits so that ids and the wider purchase values share one helper; 3000000000, too big
// for int32_t, still becomes "3000000000".
System::String* ShopDecimal(int64_t value) { return System::String::New(std::to_string(value)); }

// A template because the answer records are separate classes; a record type used here only needs a
// get_Player that User::UpdatePlayer accepts.
template <class Record>
void UpdateRecordPlayer(Record* record) {
    User::UpdatePlayer(record->get_Player());
}

// Null teams leave the field out of the body altogether, which is how the overloads without teams
// send a plain purchase.
void AddTeams(HTTPRequest* request, Model::TeamListRequest* teams) {
    if (teams != nullptr) request->AddBody(MORVA_LITERAL("teams"), teams->ToJsonString());
}

// A team-slot purchase always answers the player it charged; without one the answer is malformed.
Model::TeamListResponse* ReadTeamPurchase(JsonReader* json) {
    Model::TeamListResponse* record = Model::TeamListResponse::CreateFromJson(json);
    // Raising here means a record without a player is never returned, so UpdateRecordPlayer cannot
    // pass a null player on to User for a team purchase.
    if (record->get_Player() == nullptr)
        managed::RaiseException("System", "FormatException", "Key \"player\": no object");
    return record;
}

// Turns null into an empty string so that the field is still present in the body. Text that is
// already empty passes through unchanged.
System::String* OrEmpty(System::String* text) { return text != nullptr ? text : System::String::Empty(); }
}  // namespace

// --- ShopApi ---

void ShopApi::ContentPurchase(int32_t contentId, PlayerCallback* onSuccessCallback, ErrorCallback* onErrorCallback) {
    // The reader builds the record and the update function takes the player out of it; both are
    // passed as plain function pointers, so neither depends on this object.
    SuccessCallback* success = ApiSuccessApplied<Model::PlayerResponse>(
        logger, onSuccessCallback, onErrorCallback, &Model::PlayerResponse::CreateFromJson, &UpdateRecordPlayer);
    HTTPRequest* request =
        CreateApiRequest(MORVA_LITERAL("shop/purchase"), success, ApiError(onErrorCallback), true, 3, false, true);
    request->AddBody(MORVA_LITERAL(ApiParamStr), ShopDecimal(contentId));
    request->Send();
}

// The short form forwards null teams, so both overloads share one request and one way of reading
// the answer.
void ShopApi::PurchaseMaxCharacter(MaxCharacterCallback* onSuccessCallback, ErrorCallback* onErrorCallback) {
    PurchaseMaxCharacter(onSuccessCallback, onErrorCallback, nullptr);
}

void ShopApi::PurchaseMaxCharacter(MaxCharacterCallback* onSuccessCallback, ErrorCallback* onErrorCallback,
                                   Model::TeamListRequest* teams) {
    SuccessCallback* success = ApiSuccessApplied<Model::PurchaseMaxCharacterResponse>(
        logger, onSuccessCallback, onErrorCallback, &Model::PurchaseMaxCharacterResponse::CreateFromJson,
        &UpdateRecordPlayer);
    HTTPRequest* request = CreateApiRequest(MORVA_LITERAL("shop/purchase_max_character"), success,
                                            ApiError(onErrorCallback), true, 3, false, true);
    AddTeams(request, teams);
    request->Send();
}

void ShopApi::PurchaseMaxTeam(TeamListCallback* onSuccessCallback, ErrorCallback* onErrorCallback) {
    PurchaseMaxTeam(onSuccessCallback, onErrorCallback, nullptr);
}

// Unlike the character purchase, this one reads through ReadTeamPurchase instead of the record's
// own CreateFromJson, which adds the check for a missing player.
void ShopApi::PurchaseMaxTeam(TeamListCallback* onSuccessCallback, ErrorCallback* onErrorCallback,
                              Model::TeamListRequest* teams) {
    SuccessCallback* success = ApiSuccessApplied<Model::TeamListResponse>(logger, onSuccessCallback, onErrorCallback,
                                                                          &ReadTeamPurchase, &UpdateRecordPlayer);
    HTTPRequest* request = CreateApiRequest(MORVA_LITERAL("shop/purchase_max_team"), success, ApiError(onErrorCallback),
                                            true, 3, false, true);
    AddTeams(request, teams);
    request->Send();
}

// The server answers with a player and a boost together. The method adapts the caller's callback
// to take the boost alone and has the update step store both parts in User.
void ShopApi::PurchaseExpUpItem(int32_t immediatelyItemId, TimeBuffCallback* onSuccessCallback,
                                ErrorCallback* onErrorCallback) {
    // The caller hears the running boost, not the whole answer.
    auto* heard = onSuccessCallback == nullptr
                      ? nullptr
                      : managed::NewDelegate<Pinwale::Action<Model::PurchaseExpUpResponseItem*>>(
                            [onSuccessCallback](Model::PurchaseExpUpResponseItem* record) {
                                onSuccessCallback->Invoke(record->get_TimeBuffItem());
                            });
    // A null callback is passed on as null rather than wrapped, because the wrapper would call
    // Invoke through a null pointer. The delegate type must match the full record that the reader
    // produces.
    SuccessCallback* success = ApiSuccessApplied<Model::PurchaseExpUpResponseItem>(
        logger, heard, onErrorCallback, &Model::PurchaseExpUpResponseItem::CreateFromJson,
        [](Model::PurchaseExpUpResponseItem* record) {
            // Player and boost come from the same answer and are stored together, so a change to
            // one of these lines should keep User consistent with the other.
            User::UpdatePlayer(record->get_Player());
            User::set_UsingExpUpItem(record->get_TimeBuffItem());
        });
    HTTPRequest* request = CreateApiRequest(MORVA_LITERAL(PurchaseExpUpItemPath), success, ApiError(onErrorCallback),
                                            true, 3, false, true);
    request->AddBody(MORVA_LITERAL(ExpUpItemParamStr), ShopDecimal(immediatelyItemId));
    request->Send();
}

bool ShopApi::BeforeHandleErrorCode(HTTPResponseWrapper* response) {
    // The base step runs first because its result decides whether the popup closes. That result is
    // returned unchanged, so this override adds a side effect but never alters how the error is
    // routed.
    const bool handled = BaseApiRequest::BeforeHandleErrorCode(response);
    if (handled) QuantityConfirmPopup::get_Instance()->Close();
    return handled;
}

bool ShopApi::HandleErrorCode(HTTPResponseWrapper* response) {
    const int32_t code = response->get_ErrorCode();
    // Only these two codes are taken here: 5900 closes the popup, shows the message and returns
    // true, while 5901 falls through to the base handler.
    if (code == 5900 || code == 5902) {  // the product's sale ended; the boost's time is over
        // The quantity popup is closed before the error popup opens, so the message does not
        // appear over a purchase dialog that no longer applies.
        QuantityConfirmPopup::get_Instance()->Close();
        OpenCommonPopup(MORVA_LITERAL("ui_error"), response->get_ErrorDictkey());
        return true;
    }
    return BaseApiRequest::HandleErrorCode(response);
}

// --- BillingApi ---
// Receipts, signed data, signatures, tokens and payloads are credentials of a payment: they go into the
// signed request only, never into a log line.

void BillingApi::AppleFeatureDelivery(System::String* receipt, PlayerCallback* onSuccessCallback,
                                      ErrorCallback* onErrorCallback) {
    SuccessCallback* success = ApiSuccessApplied<Model::PlayerResponse>(
        logger, onSuccessCallback, onErrorCallback, &Model::PlayerResponse::CreateFromJson, &UpdateRecordPlayer);
    HTTPRequest* request = CreateApiRequest(MORVA_LITERAL("apple_feature_delivery/deliver"), success,
                                            ApiError(onErrorCallback), true, 3, true, true);
    // A null receipt is sent as an empty field, leaving the refusal to the server rather than
    // failing on the device.
    request->AddBody(MORVA_LITERAL(Receipt), OrEmpty(receipt));
    request->Send();
}

void BillingApi::GooglePlayPrePurchase(System::String* productId, PrePurchaseCallback* onSuccessCallback,
                                       ErrorCallback* onErrorCallback) {
    // The logger is copied to a local so that the delegate captures the pointer by value and not
    // this object.
    Pinwale::ILogger* log = logger;
    auto* success =
        managed::NewDelegate<SuccessCallback>([log, onSuccessCallback, onErrorCallback](System::String* text) {
            ::Debug::Log(text);
            Model::GooglePlayPrePurchaseResponse* record = nullptr;
            // Parsing runs even when no success callback was given, so a malformed answer still
            // reaches the error callback. Only the final call depends on the callback being there.
            System::Exception* failure = managed::CatchManaged([&] {
                record = Model::GooglePlayPrePurchaseResponse::CreateFromJson(ApiCallDetail::ReaderOver(text));
            });
            if (failure != nullptr) {
                ApiCallDetail::ReportInvalidResponse(log, onErrorCallback, failure);
                return;
            }
            if (onSuccessCallback != nullptr) onSuccessCallback->Invoke(record);
        });
    HTTPRequest* request = CreateApiRequest(MORVA_LITERAL("google_play/pre_purchase"), success,
                                            ApiError(onErrorCallback), true, 3, true, true);
    request->AddBody(MORVA_LITERAL(ProductId), OrEmpty(productId));
    request->Send();
}

void BillingApi::GooglePlayPurchaseFinished(Pinwale::Billing::PurchasedProduct* purchase,
                                            PlayerCallback* onSuccessCallback, ErrorCallback* onErrorCallback) {
    // The check comes before any request is created, because every field below is read through
    // this pointer.
    if (purchase == nullptr) managed::ThrowNew<System::ArgumentNullException>("purchase");
    SuccessCallback* success = ApiSuccessApplied<Model::PlayerResponse>(
        logger, onSuccessCallback, onErrorCallback, &Model::PlayerResponse::CreateFromJson, &UpdateRecordPlayer);
    HTTPRequest* request = CreateApiRequest(MORVA_LITERAL("google_play/purchase_finished"), success,
                                            ApiError(onErrorCallback), true, 3, true, true);
    // Empty signed data leaves its field out and logs an error, while the other texts go through
    // OrEmpty and are sent even when empty. The request is sent in both cases.
    if (System::String::IsNullOrEmpty(purchase->get_SignedData())) {
        ::Debug::LogError(MORVA_LITERAL("signed_data is null"));
    } else {
        request->AddBody(MORVA_LITERAL(SignedData), purchase->get_SignedData());
    }
    request->AddBody(MORVA_LITERAL(Signature), OrEmpty(purchase->get_Signature()));
    request->AddBody(MORVA_LITERAL(OrderId), OrEmpty(purchase->get_OrderId()));
    request->AddBody(MORVA_LITERAL(PackageName), OrEmpty(purchase->get_PackageName()));
    // The sku field is filled from the product's Id; there is no separate sku getter in use here.
    request->AddBody(MORVA_LITERAL(Sku), OrEmpty(purchase->get_Id()));
    request->AddBody(MORVA_LITERAL(PurchaseState), ShopDecimal(purchase->get_PurchaseState()));
    request->AddBody(MORVA_LITERAL(PurchaseTime), ShopDecimal(purchase->get_PurchaseTime()));
    request->AddBody(MORVA_LITERAL(PurchaseToken), OrEmpty(purchase->get_PurchaseToken()));
    request->AddBody(MORVA_LITERAL(Payload), OrEmpty(purchase->get_Payload()));
    request->Send();
}

bool BillingApi::HandleErrorCode(HTTPResponseWrapper* response) {
    // The range is inclusive at both ends: 5601, 5602 and 5603 open a popup and return false,
    // while 5600 and 5604 return true without showing anything.
    const int32_t code = response->get_ErrorCode();
    // The delivery refusals show the server's message and then reach the caller's error callback, so the
    // purchase ends as failed and its transaction stays open; the shared step would take them as handled
    // (a second popup over the first, and the gold popup waiting for good under its indicator).
    if (code >= 5601 && code <= 5603) {
        OpenCommonPopup(System::String::Empty(), response->get_ErrorDictkey());
        return false;
    }
    // The base handler is not called, so none of its handling applies to the codes that end here.
    return true;
}

MORVA_BIND(ShopApi) {
    using namespace managed;
    using Teams = Model::TeamListRequest;
    MORVA_METHOD(ContentPurchase).Params("contentId, onSuccess, onError");
    // The overloaded names need their full signature, since the name alone does not say which
    // function is meant. A changed parameter list has to be changed here too.
    MORVA_OVERLOAD(PurchaseMaxCharacter, (void(MaxCharacterCallback*, ErrorCallback*))).Params("onSuccess, onError");
    MORVA_OVERLOAD(PurchaseMaxCharacter, (void(MaxCharacterCallback*, ErrorCallback*, Teams*)))
        .Params("onSuccess, onError, teams");
    MORVA_OVERLOAD(PurchaseMaxTeam, (void(TeamListCallback*, ErrorCallback*))).Params("onSuccess, onError");
    MORVA_OVERLOAD(PurchaseMaxTeam, (void(TeamListCallback*, ErrorCallback*, Teams*)))
        .Params("onSuccess, onError, teams");
    MORVA_METHOD(PurchaseExpUpItem).Params("immediatelyItemId, onSuccess, error");
    // The two handlers are registered as virtual because they override methods of BaseApiRequest.
    MORVA_METHOD(BeforeHandleErrorCode, MethodAttr::Public | MethodAttr::Virtual).Params("response");
    MORVA_METHOD(HandleErrorCode, MethodAttr::Public | MethodAttr::Virtual).Params("response");
}

MORVA_BIND(BillingApi) {
    using namespace managed;
    // Parameter names are given as one string in the order of the C++ parameters, so reordering a
    // method's parameters means editing its string as well.
    MORVA_METHOD(AppleFeatureDelivery).Params("receipt, onSuccess, onError");
    MORVA_METHOD(GooglePlayPrePurchase).Params("productId, onSuccess, onError");
    MORVA_METHOD(GooglePlayPurchaseFinished).Params("purchase, onSuccess, onError");
    MORVA_METHOD(HandleErrorCode, MethodAttr::Public | MethodAttr::Virtual).Params("response");
}

}  // namespace Vantor::Common::Api
