#pragma once
// Vantor.Utils.TransitionUtils: the named show and hide animations of screens and popups. Each call
// starts one or two tweens of the tween library on the object and returns at once; progress and the end
// reach the caller as messages to named methods (the tween library's message contract: every component
// of the receiver with that method, none is no error). Fixed durations, delays, scales and curves are the
// look of the game's screens.

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
class GameObject;
}
class EventDelegateCallback;

namespace Vantor::Utils {

class TransitionUtils : public System::Object {
    MORVA_CLASS("Vantor.Utils", TransitionUtils, System::Object)
  public:
    using GameObject = MorvaEngine::GameObject;
    using Vector3 = MorvaEngine::Vector3;

    static float PopupScaleDelayTime;  // 0.2 s: delay of the popup fade-ins, PopupScaleIn and Move
    static float PopupScaleTime;       // 0.1 s: the popup fades and scales

    static void ScaleIn(GameObject* target, Vector3 toScale, float time, System::String* onComplete);
    static void ScaleOut(GameObject* target, Vector3 toScale, float time, System::String* onComplete);
    // The caller sets the starting state first; the start message's float is the scale to start from.
    static void LargePopupFadeIn(GameObject* target, System::String* onStart, System::String* onUpdate,
                                 System::String* onComplete);
    static void LargePopupFadeOut(GameObject* target, System::String* onUpdate, System::String* onComplete);
    static void MediumPopupFadeIn(GameObject* target, System::String* onStart, System::String* onUpdate,
                                  System::String* onComplete);
    static void MediumPopupFadeOut(GameObject* target, System::String* onUpdate, System::String* onComplete);
    static void SmallPopupFadeIn(GameObject* target, System::String* onStart, System::String* onComplete,
                                 GameObject* completeTarget);
    static void SmallPopupFadeOut(GameObject* target, System::String* onUpdate, System::String* onComplete,
                                  GameObject* completeTarget);
    static void PopupScaleIn(GameObject* target, Vector3 toScale, System::String* onComplete,
                             GameObject* completeTarget);
    static void PopupScaleOut(GameObject* target, Vector3 toScale, System::String* onComplete,
                              GameObject* completeTarget);
    // A null or destroyed completeTarget: the moved object receives the completion.
    static void Move(GameObject* target, Vector3 toPos, float time, System::String* onCompete,
                     GameObject* completeTarget);
    static void MoveIn(GameObject* target, Vector3 toPos, float time, System::String* onCompete,
                       GameObject* completeTarget);
    static void MoveOut(GameObject* target, Vector3 toPos, float time, System::String* onCompete,
                        GameObject* completeTarget);
    static void QuestProgressPanelFadeIn(GameObject* target, Vector3 toPos);
    static void QuestProgressPanelFadeOut(GameObject* target, Vector3 toPos, System::String* onUpdate,
                                          GameObject* updateTarget);
    // From nothing, bouncing up to full size.
    static void LevelUpFrameIn(GameObject* target, float time, System::String* onComplete);
    // Dropped from five times its size while rotTarget tilts 30 degrees one way or the other.
    static void StampFrameIn(GameObject* target, GameObject* rotTarget, float time, GameObject* completeTarget,
                             System::String* onCompete);
    // The toolkit's tweens (on real time): one full turn about the vertical axis back to rest, a fade in from
    // 0, out from 1, or to a given alpha from the current one. onComplete, when given, becomes the finished
    // list of the tween begun last; with time 0 the end is set at once and it is never called.
    static void RotateThumbnail(GameObject* target, float time, EventDelegateCallback* onComplete);
    static void AlphaIn(GameObject* target, float time, EventDelegateCallback* onComplete);
    static void AlphaOut(GameObject* target, float time, EventDelegateCallback* onComplete);
    static void AlphaTo(GameObject* target, float alphaTo, float time, EventDelegateCallback* onComplete);
    // 1 - 4 (rate - 0.5)^2: 0 at 0 and 1, 1 at 0.5.
    static float Jump(float rate);

  private:
    static float questProgressPanelFadeTime;       // 0.1 s
    static float questProgressPanelFadeDelayTime;  // 0.25 s
};

}  // namespace Vantor::Utils
