#pragma once
// A scripted chat server on 127.0.0.1 for the chat client's tests: each accepted connection is
// served on its own thread by the test's handler, which reads the client's lines and answers with
// raw bytes, so a test can play the server and its bots line by line, send what a real server never
// would (over-long or malformed lines, a byte-order mark) or close at any point. PlayRoomEntry plays
// the usual entry: greeting, registration, the authentication and log bots, the JOIN echo.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace morvatest {

class IrcPeer {
  public:
    explicit IrcPeer(int fd) : fd_(fd) {}
    ~IrcPeer();
    IrcPeer(const IrcPeer&) = delete;
    IrcPeer& operator=(const IrcPeer&) = delete;

    // The client's next line without its terminator; nothing once the client closed or after the wait.
    std::optional<std::string> ReadLine(int timeoutMs = 5000);
    // The raw bytes of every line the client sent so far, terminators included.
    std::string Received() const;
    void Send(std::string_view raw);
    // The line and CR LF.
    void SendLine(std::string_view line) { Send(std::string(line) + "\r\n"); }
    // Closes this side.
    void Close();
    // True once the client closed its side (all it sent having been read).
    bool WaitClientClosed(int timeoutMs = 5000);

  private:
    bool Fill(int timeoutMs);

    int fd_;
    std::string pending_;
    std::string received_;
    mutable std::mutex mutex_;
    bool clientClosed_ = false;
};

struct IrcRoomScript {
    std::string serverPass;  // expected in PASS; empty: no PASS line expected
    std::string channel = "#room001";
    std::string channelPass = "secret";
    std::string authBot = "auth_bot";
    std::string logBot = "log_bot";
    std::vector<std::string> history;  // entries the log bot replays before "__LOG_EOF__"
    bool rejectPassword = false;       // the auth bot answers "invalid channelpass"
};

// The client's nick as registered, or "" when the entry went otherwise. Leaves the peer after the
// client's JOIN has been echoed (or after the rejection).
std::string PlayRoomEntry(IrcPeer& peer, const IrcRoomScript& script);

class LoopbackIrcServer {
  public:
    using Handler = std::function<void(IrcPeer&)>;
    explicit LoopbackIrcServer(Handler handler);
    ~LoopbackIrcServer();
    LoopbackIrcServer(const LoopbackIrcServer&) = delete;
    LoopbackIrcServer& operator=(const LoopbackIrcServer&) = delete;

    int Port() const { return port_; }
    int Accepted() const { return accepted_.load(); }
    // Waits until at least `connections` were accepted and every handler has returned.
    bool WaitHandlersDone(int connections = 1, int timeoutMs = 10000);

  private:
    void AcceptLoop();

    Handler handler_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> accepted_{0};
    std::mutex mutex_;
    std::condition_variable done_;
    int running_ = 0;
    std::thread acceptThread_;
    std::vector<std::thread> sessions_;
};

}  // namespace morvatest
