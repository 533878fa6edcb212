#pragma once
// Small reactions to the UI camera's named events, independent of UIButton: three tween the transform
// (offset, rotation, scale) between a resting value captured once and the hover or press goal, one switches
// another object on or off when clicked, and one sends a named message on a chosen trigger.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
class GameObject;
class Transform;
}  // namespace MorvaEngine

class UIButtonOffset : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", UIButtonOffset, MorvaEngine::MonoBehaviour)
  public:
    using Vector3 = MorvaEngine::Vector3;

    void Start();
    void OnEnable();
    void OnDisable();
    void OnPress(bool isPressed);
    void OnHover(bool isOver);
    void OnSelect(bool isSelected);

    managed::Ref<MorvaEngine::Transform> tweenTarget;
    Vector3 hover{0.0f, 0.0f, 0.0f};
    Vector3 pressed{2.0f, -2.0f, 0.0f};
    float duration = 0.2f;

  private:
    void Tween(Vector3 goal);

    Vector3 mPos{0.0f, 0.0f, 0.0f};
    bool mStarted = false;
};

class UIButtonRotation : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", UIButtonRotation, MorvaEngine::MonoBehaviour)
  public:
    using Vector3 = MorvaEngine::Vector3;
    using Quaternion = MorvaEngine::Quaternion;

    void Start();
    void OnEnable();
    void OnDisable();
    void OnPress(bool isPressed);
    void OnHover(bool isOver);
    void OnSelect(bool isSelected);

    managed::Ref<MorvaEngine::Transform> tweenTarget;
    Vector3 hover{0.0f, 0.0f, 0.0f};
    Vector3 pressed{0.0f, 0.0f, 0.0f};
    float duration = 0.2f;

  private:
    void Tween(Quaternion goal);

    Quaternion mRot{0.0f, 0.0f, 0.0f, 1.0f};
    bool mStarted = false;
};

class UIButtonScale : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", UIButtonScale, MorvaEngine::MonoBehaviour)
  public:
    using Vector3 = MorvaEngine::Vector3;

    void Start();
    void OnEnable();
    void OnDisable();
    void OnPress(bool isPressed);
    void OnHover(bool isOver);
    void OnSelect(bool isSelected);

    managed::Ref<MorvaEngine::Transform> tweenTarget;
    Vector3 hover{1.1f, 1.1f, 1.1f};
    Vector3 pressed{1.05f, 1.05f, 1.05f};
    float duration = 0.2f;

  private:
    void Tween(Vector3 goal);

    Vector3 mScale{1.0f, 1.0f, 1.0f};
    bool mStarted = false;
};

// Acts on a click even while disabled: the control it belongs to decides when clicks arrive.
class UIButtonActivate : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", UIButtonActivate, MorvaEngine::MonoBehaviour)
  public:
    void OnClick();

    managed::Ref<MorvaEngine::GameObject> target;
    bool state = true;
};

// UIButtonMessage/Trigger.
enum class UIButtonMessageTrigger : int32_t {
    OnClick = 0,
    OnMouseOver = 1,
    OnMouseOut = 2,
    OnPress = 3,
    OnRelease = 4,
    OnDoubleClick = 5
};
MORVA_ENUM_NAMED("", UIButtonMessageTrigger, "UIButtonMessage/Trigger", OnClick, OnMouseOver, OnMouseOut, OnPress,
                 OnRelease, OnDoubleClick)

class UIButtonMessage : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", UIButtonMessage, MorvaEngine::MonoBehaviour)
  public:
    using Trigger = UIButtonMessageTrigger;

    void Start();
    void OnEnable();
    void OnHover(bool isOver);
    void OnPress(bool isPressed);
    void OnSelect(bool isSelected);
    void OnClick();
    void OnDoubleClick();

    managed::Ref<MorvaEngine::GameObject> target;
    System::String* functionName = nullptr;
    Trigger trigger = Trigger::OnClick;
    bool includeChildren = false;

  private:
    void Send();

    bool mStarted = false;
};
