/*
 * Turns a finger's drag into a direction and a release event, and draws the pad that follows the
 * finger. The quest battle's pad hands its drawing to a controller that animates with tweens; the
 * shared pad moves its own two objects and shrinks in a coroutine, driven by a touch loop that
 * gives one finger ownership of it. Both run Show, then Move, then Hide, and Hide reports the last
 * direction and the held time before clearing them for the next press.
 */
#include "game/battle/hud/VirtualPad.h"

#include <cmath>

#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "platform/tween/TweenKit.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/input/Input.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Renderer.h"

namespace {
using MorvaEngine::Color;
using MorvaEngine::GameObject;
using MorvaEngine::Time;
using MorvaEngine::Vector3;

constexpr float kRadToDeg = 57.29578f;

// Writes to the shared material, so every renderer using that material changes colour with it.
void TintShared(MorvaEngine::Renderer* renderer, Color c) {
    if (renderer == nullptr) managed::ThrowNullReference();
    MorvaEngine::Material* material = renderer->get_sharedMaterial();
    if (material == nullptr) managed::ThrowNullReference();
    material->SetColor(MORVA_LITERAL("_TintColor"), c);
}

MorvaEngine::Renderer* RendererOf(GameObject* go) {
    if (go == nullptr) managed::ThrowNullReference();
    return go->GetComponent<MorvaEngine::Renderer>();
}

// Points from the finger back to the base, opposite to the drag, and lays the pad's vertical axis
// on the ground's z. Base (0, 0) with the finger at (0.3, 0.4) gives (-0.3, 0, -0.4).
Vector3 PadDirection(Vector3 base, Vector3 finger) { return Vector3{base.x - finger.x, 0, base.y - finger.y}; }
}  // namespace

