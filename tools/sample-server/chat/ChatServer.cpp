/*
 * Runs the chat on one thread: each pass polls the sockets, accepts newcomers, reads what arrived
 * into the hub, ticks it, then writes out what it queued. Start prepares the listener and a wake
 * pipe before the thread begins, and Stop uses that pipe to end the poll early. The hub belongs to
 * the thread's closure, so it needs no lock; its connection ids are the keys that tie sockets to
 * hub clients.
 */
#include "tools/sample-server/chat/ChatServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "tools/sample-server/FaultPlan.h"

namespace MorvaSampleServer {
namespace {

int64_t SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Closes nothing when destroyed: the drop helper in Run is what closes fd.
struct Connection {
    int fd = -1;
    std::string pending;        // taken from the hub, not yet accepted by the socket
    bool cutAfterJoin = false;  // a "chat:cut" fault: the first line after the client's JOIN goes out half
    bool joined = false;
    std::string received;  // the start of what the client sent, while a cut waits for its JOIN
};

}  // namespace

bool ChatServer::Start(const ChatConfig& config, int port, std::string& error, FaultPlan* faults) {
    Stop();
    faults_ = faults;
    listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int yes = 1;
    socklen_t length = sizeof(address);
    // The order matters: getsockname comes after bind, so that a requested port of 0 is replaced
    // in address by the one the system chose. The first failing call skips the rest and leaves its
    // errno.
    if (listenFd_ < 0 || setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes)) != 0 ||
        bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(listenFd_, 64) != 0 ||
        getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        pipe2(wakeFds_, O_NONBLOCK | O_CLOEXEC) != 0) {
        // The text is built before Stop, whose own calls may change errno.
        error = std::string("cannot listen for chat: ") + std::strerror(errno);
        Stop();
        return false;
    }
    port_ = ntohs(address.sin_port);
    stopping_ = false;
    auto hub = std::make_shared<ChatHub>(config);
    thread_ = std::thread([this, hub] { Run(*hub); });
    return true;
}

void ChatServer::Stop() {
    // The flag is set before the byte is written, so the woken loop sees it. The join comes before
    // the closes, as the thread still polls these descriptors. On a server that never started,
    // each step finds nothing to do.
    stopping_ = true;
    if (wakeFds_[1] >= 0) (void)!write(wakeFds_[1], "x", 1);
    if (thread_.joinable()) thread_.join();
    for (int* fd : {&listenFd_, &wakeFds_[0], &wakeFds_[1]}) {
        if (*fd >= 0) close(*fd);
        *fd = -1;
    }
    port_ = 0;
}

