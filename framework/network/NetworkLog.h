#pragma once
// The network classes' formatted log lines: a fixed "{0}" text and its arguments through the
// framework logger's two-argument form.

#include <initializer_list>

namespace System {
class Object;
}

namespace Pinwale {
class ILogger;
}  // namespace Pinwale

namespace Pinwale::Network {

void LogDebug(ILogger* logger, const char* format, std::initializer_list<System::Object*> args);
void LogInfo(ILogger* logger, const char* format, std::initializer_list<System::Object*> args);
void LogWarn(ILogger* logger, const char* format, std::initializer_list<System::Object*> args);
void LogError(ILogger* logger, const char* format, std::initializer_list<System::Object*> args);
void LogFatal(ILogger* logger, const char* format, std::initializer_list<System::Object*> args);

}  // namespace Pinwale::Network
