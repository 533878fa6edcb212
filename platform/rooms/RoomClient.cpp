#include "platform/rooms/RoomClient.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace RoomKit {

RoomClient::~RoomClient() { Close(); }

bool RoomClient::Connect(const std::string& host, int port, std::string_view version, std::string_view playerName,
                         std::string* error) {
    Close();
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (const int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found); rc != 0 || !found) {
        if (error) *error = std::string("cannot resolve ") + host + ": " + ::gai_strerror(rc);
        return false;
    }
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool ok = fd_ >= 0 && ::connect(fd_, found->ai_addr, found->ai_addrlen) == 0;
    ::freeaddrinfo(found);
    if (!ok) {
        if (error) *error = "cannot connect to " + host + ":" + service + ": " + std::strerror(errno);
        Close();
        return false;
    }
    int one = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    SendMessage(MessageKind::Connect, {Value::String(std::string(version)), Value::String(std::string(playerName))});
    return true;
}

void RoomClient::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    connected_ = false;
    localId_ = masterId_ = 0;
    nextView_ = 1;
    players_.clear();
    reader_ = FrameReader{};
}

void RoomClient::SendMessage(MessageKind kind, std::initializer_list<Value> values) {
    if (fd_ < 0) return;
    sendBuffer_.clear();
    AppendFrame(sendBuffer_, kind, values.begin(), values.size());
    SendBytes(sendBuffer_);
}

void RoomClient::SendFrame(std::string_view frame) {
    if (fd_ >= 0) SendBytes(frame);
}

void RoomClient::SendBytes(std::string_view frame) {
    size_t sent = 0;
    while (sent < frame.size()) {
        const ssize_t n = ::send(fd_, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += size_t(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            lastError_ = std::string("send failed: ") + std::strerror(errno);
            Close();
            return;
        }
    }
}

void RoomClient::SetName(std::string_view name) {
    SendMessage(MessageKind::SetName, {Value::String(std::string(name))});
}

void RoomClient::JoinOrCreateRoom(std::string_view room, bool visible, int32_t maxPlayers) {
    SendMessage(MessageKind::JoinOrCreateRoom,
                {Value::String(std::string(room)), Value::Bool(visible), Value::Int(maxPlayers)});
}

void RoomClient::SetProperties(const Table& changes) {
    SendMessage(MessageKind::SetProperties, {Value::MakeTable(changes)});
}

void RoomClient::SendRpc(int32_t viewId, std::string_view method, int32_t target, ValueList arguments) {
    SendMessage(MessageKind::Rpc, {Value::Int(viewId), Value::String(std::string(method)), Value::Int(target),
                                   Value::Array(std::move(arguments))});
}

void RoomClient::SendSerialize(int32_t viewId, ValueList values) {
    SendMessage(MessageKind::Serialize, {Value::Int(viewId), Value::Array(std::move(values))});
}

const RoomPlayer* RoomClient::FindPlayer(int32_t id) const {
    auto it = std::find_if(players_.begin(), players_.end(), [&](const RoomPlayer& p) { return p.id == id; });
    return it == players_.end() ? nullptr : &*it;
}

int32_t RoomClient::AllocateViewId() {
    if (!InRoom() || nextView_ >= 1000) return 0;
    return localId_ * 1000 + nextView_++;
}

namespace {
// The [id, name, properties] entry the server sends for a player; false when it is not one.
bool ReadPlayer(const Value& v, RoomPlayer& out) {
    if (!v.Is(ValueType::Array) || v.items->size() != 3) return false;
    const auto& e = *v.items;
    if (!e[0].Is(ValueType::Int) || !e[1].Is(ValueType::String) || !e[2].Is(ValueType::Table)) return false;
    out.id = e[0].i;
    out.name = e[1].s;
    out.properties = e[2];
    return true;
}
}  // namespace

void RoomClient::Apply(const Message& m) {
    const auto& v = m.values;
    auto ints = [&](size_t n) {
        if (v.size() < n) return false;
        for (size_t k = 0; k < n; ++k)
            if (!v[k].Is(ValueType::Int)) return false;
        return true;
    };
    switch (m.kind) {
        case MessageKind::Connected:
            connected_ = true;
            break;
        case MessageKind::JoinedRoom:
            if (ints(2) && v.size() == 3 && v[2].Is(ValueType::Array)) {
                localId_ = v[0].i;
                masterId_ = v[1].i;
                players_.clear();
                for (const auto& entry : *v[2].items) {
                    RoomPlayer p;
                    if (ReadPlayer(entry, p)) players_.push_back(std::move(p));
                }
            }
            break;
        case MessageKind::PlayerJoined:
            if (RoomPlayer p; ReadPlayer(Value::Array(v), p)) players_.push_back(std::move(p));
            break;
        case MessageKind::PlayerLeft:
            if (ints(2)) {
                std::erase_if(players_, [&](const RoomPlayer& p) { return p.id == v[0].i; });
                masterId_ = v[1].i;
            }
            break;
        case MessageKind::PropertiesChanged:
            if (ints(1) && v.size() == 2 && v[1].Is(ValueType::Table))
                for (auto& p : players_)
                    if (p.id == v[0].i) p.properties = v[1];
            break;
        default:
            break;
    }
}

std::vector<Message> RoomClient::Poll(int timeoutMs) {
    std::vector<Message> out;
    if (fd_ < 0) return out;
    pollfd p{fd_, POLLIN, 0};
    int wait = timeoutMs;
    while (::poll(&p, 1, wait) > 0) {
        wait = 0;
        char buffer[16384];
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) {
            reader_.Append(buffer, size_t(n));
            continue;
        }
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        lastError_ = "the room server closed the connection";
        ::close(fd_);
        fd_ = -1;
        break;
    }
    Drain(out);
    return out;
}

std::vector<Message> RoomClient::Feed(std::string_view bytes) {
    std::vector<Message> out;
    reader_.Append(bytes.data(), bytes.size());
    Drain(out);
    return out;
}

void RoomClient::Drain(std::vector<Message>& out) {
    Message m;
    std::string why;
    for (;;) {
        const auto status = reader_.Next(m, &why);
        if (status == FrameReader::Status::NeedMore) return;
        if (status == FrameReader::Status::Bad) {
            lastError_ = "malformed frame from the room server: " + why;
            if (fd_ >= 0) ::close(fd_);
            fd_ = -1;
            return;
        }
        Apply(m);
        out.push_back(std::move(m));
    }
}

}  // namespace RoomKit
