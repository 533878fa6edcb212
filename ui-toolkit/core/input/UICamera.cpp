/*
 * Runs the class-wide half of the UI camera: its shared state, the pointer records, the engine
 * callbacks and the binding of its classes. InitUICameraClassState must run before the first
 * Update, because the key and axis queries are null until then. Each frame Update returns at once
 * on a camera that is not the event handler; on the handler it processes pointers, then custom
 * input, cancel keys, the selection and finally the hovered object. Mouse, touch and controller
 * records outlive a single event, and code that sends an event first publishes its record through
 * currentTouch. OnApplicationPause ends open presses through the same release step that normal
 * input uses.
 */
#include "ui-toolkit/core/input/UICamera.h"

#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/input/Input.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics2D.h"
#include "scripting-api/rendering/Camera.h"
#include "ui-toolkit/core/input/LiroDebug.h"
#include "ui-toolkit/core/panels/UIRoot.h"
#include "ui-toolkit/core/util/BetterList.h"
#include "ui-toolkit/core/util/LiroTools.h"
#include "ui-toolkit/core/util/LiroToolsGenerics.h"
#include "ui-toolkit/core/util/RealTime.h"

using MorvaEngine::KeyCode;
using MorvaEngine::Vector2;
using MorvaEngine::Vector3;

// --- Class-wide state ---

managed::StaticRoot<BetterList<UICamera*>> UICamera::list;
// These four start out null and get their engine defaults in InitUICameraClassState, not here.
// Invoking one that is still null fails in KeyState or in the scroll read of Update.
managed::StaticRoot<UICamera::GetKeyStateFunc> UICamera::GetKeyDown;
managed::StaticRoot<UICamera::GetKeyStateFunc> UICamera::GetKeyUp;
managed::StaticRoot<UICamera::GetKeyStateFunc> UICamera::GetKey;
managed::StaticRoot<UICamera::GetAxisFunc> UICamera::GetAxis;
managed::StaticRoot<UICamera::OnScreenResize> UICamera::onScreenResize;
managed::StaticRoot<UICamera::OnCustomInput> UICamera::onCustomInput;
bool UICamera::showTooltips = true;
Vector2 UICamera::lastTouchPosition{0.0f, 0.0f};
Vector3 UICamera::lastWorldPosition{0.0f, 0.0f, 0.0f};
MorvaEngine::RaycastHit UICamera::lastHit{};
managed::StaticRoot<UICamera> UICamera::current;
managed::StaticRoot<MorvaEngine::Camera> UICamera::currentCamera;
UICamera::ControlScheme UICamera::currentScheme = UICamera::ControlScheme::Mouse;
int32_t UICamera::currentTouchID = -100;
KeyCode UICamera::currentKey = KeyCode::None;
managed::StaticRoot<UICamera::MouseOrTouch> UICamera::currentTouch;
bool UICamera::inputHasFocus = false;
managed::StaticRoot<MorvaEngine::GameObject> UICamera::fallThrough;
managed::StaticRoot<UICamera::VoidDelegate> UICamera::onClick;
managed::StaticRoot<UICamera::VoidDelegate> UICamera::onDoubleClick;
managed::StaticRoot<UICamera::BoolDelegate> UICamera::onHover;
managed::StaticRoot<UICamera::BoolDelegate> UICamera::onPress;
managed::StaticRoot<UICamera::BoolDelegate> UICamera::onSelect;
managed::StaticRoot<UICamera::FloatDelegate> UICamera::onScroll;
managed::StaticRoot<UICamera::VectorDelegate> UICamera::onDrag;
managed::StaticRoot<UICamera::VoidDelegate> UICamera::onDragStart;
managed::StaticRoot<UICamera::ObjectDelegate> UICamera::onDragOver;
managed::StaticRoot<UICamera::ObjectDelegate> UICamera::onDragOut;
managed::StaticRoot<UICamera::VoidDelegate> UICamera::onDragEnd;
managed::StaticRoot<UICamera::ObjectDelegate> UICamera::onDrop;
managed::StaticRoot<UICamera::KeyCodeDelegate> UICamera::onKey;
managed::StaticRoot<UICamera::BoolDelegate> UICamera::onTooltip;
managed::StaticRoot<UICamera::MoveDelegate> UICamera::onMouseMove;
managed::StaticRoot<UICamera::MouseOrTouch> UICamera::controller;
bool UICamera::isDragging = false;
managed::StaticRoot<MorvaEngine::GameObject> UICamera::hoveredObject;

