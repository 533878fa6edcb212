#include "Runtime/Audio/AudioFilters.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Core/Math/AnimationCurveTransfer.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Serialization/TransferFunctions.h"

MORVA_IMPLEMENT_ABSTRACT_OBJECT_CLASS(AudioFilter)
MORVA_IMPLEMENT_OBJECT_CLASS(AudioReverbFilter)
MORVA_IMPLEMENT_OBJECT_CLASS(AudioHighPassFilter)
MORVA_IMPLEMENT_OBJECT_CLASS(AudioChorusFilter)
MORVA_IMPLEMENT_OBJECT_CLASS(AudioEchoFilter)
MORVA_IMPLEMENT_OBJECT_CLASS(AudioLowPassFilter)
MORVA_IMPLEMENT_OBJECT_CLASS(AudioDistortionFilter)

namespace {

inline float ClampFilterValue(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

void LogFilterKitError(AudioKit::Result result, int instanceID) {
    if (result != AudioKit::kOK)
        ReportLogMessage(AudioKit::GetErrorString(result), __LINE__, kLogModeError, instanceID);
}

// Rows 0..26: off, then the 26 environments in their standard order.
const ReverbFilterPresetRow kReverbRows[27] = {
    {-10000, 1.0f, 1.0f, -2602, 200, 0.011f, 0, 0},        {-100, 1.49f, 0.83f, -2602, 200, 0.011f, 100, 100},
    {-6000, 0.17f, 0.10f, -1204, 207, 0.002f, 100, 100},   {-454, 0.40f, 0.83f, -1646, 53, 0.003f, 100, 100},
    {-1200, 1.49f, 0.54f, -370, 1030, 0.011f, 100, 60},    {-6000, 0.50f, 0.10f, -1376, -1104, 0.004f, 100, 100},
    {-300, 2.31f, 0.64f, -711, 83, 0.017f, 100, 100},      {-476, 4.32f, 0.59f, -789, -289, 0.030f, 100, 100},
    {-500, 3.92f, 0.70f, -1230, -2, 0.029f, 100, 100},     {0, 2.91f, 1.30f, -602, -302, 0.022f, 100, 100},
    {-698, 7.24f, 0.33f, -1166, 16, 0.030f, 100, 100},     {-1000, 10.05f, 0.23f, -602, 198, 0.030f, 100, 100},
    {-4000, 0.30f, 0.10f, -1831, -1630, 0.030f, 100, 100}, {-300, 1.49f, 0.59f, -1219, 441, 0.011f, 100, 100},
    {-237, 2.70f, 0.79f, -1214, 395, 0.020f, 100, 100},    {-270, 1.49f, 0.86f, -1204, -4, 0.011f, 100, 100},
    {-3300, 1.49f, 0.54f, -2560, -229, 0.088f, 79, 100},   {-800, 1.49f, 0.67f, -2273, -1691, 0.011f, 50, 100},
    {-2500, 1.49f, 0.21f, -2780, -1434, 0.100f, 27, 100},  {-1000, 1.49f, 0.83f, -10000, 500, 0.025f, 100, 100},
    {-2000, 1.49f, 0.50f, -2466, -1926, 0.100f, 21, 100},  {0, 1.65f, 1.50f, -1363, -1153, 0.012f, 100, 100},
    {-1000, 2.81f, 0.14f, 429, 1023, 0.021f, 80, 60},      {-4000, 1.49f, 0.10f, -449, 1700, 0.011f, 100, 100},
    {0, 8.39f, 1.39f, -115, 985, 0.030f, 100, 100},        {-400, 17.23f, 0.56f, -1713, -613, 0.030f, 100, 100},
    {-151, 7.56f, 0.91f, -626, 774, 0.030f, 100, 100},
};
// The reflections delays of the published preset rows (the filter never reads them).
const float kReverbReflectionsDelay[27] = {0.002f, 0.007f, 0.001f, 0.002f, 0.007f, 0.003f, 0.012f, 0.020f, 0.020f,
                                           0.015f, 0.020f, 0.020f, 0.002f, 0.007f, 0.013f, 0.007f, 0.162f, 0.008f,
                                           0.300f, 0.061f, 0.179f, 0.008f, 0.014f, 0.007f, 0.002f, 0.020f, 0.020f};

}  // namespace

const ReverbFilterPresetRow& GetReverbFilterPresetRow(int preset) { return kReverbRows[std::clamp(preset, 0, 26)]; }

AudioKit::ReverbProperties GetReverbPresetProperties(int preset) {
    const int row = std::clamp(preset, 0, 26);
    const ReverbFilterPresetRow& r = kReverbRows[row];
    AudioKit::ReverbProperties p;
    p.instance = 0;
    p.environment = row - 1;
    p.envDiffusion = 1.0f;
    p.room = row == 0 ? -10000 : -1000;
    p.roomHF = int(r.roomHF);
    p.roomLF = 0;
    p.decayTime = r.decayTime;
    p.decayHFRatio = r.decayHFRatio;
    p.decayLFRatio = 1.0f;
    p.reflections = int(r.reflections);
    p.reflectionsDelay = kReverbReflectionsDelay[row];
    p.reverb = int(r.reverb);
    p.reverbDelay = r.reverbDelay;
    p.modulationTime = 0.25f;
    p.modulationDepth = 0.0f;
    p.hfReference = 5000.0f;
    p.lfReference = 250.0f;
    p.diffusion = r.diffusion;
    p.density = r.density;
    p.flags = 0x3F;
    return p;
}

// --- AudioFilter ---------------------------------------------------------------------------------

AudioFilter::AudioFilter(MemoryLabel label, int creationMode) : Super(label, creationMode) {}

AudioFilter::~AudioFilter() {
    if (m_DSP != nullptr) m_DSP->release();
    m_DSP = nullptr;
}

template <class TransferFunction>
void AudioFilter::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(AudioFilter)

void AudioFilter::AwakeAfterLoad(int awakeMode) {
    Super::AwakeAfterLoad(awakeMode);
    Update();
}

AudioKit::DSP* AudioFilter::GetOrCreateDSP() {
    if (m_DSP != nullptr) return m_DSP;
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->GetFMODSystem() == nullptr) return nullptr;
    AudioKit::DSP* dsp = nullptr;
    AudioKit::Result result = manager->GetFMODSystem()->createDSPByType(m_Type, &dsp);
    if (result != AudioKit::kOK) {
        LogFilterKitError(result, GetInstanceID());
        return nullptr;
    }
    m_DSP = dsp;
    m_DSP->setBypass(!GetEnabled());
    return m_DSP;
}

