#pragma once
// The engine's one reporting path: errors, warnings, assertions, log lines and managed
// exceptions all go through EmitLogMessage, which hands them to the installed callbacks and
// writes them to the console.

#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

// Mode bits given with each message. Severity only selects the log type and console level;
// the reporter never stops the program.
enum LogMode : uint32_t {
    kLogModeError = 0x1,
    kLogModeAssert = 0x2,
    kLogModeLog = 0x4,
    kLogModeFatal = 0x10,
    kLogModeScriptingError = 0x100,
    kLogModeWarning = 0x200,
    kLogModeScriptingLog = 0x400,
    kLogModeScriptCacheError = 0x800,
    kLogModeFromManaged = 0x4000,
    kLogModeSevere = 0x8000,
    kLogModeException = 0x20000,
    kLogModeNoStackTrace = 0x40000,
};

// Mirrors the managed LogType enumeration.
enum class LogType : int { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

LogType LogTypeFromMode(uint32_t mode);
// Messages reported since the process started, of one type.
uint64_t GetLogMessageCount(LogType type);
// Level handed to the console filter: 3 log, 2 warning, 1 assert, 0 error; plain prints use 5.
int ConsoleLevelFromMode(uint32_t mode);

// message as a string; the stack traces may be filled; file and line may be replaced.
typedef void (*LogMessageCallback)(const std::string& message, std::string* callbackStackTrace,
                                   std::string* consoleStackTrace, int errorNumber, std::string* file, int* line,
                                   uint32_t mode, int instanceID);
typedef void (*LogReceivedCallback)(const std::string& message, const std::string& stackTrace, LogType type);
// Returns 0 to swallow the console write.
typedef int (*ConsoleFilterCallback)(int level, const char* format, va_list args);

void EmitLogMessage(const char* message, int errorNumber, const char* file, int line, uint32_t mode, int instanceID,
                    int identifier);
void EmitPreparedLogMessage(const char* message, const char* callbackStackTrace, const char* consoleStackTrace,
                            int errorNumber, const char* file, int line, uint32_t mode, int instanceID, int identifier);

void SetLogMessageCallback(LogMessageCallback callback);
void SetLogReceivedCallback(LogReceivedCallback callback, bool anyThread);
void SetConsoleFilterCallback(ConsoleFilterCallback callback);

int WriteToConsole(int level, const char* format, va_list args);

// A console a person reads (the player's log): each error, assertion and warning line is marked as one ("error: ",
// "assertion: ", "warning: " before it, unless it begins by saying so, as "WARNING: ..." does), a complete line said
// again is not printed again but counted, and the tally below says what was printed and what was said. Plain prints
// that begin "ERROR:", "Error:", "WARNING:" or "Warning:" count as such lines. Off by default.
void SetConsoleLinesMarked(bool marked);
struct ConsoleLineTally {
    uint64_t errors = 0, assertions = 0, warnings = 0;              // marked lines printed
    uint64_t saidErrors = 0, saidAssertions = 0, saidWarnings = 0;  // and said, repeats included
};
ConsoleLineTally GetConsoleLineTally();
// The marked lines said more than once, each with how many times (its first line, as printed).
struct ConsoleRepeat {
    std::string line;
    uint64_t times = 0;
};
std::vector<ConsoleRepeat> GetConsoleRepeats();
int PrintConsoleLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
int PrintConsoleWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
int PrintConsoleAssert(const char* format, ...) __attribute__((format(printf, 1, 2)));
int PrintConsoleError(const char* format, ...) __attribute__((format(printf, 1, 2)));
int PrintToConsole(const char* format, ...) __attribute__((format(printf, 1, 2)));
// maxLineLength -1 means 1023.
void PrintLongTextByLines(const char* text, int maxLineLength = -1);

// Engine code reports with the source line and an empty file text.
inline void ReportLogMessage(const char* message, int line, uint32_t mode, int instanceID = 0) {
    EmitLogMessage(message, 0, "", line, mode, instanceID, 0);
}
inline void ReportLogMessage(const std::string& message, int line, uint32_t mode, int instanceID = 0) {
    EmitLogMessage(message.c_str(), 0, "", line, mode, instanceID, 0);
}
// A formatted report (printf rules, at most 2 KiB) with no source position.
void ReportLogFormat(uint32_t mode, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The reporting calls are functions, not macros, so game code may have members with these names (a
// debug overlay's LogString, a view model's ErrorString); each takes the caller's line by default
// (__builtin_LINE in a default argument, which both compilers we build with resolve at the call).
inline void ErrorString(const char* message, int line = __builtin_LINE()) {
    ReportLogMessage(message, line, kLogModeError);
}
inline void ErrorString(const std::string& message, int line = __builtin_LINE()) {
    ReportLogMessage(message, line, kLogModeError);
}
inline void ErrorStringObject(const char* message, int instanceID, int line = __builtin_LINE()) {
    ReportLogMessage(message, line, kLogModeError, instanceID);
}
inline void ErrorStringObject(const std::string& message, int instanceID, int line = __builtin_LINE()) {
    ReportLogMessage(message, line, kLogModeError, instanceID);
}
inline void WarningString(const char* message, int line = __builtin_LINE()) {
    ReportLogMessage(message, line, kLogModeWarning);
}
inline void WarningString(const std::string& message, int line = __builtin_LINE()) {
    ReportLogMessage(message, line, kLogModeWarning);
}
inline void WarningStringObject(const char* message, int instanceID, int line = __builtin_LINE()) {
    ReportLogMessage(message, line, kLogModeWarning, instanceID);
}
inline void WarningStringObject(const std::string& message, int instanceID, int line = __builtin_LINE()) {
    ReportLogMessage(message, line, kLogModeWarning, instanceID);
}
inline void LogString(const char* message, int line = __builtin_LINE()) {
    ReportLogMessage(message, line, kLogModeLog);
}
inline void LogString(const std::string& message, int line = __builtin_LINE()) {
    ReportLogMessage(message, line, kLogModeLog);
}
inline void LogStringObject(const char* message, int instanceID, int line = __builtin_LINE()) {
    ReportLogMessage(message, line, kLogModeLog, instanceID);
}
inline void LogStringObject(const std::string& message, int instanceID, int line = __builtin_LINE()) {
    ReportLogMessage(message, line, kLogModeLog, instanceID);
}
inline void AssertString(const char* message, int line = __builtin_LINE()) {
    ReportLogMessage(message, line, kLogModeAssert);
}
inline void AssertString(const std::string& message, int line = __builtin_LINE()) {
    ReportLogMessage(message, line, kLogModeAssert);
}
// Reports an assertion (it does not stop the program) when the condition is false.
inline void AssertMsg(bool condition, const char* message, int line = __builtin_LINE()) {
    if (!condition) ReportLogMessage(message, line, kLogModeAssert);
}
