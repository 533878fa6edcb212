/*
 * Runs one chat connection on thread-pool threads and reports everything to the chat context it
 * was given. DoConnect opens the socket, registers the nick and queues two loops: Listen reads
 * lines and hands them to DoIrcEvent, Monitoring sends what the context has waiting. The socket,
 * stream, reader and writer are shared by these threads and are touched only under
 * connectionMutex_, while sendMutex_ keeps written lines whole. When either loop ends it calls
 * Disconnect and then Dispose, which takes the connection away from the other loop too.
 */
#include "game/menus/chat/IrcService.h"

#include <atomic>
#include <string>
#include <string_view>

#include "game/common/AppTime.h"
#include "game/common/Base32.h"
#include "game/common/Config.h"
#include "game/menus/chat/ChatContextBridge.h"
#include "game/menus/chat/ChatMessage.h"
#include "game/menus/chat/IrcEvent.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/net/Sockets.h"
#include "platform/managed/net/TextStreams.h"
#include "platform/managed/threading/Threading.h"

namespace Vantor::Menus::Chat {
namespace {
using System::String;
using MessageType = ChatMessage::MessageType;

// Shared by all services in the process and read on pool threads, hence atomic.
std::atomic<int32_t> s_ircFirstReadTimeoutMs{IrcService::DefaultFirstReadTimeoutMs};
std::atomic<int64_t (*)()> s_ircUnixTimeNow{nullptr};

int64_t IrcUnixTimeNow() {
    int64_t (*clock)() = s_ircUnixTimeNow.load();
    return clock != nullptr ? clock() : Common::AppTime::get_UnixTimeNow();
}

std::u16string_view IrcView(String* text) { return text == nullptr ? std::u16string_view() : text->View(); }

// Two nulls do not count as equal, so an event without a nick matches neither this client nor a
// bot.
bool IsSameIrcText(String* a, String* b) { return a != nullptr && b != nullptr && a->View() == b->View(); }
bool IsIrcText(String* a, std::u16string_view b) { return a != nullptr && a->View() == b; }

String* IrcConcat(std::u16string_view a, String* b) {
    std::u16string out(a);
    out.append(IrcView(b));
    return String::NewUtf16(out);
}

String* IrcEmptyText() { return String::New(""); }

// The parameter at index, as the line's handler needs it; raises when the line has too few.
String* IrcArgAt(IrcEvent* ev, int32_t index) {
    managed::List<String*>* args = ev->get_Args();
    if (args == nullptr || index >= args->get_Count())
        managed::ThrowNew<System::ArgumentOutOfRangeException>("Index was out of range.");
    return args->get_Item(index);
}

// Any step other than DoConnect and Listen runs Monitoring, so a further step needs its own branch
// here.
void QueueIrcWork(IrcService* service, void (IrcService::*step)()) {
    using System::Threading::WaitCallback;
    // The service travels as the item's state, so the collector sees it while the item waits.
    WaitCallback* callback = nullptr;
    if (step == &IrcService::DoConnect)
        callback = managed::NewDelegate<WaitCallback>(
            [](System::Object* state) { static_cast<IrcService*>(state)->DoConnect(); });
    else if (step == &IrcService::Listen)
        callback = managed::NewDelegate<WaitCallback>(
            [](System::Object* state) { static_cast<IrcService*>(state)->Listen(); });
    else
        callback = managed::NewDelegate<WaitCallback>(
            [](System::Object* state) { static_cast<IrcService*>(state)->Monitoring(); });
    System::Threading::ThreadPool::QueueUserWorkItem(callback, service);
}
}  // namespace

IrcService::IrcService(String* name, int32_t id, String* serverPass_, String* channel_, String* channelPass_,
                       String* authBotName_, String* logBotName_, String* newsBotName_, System::Object* context,
                       int32_t interval, int32_t limitCount)
    : server(Common::Config::get_CurrentIrcHost()),
      port(Common::Config::get_CurrentIrcPort()),
      serverPass(serverPass_ != nullptr ? serverPass_ : IrcEmptyText()),
      channel(channel_ != nullptr ? channel_ : IrcEmptyText()),
      channelPass(channelPass_ != nullptr ? channelPass_ : IrcEmptyText()),
      authBotName(authBotName_ != nullptr ? authBotName_ : IrcEmptyText()),
      logBotName(logBotName_ != nullptr ? logBotName_ : IrcEmptyText()),
      newsBotName(newsBotName_ != nullptr ? newsBotName_ : IrcEmptyText()),
      botUser(Common::Config::get_IrcBotUser()),
      botHost(Common::Config::get_IrcBotHost()),
      playerId(String::New(std::to_string(id))),
      activityFlowRestrictionInterval(interval),
      activityFlowRestrictionLimitCount(limitCount),
      chatContext(context),
      messageLog(managed::New<managed::List<String*>>()) {
    // Built in the body because it needs playerId to be set already.
    nick = GetIrcName(name, playerId);
}

// Packs name and id into one nick that SplitNick can take apart again: a name whose Base32 text is
// "XYZ" with id 42 becomes "_XYZ_42". The two formats must change together.
String* IrcService::GetIrcName(String* name, String* playerId) {
    std::u16string out = u"_";
    out.append(IrcView(Utils::Base32::ToBase32String(name)));
    out.push_back(u'_');
    out.append(IrcView(playerId));
    return String::NewUtf16(out);
}

// Undoes GetIrcName: "_XYZ_42" loses its leading "_", splits at the one left, and gives the
// decoded "XYZ" and "42". A nick with no "_" or several after the leading ones ("a_b_c"), or with
// an empty id ("_XYZ_"), comes back whole with id "".
std::pair<String*, String*> IrcService::SplitNick(String* nick) {
    const std::u16string_view whole = IrcView(nick);
    std::u16string_view rest = whole;
    while (!rest.empty() && rest.front() == u'_') rest.remove_prefix(1);
    const size_t split = rest.find(u'_');
    if (split != std::u16string_view::npos && rest.find(u'_', split + 1) == std::u16string_view::npos) {
        // The same pieces as splitting the whole nick at "_" with the empty pieces dropped.
        String* name = Utils::Base32::FromBase32String(String::NewUtf16(rest.substr(0, split)));
        std::u16string_view id = rest.substr(split + 1);
        if (!id.empty()) return {name, String::NewUtf16(id)};
    }
    if (nick == nullptr)
        managed::ThrowNew<System::NullReferenceException>("Object reference not set to an instance of an object");
    return {nick, IrcEmptyText()};
}

// Returns at once; success or failure shows up later in the chat context.
void IrcService::Connect() { QueueIrcWork(this, &IrcService::DoConnect); }

void IrcService::DoConnect() {
    try {
        auto* client = managed::New<System::Net::Sockets::TcpClient>(server, port);
        {
            // Stored before the rest is set up, so that a Dispose from another thread can already
            // find the client and close it.
            std::lock_guard<std::mutex> lock(connectionMutex_);
            irc = client;
        }
        auto* netStream = client->GetStream();
        auto* lineReader = managed::New<System::IO::StreamReader>(netStream, nullptr, true, 1024);
        lineReader->set_MaxLineBytes(MaxLineBytes);
        auto* lineWriter = managed::New<System::IO::StreamWriter>(netStream, nullptr, 1024);
        {
            // Dispose sets irc to null under this same lock, so the comparison notices it. Check
            // and assignment must stay in one locked block, or a Dispose between them would leave
            // an open reader and writer behind.
            std::lock_guard<std::mutex> lock(connectionMutex_);
            // Disposed while connecting: what was opened is closed and nothing more happens.
            if (irc != client) {
                client->Close();
                return;
            }
            stream = netStream;
            reader = lineReader;
            writer = lineWriter;
        }
        // The server speaks first; a server that never does ends the attempt.
        client->set_ReceiveTimeout(s_ircFirstReadTimeoutMs.load());
        // This first line is only a sign of life: it is dropped and does not reach DoIrcEvent. A
        // timeout raises and ends in the catch below.
        if (lineReader->ReadLine() == nullptr)
            managed::ThrowNew<System::IO::IOException>("The chat server closed the connection.");
        // Zero means no timeout, so Listen can wait on a quiet channel for as long as it takes.
        client->set_ReceiveTimeout(0);
        // IRC wants PASS before NICK and USER; with an empty password the line is left out.
        if (serverPass->Length() > 0) Send(IrcConcat(u"PASS ", serverPass));
        Send(IrcConcat(u"NICK ", nick));
        std::u16string user = u"USER ";
        user.append(IrcView(playerId));
        user.append(u" 0 * :");
        user.append(IrcView(nick));
        Send(String::NewUtf16(user));
        // The loops start only after the registration lines, so no chat message can go out ahead
        // of them. If one of those sends failed, Dispose has already run and Listen stops at its
        // null reader.
        QueueIrcWork(this, &IrcService::Listen);
        QueueIrcWork(this, &IrcService::Monitoring);
    } catch (...) {
        // Every failed attempt ends here: the exception stays on the pool thread, and the context
        // learns of it through Dispose.
        Dispose();
    }
}

void IrcService::Listen() {
    try {
        for (;;) {
            // Fetched anew each round, because Dispose on another thread may have set it to null.
            // The lock is released before ReadLine: held during that blocking read, it would stall
            // every Send and Dispose.
            System::IO::StreamReader* lineReader = nullptr;
            {
                std::lock_guard<std::mutex> lock(connectionMutex_);
                lineReader = reader;
            }
            if (lineReader == nullptr) break;
            String* line = lineReader->ReadLine();
            // Null means the server closed the stream.
            if (line == nullptr) break;
            DoIrcEvent(line);
            // Tested after the event, so a line that ended the connection stops the loop without
            // another blocking read.
            if (ChatContext::IsDisConnected(chatContext)) break;
        }
    } catch (...) {
        // A read failure, a closed connection or a line that cannot be handled ends the loop.
    }
    // Disconnect must come first, since its QUIT needs the writer that Dispose removes. Both loops
    // end this way; the second finds a null client, sends nothing and closes nothing.
    Disconnect();
    Dispose();
}

void IrcService::Monitoring() {
    try {
        for (;;) {
            // Messages are taken before the disconnect check, so what was already waiting is still
            // handed to Send in the last round.
            managed::List<ChatMessage*>* outgoing = ChatContext::PopSendMessages(chatContext);
            for (int32_t i = 0; i < outgoing->get_Count(); ++i) {
                ChatMessage* message = outgoing->get_Item(i);
                if (message->get_LogType() == MessageType::Activity)
                    SendActivity(message->get_Message());
                else
                    SendMessage(message->get_Message());
            }
            if (ChatContext::IsDisConnected(chatContext)) break;
            // The queue is polled, so a new message can wait up to this long before it is sent.
            System::Threading::Thread::Sleep(MonitoringSleepTime);
        }
    } catch (...) {
        // Nothing more can be sent: the connection ends.
    }
    Disconnect();
    Dispose();
}

void IrcService::Disconnect() {
    System::Net::Sockets::TcpClient* client = nullptr;
    {
        std::lock_guard<std::mutex> lock(connectionMutex_);
        client = irc;
    }
    // Sent after the lock is released: Send takes connectionMutex_ itself, and a std::mutex locked
    // twice by one thread would hang.
    if (client != nullptr && client->get_Connected()) Send(String::New("QUIT Client Disconnected"));
}

void IrcService::Dispose() {
    System::IO::StreamWriter* oldWriter = nullptr;
    System::IO::StreamReader* oldReader = nullptr;
    System::Net::Sockets::NetworkStream* oldStream = nullptr;
    System::Net::Sockets::TcpClient* oldClient = nullptr;
    {
        // Swapping the fields out under the lock lets several threads call Dispose, also
        // repeatedly: one of them gets each object, the others get null. The closing itself
        // happens outside the lock.
        std::lock_guard<std::mutex> lock(connectionMutex_);
        std::swap(oldWriter, writer);
        std::swap(oldReader, reader);
        std::swap(oldStream, stream);
        std::swap(oldClient, irc);
    }
    // Each close is caught separately so that one failure does not skip the others or the report
    // to the context. The writer goes first, while the stream below it is still open.
    if (oldWriter != nullptr) (void)managed::CatchManaged([&] { oldWriter->Close(); });
    if (oldReader != nullptr) (void)managed::CatchManaged([&] { oldReader->Close(); });
    if (oldStream != nullptr) (void)managed::CatchManaged([&] { oldStream->Close(); });
    if (oldClient != nullptr) (void)managed::CatchManaged([&] { oldClient->Close(); });
    ChatContext::Disconnect(chatContext);
}

void IrcService::Send(String* line) {
    // Listen (a PONG, say) and Monitoring (chat lines) both write; holding this across WriteLine
    // and Flush keeps their lines from mixing. The order is sendMutex_, then connectionMutex_, so
    // Send must not be called with connectionMutex_ held.
    std::lock_guard<std::mutex> sending(sendMutex_);
    System::IO::StreamWriter* lineWriter = nullptr;
    {
        std::lock_guard<std::mutex> lock(connectionMutex_);
        lineWriter = writer;
    }
    System::Exception* failure = lineWriter == nullptr ? nullptr : managed::CatchManaged([&] {
        lineWriter->WriteLine(line);
        lineWriter->Flush();
    });
    // A failed write does not raise; it ends the connection, and callers carry on unaware. Dispose
    // runs here with sendMutex_ held, so it must never call Send itself.
    if (lineWriter == nullptr || failure != nullptr) Dispose();
}

void IrcService::SendMessage(String* text) {
    // One message is always one line.
    std::u16string clean;
    // "hi\r\nall" goes out as "hiall"; a line break left in would end the PRIVMSG early and start
    // a second command.
    for (char16_t c : IrcView(text))
        if (c != u'\r' && c != u'\n') clean.push_back(c);
    String* cleaned = String::NewUtf16(clean);
    std::u16string line = u"PRIVMSG ";
    line.append(IrcView(channel));
    line.append(u" :");
    line.append(clean);
    Send(String::NewUtf16(line));
    // The server does not echo a client's own channel messages.
    const auto [name, id] = SplitNick(nick);
    ChatContext::AddRecvMessage(chatContext, managed::New<ChatMessage>(MessageType::Player, name, id, cleaned));
}

// Goes to the auth bot, not to the channel: text "won" for channel "#r" is sent as
// "activity:#r:won". No local copy is added, unlike in SendMessage; activity lines enter the
// context from the auth bot's NOTICE or from the log.
void IrcService::SendActivity(String* text) {
    std::u16string line = u"PRIVMSG ";
    line.append(IrcView(authBotName));
    line.append(u" activity:");
    line.append(IrcView(channel));
    line.push_back(u':');
    for (char16_t c : IrcView(text))
        if (c != u'\r' && c != u'\n') line.push_back(c);
    Send(String::NewUtf16(line));
}

void IrcService::JoinChannel() {
    System::Net::Sockets::TcpClient* client = nullptr;
    {
        std::lock_guard<std::mutex> lock(connectionMutex_);
        client = irc;
    }
    if (client != nullptr && client->get_Connected()) Send(IrcConcat(u"JOIN ", channel));
}

// The nick must match; user and host count only when the configuration names them. IrcEvent has
// already dropped a leading "~" from the user, so botUser is compared without it.
bool IrcService::IsBot(IrcEvent* ev, String* botName) const {
    if (!IsSameIrcText(ev->get_Nick(), botName)) return false;
    if (!String::IsNullOrEmpty(botUser) && !IsSameIrcText(ev->get_User(), botUser)) return false;
    return String::IsNullOrEmpty(botHost) || IsSameIrcText(ev->get_Host(), botHost);
}

// Drives the way into the room step by step: 001 leads to the auth message, INVITE to the request
// for the log, the log's end marker to JOIN, and the own JOIN to ConnectFinish. Other codes are
// ignored. An exception, such as from a misformed line, goes up to Listen and ends the connection.
void IrcService::DoIrcEvent(String* line) {
    auto* ev = managed::New<IrcEvent>(line);
    String* code = ev->get_EventCode();
    String* sender = ev->get_Nick();
    if (IsIrcText(code, u"PING")) {
        // "PING :abc" is answered with "PONG abc".
        Send(IrcConcat(u"PONG ", ev->GetMessage()));
    } else if (IsIrcText(code, u"001")) {
        std::u16string auth = u"PRIVMSG ";
        auth.append(IrcView(authBotName));
        auth.append(u" auth:");
        auth.append(IrcView(channel));
        auth.push_back(u':');
        auth.append(IrcView(channelPass));
        Send(String::NewUtf16(auth));
    } else if (IsIrcText(code, u"JOIN")) {
        // Only this client's own JOIN completes the connection; those of other players are
        // ignored.
        if (IsSameIrcText(sender, nick)) ChatContext::ConnectFinish(chatContext);
    } else if (IsIrcText(code, u"NOTICE")) {
        if (IsBot(ev, authBotName)) {
            ReceiveActivity(ev);
        } else if (IsBot(ev, newsBotName)) {
            ChatContext::AddRecvMessage(chatContext, managed::New<ChatMessage>(MessageType::Notice, IrcEmptyText(),
                                                                               IrcEmptyText(), ev->GetMessage()));
        }
    } else if (IsIrcText(code, u"PRIVMSG")) {
        String* message = ev->GetMessage();
        // The first parameter is the target. A line to the channel is player chat; one to another
        // target matters only when it comes from the auth or log bot.
        if (IsSameIrcText(IrcArgAt(ev, 0), channel)) {
            if (sender == nullptr)
                managed::ThrowNew<System::NullReferenceException>(
                    "Object reference not set to an instance of an object");
            const auto [name, id] = SplitNick(sender);
            ChatContext::AddRecvMessage(chatContext, managed::New<ChatMessage>(MessageType::Player, name, id, message));
        } else if (IsBot(ev, authBotName) && IsIrcText(message, u"invalid channelpass")) {
            // A refused channel password ends the attempt, with QUIT sent while the writer still
            // exists.
            Disconnect();
            Dispose();
        } else if (IsBot(ev, logBotName)) {
            if (IsIrcText(message, u"__LOG_EOF__")) {
                // The collected log is replayed before JOIN is sent, so old lines enter the
                // context ahead of the join's own JOIN reply.
                for (int32_t i = 0; i < messageLog->get_Count(); ++i) CreateChatLogMessage(messageLog->get_Item(i));
                JoinChannel();
            }
            AddMessageLog(message);
        }
    } else if (IsIrcText(code, u"INVITE")) {
        std::u16string please = u"PRIVMSG ";
        please.append(IrcView(logBotName));
        please.append(u" logplease:");
        please.append(IrcView(channel));
        Send(String::NewUtf16(please));
    } else if (IsIrcText(code, u"PART") || IsIrcText(code, u"QUIT")) {
        Send(IrcConcat(u"NAMES ", IrcArgAt(ev, 0)));
    }
}

// At the limit the oldest line makes room for the new one, so the latest history is what remains.
void IrcService::AddMessageLog(String* text) {
    // A log bot that never ends its history cannot grow the log without bound.
    if (messageLog->get_Count() >= MaxMessageLogCount) messageLog->RemoveAt(0);
    messageLog->Add(text);
}

int32_t IrcService::get_MessageLogCount() const { return messageLog != nullptr ? messageLog->get_Count() : 0; }

// Lets through a burst of limit messages, then drops more until the interval has passed since the
// last one let through. With limit 3 and interval 10, starting at count 0, messages at 0, 1 and 2
// pass; one at 5 is dropped (5 - 2 < 10); one at 12 passes and the count restarts at 1. Dropped
// messages do not move the time, and a pause below the limit does not reset the count.
void IrcService::ReceiveActivity(IrcEvent* ev) {
    const int64_t now = IrcUnixTimeNow();
    // A limit of zero or less would otherwise block the very first message; it counts as 1.
    const int32_t limit = activityFlowRestrictionLimitCount < 1 ? 1 : activityFlowRestrictionLimitCount;
    if (activityFlowRestrictionCount >= limit) {
        if (now - activityFlowRestrictionLastUpdate < activityFlowRestrictionInterval) return;
        activityFlowRestrictionCount = 0;
    }
    activityFlowRestrictionLastUpdate = now;
    ++activityFlowRestrictionCount;
    ChatContext::AddRecvMessage(chatContext, managed::New<ChatMessage>(MessageType::Activity, IrcEmptyText(),
                                                                       IrcEmptyText(), ev->GetMessage()));
}

// The first character tells the kind: "p" for a player line, "a" for an activity, so "awon"
// becomes the activity "won". Any other line, an empty one included, becomes a Notice with its
// text unchanged.
void IrcService::CreateChatLogMessage(String* line) {
    const std::u16string_view entry = IrcView(line);
    if (!entry.empty() && entry.front() == u'p') {
        const auto [sender, text] = ParsePlayerMessageLog(line);
        const auto [name, id] = SplitNick(sender);
        ChatContext::AddRecvMessage(chatContext, managed::New<ChatMessage>(MessageType::Player, name, id, text));
    } else if (!entry.empty() && entry.front() == u'a') {
        ChatContext::AddRecvMessage(chatContext,
                                    managed::New<ChatMessage>(MessageType::Activity, IrcEmptyText(), IrcEmptyText(),
                                                              String::NewUtf16(entry.substr(1))));
    } else {
        ChatContext::AddRecvMessage(
            chatContext, managed::New<ChatMessage>(MessageType::Notice, IrcEmptyText(), IrcEmptyText(), line));
    }
}

// "p[_XYZ_42] hi all" loses its "p", splits at the first space and sheds the brackets, giving
// "_XYZ_42" and "hi all". Later spaces stay in the text.
std::pair<String*, String*> IrcService::ParsePlayerMessageLog(String* line) {
    std::u16string_view body = IrcView(line);
    if (!body.empty()) body.remove_prefix(1);
    const size_t space = body.find(u' ');
    // A player line without a space raises; during the replay that goes up through DoIrcEvent and
    // ends Listen.
    if (space == std::u16string_view::npos)
        managed::ThrowNew<System::IndexOutOfRangeException>("Index was outside the bounds of the array.");
    std::u16string_view sender = body.substr(0, space);
    while (!sender.empty() && (sender.front() == u'[' || sender.front() == u']')) sender.remove_prefix(1);
    while (!sender.empty() && (sender.back() == u'[' || sender.back() == u']')) sender.remove_suffix(1);
    return {String::NewUtf16(sender), String::NewUtf16(body.substr(space + 1))};
}

// Sets the writer alone: Send then works without a socket, while Disconnect and JoinChannel send
// nothing as long as irc is null.
void IrcService::UseWriterForTests(System::IO::StreamWriter* lineWriter) {
    std::lock_guard<std::mutex> lock(connectionMutex_);
    writer = lineWriter;
}

// Applies to attempts that have not yet reached their first read.
void IrcService::SetFirstReadTimeoutForTests(int32_t milliseconds) { s_ircFirstReadTimeoutMs = milliseconds; }
// Null brings back the game's own clock.
void IrcService::SetClockForTests(int64_t (*unixTimeNow)()) { s_ircUnixTimeNow = unixTimeNow; }

MORVA_BIND(IrcService) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    MORVA_METHOD(GetIrcName, kStatic).Params("name, playerId");
    MORVA_METHOD(Connect);
    MORVA_METHOD(Disconnect);
    MORVA_METHOD(Dispose);
    MORVA_METHOD(Send).Params("line");
    MORVA_METHOD(SendMessage).Params("text");
    MORVA_METHOD(SendActivity).Params("text");
    MORVA_METHOD(JoinChannel);
    MORVA_METHOD(DoConnect);
    MORVA_METHOD(Listen);
    MORVA_METHOD(Monitoring);
    MORVA_METHOD(DoIrcEvent).Params("line");
    MORVA_METHOD(ReceiveActivity).Params("ev");
    MORVA_METHOD(CreateChatLogMessage).Params("line");
}

}  // namespace Vantor::Menus::Chat
