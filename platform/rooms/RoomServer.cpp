/*
 * Accepts clients on the loopback address, cuts their bytes into messages and answers or relays
 * them room by room. One round is State::Serve: it waits in poll, then under the mutex accepts a
 * connection, flushes and reads the ready ones, passes their messages to Handle and last sweeps
 * out those marked as closing. Within a round only that sweep calls Leave and frees a connection,
 * so the pointers in Room::members hold until then. A worker thread runs the rounds in threaded
 * mode, Step runs them in stepped mode, and the public queries take the same mutex.
 */
#include "platform/rooms/RoomServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "platform/rooms/RoomWire.h"

namespace RoomKit {
// Not anonymous: the server's state (declared in the header) holds these.
namespace served {

// One accepted client. `reader` holds bytes received but not yet cut into messages, `outbox`
// framed bytes the socket has not yet taken. State::connections owns it through a unique_ptr, so
// its address stays put when that vector grows; Room::members relies on this.
struct Connection {
    int fd = -1;
    FrameReader reader;
    std::string outbox;
    bool connected = false;  // sent Connect
    bool closing = false;
    std::string closeWhy;  // why it is closing, for the log
    std::string name;
    std::string room;  // empty: in the lobby
    // Given by the room at the join. Ids start at 1, so 0 means no join yet.
    int32_t playerId = 0;
    // Starts as an empty table rather than a null value, because MergeInto writes through its
    // table pointer without checking it.
    Value properties = Value::MakeTable({});
};

// Lives from the first join until Leave takes out its last member.
struct Room {
    std::string name;
    bool visible = true;
    int32_t maxPlayers = 0;
    // Only goes up, so the id of a player who left is not given out again while the room lives.
    int32_t nextId = 1;
    int32_t master = 0;
    // Not owned. The order decides the next master: Leave takes the front.
    std::vector<Connection*> members;  // in joining order
};

// Applies `changes` key by key: null removes the key, a known key is overwritten in place, a new
// one goes to the end. {a:1, b:2} merged with {a:null, c:3} gives {b:2, c:3}. `table` must hold a
// table; `changes` without one changes nothing.
void MergeInto(Value& table, const Value& changes) {
    if (!changes.table) return;
    for (const auto& change : *changes.table) {
        const std::string& key = change.first;
        const Value& value = change.second;
        auto it = std::find_if(table.table->begin(), table.table->end(), [&](const auto& e) { return e.first == key; });
        if (value.Is(ValueType::Null)) {
            if (it != table.table->end()) table.table->erase(it);
        } else if (it != table.table->end()) {
            it->second = value;
        } else {
            table.table->emplace_back(key, value);
        }
    }
}

// A name a client sent as the log shows it: quoted, cut at 40 bytes, its control characters shown as "?".
std::string Quoted(const std::string& text) {
    std::string shown = text.substr(0, 40);
    // The cast keeps bytes from 0x80 up, such as those of UTF-8 letters: where char is signed they
    // are negative and would pass for control characters.
    for (char& ch : shown)
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) ch = '?';
    return "\"" + shown + "\"";
}

std::string Named(const Connection& c) { return "player " + std::to_string(c.playerId) + " (" + Quoted(c.name) + ")"; }

Value PlayerEntry(const Connection& c) {
    return Value::Array({Value::Int(c.playerId), Value::String(c.name), c.properties});
}

}  // namespace served

using served::Connection;
using served::MergeInto;
using served::Named;
using served::PlayerEntry;
using served::Quoted;
using served::Room;

// Serve holds `mutex` while it works through a round, and the helpers from Say to Handle run under
// it. It is not recursive, so they must not lock it again.
struct RoomServer::State {
    mutable std::mutex mutex;
    int listenFd = -1;
    int port = 0;
    std::vector<std::unique_ptr<Connection>> connections;
    // std::less<> lets find take a string_view without building a string. Map nodes do not move,
    // so a Room reference survives other rooms coming and going.
    std::map<std::string, Room, std::less<>> rooms;
    std::vector<std::string> dropped;
    std::thread thread;
    std::atomic<bool> running{false};
    std::function<bool()> dropAfterJoin;
    std::function<void(const std::string&)> log;
    std::set<std::string> said;  // the drop reasons logged

