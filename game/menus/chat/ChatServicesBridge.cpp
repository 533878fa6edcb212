/*
 * Serves the chat controller's four requests (room login, logout, reading a login answer, asking
 * for the player) through a table of function pointers. Each request fetches the table afresh from
 * one atomic pointer, so an installed table takes effect from the next call, and null falls back
 * to the game's own functions. Those wrap the caller's delegates to fit ChatApi and read the
 * values out of the login answer.
 */
#include "game/menus/chat/ChatServicesBridge.h"

#include <atomic>

#include "game/api/ChatApi.h"
#include "game/common/User.h"
#include "game/model/ChatSharedContext.h"
#include "game/model/PlayerModel.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/TypeInfo.h"

namespace Vantor::Menus::Chat {
namespace {
using Common::Api::ChatApi;
using Model::LoginChatRoomResponse;

// A null onError stays null instead of becoming a wrapper that would call through it. The HTTP
// response is dropped because the caller's Action takes no argument.
ChatApi::ErrorCallback* ChatFailure(System::Action* onError) {
    if (onError == nullptr) return nullptr;
    return managed::NewDelegate<ChatApi::ErrorCallback>([onError](Common::HTTPResponseWrapper*) { onError->Invoke(); });
}

void GameLoginChatRoom(System::String* roomNumber, ChatRoomAnswerDelegate* onSuccess, System::Action* onError,
                       bool showLoading) {
    // Built even when onSuccess is null, but then null is passed on below, so the lambda never
    // runs with a null delegate.
    auto* answered = managed::NewDelegate<Pinwale::Action<LoginChatRoomResponse*>>(
        [onSuccess](LoginChatRoomResponse* answer) { onSuccess->Invoke(answer); });
    managed::New<ChatApi>(roomNumber)
        ->LoginChatRoom(onSuccess != nullptr ? answered : nullptr, ChatFailure(onError), showLoading);
}

void GameLogoutChatRoom(System::Action* onError) { managed::New<ChatApi>()->LogoutChatRoom(ChatFailure(onError)); }

System::String* GameAnswerValue(System::Object* answer, ChatRoomValue which) {
    // An answer that is null or of another type ends as null here; AnswerValue turns that into "".
    auto* room = managed::As<LoginChatRoomResponse*>(answer);
    if (room == nullptr) return nullptr;
    switch (which) {
        case ChatRoomValue::ServerPass:
            return room->get_ServerPass();
        case ChatRoomValue::Channel:
            return room->get_Channel();
        case ChatRoomValue::ChannelPass:
            return room->get_ChannelPass();
        case ChatRoomValue::AuthBotName:
            return room->get_AuthBotName();
        case ChatRoomValue::LogBotName:
            return room->get_LogBotName();
        case ChatRoomValue::NewsBotName:
            return room->get_NewsBotName();
        case ChatRoomValue::ChannelNumber:
            return room->get_ChannelNumber();
    }
    // Reached only by a value outside the enum; a new ChatRoomValue needs its own case above.
    return nullptr;
}

// On false both outputs are left untouched, so callers must test the result first. On true the
// name is never null: a player without one gets "".
bool GameCurrentPlayer(System::String** name, int32_t* id) {
    Model::PlayerModel* player = Common::User::get_Player();
    if (player == nullptr) return false;
    *name = player->get_Name() != nullptr ? player->get_Name() : System::String::New("");
    *id = player->get_Id();
    return true;
}

const ChatServicesOperations kGameChatServices = {&GameLoginChatRoom, &GameLogoutChatRoom, &GameAnswerValue,
                                                  &GameCurrentPlayer};

std::atomic<const ChatServicesOperations*> s_chatServicesOperations{nullptr};

// The installed table (tests), else the game's requests and user state.
const ChatServicesOperations* ChatServicesTable() {
    // The acquire load pairs with the release store in InstallChatServicesOperations, so a thread
    // that sees the new pointer also sees the table's filled-in entries.
    const ChatServicesOperations* ops = s_chatServicesOperations.load(std::memory_order_acquire);
    return ops != nullptr ? ops : &kGameChatServices;
}
}  // namespace

void InstallChatServicesOperations(const ChatServicesOperations* ops) {
    s_chatServicesOperations.store(ops, std::memory_order_release);
}

namespace ChatServices {
bool LoginChatRoom(System::String* roomNumber, ChatRoomAnswerDelegate* onSuccess, System::Action* onError,
                   bool showLoading) {
    ChatServicesTable()->loginChatRoom(roomNumber, onSuccess, onError, showLoading);
    return true;
}

void LogoutChatRoom(System::Action* onError) { ChatServicesTable()->logoutChatRoom(onError); }

System::String* AnswerValue(System::Object* answer, ChatRoomValue which) {
    System::String* value = ChatServicesTable()->answerValue(answer, which);
    return value != nullptr ? value : System::String::New("");
}

bool CurrentPlayer(System::String** name, int32_t* id) { return ChatServicesTable()->currentPlayer(name, id); }
}  // namespace ChatServices

MORVA_BIND(ChatRoomAnswerDelegate) {}

}  // namespace Vantor::Menus::Chat
