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
inline constexpr int kInterfaceCastSlots = 16;
template <class I>
inline std::atomic<uint64_t> g_interfaceCasts[kInterfaceCastSlots];
}  // namespace detail

template <class I>
I* InterfaceCast(System::Object* obj) {
    if (obj == nullptr) return nullptr;
    uintptr_t vtable;
    std::memcpy(&vtable, obj, sizeof(vtable));
    std::atomic<uint64_t>& slot = detail::g_interfaceCasts<I>[(vtable >> 4) % detail::kInterfaceCastSlots];
    const uint64_t entry = slot.load(std::memory_order_relaxed);
    if ((entry >> 16) == vtable) {
        const uint32_t code = static_cast<uint32_t>(entry & 0xffff);
        if (code == 0) return nullptr;
        return reinterpret_cast<I*>(reinterpret_cast<char*>(obj) + (static_cast<int32_t>(code) - 0x8000));
    }
    I* result = dynamic_cast<I*>(obj);
    const intptr_t adjustment = result != nullptr ? reinterpret_cast<char*>(result) - reinterpret_cast<char*>(obj) : 0;
    if (vtable < (uint64_t(1) << 47) && adjustment > -0x8000 && adjustment < 0x8000)
        slot.store((uint64_t(vtable) << 16) | (result != nullptr ? uint64_t(adjustment + 0x8000) : 0),
                   std::memory_order_relaxed);
    return result;
}
}  // namespace managed
