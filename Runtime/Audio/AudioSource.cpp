/*
 * Plays a clip, or the output of a script filter, on one main channel, plus any number of
 * overlapping one-shot channels. Sound runs from the channel into the source's dry group, through
 * the wet group that carries the filters, and on to one of the manager's groups. Setters store a
 * value and push it to the live channels, and ApplyParameters repeats this for a new channel.
 * While playing, the source is registered with the manager, whose updates refresh position and
 * velocity and drop finished channels. Once the main channel and all one-shots are gone, the
 * filters are detached and the source leaves the manager.
 */
#include "Runtime/Audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioFilters.h"
#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Math/AnimationCurveTransfer.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Objects/ModuleInterfaces.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Player/PlayerModules.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Time/TimeManager.h"

MORVA_IMPLEMENT_OBJECT_CLASS(Morva::AudioSource)

namespace {

// Lets EstimateVelocity find a rigidbody by class number, without including a physics header.
constexpr int kSourceRigidbodyClassID = 54;
constexpr uint32_t kSourceSimpleEditorFlag = 2048;

inline float ClampSource(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

void LogSourceKitError(AudioKit::Result result, int instanceID) {
    if (result != AudioKit::kOK)
        ReportLogMessage(AudioKit::GetErrorString(result), __LINE__, kLogModeError, instanceID);
}

// One-shot records are tagged in the channel's user data by bit 0.
inline void* TagOneShot(Morva::AudioSource::OneShot* shot) {
    // A OneShot holds pointers and is therefore aligned to more than one byte, which leaves bit 0
    // of its address free. GetSourceFromChannel tests that bit and strips it before it uses the
    // pointer.
    return reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(shot) | 1u);
}

// The time is held within the first and last key, so the curve is not evaluated beyond its ends:
// with keys at 0 and 1, a time of 1.5 gives the value at 1. An empty curve gives 0.
float EvaluateCurveClamped(const AnimationCurve& curve, float t) {
    if (curve.GetKeyCount() == 0) return 0.0f;
    float first = 0, last = 0;
    curve.GetRange(first, last);
    return curve.Evaluate(ClampSource(t, first, last));
}

// A curve with one key is a constant, and Update3DAttributes reads that key's value directly, so
// it is held to 0..1 here. Curves with more keys are left alone. The key is written behind the
// curve's back, hence the cache has to be invalidated.
void ClampSingleKey(AnimationCurve& curve) {
    if (curve.GetKeyCount() != 1) return;
    Keyframe key = curve.GetKey(0);
    key.value = ClampSource(key.value, 0.0f, 1.0f);
    curve.GetKeysForWriting()[0] = key;
    curve.InvalidateCache();
}

// Runs when a component is added to the game object, so a filter added during playback joins the
// chain at once. Before the wet group exists, AssignFilterDSPs returns without doing anything.
void SourceDidAddComponent(Morva::Object* receiver, int, MessageData&) {
    static_cast<Morva::AudioSource*>(receiver)->AssignFilterDSPs();
}

}  // namespace

// The kit's 3D rolloff callback for every channel of every source.
float AudioSourceRolloffCallback(AudioKit::Channel channel, float distance) {
    // Depends on the channel's user data, which Play and PlayOneShot set. A channel that leads to
    // no source is silent.
    Morva::AudioSource* source = Morva::AudioSource::GetSourceFromChannel(channel);
    return source != nullptr ? source->GetRolloffGain(distance) : 0.0f;
}

Morva::AudioSource::AudioSource(MemoryLabel label, int creationMode) : Super(label, creationMode) {
    m_PanLevelCustomCurve.AddKey(Keyframe(0.0f, 1.0f));
    m_SpreadCustomCurve.AddKey(Keyframe(0.0f, 0.0f));
    // Without a manager there are no kit groups or channels to push values to.
    if (GetAudioManagerPtr() != nullptr) ApplyParameters();
}

Morva::AudioSource::~AudioSource() {
    ReleaseChannelGroups();
    m_Node.Unlink();
    m_ScheduledNode.Unlink();
    // The one-shot records are allocated by PlayOneShot and owned by this list.
    for (OneShot* shot : m_OneShots) delete shot;
    m_OneShots.clear();
}

void Morva::AudioSource::InitializeClass() {
    Morva::GameObject::RegisterMessageHandler(kClassID, kDidAddComponent, &SourceDidAddComponent, 0);
}

template <class TransferFunction>
void Morva::AudioSource::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    if constexpr (TransferFunction::kIsTypeTree) transfer.SetVersion(3);
    transfer.Transfer(m_AudioClip, "m_audioClip");
    // The clip is the one object reference transferred here, so a remapping pass has nothing left
    // to do after it.
    if constexpr (TransferFunction::kIsRemapping) return;
    transfer.Transfer(m_PlayOnAwake, "m_PlayOnAwake", kSourceSimpleEditorFlag);
    transfer.Align();
    transfer.Transfer(m_Volume, "m_Volume");
    transfer.Transfer(m_Pitch, "m_Pitch");
    transfer.Transfer(m_Loop, "Loop");
    transfer.Transfer(m_Mute, "Mute");
    transfer.Align();
    transfer.Transfer(m_Priority, "Priority");
    transfer.Transfer(m_DopplerLevel, "DopplerLevel");
    transfer.Transfer(m_MinDistance, "MinDistance");
    transfer.Transfer(m_MaxDistance, "MaxDistance");
    transfer.Transfer(m_Pan, "Pan2D");
    transfer.Transfer(m_RolloffMode, "rolloffMode");
    transfer.Transfer(m_BypassEffects, "BypassEffects");
    transfer.Transfer(m_BypassListenerEffects, "BypassListenerEffects");
    transfer.Transfer(m_BypassReverbZones, "BypassReverbZones");
    transfer.Align();
    transfer.Transfer(m_RolloffCustomCurve, "rolloffCustomCurve");
    transfer.Transfer(m_PanLevelCustomCurve, "panLevelCustomCurve");
    transfer.Transfer(m_SpreadCustomCurve, "spreadCustomCurve");
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(Morva::AudioSource)

