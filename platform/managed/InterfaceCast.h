// `obj as I` for an interface mixin I at the cost of a table read. What dynamic_cast finds from a
// System::Object* depends on nothing but the object's vtable pointer (which names its complete
// type, or the base under construction), so each interface keeps a small table from vtable to the
// pointer adjustment, or to "not an I", filled by dynamic_cast the first time a type is seen.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>

#include "platform/managed/Object.h"

namespace managed {
namespace detail {
// One word per entry, so a reader never sees half of another thread's entry:
// vtable address (below 2^47 in user space) << 16 | adjustment + 0x8000, or 0 for "not an I".
// Open addressing: an entry, once made, stays (vtables never go away), so a look-up probes until
// it finds its vtable or an empty slot, and hot types never evict each other.
inline constexpr unsigned kInterfaceCastSlots = 64;
inline constexpr unsigned kInterfaceCastProbes = 8;
template <class I>
inline std::atomic<uint64_t> g_interfaceCasts[kInterfaceCastSlots];
inline unsigned InterfaceCastSlot(uintptr_t vtable) {
    return static_cast<unsigned>((uint64_t(vtable) * 0x9E3779B97F4A7C15ull) >> 58);  // 6 bits
}
template <class I>
I* AdjustToInterface(System::Object* obj, uint64_t entry) {
    const uint32_t code = static_cast<uint32_t>(entry & 0xffff);
    if (code == 0) return nullptr;
    return reinterpret_cast<I*>(reinterpret_cast<char*>(obj) + (static_cast<int32_t>(code) - 0x8000));
}
template <class I>
[[gnu::noinline]] I* InterfaceCastMiss(System::Object* obj, uintptr_t vtable, unsigned slot) {
    I* result = dynamic_cast<I*>(obj);
    const intptr_t adjustment = result != nullptr ? reinterpret_cast<char*>(result) - reinterpret_cast<char*>(obj) : 0;
    if (vtable >= (uint64_t(1) << 47) || adjustment <= -0x8000 || adjustment >= 0x8000) return result;
    const uint64_t entry = (uint64_t(vtable) << 16) | (result != nullptr ? uint64_t(adjustment + 0x8000) : 0);
    // The first empty slot from where the look-up stopped; a full run leaves the type uncached.
    for (unsigned probe = 0; probe < kInterfaceCastProbes; ++probe) {
        std::atomic<uint64_t>& s = g_interfaceCasts<I>[(slot + probe) % kInterfaceCastSlots];
        uint64_t seen = s.load(std::memory_order_relaxed);
        if (seen == 0 && s.compare_exchange_strong(seen, entry, std::memory_order_relaxed)) break;
        if ((seen >> 16) == vtable) break;  // another thread made it
    }
    return result;
}
}  // namespace detail

template <class I>
I* InterfaceCast(System::Object* obj) {
    if (obj == nullptr) return nullptr;
    uintptr_t vtable;
    // The object's first word is its vtable pointer: the cache is keyed by it.
    std::memcpy(&vtable, static_cast<const void*>(obj), sizeof(vtable));
    const unsigned start = detail::InterfaceCastSlot(vtable);
    for (unsigned probe = 0; probe < detail::kInterfaceCastProbes; ++probe) {
        const unsigned slot = (start + probe) % detail::kInterfaceCastSlots;
        const uint64_t entry = detail::g_interfaceCasts<I>[slot].load(std::memory_order_relaxed);
        if ((entry >> 16) == vtable) return detail::AdjustToInterface<I>(obj, entry);
        if (entry == 0) return detail::InterfaceCastMiss<I>(obj, vtable, slot);
    }
    return detail::InterfaceCastMiss<I>(obj, vtable, start);
}
}  // namespace managed
