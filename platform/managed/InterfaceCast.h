// `obj as I` for an interface mixin I at the cost of a table read. What dynamic_cast finds from a
// System::Object* depends on nothing but the object's vtable pointer (which names its complete
// type, or the base under construction), so each interface keeps a small table from vtable to the
// pointer adjustment, or to "not an I", filled by dynamic_cast on a miss.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>

#include "platform/managed/Object.h"

namespace managed {
namespace detail {
// One word per entry, so a reader never sees half of another thread's entry:
// vtable address (below 2^47 in user space) << 16 | adjustment + 0x8000, or 0 for "not an I".
// Two probes per look-up: vtables of related classes sit close together, and a few hot types
// must not evict each other.
inline constexpr unsigned kInterfaceCastSlots = 32;
template <class I>
inline std::atomic<uint64_t> g_interfaceCasts[kInterfaceCastSlots];
inline unsigned InterfaceCastSlot(uintptr_t vtable) {
    return static_cast<unsigned>((uint64_t(vtable) * 0x9E3779B97F4A7C15ull) >> 59);  // 5 bits
}
template <class I>
I* AdjustToInterface(System::Object* obj, uint64_t entry) {
    const uint32_t code = static_cast<uint32_t>(entry & 0xffff);
    if (code == 0) return nullptr;
    return reinterpret_cast<I*>(reinterpret_cast<char*>(obj) + (static_cast<int32_t>(code) - 0x8000));
}
}  // namespace detail

template <class I>
I* InterfaceCast(System::Object* obj) {
    if (obj == nullptr) return nullptr;
    uintptr_t vtable;
    std::memcpy(&vtable, obj, sizeof(vtable));
    const unsigned first = detail::InterfaceCastSlot(vtable);
    const unsigned second = (first + 1) % detail::kInterfaceCastSlots;
    std::atomic<uint64_t>* slots = detail::g_interfaceCasts<I>;
    const uint64_t a = slots[first].load(std::memory_order_relaxed);
    if ((a >> 16) == vtable) return detail::AdjustToInterface<I>(obj, a);
    const uint64_t b = slots[second].load(std::memory_order_relaxed);
    if ((b >> 16) == vtable) return detail::AdjustToInterface<I>(obj, b);
    I* result = dynamic_cast<I*>(obj);
    const intptr_t adjustment = result != nullptr ? reinterpret_cast<char*>(result) - reinterpret_cast<char*>(obj) : 0;
    if (vtable < (uint64_t(1) << 47) && adjustment > -0x8000 && adjustment < 0x8000) {
        const uint64_t entry = (uint64_t(vtable) << 16) | (result != nullptr ? uint64_t(adjustment + 0x8000) : 0);
        // An empty first slot is taken; otherwise the second is (re)used, so the first keeps its type.
        slots[a == 0 ? first : second].store(entry, std::memory_order_relaxed);
    }
    return result;
}
}  // namespace managed