Morva::AudioClip* Morva::AudioSource::GetAudioClip() const { return m_AudioClip.Get(); }

void Morva::AudioSource::SetAudioClip(Morva::AudioClip* clip) {
    int32_t id = clip ? clip->GetInstanceID() : 0;
    // Assigning the current clip again does not interrupt playback. A different clip, or null as
    // id 0, first stops the main channel and the one-shots too.
    if (id == m_AudioClip.GetInstanceID()) return;
    Stop(true);
    m_AudioClip.SetInstanceID(id);
}

// --- Consistency, reset, awake -------------------------------------------------------------------

void Morva::AudioSource::CheckConsistency() {
    Super::CheckConsistency();
    m_Volume = ClampSource(m_Volume, 0.0f, 1.0f);
    m_Priority = std::clamp(m_Priority, 0, 255);
    m_Pitch = ClampSource(m_Pitch, -3.0f, 3.0f);
    m_DopplerLevel = ClampSource(m_DopplerLevel, 0.0f, 5.0f);
    m_MinDistance = std::max(m_MinDistance, 0.0f);
    m_MaxDistance = std::max(m_MaxDistance, m_MinDistance + 0.000001f);
    // Empty curves get defaults: a rolloff falling from 1 to 0 over the normalised distance, full
    // 3D panning and no spread. Reset relies on this by clearing the curves and then calling here.
    if (m_RolloffCustomCurve.GetKeyCount() == 0) {
        m_RolloffCustomCurve.AddKey(Keyframe(0.0f, 1.0f));
        m_RolloffCustomCurve.AddKey(Keyframe(1.0f, 0.0f));
    }
    if (m_PanLevelCustomCurve.GetKeyCount() == 0) m_PanLevelCustomCurve.AddKey(Keyframe(0.0f, 1.0f));
    if (m_SpreadCustomCurve.GetKeyCount() == 0) m_SpreadCustomCurve.AddKey(Keyframe(0.0f, 0.0f));
    ClampSingleKey(m_RolloffCustomCurve);
    ClampSingleKey(m_PanLevelCustomCurve);
    ClampSingleKey(m_SpreadCustomCurve);
}

void Morva::AudioSource::Reset() {
    Super::Reset();
    m_PlayOnAwake = true;
    m_Volume = 1.0f;
    m_Pitch = 1.0f;
    m_Loop = false;
    m_Mute = false;
    m_Priority = 128;
    m_DopplerLevel = 1.0f;
    m_MinDistance = 1.0f;
    m_MaxDistance = 500.0f;
    m_Pan = 0.0f;
    m_RolloffMode = 0;
    m_BypassEffects = m_BypassListenerEffects = m_BypassReverbZones = false;
    for (AnimationCurve* curve : {&m_RolloffCustomCurve, &m_PanLevelCustomCurve, &m_SpreadCustomCurve}) {
        curve->GetKeysForWriting().clear();
        curve->InvalidateCache();
    }
    CheckConsistency();
}

void Morva::AudioSource::AwakeAfterLoad(int awakeMode) {
    Morva::GameObject* go = GetGameObjectPtr();
    const bool active = go != nullptr && go->IsActiveInHierarchy();
    if (active) AssignChannelGroups();
    ApplyParameters();
    // Sets the starting point for velocity estimates. Measured from an old position 10 units away,
    // the first estimate at a delta time of 0.02 would be 500 units per second and would be heard
    // as a Doppler jump.
    if ((awakeMode & (1 | 4 | 8)) != 0 && active && go->GetTransform() != nullptr)
        m_LastPosition = go->GetTransform()->GetPosition();
    Super::AwakeAfterLoad(awakeMode);
}

void Morva::AudioSource::Deactivate(int deactivateMode) {
    // Mode 1 leaves the source and its groups untouched. In other modes the groups are released,
    // and AssignChannelGroups makes new ones when they are next needed.
    if (deactivateMode == 1) return;
    Super::Deactivate(deactivateMode);
    ReleaseChannelGroups();
}

void Morva::AudioSource::AddToManager() {
    // Play makes the same enabled and active checks but logs a warning when they fail; testing
    // first keeps an inactive source quiet. IsPlaying prevents a restart of a source that already
    // sounds.
    if (m_PlayOnAwake && !IsPlaying() && GetEnabled()) {
        Morva::GameObject* go = GetGameObjectPtr();
        if (go != nullptr && go->IsActiveInHierarchy()) Play(0.0);
    }
}

