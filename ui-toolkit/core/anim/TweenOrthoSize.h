#pragma once
// TweenOrthoSize: the orthographic size of the object's camera.

#include "platform/managed/Ref.h"
#include "ui-toolkit/core/anim/UITweener.h"

namespace MorvaEngine {
class Camera;
}

class TweenOrthoSize : public UITweener {
    MORVA_CLASS("", TweenOrthoSize, UITweener)
  public:
    // The object's camera, looked up again once the cached one is destroyed.
    MorvaEngine::Camera* get_cachedCamera();
    float get_value();
    void set_value(float value);
    float get_orthoSize() { return get_value(); }
    void set_orthoSize(float value) { set_value(value); }

    void SetStartToCurrentValue() override { from = get_value(); }
    void SetEndToCurrentValue() override { to = get_value(); }

    static TweenOrthoSize* Begin(MorvaEngine::GameObject* go, float duration, float value);

    float from = 1.0f;
    float to = 1.0f;

  protected:
    void OnUpdate(float factor, bool isFinished) override;

  private:
    managed::Ref<MorvaEngine::Camera> mCam;
};
