#pragma once
// AudioBehaviour (180), the abstract base of the audio behaviours, and AudioListener (81), the ears
// of the scene: it gives the kit's 3D listener its game object's pose and carries the listener's
// filters on the FX group.

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Core/Managers/Behaviour.h"

class AudioBehaviour : public Morva::Behaviour {
    MORVA_DECLARE_OBJECT_CLASS(AudioBehaviour, 180)
  public:
    typedef Morva::Behaviour Super;
    ~AudioBehaviour() override;
};

class AudioListener : public AudioBehaviour {
    MORVA_DECLARE_OBJECT_CLASS(AudioListener, 81)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef AudioBehaviour Super;
    ~AudioListener() override;
    void Update() override;
    void FixedUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    void DoUpdate();
    void ApplyFilters();
    void CleanupFilters();
    const Vector3f& GetLastPosition() const { return m_LastPosition; }
    int GetVelocityUpdateMode() const { return m_VelocityUpdateMode; }

    static void InitializeClass();

  private:
    friend class AudioManager;
    Vector3f m_LastPosition{0, 0, 0};
    int m_VelocityUpdateMode = 0;
    AudioListNode<AudioListener> m_Node{this};
};
