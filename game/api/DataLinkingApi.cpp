/*
 * Builds and sends the requests that tie a player to a Game Center, Google Play game services or
 * Facebook account, move a linked account's data, or cut the tie. The public calls share one
 * sequence: CreateRequest prepares the request with its answer parser, a SetUp step adds the
 * account's fields, a transfer also runs SetUpTransferRequest, and Send comes last so that the
 * body is complete. The state kept between these steps and the answer is the transfer flag,
 * written while a transfer is prepared and read by the popup that HandleErrorCode opens for
 * linking errors.
 */
#include "game/api/DataLinkingApi.h"

#include <string>

#include "framework/accounts/AccountValues.h"
#include "framework/network/HTTPRequest.h"
#include "game/api/AesCrypt.h"
#include "game/api/ApiCall.h"
#include "game/api/ApiErrorHandler.h"
#include "game/api/ApiScreens.h"
#include "game/common/CommonPopup.h"
#include "game/common/I18n.h"
#include "game/common/SimpleRequest.h"
#include "game/model/DataLinkModel.h"
#include "game/model/PlayerModel.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Encoding.h"
#include "platform/managed/corlib/ManagedTextTime.h"

namespace Vantor::Common::Api {
namespace {
using Pinwale::Network::HTTPRequest;

// The operation becomes the last path segment: "link_with_facebook" gives
// "data_linking/link_with_facebook".
System::String* LinkPath(const char* operation) {
    return System::String::Concat(MORVA_LITERAL("data_linking/"), System::String::New(operation));
}

System::String* LinkDecimal(int32_t value) { return System::String::New(std::to_string(value)); }

// Turns a missing translation into an empty string, so the popup and its button never receive a
// null text. A null or empty key skips the lookup.
System::String* LinkMessage(System::String* key) {
    if (System::String::IsNullOrEmpty(key)) return System::String::Empty();
    System::String* text = I18n::GetMessage(key, nullptr);
    return text != nullptr ? text : System::String::Empty();
}
}  // namespace

// Wraps the typed callback in a delegate that takes the answer's text and reads it with
// DataLinkingResponse::CreateFromJson. The request is only prepared here; the caller must still
// add its fields and call Send.
HTTPRequest* DataLinkingApi::CreateRequest(System::String* path, LinkCallback* onSuccessCallback,
                                           ErrorCallback* onErrorCallback) {
    SuccessCallback* success = ApiSuccess<Model::DataLinkingResponse>(logger, onSuccessCallback, onErrorCallback,
                                                                      &Model::DataLinkingResponse::CreateFromJson);
    return CreateApiRequest(path, success, onErrorCallback, true, 3, true, true);
}

// The Base64 step lets the binary ciphertext travel as a text field. The server needs the same IV
// to decrypt, so the IV comes from the caller, which also has to send it.
System::String* DataLinkingApi::Encrypt(managed::Array<uint8_t>* iv, System::String* data) {
    Pinwale::Accounts::SessionKey* session = Pinwale::Accounts::SessionKey::Resolve();
    // There is nothing to encrypt with before a session key exists. The exception leaves the link
    // or transfer call before it reaches Send, so no request goes out.
    if (session == nullptr) managed::ThrowNew<System::InvalidOperationException>("session key was not set");
    // Null counts as an empty text, so the encryption runs on zero bytes instead of the encoder
    // being handed a null string.
    managed::Array<uint8_t>* plain = managed::corlib::Managed::GetBytes(
        managed::corlib::Encoding::UTF8(), data != nullptr ? data : System::String::Empty());
    return managed::corlib::Managed::ToBase64String(AesCrypt::Encrypt256(iv, session->ToBytes(), plain));
}

// One header carries the IV for the whole request, so a request has room for one encrypted field:
// a second call would bring another IV for the same header, and the two fields could not both be
// matched to theirs. The SetUp steps keep to this with at most one call per request.
void DataLinkingApi::AddEncrypted(HTTPRequest* request, const char* field, System::String* value) {
    managed::Array<uint8_t>* iv = AesCrypt::CreateIV();
    request->SetHeader(MORVA_LITERAL("X-VECTOR"), managed::corlib::Managed::ToBase64String(iv));
    request->AddBody(System::String::New(field), Encrypt(iv, value));
}

// Here the id itself is the encrypted value. There is no null test as for the other accounts, so
// the field and its IV header are added even for a null id, which is encrypted as empty text.
void DataLinkingApi::SetUpGameCenterRequest(HTTPRequest* request, System::String* gameCenterID) {
    AddEncrypted(request, "apple_game_center_id", gameCenterID);
}

void DataLinkingApi::SetUpGpgsRequest(HTTPRequest* request, System::String* gpgsID, System::String* gpgsPass) {
    request->AddBody(MORVA_LITERAL("gpgs_id"), gpgsID);
    // A null pass leaves out both "gpgs_pass" and the IV header, which the unlink call relies on.
    // An empty pass is not null and is still encrypted and added.
    if (gpgsPass != nullptr) AddEncrypted(request, "gpgs_pass", gpgsPass);
}

void DataLinkingApi::SetUpFacebookRequest(HTTPRequest* request, System::String* facebookID,
                                          System::String* accessToken) {
    request->AddBody(MORVA_LITERAL("facebook_id"), facebookID);
    // Follows the same rule as the Google Play pass: null means no token field and no IV header,
    // while an empty token is still added.
    if (accessToken != nullptr) AddEncrypted(request, "access_token", accessToken);
}

void DataLinkingApi::SetUpTransferRequest(HTTPRequest* request, Model::PlayerModel* deleteUser) {
    // Set before the null test, so a transfer that gives up no player is still marked as one and
    // gets the transfer handling on an error. No method here sets it back to false, so the mark
    // stays with this object.
    transfer = true;
    if (deleteUser == nullptr) return;
    // The three values are sent as decimal text, zeros included: id 1234 with 50 gold and 0 coins
    // adds "1234", "50" and "0".
    request->AddBody(MORVA_LITERAL("delete_user_id"), LinkDecimal(deleteUser->get_Id()));
    request->AddBody(MORVA_LITERAL("delete_gold"), LinkDecimal(deleteUser->get_Gold()));
    request->AddBody(MORVA_LITERAL("delete_coin"), LinkDecimal(deleteUser->get_Coin()));
}

void DataLinkingApi::LinkWithGameCenter(System::String* gameCenterID, LinkCallback* onSuccessCallback,
                                        ErrorCallback* onErrorCallback) {
    HTTPRequest* request = CreateRequest(LinkPath("link_with_game_center"), onSuccessCallback, onErrorCallback);
    SetUpGameCenterRequest(request, gameCenterID);
    request->Send();
}

void DataLinkingApi::TransferWithGameCenter(System::String* gameCenterID, LinkCallback* onSuccessCallback,
                                            ErrorCallback* onErrorCallback, Model::PlayerModel* deleteUser) {
    HTTPRequest* request = CreateRequest(LinkPath("transfer_with_game_center"), onSuccessCallback, onErrorCallback);
    SetUpGameCenterRequest(request, gameCenterID);
    // Has to run before Send, because it completes the body and sets the flag that an error answer
    // is handled by. A null deleteUser adds no fields.
    SetUpTransferRequest(request, deleteUser);
    request->Send();
}

void DataLinkingApi::LinkWithGooglePlayGameServices(System::String* gpgsID, System::String* gpgsPass,
                                                    LinkCallback* onSuccessCallback, ErrorCallback* onErrorCallback) {
    HTTPRequest* request =
        CreateRequest(LinkPath("link_with_google_play_game_services"), onSuccessCallback, onErrorCallback);
    SetUpGpgsRequest(request, gpgsID, gpgsPass);
    request->Send();
}

void DataLinkingApi::TransferWithGooglePlayGameServices(System::String* gpgsID, System::String* gpgsPass,
                                                        LinkCallback* onSuccessCallback, ErrorCallback* onErrorCallback,
                                                        Model::PlayerModel* deleteUser) {
    HTTPRequest* request =
        CreateRequest(LinkPath("transfer_with_google_play_game_services"), onSuccessCallback, onErrorCallback);
    SetUpGpgsRequest(request, gpgsID, gpgsPass);
    SetUpTransferRequest(request, deleteUser);
    request->Send();
}

void DataLinkingApi::UnlinkWithGooglePlayGameServices(System::String* gpgsID, LinkCallback* onSuccessCallback,
                                                      ErrorCallback* onErrorCallback) {
    HTTPRequest* request =
        CreateRequest(LinkPath("unlink_with_google_play_game_services"), onSuccessCallback, onErrorCallback);
    // Unlinking needs just the id; the null pass keeps the encrypted field out, so this call works
    // without a session key.
    SetUpGpgsRequest(request, gpgsID, nullptr);
    request->Send();
}

void DataLinkingApi::LinkWithFacebook(System::String* facebookID, System::String* accessToken,
                                      LinkCallback* onSuccessCallback, ErrorCallback* onErrorCallback) {
    HTTPRequest* request = CreateRequest(LinkPath("link_with_facebook"), onSuccessCallback, onErrorCallback);
    SetUpFacebookRequest(request, facebookID, accessToken);
    request->Send();
}

void DataLinkingApi::TransferWithFacebook(System::String* facebookID, System::String* accessToken,
                                          LinkCallback* onSuccessCallback, ErrorCallback* onErrorCallback,
                                          Model::PlayerModel* deleteUser) {
    HTTPRequest* request = CreateRequest(LinkPath("transfer_with_facebook"), onSuccessCallback, onErrorCallback);
    SetUpFacebookRequest(request, facebookID, accessToken);
    SetUpTransferRequest(request, deleteUser);
    request->Send();
}

void DataLinkingApi::UnlinkWithFacebook(System::String* facebookID, LinkCallback* onSuccessCallback,
                                        ErrorCallback* onErrorCallback) {
    HTTPRequest* request = CreateRequest(LinkPath("unlink_with_facebook"), onSuccessCallback, onErrorCallback);
    SetUpFacebookRequest(request, facebookID, nullptr);
    request->Send();
}

// Shows the linking errors in a popup of its own, with the message the server names by its
// dictionary key. The five codes listed share that popup; any other code takes the base class's
// path, and its result is returned unchanged.
bool DataLinkingApi::HandleErrorCode(HTTPResponseWrapper* response) {
    switch (ApiErrorCode(response->get_ErrorCode())) {
        case ApiErrorCode::DataTransferAccountNotFoundException:
        case ApiErrorCode::DataTransferInvalidDeleteInfoException:
        case ApiErrorCode::DataUnlinkInvalidAccountException:
        case ApiErrorCode::DataLinkNotFoundAccountException:
        case ApiErrorCode::DataLinkAuthenticationFailedException: {
            DataLinkingApi* self = this;
            // Runs when the button is pressed, not when the error arrives, and reads the flag at
            // that moment. The popup is closed first, then a transfer goes on to the Intro scene,
            // while a failed link or unlink leaves the player on the current screen.
            auto* action = managed::NewDelegate<System::Action>([self] {
                CommonPopup::get_Instance()->Close();
                if (self->transfer) ApiScreens::NextScene(Scenes::Intro);
            });
            auto* button =
                managed::New<PopupButton>(LinkMessage(MORVA_LITERAL("ui_ok")), action, ButtonSoundType::None);
            CommonPopup::get_Instance()->Open(System::String::Empty(), LinkMessage(response->get_ErrorDictkey()),
                                              button, false);
            // Reports the code as handled once the popup is open, without waiting for the player
            // to press the button.
            return true;
        }
        default:
            return BaseApiRequest::HandleErrorCode(response);
    }
}

// Registers the methods and the flag by name with the managed binding. The names and parameter
// lists are text that has to be kept in step with the declarations by hand; Encrypt and
// HandleErrorCode state their static and virtual attributes explicitly.
MORVA_BIND(DataLinkingApi) {
    using namespace managed;
    MORVA_METHOD(LinkWithGameCenter).Params("gameCenterID, onSuccess, onError");
    MORVA_METHOD(TransferWithGameCenter).Params("gameCenterID, onSuccess, onError, deleteUser");
    MORVA_METHOD(LinkWithGooglePlayGameServices).Params("gpgsID, gpgsPass, onSuccess, onError");
    MORVA_METHOD(TransferWithGooglePlayGameServices).Params("gpgsID, gpgsPass, onSuccess, onError, deleteUser");
    MORVA_METHOD(UnlinkWithGooglePlayGameServices).Params("gpgsID, onSuccess, onError");
    MORVA_METHOD(LinkWithFacebook).Params("facebookID, accessToken, onSuccess, onError");
    MORVA_METHOD(TransferWithFacebook).Params("facebookID, accessToken, onSuccess, onError, deleteUser");
    MORVA_METHOD(UnlinkWithFacebook).Params("facebookID, onSuccess, onError");
    MORVA_METHOD(CreateRequest).Params("path, onSuccess, onError");
    MORVA_METHOD(Encrypt, MethodAttr::Public | MethodAttr::Static).Params("iv, data");
    MORVA_METHOD(HandleErrorCode, MethodAttr::Public | MethodAttr::Virtual).Params("response");
    MORVA_METHOD(SetUpGameCenterRequest).Params("request, gameCenterID");
    MORVA_METHOD(SetUpGpgsRequest).Params("request, gpgsID, gpgsPass");
    MORVA_METHOD(SetUpFacebookRequest).Params("request, facebookID, accessToken");
    MORVA_METHOD(SetUpTransferRequest).Params("request, deleteUser");
    MORVA_FIELD(transfer);
}

}  // namespace Vantor::Common::Api