void AudioFilter::ReleaseDSP() {
    if (m_DSP != nullptr) m_DSP->release();
    m_DSP = nullptr;
}

void AudioFilter::AddToManager() {
    GetOrCreateDSP();
    Update();
    if (m_DSP != nullptr) m_DSP->setBypass(false);
}

void AudioFilter::RemoveFromManager() {
    if (m_DSP != nullptr) m_DSP->setBypass(true);
}

// --- Reverb filter -------------------------------------------------------------------------------

AudioReverbFilter::AudioReverbFilter(MemoryLabel label, int creationMode) : Super(label, creationMode) {
    m_Type = AudioKit::kDSPTypeSFXReverb;
    AudioReverbFilter::Reset();
}
AudioReverbFilter::~AudioReverbFilter() = default;

void AudioReverbFilter::Reset() {
    Super::Reset();
    m_DryLevel = 0;
    m_Room = 0;
    m_RoomHF = 0;
    m_RoomRolloff = 10.0f;
    m_DecayTime = 1.0f;
    m_DecayHFRatio = 0.5f;
    m_ReflectionsLevel = -10000.0f;
    m_ReflectionsDelay = 0.0f;
    m_ReverbLevel = 0;
    m_ReverbDelay = 0.04f;
    m_Diffusion = 100;
    m_Density = 100;
    m_HFReference = 5000;
    m_RoomLF = 0;
    m_LFReference = 250;
    m_ReverbPreset = 27;
}