namespace Vantor::Games::QuestBattle::UI {

// Compares transforms, so a collider on a child of the button does not count. A missing collider
// or button is simply no hit.
bool HitsButton(const MorvaEngine::RaycastHit& hit, MorvaEngine::Transform* button) {
    MorvaEngine::Collider* collider = hit.get_collider();
    return collider != nullptr && button != nullptr && collider->get_transform() == button;
}

// ---- VirtualController ----

void VirtualController::Show(Vector3 position) {
    // A touch during the release movement or the fade takes the pad back at once.
    TweenKit::Tween::Stop(get_gameObject());
    // The release movement runs on the start joint's object and the fade on this one, so both have
    // to be stopped.
    TweenKit::Tween::Stop(startJoint->get_gameObject());
    // Must come before isShow is set, because UpdateColor ignores calls while the pad is shown. It
    // undoes whatever alpha an interrupted fade left behind.
    UpdateColor(1.0f);
    isShow = true;
    get_transform()->set_position(position);
    const Vector3 zero{0, 0, 0};
    startJoint->set_localPosition(zero);
    endJoint->set_localPosition(zero);
    dragObject->get_transform()->set_localPosition(zero);
    baseObject->get_transform()->set_localPosition(zero);
}

void VirtualController::Move(Vector3 position) {
    dragObject->get_transform()->set_position(position);
    const Vector3 own = get_transform()->get_position();
    // Turns the root about z so that it faces the finger: a finger straight above the pad gives 90
    // degrees, one to the left gives 180.
    rootJoint->set_eulerAngles(Vector3{0, 0, std::atan2(position.y - own.y, position.x - own.x) * kRadToDeg});
    // Set in world space after the turn, so the end joint lands on the finger whatever the
    // rotation did to it.
    endJoint->set_position(position);
}

// The value is a fade factor from 1 to 0. At 1 this object has alpha 0.125 and the base and drag
// objects 0.5. The check on isShow keeps a late fade step from dimming a pad that is held again.
void VirtualController::UpdateColor(float value) {
    if (isShow) return;
    TintShared(get_gameObject()->GetComponent<MorvaEngine::Renderer>(),
               Color{color.r, color.g, color.b, value * 0.125f});
    TintShared(RendererOf(baseObject.Get()), Color{color.r, color.g, color.b, value * 0.5f});
    TintShared(RendererOf(dragObject.Get()), Color{color.r, color.g, color.b, value * 0.5f});
}

// Release takes two steps: the start joint catches up with the end joint in 0.1 s, then OnComplete
// fades the pad over 0.3 s. Both ignore the time scale, so they also finish while the game is
// paused. A second call does nothing.
void VirtualController::Hide() {
    if (!isShow) return;
    isShow = false;
    const Vector3 end = endJoint->get_position();
    TweenKit::Tween::MoveTo(
        startJoint->get_gameObject(),
        TweenKit::MakeHash("x", end.x, "y", end.y, "time", 0.1f, "ignoreTimeScale", true, "oncompletetarget",
                           static_cast<System::Object*>(get_gameObject()), "onComplete", "OnComplete", "easetype",
                           TweenKit::EaseType::easeOutCubic));
}

void VirtualController::OnComplete() {
    // A new press during the catch-up has taken the pad back, so no fade may start.
    if (isShow) return;
    TweenKit::Tween::ValueTo(
        get_gameObject(), TweenKit::MakeHash("from", 1.0f, "to", 0.0f, "time", 0.3f, "ignoreTimeScale", true,
                                             "onupdatetarget", static_cast<System::Object*>(get_gameObject()),
                                             "onupdate", "UpdateColor", "easetype", TweenKit::EaseType::easeOutCubic));
}

// ---- VirtualPad ----

VirtualPad* VirtualPad::get_Instance() { return managed::IsAlive(s_instance.Get()) ? s_instance.Get() : nullptr; }

void VirtualPad::Awake() { s_instance = this; }

void VirtualPad::Update() {
    // Counts scaled time, so a hold does not grow longer while the time scale is 0.
    if (IsShown) elapsedTime += Time::get_deltaTime();
}

void VirtualPad::Show(Vector3 startPosition) {
    if (!IsActive) return;
    IsShown = true;
    basePosition = startPosition;
    controller->Show(startPosition);
}

void VirtualPad::Move(Vector3 targetPosition) {
    if (!IsActive) return;
    controller->Move(targetPosition);
    Direction = PadDirection(basePosition, targetPosition);
}

// Does not look at IsActive, so a pad switched off in mid-drag can still be released. Each call
// raises OnReleased, even when the pad is not shown.
void VirtualPad::Hide() {
    auto* state = managed::New<VirtualPadState>();
    state->ElapsedTime = elapsedTime;
    // The straight distance between base and finger at the last Move, not the length of the path:
    // out and back to the base gives 0.
    state->DistanceTraveled = Direction.get_magnitude();
    state->Direction = Direction;
    // Handlers run before the reset, so they still see IsShown as true and the final Direction on
    // the pad itself.
    if (OnReleased != nullptr) OnReleased->Invoke(state);
    IsShown = false;
    controller->Hide();
    Direction = Vector3{0, 0, 0};
    elapsedTime = 0;
}

}  // namespace Vantor::Games::QuestBattle::UI

