/*
 * Turns a C format text and a braced list of objects into the managed string and array that the
 * logger takes. The five functions differ just in the level they call, and all share LogArguments.
 */
#include "framework/network/NetworkLog.h"

#include "framework/core/logging/Logger.h"
#include "platform/managed/Array.h"
#include "platform/managed/String.h"

namespace Pinwale::Network {
namespace {
// Keeps the order of the list, so {a, b} gives an array of length 2 with a at index 0 for "{0}"
// and b at 1. An empty list gives an array of length 0, not null.
managed::Array<System::Object*>* LogArguments(std::initializer_list<System::Object*> args) {
    auto* array = managed::Array<System::Object*>::New(static_cast<int32_t>(args.size()));
    int32_t i = 0;
    for (System::Object* arg : args) (*array)[i++] = arg;
    return array;
}
}  // namespace

// The logger is called directly, so it must not be null; this holds for all five levels.
void LogDebug(ILogger* logger, const char* format, std::initializer_list<System::Object*> args) {
    logger->Debug(System::String::New(format), LogArguments(args));
}
void LogInfo(ILogger* logger, const char* format, std::initializer_list<System::Object*> args) {
    logger->Info(System::String::New(format), LogArguments(args));
}
void LogWarn(ILogger* logger, const char* format, std::initializer_list<System::Object*> args) {
    logger->Warn(System::String::New(format), LogArguments(args));
}
void LogError(ILogger* logger, const char* format, std::initializer_list<System::Object*> args) {
    logger->Error(System::String::New(format), LogArguments(args));
}

void LogFatal(ILogger* logger, const char* format, std::initializer_list<System::Object*> args) {
    logger->Fatal(System::String::New(format), LogArguments(args));
}

}  // namespace Pinwale::Network