template <class TransferFunction>
void AudioReverbFilter::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.Transfer(m_DryLevel, "m_DryLevel");
    transfer.Transfer(m_Room, "m_Room");
    transfer.Transfer(m_RoomHF, "m_RoomHF");
    transfer.Transfer(m_RoomRolloff, "m_RoomRolloff");
    transfer.Transfer(m_DecayTime, "m_DecayTime");
    transfer.Transfer(m_DecayHFRatio, "m_DecayHFRatio");
    transfer.Transfer(m_ReflectionsLevel, "m_ReflectionsLevel");
    transfer.Transfer(m_ReverbLevel, "m_ReverbLevel");
    transfer.Transfer(m_ReverbDelay, "m_ReverbDelay");
    transfer.Transfer(m_Diffusion, "m_Diffusion");
    transfer.Transfer(m_Density, "m_Density");
    transfer.Transfer(m_HFReference, "m_HFReference");
    transfer.Transfer(m_RoomLF, "m_RoomLF");
    transfer.Transfer(m_LFReference, "m_LFReference");
    transfer.Transfer(m_ReflectionsDelay, "m_ReflectionsDelay");
    transfer.Transfer(m_ReverbPreset, "m_ReverbPreset");
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(AudioReverbFilter)

void AudioReverbFilter::CheckConsistency() {
    Super::CheckConsistency();
    // m_RoomRolloff has no range of its own and no use: kept as read.
    m_DryLevel = ClampFilterValue(m_DryLevel, -10000, 0);
    m_Room = ClampFilterValue(m_Room, -10000, 0);
    m_RoomHF = ClampFilterValue(m_RoomHF, -10000, 0);
    m_DecayTime = ClampFilterValue(m_DecayTime, 0.1f, 20);
    m_DecayHFRatio = ClampFilterValue(m_DecayHFRatio, 0.1f, 2);
    m_ReflectionsLevel = ClampFilterValue(m_ReflectionsLevel, -10000, 1000);
    m_ReverbLevel = ClampFilterValue(m_ReverbLevel, -10000, 2000);
    m_ReverbDelay = ClampFilterValue(m_ReverbDelay, 0, 0.1f);
    m_Diffusion = ClampFilterValue(m_Diffusion, 0, 100);
    m_Density = ClampFilterValue(m_Density, 0, 100);
    m_HFReference = ClampFilterValue(m_HFReference, 20, 20000);
    m_RoomLF = ClampFilterValue(m_RoomLF, -10000, 0);
    m_LFReference = ClampFilterValue(m_LFReference, 20, 10000);
}

void AudioReverbFilter::ApplyPreset() {
    if (m_ReverbPreset < 0 || m_ReverbPreset > 26) return;
    const ReverbFilterPresetRow& row = kReverbRows[m_ReverbPreset];
    m_Room = m_ReverbPreset == 0 ? -10000.0f : -1000.0f;
    m_RoomHF = row.roomHF;
    m_DecayTime = row.decayTime;
    m_DecayHFRatio = row.decayHFRatio;
    m_ReflectionsLevel = row.reflections;
    m_ReverbLevel = row.reverb;
    m_ReverbDelay = row.reverbDelay;
    m_Diffusion = row.diffusion;
    m_Density = row.density;
    m_HFReference = 5000;
    m_RoomLF = 0;
    m_LFReference = 250;
}

void AudioReverbFilter::Update() {
    ApplyPreset();
    if (m_DSP == nullptr) return;
    const float values[14] = {
        m_DryLevel,    m_Room,        m_RoomHF,    m_DecayTime, m_DecayHFRatio, m_ReflectionsLevel, m_ReflectionsDelay,
        m_ReverbLevel, m_ReverbDelay, m_Diffusion, m_Density,   m_HFReference,  m_RoomLF,           m_LFReference};
    for (int i = 0; i < 14; ++i) m_DSP->setParameter(i, values[i]);
}

// --- High-pass -----------------------------------------------------------------------------------

