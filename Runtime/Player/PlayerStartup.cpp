/*
 * Brings the player up in stages, passes pause, focus and quit changes on to game objects, and
 * takes everything down again. PlayerInitRuntime prepares the process once;
 * PlayerInitEngineNoGraphics then creates the persistent manager, registers classes and preloads
 * the global managers from mainData; PlayerInitEngineGraphics loads those managers fully, and
 * PlayerStartFirstLevel awakens them before loading a level. The stages build on each other in
 * that order and share s_PlayerState. Optional subsystems are reached through function pointers in
 * the player seams. PlayerShutdown first lets the game refuse, then destroys objects before the
 * services they depend on, and the exit handler undoes the process-wide setup.
 */
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

#include "MorvaBuildInfo.h"
#include "Runtime/Bundles/BundleModule.h"
#include "Runtime/Core/Managers/Behaviour.h"
#include "Runtime/Core/Managers/CallbackArray.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/HierarchyQueries.h"
#include "Runtime/Core/Objects/ModuleInterfaces.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"  // before the behaviour header, which needs it complete
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/SceneGraphRegistration.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Threads/JobScheduler.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Core/Utilities/File.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Core/Utilities/StringUtilities.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Player/PlayerModules.h"
#include "Runtime/Player/PlayerSeams.h"
#include "Runtime/Player/PreloadData.h"
#include "Runtime/Player/PreloadManager.h"
#include "Runtime/Resources/ResourceManager.h"
#include "Runtime/Serialization/AllowNameConversionTable.h"
#include "Runtime/Serialization/AwakeAfterLoadQueue.h"
#include "Runtime/Serialization/PersistentManager.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Time/TimeManager.h"

namespace {
PlayerState s_PlayerState;
constexpr int kAwakeFromLoad = 1;

constexpr int kDontSaveHideFlag = 4;

// A mask test, so other hide flags do not matter: 6 & 4 gives 4 and counts as DontSave, 3 & 4
// gives 0 and does not.
bool HasDontSave(const Morva::Object* object) { return (object->GetHideFlags() & kDontSaveHideFlag) != 0; }

// Every live object's instance ID at the moment of the call.
std::vector<int32_t> LiveInstanceIDs() {
    // IDs are collected rather than pointers because destroying one object can take others with
    // it: looking up a vanished ID gives null, where a kept pointer would dangle.
    std::vector<int32_t> ids;
    FindInstanceIDsOfClass(Morva::Object::kClassID, &ids, false);
    return ids;
}

// Without an argument the message data keeps its default state and the last parameter is ignored,
// as in the quit message.
void SendToActiveGameObjects(const MessageIdentifier& message, bool hasArgument, bool argument) {
    MessageData data;
    if (hasArgument) {
        data.type = kMessageBoolParameter;
        data.data.boolValue = argument;
    }
    Morva::SendMessageToActiveGameObjects(message, data);
}

// Pause and focus changes are dropped until this holds, so nothing is sent to game objects before
// the build's settings exist.
bool BuildSettingsLoaded() { return GetBuildSettingsPtr() != nullptr; }

// While some manager classes are not built into this engine yet, their slots stay empty and the
// player runs without them. Any other failure (a built manager missing, or duplicated) stays fatal.
bool AcceptUnbuiltManagers(const std::string& error) {
    // Duplicates are recognised by the error's wording alone, so this text has to stay in step
    // with the code that composes the message.
    if (error.find("Too many") != std::string::npos) return false;
    std::string unbuilt;
    for (int slot = 0; slot < kGlobalManagerCount; ++slot) {
        if (IsGlobalManagerSet(slot)) continue;
        int classID = GetGlobalManagerTable().m_ManagerClassIDs[slot];
        // An empty slot is tolerated if it has no class (-1) or its class is only a placeholder. A
        // real class with an empty slot means mainData lacked a manager the engine can build, and
        // the start is refused.
        if (classID != -1 && !IsPlaceholderClass(classID)) return false;
        unbuilt += std::string(" ") + GetManagerSlotClassName(slot);
    }
    std::printf("PlayerInitEngineGraphics: running without the managers not built into this engine:%s\n",
                unbuilt.c_str());
    // ID ranges are reserved only after the whole table has been accepted, so a refused start
    // leaves ID allocation as it was.
    if (IPersistentManager* persistent = GetPersistentManagerInterface()) persistent->ReserveInstanceIDsBelow(10000);
    ReserveLowRuntimeInstanceIDs();
    return true;
}

// Interned property names and shader tags live until the process cleans up.
void CleanupShaderNameTables() {
    CleanupPropertyNames();
    CleanupShaderTags();
}

// Callback for RebuildGlobalManagerTable. The untyped pointer must be the AwakeAfterLoadQueue that
// PlayerStartFirstLevel passes along with it. The bucket is emptied afterwards so that the same
// managers are not awakened a second time from this queue.
void AwakenManagers(void* queue) {
    AwakeAfterLoadQueue& awake = *static_cast<AwakeAfterLoadQueue*>(queue);
    awake.AwakeBucketSortedByID(AwakeAfterLoadQueue::kManagerBucket, kAwakeFromLoad);
    awake.ClearBucket(AwakeAfterLoadQueue::kManagerBucket);
}
}  // namespace

