// The chat connection against the scripted loopback server: room entry with its bots and history,
// what is sent (LF-only lines, no line breaks from player text, PASS only with a password), the
// handled and ignored lines, the activity limit on a settable clock, and every way a connection ends
// (refused, malformed or over-long lines, server close, a rejected password, the first read timing
// out, the context abandoned), each leaving the context at Disconnect and the socket closed.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <vector>

#include "game/menus/chat/ChatMessage.h"
#include "game/menus/chat/IrcEvent.h"
#include "game/menus/chat/IrcService.h"
#include "game/menus/chat/tests/RecordingChatContext.h"
#include "platform/ios/DeploymentSettings.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "testsupport/GameWorld.h"
#include "testsupport/irc/LoopbackIrcServer.h"
#include "tools/sample-server/FaultPlan.h"
#include "tools/sample-server/chat/ChatServer.h"

namespace irc_service_tests {

using chattest::RecordingChatContext;
using gametest::S;
using gametest::U;
using morvatest::IrcPeer;
using morvatest::IrcRoomScript;
using morvatest::LoopbackIrcServer;
using Vantor::Menus::Chat::ChatMessage;
using Vantor::Menus::Chat::IrcEvent;
using Vantor::Menus::Chat::IrcService;
using State = RecordingChatContext::State;

// Atomic because ActivityLimitOnTheClock sets it from inside the server script while the service
// reads it through TestNow. SetUp does not reset it, so a test that depends on the time has to
// store its own values first.
std::atomic<int64_t> s_testNow{1000};
int64_t TestNow() { return s_testNow.load(); }

// The initializer runs for its side effect during static initialization, so the context class is
// on the registration list before the first SetUp builds the game world. The bool exists only to
// give the lambda a place to run.
[[maybe_unused]] const bool g_recordingContextRegistered = [] {
    gametest::RegisterGameWorldClasses(&chattest::RegisterRecordingChatContext);
    return true;
}();

// Fixture that swaps in the settable clock and the recording context, and gives the tests two
// helpers: Start to open a connection with fixed credentials and WaitFor to watch its state. The
// results of a connection are read from the context, not from the service.
class IrcServiceTest : public gametest::GameWorldTest {
  protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        chattest::InstallRecordingChatContext();
        IrcService::SetClockForTests(&TestNow);
        IrcService::SetFirstReadTimeoutForTests(IrcService::DefaultFirstReadTimeoutMs);
    }
    // The clock and the timeout are static on IrcService and outlive a test.
    // RefusedAndSilentServers shortens the timeout to 200 ms, which would otherwise carry over to
    // whatever runs next.
    void TearDown() override {
        IrcService::SetClockForTests(nullptr);
        IrcService::SetFirstReadTimeoutForTests(IrcService::DefaultFirstReadTimeoutMs);
        GameWorldTest::TearDown();
    }

    void PointAt(int port, const std::string& botHost = "loopback.chat") {
        ios::DeploymentSettings settings;
        settings.SetString("chatHost", "127.0.0.1");
        settings.SetInteger("chatPort", port);
        // The bots' identity as the loopback server speaks it.
        settings.SetString("chatBotUser", "bot");
        settings.SetString("chatBotHost", botHost);
        SetDeployment(settings);
    }

    // Hands the context back through the reference and calls Connect before returning, so the
    // connection may already be under way, or over, when the caller gets control. With name "abc"
    // and id 1234 the nick on the wire is _MFRGG_1234, which the tests compare against.
    IrcService* Start(int port, RecordingChatContext*& context, const char* serverPass = "", int32_t interval = 10,
                      int32_t limit = 3) {
        PointAt(port);
        context = managed::New<RecordingChatContext>();
        auto* service = managed::New<IrcService>(S("abc"), 1234, S(serverPass), S("#room001"), S("secret"),
                                                 S("auth_bot"), S("log_bot"), S("news_bot"), context, interval, limit);
        service->Connect();
        return service;
    }

