/*
 * Starts the scripting world for the bridge tests and collects what it logs: exceptions go through
 * the installed writer into one process-wide list, plain log messages into the capture object that
 * is currently alive. The exception list keeps growing until a test clears it.
 */
#include "Runtime/Mono/tests/BridgeTestSupport.h"

#include <cstdarg>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "testsupport/ScriptingSetup.h"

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
    // A capture made while another lives takes over the reports, since one pointer names the
    // receiver; destroying either one ends capturing, so nothing may be expected of an outer
    // capture after an inner one.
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
    testsupport::ScriptingSetup setup;
    setup.textAssetClass = true;
    // Log entries here carry no managed stack trace; exceptions go to LoggedExceptions().
    setup.afterRuntimeStart = [] { SetScriptingExceptionLogWriter(&WriteException); };
    testsupport::StartScriptingWorld(setup);
}

MonoManager& Manager() { return GetMonoManager(); }

}  // namespace bridgetest
