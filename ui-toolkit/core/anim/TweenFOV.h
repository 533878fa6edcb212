#pragma once
// TweenFOV: the field of view of the object's camera.

#include "platform/managed/Ref.h"
#include "ui-toolkit/core/anim/UITweener.h"

namespace MorvaEngine {
class Camera;
}

class TweenFOV : public UITweener {
    MORVA_CLASS("", TweenFOV, UITweener)
  public:
    // The object's camera, looked up again once the cached one is destroyed.
    MorvaEngine::Camera* get_cachedCamera();
    float get_value();
    void set_value(float value);
    float get_fov() { return get_value(); }
    void set_fov(float value) { set_value(value); }

    void SetStartToCurrentValue() override { from = get_value(); }
    void SetEndToCurrentValue() override { to = get_value(); }
    void SetCurrentValueToStart() { set_value(from); }
    void SetCurrentValueToEnd() { set_value(to); }

    static TweenFOV* Begin(MorvaEngine::GameObject* go, float duration, float value);

    float from = 45.0f;
    float to = 45.0f;

  protected:
    void OnUpdate(float factor, bool isFinished) override;

  private:
    managed::Ref<MorvaEngine::Camera> mCam;
};
