#pragma once
// AudioManager (class 11, global-manager slot 3): owns the audio kit's system and its four channel
// groups, holds the project's audio settings, keeps the active listeners, sources and reverb zones
// and drives them, pauses and resumes all sound, starts scheduled sources and creates kit sounds and
// channels for clips and sources. Main thread, except sound creation (also the loading thread).

#include <cstdint>
#include <mutex>
#include <string>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "platform/audio/AudioKit.h"

namespace Morva {
class AudioSource;
}
class AudioListener;
class AudioReverbZone;
class AudioScriptBufferManager;
class WWW;
namespace Morva {
class GameObject;
}

// An intrusive list node that lives inside its member; unlinking is safe at any time.
template <class T>
struct AudioListNode {
    AudioListNode* previous = nullptr;
    AudioListNode* next = nullptr;
    T* owner = nullptr;
    explicit AudioListNode(T* member = nullptr) : owner(member) {}
    ~AudioListNode() { Unlink(); }
    AudioListNode(const AudioListNode&) = delete;
    AudioListNode& operator=(const AudioListNode&) = delete;
    bool IsLinked() const { return next != nullptr; }
    void Unlink() {
        if (next == nullptr) return;
        previous->next = next;
        next->previous = previous;
        previous = next = nullptr;
    }
};

// The head of such a list (a sentinel).
template <class T>
struct AudioList {
    AudioListNode<T> root;
    AudioList() { root.previous = root.next = &root; }
    ~AudioList() {
        while (!empty()) root.next->Unlink();
        root.previous = root.next = nullptr;
    }
    bool empty() const { return root.next == &root; }
    // Appends at the tail; the node first leaves whatever list it was in.
    void push_back(AudioListNode<T>& node) {
        node.Unlink();
        node.previous = root.previous;
        node.next = &root;
        root.previous->next = &node;
        root.previous = &node;
    }
    T* front() const { return empty() ? nullptr : root.next->owner; }
    template <class F>
    void ForEach(F&& f) {
        for (AudioListNode<T>* n = root.next; n != &root;) {
            AudioListNode<T>* next = n->next;
            f(*n->owner);
            n = next;
        }
    }
    size_t size() const {
        size_t count = 0;
        for (AudioListNode<T>* n = root.next; n != &root; n = n->next) ++count;
        return count;
    }
};

class AudioManager : public GlobalGameManager {
    MORVA_DECLARE_OBJECT_CLASS(AudioManager, 11)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef GlobalGameManager Super;
    ~AudioManager() override;
    void AwakeAfterLoad(int awakeMode) override;
    void Reset() override;

    bool InitFMOD();
    void CloseFMOD();
    void ReloadFMODSounds();

    void SetPause(bool paused);
    bool GetPause() const { return m_IsPaused; }
    void Update();
    void FixedUpdate();

    void AddAudioSource(Morva::AudioSource* source, bool paused);
    void RemoveAudioSource(Morva::AudioSource* source);
    void ScheduleSource(Morva::AudioSource* source, double start);
    void AddAudioListener(AudioListener* listener);
    void RemoveAudioListener(AudioListener* listener);
    AudioListener* GetAudioListener() const;
    void AddAudioReverbZone(AudioReverbZone* zone);
    void RemoveAudioReverbZone(AudioReverbZone* zone);
    void UpdateListener(const Vector3f& position, const Vector3f& velocity, const Vector3f& up,
                        const Vector3f& forward);
    static int GetAutomaticUpdateMode(Morva::GameObject* gameObject);

    AudioKit::Sound* CreateFMODSound(const void* nameOrData, AudioKit::CreateSoundExInfo exInfo, uint32_t mode,
                                     bool useHardware);
    AudioKit::Sound* CreateFMODSoundFromWWW(WWW* request, bool threeD, int type, int format, int frequency,
                                            int channels, bool stream, bool compressed);
    AudioKit::Channel GetFreeFMODChannel(AudioKit::Sound* sound, bool paused);
    AudioScriptBufferManager* GetScriptFilterBuffer();

    // Kit access for the other audio components.
    AudioKit::System* GetFMODSystem() const { return m_FMODSystem; }
    AudioKit::ChannelGroup* GetChannelGroup_FX_IgnoreVolume() const { return m_ChannelGroup_FX_IgnoreVolume; }
    AudioKit::ChannelGroup* GetChannelGroup_FX_UseVolume() const { return m_ChannelGroup_FX_UseVolume; }
    AudioKit::ChannelGroup* GetChannelGroup_NoFX_IgnoreVolume() const { return m_ChannelGroup_NoFX_IgnoreVolume; }
    AudioKit::ChannelGroup* GetChannelGroup_NoFX_UseVolume() const { return m_ChannelGroup_NoFX_UseVolume; }
    float GetRolloffScale() const { return m_RolloffScale; }
    bool IsAudioDisabled() const { return m_DisableAudio; }
    uint64_t GetPausedDSPTicks() const { return m_PausedDSPTicks; }
    int GetAppliedSpeakerMode() const { return m_ActiveSpeakerMode; }
    int GetDriverSpeakerMode() const { return m_DriverSpeakerMode; }

    // Settings (serialized).
    float m_Volume;
    float m_RolloffScale;
    float m_SpeedOfSound;
    float m_DopplerFactor;
    int m_DefaultSpeakerMode;
    int m_DSPBufferSize;
    bool m_DisableAudio;

    // The last kit error, written from the main and loading threads.
    std::string GetLastErrorString() const;
    int GetLastErrorCode() const;

    // Set-up steps read this before the kit exists (tests decide the driver count and mode).
    struct KitOverrides {
        int driverCount = -1;
        int driverSpeakerMode = -1;
        int sampleRate = 0;
    };
    static KitOverrides& GetKitOverrides();

  private:
    bool CheckFMODError(AudioKit::Result result, const char* message);
    void StoreLastError(AudioKit::Result result);
    bool SetupOutput();
    void ProcessScheduledSources();
    static AudioKit::Result DeviceChangedCallback(AudioKit::System* system, int type, void*, void*);

    AudioKit::System* m_FMODSystem = nullptr;
    AudioKit::ChannelGroup* m_ChannelGroup_FMODMaster = nullptr;
    AudioKit::ChannelGroup* m_ChannelGroup_FX_IgnoreVolume = nullptr;
    AudioKit::ChannelGroup* m_ChannelGroup_FX_UseVolume = nullptr;
    AudioKit::ChannelGroup* m_ChannelGroup_NoFX_IgnoreVolume = nullptr;
    AudioKit::ChannelGroup* m_ChannelGroup_NoFX_UseVolume = nullptr;
    float m_AppliedVolume = 1.0f;
    int m_ActiveSpeakerMode = 2;
    unsigned int m_DriverCaps = 0;
    int m_DriverSpeakerMode = 2;
    bool m_IsPaused = false;
    uint64_t m_PauseStartTicks = 0;
    uint64_t m_PausedDSPTicks = 0;
    mutable std::mutex m_LastErrorMutex;
    std::string m_LastErrorString;
    int m_LastFMODErrorResult = 0;
    AudioList<Morva::AudioSource> m_Sources;
    AudioList<Morva::AudioSource> m_PausedSources;
    AudioList<Morva::AudioSource> m_ScheduledSources;
    AudioList<AudioListener> m_Listeners;
    AudioList<AudioReverbZone> m_ReverbZones;
    AudioScriptBufferManager* m_ScriptBufferManager = nullptr;
};

AudioManager& GetAudioManager();
AudioManager* GetAudioManagerPtr();