AudioHighPassFilter::AudioHighPassFilter(MemoryLabel label, int creationMode) : Super(label, creationMode) {
    m_Type = AudioKit::kDSPTypeHighPass;
    AudioHighPassFilter::Reset();
}
AudioHighPassFilter::~AudioHighPassFilter() = default;
void AudioHighPassFilter::Reset() {
    Super::Reset();
    m_CutoffFrequency = 5000.0f;
    m_HighpassResonanceQ = 1.0f;
}
template <class TransferFunction>
void AudioHighPassFilter::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.Transfer(m_CutoffFrequency, "m_CutoffFrequency");
    transfer.Transfer(m_HighpassResonanceQ, "m_HighpassResonanceQ");
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(AudioHighPassFilter)
void AudioHighPassFilter::CheckConsistency() {
    Super::CheckConsistency();
    m_CutoffFrequency = ClampFilterValue(m_CutoffFrequency, 10, 22000);
    m_HighpassResonanceQ = ClampFilterValue(m_HighpassResonanceQ, 1, 10);
}
void AudioHighPassFilter::Update() {
    if (m_DSP == nullptr) return;
    m_DSP->setParameter(0, m_CutoffFrequency);
    m_DSP->setParameter(1, m_HighpassResonanceQ);
}

// --- Chorus --------------------------------------------------------------------------------------

AudioChorusFilter::AudioChorusFilter(MemoryLabel label, int creationMode) : Super(label, creationMode) {
    m_Type = AudioKit::kDSPTypeChorus;
    AudioChorusFilter::Reset();
}
AudioChorusFilter::~AudioChorusFilter() = default;
void AudioChorusFilter::Reset() {
    Super::Reset();
    m_DryMix = 0.5f;
    m_WetMix1 = 0.5f;
    m_WetMix2 = 0.5f;
    m_WetMix3 = 0.5f;
    m_Delay = 40.0f;
    m_Rate = 0.8f;
    m_Depth = 0.03f;
}
template <class TransferFunction>
void AudioChorusFilter::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.Transfer(m_DryMix, "m_DryMix");
    transfer.Transfer(m_WetMix1, "m_WetMix1");
    transfer.Transfer(m_WetMix2, "m_WetMix2");
    transfer.Transfer(m_WetMix3, "m_WetMix3");
    transfer.Transfer(m_Delay, "m_Delay");
    transfer.Transfer(m_Rate, "m_Rate");
    transfer.Transfer(m_Depth, "m_Depth");
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(AudioChorusFilter)
void AudioChorusFilter::CheckConsistency() {
    Super::CheckConsistency();
    m_DryMix = ClampFilterValue(m_DryMix, 0, 1);
    m_WetMix1 = ClampFilterValue(m_WetMix1, 0, 1);
    m_WetMix2 = ClampFilterValue(m_WetMix2, 0, 1);
    m_WetMix3 = ClampFilterValue(m_WetMix3, 0, 1);
    m_Delay = ClampFilterValue(m_Delay, 0.1f, 100);
    m_Rate = ClampFilterValue(m_Rate, 0, 20);
    m_Depth = ClampFilterValue(m_Depth, 0, 1);
}
void AudioChorusFilter::Update() {
    if (m_DSP == nullptr) return;
    const float values[7] = {m_DryMix, m_WetMix1, m_WetMix2, m_WetMix3, m_Delay, m_Rate, m_Depth};
    for (int i = 0; i < 7; ++i) m_DSP->setParameter(i, values[i]);
}

// --- Echo ----------------------------------------------------------------------------------------