managed::StaticRoot<MorvaEngine::GameObject> UICamera::mGenericHandler;
managed::StaticRoot<MorvaEngine::GameObject> UICamera::mCurrentSelection;
managed::StaticRoot<MorvaEngine::GameObject> UICamera::mNextSelection;
UICamera::ControlScheme UICamera::mNextScheme = UICamera::ControlScheme::Controller;
// Read this and the other lazily made roots through Mice, Touches, Hits, Cameras and Controller,
// since the root itself may still be null.
managed::StaticRoot<managed::Array<UICamera::MouseOrTouch*>> UICamera::mMouse;
managed::StaticRoot<MorvaEngine::GameObject> UICamera::mHover;
float UICamera::mNextEvent = 0.0f;
managed::StaticRoot<System::Collections::Generic::Dictionary<int32_t, UICamera::MouseOrTouch*>> UICamera::mTouches;
int32_t UICamera::mWidth = 0;
int32_t UICamera::mHeight = 0;
bool UICamera::mNotifying = false;
bool UICamera::mUsingTouchEvents = true;
UICamera::DepthEntry UICamera::mHit{};
managed::StaticRoot<BetterList<UICamera::DepthEntry>> UICamera::mHits;
// The plane z = 0 with its normal along negative z. ResetUICameraForTests does not touch it.
MorvaEngine::Plane UICamera::m2DPlane{Vector3{0.0f, 0.0f, -1.0f}, 0.0f};

// list is public and can be set to null from outside; the next call then starts an empty list, and
// cameras that were already enabled are not added again by it.
BetterList<UICamera*>* UICamera::Cameras() {
    if (list.Get() == nullptr) list = managed::New<BetterList<UICamera*>>();
    return list.Get();
}

UICamera::MouseOrTouch* UICamera::Controller() {
    if (controller.Get() == nullptr) controller = managed::New<MouseOrTouch>();
    return controller.Get();
}

managed::Array<UICamera::MouseOrTouch*>* UICamera::Mice() {
    if (mMouse.Get() == nullptr) {
        auto* mice = managed::Array<MouseOrTouch*>::New(3);
        // The array is filled before it is stored in mMouse, so no caller sees an empty slot. The
        // counters and Awake rely on this and use the elements without a null test.
        for (int32_t i = 0; i < 3; ++i) mice->Get()[i] = managed::New<MouseOrTouch>();
        mMouse = mice;
    }
    return mMouse.Get();
}

// Keys are ids of 0 and above, as GetTouch sends negative ones to the mouse records. Readers still
// test each value for null.
System::Collections::Generic::Dictionary<int32_t, UICamera::MouseOrTouch*>* UICamera::Touches() {
    if (mTouches.Get() == nullptr)
        mTouches = managed::New<System::Collections::Generic::Dictionary<int32_t, MouseOrTouch*>>();
    return mTouches.Get();
}

BetterList<UICamera::DepthEntry>* UICamera::Hits() {
    if (mHits.Get() == nullptr) mHits = managed::New<BetterList<DepthEntry>>();
    return mHits.Get();
}

// A replaced query set to null fails as a call through null would.
bool UICamera::KeyState(GetKeyStateFunc* query, KeyCode key) {
    return managed::Ptr<GetKeyStateFunc>(query)->Invoke(key);
}

// Existing lists and records are kept, but the four queries are overwritten on each call, so a
// substitute set earlier is lost. A game that replaces a query has to do so after this has run.
void InitUICameraClassState() {
    UICamera::Cameras();
    UICamera::Controller();
    UICamera::Mice();
    UICamera::Touches();
    UICamera::Hits();
    UICamera::GetKeyDown =
        managed::NewDelegate<UICamera::GetKeyStateFunc>([](KeyCode k) { return MorvaEngine::Input::GetKeyDown(k); });
    UICamera::GetKeyUp =
        managed::NewDelegate<UICamera::GetKeyStateFunc>([](KeyCode k) { return MorvaEngine::Input::GetKeyUp(k); });
    UICamera::GetKey =
        managed::NewDelegate<UICamera::GetKeyStateFunc>([](KeyCode k) { return MorvaEngine::Input::GetKey(k); });
    // The axis query takes the name as a managed string and returns a signed amount; Update reads
    // 0 as no scroll.
    UICamera::GetAxis = managed::NewDelegate<UICamera::GetAxisFunc>(
        [](System::String* name) { return MorvaEngine::Input::GetAxis(name); });
}

