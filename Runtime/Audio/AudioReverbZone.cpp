/*
 * Keeps one kit reverb in step with a zone component. Settings come either from a numbered preset,
 * which is copied into the fields, or from the fields themselves. Enabling the zone creates the
 * kit reverb on first use, activates it, pushes position and settings and joins the manager's
 * list; after that Update moves it along with the game object. Disabling only deactivates the
 * reverb, so that enabling again can reuse it. Methods that push values do nothing until
 * InitReverb has succeeded.
 */
#include "Runtime/Audio/AudioReverbZone.h"

#include <algorithm>

#include "Runtime/Audio/AudioFilters.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Serialization/TransferFunctions.h"

MORVA_IMPLEMENT_OBJECT_CLASS(AudioReverbZone)

namespace {
AudioKit::Vector ZonePosition(Morva::GameObject* go) {
    // A zone without a game object or transform is placed at the origin.
    Morva::Transform* transform = go ? go->GetTransform() : nullptr;
    Vector3f p = transform ? transform->GetPosition() : Vector3f(0, 0, 0);
    return AudioKit::Vector{p.x, p.y, p.z};
}
}  // namespace

AudioReverbZone::AudioReverbZone(MemoryLabel label, int creationMode) : Super(label, creationMode) {
    // The reverb fields start at zero in the header, so they are filled here from the default
    // preset, number 1.
    LoadPresetProperties();
}

AudioReverbZone::~AudioReverbZone() {
    if (m_KitReverb != nullptr) m_KitReverb->release();
    m_KitReverb = nullptr;
    m_Node.Unlink();
}

template <class TransferFunction>
void AudioReverbZone::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.Transfer(m_MinDistance, "m_MinDistance");
    transfer.Transfer(m_MaxDistance, "m_MaxDistance");
    transfer.Transfer(m_ReverbPreset, "m_ReverbPreset");
    transfer.Transfer(m_Room, "m_Room");
    transfer.Transfer(m_RoomHF, "m_RoomHF");
    transfer.Transfer(m_DecayTime, "m_DecayTime");
    transfer.Transfer(m_DecayHFRatio, "m_DecayHFRatio");
    transfer.Transfer(m_Reflections, "m_Reflections");
    transfer.Transfer(m_ReflectionsDelay, "m_ReflectionsDelay");
    transfer.Transfer(m_Reverb, "m_Reverb");
    transfer.Transfer(m_ReverbDelay, "m_ReverbDelay");
    transfer.Transfer(m_HFReference, "m_HFReference");
    transfer.Transfer(m_RoomRolloffFactor, "m_RoomRolloffFactor");
    transfer.Transfer(m_Diffusion, "m_Diffusion");
    transfer.Transfer(m_Density, "m_Density");
    transfer.Transfer(m_LFReference, "m_LFReference");
    transfer.Transfer(m_RoomLF, "m_RoomLF");
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(AudioReverbZone)

void AudioReverbZone::AwakeAfterLoad(int awakeMode) {
    Super::AwakeAfterLoad(awakeMode);
    // Runs after loading so that a preset wins over the field values that were read from the
    // stream. With a number outside 0 to 26 the loaded values stay.
    LoadPresetProperties();
    ApplyProperties();
}

void AudioReverbZone::CheckConsistency() {
    Super::CheckConsistency();
    m_MinDistance = std::max(m_MinDistance, 0.0f);
    // The outer radius is limited by the inner one that was just corrected, so the order matters:
    // -2 and -5 become 0 and 0, and 10 and 4 become 10 and 10.
    m_MaxDistance = std::max(m_MaxDistance, m_MinDistance);
    m_Room = std::clamp(m_Room, -10000, 0);
    m_RoomHF = std::clamp(m_RoomHF, -10000, 0);
    m_DecayTime = std::clamp(m_DecayTime, 0.1f, 20.0f);
    m_DecayHFRatio = std::clamp(m_DecayHFRatio, 0.1f, 2.0f);
    m_Reflections = std::clamp(m_Reflections, -10000, 1000);
    m_ReflectionsDelay = std::clamp(m_ReflectionsDelay, 0.0f, 0.3f);
    m_Reverb = std::clamp(m_Reverb, -10000, 2000);
    m_ReverbDelay = std::clamp(m_ReverbDelay, 0.0f, 0.1f);
    m_HFReference = std::clamp(m_HFReference, 1000.0f, 20000.0f);
    m_RoomRolloffFactor = std::clamp(m_RoomRolloffFactor, 0.0f, 10.0f);
    m_Diffusion = std::clamp(m_Diffusion, 0.0f, 100.0f);
    m_Density = std::clamp(m_Density, 0.0f, 100.0f);
    m_LFReference = std::clamp(m_LFReference, 20.0f, 1000.0f);
    m_RoomLF = std::clamp(m_RoomLF, -10000, 0);
}

