/*
 * Builds a small engine scene for each test and steps it by hand. SetUp starts the scripting
 * world, puts fresh time, delayed-call, physics and script-mapper managers into their global slots
 * and installs a clock that moves only when told to. Tests then build objects through the scene's
 * helpers, which note instance IDs for cleanup, and call Frame or its wrappers to run scripts,
 * physics and animation in order. TearDown destroys the objects first and the managers after them.
 * The clock and the current scene are file-wide, so only one scene can be live at a time.
 */
#include "game/effects/tests/SampleWorld.h"

#include <cstdarg>
#include <mutex>

#include "Runtime/Core/Managers/BehaviourManager.h"
#include "Runtime/Core/Managers/DelayedCallManager.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Managers/TagManager.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Particles/ParticleEmitter.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/ScriptMapper.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "Runtime/Time/TimeManager.h"
#include "game/effects/samples/Joystick.h"
#include "game/effects/samples/Signals.h"
#include "game/startup/GameRegistration.h"
#include "platform/ios/Screen.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"
#include "scripting-api/bindings/EngineObjectDereference.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Renderer.h"
#include "testsupport/RecordingGfxDevice.h"
#include "testsupport/ScriptingSetup.h"

namespace sampletest {

// Counts exact matches of the whole message, unlike Logged, which accepts a fragment.
size_t MessageProbe::Count(const std::string& message) const {
    size_t n = 0;
    for (const std::string& m : heard) n += m == message ? 1 : 0;
    return n;
}

MORVA_BIND(MessageProbe) {
    MORVA_METHOD(OnSignal);
    MORVA_METHOD(OnOther);
    MORVA_METHOD(OnStartFire);
    MORVA_METHOD(OnStopFire);
    MORVA_METHOD(OnFootstep);
}

namespace {
// The time source in seconds that the time manager reads in place of the real clock. SetUp puts it
// back to 100 and Frame adds its dt, so results do not depend on how fast the machine runs.
double s_SampleClock = 100.0;
// The log callback captures nothing and reaches the running fixture through this pointer; it is
// null outside SetUp and TearDown's span.
SampleScene* s_Scene = nullptr;

const char* const kSampleShader =
    "Shader \"SampleTests/Props\" { Properties { _Color (\"Main\", Color) = (1, 1, 1, 1) _MainTex (\"Base\", 2D) = "
    "\"white\" {} _NoiseTex (\"Noise\", 2D) = \"white\" {} _BumpMap (\"Bump\", 2D) = \"bump\" {} _TintColor "
    "(\"Tint\", Color) = (0.5, 0.5, 0.5, 0.5) _SelfIllumination (\"Self\", Float) = 0 _SelfIllumStrength "
    "(\"Strength\", Float) = 0 } SubShader { Pass { } } }";

// An emitter whose new particles have no randomness, so a test can predict their velocity, energy
// and size exactly.
class SampleTestEmitter : public Morva::ParticleEmitter {
  public:
    static constexpr int kClassID = kSampleTestEmitterClassID;
    static constexpr const char* kClassName = "SampleTestEmitter";
    SampleTestEmitter(MemoryLabel label, int mode) : ParticleEmitter(label, mode) {}
    int GetClassID() const override { return kClassID; }
    static void RegisterClass() {
        AddClassToRegistry(kClassID, ParticleEmitter::kClassID, kClassName, sizeof(SampleTestEmitter),
                           &ProduceObject<SampleTestEmitter>, false);
    }