// Stopping the one-shots too leaves the source silent, so RemoveFiltersIfSilent also takes it off
// the manager's lists.
void Morva::AudioSource::RemoveFromManager() { Stop(true); }

void Morva::AudioSource::Update() {
    // Mode 0 means undecided and is resolved from the game object on first use. Mode 2 then works
    // here and mode 1 in FixedUpdate, so a source is refreshed by only one of the two. Refreshing
    // in both would measure velocity over the wrong time step.
    if (m_VelocityUpdateMode == 0) m_VelocityUpdateMode = AudioManager::GetAutomaticUpdateMode(GetGameObjectPtr());
    if (m_VelocityUpdateMode == 2) UpdateSource();
}

void Morva::AudioSource::FixedUpdate() {
    if (m_VelocityUpdateMode == 0) m_VelocityUpdateMode = AudioManager::GetAutomaticUpdateMode(GetGameObjectPtr());
    if (m_VelocityUpdateMode == 1) UpdateSource();
}

// --- Setters -------------------------------------------------------------------------------------

#define MORVA_FOR_SOURCE_CHANNELS(body)                \
    do {                                               \
        if (m_Channel) {                               \
            AudioKit::Channel channel = m_Channel;     \
            const float scale = 1.0f;                  \
            (void)scale;                               \
            body;                                      \
        }                                              \
        for (OneShot * shot : m_OneShots) {            \
            AudioKit::Channel channel = shot->channel; \
            const float scale = shot->volumeScale;     \
            (void)scale;                               \
            body;                                      \
        }                                              \
    } while (0)

// The macro runs its body for the main channel with scale 1 and for each one-shot with that shot's
// own scale. With a volume of 0.5, a one-shot scaled by 0.4 plays at 0.2.
void Morva::AudioSource::SetVolume(float volume) {
    m_Volume = ClampSource(volume, 0.0f, 1.0f);
    MORVA_FOR_SOURCE_CHANNELS(channel.setVolume(m_Volume * scale));
}

// Infinite and NaN values are rejected and the old pitch stays. Other values are stored as given;
// the limit of -3 to 3 is applied in CheckConsistency.
void Morva::AudioSource::SetPitch(float pitch) {
    if (std::isinf(pitch)) {
        ReportLogMessage("Attempt to set pitch to infinite value in AudioSource::SetPitch ignored!", __LINE__,
                         kLogModeError, GetInstanceID());
        return;
    }
    if (std::isnan(pitch)) {
        ReportLogMessage("Attempt to set pitch to NaN value in AudioSource::SetPitch ignored!", __LINE__, kLogModeError,
                         GetInstanceID());
        return;
    }
    m_Pitch = pitch;
    // Pitch is a factor on the sound's default frequency, not on the channel's current one, so
    // repeated calls do not add up: pitch 1.5 on a 44100 Hz sound gives 66150 Hz each time.
    auto apply = [this](AudioKit::Channel channel) {
        AudioKit::Sound* sound = nullptr;
        float frequency = 0;
        if (channel.getCurrentSound(&sound) != AudioKit::kOK || sound == nullptr) return;
        if (sound->getDefaults(&frequency, nullptr) != AudioKit::kOK) return;
        channel.setFrequency(m_Pitch * frequency);
    };
    // A channel that plays a script filter has no clip and so no default frequency to scale.
    if (m_Channel && m_AudioClip.GetInstanceID() != 0) apply(m_Channel);
    for (OneShot* shot : m_OneShots) apply(shot->channel);
}

void Morva::AudioSource::SetPriority(int priority) {
    m_Priority = std::clamp(priority, 0, 255);
    MORVA_FOR_SOURCE_CHANNELS(channel.setPriority(m_Priority));
}

void Morva::AudioSource::SetDopplerLevel(float level) {
    m_DopplerLevel = ClampSource(level, 0.0f, 5.0f);
    MORVA_FOR_SOURCE_CHANNELS(channel.set3DDopplerLevel(m_DopplerLevel));
}

void Morva::AudioSource::SetMinDistance(float distance) {
    m_MinDistance = std::max(distance, 0.0f);
    MORVA_FOR_SOURCE_CHANNELS(channel.set3DMinMaxDistance(m_MinDistance, m_MaxDistance));
}

void Morva::AudioSource::SetMaxDistance(float distance) {
    m_MaxDistance = std::max(distance, m_MinDistance);
    MORVA_FOR_SOURCE_CHANNELS(channel.set3DMinMaxDistance(m_MinDistance, m_MaxDistance));
}

void Morva::AudioSource::SetPan(float pan) {
    m_Pan = ClampSource(pan, -1.0f, 1.0f);
    MORVA_FOR_SOURCE_CHANNELS(channel.setPan(m_Pan));
}

void Morva::AudioSource::SetLoop(bool loop) {
    m_Loop = loop;
    if (m_Channel) m_Channel.setMode(loop ? AudioKit::kLoopNormal : AudioKit::kLoopOff);
    // One-shots never loop, whatever the source's setting, or they would not end by themselves.
    for (OneShot* shot : m_OneShots) shot->channel.setMode(AudioKit::kLoopOff);
}

void Morva::AudioSource::SetMute(bool mute) {
    m_Mute = mute;
    MORVA_FOR_SOURCE_CHANNELS(channel.setMute(m_Mute));
}

