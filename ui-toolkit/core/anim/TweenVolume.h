#pragma once
// TweenVolume: the volume of the object's audio source, which plays only while it is audible.

#include "platform/managed/Ref.h"
#include "ui-toolkit/core/anim/UITweener.h"

namespace MorvaEngine {
class AudioSource;
}

class TweenVolume : public UITweener {
    MORVA_CLASS("", TweenVolume, UITweener)
  public:
    // The object's audio source; without one the tween reports it and switches itself off.
    MorvaEngine::AudioSource* get_audioSource();
    // 0 (and writes go nowhere) without a source.
    float get_value();
    void set_value(float value);
    float get_volume() { return get_value(); }
    void set_volume(float value) { set_value(value); }

    void SetStartToCurrentValue() override { from = get_value(); }
    void SetEndToCurrentValue() override { to = get_value(); }

    // A duration of 0 or less ends at the first moving update, which notifies as usual.
    static TweenVolume* Begin(MorvaEngine::GameObject* go, float duration, float targetVolume);

    float from = 1.0f;
    float to = 1.0f;

  protected:
    void OnUpdate(float factor, bool isFinished) override;

  private:
    managed::Ref<MorvaEngine::AudioSource> mSource;
};
