#pragma once
// TweenPosition: the local (or world) position of the object's transform; an anchored rectangle moves
// with its anchors instead.

#include "platform/managed/Ref.h"
#include "scripting-api/math/ValueTypes.h"
#include "ui-toolkit/core/anim/UITweener.h"

namespace MorvaEngine {
class Transform;
}
class UIRect;

class TweenPosition : public UITweener {
    MORVA_CLASS("", TweenPosition, UITweener)
  public:
    using Vector3 = MorvaEngine::Vector3;

    void Awake();
    MorvaEngine::Transform* get_cachedTransform();
    Vector3 get_value();
    void set_value(Vector3 value);
    Vector3 get_position() { return get_value(); }
    void set_position(Vector3 value) { set_value(value); }

    void SetStartToCurrentValue() override { from = get_value(); }
    void SetEndToCurrentValue() override { to = get_value(); }
    void SetCurrentValueToStart() { set_value(from); }
    void SetCurrentValueToEnd() { set_value(to); }

    static TweenPosition* Begin(MorvaEngine::GameObject* go, float duration, Vector3 pos);
    // worldSpace is set before the start value is read.
    static TweenPosition* Begin(MorvaEngine::GameObject* go, float duration, Vector3 pos, bool worldSpace);

    Vector3 from{0.0f, 0.0f, 0.0f};
    Vector3 to{0.0f, 0.0f, 0.0f};
    bool worldSpace = false;

  protected:
    void OnUpdate(float factor, bool isFinished) override;

  private:
    managed::Ref<MorvaEngine::Transform> mTrans;
    managed::Ref<UIRect> mRect;
};