void Morva::AudioSource::SetConeInsideAngle(float angle) {
    m_ConeInsideAngle = angle;
    MORVA_FOR_SOURCE_CHANNELS(channel.set3DConeSettings(m_ConeInsideAngle, m_ConeOutsideAngle, m_ConeOutsideVolume));
}
void Morva::AudioSource::SetConeOutsideAngle(float angle) {
    m_ConeOutsideAngle = angle;
    MORVA_FOR_SOURCE_CHANNELS(channel.set3DConeSettings(m_ConeInsideAngle, m_ConeOutsideAngle, m_ConeOutsideVolume));
}
void Morva::AudioSource::SetConeOutsideVolume(float volume) {
    m_ConeOutsideVolume = ClampSource(volume, 0.0f, 1.0f);
    MORVA_FOR_SOURCE_CHANNELS(channel.set3DConeSettings(m_ConeInsideAngle, m_ConeOutsideAngle, m_ConeOutsideVolume));
}
#undef MORVA_FOR_SOURCE_CHANNELS

// Pushes the stored settings through the setters, so clamping and one-shot scaling stay in one
// place. Play and PlayOneShot call it because a new channel does not yet know the source's values.
void Morva::AudioSource::ApplyParameters() {
    SetConeOutsideAngle(m_ConeOutsideAngle);
    SetConeInsideAngle(m_ConeInsideAngle);
    SetConeOutsideVolume(m_ConeOutsideVolume);
    AssignChannelGroups();
    SetDopplerLevel(m_DopplerLevel);
    SetPitch(m_Pitch);
    SetPriority(m_Priority);
    // The minimum goes first because SetMaxDistance raises the maximum to it: with 20 and 10
    // stored, the second call corrects the maximum to 20 and sends the pair again.
    SetMinDistance(m_MinDistance);
    SetMaxDistance(m_MaxDistance);
    SetPan(m_Pan);
    SetVolume(m_Volume);
    SetLoop(m_Loop);
    SetMute(m_Mute);
    Morva::AudioClip* clip = GetAudioClip();
    if (clip != nullptr && m_Channel) m_Channel.setMode(clip->Get3D() ? AudioKit::kMode3D : AudioKit::kMode2D);
}

// --- Routing -------------------------------------------------------------------------------------

void Morva::AudioSource::AssignChannelGroups() {
    // Can be called repeatedly: the two groups are created once, and later calls only connect them
    // again so that changed bypass and volume flags take effect. Until the manager has its system
    // and groups, nothing happens.
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->GetFMODSystem() == nullptr || manager->GetChannelGroup_FX_UseVolume() == nullptr)
        return;
    if (m_DryGroup == nullptr)
        LogSourceKitError(manager->GetFMODSystem()->createChannelGroup("Dry Group", &m_DryGroup), GetInstanceID());
    if (m_WetGroup == nullptr)
        LogSourceKitError(manager->GetFMODSystem()->createChannelGroup("Wet Group", &m_WetGroup), GetInstanceID());
    if (m_DryGroup == nullptr || m_WetGroup == nullptr) return;
    // Two flags select one of four manager groups. A source that follows the listener volume but
    // bypasses listener effects, for example, goes to NoFX_UseVolume.
    AudioKit::ChannelGroup* parent = m_IgnoreListenerVolume
                                         ? (m_BypassListenerEffects ? manager->GetChannelGroup_NoFX_IgnoreVolume()
                                                                    : manager->GetChannelGroup_FX_IgnoreVolume())
                                         : (m_BypassListenerEffects ? manager->GetChannelGroup_NoFX_UseVolume()
                                                                    : manager->GetChannelGroup_FX_UseVolume());
    // Filters sit on the wet group, so bypassing effects connects the dry group directly to the
    // parent and leaves the wet group out of the path.
    if (m_BypassEffects) {
        LogSourceKitError(parent->addGroup(m_DryGroup), GetInstanceID());
    } else {
        LogSourceKitError(m_WetGroup->addGroup(m_DryGroup), GetInstanceID());
        LogSourceKitError(parent->addGroup(m_WetGroup), GetInstanceID());
    }
    if (Morva::GameObject* go = GetGameObjectPtr()) {
        for (int i = 0; i < go->GetComponentCount(); ++i)
            if (AudioFilter* filter = dynamic_object_cast<AudioFilter>(go->GetComponentAtIndex(i)))
                if (AudioKit::DSP* dsp = filter->GetOrCreateDSP()) dsp->setActive(!m_BypassEffects);
    }
    AudioKit::ReverbChannelProperties reverb;
    // A bypassing source has its reverb level set to -10000, the bottom of the range
    // AudioReverbZone allows for room levels; 0 is the top.
    reverb.room = m_BypassReverbZones ? -10000 : 0;
    if (m_Channel) m_Channel.setReverbProperties(reverb);
    for (OneShot* shot : m_OneShots) shot->channel.setReverbProperties(reverb);
}

