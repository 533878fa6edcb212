#pragma once
// The chat-room requests: the room login (answering the chat server's credentials) and the notice
// that the player left. Every server error code goes to the caller, never to the central popups.
#include "game/api/BaseApiRequest.h"

namespace Vantor::Model {
class LoginChatRoomResponse;
}

namespace Vantor::Common::Api {

class ChatApi : public BaseApiRequest {
    MORVA_CLASS("Vantor.Common.Api", ChatApi, BaseApiRequest)
  public:
    static constexpr const char* SpecifyRoomNumber = "specify_room_number";

    ChatApi() = default;
    explicit ChatApi(System::String* roomNumber) : specifyRoomNumber(roomNumber) {}

    // The room field only for a non-empty room number; an answer without a room number reaches onError.
    void LoginChatRoom(Pinwale::Action<Model::LoginChatRoomResponse*>* onSuccess, ErrorCallback* onError, bool loading);
    void LogoutChatRoom(ErrorCallback* onError);

    bool BeforeHandleErrorCode(HTTPResponseWrapper* response) override;
    bool HandleErrorCode(HTTPResponseWrapper* response) override;

    System::String* specifyRoomNumber = nullptr;
};

}  // namespace Vantor::Common::Api
