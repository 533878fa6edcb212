/*
 * Sends log messages to the living CapturedReports through one static pointer, as the log callback
 * is a plain function that carries no user data, and starts the shared object model.
 */
#include "Runtime/Player/tests/PlayerTestSupport.h"

#include "testsupport/PlayerSetup.h"

void EnsurePlayerObjectModelForTests() { testsupport::StartPlayerObjectModel(); }

namespace {
CapturedReports* s_Capture = nullptr;
void CaptureMessage(const std::string& message, std::string*, std::string*, int, std::string*, int*, uint32_t mode,
                    int) {
    if (s_Capture == nullptr) return;
    s_Capture->messages.push_back(message);
    s_Capture->modes.push_back(mode);
}
}  // namespace

CapturedReports::CapturedReports() {
    // One capture is current at a time. A newer one takes over, and the destructor clears the
    // pointer without restoring an earlier one.
    s_Capture = this;
    SetLogMessageCallback(&CaptureMessage);
    SetConsoleFilterCallback([](int, const char*, va_list) { return 0; });
}

CapturedReports::~CapturedReports() {
    s_Capture = nullptr;
    SetLogMessageCallback(nullptr);
    SetConsoleFilterCallback(nullptr);
}

size_t CapturedReports::Count(const std::string& fragment) const {
    size_t count = 0;
    for (const std::string& message : messages)
        if (message.find(fragment) != std::string::npos) ++count;
    return count;
}
