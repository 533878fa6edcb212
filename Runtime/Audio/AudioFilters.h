#pragma once
// Audio filters: the built-in filter components over the kit's DSP units (AudioFilter, class 181,
// and its six members), the script filter that runs a behaviour's OnAudioFilterRead on the kit's
// mixer thread (AudioCustomFilter), and the pool of managed sample arrays those callbacks use.

#include <atomic>
#include <cstdint>

#include "Runtime/Core/Managers/Behaviour.h"
#include "Runtime/Core/Math/AnimationCurve.h"
#include "platform/audio/AudioKit.h"

namespace Morva {
class AudioSource;
}
namespace Morva {
class MonoBehaviour;
}

class AudioFilter : public Morva::Behaviour {
    MORVA_DECLARE_OBJECT_CLASS(AudioFilter, 181)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Morva::Behaviour Super;
    ~AudioFilter() override;
    void AwakeAfterLoad(int awakeMode) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    AudioKit::DSP* GetOrCreateDSP();
    AudioKit::DSP* GetDSP() const { return m_DSP; }
    void ReleaseDSP();
    int GetDSPType() const { return m_Type; }

  protected:
    int m_Type = AudioKit::kDSPTypeUnknown;
    AudioKit::DSP* m_DSP = nullptr;
};

class AudioReverbFilter : public AudioFilter {
    MORVA_DECLARE_OBJECT_CLASS(AudioReverbFilter, 164)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef AudioFilter Super;
    ~AudioReverbFilter() override;
    void CheckConsistency() override;
    void Reset() override;
    void Update() override;
    void ApplyPreset();

    float m_DryLevel, m_Room, m_RoomHF, m_RoomRolloff, m_DecayTime, m_DecayHFRatio, m_ReflectionsLevel;
    float m_ReflectionsDelay, m_ReverbLevel, m_ReverbDelay, m_Diffusion, m_Density, m_HFReference, m_RoomLF;
    float m_LFReference;
    int m_ReverbPreset;
};

class AudioHighPassFilter : public AudioFilter {
    MORVA_DECLARE_OBJECT_CLASS(AudioHighPassFilter, 165)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef AudioFilter Super;
    ~AudioHighPassFilter() override;
    void CheckConsistency() override;
    void Reset() override;
    void Update() override;
    float m_CutoffFrequency, m_HighpassResonanceQ;
};

class AudioChorusFilter : public AudioFilter {
    MORVA_DECLARE_OBJECT_CLASS(AudioChorusFilter, 166)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef AudioFilter Super;
    ~AudioChorusFilter() override;
    void CheckConsistency() override;
    void Reset() override;
    void Update() override;
    float m_DryMix, m_WetMix1, m_WetMix2, m_WetMix3, m_Delay, m_Rate, m_Depth;
};

class AudioEchoFilter : public AudioFilter {
    MORVA_DECLARE_OBJECT_CLASS(AudioEchoFilter, 168)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef AudioFilter Super;
    ~AudioEchoFilter() override;
    void CheckConsistency() override;
    void Reset() override;
    void Update() override;
    uint32_t m_Delay;
    float m_DecayRatio, m_WetMix, m_DryMix;
};

class AudioLowPassFilter : public AudioFilter {
    MORVA_DECLARE_OBJECT_CLASS(AudioLowPassFilter, 169)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef AudioFilter Super;
    ~AudioLowPassFilter() override;
    void CheckConsistency() override;
    void Reset() override;
    void Update() override;
    float m_CutoffFrequency, m_LowpassResonanceQ;
    AnimationCurve m_LowpassLevelCustomCurve;
};

class AudioDistortionFilter : public AudioFilter {
    MORVA_DECLARE_OBJECT_CLASS(AudioDistortionFilter, 170)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef AudioFilter Super;
    ~AudioDistortionFilter() override;
    void CheckConsistency() override;
    void Reset() override;
    void Update() override;
    float m_DistortionLevel;
};

// A script's audio filter: a kit DSP unit whose read callback runs the behaviour's
// OnAudioFilterRead on the mixer thread. The mixer reads only the atomic enabled flag and the
// managed instance held by a strong GC handle; the unit's release waits for a running callback.
class AudioCustomFilter {
  public:
    explicit AudioCustomFilter(Morva::MonoBehaviour* behaviour);
    virtual ~AudioCustomFilter();
    void Init();
    AudioKit::DSP* GetOrCreateDSP();
    AudioKit::DSP* GetDSP() const { return m_DSP; }
    void Cleanup();
    Morva::MonoBehaviour* GetBehaviour() const { return m_Behaviour; }
    Morva::AudioSource* GetPlayingSource() const { return m_PlayingSource; }
    void SetPlayingSource(Morva::AudioSource* source) { m_PlayingSource = source; }
    // Follows the behaviour's added-to-manager state: the unit is bypassed while it is disabled.
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return m_Enabled.load(std::memory_order_acquire); }
    // Exceptions raised by the script, one per failing block.
    int GetExceptionCount() const { return m_ExceptionCount.load(); }

  private:
    static AudioKit::Result ReadCallback(AudioKit::DSPState* state, float* inBuffer, float* outBuffer,
                                         unsigned int length, int inChannels, int outChannels);
    AudioKit::DSP* m_DSP = nullptr;
    Morva::MonoBehaviour* m_Behaviour;
    Morva::AudioSource* m_PlayingSource = nullptr;
    std::atomic<bool> m_Enabled{false};
    uint32_t m_InstanceHandle = 0;
    int32_t m_InstanceID = 0;
    const void* m_Method = nullptr;
    std::atomic<int> m_ExceptionCount{0};
};

// The script filter of a behaviour: created when its script has OnAudioFilterRead and its game
// object is active (create), or only when it already exists. Null otherwise.
AudioCustomFilter* GetScriptAudioFilter(Morva::MonoBehaviour* behaviour, bool create);
// Deletes every script filter (the kit is closing or the module is going away).
void ForEachScriptAudioFilter(void (*visit)(AudioCustomFilter& filter, void* userData), void* userData);

// The pooled managed float arrays for script callbacks.
class AudioScriptBufferManager {
  public:
    AudioScriptBufferManager(unsigned pcmLength, unsigned dspLength);
    ~AudioScriptBufferManager();
    void* GetPCMReadArray(unsigned length);
    void* GetDSPReadArray(unsigned length);
    unsigned GetDSPLength() const { return m_DSPLength; }

  private:
    uint32_t m_PCMHandle = 0;
    uint32_t m_DSPHandle = 0;
    unsigned m_PCMLength;
    unsigned m_DSPLength;
};

// The built-in reverb presets (rows 0..26) as the reverb filter reads them.
struct ReverbFilterPresetRow {
    float roomHF, decayTime, decayHFRatio, reflections, reverb, reverbDelay, diffusion, density;
};
const ReverbFilterPresetRow& GetReverbFilterPresetRow(int preset);
AudioKit::ReverbProperties GetReverbPresetProperties(int preset);
