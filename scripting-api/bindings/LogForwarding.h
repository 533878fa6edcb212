#pragma once
// The engine side of the managed log callback: while installed, every message the log reporter
// delivers is handed to the managed static Application.CallLogCallback(message, stack trace,
// LogType). Application.SetLogCallbackDefined's body calls SetManagedLogForwarding.

#include "Runtime/Mono/ScriptingRuntime.h"

namespace MorvaEngine {
// defined: install (true) or remove (false). threaded: also forward messages reported on threads
// other than the main thread (registration from scripts passes false).
void SetManagedLogForwarding(bool defined, bool threaded);
// The static method (string, string, LogType) that receives the messages; null restores the
// common table's Application.CallLogCallback.
void SetManagedLogForwardingTarget(const ScriptingMethod* method);
}  // namespace MorvaEngine
