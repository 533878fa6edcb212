/*
 * Drives UI cameras from simulated touches, mouse and keys and records the events they send as
 * text. The fixture installs its own physics and input managers, and MakeCameraUI then builds a UI
 * with a camera that buttons can be added to. Each input helper sets its input, runs one frame and
 * clears what belongs to that frame. During the frame the camera sends events to the recorder
 * components, which append "Object:Event" lines to one shared log that TakeEvents empties. The log
 * and the key lists outlive a single test, so set-up clears them.
 */
#include "ui-toolkit/core/input/tests/UICameraWorld.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Managers/tests/ScopedClassFactory.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "platform/ios/TouchInput.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "ui-toolkit/core/input/LiroDebug.h"
#include "ui-toolkit/core/input/UICamera.h"
#include "ui-toolkit/core/panels/UIRoot.h"
#include "ui-toolkit/core/util/LiroTools.h"
#include "ui-toolkit/tests/TestWidgets.h"

namespace liroTest {

namespace {
// One log for all recorders, which keeps the order of events across different objects.
std::vector<std::string> g_uiEvents;

// A null or destroyed object gives "none", so an event with such an argument can still be logged.
std::string NameOf(MorvaEngine::GameObject* go) {
    return managed::IsAlive(go) ? go->get_name()->ToUTF8() : std::string("none");
}

// Keys outside this list are logged as "other", so an unexpected key still leaves a line.
const char* KeyName(MorvaEngine::KeyCode key) {
    switch (key) {
        case MorvaEngine::KeyCode::UpArrow:
            return "Up";
        case MorvaEngine::KeyCode::DownArrow:
            return "Down";
        case MorvaEngine::KeyCode::LeftArrow:
            return "Left";
        case MorvaEngine::KeyCode::RightArrow:
            return "Right";
        case MorvaEngine::KeyCode::Tab:
            return "Tab";
        case MorvaEngine::KeyCode::Escape:
            return "Escape";
        default:
            return "other";
    }
}

bool Listed(const std::vector<int32_t>& keys, MorvaEngine::KeyCode key) {
    return std::find(keys.begin(), keys.end(), static_cast<int32_t>(key)) != keys.end();
}
}  // namespace

// Gives the live log itself; reading it does not empty it, unlike TakeEvents.
std::vector<std::string>& EventLog() { return g_uiEvents; }

std::vector<std::string> TakeEvents() {
    std::vector<std::string> taken;
    // Swapping with an empty vector hands the lines over and clears the log in one step, so each
    // call returns just what came after the previous one.
    taken.swap(g_uiEvents);
    return taken;
}

// Works inside member functions alone, as it calls get_gameObject. The brackets around text
// matter: without them, a conditional argument would be split, with the + taking the bare state as
// its operand.
#define LIRO_RECORD(text) g_uiEvents.push_back(NameOf(get_gameObject()) + ":" + (text))
void LiroEventRecorder::OnHover(bool state) { LIRO_RECORD(state ? "OnHover(true)" : "OnHover(false)"); }
void LiroEventRecorder::OnPress(bool state) { LIRO_RECORD(state ? "OnPress(true)" : "OnPress(false)"); }
void LiroEventRecorder::OnSelect(bool state) { LIRO_RECORD(state ? "OnSelect(true)" : "OnSelect(false)"); }
void LiroEventRecorder::OnClick() { LIRO_RECORD("OnClick"); }
void LiroEventRecorder::OnDoubleClick() { LIRO_RECORD("OnDoubleClick"); }
void LiroEventRecorder::OnDragStart() { LIRO_RECORD("OnDragStart"); }
void LiroEventRecorder::OnDrag(MorvaEngine::Vector2 delta) {
    char text[64];
    // %g drops trailing zeros, so a delta of (10, -2.5) is logged as "OnDrag(10,-2.5)"; expected
    // strings have to be written that way.
    std::snprintf(text, sizeof(text), "OnDrag(%g,%g)", delta.x, delta.y);
    LIRO_RECORD(text);
}
void LiroEventRecorder::OnDragOver(MorvaEngine::GameObject* dragged) {
    LIRO_RECORD("OnDragOver(" + NameOf(dragged) + ")");
}
void LiroEventRecorder::OnDragOut(MorvaEngine::GameObject* dragged) {
    LIRO_RECORD("OnDragOut(" + NameOf(dragged) + ")");
}
void LiroEventRecorder::OnDragEnd() { LIRO_RECORD("OnDragEnd"); }
void LiroEventRecorder::OnDrop(MorvaEngine::GameObject* dragged) { LIRO_RECORD("OnDrop(" + NameOf(dragged) + ")"); }
void LiroEventRecorder::OnScroll(float delta) {
    char text[64];
    std::snprintf(text, sizeof(text), "OnScroll(%g)", delta);
    LIRO_RECORD(text);
}
void LiroEventRecorder::OnKey(MorvaEngine::KeyCode key) { LIRO_RECORD(std::string("OnKey(") + KeyName(key) + ")"); }
void LiroEventRecorder::OnTooltip(bool show) { LIRO_RECORD(show ? "OnTooltip(true)" : "OnTooltip(false)"); }
void LiroEventRecorder::UpdateAnchors() { LIRO_RECORD("UpdateAnchors"); }
#undef LIRO_RECORD

// Lists each handler defined above for the managed binding, so a new handler needs a line here as
// well as a body.
MORVA_BIND(LiroEventRecorder) {
    MORVA_METHOD(OnHover);
    MORVA_METHOD(OnPress);
    MORVA_METHOD(OnSelect);
    MORVA_METHOD(OnClick);
    MORVA_METHOD(OnDoubleClick);
    MORVA_METHOD(OnDragStart);
    MORVA_METHOD(OnDrag);
    MORVA_METHOD(OnDragOver);
    MORVA_METHOD(OnDragOut);
    MORVA_METHOD(OnDragEnd);
    MORVA_METHOD(OnDrop);
    MORVA_METHOD(OnScroll);
    MORVA_METHOD(OnKey);
    MORVA_METHOD(OnTooltip);
    MORVA_METHOD(UpdateAnchors);
}

// Static because the delegates set by UseTestKeys capture nothing and so cannot reach a fixture
// instance.
std::vector<int32_t> UICameraTest::keysDown;
std::vector<int32_t> UICameraTest::keysUp;
std::vector<int32_t> UICameraTest::keysHeld;
std::map<std::string, float> UICameraTest::axes;

void UICameraTest::SetUp() {
    ToolkitTest::SetUp();
    static std::once_flag once;
    // SetUp runs for each test, but the class is registered with the game image once per process.
    std::call_once(once, [] { managed::ClassList<LiroEventRecorder>::Register(managed::GetGameImage()); });
    physics_ = static_cast<PhysicsManager*>(
        CreateObjectOfClass(PhysicsManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    // The manager is installed as the global one before it is reset and woken.
    SetGlobalManagerAt(kPhysicsManager, physics_);
    physics_->Reset();
    physics_->AwakeAfterLoad(0);
    // Created before the input manager and deleted after it in TearDown, so the factory is there
    // for the object's whole life.
    inputFactory_ = new ScopedClassFactory(ScopedClassFactory::For<InputManager>());
    input = CreateObject<InputManager>();
    SetGlobalManagerAt(kInputManager, input);
    ios::ClearFrameTouches();
    ResetUICameraForTests();
    LiroDebug::Clear();
    keysDown.clear();
    keysUp.clear();
    keysHeld.clear();
    axes.clear();
    g_uiEvents.clear();
}

// Takes things down in roughly the reverse order: the scene goes first, while physics and input
// are still installed for its components. Each global slot is emptied before its manager is
// destroyed, so nothing can reach a freed manager through it.
void UICameraTest::TearDown() {
    scene.Clear();
    ResetUICameraForTests();
    ios::ClearFrameTouches();
    SetGlobalManagerAt(kInputManager, nullptr);
    DestroySingleObject(input);
    input = nullptr;
    delete inputFactory_;
    inputFactory_ = nullptr;
    // Has to follow scene.Clear, which removes the test's objects, and to come before the physics
    // manager is taken out of its slot.
    PhysicsManager::RecreateSceneIfEmpty();
    SetGlobalManagerAt(kPhysicsManager, nullptr);
    DestroySingleObject(physics_);
    physics_ = nullptr;
    ToolkitTest::TearDown();
}

// Event types are passed as the plain numbers 0 to 3. The camera is returned and also kept in the
// fixture, replacing the one from an earlier call.
UICamera* UICameraTest::MakeCameraUI(int32_t eventType) {
    ui = MakeUI(1280, 720);
    // Cameras take their pixel rectangles from the window, which the player follows from the screen.
    UpdateWindowRectFromScreen();
    camera = ui.camera->get_gameObject()->AddComponent<UICamera>();
    // Set before the first frame runs, so the camera's first update already sees the requested
    // type.
    camera->eventType = static_cast<UICamera::EventType>(eventType);
    // A second of real time first: clicks compare with a click time that starts at 0.
    frames.Frame(1.0);
    // Drops anything the warm-up frame logged, so tests start from an empty log.
    TakeEvents();
    return camera;
}

MorvaEngine::GameObject* UICameraTest::AddButton(MorvaEngine::GameObject* parent, const char* name, float x, float y,
                                                 int32_t w, int32_t h, int32_t depth) {
    LiroTestQuad* quad = AddQuad(parent, name, depth);
    // The size is set before AddWidgetCollider runs, because the collider is fitted to the widget;
    // in the other order it would not match w and h.
    quad->set_width(w);
    quad->set_height(h);
    MorvaEngine::GameObject* go = quad->get_gameObject();
    go->get_transform()->set_localPosition(MorvaEngine::Vector3{x, y, 0.0f});
    LiroTools::AddWidgetCollider(go);
    go->AddComponent<LiroEventRecorder>();
    return go;
}

// Gives a looped test a fresh UI without rebuilding the managers. Objects from before the call are
// gone, and the event log is emptied by MakeCameraUI.
void UICameraTest::Restart(int32_t eventType) {
    scene.Clear();
    ResetUICameraForTests();
    keysDown.clear();
    keysUp.clear();
    keysHeld.clear();
    axes.clear();
    MakeCameraUI(eventType);
}

// The touches last for one frame, so a finger that stays down must be passed again in each call.
// An empty list runs a frame with no fingers.
void UICameraTest::TouchFrame(std::initializer_list<TestTouch> touches, double seconds) {
    std::vector<ios::TouchRecord> records;
    for (const TestTouch& t : touches) {
        ios::TouchRecord r;
        r.fingerId = t.id;
        r.position[0] = t.x;
        r.position[1] = t.y;
        r.phase = t.phase;
        r.tapCount = t.taps;
        records.push_back(r);
    }
    // data() on an empty vector may be null, so this case clears the touches instead of passing a
    // pointer.
    if (records.empty())
        ios::ClearFrameTouches();
    else
        ios::SetFrameTouches(records.data(), static_cast<int>(records.size()));
    frames.Frame(seconds);
    // Without this, a plain frames.Frame() afterwards would see the same touches again.
    ios::ClearFrameTouches();
}

void UICameraTest::MouseFrame(float x, float y, std::initializer_list<int32_t> down, std::initializer_list<int32_t> up,
                              double seconds) {
    input->SetMousePosition(x, y);
    // Button b is key 323 + b, so button 1 sets key 324. Releases are applied second, so a button
    // in both lists ends up released before the frame runs.
    for (int32_t b : down) input->SetKeyState(323 + b, true);
    for (int32_t b : up) input->SetKeyState(323 + b, false);
    frames.Frame(seconds);
    input->ClearFrameInput();
}

// Presses and releases are visible for exactly this frame. keysHeld is left alone, so a test that
// needs a held key sets it itself. The lists have an effect only once UseTestKeys has put its
// delegates in place.
void UICameraTest::KeyFrame(std::initializer_list<MorvaEngine::KeyCode> down,
                            std::initializer_list<MorvaEngine::KeyCode> up, double seconds) {
    keysDown.clear();
    keysUp.clear();
    for (MorvaEngine::KeyCode k : down) keysDown.push_back(static_cast<int32_t>(k));
    for (MorvaEngine::KeyCode k : up) keysUp.push_back(static_cast<int32_t>(k));
    frames.Frame(seconds);
    keysDown.clear();
    keysUp.clear();
}

// The delegates look the lists up at each call, so changes made after this call are seen without
// installing them again.
void UICameraTest::UseTestKeys() {
    UICamera::GetKeyDown =
        managed::NewDelegate<UICamera::GetKeyStateFunc>([](MorvaEngine::KeyCode k) { return Listed(keysDown, k); });
    UICamera::GetKeyUp =
        managed::NewDelegate<UICamera::GetKeyStateFunc>([](MorvaEngine::KeyCode k) { return Listed(keysUp, k); });
    UICamera::GetKey =
        managed::NewDelegate<UICamera::GetKeyStateFunc>([](MorvaEngine::KeyCode k) { return Listed(keysHeld, k); });
    UICamera::GetAxis = managed::NewDelegate<UICamera::GetAxisFunc>([](System::String* name) {
        // A null name is looked up as an empty string, and an axis that is not in the map reads 0.
        // Using find keeps the lookup from adding entries.
        auto found = axes.find(name != nullptr ? name->ToUTF8() : std::string());
        return found != axes.end() ? found->second : 0.0f;
    });
}

}  // namespace liroTest
