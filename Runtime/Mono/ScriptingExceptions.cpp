/*
 * Throws managed exceptions from native code and turns caught ones into log entries.
 * LogScriptingException extracts the text of an exception, has its stack trace postprocessed by
 * managed code and passes the result to the installed writer. Ordinary log messages get a managed
 * stack trace through AppendScriptingStackTraceToLog, which shares the postprocessing step.
 * Helpers called on the way can throw as well, so their exceptions are caught here and must not
 * lead back into the same step without end.
 */
#include "Runtime/Mono/ScriptingExceptions.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"

namespace {

void WritePrepared(const char* message, const char* stackTrace, const char* rawStackTrace, int errorNumber,
                   const char* file, int line, uint32_t mode, int instanceID) {
    EmitPreparedLogMessage(message, stackTrace, rawStackTrace, errorNumber, file, line, mode, instanceID, 0);
}

// Never null: it starts with the default writer, and the setter replaces null by that default.
// LogScriptingException can therefore call it without a check.
std::atomic<ScriptingExceptionLogWriter> s_Writer{&WritePrepared};
bool s_ProjectFolderSet = false;

}  // namespace

void SetScriptingExceptionLogWriter(ScriptingExceptionLogWriter writer) {
    s_Writer.store(writer ? writer : &WritePrepared);
}

void RaiseScriptingException(const char* ns, const char* name, const char* format, ...) {
    va_list args;
    va_start(args, format);
    managed::RaiseExceptionV(ns, name, format, args);
}

// C++ cannot pass a "..." list on to another variadic function, so each named function starts its
// own va_list and hands it to the form that takes one.
#define MORVA_RAISE_NAMED(Function, Namespace, Name)             \
    void Function(const char* format, ...) {                     \
        va_list args;                                            \
        va_start(args, format);                                  \
        managed::RaiseExceptionV(Namespace, Name, format, args); \
    }

MORVA_RAISE_NAMED(RaiseNullException, "System", "NullReferenceException")
MORVA_RAISE_NAMED(RaiseArgumentException, "System", "ArgumentException")
MORVA_RAISE_NAMED(RaiseIndexOutOfRangeException, "System", "IndexOutOfRangeException")
MORVA_RAISE_NAMED(RaiseSecurityException, "System.Security", "SecurityException")
MORVA_RAISE_NAMED(RaiseMorvaException, "MorvaEngine", "MorvaException")
#undef MORVA_RAISE_NAMED

void RaiseNullExceptionObject(ScriptingObject* /*object*/) {
    managed::RaiseException("System", "NullReferenceException", "%s", "");
}

// Returns the pointer so that the check can sit inside an expression; on null the raise leaves by
// exception and the return is not reached.
void* RaiseNullExceptionIfNullPointer(void* pointer) {
    if (!pointer) managed::RaiseException("System", "NullReferenceException", "%s", "(null)");
    return pointer;
}

int64_t RaiseNullExceptionIfZero(int64_t value) {
    if (value == 0) managed::RaiseException("System", "NullReferenceException", "%s", "(null)");
    return value;
}

// --- Reporting ----------------------------------------------------------------------------------

void ExtractScriptingExceptionString(ScriptingException* exception, ScriptingExceptionText& out) {
    // Clears whatever the caller's struct held, so an early return leaves the defaults: empty
    // strings and line -1.
    out = ScriptingExceptionText();
    const CommonScriptingClasses& common = GetCommonScriptingClasses();
    if (common.extractStringFromExceptionInternal) {
        ScriptingString* message = nullptr;
        ScriptingString* stackTrace = nullptr;
        ScriptingInvocation invocation(common.extractStringFromExceptionInternal);
        invocation.arguments.AddObject(reinterpret_cast<ScriptingObject*>(exception));
        // The addresses of the two locals are passed so that the managed method can fill them in.
        // Either may still be null afterwards, and its text then stays empty.
        invocation.arguments.AddStruct(&message);
        invocation.arguments.AddStruct(&stackTrace);
        invocation.reportException = false;
        ScriptingException* thrown = nullptr;
        invocation.Invoke(&thrown);
        // A failure inside the helper is reported by class name only. Extracting the text of this
        // second exception in the same way could fail again and recurse.
        if (thrown) {
            std::string text =
                "Couldn't extract exception string from exception (another exception of class '" +
                GetScriptingClassName(GetScriptingObjectClass(reinterpret_cast<ScriptingObject*>(thrown))) +
                "' was thrown while processing the stack trace)";
            ErrorString(text);
            return;
        }
        if (message) out.message = ScriptingStringToUTF8(message);
        if (stackTrace) out.rawStackTrace = ScriptingStringToUTF8(stackTrace);
    } else if (exception) {
        // Until the scripting API's helper exists the runtime's own text still names the failure.
        out.message = GetScriptingClassNamespace(exception->GetClass()) + "." +
                      GetScriptingClassName(exception->GetClass()) + ": " +
                      ScriptingStringToUTF8(exception->get_Message());
        out.rawStackTrace = ScriptingStringToUTF8(exception->get_StackTrace());
    }
    // The raw trace is copied first because postprocessing leaves its output untouched when it is
    // unavailable or fails. The entry then shows the raw trace instead of none.
    out.stackTrace = out.rawStackTrace;
    PostprocessScriptingStackTrace(out.rawStackTrace, out.stackTrace);
    out.errorNumber = 0;
    out.file = "currently not available on kravix";
    out.line = -1;
}

