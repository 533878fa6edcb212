#pragma once
// UICamera: sits beside an engine camera and turns touches, the mouse, keys and controller input into
// named events ("OnPress", "OnClick", "OnDrag", ...) sent to the object under each pointer. Every enabled
// UI camera is listed by camera depth; the first enabled and active one (the event handler) reads the
// input and raycasts through all of them. Almost all state is class-wide, so receivers can read the
// event being delivered (currentTouch, currentScheme, ...) from anywhere. Main thread only.

#include <cstdint>

#include "platform/managed/Array.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/input/KeyCode.h"
#include "scripting-api/math/Bounds.h"
#include "scripting-api/math/Shapes.h"
#include "scripting-api/math/ValueTypes.h"
#include "scripting-api/physics/Physics.h"

namespace System {
class String;
}
namespace System::Collections::Generic {
template <class K, class V>
class Dictionary;
}
namespace MorvaEngine {
class Camera;
class GameObject;
class Rigidbody;
class Rigidbody2D;
class Transform;
}  // namespace MorvaEngine
template <class T>
class BetterList;
class UICamera;

// UICamera/ControlScheme: the kind of input behind the current event.
enum class UICameraControlScheme : int32_t { Mouse = 0, Touch = 1, Controller = 2 };
MORVA_ENUM_NAMED("", UICameraControlScheme, "UICamera/ControlScheme", Mouse, Touch, Controller)
// UICamera/ClickNotification: whether a release may still click.
enum class UICameraClickNotification : int32_t { None = 0, Always = 1, BasedOnDelta = 2 };
MORVA_ENUM_NAMED("", UICameraClickNotification, "UICamera/ClickNotification", None, Always, BasedOnDelta)
// UICamera/EventType: how a camera finds the object under a pointer.
enum class UICameraEventType : int32_t { World_3D = 0, UI_3D = 1, World_2D = 2, UI_2D = 3 };
MORVA_ENUM_NAMED("", UICameraEventType, "UICamera/EventType", World_3D, UI_3D, World_2D, UI_2D)

// The callback types; each may hold several targets, called in the order they were added.
class UICameraGetKeyStateFunc : public managed::DelegateOf<bool(MorvaEngine::KeyCode)> {
    MORVA_CLASS_NAMED("", UICameraGetKeyStateFunc, "UICamera/GetKeyStateFunc", System::MulticastDelegate)
};
class UICameraGetAxisFunc : public managed::DelegateOf<float(System::String*)> {
    MORVA_CLASS_NAMED("", UICameraGetAxisFunc, "UICamera/GetAxisFunc", System::MulticastDelegate)
};
class UICameraOnScreenResize : public managed::DelegateOf<void()> {
    MORVA_CLASS_NAMED("", UICameraOnScreenResize, "UICamera/OnScreenResize", System::MulticastDelegate)
};
class UICameraOnCustomInput : public managed::DelegateOf<void()> {
    MORVA_CLASS_NAMED("", UICameraOnCustomInput, "UICamera/OnCustomInput", System::MulticastDelegate)
};
class UICameraMoveDelegate : public managed::DelegateOf<void(MorvaEngine::Vector2)> {
    MORVA_CLASS_NAMED("", UICameraMoveDelegate, "UICamera/MoveDelegate", System::MulticastDelegate)
};
class UICameraVoidDelegate : public managed::DelegateOf<void(MorvaEngine::GameObject*)> {
    MORVA_CLASS_NAMED("", UICameraVoidDelegate, "UICamera/VoidDelegate", System::MulticastDelegate)
};
class UICameraBoolDelegate : public managed::DelegateOf<void(MorvaEngine::GameObject*, bool)> {
    MORVA_CLASS_NAMED("", UICameraBoolDelegate, "UICamera/BoolDelegate", System::MulticastDelegate)
};
class UICameraFloatDelegate : public managed::DelegateOf<void(MorvaEngine::GameObject*, float)> {
    MORVA_CLASS_NAMED("", UICameraFloatDelegate, "UICamera/FloatDelegate", System::MulticastDelegate)
};
class UICameraVectorDelegate : public managed::DelegateOf<void(MorvaEngine::GameObject*, MorvaEngine::Vector2)> {
    MORVA_CLASS_NAMED("", UICameraVectorDelegate, "UICamera/VectorDelegate", System::MulticastDelegate)
};
class UICameraObjectDelegate : public managed::DelegateOf<void(MorvaEngine::GameObject*, MorvaEngine::GameObject*)> {
    MORVA_CLASS_NAMED("", UICameraObjectDelegate, "UICamera/ObjectDelegate", System::MulticastDelegate)
};
class UICameraKeyCodeDelegate : public managed::DelegateOf<void(MorvaEngine::GameObject*, MorvaEngine::KeyCode)> {
    MORVA_CLASS_NAMED("", UICameraKeyCodeDelegate, "UICamera/KeyCodeDelegate", System::MulticastDelegate)
};

