#include "scripting-api/tests/ScriptingWorld.h"

#include <cstdarg>

#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/Managers/Behaviour.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/SceneGraphRegistration.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Bundles/AssetBundle.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Player/PreloadData.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/ScriptingBindings/ScriptingBindings.h"
#include "Runtime/Time/TimeManager.h"
#include "scripting-api/ScriptingApi.h"

namespace scriptingtest {

void EnsureScriptingWorld() {
    static bool done = false;
    if (done) return;
    done = true;
    Thread::SetMainThreadID();
    InitializeObjectRegistries();
    RegisterObjectModelClasses();
    RegisterSceneGraphClasses();
    RegisterBehaviourClasses();
    RegisterTimeClasses();
    RegisterMonoManagerClass();
    RegisterMonoBehaviourClass();
    // Assets: settings and the resource manager, bundles, preload data and text assets.
    RegisterSettingsClasses();
    RegisterAssetBundleClass();
    RegisterPreloadDataClass();
    RegisterTextAssetClass();
    InitializeClassRegistry();
    InitializeClasses();
    Morva::GameObject::InitializeMessageIdentifiers();
    Morva::GameObject::InitializeMessageHandlers();

    ScriptingRegistrations registrations{};
    registrations.registerAllInternalCalls = &MorvaEngine::RegisterAllInternalCalls;
    registrations.registerEngineClasses = &MorvaEngine::RegisterScriptingApiClasses;
    StartScriptingRuntime(registrations);

    // The API is not complete yet: reports about missing common classes are expected here.
    SetConsoleFilterCallback([](int, const char*, va_list) { return 0; });
    MonoManager* manager = CreateObject<MonoManager>();
    manager->GetAssemblyNames() = {"MorvaEngine.dll", "", "Assembly-CSharp.dll"};
    manager->AwakeAfterLoad(0);
    SetLogMessageCallback(nullptr);
    SetConsoleFilterCallback(nullptr);
}

}  // namespace scriptingtest
