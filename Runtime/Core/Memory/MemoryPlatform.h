#pragma once
// The few engine services the heaps need, kept behind one seam: the heaps exist before any other
// engine service (static construction time) and must never fail because of one.

#include <cstdint>

#include "Runtime/Core/Threads/Mutex.h"

namespace MemoryPlatform {

// The engine's recursive mutex (it never allocates, so heaps may hold one).
using RecursiveLock = Mutex;
using ScopedLock = Mutex::AutoLock;

// Error through the log reporter (mode 1, the given source line, empty file name).
void ReportError(const char* message, int line);
// The most severe failures (out of memory): console text, then the log reporter with mode 0x8011.
void ReportFatal(const char* message, int line);
// Plain console text.
void PrintToConsole(const char* message);
bool IsMainThread();

// Tests watch reports through this hook (mode 1 errors, 0x8011 out of memory); null restores none.
using ReportHook = void (*)(const char* message, int line, int mode);
void SetReportHook(ReportHook hook);

}  // namespace MemoryPlatform
