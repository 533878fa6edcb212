/*
 * Starts the engine and the managed runtime once per process, with the class groups a suite asks
 * for. StartScriptingWorld keeps the set-up in s_Setup, which RegisterWorldClasses reads when the
 * engine calls it back. The runtime then starts, the MonoManager is given its assembly names and
 * woken, and the optional clock and delayed-call managers go into their slots last. A later call
 * changes nothing and only reports class groups the running world lacks.
 */
#include "testsupport/ScriptingSetup.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Runtime/Animator/AnimatorRegistration.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Bundles/AssetBundle.h"
#include "Runtime/Core/Managers/Behaviour.h"
#include "Runtime/Core/Managers/DelayedCallManager.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/Utilities/ApplicationFolders.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/GraphicsModule.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Player/PreloadData.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Text/TextModule.h"
#include "Runtime/Time/TimeManager.h"
#include "Runtime/UI/UIModule.h"
#include "scripting-api/ScriptingApi.h"
#include "scripting-api/bindings/ScriptingBindings.h"
#include "testsupport/EngineSetup.h"

namespace testsupport {
namespace {

// Read by the registration callback, which cannot carry state.
ScriptingSetup s_Setup;
// Removed at exit, so that runs leave no folders behind under /tmp.
std::string s_PrivateFolder;

void RegisterWorldClasses() {
    RegisterBehaviourClasses();
    RegisterTimeClasses();
    RegisterMonoManagerClass();
    RegisterMonoBehaviourClass();
    if (s_Setup.assetClasses) {
        RegisterSettingsClasses();
        RegisterAssetBundleClass();
        RegisterPreloadDataClass();
    }
    // Either flag brings in text assets, and the single condition registers them once when both
    // are set.
    if (s_Setup.assetClasses || s_Setup.textAssetClass) RegisterTextAssetClass();
    if (s_Setup.physicsClasses) RegisterPhysicsClasses();
    if (s_Setup.physics2DClasses) RegisterPhysics2DClasses();
    if (s_Setup.animationClasses) RegisterAnimatorAssetClasses();
    if (s_Setup.uiClasses) RegisterUIClasses();
    if (s_Setup.textClasses) RegisterTextClasses();
    if (s_Setup.terrainClasses) RegisterTerrainClasses();
    if (s_Setup.audioClasses) RegisterAudioClasses();
    if (s_Setup.graphicsClasses) {
        RegisterGraphicsClasses();
        RegisterShaderAssetClasses();
    }
    if (s_Setup.registerNativeClasses != nullptr) s_Setup.registerNativeClasses();
}

// The class groups a set-up asks for that the world already started lacks ("" when none): the class
// registry is built once, so a suite asking for more after another suite started the world would
// make its objects of placeholder classes, and which suite runs first decides it.
std::string MissingWorldClassGroups(const ScriptingSetup& started, const ScriptingSetup& asked) {
    std::string missing;
    auto check = [&](bool has, bool wants, const char* name) {
        // Joins the names with commas: two lacking groups read "uiClasses, textClasses". Groups
        // that were started but not asked for are no problem and add nothing.
        if (wants && !has) missing += missing.empty() ? name : std::string(", ") + name;
    };
    check(started.assetClasses, asked.assetClasses, "assetClasses");
    // Mirrors the condition in RegisterWorldClasses: a world started with assetClasses already has
    // text assets, so asking for textAssetClass alone reports nothing. The two must change
    // together.
    check(started.assetClasses || started.textAssetClass, asked.textAssetClass, "textAssetClass");
    check(started.graphicsClasses, asked.graphicsClasses, "graphicsClasses");
    check(started.physicsClasses, asked.physicsClasses, "physicsClasses");
    check(started.physics2DClasses, asked.physics2DClasses, "physics2DClasses");
    check(started.animationClasses, asked.animationClasses, "animationClasses");
    check(started.uiClasses, asked.uiClasses, "uiClasses");
    check(started.textClasses, asked.textClasses, "textClasses");
    check(started.terrainClasses, asked.terrainClasses, "terrainClasses");
    check(started.audioClasses, asked.audioClasses, "audioClasses");
    return missing;
}

}  // namespace

void StartScriptingWorld(const ScriptingSetup& setup) {
    static bool done = false;
    if (done) {
        // Only class groups are compared. A later set-up that differs in its callbacks, clock,
        // private folder or delayed calls is ignored without a message.
        const std::string missing = MissingWorldClassGroups(s_Setup, setup);
        if (!missing.empty())
            std::fprintf(stderr,
                         "StartScriptingWorld: the world was started by an earlier suite without %s; start every "
                         "suite of a test binary with the same set-up\n",
                         missing.c_str());
        return;
    }
    done = true;
    // Must be stored before StartEngine, because RegisterWorldClasses takes no arguments and reads
    // its choices from here.
    s_Setup = setup;
    if (setup.privateApplicationFolder) {
        std::string root = (std::filesystem::temp_directory_path() / "morva-app-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so `root` holds the real folder name
        // afterwards. Going on without the folder would mix this process's files with others',
        // hence the abort.
        if (::mkdtemp(root.data()) == nullptr) {
            std::perror("StartScriptingWorld: no private application folder");
            std::abort();
        }
        // Set before the engine starts, so that start-up code already sees the private root.
        SetApplicationFolderRoot(root);
        s_PrivateFolder = root;
        // s_PrivateFolder was constructed before this handler is registered, so it is destroyed
        // after the handler has run and can still be read there.
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(s_PrivateFolder, ignored);
        });
    }
    EngineSetup engine;
    engine.registerClasses = &RegisterWorldClasses;
    engine.managerClassIDs = setup.managerClassIDs;
    engine.messageHandlers = setup.messageHandlers;
    StartEngine(engine);

    ScriptingRegistrations registrations{};
    registrations.registerAllInternalCalls = &MorvaEngine::RegisterAllInternalCalls;
    registrations.registerEngineClasses = &MorvaEngine::RegisterScriptingApiClasses;
    registrations.registerGameClasses = setup.registerGameClasses;
    StartScriptingRuntime(registrations);
    if (setup.afterRuntimeStart != nullptr) setup.afterRuntimeStart();

    MonoManager* manager = CreateObject<MonoManager>();
    // The names must be in place before AwakeAfterLoad, which loads from them. The list keeps an
    // empty entry between the engine's assembly and the game's, so the game's has index 2.
    manager->GetAssemblyNames() = {"MorvaEngine.dll", "", "Assembly-CSharp.dll"};
    manager->AwakeAfterLoad(0);
    // Comes after the manager has woken, since the callback being cleared is the manager's.
    if (!setup.keepManagedStackTraces) SetLogMessageCallback(nullptr);
    if (setup.standingClock) {
        // The clock ignores its context pointer and returns 0 on every reading, so no time passes
        // between two readings. It is set before the TimeManager is created and reset, so those
        // steps read it too.
        SetTimeManagerClock([](void*) { return 0.0; }, nullptr);
        auto* time = static_cast<TimeManager*>(
            CreateObjectOfClass(TimeManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        time->Reset();
        time->AwakeAfterLoad(0);
        SetGlobalManagerAt(kTimeManager, time);
    }
    if (setup.delayedCalls) {
        SetGlobalManagerAt(kDelayedCallManager, CreateObjectOfClass(DelayedCallManager::kClassID, 0,
                                                                    MemoryLabel::BaseObject, kCreateObjectDefault));
    }
}

}  // namespace testsupport