AudioEchoFilter::AudioEchoFilter(MemoryLabel label, int creationMode) : Super(label, creationMode) {
    m_Type = AudioKit::kDSPTypeEcho;
    AudioEchoFilter::Reset();
}
AudioEchoFilter::~AudioEchoFilter() = default;
void AudioEchoFilter::Reset() {
    Super::Reset();
    m_Delay = 500;
    m_DecayRatio = 0.5f;
    m_WetMix = 1.0f;
    m_DryMix = 1.0f;
}
template <class TransferFunction>
void AudioEchoFilter::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.Transfer(m_Delay, "m_Delay");
    transfer.Transfer(m_DecayRatio, "m_DecayRatio");
    transfer.Transfer(m_WetMix, "m_WetMix");
    transfer.Transfer(m_DryMix, "m_DryMix");
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(AudioEchoFilter)
void AudioEchoFilter::CheckConsistency() {
    Super::CheckConsistency();
    m_Delay = std::clamp<uint32_t>(m_Delay, 10, 5000);
    m_DecayRatio = ClampFilterValue(m_DecayRatio, 0, 1);
    m_WetMix = ClampFilterValue(m_WetMix, 0, 1);
    m_DryMix = ClampFilterValue(m_DryMix, 0, 1);
}
void AudioEchoFilter::Update() {
    if (m_DSP == nullptr) return;
    m_DSP->setParameter(0, float(m_Delay));
    m_DSP->setParameter(1, m_DecayRatio);
    m_DSP->setParameter(4, m_WetMix);
    m_DSP->setParameter(3, m_DryMix);
}

// --- Low-pass ------------------------------------------------------------------------------------

AudioLowPassFilter::AudioLowPassFilter(MemoryLabel label, int creationMode) : Super(label, creationMode) {
    m_Type = AudioKit::kDSPTypeLowPass;
    m_CutoffFrequency = 5000.0f;
    m_LowpassResonanceQ = 1.0f;
}
AudioLowPassFilter::~AudioLowPassFilter() = default;
void AudioLowPassFilter::Reset() {
    Super::Reset();
    m_CutoffFrequency = 5000.0f;
    m_LowpassResonanceQ = 1.0f;
    m_LowpassLevelCustomCurve.GetKeysForWriting().clear();
    m_LowpassLevelCustomCurve.InvalidateCache();
    CheckConsistency();
}
template <class TransferFunction>
void AudioLowPassFilter::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    if constexpr (TransferFunction::kIsTypeTree) transfer.SetVersion(3);
    transfer.Transfer(m_CutoffFrequency, "m_CutoffFrequency");
    transfer.Transfer(m_LowpassResonanceQ, "m_LowpassResonanceQ");
    transfer.Transfer(m_LowpassLevelCustomCurve, "lowpassLevelCustomCurve");
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(AudioLowPassFilter)
void AudioLowPassFilter::CheckConsistency() {
    Super::CheckConsistency();
    m_CutoffFrequency = ClampFilterValue(m_CutoffFrequency, 10, 22000);
    m_LowpassResonanceQ = ClampFilterValue(m_LowpassResonanceQ, 1, 10);
    if (m_LowpassLevelCustomCurve.GetKeyCount() == 0)
        m_LowpassLevelCustomCurve.AddKey(Keyframe(0.0f, 1.0f - m_CutoffFrequency / 22000.0f));
}
void AudioLowPassFilter::Update() {
    if (m_DSP == nullptr) return;
    m_DSP->setParameter(0, m_CutoffFrequency);
    m_DSP->setParameter(1, m_LowpassResonanceQ);
}

// --- Distortion ----------------------------------------------------------------------------------

AudioDistortionFilter::AudioDistortionFilter(MemoryLabel label, int creationMode) : Super(label, creationMode) {
    m_Type = AudioKit::kDSPTypeDistortion;
    m_DistortionLevel = 0.5f;
}
AudioDistortionFilter::~AudioDistortionFilter() = default;
void AudioDistortionFilter::Reset() {
    Super::Reset();
    m_DistortionLevel = 0.5f;
}
template <class TransferFunction>
void AudioDistortionFilter::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.Transfer(m_DistortionLevel, "m_DistortionLevel");
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(AudioDistortionFilter)
void AudioDistortionFilter::CheckConsistency() {
    Super::CheckConsistency();
    m_DistortionLevel = ClampFilterValue(m_DistortionLevel, 0, 1);
}
void AudioDistortionFilter::Update() {
    if (m_DSP != nullptr) m_DSP->setParameter(0, m_DistortionLevel);
}

// --- Script filters ------------------------------------------------------------------------------