// Appends units in component order, which becomes the order of the filter chain and decides which
// unit Play may use as a generator. The create flag affects script filters only; with false, just
// the units they already have are returned, so tearing down does not build new ones.
bool Morva::AudioSource::GetFilterDSPs(std::vector<AudioKit::DSP*>& dsps, bool create) {
    Morva::GameObject* go = GetGameObjectPtr();
    if (go == nullptr) return false;
    for (int i = 0; i < go->GetComponentCount(); ++i) {
        Morva::Component* component = go->GetComponentAtIndex(i);
        AudioKit::DSP* dsp = nullptr;
        if (AudioFilter* filter = dynamic_object_cast<AudioFilter>(component)) {
            dsp = filter->GetOrCreateDSP();
        } else if (Morva::MonoBehaviour* behaviour = dynamic_object_cast<Morva::MonoBehaviour>(component)) {
            AudioCustomFilter* custom = GetScriptAudioFilter(behaviour, create);
            dsp = custom ? (create ? custom->GetOrCreateDSP() : custom->GetDSP()) : nullptr;
        }
        if (dsp != nullptr) dsps.push_back(dsp);
    }
    return !dsps.empty();
}

void Morva::AudioSource::AssignFilterDSPs() {
    if (m_WetGroup == nullptr) return;
    std::vector<AudioKit::DSP*> dsps;
    GetFilterDSPs(dsps, true);
    for (AudioKit::DSP* dsp : dsps) {
        // The generator plays as a channel of its own, and moving it into the wet group would pull
        // it out of that channel. The other units are removed before being added, so a repeated
        // call neither duplicates them nor keeps an outdated order.
        if (dsp == m_GeneratorDSP) continue;
        LogSourceKitError(dsp->remove(), GetInstanceID());
        LogSourceKitError(m_WetGroup->addDSP(dsp), GetInstanceID());
    }
}

void Morva::AudioSource::ReleaseChannelGroups() {
    if (m_DryGroup != nullptr) LogSourceKitError(m_DryGroup->release(), GetInstanceID());
    if (m_WetGroup != nullptr) LogSourceKitError(m_WetGroup->release(), GetInstanceID());
    // Null pointers tell AssignChannelGroups to create both groups again.
    m_DryGroup = m_WetGroup = nullptr;
}

// --- Play, pause, stop ---------------------------------------------------------------------------

void Morva::AudioSource::Play(double delay) {
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->IsAudioDisabled() || manager->GetFMODSystem() == nullptr) return;
    Morva::GameObject* go = GetGameObjectPtr();
    if (!GetEnabled() || go == nullptr || !go->IsActiveInHierarchy()) {
        ReportLogMessage("Can not play a disabled audio source", __LINE__, kLogModeWarning, GetInstanceID());
        return;
    }
    AssignChannelGroups();
    Morva::AudioClip* clip = GetAudioClip();
    // Tested before the current channel is touched, so a clip that is still loading does not cut
    // off what is playing.
    if (clip != nullptr && !clip->ReadyToPlay()) return;
    if (m_Channel) {
        m_Channel.setChannelGroup(m_DryGroup);
        bool paused = false;
        // A paused main channel is resumed from where it stood, with the current settings applied
        // again, and the delay argument is not used. A channel that is not paused is stopped below
        // and started anew.
        if (m_Channel.getPaused(&paused) == AudioKit::kOK && paused) {
            ApplyParameters();
            // While the manager is paused, the channel stays paused unless the source ignores that
            // pause. The same flag goes to AddAudioSource, so the manager knows which state the
            // source is in.
            const bool keepPaused = manager->GetPause() && !m_IgnoreListenerPause;
            m_Channel.setPaused(keepPaused);
            if (clip != nullptr) m_Channel.setMode(clip->Get3D() ? AudioKit::kMode3D : AudioKit::kMode2D);
            m_Paused = false;
            manager->AddAudioSource(this, keepPaused);
            return;
        }
        // One-shots keep sounding when the main channel is restarted.
        Stop(false);
    }
    if (!m_Channel) {
        if (clip != nullptr) {
            m_Channel = clip->CreateChannel(this);
        } else {
            // Without a clip, a script filter can act as the sound generator, but only if its unit
            // comes first in component order. A script filter followed by a low-pass plays through
            // the low-pass; with the low-pass first, no generator is found and the warning below
            // is logged.
            std::vector<AudioKit::DSP*> dsps;
            GetFilterDSPs(dsps, true);
            AudioCustomFilter* generator = nullptr;
            if (!dsps.empty() && go != nullptr) {
                for (int i = 0; i < go->GetComponentCount() && generator == nullptr; ++i) {
                    Morva::MonoBehaviour* behaviour =
                        dynamic_object_cast<Morva::MonoBehaviour>(go->GetComponentAtIndex(i));
                    AudioCustomFilter* custom = behaviour ? GetScriptAudioFilter(behaviour, false) : nullptr;
                    if (custom != nullptr && custom->GetDSP() == dsps.front()) generator = custom;
                }
            }
            if (generator != nullptr) {
                // Both records are needed by ReleaseGenerator, which detaches the unit and clears
                // the filter's playing source when the channel stops.
                generator->SetPlayingSource(this);
                m_GeneratorDSP = dsps.front();
                // The unit is taken out of any chain it is in before it is played, and playback
                // starts paused so that the set-up below comes first.
                m_GeneratorDSP->remove();
                AudioKit::Result result = manager->GetFMODSystem()->playDSP(-1, m_GeneratorDSP, true, &m_Channel);
                LogSourceKitError(result, GetInstanceID());
                if (m_Channel) m_Channel.setMode(AudioKit::kMode3D);
            } else if (!dsps.empty()) {
                ReportLogMessage(std::string("Only custom filters can be played. Please add a custom filter or an "
                                             "audioclip to the audiosource (") +
                                     (go ? go->GetName() : "") + ").",
                                 __LINE__, kLogModeWarning, GetInstanceID());
            }
        }
        if (!m_Channel) return;
    }
    m_Channel.setChannelGroup(m_DryGroup);
    AssignFilterDSPs();
    // The plain, untagged pointer marks this as the main channel; the rolloff callback finds the
    // source through it.
    m_Channel.setUserData(this);
    ApplyParameters();
    Update3DAttributes(m_Channel);
    m_Channel.setPosition(0, AudioKit::kTimeUnitPCM);
    // Position, settings and start time are all in place before setPaused below lets the channel
    // run; unpausing earlier could let sound out at the wrong place or time.
    manager->ScheduleSource(this, delay);
    m_Paused = false;
    const bool paused = manager->GetPause() && !m_IgnoreListenerPause;
    m_Channel.setPaused(paused);
    manager->AddAudioSource(this, paused);
}

