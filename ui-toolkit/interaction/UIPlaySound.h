#pragma once
// Event sounds. UIPlaySound plays its clip once on the event its trigger names, through the toolkit's
// one-shot sound at the global sound volume; hover and press triggers ignore repeats of the same state,
// and a disabled button on the object silences its pointer sounds. UISoundVolume keeps the global sound
// volume on a slider.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace MorvaEngine {
class AudioClip;
}

// UIPlaySound/Trigger.
enum class UIPlaySoundTrigger : int32_t {
    OnClick = 0,
    OnMouseOver = 1,
    OnMouseOut = 2,
    OnPress = 3,
    OnRelease = 4,
    Custom = 5,
    OnEnable = 6,
    OnDisable = 7
};
MORVA_ENUM_NAMED("", UIPlaySoundTrigger, "UIPlaySound/Trigger", OnClick, OnMouseOver, OnMouseOut, OnPress, OnRelease,
                 Custom, OnEnable, OnDisable)

class UIPlaySound : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", UIPlaySound, MorvaEngine::MonoBehaviour)
  public:
    using Trigger = UIPlaySoundTrigger;

    void OnEnable();
    void OnDisable();
    void OnHover(bool isOver);
    void OnPress(bool isPressed);
    void OnClick();
    void OnSelect(bool isSelected);
    void Play();

    managed::Ref<MorvaEngine::AudioClip> audioClip;
    Trigger trigger = Trigger::OnClick;
    float volume = 1.0f;
    float pitch = 1.0f;

  private:
    bool get_canPlay();

    bool mIsOver = false;
};

class UISoundVolume : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", UISoundVolume, MorvaEngine::MonoBehaviour)
  public:
    void Awake();
    void OnChange();
};
