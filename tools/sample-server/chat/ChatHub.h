#pragma once
// The chat server's protocol, apart from its sockets: registration (PASS, NICK, USER), the rooms'
// bots as the client's chat speaks to them (the authentication bot invites a client that names a
// room's channel and password, the log bot replays the room's history ending with "__LOG_EOF__"),
// JOIN, PART, NAMES, channel and private messages, activity notices, PING and PONG both ways, and
// QUIT. The socket loop feeds it bytes and the time, and sends what it queues per connection.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace MorvaSampleServer {

struct IrcMessage;

// A line said in a room before the server started: the speaker's name and player id (its nick is made from them as the
// client makes its own) and the text.
struct ChatHistoryLine {
    std::string name;
    int64_t playerId = 0;
    std::string text;
};

struct ChatRoomConfig {
    std::string channel;                   // "#room001": the last three characters are the room number
    std::string password;                  // the channel password the game server hands out with the room
    std::vector<ChatHistoryLine> history;  // the room's history at the start, oldest first (within historyLimit)
};

// The user every bot speaks as; its host is the server's name.
inline constexpr const char* kChatBotUser = "bot";

struct ChatConfig {
    std::string serverName = "morva.chat";
    std::string serverPassword;  // the connection password ("PASS"); empty for none
    std::string authBot = "morva_auth";
    std::string logBot = "morva_log";
    std::string newsBot = "morva_news";
    std::vector<ChatRoomConfig> rooms;
    size_t historyLimit = 50;               // history entries kept per room
    int64_t pingIntervalMs = 60000;         // silence after which the server sends PING
    int64_t pingTimeoutMs = 60000;          // further silence after which it drops the connection
    int64_t registrationTimeoutMs = 20000;  // a peer that has not registered by then is dropped
    // Lines a connection may send at once, and how many more each second: a flood is read no faster, so that it
    // costs the others nothing (what waits stays in the connection's own socket).
    size_t floodBurstLines = 20;
    double floodLinesPerSecond = 5;
    // A member every room has: she answers each line said in her room after a delay. Empty: none.
    std::string memberName;
    int64_t memberId = 0;
    int64_t memberReplyDelayMs = 1000;
    // What the news bot tells a client that has joined a room. Empty: nothing.
    std::string newsText;
};

// The sample's rooms: "#room001" to "#room003", with the connection and channel passwords derived from
// the seed (so a seed always gives the same rooms), the member "Mira" (player 900001) and a news line.
ChatConfig MakeSampleChatConfig(std::string_view seed);

// Limits on what one connection may cost.
inline constexpr size_t kMaxChatClients = 256;
// Connections one address may hold, and of them not yet registered: a newcomer past the second limit (or past the
// server's) takes the place of the oldest unregistered one, so idle peers cannot keep a player out.
inline constexpr size_t kMaxChatClientsPerHost = 64;
inline constexpr size_t kMaxUnregisteredPerHost = 8;
// Received bytes a throttled connection may hold before its socket is no longer read.
inline constexpr size_t kMaxChatBacklogBytes = 64 * 1024;
// Replies of the member one speaker may have waiting.
inline constexpr size_t kMaxMemberRepliesPerSpeaker = 4;
inline constexpr size_t kMaxChatLineBytes = 4096;
inline constexpr size_t kMaxChatQueuedBytes = 1 << 20;
inline constexpr size_t kMaxNickLength = 96;
// Replies of the member that may wait at once; lines beyond them get none.
inline constexpr size_t kMaxPendingMemberReplies = 256;

class ChatHub {
  public:
    explicit ChatHub(ChatConfig config);

    // A new connection from host; queues the line the client waits for before it registers.
    int Connect(const std::string& host, int64_t nowMs);
    // Bytes received from a connection: every complete line is handled.
    void Receive(int id, std::string_view bytes, int64_t nowMs);
    // The connection is gone (closed by either side): its rooms hear that it quit.
    void Disconnect(int id);
    // Pings silent connections and drops those that stay silent.
    void Tick(int64_t nowMs);

    // Takes the bytes queued for a connection.
    std::string TakeOutput(int id);
    bool HasOutput(int id) const;
    // True once the connection should be closed after its queued bytes are sent.
    bool ShouldClose(int id) const;
    // False while the connection's received lines wait for their turn (a flood): its socket is not read meanwhile.
    bool WantsInput(int id) const;
    // Milliseconds until a waiting line of some connection may be handled (Tick handles it); -1 when none waits.
    int64_t MsUntilNextLine(int64_t nowMs) const;
    bool IsConnected(int id) const { return clients_.count(id) != 0; }
    size_t ClientCount() const { return clients_.size(); }
    const ChatConfig& Config() const { return config_; }

  private:
    struct Client {
        std::string host;
        std::string input;
        std::string output;
        std::string nick;
        std::string user;
        bool passAccepted = false;
        bool registered = false;
        bool closing = false;
        int64_t connectedAt = 0;
        int64_t lastHeard = 0;
        int64_t pingSentAt = -1;
        double lineTokens = 0;  // lines it may send now
        int64_t tokensAt = 0;   // when lineTokens was last brought up to date
        std::set<std::string> invited;
        std::set<std::string> channels;
    };
    struct Room {
        std::string password;
        std::deque<std::string> history;
        std::set<int> members;
    };

    // Handles the connection's complete lines its allowance covers; the rest wait in its input.
    void Drain(int id, Client& client, int64_t nowMs);
    void HandleLine(int id, Client& client, std::string_view line);
    void HandleRegistration(int id, Client& client, const IrcMessage& message);
    void HandleMessage(int id, Client& client, const IrcMessage& message);
    void HandleBotMessage(int id, Client& client, const std::string& bot, const std::string& text);
    void Join(int id, Client& client, const std::string& channel);
    void Leave(int id, Client& client, const std::string& channel, const std::string& line);
    void SendNames(Client& client, const std::string& channel);
    void Send(Client& client, std::string_view line);
    void Numeric(Client& client, const char* code, std::string_view rest);
    void Close(Client& client, std::string_view reason);
    void Quit(int id, Client& client, const std::string& reason);
    void AddHistory(Room& room, std::string entry);
    std::string Prefix(const Client& client) const;
    std::string BotPrefix(const std::string& bot) const;
    bool IsReservedNick(const std::string& key) const;
    void DeliverMemberReplies(int64_t nowMs);

    struct MemberReply {
        int64_t dueMs;
        int speaker;
        std::string channel;
        std::string text;
    };

    ChatConfig config_;
    std::map<int, Client> clients_;
    std::map<std::string, Room> rooms_;
    std::map<std::string, int> nicks_;  // lower-cased nick -> connection
    int nextId_ = 1;
    std::string memberNick_;  // empty without a member
    std::deque<MemberReply> memberReplies_;
    int64_t nowMs_ = 0;
};

}  // namespace MorvaSampleServer