void AudioReverbZone::Reset() {
    Super::Reset();
    m_MinDistance = 10.0f;
    m_MaxDistance = 15.0f;
    m_ReverbPreset = 1;
    LoadPresetProperties();
}

AudioKit::ReverbProperties AudioReverbZone::GetReverbProperties(int preset) const {
    // Numbers 0 to 26 come straight from the preset table. Any other number, such as 27 or -1,
    // selects the component's own fields, with constants for the properties that have no field.
    if (preset >= 0 && preset <= 26) return GetReverbPresetProperties(preset);
    AudioKit::ReverbProperties p;
    p.instance = 0;
    p.environment = -1;
    p.envDiffusion = 1.0f;
    p.room = m_Room;
    p.roomHF = m_RoomHF;
    p.roomLF = m_RoomLF;
    p.decayTime = m_DecayTime;
    p.decayHFRatio = m_DecayHFRatio;
    p.decayLFRatio = 1.0f;
    p.reflections = m_Reflections;
    p.reflectionsDelay = m_ReflectionsDelay;
    p.reverb = m_Reverb;
    p.reverbDelay = m_ReverbDelay;
    p.modulationTime = 0.25f;
    p.modulationDepth = 0.0f;
    p.hfReference = m_HFReference;
    p.lfReference = m_LFReference;
    p.diffusion = m_Diffusion;
    p.density = m_Density;
    p.flags = 0x33F;
    return p;
}

void AudioReverbZone::LoadPresetProperties() {
    // Outside the preset range the fields are the user's own settings and must not be overwritten.
    if (m_ReverbPreset < 0 || m_ReverbPreset > 26) return;
    AudioKit::ReverbProperties p = GetReverbPresetProperties(m_ReverbPreset);
    m_Room = p.room;
    m_RoomHF = p.roomHF;
    m_RoomLF = p.roomLF;
    m_DecayTime = p.decayTime;
    m_DecayHFRatio = p.decayHFRatio;
    m_Reflections = p.reflections;
    m_ReflectionsDelay = p.reflectionsDelay;
    m_Reverb = p.reverb;
    m_ReverbDelay = p.reverbDelay;
    m_HFReference = p.hfReference;
    m_LFReference = p.lfReference;
    m_Diffusion = p.diffusion;
    m_Density = p.density;
    m_RoomRolloffFactor = 0.0f;
}

void AudioReverbZone::ApplyProperties() {
    if (m_KitReverb == nullptr) return;
    AudioKit::Vector position = ZonePosition(GetGameObjectPtr());
    m_KitReverb->set3DAttributes(&position, m_MinDistance, m_MaxDistance);
    m_KitReverb->setProperties(GetReverbProperties(m_ReverbPreset));
}

void AudioReverbZone::InitReverb() {
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->GetFMODSystem() == nullptr) return;
    // An existing reverb is reused, as RemoveFromManager keeps it. If creation fails, the pointer
    // goes back to null, which is what ApplyProperties and Update test before they touch the kit.
    if (m_KitReverb == nullptr) {
        AudioKit::Result result = manager->GetFMODSystem()->createReverb(&m_KitReverb);
        if (result != AudioKit::kOK) {
            ReportLogMessage(AudioKit::GetErrorString(result), __LINE__, kLogModeError, GetInstanceID());
            m_KitReverb = nullptr;
            return;
        }
    }
    m_KitReverb->setActive(true);
    ApplyProperties();
    manager->GetFMODSystem()->update();
}

void AudioReverbZone::ReleaseReverb() {
    if (m_KitReverb != nullptr) m_KitReverb->release();
    // The cleared pointer makes the next InitReverb create a new reverb instead of using a
    // released one.
    m_KitReverb = nullptr;
}

void AudioReverbZone::Update() {
    if (m_KitReverb == nullptr) return;
    // Only position and radii are refreshed here; changed reverb settings reach the kit through
    // ApplyProperties.
    AudioKit::Vector position = ZonePosition(GetGameObjectPtr());
    m_KitReverb->set3DAttributes(&position, m_MinDistance, m_MaxDistance);
}

void AudioReverbZone::AddToManager() {
    // The zone joins the manager's list even if no kit reverb could be created; its Update then
    // simply returns.
    InitReverb();
    if (AudioManager* manager = GetAudioManagerPtr()) manager->AddAudioReverbZone(this);
}

void AudioReverbZone::RemoveFromManager() {
    if (m_KitReverb != nullptr) m_KitReverb->setActive(false);
    if (AudioManager* manager = GetAudioManagerPtr()) manager->RemoveAudioReverbZone(this);
}