namespace Vantor::Games::Common::UI {

// ---- VirtualPad (shared) ----

void VirtualPad::Update() {
    if (IsShown) elapsedTime += Time::get_deltaTime();
}

void VirtualPad::Show(Vector3 position) {
    IsShown = true;
    basePosition = position;
    punikon->get_transform()->set_position(position);
    punikonJoint->get_transform()->set_position(position);
    punikon->SetActive(true);
    // Shrink leaves the material transparent, so full alpha has to be restored on each press.
    RendererOf(punikon.Get())->get_material()->set_color(Color{1, 1, 1, 1});
}

void VirtualPad::Move(Vector3 p) {
    const Vector3 d = p - basePosition;
    punikonJoint->get_transform()->set_position(p);
    // The body follows the finger at most 0.2 from the base, while the joint goes all the way.
    // With base (0, 0) and finger (0.3, 0.4) the distance is 0.5, so the body stops at (0.12,
    // 0.16).
    punikon->get_transform()->set_position(basePosition + d.get_normalized() * std::min(d.get_magnitude(), 0.2f));
    MorvaEngine::Transform* knob = punikon->get_transform();
    const Vector3 angles = knob->get_eulerAngles();
    knob->set_eulerAngles(
        Vector3{angles.x, angles.y, std::atan2(basePosition.y - p.y, basePosition.x - p.x) * 180.0f / 3.14159265f});
    // Uses the real finger position, so Direction can be longer than the 0.2 limit of the drawing.
    Direction = PadDirection(basePosition, p);
}

void VirtualPad::Hide() {
    auto* state = managed::New<VirtualPadState>();
    state->ElapsedTime = elapsedTime;
    state->DistanceTraveled = Direction.get_magnitude();
    state->Direction = Direction;
    if (OnReleased != nullptr) OnReleased->Invoke(state);
    // Has to be false before Shrink starts, since Shrink quits when it finds the pad shown.
    IsShown = false;
    // A coroutine needs an active object; under an inactive one the pad is switched off without
    // the animation.
    if (get_gameObject()->get_activeInHierarchy()) {
        StartCoroutine(Shrink());
    } else {
        punikon->SetActive(false);
    }
    Direction = Vector3{0, 0, 0};
    elapsedTime = 0;
}

// Pulls the joint back to the body, then fades the body out and deactivates it. It measures real
// time, so it does not depend on the time scale.
managed::Enumerator VirtualPad::Shrink() {
    float last = Time::get_realtimeSinceStartup();
    while ((punikonJoint->get_transform()->get_position() - punikon->get_transform()->get_position()).get_magnitude() >
           0.001f) {
        if (IsShown) co_return;
        const float now = Time::get_realtimeSinceStartup();
        const float dt = now - last;
        last = now;
        MorvaEngine::Transform* joint = punikonJoint->get_transform();
        const Vector3 from = joint->get_position();
        // Closes a share of the remaining gap each frame, fast at first and then slower. At 60
        // frames per second the share is 15/60, so a gap of 0.4 becomes 0.3, then 0.225, until it
        // is within 0.001.
        joint->set_position(from - (from - punikon->get_transform()->get_position()) * (dt * 15.0f));
        co_yield nullptr;
    }
    MorvaEngine::Material* material = RendererOf(punikon.Get())->get_material();
    Color c = material->get_color();
    while (c.a > 0) {
        // Needed besides the check above: Show puts joint and body on the same spot, which ends
        // the first loop through its condition.
        if (IsShown) co_return;
        const float now = Time::get_realtimeSinceStartup();
        const float dt = now - last;
        last = now;
        // Full alpha is gone after 0.1 s; a frame of 0.02 s takes away 0.2.
        c.a -= dt / 0.1f;
        material->set_color(c);
        co_yield nullptr;
    }
    punikon->SetActive(false);
}

// ---- InputController (shared) ----

void InputController::ShowVirtualPad() { VirtualPad->get_gameObject()->SetActive(true); }
// Switches the whole object off without raising OnReleased, unlike the pad's own Hide.
void InputController::HideVirtualPad() { VirtualPad->get_gameObject()->SetActive(false); }

// The first finger that goes down off the UI owns the pad until it lifts; other fingers cannot
// move it. The id -1 means no finger.
void InputController::Update() {
    if (!isEnabled) return;
    isSubTouchInput = false;
    const int32_t count = MorvaEngine::Input::get_touchCount();
    for (int32_t i = 0; i < count; ++i) {
        const MorvaEngine::Touch touch = MorvaEngine::Input::GetTouch(i);
        const MorvaEngine::Vector2 pos = touch.get_position();
        const Vector3 screen{pos.x, pos.y, 0};
        switch (touch.get_phase()) {
            case MorvaEngine::TouchPhase::Began: {
                MorvaEngine::RaycastHit hit{};
                // Any collider on the UI layers within 100 units keeps the touch from starting the
                // pad, whether or not it is the attack button.
                if (MorvaEngine::Physics::Raycast(cameraUI->ScreenPointToRay(screen), &hit, 100.0f, UILayerMask)) {
                    if (Vantor::Games::QuestBattle::UI::HitsButton(hit, attackButton.Get()) && attackFingerID == -1) {
                        attackFingerID = touch.get_fingerId();
                    }
                } else if (virtualPadFingerID == -1) {
                    virtualPadFingerID = touch.get_fingerId();
                    VirtualPad->Show(cameraUI->ScreenToWorldPoint(screen));
                }
                break;
            }
            case MorvaEngine::TouchPhase::Moved:
            case MorvaEngine::TouchPhase::Stationary:
                if (touch.get_fingerId() == virtualPadFingerID) VirtualPad->Move(cameraUI->ScreenToWorldPoint(screen));
                break;
            case MorvaEngine::TouchPhase::Ended:
            case MorvaEngine::TouchPhase::Canceled:
                if (touch.get_fingerId() == virtualPadFingerID) virtualPadFingerID = -1;
                break;
        }
    }
    if (count == 0) {
        // With no touches left the owner is dropped, even if its Ended phase was never seen here.
        virtualPadFingerID = -1;
    } else if (virtualPadFingerID != -1) {
        return;
    }
    // Reached only when no finger owns the pad. The IsShown check limits the release to one call
    // per press, as Hide itself would raise the event again.
    if (VirtualPad->IsShown) VirtualPad->Hide();
}

}  // namespace Vantor::Games::Common::UI