void Morva::AudioSource::PlayOneShot(Morva::AudioClip* clip, float volumeScale) {
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->IsAudioDisabled() || manager->GetFMODSystem() == nullptr || clip == nullptr)
        return;
    Morva::GameObject* go = GetGameObjectPtr();
    if (!GetEnabled() || go == nullptr || !go->IsActiveInHierarchy()) {
        ReportLogMessage("Can not play a disabled audio source", __LINE__, kLogModeWarning, GetInstanceID());
        return;
    }
    AssignChannelGroups();
    // Each call gets its own record and channel, so shots overlap and the main channel is not
    // disturbed. The record is freed by Stop, RemoveChannel, UpdateSource or the destructor, or
    // right below if no channel was created.
    auto* shot = new OneShot{clip->CreateChannel(this), PPtr<Morva::AudioClip>(clip), volumeScale, this};
    AssignFilterDSPs();
    if (!shot->channel) {
        delete shot;
        return;
    }
    shot->channel.setUserData(TagOneShot(shot));
    if (m_DryGroup != nullptr) shot->channel.setChannelGroup(m_DryGroup);
    Vector3f p = go->GetTransform() ? go->GetTransform()->GetPosition() : Vector3f(0, 0, 0);
    // The shot starts with zero velocity, and so without Doppler shift, until UpdateSource
    // supplies an estimate.
    AudioKit::Vector position{p.x, p.y, p.z}, still{0, 0, 0};
    shot->channel.set3DAttributes(&position, &still);
    // The record must be in the list before ApplyParameters, as the setters reach one-shots only
    // through it. A source volume of 0.8 and a scale of 0.5 then give 0.4.
    m_OneShots.push_back(shot);
    ApplyParameters();
    const bool paused = manager->GetPause() && !m_IgnoreListenerPause;
    shot->channel.setPaused(paused);
    manager->AddAudioSource(this, paused);
}

// Affects the main channel only; one-shots are paused through PauseOneShots.
void Morva::AudioSource::Pause() {
    m_Paused = true;
    if (m_Channel) m_Channel.setPaused(true);
}

void Morva::AudioSource::ReleaseGenerator() {
    if (m_GeneratorDSP == nullptr) return;
    m_GeneratorDSP->remove();
    // Clears the link in every script filter that names this source, so none keeps pointing to a
    // source that no longer plays it.
    ForEachScriptAudioFilter(
        [](AudioCustomFilter& filter, void* self) {
            if (filter.GetPlayingSource() == self) filter.SetPlayingSource(nullptr);
        },
        this);
    m_GeneratorDSP = nullptr;
}

void Morva::AudioSource::StopMainChannel() {
    // The schedule flags belong to the channel being stopped. Left set, they would make
    // ShiftScheduledDelays change delays on the next channel.
    m_HasScheduledStartDelay = m_HasScheduledEndDelay = false;
    if (m_Channel) m_Channel.stop();
    m_Channel = AudioKit::Channel();
    ReleaseGenerator();
}

void Morva::AudioSource::RemoveFiltersIfSilent() {
    // The main channel and the one-shots share the filters on the wet group, so the filters stay
    // until both are gone. After Stop(false) with one shot still sounding, the source also stays
    // registered and keeps being updated.
    if (m_Channel || !m_OneShots.empty()) return;
    std::vector<AudioKit::DSP*> dsps;
    GetFilterDSPs(dsps, false);
    for (AudioKit::DSP* dsp : dsps) LogSourceKitError(dsp->remove(), GetInstanceID());
    if (AudioManager* manager = GetAudioManagerPtr()) manager->RemoveAudioSource(this);
}

void Morva::AudioSource::Stop(bool alsoOneShots) {
    StopMainChannel();
    if (alsoOneShots) {
        for (OneShot* shot : m_OneShots) {
            shot->channel.stop();
            delete shot;
        }
        m_OneShots.clear();
    }
    RemoveFiltersIfSilent();
}

