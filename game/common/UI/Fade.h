#pragma once
// Vantor.Common.UI.Fade: a stand-alone fade of a texture or sprite widget, its alpha driven frame by frame
// on the scaled frame time (the battles' own fades). A fade continues from the current value.

#include "game/common/UI/FadeManager.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

class UIBasicSprite;

namespace Vantor::Common::UI {

class Fade : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Common.UI", Fade, MorvaEngine::MonoBehaviour)
  public:
    void FadeIn(System::Action* callback, float time);
    void FadeOut(System::Action* callback, float time);
    void FadeIn(System::Action* callback) { FadeIn(callback, 1.0f); }
    void FadeOut(System::Action* callback) { FadeOut(callback, 1.0f); }
    void FadeIn(float time) { FadeIn(nullptr, time); }
    void FadeOut(float time) { FadeOut(nullptr, time); }
    void FadeIn() { FadeIn(nullptr, 1.0f); }
    void FadeOut() { FadeOut(nullptr, 1.0f); }
    // Shows the value at once (0 hides the object); a running fade goes on from it.
    void set_Opacity(float value);
    void Hide() { set_Opacity(0.0f); }
    bool get_HasStarted() const { return hasStarted; }
    UI::FadeState get_State() const { return fadeState; }

  private:
    void Awake();
    void Start();
    void Update();
    void SetImageAlpha(float value);
    void SetImageActive(bool active);

    managed::Ptr<System::Action> callback;
    UI::FadeState fadeState = UI::FadeState::Neutral;
    managed::Ref<UIBasicSprite> image;
    float fadeValue = 0.0f;
    float fadeTime = 1.0f;
    bool hasStarted = false;
};

}  // namespace Vantor::Common::UI