PlayerState& GetPlayerState() { return s_PlayerState; }
int GetRuntimePlatform() { return 8; }

namespace {
void (*s_RegisterEngineClasses)() = &RegisterPlayerClasses;
}
// Null restores the default list. A replacement stands in for the whole list, so it must call
// RegisterPlayerClasses itself if it only wants to add to it, and it has to be set before
// InitializeEngine runs.
void SetEngineClassRegistration(void (*registerClasses)()) {
    s_RegisterEngineClasses = registerClasses ? registerClasses : &RegisterPlayerClasses;
}

void RegisterPlayerClasses() {
    RegisterObjectModelClasses();
    RegisterBehaviourClasses();
    RegisterTimeClasses();
    RegisterInputClasses();
    RegisterSettingsClasses();
    RegisterBundleModule();
    RegisterPreloadDataClass();
}

// --- Start-up -----------------------------------------------------------------------------------

void PlayerInitRuntime() {
    PlayerState& state = s_PlayerState;
    // A second call does nothing until PlayerCleanupAtExit has cleared the flag again.
    if (state.runtimeInitialized) return;
    Thread::SetMainThreadID();
    state.runtimeInitialized = true;
    GetMemoryManager().AttachThread(0);
    RegisterObjectModelStartupCallbacks();
    RegisterBuiltinResourceCallbacks();
    RegisterAllowNameConversionCallbacks();
    // Registered with a null initializer: these two entries only have work to do at cleanup. All
    // registrations stand before ExecuteInitializations so that they are known when it runs.
    RegisterInitializeAndCleanupCallbacks(nullptr, &CleanupShaderNameTables, 0);
    RegisterInitializeAndCleanupCallbacks(nullptr, &DestroyDefaultCursor, 0);
    InstallLoadingSeams();
    ExecuteInitializations();
    // Exit handlers run before the destruction of statics that were constructed earlier, so
    // s_PlayerState can still be used inside the handler.
    std::atexit(&PlayerCleanupAtExit);
}

// Needs the persistent manager to exist already; without one it returns and no redirect is set.
void RedirectDefaultResourcePaths(const std::string& applicationFolder) {
    PersistentManager* persistent = GetPersistentManager();
    if (persistent == nullptr) return;
    persistent->SetPathRedirect("library/morva default resources",
                                AppendPathComponent(applicationFolder, "Data/morva default resources"));
    // The key is lowered to "resources/morva_builtin_extra" while the target keeps its capital R,
    // which matters on a case-sensitive file system.
    persistent->SetPathRedirect(ToLower(std::string("Resources/morva_builtin_extra")), "Resources/morva_builtin_extra");
}

// The order is fixed: engine and module classes must be registered before InitializeClassRegistry,
// and the class initialization follows once the registry and the manager class IDs are in place.
// The calling thread becomes the main thread, even if PlayerInitRuntime ran on another one.
bool InitializeEngine() {
    Thread::SetMainThreadID();
    s_RegisterEngineClasses();
    // The optional modules, through the provider the program installed.
    RegisterModuleClasses();
    InitializeClassRegistry();
    RegisterAllMessageIdentifiers();
    InitializeManagerClassIDs();
    InitializeClasses();
    PostInitializeClasses();
    return true;
}

