// The chat server as the game's chat client speaks to it over TCP: registration, the authentication
// and log bots of a room, joining, messages relayed to the others, activities, history, and the
// server's PING; and what it refuses or cuts off.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "tools/sample-server/chat/ChatServer.h"
#include "tools/sample-server/chat/IrcLine.h"

namespace {

using MorvaSampleServer::ChatConfig;
using MorvaSampleServer::ChatServer;

// One TCP connection that writes lines ending in a line feed (as the client does) and reads lines.
class LineClient {
  public:
    explicit LineClient(int port) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    }
    ~LineClient() { close(fd_); }
    bool Connected() const { return connected_; }
    void Send(const std::string& line) {
        const std::string text = line + "\n";
        (void)!::send(fd_, text.data(), text.size(), MSG_NOSIGNAL);
    }
    void SendRaw(const std::string& bytes) { (void)!::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    // The next line (without its terminator); empty when none came within the time or the server closed.
    std::string ReadLine(int timeoutMs = 5000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (true) {
            const size_t end = buffer_.find("\r\n");
            if (end != std::string::npos) {
                std::string line = buffer_.substr(0, end);
                buffer_.erase(0, end + 2);
                return line;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd p{fd_, POLLIN, 0};
            if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) return {};
            char chunk[4096];
            const ssize_t n = read(fd_, chunk, sizeof(chunk));
            if (n <= 0) {
                closed_ = true;
                return {};
            }
            buffer_.append(chunk, static_cast<size_t>(n));
        }
    }
    // Reads lines until one contains text; returns it, or empty.
    std::string ReadUntil(const std::string& text, int timeoutMs = 5000) {
        while (true) {
            std::string line = ReadLine(timeoutMs);
            if (line.empty() || line.find(text) != std::string::npos) return line;
        }
    }
    bool ClosedByServer(int timeoutMs = 5000) {
        while (!closed_ && !ReadLine(timeoutMs).empty()) {
        }
        return closed_;
    }

  private:
    int fd_ = -1;
    bool connected_ = false;
    bool closed_ = false;
    std::string buffer_;
};

class ChatServerTest : public ::testing::Test {
  protected:
    void StartChat(ChatConfig config) {
        config_ = std::move(config);
        std::string error;
        ASSERT_TRUE(server_.Start(config_, 0, error)) << error;
    }
    // The rooms without their member and news, so that every line a test reads is one it caused.
    static ChatConfig QuietConfig() {
        ChatConfig config = MorvaSampleServer::MakeSampleChatConfig("test");
        config.memberName.clear();
        config.newsText.clear();
        return config;
    }
    void SetUp() override { StartChat(QuietConfig()); }

    // Registers as the client does: waits for the server's first line, then PASS, NICK, USER.
    void Register(LineClient& client, const std::string& nick, const std::string& id) {
        ASSERT_TRUE(client.Connected());
        ASSERT_NE(client.ReadLine(), "");
        client.Send("PASS " + config_.serverPassword);
        client.Send("NICK " + nick);
        client.Send("USER " + id + " 0 * :" + nick);
        ASSERT_NE(client.ReadUntil(" 001 " + nick + " "), "");
    }
    // The room entry the client's chat drives: auth bot, invitation, history, JOIN and its echo.
    std::vector<std::string> Enter(LineClient& client, const std::string& nick, const std::string& id) {
        Register(client, nick, id);
        const ChatConfig& c = config_;
        client.Send("PRIVMSG " + c.authBot + " auth:" + c.rooms[0].channel + ":" + c.rooms[0].password);
        EXPECT_NE(client.ReadUntil(" INVITE " + nick + " " + c.rooms[0].channel), "");
        client.Send("PRIVMSG " + c.logBot + " logplease:" + c.rooms[0].channel);
        std::vector<std::string> history;
        while (true) {
            const std::string line = client.ReadLine();
            if (line.empty() || line.find(":__LOG_EOF__") != std::string::npos) break;
            const std::string marker = " PRIVMSG " + nick + " :";
            if (line.rfind(":" + c.logBot + "!", 0) == 0)
                history.push_back(line.substr(line.find(marker) + marker.size()));
        }
        client.Send("JOIN " + c.rooms[0].channel);
        EXPECT_NE(client.ReadUntil(":" + nick + "!" + id + "@127.0.0.1 JOIN " + c.rooms[0].channel), "");
        return history;
    }

