/*
 * Runs the chat as a small IRC server without touching sockets: the caller feeds in bytes and the
 * time, and collects each connection's output. Receive appends bytes to a client's input, Drain
 * cuts them into lines at the flood limit's pace, and HandleLine passes each line to registration,
 * room or bot handling, which queue answers through Send. Tick does what depends on time: delayed
 * replies, held-back lines, pings and timeouts. Closing merely marks a client; it stays in the
 * tables until Disconnect, so loops over clients and room members can close connections as they
 * go. The caller should therefore write out TakeOutput before it acts on ShouldClose.
 */
#include "tools/sample-server/chat/ChatHub.h"

#include <algorithm>
#include <cctype>

#include "tools/sample-server/AccountCrypto.h"
#include "tools/sample-server/chat/IrcLine.h"

namespace MorvaSampleServer {
namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    // The cast matters: std::tolower is undefined for a negative char, which bytes above 0x7F are
    // where char is signed.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool IsNickSpecial(char c) { return std::string_view("[]\\`_^{|}").find(c) != std::string_view::npos; }

// A digit or a hyphen may follow but not come first. The leading underscore of the game's nicks
// passes as a special character.
bool IsValidNick(std::string_view nick) {
    if (nick.empty() || nick.size() > kMaxNickLength) return false;
    if (!std::isalpha(static_cast<unsigned char>(nick[0])) && !IsNickSpecial(nick[0])) return false;
    for (char c : nick)
        if (!std::isalnum(static_cast<unsigned char>(c)) && !IsNickSpecial(c) && c != '-') return false;
    return true;
}

// The user name as it may appear in a prefix: its safe characters, at most 32.
std::string CleanUserName(std::string_view user) {
    std::string out;
    for (char c : user) {
        if (out.size() == 32) break;
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.') out.push_back(c);
    }
    return out;
}

// Strict UTF-8: shortest forms only, no surrogates, nothing past U+10FFFF.
bool IsValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto byte = [&](size_t at) { return static_cast<unsigned char>(text[at]); };
        const unsigned char lead = byte(i);
        size_t length = 0;
        uint32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            // Leads 0xC0 and 0xC1 are left out because they could only encode values below 0x80,
            // which have a one-byte form.
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
        } else {
            return false;
        }
        if (i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            if ((byte(i + k) & 0xC0) != 0x80) return false;
            code = (code << 6) | (byte(i + k) & 0x3F);
        }
        // The lead byte alone does not rule out long forms or surrogates, so the decoded value is
        // checked. E3 81 82 gives 0x3042 and passes; E0 80 80 gives 0, which is below 0x800, and
        // is refused.
        if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF)) ||
            (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

// The text with every byte that does not begin a whole UTF-8 character replaced by U+FFFD.
std::string ValidUtf8(std::string_view text) {
    if (IsValidUtf8(text)) return std::string(text);
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        // The lead byte gives just a guess at the length; IsValidUtf8 decides on the slice. After
        // a failure one byte is skipped, so a good character right behind a broken one survives. A
        // text ending in the cut-off pair E3 81 gets two replacement characters.
        size_t length = 1;
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        if (lead >= 0xF0)
            length = 4;
        else if (lead >= 0xE0)
            length = 3;
        else if (lead >= 0xC0)
            length = 2;
        if (i + length <= text.size() && IsValidUtf8(text.substr(i, length))) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            out.append("\xEF\xBF\xBD");
            ++i;
        }
    }
    return out;
}

