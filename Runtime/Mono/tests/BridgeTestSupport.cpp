#include "Runtime/Mono/tests/BridgeTestSupport.h"

#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Managers/Behaviour.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/SceneGraphRegistration.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Time/TimeManager.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "platform/managed/Array.h"
#include "platform/managed/Registration.h"
#include "platform/managed/Type.h"
#include "platform/managed/String.h"
#include "Runtime/ScriptingBindings/ScriptingBindings.h"
#include "scripting-api/ScriptingApi.h"

using Morva::GameObject;

namespace bridgetest {
namespace {

CapturedReports* s_Capture = nullptr;

void WriteException(const char* message, const char* stackTrace, const char*, int, const char*, int, uint32_t mode,
                    int instanceID) {
    LoggedExceptions().push_back({message, stackTrace, mode, instanceID});
}

}  // namespace

std::vector<LoggedException>& LoggedExceptions() {
    static std::vector<LoggedException> entries;
    return entries;
}

CapturedReports::CapturedReports() {
    s_Capture = this;
    SetLogReceivedCallback(
        [](const std::string& message, const std::string&, LogType) {
            if (s_Capture) s_Capture->messages.push_back(message);
        },
        true);
    SetConsoleFilterCallback([](int, const char*, va_list) { return 0; });
}

CapturedReports::~CapturedReports() {
    SetLogReceivedCallback(nullptr, false);
    SetConsoleFilterCallback(nullptr);
    s_Capture = nullptr;
}

size_t CapturedReports::Count(const std::string& fragment) const {
    size_t count = 0;
    for (const std::string& message : messages)
        if (message.find(fragment) != std::string::npos) ++count;
    return count;
}

void EnsureBridge() {
    static bool done = false;
    if (done) return;
    done = true;
    Thread::SetMainThreadID();
    InitializeObjectRegistries();
    RegisterObjectModelClasses();
    RegisterSceneGraphClasses();
    RegisterMonoManagerClass();
    RegisterTextAssetClass();
    RegisterBehaviourClasses();
    RegisterTimeClasses();
    RegisterMonoBehaviourClass();
    InitializeClassRegistry();
    InitializeClasses();
    GameObject::InitializeMessageIdentifiers();
    GameObject::InitializeMessageHandlers();

    ScriptingRegistrations registrations{};
    registrations.registerAllInternalCalls = &MorvaEngine::RegisterAllInternalCalls;
    registrations.registerEngineClasses = &MorvaEngine::RegisterScriptingApiClasses;
    StartScriptingRuntime(registrations);
    SetScriptingExceptionLogWriter(&WriteException);

    CapturedReports quiet;  // the API lacks some common classes; their reports are expected
    MonoManager* manager = CreateObject<MonoManager>();
    manager->GetAssemblyNames() = {"MorvaEngine.dll", "", "Assembly-CSharp.dll"};
    manager->AwakeAfterLoad(0);
    SetLogMessageCallback(nullptr);  // log entries here carry no managed stack trace
}

MonoManager& Manager() { return GetMonoManager(); }

}  // namespace bridgetest