namespace {

// Script filters by behaviour. Main thread only; the mixer reaches a filter through its unit.
std::map<Morva::MonoBehaviour*, AudioCustomFilter*>& ScriptFilterTable() {
    static std::map<Morva::MonoBehaviour*, AudioCustomFilter*> table;
    return table;
}

// A behaviour being destroyed takes its script filter with it (stopping a source it generates for).
void OnScriptFilterBehaviourDestroyed(void* userData, Morva::Object* sender, int32_t kind) {
    if (kind != kObjectWillBeDestroyedEvent) return;
    auto& table = ScriptFilterTable();
    auto it = table.find(static_cast<Morva::MonoBehaviour*>(sender));
    if (it == table.end()) return;
    AudioCustomFilter* filter = it->second;
    table.erase(it);
    (void)userData;
    delete filter;
}

}  // namespace

AudioCustomFilter* GetScriptAudioFilter(Morva::MonoBehaviour* behaviour, bool create) {
    if (behaviour == nullptr) return nullptr;
    auto& table = ScriptFilterTable();
    auto it = table.find(behaviour);
    if (it != table.end()) return it->second;
    // A behaviour on its way out gets no new filter: its destruction event may already have run.
    if (!create || behaviour->IsBeingDestroyed() || behaviour->GetMethod(kScriptAudioFilterRead) == nullptr)
        return nullptr;
    Morva::GameObject* go = behaviour->GetGameObjectPtr();
    if (go == nullptr || !go->IsActiveInHierarchy()) return nullptr;
    auto* filter = new AudioCustomFilter(behaviour);
    table[behaviour] = filter;
    behaviour->AddEventCallback(&OnScriptFilterBehaviourDestroyed, nullptr);
    return filter;
}

void ForEachScriptAudioFilter(void (*visit)(AudioCustomFilter& filter, void* userData), void* userData) {
    std::vector<AudioCustomFilter*> filters;
    for (auto& entry : ScriptFilterTable()) filters.push_back(entry.second);
    for (AudioCustomFilter* filter : filters) visit(*filter, userData);
}

AudioCustomFilter::AudioCustomFilter(Morva::MonoBehaviour* behaviour) : m_Behaviour(behaviour) {
    m_InstanceID = behaviour->GetInstanceID();
    m_Method = behaviour->GetMethod(kScriptAudioFilterRead);
    // The managed instance stays reachable while the mixer may call it.
    if (ScriptingObject* instance = behaviour->GetInstance()) m_InstanceHandle = NewScriptingGCHandle(instance);
    m_Enabled.store(behaviour->IsAddedToManager(), std::memory_order_release);
    Init();
}

AudioCustomFilter::~AudioCustomFilter() {
    Cleanup();
    if (m_InstanceHandle != 0) FreeScriptingGCHandle(m_InstanceHandle);
    m_InstanceHandle = 0;
}

void AudioCustomFilter::Init() {
    if (m_DSP != nullptr) return;
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->GetFMODSystem() == nullptr) return;
    AudioKit::DSPDescription description{};
    description.read = &AudioCustomFilter::ReadCallback;
    description.userData = this;
    AudioKit::DSP* dsp = nullptr;
    AudioKit::Result result = manager->GetFMODSystem()->createDSP(&description, &dsp);
    if (result != AudioKit::kOK) {
        LogFilterKitError(result, m_InstanceID);
        return;
    }
    m_DSP = dsp;
    m_DSP->setBypass(!m_Enabled.load());
}

AudioKit::DSP* AudioCustomFilter::GetOrCreateDSP() {
    if (m_DSP == nullptr) Init();
    return m_DSP;
}

void AudioCustomFilter::SetEnabled(bool enabled) {
    if (m_Enabled.exchange(enabled) == enabled) return;
    if (m_DSP != nullptr) m_DSP->setBypass(!enabled);
}

void AudioCustomFilter::Cleanup() {
    if (m_DSP == nullptr) return;
    if (m_PlayingSource != nullptr) {
        Morva::AudioSource* source = m_PlayingSource;
        m_PlayingSource = nullptr;
        source->Stop(true);
    }
    // The release takes the kit's lock, so a block that is being processed finishes first.
    AudioKit::DSP* dsp = m_DSP;
    m_DSP = nullptr;
    LogFilterKitError(dsp->release(), m_InstanceID);
}

