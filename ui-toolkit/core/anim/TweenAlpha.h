#pragma once
// TweenAlpha: the alpha of the object's rectangle (widget or panel), else of its sprite renderer, else
// of its renderer's material, else of a rectangle among its children.

#include "platform/managed/Ref.h"
#include "ui-toolkit/core/anim/UITweener.h"

namespace MorvaEngine {
class Material;
class SpriteRenderer;
}  // namespace MorvaEngine
class UIRect;

class TweenAlpha : public UITweener {
    MORVA_CLASS("", TweenAlpha, UITweener)
  public:
    // The target's alpha; 1 (and writes go nowhere) without a target.
    float get_value();
    void set_value(float value);
    float get_alpha() { return get_value(); }
    void set_alpha(float value) { set_value(value); }

    void SetStartToCurrentValue() override { from = get_value(); }
    void SetEndToCurrentValue() override { to = get_value(); }

    static TweenAlpha* Begin(MorvaEngine::GameObject* go, float duration, float alpha);

    float from = 1.0f;
    float to = 1.0f;

  protected:
    void OnUpdate(float factor, bool isFinished) override;

  private:
    // Looks once; a target destroyed later is not replaced.
    void Cache();

    bool mCached = false;
    managed::Ref<UIRect> mRect;
    managed::Ref<MorvaEngine::Material> mMat;
    managed::Ref<MorvaEngine::SpriteRenderer> mSr;
};
