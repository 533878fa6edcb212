#include "testsupport/GameWorld.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/File.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Core/Utilities/PendingHooks.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Navigation/NavigationModule.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Player/PreloadManager.h"
#include "Runtime/Resources/ResourceManager.h"
#include "Runtime/Serialization/AwakeAfterLoadQueue.h"
#include "Runtime/Serialization/PersistentManager.h"
#include "Runtime/Serialization/SerializedFileWriter.h"
#include "Runtime/Time/TimeManager.h"
#include "framework/core/logging/Logger.h"
#include "framework/core/platform/Platform.h"
#include "game/common/AppTime.h"
#include "game/common/Config.h"
#include "game/common/I18n.h"
#include "game/common/SimpleRequest.h"
#include "game/resources/bridge/ResourceManagerBridge.h"
#include "game/startup/GameRegistration.h"
#include "platform/ios/AppEnvironment.h"
#include "platform/ios/Application.h"
#include "platform/ios/DeploymentSettings.h"
#include "platform/ios/DeviceInfo.h"
#include "platform/ios/KeyStore.h"
#include "platform/ios/SystemServices.h"
#include "platform/ios/UserDefaults.h"
#include "platform/managed/Binding.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/TimeZone.h"
#include "scripting-api/object/Object.h"
#include "testsupport/ConsoleSilencer.h"
#include "testsupport/EngineFrames.h"
#include "testsupport/ScriptingSetup.h"

namespace gametest {
namespace {
using managed::corlib::DateTime;
using managed::corlib::DateTimeKind;

std::mutex g_logMutex;
std::vector<std::string> g_loggerLines;
std::vector<std::string> g_engineLog;
// Filled by suites' static initialisers, so made on first use.
std::vector<void (*)(managed::Image*)>& SuiteClasses() {
    static std::vector<void (*)(managed::Image*)> classes;
    return classes;
}
testsupport::EngineFrames g_frames;
PhysicsManager* g_physics = nullptr;  // per test, stepped with the fixed steps
bool g_animatorPasses = false;        // per test, asked for by RunAnimatorPasses

void CallLoopEntry(PlayerLoopFunction entry) {
    if (entry != nullptr) entry();
}

// A fixed step after the behaviours' fixed updates as the player's loop has it: the animators' first pass and the
// legacy animations, the physics, the animators' second pass.
void GameWorldFixedStep(void*) {
    const PlayerLoopCallbacks& loop = GetPlayerLoopCallbacks();
    if (g_animatorPasses) {
        CallLoopEntry(loop.AnimatorFixedUpdateFirstPass);
        CallLoopEntry(loop.AnimationUpdate);
    }
    if (g_physics != nullptr) g_physics->Simulate();
    if (g_animatorPasses) CallLoopEntry(loop.AnimatorFixedUpdateSecondPass);
}

// Between Update and LateUpdate, as the player's loop has them.
void GameWorldAnimatorPasses(void*) {
    const PlayerLoopCallbacks& loop = GetPlayerLoopCallbacks();
    CallLoopEntry(loop.AnimatorUpdateFirstPass);
    CallLoopEntry(loop.AnimationUpdate);
    CallLoopEntry(loop.AnimatorUpdateSecondPass);
}
managed::corlib::ManualClock g_deviceClock(DateTime(2015, 7, 1, 0, 0, 0, DateTimeKind::Utc));
ResourceManager* g_resourceTable = nullptr;

// Keeps every line of the framework's loggers.
class GameWorldLoggerRecorder : public Pinwale::ILoggerHandler {
    MORVA_CLASS("GameWorldTests", GameWorldLoggerRecorder, System::Object)
  public:
    void HandleLog(Pinwale::LoggerReport* report) override {
        std::string line = managed::ToUTF8(System::String::NewUtf16(Pinwale::LogLevelName(report->get_LogLevel())));
        line += " " + managed::ToUTF8(report->get_CallerName()) + ": " + managed::ToUTF8(report->get_Message());
        std::lock_guard<std::mutex> lock(g_logMutex);
        g_loggerLines.push_back(std::move(line));
    }
};

// The recorder, held so that each test can put it back after a suite that reset the loggers.
uint32_t g_loggerRecorder = 0;
std::string g_home;  // the suite's own home, made once per process

// Every folder this process made for its worlds, removed when it exits: a test's folder is deleted at its tear-down,
// but the resource file system keeps the folder it was first pointed at for the process (as a device's never moves),
// so later tests make parts of the first test's folder again; and a world that is never torn down (a benchmark's) and
// the suite's home would otherwise stay in the temporary folder for good.
std::vector<std::string>& MadeFolders() {
    static auto* folders = new std::vector<std::string>();
    return *folders;
}

void RemoveMadeFolders() {
    for (const std::string& folder : MadeFolders()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
}

std::string MakeFolder(const char* prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) return {};
    if (MadeFolders().empty()) std::atexit(&RemoveMadeFolders);
    MadeFolders().push_back(pattern);
    return pattern;
}

void CaptureEngineLog(const std::string& message, const std::string&, LogType) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_engineLog.push_back(message);
}

void RegisterWorldClasses() {
    Vantor::RegisterGameAssemblyClasses();
    managed::ClassList<GameWorldLoggerRecorder>::Register(managed::GetGameImage());
    for (auto registerClasses : SuiteClasses()) registerClasses(managed::GetGameImage());
}

std::string LowerAscii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return text;
}

