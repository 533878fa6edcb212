#pragma once
// The UI camera suites' world: the toolkit's test UI (1280 x 720, one unit one pixel) with a UICamera on
// its camera, the physics scene the raycasts ask, an input manager for the mouse and keys, touches set
// as the shell's touch layer reports them, and receivers that log every UI event they hear.

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "platform/managed/ManagedClass.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/input/KeyCode.h"
#include "scripting-api/math/ValueTypes.h"
#include "ui-toolkit/tests/ToolkitWorld.h"

class InputManager;
class PhysicsManager;
class UICamera;
class ScopedClassFactory;

namespace liroTest {

// Every UI event an object hears, as "Name:Event" or "Name:Event(argument)", in delivery order.
class LiroEventRecorder : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("LiroTests", LiroEventRecorder, MorvaEngine::MonoBehaviour)
  public:
    void OnHover(bool state);
    void OnPress(bool state);
    void OnSelect(bool state);
    void OnClick();
    void OnDoubleClick();
    void OnDragStart();
    void OnDrag(MorvaEngine::Vector2 delta);
    void OnDragOver(MorvaEngine::GameObject* dragged);
    void OnDragOut(MorvaEngine::GameObject* dragged);
    void OnDragEnd();
    void OnDrop(MorvaEngine::GameObject* dragged);
    void OnScroll(float delta);
    void OnKey(MorvaEngine::KeyCode key);
    void OnTooltip(bool show);
    // The UI camera's broadcast after a change of screen size.
    void UpdateAnchors();
};

// The shared event log.
std::vector<std::string>& EventLog();
std::vector<std::string> TakeEvents();

// One finger of a frame, in screen pixels.
struct TestTouch {
    int32_t id = 0;
    int32_t phase = 0;  // Began 0, Moved 1, Stationary 2, Ended 3, Canceled 4
    float x = 0.0f;
    float y = 0.0f;
    int32_t taps = 1;
};

class UICameraTest : public ToolkitTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The test UI with a UICamera of this event type on its camera; one frame later it has started.
    UICamera* MakeCameraUI(int32_t eventType = 1);
    // A quad widget of w x h centred at (x, y) in the root's units, with a widget collider and a recorder.
    MorvaEngine::GameObject* AddButton(MorvaEngine::GameObject* parent, const char* name, float x, float y, int32_t w,
                                       int32_t h, int32_t depth);
    // Root units to screen pixels on the 1280 x 720 screen.
    static float Px(float x) { return 640.0f + x; }
    static float Py(float y) { return 360.0f + y; }

    // A frame whose touch snapshot holds these fingers (none: no touches).
    void TouchFrame(std::initializer_list<TestTouch> touches, double seconds = 1.0 / 60.0);
    // The mouse at (x, y) with these buttons going down or up before the frame.
    void MouseFrame(float x, float y, std::initializer_list<int32_t> down = {}, std::initializer_list<int32_t> up = {},
                    double seconds = 1.0 / 60.0);
    // A frame with the replaced key queries reporting these keys down (and up) this frame.
    void KeyFrame(std::initializer_list<MorvaEngine::KeyCode> down, std::initializer_list<MorvaEngine::KeyCode> up = {},
                  double seconds = 1.0 / 60.0);
    // Replaces the camera's key and axis queries with the test's tables.
    void UseTestKeys();
    // Starts again with a fresh UI (for tables whose cases each need one).
    void Restart(int32_t eventType = 1);

    TestUI ui;
    UICamera* camera = nullptr;
    InputManager* input = nullptr;
    // Read by the replaced queries.
    static std::vector<int32_t> keysDown;
    static std::vector<int32_t> keysUp;
    static std::vector<int32_t> keysHeld;
    static std::map<std::string, float> axes;

  private:
    PhysicsManager* physics_ = nullptr;
    ScopedClassFactory* inputFactory_ = nullptr;
};

}  // namespace liroTest