void ChatServer::Run(ChatHub& hub) {
    std::map<int, Connection> connections;  // hub id -> socket
    // Returns the iterator after the erased one, so that loops which drop while walking the map
    // can go on.
    auto drop = [&](std::map<int, Connection>::iterator it) {
        close(it->second.fd);
        hub.Disconnect(it->first);
        return connections.erase(it);
    };
    std::vector<pollfd> fds;
    std::vector<int> ids;
    while (!stopping_) {
        // fds and ids run in parallel: slots 0 and 1 are the listener and the wake pipe, with 0 as
        // filler id, and connections start at 2.
        fds.assign({{listenFd_, POLLIN, 0}, {wakeFds_[0], POLLIN, 0}});
        ids.assign({0, 0});
        for (auto& [id, connection] : connections) {
            const bool writing = !connection.pending.empty() || hub.HasOutput(id);
            // A connection whose lines wait their turn is not read: what it floods stays in its own socket.
            const bool reading = hub.WantsInput(id);
            fds.push_back({connection.fd, static_cast<short>((reading ? POLLIN : 0) | (writing ? POLLOUT : 0)), 0});
            ids.push_back(id);
        }
        // A quarter second at most, so pings and time-outs are looked at often enough; sooner when a waiting line's
        // turn comes.
        const int64_t lineDue = hub.MsUntilNextLine(SteadyMs());
        // A line due in 40 ms gives a timeout of 40; -1 (none waiting) or 900 gives 250.
        const int timeout = lineDue >= 0 && lineDue < 250 ? static_cast<int>(lineDue) : 250;
        if (poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) break;
        const int64_t now = SteadyMs();
        if (fds[0].revents & POLLIN) {
            // The listener does not block, so this takes every waiting connection and ends when
            // accept4 fails.
            while (true) {
                sockaddr_in peer{};
                socklen_t length = sizeof(peer);
                const int fd =
                    accept4(listenFd_, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
                if (fd < 0) break;
                bool dropAtOnce = false, cut = false;
                if (faults_ != nullptr)
                    for (const FaultRule& rule : faults_->Fire("", "", true)) {
                        dropAtOnce = dropAtOnce || rule.mode == FaultMode::DropBefore;
                        cut = cut || rule.mode == FaultMode::Cut;
                    }
                // A drop wins over a cut, and the hub never hears of the connection.
                if (dropAtOnce) {
                    close(fd);
                    continue;
                }
                char host[INET_ADDRSTRLEN] = "127.0.0.1";
                inet_ntop(AF_INET, &peer.sin_addr, host, sizeof(host));
                Connection& connection = connections[hub.Connect(host, now)];
                connection.fd = fd;
                connection.cutAfterJoin = cut;
            }
        }
        // Connections accepted in this pass are not in fds yet; they are first read after the next
        // poll. Each id occurs once, so dropping one leaves the later lookups valid.
        for (size_t i = 2; i < fds.size(); ++i) {
            // Hang-ups and errors go through read too, which reports them as 0 or an errno. One
            // read is made per pass; what exceeds the buffer stays in the socket for the next
            // poll.
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const auto it = connections.find(ids[i]);
            char buffer[16384];
            const ssize_t n = read(it->second.fd, buffer, sizeof(buffer));
            if (n > 0) {
                Connection& connection = it->second;
                if (connection.cutAfterJoin && !connection.joined) {
                    // Bounded: a JOIN comes within the first lines of a client.
                    if (connection.received.size() < 65536) connection.received.append(buffer, static_cast<size_t>(n));
                    // Searched in the gathered bytes, not in the last read alone, so a command
                    // split as "JO" and "IN #room001" is still found.
                    connection.joined = connection.received.find("JOIN ") != std::string::npos;
                }
                hub.Receive(ids[i], std::string_view(buffer, static_cast<size_t>(n)), now);
            } else if (n == 0 || (errno != EAGAIN && errno != EINTR))
                drop(it);
        }
        // Ticks before output is collected, so what it queues leaves in the same pass.
        hub.Tick(now);
        for (auto it = connections.begin(); it != connections.end();) {
            Connection& connection = it->second;
            // New output goes behind what the socket has not taken yet, which keeps the lines in
            // order.
            connection.pending += hub.TakeOutput(it->first);
            if (connection.cutAfterJoin && connection.joined && !connection.pending.empty()) {
                // What was sent before the JOIN's answers stays whole; the next line stops halfway and the
                // socket closes.
                const size_t lineEnd = connection.pending.find('\n');
                // With the newline at index 40, 20 bytes go out; without a newline, half of all
                // that is pending.
                const size_t half = (lineEnd == std::string::npos ? connection.pending.size() : lineEnd) / 2;
                if (half > 0) (void)!send(connection.fd, connection.pending.data(), half, MSG_NOSIGNAL);
                it = drop(it);
                continue;
            }
            // A peer that reads too slowly is dropped once more than kMaxChatQueuedBytes wait for
            // it.
            bool failed = connection.pending.size() > kMaxChatQueuedBytes;
            while (!failed && !connection.pending.empty()) {
                const ssize_t n =
                    send(connection.fd, connection.pending.data(), connection.pending.size(), MSG_NOSIGNAL);
                if (n > 0) {
                    connection.pending.erase(0, static_cast<size_t>(n));
                } else {
                    // A full socket buffer is no failure: the rest stays pending and makes the
                    // next poll ask for POLLOUT.
                    failed = n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR;
                    break;
                }
            }
            // A closing connection is kept until its last bytes are handed to the socket, so the
            // client can still get the parting line.
            if (failed || (connection.pending.empty() && hub.ShouldClose(it->first)))
                it = drop(it);
            else
                ++it;
        }
    }
    for (auto it = connections.begin(); it != connections.end();) it = drop(it);
}

}  // namespace MorvaSampleServer
