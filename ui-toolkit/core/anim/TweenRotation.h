#pragma once
// TweenRotation: the local rotation of the object's transform between two sets of Euler angles, each
// angle on its own (a turn of 270 degrees goes the long way) or along the shorter arc (quaternionLerp).

#include "platform/managed/Ref.h"
#include "scripting-api/math/ValueTypes.h"
#include "ui-toolkit/core/anim/UITweener.h"

namespace MorvaEngine {
class Transform;
}

class TweenRotation : public UITweener {
    MORVA_CLASS("", TweenRotation, UITweener)
  public:
    using Vector3 = MorvaEngine::Vector3;
    using Quaternion = MorvaEngine::Quaternion;

    MorvaEngine::Transform* get_cachedTransform();
    Quaternion get_value();
    void set_value(Quaternion value);
    Quaternion get_rotation() { return get_value(); }
    void set_rotation(Quaternion value) { set_value(value); }

    void SetStartToCurrentValue() override { from = get_value().get_eulerAngles(); }
    void SetEndToCurrentValue() override { to = get_value().get_eulerAngles(); }
    void SetCurrentValueToStart() { set_value(Quaternion::Euler(from)); }
    void SetCurrentValueToEnd() { set_value(Quaternion::Euler(to)); }

    static TweenRotation* Begin(MorvaEngine::GameObject* go, float duration, Quaternion rot);

    // Euler angles in degrees.
    Vector3 from{0.0f, 0.0f, 0.0f};
    Vector3 to{0.0f, 0.0f, 0.0f};
    bool quaternionLerp = false;

  protected:
    void OnUpdate(float factor, bool isFinished) override;

  private:
    managed::Ref<MorvaEngine::Transform> mTrans;
};
