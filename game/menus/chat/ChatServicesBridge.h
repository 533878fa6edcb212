#pragma once
// What the chat controller asks of the rest of the game: the game server's chat-room login and
// logout with the room's credentials in the answer, and the signed-in player's name and id. The
// game's chat requests and user state serve these calls; a test installs its own table instead.
#include <cstdint>

#include "platform/managed/Delegate.h"
#include "platform/managed/ManagedClass.h"

namespace System {
class Action;
class Object;
class String;
}  // namespace System

namespace Vantor::Menus::Chat {

// Receives the room login's answer (the model's login answer when it exists).
class ChatRoomAnswerDelegate : public managed::DelegateOf<void(System::Object*)> {
    MORVA_CLASS("Vantor.Menus.Chat", ChatRoomAnswerDelegate, System::MulticastDelegate)
};

// The room values of a login answer, in the order the IRC client takes them.
enum class ChatRoomValue : int32_t {
    ServerPass,
    Channel,
    ChannelPass,
    AuthBotName,
    LogBotName,
    NewsBotName,
    ChannelNumber
};

struct ChatServicesOperations {
    // "chat/login_chat_room": "specify_room_number" only for a non-empty room number; calls onSuccess
    // with the answer or onError on the main thread, later.
    void (*loginChatRoom)(System::String* roomNumber, ChatRoomAnswerDelegate* onSuccess, System::Action* onError,
                          bool showLoading);
    // "chat/quit_chat_member"; onError on failure, success not looked at.
    void (*logoutChatRoom)(System::Action* onError);
    // A room value of the answer; "" when the answer lacks it.
    System::String* (*answerValue)(System::Object* answer, ChatRoomValue which);
    // The signed-in player; false when there is none.
    bool (*currentPlayer)(System::String** name, int32_t* id);
};

// ops must outlive every use; null returns to the game's requests.
void InstallChatServicesOperations(const ChatServicesOperations* ops);

namespace ChatServices {
// True once the login is on its way (its answer or onError follows).
bool LoginChatRoom(System::String* roomNumber, ChatRoomAnswerDelegate* onSuccess, System::Action* onError,
                   bool showLoading);
void LogoutChatRoom(System::Action* onError);
System::String* AnswerValue(System::Object* answer, ChatRoomValue which);
bool CurrentPlayer(System::String** name, int32_t* id);
}  // namespace ChatServices

}  // namespace Vantor::Menus::Chat
