#include "Runtime/Core/Memory/MemoryManager.h"

#include <malloc.h>
#include <cstdlib>
#include <cstring>

// First slice: every request goes to the C library; the heaps take over behind the same entry points.

MemoryManager::MemoryManager() = default;

void* MemoryManager::Allocate(size_t size, size_t alignment, MemoryLabel, int, const char*, int) {
    alignment = AdjustAlignment(alignment);
    void* p = nullptr;
    if (posix_memalign(&p, alignment, size ? size : 1) != 0) return nullptr;
    return p;
}

void* MemoryManager::Reallocate(void* ptr, size_t size, size_t alignment, MemoryLabel label, int options,
                                const char* file, int line) {
    if (ptr == nullptr) return Allocate(size, alignment, label, options, file, line);
    alignment = AdjustAlignment(alignment);
    if (alignment <= 16) return realloc(ptr, size ? size : 1);
    void* p = Allocate(size, alignment, label, options, file, line);
    if (p == nullptr) return nullptr;
    size_t old = malloc_usable_size(ptr);
    memcpy(p, ptr, old < size ? old : size);
    free(ptr);
    return p;
}

void MemoryManager::Deallocate(void* ptr, MemoryLabel) { free(ptr); }
BaseAllocator* MemoryManager::GetAllocatorForLabel(MemoryLabel) const { return nullptr; }
BaseAllocator* MemoryManager::GetAllocatorContainingPointer(const void*) { return nullptr; }
void MemoryManager::DeallocateAnywhere(void* ptr) { free(ptr); }
void MemoryManager::CreateBuiltinAllocators() {}
void MemoryManager::AttachThread(size_t) {}
void MemoryManager::DetachThread() {}
void MemoryManager::SetThreadTempBlockSize(size_t) {}
void MemoryManager::FrameTick(bool) {}
uint64_t MemoryManager::GetTotalAllocatedMemory() { return 0; }
uint64_t MemoryManager::GetTotalReservedMemory() { return 0; }
BaseAllocator* MemoryManager::GetAllocator(int) const { return nullptr; }
BaseAllocator* MemoryManager::GetFallbackAllocator() const { return nullptr; }

MemoryManager& GetMemoryManager() {
    static MemoryManager manager;
    return manager;
}

void* AllocateLabeled(size_t size, size_t alignment, MemoryLabel label, int options, const char* file, int line) {
    return GetMemoryManager().Allocate(size, alignment, label, options, file, line);
}

void* AllocateZeroedLabeled(size_t count, size_t elementSize, size_t alignment, MemoryLabel label, int options,
                            const char* file, int line) {
    if (elementSize != 0 && count > SIZE_MAX / elementSize) return nullptr;
    void* p = GetMemoryManager().Allocate(count * elementSize, alignment, label, options, file, line);
    if (p != nullptr) memset(p, 0, count * elementSize);
    return p;
}

void* ReallocateLabeled(void* ptr, size_t size, size_t alignment, MemoryLabel label, int options, const char* file,
                        int line) {
    return GetMemoryManager().Reallocate(ptr, size, alignment, label, options, file, line);
}

void FreeWithLabel(void* ptr, MemoryLabel label) { GetMemoryManager().Deallocate(ptr, label); }
void DeallocateWithLabel(void* ptr, MemoryLabel label) { GetMemoryManager().Deallocate(ptr, label); }

void* LabeledNew(size_t size, MemoryLabel label, bool, size_t alignment, const char* file, int line) {
    return GetMemoryManager().Allocate(size, alignment, label, kAllocateOptionNone, file, line);
}