    // Called with the mutex held: a log callback that calls Connections, Dropped or another
    // locking method would deadlock.
    void Say(const std::string& line) {
        if (log) log(line);
    }

    // Dropping a message leaves its connection open; Serve closes the connection itself when a
    // frame cannot be decoded.
    void Drop(std::string why) {
        if (said.insert(why).second) Say("dropped: " + why);  // each reason once; Dropped keeps every one
        dropped.push_back(std::move(why));
    }

    // Only marks: the socket and the member lists stay as they are until the sweep, so a loop over
    // room->members may go on when a send inside it fails. The first reason given is the one kept.
    static void Close(Connection& c, std::string why) {
        if (!c.closing) c.closeWhy = std::move(why);
        c.closing = true;
    }

    void Send(Connection& c, MessageKind kind, const ValueList& values) {
        if (c.closing) return;
        AppendFrame(c.outbox, kind, values);
        Flush(c);
    }

    // Sends until the outbox is empty or the socket is full. If 100 bytes wait and 60 are taken,
    // the other 40 are tried again and, on EAGAIN, stay for the round where poll reports POLLOUT.
    // MSG_NOSIGNAL makes writing to a closed peer an error instead of a process-ending signal.
    void Flush(Connection& c) {
        while (!c.outbox.empty() && !c.closing) {
            const ssize_t n = ::send(c.fd, c.outbox.data(), c.outbox.size(), MSG_NOSIGNAL);
            if (n > 0) {
                c.outbox.erase(0, size_t(n));
            } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                return;
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else {
                Close(c, n < 0 ? std::string("sending failed: ") + std::strerror(errno) : "sending took no bytes");
            }
        }
    }

    Room* RoomOf(const Connection& c) {
        if (c.room.empty()) return nullptr;
        auto it = rooms.find(c.room);
        return it == rooms.end() ? nullptr : &it->second;
    }

    void Leave(Connection& c) {
        Room* room = RoomOf(c);
        c.room.clear();
        if (!room) return;
        auto& m = room->members;
        // Taken out before anything else, so the front member used below is one who stays, and the
        // leaver is not sent its own PlayerLeft.
        m.erase(std::remove(m.begin(), m.end(), &c), m.end());
        const std::string left = Named(c) + " left the room " + Quoted(room->name) + " (" +
                                 (c.closeWhy.empty() ? "its connection ended" : c.closeWhy) + ")";
        if (m.empty()) {
            Say(left + "; the room is empty and gone");
            rooms.erase(room->name);
            return;
        }
        // With members 1, 2, 3 and master 1, player 1 leaving makes 2 the master; player 3 leaving
        // keeps 1. PlayerLeft carries the master in both cases.
        if (room->master == c.playerId) room->master = m.front()->playerId;
        Say(left + "; master " + std::to_string(room->master) + ", " + std::to_string(m.size()) + " left in it");
        for (Connection* other : m)
            Send(*other, MessageKind::PlayerLeft, {Value::Int(c.playerId), Value::Int(room->master)});
    }

