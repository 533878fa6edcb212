#pragma once
// TweenScale: the local scale of the object's transform; with updateTable the table above it lays its
// children out again after each step.

#include "platform/managed/Ref.h"
#include "scripting-api/math/ValueTypes.h"
#include "ui-toolkit/core/anim/UITweener.h"

namespace MorvaEngine {
class Transform;
}  // namespace MorvaEngine
class UITable;

class TweenScale : public UITweener {
    MORVA_CLASS("", TweenScale, UITweener)
  public:
    using Vector3 = MorvaEngine::Vector3;

    MorvaEngine::Transform* get_cachedTransform();
    Vector3 get_value();
    void set_value(Vector3 value);
    Vector3 get_scale() { return get_value(); }
    void set_scale(Vector3 value) { set_value(value); }

    void SetStartToCurrentValue() override { from = get_value(); }
    void SetEndToCurrentValue() override { to = get_value(); }
    void SetCurrentValueToStart() { set_value(from); }
    void SetCurrentValueToEnd() { set_value(to); }

    static TweenScale* Begin(MorvaEngine::GameObject* go, float duration, Vector3 scale);

    Vector3 from{1.0f, 1.0f, 1.0f};
    Vector3 to{1.0f, 1.0f, 1.0f};
    bool updateTable = false;

  protected:
    void OnUpdate(float factor, bool isFinished) override;

  private:
    managed::Ref<UITable> mTable;
    managed::Ref<MorvaEngine::Transform> mTrans;
};
