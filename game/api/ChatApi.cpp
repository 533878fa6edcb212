/*
 * Logs the player in to and out of a chat room. Both calls build a signed request through
 * CreateApiRequest and send it at once. The room wanted is not an argument but the field
 * specifyRoomNumber, which has to be set before LoginChatRoom.
 */
#include "game/api/ChatApi.h"

#include "framework/network/HTTPRequest.h"
#include "game/api/ApiCall.h"
#include "game/model/ChatSharedContext.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"

namespace Vantor::Common::Api {
namespace {
// The logout's answer is not looked at; one handler serves every call.
managed::StaticRoot<BaseApiRequest::SuccessCallback> s_ignoreChatLogout{managed::StaticImage::Game};

// The handler captures nothing, so sharing it is enough. The base class still runs its own
// bookkeeping on the logout's answer, since CreateApiRequest puts that step in front.
BaseApiRequest::SuccessCallback* IgnoreChatLogout() {
    if (s_ignoreChatLogout.Get() == nullptr)
        s_ignoreChatLogout = managed::NewDelegate<BaseApiRequest::SuccessCallback>([](System::String*) {});
    return s_ignoreChatLogout.Get();
}
}  // namespace

void ChatApi::LoginChatRoom(Pinwale::Action<Model::LoginChatRoomResponse*>* onSuccessCallback,
                            ErrorCallback* onErrorCallback, bool showLoading) {
    SuccessCallback* success = ApiSuccess<Model::LoginChatRoomResponse>(logger, onSuccessCallback, onErrorCallback,
                                                                        &Model::LoginChatRoomResponse::CreateFromJson);
    Pinwale::Network::HTTPRequest* request = CreateApiRequest(MORVA_LITERAL("chat/login_chat_room"), success,
                                                              ApiError(onErrorCallback), true, 3, false, showLoading);
    // Without a room number the field is left out of the body altogether. The number is not
    // cleared after the login, so a later login on the same object sends it again.
    if (!System::String::IsNullOrEmpty(specifyRoomNumber))
        request->AddBody(MORVA_LITERAL(SpecifyRoomNumber), specifyRoomNumber);
    request->Send();
}

void ChatApi::LogoutChatRoom(ErrorCallback* onErrorCallback) {
    CreateApiRequest(MORVA_LITERAL("chat/quit_chat_member"), IgnoreChatLogout(), ApiError(onErrorCallback), true, 3,
                     false, true)
        ->Send();
}

// The chat shows its own failures: no code is handled centrally.
bool ChatApi::BeforeHandleErrorCode(HTTPResponseWrapper*) { return false; }
// With both hooks returning false, HandleFailure goes on to onError for every error code.
bool ChatApi::HandleErrorCode(HTTPResponseWrapper*) { return false; }

// The overridden hooks are registered again for this class, with the same Virtual attribute as in
// the base.
MORVA_BIND(ChatApi) {
    MORVA_METHOD(LoginChatRoom).Params("onSuccess, onError, loading");
    MORVA_METHOD(LogoutChatRoom).Params("onError");
    MORVA_METHOD(BeforeHandleErrorCode, managed::MethodAttr::Public | managed::MethodAttr::Virtual).Params("response");
    MORVA_METHOD(HandleErrorCode, managed::MethodAttr::Public | managed::MethodAttr::Virtual).Params("response");
    MORVA_FIELD(specifyRoomNumber);
}

}  // namespace Vantor::Common::Api