// A new class-wide field that can change at run time needs a line here as well, or its value leaks
// from one test into the next.
void ResetUICameraForTests() {
    // The five roots are cleared before the init call because their accessors build a new object
    // only when they find null. With the order reversed, the old records would survive and the
    // fresh ones would be thrown away.
    UICamera::list = nullptr;
    UICamera::controller = nullptr;
    UICamera::mMouse = nullptr;
    UICamera::mTouches = nullptr;
    UICamera::mHits = nullptr;
    InitUICameraClassState();
    UICamera::onScreenResize = nullptr;
    UICamera::onCustomInput = nullptr;
    UICamera::showTooltips = true;
    UICamera::lastTouchPosition = Vector2{0.0f, 0.0f};
    UICamera::lastWorldPosition = Vector3{0.0f, 0.0f, 0.0f};
    UICamera::lastHit = MorvaEngine::RaycastHit{};
    UICamera::current = nullptr;
    UICamera::currentCamera = nullptr;
    UICamera::currentScheme = UICamera::ControlScheme::Mouse;
    UICamera::currentTouchID = -100;
    UICamera::currentKey = KeyCode::None;
    UICamera::currentTouch = nullptr;
    UICamera::inputHasFocus = false;
    UICamera::fallThrough = nullptr;
    UICamera::onClick = nullptr;
    UICamera::onDoubleClick = nullptr;
    UICamera::onHover = nullptr;
    UICamera::onPress = nullptr;
    UICamera::onSelect = nullptr;
    UICamera::onScroll = nullptr;
    UICamera::onDrag = nullptr;
    UICamera::onDragStart = nullptr;
    UICamera::onDragOver = nullptr;
    UICamera::onDragOut = nullptr;
    UICamera::onDragEnd = nullptr;
    UICamera::onDrop = nullptr;
    UICamera::onKey = nullptr;
    UICamera::onTooltip = nullptr;
    UICamera::onMouseMove = nullptr;
    UICamera::isDragging = false;
    UICamera::hoveredObject = nullptr;
    UICamera::mGenericHandler = nullptr;
    UICamera::mCurrentSelection = nullptr;
    UICamera::mNextSelection = nullptr;
    UICamera::mNextScheme = UICamera::ControlScheme::Controller;
    UICamera::mHover = nullptr;
    UICamera::mNextEvent = 0.0f;
    UICamera::mWidth = 0;
    UICamera::mHeight = 0;
    UICamera::mNotifying = false;
    UICamera::mUsingTouchEvents = true;
    UICamera::mHit = UICamera::DepthEntry{};
}

// --- Pointer records ---

float UICameraMouseOrTouch::get_deltaTime() { return touchBegan ? RealTime::get_time() - pressTime : 0.0f; }

// The fall-through object is excluded because it stands for a pointer over nothing, even though it
// is often the UI root itself. If the fall-through object is destroyed, Same reports a difference
// for a live object, and the search for a root above it decides alone.
bool UICameraMouseOrTouch::get_isOverUI() {
    GameObject* go = current.Get();
    return managed::IsAlive(go) && !UICamera::Same(go, UICamera::fallThrough.Get()) &&
           LiroTools::FindInParents<UIRoot>(go) != nullptr;
}

UICamera::MouseOrTouch* UICamera::GetMouse(int32_t button) {
    managed::Array<MouseOrTouch*>* mice = Mice();
    // The limit is the length of the array, 3 as built in Mice, so 0 to 2 pass and -1 or 3 throws.
    if (button < 0 || button >= mice->Length())
        managed::ThrowNew<System::IndexOutOfRangeException>("Index was outside the bounds of the array.");
    return mice->Get()[button];
}

UICamera::MouseOrTouch* UICamera::GetTouch(int32_t id) {
    // Mouse ids count down from -1: id -1 gives button 0, -2 gives button 1 and -3 gives button 2.
    // The id -100 used for the controller becomes button 99 here and throws, so fetch that record
    // through Controller instead.
    if (id < 0) return GetMouse(-1 - id);
    auto* touches = Touches();
    MouseOrTouch* touch = nullptr;
    // An id that is stored with a null value is treated like a missing one and gets a new record.
    if (!touches->TryGetValue(id, &touch) || touch == nullptr) {
        touch = managed::New<MouseOrTouch>();
        // The start time is what get_deltaTime measures from while touchBegan is set: a record
        // made at 20.0 and read at 20.5 reports 0.5.
        touch->pressTime = RealTime::get_time();
        touch->touchBegan = true;
        touches->set_Item(id, touch);
    }
    return touch;
}

// Removing an id that is not in the table does nothing, and mouse buttons cannot be removed this
// way because their negative ids are never stored. After a removal, GetTouch with the same id
// makes a new record, so nothing carries over from the earlier touch.
void UICamera::RemoveTouch(int32_t id) { Touches()->Remove(id); }

