// Audio clips and sources from managed code: each body resolves its wrapper (82 AudioSource, 83
// AudioClip) and calls the component's own operation.
#include "scripting-api/bindings/AudioBindings.h"

#include <cmath>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "scripting-api/audio/Audio.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/bindings/ScriptingBindings.h"
#include "scripting-api/bindings/ScriptingObjectDereference.h"
#include "scripting-api/object/GameObject.h"

namespace MorvaEngine {
namespace {

// Lets managed code drive audio sources and read clip lengths by resolving the wrapper and
// forwarding to the native object. The object a call is made on must resolve, or the call raises;
// a clip passed as an argument goes through ClipOrNull and may be missing. Values are mostly
// passed on as given, the exceptions being pitch, which must be finite, and the delay of Play,
// which is converted from samples to seconds. RegisterAudioBindings connects the bodies to their
// internal calls.
Morva::AudioSource& SourceOrThrow(AudioSource* self) {
    auto* source = static_cast<Morva::AudioSource*>(ScriptingWrapperToObject(self, Morva::AudioSource::kClassID));
    // The raise has to leave the function, because the next line dereferences the pointer.
    if (source == nullptr) RaiseNullExceptionObject(self);
    return *source;
}

// For calls made on a clip, where a missing native object is an error. Clips given as arguments
// use ClipOrNull instead.
Morva::AudioClip& ClipOrThrow(AudioClip* self) {
    auto* clip = static_cast<Morva::AudioClip*>(ScriptingWrapperToObject(self, Morva::AudioClip::kClassID));
    if (clip == nullptr) RaiseNullExceptionObject(self);
    return *clip;
}

// Leaves the meaning of a missing clip to the caller: AudioSource_set_clip passes the null on, and
// AudioSource_PlayOneShot does nothing.
Morva::AudioClip* ClipOrNull(AudioClip* clip) {
    return static_cast<Morva::AudioClip*>(ScriptingWrapperToObject(clip, Morva::AudioClip::kClassID));
}

// The samples of the deprecated Play argument count at this rate.
constexpr double kAudioBindingsLegacyDelayRate = 44100.0;

}  // namespace

float AudioClip_get_length(AudioClip* self) { return ClipOrThrow(self).GetLength(); }

float AudioSource_get_volume(AudioSource* self) { return SourceOrThrow(self).GetVolume(); }
// No range is applied here; the value reaches SetVolume as the script gave it.
void AudioSource_set_volume(AudioSource* self, float value) { SourceOrThrow(self).SetVolume(value); }
float AudioSource_get_pitch(AudioSource* self) { return SourceOrThrow(self).GetPitch(); }

void AudioSource_set_pitch(AudioSource* self, float value) {
    // Infinite and NaN pitches stop here with a warning and the source keeps the pitch it had.
    // Zero and negative values are finite and pass through.
    if (std::isinf(value) || std::isnan(value)) {
        // Looked up without raising, since the source only labels the warning. A non-finite pitch
        // on a wrapper without a native source therefore logs with ID 0, while a finite one raises
        // in SourceOrThrow below.
        auto* source = static_cast<Morva::AudioSource*>(ScriptingWrapperToObject(self, Morva::AudioSource::kClassID));
        ReportLogMessage(std::isinf(value) ? "Attempt to set pitch to infinite value from script ignored!"
                                           : "Attempt to set pitch to NaN value from script ignored!",
                         __LINE__, kLogModeWarning, source ? source->GetInstanceID() : 0);
        return;
    }
    SourceOrThrow(self).SetPitch(value);
}

AudioClip* AudioSource_get_clip(AudioSource* self) {
    return static_cast<AudioClip*>(GetScriptingWrapper(SourceOrThrow(self).GetAudioClip()));
}

// A null clip is handed on as null, so a script can clear the source's clip this way.
void AudioSource_set_clip(AudioSource* self, AudioClip* clip) { SourceOrThrow(self).SetAudioClip(ClipOrNull(clip)); }

void AudioSource_Play(AudioSource* self, uint64_t delay) {
    Morva::AudioSource& source = SourceOrThrow(self);
    // The warning does not stop the call: the delay is still honoured below.
    if (delay != 0)
        ReportLogMessage("Delayed playback via the optional argument of Play is deprecated. Use PlayDelayed instead!",
                         __LINE__, kLogModeWarning, source.GetInstanceID());
    // The delay is counted in samples at a fixed 44100 per second, whatever the clip's own rate,
    // and is passed as negative seconds. A delay of 22050 gives Play(-0.5) and 88200 gives
    // Play(-2.0). A delay of 0 gives -0.0, which compares equal to zero.
    source.Play(-(double(delay) / kAudioBindingsLegacyDelayRate));
}

void AudioSource_Stop(AudioSource* self) { SourceOrThrow(self).Stop(true); }
void AudioSource_INTERNAL_CALL_Pause(AudioSource* self) { SourceOrThrow(self).Pause(); }
int32_t AudioSource_get_isPlaying(AudioSource* self) { return SourceOrThrow(self).IsPlaying() ? 1 : 0; }

void AudioSource_PlayOneShot(AudioSource* self, AudioClip* clip, float volumeScale) {
    // Resolved before the clip is looked at, so a bad source raises even when the clip is null.
    // With a good source, a null clip plays nothing and reports nothing.
    Morva::AudioSource& source = SourceOrThrow(self);
    if (Morva::AudioClip* native = ClipOrNull(clip)) source.PlayOneShot(native, volumeScale);
}

// Any nonzero value from managed code counts as true.
void AudioSource_set_playOnAwake(AudioSource* self, int32_t value) { SourceOrThrow(self).SetPlayOnAwake(value != 0); }
void AudioSource_set_priority(AudioSource* self, int32_t value) { SourceOrThrow(self).SetPriority(value); }

AudioSource* Component_get_audio(Component* self) {
    auto* component = static_cast<Morva::Component*>(ScriptingWrapperToObject(self, Morva::Component::kClassID));
    if (component == nullptr) RaiseNullExceptionObject(self);
    // A component may have no game object. That gives null below, whereas a component wrapper
    // without its native object raises above.
    Morva::GameObject* go = component->GetGameObjectPtr();
    return go ? static_cast<AudioSource*>(GetScriptingWrapper(go->FindComponentOfClass(Morva::AudioSource::kClassID)))
              : nullptr;
}

// The same lookup as Component_get_audio without the step to the owner, since the wrapper already
// stands for the game object.
AudioSource* GameObject_get_audio(GameObject* self) {
    auto* go = static_cast<Morva::GameObject*>(ScriptingWrapperToObject(self, Morva::GameObject::kClassID));
    if (go == nullptr) RaiseNullExceptionObject(self);
    return static_cast<AudioSource*>(GetScriptingWrapper(go->FindComponentOfClass(Morva::AudioSource::kClassID)));
}

// These bodies have external linkage, so native code can also call them directly and gets the same
// exceptions as a script would.
void RegisterAudioBindings() {
    RegisterICall<ICall::AudioSource_get_volume>(&AudioSource_get_volume);
    RegisterICall<ICall::AudioSource_set_volume>(&AudioSource_set_volume);
    RegisterICall<ICall::AudioSource_get_pitch>(&AudioSource_get_pitch);
    RegisterICall<ICall::AudioSource_set_pitch>(&AudioSource_set_pitch);
    RegisterICall<ICall::AudioSource_get_clip>(&AudioSource_get_clip);
    RegisterICall<ICall::AudioSource_set_clip>(&AudioSource_set_clip);
    RegisterICall<ICall::AudioSource_Play>(&AudioSource_Play);
    RegisterICall<ICall::AudioSource_Stop>(&AudioSource_Stop);
    RegisterICall<ICall::AudioSource_INTERNAL_CALL_Pause>(&AudioSource_INTERNAL_CALL_Pause);
    RegisterICall<ICall::AudioSource_get_isPlaying>(&AudioSource_get_isPlaying);
    RegisterICall<ICall::AudioSource_PlayOneShot>(&AudioSource_PlayOneShot);
    RegisterICall<ICall::AudioSource_set_playOnAwake>(&AudioSource_set_playOnAwake);
    RegisterICall<ICall::AudioSource_set_priority>(&AudioSource_set_priority);
    RegisterICall<ICall::AudioClip_get_length>(&AudioClip_get_length);
    RegisterICall<ICall::Component_get_audio>(&Component_get_audio);
    RegisterICall<ICall::GameObject_get_audio>(&GameObject_get_audio);
}

}  // namespace MorvaEngine