    // Decoding proves that the values are well formed, not that they suit the message kind, so
    // each case that reads values checks their number and types first.
    void Handle(Connection& c, Message& msg) {
        auto& v = msg.values;
        auto expect = [&](std::initializer_list<ValueType> types) {
            if (v.size() != types.size()) return false;
            size_t k = 0;
            for (ValueType t : types)
                if (!v[k++].Is(t)) return false;
            return true;
        };
        if (msg.kind == MessageKind::Connect) {
            // A second Connect is dropped like a malformed one. Of the two strings only the type
            // of the first is checked; the second is the name.
            if (c.connected || !expect({ValueType::String, ValueType::String}))
                return Drop("Connect: unexpected or malformed");
            c.connected = true;
            c.name = v[1].s;
            Send(c, MessageKind::Connected, {});
            // The lobby is joined on its own once connected.
            Send(c, MessageKind::JoinedLobby, {});
            return;
        }
        if (!c.connected) return Drop(std::string(MessageKindName(msg.kind)) + ": before Connect");
        switch (msg.kind) {
            case MessageKind::SetName:
                if (!expect({ValueType::String})) return Drop("SetName: malformed");
                c.name = v[0].s;
                return;
            case MessageKind::JoinOrCreateRoom: {
                if (!expect({ValueType::String, ValueType::Bool, ValueType::Int}) || v[0].s.empty())
                    return Drop("JoinOrCreateRoom: malformed");
                // Answered before try_emplace, so a refused second join cannot create a room.
                if (!c.room.empty()) return Send(c, MessageKind::JoinFailed, {Value::String("already in a room")});
                auto [it, created] = rooms.try_emplace(v[0].s);
                Room& room = it->second;
                // Only the creator's visibility and limit count; those a later joiner sends are
                // ignored. A limit of 0 or less means none.
                if (created) {
                    room.name = v[0].s;
                    room.visible = v[1].b;
                    room.maxPlayers = v[2].i;
                }
                // With a limit of 2 and two members, a third is refused. A room just created has
                // no members, so this cannot refuse its creator and leave an empty room behind.
                if (room.maxPlayers > 0 && int32_t(room.members.size()) >= room.maxPlayers)
                    return Send(c, MessageKind::JoinFailed, {Value::String("room full")});
                // Decided before the answers go out, so that whoever reads them sees the decision made.
                const bool dropAfter = dropAfterJoin && dropAfterJoin();
                // The joiner becomes a member before the list is built, so JoinedRoom includes the
                // joiner itself.
                c.room = room.name;
                c.playerId = room.nextId++;
                room.members.push_back(&c);
                if (room.master == 0) room.master = c.playerId;
                ValueList players;
                for (Connection* m : room.members) players.push_back(PlayerEntry(*m));
                Send(c, MessageKind::JoinedRoom,
                     {Value::Int(c.playerId), Value::Int(room.master), Value::Array(std::move(players))});
                for (Connection* m : room.members)
                    if (m != &c)
                        Send(*m, MessageKind::PlayerJoined,
                             {Value::Int(c.playerId), Value::String(c.name), c.properties});
                Say(Named(c) + " joined the room " + Quoted(room.name) + "; master " + std::to_string(room.master) +
                    ", " + std::to_string(room.members.size()) + " in it");
                // Closed with the others at the end of this round: they hear it leave.
                if (dropAfter) Close(c, "dropped after its join, a fault on purpose");
                return;
            }
            case MessageKind::SetProperties: {
                if (!expect({ValueType::Table})) return Drop("SetProperties: malformed");
                MergeInto(c.properties, v[0]);
                // The sender is told too, and everyone gets the whole merged table, not just the
                // changes. Outside a room the merge is still kept, and a later join carries it.
                if (Room* room = RoomOf(c))
                    for (Connection* m : room->members)
                        Send(*m, MessageKind::PropertiesChanged, {Value::Int(c.playerId), c.properties});
                return;
            }
            case MessageKind::Rpc: {
                if (!expect({ValueType::Int, ValueType::String, ValueType::Int, ValueType::Array}))
                    return Drop("Rpc: malformed");
                Room* room = RoomOf(c);
                if (!room) return Drop("Rpc: outside a room");
                const auto target = static_cast<RpcTarget>(v[2].i);
                ValueList out{Value::Int(c.playerId), v[0], v[1], v[3]};
                // With members 1 (master), 2 and 3 and player 2 sending: All and Others reach 1
                // and 3, MasterClient reaches 1, and AllViaServer reaches all three. An unknown
                // number reaches nobody and is dropped below.
                for (Connection* m : room->members) {
                    const bool to = target == RpcTarget::AllViaServer || target == RpcTarget::All
                                        ? (target == RpcTarget::AllViaServer || m != &c)
                                    : target == RpcTarget::Others       ? m != &c
                                    : target == RpcTarget::MasterClient ? m->playerId == room->master
                                                                        : false;
                    if (to) Send(*m, MessageKind::RpcFrom, out);
                }
                if (target != RpcTarget::All && target != RpcTarget::Others && target != RpcTarget::MasterClient &&
                    target != RpcTarget::AllViaServer)
                    Drop("Rpc: unknown target " + std::to_string(v[2].i));
                return;
            }
            case MessageKind::Serialize: {
                if (!expect({ValueType::Int, ValueType::Array})) return Drop("Serialize: malformed");
                Room* room = RoomOf(c);
                if (!room) return Drop("Serialize: outside a room");
                ValueList out{Value::Int(c.playerId), v[0], v[1]};
                for (Connection* m : room->members)
                    if (m != &c) Send(*m, MessageKind::SerializeFrom, out);
                return;
            }
            // Server kinds decode like any other, so one sent by a client ends up here.
            default:
                return Drop(std::string(MessageKindName(msg.kind)) + ": not a client message");
        }
    }

