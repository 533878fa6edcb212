/*
 * Feeds the audio manager's listener from the transform of its game object and attaches the
 * object's filters to the manager's FX channel group. AddToManager records the starting position,
 * registers the listener and attaches the filters; after that either Update or FixedUpdate, as the
 * velocity mode decides, runs DoUpdate. DoUpdate derives the velocity from the position stored by
 * the previous run. A message handler attaches filters again when a component is added.
 */
#include "Runtime/Audio/AudioBehaviours.h"

#include "Runtime/Audio/AudioFilters.h"
#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Time/TimeManager.h"

MORVA_IMPLEMENT_ABSTRACT_OBJECT_CLASS(AudioBehaviour)
MORVA_IMPLEMENT_OBJECT_CLASS(AudioListener)

AudioBehaviour::AudioBehaviour(MemoryLabel label, int creationMode) : Super(label, creationMode) {}
AudioBehaviour::~AudioBehaviour() = default;

AudioListener::AudioListener(MemoryLabel label, int creationMode) : Super(label, creationMode) {}
// Takes the listener out of the list its node may be in, so the list keeps no pointer to a
// destroyed object.
AudioListener::~AudioListener() { m_Node.Unlink(); }

template <class TransferFunction>
void AudioListener::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(AudioListener)

namespace {
void ListenerDidAddComponent(Morva::Object* receiver, int, MessageData&) {
    static_cast<AudioListener*>(receiver)->ApplyFilters();
}

Vector3f ListenerDirection(Morva::Transform& transform, const Vector3f& local) {
    Vector3f d = transform.TransformDirection(local);
    float length = Magnitude(d);
    // Brings the direction to unit length; one that has shrunk almost to nothing becomes the zero
    // vector instead of being divided by a tiny length.
    return length > 1e-5f ? d / length : Vector3f(0, 0, 0);
}
}  // namespace

void AudioListener::InitializeClass() {
    Morva::GameObject::RegisterMessageHandler(kClassID, kDidAddComponent, &ListenerDidAddComponent, 0);
}

void AudioListener::AddToManager() {
    Morva::GameObject* go = GetGameObjectPtr();
    // Without this the first velocity would be measured from (0, 0, 0), as if the listener had
    // just jumped from there to its place.
    if (go != nullptr && go->GetTransform() != nullptr) m_LastPosition = go->GetTransform()->GetPosition();
    if (AudioManager* manager = GetAudioManagerPtr()) manager->AddAudioListener(this);
    ApplyFilters();
}

void AudioListener::RemoveFromManager() {
    if (AudioManager* manager = GetAudioManagerPtr()) manager->RemoveAudioListener(this);
}

void AudioListener::Update() {
    // Mode 0 means undecided. Whichever of the two update methods runs first settles it from the
    // game object, and the choice is then kept, so DoUpdate runs from one of them and not both.
    if (m_VelocityUpdateMode == 0) m_VelocityUpdateMode = AudioManager::GetAutomaticUpdateMode(GetGameObjectPtr());
    if (m_VelocityUpdateMode == 2) DoUpdate();
}

void AudioListener::FixedUpdate() {
    if (m_VelocityUpdateMode == 0) m_VelocityUpdateMode = AudioManager::GetAutomaticUpdateMode(GetGameObjectPtr());
    if (m_VelocityUpdateMode == 1) DoUpdate();
}

void AudioListener::DoUpdate() {
    Morva::GameObject* go = GetGameObjectPtr();
    Morva::Transform* transform = go ? go->GetTransform() : nullptr;
    AudioManager* manager = GetAudioManagerPtr();
    if (transform == nullptr || manager == nullptr) return;
    Vector3f position = transform->GetPosition();
    TimeManager* time = GetTimeManagerPtr();
    float inverseDelta = time ? time->GetInverseDeltaTime() : 0.0f;
    // Moving 0.5 units with an inverse delta of 50 gives 25 units per second. With no time manager
    // the factor is 0 and the listener counts as standing still.
    Vector3f velocity = (position - m_LastPosition) * inverseDelta;
    manager->UpdateListener(position, velocity, ListenerDirection(*transform, Vector3f(0, 1, 0)),
                            ListenerDirection(*transform, Vector3f(0, 0, 1)));
    m_LastPosition = position;
}

void AudioListener::ApplyFilters() {
    AudioManager* manager = GetAudioManagerPtr();
    Morva::GameObject* go = GetGameObjectPtr();
    if (manager == nullptr || go == nullptr || manager->GetChannelGroup_FX_IgnoreVolume() == nullptr) return;
    for (int i = 0; i < go->GetComponentCount(); ++i) {
        Morva::Component* component = go->GetComponentAtIndex(i);
        AudioKit::DSP* dsp = nullptr;
        if (AudioFilter* filter = dynamic_object_cast<AudioFilter>(component)) {
            dsp = filter->GetOrCreateDSP();
        } else if (Morva::MonoBehaviour* behaviour = dynamic_object_cast<Morva::MonoBehaviour>(component)) {
            AudioCustomFilter* custom = GetScriptAudioFilter(behaviour, true);
            dsp = custom ? custom->GetOrCreateDSP() : nullptr;
        }
        if (dsp == nullptr) continue;
        // Detaching before adding lets this method run repeatedly without putting a DSP on the
        // group twice. It also adds the DSPs again in component order. A failure is logged and the
        // loop goes on to the next component.
        AudioKit::Result result = dsp->remove();
        if (result != AudioKit::kOK)
            ReportLogMessage(AudioKit::GetErrorString(result), __LINE__, kLogModeError, GetInstanceID());
        result = manager->GetChannelGroup_FX_IgnoreVolume()->addDSP(dsp);
        if (result != AudioKit::kOK)
            ReportLogMessage(AudioKit::GetErrorString(result), __LINE__, kLogModeError, GetInstanceID());
    }
}

void AudioListener::CleanupFilters() {
    Morva::GameObject* go = GetGameObjectPtr();
    if (go == nullptr) return;
    for (int i = 0; i < go->GetComponentCount(); ++i)
        if (AudioFilter* filter = dynamic_object_cast<AudioFilter>(go->GetComponentAtIndex(i))) filter->ReleaseDSP();
}
