/*
 * Simulates the run-time loaded controller framework from one process-wide state that holds the
 * controllers, the connected list and the class object. Engine code obtains the class through
 * LoadFrameworkClass, asks whether it answers "controllers", then reads the list; the player
 * functions change that same state, so a connection shows at the next read.
 */
#include "platform/ios/GameControllers.h"

#include <algorithm>

#include "platform/ios/Application.h"

namespace ios {
namespace {

constexpr const char* kControllerFrameworkPath = "/System/Library/Frameworks/GameController.framework";
constexpr const char* kControllerClassName = "GCController";

// `owned` keeps controllers alive and `connected` points into it, so both must change together.
// Holding them by unique_ptr keeps a controller's address fixed when the vector grows.
struct ControllerFrameworkState {
    std::vector<std::unique_ptr<GameController>> owned;
    std::vector<GameController*> connected;
    bool listOffered = true;
    GameControllerClass controllerClass;
};

ControllerFrameworkState& ControllerFramework() {
    static ControllerFrameworkState s_State;
    return s_State;
}

}  // namespace

void ControllerDirectionPad::Move(float x, float y) {
    // Zero presses neither direction of an axis: Move(0.5, 0) presses only `right` and releases
    // the other three.
    xAxis = x, yAxis = y;
    up.Set(y > 0);
    down.Set(y < 0);
    right.Set(x > 0);
    left.Set(x < 0);
}

GameController::GameController(Profile profile) : m_Profile(profile) {}

bool GameControllerClass::RespondsToSelector(const std::string& selector) const {
    return selector == "controllers" && ControllerFramework().listOffered;
}

const std::vector<GameController*>& GameControllerClass::controllers() const { return ControllerFramework().connected; }

const GameControllerClass* LoadFrameworkClass(const std::string& bundlePath, const std::string& className) {
    if (!IsFrameworkAvailable(Framework::GameController)) return nullptr;
    if (bundlePath != kControllerFrameworkPath || className != kControllerClassName) return nullptr;
    return &ControllerFramework().controllerClass;
}

void SetGameControllerListOffered(bool offered) { ControllerFramework().listOffered = offered; }

GameController& ConnectGameController(GameController::Profile profile) {
    ControllerFrameworkState& state = ControllerFramework();
    state.owned.push_back(std::make_unique<GameController>(profile));
    state.connected.push_back(state.owned.back().get());
    return *state.owned.back();
}

void DisconnectGameController(GameController& controller) {
    ControllerFrameworkState& state = ControllerFramework();
    // The pointer leaves the list before its controller is destroyed, so the list never dangles;
    // the caller's reference is dead afterwards.
    std::erase(state.connected, &controller);
    std::erase_if(state.owned, [&](const std::unique_ptr<GameController>& c) { return c.get() == &controller; });
}

void DisconnectAllGameControllers() {
    ControllerFrameworkState& state = ControllerFramework();
    state.connected.clear();
    state.owned.clear();
}

bool PressControllerPauseButton(GameController& controller) {
    // A copy: the handler may replace itself.
    const GameController::PausedHandler handler = controller.controllerPausedHandler();
    if (!handler) return false;
    handler(controller);
    return true;
}

}  // namespace ios
