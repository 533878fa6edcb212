#pragma once
// One client's connection to the room server: connects, joins a room, publishes its properties,
// sends remote calls and serialization passes, and reads what arrives when polled (on the caller's
// thread: the kit polls on the main thread, so every callback it delivers runs there). It keeps the
// room's player list and master as the server reports them.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rooms/RoomWire.h"

namespace RoomKit {

struct RoomPlayer {
    int32_t id = 0;
    std::string name;
    Value properties = Value::MakeTable({});
};

class RoomClient {
  public:
    RoomClient() = default;
    ~RoomClient();
    RoomClient(const RoomClient&) = delete;
    RoomClient& operator=(const RoomClient&) = delete;

    // Opens the connection and sends Connect; the server answers Connected and JoinedLobby.
    bool Connect(const std::string& host, int port, std::string_view version, std::string_view playerName,
                 std::string* error = nullptr);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

    void SetName(std::string_view name);
    void JoinOrCreateRoom(std::string_view room, bool visible, int32_t maxPlayers);
    // Merges the entries into this player's properties (a null value removes its key).
    void SetProperties(const Table& changes);
    void SendRpc(int32_t viewId, std::string_view method, int32_t target, ValueList arguments);
    void SendSerialize(int32_t viewId, ValueList values);
    // Sends a whole frame written by the caller (a ValueWriter's frame).
    void SendFrame(std::string_view frame);

    // Reads everything that has arrived, waiting at most `timeoutMs` for the first bytes, and returns the
    // messages in arrival order after applying them to the room state. A malformed frame closes the
    // connection (the reason in LastError).
    std::vector<Message> Poll(int timeoutMs = 0);

    // Reads `bytes` as if they had arrived from the server (the fuzz target's and tests' road in).
    std::vector<Message> Feed(std::string_view bytes);

    bool IsConnected() const { return connected_; }
    bool InRoom() const { return localId_ != 0; }
    int32_t LocalId() const { return localId_; }
    int32_t MasterId() const { return masterId_; }
    bool IsMasterClient() const { return localId_ != 0 && localId_ == masterId_; }
    const std::vector<RoomPlayer>& Players() const { return players_; }
    const RoomPlayer* FindPlayer(int32_t id) const;
    const std::string& LastError() const { return lastError_; }
    // The socket (-1 when closed), for tests that write what a well-behaved client never would.
    int NativeHandle() const { return fd_; }

    // A view id owned by this client: its player id times 1000 plus a running number from 1.
    // 0 outside a room or once the thousand ids are spent.
    int32_t AllocateViewId();

  private:
    void SendMessage(MessageKind kind, std::initializer_list<Value> values);
    void SendBytes(std::string_view bytes);
    void Apply(const Message& m);
    void Drain(std::vector<Message>& out);

    int fd_ = -1;
    FrameReader reader_;
    bool connected_ = false;
    int32_t localId_ = 0;
    int32_t masterId_ = 0;
    int32_t nextView_ = 1;
    std::vector<RoomPlayer> players_;
    std::string lastError_;
    std::string sendBuffer_;  // kept between frames
};

}  // namespace RoomKit
