#include "game/effects/samples/Joystick.h"

#include "game/effects/samples/Signals.h"
#include "platform/managed/Binding.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/gui/GUIElements.h"
#include "scripting-api/input/Input.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Texture.h"

namespace Vantor {

using MorvaEngine::Mathf;
using MorvaEngine::Vector2;

managed::StaticRoot<managed::Array<Joystick*>> Joystick::joysticks{managed::StaticImage::Game};
bool Joystick::enumeratedJoysticks = false;
float Joystick::tapTimeDelta = 0.3f;

Joystick::Joystick() : guiBoundary(managed::New<Boundary>()) {}

void Joystick::Start() {
    gui = get_guiTexture();
    defaultRect = gui->get_pixelInset();
    // The object's viewport placement moves the rest rectangle; then the inset alone places the texture.
    MorvaEngine::Transform* own = get_transform();
    MorvaEngine::Vector3 placed = own->get_position();
    defaultRect.m_XMin += placed.x * float(MorvaEngine::Screen::get_width());
    defaultRect.m_YMin += placed.y * float(MorvaEngine::Screen::get_height());
    placed.x = 0;
    own->set_position(placed);
    placed.y = 0;
    own->set_position(placed);

    if (touchPad) {
        // A pad with no texture keeps the zone the scene set.
        if (managed::IsAlive(gui->get_texture())) touchZone = defaultRect;
        return;
    }
    guiTouchOffset = Vector2{defaultRect.m_Width * 0.5f, defaultRect.m_Height * 0.5f};
    guiCenter = Vector2{defaultRect.m_XMin + guiTouchOffset.x, defaultRect.m_YMin + guiTouchOffset.y};
    guiBoundary->min = Vector2{defaultRect.m_XMin - guiTouchOffset.x, defaultRect.m_YMin - guiTouchOffset.y};
    guiBoundary->max = Vector2{defaultRect.m_XMin + guiTouchOffset.x, defaultRect.m_YMin + guiTouchOffset.y};
}

void Joystick::Disable() {
    get_gameObject()->SetActive(false);
    enumeratedJoysticks = false;
}

void Joystick::ResetJoystick() {
    gui->set_pixelInset(defaultRect);
    lastFingerId = -1;
    position = Vector2::get_zero();
    fingerDownPos = Vector2::get_zero();
    if (touchPad) {
        MorvaEngine::Color color = gui->get_color();
        color.a = 0.025f;
        gui->set_color(color);
    }
}

void Joystick::LatchedFinger(int32_t fingerId) {
    if (lastFingerId == fingerId) ResetJoystick();
}

void Joystick::Update() {
    if (!enumeratedJoysticks) {
        joysticks = MorvaEngine::Object::FindObjectsOfType<Joystick>();
        enumeratedJoysticks = true;
    }

    const int32_t count = MorvaEngine::Input::get_touchCount();
    if (tapTimeWindow > 0)
        tapTimeWindow -= MorvaEngine::Time::get_deltaTime();
    else
        tapCount = 0;

    if (count == 0) {
        ResetJoystick();
    } else {
        for (int32_t i = 0; i < count; ++i) {
            MorvaEngine::Touch touch = MorvaEngine::Input::GetTouch(i);
            const Vector2 at = touch.get_position();
            const bool hit = touchPad ? touchZone.Contains(at) : gui->HitTest(MorvaEngine::Vector3{at.x, at.y, 0});
            if (hit && (lastFingerId == -1 || lastFingerId != touch.get_fingerId())) {
                if (touchPad) {
                    MorvaEngine::Color color = gui->get_color();
                    color.a = 0.15f;
                    gui->set_color(color);
                    fingerDownPos = at;
                }
                lastFingerId = touch.get_fingerId();
                if (tapTimeWindow > 0) {
                    ++tapCount;
                } else {
                    tapCount = 1;
                    tapTimeWindow = tapTimeDelta;
                }
                if (joysticks.Get() != nullptr) {
                    for (Joystick* other : *joysticks.Get())
                        if (other != this && managed::IsAlive(other)) other->LatchedFinger(touch.get_fingerId());
                }
            }
            if (lastFingerId == touch.get_fingerId()) {
                if (touch.get_tapCount() > tapCount) tapCount = touch.get_tapCount();
                if (touchPad) {
                    position.x = Mathf::Clamp((at.x - fingerDownPos.x) / (touchZone.m_Width / 2), -1.0f, 1.0f);
                    position.y = Mathf::Clamp((at.y - fingerDownPos.y) / (touchZone.m_Height / 2), -1.0f, 1.0f);
                } else {
                    position.x = (at.x - guiCenter.x) / guiTouchOffset.x;
                    position.y = (at.y - guiCenter.y) / guiTouchOffset.y;
                }
                const MorvaEngine::TouchPhase phase = touch.get_phase();
                if (phase == MorvaEngine::TouchPhase::Ended || phase == MorvaEngine::TouchPhase::Canceled)
                    ResetJoystick();
            }
        }
    }

    const float length = position.get_magnitude();
    if (length < deadZone) {
        position = Vector2::get_zero();
    } else if (length > 1) {
        position = position / length;
    } else if (normalize && length > 0) {
        // At rest with no dead zone the direction is undefined: the output stays zero.
        position = position / length * Mathf::InverseLerp(deadZone, 1.0f, length);
    }

    if (!touchPad) {
        MorvaEngine::Rect inset = gui->get_pixelInset();
        inset.m_XMin = (position.x - 1) * guiTouchOffset.x + guiCenter.x;
        inset.m_YMin = (position.y - 1) * guiTouchOffset.y + guiCenter.y;
        gui->set_pixelInset(inset);
    }
}

TriggerOnMouseOrJoystick::TriggerOnMouseOrJoystick()
    : mouseDownSignals(managed::New<SignalSender>()), mouseUpSignals(managed::New<SignalSender>()) {}

void TriggerOnMouseOrJoystick::Start() { joysticks = MorvaEngine::Object::FindObjectsOfType<Joystick>(); }

void TriggerOnMouseOrJoystick::Update() {
    // No joystick in the scene: nothing to read.
    if (joysticks == nullptr || joysticks->Length() == 0) return;
    managed::Ref<Joystick> first = (*joysticks)[0];
    if (!state && first->tapCount > 0) {
        mouseDownSignals->SendSignals(this);
        state = true;
    } else if (first->tapCount <= 0) {
        mouseUpSignals->SendSignals(this);
        state = false;
    }
}

MORVA_BIND(Boundary) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Serializable);
    MORVA_FIELD(min);
    MORVA_FIELD(max);
}

