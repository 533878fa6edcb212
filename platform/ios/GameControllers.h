#pragma once
// Game controllers, headless: the controller framework as a bundle loaded at run time from its system
// path (present unless the GameController framework switch of Application.h is off), its controller
// class with the list of connected controllers, and controllers with a plain or an extended gamepad
// profile and a pause handler. Tests play the player: they connect and disconnect controllers, move
// sticks, press buttons and the pause button. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ios {

struct ControllerButton {
    bool pressed = false;
    float value = 0;  // 0 to 1
    void Set(bool down) { pressed = down, value = down ? 1.0f : 0.0f; }
};

// A d-pad or a thumbstick: two axes from -1 to 1 (y up) and the four directions as buttons.
struct ControllerDirectionPad {
    float xAxis = 0, yAxis = 0;
    ControllerButton up, down, left, right;
    // Moves to (x, y); each direction is pressed while its axis points that way.
    void Move(float x, float y);
};

struct ControllerGamepad {
    ControllerDirectionPad dpad;
    ControllerButton buttonA, buttonB, buttonX, buttonY;
    ControllerButton leftShoulder, rightShoulder;
};

struct ControllerExtendedGamepad {
    ControllerDirectionPad dpad, leftThumbstick, rightThumbstick;
    ControllerButton buttonA, buttonB, buttonX, buttonY;
    ControllerButton leftShoulder, rightShoulder, leftTrigger, rightTrigger;
};

class GameController {
  public:
    enum class Profile { Gamepad, ExtendedGamepad };
    using PausedHandler = std::function<void(GameController& controller)>;

    explicit GameController(Profile profile);
    // Every controller offers the plain profile; an extended one offers both.
    ControllerGamepad* gamepad() { return &m_Gamepad; }
    ControllerExtendedGamepad* extendedGamepad() {
        return m_Profile == Profile::ExtendedGamepad ? &m_Extended : nullptr;
    }
    const PausedHandler& controllerPausedHandler() const { return m_PausedHandler; }
    void setControllerPausedHandler(PausedHandler handler) { m_PausedHandler = std::move(handler); }

  private:
    Profile m_Profile;
    ControllerGamepad m_Gamepad;
    ControllerExtendedGamepad m_Extended;
    PausedHandler m_PausedHandler;
};

// The framework's controller class.
class GameControllerClass {
  public:
    bool RespondsToSelector(const std::string& selector) const;
    // Connected controllers, in connection order.
    const std::vector<GameController*>& controllers() const;
};

// Loads the bundle at the path and looks up a class in it: the controller class of
// "/System/Library/Frameworks/GameController.framework" is "GCController"; anything else, or the
// framework switched off, gives null.
const GameControllerClass* LoadFrameworkClass(const std::string& bundlePath, const std::string& className);
// An older framework whose class has no controllers list (tests; default true).
void SetGameControllerListOffered(bool offered);

// The player's hands. A connected controller lives until it is disconnected.
GameController& ConnectGameController(GameController::Profile profile);
void DisconnectGameController(GameController& controller);
void DisconnectAllGameControllers();
// Runs the controller's pause handler, when it has one; false when it has none.
bool PressControllerPauseButton(GameController& controller);

}  // namespace ios