AudioKit::Result AudioCustomFilter::ReadCallback(AudioKit::DSPState* state, float* inBuffer, float* outBuffer,
                                                 unsigned int length, int inChannels, int) {
    void* userData = nullptr;
    state->instance->getUserData(&userData);
    auto* filter = static_cast<AudioCustomFilter*>(userData);
    if (filter == nullptr || !filter->m_Enabled.load(std::memory_order_acquire)) return AudioKit::kOK;
    const bool attach = !Thread::CurrentThreadIsMainThread();
    if (attach) AttachCurrentThreadToScripting();
    const int n = int(length) * inChannels;
    AudioManager* manager = GetAudioManagerPtr();
    AudioScriptBufferManager* buffers = manager ? manager->GetScriptFilterBuffer() : nullptr;
    auto* array = buffers ? static_cast<ScriptingArray*>(buffers->GetDSPReadArray(unsigned(n))) : nullptr;
    ScriptingObject* instance =
        filter->m_InstanceHandle ? GetScriptingGCHandleTarget(filter->m_InstanceHandle) : nullptr;
    if (array != nullptr && instance != nullptr && filter->m_Method != nullptr) {
        float* data = static_cast<float*>(GetScriptingArrayElementAddress(array, 0, sizeof(float)));
        std::memcpy(data, inBuffer, size_t(n) * sizeof(float));
        ScriptingArguments arguments;
        arguments.AddArray(array);
        arguments.AddInt(inChannels);
        ScriptingException* exception = nullptr;
        InvokeScriptingMethod(static_cast<const ScriptingMethod*>(filter->m_Method), instance, arguments, &exception);
        if (exception != nullptr) {
            filter->m_ExceptionCount.fetch_add(1);
            LogScriptingException(exception, filter->m_InstanceID, nullptr);
        } else {
            std::memcpy(outBuffer, data, size_t(n) * sizeof(float));
        }
    }
    if (attach) DetachCurrentThreadFromScripting();
    return AudioKit::kOK;
}

// --- Script sample buffers -----------------------------------------------------------------------

namespace {
ScriptingClass* FloatElementClass() {
    static ScriptingClass* single = FindScriptingClassInImage(GetScriptingCorlibImage(), "System", "Single");
    return single;
}
}  // namespace

AudioScriptBufferManager::AudioScriptBufferManager(unsigned pcmLength, unsigned dspLength)
    : m_PCMLength(pcmLength), m_DSPLength(dspLength) {
    if (!IsScriptingRuntimeStarted() || FloatElementClass() == nullptr) return;
    m_PCMHandle = NewScriptingGCHandle(
        reinterpret_cast<ScriptingObject*>(CreateScriptingArray(FloatElementClass(), sizeof(float), int(pcmLength))));
    m_DSPHandle = NewScriptingGCHandle(
        reinterpret_cast<ScriptingObject*>(CreateScriptingArray(FloatElementClass(), sizeof(float), int(dspLength))));
}

AudioScriptBufferManager::~AudioScriptBufferManager() {
    if (m_PCMHandle) FreeScriptingGCHandle(m_PCMHandle);
    if (m_DSPHandle) FreeScriptingGCHandle(m_DSPHandle);
}

void* AudioScriptBufferManager::GetPCMReadArray(unsigned length) {
    if (length == m_PCMLength && m_PCMHandle) return GetScriptingGCHandleTarget(m_PCMHandle);
    if (FloatElementClass() == nullptr) return nullptr;
    return CreateScriptingArray(FloatElementClass(), sizeof(float), int(length));
}

void* AudioScriptBufferManager::GetDSPReadArray(unsigned length) {
    if (length == m_DSPLength && m_DSPHandle) return GetScriptingGCHandleTarget(m_DSPHandle);
    if (FloatElementClass() == nullptr) return nullptr;
    return CreateScriptingArray(FloatElementClass(), sizeof(float), int(length));
}
