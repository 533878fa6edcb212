#pragma once
// Storage on the collector's heap for a standard container that holds managed pointers (in a frame, or in memory the
// collector scans): the storage is scanned, so what it names stays reachable while the container lives. It comes from
// the runtime's lists as managed objects do (AllocScannedStorage), never from the collector's own lists for the
// thread, which the collector marks at each collection like live objects; it is not counted as a managed allocation.

#include <cstddef>
#include <new>

namespace managed {
// Cleared, scanned memory of at least `bytes`; FreeScannedStorage gives it back at once.
void* AllocScannedStorage(std::size_t bytes);
void FreeScannedStorage(void* p);

template <class T>
struct GcAllocator {
    using value_type = T;
    GcAllocator() noexcept = default;
    template <class U>
    GcAllocator(const GcAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        if (n > std::size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(AllocScannedStorage(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t) noexcept { FreeScannedStorage(p); }
    template <class U>
    bool operator==(const GcAllocator<U>&) const noexcept {
        return true;
    }
};
}  // namespace managed