// The player's name carried by a client nick ("_" + Base32 of the UTF-8 name + "_" + id), or the nick
// itself when it has another form.
std::string NameFromNick(const std::string& nick) {
    const size_t start = nick.find_first_not_of('_');
    const size_t split = start == std::string::npos ? std::string::npos : nick.find('_', start);
    // After the leading underscores exactly one more may follow, the one before the id. What
    // stands behind it is not checked.
    if (split == std::string::npos || nick.find('_', split + 1) != std::string::npos) return nick;
    std::string name;
    uint32_t bits = 0;
    int count = 0;
    for (size_t i = start; i < split; ++i) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(nick[i])));
        const size_t value = std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZ234567").find(c);
        if (value == std::string_view::npos) return nick;
        // Older bits fall off the top of the 32, which does no harm: at most 7 bits wait for the
        // next 5. JVUXEYI carries 35 bits, giving the four bytes of "Mira", and the 3 padding bits
        // left over are dropped.
        bits = (bits << 5) | static_cast<uint32_t>(value);
        count += 5;
        if (count >= 8) {
            count -= 8;
            name.push_back(static_cast<char>((bits >> count) & 0xFF));
        }
    }
    // Only a name that is text: bytes that are no UTF-8 would reach every player in the member's replies.
    return name.empty() || !IsValidUtf8(name) ? nick : name;
}

