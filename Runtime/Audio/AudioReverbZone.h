/*
 * Declares a behaviour that owns one kit reverb and links itself into the audio manager's zone
 * list. The public fields hold the settings; changing one has no audible effect until
 * ApplyProperties, or Update for the radii, passes it on.
 */
#pragma once
// AudioReverbZone (class 167): one kit 3D reverb at the game object's position with an inner and
// an outer radius, from a preset or the component's own settings.

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Core/Managers/Behaviour.h"
#include "platform/audio/AudioKit.h"

class AudioReverbZone : public Morva::Behaviour {
    MORVA_DECLARE_OBJECT_CLASS(AudioReverbZone, 167)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Morva::Behaviour Super;
    ~AudioReverbZone() override;
    void AwakeAfterLoad(int awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;
    void Update() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    AudioKit::ReverbProperties GetReverbProperties(int preset) const;
    void LoadPresetProperties();
    void ApplyProperties();
    void InitReverb();
    void ReleaseReverb();
    AudioKit::Reverb* GetReverb() const { return m_KitReverb; }

    float m_MinDistance = 10.0f;
    float m_MaxDistance = 15.0f;
    // Values 0 to 26 name a preset whose numbers replace the fields below; any other value leaves
    // those fields in charge.
    int m_ReverbPreset = 1;
    int m_Room = 0, m_RoomHF = 0;
    float m_DecayTime = 0, m_DecayHFRatio = 0;
    int m_Reflections = 0;
    float m_ReflectionsDelay = 0;
    int m_Reverb = 0;
    float m_ReverbDelay = 0, m_HFReference = 0, m_RoomRolloffFactor = 0, m_Diffusion = 0, m_Density = 0,
          m_LFReference = 0;
    int m_RoomLF = 0;

  private:
    friend class AudioManager;
    // Owned by the zone and null until InitReverb succeeds.
    AudioKit::Reverb* m_KitReverb = nullptr;
    // Links the zone into the manager's list without allocation; its destructor unlinks it.
    AudioListNode<AudioReverbZone> m_Node{this};
};
