#pragma once
// The client side of one chat connection: opens the TCP connection to the chat server, registers,
// proves to the room's authentication bot that the player may enter, has the log bot replay the
// room's history, joins the room's channel, and from then on turns channel messages, notices and
// activity announcements into chat messages while sending what the player typed. One instance
// serves one connection; a new attempt makes a new one.
//
// All network work runs on three thread-pool work items (connect, reading loop, send loop); they
// reach the rest of the game only through the connection's shared context. Lines are written whole,
// LF-ended, under one lock. A line longer than MaxLineBytes ends the connection like an unparsable
// one; the first read waits at most FirstReadTimeoutMs, so an abandoned attempt leaves no work item
// or socket behind. Room passwords are never logged.
#include <cstdint>
#include <mutex>
#include <utility>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace System {
class String;
namespace IO {
class StreamReader;
class StreamWriter;
}  // namespace IO
namespace Net::Sockets {
class NetworkStream;
class TcpClient;
}  // namespace Net::Sockets
}  // namespace System
namespace System::Collections::Generic {
template <class T>
class List;
}

namespace Vantor::Menus::Chat {

class IrcEvent;

class IrcService : public System::Object {
    MORVA_CLASS("Vantor.Menus.Chat", IrcService, System::Object)
  public:
    static constexpr int32_t MonitoringSleepTime = 250;
    // A line may hold this many bytes before its terminator.
    static constexpr int32_t MaxLineBytes = 16 * 1024;
    // History entries kept before the end marker; the oldest go first.
    static constexpr int32_t MaxMessageLogCount = 1000;
    static constexpr int32_t DefaultFirstReadTimeoutMs = 30 * 1000;

    IrcService() = default;
    // The room's values as the chat-room login answers them; context is the connection's shared
    // context. Host and port come from the configuration. Opens nothing.
    IrcService(System::String* name, int32_t id, System::String* serverPass, System::String* channel,
               System::String* channelPass, System::String* authBotName, System::String* logBotName,
               System::String* newsBotName, System::Object* context, int32_t interval, int32_t limitCount);

    // "_" + Base32 of the name + "_" + the id.
    static System::String* GetIrcName(System::String* name, System::String* playerId);
    // (name, id) from a nick of that form; (nick, "") for any other.
    static std::pair<System::String*, System::String*> SplitNick(System::String* nick);

    // Queues the connect step on the thread pool and returns.
    void Connect();
    // Sends the quit line when the socket counts as connected; closes nothing.
    void Disconnect();
    // Closes writer, reader, stream and connection (failures swallowed), forgets them and sets the
    // context to Disconnect. Safe from both loops at once, and more than once.
    void Dispose();
    // Writes the line and flushes; any failure disposes the client.
    void Send(System::String* line);
    // The player's line to the channel (line breaks removed), and its local copy to the receive list.
    void SendMessage(System::String* text);
    void SendActivity(System::String* text);
    void JoinChannel();

    // The three work items.
    void DoConnect();
    void Listen();
    void Monitoring();
    // One received line; raises on a line that cannot be parsed or handled.
    void DoIrcEvent(System::String* line);
    // The event comes from the bot of this nick, with the configured user and host.
    bool IsBot(IrcEvent* ev, System::String* botName) const;
    void ReceiveActivity(IrcEvent* ev);
    void CreateChatLogMessage(System::String* line);
    // (nick, text) of a "p" history entry; raises when the body has no space.
    static std::pair<System::String*, System::String*> ParsePlayerMessageLog(System::String* line);

    System::String* get_Nick() const { return nick; }
    System::Object* get_ChatContext() const { return chatContext; }
    int32_t get_MessageLogCount() const;

    // Tests and the fuzz target: lines go to this writer as on a connection (there is no socket, so
    // nothing counts as connected).
    void UseWriterForTests(System::IO::StreamWriter* lineWriter);
    // Tests: how long the first read may wait, and the clock of the activity limit (Unix seconds).
    static void SetFirstReadTimeoutForTests(int32_t milliseconds);
    static void SetClockForTests(int64_t (*unixTimeNow)());

  private:
    void AddMessageLog(System::String* text);
    System::String* ReplaceParams(const char16_t* format, System::String* a, System::String* b, System::String* c);

    System::String* server = nullptr;
    int32_t port = 0;
    System::String* serverPass = nullptr;
    System::String* channel = nullptr;
    System::String* channelPass = nullptr;
    System::String* authBotName = nullptr;
    System::String* logBotName = nullptr;
    System::String* newsBotName = nullptr;
    // The bots' user and host as configured; a bot is its nick with these, not any sender taking its nick.
    System::String* botUser = nullptr;
    System::String* botHost = nullptr;
    System::String* nick = nullptr;
    System::String* playerId = nullptr;
    int32_t activityFlowRestrictionInterval = 0;
    int64_t activityFlowRestrictionLastUpdate = 0;
    int32_t activityFlowRestrictionLimitCount = 0;
    int32_t activityFlowRestrictionCount = 0;
    System::Net::Sockets::TcpClient* irc = nullptr;
    System::Net::Sockets::NetworkStream* stream = nullptr;
    System::IO::StreamReader* reader = nullptr;
    System::IO::StreamWriter* writer = nullptr;
    System::Object* chatContext = nullptr;
    System::Collections::Generic::List<System::String*>* messageLog = nullptr;

    // Guards the four connection fields (both loops read them, either may clear them).
    mutable std::mutex connectionMutex_;
    // One line is written and flushed whole before another starts.
    std::mutex sendMutex_;
};

}  // namespace Vantor::Menus::Chat
