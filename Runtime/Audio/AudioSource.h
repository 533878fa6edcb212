/*
 * Holds the settings and live playback state of one sound component: a main channel for its own
 * clip, a list of one-shots, two channel groups and an optional generator unit. Play works on the
 * main channel, while PlayOneShot adds a list entry that runs on independently of it. A start time
 * passed to Play is put on the channel in the manager's next update, so code that reads the
 * channel's delay must let a frame pass first. Entries of finished one-shots leave the list as the
 * source updates.
 */
#pragma once
// AudioSource (class 82): plays its clip on a main kit channel and any number of one-shot channels,
// in 2D or 3D, with the engine's rolloff, distance-driven pan level and spread, Doppler, and the
// game object's filters routed through its own dry and wet channel groups.

#include <vector>

#include "Runtime/Audio/AudioBehaviours.h"
#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "platform/audio/AudioKit.h"

namespace Morva {
class AudioClip;
}
// Declared outside Morva because the manager is a global class; the qualified friend declaration
// in the source needs this name to be known already.
class AudioManager;

namespace Morva {
class AudioSource : public AudioBehaviour {
    MORVA_DECLARE_OBJECT_CLASS(AudioSource, 82)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef AudioBehaviour Super;
    ~AudioSource() override;
    void AwakeAfterLoad(int awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;
    void Deactivate(int deactivateMode) override;
    void Update() override;
    void FixedUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // Each one-shot has its own clip reference, apart from m_AudioClip. volumeScale multiplies the
    // source's volume: at volume 0.5, a scale of 0.5 plays at 0.25.
    struct OneShot {
        AudioKit::Channel channel;
        PPtr<AudioClip> clip;
        float volumeScale;
        AudioSource* source;
    };

    // Setters push to the main channel, then every one-shot channel.
    void SetVolume(float volume);
    // NaN and infinity are refused with a logged message and the former pitch stays in force.
    void SetPitch(float pitch);
    void SetPriority(int priority);
    void SetDopplerLevel(float level);
    void SetMinDistance(float distance);
    void SetMaxDistance(float distance);
    void SetPan(float pan);
    void SetLoop(bool loop);
    void SetMute(bool mute);
    void SetConeInsideAngle(float angle);
    void SetConeOutsideAngle(float angle);
    void SetConeOutsideVolume(float volume);
    void SetPlayOnAwake(bool playOnAwake) { m_PlayOnAwake = playOnAwake; }
    // This setter and the bypass setters below only store their field; unlike the setters above,
    // they push nothing to a channel here.
    void SetRolloffMode(int mode) { m_RolloffMode = mode; }
    void SetBypassEffects(bool bypass) { m_BypassEffects = bypass; }
    void SetBypassListenerEffects(bool bypass) { m_BypassListenerEffects = bypass; }
    void SetBypassReverbZones(bool bypass) { m_BypassReverbZones = bypass; }
    float GetVolume() const { return m_Volume; }
    float GetPitch() const { return m_Pitch; }
    int GetPriority() const { return m_Priority; }
    float GetMinDistance() const { return m_MinDistance; }
    float GetMaxDistance() const { return m_MaxDistance; }
    int GetRolloffMode() const { return m_RolloffMode; }
    bool GetPlayOnAwake() const { return m_PlayOnAwake; }
    // The curve getters hand out the live curve, so keys can be edited in place. Call
    // CheckConsistency afterwards: it limits pan level keys and refills an emptied rolloff curve.
    AnimationCurve& GetRolloffCurve() { return m_RolloffCustomCurve; }
    AnimationCurve& GetPanLevelCurve() { return m_PanLevelCustomCurve; }
    AnimationCurve& GetSpreadCurve() { return m_SpreadCustomCurve; }
    AudioClip* GetAudioClip() const;
    int GetAudioClipInstanceID() const { return m_AudioClip.GetInstanceID(); }
    void SetAudioClip(AudioClip* clip);

    // Zero starts without a delay, a negative value means that many seconds after the next
    // scheduling step, and a positive value is an absolute time on the manager's time line.
    void Play(double delay = 0.0);
    void PlayOneShot(AudioClip* clip, float volumeScale);
    // Leaves the one-shots playing. A later Play resumes the same channel, whereas Play on a
    // source that is already playing restarts it on a new one.
    void Pause();
    void Stop(bool alsoOneShots);
    bool IsPlaying();
    bool IsPausedByScript() const { return m_Paused; }
    bool GetIgnoreListenerPause() const { return m_IgnoreListenerPause; }

    void ApplyParameters();
    void AssignChannelGroups();
    bool GetFilterDSPs(std::vector<AudioKit::DSP*>& dsps, bool create);
    void AssignFilterDSPs();
    void ReleaseChannelGroups();
    void UpdateSource();
    bool Update3DAttributes(AudioKit::Channel channel);
    void RemoveChannel(AudioKit::Channel channel);
    void PauseOneShots();
    void UpdateOneShotPause();
    void ShiftScheduledDelays(uint64_t ticks);
    void Cleanup();
    // Mode 0 is min / distance, held at 1 inside the minimum distance; mode 1 falls in a straight
    // line from min to max; mode 2 reads the custom curve.
    float GetRolloffGain(float distance) const;

    AudioKit::Channel GetChannel() const { return m_Channel; }
    const std::vector<OneShot*>& GetOneShots() const { return m_OneShots; }
    bool HasScheduledStartDelay() const { return m_HasScheduledStartDelay; }
    double GetScheduledStart() const { return m_ScheduledStart; }
    AudioKit::ChannelGroup* GetDryGroup() const { return m_DryGroup; }
    AudioKit::ChannelGroup* GetWetGroup() const { return m_WetGroup; }
    // Set while a script filter supplies the sound in place of a clip, and null again once the
    // source has stopped.
    AudioKit::DSP* GetGeneratorDSP() const { return m_GeneratorDSP; }

    static AudioSource* GetSourceFromChannel(AudioKit::Channel channel);
    static void InitializeClass();

  private:
    // The leading :: is required: an unqualified name here would befriend a new
    // Morva::AudioManager and leave the real manager without access.
    friend class ::AudioManager;
    void StopMainChannel();
    void ReleaseGenerator();
    void RemoveFiltersIfSilent();
    Vector3f EstimateVelocity(const Vector3f& position);

    PPtr<AudioClip> m_AudioClip;
    bool m_PlayOnAwake = true;
    float m_Volume = 1.0f;
    float m_Pitch = 1.0f;
    bool m_Loop = false;
    bool m_Mute = false;
    int m_Priority = 128;
    float m_DopplerLevel = 1.0f;
    float m_MinDistance = 1.0f;
    float m_MaxDistance = 500.0f;
    float m_Pan = 0.0f;
    int m_RolloffMode = 0;
    bool m_BypassEffects = false;
    bool m_BypassListenerEffects = false;
    bool m_BypassReverbZones = false;
    AnimationCurve m_RolloffCustomCurve;
    AnimationCurve m_PanLevelCustomCurve;
    AnimationCurve m_SpreadCustomCurve;

    AudioKit::Channel m_Channel;
    std::vector<OneShot*> m_OneShots;
    AudioKit::ChannelGroup* m_DryGroup = nullptr;
    AudioKit::ChannelGroup* m_WetGroup = nullptr;
    AudioKit::DSP* m_GeneratorDSP = nullptr;
    // Starts out true, so IsPausedByScript does not by itself tell a source that was paused from
    // one that has yet to play.
    bool m_Paused = true;
    bool m_IgnoreListenerPause = false;
    bool m_IgnoreListenerVolume = false;
    bool m_HasScheduledStartDelay = false;
    bool m_HasScheduledEndDelay = false;
    double m_ScheduledStart = 0.0;
    int m_VelocityUpdateMode = 0;
    Vector3f m_LastPosition{0, 0, 0};
    float m_ConeInsideAngle = 360.0f;
    float m_ConeOutsideAngle = 360.0f;
    float m_ConeOutsideVolume = 1.0f;
    // Two separate nodes allow the source to be in two lists at the same time.
    AudioListNode<AudioSource> m_Node{this};
    AudioListNode<AudioSource> m_ScheduledNode{this};
};
}  // namespace Morva
