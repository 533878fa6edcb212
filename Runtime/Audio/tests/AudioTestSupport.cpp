/*
 * Boots the engine and managed runtime once per process, then gives each test its own TimeManager
 * and, when StartAudio is called, an AudioManager, and takes both down afterwards. StartAudio has
 * to run before Render or Frame, since both use m_Manager unchecked. MakeObject and MakeClip
 * record instance IDs in m_Objects, and TearDown destroys those objects while the managers still
 * exist. The clock and the filter counters are process-wide, so SetUp resets them to keep one test
 * from affecting the next.
 */
#include "Runtime/Audio/tests/AudioTestSupport.h"

#include <cstdarg>

#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Core/Managers/Behaviour.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Time/TimeManager.h"
#include "platform/audio/AudioKit.h"
#include "platform/audio/tests/WavFixture.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "scripting-api/ScriptingApi.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/bindings/ScriptingBindings.h"
#include "testsupport/EngineSetup.h"

namespace AudioTestScripts {

// Inverts every sample it is given; throws in the block the test names.
class Inverter : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("AudioTest", Inverter, MorvaEngine::MonoBehaviour)

  public:
    void OnAudioFilterRead(managed::Array<float>* data, int32_t channels) {
        (void)channels;
        // fetch_add returns the count before the increment, so blocks are numbered from 0:
        // throwOnBlock = 2 throws in the third call, before any of its samples are inverted. The
        // default of -1 matches no block.
        int block = audiotest::ScriptFilterCounters::blocks.fetch_add(1);
        if (block == audiotest::ScriptFilterCounters::throwOnBlock.load())
            managed::ThrowNew<System::InvalidOperationException>("filter block failed");
        for (int32_t i = 0; i < data->Length(); ++i) (*data)[i] = -(*data)[i];
    }
};

MORVA_BIND(Inverter) { MORVA_METHOD(OnAudioFilterRead); }

void RegisterAudioTestScripts() { managed::ClassList<Inverter>::Register(managed::GetGameImage()); }

}  // namespace AudioTestScripts

