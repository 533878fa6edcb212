#pragma once
// The chat server's sockets: a listener on 127.0.0.1 and one thread that polls it and every
// connection, feeding the hub what arrives and sending what the hub queues.
#include <atomic>
#include <string>
#include <thread>

#include "tools/sample-server/chat/ChatHub.h"

namespace MorvaSampleServer {
class FaultPlan;
}

namespace MorvaSampleServer {

class ChatServer {
  public:
    ChatServer() = default;
    ~ChatServer() { Stop(); }
    ChatServer(const ChatServer&) = delete;
    ChatServer& operator=(const ChatServer&) = delete;

    // Listens on 127.0.0.1 at port (0: a free one) and starts serving; false with a reason otherwise. The plan's
    // "chat" rules, when given, spoil new connections (FaultPlan.h).
    bool Start(const ChatConfig& config, int port, std::string& error, FaultPlan* faults = nullptr);
    void Stop();
    int Port() const { return port_; }

  private:
    void Run(ChatHub& hub);

    int listenFd_ = -1;
    int wakeFds_[2] = {-1, -1};
    int port_ = 0;
    FaultPlan* faults_ = nullptr;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace MorvaSampleServer
