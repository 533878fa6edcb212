// Debug: messages and exceptions from scripts to the log reporter; the managed log callback.
#include <atomic>
#include <string>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Settings/BuildSettings.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/bindings/LogForwarding.h"
#include "scripting-api/bindings/ScriptingBindings.h"
#include "scripting-api/object/Object.h"

namespace MorvaEngine {
namespace {

// The three modes share the from-managed bit 0x4000 and differ in one further bit: 0x400 for a
// log, 0x200 for a warning, 0x100 for an error.
constexpr uint32_t kDebugLogMode = kLogModeFromManaged | kLogModeScriptingLog;      // 0x4400
constexpr uint32_t kDebugWarningMode = kLogModeFromManaged | kLogModeWarning;       // 0x4200
constexpr uint32_t kDebugErrorMode = kLogModeFromManaged | kLogModeScriptingError;  // 0x4100
// One constant for each message sent by Debug_Internal_Log, so the line in the report says nothing
// about which script line logged.
constexpr int kDebugLine = 56;

// Level 0 is a plain log and level 1 a warning; every other value, negative ones included, falls
// through to the error mode. Level 2 and level 7 are therefore reported alike, with 0x4100.
void Debug_Internal_Log(int32_t level, System::String* msg, MorvaEngine::Object* obj) {
    const uint32_t mode = level == 0 ? kDebugLogMode : level == 1 ? kDebugWarningMode : kDebugErrorMode;
    // Held in a local because EmitLogMessage takes a bare character pointer, which has to stay
    // valid until that call returns.
    const std::string text = ScriptingStringToUTF8(msg);
    const int instanceID = GetInstanceIDFromScriptingWrapper(obj);
    EmitLogMessage(text.c_str(), 0, "MorvaEngineDebug", kDebugLine, mode, instanceID, 0);
}

// There is no level or mode here: the exception object itself goes to the exception logger, with
// the instance ID found the same way as for plain messages.
void Debug_Internal_LogException(System::Exception* exception, MorvaEngine::Object* obj) {
    LogScriptingException(exception, GetInstanceIDFromScriptingWrapper(obj), "");
}

// Without build settings the answer is 0, the same as for a release build, so a 0 does not prove
// that settings were loaded.
int32_t Debug_get_isDebugBuild() {
    BuildSettings* settings = GetBuildSettingsPtr();
    return settings != nullptr && settings->isDebugBuild ? 1 : 0;
}

// Null means that no special target is set and ForwardLogToManaged uses the common
// callLogCallback. Atomic, because the setter and a forwarded message may be on different threads.
std::atomic<const ScriptingMethod*> s_ForwardingTarget{nullptr};

// The engine's log type, named from the global namespace: the managed API's LogType is also in scope.
void ForwardLogToManaged(const std::string& message, const std::string& stackTrace, ::LogType type) {
    // With no Mono manager there is nothing to call into, so the message is dropped for the
    // managed side before the target or the common classes are looked at.
    if (GetMonoManagerPtr() == nullptr) return;
    // Loaded once into a local: a target stored while this message is being forwarded takes effect
    // from the next message.
    const ScriptingMethod* target = s_ForwardingTarget.load();
    if (target == nullptr) target = GetCommonScriptingClasses().callLogCallback;
    if (target == nullptr) return;
    // The arguments are positional. A method given to SetManagedLogForwardingTarget has to take
    // message, stack trace and type in this order, the type as an integer.
    ScriptingInvocation invocation(target);
    invocation.arguments.AddString(message.c_str());
    invocation.arguments.AddString(stackTrace.c_str());
    invocation.arguments.AddInt(static_cast<int32_t>(type));
    invocation.Invoke();
}

}  // namespace

// Passing false installs a null callback, which ends the forwarding; the target chosen through
// SetManagedLogForwardingTarget is kept and applies again when forwarding is switched back on.
void SetManagedLogForwarding(bool defined, bool threaded) {
    SetLogReceivedCallback(defined ? &ForwardLogToManaged : nullptr, threaded);
}

// Null goes back to the common callLogCallback. This only selects the method: nothing is forwarded
// until SetManagedLogForwarding has installed the callback.
void SetManagedLogForwardingTarget(const ScriptingMethod* method) { s_ForwardingTarget.store(method); }

void RegisterDebugBindings() {
    RegisterICall<ICall::Debug_Internal_Log>(&Debug_Internal_Log);
    RegisterICall<ICall::Debug_Internal_LogException>(&Debug_Internal_LogException);
    RegisterICall<ICall::Debug_get_isDebugBuild>(&Debug_get_isDebugBuild);
}

}  // namespace MorvaEngine
