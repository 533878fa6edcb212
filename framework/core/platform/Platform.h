#pragma once
// The platform facade over the native core plug-in (its device-log operations).

namespace System {
class String;
}

namespace Pinwale {
class LoggerReport;

class Platform {
public:
    // One device-log line: the message, or "[tag] message" when the tag is not empty.
    static void Log(System::String* message, System::String* tag);
    static void Log(LoggerReport* report);
};

// The iOS back end, which writes through the plug-in's C entry points.
class IosPlatform {
public:
    static void Log(System::String* message, System::String* tag);
    static void Log(LoggerReport* report);
};
}  // namespace Pinwale