// UICamera/MouseOrTouch: one pointer (a finger, a mouse button, or the keyboard and controller).
class UICameraMouseOrTouch : public System::Object {
    MORVA_CLASS_NAMED("", UICameraMouseOrTouch, "UICamera/MouseOrTouch", System::Object)
  public:
    using Vector2 = MorvaEngine::Vector2;
    using GameObject = MorvaEngine::GameObject;

    // Real time since the record was made while it is new; else 0.
    float get_deltaTime();
    // Over an object below a UI root that is not the fall-through object.
    bool get_isOverUI();

    Vector2 pos{0.0f, 0.0f};
    Vector2 lastPos{0.0f, 0.0f};
    Vector2 delta{0.0f, 0.0f};
    Vector2 totalDelta{0.0f, 0.0f};
    managed::Ref<MorvaEngine::Camera> pressedCam;
    managed::Ref<GameObject> last;
    managed::Ref<GameObject> current;
    managed::Ref<GameObject> pressed;
    managed::Ref<GameObject> dragged;
    float pressTime = 0.0f;
    float clickTime = 0.0f;
    UICameraClickNotification clickNotification = UICameraClickNotification::Always;
    bool touchBegan = true;
    bool pressStarted = false;
    bool dragStarted = false;
};

// UICamera/DepthEntry: one candidate hit of a raycast.
struct UICameraDepthEntry {
    MORVA_VALUE_TYPE_NAMED("", UICameraDepthEntry, "UICamera/DepthEntry")
    int32_t depth;
    MorvaEngine::RaycastHit hit;
    MorvaEngine::Vector3 point;
    MorvaEngine::GameObject* go;
};

