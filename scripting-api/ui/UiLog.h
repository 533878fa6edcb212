#pragma once
// The reports of the canvas UI helpers, through MorvaEngine.Debug (kept out of the templates).

namespace System {
class Exception;
}

namespace MorvaEngine::UI::detail {
void LogError(const char* message);
void LogWarning(const char* message);
void LogException(System::Exception* exception);
}  // namespace MorvaEngine::UI::detail