  protected:
    void SetupParticles(std::vector<Morva::LegacyParticle>& particles, const Vector3f& velocityOffset,
                        const Matrix3x3f&, int firstIndex) override {
        // Particles before firstIndex are already alive and keep their state; only the newly added
        // tail is filled in.
        for (size_t i = size_t(firstIndex); i < particles.size(); ++i) {
            particles[i].m_Velocity = velocityOffset;
            // Start energy and current energy both take the maximum, so each particle begins with
            // its full lifetime.
            particles[i].m_Energy = particles[i].m_StartEnergy = m_MaxEnergy;
            particles[i].m_Size = 1.0f;
        }
    }
};

void RegisterSampleNativeClasses() {
    AddClassLifecycleCallbacks(SampleTestEmitter::kClassID, &SampleTestEmitter::RegisterClass, nullptr, nullptr,
                               nullptr);
}

void RegisterSampleTestGameClasses() {
    Vantor::RegisterGameAssemblyClasses();
    managed::ClassList<MessageProbe, PlainScript>::Register(managed::GetGameImage());
}

// The scripts' class-wide state, as a fresh scene has it.
void ResetSampleStatics() {
    Vantor::Spawner::spawner = nullptr;
    Vantor::Joystick::joysticks = nullptr;
    Vantor::Joystick::enumeratedJoysticks = false;
    Vantor::Joystick::tapTimeDelta = 0.3f;
}

// Turns pointers into IDs before a destruction pass. Destroying one object can take others with
// it, which would leave raw pointers dangling, while an ID can be looked up again.
std::vector<int32_t> InstanceIDs(const std::vector<Morva::Object*>& objects) {
    std::vector<int32_t> ids;
    for (Morva::Object* object : objects) ids.push_back(object->GetInstanceID());
    return ids;
}
}  // namespace

// Both lists grow together, so times[i] belongs to heard[i]. The stamp is the raw clock, which
// starts at 100, and not the value Now() returns.
void MessageProbe::Note(const char* message) {
    heard.push_back(message);
    times.push_back(s_SampleClock);
}

// Runs at the start of every SetUp, before any object is created, because the managers and
// components made later need their classes registered.
void EnsureSampleWorld() {
    testsupport::ScriptingSetup setup;
    setup.assetClasses = true;
    setup.physicsClasses = true;
    setup.animationClasses = true;
    setup.graphicsClasses = true;
    setup.textClasses = true;  // GUI elements and the immediate-mode GUI's fonts
    setup.audioClasses = true;
    setup.managerClassIDs = true;
    setup.registerNativeClasses = &RegisterSampleNativeClasses;
    setup.registerGameClasses = &RegisterSampleTestGameClasses;
    testsupport::StartScriptingWorld(setup);
}

void SampleScene::SetUp() {
    EnsureSampleWorld();
    ResetSampleStatics();
    RegisterDefaultTagsAndLayers();
    ios::GetScreenManager().SetBackBufferSize(960, 640);
    // The headless device that can record its calls (off unless a test asks).
    if (!IsGfxDevice()) {
        // TearDown leaves the device installed, so later tests in the same process find it and
        // skip this block. A test that turns recording on is therefore changing a device that
        // others share.
        auto* device = new testsupport::RecordingGfxDevice();
        device->SetRecording(false);
        SetGfxDevice(device);
    }
    Tintora::StaticInitialize();
    mapper_ = CreateObject<ScriptMapper>();
    SetGlobalManagerAt(kScriptMapper, mapper_);
    shader_ = CreateObject<Morva::Shader>();
    shader_->SetScriptText(kSampleShader);
    mapper_->GetShaders().Add(shader_->GetInstanceID(), shader_->GetName());

    s_SampleClock = 100.0;
    // The clock goes in before the time manager is created and reset, so the manager never takes a
    // reading from another time source.
    SetTimeManagerClock([](void*) { return s_SampleClock; }, nullptr);
    time_ = static_cast<TimeManager*>(
        CreateObjectOfClass(TimeManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    time_->Reset();
    time_->AwakeAfterLoad(0);
    time_->SetFixedDeltaTime(0.02f);
    // A high ceiling lets a test pass a long dt without having it cut short: one frame of 1.0 s
    // still yields about fifty fixed steps of 0.02 s.
    time_->SetMaximumTimestep(10.0f);
    SetGlobalManagerAt(kTimeManager, time_);
    calls_ = static_cast<DelayedCallManager*>(
        CreateObjectOfClass(DelayedCallManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    SetGlobalManagerAt(kDelayedCallManager, calls_);
    physics_ = static_cast<PhysicsManager*>(
        CreateObjectOfClass(PhysicsManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    SetGlobalManagerAt(kPhysicsManager, physics_);
    physics_->Reset();
    physics_->AwakeAfterLoad(0);
    time_->Update();  // the first frame carries no time

    s_Scene = this;
    SetLogMessageCallback([](const std::string& message, std::string*, std::string*, int, std::string*, int*,
                             uint32_t mode, int instanceID) {
        if (s_Scene != nullptr) s_Scene->log.push_back(LogLine{message, mode, instanceID});
    });
    SetConsoleFilterCallback([](int, const char*, va_list) { return 0; });
}

// Takes the scene down from its users to what they use: objects, pending calls, leftovers, assets,
// callbacks, then managers. Objects being destroyed may still call on a manager, so the managers
// have to outlive them.
void SampleScene::TearDown() {
    ios::ClearFrameTouches();
    // Newest first, so children made after their parent go before it. The ID lookup skips anything
    // the test or an earlier destruction has already removed.
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it)
        if (Morva::Object* object = FindObjectFromInstanceID(*it)) DestroyObjectImmediate(object, true);
    // Calls still waiting are dropped here, so none is left to run against a destroyed object.
    calls_->ClearAll();
    // What the scripts made (pools, bullets, effects, marks) goes with the scene.
    std::vector<Morva::Object*> leftovers;
    FindObjectsOfClass(Morva::GameObject::kClassID, &leftovers, true);
    for (int32_t id : InstanceIDs(leftovers)) {
        auto* go = dynamic_object_cast<Morva::GameObject>(FindObjectFromInstanceID(id));
        // Only roots are destroyed, since their children go with them. Persistent objects are
        // spared, as they are meant to outlive a scene, and the null test covers those already
        // gone.
        if (go != nullptr && !go->IsPersistent() && go->GetTransform() != nullptr &&
            go->GetTransform()->GetParent() == nullptr)
            DestroyObjectImmediate(go, true);
    }
    // Materials go after the renderers that refer to them.
    for (int32_t id : assets_)
        if (Morva::Object* asset = FindObjectFromInstanceID(id)) DestroySingleObject(asset);
    assets_.clear();
    // Unhooked only now, so messages logged while the objects were being destroyed still reach
    // this scene's log.
    SetLogMessageCallback(nullptr);
    SetConsoleFilterCallback(nullptr);
    s_Scene = nullptr;
    PhysicsManager::RecreateSceneIfEmpty();
    // Each global slot is emptied before its manager is destroyed, so a lookup in between finds
    // null and not a dead object.
    SetGlobalManagerAt(kPhysicsManager, nullptr);
    DestroySingleObject(physics_);
    SetGlobalManagerAt(kDelayedCallManager, nullptr);
    DestroySingleObject(calls_);
    SetGlobalManagerAt(kTimeManager, nullptr);
    DestroySingleObject(time_);
    SetTimeManagerClock(nullptr, nullptr);
    SetGlobalManagerAt(kScriptMapper, nullptr);
    DestroySingleObject(mapper_);
    DestroySingleObject(shader_);
    ResetSampleStatics();
}

// Deactivation comes last, once parent and position are set. With active false, components added
// afterwards join an object that is already inactive, and SetActive can wake it later.
Morva::GameObject* SampleScene::Make(const char* name, Vector3f position, Morva::GameObject* parent, bool active) {
    Morva::GameObject* go = Morva::CreateGameObjectWithTransform(name);
    objects_.push_back(go->GetInstanceID());
    if (parent != nullptr) go->GetTransform()->SetParent(parent->GetTransform(), false);
    go->GetTransform()->SetPosition(position);
    if (!active) go->Deactivate(Morva::kNormalDeactivate);
    return go;
}

// A failure is reported as a non-fatal expectation, so the test runs on and the caller receives
// null.
Morva::Object* SampleScene::AddNative(Morva::GameObject* go, const char* className) {
    std::string error;
    Morva::Object* component = AddComponentByName(*go, className, &error);
    EXPECT_NE(component, nullptr) << className << ": " << error;
    return component;
}

// Returns the managed instance behind the new behaviour, not the native component, or null after a
// reported failure.
System::Object* SampleScene::AddScript(Morva::GameObject* go, managed::Class* klass) {
    std::string error;
    auto* behaviour = static_cast<Morva::MonoBehaviour*>(
        AddComponentByClassID(*go, Morva::MonoBehaviour::kClassID, klass, nullptr, &error));
    EXPECT_NE(behaviour, nullptr) << error;
    return behaviour != nullptr ? behaviour->GetInstance() : nullptr;
}

System::Object* SampleScene::WrapObject(Morva::Object* object) { return GetScriptingWrapper(object); }

void SampleScene::SetActive(Morva::GameObject* go, bool active) {
    if (active)
        go->Activate();
    else
        go->Deactivate(Morva::kNormalDeactivate);
}

// Needs the shader made in SetUp. The native material's ID is recorded so that TearDown destroys
// it.
MorvaEngine::Material* SampleScene::NewMaterial() {
    auto* material =
        managed::New<MorvaEngine::Material>(static_cast<MorvaEngine::Shader*>(GetScriptingWrapper(shader_)));
    assets_.push_back(MaterialFromScriptingWrapper(material)->GetInstanceID());
    return material;
}

// Reads the value from the native material, so it shows what a script's change really left there.
float SampleScene::MaterialFloat(MorvaEngine::Material* material, const char* property) {
    return ScriptingObjectToMaterialOrThrow(material).GetFloat(
        MorvaEngine::Shader::PropertyToID(System::String::New(property)));
}

// Returns the material handed to the renderer, so a test can compare or inspect it later.
MorvaEngine::Material* SampleScene::AddRenderer(Morva::GameObject* go) {
    auto* renderer = AddNativeAs<MorvaEngine::Renderer>(go, "MeshRenderer");
    MorvaEngine::Material* material = NewMaterial();
    renderer->set_material(material);
    return material;
}

// Only fills in a record. It reaches the game once the test puts it in touches_, which Frame
// delivers.
ios::TouchRecord SampleScene::Touch(int32_t finger, float x, float y, int32_t phase, int32_t tapCount) {
    ios::TouchRecord record;
    record.fingerId = finger;
    record.position[0] = x;
    record.position[1] = y;
    record.phase = phase;
    record.tapCount = tapCount;
    return record;
}

double SampleScene::Now() const { return time_->GetTimeDouble(); }

// One turn of the player loop in a fixed order: input and time, fixed steps, script updates,
// animation, late updates, end of frame.
void SampleScene::Frame(double dt) {
    // The clock must move before the time manager updates, or the frame would see no time pass.
    s_SampleClock += dt;
    // The same touches are delivered again each frame until the test changes touches_.
    ios::SetFrameTouches(touches_.data(), int(touches_.size()));
    time_->Update();
    calls_->Update(kRunStartupFrame);
    const PlayerLoopCallbacks& loop = GetPlayerLoopCallbacks();
    // The number of steps depends on the time built up: a 0.1 s frame runs about five steps of
    // 0.02 s, and a frame shorter than one step may run none.
    while (time_->StepFixedTime()) {
        GetFixedBehaviourManager().Update();
        // The loop callbacks are optional, so each is checked before it is called.
        if (loop.AnimationUpdate != nullptr) loop.AnimationUpdate();
        physics_->Simulate();
        calls_->Update(kRunFixedFrameRate);
    }
    GetBehaviourManager().Update();
    calls_->Update(kRunDynamicFrameRate);
    // As the player loop orders them: animators around the legacy animations.
    if (loop.AnimatorUpdateFirstPass != nullptr) loop.AnimatorUpdateFirstPass();
    if (loop.AnimationUpdate != nullptr) loop.AnimationUpdate();
    if (loop.AnimatorUpdateSecondPass != nullptr) loop.AnimatorUpdateSecondPass();
    // Late updates follow the animation passes, so scripts here see the pose of this frame.
    GetLateBehaviourManager().Update();
    // A second pass picks up dynamic-rate calls that came due or were queued during animation and
    // late updates.
    calls_->Update(kRunDynamicFrameRate);
    calls_->Update(kEndOfFrame);
}

void SampleScene::Frames(int count, double dt) {
    for (int i = 0; i < count; ++i) Frame(dt);
}

// Runs whole frames, so it can overshoot: 0.25 s at a dt of 0.1 takes three frames. The small
// tolerance absorbs rounding; ten additions of 0.1 give slightly less than 1.0 and would otherwise
// cost an eleventh frame. dt must be positive for the loop to end.
void SampleScene::RunFor(double seconds, double dt) {
    const double end = Now() + seconds - 1e-9;
    while (Now() < end) Frame(dt);
}

// Counts lines, not occurrences: a line holding the fragment twice adds one.
size_t SampleScene::Logged(const std::string& fragment) const {
    size_t n = 0;
    for (const LogLine& line : log) n += line.message.find(fragment) != std::string::npos ? 1 : 0;
    return n;
}

}  // namespace sampletest
