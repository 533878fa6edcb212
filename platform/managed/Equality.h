// Default equality and hashing of container keys and list elements (EqualityComparer<T>.Default):
// objects through their virtual Equals/GetHashCode (strings by content), values by value.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "platform/managed/Object.h"

namespace managed {
bool ObjectEquals(System::Object* a, System::Object* b);  // null-aware
int32_t ObjectHash(System::Object* a);                    // 0 for null
int32_t HashBytes(const void* data, std::size_t size);
// HashBytes of a size known at compile time, unrolled (the same values).
template <std::size_t N>
inline int32_t HashBytesOfSize(const void* data) {
    uint32_t h = 2166136261u;
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < N; ++i) h = (h ^ p[i]) * 16777619u;
    return static_cast<int32_t>(h);
}

template <class T>
struct EqualityTraits {
    static bool Equal(const T& a, const T& b) {
        if constexpr (std::is_pointer_v<T> && std::is_base_of_v<System::Object, std::remove_pointer_t<T>>) {
            return ObjectEquals(a, b);
        } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_pointer_v<T>) {
            return a == b;
        } else {
            return std::memcmp(&a, &b, sizeof(T)) == 0;
        }
    }
    static int32_t Hash(const T& v) {
        if constexpr (std::is_pointer_v<T> && std::is_base_of_v<System::Object, std::remove_pointer_t<T>>) {
            return ObjectHash(v);
        } else if constexpr (sizeof(T) <= 16) {
            return HashBytesOfSize<sizeof(T)>(&v);  // pointer and small keys: no call, no loop
        } else {
            return HashBytes(&v, sizeof(T));
        }
    }
};
}  // namespace managed
