/*
 * Runs a scripted chat server on a loopback port: one thread accepts connections, and each
 * connection gets its own thread and an IrcPeer that the test's handler drives. The peer gathers
 * received bytes in a buffer, from which ReadLine cuts lines against a deadline. PlayRoomEntry is
 * a ready-made dialogue that a handler can run first. The server's mutex guards the handler count,
 * while each peer has its own mutex for its buffers.
 */
#include "testsupport/irc/LoopbackIrcServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace morvatest {

IrcPeer::~IrcPeer() { Close(); }

// Makes one wait and at most one receive. False means either that nothing came in time or that the
// connection ended; clientClosed_ tells which.
bool IrcPeer::Fill(int timeoutMs) {
    pollfd p{fd_, POLLIN, 0};
    const int r = ::poll(&p, 1, timeoutMs);
    if (r <= 0) return false;
    char buffer[4096];
    const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
    // The lock is taken only after the blocking calls, so Received can copy the bytes from another
    // thread while this one waits.
    std::lock_guard<std::mutex> lock(mutex_);
    if (n <= 0) {
        clientClosed_ = true;
        return false;
    }
    pending_.append(buffer, size_t(n));
    received_.append(buffer, size_t(n));
    return true;
}

std::optional<std::string> IrcPeer::ReadLine(int timeoutMs) {
    // The deadline is fixed once, so a line arriving in many small pieces cannot stretch the wait
    // beyond timeoutMs.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // CR, LF or a buffered CR LF pair ends a line. From "NICK a\r\nUSER" this returns
            // "NICK a" and leaves "USER" pending.
            const size_t end = pending_.find_first_of("\r\n");
            if (end != std::string::npos) {
                std::string line = pending_.substr(0, end);
                size_t skip = end + 1;
                if (pending_[end] == '\r' && skip < pending_.size() && pending_[skip] == '\n') ++skip;
                pending_.erase(0, skip);
                return line;
            }
            // Checked after the search, so complete lines buffered before the client closed are
            // still handed out; an unterminated rest is not.
            if (clientClosed_ || fd_ < 0) return std::nullopt;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) return std::nullopt;
        if (!Fill(int(left.count())) && clientClosed_) return std::nullopt;
    }
}

std::string IrcPeer::Received() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
}

// Loops because send may take only part of the data. MSG_NOSIGNAL turns a write to a closed
// connection into an error instead of a SIGPIPE that would end the test process; on such an error
// the rest is dropped silently.
void IrcPeer::Send(std::string_view raw) {
    size_t sent = 0;
    while (sent < raw.size() && fd_ >= 0) {
        const ssize_t n = ::send(fd_, raw.data() + sent, raw.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        sent += size_t(n);
    }
}

void IrcPeer::Close() {
    if (fd_ >= 0) ::close(fd_);
    // Makes a second Close harmless, such as the destructor's after a handler closed early: the
    // number may by then belong to another descriptor.
    fd_ = -1;
}

// Seeing the end requires reading up to it, so data that arrives meanwhile is buffered and
// ReadLine can still return it.
bool IrcPeer::WaitClientClosed(int timeoutMs) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!clientClosed_) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0 || fd_ < 0) return false;
        Fill(int(left.count()));
    }
    return true;
}

// Each step waits for the client's exact line before answering, and the first mismatch or timeout
// ends the play with an empty string, leaving the connection open.
std::string PlayRoomEntry(IrcPeer& peer, const IrcRoomScript& script) {
    peer.SendLine(":loopback.chat NOTICE * :*** hello");
    std::string nick;
    std::optional<std::string> line;
    if (!script.serverPass.empty()) {
        line = peer.ReadLine();
        if (!line || *line != "PASS " + script.serverPass) return "";
    }
    line = peer.ReadLine();
    if (!line || line->rfind("NICK ", 0) != 0) return "";
    // Skips the five characters of "NICK ", so "NICK guest7" gives "guest7".
    nick = line->substr(5);
    line = peer.ReadLine();
    if (!line || line->rfind("USER ", 0) != 0) return "";
    peer.SendLine(":loopback.chat 001 " + nick + " :Welcome");
    line = peer.ReadLine();
    const std::string bot = script.authBot + "!bot@loopback.chat";
    if (!line || *line != "PRIVMSG " + script.authBot + " auth:" + script.channel + ":" + script.channelPass) return "";
    if (script.rejectPassword) {
        peer.SendLine(":" + bot + " PRIVMSG " + nick + " :invalid channelpass");
        // A rejection is a completed script, so the nick is returned, not the empty string of a
        // failed entry.
        return nick;
    }
    peer.SendLine(":" + bot + " INVITE " + nick + " " + script.channel);
    line = peer.ReadLine();
    if (!line || *line != "PRIVMSG " + script.logBot + " logplease:" + script.channel) return "";
    const std::string log = ":" + script.logBot + "!bot@loopback.chat PRIVMSG " + nick + " :";
    for (const std::string& entry : script.history) peer.SendLine(log + entry);
    // The end marker is sent even with an empty history, and only then is the JOIN expected.
    peer.SendLine(log + "__LOG_EOF__");
    line = peer.ReadLine();
    if (!line || *line != "JOIN " + script.channel) return "";
    peer.SendLine(":" + nick + "!~user@127.0.0.1 JOIN " + script.channel);
    return nick;
}

// The port is left at zero so the system picks a free one, which getsockname reads back. The
// accept thread starts last because it uses the listening socket.
LoopbackIrcServer::LoopbackIrcServer(Handler handler) : handler_(std::move(handler)) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listenFd_, 16);
    socklen_t length = sizeof address;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    acceptThread_ = std::thread([this] { AcceptLoop(); });
}

LoopbackIrcServer::~LoopbackIrcServer() {
    stopping_ = true;
    ::shutdown(listenFd_, SHUT_RDWR);
    // The accept thread is joined before the socket is closed and before sessions_ is walked, so
    // nothing polls a closed descriptor or adds a session meanwhile. Handlers are then waited for
    // without a limit, so each must return.
    acceptThread_.join();
    ::close(listenFd_);
    for (std::thread& session : sessions_) session.join();
}

void LoopbackIrcServer::AcceptLoop() {
    while (!stopping_) {
        pollfd p{listenFd_, POLLIN, 0};
        // The short wait lets the loop notice stopping_ within about 50 ms even when nobody
        // connects.
        if (::poll(&p, 1, 50) <= 0) continue;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        // Both counters change under one lock, so WaitHandlersDone cannot see a connection as
        // accepted but not yet running.
        std::lock_guard<std::mutex> lock(mutex_);
        ++accepted_;
        ++running_;
        sessions_.emplace_back([this, fd] {
            {
                // The inner block destroys the peer, closing its socket, before the handler is
                // counted as done.
                IrcPeer peer(fd);
                handler_(peer);
            }
            std::lock_guard<std::mutex> done(mutex_);
            --running_;
            done_.notify_all();
        });
    }
}

// Only a finishing handler notifies; an accept need not, since it raises running_ and so cannot
// make the condition true.
bool LoopbackIrcServer::WaitHandlersDone(int connections, int timeoutMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    return done_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                          [&] { return accepted_.load() >= connections && running_ == 0; });
}

}  // namespace morvatest
