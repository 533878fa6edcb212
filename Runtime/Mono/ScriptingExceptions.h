#pragma once
// Errors across the managed border. Raising throws a managed exception as a C++ exception: the
// internal-call boundary catches it, so engine frames unwind normally (locks held through RAII
// guards are released on the way out). Call the Raise functions only from code that runs on behalf
// of managed code. Caught managed exceptions are logged once, with the engine object they concern.

#include <cstdint>
#include <string>

#include "Runtime/Mono/ScriptingRuntime.h"

[[noreturn]] void RaiseScriptingException(const char* ns, const char* name, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
[[noreturn]] void RaiseNullException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseArgumentException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseIndexOutOfRangeException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseSecurityException(const char* format, ...) __attribute__((format(printf, 1, 2)));
// MorvaEngine.MorvaException, for misuse of the engine API.
[[noreturn]] void RaiseMorvaException(const char* format, ...) __attribute__((format(printf, 1, 2)));
// NullReferenceException with an empty message: the engine object behind a wrapper is gone.
[[noreturn]] void RaiseNullExceptionObject(ScriptingObject* object);
// The value unchanged, or NullReferenceException "(null)".
void* RaiseNullExceptionIfNullPointer(void* pointer);
template <class T>
inline T* RaiseNullExceptionIfNull(T* pointer) {
    return static_cast<T*>(RaiseNullExceptionIfNullPointer(const_cast<void*>(static_cast<const void*>(pointer))));
}
int64_t RaiseNullExceptionIfZero(int64_t value);

struct ScriptingExceptionText {
    std::string message;
    std::string stackTrace;
    std::string rawStackTrace;
    int errorNumber = 0;
    std::string file;
    int line = -1;
};

void ExtractScriptingExceptionString(ScriptingException* exception, ScriptingExceptionText& out);
// One log entry (mode 0x20104) tied to instanceID (0: none); a context text goes before the message.
void LogScriptingException(ScriptingException* exception, int instanceID, const char* contextText);
void PostprocessScriptingStackTrace(const std::string& raw, std::string& out);
// The log reporter's hook: appends the managed stack trace to messages logged on the main thread.
void AppendScriptingStackTraceToLog(const std::string& message, std::string* stackTrace, std::string* rawStackTrace,
                                    int errorNumber, std::string* file, int* line, uint32_t mode, int instanceID);

constexpr uint32_t kScriptingExceptionLogMode = 0x20104;

// Where exception entries are written; the log reporter's prepared-message writer by default.
// Tests install their own to see the instance ID.
typedef void (*ScriptingExceptionLogWriter)(const char* message, const char* stackTrace, const char* rawStackTrace,
                                            int errorNumber, const char* file, int line, uint32_t mode, int instanceID);
void SetScriptingExceptionLogWriter(ScriptingExceptionLogWriter writer);  // null restores the default