bool PlayerInitEngineNoGraphics(const std::string& dataFolder, const std::string& applicationFolder) {
    // Trailing slashes are cut so that paths join with one separator: "/games/demo//" becomes
    // "/games/demo". The size test keeps a lone "/" intact.
    std::string folder = dataFolder;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    // Checked before any manager is created, so a wrong folder fails without leaving a half-built
    // engine.
    if (!FileExists(folder + "/mainData")) {
        std::printf("No mainData file was found, quitting player!\n");
        return false;
    }
    CreatePathNamePersistentManager();
    // Relative file paths resolve against the base folder, so it must not be relative itself.
    std::error_code pathError;
    std::filesystem::path absolute = std::filesystem::absolute(folder, pathError);
    // If no absolute path can be formed, the folder is used as given. Normalising works on the
    // text only: "/games/./demo/../data" becomes "/games/data", and symbolic links are not
    // resolved.
    SetBaseFolder(pathError ? folder : absolute.lexically_normal().string());
    RedirectDefaultResourcePaths(applicationFolder);
    if (!InitializeEngine()) {
        std::printf("PlayerInitEngineNoGraphics: InitializeEngine failed\n");
        return false;
    }
    // The name is relative, so the base folder has to be set by now. An empty string means
    // success.
    std::string error = PreloadGlobalManagers("mainData");
    if (!error.empty()) {
        std::printf("PlayerInitEngineNoGraphics settings: %s\n", error.c_str());
        return false;
    }
    return true;
}

bool InitializeEngineGraphics() {
    PlayerState& state = s_PlayerState;
    // Makes a repeated call succeed without creating a second job scheduler or rebuilding the
    // message handlers.
    if (state.engineGraphicsInitialized) return true;
    std::printf("Initialize engine version: %s (%s)\n", MORVA_ENGINE_VERSION, MORVA_BUILD_REVISION);
    CreateJobScheduler();
    BuildMessageHandlers();
    InitializeBuiltinResources();
    // Set before the callbacks are invoked, so a callback that calls back into this function
    // returns at once instead of starting over.
    state.engineGraphicsInitialized = true;
    GetGlobalCallbacks()[kGraphicsInitialized].Invoke();
    return true;
}

bool PlayerInitEngineGraphics() {
    if (!InitializeEngineGraphics()) {
        std::printf("PlayerInitEngineGraphics: InitializeEngineGraphics failed\n");
        return false;
    }
    // Without a check installed, every device is accepted; with one, a null result means supported
    // and any text is the reason for refusal.
    if (const char* (*check)() = GetPlayerSeams().checkGraphicsCapabilities) {
        if (const char* error = check()) {
            std::printf("PlayerInitEngineGraphics: GPU not supported; %s\n", error);
            return false;
        }
    }
    // The callee gets the address of the request slot in the player state. PlayerShutdown passes
    // the same slot to the release function and then nulls it.
    if (void (*send)(void**) = GetPlayerSeams().sendHardwareStats) send(&s_PlayerState.hardwareStatisticsRequest);
    std::string error = PlayerLoadGlobalManagers("mainData");
    // An error text does not end the start by itself: AcceptUnbuiltManagers decides whether the
    // gaps are tolerable.
    if (!error.empty() && !AcceptUnbuiltManagers(error)) {
        std::printf("PlayerInitEngineGraphics: %s\n", error.c_str());
        return false;
    }
    return true;
}

void PlayerStartFirstLevel() {
    AwakeAfterLoadQueue queue(MemoryLabel::BaseObject);
    // The managers are awakened through the queue here, ahead of the level load, so that level
    // objects find them ready.
    RebuildGlobalManagerTable(&AwakenManagers, &queue);
    if (bool (*load)() = GetPlayerSeams().loadFirstLevel) {
        // A failed load is reported but does not stop the start; the clocks are still restarted
        // below.
        if (!load()) ErrorString("The first level could not be loaded");
    } else {
        ErrorString("Level loading is not built into this player: level 0 was not loaded");
    }
    // Done last, so that the clocks restart after the load and not before it.
    if (TimeManager* time = GetTimeManagerPtr()) time->RestartClocks();
}

// --- Application state --------------------------------------------------------------------------

int GetPlayerPause() { return s_PlayerState.pauseState; }

void SetPlayerPause(int state) {
    PlayerState& player = s_PlayerState;
    // Repeating the current state does nothing, and state 1 cannot weaken state 2: a request for 1
    // while at 2 is ignored, and only 0 leaves it. Going from 1 to 2 is allowed.
    if (state == player.pauseState || (player.pauseState == 2 && state == 1) || !BuildSettingsLoaded()) return;
    // Any state other than 0 pauses the audio, so state 1 silences the game although its objects
    // are not told.
    if (IAudio* audio = GetIAudio()) audio->SetPause(state != 0);
    if (TimeManager* time = GetTimeManagerPtr()) time->ResetTimeAfterPause();
    const PlayerSeams& seams = GetPlayerSeams();
    if (state == 2) {
        if (seams.setCursorInsideWindow) seams.setCursorInsideWindow(false);
        if (seams.setPausedFlagAndResume) seams.setPausedFlagAndResume(false);
        player.pauseState = 2;
    } else if (state == 1) {
        player.pauseState = 1;
        // State 1 ends here without a message. Going 0, 1, 0 therefore sends only the final
        // "false", while 0, 2, 0 sends "true" and then "false".
        return;
    } else {
        player.pauseState = 0;
    }
    // Sent after pauseState has changed, so a handler that asks GetPlayerPause sees the new state.
    SendToActiveGameObjects(kApplicationPause, true, state == 2);
}