// Counts pointers that hold a pressed object, not fingers on the screen. Two fingers and the left
// button, each with a pressed object, give 3; a finger whose record has no pressed object adds
// nothing.
int32_t UICamera::get_touchCount() {
    int32_t count = 0;
    for (auto& entry : *Touches())
        if (entry.value != nullptr && entry.value->pressed) ++count;
    for (MouseOrTouch* mouse : *Mice())
        if (mouse->pressed) ++count;
    if (Controller()->pressed) ++count;
    return count;
}

// Works like get_touchCount but looks at the dragged object, so a pointer that is pressed and not
// yet dragging is left out.
int32_t UICamera::get_dragCount() {
    int32_t count = 0;
    for (auto& entry : *Touches())
        if (entry.value != nullptr && entry.value->dragged) ++count;
    for (MouseOrTouch* mouse : *Mice())
        if (mouse->dragged) ++count;
    if (Controller()->dragged) ++count;
    return count;
}

// Compares the stored references directly and not through Same. A null argument therefore matches
// a pointer that has nothing pressed.
bool UICamera::IsPressed(GameObject* go) {
    for (MouseOrTouch* mouse : *Mice())
        if (mouse->pressed == go) return true;
    for (auto& entry : *Touches())
        if (entry.value != nullptr && entry.value->pressed == go) return true;
    return Controller()->pressed == go;
}

MorvaEngine::Ray UICamera::get_currentRay() {
    Camera* cam = currentCamera.Get();
    MouseOrTouch* touch = currentTouch.Get();
    // Both the camera and the pointer record are needed. Without either one the result is a ray
    // with zero origin and zero direction, which callers have to recognise as no ray.
    if (managed::IsAlive(cam) && touch != nullptr)
        return cam->ScreenPointToRay(Vector3{touch->pos.x, touch->pos.y, 0.0f});
    return MorvaEngine::Ray{Vector3{0.0f, 0.0f, 0.0f}, Vector3{0.0f, 0.0f, 0.0f}};
}

// --- Life cycle ---

UICamera::UICamera()
    : scrollAxisName(MORVA_LITERAL("Mouse ScrollWheel")),
      verticalAxisName(MORVA_LITERAL("Vertical")),
      horizontalAxisName(MORVA_LITERAL("Horizontal")) {}

// Storing the screen size here gives LateUpdate its baseline, so the first frame announces a
// resize only if the size has changed since.
void UICamera::Awake() {
    mWidth = MorvaEngine::Screen::get_width();
    mHeight = MorvaEngine::Screen::get_height();
    using MorvaEngine::RuntimePlatform;
    RuntimePlatform platform = MorvaEngine::Application::get_platform();
    // The platforms named here override the serialized settings, and any other platform keeps
    // them. Android, WP8 and BB10 only force touch on, so mouse, keyboard and controller stay as
    // configured there.
    if (platform == RuntimePlatform::Android || platform == RuntimePlatform::IPhonePlayer ||
        platform == RuntimePlatform::WP8Player || platform == RuntimePlatform::BB10Player) {
        useTouch = true;
        // This platform also loses the other three kinds of input, which leaves touch alone.
        if (platform == RuntimePlatform::IPhonePlayer) {
            useMouse = false;
            useKeyboard = false;
            useController = false;
        }
    } else if (platform == RuntimePlatform::PS3 || platform == RuntimePlatform::XBOX360) {
        useMouse = false;
        useTouch = false;
        useKeyboard = false;
        useController = true;
    }
    Vector3 mouse = MorvaEngine::Input::get_mousePosition();
    managed::Array<MouseOrTouch*>* mice = Mice();
    mice->Get()[0]->pos = Vector2{mouse.x, mouse.y};
    // One cursor serves all three button records, so buttons 1 and 2 copy the position of button 0
    // instead of starting at (0, 0).
    for (int32_t i = 1; i < 3; ++i) {
        mice->Get()[i]->pos = mice->Get()[0]->pos;
        mice->Get()[i]->lastPos = mice->Get()[0]->pos;
    }
    lastTouchPosition = mice->Get()[0]->pos;
}

void UICamera::OnEnable() {
    BetterList<UICamera*>* cameras = Cameras();
    cameras->Add(this);
    // The sort has to follow every insertion, because the order of this list is what CompareFunc
    // defines and a new camera may belong anywhere in it.
    cameras->Sort([](UICamera* a, UICamera* b) { return CompareFunc(a, b); });
}

void UICamera::OnDisable() { Cameras()->Remove(this); }

