#include <gtest/gtest.h>

#include <cstdarg>

#include "Runtime/Bundles/AssetBundle.h"
#include "Runtime/Core/Managers/Behaviour.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/SceneGraphRegistration.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Player/PreloadData.h"
#include "Runtime/ScriptingBindings/ScriptingBindings.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Time/TimeManager.h"
#include "framework/core/logging/GuiLogHandler.h"
#include "platform/managed/String.h"
#include "scripting-api/ScriptingApi.h"
#include "scripting-api/object/GameObject.h"

namespace {

// The object model with behaviours and the bridge started over the scripting API, once. False
// when another suite of this executable made a smaller object model first (a shuffled run): the
// class registry is made once per process.
bool EnsureWorld() {
    static bool done = false;
    static bool made = false;
    if (done) return made;
    done = true;
    if (IsClassRegistryCreated()) return false;
    Thread::SetMainThreadID();
    InitializeObjectRegistries();
    RegisterObjectModelClasses();
    RegisterSceneGraphClasses();
    RegisterBehaviourClasses();
    RegisterTimeClasses();
    RegisterMonoManagerClass();
    RegisterMonoBehaviourClass();
    RegisterSettingsClasses();
    RegisterAssetBundleClass();
    RegisterPreloadDataClass();
    RegisterTextAssetClass();
    InitializeClassRegistry();
    InitializeClasses();
    ScriptingRegistrations registrations{};
    registrations.registerAllInternalCalls = &MorvaEngine::RegisterAllInternalCalls;
    registrations.registerEngineClasses = &MorvaEngine::RegisterScriptingApiClasses;
    StartScriptingRuntime(registrations);
    SetConsoleFilterCallback([](int, const char*, va_list) { return 0; });
    MonoManager* manager = CreateObject<MonoManager>();
    if (manager == nullptr) return false;
    manager->GetAssemblyNames() = {"MorvaEngine.dll", "", "Assembly-CSharp.dll"};
    manager->AwakeAfterLoad(0);
    SetLogMessageCallback(nullptr);
    SetConsoleFilterCallback(nullptr);
    made = manager != nullptr;
    return made;
}

TEST(GuiLogHandlerWorldTest, InstanceLivesOnItsOwnGameObjectAndIsMadeAgainAfterDestruction) {
    if (!EnsureWorld()) GTEST_SKIP() << "another suite made the engine's object model first";
    RegisterGuiLogHandlerClasses();
    GuiLogHandler* first = GuiLogHandler::get_Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GuiLogHandler::get_Instance(), first);
    MorvaEngine::GameObject* gameObject = first->get_gameObject();
    ASSERT_NE(gameObject, nullptr);
    EXPECT_EQ(gameObject->get_name()->ToUTF8(), "GuiLogHandler");
    // Awake ran within the add: hidden, with the default size.
    EXPECT_FALSE(first->get_IsDisplay());
    EXPECT_EQ(first->Reports()->GetLogSize(), GuiLogHandler::DefaultLogSize);

    MorvaEngine::Object::DestroyImmediate(gameObject);
    GuiLogHandler* second = GuiLogHandler::get_Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_TRUE(MorvaEngine::Object::op_Implicit(second));
    MorvaEngine::Object::DestroyImmediate(second->get_gameObject());
}

}  // namespace
