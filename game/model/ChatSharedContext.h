#pragma once
// What the chat screen (main thread) and its IRC connection (pool threads) share: the received and
// the outgoing message lists and the connection state, each behind its own lock; and the chat-room
// login answer the connection logs in with. The lists hold the chat's messages without looking into
// them.
#include <atomic>
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace System {
class String;
namespace Threading {
class ReaderWriterLockSlim;
}
namespace Collections::Generic {
template <class T>
class List;
}
}  // namespace System
namespace Vantor::Menus::Chat {
class ChatMessage;
}
namespace Vantor::Common::Api {
class JsonReader;
}

namespace Vantor::Model {

enum class ChatSharedContextIrcConnectState : int32_t { Standby = 0, Connected = 1, Disconnect = 2 };
MORVA_ENUM_NAMED("Vantor.Model", ChatSharedContextIrcConnectState, "ChatSharedContext/IrcConnectState", Standby,
                 Connected, Disconnect)

class ChatSharedContext : public System::Object {
    MORVA_CLASS("Vantor.Model", ChatSharedContext, System::Object)
  public:
    using IrcConnectState = ChatSharedContextIrcConnectState;
    using MessageList = System::Collections::Generic::List<Menus::Chat::ChatMessage*>;

    ChatSharedContext();

    void AddRecvMessage(Menus::Chat::ChatMessage* message);
    // A new list with every received message, oldest first; the context's list is left empty.
    MessageList* PopRecvMessages();
    void AddSendMessage(Menus::Chat::ChatMessage* message);
    MessageList* PopSendMessages();

    void ConnectFinish();
    void Disconnect();
    bool IsConnectStandby() const { return State() == IrcConnectState::Standby; }
    bool IsConnected() const { return State() == IrcConnectState::Connected; }
    bool IsDisConnected() const { return State() == IrcConnectState::Disconnect; }
    IrcConnectState State() const { return static_cast<IrcConnectState>(connectState.load(std::memory_order_acquire)); }

    MessageList* recvMessage = nullptr;
    System::Threading::ReaderWriterLockSlim* recvLock = nullptr;
    MessageList* sendMessage = nullptr;
    System::Threading::ReaderWriterLockSlim* sendLock = nullptr;
    System::Threading::ReaderWriterLockSlim* ircStateLock = nullptr;

  private:
    static void Add(MessageList* list, System::Threading::ReaderWriterLockSlim* lock, std::atomic<int32_t>& count,
                    Menus::Chat::ChatMessage* message);
    static MessageList* Pop(MessageList* list, System::Threading::ReaderWriterLockSlim* lock,
                            std::atomic<int32_t>& count);
    void SetState(IrcConnectState state);

    // The pops look at the counts and the state tests at the state without a lock, so these are
    // atomics written under the locks.
    std::atomic<int32_t> recvCount_{0};
    std::atomic<int32_t> sendCount_{0};
    std::atomic<int32_t> connectState{static_cast<int32_t>(IrcConnectState::Standby)};
};

// The answer of the chat-room login: what the connection needs to enter the room.
class LoginChatRoomResponse : public System::Object {
    MORVA_CLASS("Vantor.Model", LoginChatRoomResponse, System::Object)
  public:
    static constexpr const char* ServerPassKey = "server_pass";
    static constexpr const char* ChannelKey = "channel";
    static constexpr const char* ChannelPassKey = "channel_pass";
    static constexpr const char* AuthBotNameKey = "auth_bot_name";
    static constexpr const char* LogBotNameKey = "log_bot_name";
    static constexpr const char* NewsBotNameKey = "news_bot_name";

    // FormatException when the channel is shorter than the three characters of its room number.
    static LoginChatRoomResponse* CreateFromJson(Common::Api::JsonReader* json);

    System::String* get_ServerPass() const { return ServerPass; }
    void set_ServerPass(System::String* value) { ServerPass = value; }
    System::String* get_Channel() const { return Channel; }
    void set_Channel(System::String* value) { Channel = value; }
    System::String* get_ChannelNumber() const { return ChannelNumber; }
    void set_ChannelNumber(System::String* value) { ChannelNumber = value; }
    System::String* get_ChannelPass() const { return ChannelPass; }
    void set_ChannelPass(System::String* value) { ChannelPass = value; }
    System::String* get_AuthBotName() const { return AuthBotName; }
    void set_AuthBotName(System::String* value) { AuthBotName = value; }
    System::String* get_LogBotName() const { return LogBotName; }
    void set_LogBotName(System::String* value) { LogBotName = value; }
    System::String* get_NewsBotName() const { return NewsBotName; }
    void set_NewsBotName(System::String* value) { NewsBotName = value; }

  private:
    System::String* ServerPass = nullptr;
    System::String* Channel = nullptr;
    System::String* ChannelNumber = nullptr;
    System::String* ChannelPass = nullptr;
    System::String* AuthBotName = nullptr;
    System::String* LogBotName = nullptr;
    System::String* NewsBotName = nullptr;
};

}  // namespace Vantor::Model
