// Audio clips and sources from managed code: each body resolves its wrapper (82 AudioSource, 83
// AudioClip) and calls the component's own operation.
#include "Runtime/ScriptingBindings/AudioBindings.h"

#include <cmath>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/ScriptingBindings/ScriptingObjectDereference.h"

namespace MorvaEngine {
namespace {

::AudioSource& SourceOrThrow(ScriptingObject* self) {
    auto* source = static_cast<::AudioSource*>(ScriptingWrapperToObject(self, ::AudioSource::kClassID));
    // The raise has to leave the function, since the next line dereferences the pointer.
    if (source == nullptr) RaiseNullExceptionObject(self);
    return *source;
}

::AudioClip& ClipOrThrow(ScriptingObject* self) {
    auto* clip = static_cast<::AudioClip*>(ScriptingWrapperToObject(self, ::AudioClip::kClassID));
    if (clip == nullptr) RaiseNullExceptionObject(self);
    return *clip;
}

::AudioClip* ClipOrNull(ScriptingObject* clip) {
    // Does not raise: a null result is handed back, and the caller decides what having no clip
    // means.
    return static_cast<::AudioClip*>(ScriptingWrapperToObject(clip, ::AudioClip::kClassID));
}

// The samples of the deprecated Play argument count at this rate.
constexpr double kAudioBindingsLegacyDelayRate = 44100.0;

}  // namespace

float AudioClip_get_length(ScriptingObject* self) { return ClipOrThrow(self).GetLength(); }

float AudioSource_get_volume(ScriptingObject* self) { return SourceOrThrow(self).GetVolume(); }
// The value is passed on as it comes; unlike the pitch setter, nothing here filters infinite or
// NaN values.
void AudioSource_set_volume(ScriptingObject* self, float value) { SourceOrThrow(self).SetVolume(value); }
float AudioSource_get_pitch(ScriptingObject* self) { return SourceOrThrow(self).GetPitch(); }

void AudioSource_set_pitch(ScriptingObject* self, float value) {
    // Tested before the source is resolved by the raising helper. A bad value on a wrapper without
    // a native source therefore only logs a warning, with instance ID 0, and raises nothing. In
    // every case the source keeps its old pitch.
    if (std::isinf(value) || std::isnan(value)) {
        auto* source = static_cast<::AudioSource*>(ScriptingWrapperToObject(self, ::AudioSource::kClassID));
        ReportLogMessage(std::isinf(value) ? "Attempt to set pitch to infinite value from script ignored!"
                                           : "Attempt to set pitch to NaN value from script ignored!",
                         __LINE__, kLogModeWarning, source ? source->GetInstanceID() : 0);
        return;
    }
    SourceOrThrow(self).SetPitch(value);
}

ScriptingObject* AudioSource_get_clip(ScriptingObject* self) {
    return GetScriptingWrapper(SourceOrThrow(self).GetAudioClip());
}

void AudioSource_set_clip(ScriptingObject* self, ScriptingObject* clip) {
    // A null clip is accepted and reaches SetAudioClip as null; only a null source raises.
    SourceOrThrow(self).SetAudioClip(ClipOrNull(clip));
}

void AudioSource_Play(ScriptingObject* self, uint64_t delay) {
    ::AudioSource& source = SourceOrThrow(self);
    // The warning does not stop playback: the delay is still honoured below.
    if (delay != 0)
        ReportLogMessage("Delayed playback via the optional argument of Play is deprecated. Use PlayDelayed instead!",
                         __LINE__, kLogModeWarning, source.GetInstanceID());
    // Turns the delay from samples into seconds and passes it negated. A delay of 22050 gives
    // 22050 / 44100 = 0.5, so Play receives -0.5; a delay of 0 gives a zero. The rate is fixed and
    // does not depend on the clip's own frequency.
    source.Play(-(double(delay) / kAudioBindingsLegacyDelayRate));
}

void AudioSource_Stop(ScriptingObject* self) { SourceOrThrow(self).Stop(true); }
void AudioSource_INTERNAL_CALL_Pause(ScriptingObject* self) { SourceOrThrow(self).Pause(); }
// Booleans cross to managed code as 32-bit integers, so the answer is spelled out as 1 or 0.
int32_t AudioSource_get_isPlaying(ScriptingObject* self) { return SourceOrThrow(self).IsPlaying() ? 1 : 0; }

void AudioSource_PlayOneShot(ScriptingObject* self, ScriptingObject* clip, float volumeScale) {
    ::AudioSource& source = SourceOrThrow(self);
    // The source is resolved first, so a null source raises whatever the clip is. A null clip then
    // plays nothing, with no message from here.
    if (::AudioClip* native = ClipOrNull(clip)) source.PlayOneShot(native, volumeScale);
}

void AudioSource_set_playOnAwake(ScriptingObject* self, int32_t value) {
    // Any nonzero value counts as true, so 2 works like 1.
    SourceOrThrow(self).SetPlayOnAwake(value != 0);
}
void AudioSource_set_priority(ScriptingObject* self, int32_t value) { SourceOrThrow(self).SetPriority(value); }

ScriptingObject* Component_get_audio(ScriptingObject* self) {
    // Resolved by the component base class, so the call works from the wrapper of any kind of
    // component, not just an audio source.
    auto* component = static_cast<Morva::Component*>(ScriptingWrapperToObject(self, Morva::Component::kClassID));
    if (component == nullptr) RaiseNullExceptionObject(self);
    // A component may have no game object. That answers null, whereas a wrapper without a native
    // component raises.
    Morva::GameObject* go = component->GetGameObjectPtr();
    return go ? GetScriptingWrapper(go->FindComponentOfClass(::AudioSource::kClassID)) : nullptr;
}

ScriptingObject* GameObject_get_audio(ScriptingObject* self) {
    // The wrapper is the game object itself here, so a single null check is enough before the
    // search.
    auto* go = static_cast<Morva::GameObject*>(ScriptingWrapperToObject(self, Morva::GameObject::kClassID));
    if (go == nullptr) RaiseNullExceptionObject(self);
    return GetScriptingWrapper(go->FindComponentOfClass(::AudioSource::kClassID));
}

}  // namespace MorvaEngine