void UICamera::Start() {
    Camera* cam = get_cachedCamera();
    // Cameras of type World_3D keep their own sort mode. The others, including World_2D, are
    // switched to orthographic sorting, and the setter is called only when the mode differs.
    if (eventType != EventType::World_3D && managed::IsAlive(cam) &&
        cam->get_transparencySortMode() != MorvaEngine::TransparencySortMode::Orthographic)
        cam->set_transparencySortMode(MorvaEngine::TransparencySortMode::Orthographic);
    if (MorvaEngine::Application::get_isPlaying()) {
        // The object is shared by all cameras, so the first one to start chooses it and later ones
        // leave a live choice alone. A destroyed one, for example from an unloaded scene, counts
        // as missing and is replaced.
        if (!managed::IsAlive(fallThrough.Get())) {
            UIRoot* root = LiroTools::FindInParents<UIRoot>(get_gameObject());
            if (root != nullptr) {
                fallThrough = root->get_gameObject();
            } else {
                // Without a UI root above the camera the parent takes the role, and a camera with
                // no parent uses its own object, so the field is set in each case.
                Transform* parent = get_transform()->get_parent();
                fallThrough = managed::IsAlive(parent) ? parent->get_gameObject() : get_gameObject();
            }
        }
        // Applies to every event type, but only in play mode, so a camera outside it keeps its
        // mask.
        if (managed::IsAlive(cam)) cam->set_eventMask(0);
    }
    // The debug switch is class-wide, so only the event handler copies its own setting there.
    if (get_handlesEvents()) LiroDebug::set_debugRaycast(debug);
}

void UICamera::Update() {
    if (!get_handlesEvents()) return;
    current = this;
    // Touch has priority: with both flags on, only ProcessTouches is called from here, and
    // ProcessMouse runs directly only when touch is off.
    if (useTouch)
        ProcessTouches();
    else if (useMouse)
        ProcessMouse();
    // Custom input comes after the built-in pointers and before the selection is handled. Its
    // callbacks can still read current, and a selection they change is seen by the tests below.
    if (onCustomInput.Get() != nullptr) onCustomInput->Invoke();

    // KeyCode::None marks an unassigned key and is never queried. The second key is tested only if
    // the first did not go down, so the selection is cleared at most once per frame.
    if (useMouse && managed::IsAlive(mCurrentSelection.Get())) {
        if (cancelKey0 != KeyCode::None && KeyState(GetKeyDown, cancelKey0)) {
            // Scheme and key are set before the selection is cleared, so code that runs because of
            // the change reads the cancel key as its cause.
            currentScheme = ControlScheme::Controller;
            currentKey = cancelKey0;
            set_selectedObject(nullptr);
        } else if (cancelKey1 != KeyCode::None && KeyState(GetKeyDown, cancelKey1)) {
            currentScheme = ControlScheme::Controller;
            currentKey = cancelKey1;
            set_selectedObject(nullptr);
        }
    }
    // Also covers a selected object that was destroyed, which would otherwise leave the focus flag
    // set with no text input behind it.
    if (!managed::IsAlive(mCurrentSelection.Get())) inputHasFocus = false;
    // A clearing above takes effect at the end of the frame, so the old selection still hears its keys.
    if (managed::IsAlive(mCurrentSelection.Get())) ProcessOthers();

    // The hovered object is held in a local so that the callback and the message below go to the
    // same object, even if an onScroll target changes mHover in between.
    GameObject* hover = mHover.Get();
    if (useMouse && managed::IsAlive(hover)) {
        // A null or empty axis name turns scrolling off for this camera.
        if (scrollAxisName != nullptr && scrollAxisName->Length() > 0) {
            float scroll = managed::Ptr<GetAxisFunc>(GetAxis.Get())->Invoke(scrollAxisName);
            if (scroll != 0.0f) {
                if (onScroll.Get() != nullptr) onScroll->Invoke(hover, scroll);
                Notify(hover, MORVA_LITERAL("OnScroll"), managed::Box(scroll));
            }
        }
        // A tooltip time of 0 means none is pending. Otherwise it is the moment to show it: with
        // 12.0 stored, the tooltip appears once the clock has passed 12.0, or earlier while either
        // shift key is held.
        if (showTooltips && mTooltipTime != 0.0f &&
            (mTooltipTime < RealTime::get_time() || KeyState(GetKey, KeyCode::LeftShift) ||
             KeyState(GetKey, KeyCode::RightShift))) {
            // Reads mHover again instead of the local, since a scroll receiver may have changed it
            // by now.
            mTooltip = mHover.Get();
            ShowTooltip(true);
        }
    }
    // Outside processing there is no current camera and the touch id is -100. The camera
    // processing input is recognised by this field, so it must not stay set after the frame's
    // work.
    current = nullptr;
    currentTouchID = -100;
}

