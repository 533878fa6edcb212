#pragma once
// Atomic operations on plain fields, with full barriers, as managed code uses them on fields of its
// objects (counters, flags, lazily made singletons).
#include <atomic>
#include <cstdint>

namespace System::Threading {

struct Interlocked {
    template <class T>
    static T Add(T& location, T value) {
        return std::atomic_ref<T>(location).fetch_add(value, std::memory_order_seq_cst) + value;
    }
    static int32_t Increment(int32_t& location) { return Add<int32_t>(location, 1); }
    static int64_t Increment(int64_t& location) { return Add<int64_t>(location, 1); }
    static int32_t Decrement(int32_t& location) { return Add<int32_t>(location, -1); }
    static int64_t Decrement(int64_t& location) { return Add<int64_t>(location, -1); }
    static int32_t Add(int32_t& location, int32_t value) { return Add<int32_t>(location, value); }
    static int64_t Add(int64_t& location, int64_t value) { return Add<int64_t>(location, value); }

    // Stores `value` and returns what was there.
    template <class T>
    static T Exchange(T& location, T value) {
        return std::atomic_ref<T>(location).exchange(value, std::memory_order_seq_cst);
    }
    // Stores `value` when the location holds `comparand`; returns what was there either way.
    template <class T>
    static T CompareExchange(T& location, T value, T comparand) {
        std::atomic_ref<T>(location).compare_exchange_strong(comparand, value, std::memory_order_seq_cst);
        return comparand;
    }
    static int64_t Read(int64_t& location) { return std::atomic_ref<int64_t>(location).load(); }
    static void MemoryBarrier() { std::atomic_thread_fence(std::memory_order_seq_cst); }
};

}  // namespace System::Threading
