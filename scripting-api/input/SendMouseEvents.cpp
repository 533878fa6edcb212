/*
 * Works out which object the pointer is over in each of three channels and turns changes between
 * frames into mouse messages. DoSendMouseEvents rebuilds the current hits from all cameras, then
 * hands each channel's hit to SendEvents, which compares it with the remembered hover and press.
 * Those memories live in static arrays indexed by channel, so a channel's state never affects
 * another. EnsureMouseEventStatics has to run before anything touches the arrays, which is why the
 * frame's entry point calls it first.
 */
#include "scripting-api/input/SendMouseEvents.h"

#include <cmath>

#include "platform/managed/Binding.h"
#include "platform/managed/Registration.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "scripting-api/gui/GUIElements.h"
#include "scripting-api/input/Input.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/math/Shapes.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/physics/Physics2D.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Texture.h"

namespace MorvaEngine {

namespace {
using MouseHit = SendMouseEventsHitInfo;

// The class's static state, made once by EnsureMouseEventStatics (the managed static constructor).
managed::StaticRoot<managed::Array<MouseHit>> s_MouseLastHit{managed::StaticImage::Engine};
// For each channel, the hit on which button 0 went down. It is kept until release so that drag and
// up messages reach that object even after the pointer has left it.
managed::StaticRoot<managed::Array<MouseHit>> s_MouseDownHit{managed::StaticImage::Engine};
managed::StaticRoot<managed::Array<MouseHit>> s_MouseCurrentHit{managed::StaticImage::Engine};
// Holds a single element, as only one 2D hit per camera is wanted.
managed::StaticRoot<managed::Array<RaycastHit2D>> s_MouseRayHits2D{managed::StaticImage::Engine};
// Reused between frames and replaced only when the number of cameras changes.
managed::StaticRoot<managed::Array<Camera*>> s_MouseCameras{managed::StaticImage::Engine};

// The message names, made once so that sending allocates nothing.
enum MouseMessage {
    kMouseEnter,
    kMouseOver,
    kMouseExit,
    kMouseDown,
    kMouseUp,
    kMouseUpAsButton,
    kMouseDrag,
    // Stays last so that its value is the number of messages; it sizes the name table and the
    // managed string array.
    kMouseMessageCount
};
// Indexed by MouseMessage, so the names must keep the enum's order.
const char* const kMouseMessageNames[kMouseMessageCount] = {
    "OnMouseEnter", "OnMouseOver", "OnMouseExit", "OnMouseDown", "OnMouseUp", "OnMouseUpAsButton", "OnMouseDrag"};
managed::StaticRoot<managed::Array<System::String*>> s_MouseMessages{managed::StaticImage::Engine};

// Later calls return at once. The message array is assigned last, so if an allocation throws
// partway the check still fails and the next call builds everything again.
void EnsureMouseEventStatics() {
    if (s_MouseMessages.Get() != nullptr && s_MouseLastHit.Get() != nullptr) return;
    s_MouseLastHit = managed::Array<MouseHit>::New(3);
    s_MouseDownHit = managed::Array<MouseHit>::New(3);
    s_MouseCurrentHit = managed::Array<MouseHit>::New(3);
    s_MouseRayHits2D = managed::Array<RaycastHit2D>::New(1);
    auto* names = managed::Array<System::String*>::New(kMouseMessageCount);
    for (int32_t i = 0; i < kMouseMessageCount; ++i) (*names)[i] = System::String::New(kMouseMessageNames[i]);
    s_MouseMessages = names;
}

void SendMouseMessage(MouseHit& hit, MouseMessage message) { hit.SendMessage((*s_MouseMessages.Get())[message]); }

// The hit object is the rigidbody's game object when the collider has one.
template <class Hit>
GameObject* MouseHitTarget(const Hit& hit) {
    if (auto* body = hit.get_rigidbody(); managed::IsAlive(body)) return body->get_gameObject();
    auto* collider = hit.get_collider();
    return managed::IsAlive(collider) ? collider->get_gameObject() : nullptr;
}

// A miss clears the channel only for a camera that clears the colour; a depth-only camera keeps what
// an earlier camera found.
bool MouseMissClears(Camera* camera) {
    const CameraClearFlags flags = camera->get_clearFlags();
    return flags == CameraClearFlags::Skybox || flags == CameraClearFlags::SolidColor;
}
}  // namespace

// Uses target unchecked, so test the hit with its bool conversion first. DontRequireReceiver lets
// objects without a handler for the message pass without an error.
void SendMouseEventsHitInfo::SendMessage(System::String* name) {
    target->SendMessage(name, nullptr, SendMessageOptions::DontRequireReceiver);
}

// Two empty hits compare equal, so callers also test that a hit exists before sending. The same
// object seen through another camera is a different hit and gives an exit followed by an enter.
bool SendMouseEventsHitInfo::Compare(SendMouseEventsHitInfo lhs, SendMouseEventsHitInfo rhs) {
    return MorvaEngine::Object::op_Equality(lhs.target, rhs.target) &&
           MorvaEngine::Object::op_Equality(lhs.camera, rhs.camera);
}

bool SendMouseEventsHitInfo::op_Implicit(SendMouseEventsHitInfo exists) {
    return MorvaEngine::Object::op_Inequality(exists.target, nullptr) &&
           MorvaEngine::Object::op_Inequality(exists.camera, nullptr);
}

void SendMouseEvents::DoSendMouseEvents(int32_t mouseUsed, int32_t skipRTCameras) {
    EnsureMouseEventStatics();
    const Vector3 mousePosition = Input::get_mousePosition();
    const int32_t allCameras = Camera::get_allCamerasCount();
    if (s_MouseCameras.Get() == nullptr || s_MouseCameras->Length() != allCameras)
        s_MouseCameras = managed::Array<Camera*>::New(allCameras);
    // Bound after the possible reallocation above; taken earlier, it would refer to the replaced
    // array.
    managed::Array<Camera*>& cameras = *s_MouseCameras.Get();
    const int32_t count = Camera::GetAllCameras(&cameras);
    managed::Array<MouseHit>& current = *s_MouseCurrentHit.Get();
    // Cleared every frame so that an old hit cannot pass for a new one; the hover and press arrays
    // are what carry over.
    for (int32_t i = 0; i < 3; ++i) current[i] = MouseHit{};

    if (mouseUsed == 0) {
        // Stops at the number of cameras actually returned, since slots past it may be left from
        // an earlier frame. Later cameras overwrite what earlier ones found.
        for (int32_t c = 0; c < count && c < cameras.Length(); ++c) {
            Camera* camera = cameras[c];
            if (MorvaEngine::Object::op_Equality(camera, nullptr)) continue;
            if (skipRTCameras != 0 && MorvaEngine::Object::op_Inequality(camera->get_targetTexture(), nullptr))
                continue;
            if (!camera->get_pixelRect().Contains(mousePosition)) continue;

            if (auto* layer = managed::As<GUILayer*>(camera->GetComponent(managed::TypeOf<GUILayer>()))) {
                GUIElement* element = layer->HitTest(mousePosition);
                // Unlike the physics channels, a miss here clears the channel whatever the
                // camera's clear flags. A camera without a GUI layer leaves it alone.
                current[m_HitIndexGUI] =
                    managed::IsAlive(element) ? MouseHit{element->get_gameObject(), camera} : MouseHit{};
            }

            const int32_t eventMask = camera->get_eventMask();
            // Skips only the physics channels, as the GUI test has already run, and earlier
            // physics hits stay.
            if (eventMask == 0) continue;
            const Ray ray = camera->ScreenPointToRay(mousePosition);
            const float dz = ray.m_Direction.z;
            // Stretches the near-to-far depth along a slanted ray: near 0.3, far 1000 and dz 0.5
            // give 999.7 / 0.5 = 1999.4. A dz close to zero would make the division blow up, so it
            // takes infinity instead.
            const float distance = Mathf::Approximately(0.0f, dz)
                                       ? Physics::kInfinity
                                       : std::fabs((camera->get_farClipPlane() - camera->get_nearClipPlane()) / dz);
            // Layer 2 ("Ignore Raycast") is never hit.
            const int32_t mask = camera->get_cullingMask() & eventMask & ~4;

            RaycastHit hit{};
            if (Physics::Raycast(ray, &hit, distance + 1.0f, mask)) {
                current[m_HitIndexPhysics3D] = MouseHit{MouseHitTarget(hit), camera};
            } else if (MouseMissClears(camera)) {
                current[m_HitIndexPhysics3D] = MouseHit{};
            }

            managed::Array<RaycastHit2D>& hits2D = *s_MouseRayHits2D.Get();
            if (Physics2D::GetRayIntersectionNonAlloc(ray, &hits2D, distance, mask) == 1) {
                current[m_HitIndexPhysics2D] = MouseHit{MouseHitTarget(hits2D[0]), camera};
            } else if (MouseMissClears(camera)) {
                current[m_HitIndexPhysics2D] = MouseHit{};
            }
        }
    }
    // Also with the mouse used or no camera: held presses and earlier hovers meet empty hits.
    for (int32_t i = 0; i < 3; ++i) SendEvents(i, current[i]);
}

// Press handling comes first, then hover, so in one frame OnMouseDown precedes OnMouseEnter. A
// press and release on one object gives OnMouseDown, OnMouseDrag for each held frame in between,
// then OnMouseUpAsButton and OnMouseUp.
void SendMouseEvents::SendEvents(int32_t i, HitInfo hit) {
    const bool down = Input::GetMouseButtonDown(0);
    const bool held = Input::GetMouseButton(0);
    managed::Array<MouseHit>& pressed = *s_MouseDownHit.Get();
    managed::Array<MouseHit>& last = *s_MouseLastHit.Get();

    if (down) {
        if (hit) {
            pressed[i] = hit;
            SendMouseMessage(pressed[i], kMouseDown);
        }
    } else if (!held) {
        if (pressed[i]) {
            MouseHit released = pressed[i];
            // Sent only when the pointer is still on the pressed object through the same camera;
            // OnMouseUp follows either way.
            if (HitInfo::Compare(hit, released)) SendMouseMessage(released, kMouseUpAsButton);
            SendMouseMessage(released, kMouseUp);
            pressed[i] = MouseHit{};
        }
    } else if (pressed[i]) {
        MouseHit dragged = pressed[i];
        SendMouseMessage(dragged, kMouseDrag);
    }

    if (HitInfo::Compare(hit, last[i])) {
        if (hit) SendMouseMessage(hit, kMouseOver);
    } else {
        // A target destroyed since the last frame tests false, so it gets no exit message.
        if (last[i]) {
            MouseHit left = last[i];
            SendMouseMessage(left, kMouseExit);
        }
        if (hit) {
            SendMouseMessage(hit, kMouseEnter);
            SendMouseMessage(hit, kMouseOver);
        }
    }
    last[i] = hit;
}

// --- registration --------------------------------------------------------------------------------

MORVA_BIND(SendMouseEventsHitInfo) {
    using namespace managed;
    // The struct's two fields are pointers to managed objects, which this call declares.
    b.HoldsReferences();
    MORVA_FIELD(target);
    MORVA_FIELD(camera);
    MORVA_METHOD(SendMessage);
    MORVA_METHOD(Compare, MethodAttr::Public | MethodAttr::Static);
    MORVA_METHOD(op_Implicit, MethodAttr::Public | MethodAttr::Static | MethodAttr::SpecialName);
}

MORVA_BIND(SendMouseEvents) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Sealed);
    MORVA_METHOD(DoSendMouseEvents, MethodAttr::Public | MethodAttr::Static);
    MORVA_METHOD(SendEvents, MethodAttr::Private | MethodAttr::Static);
}

void RegisterSendMouseEventsClasses() {
    managed::ClassList<SendMouseEventsHitInfo, SendMouseEvents>::Register(managed::GetEngineImage());
}

}  // namespace MorvaEngine
