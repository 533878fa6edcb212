#pragma once
// Internal calls of the audio components: MorvaEngine.AudioSource, MorvaEngine.AudioClip and the
// audio source accessors of GameObject and Component.

#include <cstdint>

namespace MorvaEngine {
class AudioClip;
class AudioSource;
class Component;
class GameObject;
}  // namespace MorvaEngine

#define MORVA_INTERNAL_CALLS_AUDIO(X)                                                                                  \
    X(AudioSource_get_volume, "MorvaEngine.AudioSource::get_volume()", Bound, float(MorvaEngine::AudioSource*))        \
    X(AudioSource_set_volume, "MorvaEngine.AudioSource::set_volume(System.Single)", Bound,                             \
      void(MorvaEngine::AudioSource*, float))                                                                          \
    X(AudioSource_get_pitch, "MorvaEngine.AudioSource::get_pitch()", Bound, float(MorvaEngine::AudioSource*))          \
    X(AudioSource_set_pitch, "MorvaEngine.AudioSource::set_pitch(System.Single)", Bound,                               \
      void(MorvaEngine::AudioSource*, float))                                                                          \
    X(AudioSource_get_clip, "MorvaEngine.AudioSource::get_clip()", Bound,                                              \
      MorvaEngine::AudioClip*(MorvaEngine::AudioSource*))                                                              \
    X(AudioSource_set_clip, "MorvaEngine.AudioSource::set_clip(MorvaEngine.AudioClip)", Bound,                         \
      void(MorvaEngine::AudioSource*, MorvaEngine::AudioClip*))                                                        \
    X(AudioSource_Play, "MorvaEngine.AudioSource::Play(System.UInt64)", Bound,                                         \
      void(MorvaEngine::AudioSource*, uint64_t))                                                                       \
    X(AudioSource_Stop, "MorvaEngine.AudioSource::Stop()", Bound, void(MorvaEngine::AudioSource*))                     \
    X(AudioSource_INTERNAL_CALL_Pause, "MorvaEngine.AudioSource::INTERNAL_CALL_Pause(MorvaEngine.AudioSource)", Bound, \
      void(MorvaEngine::AudioSource*))                                                                                 \
    X(AudioSource_get_isPlaying, "MorvaEngine.AudioSource::get_isPlaying()", Bound,                                    \
      int32_t(MorvaEngine::AudioSource*))                                                                              \
    X(AudioSource_PlayOneShot, "MorvaEngine.AudioSource::PlayOneShot(MorvaEngine.AudioClip,System.Single)", Bound,     \
      void(MorvaEngine::AudioSource*, MorvaEngine::AudioClip*, float))                                                 \
    X(AudioSource_set_playOnAwake, "MorvaEngine.AudioSource::set_playOnAwake(System.Boolean)", Bound,                  \
      void(MorvaEngine::AudioSource*, int32_t))                                                                        \
    X(AudioSource_set_priority, "MorvaEngine.AudioSource::set_priority(System.Int32)", Bound,                          \
      void(MorvaEngine::AudioSource*, int32_t))                                                                        \
    X(AudioClip_get_length, "MorvaEngine.AudioClip::get_length()", Bound, float(MorvaEngine::AudioClip*))              \
    X(Component_get_audio, "MorvaEngine.Component::get_audio()", Bound,                                                \
      MorvaEngine::AudioSource*(MorvaEngine::Component*))                                                              \
    X(GameObject_get_audio, "MorvaEngine.GameObject::get_audio()", Bound,                                              \
      MorvaEngine::AudioSource*(MorvaEngine::GameObject*))
