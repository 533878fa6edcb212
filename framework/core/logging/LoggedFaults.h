#pragma once
// A watch on the loggers' faults for harnesses (benchmarks, tests): kept apart from Logger.h so the many
// includers of the loggers do not see it.

#include <cstdint>
#include <string_view>

namespace Pinwale {

enum class LogLevel : int32_t;

// Told of every Error and Fatal report as it is said, masked or not and whatever the handlers, with the caller's
// name and the message in UTF-8 (on the logging thread). A harness uses it to tell a world that logged a fault;
// the game sets none. Null removes it.
using LoggedFaultObserver = void (*)(LogLevel level, std::string_view callerName, std::string_view message);
void SetLoggedFaultObserver(LoggedFaultObserver observer);

}  // namespace Pinwale