    // Returns the number of messages handled, which is 0 for a timeout and also for a round that
    // only accepted. The poll runs without the mutex, so queries from other threads need not wait
    // out the timeout.
    int Serve(int timeoutMs) {
        std::vector<pollfd> fds;
        {
            std::lock_guard lock(mutex);
            fds.push_back({listenFd, POLLIN, 0});
            // POLLOUT is asked for only while bytes wait: an idle socket is nearly always
            // writable, and poll would return at once every time.
            for (auto& c : connections) fds.push_back({c->fd, short(POLLIN | (c->outbox.empty() ? 0 : POLLOUT)), 0});
        }
        if (::poll(fds.data(), fds.size(), timeoutMs) <= 0) return 0;
        std::lock_guard lock(mutex);
        int handled = 0;
        // Takes one connection a round; others stay queued and wake the next poll. The new one has
        // no entry in `fds`, so it is first read in the next round.
        if (fds[0].revents & POLLIN) {
            const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (fd >= 0) {
                int one = 1;
                ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                auto c = std::make_unique<Connection>();
                c->fd = fd;
                connections.push_back(std::move(c));
            }
        }
        for (size_t k = 1; k < fds.size(); ++k) {
            auto it = std::find_if(connections.begin(), connections.end(), [&](auto& c) { return c->fd == fds[k].fd; });
            if (it == connections.end()) continue;
            Connection& c = **it;
            if (fds[k].revents & POLLOUT) Flush(c);
            if (!(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[16384];
            // Reads until the socket has nothing more, which needs the SOCK_NONBLOCK set at
            // accept; a blocking socket would hang here with the mutex held.
            for (;;) {
                const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
                if (n > 0) {
                    c.reader.Append(buffer, size_t(n));
                    continue;
                }
                if (n < 0 && errno == EINTR) continue;
                if (n == 0)
                    Close(c, "the peer closed the connection");
                else if (errno != EAGAIN && errno != EWOULDBLOCK)
                    Close(c, std::string("receiving failed: ") + std::strerror(errno));
                break;
            }
            Message msg;
            std::string why;
            // Runs even when the peer has just closed, so whole frames that came before the end
            // are still handled and relayed.
            for (;;) {
                const auto status = c.reader.Next(msg, &why);
                if (status == FrameReader::Status::NeedMore) break;
                if (status == FrameReader::Status::Bad) {
                    Drop("connection dropped: " + why);
                    Close(c, "a malformed frame: " + why);
                    break;
                }
                Handle(c, msg);
                ++handled;
            }
        }
        // Leave comes before the erase, because the room still points at the connection and the
        // log line reads its name and reason.
        for (auto it = connections.begin(); it != connections.end();) {
            if ((*it)->closing) {
                Leave(**it);
                ::close((*it)->fd);
                it = connections.erase(it);
            } else {
                ++it;
            }
        }
        return handled;
    }
};

RoomServer::RoomServer(Mode mode) : state_(std::make_unique<State>()), mode_(mode) {}

RoomServer::~RoomServer() { Stop(); }

bool RoomServer::Start(int port, std::string* error) {
    // The message is built before the close, which could overwrite errno.
    auto fail = [&](const char* what) {
        if (error) *error = std::string(what) + ": " + std::strerror(errno);
        if (state_->listenFd >= 0) ::close(state_->listenFd);
        state_->listenFd = -1;
        return false;
    };
    if (state_->listenFd >= 0) return true;
    state_->listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (state_->listenFd < 0) return fail("socket");
    int one = 1;
    ::setsockopt(state_->listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(uint16_t(port));
    if (::bind(state_->listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return fail("bind");
    if (::listen(state_->listenFd, 16) != 0) return fail("listen");
    // With port 0 the kernel picks the port, so the real number is read back for Port.
    socklen_t len = sizeof addr;
    ::getsockname(state_->listenFd, reinterpret_cast<sockaddr*>(&addr), &len);
    state_->port = ntohs(addr.sin_port);
    if (mode_ == Mode::Threaded) {
        state_->running = true;
        // The thread holds a plain pointer to the state; that works because the destructor calls
        // Stop, which joins before the state goes.
        state_->thread = std::thread([s = state_.get()] {
            while (s->running) s->Serve(20);
        });
    }
    return true;
}

// Joins before locking: the worker needs the mutex to finish its round, so holding it here would
// deadlock. A second call finds nothing left to close, and the dropped list stays readable.
void RoomServer::Stop() {
    if (state_->thread.joinable()) {
        state_->running = false;
        state_->thread.join();
    }
    std::lock_guard lock(state_->mutex);
    for (auto& c : state_->connections) ::close(c->fd);
    state_->connections.clear();
    state_->rooms.clear();
    if (state_->listenFd >= 0) ::close(state_->listenFd);
    state_->listenFd = -1;
}

int RoomServer::Port() const { return state_->port; }

int RoomServer::Step(int timeoutMs) {
    if (mode_ != Mode::Stepped || state_->listenFd < 0) return 0;
    // Rounds repeat until one handles nothing: rounds of 3, 2 and 0 messages return 5.
    int total = state_->Serve(timeoutMs);
    // Whatever arrived together with the first event is served in the same step.
    while (int more = state_->Serve(0)) total += more;
    return total;
}

int RoomServer::Connections() const {
    std::lock_guard lock(state_->mutex);
    return int(state_->connections.size());
}

int RoomServer::PlayersIn(std::string_view room) const {
    std::lock_guard lock(state_->mutex);
    auto it = state_->rooms.find(room);
    return it == state_->rooms.end() ? 0 : int(it->second.members.size());
}

int RoomServer::MasterOf(std::string_view room) const {
    std::lock_guard lock(state_->mutex);
    auto it = state_->rooms.find(room);
    return it == state_->rooms.end() ? 0 : it->second.master;
}

void RoomServer::SetLog(std::function<void(const std::string&)> log) {
    std::lock_guard lock(state_->mutex);
    state_->log = std::move(log);
}

// Waits for a running round to end, so the callback is not replaced while it runs; calling this
// from inside it would deadlock.
void RoomServer::SetDropAfterJoin(std::function<bool()> drop) {
    std::lock_guard lock(state_->mutex);
    state_->dropAfterJoin = std::move(drop);
}

std::vector<std::string> RoomServer::Dropped() const {
    std::lock_guard lock(state_->mutex);
    return state_->dropped;
}

}  // namespace RoomKit
