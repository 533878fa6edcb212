#pragma once
// The theater's background: BackgroundView owns the picture, its black margin, the tint overlay and the
// screen's end-page button; AdjusterAsBackground scales a picture to cover the screen (pictures are made
// for a 576-pixel-high screen), zooms it about a fixed point and animates its alpha and zoom.

#include <cstdint>

#include "game/menus/character-theater/TheaterTypes.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "platform/tween/TweenEasing.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace MorvaEngine {
class Coroutine;
class GameObject;
class Texture;
class Texture2D;
}  // namespace MorvaEngine
namespace System {
class Action;
}
namespace System::Collections::Generic {
template <class T>
class List;
}
class UITexture;

namespace Vantor::Model {
class CharacterTheaterResourceManagerModel;
}

namespace Vantor::Menus::CharacterTheater {

class EndPageButtonView;
class FadableView;

class AdjusterAsBackground : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.CharacterTheater", AdjusterAsBackground, MorvaEngine::MonoBehaviour)
  public:
    using Coroutine = MorvaEngine::Coroutine;
    using EaseType = TweenKit::EaseType;
    static constexpr int32_t BackgroundTextureHeightConstant = 576;

    UITexture* get_Texture() const { return tex.Get(); }
    float get_Zoom() const { return zoom; }
    // Below 1.0 is refused with an error (the picture would no longer cover the screen).
    void set_Zoom(float value);

    void Awake();
    // Covers the screen, then zooms about the point half the screen height above the bottom.
    void Adjust();
    // Stretched over the screen, whatever the picture's aspect.
    void FitToScreen();
    // A null callback is the shared no-op.
    Coroutine* AlphaAnimation(EaseType easeType, System::Action* callback, float start, float end, float time);
    Coroutine* ZoomAnimation(EaseType easeType, System::Action* callback, float start, float end, float time);
    Coroutine* AlphaAndZoomAnimation(float zoomStart, float zoomEnd, EaseType zoomEaseType, float alphaStart,
                                     float alphaEnd, EaseType alphaEaseType, float time, System::Action* callback);

    // Tween callbacks, called by name.
    void OnUpdatedAlpha(float a);
    void OnCompletedAlpha(System::Action* callback);
    void OnUpdatedZoom(float z);
    void OnCompletedZoom(System::Action* callback);

    managed::Ref<UITexture> tex;
    float zoom = 1.0f;
    bool nowZoomAnimation = false;
    bool nowAlphaAnimation = false;

  private:
    managed::Enumerator AlphaAnimationImpl(EaseType easeType, System::Action* callback, float start, float end,
                                           float time);
    managed::Enumerator ZoomAnimationImpl(EaseType easeType, System::Action* callback, float start, float end,
                                          float time);
    managed::Enumerator AlphaAndZoomAnimationImpl(float zoomStart, float zoomEnd, EaseType zoomEaseType,
                                                  float alphaStart, float alphaEnd, EaseType alphaEaseType, float time,
                                                  System::Action* callback);
};

class BackgroundView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.CharacterTheater", BackgroundView, MorvaEngine::MonoBehaviour)
  public:
    using AdjusterList = System::Collections::Generic::List<AdjusterAsBackground*>;

    static BackgroundView* get_Instance() { return instance.Get(); }
    bool get_HasShownTexture() const { return hasShownTexture; }
    bool get_HasAppliedEffect() const { return currentEffect != BackgroundEffectType::Default; }
    AdjusterAsBackground* get_Adjuster() const { return image.Get(); }
    EndPageButtonView* get_EndPageButton() const { return endPageButton.Get(); }
    float get_Zoom() const;
    void set_Zoom(float value);

    void Awake();
    // The class's instance lets go of this view as it is destroyed, unless a newer view has taken its place.
    void OnDestroy();
    void Start();
    void Initialize();
    void SetTexture(MorvaEngine::Texture* texture);
    // The resource model's cached background for the id, stretched over the screen; the reserved transparent
    // background (id 1) counts as no picture shown.
    void FillTexture(Model::CharacterTheaterResourceManagerModel* resourceModel, int32_t backgroundId, bool margin);
    // Values outside the enumeration keep the overlay as it is (the effect is still recorded).
    void UseEffect(BackgroundEffectType effectType);
    void FadeOut();
    // A copy of the picture's template under the background, showing the current picture.
    AdjusterAsBackground* CreatePOV();
    AdjusterList* CreatePOV(int32_t count);

    managed::Ref<UITexture> margin;
    managed::Ref<AdjusterAsBackground> image;
    managed::Ref<UITexture> transparentEffect;
    managed::Ref<EndPageButtonView> endPageButton;
    managed::Ref<MorvaEngine::GameObject> povSource;
    managed::Ref<FadableView> fade;

  private:
    managed::Ref<MorvaEngine::Texture2D> sepiaTexture;
    managed::Ref<MorvaEngine::Texture2D> maskTexture;
    bool hasShownTexture = false;
    BackgroundEffectType currentEffect = BackgroundEffectType::Default;
    inline static managed::StaticRoot<BackgroundView> instance{};
};

}  // namespace Vantor::Menus::CharacterTheater
