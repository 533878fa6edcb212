#pragma once
// The native bodies of the audio internal calls (MorvaEngine.AudioClip, MorvaEngine.AudioSource and
// the audio accessors of Component and GameObject), registered by RegisterAudioBindings.

#include <cstdint>

namespace MorvaEngine {

class AudioClip;
class AudioSource;
class Component;
class GameObject;

float AudioClip_get_length(AudioClip* self);
float AudioSource_get_volume(AudioSource* self);
void AudioSource_set_volume(AudioSource* self, float value);
float AudioSource_get_pitch(AudioSource* self);
void AudioSource_set_pitch(AudioSource* self, float value);
AudioClip* AudioSource_get_clip(AudioSource* self);
void AudioSource_set_clip(AudioSource* self, AudioClip* clip);
void AudioSource_Play(AudioSource* self, uint64_t delay);
void AudioSource_Stop(AudioSource* self);
void AudioSource_INTERNAL_CALL_Pause(AudioSource* self);
int32_t AudioSource_get_isPlaying(AudioSource* self);
void AudioSource_PlayOneShot(AudioSource* self, AudioClip* clip, float volumeScale);
void AudioSource_set_playOnAwake(AudioSource* self, int32_t value);
void AudioSource_set_priority(AudioSource* self, int32_t value);

// "MorvaEngine.Component::get_audio" and "MorvaEngine.GameObject::get_audio": the wrapper of the
// object's AudioSource, null without one.
AudioSource* Component_get_audio(Component* self);
AudioSource* GameObject_get_audio(GameObject* self);

}  // namespace MorvaEngine