    ChatConfig config_;
    ChatServer server_;
};

TEST_F(ChatServerTest, ClientsEnterARoomHearEachOtherAndLaterOnesHearTheHistory) {
    LineClient a(server_.Port()), b(server_.Port());
    EXPECT_TRUE(Enter(a, "_MFRGG_1", "1").empty());
    Enter(b, "_MJRGE_2", "2");
    const std::string room = config_.rooms[0].channel;

    // A message to the room reaches the others whole (spaces and " :" included), not the sender.
    a.Send("PRIVMSG " + room + " :hello :) there");
    EXPECT_EQ(b.ReadUntil("PRIVMSG " + room), ":_MFRGG_1!1@127.0.0.1 PRIVMSG " + room + " :hello :) there");
    a.Send("PING :mark");
    EXPECT_EQ(a.ReadUntil(" PONG "), ":morva.chat PONG morva.chat :mark");

    // An activity goes to everyone in the room as a notice from the authentication bot.
    a.Send("PRIVMSG " + config_.authBot + " activity:" + room + ":12");
    const std::string notice = ":" + config_.authBot + "!bot@morva.chat NOTICE " + room + " :abc activity 12";
    EXPECT_EQ(a.ReadUntil(" NOTICE "), notice);
    EXPECT_EQ(b.ReadUntil(" NOTICE "), notice);

    LineClient c(server_.Port());
    const std::vector<std::string> history = Enter(c, "_MNRWK_3", "3");
    EXPECT_EQ(history, (std::vector<std::string>{"p[_MFRGG_1] hello :) there", "aabc activity 12"}));

    // Leaving is announced to those who stay.
    c.Send("QUIT Client Disconnected");
    EXPECT_EQ(a.ReadUntil(" QUIT "), ":_MNRWK_3!3@127.0.0.1 QUIT :Quit: Client Disconnected");
    EXPECT_TRUE(c.ClosedByServer());
}

TEST_F(ChatServerTest, RefusesWhatARoomDoesNotAllow) {
    LineClient a(server_.Port());
    Register(a, "_MFRGG_1", "1");
    const std::string room = config_.rooms[0].channel;
    a.Send("PRIVMSG " + config_.authBot + " auth:" + room + ":wrong");
    EXPECT_EQ(a.ReadUntil(" PRIVMSG "),
              ":" + config_.authBot + "!bot@morva.chat PRIVMSG _MFRGG_1 :invalid channelpass");
    a.Send("JOIN " + room);
    EXPECT_NE(a.ReadUntil(" 473 "), "");
    a.Send("PRIVMSG " + room + " :not a member");
    EXPECT_NE(a.ReadUntil(" 404 "), "");
    // The log bot tells an uninvited client nothing but the end marker.
    a.Send("PRIVMSG " + config_.logBot + " logplease:" + room);
    EXPECT_EQ(a.ReadLine(), ":" + config_.logBot + "!bot@morva.chat PRIVMSG _MFRGG_1 :__LOG_EOF__");
    // A nick in use, or one of the bots', is refused.
    LineClient b(server_.Port());
    ASSERT_NE(b.ReadLine(), "");
    b.Send("NICK _MFRGG_1");
    EXPECT_NE(b.ReadUntil(" 433 "), "");
    b.Send("NICK " + config_.authBot);
    EXPECT_NE(b.ReadUntil(" 433 "), "");

    // A wrong connection password ends the connection at registration.
    LineClient c(server_.Port());
    ASSERT_NE(c.ReadLine(), "");
    c.Send("PASS wrong");
    c.Send("NICK _MFRGG_9");
    c.Send("USER 9 0 * :_MFRGG_9");
    EXPECT_NE(c.ReadUntil(" 464 "), "");
    EXPECT_NE(c.ReadUntil("ERROR :"), "");
    EXPECT_TRUE(c.ClosedByServer());
}

// A room change opens the new connection before the old one has left: the player's nick passes to the new
// connection, whose room hears the old one quit; without the connection password the nick stays taken.
TEST_F(ChatServerTest, APlayerComingBackTakesTheNickOverFromTheOldConnection) {
    LineClient old(server_.Port()), peer(server_.Port());
    Enter(old, "_MFRGG_1", "1");
    Enter(peer, "_MJRGE_2", "2");
    LineClient stranger(server_.Port());
    ASSERT_NE(stranger.ReadLine(), "");
    stranger.Send("NICK _MFRGG_1");
    EXPECT_NE(stranger.ReadUntil(" 433 "), "");

    LineClient back(server_.Port());
    Enter(back, "_MFRGG_1", "1");
    EXPECT_NE(old.ReadUntil("ERROR :Closing Link: 127.0.0.1 (Reconnected)"), "");
    EXPECT_NE(peer.ReadUntil(":_MFRGG_1!1@127.0.0.1 QUIT :Reconnected"), "");
    back.Send("PRIVMSG " + config_.rooms[0].channel + " :here again");
    EXPECT_EQ(peer.ReadUntil(" PRIVMSG "),
              ":_MFRGG_1!1@127.0.0.1 PRIVMSG " + config_.rooms[0].channel + " :here again");
}

TEST_F(ChatServerTest, TheSampleRoomsHaveNewsAndAMemberWhoAnswers) {
    server_.Stop();
    ChatConfig config = MorvaSampleServer::MakeSampleChatConfig("test");
    config.memberReplyDelayMs = 300;
    StartChat(config);
    EXPECT_EQ(config_.rooms[1].channel, "#room002");
    LineClient a(server_.Port());
    Enter(a, "_MFRGG_1", "1");
    const std::string room = config_.rooms[0].channel;
    EXPECT_NE(a.ReadUntil(" 353 ").find("_JVUXEYI_900001"), std::string::npos);  // Mira is listed
    EXPECT_EQ(a.ReadUntil(" NOTICE "), ":morva_news!bot@morva.chat NOTICE " + room + " :" + config_.newsText);
    a.Send("PRIVMSG " + room + " :hello Mira");
    const auto sent = std::chrono::steady_clock::now();
    EXPECT_EQ(a.ReadUntil(" PRIVMSG " + room), ":_JVUXEYI_900001!member@morva.chat PRIVMSG " + room +
                                                   " :abcさん、こんにちは！「hello Mira」って言ったね。");
    EXPECT_GE(std::chrono::steady_clock::now() - sent, std::chrono::milliseconds(250));
    // A later client hears both lines in the history; nobody may take Mira's nick.
    LineClient b(server_.Port());
    EXPECT_EQ(Enter(b, "_MJRGE_2", "2"),
              (std::vector<std::string>{"p[_MFRGG_1] hello Mira",
                                        "p[_JVUXEYI_900001] abcさん、こんにちは！「hello Mira」って言ったね。"}));
    LineClient c(server_.Port());
    ASSERT_NE(c.ReadLine(), "");
    c.Send("NICK _JVUXEYI_900001");
    EXPECT_NE(c.ReadUntil(" 433 "), "");
}

TEST_F(ChatServerTest, PingsASilentClientAndDropsOneThatStaysSilent) {
    server_.Stop();
    ChatConfig config = QuietConfig();
    config.pingIntervalMs = 200;
    config.pingTimeoutMs = 400;
    StartChat(config);
    LineClient a(server_.Port());
    Register(a, "_MFRGG_1", "1");
    EXPECT_EQ(a.ReadUntil("PING"), "PING :morva.chat");
    a.Send("PONG :morva.chat");
    EXPECT_EQ(a.ReadUntil("PING"), "PING :morva.chat");
    // No answer this time.
    EXPECT_NE(a.ReadUntil("ERROR :", 3000).find("Ping timeout"), std::string::npos);
    EXPECT_TRUE(a.ClosedByServer());
}

TEST_F(ChatServerTest, CutsOffALineLongerThanTheLimitAndKeepsServingOthers) {
    LineClient a(server_.Port()), b(server_.Port());
    Register(a, "_MFRGG_1", "1");
    a.SendRaw(std::string(MorvaSampleServer::kMaxChatLineBytes + 100, 'x'));
    EXPECT_NE(a.ReadUntil("ERROR :").find("Line too long"), std::string::npos);
    EXPECT_TRUE(a.ClosedByServer());
    Register(b, "_MJRGE_2", "2");
}

TEST_F(ChatServerTest, IdlePeersAreDroppedSoonAndCannotKeepAPlayerOut) {
    EXPECT_LE(ChatConfig{}.registrationTimeoutMs, 30000);
    server_.Stop();
    ChatConfig config = QuietConfig();
    config.registrationTimeoutMs = 1000;
    StartChat(config);
    // Three hundred peers that connect and never register, more than the server's connections.
    std::vector<std::unique_ptr<LineClient>> idle;
    for (int i = 0; i < 300; ++i) {
        idle.push_back(std::make_unique<LineClient>(server_.Port()));
        ASSERT_TRUE(idle.back()->Connected()) << i;
    }
    // A player gets in and is served; every idle peer is gone within the registration time.
    LineClient player(server_.Port());
    Enter(player, "_MFRGG_1", "1");
    int open = 0;
    for (auto& peer : idle) open += peer->ClosedByServer(2500) ? 0 : 1;
    EXPECT_EQ(open, 0);
    player.Send("PING :still");
    EXPECT_EQ(player.ReadUntil("PONG"), ":morva.chat PONG morva.chat :still");
}

TEST_F(ChatServerTest, AFloodIsReadNoFasterThanItsAllowanceAndOthersAreServed) {
    server_.Stop();
    ChatConfig config = QuietConfig();
    config.floodBurstLines = 20;
    config.floodLinesPerSecond = 20;
    StartChat(config);
    LineClient flooder(server_.Port()), listener(server_.Port());
    Enter(flooder, "_MFRGG_1", "1");
    Enter(listener, "_MJRGE_2", "2");
    std::string flood;
    for (int i = 0; i < 5000; ++i)
        flood += "PRIVMSG " + config_.rooms[0].channel + " :line " + std::to_string(i) + "\n";
    const auto start = std::chrono::steady_clock::now();
    flooder.SendRaw(flood);
    listener.Send("PING :me");
    int heard = 0, heardBeforePong = -1;
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(3000)) {
        const std::string line = listener.ReadLine(200);
        if (line.find(" PRIVMSG ") != std::string::npos) ++heard;
        if (line.find(" PONG ") != std::string::npos) heardBeforePong = heard;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The listener's own line is answered within the flood's first lines; of the flood it hears the allowance of the
    // time gone by, not the whole.
    EXPECT_GE(heardBeforePong, 0);
    EXPECT_LE(heardBeforePong, 60);
    EXPECT_GE(heard, 20);
    EXPECT_LE(heard, static_cast<int>(20 + 20 * seconds) + 2);
    // The flooder stays connected.
    EXPECT_FALSE(flooder.ClosedByServer(100));
}

TEST_F(ChatServerTest, OneAddressHoldsABoundedNumberOfConnections) {
    std::vector<std::unique_ptr<LineClient>> players;
    for (size_t i = 0; i < MorvaSampleServer::kMaxChatClientsPerHost; ++i) {
        players.push_back(std::make_unique<LineClient>(server_.Port()));
        Register(*players.back(), "_MFRGG_" + std::to_string(i + 1), std::to_string(i + 1));
    }
    LineClient extra(server_.Port());
    EXPECT_NE(extra.ReadUntil("ERROR :").find("Too many connections from your host"), std::string::npos);
    EXPECT_TRUE(extra.ClosedByServer());
    players.front()->Send("PING :first");
    EXPECT_NE(players.front()->ReadUntil("PONG"), "");
}

TEST_F(ChatServerTest, TheMembersRepliesAreTextWhateverANickOrALineCarries) {
    server_.Stop();
    ChatConfig config = MorvaSampleServer::MakeSampleChatConfig("test");
    config.memberReplyDelayMs = 50;
    config.newsText.clear();
    StartChat(config);
    struct Case {
        const char* nick;
        std::string said;
        std::string reply;  // what Mira says
    } const cases[] = {
        {"_4OA37Y4CRE_3", "hi", "みらさん、こんにちは！「hi」って言ったね。"},
        // Base32 of three 0xFF bytes: no text, so the nick stands for the name.
        {"_777777_4", "hi", "_777777_4さん、こんにちは！「hi」って言ったね。"},
        {"_MFRGG_5", "hi\xff\xc3", "abcさん、こんにちは！「hi\xEF\xBF\xBD\xEF\xBF\xBD」って言ったね。"},
    };
    for (const Case& c : cases) {
        LineClient speaker(server_.Port());
        Enter(speaker, c.nick, "7");
        speaker.Send("PRIVMSG " + config_.rooms[0].channel + " :" + c.said);
        const std::string line = speaker.ReadUntil(":_JVUXEYI_900001!");
        EXPECT_EQ(line.substr(line.find(" :") + 2), c.reply) << c.nick;
        speaker.Send("QUIT :bye");
        EXPECT_TRUE(speaker.ClosedByServer());
    }
}

TEST(IrcLine, TakesALineApartAsTheProtocolDoes) {
    struct Case {
        const char* line;
        bool ok;
        const char* command;
        std::vector<std::string> params;
        const char* prefix;
    };
    const Case cases[] = {
        {"PRIVMSG #room1 :hello :) there", true, "PRIVMSG", {"#room1", "hello :) there"}, ""},
        {":nick!user@host privmsg  #a   b :", true, "PRIVMSG", {"#a", "b", ""}, "nick!user@host"},
        {"PING", true, "PING", {}, ""},
        {"001 nick :Welcome", true, "001", {"nick", "Welcome"}, ""},
        {"USER 1 0 * :_MFRGG_1", true, "USER", {"1", "0", "*", "_MFRGG_1"}, ""},
        {":prefix-only", false, "", {}, ""},
        {"   ", false, "", {}, ""},
        {"PRIV MSG", true, "PRIV", {"MSG"}, ""},
        {"PR1VMSG x", false, "", {}, ""},
        {"12 x", false, "", {}, ""},
        {"A 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15",
         true,
         "A",
         {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15"},
         ""},
        {"A 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16", false, "", {}, ""},
    };
    for (const Case& c : cases) {
        MorvaSampleServer::IrcMessage message;
        EXPECT_EQ(MorvaSampleServer::ParseIrcLine(c.line, message), c.ok) << c.line;
        if (!c.ok) continue;
        EXPECT_EQ(message.command, c.command) << c.line;
        EXPECT_EQ(message.params, c.params) << c.line;
        EXPECT_EQ(message.prefix, c.prefix) << c.line;
    }
    MorvaSampleServer::IrcMessage message;
    EXPECT_FALSE(MorvaSampleServer::ParseIrcLine(std::string_view("PING \0x", 7), message));
}

}  // namespace