void UICamera::LateUpdate() {
    if (!get_handlesEvents()) return;
    int32_t w = MorvaEngine::Screen::get_width();
    int32_t h = MorvaEngine::Screen::get_height();
    if (w != mWidth || h != mHeight) {
        // The new size is stored before anyone is told, so a change from 1280x720 to 1920x1080 is
        // announced once and not on every later frame. The anchor message goes out first, and
        // onScreenResize callbacks run after it.
        mWidth = w;
        mHeight = h;
        UIRoot::Broadcast(MORVA_LITERAL("UpdateAnchors"));
        if (onScreenResize.Get() != nullptr) onScreenResize->Invoke();
    }
}

// The release step alone: the record's movement of the last frame is no drag.
void UICamera::ReleaseForPause(MouseOrTouch* touch) {
    currentTouch = touch;
    // With the notification set to None before the release, an interrupted press does not end as a
    // click.
    touch->clickNotification = ClickNotification::None;
    // The thresholds depend on currentScheme, so each caller must set the scheme before it calls
    // this method.
    TouchThresholds t = Thresholds();
    ProcessRelease(touch, t);
}

// Ends every open press of the enabled input kinds, so no object is left waiting for a release
// that would never arrive. It has no test for the event handler, unlike Update. The caller's
// currentTouch is saved first and put back at the end.
void UICamera::OnApplicationPause() {
    MouseOrTouch* prev = currentTouch.Get();
    if (useTouch) {
        // The ids first: a receiver may touch the records while the releases are sent.
        auto* touches = Touches();
        System::Collections::Generic::List<int32_t>* ids = touches->get_Keys();
        auto* released = managed::New<System::Collections::Generic::List<int32_t>>();
        for (int32_t i = 0, n = ids->get_Count(); i < n; ++i) {
            int32_t id = (*ids)[i];
            MouseOrTouch* touch = nullptr;
            // Each id is looked up again because an earlier receiver may have removed it. Touches
            // without a pressed object are skipped and stay in the table.
            if (!touches->TryGetValue(id, &touch) || touch == nullptr || !touch->pressed) continue;
            currentTouchID = id;
            currentScheme = ControlScheme::Touch;
            ReleaseForPause(touch);
            released->Add(id);
        }
        // Removal waits until all releases are sent, so the records stay reachable by id while
        // receivers run.
        for (int32_t i = 0, n = released->get_Count(); i < n; ++i) RemoveTouch((*released)[i]);
    }
    if (useMouse) {
        for (int32_t b = 0; b < 3; ++b) {
            MouseOrTouch* mouse = GetMouse(b);
            if (!mouse->pressed) continue;
            // Matches the ids GetTouch accepts: button 1 is published as -2, and its key is the
            // one directly after Mouse0.
            currentTouchID = -1 - b;
            currentKey = static_cast<KeyCode>(static_cast<int32_t>(KeyCode::Mouse0) + b);
            currentScheme = ControlScheme::Mouse;
            ReleaseForPause(mouse);
        }
    }
    if (useController) {
        MouseOrTouch* pad = Controller();
        if (pad->pressed) {
            currentTouchID = -100;
            currentScheme = ControlScheme::Controller;
            // The controller has no position to raycast from, so the selected object is made its
            // current one and the previous one moves to last. The release then sees the same kind
            // of record as for a mouse, and last is cleared afterwards.
            pad->last = pad->current;
            pad->current = mCurrentSelection.Get();
            ReleaseForPause(pad);
            pad->last = nullptr;
        }
    }
    currentTouch = prev;
}

// --- Registration ---

MORVA_BIND(UICameraGetKeyStateFunc) {}
// The callback types add no members of their own to bind, which is why their bodies stay empty.
MORVA_BIND(UICameraGetAxisFunc) {}
MORVA_BIND(UICameraOnScreenResize) {}
MORVA_BIND(UICameraOnCustomInput) {}
MORVA_BIND(UICameraMoveDelegate) {}
MORVA_BIND(UICameraVoidDelegate) {}
MORVA_BIND(UICameraBoolDelegate) {}
MORVA_BIND(UICameraFloatDelegate) {}
MORVA_BIND(UICameraVectorDelegate) {}
MORVA_BIND(UICameraObjectDelegate) {}
MORVA_BIND(UICameraKeyCodeDelegate) {}

