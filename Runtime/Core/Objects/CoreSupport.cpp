#include "Runtime/Core/Objects/CoreSupport.h"

#include <cstdarg>
#include <cstdio>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Utilities/LogReporter.h"

void* ObjectAllocate(size_t size, size_t alignment, MemoryLabel label) {
    return AllocateLabeled(size, alignment < 16 ? 16 : alignment, label, kAllocateOptionNone, "", __LINE__);
}

void ObjectFree(void* ptr, MemoryLabel label) {
    if (ptr != nullptr) FreeWithLabel(ptr, label);
}

namespace {
CoreLogObserver s_Observer = nullptr;
void* s_ObserverData = nullptr;
}  // namespace

void SetCoreLogObserver(CoreLogObserver observer, void* userData) {
    s_Observer = observer;
    s_ObserverData = userData;
}

void CoreLogMessage(const char* text, int mode, int instanceID) {
    if (s_Observer != nullptr) s_Observer(text, mode, instanceID, s_ObserverData);
    EmitLogMessage(text, 0, "", 0, static_cast<uint32_t>(mode), instanceID, 0);
}

void CoreLogFormat(int mode, const char* format, ...) {
    char buffer[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    CoreLogMessage(buffer, mode, 0);
}