    // Polls every 5 ms and looks only at the current state, so a state that is entered and left
    // between two polls is missed; tests that care about the path read context->states instead.
    // The timeout counts the sleeps, not real time, and can run longer on a busy machine.
    static bool WaitFor(RecordingChatContext* context, State state, int timeoutMs = 5000) {
        for (int waited = 0; waited < timeoutMs; waited += 5) {
            if (context->Current() == state) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // One more look, for a change that came during the last sleep.
        return context->Current() == state;
    }
};

// Sends a PING and waits for its PONG, so that every line before it has been handled.
void Sync(IrcPeer& peer, const std::string& token = "sync") {
    peer.SendLine("PING :" + token);
    // Other lines the client sent before the PONG are read and dropped here, though
    // peer.Received() still has them for later checks. A missing line, as when the connection has
    // ended, also stops the loop, so returning does not prove that the PONG came.
    for (;;) {
        std::optional<std::string> line = peer.ReadLine();
        if (!line || *line == "PONG " + token) return;
    }
}

TEST_F(IrcServiceTest, NickCarriesNameAndId) {
    // The name is Base32 without padding: the bytes 61 62 63 of "abc" split into the five-bit
    // groups 12, 5, 17, 6 and 6, which are M F R G G. An empty name leaves two underscores in a
    // row.
    EXPECT_EQ(U(IrcService::GetIrcName(S("abc"), S("1234"))), "_MFRGG_1234");
    EXPECT_EQ(U(IrcService::GetIrcName(S(""), S("1234"))), "__1234");
    // A nick that does not have the form _NAME_ID comes back whole as the name with an empty id;
    // that covers an empty name part, an extra underscore and a missing id. Lower case decodes
    // like upper case. A name part that is not valid Base32 gives an empty name but keeps the id.
    const struct {
        const char* nick;
        const char* name;
        const char* id;
    } cases[] = {
        {"_MFRGG_1234", "abc", "1234"}, {"_mfrgg_1234", "abc", "1234"},       {"__1234", "__1234", ""},
        {"plainnick", "plainnick", ""}, {"_MFRGG_12_34", "_MFRGG_12_34", ""}, {"_MFRGG_", "_MFRGG_", ""},
        {"_MF=GG_7", "", "7"},
    };
    for (const auto& c : cases) {
        const auto [name, id] = IrcService::SplitNick(S(c.nick));
        EXPECT_EQ(U(name), c.name) << c.nick;
        EXPECT_EQ(U(id), c.id) << c.nick;
    }
    // Round trip of a name outside ASCII, which shows that the encoding carries multi-byte
    // characters and that the nick splits again at the same places.
    System::String* japanese = S("\xE3\x83\x9F\xE3\x83\xA9");
    const auto [name, id] = IrcService::SplitNick(IrcService::GetIrcName(japanese, S("900001")));
    EXPECT_EQ(U(name), U(japanese));
    EXPECT_EQ(U(id), "900001");
}

// Flattens an event into one string so that a table row can hold the whole expected parse. The
// angle brackets around each argument make empty arguments and their number visible, as in
// <JOIN><><#x><>.
std::string Describe(IrcEvent* ev) {
    std::string args;
    for (int32_t i = 0; i < ev->get_Args()->get_Count(); ++i) args += "<" + U(ev->get_Args()->get_Item(i)) + ">";
    return U(ev->get_EventCode()) + " " + U(ev->get_Source()) + " " + U(ev->get_Nick()) + " " + U(ev->get_User()) +
           " " + U(ev->get_Host()) + " " + args + " msg=" + U(ev->GetMessage());
}

TEST_F(IrcServiceTest, LinesTakenApart) {
    // The first row has two " :" sequences: the first starts the last argument and the second, in
    // the smiley, stays text. The tildes before the user name are dropped. Nick, user and host are
    // all null unless the prefix has both ! and @. Spaces are not collapsed, so a double space
    // after the prefix gives an empty event code and moves JOIN into the arguments. The message is
    // the last argument, or empty when there is none.
    const struct {
        const char* line;
        const char* parsed;
    } cases[] = {
        {":_MFRGG_1234!~~abc@host PRIVMSG #room001 :hi :) there",
         "PRIVMSG _MFRGG_1234!~~abc@host _MFRGG_1234 abc host <#room001><hi :) there> msg=hi :) there"},
        {"PING :abc", "PING <null> <null> <null> <null> <abc> msg=abc"},
        {"PING", "PING <null> <null> <null> <null>  msg="},
        {":server.name NOTICE * :*** hi", "NOTICE server.name <null> <null> <null> <*><*** hi> msg=*** hi"},
        {":nick!user PRIVMSG #x :hi", "PRIVMSG nick!user <null> <null> <null> <#x><hi> msg=hi"},
        {":server.name JOIN #x", "JOIN server.name <null> <null> <null> <#x> msg=#x"},
        {":n!u@h  JOIN  #x ", " n!u@h n u h <JOIN><><#x><> msg="},
        {":n!u@h 001 me :Welcome", "001 n!u@h n u h <me><Welcome> msg=Welcome"},
    };
    for (const auto& c : cases) EXPECT_EQ(Describe(managed::New<IrcEvent>(S(c.line))), c.parsed) << c.line;

    // Three lines the constructor refuses: an empty one, a prefix with no space after it, and a
    // prefix whose @ stands before its !. The exception text carries the line itself, so for the
    // empty line it ends at the colon.
    for (const char* bad : {"", ":nospace", ":a@b!c JOIN #x"}) {
        System::Exception* ex = managed::CatchManaged([&] { managed::New<IrcEvent>(S(bad)); });
        ASSERT_NE(ex, nullptr) << bad;
        EXPECT_EQ(U(ex->get_Message()), std::string("Misformed data from server:") + bad);
    }
}

TEST_F(IrcServiceTest, RoomEntryHistoryAndTraffic) {
    IrcRoomScript script;
    script.serverPass = "srvpass";
    // The first letter of a history entry picks its kind: p is a player line with the nick in
    // brackets, a is an activity, and both are stripped. So "aapple pie" becomes the activity
    // "apple pie". An entry starting with another letter, like the W here, stays whole as a
    // notice.
    script.history = {"p[_MFRGG_1234] hi :) there", "aapple pie", "Welcome notice"};
    std::atomic<bool> entered{false};
    std::string wire;
    LoopbackIrcServer server([&](IrcPeer& peer) {
        // A wrong nick ends the script early and leaves entered false, which the test checks
        // before it looks at the wire.
        if (morvatest::PlayRoomEntry(peer, script) != "_MFRGG_1234") return;
        entered = true;
        peer.SendLine(":other!u@h JOIN #room001");
        peer.SendLine("ERROR :nothing");
        peer.SendLine(":loopback.chat 353 me = #room001 :a b");
        peer.SendLine(":x!u@h PART #room001");
        peer.SendLine(":x!u@h QUIT :bye now");
        // A PING without an argument is still answered; the reply keeps the space after PONG, as
        // the expected list shows.
        peer.SendLine("PING");
        Sync(peer);
        peer.WaitClientClosed(10000);
        wire = peer.Received();
    });
    RecordingChatContext* context = nullptr;
    Start(server.Port(), context, "srvpass");
    ASSERT_TRUE(WaitFor(context, State::Connected));
    // Read straight after Connected with no further wait, so this also requires the history to be
    // delivered by the time that state can be seen. TakeReceived empties the list, which is why
    // the wait loop below can start from nothing.
    EXPECT_EQ(context->TakeReceived(), (std::vector<std::string>{"Player|abc|1234|hi :) there", "Activity|||apple pie",
                                                                 "Notice|||Welcome notice"}));
    // The player's line (with a line break) and an activity, then the controller abandons the context.
    context->toSend->Add(
        managed::New<ChatMessage>(ChatMessage::MessageType::Player, S("abc"), S("1234"), S("one\r\ntwo")));
    context->toSend->Add(managed::New<ChatMessage>(ChatMessage::MessageType::Activity, S(""), S(""), S("42")));
    // Waits up to about two seconds for something to come back to the context and discards it.
    // That shows the queue is being worked through; the fixed sleep after it leaves time for the
    // activity to go out as well, before the state is changed.
    for (int i = 0; i < 400 && context->TakeReceived().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    {
        // Setting the state under the context's mutex is how a controller abandons a connection:
        // the service notices it, sends its QUIT and closes the socket. Neither Disconnect nor
        // Dispose is called here.
        std::lock_guard<std::mutex> lock(context->mutex);
        context->state = State::Disconnect;
    }
    // The script assigns wire as its last step, so the string may be read only once the handlers
    // are done.
    ASSERT_TRUE(server.WaitHandlersDone());
    ASSERT_TRUE(entered);
    EXPECT_EQ(wire.find('\r'), std::string::npos) << "lines end in LF alone";
    const std::vector<std::string> expectedInOrder = {
        "PASS srvpass\n",
        "NICK _MFRGG_1234\n",
        "USER 1234 0 * :_MFRGG_1234\n",
        "PRIVMSG auth_bot auth:#room001:secret\n",
        "PRIVMSG log_bot logplease:#room001\n",
        "JOIN #room001\n",
        "NAMES #room001\n",
        "NAMES bye now\n",
        "PONG \n",
        "PONG sync\n",
        "PRIVMSG #room001 :onetwo\n",
        "PRIVMSG auth_bot activity:#room001:42\n",
        "QUIT Client Disconnected\n",
    };
    // Each search starts behind the previous match, so the lines must appear in this order, but
    // others may stand between them. After a miss the position stays where it was, and one absent
    // line does not make the later ones fail too.
    size_t at = 0;
    for (const std::string& line : expectedInOrder) {
        const size_t found = wire.find(line, at);
        EXPECT_NE(found, std::string::npos) << line << " in\n" << wire;
        if (found != std::string::npos) at = found + line.size();
    }
}

TEST_F(IrcServiceTest, LiveLinesBecomeMessages) {
    LoopbackIrcServer server([&](IrcPeer& peer) {
        if (morvatest::PlayRoomEntry(peer, IrcRoomScript{}).empty()) return;
        // MJXWE is Base32 for "bob", so this nick gives the name bob and the id 77.
        peer.SendLine(":_MJXWE_77!~bob@host PRIVMSG #room001 :smile :) ok");
        peer.SendLine(":news_bot!bot@loopback.chat NOTICE #room001 :maintenance soon");
        // A prefix that is just the server's name has no nick, so this notice matches no bot and
        // is not shown. The same goes for the next line, whose nick is not one of the configured
        // bots.
        peer.SendLine(":loopback.chat NOTICE #room001 :server notice");
        peer.SendLine(":someone!u@h NOTICE #room001 :not a bot");
        // A player who took a bot's nick (or a relay naming it) is not the bot: its user or host differs.
        peer.SendLine(":news_bot!~player@elsewhere NOTICE #room001 :an impostor");
        peer.SendLine(":news_bot!bot@elsewhere NOTICE #room001 :another impostor");
        // The end marker and the late entry arrive after the history is over. Neither may show up
        // as a message, whether the sender is the real log bot or somebody using its nick.
        peer.SendLine(":log_bot!~player@loopback.chat PRIVMSG _MFRGG_1234 :__LOG_EOF__");
        peer.SendLine(":log_bot!bot@loopback.chat PRIVMSG _MFRGG_1234 :late entry");
        Sync(peer);
        peer.WaitClientClosed(10000);
    });
    RecordingChatContext* context = nullptr;
    IrcService* service = Start(server.Port(), context);
    ASSERT_TRUE(WaitFor(context, State::Connected));
    // Looks at the count rather than calling TakeReceived, which would empty the list before the
    // comparison.
    for (int i = 0; i < 400; ++i) {
        std::lock_guard<std::mutex> lock(context->mutex);
        if (context->received->get_Count() >= 2) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Gives lines that should have been ignored time to appear; without the pause the comparison
    // could pass before they were handled.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(context->TakeReceived(),
              (std::vector<std::string>{"Player|bob|77|smile :) ok", "Notice|||maintenance soon"}));
    // The player's own line is in the context as soon as SendMessage returns. The scripted server
    // sends nothing back for it, so the echo is made locally.
    service->SendMessage(S("me too"));
    EXPECT_EQ(context->TakeReceived(), (std::vector<std::string>{"Player|abc|1234|me too"}));
    service->Disconnect();
    service->Dispose();
    EXPECT_TRUE(WaitFor(context, State::Disconnect));
    ASSERT_TRUE(server.WaitHandlersDone());
}

TEST_F(IrcServiceTest, NoPasswordNoPassLineAndEmptyHistoryJoins) {
    std::string first;
    LoopbackIrcServer server([&](IrcPeer& peer) {
        // The server has to speak first: a client that hears nothing gives up, as
        // RefusedAndSilentServers shows. If no line comes back, value_or leaves an empty string,
        // which fails the comparison instead of throwing.
        peer.SendLine(":loopback.chat NOTICE * :hi");
        first = peer.ReadLine().value_or("");
        peer.Close();
    });
    RecordingChatContext* context = nullptr;
    Start(server.Port(), context, "");
    ASSERT_TRUE(server.WaitHandlersDone());
    EXPECT_EQ(first, "NICK _MFRGG_1234");
    EXPECT_TRUE(WaitFor(context, State::Disconnect));
}

TEST_F(IrcServiceTest, ActivityLimitOnTheClock) {
    // With interval 10 and limit 3, the three notices at 100 pass and the one at 105 is dropped.
    // At 110 exactly ten units have gone by, which is enough, so three more pass and 111 is
    // dropped. A limit of 0 still lets one through per interval: 100 and 110 pass, while 101, 115
    // and 119 do not. A negative limit does not block everything either.
    const struct {
        int32_t interval;
        int32_t limit;
        std::vector<int64_t> times;
        std::vector<int> passed;  // indexes that pass
    } cases[] = {
        {10, 3, {100, 100, 100, 105, 110, 110, 110, 111}, {0, 1, 2, 4, 5, 6}},
        {10, 0, {100, 101, 110, 115, 119}, {0, 2}},
        {10, -4, {100, 110}, {0, 1}},
    };
    for (const auto& c : cases) {
        LoopbackIrcServer server([&](IrcPeer& peer) {
            if (morvatest::PlayRoomEntry(peer, IrcRoomScript{}).empty()) return;
            // Makes sure the room entry has been handled before the clock is first moved.
            Sync(peer, "joined");
            for (size_t i = 0; i < c.times.size(); ++i) {
                // The clock is set before the line goes out, and the Sync after it holds the
                // script until that line has been handled. Without that, the next step could move
                // the clock first and the notice would be judged at the wrong time.
                s_testNow = c.times[i];
                peer.SendLine(":auth_bot!bot@loopback.chat NOTICE #room001 :act " + std::to_string(i));
                Sync(peer, "n" + std::to_string(i));
            }
            peer.Close();
        });
        RecordingChatContext* context = nullptr;
        Start(server.Port(), context, "", c.interval, c.limit);
        ASSERT_TRUE(server.WaitHandlersDone());
        ASSERT_TRUE(WaitFor(context, State::Disconnect));
        std::vector<std::string> expected;
        for (int i : c.passed) expected.push_back("Activity|||act " + std::to_string(i));
        EXPECT_EQ(context->TakeReceived(), expected) << "limit " << c.limit;
    }
}

TEST_F(IrcServiceTest, HistoryIsBounded) {
    IrcRoomScript script;
    // Five entries more than are kept. The oldest ones give way, so "entry 0" to "entry 4" are
    // gone, the first one received is "entry 5" and the count is exactly the maximum. The text
    // starts with e, so each entry arrives whole as a notice.
    for (int i = 0; i < IrcService::MaxMessageLogCount + 5; ++i) script.history.push_back("entry " + std::to_string(i));
    LoopbackIrcServer server([&](IrcPeer& peer) {
        if (morvatest::PlayRoomEntry(peer, script).empty()) return;
        Sync(peer);
        peer.Close();
    });
    RecordingChatContext* context = nullptr;
    Start(server.Port(), context);
    ASSERT_TRUE(server.WaitHandlersDone());
    ASSERT_TRUE(WaitFor(context, State::Disconnect));
    const std::vector<std::string> received = context->TakeReceived();
    ASSERT_EQ(received.size(), size_t(IrcService::MaxMessageLogCount));
    EXPECT_EQ(received.front(), "Notice|||entry 5");
    // The full list of states, which WaitFor cannot show: the room was entered once and left once.
    EXPECT_EQ(context->states, (std::vector<State>{State::Connected, State::Disconnect}));
}

TEST_F(IrcServiceTest, EveryFailureEndsAtDisconnectWithTheSocketClosed) {
    // The text alone is already MaxLineBytes long, so together with the prefix and command the
    // line is certain to exceed the limit.
    const std::string longLine = ":x!u@h PRIVMSG #room001 :" + std::string(IrcService::MaxLineBytes, 'z');
    const struct {
        const char* name;
        std::vector<std::string> after;  // sent once the room is entered
        bool rejectPassword = false;
        bool expectQuit = true;
    } cases[] = {
        {"empty line", {""}},
        {"prefix without space", {":nospace"}},
        {"@ before the !", {":a@b!c PRIVMSG #room001 :hi"}},
        {"channel message without a nick", {":nick!user PRIVMSG #room001 :hi"}},
        {"channel message from a server prefix", {":server.name PRIVMSG #room001 :hi"}},
        {"history entry without space",
         {":log_bot!bot@h PRIVMSG _MFRGG_1234 :pnospace", ":log_bot!bot@h PRIVMSG _MFRGG_1234 :__LOG_EOF__"}},
        {"PRIVMSG without parameters", {":x!u@h PRIVMSG"}},
        {"over-long line", {longLine}},
        {"server closes", {}},
        {"rejected password", {}, true},
    };
    for (const auto& c : cases) {
        std::string wire;
        LoopbackIrcServer server([&](IrcPeer& peer) {
            IrcRoomScript script;
            script.rejectPassword = c.rejectPassword;
            if (morvatest::PlayRoomEntry(peer, script).empty()) return;
            for (const std::string& line : c.after) peer.SendLine(line);
            // Only the "server closes" case ends the connection from this side at once. In the
            // others the script stays on the line and waits for the client to hang up.
            if (c.after.empty() && !c.rejectPassword) peer.Close();
            peer.WaitClientClosed(5000);
            wire = peer.Received();
        });
        RecordingChatContext* context = nullptr;
        Start(server.Port(), context);
        ASSERT_TRUE(server.WaitHandlersDone()) << c.name;
        EXPECT_TRUE(WaitFor(context, State::Disconnect)) << c.name;
        if (c.rejectPassword) {
            EXPECT_NE(wire.find("QUIT Client Disconnected\n"), std::string::npos) << wire;
        }
    }
}

TEST_F(IrcServiceTest, RefusedAndSilentServers) {
    // Takes a port that was just in use by a listener and lets the server go out of scope, so that
    // nothing listens there and the connection is refused.
    int freePort = 0;
    {
        LoopbackIrcServer gone([](IrcPeer&) {});
        freePort = gone.Port();
    }
    RecordingChatContext* refused = nullptr;
    Start(freePort, refused);
    EXPECT_TRUE(WaitFor(refused, State::Disconnect));

    // A server that accepts and never speaks: the first read gives up.
    IrcService::SetFirstReadTimeoutForTests(200);
    bool closedByClient = false;
    // The script's wait of five seconds is far longer than the 200 ms read timeout, so a true
    // result means the client closed the socket on its own.
    LoopbackIrcServer silent([&](IrcPeer& peer) { closedByClient = peer.WaitClientClosed(5000); });
    RecordingChatContext* context = nullptr;
    Start(silent.Port(), context);
    ASSERT_TRUE(silent.WaitHandlersDone());
    EXPECT_TRUE(closedByClient);
    EXPECT_TRUE(WaitFor(context, State::Disconnect));
}

// The sample server's chat, as the main job meets it: the room entry its bots drive, the news after the
// join, and the member who answers a line.
TEST_F(IrcServiceTest, TheSampleChatServerAgrees) {
    MorvaSampleServer::ChatConfig config = MorvaSampleServer::MakeSampleChatConfig("chat-test");
    config.memberReplyDelayMs = 100;
    MorvaSampleServer::ChatServer chat;
    std::string error;
    // Port 0 lets the system choose a free port, which is known only after Start; PointAt
    // therefore comes after it.
    ASSERT_TRUE(chat.Start(config, 0, error)) << error;
    PointAt(chat.Port(), config.serverName);
    const MorvaSampleServer::ChatRoomConfig& room = config.rooms[1];
    auto* context = managed::New<RecordingChatContext>();
    // Built by hand instead of through Start, because the password, room and bot names have to be
    // the ones in the sample server's configuration.
    auto* service = managed::New<IrcService>(S("abc"), 1234, S(config.serverPassword.c_str()), S(room.channel.c_str()),
                                             S(room.password.c_str()), S(config.authBot.c_str()),
                                             S(config.logBot.c_str()), S(config.newsBot.c_str()), context, 10, 3);
    service->Connect();
    ASSERT_TRUE(WaitFor(context, State::Connected));
    // Collects across several TakeReceived calls, since each one empties the context's list. After
    // about five seconds it returns what has come so far, so a failed comparison prints the
    // messages that did arrive.
    auto waitReceived = [&](size_t count) {
        std::vector<std::string> all;
        for (int i = 0; i < 1000 && all.size() < count; ++i) {
            for (const std::string& m : context->TakeReceived()) all.push_back(m);
            if (all.size() < count) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return all;
    };
    EXPECT_EQ(waitReceived(1), (std::vector<std::string>{"Notice|||" + config.newsText}));
    service->SendMessage(S("hello Mira"));
    // The local echo comes first and the member's answer after its 100 ms delay. The answer
    // addresses the player as abc, so the sample server reads the name out of the nick just as the
    // client does.
    EXPECT_EQ(waitReceived(2),
              (std::vector<std::string>{"Player|abc|1234|hello Mira",
                                        "Player|Mira|900001|abcさん、こんにちは！「hello Mira」って言ったね。"}));
    {
        std::lock_guard<std::mutex> lock(context->mutex);
        context->state = State::Disconnect;
    }
    // Leaves the service time to notice the abandoned context and close its side before the server
    // is stopped.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    chat.Stop();
}

// Three hundred peers holding connections to the sample chat without registering (more than its connections): the
// game's client still enters the room and is answered, and once they are dropped it enters again.
TEST_F(IrcServiceTest, TheSampleChatLetsThePlayerInPastIdlePeers) {
    MorvaSampleServer::ChatConfig config = MorvaSampleServer::MakeSampleChatConfig("chat-test");
    config.memberReplyDelayMs = 100;
    config.registrationTimeoutMs = 1500;
    MorvaSampleServer::ChatServer chat;
    std::string error;
    ASSERT_TRUE(chat.Start(config, 0, error)) << error;
    PointAt(chat.Port(), config.serverName);
    std::vector<int> idle;
    for (int i = 0; i < 300; ++i) {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(chat.Port()));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The sockets connect but send nothing, so they stay unregistered until the server's 1500
        // ms registration time runs out.
        ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0) << i;
        idle.push_back(fd);
    }
    const MorvaSampleServer::ChatRoomConfig& room = config.rooms[0];
    // One full visit: enter the room, say a line, wait for the member's answer to exactly that
    // line, then abandon the context. The checks are EXPECT rather than ASSERT, so the context is
    // set to Disconnect even if one fails.
    auto enter = [&](const char* said) {
        auto* context = managed::New<RecordingChatContext>();
        auto* service = managed::New<IrcService>(
            S("abc"), 1234, S(config.serverPassword.c_str()), S(room.channel.c_str()), S(room.password.c_str()),
            S(config.authBot.c_str()), S(config.logBot.c_str()), S(config.newsBot.c_str()), context, 10, 3);
        service->Connect();
        EXPECT_TRUE(WaitFor(context, State::Connected));
        service->SendMessage(S(said));
        const std::string reply = "Player|Mira|900001|abcさん、こんにちは！「" + std::string(said) + "」って言ったね。";
        bool answered = false;
        for (int i = 0; i < 1000 && !answered; ++i) {
            // Goes through the whole batch, because TakeReceived has already removed it from the
            // context. The news and the player's own echo do not equal the reply and are passed
            // over.
            for (const std::string& m : context->TakeReceived()) answered = answered || m == reply;
            if (!answered) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_TRUE(answered) << said;
        std::lock_guard<std::mutex> lock(context->mutex);
        context->state = State::Disconnect;
    };
    enter("hi");
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));  // the idle peers' registration time is over
    for (int fd : idle) close(fd);
    enter("again");
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    chat.Stop();
}

