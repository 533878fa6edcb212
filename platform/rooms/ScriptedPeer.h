#pragma once
// A room client driven by code, for tests and the sample server: it joins, sets properties, allocates
// views, sends calls and streams values like a game client would, keeps everything that arrives, and
// waits for a message of a kind (stepping a stepped server while it waits, when given one).
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/rooms/RoomClient.h"

namespace RoomKit {

class RoomServer;

class ScriptedPeer {
  public:
    // `stepServer`: a stepped server to serve while waiting; null when the server runs on its own thread.
    explicit ScriptedPeer(RoomServer* stepServer = nullptr) : server_(stepServer) {}

    RoomClient& Client() { return client_; }
    bool Connect(int port, std::string_view name, std::string_view version = "v0.0");
    // Connects and joins `room` (created visible with `maxPlayers` when it does not exist), returning once
    // the room answered; false when the join was refused or nothing came.
    bool JoinRoom(std::string_view room, int32_t maxPlayers, int timeoutMs = 5000);

    // Everything received so far, oldest first.
    const std::deque<Message>& Received() const { return received_; }
    // The oldest message passing `match` that no earlier wait returned, polling (and stepping the server)
    // until one arrives; null after the timeout. The message stays valid while the peer lives.
    const Message* WaitFor(const std::function<bool(const Message&)>& match, int timeoutMs = 5000);
    const Message* WaitForKind(MessageKind kind, int timeoutMs = 5000);
    // The next remote call named `method` (from any sender).
    const Message* WaitForRpc(std::string_view method, int timeoutMs = 5000);
    // Every message no wait has returned, oldest first; the record is emptied (for long-running scripts).
    std::vector<Message> TakeAll();
    // Reads what has arrived (stepping the server once) without waiting.
    void Pump(int timeoutMs = 0);

  private:
    RoomServer* server_;
    RoomClient client_;
    std::deque<Message> received_;
    std::vector<bool> taken_;  // per received message: a wait returned it
};

}  // namespace RoomKit
