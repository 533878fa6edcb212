#pragma once
// The request suites' world: the loopback game server trusted over HTTPS as the API host, the world
// Global chosen (English texts), a device id and a session key in place, the popup and error texts, and the common
// popup and the quantity confirmation spawned from prefabs built here, with readers of what the box on screen shows.
#include <memory>
#include <string>
#include <vector>

#include "platform/managed/GCHandle.h"
#include "testsupport/GameWorld.h"
#include "testsupport/game-api/ApiTable.h"
#include "testsupport/game-api/LoopbackGameServer.h"

namespace MorvaEngine {
class GameObject;
}

namespace apitest {

// The session key both sides hold (32 bytes).
extern const std::string kSessionKey;

// What the box on screen shows; empty captions for hidden buttons.
struct PopupView {
    bool shown = false;
    std::string title, message, left, right, middle;
};

class ApiWorldTest : public gametest::GameWorldTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    gameapitest::LoopbackGameServer& Server() { return *server_; }
    // Frames until done answers true (real time passes, so the transport can finish).
    template <class F>
    void Pump(F done) {
        ASSERT_TRUE(FramesUntil(done, 3000)) << "timed out";
    }
    // A few more frames for the work handed to the thread pool and back.
    void Settle(int frames = 30);
    // The row's request sent with the answer its record accepts waiting on the server, run until its callbacks
    // are heard.
    gameapitest::ApiOutcome SendAnswered(const gameapitest::ApiRow& row);

    PopupView Popup();
    // No box on screen or waiting, none fading out.
    void ClearPopups();
    void PressLeftOrMiddle();
    void PressRight();
    // The engine log since the last call named a load of this level (a scene move; the test world has
    // no such level, so the engine reports it instead of loading it).
    bool LevelRequested(const char* name);
    // The debug lines of a framework logger since the last call, without their caller prefix.
    std::vector<std::string> DebugLines(const char* caller);

  private:
    std::unique_ptr<gameapitest::LoopbackGameServer> server_;
    managed::Handle<MorvaEngine::GameObject> prefab_;
    managed::Handle<MorvaEngine::GameObject> quantityPrefab_;
};

}  // namespace apitest