void SetPlayerFocus(bool focused) {
    // Tested ahead of call_once: a call that comes too early is dropped without using up the
    // single evaluation of the gate.
    if (!BuildSettingsLoaded()) return;
    static std::once_flag s_Once;
    std::call_once(s_Once, [] {
        // The comparison is strict: content built with 2.6.1f3 itself gets no focus messages,
        // newer content does. The result is kept for the rest of the process.
        s_PlayerState.focusGate = GetBuildSettings().versionNumber > VersionStringToNumber("2.6.1f3");
        s_PlayerState.focusGateComputed = true;
    });
    if (s_PlayerState.focusGate) SendToActiveGameObjects(kApplicationFocus, true, focused);
}

void SetRunInBackground(bool value) {
    PlayerSettings* settings = GetPlayerSettingsPtr();
    if (settings == nullptr || settings->runInBackground == value) return;
    settings->runInBackground = value;
    // Only switching the setting on changes the pause state, by resuming. Switching it off leaves
    // the player as it is.
    if (value) SetPlayerPause(0);
}

// Returns whether the player may quit. Without player settings it agrees at once, and no quit
// message is sent.
bool NotifyPlayerQuit(bool force) {
    if (GetPlayerSettingsPtr() == nullptr) return true;
    InputManager* input = GetInputManagerPtr();
    // The request is raised before the message goes out, so a handler can withdraw it; the test
    // below reads it again. With force set, or without an input manager, a withdrawal has no
    // effect.
    if (input != nullptr) input->RequestQuit();
    SendToActiveGameObjects(kApplicationQuit, false, false);
    if (!force && input != nullptr && !input->IsQuitRequested()) return false;
    // Subsystems are stopped only past the veto, so a refused quit leaves audio and loading
    // running.
    if (IAudio* audio = GetIAudio()) audio->StopVideoTextures();
    const PlayerSeams& seams = GetPlayerSeams();
    if (seams.setCursorInsideWindow) seams.setCursorInsideWindow(false);
    if (seams.setPausedFlagAndResume) seams.setPausedFlagAndResume(false);
    if (seams.stopPreloadManager) seams.stopPreloadManager();
    return true;
}

// --- Shutdown -----------------------------------------------------------------------------------

bool PlayerShutdown(bool cleanupEngine, bool force) {
    // Written directly instead of through SetPlayerPause, so quitting does not send a pause
    // message first.
    s_PlayerState.pauseState = 2;
    if (!NotifyPlayerQuit(force)) {
        s_PlayerState.pauseState = 0;
        return false;
    }
    const PlayerSeams& seams = GetPlayerSeams();
    if (seams.destroyPreloadManager) seams.destroyPreloadManager();
    if (seams.playerPrefsSync) seams.playerPrefsSync();
    if (seams.shutdownInputState) seams.shutdownInputState();
    if (seams.waitForScreenshotWriter) seams.waitForScreenshotWriter();
    if (cleanupEngine) {
        CleanupEngine();
        // Destroying the objects sends OnDisable and OnDestroy, and scripts store preferences there (a saved
        // option writes its choice when disabled): written through again, or the next run never sees them.
        if (seams.playerPrefsSync) seams.playerPrefsSync();
    }
    // Follows CleanupEngine, which still needs this manager to detach the global managers from
    // their files.
    DestroyPersistentManager();
    if (seams.releaseHardwareStatsRequest) seams.releaseHardwareStatsRequest(&s_PlayerState.hardwareStatisticsRequest);
    s_PlayerState.hardwareStatisticsRequest = nullptr;
    return true;
}

// Rendering is finished first so that the device is done with the objects about to go. Message
// handlers and class data outlast the objects, because destroying an object sends messages and
// consults its class.
void CleanupEngine() {
    if (IsGfxDevice()) GetGfxDevice().FinishRendering();
    CleanupAllObjects(false);
    CleanupMessageHandlers();
    CleanupClasses();
    DestroyJobScheduler();
}

