#pragma once
// TweenColor: the colour of the object's widget, else its sprite renderer, else its renderer's
// material, else its light (switched on while the colour is not black), else a widget among its children.

#include "platform/managed/Ref.h"
#include "scripting-api/math/ValueTypes.h"
#include "ui-toolkit/core/anim/UITweener.h"

namespace MorvaEngine {
class Light;
class Material;
class SpriteRenderer;
}  // namespace MorvaEngine
class UIWidget;

class TweenColor : public UITweener {
    MORVA_CLASS("", TweenColor, UITweener)
  public:
    using Color = MorvaEngine::Color;

    // The target's colour; black (and writes go nowhere) without a target.
    Color get_value();
    void set_value(Color value);
    Color get_color() { return get_value(); }
    void set_color(Color value) { set_value(value); }

    void SetStartToCurrentValue() override { from = get_value(); }
    void SetEndToCurrentValue() override { to = get_value(); }
    void SetCurrentValueToStart() { set_value(from); }
    void SetCurrentValueToEnd() { set_value(to); }

    static TweenColor* Begin(MorvaEngine::GameObject* go, float duration, Color color);

    Color from{1.0f, 1.0f, 1.0f, 1.0f};
    Color to{1.0f, 1.0f, 1.0f, 1.0f};

  protected:
    void OnUpdate(float factor, bool isFinished) override;

  private:
    // Looks once; a target destroyed later is not replaced.
    void Cache();

    bool mCached = false;
    managed::Ref<UIWidget> mWidget;
    managed::Ref<MorvaEngine::Material> mMat;
    managed::Ref<MorvaEngine::Light> mLight;
    managed::Ref<MorvaEngine::SpriteRenderer> mSr;
};
