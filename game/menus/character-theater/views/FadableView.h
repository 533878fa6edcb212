#pragma once
// Fading of theater views: FadableView fades its widget's alpha over one of five fixed durations, frame by
// frame; TwoStepFadableView fades a standing picture in through the tween library, its textures black until
// half way and then brightening to a grey level, so a character shows as a silhouette before its colours.

#include <cstdint>

#include "platform/managed/Enumerator.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace MorvaEngine {
class Coroutine;
}
namespace managed {
template <class T>
class Array;
}
class UITexture;
class UIWidget;

namespace Vantor::Menus::CharacterTheater {

enum class FadeSpeed : int32_t { Fast = 0, Normal = 1, Slow = 2, MoreSlow = 3, VerySlow = 4 };
MORVA_ENUM("Vantor.Menus.CharacterTheater", FadeSpeed, Fast, Normal, Slow, MoreSlow, VerySlow)

class FadableView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.CharacterTheater", FadableView, MorvaEngine::MonoBehaviour)
  public:
    using Coroutine = MorvaEngine::Coroutine;

    managed::Ref<UIWidget> widget;

    bool get_IsShown() const { return isShown; }
    void Awake();
    void Show();
    void Hide();
    // Each starts from the far end (FadeIn hides first, FadeOut shows first); the fade ends one frame after
    // its value reaches the end.
    Coroutine* FadeIn(FadeSpeed speed);
    Coroutine* FadeOut(FadeSpeed speed);
    // Seconds; 1.0 for any value outside the table.
    static float EnumToSpeed(FadeSpeed speed);

  private:
    managed::Enumerator FadeInImpl(float duration);
    managed::Enumerator FadeOutImpl(float duration);
    bool isShown = false;
};

class TwoStepFadableView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.CharacterTheater", TwoStepFadableView, MorvaEngine::MonoBehaviour)
  public:
    using Coroutine = MorvaEngine::Coroutine;

    managed::Array<UITexture*>* textures = nullptr;  // the pictures that take the step colour
    managed::Ref<UIWidget> widget;
    bool fading = false;

    bool get_IsShown() const { return isShown; }
    void Awake();
    void Show();
    void Hide();
    Coroutine* FadeIn(bool useStepColor, float time, float maxStepColor);
    Coroutine* FadeOut(float time);

    // Tween callbacks, called by name.
    void OnUpdatedAlpha(float x);
    void OnUpdatedTextureColor(float x);
    void OnCompletedFading();

  private:
    managed::Enumerator FadeInImpl(bool useStepColor, float time, float maxStepColor);
    managed::Enumerator FadeOutImpl(float time);
    bool isShown = false;
};

}  // namespace Vantor::Menus::CharacterTheater
