#pragma once
// The managed audio: the audio source component, the audio clip asset with its two script
// callbacks for generated sound, and the camera-device record.

#include <cstdint>

#include "platform/managed/Array.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/String.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/object/Object.h"

namespace MorvaEngine {

// Fills the array of samples it is given.
class PCMReaderCallback : public managed::DelegateOf<void(managed::Array<float>*)> {
    MORVA_CLASS_NAMED("MorvaEngine", PCMReaderCallback, "AudioClip/PCMReaderCallback", System::MulticastDelegate)
};
// Told the sample position playback moved to.
class PCMSetPositionCallback : public managed::DelegateOf<void(int32_t)> {
    MORVA_CLASS_NAMED("MorvaEngine", PCMSetPositionCallback, "AudioClip/PCMSetPositionCallback",
                      System::MulticastDelegate)
};

class AudioClip : public Object {
    MORVA_CLASS("MorvaEngine", AudioClip, Object)
  public:
    // Seconds.
    float get_length();
    // Entry points of a clip that makes its sound from script; each does nothing without its
    // callback. A thread the engine does not own is attached for the call (and the call skipped when
    // the bridge has no attach slot left).
    void InvokePCMReaderCallback_Internal(managed::Array<float>* data);
    void InvokePCMSetPositionCallback_Internal(int32_t position);

    PCMReaderCallback* m_PCMReaderCallback = nullptr;
    PCMSetPositionCallback* m_PCMSetPositionCallback = nullptr;
};

class AudioSource : public Behaviour {
    MORVA_CLASS("MorvaEngine", AudioSource, Behaviour)
  public:
    float get_volume();
    void set_volume(float value);
    // Infinite and NaN values are refused by the engine (a warning; the pitch stays).
    float get_pitch();
    void set_pitch(float value);
    AudioClip* get_clip();
    void set_clip(AudioClip* value);
    // The delay counts samples at 44100 per second; a non-zero delay is reported as deprecated.
    void Play(uint64_t delay);
    void Play() { Play(0); }
    void Stop();
    void Pause();
    bool get_isPlaying();
    // A null clip plays nothing.
    void PlayOneShot(AudioClip* clip, float volumeScale);
    void PlayOneShot(AudioClip* clip) { PlayOneShot(clip, 1.0f); }
    void set_playOnAwake(bool value);
    void set_priority(int32_t value);
};

// The component that hears sounds (one per scene is heard).
class AudioListener : public Behaviour {
    MORVA_MEMBERLESS_CLASS("MorvaEngine", AudioListener, Behaviour)
};

// A camera of the device; bit 0 of the flags means front-facing.
struct WebCamDevice {
    MORVA_VALUE_TYPE("MorvaEngine", WebCamDevice)
  public:
    System::String* m_Name;
    int32_t m_Flags;

    System::String* get_name() const { return m_Name; }
    bool get_isFrontFacing() const { return (m_Flags & 1) != 0; }
};

// The audio classes of the engine image, in base-first order.
void RegisterAudioApiClasses();

}  // namespace MorvaEngine