// Works from the gentlest removal to the bluntest: game objects outside files are destroyed with
// their callbacks, then the remaining objects are deleted directly, then the global managers, and
// finally whatever is left. With keepDontSave the direct deletions spare DontSave objects, apart
// from the script and bundle classes named below.
void CleanupAllObjects(bool keepDontSave) {
    // Each pass walks the IDs live at its start and looks each one up again; nothing is loaded. Roots go
    // first, each with its hierarchy whole, so that a behaviour disabled on the way out still finds its
    // children (a saved option stores its chosen child then); objects left after them follow.
    for (int pass = 0; pass < 2; ++pass) {
        for (bool rootsOnly : {true, false}) {
            for (int32_t id : LiveInstanceIDs()) {
                Morva::Object* object = FindObjectFromInstanceID(id);
                if (object == nullptr || !object->IsDerivedFrom<Morva::GameObject>() || object->IsPersistent())
                    continue;
                // The first pass leaves DontSave objects alone so that they outlive the ordinary
                // ones; the second takes them too.
                if (pass == 0 && HasDontSave(object)) continue;
                if (rootsOnly) {
                    Morva::Transform* transform = static_cast<Morva::GameObject*>(object)->GetTransform();
                    // A child is skipped in the roots-only walk because its root's destruction
                    // covers it. The following walk normally finds its ID gone.
                    if (transform != nullptr && transform->GetParent() != nullptr) continue;
                }
                DestroyObjectImmediate(object, true);
            }
        }
    }
    // Held to the end of the function; the unlocked lookups below depend on it.
    ObjectCreationLock lock;
    GetPlayerSeams().cleanupFrameCaches();
    for (int32_t id : LiveInstanceIDs()) {
        Morva::Object* object = FindObjectFromInstanceIDUnlocked(id);
        // Managers and DontSave objects are passed over here, so ordinary objects disappear while
        // the things they may refer to still exist.
        if (object == nullptr || object->IsDerivedFrom<GameManager>() || HasDontSave(object)) continue;
        DeleteObjectInternal(object);
    }
    for (int32_t id : LiveInstanceIDs()) {
        Morva::Object* object = FindObjectFromInstanceIDUnlocked(id);
        if (object == nullptr || object->IsDerivedFrom<GameManager>()) continue;
        // Script components, script assets and bundles never survive, DontSave or not.
        static const int kMonoBehaviour = ClassIDForName("MonoBehaviour");
        // The IDs are looked up by name once and then kept, so the classes have to be registered
        // before the first cleanup.
        static const int kMonoScript = ClassIDForName("MonoScript");
        static const int kAssetBundle = ClassIDForName("AssetBundle");
        int classID = object->GetCachedClassID();
        bool alwaysDeleted = classID == kMonoBehaviour || classID == kMonoScript || classID == kAssetBundle;
        if (!HasDontSave(object) || !keepDontSave || alwaysDeleted) DeleteObjectInternal(object);
    }
    // Walks the slots from the highest down and stops at 1, so later slots go before earlier ones.
    for (int slot = kManagerCount - 1; slot >= 1; --slot) {
        Morva::Object* manager = GlobalManagerAt(slot);
        if (manager == nullptr) continue;
        if (PersistentManager* persistent = GetPersistentManager())
            persistent->MakeObjectUnpersistent(manager->GetInstanceID(), 0);
        DeleteObjectInternal(manager);
        // Emptied straight away, so that a later GlobalManagerAt, as in the last sweep, does not
        // return a deleted manager.
        SetGlobalManagerAt(slot, nullptr);
    }
    // Catches the game managers that the sweeps above skipped and that held no slot.
    for (int32_t id : LiveInstanceIDs()) {
        Morva::Object* object = FindObjectFromInstanceIDUnlocked(id);
        if (object == nullptr || (keepDontSave && HasDontSave(object))) continue;
        // The player settings stay in slot 0.
        if (object == GlobalManagerAt(kPlayerSettings)) continue;
        DeleteObjectInternal(object);
    }
}

void PlayerCleanupAtExit() {
    PlayerState& state = s_PlayerState;
    if (!state.runtimeInitialized) return;
    // Cleared first, so a repeated call returns without running the cleanups twice.
    state.runtimeInitialized = false;
    // The registered cleanups run while this thread is still attached to the memory manager, since
    // they release memory of their own.
    ExecuteCleanups();
    ClearBaseFolder();
    GetMemoryManager().FrameTick(true);
    // The main thread leaves last: routing falls back to the heap that served static construction.
    GetMemoryManager().DetachThread();
}