std::set<int32_t> LiveGameObjects() {
    std::vector<int32_t> ids;
    FindInstanceIDsOfClass(Morva::GameObject::kClassID, &ids, false);
    return std::set<int32_t>(ids.begin(), ids.end());
}
}  // namespace

MORVA_BIND(GameWorldLoggerRecorder) { b.Interface<Pinwale::ILoggerHandler>(); }

static bool& PhysicsRequested() {
    static bool requested = false;
    return requested;
}

void UseGameWorldPhysics() { PhysicsRequested() = true; }

static bool& LevelClassesRequested() {
    static bool requested = false;
    return requested;
}

void UseGameWorldLevelClasses() { LevelClassesRequested() = true; }

static void RegisterLevelNativeClasses() {
    RegisterInputClasses();
    RegisterNavigationClasses();
}

void RegisterGameWorldClasses(void (*registerClasses)(managed::Image* gameImage)) {
    SuiteClasses().push_back(registerClasses);
}

void EnsureGameWorld() {
    static std::once_flag once;
    std::call_once(once, [] {
        testsupport::ScriptingSetup setup;
        setup.assetClasses = true;  // text assets of the built-in resources
        setup.managerClassIDs = true;
        // Toolkit panels look for the camera that draws their layer: the camera classes and their manager.
        setup.graphicsClasses = true;
        // Character models play legacy clips whose events call their scripts.
        setup.animationClasses = true;
        setup.physicsClasses = PhysicsRequested();
        if (LevelClassesRequested()) {
            setup.audioClasses = true;
            setup.physics2DClasses = true;
            setup.textClasses = true;  // the built-in resources' font
            setup.registerNativeClasses = &RegisterLevelNativeClasses;
        }
        setup.registerGameClasses = &RegisterWorldClasses;
        testsupport::StartScriptingWorld(setup);
        if (!IsRenderManagerCreated()) InitializeRenderManager();
        InstallLoadingSeams();
        // The persistent folder, the preferences and the key store in a home of the suite's own: the user's
        // own stores (left by a sample run or a hand-run fuzz input) must not reach the suites.
        std::string home = MakeFolder("morva-game-home-");
        if (!home.empty()) {
            g_home = home;
            ios::SetHomeDirectory(home);
            ios::SetStandardUserDefaultsPath(std::string(home) + "/UserDefaults.prefs");
            ios::SetDefaultKeyStorePath(std::string(home) + "/KeyStore.items");
        }
        ios::SetMainBundleInfo("CFBundleIdentifier", "com.vantor/sample");
        ios::SetMainBundleInfo("CFBundleVersion", "1.2.0");
        ios::SetMainBundleInfo("CFBundleShortVersionString", "1.2.0");
        g_loggerRecorder = managed::NewGCHandle(managed::New<GameWorldLoggerRecorder>());
    });
}

