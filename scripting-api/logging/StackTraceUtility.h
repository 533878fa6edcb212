#pragma once
// MorvaEngine.StackTraceUtility: turns managed call stacks and exception chains into the
// one-line-per-frame text that log entries and the log callback carry. The bridge calls it by name.

#include <string>
#include <string_view>
#include <vector>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace managed {
class Method;
}

namespace MorvaEngine {

// One frame of a captured call stack. The runtime records no source positions, so captured
// frames have no file; the formatter still handles frames that do.
struct StackFrameText {
    const managed::Method* method = nullptr;
    std::string fileName;
    int line = 0;
};

class StackTraceUtility : public System::Object {
    MORVA_CLASS("MorvaEngine", StackTraceUtility, System::Object)
  public:
    // Removed from file paths in stack-trace text; starts empty.
    static void SetProjectFolder(System::String* folder);
    // The current managed call stack, without the frame of this method itself.
    static System::String* ExtractStackTrace();
    // Message, "\n" and stack trace of an exception chain.
    static System::String* ExtractStringFromException(System::Object* exception);
    // ArgumentException for null and for an object that is not an exception.
    static void ExtractStringFromExceptionInternal(System::Object* exceptiono, System::String** message,
                                                   System::String** stackTrace);
    // Cleans raw runtime stack-trace text; null gives "".
    static System::String* PostprocessStacktrace(System::String* oldString, bool stripEngineInternalInformation);
    // Whether a line belongs to the engine, the runtime libraries or the coroutine driver.
    static bool IsSystemStacktraceType(System::Object* name);

    // The text forms of the operations above.
    static std::string ExtractFormattedStackTrace(const std::vector<StackFrameText>& frames);
    static std::string PostprocessStacktraceText(std::string_view oldString, bool stripEngineInternalInformation);
    static bool IsSystemStacktraceLine(std::string_view line);
    static std::string GetProjectFolder();
};

void RegisterStackTraceUtilityClass();

}  // namespace MorvaEngine