MORVA_BIND(UICameraMouseOrTouch) {
    MORVA_FIELD(pos);
    MORVA_FIELD(lastPos);
    MORVA_FIELD(delta);
    MORVA_FIELD(totalDelta);
    MORVA_FIELD(pressedCam);
    MORVA_FIELD(last);
    MORVA_FIELD(current);
    MORVA_FIELD(pressed);
    MORVA_FIELD(dragged);
    MORVA_FIELD(pressTime);
    MORVA_FIELD(clickTime);
    MORVA_FIELD(clickNotification);
    MORVA_FIELD(touchBegan);
    MORVA_FIELD(pressStarted);
    MORVA_FIELD(dragStarted);
    MORVA_GETTER(deltaTime);
    MORVA_GETTER(isOverUI);
}

MORVA_BIND(UICameraDepthEntry) {
    // An entry contains a managed object pointer and is stored by value in the hit list, so the
    // type has to be declared as one that holds references.
    b.HoldsReferences();
    MORVA_FIELD(depth);
    MORVA_FIELD(hit);
    MORVA_FIELD(point);
    MORVA_FIELD(go);
}

MORVA_BIND(UICamera) {
    using namespace managed;
    using GO = MorvaEngine::GameObject;
    // The flags describe how a member is bound, not its C++ access: Awake, Update, CompareFunc and
    // others are public in the header yet bound as private. When such a member is added, choose
    // its flag here separately.
    constexpr uint32_t kPrivate = MethodAttr::Private;
    constexpr uint32_t kPrivateField = FieldAttr::Private;
    // Private static fields name the Static flag explicitly along with Private, and the private
    // static methods below do the same.
    constexpr uint32_t kPrivateStatic = FieldAttr::Private | FieldAttr::Static;
    MORVA_FIELD(eventType);
    MORVA_FIELD(eventsGoToColliders);
    MORVA_FIELD(eventReceiverMask);
    MORVA_FIELD(debug);
    MORVA_FIELD(useMouse);
    MORVA_FIELD(useTouch);
    MORVA_FIELD(allowMultiTouch);
    MORVA_FIELD(useKeyboard);
    MORVA_FIELD(useController);
    MORVA_FIELD(stickyTooltip);
    MORVA_FIELD(tooltipDelay);
    MORVA_FIELD(mouseDragThreshold);
    MORVA_FIELD(mouseClickThreshold);
    MORVA_FIELD(touchDragThreshold);
    MORVA_FIELD(touchClickThreshold);
    MORVA_FIELD(rangeDistance);
    MORVA_FIELD(scrollAxisName);
    MORVA_FIELD(verticalAxisName);
    MORVA_FIELD(horizontalAxisName);
    MORVA_FIELD(submitKey0);
    MORVA_FIELD(submitKey1);
    MORVA_FIELD(cancelKey0);
    MORVA_FIELD(cancelKey1);
    MORVA_FIELD(mTooltip, kPrivateField);
    MORVA_FIELD(mCam, kPrivateField);
    MORVA_FIELD(mTooltipTime, kPrivateField);
    MORVA_FIELD(mNextRaycast, kPrivateField);

    MORVA_STATIC_FIELD(list);
    MORVA_STATIC_FIELD(GetKeyDown);
    MORVA_STATIC_FIELD(GetKeyUp);
    MORVA_STATIC_FIELD(GetKey);
    MORVA_STATIC_FIELD(GetAxis);
    MORVA_STATIC_FIELD(onScreenResize);
    MORVA_STATIC_FIELD(onCustomInput);
    MORVA_STATIC_FIELD(showTooltips);
    MORVA_STATIC_FIELD(lastTouchPosition);
    MORVA_STATIC_FIELD(lastWorldPosition);
    MORVA_STATIC_FIELD(lastHit);
    MORVA_STATIC_FIELD(current);
    MORVA_STATIC_FIELD(currentCamera);
    MORVA_STATIC_FIELD(currentScheme);
    MORVA_STATIC_FIELD(currentTouchID);
    MORVA_STATIC_FIELD(currentKey);
    MORVA_STATIC_FIELD(currentTouch);
    MORVA_STATIC_FIELD(inputHasFocus);
    MORVA_STATIC_FIELD(fallThrough);
    MORVA_STATIC_FIELD(onClick);
    MORVA_STATIC_FIELD(onDoubleClick);
    MORVA_STATIC_FIELD(onHover);
    MORVA_STATIC_FIELD(onPress);
    MORVA_STATIC_FIELD(onSelect);
    MORVA_STATIC_FIELD(onScroll);
    MORVA_STATIC_FIELD(onDrag);
    MORVA_STATIC_FIELD(onDragStart);
    MORVA_STATIC_FIELD(onDragOver);
    MORVA_STATIC_FIELD(onDragOut);
    MORVA_STATIC_FIELD(onDragEnd);
    MORVA_STATIC_FIELD(onDrop);
    MORVA_STATIC_FIELD(onKey);
    MORVA_STATIC_FIELD(onTooltip);
    MORVA_STATIC_FIELD(onMouseMove);
    MORVA_STATIC_FIELD(controller);
    MORVA_STATIC_FIELD(isDragging);
    MORVA_STATIC_FIELD(hoveredObject);
    MORVA_STATIC_FIELD(mGenericHandler, kPrivateStatic);
    MORVA_STATIC_FIELD(mCurrentSelection, kPrivateStatic);
    MORVA_STATIC_FIELD(mNextSelection, kPrivateStatic);
    MORVA_STATIC_FIELD(mNextScheme, kPrivateStatic);
    MORVA_STATIC_FIELD(mMouse, kPrivateStatic);
    MORVA_STATIC_FIELD(mHover, kPrivateStatic);
    MORVA_STATIC_FIELD(mNextEvent, kPrivateStatic);
    MORVA_STATIC_FIELD(mTouches, kPrivateStatic);
    MORVA_STATIC_FIELD(mWidth, kPrivateStatic);
    MORVA_STATIC_FIELD(mHeight, kPrivateStatic);
    MORVA_STATIC_FIELD(mNotifying, kPrivateStatic);
    MORVA_STATIC_FIELD(mUsingTouchEvents, kPrivateStatic);
    MORVA_STATIC_FIELD(mHit, kPrivateStatic);
    MORVA_STATIC_FIELD(mHits, kPrivateStatic);
    MORVA_STATIC_FIELD(m2DPlane, kPrivateStatic);

    MORVA_METHOD(GetMouse);
    MORVA_METHOD(GetTouch);
    MORVA_METHOD(RemoveTouch);
    MORVA_GETTER(touchCount);
    MORVA_GETTER(dragCount);
    MORVA_METHOD(IsPressed);
    MORVA_GETTER(currentRay);
    MORVA_GETTER(stickyPress);
    MORVA_GETTER(eventHandler);
    MORVA_GETTER(handlesEvents);
    MORVA_GETTER(mainCamera);
    MORVA_GETTER(cachedCamera);
    MORVA_METHOD(CompareFunc, kPrivate | MethodAttr::Static);
    MORVA_METHOD(FindCameraForLayer);
    MORVA_METHOD(Raycast);
    // IsVisible and GetDirection are overloaded, so the bare name would be ambiguous. The
    // signature picks one, and each further overload needs its own line.
    MORVA_OVERLOAD(IsVisible, (bool(DepthEntry)), kPrivate | MethodAttr::Static);
    MORVA_OVERLOAD(IsVisible, (bool(Vector3, GO*)), kPrivate | MethodAttr::Static);
    MORVA_METHOD(FindRootRigidbody, kPrivate | MethodAttr::Static);
    MORVA_METHOD(FindRootRigidbody2D, kPrivate | MethodAttr::Static);
    MORVA_GETTER(isOverUI);
    MORVA_METHOD(IsHighlighted);
    MORVA_PROPERTY(genericEventHandler);
    MORVA_PROPERTY(selectedObject);
    MORVA_METHOD(SetSelection, kPrivate | MethodAttr::Static);
    MORVA_METHOD(ChangeSelection, kPrivate);
    MORVA_METHOD(Notify);
    MORVA_METHOD(ProcessTouch);
    MORVA_METHOD(ShowTooltip);
    MORVA_METHOD(ProcessTouches);
    MORVA_METHOD(ProcessMouse);
    MORVA_METHOD(ProcessOthers);
    MORVA_OVERLOAD(GetDirection, (int32_t(KeyCode, KeyCode)), kPrivate | MethodAttr::Static);
    MORVA_OVERLOAD(GetDirection, (int32_t(KeyCode, KeyCode, KeyCode, KeyCode)), kPrivate | MethodAttr::Static);
    MORVA_OVERLOAD(GetDirection, (int32_t(System::String*)), kPrivate | MethodAttr::Static);
    MORVA_METHOD(Awake, kPrivate);
    MORVA_METHOD(OnEnable, kPrivate);
    MORVA_METHOD(OnDisable, kPrivate);
    MORVA_METHOD(Start, kPrivate);
    MORVA_METHOD(Update, kPrivate);
    MORVA_METHOD(LateUpdate, kPrivate);
    MORVA_METHOD(OnApplicationPause, kPrivate);
}
