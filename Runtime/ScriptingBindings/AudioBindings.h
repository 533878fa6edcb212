#pragma once
// The native bodies of the audio internal calls (MorvaEngine.AudioClip and MorvaEngine.AudioSource).
// They take the managed wrappers as engine-object wrappers; the managed classes are not written
// yet, so the calls stay pending in InternalCallManifest.cpp and RegisterAudioBindings registers
// nothing until they are (reaching one raises System.MissingMethodException).

#include <cstdint>

#include "Runtime/Mono/ScriptingRuntime.h"

namespace MorvaEngine {

float AudioClip_get_length(ScriptingObject* self);
float AudioSource_get_volume(ScriptingObject* self);
void AudioSource_set_volume(ScriptingObject* self, float value);
float AudioSource_get_pitch(ScriptingObject* self);
void AudioSource_set_pitch(ScriptingObject* self, float value);
ScriptingObject* AudioSource_get_clip(ScriptingObject* self);
void AudioSource_set_clip(ScriptingObject* self, ScriptingObject* clip);
void AudioSource_Play(ScriptingObject* self, uint64_t delay);
void AudioSource_Stop(ScriptingObject* self);
void AudioSource_INTERNAL_CALL_Pause(ScriptingObject* self);
int32_t AudioSource_get_isPlaying(ScriptingObject* self);
void AudioSource_PlayOneShot(ScriptingObject* self, ScriptingObject* clip, float volumeScale);
void AudioSource_set_playOnAwake(ScriptingObject* self, int32_t value);
void AudioSource_set_priority(ScriptingObject* self, int32_t value);

// "MorvaEngine.Component::get_audio" and "MorvaEngine.GameObject::get_audio": the wrapper of the
// object's AudioSource, null without one.
ScriptingObject* Component_get_audio(ScriptingObject* self);
ScriptingObject* GameObject_get_audio(ScriptingObject* self);

}  // namespace MorvaEngine