void LogScriptingException(ScriptingException* exception, int instanceID, const char* contextText) {
    ScriptingExceptionText text;
    ExtractScriptingExceptionString(exception, text);
    // The context goes directly in front with no separator, so "Update: " and "System.Exception:
    // x" become "Update: System.Exception: x".
    if (contextText && *contextText) text.message = contextText + text.message;
    s_Writer.load()(text.message.c_str(), text.stackTrace.c_str(), text.rawStackTrace.c_str(), text.errorNumber,
                    text.file.c_str(), text.line, kScriptingExceptionLogMode, instanceID);
}

// Writes out only on success, so callers fill it with the raw trace beforehand.
void PostprocessScriptingStackTrace(const std::string& raw, std::string& out) {
    const CommonScriptingClasses& common = GetCommonScriptingClasses();
    if (!s_ProjectFolderSet) {
        // Set before the call, not after it. If the call throws, LogScriptingException comes back
        // into this function through the extraction, and the flag keeps that second pass from
        // making the call again.
        s_ProjectFolderSet = true;
        if (common.setProjectFolder) {
            ScriptingInvocation invocation(common.setProjectFolder);
            invocation.arguments.AddString("KravixTOBEIMPLEMENTED");
            invocation.reportException = false;
            ScriptingException* thrown = nullptr;
            invocation.Invoke(&thrown);
            if (thrown) LogScriptingException(thrown, 0, nullptr);
        }
    }
    if (!common.postprocessStacktrace) return;
    ScriptingInvocation invocation(common.postprocessStacktrace);
    invocation.arguments.AddString(raw.c_str());
    invocation.arguments.AddBoolean(true);
    invocation.reportException = false;
    ScriptingException* thrown = nullptr;
    ScriptingObject* result = invocation.Invoke(&thrown);
    // Goes to the console and not through LogScriptingException, which would postprocess another
    // trace and could fail here once more.
    if (thrown) {
        PrintToConsole("Failed to postprocess stacktrace\n");
        return;
    }
    out = ScriptingStringToUTF8(reinterpret_cast<ScriptingString*>(result));
}

void AppendScriptingStackTraceToLog(const std::string& /*message*/, std::string* stackTrace, std::string* rawStackTrace,
                                    int /*errorNumber*/, std::string* file, int* line, uint32_t mode,
                                    int /*instanceID*/) {
    // The extraction runs managed code, so the thread must be attached to the runtime. On this and
    // the other early returns the caller's strings keep their contents.
    if (!Thread::CurrentThreadIsMainThread() || !managed::IsThreadAttached() || (mode & kLogModeNoStackTrace)) return;
    ScriptingClass* utility = FindScriptingClass("MorvaEngine.dll", "MorvaEngine", "StackTraceUtility");
    const ScriptingMethod* extract = FindScriptingMethod(utility, "ExtractStackTrace", 0);
    if (!extract) return;
    ScriptingInvocation invocation(extract);
    invocation.reportException = false;
    ScriptingException* thrown = nullptr;
    ScriptingObject* result = invocation.Invoke(&thrown);
    if (thrown) {
        PrintToConsole("Failed to extract kravix stacktrace from Log message\n");
        return;
    }
    std::string raw = ScriptingStringToUTF8(reinterpret_cast<ScriptingString*>(result));
    if (raw.empty()) return;
    if (!(mode & kLogModeFromManaged)) {
        char location[64];
        std::snprintf(location, sizeof(location), "%d", line ? *line : 0);
        raw = raw + "\n[" + (file ? *file : std::string()) + " line " + location + "]";
    }
    *rawStackTrace = raw;
    *stackTrace = raw;
    // Both outputs already hold the raw trace, so if postprocessing fails *stackTrace still has
    // usable text.
    PostprocessScriptingStackTrace(raw, *stackTrace);
}
