#pragma once
// The sample server's co-op option: a scripted room member that plays the master client of the co-op
// battle's room "test" for one game client. It joins first, waits for the client, starts the resource
// load, binds its character's view both ways, raises its ready flag, starts play once the client is ready,
// spawns the boss and keeps its hit points, and streams a character that runs in a circle and attacks.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

namespace MorvaSampleServer {

struct CoopMasterScript {
    int32_t playerId = 900002;
    std::string name = "Ren";
    int32_t characterId = 10001;  // its leader's master character id
    int32_t sceneViewId = 1;      // the room controller's view in the co-op level
    int32_t bossId = 1001;
    int32_t bossAiId = 1001;
    int32_t bossHp = 200;
    int32_t passesPerSecond = 10;
    int32_t waitingRoomMs = 2000;  // from the client's arrival to the start
    int32_t answerMs = 15000;      // a client silent this long after a step is said to be (once a game)
};

class CoopMaster {
  public:
    CoopMaster() = default;
    ~CoopMaster();
    CoopMaster(const CoopMaster&) = delete;
    CoopMaster& operator=(const CoopMaster&) = delete;

    // Joins the room server on 127.0.0.1:`port` and plays the script on its own thread, game after game
    // (a client that leaves ends its game; the next one that joins starts another). Returns once the
    // master is in the room, so it is always its first member; false when it could not join. `log`, when set,
    // hears each step of a game (a client's arrival, the start, its binding, the play, its leaving), a client
    // that does not answer a step, and why the master's road ends; it is called on the master's thread.
    bool Start(int port, const CoopMasterScript& script, std::string& error,
               std::function<void(const std::string&)> log = nullptr);
    void Stop();

  private:
    void Run(int port, CoopMasterScript script);
    void Say(const std::string& line) const;
    std::function<void(const std::string&)> log_;
    std::thread thread_;
    std::atomic<bool> running_{false};
    std::atomic<int> joined_{0};  // 1 in the room, -1 failed
};

}  // namespace MorvaSampleServer
