#pragma once
// The transition curtain of screen changes. FadeManager makes the curtain object when a change starts;
// the object survives the level load, covers the screen by fading a black panel in or sliding a panel
// across, and is released to the resource manager once it has been lifted again. FadeController is the
// curtain prefab's component that runs the animations.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace System {
class Action;
}
class EventDelegateCallback;
namespace MorvaEngine {
class GameObject;
}

namespace Vantor::Menus::LoadingTips {
class LoadingTipsView;
}

namespace Vantor::Common::UI {

enum class FadeState : int32_t { Neutral = 0, FadeIn = 1, FadeOut = 2 };
MORVA_ENUM("Vantor.Common.UI", FadeState, Neutral, FadeIn, FadeOut)

class FadeController : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Common.UI", FadeController, MorvaEngine::MonoBehaviour)
  public:
    static constexpr float fadeOutSpeed = 0.2f;  // seconds of the cover
    static constexpr float fadeInSpeed = 0.2f;   // seconds of the lift
    static constexpr float slideSpeed = 0.4f;    // seconds of a slide

    managed::Ref<MorvaEngine::GameObject> fadePanel;   // the full-screen black panel
    managed::Ref<MorvaEngine::GameObject> slidePanel;  // the panel that slides across
    // Shown once the screen is covered, hidden as the curtain lifts.
    managed::Ref<Vantor::Menus::LoadingTips::LoadingTipsView> loadingTipsView;

    void FadeIn(System::Action* onComplete);
    void FadeOut(System::Action* onComplete);
    // Covers within 0.01 s.
    void FlashOut(System::Action* onComplete);
    void SlideIn(System::Action* onComplete);
    void SlideOut(System::Action* onComplete);

    // Half the screen's width in UI units for a screen 640 units high.
    static float SlideHalfWidth();

  private:
    void OnCompleteOut();
    void OnCompleteIn();
    void OnLevelWasLoaded(int32_t level);
    void OnComplete();
    void SetLoadingTipsActive(bool active);
    EventDelegateCallback* CompletionOf(void (FadeController::*handler)());

    managed::Ptr<System::Action> onComplete;
    int32_t animation_ = 0;  // the animation begun last
};

class FadeManager : public System::Object {
    MORVA_CLASS("Vantor.Common.UI", FadeManager, System::Object)
  public:
    static constexpr const char* FadePrefabPath = "Common/Fade";

    static FadeManager* get_Instance();

    // Covering the screen; each action runs once the curtain has covered it. A null action is allowed.
    void FadeOut(System::Action* onCompleteFadeOut);
    void SlideOut(System::Action* onCompleteSlideOut);
    void ShowImmediatedly(System::Action* onCompleteFadeOut);
    // Lifting it; the action runs once it is lifted, then the curtain is released.
    void FadeIn(System::Action* onCompleteFadeIn);
    void SlideIn(System::Action* onCompleteSlideIn);
    // Cover, then lift at once. While it runs the other operations keep its two actions.
    void FadeOutIn(System::Action* onCompleteFadeOut, System::Action* onCompleteFadeIn);
    // A screen change's cover (a slide or a fade), whose action loads the next level. Until it has covered and
    // that level has loaded, a lift can only come from the screen being left (its set-up ending late) and is
    // dropped: it would cancel the cover, and the next level would never load.
    void CoverForScreenChange(bool slide, System::Action* onCovered);
    // Releases the curtain at once, whatever it is doing.
    void Hide();

    bool get_HasFadeOut() const { return hasFadeOut; }
    // A screen change's cover is under way or its level is still to load: lifts are dropped.
    bool get_IsChangingScreen() const { return screenChange != ScreenChange::None; }
    // From the curtain: a level has loaded.
    void OnLevelLoaded();
    static bool get_HasFadeObject();
    // Diagnostics and tests: the live curtain.
    static MorvaEngine::GameObject* get_FadeObject();
    // Tests: a new manager and no curtain, as at start-up.
    static void ResetForTests();

  private:
    enum class ScreenChange : int32_t { None, Covering, Loading };

    // False when the curtain could not be made.
    bool LoadFadeObject();
    // A lift asked while a screen change has not reached its next level: said in the log, then dropped.
    bool DropsLateLift();
    void OnCompleteViewFadeOut();
    void OnCompleteViewFadeIn();
    void DestroyFadeObject();

    managed::Ref<FadeController> fade;
    managed::Ptr<System::Action> onCompleteFadeIn;
    managed::Ptr<System::Action> onCompleteFadeOut;
    bool isFadeOutIn = false;
    bool hasFadeOut = false;
    ScreenChange screenChange = ScreenChange::None;
};

}  // namespace Vantor::Common::UI
