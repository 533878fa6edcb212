#pragma once
// The room server tests and the sample server start on 127.0.0.1: named rooms with a player limit,
// player ids and properties, the master client (the earliest member still in the room), remote calls
// relayed to their targets and serialization passes relayed to the other members. It stamps everything
// it relays with the sending connection's player id; what a client claims about its sender is never read.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace RoomKit {

// Remote-call targets as the kit numbers them. Buffered targets are not carried (nothing uses them).
enum class RpcTarget : int32_t { All = 0, Others = 1, MasterClient = 2, AllViaServer = 5 };

class RoomServer {
  public:
    enum class Mode {
        Threaded,  // serves on its own thread from Start to Stop
        Stepped,   // serves only inside Step, on the caller's thread (tests decide the interleaving)
    };
    explicit RoomServer(Mode mode = Mode::Threaded);
    ~RoomServer();
    RoomServer(const RoomServer&) = delete;
    RoomServer& operator=(const RoomServer&) = delete;

    // Listens on 127.0.0.1:`port` (0: any free port). False and the reason when it cannot.
    bool Start(int port = 0, std::string* error = nullptr);
    void Stop();
    int Port() const;

    // Stepped mode: accepts and serves everything that has arrived, waiting at most `timeoutMs` for
    // the first event. Returns the messages handled. Threaded mode: does nothing.
    int Step(int timeoutMs = 0);

    // What the server knows, for tests (safe from any thread).
    int Connections() const;
    int PlayersIn(std::string_view room) const;
    int MasterOf(std::string_view room) const;  // 0 when the room does not exist
    // Frames and messages dropped, one line each ("<reason>"), oldest first.
    std::vector<std::string> Dropped() const;
    // Where the server says what ends a member's road silently otherwise: each join into a room, each member's
    // leaving with the reason its connection ended, and each kind of dropped frame or message the first time
    // (Dropped keeps them all). Called on the serving thread; none by default.
    void SetLog(std::function<void(const std::string&)> log);
    // Asked after each join into a room is answered (on the serving thread): true drops that player at once,
    // as a lost connection would, so the others see it leave. For a server's faults on purpose; none by default.
    void SetDropAfterJoin(std::function<bool()> drop);

  private:
    struct State;
    std::unique_ptr<State> state_;
    Mode mode_;
};

}  // namespace RoomKit
