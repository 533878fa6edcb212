#include "Runtime/Core/Objects/CoreSupport.h"

#include "Runtime/Core/Memory/MemoryManager.h"

void* ObjectAllocate(size_t size, size_t alignment, MemoryLabel label) {
    return AllocateLabeled(size, alignment < 16 ? 16 : alignment, label, kAllocateOptionNone, "", __LINE__);
}

void ObjectFree(void* ptr, MemoryLabel label) {
    if (ptr != nullptr) FreeWithLabel(ptr, label);
}