// The sample chat server closing the socket in the middle of the first line after the join (its "chat:cut"
// fault): the half line is no message, the room never counts as entered and the service ends at Disconnect; once the
// fault is spent the next connection enters the room and hears the news.
using ChatServerFaultsTest = IrcServiceTest;
// The alias lists this test under its own suite name while it keeps the set-up and helpers of
// IrcServiceTest. The fault plan is declared before the server that receives a pointer to it, so
// it is destroyed after the server.
TEST_F(ChatServerFaultsTest, TheSampleChatServerClosingMidLineEndsAtDisconnectAndTheNextConnectionIsClean) {
    MorvaSampleServer::ChatConfig config = MorvaSampleServer::MakeSampleChatConfig("chat-test");
    MorvaSampleServer::FaultPlan faults;
    std::vector<MorvaSampleServer::FaultRule> rules;
    std::string error;
    ASSERT_TRUE(MorvaSampleServer::ParseFaultSpec("chat:cut@once", rules, error)) << error;
    faults.Set(rules);
    MorvaSampleServer::ChatServer chat;
    ASSERT_TRUE(chat.Start(config, 0, error, &faults)) << error;
    PointAt(chat.Port(), config.serverName);
    const MorvaSampleServer::ChatRoomConfig& room = config.rooms[1];
    // Returns just the context, through which both connections are watched. Inside this test the
    // name hides the socket function connect.
    auto connect = [&] {
        auto* context = managed::New<RecordingChatContext>();
        auto* service = managed::New<IrcService>(
            S("abc"), 1234, S(config.serverPassword.c_str()), S(room.channel.c_str()), S(room.password.c_str()),
            S(config.authBot.c_str()), S(config.logBot.c_str()), S(config.newsBot.c_str()), context, 10, 3);
        service->Connect();
        return context;
    };
    RecordingChatContext* cut = connect();
    EXPECT_TRUE(WaitFor(cut, State::Disconnect));
    EXPECT_TRUE(cut->TakeReceived().empty());
    // WaitFor alone could miss a short Connected, so the recorded list is compared: it holds
    // Disconnect and nothing before it.
    EXPECT_EQ(cut->states, std::vector<State>{State::Disconnect}) << "the room was never entered";
    // The rule fired once, so the cut above came from the planned fault and the rule is used up
    // for the next connection.
    EXPECT_EQ(faults.Matched(), std::vector<int64_t>{1});

    RecordingChatContext* clean = connect();
    ASSERT_TRUE(WaitFor(clean, State::Connected));
    std::vector<std::string> received;
    // Stops at the first batch that is not empty. The news must be all it holds, so a leftover
    // from the cut line would make the comparison fail.
    for (int i = 0; i < 1000 && received.empty(); ++i) {
        received = clean->TakeReceived();
        if (received.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(received, (std::vector<std::string>{"Notice|||" + config.newsText}));
    {
        std::lock_guard<std::mutex> lock(clean->mutex);
        clean->state = State::Disconnect;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    chat.Stop();
}

}  // namespace irc_service_tests
