/*
 * Brings up the engine, scripting world and game classes once per process, then gives each test
 * its own folder, managers and clock. SetUp installs a persistent manager, a resource table, a
 * time manager and a delayed call manager; AddPrefab, ServeAs and AddText fill the table, and
 * Frame moves the clock and drives one engine frame through those managers. Objects to clean up
 * are noted in owned_ by instance ID, and TearDown destroys them before it removes the managers.
 * Log callbacks append to two shared lists under one mutex, and the Take functions empty them.
 */
#include "game/resources/core/tests/ResourcesWorld.h"

#include <stdlib.h>

#include <mutex>

#include "Runtime/Core/Managers/BehaviourManager.h"
#include "Runtime/Core/Managers/DelayedCallManager.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/Utilities/File.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Core/Utilities/PendingHooks.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Player/PreloadManager.h"
#include "Runtime/Resources/ResourceManager.h"
#include "Runtime/Serialization/PersistentManager.h"
#include "Runtime/Time/TimeManager.h"
#include "framework/core/CoreRegistration.h"
#include "framework/core/logging/Logger.h"
#include "framework/services/ServicesRegistration.h"
#include "game/resources/core/Database.h"
#include "game/resources/core/FileSystem.h"
#include "game/resources/core/Gatherers.h"
#include "game/resources/core/Pools.h"
#include "game/resources/core/ResourceManager.h"
#include "game/resources/core/ResourceManagerImpl.h"
#include "game/resources/core/ResourcesRegistration.h"
#include "game/resources/core/Scheduler.h"
#include "game/resources/core/Unique.h"
#include "game/resources/core/tests/TestPlugins.h"
#include "platform/ios/WWW.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "testsupport/ConsoleSilencer.h"
#include "testsupport/ScriptingSetup.h"

namespace resourcestest {
namespace {
// Time source of the stepped clock, in seconds: the time manager reads it through a callback,
// SetUp puts it back to 100 and Frame moves it on.
double g_clock = 100.0;
TimeManager* g_time = nullptr;
DelayedCallManager* g_calls = nullptr;
std::mutex g_logMutex;
Texts g_engineLog;
Texts g_loggerErrors;

void CaptureEngineLog(const std::string& message, const std::string&, LogType) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_engineLog.push_back(message);
}

// Keeps the error lines of the framework's loggers.
class ErrorLineHandler : public Pinwale::ILoggerHandler {
    MORVA_CLASS("ResourcesTests", ErrorLineHandler, System::Object)
  public:
    void HandleLog(Pinwale::LoggerReport* report) override {
        // Only the level Error itself is kept, not the levels around it. A kept line reads caller,
        // bar, message, as in "Pellings.GathererLocalSync|GathererLocal could not acquire".
        if (report->get_LogLevel() != Pinwale::LogLevel::Error) return;
        std::lock_guard<std::mutex> lock(g_logMutex);
        g_loggerErrors.push_back(report->get_CallerName()->ToUTF8() + "|" + report->get_Message()->ToUTF8());
    }
};

void RegisterWorldGameClasses() {
    Pinwale::RegisterFrameworkClasses();
    Pinwale::RegisterServicesClasses();
    Pellings::RegisterResourcesClasses();
    managed::ClassList<ErrorLineHandler>::Register(managed::GetGameImage());
    RegisterTestPlugins(managed::GetGameImage());
}

Morva::Object* NativeOf(MorvaEngine::Object* wrapper) {
    return static_cast<Morva::Object*>(GetCachedPtrFromScriptingWrapper(wrapper));
}
}  // namespace

MORVA_BIND(ErrorLineHandler) { b.Interface<Pinwale::ILoggerHandler>(); }

void EnsureResourcesWorld() {
    static std::once_flag once;
    std::call_once(once, [] {
        testsupport::ScriptingSetup setup;
        setup.assetClasses = true;
        setup.managerClassIDs = true;
        setup.graphicsClasses = true;  // web textures
        setup.registerGameClasses = &RegisterWorldGameClasses;
        // The persistent folder (and the cache "rmfs" below it) and the engine's bundle cache sit below the
        // application folder, by default the executable's: copies of the suite running at once, and other suites
        // of the build folder, would format and fill one cache.
        setup.privateApplicationFolder = true;
        testsupport::StartScriptingWorld(setup);
        if (!IsGfxDevice()) SetGfxDevice(new NullGfxDevice());
        InstallLoadingSeams();
        Pinwale::Logger::AddHandler(managed::New<ErrorLineHandler>());
    });
}