class UICamera : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", UICamera, MorvaEngine::MonoBehaviour)
  public:
    using ControlScheme = UICameraControlScheme;
    using ClickNotification = UICameraClickNotification;
    using EventType = UICameraEventType;
    using GetKeyStateFunc = UICameraGetKeyStateFunc;
    using GetAxisFunc = UICameraGetAxisFunc;
    using OnScreenResize = UICameraOnScreenResize;
    using OnCustomInput = UICameraOnCustomInput;
    using MoveDelegate = UICameraMoveDelegate;
    using VoidDelegate = UICameraVoidDelegate;
    using BoolDelegate = UICameraBoolDelegate;
    using FloatDelegate = UICameraFloatDelegate;
    using VectorDelegate = UICameraVectorDelegate;
    using ObjectDelegate = UICameraObjectDelegate;
    using KeyCodeDelegate = UICameraKeyCodeDelegate;
    using MouseOrTouch = UICameraMouseOrTouch;
    using DepthEntry = UICameraDepthEntry;
    using GameObject = MorvaEngine::GameObject;
    using Camera = MorvaEngine::Camera;
    using Transform = MorvaEngine::Transform;
    using KeyCode = MorvaEngine::KeyCode;
    using Vector2 = MorvaEngine::Vector2;
    using Vector3 = MorvaEngine::Vector3;

    UICamera();

    // --- Settings (serialized) ---
    EventType eventType = EventType::UI_3D;
    bool eventsGoToColliders = false;
    MorvaEngine::LayerMask eventReceiverMask{-1};
    bool debug = false;
    bool useMouse = true;
    bool useTouch = true;
    bool allowMultiTouch = true;
    bool useKeyboard = true;
    bool useController = true;
    bool stickyTooltip = true;
    float tooltipDelay = 1.0f;
    float mouseDragThreshold = 4.0f;
    float mouseClickThreshold = 10.0f;
    float touchDragThreshold = 40.0f;
    float touchClickThreshold = 40.0f;
    float rangeDistance = -1.0f;
    System::String* scrollAxisName = nullptr;
    System::String* verticalAxisName = nullptr;
    System::String* horizontalAxisName = nullptr;
    KeyCode submitKey0 = KeyCode::Return;
    KeyCode submitKey1 = KeyCode::JoystickButton0;
    KeyCode cancelKey0 = KeyCode::Escape;
    KeyCode cancelKey1 = KeyCode::JoystickButton1;

    // --- Class-wide state ---
    // Enabled UI cameras, highest camera depth first.
    static managed::StaticRoot<BetterList<UICamera*>> list;
    // Every key test and axis read goes through these, so a game can substitute its own input.
    static managed::StaticRoot<GetKeyStateFunc> GetKeyDown;
    static managed::StaticRoot<GetKeyStateFunc> GetKeyUp;
    static managed::StaticRoot<GetKeyStateFunc> GetKey;
    static managed::StaticRoot<GetAxisFunc> GetAxis;
    static managed::StaticRoot<OnScreenResize> onScreenResize;
    static managed::StaticRoot<OnCustomInput> onCustomInput;
    static bool showTooltips;
    static Vector2 lastTouchPosition;
    static Vector3 lastWorldPosition;
    static MorvaEngine::RaycastHit lastHit;
    // The camera processing input (during its update and a selection change only).
    static managed::StaticRoot<UICamera> current;
    static managed::StaticRoot<Camera> currentCamera;
    static ControlScheme currentScheme;
    // Finger id (or 1), -1 - button for the mouse, -100 for the controller and outside processing.
    static int32_t currentTouchID;
    static KeyCode currentKey;
    static managed::StaticRoot<MouseOrTouch> currentTouch;
    // The selected object carries a text input.
    static bool inputHasFocus;
    // Receives the events of a pointer over nothing.
    static managed::StaticRoot<GameObject> fallThrough;
    static managed::StaticRoot<VoidDelegate> onClick;
    static managed::StaticRoot<VoidDelegate> onDoubleClick;
    static managed::StaticRoot<BoolDelegate> onHover;
    static managed::StaticRoot<BoolDelegate> onPress;
    static managed::StaticRoot<BoolDelegate> onSelect;
    static managed::StaticRoot<FloatDelegate> onScroll;
    static managed::StaticRoot<VectorDelegate> onDrag;
    static managed::StaticRoot<VoidDelegate> onDragStart;
    static managed::StaticRoot<ObjectDelegate> onDragOver;
    static managed::StaticRoot<ObjectDelegate> onDragOut;
    static managed::StaticRoot<VoidDelegate> onDragEnd;
    static managed::StaticRoot<ObjectDelegate> onDrop;
    static managed::StaticRoot<KeyCodeDelegate> onKey;
    static managed::StaticRoot<BoolDelegate> onTooltip;
    static managed::StaticRoot<MoveDelegate> onMouseMove;
    // The keyboard and controller pointer.
    static managed::StaticRoot<MouseOrTouch> controller;
    // True only while drag events are being sent.
    static bool isDragging;
    // The result of the last raycast, or what replaced a miss.
    static managed::StaticRoot<GameObject> hoveredObject;

    // --- Pointers (class-wide) ---
    // Buttons 0 (left), 1 (right) and 2 (middle); IndexOutOfRangeException otherwise.
    static MouseOrTouch* GetMouse(int32_t button);
    // A negative id is the mouse button -1 - id; else the touch of that id, made when missing.
    static MouseOrTouch* GetTouch(int32_t id);
    static void RemoveTouch(int32_t id);
    static int32_t get_touchCount();
    static int32_t get_dragCount();
    static bool IsPressed(GameObject* go);
    static MorvaEngine::Ray get_currentRay();
    static bool get_stickyPress() { return true; }

    // --- Cameras, raycasts and selection ---
    static UICamera* get_eventHandler();
    bool get_handlesEvents();
    static Camera* get_mainCamera();
    Camera* get_cachedCamera();
    // Highest camera depth first.
    static int32_t CompareFunc(UICamera* a, UICamera* b);
    static UICamera* FindCameraForLayer(int32_t layer);
    static bool Raycast(Vector3 inPos);
    static bool IsVisible(DepthEntry de);
    static bool IsVisible(Vector3 worldPoint, GameObject* go);
    // Up to, not past, the first panel.
    static MorvaEngine::Rigidbody* FindRootRigidbody(Transform* trans);
    static MorvaEngine::Rigidbody2D* FindRootRigidbody2D(Transform* trans);
    static bool get_isOverUI();
    static bool IsHighlighted(GameObject* go);
    static GameObject* get_genericEventHandler();
    static void set_genericEventHandler(GameObject* value);
    static GameObject* get_selectedObject();
    static void set_selectedObject(GameObject* value);
    // The change is delivered at the end of the frame.
    static void SetSelection(GameObject* go, ControlScheme scheme);
    managed::Enumerator ChangeSelection();

    // --- Delivery ---
    // Sends the message to the object (and a copy to the generic handler); dropped while another is sent.
    static void Notify(GameObject* go, System::String* funcName, System::Object* obj);
    // The pointer state machine over currentTouch.
    void ProcessTouch(bool pressed, bool unpressed);
    void ShowTooltip(bool val);

    // --- Input ---
    void ProcessTouches();
    void ProcessMouse();
    void ProcessOthers();
    static int32_t GetDirection(KeyCode up, KeyCode down);
    static int32_t GetDirection(KeyCode up0, KeyCode up1, KeyCode down0, KeyCode down1);
    static int32_t GetDirection(System::String* axis);

    // --- Engine callbacks ---
    void Awake();
    void OnEnable();
    void OnDisable();
    void Start();
    void Update();
    void LateUpdate();
    void OnApplicationPause();

  private:
    friend void ResetUICameraForTests();
    friend void InitUICameraClassState();
    friend class UICameraMouseOrTouch;

    // The records and lists, made on first use (so a reset of the image's statics leaves a working class).
    static BetterList<UICamera*>* Cameras();
    static MouseOrTouch* Controller();
    static managed::Array<MouseOrTouch*>* Mice();
    static System::Collections::Generic::Dictionary<int32_t, MouseOrTouch*>* Touches();
    static BetterList<DepthEntry>* Hits();
    static bool KeyState(GetKeyStateFunc* query, KeyCode key);
    // Engine-object identity: a destroyed object is the same as none.
    static bool Same(GameObject* a, GameObject* b) {
        bool la = managed::IsAlive(a), lb = managed::IsAlive(b);
        return (!la || !lb) ? la == lb : a == b;
    }
    // The state machine's squared thresholds, by the scheme at entry.
    struct TouchThresholds {
        bool mouse;
        float drag2;
        float click2;
    };
    TouchThresholds Thresholds();
    void ProcessPress(MouseOrTouch* touch);
    void ProcessMove(MouseOrTouch* touch, const TouchThresholds& t);
    void ProcessRelease(MouseOrTouch* touch, const TouchThresholds& t);
    bool RaycastFromCamera(Vector3 inPos);
    void HideTooltip();
    void ReleaseForPause(MouseOrTouch* touch);

    managed::Ref<GameObject> mTooltip;
    managed::Ref<Camera> mCam;
    float mTooltipTime = 0.0f;
    float mNextRaycast = 0.0f;

    static managed::StaticRoot<GameObject> mGenericHandler;
    static managed::StaticRoot<GameObject> mCurrentSelection;
    static managed::StaticRoot<GameObject> mNextSelection;
    static ControlScheme mNextScheme;
    static managed::StaticRoot<managed::Array<MouseOrTouch*>> mMouse;
    static managed::StaticRoot<GameObject> mHover;
    static float mNextEvent;
    static managed::StaticRoot<System::Collections::Generic::Dictionary<int32_t, MouseOrTouch*>> mTouches;
    static int32_t mWidth;
    static int32_t mHeight;
    static bool mNotifying;
    static bool mUsingTouchEvents;
    static DepthEntry mHit;
    static managed::StaticRoot<BetterList<DepthEntry>> mHits;
    static MorvaEngine::Plane m2DPlane;
};

// The default key and axis queries and the pointer records (called when the toolkit's classes register).
void InitUICameraClassState();
// Tests only: every class-wide field back to its initial value (default key and axis queries, new
// pointer records, no callbacks, no selection).
void ResetUICameraForTests();