bool Morva::AudioSource::IsPlaying() {
    if (!m_Channel) return false;
    bool paused = false;
    if (m_Channel.getPaused(&paused) != AudioKit::kOK) return false;
    // Without an explicit Pause, a valid channel counts as playing even if the manager's global
    // pause holds it. After Pause, the kit must report it as playing and not paused. One-shots are
    // not considered.
    if (!m_Paused) return true;
    bool playing = false;
    return m_Channel.isPlaying(&playing) == AudioKit::kOK && playing && !paused;
}

void Morva::AudioSource::PauseOneShots() {
    for (OneShot* shot : m_OneShots) shot->channel.setPaused(true);
}

void Morva::AudioSource::UpdateOneShotPause() {
    AudioManager* manager = GetAudioManagerPtr();
    // Follows only the manager's pause and the ignore flag; the source's own Pause has no
    // influence here.
    const bool paused = manager != nullptr && manager->GetPause() && !m_IgnoreListenerPause;
    for (OneShot* shot : m_OneShots) shot->channel.setPaused(paused);
}

void Morva::AudioSource::ShiftScheduledDelays(uint64_t ticks) {
    if (!m_Channel) return;
    for (int type : {int(AudioKit::kDelayDSPClockStart), int(AudioKit::kDelayDSPClockEnd)}) {
        // Only delays that were really scheduled are moved.
        if (type == AudioKit::kDelayDSPClockStart ? !m_HasScheduledStartDelay : !m_HasScheduledEndDelay) continue;
        unsigned hi = 0, lo = 0;
        m_Channel.getDelay(type, &hi, &lo);
        // The kit splits the 64-bit clock value into two halves, which are joined before adding so
        // that the carry is kept: high 0 and low 0xFFFFFFFF plus 2 ticks gives high 1 and low 1.
        uint64_t value = (uint64_t(hi) << 32 | lo) + ticks;
        m_Channel.setDelay(type, unsigned(value >> 32), unsigned(value & 0xFFFFFFFFu));
    }
}

void Morva::AudioSource::RemoveChannel(AudioKit::Channel channel) {
    // Handles a single channel, whether it is the main one or a one-shot. Erasing invalidates the
    // iterator, so the loop ends right after the match.
    if (channel == m_Channel) {
        StopMainChannel();
    } else {
        for (auto it = m_OneShots.begin(); it != m_OneShots.end(); ++it) {
            if ((*it)->channel == channel) {
                (*it)->channel.stop();
                delete *it;
                m_OneShots.erase(it);
                break;
            }
        }
    }
    RemoveFiltersIfSilent();
}

void Morva::AudioSource::Cleanup() {
    // Playback stops first so that no channel still uses the units and groups released afterwards.
    // Script filters are looked up with false, so none is created just to be cleaned up.
    Stop(true);
    if (Morva::GameObject* go = GetGameObjectPtr()) {
        for (int i = 0; i < go->GetComponentCount(); ++i) {
            Morva::Component* component = go->GetComponentAtIndex(i);
            if (AudioFilter* filter = dynamic_object_cast<AudioFilter>(component)) {
                filter->ReleaseDSP();
            } else if (Morva::MonoBehaviour* behaviour = dynamic_object_cast<Morva::MonoBehaviour>(component)) {
                if (AudioCustomFilter* custom = GetScriptAudioFilter(behaviour, false)) custom->Cleanup();
            }
        }
    }
    ReleaseChannelGroups();
}

// --- Per-frame work ------------------------------------------------------------------------------

float Morva::AudioSource::GetRolloffGain(float distance) const {
    const float minD = m_MinDistance, maxD = m_MaxDistance;
    float d = distance;
    float gain = 1.0f;
    switch (m_RolloffMode) {
        case 0: {
            AudioManager* manager = GetAudioManagerPtr();
            float scale = manager ? manager->GetRolloffScale() : 1.0f;
            // Only the part beyond the minimum distance is scaled. With minimum 1, distance 4 and
            // scale 1 the gain is 1/4; with scale 2 the distance becomes 1 + 2 * 3 = 7 and the
            // gain 1/7. Closer than the minimum the quotient exceeds 1 and is clamped at the end.
            if (d > minD && scale != 1.0f) d = minD + scale * (d - minD);
            gain = minD / std::max(d, 0.000001f);
            break;
        }
        case 1:
            // Linear fall: minimum 1, maximum 5 and distance 2 give 3/4. SetMaxDistance allows
            // equal distances, and the test avoids dividing by zero then.
            gain = maxD - minD > 0 ? (maxD - d) / (maxD - minD) : 1.0f;
            break;
        case 2:
            // The curve's time axis is distance divided by the maximum, so 1 stands for the
            // maximum distance.
            gain = maxD > 0 ? m_RolloffCustomCurve.Evaluate(d / maxD) : 1.0f;
            break;
        default:
            gain = 1.0f;
    }
    return ClampSource(gain, 0.0f, 1.0f);
}

Morva::AudioSource* Morva::AudioSource::GetSourceFromChannel(AudioKit::Channel channel) {
    void* data = nullptr;
    if (!channel || channel.getUserData(&data) != AudioKit::kOK || data == nullptr) return nullptr;
    uintptr_t bits = reinterpret_cast<uintptr_t>(data);
    // Bit 0 marks a one-shot record, which leads to its source; otherwise the data is the source
    // itself.
    if (bits & 1u) return reinterpret_cast<OneShot*>(bits & ~uintptr_t(1))->source;
    return static_cast<Morva::AudioSource*>(data);
}

