#pragma once
// The few services of the memory manager and the log reporter that the object model needs, behind
// one small header so that the object model's headers stay light.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Memory/MemoryLabels.h"

// Labelled allocation for the object model (16-byte aligned at least).
void* ObjectAllocate(size_t size, size_t alignment, MemoryLabel label);
void ObjectFree(void* ptr, MemoryLabel label);

// Log modes used by the object model.
enum CoreLogMode : int {
    kCoreLogError = 0x1,
    kCoreLogAssert = 0x2,
    kCoreLogMessage = 0x4,
    kCoreLogWarning = 0x200,
    kCoreLogCorruptedData = 0x11,
    kCoreLogFatalAssert = 0x8011,
};

// Reports a text through the engine's log reporter (mode as above, instance ID of the object the
// message is about, 0 for none).
void CoreLogMessage(const char* text, int mode, int instanceID = 0);
void CoreLogFormat(int mode, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Tests watch the object model's reports through this hook (null removes it).
typedef void (*CoreLogObserver)(const char* text, int mode, int instanceID, void* userData);
void SetCoreLogObserver(CoreLogObserver observer, void* userData);