MORVA_BIND(Joystick) {
    using namespace managed;
    constexpr uint32_t kHidden = FieldAttr::Public | FieldAttr::NotSerialized;
    MORVA_STATIC_FIELD(joysticks);
    MORVA_STATIC_FIELD(enumeratedJoysticks);
    MORVA_STATIC_FIELD(tapTimeDelta);
    MORVA_FIELD(touchPad);
    MORVA_FIELD(touchZone);
    MORVA_FIELD(deadZone);
    MORVA_FIELD(normalize);
    MORVA_FIELD(position);
    MORVA_FIELD(tapCount);
    MORVA_FIELD(lastFingerId, kHidden);
    MORVA_FIELD(tapTimeWindow, kHidden);
    MORVA_FIELD(fingerDownPos, kHidden);
    MORVA_FIELD(gui, kHidden);
    MORVA_FIELD(defaultRect, kHidden);
    MORVA_FIELD(guiBoundary, kHidden);
    MORVA_FIELD(guiTouchOffset, kHidden);
    MORVA_FIELD(guiCenter, kHidden);
    MORVA_METHOD(Main);
    MORVA_METHOD(Start);
    MORVA_METHOD(Update);
    MORVA_METHOD(Disable);
    MORVA_METHOD(ResetJoystick);
    MORVA_METHOD(IsFingerDown);
    MORVA_METHOD(LatchedFinger);
}

MORVA_BIND(TriggerOnMouseOrJoystick) {
    using namespace managed;
    MORVA_FIELD(mouseDownSignals);
    MORVA_FIELD(mouseUpSignals);
    MORVA_FIELD(state, FieldAttr::Public | FieldAttr::NotSerialized);
    MORVA_FIELD(joysticks, FieldAttr::Public | FieldAttr::NotSerialized);
    MORVA_METHOD(Main);
    MORVA_METHOD(Start);
    MORVA_METHOD(Update);
}

}  // namespace Vantor
