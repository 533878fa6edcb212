/*
 * Starts the player object model with the graphics and suite classes, and routes log messages into
 * the live GraphicsCapturedLog through one static pointer. Because of that pointer, only one
 * capture may exist at a time.
 */
#include "Runtime/GfxDevice/tests/GraphicsTestSupport.h"

#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/GraphicsModule.h"
#include "testsupport/PlayerSetup.h"

namespace {
void RegisterGraphicsSuiteClasses() {
    RegisterGraphicsClasses();
    RegisterTextureTestClasses();
    RegisterShaderTestClasses();
}

GraphicsCapturedLog* s_GraphicsCapture = nullptr;
void CaptureGraphicsLogMessage(const std::string& message, std::string*, std::string*, int, std::string*, int*,
                               uint32_t mode, int) {
    if (s_GraphicsCapture == nullptr) return;
    // Both vectors grow together, so modes[i] belongs to messages[i].
    s_GraphicsCapture->messages.push_back(message);
    s_GraphicsCapture->modes.push_back(mode);
}
}  // namespace

void EnsureGraphicsObjectModelForTests() { testsupport::StartPlayerObjectModel(&RegisterGraphicsSuiteClasses); }

GraphicsCapturedLog::GraphicsCapturedLog() {
    s_GraphicsCapture = this;
    SetLogMessageCallback(&CaptureGraphicsLogMessage);
    SetConsoleFilterCallback([](int, const char*, va_list) { return 0; });
}

GraphicsCapturedLog::~GraphicsCapturedLog() {
    // The pointer is cleared before the callback is removed; a message arriving in between is
    // dropped by the null check.
    s_GraphicsCapture = nullptr;
    SetLogMessageCallback(nullptr);
    SetConsoleFilterCallback(nullptr);
}

// Counts messages, not occurrences: a fragment found twice in one message adds one.
size_t GraphicsCapturedLog::Count(const std::string& fragment) const {
    size_t count = 0;
    for (const std::string& message : messages)
        if (message.find(fragment) != std::string::npos) ++count;
    return count;
}