void GameWorldTest::SetUp() {
    EnsureGameWorld();
    // The documents folder (the persistent data path, the sound banks below it) follows $HOME, not the
    // home above: without this every suite process on the machine would write and read the same files.
    // Set at each test, so one that returned it to the default leaves no shared folder to the next.
    if (!g_home.empty()) ios::SetDocumentsFolder(g_home + "/Documents");
    folder_ = MakeFolder("morva-game-");
    ASSERT_FALSE(folder_.empty());
    SetBaseFolder(folder_);
    CreatePathNamePersistentManager(2);
    std::vector<int32_t> live;
    FindInstanceIDsOfClass(Morva::Object::kClassID, &live, true);
    if (!live.empty() && live.back() > 0) GetPersistentManager()->ReserveInstanceIDsBelow(live.back() + 2);
    g_resourceTable = CreateObject<ResourceManager>();
    SetGlobalManagerAt(kResourceManager, g_resourceTable);
    const std::set<int32_t> before = LiveGameObjects();
    sceneObjects_.assign(before.begin(), before.end());

    g_deviceClock.Set(DateTime(2015, 7, 1, 0, 0, 0, DateTimeKind::Utc));
    managed::corlib::Clock::SetClock(&g_deviceClock);
    managed::corlib::TimeZoneInfo::SetLocal(&managed::corlib::TimeZoneInfo::Utc());
    ios::SetStandardUserDefaultsPath(folder_ + "/UserDefaults.prefs");
    SetDeviceLanguage("en");
    ios::SetMainDeploymentSettings(ios::DeploymentSettings());
    Pinwale::IosPlatform::ResetCachedValues();

    Vantor::Common::AppTime::ResetForTests();
    Vantor::Common::Config::ResetForTests();
    Vantor::I18n::ClearLocalDictionaries();
    // The resource manager's object went with the last test's objects: the next load makes it again.
    Vantor::Common::ResourceManagerBridge::ResetForTests();
    Vantor::StaticResource::Message::ResetForTests();
    Vantor::Common::UserAgent::Resolve(true);
    Vantor::Utils::SimpleRequest::set_MaxResponseBytes(Vantor::Utils::SimpleRequest::DefaultMaxResponseBytes);
    ResetPendingHooksForTests();

    auto* recorder = static_cast<GameWorldLoggerRecorder*>(managed::GetGCHandleTarget(g_loggerRecorder));
    if (!Pinwale::Logger::ContainsHandler(recorder)) Pinwale::Logger::AddHandler(recorder);
    Pinwale::Logger::SetLogLevel(Pinwale::LogLevel::All);
    SetLogReceivedCallback(&CaptureEngineLog, true);
    SetConsoleFilterCallback(&SwallowConsole);
    g_frames.Start();
    if (PhysicsRequested()) {
        // Triggers and contacts of the suite's colliders come from a simulation at each fixed step.
        g_physics = static_cast<PhysicsManager*>(
            CreateObjectOfClass(PhysicsManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        SetGlobalManagerAt(kPhysicsManager, g_physics);
        g_physics->Reset();
        g_physics->AwakeAfterLoad(0);
        g_frames.SetFixedStepHook(&GameWorldFixedStep, nullptr);
    }
    TakeLoggerLines();
    TakeEngineLog();
}

void GameWorldTest::TearDown() {
    g_frames.Frame(0.0);  // what Destroy left for the end of a frame
    const std::set<int32_t> kept(sceneObjects_.begin(), sceneObjects_.end());
    for (int32_t id : LiveGameObjects()) {
        if (kept.count(id) != 0) continue;
        Morva::Object* object = FindObjectFromInstanceID(id);
        auto* gameObject = dynamic_object_cast<Morva::GameObject>(object);
        // Roots only: children go with them.
        if (gameObject != nullptr && gameObject->GetTransform() != nullptr &&
            gameObject->GetTransform()->GetParent() != nullptr)
            continue;
        if (object != nullptr) DestroyObjectImmediate(object);
    }
    g_frames.SetFixedStepHook(nullptr, nullptr);
    g_frames.SetUpdateHook(nullptr, nullptr);
    g_animatorPasses = false;
    g_frames.Stop();
    if (g_physics != nullptr) {
        PhysicsManager::RecreateSceneIfEmpty();
        SetGlobalManagerAt(kPhysicsManager, nullptr);
        DestroySingleObject(g_physics);
        g_physics = nullptr;
    }
    PreloadQueueInstance().WaitForAllOperations();
    SetLogReceivedCallback(nullptr, false);
    SetConsoleFilterCallback(nullptr);
    SetGlobalManagerAt(kResourceManager, nullptr);
    DestroySingleObject(g_resourceTable);
    g_resourceTable = nullptr;
    resources_.clear();
    DestroyPersistentManager();
    managed::corlib::Clock::SetClock(nullptr);
    managed::corlib::TimeZoneInfo::SetLocal(nullptr);
    ios::SetMainDeploymentSettings(ios::DeploymentSettings());
    DeleteFileOrDirectory(folder_);
}

void GameWorldTest::Frame(double seconds) { g_frames.Frame(seconds); }

void GameWorldTest::Frames(int count, double seconds) {
    for (int i = 0; i < count; ++i) g_frames.Frame(seconds);
}

void GameWorldTest::FrameAfterPause() {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    g_frames.Frame(kFrame);
}

void GameWorldTest::RunAnimatorPasses() {
    g_animatorPasses = true;
    g_frames.SetFixedStepHook(&GameWorldFixedStep, nullptr);
    g_frames.SetUpdateHook(&GameWorldAnimatorPasses, nullptr);
}

void GameWorldTest::SetTimeScale(float scale) { g_frames.Time().SetTimeScale(scale); }
double GameWorldTest::GameTime() const { return g_frames.Time().GetCurTime(); }

void GameWorldTest::SetDeviceClock(const DateTime& utc) { g_deviceClock.Set(utc); }
void GameWorldTest::AdvanceDeviceClock(const managed::corlib::TimeSpan& by) { g_deviceClock.Advance(by); }

void GameWorldTest::SetDeviceZone(const char* zoneId) {
    const std::string id = zoneId;
    managed::corlib::TimeZoneInfo::SetLocal(
        &managed::corlib::TimeZoneInfo::FindSystemTimeZoneById(std::u16string(id.begin(), id.end())));
}

void GameWorldTest::SetDeviceLanguage(const char* code) {
    ios::DefaultsValue languages;
    languages.kind = ios::DefaultsKind::StringArray;
    languages.texts = {code};
    ios::UserDefaults::Standard().SetGlobalValue("AppleLanguages", languages);
    ios::ResetSystemLanguageForTests();
}

void GameWorldTest::SetDeployment(const ios::DeploymentSettings& settings) { ios::SetMainDeploymentSettings(settings); }

void GameWorldTest::AddTextResources(const std::vector<TextResource>& resources) {
    const std::string file = "gameworld-resources" + std::to_string(resourceFiles_++);
    SerializedFileWriter writer;
    std::vector<Morva::TextAsset*> made;
    for (size_t i = 0; i < resources.size(); ++i) {
        Morva::TextAsset* asset = CreateObject<Morva::TextAsset>();
        const std::string& path = resources[i].path;
        asset->SetName(path.substr(path.find_last_of('/') + 1).c_str());
        asset->SetScriptText(resources[i].text);
        writer.AddObject(*asset, int32_t(i + 1));
        made.push_back(asset);
    }
    ASSERT_TRUE(writer.WriteToFile(folder_ + "/" + file, SerializedFileWriteOptions()));
    for (Morva::TextAsset* asset : made) DestroySingleObject(asset);
    for (size_t i = 0; i < resources.size(); ++i) {
        const int32_t id = GetPersistentManager()->InstanceIDForPathAndPathID(file, int32_t(i + 1));
        g_resourceTable->AddResource(LowerAscii(resources[i].path), id);
        resources_.emplace_back(resources[i].path, id);
    }
}

void GameWorldTest::ServeResource(const char* path, MorvaEngine::Object* object) {
    ASSERT_NE(object, nullptr);
    g_resourceTable->AddResource(LowerAscii(path), object->GetInstanceID());
    resources_.emplace_back(path, object->GetInstanceID());
}

void GameWorldTest::ServeResource(const char* path, int32_t instanceID) {
    ASSERT_NE(instanceID, 0);
    g_resourceTable->AddResource(LowerAscii(path), instanceID);
    resources_.emplace_back(path, instanceID);
}

void GameWorldTest::LoadEmptyLevel() {
    AwakeAfterLoadQueue queue(MemoryLabel::BaseObject);
    GetLevelState().LoadLevel(-1, "", queue);
    GetLevelState().Reset(-1);
}

std::vector<std::string> GameWorldTest::TakeLoggerLines() {
    std::lock_guard<std::mutex> lock(g_logMutex);
    std::vector<std::string> out;
    out.swap(g_loggerLines);
    return out;
}

std::vector<std::string> GameWorldTest::TakeLoggerLines(const char* level) {
    const std::string prefix = std::string(level) + " ";
    std::vector<std::string> out;
    for (std::string& line : TakeLoggerLines())
        if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(prefix.size()));
    return out;
}

std::vector<std::string> GameWorldTest::TakeEngineLog() {
    std::lock_guard<std::mutex> lock(g_logMutex);
    std::vector<std::string> out;
    out.swap(g_engineLog);
    return out;
}

}  // namespace gametest