namespace qui = Vantor::Games::QuestBattle::UI;
namespace cui = Vantor::Games::Common::UI;

MORVA_BIND(qui::VirtualPadState) {
    MORVA_FIELD(ElapsedTime);
    MORVA_FIELD(DistanceTraveled);
    MORVA_FIELD(Direction);
}

MORVA_BIND(qui::VirtualController) {
    MORVA_FIELD(baseObject);
    MORVA_FIELD(dragObject);
    MORVA_FIELD(rootJoint);
    MORVA_FIELD(startJoint);
    MORVA_FIELD(endJoint);
    MORVA_FIELD(isShow, managed::FieldAttr::Private);
    MORVA_FIELD(color);
    MORVA_METHOD(Show);
    MORVA_METHOD(Move);
    // This method and OnComplete are handed to the tweens as strings, so a rename has to change
    // those strings too.
    MORVA_METHOD(UpdateColor);
    MORVA_METHOD(Hide);
    MORVA_METHOD(OnComplete);
}

MORVA_BIND(qui::VirtualPad) {
    MORVA_FIELD(OnReleased);
    MORVA_FIELD(IsShown);
    MORVA_FIELD(IsActive);
    MORVA_FIELD(Direction);
    MORVA_FIELD(controller);
    MORVA_FIELD(basePosition, managed::FieldAttr::Private);
    MORVA_FIELD(elapsedTime, managed::FieldAttr::Private);
    MORVA_GETTER(Instance);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Start);
    MORVA_METHOD(Update);
    MORVA_METHOD(Show);
    MORVA_METHOD(Move);
    MORVA_METHOD(Hide);
}

MORVA_BIND(cui::VirtualPadState) {
    MORVA_FIELD(ElapsedTime);
    MORVA_FIELD(DistanceTraveled);
    MORVA_FIELD(Direction);
}

// Bound apart from the quest battle's class of the same name; this one has no IsActive switch and
// no Instance.
MORVA_BIND(cui::VirtualPad) {
    MORVA_FIELD(OnReleased);
    MORVA_FIELD(IsShown);
    MORVA_FIELD(Direction);
    MORVA_FIELD(punikon);
    MORVA_FIELD(punikonJoint);
    MORVA_FIELD(basePosition, managed::FieldAttr::Private);
    MORVA_FIELD(elapsedTime, managed::FieldAttr::Private);
    MORVA_METHOD(Start);
    MORVA_METHOD(Update);
    MORVA_METHOD(Show);
    MORVA_METHOD(Move);
    MORVA_METHOD(Hide);
    MORVA_METHOD(Shrink);
}

MORVA_BIND(cui::InputController) {
    MORVA_FIELD(VirtualPad);
    MORVA_FIELD(isEnabled, managed::FieldAttr::Private);
    MORVA_FIELD(cameraUI);
    MORVA_FIELD(attackButton);
    MORVA_FIELD(attackFingerID, managed::FieldAttr::Private);
    MORVA_FIELD(virtualPadFingerID, managed::FieldAttr::Private);
    MORVA_STATIC_FIELD(isSubTouchInput);
    MORVA_STATIC_FIELD(subTouchDeltaPosition);
    MORVA_STATIC_FIELD(isSubTouchDoubleTap);
    MORVA_PROPERTY(IsEnabled);
    MORVA_METHOD(ShowVirtualPad);
    MORVA_METHOD(HideVirtualPad);
    MORVA_METHOD(Update);
}
