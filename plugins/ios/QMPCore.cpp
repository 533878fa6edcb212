#include "plugins/ios/QMPCore.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace {
std::mutex g_writeMutex;

void WriteToStandardError(const char* line) {
    // One line per call, whole, even when several threads log at once.
    std::lock_guard<std::mutex> lock(g_writeMutex);
    std::fprintf(stderr, "%s\n", line);
    std::fflush(stderr);
}

std::atomic<morva::plugins::DeviceLogWriter> g_writer{&WriteToStandardError};
}  // namespace

namespace morva::plugins {
void SetDeviceLogWriter(DeviceLogWriter writer) { g_writer.store(writer ? writer : &WriteToStandardError); }
}  // namespace morva::plugins

extern "C" void _QMPCore_Log(const char* message) { g_writer.load()(message ? message : ""); }
