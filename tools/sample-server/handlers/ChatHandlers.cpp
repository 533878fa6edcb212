// The chat rooms of the game server: the room login answers the IRC credentials of the room the
// player asked for (its three-digit number, "002" for "#room002") or of the first room, and the room
// logout is acknowledged. The credentials are the chat server's own, so the client it answers can
// enter the room there.
#include <string>

#include "tools/sample-server/ServerContext.h"
#include "tools/sample-server/chat/ChatHub.h"
#include "tools/sample-server/handlers/Handlers.h"

namespace MorvaSampleServer {

void HandleLoginChatRoom(const ApiRequest& request, ServerContext& context, ApiAnswer& answer) {
    if (context.chat == nullptr || context.chat->rooms.empty())
        return answer.Fail(ApiError::Validation, "the chat server has no rooms");
    const ChatConfig& chat = *context.chat;
    const ChatRoomConfig* room = &chat.rooms.front();
    if (const std::string* number = request.form.Find("specify_room_number"); number != nullptr) {
        room = nullptr;
        if (number->size() == 3 && number->find_first_not_of("0123456789") == std::string::npos) {
            for (const ChatRoomConfig& candidate : chat.rooms)
                if (candidate.channel.size() >= 3 &&
                    candidate.channel.compare(candidate.channel.size() - 3, 3, *number) == 0)
                    room = &candidate;
        }
        if (room == nullptr) return answer.Fail(ApiError::Validation, "no chat room of that number");
    }
    JsonWriter& json = answer.Json();
    json.Key("server_pass");
    json.String(chat.serverPassword.c_str());
    json.Key("channel");
    json.String(room->channel.c_str());
    json.Key("channel_pass");
    json.String(room->password.c_str());
    json.Key("auth_bot_name");
    json.String(chat.authBot.c_str());
    json.Key("log_bot_name");
    json.String(chat.logBot.c_str());
    json.Key("news_bot_name");
    json.String(chat.newsBot.c_str());
}

void HandleQuitChatMember(const ApiRequest&, ServerContext&, ApiAnswer&) {
    // Nothing is kept of who is in a room: the chat server itself knows who left.
}

}  // namespace MorvaSampleServer
