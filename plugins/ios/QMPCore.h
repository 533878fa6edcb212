#pragma once
// The native core plug-in's C entry points that the client framework calls.

extern "C" {
// Writes `message` (null as the empty text) as one line to the system log. The text is passed
// as the argument of a fixed format, so it is never read as a format itself.
void _QMPCore_Log(const char* message);
}

namespace morva::plugins {
// Where the device log's lines go; the default writes to standard error. Null restores it.
using DeviceLogWriter = void (*)(const char* line);
void SetDeviceLogWriter(DeviceLogWriter writer);
}  // namespace morva::plugins