namespace audiotest {
namespace {

// Time in seconds as the TimeManager sees it. It lives at file scope because the clock callback is
// a lambda without captures.
double s_AudioClock = 10.0;
// The capture that receives log messages. There is one slot, so only one CapturedLog can be live
// at a time.
CapturedLog* s_AudioCapture = nullptr;

void RegisterAudioWorldClasses() {
    RegisterBehaviourClasses();
    RegisterTimeClasses();
    RegisterSettingsClasses();
    RegisterMonoManagerClass();
    RegisterMonoBehaviourClass();
    RegisterAudioClasses();
}

}  // namespace

void EnsureAudioWorld() {
    static bool done = false;
    if (done) return;
    done = true;
    // Has to be set before StartAudio brings up a kit, because Render pulls the mix itself through
    // renderSamples.
    AudioKit::SetManualRenderDefault(true);
    testsupport::EngineSetup engine;
    engine.registerClasses = &RegisterAudioWorldClasses;
    engine.managerClassIDs = true;
    testsupport::StartEngine(engine);
    ScriptingRegistrations registrations{};
    registrations.registerAllInternalCalls = &MorvaEngine::RegisterAllInternalCalls;
    registrations.registerEngineClasses = &MorvaEngine::RegisterScriptingApiClasses;
    // Makes Inverter known to the runtime; AddScriptFilter later looks it up by namespace and
    // class name.
    registrations.registerGameClasses = &AudioTestScripts::RegisterAudioTestScripts;
    StartScriptingRuntime(registrations);
    SetConsoleFilterCallback([](int, const char*, va_list) { return 0; });
    MonoManager* manager = CreateObject<MonoManager>();
    manager->GetAssemblyNames() = {"MorvaEngine.dll", "", "Assembly-CSharp.dll"};
    manager->AwakeAfterLoad(0);
    SetLogMessageCallback(nullptr);
    SetConsoleFilterCallback(nullptr);
    RegisterAudioModule();
}

CapturedLog::CapturedLog() {
    // Set before the callback is installed, so the first message already has somewhere to go.
    s_AudioCapture = this;
    SetLogReceivedCallback(
        [](const std::string& message, const std::string&, LogType) {
            if (s_AudioCapture) s_AudioCapture->messages.push_back(message);
        },
        true);
    SetConsoleFilterCallback([](int, const char*, va_list) { return 0; });
}

CapturedLog::~CapturedLog() {
    // The callbacks go first and the pointer last, so the log stops calling in before its target
    // disappears. They are set to null, not to whatever was installed before the constructor ran.
    SetLogReceivedCallback(nullptr, false);
    SetConsoleFilterCallback(nullptr);
    s_AudioCapture = nullptr;
}

size_t CapturedLog::Count(const std::string& fragment) const {
    size_t count = 0;
    // Counts messages, not occurrences: a message holding the fragment twice adds 1. An empty
    // fragment matches every message.
    for (const std::string& m : messages) count += m.find(fragment) != std::string::npos ? 1 : 0;
    return count;
}

void AudioWorldTest::SetUp() {
    EnsureAudioWorld();
    s_AudioClock = 10.0;
    // Installed ahead of the TimeManager so that its first Update below reads 10.0 from this clock
    // and not real time.
    SetTimeManagerClock([](void*) { return s_AudioClock; }, nullptr);
    m_Time = CreateObject<TimeManager>();
    m_Time->SetMaximumTimestep(10.0f);
    SetGlobalManagerAt(kTimeManager, m_Time);
    m_Time->Update();
    ScriptFilterCounters::blocks = 0;
    ScriptFilterCounters::throwOnBlock = -1;
}

void AudioWorldTest::StartAudio(void (*configure)(AudioManager&)) {
    m_Manager = CreateObject<AudioManager>();
    // Reset runs before configure; the other way round it could overwrite the test's settings.
    m_Manager->Reset();
    if (configure) configure(*m_Manager);
    SetGlobalManagerAt(kAudioManager, m_Manager);
    m_Manager->AwakeAfterLoad(0);
}

void AudioWorldTest::TearDown() {
    for (int32_t id : m_Objects)
        if (Morva::Object* object = FindObjectFromInstanceID(id)) DestroyObjectImmediate(object, true);
    m_Objects.clear();
    // Null when the test never called StartAudio.
    if (m_Manager != nullptr) {
        // The global slot is emptied first, so nothing can reach the manager through it during or
        // after destruction.
        SetGlobalManagerAt(kAudioManager, nullptr);
        DestroySingleObject(m_Manager);
        m_Manager = nullptr;
    }
    // The overrides are static and outlive the manager, so a test's changes would otherwise carry
    // over into the next kit.
    AudioManager::GetKitOverrides() = AudioManager::KitOverrides();
    SetGlobalManagerAt(kTimeManager, nullptr);
    DestroySingleObject(m_Time);
    SetTimeManagerClock(nullptr, nullptr);
}

Morva::GameObject* AudioWorldTest::MakeObject(const char* name) {
    Morva::GameObject* go = Morva::CreateGameObjectWithTransform(name);
    m_Objects.push_back(go->GetInstanceID());
    return go;
}

Morva::Object* AudioWorldTest::AddComponentOfClass(Morva::GameObject* go, int classID) {
    std::string error;
    Morva::Object* component = AddComponentByClassID(*go, classID, nullptr, nullptr, &error);
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    // After a failure the caller still receives null.
    EXPECT_NE(component, nullptr) << error;
    return component;
}

Morva::MonoBehaviour* AudioWorldTest::AddScriptFilter(Morva::GameObject* go) {
    std::string error;
    auto* behaviour = static_cast<Morva::MonoBehaviour*>(AddComponentByClassID(
        *go, Morva::MonoBehaviour::kClassID, FindScriptingClass("", "AudioTest", "Inverter"), nullptr, &error));
    EXPECT_NE(behaviour, nullptr) << error;
    return behaviour;
}

Morva::AudioClip* AudioWorldTest::MakeClip(const std::vector<float>& samples, bool threeD, int stream, int type) {
    Morva::AudioClip* clip = CreateObject<Morva::AudioClip>(MemoryLabel::Audio);
    clip->Reset();
    clip->SetSettings(0, type, threeD, false, stream);
    clip->SetAudioData(AudioKitTest::MakeWav16(samples, 1, 48000));
    // Comes after the settings and the WAV bytes, so the clip wakes with both in place.
    clip->AwakeAfterLoad(0);
    m_Objects.push_back(clip->GetInstanceID());
    return clip;
}

std::vector<float> AudioWorldTest::Render(unsigned frames) {
    int rate = 0, outputs = 0;
    m_Manager->GetFMODSystem()->getSoftwareFormat(&rate, &outputs, nullptr);
    // One float per frame and output: 512 frames on 2 outputs need 1024 floats.
    std::vector<float> out(size_t(frames) * size_t(outputs));
    EXPECT_EQ(m_Manager->GetFMODSystem()->renderSamples(out.data(), frames), AudioKit::kOK);
    return out;
}

void AudioWorldTest::Frame(double dt) {
    // The clock moves before either update, and time updates before audio, so the audio update
    // runs against the new frame's time. One default call after SetUp takes the clock from 10.0 to
    // 10.02.
    s_AudioClock += dt;
    m_Time->Update();
    m_Manager->Update();
}

}  // namespace audiotest