std::string Message(System::Exception* e) { return e != nullptr ? U(e->get_Message()) : std::string("<none>"); }

Pellings::PathList* Paths(std::initializer_list<const char*> paths) {
    auto* list = managed::New<Pellings::PathList>();
    for (const char* path : paths) list->Add(S(path));
    return list;
}

void ResourcesTest::SetUp() {
    EnsureResourcesWorld();
    char pattern[] = "/tmp/morva-resources-XXXXXX";
    // mkdtemp overwrites the X characters in place, so the pattern has to be a writable array and
    // not a pointer to a literal.
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder_ = pattern;
    SetBaseFolder(folder_);
    CreatePathNamePersistentManager(2);
    std::vector<int32_t> live;
    FindInstanceIDsOfClass(Morva::Object::kClassID, &live, true);
    // Objects that outlive a test keep their instance IDs, and the new persistent manager must not
    // hand those out again. With 40 as the last live ID, everything below 42 is reserved; if the
    // last one is zero or less, nothing is.
    if (!live.empty() && live.back() > 0) GetPersistentManager()->ReserveInstanceIDsBelow(live.back() + 2);
    resources_ = CreateObject<::ResourceManager>();
    SetGlobalManagerAt(kResourceManager, resources_);

    g_clock = 100.0;
    SetTimeManagerClock([](void*) { return g_clock; }, nullptr);
    g_time = static_cast<TimeManager*>(
        CreateObjectOfClass(TimeManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    g_time->Reset();
    g_time->AwakeAfterLoad(0);
    // Lets a single frame carry up to 10 s, so a Frame(2.0) advances time by its full two seconds.
    g_time->SetMaximumTimestep(10.0f);
    SetGlobalManagerAt(kTimeManager, g_time);
    g_calls = static_cast<DelayedCallManager*>(
        CreateObjectOfClass(DelayedCallManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    SetGlobalManagerAt(kDelayedCallManager, g_calls);
    g_time->Update();  // the first frame carries no time
    ResetPendingHooksForTests();
    SetLogReceivedCallback(&CaptureEngineLog, false);
    SetConsoleFilterCallback(&SwallowConsole);
    Pinwale::Logger::SetLogLevel(Pinwale::LogLevel::Error);
    // Drops lines left from start-up, an earlier test or this set-up, so the first Take in a test
    // returns that test's lines only.
    TakeEngineLog();
    TakeLoggerErrors();
}

void ResourcesTest::TearDown() {
    ReleaseBackgroundLoads();
    // A test may have made no manager or destroyed it already, so both are checked. The manager
    // goes before the frame and the owned objects, while the time and delayed call managers still
    // exist.
    if (Pellings::ResourceManagerImpl* rmi = Pellings::ResourceManagerImpl::get_Instance(); managed::IsAlive(rmi)) {
        if (Morva::Object* native = NativeOf(rmi->get_gameObject())) DestroyObjectImmediate(native);
    }
    // Instances and the manager's children destroyed with Destroy go at the end of a frame.
    Frame();
    // IDs are looked up again because an object may be gone already; a stored pointer would then
    // be stale and destroyed twice.
    for (int32_t id : owned_)
        if (Morva::Object* object = FindObjectFromInstanceID(id)) DestroyObjectImmediate(object);
    Pellings::ResourceManager::ResetHooks();
    PreloadQueueInstance().WaitForAllOperations();
    SetLogReceivedCallback(nullptr, false);
    SetConsoleFilterCallback(nullptr);
    g_calls->ClearAll();
    // The slot is cleared before the manager is destroyed, here and for the two below, so nothing
    // can look up a dead one.
    SetGlobalManagerAt(kDelayedCallManager, nullptr);
    DestroySingleObject(g_calls);
    g_calls = nullptr;
    SetGlobalManagerAt(kTimeManager, nullptr);
    DestroySingleObject(g_time);
    g_time = nullptr;
    SetTimeManagerClock(nullptr, nullptr);
    SetGlobalManagerAt(kResourceManager, nullptr);
    DestroySingleObject(resources_);
    DestroyPersistentManager();
    DeleteFileOrDirectory(folder_);
}

void ResourcesTest::HoldBackgroundLoads() {
    // The flag keeps lock and unlock in pairs: a second hold takes no second lock, and a release
    // without a hold does nothing.
    if (holdingLoads_) return;
    PreloadQueueInstance().LockPreloading();
    holdingLoads_ = true;
}

void ResourcesTest::ReleaseBackgroundLoads() {
    if (!holdingLoads_) return;
    holdingLoads_ = false;
    PreloadQueueInstance().UnlockPreloading();
}

void ResourcesTest::Frame(double seconds) {
    // The clock moves first so the time update below sees the new value, and held loads are
    // released before the wait, which could not finish under the lock. Loads and web requests are
    // dealt with before any Update, so scripts can find their results in the same frame.
    g_clock += seconds;
    ReleaseBackgroundLoads();
    PreloadQueueInstance().WaitForAllOperations();
    UpdateWebRequests();
    g_time->Update();
    g_calls->Update(kRunStartupFrame);
    while (g_time->StepFixedTime()) {
        GetFixedBehaviourManager().Update();
        g_calls->Update(kRunFixedFrameRate);
    }
    GetBehaviourManager().Update();
    g_calls->Update(kRunDynamicFrameRate);
    GetLateBehaviourManager().Update();
    g_calls->Update(kRunDynamicFrameRate);
    g_calls->Update(kEndOfFrame);
}

// Time of the last frame, narrowed to float for comparison with TickStart; it stays put between
// calls to Frame.
float ResourcesTest::Now() const { return static_cast<float>(g_time->GetCurTime()); }

MorvaEngine::GameObject* ResourcesTest::AddPrefab(const char* path, int children, bool active) {
    auto* prefab = managed::New<MorvaEngine::GameObject>(S(path));
    for (int i = 0; i < children; ++i) {
        auto* child = managed::New<MorvaEngine::GameObject>(S("part"));
        child->get_transform()->SetParent(prefab->get_transform(), false);
        owned_.push_back(child->GetInstanceID());
    }
    prefab->SetActive(active);
    owned_.push_back(prefab->GetInstanceID());
    // The live object itself is what gets served, so a test can still change it, such as by adding
    // a component, before it is loaded.
    resources_->AddResource(path, prefab->GetInstanceID());
    return prefab;
}

void ResourcesTest::ServeAs(const char* path, MorvaEngine::Object* object) {
    resources_->AddResource(path, object->GetInstanceID());
}

void ResourcesTest::AddText(const char* path, const char* text) {
    Morva::TextAsset* asset = CreateObject<Morva::TextAsset>();
    asset->SetName(path);
    asset->SetScriptText(text);
    owned_.push_back(asset->GetInstanceID());
    resources_->AddResource(path, asset->GetInstanceID());
}

Pellings::ResourceManagerImpl* ResourcesTest::AssembleManager() {
    Pellings::ResourceManagerImpl::EnsureCreation();
    return Pellings::ResourceManagerImpl::get_Instance();
}

Pellings::ResourceManagerImpl* ResourcesTest::AssembleManagerOnEmptyCache() {
    Pellings::ResourceManagerImpl* rmi = AssembleManager();
    // Both halves are emptied: the stored files and the in-memory map of them. Formatting alone
    // would leave the map listing files that are gone.
    rmi->Filesystem->Format();
    rmi->Filesystem->mapFiles->Clear();
    return rmi;
}

Texts ResourcesTest::TakeEngineLog() {
    std::lock_guard<std::mutex> lock(g_logMutex);
    Texts out;
    // Swapping under the lock returns the lines and empties the list in one step, so a line logged
    // meanwhile is neither lost nor returned twice.
    out.swap(g_engineLog);
    return out;
}

Texts ResourcesTest::TakeLoggerErrors() {
    std::lock_guard<std::mutex> lock(g_logMutex);
    Texts out;
    out.swap(g_loggerErrors);
    return out;
}

}  // namespace resourcestest
