#include "scripting-api/ui/UiLog.h"

#include "platform/managed/String.h"
#include "scripting-api/logging/Debug.h"

namespace MorvaEngine::UI::detail {
void LogError(const char* message) { Debug::LogError(System::String::New(message)); }
void LogWarning(const char* message) { Debug::LogWarning(System::String::New(message)); }
void LogException(System::Exception* exception) { Debug::LogException(exception); }
}  // namespace MorvaEngine::UI::detail