Vector3f Morva::AudioSource::EstimateVelocity(const Vector3f& position) {
    Morva::GameObject* go = GetGameObjectPtr();
    if (go != nullptr) {
        // A run without the physics module falls back on the position difference below.
        if (Morva::Object* body = go->FindComponentOfClass(kSourceRigidbodyClassID)) {
            if (IPhysics* physics = GetIPhysics()) return physics->GetRigidbodyVelocity(body);
        }
    }
    TimeManager* time = GetTimeManagerPtr();
    // A move of 0.5 units at an inverse delta time of 50 gives 25 units per second. Without a time
    // manager the velocity is zero.
    return (position - m_LastPosition) * (time ? time->GetInverseDeltaTime() : 0.0f);
}

bool Morva::AudioSource::Update3DAttributes(AudioKit::Channel channel) {
    bool playing = false;
    // The playing state itself is not used; the call serves to detect a handle the kit no longer
    // knows. UpdateSource drops a one-shot when this method returns false.
    if (!channel || channel.isPlaying(&playing) == AudioKit::kErrInvalidHandle) return false;
    Morva::GameObject* go = GetGameObjectPtr();
    Morva::Transform* transform = go ? go->GetTransform() : nullptr;
    if (transform == nullptr) return false;
    const Vector3f p = transform->GetPosition();
    const Vector3f v = EstimateVelocity(p);
    AudioKit::Vector position{p.x, p.y, p.z}, velocity{v.x, v.y, v.z};
    channel.set3DAttributes(&position, &velocity);
    AudioManager* manager = GetAudioManagerPtr();
    AudioListener* listener = manager ? manager->GetAudioListener() : nullptr;
    if (listener != nullptr) {
        Morva::GameObject* lgo = listener->GetGameObjectPtr();
        Vector3f lp = lgo && lgo->GetTransform() ? lgo->GetTransform()->GetPosition() : Vector3f(0, 0, 0);
        const float d = Magnitude(p - lp);
        // Distance to the listener as a fraction of the maximum, the time axis of the curves
        // below: 50 of 500 gives 0.1. Without a listener, panning, spread and low-pass keep their
        // values.
        const float t = m_MaxDistance > 0 ? d / m_MaxDistance : 0.0f;
        float panLevel = m_PanLevelCustomCurve.GetKeyCount() == 1 ? m_PanLevelCustomCurve.GetKey(0).value
                                                                  : EvaluateCurveClamped(m_PanLevelCustomCurve, t);
        channel.set3DPanLevel(panLevel);
        if (m_AudioClip.GetInstanceID() != 0) {
            float spread = m_SpreadCustomCurve.GetKeyCount() == 1 ? m_SpreadCustomCurve.GetKey(0).value
                                                                  : EvaluateCurveClamped(m_SpreadCustomCurve, t);
            // The curve's 0..1 becomes degrees, so 0.25 spreads the sound over 90.
            channel.set3DSpread(spread * 360.0f);
        }
        if (go != nullptr) {
            if (auto* lowPass =
                    static_cast<AudioLowPassFilter*>(go->FindComponentOfClass(AudioLowPassFilter::kClassID))) {
                // Only a real curve drives the cutoff; with one key or none the component's own
                // value stays. Level 0 gives 22000, 0.5 gives 11005 and 1 gives 10.
                if (lowPass->m_LowpassLevelCustomCurve.GetKeyCount() > 1) {
                    float level = EvaluateCurveClamped(lowPass->m_LowpassLevelCustomCurve, t);
                    lowPass->m_CutoffFrequency = 22000.0f - 21990.0f * level;
                    lowPass->Update();
                }
            }
        }
    }
    return true;
}

void Morva::AudioSource::UpdateSource() {
    Morva::GameObject* go = GetGameObjectPtr();
    if (!GetEnabled() || go == nullptr || !go->IsActiveInHierarchy()) return;
    bool refreshed = false;
    for (auto it = m_OneShots.begin(); it != m_OneShots.end();) {
        OneShot* shot = *it;
        bool playing = false;
        if (shot->channel.isPlaying(&playing) == AudioKit::kOK && playing && Update3DAttributes(shot->channel)) {
            refreshed = true;
            ++it;
            continue;
        }
        // Reached when the shot has ended, its handle is invalid or there is no transform. The
        // record is freed and erase supplies the next iterator.
        shot->channel.stop();
        delete shot;
        it = m_OneShots.erase(it);
    }
    if (m_Channel) {
        bool paused = false;
        AudioKit::Result result = m_Channel.getPaused(&paused);
        // The kit has given up the channel, for instance after the clip ended, so the handle and
        // its schedule flags are dropped. A channel that is merely paused keeps its last
        // attributes.
        if (result == AudioKit::kErrInvalidHandle) {
            m_HasScheduledStartDelay = m_HasScheduledEndDelay = false;
            m_Channel = AudioKit::Channel();
        } else if (!paused && Update3DAttributes(m_Channel)) {
            refreshed = true;
        }
    }
    // Stored after all channels are done, because each of them measures velocity from the same
    // previous position. Storing it inside the loop would give every later channel a velocity of
    // zero.
    if (refreshed && go->GetTransform() != nullptr) m_LastPosition = go->GetTransform()->GetPosition();
}