std::vector<std::string> SplitCommas(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        // Empty pieces are skipped, so "#a,,#b" gives two names and an empty text none.
        if (end > start) parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

bool IsDecimalId(std::string_view text) {
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

// "_" + Base32 of the name's bytes + "_" + the id, as the game's client makes its nick.
static std::string MemberNick(const std::string& name, int64_t id) {
    static constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
    std::string out = "_";
    uint32_t bits = 0;
    int count = 0;
    for (unsigned char byte : name) {
        bits = (bits << 8) | byte;
        count += 8;
        while (count >= 5) {
            count -= 5;
            out.push_back(kAlphabet[(bits >> count) & 0x1F]);
        }
    }
    if (count > 0) out.push_back(kAlphabet[(bits << (5 - count)) & 0x1F]);
    return out + "_" + std::to_string(id);
}

ChatConfig MakeSampleChatConfig(std::string_view seed) {
    ChatConfig config;
    config.serverPassword = HexLower(DerivedSecret(seed, "chat server password", 8));
    config.memberName = "Mira";
    config.memberId = 900001;
    config.newsText = "サンプルチャットへようこそ。Miraはどの部屋にもいます。";
    for (int room = 1; room <= 3; ++room) {
        // The channel name is part of the derivation label, so each room gets its own password,
        // and the same seed gives the same passwords at every start.
        const std::string channel = "#room00" + std::to_string(room);
        config.rooms.push_back({channel, HexLower(DerivedSecret(seed, "chat room password " + channel, 8)), {}});
    }
    return config;
}

// Rooms are created here and nowhere else on purpose: JOIN refuses an unknown channel. Later uses
// of rooms_[...] rely on the name having been found before, as the operator would otherwise create
// a room with an empty password. Configured history is stored in the form live messages get, with
// the nick built from name and id.
ChatHub::ChatHub(ChatConfig config) : config_(std::move(config)) {
    for (const ChatRoomConfig& room : config_.rooms) {
        Room& kept = rooms_[room.channel];
        kept.password = room.password;
        for (const ChatHistoryLine& line : room.history)
            AddHistory(kept, "p[" + MemberNick(line.name, line.playerId) + "] " + line.text);
    }
    if (!config_.memberName.empty()) memberNick_ = MemberNick(config_.memberName, config_.memberId);
}

int ChatHub::Connect(const std::string& host, int64_t nowMs) {
    // The address's and the server's room: an unregistered connection that has waited longest makes way for the
    // newcomer (a player registers at once; a peer that never does holds no place for long).
    size_t fromHost = 0, pendingFromHost = 0, open = 0;
    Client* oldestFromHost = nullptr;
    Client* oldest = nullptr;
    for (auto& [otherId, other] : clients_) {
        // Closing connections hold no place, though they stay in the table until Disconnect.
        if (other.closing) continue;
        ++open;
        const bool pending = !other.registered;
        if (other.host == host) {
            ++fromHost;
            if (pending) {
                ++pendingFromHost;
                if (!oldestFromHost || other.connectedAt < oldestFromHost->connectedAt) oldestFromHost = &other;
            }
        }
        if (pending && (!oldest || other.connectedAt < oldest->connectedAt)) oldest = &other;
    }
    // The two pointers found above are used after this insertion, so clients_ has to be a
    // container whose elements stay put when it grows. The newcomer is not in the counts, which is
    // why the limits below are tested with >=.
    const int id = nextId_++;
    Client& client = clients_[id];
    client.host = host;
    client.connectedAt = client.lastHeard = client.tokensAt = nowMs;
    client.lineTokens = static_cast<double>(config_.floodBurstLines);
    client.passAccepted = config_.serverPassword.empty();
    // Registered connections alone fill the host's share, so there is nobody to evict and the
    // newcomer is refused. It still gets an id, through which the caller can fetch the ERROR line
    // and then see ShouldClose.
    if (fromHost - pendingFromHost >= kMaxChatClientsPerHost) {
        Close(client, "Too many connections from your host");
        return id;
    }
    if (pendingFromHost >= kMaxUnregisteredPerHost) {
        Close(*oldestFromHost, "Registration timeout");
        --open;
    } else if (fromHost >= kMaxChatClientsPerHost && oldestFromHost) {
        Close(*oldestFromHost, "Registration timeout");
        --open;
    }
    if (open >= kMaxChatClients) {
        // The longest-waiting connection may be the one just evicted for the host's limit; it
        // cannot be evicted twice.
        if (!oldest || oldest->closing) {
            Close(client, "Too many connections");
            return id;
        }
        Close(*oldest, "Registration timeout");
    }
    Send(client, ":" + config_.serverName + " NOTICE * :*** Morva sample chat");
    return id;
}

// The bytes may end in the middle of a line; the rest waits in input for the next call. Any bytes
// at all, not just a PONG, end the wait for a ping's answer. nowMs_ is set before draining because
// a room message takes its reply's due time from it.
void ChatHub::Receive(int id, std::string_view bytes, int64_t nowMs) {
    const auto found = clients_.find(id);
    if (found == clients_.end() || found->second.closing) return;
    Client& client = found->second;
    nowMs_ = nowMs;
    client.lastHeard = nowMs;
    client.pingSentAt = -1;
    client.input.append(bytes);
    Drain(id, client, nowMs);
}

void ChatHub::Drain(int id, Client& client, int64_t nowMs) {
    const double burst = static_cast<double>(config_.floodBurstLines);
    // Refills the line allowance for the time since the last refill, up to the burst size. At 2
    // lines per second, 250 ms add half a token. The burst has to be at least 1, or no line would
    // ever be handled.
    client.lineTokens = std::min(
        burst, client.lineTokens + static_cast<double>(nowMs - client.tokensAt) * config_.floodLinesPerSecond / 1000.0);
    client.tokensAt = nowMs;
    size_t start = 0;
    while (!client.closing) {
        const size_t end = client.input.find_first_of("\r\n", start);
        if (end == std::string::npos) break;
        // A view into client.input, so nothing called from this loop may change that buffer;
        // handled lines are erased together after the loop.
        const std::string_view line(client.input.data() + start, end - start);
        if (line.size() > kMaxChatLineBytes) {
            Close(client, "Line too long");
            break;
        }
        // An empty line (the second half of CR LF) costs nothing.
        if (line.find_first_not_of(' ') != std::string_view::npos) {
            // Leaves start at this line, so it stays in input and is handled by a later Tick or
            // Receive once a token is there.
            if (client.lineTokens < 1) break;
            client.lineTokens -= 1;
            HandleLine(id, client, line);
        }
        start = end + 1;
    }
    client.input.erase(0, start);
    // Without a line end the loop has not measured the rest, so an endless unfinished line is
    // caught here.
    if (!client.closing && client.input.find_first_of("\r\n") == std::string::npos &&
        client.input.size() > kMaxChatLineBytes)
        Close(client, "Line too long");
    if (client.closing) client.input.clear();
}

// The caller has to stop reading from the connection while this is false. Drain limits the length
// of one line, not how many whole lines wait for tokens, so the backlog is bounded by heeding this
// answer.
bool ChatHub::WantsInput(int id) const {
    const auto found = clients_.find(id);
    return found != clients_.end() && !found->second.closing && found->second.input.size() < kMaxChatBacklogBytes;
}

// Tells the caller when to call Tick for lines held back by the flood limit; -1 means no line is
// waiting. With 0.5 tokens at 2 lines per second, half a token is missing and the wait is 250 + 1
// = 251 ms. The extra millisecond makes up for rounding down, so the token is there on waking. The
// rate has to be above zero.
int64_t ChatHub::MsUntilNextLine(int64_t nowMs) const {
    int64_t soonest = -1;
    for (const auto& [id, client] : clients_) {
        if (client.closing || client.input.find_first_of("\r\n") == std::string::npos) continue;
        const double missing = 1.0 - (client.lineTokens + static_cast<double>(nowMs - client.tokensAt) *
                                                              config_.floodLinesPerSecond / 1000.0);
        const int64_t wait =
            missing <= 0 ? 0 : static_cast<int64_t>(missing * 1000.0 / config_.floodLinesPerSecond) + 1;
        if (soonest < 0 || wait < soonest) soonest = wait;
    }
    return soonest;
}

// The order of the branches is the access rule: PING, PONG, QUIT and CAP work before registration,
// then come the commands that register, and everything below the 451 answer can count on a
// registered client with a nick and a user name.
void ChatHub::HandleLine(int id, Client& client, std::string_view line) {
    if (line.find_first_not_of(' ') == std::string_view::npos) return;
    IrcMessage message;
    if (!ParseIrcLine(line, message)) {
        Numeric(client, "421", "* :Unknown command");
        return;
    }
    const std::string& command = message.command;
    if (command == "PING") {
        if (message.params.empty())
            Numeric(client, "409", ":No origin specified");
        else
            Send(client, ":" + config_.serverName + " PONG " + config_.serverName + " :" + message.params.back());
    } else if (command == "PONG") {
        // Hearing anything counts as an answer to our PING.
    } else if (command == "QUIT") {
        // The game's client sends its quit text without a colon: every word belongs to it.
        std::string text;
        for (const std::string& word : message.params) text += (text.empty() ? "" : " ") + word;
        Quit(id, client, "Quit: " + text);
    } else if (command == "CAP") {
        // No capabilities to negotiate.
    } else if (command == "PASS" || command == "NICK" || command == "USER") {
        HandleRegistration(id, client, message);
    } else if (!client.registered) {
        Numeric(client, "451", ":You have not registered");
    } else {
        HandleMessage(id, client, message);
    }
}

// PASS, NICK and USER each store their part, and whichever completes nick and user name triggers
// the password check at the end. PASS must therefore come before the later of the other two: NICK,
// USER, PASS is turned away at USER. NICK alone is still accepted after registration, as a change
// of name.
void ChatHub::HandleRegistration(int id, Client& client, const IrcMessage& message) {
    const std::string& command = message.command;
    if (command != "NICK" && client.registered) return Numeric(client, "462", ":You may not reregister");
    if (command == "PASS") {
        if (message.params.empty()) return Numeric(client, "461", "PASS :Not enough parameters");
        client.passAccepted =
            config_.serverPassword.empty() || ConstantTimeEquals(message.params[0], config_.serverPassword);
    } else if (command == "NICK") {
        if (message.params.empty()) return Numeric(client, "431", ":No nickname given");
        const std::string& nick = message.params[0];
        if (!IsValidNick(nick)) return Numeric(client, "432", nick + " :Erroneous nickname");
        // nicks_ is keyed in lower case, so names that differ only in case count as the same nick.
        const std::string key = Lower(nick);
        const auto owner = nicks_.find(key);
        if (IsReservedNick(key)) return Numeric(client, "433", nick + " :Nickname is already in use");
        if (owner != nicks_.end() && owner->second != id) {
            // The nick is the player: a player who comes back with the connection password (the game's room change
            // opens the new connection before the old one has said QUIT) takes it over from the one left behind.
            const auto held = clients_.find(owner->second);
            // Without a server password passAccepted is true for everybody and proves nothing, so
            // takeover is then off.
            const bool returning = !config_.serverPassword.empty() && client.passAccepted && held != clients_.end() &&
                                   held->second.registered;
            if (!returning) return Numeric(client, "433", nick + " :Nickname is already in use");
            // The old connection leaves its rooms and is marked closing, but stays in clients_
            // with its nick until Disconnect, which checks the owner before removing the name.
            Quit(held->first, held->second, "Reconnected");
            nicks_.erase(owner);
        }
        if (client.registered) {
            // Everyone sharing a room with the client, and the client, hear the change.
            std::set<int> hearers{id};
            for (const std::string& channel : client.channels)
                for (int member : rooms_[channel].members) hearers.insert(member);
            // Built before client.nick changes: the prefix has to carry the old name for hearers
            // to know who was renamed.
            const std::string line = ":" + Prefix(client) + " NICK :" + nick;
            for (int hearer : hearers) Send(clients_[hearer], line);
        }
        // The old key goes before the new one is set. In a change of case only, both keys are
        // equal, and the reverse order would erase the new entry.
        if (!client.nick.empty()) nicks_.erase(Lower(client.nick));
        client.nick = nick;
        nicks_[key] = id;
    } else {
        if (message.params.size() < 4) return Numeric(client, "461", "USER :Not enough parameters");
        client.user = CleanUserName(message.params[0]);
        if (client.user.empty()) client.user = "user";
    }
    // Also the way out for a registered client's change of nick, so the welcome is not repeated.
    if (client.registered || client.nick.empty() || client.user.empty()) return;
    if (!client.passAccepted) {
        Numeric(client, "464", ":Password incorrect");
        return Close(client, "Bad password");
    }
    client.registered = true;
    Numeric(client, "001", ":Welcome to the Morva sample chat " + client.nick);
    Numeric(client, "002", ":Your host is " + config_.serverName);
    Numeric(client, "003", ":This server plays the game's chat for the sample");
    Numeric(client, "004", config_.serverName + " morva-sample-chat o o");
}

void ChatHub::HandleMessage(int id, Client& client, const IrcMessage& message) {
    const std::string& command = message.command;
    const auto& params = message.params;
    if (command == "PRIVMSG") {
        if (params.empty()) return Numeric(client, "411", ":No recipient given (PRIVMSG)");
        if (params.size() < 2 || params[1].empty()) return Numeric(client, "412", ":No text to send");
        const std::string& target = params[0];
        const std::string& text = params[1];
        const std::string key = Lower(target);
        // Bots are matched before rooms and nicks, in any case. The configured spelling is passed
        // on because HandleBotMessage compares it exactly.
        for (const std::string* bot : {&config_.authBot, &config_.logBot, &config_.newsBot})
            if (key == Lower(*bot)) return HandleBotMessage(id, client, *bot, text);
        if (!target.empty() && target[0] == '#') {
            const auto room = rooms_.find(target);
            if (room == rooms_.end()) return Numeric(client, "403", target + " :No such channel");
            if (!room->second.members.count(id)) return Numeric(client, "404", target + " :Cannot send to channel");
            const std::string line = ":" + Prefix(client) + " PRIVMSG " + target + " :" + text;
            // The speaker gets no copy, as is usual in IRC, but the line does go into the history.
            for (int member : room->second.members)
                if (member != id) Send(clients_[member], line);
            AddHistory(room->second, "p[" + client.nick + "] " + text);
            // Counts the replies this speaker is still owed. One busy speaker thus cannot use up
            // the whole queue, which has its own limit as well.
            size_t waiting = 0;
            for (const MemberReply& reply : memberReplies_) waiting += reply.speaker == id ? 1 : 0;
            if (!memberNick_.empty() && memberReplies_.size() < kMaxPendingMemberReplies &&
                waiting < kMaxMemberRepliesPerSpeaker) {
                // A short answer naming the speaker and what was said (cut, so the line stays small; as text, so
                // that what she says is UTF-8 whatever was sent).
                size_t cut = std::min<size_t>(text.size(), 48);
                while (cut > 0 && cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
                // The loop above steps back from the middle of a character. For one ASCII letter
                // followed by three-byte characters, byte 48 is the last of the character starting
                // at 46, so the cut moves to 46.
                const std::string said = ValidUtf8(cut < text.size() ? text.substr(0, cut) + "..." : text);
                // Every reply has the same delay, so the queue is in order of due time as long as
                // the caller's clock does not run backwards; DeliverMemberReplies depends on that.
                memberReplies_.push_back(
                    {nowMs_ + config_.memberReplyDelayMs, id, target,
                     NameFromNick(client.nick) + "さん、こんにちは！「" + said + "」って言ったね。"});
            }
            return;
        }
        const auto other = nicks_.find(key);
        if (other == nicks_.end()) return Numeric(client, "401", target + " :No such nick/channel");
        Send(clients_[other->second], ":" + Prefix(client) + " PRIVMSG " + clients_[other->second].nick + " :" + text);
    } else if (command == "NOTICE") {
        // Clients of the game send none; notices are never answered, so there is nothing to do.
    } else if (command == "JOIN") {
        if (params.empty()) return Numeric(client, "461", "JOIN :Not enough parameters");
        for (const std::string& channel : SplitCommas(params[0])) Join(id, client, channel);
    } else if (command == "PART") {
        if (params.empty()) return Numeric(client, "461", "PART :Not enough parameters");
        for (const std::string& channel : SplitCommas(params[0])) {
            const auto room = rooms_.find(channel);
            if (room == rooms_.end()) {
                Numeric(client, "403", channel + " :No such channel");
            } else if (!room->second.members.count(id)) {
                Numeric(client, "442", channel + " :You're not on that channel");
            } else {
                Leave(id, client, channel,
                      ":" + Prefix(client) + " PART " + channel + (params.size() > 1 ? " :" + params[1] : ""));
            }
        }
    } else if (command == "NAMES") {
        if (params.empty()) return Numeric(client, "366", "* :End of /NAMES list");
        for (const std::string& channel : SplitCommas(params[0])) SendNames(client, channel);
    } else {
        Numeric(client, "421", command + " :Unknown command");
    }
}

// The bots take commands as text with fields split by colons. "auth:#room001:password" earns an
// invitation, "activity:#room001:12" announces an activity, and "logplease:#room001" asks for the
// history. Text of another form, and anything sent to the news bot, is ignored without an answer.
void ChatHub::HandleBotMessage(int id, Client& client, const std::string& bot, const std::string& text) {
    const std::string& nick = client.nick;
    if (bot == config_.authBot && text.rfind("auth:", 0) == 0) {
        // The search starts behind "auth:" and stops at the first colon, so a password may contain
        // colons but a channel name may not.
        const size_t split = text.find(':', 5);
        const std::string channel = text.substr(5, split == std::string::npos ? std::string::npos : split - 5);
        const std::string password = split == std::string::npos ? std::string() : text.substr(split + 1);
        const auto room = rooms_.find(channel);
        if (split == std::string::npos || room == rooms_.end() ||
            !ConstantTimeEquals(password, room->second.password)) {
            Send(client, ":" + BotPrefix(bot) + " PRIVMSG " + nick + " :invalid channelpass");
            return;
        }
        // The invitation lasts as long as the connection: leaving the room does not take it back,
        // so the client can rejoin without a new password.
        client.invited.insert(channel);
        Send(client, ":" + BotPrefix(bot) + " INVITE " + nick + " " + channel);
    } else if (bot == config_.authBot && text.rfind("activity:", 0) == 0) {
        const size_t split = text.find(':', 9);
        if (split == std::string::npos) return;
        const std::string channel = text.substr(9, split - 9);
        const std::string activity = text.substr(split + 1);
        const auto room = rooms_.find(channel);
        // Activity requests fail silently, unlike auth: the sender has to be in the room and the
        // id has to be one to nine digits.
        if (room == rooms_.end() || !room->second.members.count(id) || !IsDecimalId(activity)) return;
        const std::string announcement = NameFromNick(nick) + " activity " + activity;
        const std::string line = ":" + BotPrefix(bot) + " NOTICE " + channel + " :" + announcement;
        for (int member : room->second.members) Send(clients_[member], line);
        // The first letter tells entries apart when the log is replayed: "a" for an activity, as
        // in "aMira activity 12", and "p" for a player's message.
        AddHistory(room->second, "a" + announcement);
    } else if (bot == config_.logBot && text.rfind("logplease:", 0) == 0) {
        const std::string channel = text.substr(10);
        const auto room = rooms_.find(channel);
        // Only a client the authentication bot let in hears the room's history.
        if (room != rooms_.end() && (client.invited.count(channel) || room->second.members.count(id)))
            for (const std::string& entry : room->second.history)
                Send(client, ":" + BotPrefix(bot) + " PRIVMSG " + nick + " :" + entry);
        // Sent even when the room is unknown or its history withheld, so a client waiting for the
        // end of the log gets it.
        Send(client, ":" + BotPrefix(bot) + " PRIVMSG " + nick + " :__LOG_EOF__");
    }
}

void ChatHub::Join(int id, Client& client, const std::string& channel) {
    const auto room = rooms_.find(channel);
    if (room == rooms_.end()) return Numeric(client, "403", channel + " :No such channel");
    if (room->second.members.count(id)) return;
    if (!client.invited.count(channel)) return Numeric(client, "473", channel + " :Cannot join channel (+i)");
    // Membership is kept on both sides, in the room and in the client, and the two have to change
    // together. Inserting before the broadcast lets the newcomer hear its own JOIN, followed by
    // the names and the news.
    room->second.members.insert(id);
    client.channels.insert(channel);
    const std::string line = ":" + Prefix(client) + " JOIN " + channel;
    for (int member : room->second.members) Send(clients_[member], line);
    SendNames(client, channel);
    if (!config_.newsText.empty())
        Send(client, ":" + BotPrefix(config_.newsBot) + " NOTICE " + channel + " :" + config_.newsText);
}

void ChatHub::Leave(int id, Client& client, const std::string& channel, const std::string& line) {
    Room& room = rooms_[channel];
    // The line goes out before the removal, so the one who leaves hears its own PART.
    for (int member : room.members) Send(clients_[member], line);
    room.members.erase(id);
    client.channels.erase(channel);
}

void ChatHub::SendNames(Client& client, const std::string& channel) {
    const auto room = rooms_.find(channel);
    if (room != rooms_.end() && (!room->second.members.empty() || !memberNick_.empty())) {
        // The scripted member is listed in every room but is in no member set, since it has no
        // connection to send to.
        std::string names = memberNick_;
        for (int member : room->second.members) names += (names.empty() ? "" : " ") + clients_[member].nick;
        Numeric(client, "353", "= " + channel + " :" + names);
    }
    Numeric(client, "366", channel + " :End of /NAMES list");
}

// Takes the client out of all its rooms and then tells each remaining peer once, however many
// rooms they shared. The cleared channel list makes a second call harmless: Disconnect calls this
// again for a client that has already quit, and no one hears of it twice.
void ChatHub::Quit(int id, Client& client, const std::string& reason) {
    std::set<int> peers;
    for (const std::string& channel : client.channels) {
        Room& room = rooms_[channel];
        room.members.erase(id);
        peers.insert(room.members.begin(), room.members.end());
    }
    client.channels.clear();
    const std::string line = ":" + Prefix(client) + " QUIT :" + reason;
    for (int peer : peers) Send(clients_[peer], line);
    Close(client, reason);
}

// Has to be called once the connection is gone; this is where a client leaves the tables. Clients
// marked by Close or by a full output queue are still in their rooms until now, so the Quit here
// is what tells the others.
void ChatHub::Disconnect(int id) {
    const auto found = clients_.find(id);
    if (found == clients_.end()) return;
    Quit(id, found->second, "Connection closed");
    if (!found->second.nick.empty()) {
        const auto owner = nicks_.find(Lower(found->second.nick));
        // After a takeover the name belongs to the newer connection and must stay.
        if (owner != nicks_.end() && owner->second == id) nicks_.erase(owner);
    }
    clients_.erase(found);
}

void ChatHub::DeliverMemberReplies(int64_t nowMs) {
    while (!memberReplies_.empty() && memberReplies_.front().dueMs <= nowMs) {
        MemberReply reply = std::move(memberReplies_.front());
        // Looking at the front is enough because replies are queued in order of due time. One is
        // delivered even if its speaker has left meanwhile, and it enters the history even when
        // the room is empty.
        memberReplies_.pop_front();
        Room& room = rooms_[reply.channel];
        const std::string line =
            ":" + memberNick_ + "!member@" + config_.serverName + " PRIVMSG " + reply.channel + " :" + reply.text;
        for (int member : room.members) Send(clients_[member], line);
        AddHistory(room, "p[" + memberNick_ + "] " + reply.text);
    }
}

void ChatHub::Tick(int64_t nowMs) {
    nowMs_ = nowMs;
    DeliverMemberReplies(nowMs);
    for (auto& [id, client] : clients_) {
        if (client.closing) continue;
        // Goes on with lines that ran out of tokens, since a client that sends nothing more would
        // not trigger Receive.
        if (client.input.find_first_of("\r\n") != std::string::npos) Drain(id, client, nowMs);
        // Checked again because a drained line may have closed the client, by QUIT for instance.
        if (client.closing) continue;
        if (!client.registered) {
            if (nowMs - client.connectedAt >= config_.registrationTimeoutMs) Close(client, "Registration timeout");
        } else if (client.pingSentAt < 0) {
            if (nowMs - client.lastHeard >= config_.pingIntervalMs) {
                Send(client, "PING :" + config_.serverName);
                client.pingSentAt = nowMs;
            }
        } else if (nowMs - client.pingSentAt >= config_.pingTimeoutMs) {
            Quit(id, client, "Ping timeout");
        }
    }
}

// Hands the queued bytes over and empties the queue, so the caller has to keep whatever it cannot
// write yet. It works for closing clients too, whose last line is usually the ERROR text.
std::string ChatHub::TakeOutput(int id) {
    const auto found = clients_.find(id);
    if (found == clients_.end()) return {};
    std::string out;
    out.swap(found->second.output);
    return out;
}

bool ChatHub::HasOutput(int id) const {
    const auto found = clients_.find(id);
    return found != clients_.end() && !found->second.output.empty();
}

bool ChatHub::ShouldClose(int id) const {
    const auto found = clients_.find(id);
    // An unknown id counts as closed.
    return found == clients_.end() || found->second.closing;
}

// The one way into the output queue. Lines for a closing client are dropped, so broadcasts need
// not check each member. The 2 in the size test is the CR LF added below.
void ChatHub::Send(Client& client, std::string_view line) {
    if (client.closing) return;
    if (client.output.size() + line.size() + 2 > kMaxChatQueuedBytes) {
        // A connection that does not read what it is sent is dropped rather than buffered without end.
        client.output.clear();
        client.closing = true;
        return;
    }
    client.output.append(line);
    client.output.append("\r\n");
}

void ChatHub::Numeric(Client& client, const char* code, std::string_view rest) {
    // Before a nick is chosen "*" stands in its place, as in "451 * :You have not registered".
    std::string line = ":" + config_.serverName + " " + code + " " + (client.nick.empty() ? "*" : client.nick) + " ";
    line.append(rest);
    Send(client, line);
}

void ChatHub::Close(Client& client, std::string_view reason) {
    // The order matters: once closing is set, Send would discard the ERROR line.
    Send(client, "ERROR :Closing Link: " + client.host + " (" + std::string(reason) + ")");
    client.closing = true;
}

void ChatHub::AddHistory(Room& room, std::string entry) {
    room.history.push_back(std::move(entry));
    while (room.history.size() > config_.historyLimit) room.history.pop_front();
}

std::string ChatHub::Prefix(const Client& client) const { return client.nick + "!" + client.user + "@" + client.host; }

std::string ChatHub::BotPrefix(const std::string& bot) const {
    return bot + "!" + kChatBotUser + "@" + config_.serverName;
}

// Expects the key in lower case already. It keeps clients from posing as a bot or as the scripted
// member, none of which appear in nicks_.
bool ChatHub::IsReservedNick(const std::string& key) const {
    return key == Lower(config_.authBot) || key == Lower(config_.logBot) || key == Lower(config_.newsBot) ||
           (!memberNick_.empty() && key == Lower(memberNick_));
}

}  // namespace MorvaSampleServer
