// The global new and delete, served by the memory manager under MemoryLabel::NewDelete so that
// standard containers and plain objects share the engine's heaps. Left out of sanitizer builds,
// whose runtime replaces them itself.
#if defined(MORVA_REPLACE_GLOBAL_NEW) && !defined(MORVA_SANITIZE)

#include <cstddef>
#include <cstdlib>
#include <new>

#include "Runtime/Core/Memory/MemoryManager.h"

namespace {
// Asks with the option that keeps the manager quiet on failure, so that the report made here is
// not a second one for the same request.
void* AllocateOrThrow(size_t size, size_t alignment, const char* text) {
    // Even a zero-byte new must yield a non-null pointer, so the request becomes 4 bytes.
    if (size == 0) size = 4;
    void* p = GetMemoryManager().Allocate(size, alignment, MemoryLabel::NewDelete,
                                          kAllocateOptionReturnNullIfOutOfMemory, text, 0);
    if (p != nullptr) return p;
    // Throwing new never returns null: report once, then let the caller see the failure.
    ReportOutOfMemory(size, alignment, MemoryLabel::NewDelete, 0, text);
    throw std::bad_alloc();
}

// Leaves the out-of-memory report to the manager by passing no option, then hands the null to the
// caller. The function is noexcept, so an exception escaping from the manager would end the
// program.
void* AllocateOrNull(size_t size, size_t alignment, const char* text) noexcept {
    return GetMemoryManager().Allocate(size == 0 ? 4 : size, alignment, MemoryLabel::NewDelete, kAllocateOptionNone,
                                       text, 0);
}

// The label matches the one both allocation helpers use.
inline void Free(void* p) noexcept { GetMemoryManager().Deallocate(p, MemoryLabel::NewDelete); }
}  // namespace

// Plain forms ask for 16-byte alignment. The text stands in for a file name and tells the array
// and single-object forms apart in a report.
void* operator new(size_t size) { return AllocateOrThrow(size, 16, "Overloaded New"); }
void* operator new[](size_t size) { return AllocateOrThrow(size, 16, "Overloaded New[]"); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size, 16, "Overloaded New"); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    return AllocateOrNull(size, 16, "Overloaded New[]");
}
// The compiler picks the align_val_t forms for types aligned beyond the default for new: a type
// declared alignas(64) arrives here with align 64.
void* operator new(size_t size, std::align_val_t align) {
    return AllocateOrThrow(size, static_cast<size_t>(align), "Overloaded New");
}
void* operator new[](size_t size, std::align_val_t align) {
    return AllocateOrThrow(size, static_cast<size_t>(align), "Overloaded New[]");
}
void* operator new(size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return AllocateOrNull(size, static_cast<size_t>(align), "Overloaded New");
}
void* operator new[](size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return AllocateOrNull(size, static_cast<size_t>(align), "Overloaded New[]");
}

// The delete forms are replaced along with new, because a block from the manager must not reach
// the standard library's own delete.
void operator delete(void* p) noexcept { Free(p); }
void operator delete[](void* p) noexcept { Free(p); }
// The nothrow forms run when a constructor throws inside a new (std::nothrow) expression.
void operator delete(void* p, const std::nothrow_t&) noexcept { Free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Free(p); }
// The size is dropped, as the manager's Deallocate takes just the pointer and label. It could also
// differ from the size requested there: a zero-byte new asked for 4.
void operator delete(void* p, size_t) noexcept { Free(p); }
void operator delete[](void* p, size_t) noexcept { Free(p); }
// Alignment is likewise not needed to free, so over-aligned blocks take the same path as others.
void operator delete(void* p, std::align_val_t) noexcept { Free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Free(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { Free(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { Free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { Free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { Free(p); }

// Lets tests tell whether this build replaced the global operators.
int g_MorvaGlobalNewReplaced = 1;

#endif
