#pragma once
// TweenTransform: the object's world position, world rotation and local scale from one transform's
// pose (or the object's own at its first step) to another's; optionally parented to the end transform
// when finished.

#include "platform/managed/Ref.h"
#include "scripting-api/math/ValueTypes.h"
#include "ui-toolkit/core/anim/UITweener.h"

namespace MorvaEngine {
class Transform;
}

class TweenTransform : public UITweener {
    MORVA_CLASS("", TweenTransform, UITweener)
  public:
    using Transform = MorvaEngine::Transform;

    static TweenTransform* Begin(MorvaEngine::GameObject* go, float duration, Transform* to);
    static TweenTransform* Begin(MorvaEngine::GameObject* go, float duration, Transform* from, Transform* to);

    managed::Ref<Transform> from;
    managed::Ref<Transform> to;
    bool parentWhenFinished = false;

  protected:
    void OnUpdate(float factor, bool isFinished) override;

  private:
    managed::Ref<Transform> mTrans;
    MorvaEngine::Vector3 mPos{0.0f, 0.0f, 0.0f};
    MorvaEngine::Quaternion mRot{0.0f, 0.0f, 0.0f, 1.0f};
    MorvaEngine::Vector3 mScale{1.0f, 1.0f, 1.0f};
};
